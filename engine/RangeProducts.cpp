#include "engine/RangeProducts.h"

#include "db/ComponentModel.h"
#include "db/UDB.h"
#include "engine/SimpleAnalysisComponents.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace C = SimpleAnalysisComponents;

namespace {

QString upperColumn(int component)
{
    return ComponentModel::columnOf(component).toUpper();
}

class Step {
public:
    Step(TDB &db, const RangeProductsRequest &request)
        : m_db(db)
        , m_request(request)
        , m_institute(productTable(ProductCatalogue::Institute, request.weights))
        , m_own(productTable(ProductCatalogue::Own, request.weights))
    {
    }

    RangeProductsResult run()
    {
        for (const char *table : {"PRODUCTSTEMP", "ANPRODTEMP", "ANPRODTEMP1", "ANPRODTEMP2"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        copyRangeRows();
        exec(QStringLiteral("INSERT INTO ANPRODTEMP2 (PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS)\n"
                            "SELECT PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS FROM ANPRODTEMP1 WHERE ZRODLO = 'P'"));
        dishEnergy();
        // Every dish row expanded into its ingredients, in grams of that row. A dish whose
        // name stands twice in POTRAWY still has its ingredients once.
        exec(QStringLiteral("INSERT INTO ANPRODTEMP (PRODUCT, QUANTITY, ZRODLO, ILE, DAY_NO, POS)\n"
                            "SELECT s.PRODUKT, s.ILOSC * d.QUANTITY * 0.01, s.BAZA, d.QUANTITY, d.DAY_NO, d.POS\n"
                            "  FROM ANPRODTEMP1 d JOIN POTRAWYS s ON s.POTRAWA = d.PRODUCT\n"
                            " WHERE d.ZRODLO = 'P'\n"
                            "   AND EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = d.PRODUCT)"));
        compositionRows();
        if (m_request.findMissing)
            findMissing();
        return m_result;
    }

private:
    SqlQuery statement()
    {
        ++m_result.statementCount;
        return m_db.query();
    }
    void exec(const QString &sql) { statement().exec(sql); }

    void copyRangeRows()
    {
        const AnalysisRange &range = m_request.range;
        QString sql = QStringLiteral("INSERT INTO ANPRODTEMP1 (PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS)\n"
                                     "SELECT PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS FROM ANPROD\n"
                                     " WHERE AN_NO = :AN");
        if (range.day)
            sql += QStringLiteral(" AND DAY_NO = :DAY_NO");
        if (range.meal)
            sql += QStringLiteral(" AND POS = :POS");
        SqlQuery copy = statement();
        copy.prepare(sql);
        copy.bind(QStringLiteral("AN"), m_request.analysisNumber);
        if (range.day)
            copy.bind(QStringLiteral("DAY_NO"), *range.day);
        if (range.meal)
            copy.bind(QStringLiteral("POS"), range.mealCode());
        copy.exec();
    }

    // Energy of each dish row: its ingredients' grams times their kcal per 100 g.
    void dishEnergy()
    {
        const QString energy = m_request.dishEnergyAfterWaste
                                   ? QStringLiteral("CASE WHEN (100 - COALESCE(%1.SK1, 0)) * 0.01 * %1.SK3 > 0 "
                                                    "THEN (100 - COALESCE(%1.SK1, 0)) * 0.01 * %1.SK3 ELSE 0 END")
                                   : QStringLiteral("COALESCE(%1.SK3, 0)");
        exec(QStringLiteral("UPDATE ANPRODTEMP1 d SET SK3 = d.QUANTITY * 0.0001 * COALESCE(\n"
                            "  (SELECT SUM(s.ILOSC * CASE s.BAZA WHEN 'I' THEN %3 WHEN 'W' THEN %4 END)\n"
                            "     FROM POTRAWYS s\n"
                            "     LEFT JOIN %1 i ON s.BAZA = 'I' AND i.NAZ_PROD = s.PRODUKT\n"
                            "     LEFT JOIN %2 o ON s.BAZA = 'W' AND o.NAZ_PROD = s.PRODUKT\n"
                            "    WHERE s.POTRAWA = d.PRODUCT\n"
                            "      AND EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = d.PRODUCT)), 0)\n"
                            " WHERE d.ZRODLO = 'P'")
                 .arg(m_institute, m_own, energy.arg(QStringLiteral("i")), energy.arg(QStringLiteral("o"))));
    }

    // Composition rows: the carried columns; with the waste correction also the corrected
    // ones that are not carried, which a corrected row holds as 0.
    void compositionRows()
    {
        QStringList targetColumns{QStringLiteral("SK1")};
        QStringList expressions{QStringLiteral("w.SK1")};
        QList<int> components = m_request.components;
        if (!components.contains(C::kKcal))
            components << C::kKcal;
        if (m_request.wasteCorrection)
            for (int n : C::wasteCorrected())
                if (!components.contains(n))
                    components << n;
        for (int n : components) {
            if (n == C::kWaste)
                continue;
            const QString column = upperColumn(n);
            const bool carried = m_request.components.contains(n) || n == C::kKcal;
            const bool corrected = m_request.wasteCorrection && C::wasteCorrected().contains(n);
            targetColumns << column;
            if (!corrected)
                expressions << QStringLiteral("w.") + column;
            else if (carried)
                expressions << QStringLiteral("CASE WHEN w.SK1 > 0.5 THEN CASE WHEN (100 - w.SK1) * 0.01 * w.%1 > 0 "
                                              "THEN (100 - w.SK1) * 0.01 * w.%1 ELSE 0 END ELSE w.%1 END")
                                   .arg(column);
            else
                expressions << QStringLiteral("CASE WHEN w.SK1 > 0.5 THEN 0 END");
        }
        const QString insert =
            QStringLiteral("INSERT INTO PRODUCTSTEMP (NAZ_PROD, %1, QUANTITY, DAY_NO, POS)\n"
                           "SELECT w.NAZ_PROD, %2, r.QUANTITY, r.DAY_NO, r.POS\n"
                           "  FROM (SELECT PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS FROM ANPRODTEMP\n"
                           "        UNION ALL\n"
                           "        SELECT PRODUCT, QUANTITY, ZRODLO, DAY_NO, POS FROM ANPRODTEMP1 WHERE ZRODLO <> 'P') r\n"
                           "  JOIN %3 w ON w.NAZ_PROD = r.PRODUCT\n"
                           " WHERE r.ZRODLO = '%4'")
                .arg(targetColumns.join(QStringLiteral(", ")), expressions.join(QStringLiteral(",\n       ")));
        exec(insert.arg(m_institute, QStringLiteral("I")));
        exec(insert.arg(m_own, QStringLiteral("W")));
    }

    void findMissing()
    {
        SqlQuery read = statement();
        read.exec(QStringLiteral(
                      "SELECT DISTINCT TRIM(r.PRODUCT)\n"
                      "  FROM (SELECT PRODUCT, ZRODLO FROM ANPRODTEMP\n"
                      "        UNION ALL\n"
                      "        SELECT PRODUCT, ZRODLO FROM ANPRODTEMP1 WHERE ZRODLO <> 'P') r\n"
                      " WHERE NOT ((COALESCE(r.ZRODLO, '') = 'I' AND EXISTS (SELECT 1 FROM %1 w WHERE w.NAZ_PROD = r.PRODUCT))\n"
                      "         OR (COALESCE(r.ZRODLO, '') = 'W' AND EXISTS (SELECT 1 FROM %2 w WHERE w.NAZ_PROD = r.PRODUCT)))\n"
                      " ORDER BY 1")
                      .arg(m_institute, m_own));
        while (read.next())
            m_result.missingProducts << read.value(0).toString();
    }

    TDB &m_db;
    const RangeProductsRequest &m_request;
    const QString m_institute;
    const QString m_own;
    RangeProductsResult m_result;
};

} // namespace

RangeProductsResult fillRangeProducts(TDB &db, const RangeProductsRequest &request)
{
    return Step(db, request).run();
}

namespace {

// The allergens among the names of rows (a derived table with PRODUCT and ZRODLO).
QString allergensOf(const QString &rows)
{
    return QStringLiteral("SELECT r.PRODUCT\n"
                          "  FROM (SELECT x.PRODUCT, x.ZRODLO\n"
                          "          FROM (%4) x\n"
                          "         GROUP BY x.PRODUCT, x.ZRODLO) r\n"
                          " WHERE EXISTS (SELECT 1 FROM %1 w WHERE w.NAZ_PROD = r.PRODUCT AND w.%3 = 1)\n"
                          "    OR (r.ZRODLO = 'W' AND EXISTS (SELECT 1 FROM %2 o WHERE o.NAZ_PROD = r.PRODUCT AND o.%3 = 1))\n"
                          " GROUP BY r.PRODUCT\n"
                          " ORDER BY r.PRODUCT")
        .arg(productTable(ProductCatalogue::Institute, WeightKind::Market),
             productTable(ProductCatalogue::Own, WeightKind::Market), ComponentModel::kAllergenColumn, rows);
}

QStringList trimmedNames(SqlQuery &read)
{
    QStringList names;
    while (read.next())
        names << read.value(0).toString().trimmed();
    return names;
}

} // namespace

QStringList rangeAllergens(TDB &db)
{
    SqlQuery read = db.query();
    read.exec(allergensOf(QStringLiteral("SELECT PRODUCT, ZRODLO FROM ANPRODTEMP\n"
                                         "UNION ALL\n"
                                         "SELECT PRODUCT, ZRODLO FROM ANPRODTEMP1")));
    return trimmedNames(read);
}

QString allergenListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + QStringLiteral(", ");
    return text;
}

QString rangeRowsSql(const AnalysisRange &range, bool dishRows)
{
    // Each branch binds its own names: the driver gives every placeholder one position.
    const auto rangeCondition = [&range](const QString &branch) {
        QString condition;
        if (range.day)
            condition += QStringLiteral(" AND a.DAY_NO = :RANGE_DAY%1").arg(branch);
        if (range.meal)
            condition += QStringLiteral(" AND a.POS = :RANGE_POS%1").arg(branch);
        return condition;
    };
    // A dish's rows are summed before it is expanded: a menu serves few dishes many times.
    // A dish whose name stands twice in POTRAWY has its ingredients once.
    return QStringLiteral("SELECT s.PRODUKT AS PRODUCT, s.BAZA AS ZRODLO, s.ILOSC * d.QUANTITY * 0.01 AS QUANTITY\n"
                          "  FROM (SELECT a.PRODUCT, SUM(a.QUANTITY) AS QUANTITY FROM ANPROD a\n"
                          "         WHERE a.AN_NO = :RANGE_AN1 AND a.ZRODLO = 'P'%1\n"
                          "         GROUP BY a.PRODUCT) d\n"
                          "  JOIN POTRAWYS s ON s.POTRAWA = d.PRODUCT\n"
                          " WHERE EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = d.PRODUCT)\n"
                          "UNION ALL\n"
                          "SELECT a.PRODUCT, a.ZRODLO, a.QUANTITY FROM ANPROD a\n"
                          " WHERE a.AN_NO = :RANGE_AN2%2%3")
        .arg(rangeCondition(QStringLiteral("1")), dishRows ? QString() : QStringLiteral(" AND a.ZRODLO <> 'P'"),
             rangeCondition(QStringLiteral("2")));
}

void bindRangeRows(SqlQuery &query, const QString &analysisNumber, const AnalysisRange &range)
{
    for (const char *branch : {"1", "2"}) {
        query.bind(QStringLiteral("RANGE_AN") + QLatin1String(branch), analysisNumber);
        if (range.day)
            query.bind(QStringLiteral("RANGE_DAY") + QLatin1String(branch), *range.day);
        if (range.meal)
            query.bind(QStringLiteral("RANGE_POS") + QLatin1String(branch), range.mealCode());
    }
}

RangeSums sumRangeProducts(TDB &db, const RangeProductsRequest &request)
{
    const QString institute = productTable(ProductCatalogue::Institute, request.weights);
    const QString own = productTable(ProductCatalogue::Own, request.weights);
    const QList<int> &components = request.components;

    // A row of each base meets only the table of that base, so one of each pair is empty.
    QStringList columns{QStringLiteral("COALESCE(i.SK1, o.SK1)")};
    for (int n : components)
        columns << QStringLiteral("COALESCE(i.%1, o.%1)").arg(upperColumn(n));
    // The allergens need every name of the range (dishes and products no table holds
    // too), flagged as rangeAllergens flags them.
    const QString allergen =
        request.findAllergens
            ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 a WHERE a.NAZ_PROD = r.PRODUCT AND a.%3 = 1)\n"
                             "       OR (r.ZRODLO = 'W' AND EXISTS (SELECT 1 FROM %2 a WHERE a.NAZ_PROD = r.PRODUCT "
                             "AND a.%3 = 1)) THEN 1 ELSE 0 END")
                  .arg(productTable(ProductCatalogue::Institute, WeightKind::Market),
                       productTable(ProductCatalogue::Own, WeightKind::Market), ComponentModel::kAllergenColumn)
            : QStringLiteral("0");
    // The missing products are the grouped rows that no table holds, unless the dish rows
    // of the allergens are among them: then they are read apart.
    const bool missingApart = request.findMissing && request.findAllergens;
    const bool everyRow = request.findAllergens || request.findMissing;
    // Sorting the wide joined rows costs more than the rest of the statement: the grouped
    // rows are numbered in name order instead, and put in that order here.
    RangeSums sums;
    ++sums.statementCount;
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT r.SEQ, COALESCE(i.NAZ_PROD, o.NAZ_PROD), r.PRODUCT, r.ZRODLO, r.GRAMS, %1, %2\n"
                                "  FROM (SELECT x.PRODUCT, x.ZRODLO, SUM(x.QUANTITY) AS GRAMS,\n"
                                "               ROW_NUMBER() OVER (ORDER BY x.PRODUCT, x.ZRODLO) AS SEQ\n"
                                "          FROM (%3) x\n"
                                "         GROUP BY x.PRODUCT, x.ZRODLO) r\n"
                                "  LEFT JOIN %4 i ON r.ZRODLO = 'I' AND i.NAZ_PROD = r.PRODUCT\n"
                                "  LEFT JOIN %5 o ON r.ZRODLO = 'W' AND o.NAZ_PROD = r.PRODUCT%6")
                     .arg(allergen, columns.join(QStringLiteral(", ")), rangeRowsSql(request.range, request.findAllergens),
                          institute, own,
                          everyRow ? QString()
                                   : QStringLiteral("\n WHERE i.NAZ_PROD IS NOT NULL OR o.NAZ_PROD IS NOT NULL")));
    bindRangeRows(read, request.analysisNumber, request.range);
    read.exec();

    std::vector<bool> corrected;
    for (int n : components)
        corrected.push_back(request.wasteCorrection && n != C::kWaste && C::wasteCorrected().contains(n));
    struct Row {
        qint64 sequence;
        bool allergen;
        QString rangeName;                  // as the range names it
        std::optional<RangeProductSum> sum; // when the table of its base holds it
    };
    std::vector<Row> rows;
    while (read.next()) {
        Row row{read.value(0).toLongLong(), read.value(5).toInt() == 1, read.value(2).toString(), std::nullopt};
        if (!read.value(1).isNull()) {
            RangeProductSum product;
            product.product = read.value(1).toString();
            product.base = read.value(3).toString().at(0);
            product.grams = read.value(4).isNull() ? 0.0 : read.value(4).toDouble();
            // As the composition rows: more than 0.5 % waste takes its share off, never below 0.
            const QVariant wasteValue = read.value(6);
            const double waste = wasteValue.isNull() ? 0.0 : wasteValue.toDouble();
            const bool correctRow = !wasteValue.isNull() && waste > 0.5;
            product.values.reserve(size_t(components.size()));
            for (int k = 0; k < components.size(); ++k) {
                const QVariant stored = read.value(7 + k);
                double value = stored.isNull() ? 0.0 : stored.toDouble();
                if (corrected[size_t(k)] && correctRow) {
                    const double kept = (100 - waste) * 0.01 * value;
                    value = kept > 0 ? kept : 0.0;
                }
                product.values.push_back(value);
            }
            row.sum = std::move(product);
        }
        rows.push_back(std::move(row));
    }
    // A name that stands in several rows of a table gives one row each, in the order read.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.sequence < b.sequence; });

    sums.totals.assign(size_t(components.size()), 0.0);
    // Trimmed, each once, in name order.
    const auto addName = [](QStringList &names, QSet<QString> &seen, const QString &name) {
        const QString trimmed = name.trimmed();
        if (!seen.contains(trimmed)) {
            seen.insert(trimmed);
            names << trimmed;
        }
    };
    QSet<QString> allergens;
    QSet<QString> missing;
    for (Row &row : rows) {
        if (row.allergen)
            addName(sums.allergens, allergens, row.rangeName);
        if (request.findMissing && !missingApart && !row.sum)
            addName(sums.missingProducts, missing, row.rangeName);
        if (!row.sum)
            continue;
        RangeProductSum &product = *row.sum;
        for (size_t k = 0; k < product.values.size(); ++k)
            sums.totals[k] += product.values[k] * product.grams;
        sums.grams += product.grams;
        sums.products.push_back(std::move(product));
    }
    for (double &total : sums.totals)
        total /= 100.0;

    if (missingApart) {
        ++sums.statementCount;
        SqlQuery missing = db.query();
        missing.prepare(QStringLiteral(
                            "SELECT DISTINCT TRIM(r.PRODUCT)\n"
                            "  FROM (%3) r\n"
                            " WHERE NOT ((COALESCE(r.ZRODLO, '') = 'I' AND EXISTS (SELECT 1 FROM %1 w WHERE w.NAZ_PROD = r.PRODUCT))\n"
                            "         OR (COALESCE(r.ZRODLO, '') = 'W' AND EXISTS (SELECT 1 FROM %2 w WHERE w.NAZ_PROD = r.PRODUCT)))\n"
                            " ORDER BY 1")
                            .arg(institute, own, rangeRowsSql(request.range, false)));
        bindRangeRows(missing, request.analysisNumber, request.range);
        missing.exec();
        while (missing.next())
            sums.missingProducts << missing.value(0).toString();
    }
    return sums;
}

QStringList ownProductsWithoutValues(TDB &db, const RangeProductsRequest &request)
{
    QStringList anyValue;
    for (const QString &column : ComponentModel::columns())
        anyValue << QStringLiteral("o.%1 <> 0").arg(column.toUpper());
    // Named when the table holds the product and none of its rows of that name holds a value.
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT DISTINCT TRIM(r.PRODUCT)\n"
                                "  FROM (%2) r\n"
                                " WHERE r.ZRODLO = 'W'\n"
                                "   AND EXISTS (SELECT 1 FROM %1 o WHERE o.NAZ_PROD = r.PRODUCT)\n"
                                "   AND NOT EXISTS (SELECT 1 FROM %1 o WHERE o.NAZ_PROD = r.PRODUCT\n"
                                "                      AND (%3))\n"
                                " ORDER BY 1")
                     .arg(productTable(ProductCatalogue::Own, request.weights),
                          rangeRowsSql(request.range, false), anyValue.join(QStringLiteral(" OR "))));
    bindRangeRows(read, request.analysisNumber, request.range);
    read.exec();
    return trimmedNames(read);
}
