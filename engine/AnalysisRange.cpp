/*
 * Turns a range chooser's code into day and meal bounds, and a meal number into its ANPROD.POS
 * code.
 */
#include "engine/AnalysisRange.h"

QString AnalysisRangeBounds::mealCode() const
{
    return meal ? AnalysisRange::mealCode(*meal) : QString();
}

namespace AnalysisRange {

QString mealCode(int meal)
{
    switch (meal) {
    case 1: return QStringLiteral("S1");
    case 2: return QStringLiteral("S2");
    case 3: return QStringLiteral("O");
    case 4: return QStringLiteral("P");
    case 5: return QStringLiteral("K");
    default: return QString();
    }
}

std::optional<AnalysisRangeBounds> decode(int rangeCode, bool prophylacticMeal)
{
    if (rangeCode == kWholeMenu)
        return AnalysisRangeBounds{};
    // Codes 111..115 mean meal 1..5 on every day; for example 113 gives meal 3 with no day.
    if (rangeCode > kWholeMenu && rangeCode <= kWholeMenu + 5) {
        if (prophylacticMeal)
            return std::nullopt;
        return AnalysisRangeBounds{std::nullopt, rangeCode - kWholeMenu};
    }
    // For example, 32 gives meal 2 of day 3, and 30 gives all of day 3. Codes below 10, days above
    // 10 and meal digits 6..9 are refused.
    const int day = rangeCode / 10;
    const int meal = rangeCode % 10;
    if (rangeCode < 10 || day > 10 || meal > 5)
        return std::nullopt;
    if (meal == 0)
        return AnalysisRangeBounds{day, std::nullopt};
    // The prophylactic meal has no single meals, only whole days.
    if (prophylacticMeal)
        return std::nullopt;
    return AnalysisRangeBounds{day, meal};
}

} // namespace AnalysisRange
