#pragma once
// Who eats the rows of an analysed menu: the people of each meal of each day and of each
// day. A per-person figure of a row divides by the people of its meal on its day; a
// whole-day row, a row of a meal nobody is counted at, and every row of a kind that counts
// its people by day only divide by the people of their day.

#include <QString>
#include <map>
#include <optional>
#include <utility>

struct MenuPeople {
    MenuPeople() = default;
    // The same people at every meal of every day.
    explicit MenuPeople(double people) : everyone(people) {}

    std::map<int, double> days;                  // by day 1..10
    std::map<std::pair<int, int>, double> meals; // by day 1..10 and MealIndex 0..4
    std::optional<double> everyone;

    // The people a row of the day and meal code ("S1", "S2", "O", "P", "K", "C") is
    // divided by; 0 when nobody eats it.
    double of(int day, const QString &mealCode) const;
};
