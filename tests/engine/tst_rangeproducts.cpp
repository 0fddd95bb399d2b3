// The range's products as composition rows, as both simple analyses prepare them: the
// weight tables chosen, the waste correction on or off, dishes expanded, and the
// products the chosen tables do not hold named.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "engine/RangeProducts.h"

#include <QTest>

using namespace Fixture;

namespace {

const QString kNumber = QStringLiteral("BN/1");

// Market and edible rows of milk and butter, a dish of both, and salt in the market
// table only.
//   day 1  S1  Mleko   200 g (I)      day 2  C   Masło  10 g (W)
//   day 1  O   Kaszka  250 g (P)      day 2  K   Sól     5 g (I)
//   Kaszka per 100 g: Mleko 80 g (I), Masło 20 g (W)
void insertMenu()
{
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{1, 0}, {3, 60}, {5, 3}});
    insertProduct(QStringLiteral("WOPJAD01"), QStringLiteral("Mleko"), {{1, 0}, {3, 50}, {5, 2}});
    insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{1, 10}, {3, 700}, {5, 1}});
    insertProduct(QStringLiteral("JADW"), QStringLiteral("Masło"), {{1, 0}, {3, 600}, {5, 1}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Sól"), {{3, 0}});
    insertDish(QStringLiteral("Kaszka"), {{QStringLiteral("Mleko"), 80, QStringLiteral("I")},
                                          {QStringLiteral("Masło"), 20, QStringLiteral("W")}});
    insertMenuRow(kNumber, QStringLiteral("Mleko"), 200, 1, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(kNumber, QStringLiteral("Kaszka"), 250, 1, QStringLiteral("P"), QStringLiteral("O"));
    insertMenuRow(kNumber, QStringLiteral("Masło"), 10, 2, QStringLiteral("W"), QStringLiteral("C"));
    insertMenuRow(kNumber, QStringLiteral("Sól"), 5, 2, QStringLiteral("I"), QStringLiteral("K"));
}

double scalarOf(TestDatabase &t, const QString &sql)
{
    return t.scalar(sql).toDouble();
}

} // namespace

class TestRangeProducts : public QObject {
    Q_OBJECT
private slots:
    void weightsAndWaste_data()
    {
        QTest::addColumn<bool>("edible");
        QTest::addColumn<bool>("waste");
        QTest::addColumn<double>("butterKcal");
        QTest::addColumn<double>("dishKcal");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("dishTwice"); // the dish's name stands twice in POTRAWY
        // Dish: 250 g × (0.8 × milk + 0.2 × butter) kcal per 100 g.
        QTest::newRow("market, values as stored") << false << false << 700.0 << 470.0 << 5 << QStringList() << false;
        QTest::newRow("market, waste corrected") << false << true << 630.0 << 435.0 << 5 << QStringList() << false;
        QTest::newRow("edible: salt is not in the edible table")
            << true << false << 600.0 << 400.0 << 4 << QStringList{QStringLiteral("Sól")} << false;
        QTest::newRow("dish stored twice counts once") << false << false << 700.0 << 470.0 << 5 << QStringList() << true;
    }
    void weightsAndWaste()
    {
        QFETCH(bool, edible);
        QFETCH(bool, waste);
        QFETCH(double, butterKcal);
        QFETCH(double, dishKcal);
        QFETCH(int, rows);
        QFETCH(QStringList, missing);
        QFETCH(bool, dishTwice);
        TestDatabase t;
        insertMenu();
        if (dishTwice)
            t.exec(QStringLiteral("INSERT INTO POTRAWY (NAZ_PROD, WAGAO) VALUES ('Kaszka', 0)"));
        t.exec(QStringLiteral("INSERT INTO PRODUCTSTEMP (NAZ_PROD, QUANTITY) VALUES ('X', 5)"));

        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.weights = edible ? WeightKind::Edible : WeightKind::Market;
        request.components = {5};
        request.wasteCorrection = waste;
        request.dishEnergyAfterWaste = waste;
        request.findMissing = true;
        const RangeProductsResult result = fillRangeProducts(t.db(), request);

        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUCTSTEMP")).toInt(), rows);
        QCOMPARE(scalarOf(t, QStringLiteral("SELECT SK3 FROM PRODUCTSTEMP WHERE NAZ_PROD = 'Masło' AND QUANTITY = 10")),
                 butterKcal);
        QCOMPARE(scalarOf(t, QStringLiteral("SELECT SK3 FROM ANPRODTEMP1 WHERE ZRODLO = 'P'")), dishKcal);
        // The ingredients in grams of the dish row.
        QCOMPARE(scalarOf(t, QStringLiteral("SELECT QUANTITY FROM PRODUCTSTEMP WHERE NAZ_PROD = 'Mleko' AND POS = 'O'")),
                 200.0);
        QCOMPARE(scalarOf(t, QStringLiteral("SELECT QUANTITY FROM PRODUCTSTEMP WHERE NAZ_PROD = 'Masło' AND POS = 'O'")),
                 50.0);
        QCOMPARE(result.missingProducts, missing);
    }

    void rangeFilters_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("whole menu takes the whole-day rows")
            << 110 << QStringList{"Kaszka", "Masło", "Mleko", "Sól"};
        QTest::newRow("whole day 2 takes its whole-day row") << 20 << QStringList{"Masło", "Sól"};
        QTest::newRow("supper of day 2 leaves the whole-day row out") << 25 << QStringList{"Sól"};
        QTest::newRow("every first breakfast") << 111 << QStringList{"Mleko"};
        QTest::newRow("a meal without rows") << 112 << QStringList{};
    }
    void rangeFilters()
    {
        QFETCH(int, rangeCode);
        QFETCH(QStringList, rows);
        TestDatabase t;
        insertMenu();
        // Another analysis' rows of the same days never count.
        insertMenuRow(QStringLiteral("BN/2"), QStringLiteral("Mleko"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));

        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(rangeCode);
        fillRangeProducts(t.db(), request);

        SqlQuery read = t.db().query();
        read.exec(QStringLiteral("SELECT PRODUCT FROM ANPRODTEMP1 ORDER BY PRODUCT"));
        QStringList copied;
        while (read.next())
            copied << read.value(0).toString();
        QCOMPARE(copied, rows);
    }

    void numberWithApostropheIsBound()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{3, 60}});
        insertMenuRow(QStringLiteral("O'Brien"), QStringLiteral("Mleko"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
        RangeProductsRequest request;
        request.analysisNumber = QStringLiteral("O'Brien");
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        fillRangeProducts(t.db(), request);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUCTSTEMP")).toInt(), 1);
    }

    void statementsDoNotGrowWithTheMenu()
    {
        TestDatabase t;
        insertMenu();
        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.findMissing = true;
        const int small = fillRangeProducts(t.db(), request).statementCount;
        for (int day = 1; day <= 10; ++day)
            for (int i = 0; i < 5; ++i)
                insertMenuRow(kNumber, QStringLiteral("Kaszka"), 100 + i, day, QStringLiteral("P"), QStringLiteral("P"));
        QCOMPARE(fillRangeProducts(t.db(), request).statementCount, small);
    }
};

QTEST_MAIN(TestRangeProducts)
#include "tst_rangeproducts.moc"
