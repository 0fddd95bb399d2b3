#pragma once
// What the result grids of "Analiza prosta" share, with norms and without: the cells of a
// run's rows as the grids show them, the texts the printouts read back, and the messages
// the windows give when a range has nothing to analyse.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

class QTableWidget;

namespace ResultGrid {

// Fills rows x cells: the first two columns (name and unit) shaded like the window's
// buttons, the numbers right-aligned. No more than columnLimit cells of a row are shown.
void fill(QTableWidget *grid, int rows, const std::function<QStringList(int row)> &cellTexts,
          int columnLimit = std::numeric_limits<int>::max());

// The cells of every row, top to bottom, `columns` texts each; a cell with no item, or
// beyond the grid's columns, gives an empty text.
QList<QStringList> texts(const QTableWidget *grid, int columns);

// A range without products (or without norm groups) to analyse.
QString noDataInRangeMessage();
// A range whose days count no people.
QString noPeopleMessage();
// A range of whole days whose people eat only at meals of share 0: nobody to divide by.
QString zeroShareMealsMessage();
// Why a range of an analysis with norms (kind 1..3) has nobody its figures can be divided
// by, by its true cause: the norm groups of its people that the norm tables lack, named
// (AnalysisModel::missingGroupsCause), its counted people only at meals of share 0, both;
// without either, the message given.
QString nobodyInRangeMessage(int kind, const QStringList &missingGroups, bool zeroShareMeals,
                             const QString &otherwise);

inline const QString kErrorCaption = QStringLiteral("Błąd");

} // namespace ResultGrid
