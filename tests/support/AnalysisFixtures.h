#pragma once
// Analyses with norms for the tests: an institution, norm groups in the norm tables, and one
// filled analysis of each kind.

#include "analysis/AnalysisModel.h"
#include "analysis/WithoutNormsModel.h"

class Database;

namespace AnalysisFixtures {

// Norm groups the sample analyses use; IDENT 7 stands in both healthy tables with different
// texts, so a description shows which base it was read from.
constexpr int kHealthyNorm = 7;
constexpr int kHealthyOwnOnlyNorm = 8;
constexpr int kSickNorm = 3;
constexpr int kSickOwnNorm = 4;

// Inserts an institution and commits; returns its ID_PLACES.
int insertPlace(Database &db, const Place &place);
// Inserts the norm groups above and commits.
void insertNorms(Database &db);
// The slots an analysis of the kind counts once insertNorms() has run.
CountedSlots insertedNormsCount(int kind);
// A norm group of people of the healthy institute norm kHealthyNorm, which the analysis
// counts once insertNorms() has run.
AnalysisModel::NormGroup countedGroup(int people);

// A complete analysis of the kind under the number, for the institution placeId. Labels are
// those the open reads back from insertNorms().
AnalysisModel sample(int kind, const QString &number, int placeId);
// A complete analysis without norms under the number, for the institution placeId: people on
// days 1 and 3, products on days 1 and 3.
WithoutNormsModel withoutNormsSample(const QString &number, int placeId,
                                     WithoutNormsModel::Weights weights = WithoutNormsModel::Weights::Market);
// What opening that stored analysis gives back: rows without a quantity are gone, the
// numbers are in the form the window shows, and it knows its number.
AnalysisModel reopened(const AnalysisModel &saved);

// Puts every name the product rows hold into the catalogue its code names (a product
// without values, a dish without ingredients), unless it is there, and commits: a save of
// the rows then finds each name and asks nothing about them.
void insertCatalogueNames(Database &db, const std::array<QList<DayProductRow>, kAnalysisDays> &products);

// Field-by-field comparison with readable failures (use QVERIFY on the result).
bool sameAnalysis(const AnalysisModel &actual, const AnalysisModel &expected);

} // namespace AnalysisFixtures
