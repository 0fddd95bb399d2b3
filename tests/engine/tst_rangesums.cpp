// The range's products summed per product without scratch rows: the same grams and
// component totals as summing the composition rows that fillRangeProducts writes, for
// every kind of range, both weights and with or without the waste correction.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "db/ComponentModel.h"
#include "engine/RangeProducts.h"

#include <QTest>

using namespace Fixture;

namespace {

const QString kNumber = QStringLiteral("RS/1");
const QList<int> kComponents{1, 3, 5, 11, 20};

// A menu with what the sums must get right: a product in several rows, a dish served
// twice and a dish served in two meals, an institute and an own product of one name,
// waste above and below 0.5 %, a corrected value stored negative, empty values, a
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
    insertDish(QStringLiteral("Kompot"), {{QStringLiteral("Jabłko"), 15, QStringLiteral("I")},
                                          {QStringLiteral("Mleko"), 1, QStringLiteral("W")}});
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
        request.wasteCorrection = waste;
        request.findMissing = true;
        const RangeSums sums = sumRangeProducts(t.db(), request);
        request.findAllergens = true;
        const RangeSums withAllergens = sumRangeProducts(t.db(), request);
        const RangeProductsResult filled = fillRangeProducts(t.db(), request);
        // The allergens read with the sums name what the scratch rows name.
        QCOMPARE(withAllergens.allergens, rangeAllergens(t.db()));
        QCOMPARE(sums.allergens, QStringList());
        QCOMPARE(withAllergens.grams, sums.grams);
        QCOMPARE(withAllergens.totals, sums.totals);
        QCOMPARE(withAllergens.products.size(), sums.products.size());

        QStringList totals;
        for (int n : kComponents)
            totals << QStringLiteral("SUM(%1 * QUANTITY) / 100").arg(ComponentModel::columnOf(n).toUpper());
        SqlQuery expected = t.db().query();
        expected.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(QUANTITY), 0), %1 FROM PRODUCTSTEMP")
                          .arg(totals.join(QStringLiteral(", "))));
        QVERIFY(expected.next());
        QCOMPARE(sums.empty(), expected.value(0).toInt() == 0);
        QVERIFY2(close(sums.grams, expected.value(1).toDouble()),
                 qPrintable(QStringLiteral("%1 g against %2 g").arg(sums.grams).arg(expected.value(1).toDouble())));
        QCOMPARE(sums.totals.size(), size_t(kComponents.size()));
        for (int k = 0; k < kComponents.size(); ++k)
            QVERIFY2(close(sums.totals[size_t(k)], expected.value(2 + k).toDouble()),
                     qPrintable(QStringLiteral("component %1: %2 against %3")
                                    .arg(kComponents[k])
                                    .arg(sums.totals[size_t(k)])
                                    .arg(expected.value(2 + k).toDouble())));
        QCOMPARE(sums.missingProducts, filled.missingProducts);
        QCOMPARE(withAllergens.missingProducts, filled.missingProducts);

        // Per product: the grams of its composition rows, each product and base once.
        SqlQuery perProduct = t.db().query();
        perProduct.exec(QStringLiteral("SELECT NAZ_PROD, SUM(QUANTITY) FROM PRODUCTSTEMP GROUP BY NAZ_PROD"));
        QMap<QString, double> grams;
        while (perProduct.next())
            grams.insert(perProduct.value(0).toString(), perProduct.value(1).toDouble());
        QMap<QString, double> summed;
        QSet<QString> seen;
        for (const RangeProductSum &product : sums.products) {
            const QString key = product.product + QLatin1Char('/') + product.base;
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            QCOMPARE(product.values.size(), size_t(kComponents.size()));
            summed[product.product] += product.grams;
        }
        QCOMPARE(summed.keys(), grams.keys());
        for (auto it = grams.cbegin(); it != grams.cend(); ++it)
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
        request.wasteCorrection = true;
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
        // Milk's 0.4 % waste leaves it as stored.
        QVERIFY(close(values.value(QStringLiteral("Mleko/I"))[1], 44));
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
