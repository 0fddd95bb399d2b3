#pragma once
// The whole database in one place: every stored, work and outside table, the
// generators and triggers behind the values the database assigns, and the set-up rows
// a new database comes with. The component block of each table is generated from the
// component model.

#include <QString>
#include <QStringList>

class TDB;

namespace Schema {

// Data-definition statements in the order they must run.
QStringList definitionStatements();
// Names of every table, as created.
QStringList tableNames();
// The length of a text column as the schema defines it (characters; a Polish letter
// takes one), for limiting what can be typed; 0 for a column that is not text.
int textLength(const QString &table, const QString &column);
// A norm table as the program names it: "Norms" + people ("Z" healthy, "CH" sick) + level
// + "W" for own norms ("NormsZZ", "NormsCHBW"). Sick people have the levels Z, B and A only.
enum class NormPeople { Healthy, Sick };
enum class NormTableLevel { Z, B, A, RI, UL };
QString normTable(NormPeople people, NormTableLevel level, bool own);
// The 16 norm tables, upper-case as the database keeps them.
QStringList normTableNames();
// Writes the set-up rows (SKLADN, SKLADN01, REDUKCJE, POSILKI, PROFIL) and commits.
void insertSetupRows(TDB &db);

} // namespace Schema
