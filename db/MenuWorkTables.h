#pragma once
// The per-day menu work tables JADL1..JADL10: the menu of the analysis being edited. The
// callers commit each change as they make it.

#include <QList>
#include <QString>
#include <array>

class TDB;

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
DayMenus read(TDB &db);
// Empties the ten tables.
void clear(TDB &db);
// Empties the ten tables and writes the given lines into them.
void replace(TDB &db, const DayMenus &menus);

// The list of day 1..10: the positions whose meal is in POSILKI, in meal order and, within
// a meal, in the order they were entered.
QList<MenuPosition> dayList(TDB &db, int day);
// One position of a day: added, changed in place (it keeps its key), deleted. A position
// must have a meal 0..4; DbError otherwise, and for what the database refuses.
void insertPosition(TDB &db, int day, const MenuLine &line);
void updatePosition(TDB &db, int day, int key, const MenuLine &line);
void deletePosition(TDB &db, int day, int key);

} // namespace MenuWorkTables
