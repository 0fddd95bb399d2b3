/*
 * Builds the result grids' cells, reads their texts back for the printouts, and composes the
 * messages for ranges with nothing to analyse. fill() writes items into a grid that is already
 * sized, texts() reads any grid back into plain rows, and nobodyInRangeMessage() picks among the
 * fixed messages by the cause it is given.
 */
#include "results/ResultGrid.h"

#include "analysis/AnalysisModel.h"

#include <QTableWidget>

namespace ResultGrid {

// The grid is not resized here: the caller sets the row and column counts first, as showRows()
// does before it calls.
void fill(QTableWidget *grid, int rows, const std::function<QStringList(int row)> &cellTexts, int columnLimit)
{
    // Taken once from the window's palette, so every shaded name and unit cell gets the same
    // brush.
    const QBrush fixedColumns = grid->window()->palette().button();
    for (int row = 0; row < rows; ++row) {
        const QStringList cells = cellTexts(row);
        // A row with fewer texts than columns leaves its remaining cells without items, and with
        // columnLimit 5 a row of 13 texts shows only its first five.
        for (int column = 0; column < cells.size() && column < columnLimit; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column < 2)
                item->setBackground(fixedColumns);
            else
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, column, item);
        }
    }
}

QList<QStringList> texts(const QTableWidget *grid, int columns)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            // Asking past columnCount gives empty texts, so a grid showing five columns still
            // yields as many texts per row as were asked for.
            const QTableWidgetItem *item = c < grid->columnCount() ? grid->item(r, c) : nullptr;
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

QString noDataInRangeMessage()
{
    return QStringLiteral("Brak danych w tym zakresie do analizy, zmień zakres.");
}

QString noPeopleMessage()
{
    return QStringLiteral("Brak danych dot. ilości osób \n w poszczególnych dniach");
}

QString zeroShareMealsMessage()
{
    return QStringLiteral("W tym zakresie osoby jedzą tylko posiłki o udziale 0% w dniu, więc nie ma przez kogo "
                          "podzielić produktów.\nNadaj tym posiłkom udział w zakładce „Osoby/normy” albo wybierz "
                          "zakres jednego posiłku.");
}

// Chooses by cause. With no missing groups it gives the zero-share text or `otherwise`. Missing
// groups alone get the nobody-counted line in front. Missing groups together with zero-share meals
// name both causes.
QString nobodyInRangeMessage(int kind, const QStringList &missingGroups, bool zeroShareMeals, const QString &otherwise)
{
    if (missingGroups.isEmpty())
        return zeroShareMeals ? zeroShareMealsMessage() : otherwise;
    const QString missing = AnalysisModel::missingGroupsCause(kind, missingGroups);
    if (!zeroShareMeals)
        return QStringLiteral("W tym zakresie nikt nie jest liczony.\n") + missing;
    // The other people are counted, yet weigh nothing: only a meal of theirs has them to
    // divide by.
    return missing + QStringLiteral("\nOsoby liczone w tym zakresie jedzą tylko posiłki o udziale 0% w dniu, więc nie "
                                    "ma przez kogo podzielić produktów.\nNadaj tym posiłkom udział w zakładce "
                                    "„Osoby/normy” albo wybierz zakres jednego z tych posiłków.");
}

} // namespace ResultGrid
