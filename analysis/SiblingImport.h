#pragma once
// The product rows that the sibling stock program Barolka leaves in ANPRODIMP, one analysis
// number grouping the rows of one of its analyses. The table is written by that program:
// every row is checked before it reaches a day grid, and the rows that cannot be used are
// named so the user learns what was left out.

#include "analysis/AnalysisModel.h"

#include <QStringList>

class Database;

namespace SiblingImport {

struct Result {
    QList<DayProductRow> rows; // usable rows, in the order the sibling program wrote them
    QStringList skipped;       // one line per row left out, saying why
};

// False when the database has no ANPRODIMP table (a database the sibling program never used).
bool tableExists(Database &db);
// What the user is told then.
QString missingTableMessage();

// The analysis numbers in the table, each once, in order.
QStringList analysisNumbers(Database &db);

// The rows of one analysis. A row is used when its quantity is a number above 0, its
// source code is I, W or P, its meal code one of S1, S2, O, P, K, C and its name is in the
// catalogue of its source. The day the sibling program gave a row is not used: every row
// goes to the day the user imports into. Throws DbError.
Result rowsOf(Database &db, const QString &number);

} // namespace SiblingImport
