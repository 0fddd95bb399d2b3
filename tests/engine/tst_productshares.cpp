// "Wg udziału %" computed without its window: the people of the range, the products of the
// range and each product's share per component, over small stored menus worked out by hand.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "engine/ProductShareEngine.h"
#include "engine/SimpleAnalysisEngine.h"
#include "engine/SimpleAnalysisPrintoutRows.h"
#include "db/Database.h"

#include <QTest>

#include <algorithm>
#include <map>

using namespace Fixture;

namespace {

struct PeopleSlot {
    int day;
    int meal;
    int normId;
    const char *base;
    int people;
};

ProductShareResult runShares(const QString &number, int kind, int rangeCode, bool marketWeights = true)
{
    ProductShareEngine engine;
    return engine.compute(*testDb, {number, kind, rangeCode, marketWeights});
}

// Caption, then "product=share" for every product, per tab.
QStringList tabTexts(const ProductShareResult &result)
{
    QStringList texts;
    for (const ProductShareTab &tab : result.tabs) {
        QStringList cells{tab.caption};
        for (qsizetype p = 0; p < result.products.size(); ++p)
            cells << result.products[p] + QLatin1Char('=') + tab.shareText(size_t(p));
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// The edible weights of the two products of the hand-worked menu.
void insertEdibleCatalogues()
{
    insertProduct(QStringLiteral("WOPJAD01"), QStringLiteral("Mleko"), {{3, 64}, {4, 90}, {5, 3}, {8, 3}});
    insertProduct(QStringLiteral("JADW"), QStringLiteral("Masło"), {{3, 740}, {4, 16}, {5, 1}, {8, 82}});
}

} // namespace

Q_DECLARE_METATYPE(QList<PeopleSlot>)

class TestProductShares : public QObject {
    Q_OBJECT
private slots:
    // The hand-worked menu: Kaszka (250 g) is 200 g of Mleko and 50 g of Masło, so the whole
    // menu holds 700 g of Mleko and 60 g of Masło, the dinners 200 g and 50 g.
    void sharesByHand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("market");
        QTest::addColumn<QStringList>("expected");
        // With norms butter keeps 90 % of every amount after its 10 % waste, as the analysis
        // counts it: kcal 700 × 60 / 100 = 420 of milk against 60 × 630 / 100 = 378 of butter,
        // water 616 against 8,1, protein 21 against 0,54, fat 21 against 43,2.
        QTest::newRow("healthy, whole menu")
            << 1 << 110 << true
            << QStringList{QStringLiteral("Energia kcal|Masło=47,37|Mleko=52,63"),
                           QStringLiteral("Woda|Masło=1,30|Mleko=98,70"),
                           QStringLiteral("Białko ogółem|Masło=2,51|Mleko=97,49"),
                           QStringLiteral("Tłuszcz|Masło=67,29|Mleko=32,71")};
        // Without norms the values count as stored: 420 against 420, 616 against 9, ...
        QTest::newRow("without norms, market, whole menu")
            << 5 << 110 << true
            << QStringList{QStringLiteral("Energia kcal|Masło=50,00|Mleko=50,00"),
                           QStringLiteral("Woda|Masło=1,44|Mleko=98,56"),
                           QStringLiteral("Białko ogółem|Masło=2,78|Mleko=97,22"),
                           QStringLiteral("Tłuszcz|Masło=69,57|Mleko=30,43")};
        // The dinners: kcal 120 of milk against 315 of butter, water 176 against 6,75,
        // protein 6 against 0,45, fat 6 against 36.
        QTest::newRow("healthy, dinners")
            << 1 << 113 << true
            << QStringList{QStringLiteral("Energia kcal|Masło=72,41|Mleko=27,59"),
                           QStringLiteral("Woda|Masło=3,69|Mleko=96,31"),
                           QStringLiteral("Białko ogółem|Masło=6,98|Mleko=93,02"),
                           QStringLiteral("Tłuszcz|Masło=85,71|Mleko=14,29")};
        QTest::newRow("without norms, edible, whole menu")
            << 5 << 110 << false
            << QStringList{QStringLiteral("Energia kcal|Masło=49,78|Mleko=50,22"),
                           QStringLiteral("Woda|Masło=1,50|Mleko=98,50"),
                           QStringLiteral("Białko ogółem|Masło=2,78|Mleko=97,22"),
                           QStringLiteral("Tłuszcz|Masło=70,09|Mleko=29,91")};
        QTest::newRow("without norms, edible, dinner of day 1")
            << 5 << 13 << false
            << QStringList{QStringLiteral("Energia kcal|Masło=74,30|Mleko=25,70"),
                           QStringLiteral("Woda|Masło=4,26|Mleko=95,74"),
                           QStringLiteral("Białko ogółem|Masło=7,69|Mleko=92,31"),
                           QStringLiteral("Tłuszcz|Masło=87,23|Mleko=12,77")};
        QTest::newRow("single product") << 1 << 21 << true
                                        << QStringList{QStringLiteral("Energia kcal|Mleko=100,00"),
                                                       QStringLiteral("Woda|Mleko=100,00"),
                                                       QStringLiteral("Białko ogółem|Mleko=100,00"),
                                                       QStringLiteral("Tłuszcz|Mleko=100,00")};
    }
    void sharesByHand()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(bool, market);
        QFETCH(QStringList, expected);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertEdibleCatalogues();
        insertHandWorkedMenu();

        const ProductShareResult result = runShares(kFixtureNumber, kind, code, market);
        QVERIFY(result.computed());
        QCOMPARE(tabTexts(result), expected);
        QCOMPARE(result.activeTab, 0);
    }

