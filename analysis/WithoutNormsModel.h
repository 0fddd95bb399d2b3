#pragma once
// An analysis without norms (kind 5) as plain data: what its window shows and storage writes
// and reads. It records only what was eaten: people of each day, meal shares, the products
// of each day and whether their weights are market or edible weights. The texts are kept as
// the user typed them; problem() says whether they can be stored.

#include "analysis/AnalysisModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

struct WithoutNormsModel {
    // "Rynkowe" or "Jadalne"; an analysis stored without the choice has neither.
    enum class Weights { None, Market, Edible };

    QString number;       // the analysis number, key of every stored row
    QString loadedNumber; // the number it was opened with; empty for a new or duplicated analysis
    // The version of the stored analysis of loadedNumber that this one was opened or last
    // saved as (RowVersions); 0 when it did not come from storage.
    qint64 loadedVersion = 0;
    Place place;          // the chosen institution (id), or typed texts (id 0) stored as one on save
    QDate fromDate;
    QDate toDate;
    MealShares shares = AnalysisModel::kDefaultShares; // percent of the day: I śniadanie .. kolacja
    Weights weights = Weights::Market;
    // People of each day as typed or stored; an empty text is a day without a people row.
    std::array<QString, kAnalysisDays> dayPeople;
    std::array<QList<DayProductRow>, kAnalysisDays> products;

    // The first fault of the number and institution; empty when the header may be stored.
    QString headerProblem() const;
    // The first entry that cannot be stored: shares that are not numbers from 0 to 100
    // adding up to 100, people that are no number from 0 to PeopleShares::kMaxPeopleCount, a
    // product row the analysis with norms would refuse too; empty when everything can be stored.
    QString entryProblem() const;

    // The people of a day: 0 for an empty text, nothing for a text that is no number from 0 to
    // PeopleShares::kMaxPeopleCount. The edits take whole counts only, but an older database
    // may hold a fraction (6,5): it is read, totalled, stored back and divided by as it stands,
    // as the engine divides by it.
    static std::optional<double> peopleOf(const QString &text);
    // A stored count as its day's text shows it: every digit kept, so a save stores it unchanged.
    static QString peopleText(double people);
    // The sum of the days' people; a day that is no number counts as 0.
    double totalPeople() const;

    // KIND_PROD: 1 market weights, 0 edible weights, nothing when neither was chosen.
    std::optional<int> kindProd() const;
    static Weights weightsOf(const std::optional<int> &kindProd);

    friend bool operator==(const WithoutNormsModel &, const WithoutNormsModel &) = default;

    // ANALYSIS.RODZAJ and KIND_MENU of this kind, by which the open dialog lists it.
    static const QString kKindText; // "Analiza bez norm"
};
