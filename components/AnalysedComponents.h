#pragma once
// Which components the analyses count: the SKLADN row "Liczyc", whose component field n
// is 1 for a counted component. The choice window writes every row alike.

#include <QList>

class Database;

namespace AnalysedComponents {

// Index n (1..ComponentModel::kCount) is true when component n is counted; all false when
// the row is missing. Throws DbError.
QList<bool> readFlags(Database &db);

// Sets the flags of every SKLADN row (index n as readFlags gives them); the row "Liczyc"
// is made when there is none, so the choice is never silently lost. Does not commit.
void writeFlags(Database &db, const QList<bool> &flags);
// writeFlags in one transaction, committed once; false when the commit failed (already
// reported and rolled back). A failed statement throws DbError after the rollback.
bool saveFlags(Database &db, const QList<bool> &flags);

} // namespace AnalysedComponents
