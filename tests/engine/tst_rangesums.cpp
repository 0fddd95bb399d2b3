// The range's products summed per product without scratch rows: the same grams and
// component totals as summing the range's composition rows one by one (each product row
// and each ingredient of each dish row), for every kind of range, both weights and with
// or without the waste correction.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "db/ComponentModel.h"
#include "engine/RangeProducts.h"
#include "engine/SimpleAnalysisComponents.h"

#include <QTest>

using namespace Fixture;

namespace {

const QString kNumber = QStringLiteral("RS/1");
const QList<int> kComponents{1, 3, 5, 11, 20};

// The components of a list that the waste corrects, as the analysis with norms asks.
QSet<int> wasteCorrectedOf(const QList<int> &components)
{
    QSet<int> corrected;
    for (int n : components)
        if (SimpleAnalysisComponents::correctedByWaste(n))
            corrected << n;
    return corrected;
}

// A menu with what the sums must get right: a product in several rows, a dish served
// twice and a dish served in two meals, an institute and an own product of one name,
// small and large waste, a corrected value stored negative, empty values, a
// product no table holds, an ingredient of no base, and a dish that is not in the
// dish table (so has no ingredients). Allergens: institute milk (so own milk too), own
// butter, and the name of the dish that is not in the dish table.
void insertMenu()
{
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{1, 0.4}, {3, 60}, {5, 3.2}, {11, 44}}, true);
    insertProduct(QStringLiteral("WOPJAD01"), QStringLiteral("Mleko"), {{3, 50}, {5, 2}});
    insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Mleko"), {{1, 2}, {3, 64}, {5, 3}, {20, 7}});
    insertProduct(QStringLiteral("JADW"), QStringLiteral("Mleko"), {{3, 61}});
    insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{1, 10}, {3, 700}, {5, 1}, {11, -5}}, true);
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Zupa"), {}, true);
    insertProduct(QStringLiteral("JADW"), QStringLiteral("Masło"), {{3, 600}, {11, 3}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Jabłko"), {{1, 12.5}, {3, 52}, {20, 0.3}});
    insertProduct(QStringLiteral("WOPJAD01"), QStringLiteral("Jabłko"), {{3, 58}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Sól"), {});
    insertDish(QStringLiteral("Kaszka"), {{QStringLiteral("Mleko"), 80, QStringLiteral("I")},
                                          {QStringLiteral("Masło"), 20, QStringLiteral("W")},
                                          {QStringLiteral("Jabłko"), 7.5, QStringLiteral("X")}});
    // An ingredient of base "P" named like a dish of the range is a product no table holds.
    insertDish(QStringLiteral("Kompot"), {{QStringLiteral("Jabłko"), 15, QStringLiteral("I")},
                                          {QStringLiteral("Mleko"), 1, QStringLiteral("W")},
                                          {QStringLiteral("Kaszka"), 2, QStringLiteral("P")}});
    const struct {
        const char *product;
        double grams;
        int day;
        const char *source;
        const char *meal;
    } rows[]{
        {"Mleko", 200, 1, "I", "S1"},   {"Mleko", 150.5, 1, "I", "O"},  {"Mleko", 33.3, 2, "W", "S1"},
        {"Kaszka", 250, 1, "P", "O"},   {"Kaszka", 125, 2, "P", "O"},   {"Kaszka", 80, 2, "P", "K"},
        {"Kompot", 200, 1, "P", "O"},   {"Masło", 10, 2, "W", "C"},     {"Jabłko", 120, 2, "I", "S2"},
        {"Sól", 5, 2, "I", "K"},        {"Chleb", 60, 1, "I", "S1"},    {"Zupa", 300, 1, "P", "O"},
        {"Jabłko", 90, 1, "I", "C"},
    };
    for (const auto &row : rows)
        insertMenuRow(kNumber, QString::fromUtf8(row.product), row.grams, row.day, QString::fromLatin1(row.source),
                      QString::fromLatin1(row.meal));
    // Another analysis' rows never count.
    insertMenuRow(QStringLiteral("RS/2"), QStringLiteral("Mleko"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
}

bool close(double a, double b)
{
    return qAbs(a - b) <= 1e-9 * std::max(1.0, qAbs(b));
}

// The range's rows one by one (PRODUCT, ZRODLO, QUANTITY): each product row, each
// ingredient of each dish row in grams of that row, and with dishRows the dish rows.
QString rowsOfRange(const AnalysisRange &range, bool dishRows)
{
    const auto condition = [&range](const char *branch) {
        QString text = QStringLiteral("a.AN_NO = :AN%1").arg(QLatin1String(branch));
        if (range.day)
            text += QStringLiteral(" AND a.DAY_NO = :DAY%1").arg(QLatin1String(branch));
        if (range.meal)
            text += QStringLiteral(" AND a.POS = :POS%1").arg(QLatin1String(branch));
        return text;
    };
    return QStringLiteral("SELECT s.PRODUKT AS PRODUCT, s.BAZA AS ZRODLO, s.ILOSC * a.QUANTITY * 0.01 AS QUANTITY\n"
                          "  FROM ANPROD a JOIN POTRAWYS s ON s.POTRAWA = a.PRODUCT\n"
                          " WHERE %1 AND a.ZRODLO = 'P'\n"
                          "   AND EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = a.PRODUCT)\n"
                          "UNION ALL\n"
                          "SELECT a.PRODUCT, a.ZRODLO, a.QUANTITY FROM ANPROD a WHERE %2%3")
        .arg(condition("1"), condition("2"), dishRows ? QString() : QStringLiteral(" AND a.ZRODLO <> 'P'"));
}

void bindRows(SqlQuery &query, const RangeProductsRequest &request)
{
    for (const char *branch : {"1", "2"}) {
        query.bind(QStringLiteral("AN") + QLatin1String(branch), request.analysisNumber);
        if (request.range.day)
            query.bind(QStringLiteral("DAY") + QLatin1String(branch), *request.range.day);
        if (request.range.meal)
            query.bind(QStringLiteral("POS") + QLatin1String(branch), request.range.mealCode());
    }
}

// The figures of the range's composition rows, each row on its own.
struct CompositionRows {
    int count = 0;
    double grams = 0;
    std::vector<double> totals;
    QMap<QString, double> gramsPerName;
    QStringList missing;   // trimmed, each once, by name
    QStringList missingDishes; // dish rows of names POTRAWY does not hold, likewise
    QStringList allergens; // trimmed, each once, by name
};

CompositionRows compositionRows(TestDatabase &t, const RangeProductsRequest &request)
{
    CompositionRows rows;
    rows.totals.assign(size_t(request.components.size()), 0.0);
    QStringList columns;
    for (int n : request.components)
        columns << QStringLiteral("w.") + ComponentModel::columnOf(n).toUpper();
    const QString select = QStringLiteral("SELECT w.NAZ_PROD, r.QUANTITY, w.SK1, %1\n"
                                          "  FROM (%2) r JOIN %3 w ON w.NAZ_PROD = r.PRODUCT\n"
                                          " WHERE r.ZRODLO = '%4'\n")
                               .arg(columns.join(QStringLiteral(", ")), rowsOfRange(request.range, false));
    SqlQuery read = t.db().query();
    read.prepare(select.arg(productTable(ProductCatalogue::Institute, request.weights), QStringLiteral("I"))
                     .replace(QStringLiteral(":AN"), QStringLiteral(":IAN"))
                     .replace(QStringLiteral(":DAY"), QStringLiteral(":IDAY"))
                     .replace(QStringLiteral(":POS"), QStringLiteral(":IPOS"))
                 + QStringLiteral("UNION ALL\n")
                 + select.arg(productTable(ProductCatalogue::Own, request.weights), QStringLiteral("W")));
    bindRows(read, request);
    for (const char *branch : {"1", "2"}) {
        read.bind(QStringLiteral("IAN") + QLatin1String(branch), request.analysisNumber);
        if (request.range.day)
            read.bind(QStringLiteral("IDAY") + QLatin1String(branch), *request.range.day);
        if (request.range.meal)
            read.bind(QStringLiteral("IPOS") + QLatin1String(branch), request.range.mealCode());
    }
    read.exec();
    while (read.next()) {
        ++rows.count;
        const double grams = read.value(1).toDouble();
        rows.grams += grams;
        rows.gramsPerName[read.value(0).toString()] += grams;
        const QVariant waste = read.value(2);
        for (int k = 0; k < request.components.size(); ++k) {
            const int n = request.components[k];
            double value = read.value(3 + k).toDouble();
            if (request.wasteCorrected.contains(n) && !waste.isNull() && waste.toDouble() > 0)
                value = std::max(0.0, (100 - waste.toDouble()) * 0.01 * value);
            rows.totals[size_t(k)] += value * grams / 100;
        }
    }

    SqlQuery missing = t.db().query();
    missing.prepare(QStringLiteral("SELECT DISTINCT TRIM(r.PRODUCT) FROM (%1) r\n"
                                   " WHERE NOT (COALESCE(r.ZRODLO, '') = 'I'\n"
                                   "            AND EXISTS (SELECT 1 FROM %2 w WHERE w.NAZ_PROD = r.PRODUCT))\n"
                                   "   AND NOT (COALESCE(r.ZRODLO, '') = 'W'\n"
                                   "            AND EXISTS (SELECT 1 FROM %3 w WHERE w.NAZ_PROD = r.PRODUCT))\n"
                                   " ORDER BY 1")
                        .arg(rowsOfRange(request.range, false), productTable(ProductCatalogue::Institute, request.weights),
                             productTable(ProductCatalogue::Own, request.weights)));
    bindRows(missing, request);
    missing.exec();
    while (missing.next())
        rows.missing << missing.value(0).toString();

    SqlQuery dishes = t.db().query();
    dishes.prepare(QStringLiteral("SELECT DISTINCT TRIM(r.PRODUCT) FROM (%1) r\n"
                                  " WHERE r.ZRODLO = 'P' AND NOT EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = r.PRODUCT)\n"
                                  " ORDER BY 1")
                       .arg(rowsOfRange(request.range, true)));
    bindRows(dishes, request);
    dishes.exec();
    while (dishes.next())
        rows.missingDishes << dishes.value(0).toString();

    // Flagged by name in the institute's market table, or an own name in the own one.
    SqlQuery allergens = t.db().query();
    allergens.prepare(QStringLiteral("SELECT DISTINCT TRIM(r.PRODUCT) FROM (%1) r\n"
                                     " WHERE EXISTS (SELECT 1 FROM WOPRYN01 w WHERE w.NAZ_PROD = r.PRODUCT AND w.SK131 = 1)\n"
                                     "    OR (r.ZRODLO = 'W'\n"
                                     "        AND EXISTS (SELECT 1 FROM RYNKW w WHERE w.NAZ_PROD = r.PRODUCT AND w.SK131 = 1))\n"
                                     " ORDER BY 1")
                          .arg(rowsOfRange(request.range, true)));
    bindRows(allergens, request);
    allergens.exec();
    while (allergens.next())
        rows.allergens << allergens.value(0).toString();
    return rows;
}

} // namespace

class TestRangeSums : public QObject {
    Q_OBJECT
private slots:
    void sameFiguresAsTheCompositionRows_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<bool>("edible");
        QTest::addColumn<bool>("waste");
        for (int code : {110, 111, 113, 10, 20, 13, 25, 35}) {
            for (bool edible : {false, true})
                for (bool waste : {false, true})
                    QTest::addRow("range %d, %s, %s", code, edible ? "edible" : "market",
                                  waste ? "waste corrected" : "as stored")
                        << code << edible << waste;
        }
    }
    void sameFiguresAsTheCompositionRows()
    {
        QFETCH(int, rangeCode);
        QFETCH(bool, edible);
        QFETCH(bool, waste);
        TestDatabase t;
        insertMenu();

        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(rangeCode);
        request.weights = edible ? WeightKind::Edible : WeightKind::Market;
        request.components = kComponents;
        if (waste)
            request.wasteCorrected = wasteCorrectedOf(kComponents);
        request.findMissing = true;
        const RangeSums sums = sumRangeProducts(t.db(), request);
        request.findAllergens = true;
        const RangeSums withAllergens = sumRangeProducts(t.db(), request);
        const CompositionRows expected = compositionRows(t, request);
        // The allergens read with the sums name what the rows name.
        QCOMPARE(withAllergens.allergens, expected.allergens);
        QCOMPARE(sums.allergens, QStringList());
        QCOMPARE(withAllergens.grams, sums.grams);
        QCOMPARE(withAllergens.totals, sums.totals);
        QCOMPARE(withAllergens.products.size(), sums.products.size());

        QCOMPARE(sums.empty(), expected.count == 0);
        QVERIFY2(close(sums.grams, expected.grams),
                 qPrintable(QStringLiteral("%1 g against %2 g").arg(sums.grams).arg(expected.grams)));
        QCOMPARE(sums.totals.size(), size_t(kComponents.size()));
        for (int k = 0; k < kComponents.size(); ++k)
            QVERIFY2(close(sums.totals[size_t(k)], expected.totals[size_t(k)]),
                     qPrintable(QStringLiteral("component %1: %2 against %3")
                                    .arg(kComponents[k])
                                    .arg(sums.totals[size_t(k)])
                                    .arg(expected.totals[size_t(k)])));
        QCOMPARE(sums.missingProducts, expected.missing);
        QCOMPARE(withAllergens.missingProducts, expected.missing);
        QCOMPARE(sums.missingDishes, expected.missingDishes);
        QCOMPARE(withAllergens.missingDishes, expected.missingDishes);
        // Keeping the range's names changes none of the figures.
        request.findAllergens = false;
        request.keepNames = true;
        const RangeSums withNames = sumRangeProducts(t.db(), request);
        QCOMPARE(withNames.missingProducts, expected.missing);
        QCOMPARE(withNames.missingDishes, expected.missingDishes);
        QCOMPARE(withNames.grams, sums.grams);
        QCOMPARE(withNames.totals, sums.totals);
        QCOMPARE(withNames.products.size(), sums.products.size());

        // Per product: the grams of its composition rows, each product and base once.
        QMap<QString, double> summed;
        QSet<QString> seen;
        for (const RangeProductSum &product : sums.products) {
            const QString key = product.product + QLatin1Char('/') + product.base;
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            QCOMPARE(product.values.size(), size_t(kComponents.size()));
            summed[product.product] += product.grams;
        }
        QCOMPARE(summed.keys(), expected.gramsPerName.keys());
        for (auto it = expected.gramsPerName.cbegin(); it != expected.gramsPerName.cend(); ++it)
            QVERIFY2(close(summed.value(it.key()), it.value()), qPrintable(it.key()));
    }

    // Milk of both bases in day 1: the institute's 350.5 g plus 80 % of the porridge's
    // 250 g, and the own 33.3 g plus 1 % of the compote's 200 g; butter's waste of 10 %
    // takes a tenth of its kcal, and its negative sodium counts as 0.
    void handWorkedDay()
    {
        TestDatabase t;
        insertMenu();
        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(10);
        request.components = {3, 11};
        request.wasteCorrected = wasteCorrectedOf(request.components);
        request.findAllergens = true;
        const RangeSums sums = sumRangeProducts(t.db(), request);
        QMap<QString, double> grams;
        QMap<QString, std::vector<double>> values;
        for (const RangeProductSum &product : sums.products) {
            grams.insert(product.product + QLatin1Char('/') + product.base, product.grams);
            values.insert(product.product + QLatin1Char('/') + product.base, product.values);
        }
        QCOMPARE(grams.keys(), (QStringList{QStringLiteral("Jabłko/I"), QStringLiteral("Masło/W"),
                                            QStringLiteral("Mleko/I"), QStringLiteral("Mleko/W")}));
        QVERIFY(close(grams.value(QStringLiteral("Mleko/I")), 350.5 + 200));
        QVERIFY(close(grams.value(QStringLiteral("Mleko/W")), 2));
        QVERIFY(close(grams.value(QStringLiteral("Masło/W")), 50));
        QVERIFY(close(grams.value(QStringLiteral("Jabłko/I")), 90 + 30));
        QVERIFY(close(values.value(QStringLiteral("Masło/W"))[0], 630));
        QCOMPARE(values.value(QStringLiteral("Masło/W"))[1], 0.0);
        QVERIFY(close(values.value(QStringLiteral("Jabłko/I"))[0], 52 * 0.875));
        // Milk's 0.4 % waste takes its share too: 44 × 0,996 = 43,824.
        QVERIFY(close(values.value(QStringLiteral("Mleko/I"))[1], 43.824));
        QCOMPARE(sums.missingProducts, QStringList());
        // Butter only inside the porridge, and the soup by its own name.
        QCOMPARE(sums.allergens, (QStringList{QStringLiteral("Masło"), QStringLiteral("Mleko"), QStringLiteral("Zupa")}));
    }

    void statementsDoNotGrowWithTheMenu()
    {
        TestDatabase t;
        insertMenu();
        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.components = kComponents;
        request.findMissing = true;
        const int small = sumRangeProducts(t.db(), request).statementCount;
        for (int day = 1; day <= 10; ++day)
            for (int i = 0; i < 5; ++i) {
                insertMenuRow(kNumber, QStringLiteral("Kaszka"), 100 + i, day, QStringLiteral("P"), QStringLiteral("P"));
                insertMenuRow(kNumber, QStringLiteral("Chleb %1").arg(i), 10, day, QStringLiteral("I"),
                              QStringLiteral("K"));
            }
        QCOMPARE(sumRangeProducts(t.db(), request).statementCount, small);
    }

    void numberWithApostropheIsBound()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{3, 60}});
        insertMenuRow(QStringLiteral("O'Brien"), QStringLiteral("Mleko"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
        RangeProductsRequest request;
        request.analysisNumber = QStringLiteral("O'Brien");
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.components = {3};
        const RangeSums sums = sumRangeProducts(t.db(), request);
        QCOMPARE(sums.products.size(), size_t(1));
        QVERIFY(close(sums.totals[0], 60));
    }
};

QTEST_MAIN(TestRangeSums)
#include "tst_rangesums.moc"
