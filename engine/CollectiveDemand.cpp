/*
 * Lists the stored analyses of the three kinds with norms and sums the demand of a chosen set of
 * them. compute puts every number into one sumRangeProducts request over the whole menu in market
 * weights. It then turns the product sums into demand rows and sorts the allergen names in Polish
 * order.
 */
#include "engine/CollectiveDemand.h"

#include "analysis/AnalysisModel.h"
#include "db/Database.h"
#include "engine/RangeProducts.h"

#include <QCollator>
#include <QLocale>

namespace CollectiveDemand {

QList<ListedAnalysis> analysesWithNorms(Database &db)
{
    SqlQuery read = db.query();
    // The LEFT JOIN keeps analyses without an institution; their place name reads as an empty
    // string.
    read.prepare(QStringLiteral("SELECT a.AN_NUMBER, p.PLACE_NAME, a.RODZAJ\n"
                                "  FROM ANALYSIS a LEFT JOIN PLACES p ON p.ID_PLACES = a.PLACE_ID\n"
                                " WHERE a.RODZAJ IN (:HEALTHY, :SICK, :PROPHYLACTIC)\n"
                                " ORDER BY a.AN_NUMBER"));
    // The kinds are matched by the texts AnalysisModel::kindText gives for 1, 2 and 3, bound as
    // parameters.
    read.bind(QStringLiteral("HEALTHY"), AnalysisModel::kindText(1))
        .bind(QStringLiteral("SICK"), AnalysisModel::kindText(2))
        .bind(QStringLiteral("PROPHYLACTIC"), AnalysisModel::kindText(3))
        .exec();
    QList<ListedAnalysis> list;
    while (read.next())
        list << ListedAnalysis{read.value(0).toString(), read.value(1).toString(), read.value(2).toString()};
    return list;
}

Result compute(Database &db, const QStringList &numbers)
{
    Result result;
    // With no numbers the result stays empty and no statement runs.
    if (numbers.isEmpty())
        return result;
    // The analyses' whole menus together, in the market weights, in one statement.
    RangeProductsRequest request;
    // The first number goes in analysisNumber and the rest in furtherAnalyses, so a single request
    // covers them all.
    request.analysisNumber = numbers.front();
    request.furtherAnalyses = numbers.mid(1);
    request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
    request.weights = WeightKind::Market;
    request.findAllergens = true;
    request.findMissing = true;
    const RangeSums sums = sumRangeProducts(db, request);
    // Rows whose product or dish no catalogue holds are passed on as they are, so the caller can
    // name them.
    result.unnamed = UnnamedRows{sums.missingProducts, sums.missingDishes};
    result.statementCount = sums.statementCount;
    result.rows = SimpleAnalysisPrintoutRows::demandOf(sums.products);
    result.allergens = sums.allergens;
    // Polish collation puts letters such as Ł right after L instead of ordering by code point.
    QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    std::sort(result.allergens.begin(), result.allergens.end(), polish);
    return result;
}

} // namespace CollectiveDemand
