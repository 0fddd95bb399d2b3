#pragma once
// The day grids of both analysis windows (with and without norms): the products of one day
// with their grams, meal and base, followed by one empty row that receives the next
// product. A row with an empty quantity belongs to no product; "Usuń" never takes the
// closing empty row, so an addition can never overwrite a product.

#include "analysis/AnalysisModel.h"

#include <QList>
#include <QString>
#include <array>

class QTableWidget;
class QWidget;

namespace DayGrids {

// The day tabs' captions, "Pierwszy" .. "Dziesiąty".
inline const std::array<QString, kAnalysisDays> kDayPageNames{
    QStringLiteral("Pierwszy"), QStringLiteral("Drugi"),  QStringLiteral("Trzeci"),    QStringLiteral("Czwarty"),
    QStringLiteral("Piąty"),    QStringLiteral("Szósty"), QStringLiteral("Siódmy"),    QStringLiteral("Ósmy"),
    QStringLiteral("Dziewiąty"), QStringLiteral("Dziesiąty")};

// A new, empty day grid "Prod<day>" with its column titles.
QTableWidget *newDayGrid(int day, QWidget *parent);
// Empties a grid down to its one empty row.
void clear(QTableWidget *grid);
// Writes a product into the empty last row and opens a new empty row below it.
void append(QTableWidget *grid, const DayProductRow &row);
// The products of a grid, top to bottom, without the empty last row.
QList<DayProductRow> rows(const QTableWidget *grid);

// Lets only the grams of a product row be typed, and only as a number.
void setUp(QTableWidget *grid);
// Removes a product row; false for the closing empty row or a row outside the grid.
bool removeProductRow(QTableWidget *grid, int row);
// "Usuń": removes the top row of the selection, or the current row when nothing is selected.
bool removeSelectedRow(QTableWidget *grid);

// The column of a day grid that holds a row's catalogue code.
inline constexpr int kSourceColumn = 3;

// A product or dish of catalogue source renamed: the rows of a product grid that name it
// show newName. The name stands in the grid's first column, the catalogue code in
// sourceColumn, and the last row is the empty one for typing; the day grids and the recipe
// card's grid are laid out so. True when a row did.
bool renameRows(QTableWidget *grid, int sourceColumn, const QString &source, const QString &oldName,
                const QString &newName);

} // namespace DayGrids
