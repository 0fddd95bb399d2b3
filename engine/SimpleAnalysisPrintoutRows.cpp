#include "engine/SimpleAnalysisPrintoutRows.h"

#include "db/UDB.h"
#include "engine/RangeProducts.h"

namespace SimpleAnalysisPrintoutRows {

namespace {

std::optional<double> number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The name as the database compares it: trailing blanks do not count.
QStringView comparedName(const QString &name)
{
    QStringView view(name);
    while (view.endsWith(QLatin1Char(' ')))
        view.chop(1);
    return view;
}

// The range's condition on the stored rows a, with placeholders of its own branch: the
// driver gives every placeholder one position.
QString rangeCondition(const AnalysisRange &range, const QString &branch)
{
    QString condition = QStringLiteral("a.AN_NO = :AN%1").arg(branch);
    if (range.day)
        condition += QStringLiteral(" AND a.DAY_NO = :DAY%1").arg(branch);
    if (range.meal)
        condition += QStringLiteral(" AND a.POS = :POS%1").arg(branch);
    return condition;
}

void bindRange(SqlQuery &query, const PrintoutRange &range, const QStringList &branches)
{
    for (const QString &branch : branches) {
        query.bind(QStringLiteral("AN") + branch, range.analysisNumber);
        if (range.range.day)
            query.bind(QStringLiteral("DAY") + branch, *range.range.day);
        if (range.range.meal)
            query.bind(QStringLiteral("POS") + branch, range.range.mealCode());
    }
}

// The kcal per 100 g of a product row w, as the analysis counts it.
QString productKcal(const PrintoutRange &range, const QString &w)
{
    if (!range.energyAfterWaste)
        return QStringLiteral("%1.SK3").arg(w);
    return QStringLiteral("CASE WHEN %1.SK1 > 0.5 THEN CASE WHEN (100 - %1.SK1) * 0.01 * %1.SK3 > 0 "
                          "THEN (100 - %1.SK1) * 0.01 * %1.SK3 ELSE 0 END ELSE %1.SK3 END")
        .arg(w);
}

// The kcal per 100 g of a dish's ingredient row w (none held counts as 0).
QString ingredientKcal(const PrintoutRange &range, const QString &w)
{
    if (!range.energyAfterWaste)
        return QStringLiteral("COALESCE(%1.SK3, 0)").arg(w);
    return QStringLiteral("CASE WHEN (100 - COALESCE(%1.SK1, 0)) * 0.01 * %1.SK3 > 0 "
                          "THEN (100 - COALESCE(%1.SK1, 0)) * 0.01 * %1.SK3 ELSE 0 END")
        .arg(w);
}

} // namespace

std::optional<StoredAnalysis> readStoredAnalysis(TDB &db, const QString &analysisNumber)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT AN_NUMBER, FROMD, TOD, MULTIPLY, WS1, WS2, WO, WP, WK\n"
                                "  FROM ANALYSIS WHERE AN_NUMBER = :AN"));
    read.bind(QStringLiteral("AN"), analysisNumber).exec();
    if (!read.next())
        return std::nullopt;
    StoredAnalysis stored;
    stored.number = read.value(0).toString();
    stored.fromDate = read.value(1).toString();
    stored.toDate = read.value(2).toString();
    stored.multiplier = number(read.value(3));
    for (int meal = 0; meal < 5; ++meal)
        stored.shares[size_t(meal)] = number(read.value(4 + meal));
    return stored;
}

QList<DemandRow> demandOf(const std::vector<RangeProductSum> &products)
{
    // The sums come by name, so the rows of one name stand together.
    QList<DemandRow> rows;
    for (const RangeProductSum &product : products) {
        if (!rows.isEmpty() && comparedName(rows.last().product) == comparedName(product.product))
            rows.last().quantity += product.grams;
        else
            rows << DemandRow{product.product, product.grams};
    }
    return rows;
}

QList<DemandRow> multipliedDemand(const QList<DemandRow> &demand, double multiplier)
{
    QList<DemandRow> rows = demand;
    for (DemandRow &row : rows)
        row.quantity *= multiplier;
    return rows;
}

ProductRows productRows(TDB &db, const PrintoutRange &range)
{
    ProductRows result;
    ++result.statementCount;
    SqlQuery read = db.query();
    read.prepare(QStringLiteral(
                     "SELECT COALESCE(i.NAZ_PROD, o.NAZ_PROD), r.QUANTITY, r.DAY_NO, r.POS\n"
                     "  FROM (SELECT s.PRODUKT AS PRODUCT, s.BAZA AS ZRODLO, s.ILOSC * a.QUANTITY * 0.01 AS QUANTITY,\n"
                     "               a.DAY_NO, a.POS\n"
                     "          FROM ANPROD a JOIN POTRAWYS s ON s.POTRAWA = a.PRODUCT\n"
                     "         WHERE %3 AND a.ZRODLO = 'P'\n"
                     "           AND EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = a.PRODUCT)\n"
                     "        UNION ALL\n"
                     "        SELECT a.PRODUCT, a.ZRODLO, a.QUANTITY, a.DAY_NO, a.POS FROM ANPROD a\n"
                     "         WHERE %4 AND a.ZRODLO <> 'P') r\n"
                     "  LEFT JOIN %1 i ON r.ZRODLO = 'I' AND i.NAZ_PROD = r.PRODUCT\n"
                     "  LEFT JOIN %2 o ON r.ZRODLO = 'W' AND o.NAZ_PROD = r.PRODUCT\n"
                     " WHERE i.NAZ_PROD IS NOT NULL OR o.NAZ_PROD IS NOT NULL\n"
                     " ORDER BY 1, 3, 4, 2")
                     .arg(productTable(ProductCatalogue::Institute, range.weights),
                          productTable(ProductCatalogue::Own, range.weights),
                          rangeCondition(range.range, QStringLiteral("1")),
                          rangeCondition(range.range, QStringLiteral("2"))));
    bindRange(read, range, {QStringLiteral("1"), QStringLiteral("2")});
    read.exec();
    while (read.next())
        result.rows << DemandRow{read.value(0).toString(), read.value(1).isNull() ? 0.0 : read.value(1).toDouble()};
    return result;
}

