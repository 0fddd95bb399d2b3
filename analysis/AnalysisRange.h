#pragma once
// The part of a menu an analysis covers: as the range choosers hand it over (a range
// code) and as the analysis binds it to its statements (an optional day and meal).
//
// Range codes: 0 nothing chosen; 110 the whole menu; 111..115 meal m = code - 110 on every
// day; 10·d day d (1..10); 10·d + m meal m (1..5) of day d. Day 10 gives 100..105, so the
// codes never collide with 110..115.

#include "catalogues/DayProductRow.h"

#include <QString>
#include <array>

class SqlQuery;
#include <optional>

namespace RangeCodes {

constexpr int kNothingChosen = 0;
constexpr int kWholeMenu = 110;

// The code of a choice in the chooser for healthy and sick people and for the analysis
// without norms: group 0 is the tab "Całość" (item 0 the whole menu, items 1..5 one meal
// on all days), group d (1..10) the tab of day d (item 0 the whole day, items 1..5 one
// meal). Anything else gives kNothingChosen.
int simpleRangeCode(int group, int item);

// The code of a choice in the prophylactic-meal chooser: item 0 "Wszystko" the whole menu,
// item k (1..10) day k. Anything else gives kNothingChosen.
int profRangeCode(int item);

} // namespace RangeCodes

struct AnalysisRange {
    std::optional<int> day;  // 1..10, as DAY_NO of the product rows; empty: every day
    std::optional<int> meal; // MealIndex 0..4; empty: every meal, whole-day rows ("C") too

    // The range of a code of either chooser; empty for 0 and for codes no chooser gives.
    static std::optional<AnalysisRange> fromRangeCode(int code);
    // The prophylactic meal is analysed by whole days only: meal codes give no range.
    static std::optional<AnalysisRange> fromProfRangeCode(int code);

    int rangeCode() const;
    // The day as the norm rows count it (DZIEN = day - 1).
    std::optional<int> dayIndex() const;
    // The meal's code in the product rows: "S1", "S2", "O", "P", "K"; empty for no meal.
    QString mealCode() const;
    // The day the menu printout takes: "0" when the range spans all days, else "1".."10".
    QString dayText() const;
    // The range's conditions on the norm slots ANNORM a (its DZIEN and POSILEK), each line
    // beginning "AND", and their values bound to a statement prepared with them.
    QString normSlotConditions() const;
    void bindNormSlot(SqlQuery &query) const;

    bool operator==(const AnalysisRange &) const = default;
};
