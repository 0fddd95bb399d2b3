/*
 * Reads a grid row's cell texts, giving an empty string for cells without an item.
 */
#include "GridTexts.h"

#include <QTableWidget>

QStringList rowTexts(const QTableWidget *grid, int row)
{
    QStringList texts;
    for (int column = 0; column < grid->columnCount(); ++column)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}
