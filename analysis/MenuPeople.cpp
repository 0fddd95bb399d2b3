/*
 * Works out how many people each menu row is divided by, using per-meal and per-day maps that
 * fromSlots() builds from norm-group slots. of() tries a fixed "everyone" count first, then the
 * meal's own people, then the day's weighted total. The zero-share checks read the same maps and
 * weights to find ranges whose day totals come to nothing.
 */
#include "analysis/MenuPeople.h"

#include "catalogues/DayProductRow.h"

#include <algorithm>

double MenuPeople::of(int day, const QString &mealCode) const
{
    if (everyone)
        return *everyone;
    const int meal = MealCodes::indexOf(mealCode);
    // A code that indexOf places below 0, or any code when the kind counts by day only, falls
    // through to the day's total.
    if (meal >= 0 && !byDayOnly) {
        const auto found = meals.find({day, meal});
        // A missing meal gives 0, and a negative sum is clamped to 0; day totals below are not
        // clamped.
        return found == meals.end() ? 0.0 : std::max(found->second, 0.0);
    }
    const auto found = days.find(day);
    return found == days.end() ? 0.0 : found->second;
}

bool MenuPeople::anyoneOn(int day) const
{
    if (everyone)
        return *everyone > 0;
    for (const auto &[dayAndMeal, people] : meals)
        if (dayAndMeal.first == day && people > 0)
            return true;
    // With no meal people on the day, the answer comes from of() with the whole-day code.
    return of(day, MealCodes::kWholeDay) > 0;
}

bool MenuPeople::onlyAtZeroShareMeals(const AnalysisRange &range) const
{
    if (everyone || range.meal)
        return false;
    auto inRange = [&range](int day) { return !range.day || *range.day == day; };
    double dayPeople = 0.0;
    for (const auto &[day, people] : days)
        if (inRange(day))
            dayPeople += people;
    bool mealPeople = false;
    for (const auto &[dayAndMeal, people] : meals)
        mealPeople = mealPeople || (inRange(dayAndMeal.first) && people > 0);
    // Example: day 1 has 20 people, all at a meal of share 0; meals holds 20 but the day's total
    // is 20 × 0 = 0, so the result is true.
    return mealPeople && dayPeople <= 0.0;
}

bool MenuPeople::isZeroShareMeal(const AnalysisRange &range, const QString &mealCode) const
{
    if (everyone || range.meal)
        return false;
    const int meal = MealCodes::indexOf(mealCode);
    return meal >= 0 && weights[size_t(meal)] <= 0.0;
}

std::array<double, 5> MenuPeople::mealWeights(const std::array<double, 5> &shares, bool byDayOnly)
{
    if (byDayOnly)
        return {1.0, 1.0, 1.0, 1.0, 1.0};
    return shares;
}

MenuPeople MenuPeople::fromSlots(const QList<Slot> &slotPeople, const std::array<double, 5> &shares, bool byDayOnly)
{
    const std::array<double, 5> weights = mealWeights(shares, byDayOnly);
    MenuPeople people;
    people.byDayOnly = byDayOnly;
    people.weights = weights;
    for (const Slot &slot : slotPeople) {
        // A slot whose meal is outside 0..4 is skipped entirely and adds to no map.
        if (slot.meal < 0 || slot.meal >= int(weights.size()))
            continue;
        // A kind counted by day only divides every row by its day's people.
        if (!byDayOnly)
            people.meals[{slot.day, slot.meal}] += slot.people;
        // Example: 10 people at a meal of share 0.4 add 10 to that meal and 4 to their day.
        people.days[slot.day] += slot.people * weights[size_t(slot.meal)];
    }
    return people;
}
