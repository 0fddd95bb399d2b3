#pragma once
// Checks of the people and meal shares of an analysis with norms, apart from the windows:
// the sum of the meal shares, the people counts the user types, the messages of the day
// buttons.

#include "analysis/AnalysisModel.h"

#include <QString>
#include <optional>

namespace PeopleShares {

// Highest number of people of one norm group or of one day of the prophylactic meal.
constexpr int kMaxPeopleCount = 99999;

// The first share that is not a number, as the message the user sees; empty when all five are numbers.
QString shareNotANumber(const MealShares &shares);

// Whether the five shares are numbers that add up to 100, compared in hundredths of a percent.
bool sharesAddUpTo100(const MealShares &shares);
// The message of shares that do not add up to 100.
QString sharesSumMessage();

// Empty when the five shares are numbers from 0 to 100 that add up to 100; otherwise the
// message the user sees. The sum is
// compared in hundredths of a percent, so 33,3 + 33,3 + 33,4 passes although its binary sum
// is not exactly 100.
QString sharesSumProblem(const MealShares &shares);

// The refusal of day button N (2..10) while day N-1 is empty.
QString previousDayMessage(int dayNumber);

// People of a norm group as typed: digits only, 1..kMaxPeopleCount.
struct PeopleCount {
    std::optional<int> count;
    QString problem; // the message when the text is refused
};
PeopleCount checkGroupPeople(const QString &text);

// People of a day of the prophylactic meal as typed: an empty edit counts as 0; blanks
// around the number are allowed; anything else, or more than kMaxPeopleCount, is nothing.
std::optional<int> dayPeople(const QString &text);

} // namespace PeopleShares
