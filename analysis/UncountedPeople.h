#pragma once
// Who eats in a range of an analysis with norms and is not counted by its per-person
// figures, and the meals whose food those figures lay on the people counted: the people of
// a norm group the norm tables lack (as a norm import leaves them), the people of a meal of
// share 0 in a range of whole days (counted, yet weighing nothing there, MenuPeople::
// isZeroShareMeal), and the meals with food whose rows have no per-person figure. The
// engines find them; every window and printout that shows per-person figures names them
// with one text (Reports::nobodyCountedText), and a refusal names the missing groups as
// its cause (AnalysisModel::missingGroupsCause).

#include "analysis/AnalysisRange.h"
#include "analysis/MenuPeople.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

struct UncountedPeople {
    // People of one meal of one day.
    struct AtMeal {
        MealOfDay meal;  // the prophylactic meal's people: their day, no meal code
        QString group;   // a group the norm tables lack, in words; empty at a meal of share 0
        double people = 0;
        bool operator==(const AtMeal &) const = default;
    };

    // The people of groups the norm tables lack, by day, meal and group.
    QList<AtMeal> missingGroups;
    // The meals of share 0 of a range of whole days that hold food, with their counted people,
    // by day and meal; the whole-day rows of a day whose counted people all sit at such meals
    // among them, with those people.
    QList<AtMeal> zeroShareMeals;
    // The meals with food whose own eaters do not carry it in the figures (their rows have no
    // per-person figure, SimpleAnalysisPrintoutRows::eatersOf): those of zeroShareMeals, and
    // those nobody counted ate.
    QList<MealOfDay> carriedByOthers;

    UncountedPeople() = default;
    // Only meals nobody counted ate, as the analysis without norms, whose people are counted
    // by day, has them.
    UncountedPeople(QList<MealOfDay> meals) : carriedByOthers(std::move(meals)) {}

    bool isEmpty() const { return missingGroups.isEmpty() && zeroShareMeals.isEmpty() && carriedByOthers.isEmpty(); }
    // The meals of carriedByOthers that are not of share 0: nobody counted ate them.
    QList<MealOfDay> nobodyAte() const;
    // Each group of missingGroups once, in their order.
    QStringList missingGroupNames() const;

    // The people of the analysis's norm groups that the norm tables of its kind lack (the
    // slots CountedSlots does not count), within the range, each group in words as the norm
    // picker labels it (AnalysisModel::normGroupName). One statement. Throws DbError.
    static QList<AtMeal> readMissingGroups(Database &db, const QString &analysisNumber, int kind,
                                           const AnalysisRange &range);
    // The meals of share 0 of the range (see zeroShareMeals), from its counted people and its
    // meals with rows.
    static QList<AtMeal> zeroShareMealsOf(const MenuPeople &people, const AnalysisRange &range,
                                          const QList<MealOfDay> &mealsWithRows);
};
