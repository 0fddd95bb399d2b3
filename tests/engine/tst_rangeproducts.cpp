// The range's products as the printouts of both simple analyses take them: every
// composition row, the per-person menu rows and the demand per product, in the weight
// tables chosen, with the energy's waste share off or on, dishes expanded; and the
// collective demand of several analyses.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "engine/CollectiveDemand.h"
#include "engine/RangeProducts.h"
#include "engine/SimpleAnalysisPrintoutRows.h"

#include <QTest>

using namespace Fixture;
namespace Rows = SimpleAnalysisPrintoutRows;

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

Rows::PrintoutRange wholeMenu(const QString &number = kNumber, WeightKind weights = WeightKind::Market,
                              bool energyAfterWaste = false)
{
    return {number, *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu), weights, energyAfterWaste};
}

// "name grams" of each row.
QStringList texts(const QList<Rows::DemandRow> &rows)
{
    QStringList out;
    for (const Rows::DemandRow &row : rows)
        out << QStringLiteral("%1 %2").arg(row.product).arg(row.quantity);
    return out;
}

const Rows::MenuEntry *entryOf(const QList<Rows::MenuEntry> &entries, const QString &product)
{
    for (const Rows::MenuEntry &entry : entries)
        if (entry.product == product)
            return &entry;
    return nullptr;
}

} // namespace

class TestRangeProducts : public QObject {
    Q_OBJECT
private slots:
    void weightsAndWaste_data()
    {
        QTest::addColumn<bool>("edible");
        QTest::addColumn<bool>("waste");
        QTest::addColumn<double>("butterKcal"); // per 100 g
        QTest::addColumn<double>("dishKcal");   // of the dish row
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("dishTwice"); // the dish's name stands twice in POTRAWY
        QTest::addColumn<bool>("productsTwice"); // milk and butter stand twice in each of their tables
        // Dish: 250 g × (0.8 × milk + 0.2 × butter) kcal per 100 g. The ingredients in grams
        // of the dish row, each row by name, day, meal and grams.
        const QStringList market{"Masło 50", "Masło 10", "Mleko 200", "Mleko 200", "Sól 5"};
        const QStringList edibleRows{"Masło 50", "Masło 10", "Mleko 200", "Mleko 200"};
        QTest::newRow("market, values as stored") << false << false << 700.0 << 470.0 << market << false << false;
        QTest::newRow("market, waste corrected") << false << true << 630.0 << 435.0 << market << false << false;
        QTest::newRow("edible: salt is not in the edible table")
            << true << false << 600.0 << 400.0 << edibleRows << false << false;
        QTest::newRow("dish stored twice counts once") << false << false << 700.0 << 470.0 << market << true << false;
        // As an earlier import could leave them: the first row of a name counts, once.
        QTest::newRow("products stored twice count once, market")
            << false << true << 630.0 << 435.0 << market << false << true;
        QTest::newRow("products stored twice count once, edible")
            << true << false << 600.0 << 400.0 << edibleRows << false << true;
    }
    void weightsAndWaste()
    {
        QFETCH(bool, edible);
        QFETCH(bool, waste);
        QFETCH(double, butterKcal);
        QFETCH(double, dishKcal);
        QFETCH(QStringList, rows);
        QFETCH(bool, dishTwice);
        QFETCH(bool, productsTwice);
        TestDatabase t;
        insertMenu();
        if (dishTwice)
            t.exec(QStringLiteral("INSERT INTO POTRAWY (NAZ_PROD, WAGAO) VALUES ('Kaszka', 0)"));
        if (productsTwice)
            insertNamesakeCopies(QStringLiteral("Mleko"), QStringLiteral("Masło"), {{1, 50}, {3, 900}, {5, 9}});
        const Rows::PrintoutRange range = wholeMenu(kNumber, edible ? WeightKind::Edible : WeightKind::Market, waste);

        QCOMPARE(texts(Rows::productRows(t.db(), range).rows), rows);

        const QList<Rows::MenuEntry> entries = Rows::menuEntries(t.db(), range, MenuPeople(1), 0).entries;
        QCOMPARE(entries.size(), 4);
        const Rows::MenuEntry *butter = entryOf(entries, QStringLiteral("Masło"));
        QVERIFY(butter && butter->kcal);
        QCOMPARE(*butter->kcal, butterKcal * 10 / 100);
        const Rows::MenuEntry *dish = entryOf(entries, QStringLiteral("Kaszka"));
        QVERIFY(dish && dish->kcal && dish->dish);
        QCOMPARE(*dish->kcal, dishKcal);
        QCOMPARE(dish->ingredients, QStringLiteral("Mleko, Masło, "));
        // Salt without a row in the chosen table has no energy at all.
        const Rows::MenuEntry *salt = entryOf(entries, QStringLiteral("Sól"));
        QVERIFY(salt);
        QCOMPARE(salt->kcal.has_value(), !edible);
    }

