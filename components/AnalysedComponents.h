#pragma once
// Which components the analyses count: the SKLADN row "Liczyc", whose component field n
// is 1 for a counted component.

#include <QList>

class TDB;

namespace AnalysedComponents {

// Index n (1..ComponentModel::kCount) is true when component n is counted; all false when
// the row is missing. Throws DbError.
QList<bool> readFlags(TDB &db);

} // namespace AnalysedComponents
