/*
 * Turns range-chooser selections into numeric range codes, decodes any code back into an optional
 * day and meal, and re-encodes that range. It also renders the range as SQL conditions on the norm
 * slots and binds their values. simpleRangeCode and profRangeCode build codes, fromRangeCode and
 * fromProfRangeCode read them, and rangeCode is their inverse. normSlotConditions and bindNormSlot
 * must be used on the same range, so that every placeholder added to the statement gets a value.
 */
#include "analysis/AnalysisRange.h"

#include "db/SqlQuery.h"

#include <array>

namespace {
constexpr int kDays = 10;
constexpr int kMeals = 5;
} // namespace

namespace RangeCodes {

// Item 5 passes because items count meals 1..5, with 0 standing for the whole. For example, group
// 3 item 2 gives 32 (meal 2 of day 3), and group 0 item 2 gives 112 (meal 2 on every day).
int simpleRangeCode(int group, int item)
{
    if (item < 0 || item > kMeals)
        return kNothingChosen;
    if (group == 0)
        return kWholeMenu + item;
    if (group >= 1 && group <= kDays)
        return 10 * group + item;
    return kNothingChosen;
}

int profRangeCode(int item)
{
    if (item == 0)
        return kWholeMenu;
    if (item >= 1 && item <= kDays)
        return 10 * item;
    return kNothingChosen;
}

} // namespace RangeCodes

std::optional<AnalysisRange> AnalysisRange::fromRangeCode(int code)
{
    // Codes 110..115 are tested before the day arithmetic: 110 leaves both fields empty, and 111
    // gives meal index 0 with no day.
    if (code >= RangeCodes::kWholeMenu && code <= RangeCodes::kWholeMenu + kMeals) {
        AnalysisRange range;
        if (code > RangeCodes::kWholeMenu)
            range.meal = code - RangeCodes::kWholeMenu - 1;
        return range;
    }
    const int day = code / 10;
    const int meal = code % 10;
    // For example, 105 gives day 10 and meal index 4, while 116 gives day 11 and no range. Only
    // codes above 0 reach a day.
    if (code > 0 && day >= 1 && day <= kDays && meal <= kMeals) {
        AnalysisRange range;
        range.day = day;
        if (meal > 0)
            range.meal = meal - 1;
        return range;
    }
    return std::nullopt;
}

std::optional<AnalysisRange> AnalysisRange::fromProfRangeCode(int code)
{
    std::optional<AnalysisRange> range = fromRangeCode(code);
    if (range && range->meal)
        return std::nullopt;
    return range;
}

int AnalysisRange::rangeCode() const
{
    // Meal index 0 is meal number 1. For example, day 3 with meal index 1 gives 32, and no day
    // with no meal gives 110.
    const int mealNumber = meal ? *meal + 1 : 0;
    if (!day)
        return RangeCodes::kWholeMenu + mealNumber;
    return 10 * *day + mealNumber;
}

std::optional<int> AnalysisRange::dayIndex() const
{
    if (!day)
        return std::nullopt;
    return *day - 1;
}

QString AnalysisRange::mealCode() const
{
    if (!meal || *meal < 0 || *meal >= kMeals)
        return {};
    return MealCodes::kMeals[std::size_t(*meal)];
}

QString AnalysisRange::dayText() const
{
    return day ? QString::number(*day) : QStringLiteral("0");
}

QString AnalysisRange::normSlotConditions() const
{
    QString conditions;
    if (day)
        conditions += QStringLiteral("   AND a.DZIEN = :DZIEN\n");
    if (meal)
        conditions += QStringLiteral("   AND a.POSILEK = :POSILEK\n");
    return conditions;
}

void AnalysisRange::bindNormSlot(SqlQuery &query) const
{
    // DZIEN counts days from 0, so day 3 binds 2. POSILEK binds the meal index as it is.
    if (day)
        query.bind(QStringLiteral("DZIEN"), *dayIndex());
    if (meal)
        query.bind(QStringLiteral("POSILEK"), *meal);
}
