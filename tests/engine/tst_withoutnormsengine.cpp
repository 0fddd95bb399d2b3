// The simple analysis of an analysis without norms computed without its window: the
// hand-worked menu over several ranges in both weights, the rows of the window's table,
// and the runs that stop.

#include "TestSupport.h"
#include "WithoutNormsFixture.h"

#include "engine/WithoutNormsEngine.h"

#include <QTest>

using namespace Fixture;

namespace {

WithoutNormsResult run(const QString &number, int rangeCode, WeightKind weights = WeightKind::Market)
{
    WithoutNormsEngine engine;
    return engine.compute(*testDb, {number, rangeCode, weights});
}

// Cells 2 and 3 of every row, one after the other.
QStringList valueCells(const WithoutNormsResult &result)
{
    QStringList cells;
    for (int r = 0; r < int(result.rows.size()); ++r)
        cells << result.cellTexts(r).mid(2);
    return cells;
}

QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *text : list)
        out << QString::fromUtf8(text);
    return out;
}

} // namespace

class TestWithoutNormsEngine : public QObject {
    Q_OBJECT
private slots:
    void handWorkedMenu_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<bool>("edible");
        QTest::addColumn<double>("people");
        // Total and per person of energy, protein, fibre and the share of energy from fibre.
        QTest::addColumn<QStringList>("cells");
        // Whole menu: kcal 120 + (120 + 125) + 180 + 250; fibre share (4 × 125 + 4 × 250) / 795.
        QTest::newRow("whole menu, market") << 110 << false << 7.0
                                            << texts({"795,00", "113,57", "33,00", "4,71", "9,00", "1,29", "1,89", "1,89"});
        QTest::newRow("whole menu, edible") << 110 << true << 7.0
                                            << texts({"710,00", "101,43", "26,00", "3,71", "6,00", "0,86", "2,54", "2,54"});
        // Day 2 with its whole-day bread.
        QTest::newRow("day 2, market") << 20 << false << 3.0
                                       << texts({"430,00", "143,33", "17,00", "5,67", "6,00", "2,00", "2,33", "2,33"});
        QTest::newRow("day 2, edible") << 20 << true << 3.0
                                       << texts({"390,00", "130,00", "14,00", "4,67", "4,00", "1,33", "3,08", "3,08"});
        // The dish alone: its ingredients in grams of the 250 g row.
        QTest::newRow("dinner of day 1, market") << 13 << false << 4.0
                                                 << texts({"245,00", "61,25", "10,00", "2,50", "3,00", "0,75", "2,04", "2,04"});
        QTest::newRow("dinner of day 1, edible") << 13 << true << 4.0
                                                 << texts({"220,00", "55,00", "8,00", "2,00", "2,00", "0,50", "2,73", "2,73"});
        // A meal of day 2 leaves its whole-day row out.
        QTest::newRow("first breakfast of day 2") << 21 << false << 3.0
                                                  << texts({"180,00", "60,00", "9,00", "3,00", "0,00", "0,00", "0,00", "0,00"});
        // One meal on all days: the people of every day, not weighted by the meal's share.
        QTest::newRow("every first breakfast") << 111 << false << 7.0
                                               << texts({"300,00", "42,86", "15,00", "2,14", "0,00", "0,00", "0,00", "0,00"});
    }
    void handWorkedMenu()
    {
        QFETCH(int, rangeCode);
        QFETCH(bool, edible);
        QFETCH(double, people);
        QFETCH(QStringList, cells);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        insertWithoutNormsMenu(QStringLiteral("BZ/2")); // another analysis never counts

        const WithoutNormsResult result = run(kWithoutNormsNumber, rangeCode, edible ? WeightKind::Edible : WeightKind::Market);
        QVERIFY(result.computed());
        QCOMPARE(result.people, people);
        QCOMPARE(valueCells(result), cells);
        QCOMPARE(result.cellTexts(0).mid(0, 2), texts({"Energia", "[kcal]"}));
        QCOMPARE(result.cellTexts(3).mid(0, 2), texts({"% energii z błonnika", "[%]"}));
    }

    // People stored with a fraction (an analysis brought from an older database) divide the
    // per-person figures whole, as they divide the rows of the menu printout.
    void storedFractionsOfPeopleDivideWhole_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QString>("dayPeople"); // "day=people,...", replacing the stored rows
        QTest::addColumn<double>("people");
        QTest::addColumn<QStringList>("energy"); // total, per person
        // 795 kcal for 4 + 2,5 people: 122,31 each.
        QTest::newRow("whole menu of 6,5 people") << 110 << "1=4,2=2.5" << 6.5 << texts({"795,00", "122,31"});
        // Day 1, 795 - 430 = 365 kcal for half a person: 730 each.
        QTest::newRow("day 1 of half a person") << 10 << "1=0.5" << 0.5 << texts({"365,00", "730,00"});
    }
    void storedFractionsOfPeopleDivideWhole()
    {
        QFETCH(int, rangeCode);
        QFETCH(QString, dayPeople);
        QFETCH(double, people);
        QFETCH(QStringList, energy);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu(kWithoutNormsNumber, false);
        for (const QString &pair : dayPeople.split(QLatin1Char(',')))
            insertPeople(kWithoutNormsNumber, pair.section(QLatin1Char('='), 0, 0).toInt(),
                         pair.section(QLatin1Char('='), 1, 1).toDouble());

        const WithoutNormsResult result = run(kWithoutNormsNumber, rangeCode);
        QVERIFY(result.computed());
        QCOMPARE(result.people, people);
        QCOMPARE(result.cellTexts(0).mid(2), energy);
    }

    // A database that already holds a name twice (an earlier import's copies) in each
    // product table: each menu row counts once, with the values of the name's first row.
    void namesakesInTheCataloguesCountOnce_data()
    {
        QTest::addColumn<bool>("edible");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("market") << false << texts({"795,00", "113,57", "33,00", "4,71", "9,00", "1,29", "1,89", "1,89"});
        QTest::newRow("edible") << true << texts({"710,00", "101,43", "26,00", "3,71", "6,00", "0,86", "2,54", "2,54"});
    }
    void namesakesInTheCataloguesCountOnce()
    {
        QFETCH(bool, edible);
        QFETCH(QStringList, cells);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertNamesakeCopies(QStringLiteral("Mleko"), QStringLiteral("Chleb"), {{3, 999}, {5, 99}, {83, 9}, {124, 9}});
        insertWithoutNormsMenu();

        const WithoutNormsResult result = run(kWithoutNormsNumber, 110, edible ? WeightKind::Edible : WeightKind::Market);
        QVERIFY(result.computed());
        QCOMPARE(valueCells(result), cells);
    }

    void productsTheWeightsLackAreNamed_data()
    {
        QTest::addColumn<bool>("edible");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("market holds every product") << false << QStringList();
        QTest::newRow("salt has no edible row") << true << QStringList{QStringLiteral("Sól")};
    }
    void productsTheWeightsLackAreNamed()
    {
        QFETCH(bool, edible);
        QFETCH(QStringList, missing);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        // A dish the catalogue does not hold (renamed since the menu was saved).
        insertMenuRow(kWithoutNormsNumber, QStringLiteral("Krupnik"), 200, 1, QStringLiteral("P"), QStringLiteral("O"));
        const WithoutNormsResult result = run(kWithoutNormsNumber, 10, edible ? WeightKind::Edible : WeightKind::Market);
        QCOMPARE(result.missingProducts, missing);
        QCOMPARE(result.missingDishes, QStringList{QStringLiteral("Krupnik")});
        QVERIFY(result.computed());
    }

    void stops()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        insertWithoutNormsMenu(QStringLiteral("BZ/0"), false);

        // A range without rows: nothing to show.
        const WithoutNormsResult empty = run(kWithoutNormsNumber, 12);
        QVERIFY(empty.stop == WithoutNormsStop::NoProducts);
        QCOMPARE(empty.cellTexts(0), texts({"Energia", "[kcal]", "", ""}));

        // No people: the totals without a division by zero.
        const WithoutNormsResult nobody = run(QStringLiteral("BZ/0"), 110);
        QVERIFY(nobody.stop == WithoutNormsStop::NoPeople);
        QCOMPARE(nobody.people, 0.0);
        QCOMPARE(nobody.cellTexts(0), texts({"Energia", "[kcal]", "795,00", ""}));
    }

    void everyComponentInTheWindowsOrder()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        QList<int> all;
        for (int n = 1; n <= 124; ++n)
            all << n;
        selectComponents(all);
        const WithoutNormsResult result = run(kWithoutNormsNumber, 110);
        QCOMPARE(int(result.rows.size()), 94);
        QCOMPARE(result.rows.front().caption, QStringLiteral("Odpadki"));
        QCOMPARE(result.rows.back().component, 124);
        QCOMPARE(result.cellTexts(1).mid(0, 2), texts({"Energia", "[kJ]"}));
        QCOMPARE(result.cellTexts(2).mid(0, 2), texts({"Energia", "[kcal]"}));
        QCOMPARE(result.rows[83].component, 114);
        QCOMPARE(result.cellTexts(83).mid(0, 2), texts({"Wartość energetyczna wg rozp. 1169/2011", "[kJ]"}));
        // No waste correction: the waste is summed like any component (10 % of 150 g of
        // bread), and the bread's energy counts in full.
        QCOMPARE(result.cellTexts(0).at(2), QStringLiteral("15,00"));
        QCOMPARE(result.cellTexts(2).at(2), QStringLiteral("795,00"));

        // None of the window's components chosen: no rows, only the grams are summed.
        selectComponents({84, 85, 100});
        const WithoutNormsResult none = run(kWithoutNormsNumber, 110);
        QVERIFY(none.computed());
        QVERIFY(none.rows.empty());
        QCOMPARE(none.totalGrams, 855.0);
    }

    void largeTotalsKeepTheirHundredths()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Cukier"), {{3, 123456.789}});
        selectComponents({3});
        insertAnalysis(QStringLiteral("BZ/9"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("BZ/9"), 1, 1);
        insertMenuRow(QStringLiteral("BZ/9"), QStringLiteral("Cukier"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        const WithoutNormsResult result = run(QStringLiteral("BZ/9"), 110);
        // Ten significant digits for the total, eight per person.
        QCOMPARE(result.cellTexts(0).mid(2), texts({"1234567,89", "1234567,90"}));
    }

    // The meals nobody is counted at (the days without people) are named wherever their rows
    // stand: a dish's rows once, a meal text with a trailing blank as its code, a text of no
    // meal, a day beyond the tenth; a range of a counted day names none.
    void mealsNobodyIsCountedAtAreNamed_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QStringList>("rows"); // further menu rows: "product;grams;day;source;meal"
        QTest::addColumn<QString>("nobody");   // "day meal, ..."
        QTest::newRow("day 2 nobody's") << 110 << QStringList() << "2 S1, 2 C";
        QTest::newRow("a dish, a meal with a blank")
            << 110 << QStringList{"Zupa mleczna;100;2;P;O", "Zupa mleczna;50;2;P;O", "Mleko;50;2;I;K "}
            << "2 S1, 2 O, 2 K, 2 C";
        QTest::newRow("day 1 alone") << 10 << QStringList{"Zupa mleczna;100;2;P;O"} << "";
        QTest::newRow("a meal text of no meal") << 110 << QStringList{"Mleko;50;2;I;X"} << "2 S1, 2 C, 2 X";
        QTest::newRow("a dish under a meal text of no meal")
            << 110 << QStringList{"Zupa mleczna;50;2;P;x"} << "2 S1, 2 C, 2 x";
        QTest::newRow("a day beyond the tenth") << 110 << QStringList{"Mleko;50;11;I;S1"} << "2 S1, 2 C, 11 S1";
    }
    void mealsNobodyIsCountedAtAreNamed()
    {
        QFETCH(int, rangeCode);
        QFETCH(QStringList, rows);
        QFETCH(QString, nobody);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        t.exec(QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = 'BZ/1' AND DAY_NO = 2"));
        for (const QString &row : rows) {
            const QStringList cells = row.split(QLatin1Char(';'));
            insertMenuRow(kWithoutNormsNumber, cells[0], cells[1].toDouble(), cells[2].toInt(), cells[3], cells[4]);
        }

        const WithoutNormsResult result = run(kWithoutNormsNumber, rangeCode);
        QVERIFY(result.computed());
        QStringList named;
        for (const SimpleAnalysisPrintoutRows::MealOfDay &meal : result.nobodyCounted)
            named << QStringLiteral("%1 %2").arg(meal.day).arg(meal.mealCode);
        QCOMPARE(named.join(QStringLiteral(", ")), nobody);
    }

    void statementsDoNotGrowWithTheMenu()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        // The run with the rows of its two product printouts.
        const auto statements = [&t] {
            const WithoutNormsResult result = run(kWithoutNormsNumber, 110);
            const SimpleAnalysisPrintoutRows::PrintoutRange range = *result.printoutRange();
            return result.statementCount + SimpleAnalysisPrintoutRows::productRows(t.db(), range).statementCount
                   + SimpleAnalysisPrintoutRows::menuEntries(t.db(), range, result.menuPeople, 0.0).statementCount;
        };
        const int small = statements();
        for (int day = 1; day <= 10; ++day)
            for (int i = 0; i < 5; ++i)
                insertMenuRow(kWithoutNormsNumber, QStringLiteral("Zupa mleczna"), 100 + i, day, QStringLiteral("P"),
                              QStringLiteral("P"));
        QCOMPARE(statements(), small);
    }
};

QTEST_MAIN(TestWithoutNormsEngine)
#include "tst_withoutnormsengine.moc"