    // A product's share of a component times the analysis's figure is that product's part
    // of it: the shares and the analysis count the same amounts. Whole menu, 4 people,
    // adults lose 10 % of the energy: butter's 378 of 798 kcal, 85,05 of 179,55 per
    // person; its 8,1 of 624,1 g of water, 2,025 of 156,025 per person.
    void sharesOfTheAnalysisFigures()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        const ProductShareResult shares = runShares(kFixtureNumber, 1, 110);
        SimpleAnalysisEngine engine;
        const SimpleAnalysisResult analysis = engine.compute(*testDb, {kFixtureNumber, 1, 110});
        QVERIFY(shares.computed() && analysis.computed());
        const qsizetype butter = shares.products.indexOf(QStringLiteral("Masło"));
        for (const auto &[component, part] : {std::pair{3, 85.05}, std::pair{4, 2.025}}) {
            const auto tab = std::find_if(shares.tabs.begin(), shares.tabs.end(),
                                          [component](const ProductShareTab &t) { return t.component == component; });
            QVERIFY(tab != shares.tabs.end());
            const SimpleAnalysisRow &row = analysis.rows[size_t(analysis.rowOf(component))];
            QVERIFY(qAbs(tab->total / 100 - row.total) < 1e-9); // the tabs' amounts leave out the "per 100 g"
            const double share = tab->amounts[size_t(butter)] / tab->total;
            QVERIFY2(qAbs(share * *row.content - part) < 1e-9, qPrintable(QString::number(share * *row.content)));
        }
    }

    // Copies of the menu's products that an earlier import left in their tables change no
    // share: each menu row counts once, with its name's first row.
    void namesakesInTheCataloguesChangeNothing_data()
    {
        QTest::addColumn<bool>("market");
        QTest::newRow("market") << true;
        QTest::newRow("edible") << false;
    }
    void namesakesInTheCataloguesChangeNothing()
    {
        QFETCH(bool, market);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertEdibleCatalogues();
        insertHandWorkedMenu();
        const QStringList once = tabTexts(runShares(kFixtureNumber, 5, 110, market));
        QVERIFY(!once.isEmpty());
        insertNamesakeCopies(QStringLiteral("Mleko"), QStringLiteral("Masło"), {{3, 900}, {4, 9}, {5, 90}, {8, 9}});
        QCOMPARE(tabTexts(runShares(kFixtureNumber, 5, 110, market)), once);
    }

    // A dish stored twice under its name, a product twice in a day and as an ingredient:
    // one row per name, each ingredient counted once.
    void productRowsOfTheRange()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        t.exec(QStringLiteral("INSERT INTO POTRAWY (NAZ_PROD, WAGAO) VALUES ('Kaszka', 0)"));

        const ProductShareResult result = runShares(kFixtureNumber, 1, 110);
        QCOMPARE(result.products, (QStringList{QStringLiteral("Masło"), QStringLiteral("Mleko")}));
        // The same range's product rows, as the printouts list them.
        const SimpleAnalysisPrintoutRows::PrintoutRange range{kFixtureNumber, *AnalysisRange::fromRangeCode(110),
                                                              WeightKind::Market, false};
        QMap<QString, double> grams;
        for (const SimpleAnalysisPrintoutRows::DemandRow &row : SimpleAnalysisPrintoutRows::productRows(*testDb, range).rows)
            grams[row.product] += row.quantity;
        QCOMPARE(grams.value(QStringLiteral("Mleko")), 700.0);
        QCOMPARE(grams.value(QStringLiteral("Masło")), 60.0);
        QCOMPARE(result.tabs.front().shareText(0), QStringLiteral("47,37"));
    }

    // A component no product has a value of shows "0", not "0,00"; one product without a
    // value under a total shows "0,00".
    void zeroTotalsAndMissingValues()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Sól"), {{11, 39000}});
        insertMenuRow(kFixtureNumber, QStringLiteral("Sól"), 2, 1, QStringLiteral("I"), QStringLiteral("O"));
        selectComponents({10, 11});

        const ProductShareResult result = runShares(kFixtureNumber, 1, 110);
        QCOMPARE(tabTexts(result), (QStringList{QStringLiteral("Popiół|Masło=0|Mleko=0|Sól=0"),
                                                QStringLiteral("Sód|Masło=0,00|Mleko=0,00|Sól=100,00")}));
    }

    // Which tabs a choice builds, under which caption, and which one is active.
    void tabsAndActiveTab_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("active");
        QTest::newRow("kJ without kcal") << 1 << QList<int>{9, 5, 2} << QStringList{"Energia kJ", "Białko ogółem",
                                                                                  "Węglowodany ogółem"}
                                         << 0;
        QTest::newRow("waste first") << 2 << QList<int>{3, 1} << QStringList{"Odpadki", "Energia kcal"} << 0;
        QTest::newRow("none of the first three: the last") << 1 << QList<int>{8, 5} << QStringList{"Białko ogółem",
                                                                                              "Tłuszcz"}
                                                           << 1;
        QTest::newRow("user-named, energy shares and fibre energy left out")
            << 1 << QList<int>{124, 115, 90, 84, 85, 86, 87} << QStringList{"Mój składnik", "", "Wartość energetyczna wg rozp. 1169/2011 kcal"}
            << 2;
        QTest::newRow("without norms: no user-named tab")
            << 5 << QList<int>{115, 90, 87, 3} << QStringList{"Energia kcal", "Wartość energetyczna wg rozp. 1169/2011 kcal"}
            << 0;
        QTest::newRow("without norms: nothing it can show") << 5 << QList<int>{84, 100, 124} << QStringList{} << -1;
        QTest::newRow("prophylactic, nothing chosen")
            << 3 << QList<int>{} << QStringList{"Energia kcal", "Białko ogółem", "Tłuszcz", "Węglowodany ogółem"} << 0;
        QTest::newRow("prophylactic, other components chosen")
            << 3 << QList<int>{1, 2, 4} << QStringList{"Energia kcal", "Białko ogółem", "Tłuszcz", "Węglowodany ogółem"}
            << 0;
    }
    void tabsAndActiveTab()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, captions);
        QFETCH(int, active);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        selectComponents(chosen);
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Mój składnik' WHERE NR = 87"));
        t.exec(QStringLiteral("DELETE FROM SKLADN01 WHERE NR = 90"));
        if (kind == 3)
            insertSlot(kFixtureNumber, 1, 1, 0, 0, QStringLiteral("I"), 4);
        // A sick people's analysis counts the menu's norm group where the sick norms hold it.
        if (kind == 2)
            insertNorm(QStringLiteral("NORMSCHZ"), 7, QStringLiteral("19-30 lat"), false, {});

        const ProductShareResult result = runShares(kFixtureNumber, kind, 110);
        QVERIFY(result.computed());
        QStringList shown;
        for (const ProductShareTab &tab : result.tabs)
            shown << tab.caption;
        QCOMPARE(shown, captions);
        QCOMPARE(result.activeTab, active);
        // The prophylactic meal's tabs carry real shares, whatever was chosen: 378 kcal of
        // butter after its waste against 420 of milk.
        if (kind == 3)
            QCOMPARE(tabTexts(result).first(), QStringLiteral("Energia kcal|Masło=47,37|Mleko=52,63"));
    }

    // People per norm group of the range, kept in ANNORMTEMP one row per group and base.
    void peopleOfTheRange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<QList<PeopleSlot>>("groupSlots");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("people");
        QTest::addColumn<int>("stop");
        const int kComputed = int(ProductShareStop::None);
        const int kNoPeople = int(ProductShareStop::NoPeople);
        const int kZeroShareMeals = int(ProductShareStop::ZeroShareMeals);
        const QList<double> breakfastDinner{0.25, 0, 0.4, 0, 0.35};
        const QList<PeopleSlot> tenAtBreakfastAndDinner{
            {1, 1, 7, "I", 10}, {1, 3, 7, "I", 10}, {2, 1, 7, "I", 10}, {2, 3, 7, "I", 10}};
        QTest::newRow("whole menu, weighted") << 1 << breakfastDinner << tenAtBreakfastAndDinner << 110 << 1 << 13.0
                                              << kComputed;
        QTest::newRow("dinners") << 1 << breakfastDinner << tenAtBreakfastAndDinner << 113 << 1 << 8.0 << kComputed;
        QTest::newRow("day 1") << 1 << breakfastDinner << tenAtBreakfastAndDinner << 10 << 1 << 6.5 << kComputed;
        QTest::newRow("second breakfast of day 1: nobody")
            << 1 << breakfastDinner << tenAtBreakfastAndDinner << 12 << 0 << 0.0 << kNoPeople;
        QTest::newRow("institute and own group of one number stay apart")
            << 1 << breakfastDinner << QList<PeopleSlot>{{1, 1, 7, "I", 10}, {1, 1, 7, "W", 6}} << 110 << 2 << 4.0
            << kComputed;
        QTest::newRow("meal with no share of the day still has people")
            << 1 << breakfastDinner << QList<PeopleSlot>{{1, 2, 7, "I", 10}} << 12 << 1 << 0.0 << kComputed;
        // The whole menu counts its people as every other range does, not from the day
        // people stored with it: people at a meal of share 0 weigh nothing in their day, so a
        // range of whole days that has only them is refused, as the simple analysis refuses
        // it; a group the norm table lacks counts nobody.
        QTest::newRow("whole menu, people only at a meal without a share")
            << 1 << breakfastDinner << QList<PeopleSlot>{{1, 2, 7, "I", 10}} << 110 << 1 << 0.0 << kZeroShareMeals;
        QTest::newRow("day 1, people only at a meal without a share")
            << 1 << breakfastDinner << QList<PeopleSlot>{{1, 2, 7, "I", 10}} << 10 << 1 << 0.0 << kZeroShareMeals;
        QTest::newRow("day 2, people only at a meal without a share, day 1 counted")
            << 1 << breakfastDinner << QList<PeopleSlot>{{1, 1, 7, "I", 10}, {2, 2, 7, "I", 4}} << 20 << 1 << 0.0
            << kZeroShareMeals;
        QTest::newRow("whole menu, group missing from the norm table")
            << 1 << breakfastDinner << QList<PeopleSlot>{{1, 1, 99, "I", 10}} << 110 << 0 << 0.0 << kNoPeople;
        QTest::newRow("group missing from the norm table") << 1 << breakfastDinner
                                                           << QList<PeopleSlot>{{1, 1, 99, "I", 10}} << 10 << 0 << 0.0
                                                           << kNoPeople;
        QTest::newRow("prophylactic, whole menu unweighted")
            << 3 << QList<double>{0.25, 0, 0.5, 0, 0.25} << QList<PeopleSlot>{{3, 1, 0, "I", 40}, {3, 1, 0, "W", 8}}
            << 110 << 2 << 48.0 << kComputed;
        QTest::newRow("prophylactic, day 3") << 3 << QList<double>{0.25, 0, 0.5, 0, 0.25}
                                             << QList<PeopleSlot>{{3, 1, 0, "I", 40}} << 30 << 1 << 10.0 << kComputed;
        QTest::newRow("prophylactic, breakfast without a share")
            << 3 << QList<double>{0, 0.5, 0.5, 0, 0} << QList<PeopleSlot>{{3, 1, 0, "I", 40}} << 30 << 1 << 0.0 << kComputed;
        QTest::newRow("prophylactic, 7 people at a share of 0.3")
            << 3 << QList<double>{0.3, 0.2, 0.5, 0, 0} << QList<PeopleSlot>{{3, 1, 0, "I", 7}} << 30 << 1 << 2.1 << kComputed;
        QTest::newRow("prophylactic, both bases on one day")
            << 3 << QList<double>{0.25, 0, 0.5, 0, 0.25} << QList<PeopleSlot>{{3, 1, 0, "I", 16}, {3, 3, 0, "W", 8}}
            << 30 << 2 << 8.0 << kComputed;
        QTest::newRow("prophylactic, day without people")
            << 3 << QList<double>{0.25, 0, 0.5, 0, 0.25} << QList<PeopleSlot>{{4, 1, 0, "I", 16}} << 30 << 0 << 0.0
            << kNoPeople;
        QTest::newRow("prophylactic, no norm row after the slot's")
            << 3 << QList<double>{0.25, 0, 0.5, 0, 0.25} << QList<PeopleSlot>{{3, 1, 5, "I", 16}} << 30 << 0 << 0.0
            << kNoPeople;
    }
    void peopleOfTheRange()
    {
        QFETCH(int, kind);
        QFETCH(QList<double>, shares);
        QFETCH(QList<PeopleSlot>, groupSlots);
        QFETCH(int, code);
        QFETCH(int, rows);
        QFETCH(double, people);
        QFETCH(int, stop);
        TestDatabase t;
        const QString number = QStringLiteral("P/1");
        insertAnalysis(number, {shares[0], shares[1], shares[2], shares[3], shares[4]}, 1.0);
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {});
        insertNorm(QStringLiteral("NORMSZZW"), 7, QStringLiteral("własna"), false, {});
        // The day people as the analysis window stored them, its groups all counted then:
        // the prophylactic meal's as typed, the others weighted by their meal's share.
        std::map<int, double> dayPeople;
        for (const PeopleSlot &slot : groupSlots) {
            insertSlot(number, slot.day, slot.meal, 0, slot.normId, QString::fromLatin1(slot.base), slot.people);
            dayPeople[slot.day] += kind == 3 ? slot.people : slot.people * shares[slot.meal - 1];
        }
        for (const auto &[day, people] : dayPeople)
            if (people != 0.0)
                insertPeople(number, day, people);
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{3, 60}});
        for (int day = 1; day <= 4; ++day)
            for (const QString &meal : {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("O")})
                insertMenuRow(number, QStringLiteral("Mleko"), 100, day, QStringLiteral("I"), meal);
        // A row of an earlier run goes, whatever its analysis.
        t.exec(QStringLiteral("INSERT INTO ANNORMTEMP (AN_ID, NORMID, SPECIAL, BAZA, PEOPLECOUNT) "
                              "VALUES ('INNA', 7, 0, 'I', 99)"));

        const ProductShareResult result = runShares(number, kind, code);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORMTEMP")).toInt(), rows);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORMTEMP WHERE AN_ID <> 'P/1'")).toInt(), 0);
        if (code != 110)
            QVERIFY(qAbs(result.people - people) < 1e-9);
        else
            QVERIFY(qAbs(t.scalar(QStringLiteral("SELECT SUM(PEOPLECOUNT) FROM ANNORMTEMP")).toDouble() - people) < 1e-9);
        QCOMPARE(int(result.stop), stop);
    }

    void stops_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("withoutPeople");
        QTest::addColumn<int>("stop");
        QTest::newRow("meal without products") << 1 << 25 << false << int(ProductShareStop::NoProducts);
        QTest::newRow("no products comes before no people") << 1 << 25 << true << int(ProductShareStop::NoProducts);
        QTest::newRow("whole menu without people") << 1 << 110 << true << int(ProductShareStop::NoPeople);
        QTest::newRow("without norms needs no people") << 5 << 110 << true << int(ProductShareStop::None);
        QTest::newRow("without norms, empty range") << 5 << 35 << false << int(ProductShareStop::NoProducts);
        QTest::newRow("without norms, unknown code is the whole menu") << 5 << 7 << false << int(ProductShareStop::None);
    }
    void stops()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(bool, withoutPeople);
        QFETCH(int, stop);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        if (withoutPeople) {
            t.exec(QStringLiteral("DELETE FROM ANPEOPLE"));
            t.exec(QStringLiteral("DELETE FROM ANNORM"));
        }
        const ProductShareResult result = runShares(kFixtureNumber, kind, code);
        QCOMPARE(int(result.stop), stop);
        QCOMPARE(result.tabs.empty(), stop != int(ProductShareStop::None));
    }
};

QTEST_MAIN(TestProductShares)
#include "tst_productshares.moc"
