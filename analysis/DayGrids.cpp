/*
 * Builds and edits the day product grids, which keep one empty row at the bottom as the target for
 * the next product. append fills that row and grows the grid by one, and clear shrinks the grid
 * back to it. rows and renameRows skip that row when reading, and removal refuses to take it.
 * setUp adds a numeric delegate for the grams column, and fillRow locks every other column against
 * typing.
 */
#include "analysis/DayGrids.h"

#include "analysis/QuantityDelegate.h"
#include "catalogues/CatalogueRenames.h"
#include "widgets/FormParts.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace DayGrids {

namespace {

constexpr int kQuantityColumn = 1;

// Only the editable flag is cleared, so a locked cell can still be selected.
QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Only the quantity can be typed by hand.
void fillRow(QTableWidget *grid, int row, const DayProductRow &data)
{
    grid->setItem(row, 0, cell(data.name, false));
    grid->setItem(row, 1, cell(data.quantity, true));
    grid->setItem(row, 2, cell(data.meal, false));
    grid->setItem(row, kSourceColumn, cell(data.source, false));
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QTableWidget *newDayGrid(int day, QWidget *parent)
{
    auto *grid = named(new QTableWidget(1, 4, parent), QStringLiteral("Prod%1").arg(day));
    grid->setHorizontalHeaderLabels({QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość [g]"),
                                     QStringLiteral("Posiłek."), QStringLiteral("Baza")});
    grid->verticalHeader()->setDefaultSectionSize(20);
    // The name takes what the short columns leave; those are as wide as their titles.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column)
        grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return grid;
}

void clear(QTableWidget *grid)
{
    // Shrinking to one row drops every product row. setRowCount keeps the contents of the
    // surviving row, so its items are deleted here one by one.
    grid->setRowCount(1);
    for (int column = 0; column < grid->columnCount(); ++column)
        delete grid->takeItem(0, column);
}

void append(QTableWidget *grid, const DayProductRow &row)
{
    // For example, a 3-row grid has products in rows 0 and 1: the product goes into row 2, the
    // count becomes 4, and row 3 is left empty.
    const int last = grid->rowCount() - 1;
    fillRow(grid, last, row);
    grid->setRowCount(last + 2);
}

QList<DayProductRow> rows(const QTableWidget *grid)
{
    QList<DayProductRow> result;
    for (int row = 0; row < grid->rowCount(); ++row) {
        DayProductRow data{cellText(grid, row, 0), cellText(grid, row, 1), cellText(grid, row, 2),
                           cellText(grid, row, 3)};
        // A row whose four cells are all empty or missing is skipped wherever it stands, not only
        // at the end.
        if (data == DayProductRow{})
            continue; // the empty last row
        result << data;
    }
    return result;
}

void setUp(QTableWidget *grid)
{
    grid->setItemDelegate(new QuantityDelegate(kQuantityColumn, grid));
    // Typing into a grams cell starts editing it.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
}

bool removeProductRow(QTableWidget *grid, int row)
{
    // The bound is rowCount - 1, so in a 3-row grid only rows 0 and 1 can go. The -1 that
    // currentRow gives when no row is current is refused as well.
    if (!grid || row < 0 || row >= grid->rowCount() - 1)
        return false;
    grid->removeRow(row);
    return true;
}

bool removeSelectedRow(QTableWidget *grid)
{
    if (!grid)
        return false;
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    int row = ranges.isEmpty() ? grid->currentRow() : ranges.first().topRow();
    // With several selection ranges the smallest top row wins, whatever order selectedRanges lists
    // them in.
    for (const QTableWidgetSelectionRange &range : ranges)
        row = std::min(row, range.topRow());
    return removeProductRow(grid, row);
}

bool renameRows(QTableWidget *grid, int sourceColumn, const QString &source, const QString &oldName,
                const QString &newName)
{
    bool renamed = false;
    // The closing empty row is not scanned. sameName decides whether the names match, while the
    // catalogue code must match exactly.
    for (int row = 0; row < grid->rowCount() - 1; ++row) {
        QTableWidgetItem *name = grid->item(row, 0);
        if (name && cellText(grid, row, sourceColumn) == source && CatalogueRenames::sameName(name->text(), oldName)) {
            name->setText(newName);
            renamed = true;
        }
    }
    return renamed;
}

} // namespace DayGrids