MenuRows menuEntries(TDB &db, const PrintoutRange &range, double people, double kcalLossFraction)
{
    MenuRows result;
    const QString institute = productTable(ProductCatalogue::Institute, range.weights);
    const QString own = productTable(ProductCatalogue::Own, range.weights);

    ++result.statementCount;
    db.query().exec(QStringLiteral("DELETE FROM ANPRODTEMP2"));
    // Every stored row of the range converted in the one statement that copies it, so no
    // row can be taken for another that looks alike. A product's kcal per 100 g comes from
    // the table of its base; a dish's energy and its ingredient names are worked out once
    // per dish of the range, its energy then taken for the grams of each of its rows.
    ++result.statementCount;
    SqlQuery copy = db.query();
    copy.prepare(QStringLiteral(
                     "INSERT INTO ANPRODTEMP2 (PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS, SK3, SKLPROD)\n"
                     "SELECT a.PRODUCT, a.QUANTITY / CAST(:PEOPLE AS DOUBLE PRECISION), a.ZRODLO, a.DAY_NO, a.POS,\n"
                     "       CASE WHEN a.ZRODLO = 'P' THEN a.QUANTITY * 0.0001 * COALESCE(d.KCAL, 0)\n"
                     "            WHEN a.ZRODLO = 'I' THEN\n"
                     "              (SELECT FIRST 1 %3 FROM %1 w WHERE w.NAZ_PROD = a.PRODUCT) * a.QUANTITY * 0.01\n"
                     "            WHEN a.ZRODLO = 'W' THEN\n"
                     "              (SELECT FIRST 1 %3 FROM %2 w WHERE w.NAZ_PROD = a.PRODUCT) * a.QUANTITY * 0.01\n"
                     "       END / CAST(:PEOPLE_KCAL AS DOUBLE PRECISION) * CAST(:KEPT AS DOUBLE PRECISION),\n"
                     "       d.INGREDIENTS\n"
                     "  FROM ANPROD a\n"
                     "  LEFT JOIN (SELECT x.PRODUCT,\n"
                     "                    (SELECT SUM(s.ILOSC * CASE s.BAZA WHEN 'I' THEN %4 WHEN 'W' THEN %5 END)\n"
                     "                       FROM POTRAWYS s\n"
                     "                       LEFT JOIN %1 i ON s.BAZA = 'I' AND i.NAZ_PROD = s.PRODUKT\n"
                     "                       LEFT JOIN %2 o ON s.BAZA = 'W' AND o.NAZ_PROD = s.PRODUKT\n"
                     "                      WHERE s.POTRAWA = x.PRODUCT\n"
                     "                        AND EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = x.PRODUCT)) AS KCAL,\n"
                     "                    (SELECT CAST(SUBSTRING(LIST(TRIM(s.PRODUKT) || ', ', '') FROM 1 FOR 4000)\n"
                     "                                 AS VARCHAR(4000))\n"
                     "                       FROM POTRAWYS s WHERE s.POTRAWA = TRIM(x.PRODUCT)) AS INGREDIENTS\n"
                     "               FROM (SELECT a.PRODUCT FROM ANPROD a WHERE %6 AND a.ZRODLO = 'P'\n"
                     "                      GROUP BY a.PRODUCT) x) d\n"
                     "    ON a.ZRODLO = 'P' AND d.PRODUCT = a.PRODUCT\n"
                     " WHERE %7")
                     .arg(institute, own, productKcal(range, QStringLiteral("w")),
                          ingredientKcal(range, QStringLiteral("i")), ingredientKcal(range, QStringLiteral("o")),
                          rangeCondition(range.range, QStringLiteral("1")),
                          rangeCondition(range.range, QStringLiteral("2"))));
    copy.bind(QStringLiteral("PEOPLE"), people)
        .bind(QStringLiteral("PEOPLE_KCAL"), people)
        .bind(QStringLiteral("KEPT"), 1.0 - kcalLossFraction);
    bindRange(copy, range, {QStringLiteral("1"), QStringLiteral("2")});
    copy.exec();

    ++result.statementCount;
    SqlQuery read = db.query();
    read.exec(QStringLiteral("SELECT PRODUCT, POS, DAY_NO, ZRODLO, QUANTITY, SK3, SKLPROD\n"
                             "  FROM ANPRODTEMP2\n"
                             " ORDER BY DAY_NO, PRODUCT"));
    while (read.next()) {
        MenuEntry entry;
        entry.product = read.value(0).toString();
        entry.mealCode = read.value(1).toString().trimmed();
        entry.day = read.value(2).toInt();
        entry.dish = read.value(3).toString().trimmed() == QLatin1String("P");
        entry.quantity = number(read.value(4));
        entry.kcal = number(read.value(5));
        entry.ingredients = read.value(6).toString();
        result.entries << entry;
    }
    return result;
}

} // namespace SimpleAnalysisPrintoutRows
