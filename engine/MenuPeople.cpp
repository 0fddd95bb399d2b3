/*
 * Finds the people a row of an analysed menu is divided by. A single figure for everyone wins;
 * otherwise a meal's positive count is used, and failing that the day's count.
 */
#include "engine/MenuPeople.h"

namespace {

// MealIndex of a meal code; -1 for the whole day and any other text.
int mealIndex(const QString &code)
{
    // The array order gives MealIndex 0..4; "C" and any other text give -1, so they fall to the
    // day.
    static const char *const codes[] = {"S1", "S2", "O", "P", "K"};
    const QString trimmed = code.trimmed();
    for (int meal = 0; meal < 5; ++meal)
        if (trimmed == QLatin1String(codes[meal]))
            return meal;
    return -1;
}

} // namespace

double MenuPeople::of(int day, const QString &mealCode) const
{
    if (everyone)
        return *everyone;
    const int meal = mealIndex(mealCode);
    if (meal >= 0) {
        const auto found = meals.find({day, meal});
        // A meal counted with 0 or fewer people falls back to the day. For example, if meal O of
        // day 2 has 0 people and the day has 40, the row is divided by 40.
        if (found != meals.end() && found->second > 0)
            return found->second;
    }
    const auto found = days.find(day);
    // A day with no entry gives 0: nobody eats the row.
    return found == days.end() ? 0.0 : found->second;
}
