#pragma once
// The arithmetic of the simple analysis, apart from the database: reading a norm text,
// weighting the norms of the groups, losses, percent of energy, realisation, and the
// texts of the result cells.

#include <QString>
#include <optional>

namespace SimpleAnalysisFormulas {

// A norm as the norm tables hold it (Numbers::parseNormValue): a number ("1,5" or "1.5"),
// a range of two numbers joined by a hyphen ("10-20", meaning 15), or empty (no norm: 0).
// Anything else, a text beginning with the hyphen or an exponent included, is not a number: none.
std::optional<double> normValue(const QString &text);

// Norm per person of a level: Σ(people × norm) / Σ people of the groups the level has
// rows for, times the norm multiplier and the meal factor. The percent-of-energy norms
// are the people-weighted average, neither multiplied nor scaled. 0 without people.
double weightedNorm(double peopleTimesNormSum, double levelPeople, double multiplier, double mealFactor,
                    bool percentOfEnergy);

// Share (0..1) of a component lost in processing and on the plate, weighted by the
// children (1 to 6 years) and the other people of the norm rows. 0 when the losses are
// not applied or nobody was counted.
double lossFraction(bool applyLosses, double children, double adults, double childrenLossPercent,
                    double adultsLossPercent);

// Content per person of a component after losses.
double contentPerPerson(double total, double people, double lossFraction);

// Percent of the energy that protein (4 kcal/g) or fat (9 kcal/g) supplies; none when
// the grams or the energy are not shown, or the energy is 0.
constexpr double kKcalPerGramProtein = 4.0;
constexpr double kKcalPerGramFat = 9.0;
std::optional<double> percentOfEnergy(std::optional<double> grams, double kcalPerGram, std::optional<double> energyKcal);
// The carbohydrates' share: what protein and fat leave of 100 %; none when either is missing.
std::optional<double> percentOfEnergyFromCarbohydrates(std::optional<double> proteinPercent,
                                                       std::optional<double> fatPercent);

// How far a content meets a norm, in whole percent (truncated, never negative); none
// when the norm is 0. Computed in double, so no size of value overflows.
std::optional<double> realisation(double content, double norm);

// A number of the analyses' result grids, whose columns hold figures of any size: two
// decimals, fewer where they would pass precision significant digits, and beyond precision
// whole digits in exponent form; decimal comma. Rounded by Numbers::roundHalfUp, as every
// figure shown or printed, only to fewer places for a large figure. A figure that is not a
// number is Numbers::notComputable(), never "0,00".
QString formatNumber(double value, int precision = 8);

} // namespace SimpleAnalysisFormulas