    void menuRowsPerPersonAfterLosses()
    {
        TestDatabase t;
        insertMenu();
        // 4 people, 10 % of the energy lost.
        const QList<Rows::MenuEntry> entries = Rows::menuEntries(t.db(), wholeMenu(), MenuPeople(4), 0.1).entries;
        QStringList lines;
        for (const Rows::MenuEntry &entry : entries)
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(entry.day)
                         .arg(entry.mealCode, entry.product)
                         .arg(*entry.quantity)
                         .arg(*entry.kcal, 0, 'f', 4);
        QCOMPARE(lines, (QStringList{"1 O Kaszka 62.5 105.7500", "1 S1 Mleko 50 27.0000", "2 C Masło 2.5 15.7500",
                                     "2 K Sól 1.25 0.0000"}));
        QCOMPARE(entries.size(), 4);
    }

    void rangeFilters_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("whole menu takes the whole-day rows")
            << 110 << QStringList{"Kaszka", "Mleko", "Masło", "Sól"};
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

        const Rows::PrintoutRange range{kNumber, *AnalysisRange::fromRangeCode(rangeCode), WeightKind::Market, false};
        QStringList names;
        for (const Rows::MenuEntry &entry : Rows::menuEntries(t.db(), range, MenuPeople(1), 0).entries)
            names << entry.product;
        QCOMPARE(names, rows);
        double grams = 0;
        for (const Rows::DemandRow &row : Rows::productRows(t.db(), range).rows)
            grams += row.quantity;
        QCOMPARE(grams, rangeCode == 110 ? 465.0 : rangeCode == 20 ? 15.0 : rangeCode == 25 ? 5.0
                                                 : rangeCode == 111 ? 200.0 : 0.0);
    }

    void numberWithApostropheIsBound()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{3, 60}});
        insertMenuRow(QStringLiteral("O'Brien"), QStringLiteral("Mleko"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
        const Rows::PrintoutRange range = wholeMenu(QStringLiteral("O'Brien"));
        QCOMPARE(Rows::productRows(t.db(), range).rows.size(), 1);
        QCOMPARE(Rows::menuEntries(t.db(), range, MenuPeople(1), 0).entries.size(), 1);
    }

    // The demand of a range: one row per name as the tables name it, whatever its base;
    // a name that stands twice in a table (an earlier import's copies) counts once.
    void demandPerName()
    {
        TestDatabase t;
        insertMenu();
        insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Mleko "), {{3, 64}});
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Sól"), {{3, 0}});
        insertMenuRow(kNumber, QStringLiteral("Mleko"), 33, 2, QStringLiteral("W"), QStringLiteral("S1"));
        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        const QList<Rows::DemandRow> demand = Rows::demandOf(sumRangeProducts(t.db(), request).products);
        QCOMPARE(texts(demand), (QStringList{"Masło 60", "Mleko 433", "Sól 5"}));
        QCOMPARE(texts(Rows::multipliedDemand(demand, 1.5)), (QStringList{"Masło 90", "Mleko 649.5", "Sól 7.5"}));
    }

    // Many analyses in the one statement: longer lists of numbers than the database takes
    // in one list, each analysis once.
    void collectiveDemandOfManyAnalyses()
    {
        TestDatabase t;
        insertMenu();
        insertMenuRow(QStringLiteral("BN/1500"), QStringLiteral("Mleko"), 50, 1, QStringLiteral("I"), QStringLiteral("S1"));
        QStringList numbers;
        for (int n = 1; n <= 2500; ++n)
            numbers << QStringLiteral("BN/%1").arg(n);
        numbers << kNumber;
        const CollectiveDemand::Result result = CollectiveDemand::compute(t.db(), numbers);
        QCOMPARE(texts(result.rows), (QStringList{"Masło 60", "Mleko 450", "Sól 5"}));
        QCOMPARE(result.statementCount, 1);
        QCOMPARE(CollectiveDemand::compute(t.db(), {}).statementCount, 0);
    }

    void statementsDoNotGrowWithTheMenu()
    {
        TestDatabase t;
        insertMenu();
        const auto statements = [&t] {
            return Rows::productRows(t.db(), wholeMenu()).statementCount
                   + Rows::menuEntries(t.db(), wholeMenu(), MenuPeople(1), 0).statementCount
                   + CollectiveDemand::compute(t.db(), {kNumber, QStringLiteral("BN/2")}).statementCount;
        };
        const int small = statements();
        for (int day = 1; day <= 10; ++day)
            for (int i = 0; i < 5; ++i) {
                insertMenuRow(kNumber, QStringLiteral("Kaszka"), 100 + i, day, QStringLiteral("P"), QStringLiteral("P"));
                insertMenuRow(QStringLiteral("BN/2"), QStringLiteral("Mleko"), 100 + i, day, QStringLiteral("I"),
                              QStringLiteral("O"));
            }
        QCOMPARE(statements(), small);
    }
};

QTEST_MAIN(TestRangeProducts)
#include "tst_rangeproducts.moc"
