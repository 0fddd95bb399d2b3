#pragma once
// The per-day menu work tables JADL1..JADL10: the menu of the analysis being edited. Their
// writes stay in the shared transaction; whoever commits next makes them durable.

#include "analysis/AnalysisModel.h"

class TDB;

namespace MenuWorkTables {

using DayMenus = std::array<QList<MenuLine>, kAnalysisDays>;

// "JADL1" .. "JADL10" for day 1 .. 10.
QString tableName(int day);
// Every day's lines, in meal order (then in the order they were entered).
DayMenus read(TDB &db);
// Empties the ten tables.
void clear(TDB &db);
// Empties the ten tables and writes the given lines into them.
void replace(TDB &db, const DayMenus &menus);

} // namespace MenuWorkTables
