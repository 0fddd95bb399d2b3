#pragma once
// The per-day menu work tables JADL1..JADL10: the menu of the analysis being edited. The
// callers commit each change as they make it. Each connection has its own rows of these
// tables, gone when it ends; every change goes through here and is made to the data
// module's copy of the rows as well, so that it can give a new connection the rows of the
// last commit back (Database::menuRowsOfTransaction). While an older
// database's tables are still shared by every connection, every use of them is refused
// with a DbError saying why and what to do: they hold other workstations' menus too.

#include <QList>
#include <QString>
#include <array>

class QSqlDatabase;
class Database;

constexpr int kAnalysisDays = 10;
constexpr int kAnalysisMeals = 5; // MealIndex 0..4

// One line of the free-text menu of a day.
struct MenuLine {
    int meal = 0; // MealIndex
    QString position;
    QString amount;

    friend bool operator==(const MenuLine &, const MenuLine &) = default;
};

namespace MenuWorkTables {

using DayMenus = std::array<QList<MenuLine>, kAnalysisDays>;

// A position of a day as the day's list shows it.
struct MenuPosition {
    int key = 0;      // ID_JADLn, given by the database
    MenuLine line;
    QString mealName; // NAZWA of the meal in POSILKI
};

// "JADL1" .. "JADL10" for day 1 .. 10.
QString tableName(int day);
// Every day's lines, in meal order (then in the order they were entered).
DayMenus read(Database &db);
// Empties the ten tables.
void clear(Database &db);
// Empties the ten tables and writes the given lines into them.
void replace(Database &db, const DayMenus &menus);

// Every row of the ten tables with its key, day by day, in key order.
struct KeptRow {
    int key = 0;
    MenuLine line;

    friend bool operator==(const KeptRow &, const KeptRow &) = default;
};
using KeptRows = std::array<QList<KeptRow>, kAnalysisDays>;
// Writes the rows into those of the ten tables that have none on the connection (a new
// connection has none; a table still shared by every connection keeps what it holds),
// keeping their keys, in one transaction of its own. Empty when done, else the
// database's text (nothing was written).
QString restoreRows(const QSqlDatabase &connection, const KeptRows &rows);

// The list of day 1..10: the positions whose meal is in POSILKI, in meal order and, within
// a meal, in the order they were entered.
QList<MenuPosition> dayList(Database &db, int day);
// One position of a day: added, changed in place (it keeps its key), deleted. A position
// must have a meal 0..4; DbError otherwise, and for what the database refuses.
void insertPosition(Database &db, int day, const MenuLine &line);
void updatePosition(Database &db, int day, int key, const MenuLine &line);
void deletePosition(Database &db, int day, int key);

} // namespace MenuWorkTables
