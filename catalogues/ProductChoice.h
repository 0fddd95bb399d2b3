#pragma once
// What the product picker works with, apart from its window: which catalogue a pick comes
// from, what a caller hands in before a show, the start state of the meal controls, the
// checks of a typed quantity, and the lists of groups and products it reads.

#include "catalogues/DayProductRow.h"
#include "catalogues/PrefixStorage.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Database;

// The catalogue of a pick: institute products ("I"), own products ("W"), dishes ("P").
enum class ProductBase { Institute, Own, Dishes };

namespace ProductChoice {

// SourceCode of a base, as day grids and ANPROD hold it.
QString sourceCode(ProductBase base);

// What the caller tells the picker before it shows it.
struct Request {
    enum class Caller {
        AnalysisWindow,     // analysis with norms
        WithoutNormsWindow, // analysis without norms
        RecipeCard,         // no meal is asked for
        EntryWindow,        // the dormant entry window: the meal controls stay as they were
    };
    Caller caller = Caller::AnalysisWindow;
    // People of the day the products are for, by whom "na osobę" multiplies a whole-day
    // row. Without a positive count here or at a meal "na osobę" is off, so a quantity can
    // never be multiplied by a count nobody gave.
    std::optional<double> personsFactor;
    // Analysis window: by MealIndex, the people "na osobę" multiplies a meal's row by, those
    // the printouts divide it by; 0 where nobody is. Empty: personsFactor at every meal.
    std::optional<std::array<double, 5>> mealPersons;
    // Analysis window: the first norm group of every meal of day 1 has people.
    bool wholeDayAllowed = true;
    // The meal code in the first product row of each day grid; empty for a day without products.
    QStringList firstMealCodes;
    // Window without norms with "Jadalne": groups list the edible rows.
    bool edibleWeights = false;

    // The recipe modes: for a recipe card or for anything else.
    static constexpr int kNotRecipe = 0;
    static constexpr int kRecipe = 1;
    int recipeMode() const { return caller == Caller::RecipeCard ? kRecipe : kNotRecipe; }
};

// The two meal groups: "Całodzienny" and the five meals.
struct MealControls {
    bool wholeDayEnabled = true;
    bool wholeDayChosen = false;
    bool mealsEnabled = true;
    int meal = -1; // chosen MealIndex, -1 for none

    friend bool operator==(const MealControls &, const MealControls &) = default;
};

// The meal controls at the start of a show. An analysis holds either whole-day entries or
// per-meal entries, judged by the first product row of each day: "C" anywhere locks the
// picker on "Całodzienny", other products lock it on the meals. The entry window keeps
// the previous state.
MealControls startMealControls(const Request &request, const MealControls &previous);

// The people "na osobę" multiplies by at the chosen meal (or "Całodzienny"); 0 when nobody
// is counted there.
double perPersonPeople(const Request &request, const MealControls &controls);

// Whether "na osobę" is offered: somebody is counted for the day or at one of its meals.
bool perPersonOffered(const Request &request);

// How strictly a typed quantity is read: the menu pickers take only digits with one
// separator ("„2.5.” nie jest poprawną liczbą."), the dish editor what a number parses
// from ("„.” nie jest liczbą.").
enum class QuantityCheck { DecimalText, Parsed };

// Why a typed quantity cannot be approved ("Musisz wpisać ilość produktu." ...); empty when it can.
QString quantityProblem(const QString &typed, QuantityCheck check = QuantityCheck::DecimalText);
// Why the grams of a product row the picker made (a "na osobę" product included) cannot be
// stored: beyond Numbers::kMaxGrams, as "Zapisz" says it. Empty when they can.
QString rowQuantityProblem(const QString &quantity);
// The quantity of a "na osobę" entry: the typed grams times the people, in single
// double precision, with three decimals and a decimal comma ("300,000").
QString perPersonQuantity(const QString &typed, double persons);

// The groups of a base (KINDS, KINDSW, KINDSPOT), by prefix.
QList<PrefixGroup> groups(Database &db, ProductBase base);
// Names of the products or dishes of the group of the prefix (codeInGroup, one rule for every
// picker), by name. Edible weights list WOPJAD01 or JADW; dishes have one table.
QStringList namesOfGroup(Database &db, ProductBase base, const QString &prefix, bool edibleWeights = false);
// Names that start with the typed text in any letter case, by name, from the market rows or,
// for edible weights, from the edible rows. "%", "_" and quotes match only themselves.
QStringList namesStartingWith(Database &db, ProductBase base, const QString &typed, bool edibleWeights = false);

} // namespace ProductChoice
