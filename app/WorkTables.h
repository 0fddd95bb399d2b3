#pragma once
// The per-day menu work tables JADL1 .. JADL10, holding the menu of the analysis being edited.

class TDB;

namespace WorkTables {

constexpr int kDayCount = 10;

// Deletes every row of the ten tables in the shared transaction; the caller commits.
// Throws DbError.
void emptyDayMenus(TDB &db);

} // namespace WorkTables
