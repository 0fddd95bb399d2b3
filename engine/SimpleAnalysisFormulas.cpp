/*
 * Implements the simple analysis's arithmetic as plain functions of numbers and optionals, with no
 * database access. Callers chain them: the loss fraction feeds the content per person, that
 * content and the weighted norm feed the realisation, and every shown figure passes through
 * formatNumber.
 */
#include "engine/SimpleAnalysisFormulas.h"

#include "db/Numbers.h"

#include <algorithm>
#include <cmath>

namespace SimpleAnalysisFormulas {

std::optional<double> normValue(const QString &text)
{
    const std::optional<Numbers::NormValue> norm = Numbers::parseNormValue(text);
    if (!norm)
        return std::nullopt;
    return norm->value();
}

double weightedNorm(double peopleTimesNormSum, double levelPeople, double multiplier, double mealFactor,
                    bool percentOfEnergy)
{
    // A level without people has no per-person norm; the 0 returned makes realisation give none
    // for that level.
    if (levelPeople == 0.0)
        return 0.0;
    const double perPerson = peopleTimesNormSum / levelPeople;
    return percentOfEnergy ? perPerson : perPerson * multiplier * mealFactor;
}

double lossFraction(bool applyLosses, double children, double adults, double childrenLossPercent,
                    double adultsLossPercent)
{
    const double people = children + adults;
    if (!applyLosses || people == 0.0)
        return 0.0;
    // Example: 2 children at 10 % and 3 adults at 20 % give (20 + 60) / 5 × 0.01 = 0.16.
    return (children * childrenLossPercent + adults * adultsLossPercent) / people * 0.01;
}

double contentPerPerson(double total, double people, double lossFraction)
{
    // People must be nonzero here, since nothing guards the division.
    return total / people * (1.0 - lossFraction);
}

std::optional<double> percentOfEnergy(std::optional<double> grams, double kcalPerGram, std::optional<double> energyKcal)
{
    if (!grams || !energyKcal || *energyKcal == 0.0)
        return std::nullopt;
    // Example: 25 g protein × 4 kcal × 100 / 500 kcal = 20 %.
    return *grams * kcalPerGram * 100.0 / *energyKcal;
}

std::optional<double> percentOfEnergyFromCarbohydrates(std::optional<double> proteinPercent,
                                                       std::optional<double> fatPercent)
{
    if (!proteinPercent || !fatPercent)
        return std::nullopt;
    // Protein and fat above 100 % together leave a negative share.
    return 100.0 - (*proteinPercent + *fatPercent);
}

std::optional<double> realisation(double content, double norm)
{
    if (norm == 0.0)
        return std::nullopt;
    // fabs counts a negative content by its size, so the result is never negative.
    const double percent = std::fabs(content * 100.0 / norm);
    if (!std::isfinite(percent))
        return std::nullopt;
    // The figures come from sums of decimal values; a quotient a hair below a whole
    // number (56.99999999999999 for 57) must not lose a percent to the truncation.
    return std::floor(percent + 1e-9 * std::max(1.0, percent));
}

QString formatNumber(double value, int precision)
{
    if (!std::isfinite(value))
        return Numbers::notComputable();
    if (value == 0.0)
        return Numbers::formatDecimal2(0.0);
    // Two decimals, or fewer where they would pass precision significant digits.
    const int wholeDigits = int(std::floor(std::log10(std::fabs(value)))) + 1;
    // Example with precision 8: 1234.567 has 4 whole digits and keeps 2 places, while 1234567.891
    // has 7 and keeps only 1.
    const double rounded = Numbers::roundHalfUp(value, std::min(2, precision - wholeDigits));
    if (wholeDigits > precision)
        return Numbers::formatDecimal(rounded, 'E', precision - 1);
    return Numbers::formatDecimal2(rounded);
}

} // namespace SimpleAnalysisFormulas
