#pragma once
// The range of days and meals an analysis with norms is computed over, as the range
// choosers hand it on: 110 the whole menu, 111..115 one meal on all days, 10·d the
// whole day d, 10·d+m meal m of day d. The computation only ever sees the decoded
// bounds, which reach SQL as bound parameters.

#include <QString>
#include <optional>

struct AnalysisRangeBounds {
    std::optional<int> day;  // 1..10; none: every day
    std::optional<int> meal; // 1..5 (I śniadanie .. kolacja); none: every meal

    bool wholeMenu() const { return !day && !meal; }
    // 0..9 and 0..4, as ANNORM stores them.
    std::optional<int> dayIndex() const { return day ? std::optional<int>(*day - 1) : std::nullopt; }
    std::optional<int> mealIndex() const { return meal ? std::optional<int>(*meal - 1) : std::nullopt; }
    // "S1", "S2", "O", "P", "K" of ANPROD.POS; empty without a meal.
    QString mealCode() const;

    friend bool operator==(const AnalysisRangeBounds &, const AnalysisRangeBounds &) = default;
};

namespace AnalysisRange {

constexpr int kWholeMenu = 110;

// The bounds of a range code; none for a code the chooser of the kind cannot give
// (0, 116, 16, ...). The prophylactic meal knows only the whole menu and whole days.
std::optional<AnalysisRangeBounds> decode(int rangeCode, bool prophylacticMeal);

// ANPROD.POS of meal 1..5; empty for anything else.
QString mealCode(int meal);

} // namespace AnalysisRange
