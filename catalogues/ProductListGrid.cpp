/*
 * Shows a product list in a two-column table and keeps the rows it shows, so that the current
 * table row maps back to the product behind it. Both setRows overloads only pick which row becomes
 * current and leave the filling to showRows; currentProduct reads that row back from the kept
 * list.
 */
#include "catalogues/ProductListGrid.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>

ProductListGrid::ProductListGrid(QWidget *parent)
    : QTableWidget(0, 2, parent)
{
    // The columns show each row's code and name, in that order.
    setHorizontalHeaderLabels({QStringLiteral("Kod produktu"), QStringLiteral("Nazwa produktu")});
    setColumnWidth(0, 244);
    setColumnWidth(1, 265);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The window owns the layout, the grid and the button row; the buttons keep their parents and are
// only placed.
ProductListGrid *layOutProductList(QWidget *window, const QList<QPushButton *> &buttons)
{
    auto *layout = new QVBoxLayout(window);
    auto *grid = new ProductListGrid(window);
    grid->setObjectName(QStringLiteral("SelectPlaceGrid"));
    layout->addWidget(grid, 1);
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch(1);
    layout->addLayout(row);
    return grid;
}

static bool sameKey(const ProductKey &a, const ProductKey &b)
{
    // Two keys match when the names agree and the lp values are both null, or both set and equal
    // as numbers.
    return a.name == b.name && a.lp.isNull() == b.lp.isNull() && (a.lp.isNull() || a.lp.toDouble() == b.lp.toDouble());
}

void ProductListGrid::setRows(const QList<ProductListRow> &rows, const std::optional<ProductKey> &select)
{
    // With no select, or none matching, the first row is current.
    int current = rows.isEmpty() ? -1 : 0;
    // The loop does not stop at a match, so with equal keys the last matching row becomes current.
    for (int i = 0; i < int(rows.size()); ++i)
        if (select && sameKey(rows[i].key, *select))
            current = i;
    showRows(rows, current);
}

void ProductListGrid::setRows(const QList<ProductListRow> &rows, const ProductListRow &chosen)
{
    // Unlike the other overload, the first match wins and no fallback to the first row exists.
    int current = -1;
    for (int i = 0; i < int(rows.size()) && current < 0; ++i)
        if (sameKey(rows[i].key, chosen.key))
            current = i;
    // Only tried when no key matched.
    for (int i = 0; i < int(rows.size()) && current < 0; ++i)
        if (rows[i].code == chosen.code && rows[i].name() == chosen.name())
            current = i;
    showRows(rows, current);
}

void ProductListGrid::showRows(const QList<ProductListRow> &rows, int current)
{
    // The rows are kept before the table is filled, so currentProduct maps table rows to this
    // list.
    m_rows = rows;
    clearContents();
    setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        setItem(i, 0, new QTableWidgetItem(rows[i].code));
        setItem(i, 1, new QTableWidgetItem(rows[i].name()));
    }
    if (current >= 0) {
        setCurrentCell(current, 0);
        scrollToItem(item(current, 0));
    } else {
        // Clears the current index as well as the selection, so currentRow() is -1 and
        // currentProduct gives nullopt.
        setCurrentIndex(QModelIndex());
        clearSelection();
    }
}

std::optional<ProductListRow> ProductListGrid::currentProduct() const
{
    const int row = currentRow();
    // The range check also covers a table row with no kept row behind it.
    if (row < 0 || row >= int(m_rows.size()))
        return std::nullopt;
    return m_rows.at(row);
}
