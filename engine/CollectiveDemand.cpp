#include "engine/CollectiveDemand.h"

#include "analysis/AnalysisModel.h"
#include "db/UDB.h"
#include "engine/RangeProducts.h"

#include <QCollator>
#include <QLocale>

namespace CollectiveDemand {

QList<ListedAnalysis> analysesWithNorms(TDB &db)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT a.AN_NUMBER, p.PLACE_NAME, a.RODZAJ\n"
                                "  FROM ANALYSIS a LEFT JOIN PLACES p ON p.ID_PLACES = a.PLACE_ID\n"
                                " WHERE a.RODZAJ IN (:HEALTHY, :SICK, :PROPHYLACTIC)\n"
                                " ORDER BY a.AN_NUMBER"));
    read.bind(QStringLiteral("HEALTHY"), AnalysisModel::kindText(1))
        .bind(QStringLiteral("SICK"), AnalysisModel::kindText(2))
        .bind(QStringLiteral("PROPHYLACTIC"), AnalysisModel::kindText(3))
        .exec();
    QList<ListedAnalysis> list;
    while (read.next())
        list << ListedAnalysis{read.value(0).toString(), read.value(1).toString(), read.value(2).toString()};
    return list;
}

Result compute(TDB &db, const QStringList &numbers)
{
    Result result;
    const auto statement = [&result, &db] {
        ++result.statementCount;
        return db.query();
    };
    statement().exec(QStringLiteral("DELETE FROM PRODUCTSTEMP2"));
    QStringList counted;
    for (const QString &number : numbers) {
        if (counted.contains(number))
            continue;
        counted << number;
        RangeProductsRequest request;
        request.analysisNumber = number;
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.weights = WeightKind::Market;
        result.statementCount += fillRangeProducts(db, request).statementCount;
        statement().exec(QStringLiteral("INSERT INTO PRODUCTSTEMP2 (NAZ_PROD, QUANTITY)\n"
                                        "SELECT NAZ_PROD, QUANTITY FROM PRODUCTSTEMP"));
        ++result.statementCount;
        for (const QString &name : rangeAllergens(db))
            if (!result.allergens.contains(name))
                result.allergens << name;
    }
    QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    std::sort(result.allergens.begin(), result.allergens.end(), polish);

    SqlQuery read = statement();
    read.exec(QStringLiteral("SELECT NAZ_PROD, SUM(QUANTITY) FROM PRODUCTSTEMP2 GROUP BY NAZ_PROD ORDER BY NAZ_PROD"));
    while (read.next())
        result.rows << SimpleAnalysisPrintoutRows::DemandRow{read.value(0).toString(), read.value(1).toDouble()};
    return result;
}

} // namespace CollectiveDemand
