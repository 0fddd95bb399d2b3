#pragma once
// Who eats the rows of an analysed menu: the people of each meal of each day and of each
// day. A per-person figure of a row divides by the people of its meal on its day; a
// whole-day row and every row of a kind that counts its people by day only divide by the
// people of their day. A row of a meal nobody is counted at has nobody to divide by: no
// printed row is divided by people who were not at its meal. fromSlots() is the one rule
// these people come from, for the printouts, the engines and the analysis window alike,
// over the slots that CountedSlots counts; isZeroShareMeal() the one rule of which meals'
// people a range's figures weigh nothing.

#include "analysis/AnalysisRange.h"

#include <QList>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <utility>

// A meal of a day: code S1, S2, O, P, K, or C for the whole day's rows.
struct MealOfDay {
    int day = 0;
    QString mealCode;
    bool operator==(const MealOfDay &) const = default;
};

struct MenuPeople {
    MenuPeople() = default;
    // The same people at every meal of every day.
    explicit MenuPeople(double people) : everyone(people) {}

    std::map<int, double> days;                  // by day 1..10
    std::map<std::pair<int, int>, double> meals; // by day 1..10 and MealIndex 0..4
    std::optional<double> everyone;
    bool byDayOnly = false; // every row divides by its day's people
    // What the people of each meal weigh in their day, by MealIndex (mealWeights).
    std::array<double, 5> weights{1.0, 1.0, 1.0, 1.0, 1.0};

    // The people a row of the day and meal code ("S1", "S2", "O", "P", "K", "C") is
    // divided by; 0 when nobody eats it.
    double of(int day, const QString &mealCode) const;
    // Whether anybody eats on day 1..10: at one of its meals (a meal of share 0 too) or
    // in the day's people.
    bool anyoneOn(int day) const;
    // Whether a range of whole days (or the whole menu) has people, yet only at meals of
    // share 0: its figures divide by its days' people, which then add up to 0. A range of
    // one meal divides by that meal's own people and is never so.
    bool onlyAtZeroShareMeals(const AnalysisRange &range) const;
    // Whether the range's figures weigh the people of a meal (code as of()) nothing: a range
    // of whole days weighs each meal's people by its share, so that those of a meal of share
    // 0 weigh nothing there and its food falls on the people of the other meals. A range of
    // one meal divides by that meal's own people; whole-day rows weigh as their day.
    bool isZeroShareMeal(const AnalysisRange &range, const QString &mealCode) const;

    // The people of one norm-group slot of a menu: day 1..10, MealIndex 0..4.
    struct Slot {
        int day = 0;
        int meal = 0;
        double people = 0;
    };
    // What a slot's people weigh in its day, by MealIndex: the share of the day its meal
    // carries (WS1..WK as fractions), or 1 for a kind that counts its people by day only.
    static std::array<double, 5> mealWeights(const std::array<double, 5> &shares, bool byDayOnly);
    // The people of each meal of each day (the people of its slots) and of each day (its
    // slots' people times their mealWeights), in double precision.
    static MenuPeople fromSlots(const QList<Slot> &slotPeople, const std::array<double, 5> &shares, bool byDayOnly);
};
