#pragma once
// The norm groups of one day as the per-meal dialog edits them: for each of the five meals
// ten rows of people, norm and base. The dialog works on this copy and writes it back into
// the analysis's norm groups only when the user confirms the day.

#include "analysis/AnalysisModel.h"

#include <QString>
#include <array>

// One row of a meal: what its grid row shows and the norm behind it.
struct DayNormRow {
    QString people; // as typed ("007" stays so until the day is shown again); empty: an empty row
    QString label;  // the norm's description
    QString baza;   // NormBase "I" or "W"
    int normId = 0;
    int special = 0;
    int peopleCount = 0;

    bool isFilled() const { return !people.isEmpty(); }
    // The norm group the row stands for.
    AnalysisModel::NormGroup group() const { return {normId, special, peopleCount, label, baza}; }
    friend bool operator==(const DayNormRow &, const DayNormRow &) = default;
};

using DayNormRowArray = std::array<std::array<DayNormRow, kNormGroupsPerMeal>, kAnalysisMeals>;

namespace DayNormRows {

// The meal code of the "Cały dzień" buttons: a row written into all five meals.
constexpr int kWholeDay = 9;

inline const QString kPreviousRowMessage = QStringLiteral("Musisz wypełnić najpierw poprzednią linię.");
inline const QString kEmptyDayQuestion = QStringLiteral(
    "Uwaga: w pierwszym dniu zostały przypisane normy na każdy posiłek, w tym dniu powinieneś zrobić tak samo, "
    "ponieważ mogą wyjść nieprawidłowe wyniki analiz. Czy na pewno chcesz, aby tak pozostało?");

// The rows of a day; a group with fewer than one person shows as an empty row.
DayNormRowArray load(const NormGroupArray &groups, int day);

// Writes all 50 rows into the day of the groups, the label from each row; other days are
// not touched. An empty row becomes an empty group.
void writeBack(const DayNormRowArray &rows, NormGroupArray &groups, int day);

// Whether the analysis counts a filled row (its group stands in the norm tables).
bool counts(const DayNormRow &row, const CountedSlots &counted);
// The sum of the people of a meal's filled rows that the analysis counts, as the day's
// people count them.
int mealTotal(const DayNormRowArray &rows, int meal, const CountedSlots &counted);
// The groups of a meal's filled rows that the analysis does not count, each named once
// (AnalysisModel::normGroupName).
QStringList uncountedGroups(const DayNormRowArray &rows, int meal, const CountedSlots &counted);

// Whether "+" of the row may open: row 0 always; any other only when the row directly above
// is filled (for the whole day, in the first meal).
bool previousRowFilled(const DayNormRowArray &rows, int meal, int row);

// Writes an entry into a row of a meal, or into that row of all five for kWholeDay.
void setRow(DayNormRowArray &rows, int meal, int row, const DayNormRow &entry);
// Empties one row of one meal; the rows below it stay in place.
void clearRow(DayNormRowArray &rows, int meal, int row);

// What "Zatwierdź" does with a day: accept it, or ask first because no meal of it has a first
// row while every meal of day 1 has one.
enum class Confirmation { Accept, AskFirst };
Confirmation confirmation(const DayNormRowArray &rows, const NormGroupArray &groups, int day);

} // namespace DayNormRows
