/*
 * Checks, converts and totals the fields of an analysis without norms. headerProblem and
 * entryProblem return the first fault as text. peopleOf reads a day's people count, and kindProd
 * and weightsOf map the weight choice to its stored number and back.
 */
#include "analysis/WithoutNormsModel.h"

#include "analysis/PeopleShares.h"
#include "db/Numbers.h"

const QString WithoutNormsModel::kKindText = QStringLiteral("Analiza bez norm");

QString WithoutNormsModel::headerProblem() const
{
    return AnalysisModel::numberAndPlaceProblem(number, place);
}

QString WithoutNormsModel::entryProblem() const
{
    // The shares weigh the day's meals: each from 0 to 100 %, together the whole day.
    const QString share = PeopleShares::sharesSumProblem(shares);
    if (!share.isEmpty())
        return share;
    for (int day = 0; day < kAnalysisDays; ++day)
        if (!peopleOf(dayPeople[day]))
            return AnalysisModel::peopleProblem(day, dayPeople[day]);
    return AnalysisModel::productsProblem(products);
}

std::optional<double> WithoutNormsModel::peopleOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return Numbers::parseInRange(text, PeopleShares::kMaxPeopleCount);
}

QString WithoutNormsModel::peopleText(double people)
{
    return Numbers::formatShortest(people);
}

double WithoutNormsModel::totalPeople() const
{
    double total = 0.0;
    for (const QString &people : dayPeople)
        total += peopleOf(people).value_or(0);
    return total;
}

std::optional<int> WithoutNormsModel::kindProd() const
{
    switch (weights) {
    case Weights::Market: return 1;
    case Weights::Edible: return 0;
    case Weights::None: return std::nullopt;
    }
    // Reached only for a value outside the three enumerators.
    return std::nullopt;
}

WithoutNormsModel::Weights WithoutNormsModel::weightsOf(const std::optional<int> &kindProd)
{
    if (!kindProd)
        return Weights::None;
    // Any stored number other than 1, for example 0 or 2, reads as edible weights.
    return *kindProd == 1 ? Weights::Market : Weights::Edible;
}
