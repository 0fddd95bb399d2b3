#pragma once
// People of each norm group over a range of a saved analysis with norms, as the analyses
// keep them in ANNORMTEMP: one row per group and base (an institute group and an own group
// with the same number stay apart), summed by one grouped statement. Only the slots that
// CountedSlots counts, as the analysis window counts them.

#include "analysis/AnalysisRange.h"
#include "analysis/MenuPeople.h"

#include <QString>
#include <array>

class Database;

namespace PeoplePerNormGroup {

enum class Weighting {
    None,        // each slot counts its people
    ByMealShare, // each slot counts its people times the share of the day its meal carries,
                 // as MenuPeople::fromSlots weighs a day's people
};

struct Request {
    QString analysisNumber;
    int kind = 1; // 1 healthy, 2 sick, 3 prophylactic meal
    AnalysisRange range;
    std::array<double, 5> mealShares{}; // WS1, WS2, WO, WP, WK
    Weighting weighting = Weighting::None;
};

// Empties ANNORMTEMP (the rows of every analysis go) and fills it for the request: two
// statements, in the shared transaction. Throws DbError.
void fill(Database &db, const Request &request);

// Who eats each meal of each day of the analysis, from the slots that count: for the
// prophylactic meal the people of each day only, otherwise the people of each meal and a
// day's people weighted by the shares of its meals (WS1..WK). One statement. Throws DbError.
MenuPeople menuPeople(Database &db, const QString &analysisNumber, int kind, const std::array<double, 5> &mealShares);

// The meal shares WS1..WK of an analysis; zeros when it has no header row. One statement.
std::array<double, 5> readMealShares(Database &db, const QString &analysisNumber);

} // namespace PeoplePerNormGroup
