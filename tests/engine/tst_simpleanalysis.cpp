// The simple analysis computed without its window: the formulas as tables of cases
// and whole runs over small stored menus worked out by hand.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "engine/SimpleAnalysisEngine.h"
#include "engine/SimpleAnalysisFormulas.h"
#include "engine/SimpleAnalysisPrintoutRows.h"
#include "db/Numbers.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace F = SimpleAnalysisFormulas;
using namespace Fixture;

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(SimpleAnalysisPrintoutRows::MealOfDay)
Q_DECLARE_METATYPE(UncountedPeople::AtMeal)

namespace {

SimpleAnalysisResult runAnalysis(const QString &number, int kind, int rangeCode)
{
    SimpleAnalysisEngine engine;
    return engine.compute(*testDb, {number, kind, rangeCode});
}

// Cells 2.. of the row of a component.
QStringList valueCells(const SimpleAnalysisResult &result, int component)
{
    const int row = result.rowOf(component);
    if (row < 0)
        return {QStringLiteral("<not shown>")};
    return result.cellTexts(row).mid(2);
}

QStringList cells(std::initializer_list<const char *> texts, int count = 11)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    while (list.size() < count)
        list << QString();
    return list;
}

double scalarOf(TestDatabase &t, const QString &sql)
{
    return t.scalar(sql).toDouble();
}

} // namespace

class TestSimpleAnalysis : public QObject {
    Q_OBJECT
private slots:
    void normValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("range 10-20") << "10-20" << std::optional<double>(15);
        QTest::newRow("decimal comma") << "1,5" << std::optional<double>(1.5);
        QTest::newRow("decimal point") << "1.5" << std::optional<double>(1.5);
        QTest::newRow("range of decimals") << "2,5-3,5" << std::optional<double>(3);
        QTest::newRow("empty is no norm") << "" << std::optional<double>(0);
        QTest::newRow("blanks only") << "  " << std::optional<double>(0);
        QTest::newRow("letters") << "abc" << std::optional<double>();
        QTest::newRow("leading hyphen") << "-5" << std::optional<double>();
        QTest::newRow("open range") << "10-" << std::optional<double>();
        QTest::newRow("three parts") << "1-2-3" << std::optional<double>();
        QTest::newRow("blanks around the hyphen") << " 10 - 20 " << std::optional<double>(15);
        QTest::newRow("exponent") << "5e1" << std::optional<double>();
        QTest::newRow("exponent's minus is no range") << "1e-400-5" << std::optional<double>();
        QTest::newRow("blank inside a number") << "1 234" << std::optional<double>();
        QTest::newRow("plus sign") << "+5" << std::optional<double>();
    }
    void normValue()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(F::normValue(text), expected);
    }

    void weightedNorm_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("mealFactor");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<double>("expected");
        // Two groups: 20 people with norm 100 (percent 12), 10 with 70 (percent 15).
        QTest::newRow("whole day") << 1.0 << 1.0 << false << 90.0;
        QTest::newRow("multiplier 0.75") << 0.75 << 1.0 << false << 67.5;
        QTest::newRow("one meal of share 0.25") << 1.0 << 0.25 << false << 22.5;
        QTest::newRow("percent of energy unscaled") << 0.75 << 0.25 << true << 13.0;
    }
    void weightedNorm()
    {
        QFETCH(double, multiplier);
        QFETCH(double, mealFactor);
        QFETCH(bool, percent);
        QFETCH(double, expected);
        const double sum = percent ? 20 * 12 + 10 * 15 : 20 * 100 + 10 * 70;
        QCOMPARE(F::weightedNorm(sum, 30, multiplier, mealFactor, percent), expected);
        QCOMPARE(F::weightedNorm(sum, 0, multiplier, mealFactor, percent), 0.0);
    }

    void losses_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<double>("children");
        QTest::addColumn<double>("adults");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("contentPerPerson"); // of a total of 1000 for 20 people
        QTest::newRow("applied, 10 children and 30 adults") << true << 10.0 << 30.0 << 0.125 << 43.75;
        QTest::newRow("not applied") << false << 10.0 << 30.0 << 0.0 << 50.0;
        QTest::newRow("no norm rows counted") << true << 0.0 << 0.0 << 0.0 << 50.0;
    }
    void losses()
    {
        QFETCH(bool, apply);
        QFETCH(double, children);
        QFETCH(double, adults);
        QFETCH(double, fraction);
        QFETCH(double, contentPerPerson);
        const double computed = F::lossFraction(apply, children, adults, 20, 10);
        QCOMPARE(computed, fraction);
        QCOMPARE(F::contentPerPerson(1000, 20, computed), contentPerPerson);
    }

    void percentOfEnergy()
    {
        const auto protein = F::percentOfEnergy(60.0, F::kKcalPerGramProtein, 2000.0);
        const auto fat = F::percentOfEnergy(70.0, F::kKcalPerGramFat, 2000.0);
        QCOMPARE(protein, std::optional<double>(12));
        QCOMPARE(fat, std::optional<double>(31.5));
        QCOMPARE(F::percentOfEnergyFromCarbohydrates(protein, fat), std::optional<double>(56.5));
        QCOMPARE(F::percentOfEnergy(60.0, 4, 0.0), std::nullopt);
        QCOMPARE(F::percentOfEnergy(60.0, 4, std::nullopt), std::nullopt);
        QCOMPARE(F::percentOfEnergy(std::nullopt, 4, 2000.0), std::nullopt);
        QCOMPARE(F::percentOfEnergyFromCarbohydrates(protein, std::nullopt), std::nullopt);
    }

    void realisation_data()
    {
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("norm");
        QTest::addColumn<QString>("cell");
        QTest::newRow("45 of 50") << 45.0 << 50.0 << "90,00";
        QTest::newRow("50.9 of 50 truncated") << 50.9 << 50.0 << "101,00";
        QTest::newRow("0 of 50") << 0.0 << 50.0 << "0,00";
        QTest::newRow("57 of 100 not lost to rounding") << 0.57 << 1.0 << "57,00";
        QTest::newRow("negative content as its size") << -10.0 << 50.0 << "20,00";
        QTest::newRow("beyond 32 bits") << 3e9 << 1.0 << "3,0000000E+11";
        QTest::newRow("no norm") << 45.0 << 0.0 << "";
    }
    void realisation()
    {
        QFETCH(double, content);
        QFETCH(double, norm);
        QFETCH(QString, cell);
        const std::optional<double> value = F::realisation(content, norm);
        QCOMPARE(value ? F::formatNumber(*value) : QString(), cell);
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 12.5 << "12,50";
        QTest::newRow("rounded") << 5.11575 << "5,12";
        QTest::newRow("negative") << -2.8122 << "-2,81";
        QTest::newRow("eight significant digits") << 1234567.891 << "1234567,90";
        QTest::newRow("nine whole digits") << 123456789.0 << "1,2345679E+08";
        // Half up on the decimal value, not on the double a hair below it.
        QTest::newRow("16,325") << 8 + 33.3 * 25 / 100 << "16,33";
        QTest::newRow("0,005") << 0.005 << "0,01";
        QTest::newRow("negative half") << -2.675 << "-2,68";
        QTest::newRow("half at eight significant digits") << 1234567.65 << "1234567,70";
        // A figure that is not a number is no 0: the cell says it cannot be computed.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "nie można obliczyć";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "nie można obliczyć";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(F::formatNumber(value), text);
    }

    // The fixture of SimpleAnalysisFixture.h, worked by hand for three ranges.
    void handWorkedMenu_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("people");
        QTest::addColumn<double>("mealFactor");
        QTest::addColumn<QList<QStringList>>("expected"); // kcal, water, protein, fat, 84, 85, 86

        // Whole menu: 4 people-days (ANPEOPLE), totals 798 kcal, 624.1 g water (butter's 9 g
        // less its 10 % waste), 21.54 g protein, 64.2 g fat; losses 10 % of energy and 5 % of
        // protein for adults. 624.1 / 4 = 156.025 rounds half up.
        QTest::newRow("whole menu") << 110 << 4.0 << 1.0
                                    << QList<QStringList>{
                                           cells({"179,55", "2000,00", "8,00", "1800,00", "9,00"}),
                                           cells({"156,03", "1500,00", "10,00"}),
                                           cells({"5,12", "60,00", "8,00", "40,00", "12,00"}),
                                           cells({"16,05", "70,00", "22,00"}),
                                           cells({"11,40", "15,00", "75,00", "12,00", "94,00"}),
                                           cells({"80,45", "30,00", "268,00"}),
                                           cells({"8,15", "55,00", "14,00"})};
        // Day 2: milk 300 g and butter 10 g; the group's 2 people weighted by the
        // shares of their five meals count 2. Water (264 + 1.35) / 2 = 132.675.
        QTest::newRow("day 2") << 20 << 2.0 << 1.0
                               << QList<QStringList>{
                                      cells({"109,35", "2000,00", "5,00", "1800,00", "6,00"}),
                                      cells({"132,68", "1500,00", "8,00"}),
                                      cells({"4,32", "60,00", "7,00", "40,00", "10,00"}),
                                      cells({"8,10", "70,00", "11,00"}),
                                      cells({"15,79", "15,00", "105,00", "12,00", "131,00"}),
                                      cells({"66,67", "30,00", "222,00"}),
                                      cells({"17,54", "55,00", "31,00"})};
        // Dinner of day 1: the dish alone, 200 g milk and 50 g butter (45 g after
        // waste); norms scaled by the dinner's share 0.3, the percentages not. Water
        // (176 + 6.75) / 2 = 91.375.
        QTest::newRow("dinner of day 1") << 13 << 2.0 << 0.3
                                         << QList<QStringList>{
                                                cells({"195,75", "600,00", "32,00", "540,00", "36,00"}),
                                                cells({"91,38", "450,00", "20,00"}),
                                                cells({"3,06", "18,00", "17,00", "12,00", "25,00"}),
                                                cells({"21,00", "21,00", "100,00"}),
                                                cells({"6,26", "15,00", "41,00", "12,00", "52,00"}),
                                                cells({"96,55", "30,00", "321,00"}),
                                                cells({"-2,81", "55,00", "5,00"})};
    }
    void handWorkedMenu()
    {
        QFETCH(int, code);
        QFETCH(double, people);
        QFETCH(double, mealFactor);
        QFETCH(QList<QStringList>, expected);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();

        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, code);
        QVERIFY(result.computed());
        QVERIFY(qAbs(result.people - people) < 1e-9);
        QVERIFY(qAbs(result.mealFactor - mealFactor) < 1e-9);
        QCOMPARE(int(result.rows.size()), kFixtureComponents.size());
        const QStringList captions{QStringLiteral("Energia (EER)"), QStringLiteral("Woda"),
                                   QStringLiteral("Białko ogółem"), QStringLiteral("Tłuszcz"),
                                   QStringLiteral("Procent energii z białka"),
                                   QStringLiteral("Procent energii z tłuszczu"),
                                   QStringLiteral("Procent energii z węglowodanów")};
        for (int r = 0; r < captions.size(); ++r) {
            QCOMPARE(result.cellTexts(r).at(0), captions[r]);
            QCOMPARE(result.cellTexts(r).mid(2), expected[r]);
        }
        QCOMPARE(result.cellTexts(0).at(1), QStringLiteral("[kcal]"));
        QCOMPARE(result.rows[0].lossFraction, 0.1);
        QCOMPARE(result.rows[2].lossFraction, 0.05);
        QCOMPARE(result.allergenText(), QStringLiteral("Masło, Mleko, "));
    }

    // Copies of the menu's products that an earlier import left in their tables change no
    // figure: each menu row counts once, with its name's first row.
    void namesakesInTheCataloguesChangeNothing()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        const auto figures = [] {
            const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
            QStringList texts;
            for (int r = 0; r < int(result.rows.size()); ++r)
                texts << result.cellTexts(r).join(QLatin1Char('|'));
            return texts;
        };
        const QStringList once = figures();
        QVERIFY(!once.isEmpty());
        insertWithComponents<double>(QStringLiteral("WOPRYN01"), {{QStringLiteral("LP"), 2}, {QStringLiteral("NAZ_PROD"), QStringLiteral("Mleko")}},
                                     {{3, 900}, {4, 9}, {5, 90}, {8, 9}});
        insertWithComponents<double>(QStringLiteral("RYNKW"), {{QStringLiteral("LP"), 2}, {QStringLiteral("NAZ_PROD"), QStringLiteral("Masło")}},
                                     {{3, 900}, {4, 9}, {5, 90}, {8, 9}});
        QCOMPARE(figures(), once);
    }

    void peopleAndPrintoutRowsOfWholeMenu()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        // Leftovers of another analysis go.
        t.exec(QStringLiteral("INSERT INTO ANNORMTEMP (AN_ID, NORMID, SPECIAL, PEOPLECOUNT) VALUES ('X', 1, 0, 5)"));

        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(result.computed());
        // People per norm group, weighted as the days weigh them: the 2 people of each of
        // the 2 days at meals whose shares add up to 1.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORMTEMP")).toInt(), 1);
        QCOMPARE(scalarOf(t, QStringLiteral("SELECT PEOPLECOUNT FROM ANNORMTEMP WHERE NORMID = 7 AND BAZA = 'I'")), 4.0);
        // The demand: milk 200 + 300 g and 200 g in the porridge, butter 10 g and 50 g in it.
        QCOMPARE(result.demand.size(), 2);
        QCOMPARE(result.demand[0].product, QStringLiteral("Masło"));
        QCOMPARE(result.demand[0].quantity, 60.0);
        QCOMPARE(result.demand[1].product, QStringLiteral("Mleko"));
        QCOMPARE(result.demand[1].quantity, 700.0);

        // The menu rows, each for the 2 people who eat it (the whole-day butter for the
        // day's 2), 10 % of the energy lost: each stored row once, by day and name; the
        // porridge's 250 g hold 200 g of milk (120 kcal) and 50 g of butter less its 10 %
        // waste (315 kcal).
        const SimpleAnalysisPrintoutRows::MenuRows menu = SimpleAnalysisPrintoutRows::menuEntries(
            t.db(), *result.printoutRange(), result.menuPeople, result.kcalLossFraction);
        QCOMPARE(menu.entries.size(), 4);
        const struct {
            const char *product;
            const char *meal;
            int day;
            bool dish;
            double grams;
            double kcal;
            const char *ingredients;
        } expected[]{{"Kaszka", "O", 1, true, 125, 435 / 2.0 * 0.9, "Mleko, Masło, "},
                     {"Mleko", "S1", 1, false, 100, 120 / 2.0 * 0.9, ""},
                     {"Masło", "C", 2, false, 5, 63 / 2.0 * 0.9, ""},
                     {"Mleko", "S1", 2, false, 150, 180 / 2.0 * 0.9, ""}};
        for (int i = 0; i < 4; ++i) {
            const SimpleAnalysisPrintoutRows::MenuEntry &entry = menu.entries[i];
            QCOMPARE(entry.product, QString::fromUtf8(expected[i].product));
            QCOMPARE(entry.mealCode, QString::fromUtf8(expected[i].meal));
            QCOMPARE(entry.day, expected[i].day);
            QCOMPARE(entry.dish, expected[i].dish);
            QVERIFY(entry.quantity && entry.kcal);
            QVERIFY2(qAbs(*entry.quantity - expected[i].grams) < 1e-9, qPrintable(entry.product));
            QVERIFY2(qAbs(*entry.kcal - expected[i].kcal) < 1e-9, qPrintable(entry.product));
            QCOMPARE(entry.ingredients, QString::fromUtf8(expected[i].ingredients));
        }
        // Those rows, and nothing else.
        QCOMPARE(menu.entries.size(), 4);
        double grams = 0;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry : menu.entries)
            grams += entry.quantity.value_or(0.0);
        QVERIFY(qAbs(grams - 380.0) < 1e-9);
    }

    // Each menu row is divided by the people who eat it: a meal's row by the people of
    // that meal on that day, a whole-day row by the day's people (see the fixtures).
    void menuRowsPerPersonOfThoseWhoEatThem_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("expected"); // "day meal product grams kcal"
        // 25 000 g of bread (250 kcal/100 g) for the 100 at each dinner: 250 g, 625 kcal.
        const QStringList bread{QStringLiteral("1 O Chleb 250.00 625.00"), QStringLiteral("2 O Chleb 250.00 625.00"),
                                QStringLiteral("3 O Chleb 250.00 625.00")};
        QTest::newRow("three days, whole menu") << kThreeDaysNumber << 110 << bread;
        QTest::newRow("three days, all dinners") << kThreeDaysNumber << 113 << bread;
        QTest::newRow("one day of three days") << kThreeDaysNumber << 20 << bread.mid(1, 1);
        // 10 000 g / 100 children, 60 000 g / 200 at dinner, 15 000 g / 100 children,
        // 2 700 g / the day's 135; kcal = grams * kcal per 100 g / 100.
        const QStringList mixed{QStringLiteral("1 P Deser 150.00 150.00"), QStringLiteral("1 C Herbata 20.00 1.00"),
                                QStringLiteral("1 S1 Kanapka 100.00 250.00"), QStringLiteral("1 O Zupa 300.00 120.00")};
        QTest::newRow("meals of different people, the day") << kMixedDayNumber << 10 << mixed;
        QTest::newRow("meals of different people, whole menu") << kMixedDayNumber << 110 << mixed;
        QTest::newRow("meals of different people, dinner") << kMixedDayNumber << 13 << mixed.mid(3);
    }
    void menuRowsPerPersonOfThoseWhoEatThem()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QStringList, expected);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        insertMixedPeopleDay();

        const SimpleAnalysisResult result = runAnalysis(number, 1, code);
        QVERIFY(result.computed());
        QStringList lines;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry :
             SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), result.menuPeople,
                                                     result.kcalLossFraction)
                 .entries)
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(entry.day)
                         .arg(entry.mealCode, entry.product)
                         .arg(entry.quantity.value_or(-1), 0, 'f', 2)
                         .arg(entry.kcal.value_or(-1), 0, 'f', 2);
        QCOMPARE(lines, expected);
    }

    // A menu printout of the same people at every meal of a day divides by them, as the
    // day's analysis does; a meal nobody is counted at, and a day without people, leave their
    // rows without per-person figures: no row is divided by people who were not at its meal.
    void menuRowsOfMealsWithoutPeople()
    {
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        // Day 4 has a row and nobody at all.
        insertMenuRow(kThreeDaysNumber, QStringLiteral("Chleb"), 1000, 4, QStringLiteral("I"), QStringLiteral("O"));
        // Day 1: only 50 people at the first breakfast, a row at supper nobody is counted at.
        t.exec(QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = 'TD/1' AND DZIEN = 0 AND POSILEK IN (0, 4)"));
        insertSlot(kThreeDaysNumber, 1, 1, 0, 7, QStringLiteral("I"), 50);
        insertMenuRow(kThreeDaysNumber, QStringLiteral("Kanapka"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        insertMenuRow(kThreeDaysNumber, QStringLiteral("Zupa"), 1000, 1, QStringLiteral("I"), QStringLiteral("K"));

        const SimpleAnalysisResult result = runAnalysis(kThreeDaysNumber, 1, 110);
        QVERIFY(result.computed());
        // Day 1: 0.25 * 50 + (0.10 + 0.30 + 0.10) * 100 = 62.5 people.
        QCOMPARE(result.menuPeople.of(1, QStringLiteral("C")), 62.5);
        QCOMPARE(result.menuPeople.of(1, QStringLiteral("S1")), 50.0);
        QCOMPARE(result.menuPeople.of(1, QStringLiteral("K")), 0.0);
        QCOMPARE(result.menuPeople.of(4, QStringLiteral("O")), 0.0);
        QStringList lines;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry :
             SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), result.menuPeople, 0.0).entries)
            if (entry.day == 1 || entry.day == 4)
                lines << QStringLiteral("%1 %2 %3").arg(entry.day).arg(entry.product).arg(
                    entry.quantity ? QString::number(*entry.quantity) : QStringLiteral("-"));
        // 1000 g for 50, for the day's 62.5; nothing per person of nobody, the supper's soup
        // not divided by the day's people, who did not eat it.
        QCOMPARE(lines, (QStringList{QStringLiteral("1 Chleb 250"), QStringLiteral("1 Kanapka 20"),
                                     QStringLiteral("1 Zupa -"), QStringLiteral("4 Chleb -")}));
        QCOMPARE(result.uncounted.carriedByOthers, (QList<SimpleAnalysisPrintoutRows::MealOfDay>{{1, QStringLiteral("K")},
                                                                                     {4, QStringLiteral("O")}}));
    }

    // The meals nobody eats are found wherever their rows stand, though the run reads only
    // the days on which some row may have no eaters: a day without people between counted
    // ones, days before the first and after the last, rows without a day; a text of no meal
    // on a day whose people eat every row has its eaters. Three days of 100 people at every
    // meal, bread at each dinner.
    void mealsNobodyEatsWhereverTheirRowsStand_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QString>("day2");      // its people: "all", "none" or "no supper"
        QTest::addColumn<QStringList>("rows"); // further rows: "day meal", day "-" for none
        QTest::addColumn<QString>("named");    // "day meal, ..."
        QTest::newRow("everyone counted") << 110 << "all" << QStringList() << "";
        QTest::newRow("a day without people between counted ones") << 110 << "none" << QStringList() << "2 O";
        QTest::newRow("days before the first and after the last")
            << 110 << "all" << QStringList{"0 K", "11 S1", "12 S2"} << "0 K, 11 S1, 12 S2";
        QTest::newRow("a row without a day") << 110 << "all" << QStringList{"- P"} << "0 P";
        QTest::newRow("a text of no meal on a counted day") << 110 << "all" << QStringList{"2 X"} << "";
        QTest::newRow("a text of no meal on a day without people") << 110 << "none" << QStringList{"2 X"} << "2 O, 2 X";
        QTest::newRow("one counted day") << 30 << "none" << QStringList{"3 X"} << "";
        QTest::newRow("one day, its supper without people") << 20 << "no supper" << QStringList{"2 K"} << "2 K";
        QTest::newRow("dinners, one without people") << 113 << "none" << QStringList{"2 K"} << "2 O";
    }
    void mealsNobodyEatsWhereverTheirRowsStand()
    {
        QFETCH(int, rangeCode);
        QFETCH(QString, day2);
        QFETCH(QStringList, rows);
        QFETCH(QString, named);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        if (day2 == QStringLiteral("none")) {
            t.exec(QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = 'TD/1' AND DZIEN = 1"));
            t.exec(QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = 'TD/1' AND DAY_NO = 2"));
        } else if (day2 == QStringLiteral("no supper")) {
            t.exec(QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = 'TD/1' AND DZIEN = 1 AND POSILEK = 4"));
        }
        for (const QString &row : rows) {
            const QStringList cells = row.split(QLatin1Char(' '));
            t.db()
                .query()
                .prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                                        "VALUES ('TD/1', 'Chleb', 100, :D, 'I', :POS)"))
                .bind(QStringLiteral("D"), cells[0] == QStringLiteral("-") ? QVariant(QMetaType::fromType<int>())
                                                                           : QVariant(cells[0].toInt()))
                .bind(QStringLiteral("POS"), cells[1])
                .exec();
        }

        const SimpleAnalysisResult result = runAnalysis(kThreeDaysNumber, 1, rangeCode);
        QVERIFY(result.computed());
        QStringList found;
        for (const SimpleAnalysisPrintoutRows::MealOfDay &meal : result.uncounted.carriedByOthers)
            found << QStringLiteral("%1 %2").arg(meal.day).arg(meal.mealCode);
        QCOMPARE(found.join(QStringLiteral(", ")), named);
    }

    // Food whose own eaters are not counted is carried by the range's other people: the
    // figures keep it, the run names its meal, the menu rows print it with no per-person
    // figure, and the food of the meals someone counted ate (eatenContent) leaves it out.
    // See the fixtures for the two menus; energy only.
    void foodCarriedByPeopleWhoDidNotEatIt_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("eatenEnergy");
        QTest::addColumn<QList<SimpleAnalysisPrintoutRows::MealOfDay>>("named");
        QTest::addColumn<QStringList>("menu"); // "day meal product grams kcal", -1 for none
        using Meals = QList<SimpleAnalysisPrintoutRows::MealOfDay>;
        // All suppers: 1 250 + 1 500 kcal over day 1's 10 supper eaters, day 2's supper having
        // none counted; 1 250 / 10 of what they ate.
        const QStringList suppers{QStringLiteral("1 K Chleb 50.00 125.00"), QStringLiteral("2 K Chleb -1.00 -1.00")};
        QTest::newRow("all suppers, a group no norm table holds")
            << kUncountedSupperNumber << 115 << "275,00" << "125,00" << Meals{{2, QStringLiteral("K")}} << suppers;
        // The whole menu: 2 750 kcal over 10 + 7,5 people; day 2's supper not divided by its
        // day's 7,5, none of whom ate it.
        QTest::newRow("whole menu, a group no norm table holds")
            << kUncountedSupperNumber << 110 << "157,14" << "71,43" << Meals{{2, QStringLiteral("K")}} << suppers;
        QTest::newRow("day 1's supper") << kUncountedSupperNumber << 15 << "125,00" << "125,00" << Meals{}
                                        << suppers.mid(0, 1);
        // The whole menu: 50 + 4 000 + 600 kcal over day 1's 10, the people of both second
        // breakfasts (share 0) weighing nothing; 4 000 / 10 of what the counted ate at their
        // weighed meals, the tea and the dessert left without per-person figures as the figures
        // lay them on others.
        QTest::newRow("whole menu, people only at a meal of share 0")
            << kShareZeroNumber << 110 << "465,00" << "400,00"
            << Meals{{1, QStringLiteral("S2")}, {2, QStringLiteral("S2")}}
            << QStringList{QStringLiteral("1 S2 Herbata -1.00 -1.00"), QStringLiteral("1 O Zupa 1000.00 400.00"),
                           QStringLiteral("2 S2 Deser -1.00 -1.00")};
        // The school's whole menu: 20 000 + 5 000 kcal over its 100 pupils, the breakfast club's
        // bread laid on them; the rows add up to what the pupils ate, 200.
        QTest::newRow("whole menu, a breakfast club at a meal of share 0")
            << kBreakfastClubNumber << 110 << "250,00" << "200,00" << Meals{{1, QStringLiteral("S1")}}
            << QStringList{QStringLiteral("1 S1 Chleb -1.00 -1.00"), QStringLiteral("1 O Zupa 500.00 200.00")};
        // The club's breakfast alone divides by its own 20: 5 000 / 20.
        QTest::newRow("the breakfast club's breakfasts")
            << kBreakfastClubNumber << 111 << "250,00" << "250,00" << Meals{}
            << QStringList{QStringLiteral("1 S1 Chleb 100.00 250.00")};
        // Every II śniadanie counts its own people: 650 kcal over 10 + 4.
        QTest::newRow("all second breakfasts, share 0")
            << kShareZeroNumber << 112 << "46,43" << "46,43" << Meals{}
            << QStringList{QStringLiteral("1 S2 Herbata 100.00 5.00"), QStringLiteral("2 S2 Deser 150.00 150.00")};
    }
    void foodCarriedByPeopleWhoDidNotEatIt()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QString, energy);
        QFETCH(QString, eatenEnergy);
        QFETCH(QList<SimpleAnalysisPrintoutRows::MealOfDay>, named);
        QFETCH(QStringList, menu);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertUncountedSupper();
        insertPeopleOnlyAtShareZero();
        insertBreakfastClub();

        const SimpleAnalysisResult result = runAnalysis(number, 1, code);
        QVERIFY(result.computed());
        const SimpleAnalysisRow &row = result.rows[size_t(result.rowOf(3))];
        QCOMPARE(valueCells(result, 3).at(0), energy);
        QCOMPARE(F::formatNumber(row.eatenContent.value_or(-1)), eatenEnergy);
        QCOMPARE(result.uncounted.carriedByOthers, named);
        QStringList lines;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry :
             SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), result.menuPeople,
                                                     result.kcalLossFraction)
                 .entries)
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(entry.day)
                         .arg(entry.mealCode, entry.product)
                         .arg(entry.quantity.value_or(-1), 0, 'f', 2)
                         .arg(entry.kcal.value_or(-1), 0, 'f', 2);
        QCOMPARE(lines, menu);
        // What one person eats leaves out the named meals' rows, as the menu rows do.
        double grams = 0;
        for (const SimpleAnalysisPrintoutRows::DemandRow &demand :
             SimpleAnalysisPrintoutRows::demandPerPerson(t.db(), *result.printoutRange(), result.menuPeople))
            grams += demand.quantity;
        double rowGrams = 0;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry :
             SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), result.menuPeople, 0.0).entries)
            rowGrams += entry.quantity.value_or(0.0);
        QVERIFY(qAbs(grams - rowGrams) < 1e-9);
    }

    // Who eats in a range and is not counted, as every place names them: the people of a
    // group the norm tables lack, by its description, at their meal, whatever their meal's
    // other people; the people of a meal of share 0 that holds food, in a range of whole days.
    // A range of one meal divides by its own people, none of them weighing nothing. See the
    // fixtures.
    void namesWhoEatsUncounted_data()
    {
        using People = QList<UncountedPeople::AtMeal>;
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<People>("missing");
        QTest::addColumn<People>("zeroShare");
        const People staff{{{1, QStringLiteral("K")}, kKitchenStaff, 3}};
        // 4 000 + 5 750 kcal over the 20 children, the staff's share of the bread among it.
        QTest::newRow("staff at supper, whole menu") << kStaffSupperNumber << 110 << "487,50" << staff << People{};
        QTest::newRow("staff at supper, its supper") << kStaffSupperNumber << 15 << "287,50" << staff << People{};
        QTest::newRow("staff at supper, the dinner") << kStaffSupperNumber << 13 << "200,00" << People{} << People{};
        // 20 000 + 5 000 kcal over the 100 pupils.
        const People club{{{1, QStringLiteral("S1")}, QString(), 20}};
        QTest::newRow("breakfast club, whole menu") << kBreakfastClubNumber << 110 << "250,00" << People{} << club;
        QTest::newRow("breakfast club, its day") << kBreakfastClubNumber << 10 << "250,00" << People{} << club;
        QTest::newRow("breakfast club, its breakfast") << kBreakfastClubNumber << 11 << "250,00" << People{}
                                                       << People{};
        // Day 1's tea of the 10 at every meal, day 2's dessert of its 4; day 1's snack of share
        // 0 has people and no food.
        QTest::newRow("second breakfasts of share 0")
            << kShareZeroNumber << 110 << "465,00" << People{}
            << People{{{1, QStringLiteral("S2")}, QString(), 10}, {{2, QStringLiteral("S2")}, QString(), 4}};
    }
    void namesWhoEatsUncounted()
    {
        using People = QList<UncountedPeople::AtMeal>;
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QString, energy);
        QFETCH(People, missing);
        QFETCH(People, zeroShare);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertKitchenStaffNorm();
        insertStaffSupper();
        insertBreakfastClub();
        insertPeopleOnlyAtShareZero();

        const SimpleAnalysisResult result = runAnalysis(number, 1, code);
        QVERIFY(result.computed());
        QCOMPARE(valueCells(result, 3).at(0), energy);
        QCOMPARE(result.uncounted.missingGroups, missing);
        QCOMPARE(result.uncounted.zeroShareMeals, zeroShare);
    }

    // The whole menu weighs its norm groups as its days do: each slot's people by its
    // meal's share. Norms: children 1000 kcal, adults 2000 kcal.
    void wholeMenuNormWeighsItsGroupsAsItsDaysDo()
    {
        TestDatabase t;
        insertPerPersonCatalogues();
        insertMixedPeopleDay();
        const auto energyNorm = [](int code) {
            const SimpleAnalysisResult result = runAnalysis(kMixedDayNumber, 1, code);
            return result.rows[size_t(result.rowOf(3))].norm[0].value_or(-1);
        };
        // Day 1: (100 * 1.0 * 1000 + 100 * 0.35 * 2000) / 135 = 170 000 / 135 = 1259.259...
        // (counted by slots, 600 000 + 200 000 over 600 would give 1166.67).
        const double day1 = energyNorm(10);
        QVERIFY(qAbs(day1 - 170000.0 / 135) < 1e-9);
        QVERIFY(qAbs(energyNorm(110) - day1) < 1e-9);

        // Day 2: the 100 children alone, 1000. Over both days the people-weighted mean of
        // the days: (135 * 1259.26 + 100 * 1000) / 235 = 270 000 / 235 = 1148.94
        // (counted by slots: 1 200 000 / 1100 = 1090.91).
        insertChildrenSecondDay();
        const double day2 = energyNorm(20);
        QVERIFY(qAbs(day2 - 1000) < 1e-9);
        QVERIFY(qAbs(energyNorm(110) - (135 * day1 + 100 * day2) / 235) < 1e-9);
        QVERIFY(qAbs(energyNorm(110) - 270000.0 / 235) < 1e-9);
        const SimpleAnalysisResult whole = runAnalysis(kMixedDayNumber, 1, 110);
        QCOMPARE(whole.cellTexts(whole.rowOf(3)).at(3), QStringLiteral("1148,94"));
    }

    // The whole menu divides by its days' exact people, not by the two decimals ANPEOPLE
    // keeps: one day of shares 12,5/12,5/25/25/25 and 5, 6, 7, 7, 8 people at its meals is
    // 0,625 + 0,75 + 1,75 + 1,75 + 2 = 6,875 people (stored "6,88"). 1 620,4 g of bread at
    // dinner is 4 051 kcal: 4 051 / 6,875 = 589,236... both for the day and the whole menu
    // (4 051 / 6,88 = 588,81 would be the stored figure's).
    void wholeMenuDividesByTheExactPeopleOfItsDays()
    {
        TestDatabase t;
        insertPerPersonCatalogues();
        const QString number = QStringLiteral("JD/1");
        insertAnalysis(number, {0.125, 0.125, 0.25, 0.25, 0.25}, 1.0);
        insertPeople(number, 1, 6.88);
        const int people[] = {5, 6, 7, 7, 8};
        for (int meal = 1; meal <= 5; ++meal)
            insertSlot(number, 1, meal, 0, 7, QStringLiteral("I"), people[meal - 1]);
        insertMenuRow(number, QStringLiteral("Chleb"), 1620.4, 1, QStringLiteral("I"), QStringLiteral("O"));
        for (int code : {10, 110}) {
            const SimpleAnalysisResult result = runAnalysis(number, 1, code);
            QVERIFY(result.computed());
            QVERIFY(qAbs(result.people - 6.875) < 1e-9);
            QCOMPARE(valueCells(result, 3).at(0), QStringLiteral("589,24"));
            QCOMPARE(result.menuPeople.of(1, QStringLiteral("C")), 6.875);
            QCOMPARE(result.menuPeople.of(1, QStringLiteral("O")), 7.0);
        }
    }

    // What one person eats of each product: each row divided as the menu printout divides it;
    // the meals of a day nobody is counted at are named, not dropped unseen.
    void demandPerPerson()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        insertPerPersonCatalogues();
        insertMixedPeopleDay();
        insertThreeDinners();
        // The third day of the three dinners keeps its bread and loses its people.
        t.exec(QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = 'TD/1' AND DZIEN = 2"));
        t.exec(QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = 'TD/1' AND DAY_NO = 3"));
        QList<SimpleAnalysisPrintoutRows::MealOfDay> leftOut;
        const auto perPerson = [&t, &leftOut](const QString &number, int code) {
            const SimpleAnalysisResult result = runAnalysis(number, 1, code);
            QStringList texts;
            for (const SimpleAnalysisPrintoutRows::DemandRow &row :
                 SimpleAnalysisPrintoutRows::demandPerPerson(t.db(), *result.printoutRange(), result.menuPeople))
                texts << QStringLiteral("%1 %2").arg(row.product).arg(row.quantity, 0, 'f', 2);
            // The run's one list of the meals left out, which the demand list names.
            leftOut = result.uncounted.carriedByOthers;
            return texts;
        };
        QCOMPARE(perPerson(kMixedDayNumber, 10),
                 (QStringList{QStringLiteral("Deser 150.00"), QStringLiteral("Herbata 20.00"),
                              QStringLiteral("Kanapka 100.00"), QStringLiteral("Zupa 300.00")}));
        QVERIFY(leftOut.isEmpty());
        // 2 people at every meal: butter 10 g on day 2 and 50 g in day 1's porridge;
        // milk 200 g and 300 g, and 200 g in the porridge.
        QCOMPARE(perPerson(kFixtureNumber, 110), (QStringList{QStringLiteral("Masło 30.00"), QStringLiteral("Mleko 350.00")}));
        QVERIFY(leftOut.isEmpty());
        // 25 000 g for 100 people on days 1 and 2: 250 + 250 = 500 g; day 3's dinner has
        // nobody to divide by.
        QCOMPARE(perPerson(kThreeDaysNumber, 110), QStringList{QStringLiteral("Chleb 500.00")});
        QCOMPARE(leftOut, (QList<SimpleAnalysisPrintoutRows::MealOfDay>{{3, QStringLiteral("O")}}));
    }

    void peoplePerNormGroup_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("people");     // sum over AnNormTemp
        QTest::addColumn<double>("mealFactor");
        // One group of 12 people at every meal of days 1..7 (shares 0.25, 0.10, 0.30, 0.10, 0.25).
        QTest::newRow("whole menu: weighted as the days") << 110 << "I" << 84.0 << 1.0;
        QTest::newRow("whole day 3: people once") << 30 << "I" << 12.0 << 1.0;
        QTest::newRow("whole day 3, own norm") << 30 << "W" << 12.0 << 1.0;
        QTest::newRow("all dinners: stored people of every day") << 113 << "I" << 84.0 << 0.3;
        QTest::newRow("meal 4 of day 2") << 24 << "I" << 12.0 << 0.1;
    }
    void peoplePerNormGroup()
    {
        QFETCH(int, code);
        QFETCH(QString, base);
        QFETCH(double, people);
        QFETCH(double, mealFactor);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertNorm(QStringLiteral("NORMSZZW"), 7, QStringLiteral("własna"), false, {{3, QStringLiteral("2000")}});
        insertAnalysis(QStringLiteral("P"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        for (int day = 1; day <= 7; ++day) {
            insertPeople(QStringLiteral("P"), day, 12);
            insertMenuRow(QStringLiteral("P"), QStringLiteral("Mleko"), 100, day, QStringLiteral("I"),
                          QStringLiteral("S1"));
        }
        insertSlotsAllMeals(QStringLiteral("P"), {1, 2, 3, 4, 5, 6, 7}, 7, base, 12);

        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("P"), 1, code);
        QVERIFY(qAbs(scalarOf(t, QStringLiteral("SELECT SUM(PEOPLECOUNT) FROM ANNORMTEMP")) - people) < 1e-9);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORMTEMP")).toInt(), 1);
        QVERIFY(qAbs(result.mealFactor - mealFactor) < 1e-9);
    }

    void groupsKeepTheirBase()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertAnalysis(QStringLiteral("B"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("B"), 1, 4);
        insertMenuRow(QStringLiteral("B"), QStringLiteral("Mleko"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        // Institute group 7 and an own group that happens to have IDENT 7 too.
        insertSlot(QStringLiteral("B"), 1, 1, 0, 7, QStringLiteral("I"), 3);
        insertSlot(QStringLiteral("B"), 1, 1, 1, 7, QStringLiteral("W"), 1);
        insertNorm(QStringLiteral("NORMSZZW"), 7, QStringLiteral("własna"), false, {{3, QStringLiteral("1000")}});
        insertNorm(QStringLiteral("NORMSZBW"), 7, QStringLiteral("własna"), false, {{3, QStringLiteral("900")}});
        insertNorm(QStringLiteral("NORMSZA"), 7, QStringLiteral("19-30 lat"), false, {{3, QStringLiteral("2200")}});
        insertNorm(QStringLiteral("NORMSZAW"), 7, QStringLiteral("własna"), false, {{3, QStringLiteral("1000")}});

        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("B"), 1, 110);
        QVERIFY(result.computed());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORMTEMP")).toInt(), 2);
        const SimpleAnalysisRow &kcal = result.rows[size_t(result.rowOf(3))];
        // Both slots at the first breakfast, weighted alike by its share (compared in doubles).
        QCOMPARE(kcal.norm[0].value_or(-1), 1750.0); // (3·2000 + 1·1000) / 4
        QCOMPARE(kcal.norm[1].value_or(-1), 1575.0); // (3·1800 + 1·900) / 4
        QCOMPARE(kcal.norm[2].value_or(-1), 1900.0); // (3·2200 + 1·1000) / 4: AI from each group's base
        QCOMPARE(kcal.norm[3], std::optional<double>(0));    // no RI rows
    }

    void everyGroupWeightedByItsLevelsPeople()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertAnalysis(QStringLiteral("G"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("G"), 1, 13);
        insertMenuRow(QStringLiteral("G"), QStringLiteral("Mleko"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        // Eleven groups of one person; the eleventh has a norm of its own.
        for (int g = 0; g < 11; ++g) {
            const int ident = 100 + g;
            insertSlot(QStringLiteral("G"), 1, 1, g % 10, ident, QStringLiteral("I"), 1);
            insertNorm(QStringLiteral("NORMSZZ"), ident, QStringLiteral("grupa"), false,
                       {{3, g == 10 ? QStringLiteral("1200") : QStringLiteral("100")}});
        }
        // A group of 2 people with an RDA row only: EAR is weighted by the group that has one.
        insertSlot(QStringLiteral("G"), 1, 2, 0, 200, QStringLiteral("I"), 2);
        insertNorm(QStringLiteral("NORMSZZ"), 200, QStringLiteral("bez EAR"), false, {{3, QStringLiteral("200")}});
        insertNorm(QStringLiteral("NORMSZB"), 100, QStringLiteral("grupa"), false, {{3, QStringLiteral("90")}});

        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("G"), 1, 110);
        QVERIFY(result.computed());
        const SimpleAnalysisRow &kcal = result.rows[size_t(result.rowOf(3))];
        QCOMPARE(kcal.norm[0].value_or(-1), 200.0); // (10·100 + 1200 + 2·200) / 13
        QCOMPARE(kcal.norm[1].value_or(-1), 90.0); // the one group with an EAR row
        // Each slot's people weighted by its meal's share 0.2.
        QCOMPARE(result.levelPeople[0], 13 * 0.2);
        QCOMPARE(result.levelPeople[1], 1 * 0.2);
    }

    void normTextNotANumber()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        t.exec(QStringLiteral("UPDATE NORMSZB SET SK5 = 'brak' WHERE IDENT = 7"));

        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(result.computed());
        QCOMPARE(result.normProblems.size(), 1);
        const NormValueProblem &problem = result.normProblems.first();
        QCOMPARE(problem.levelName, QStringLiteral("EAR"));
        QCOMPARE(problem.componentName, QStringLiteral("Białko ogółem"));
        QCOMPARE(problem.text, QStringLiteral("brak"));
        QVERIFY(problem.message().contains(QStringLiteral("19-30 lat")));
        // EAR cells are empty in every row; RDA is untouched.
        for (int r = 0; r < int(result.rows.size()); ++r) {
            QCOMPARE(result.cellTexts(r).at(5), QString());
            QCOMPARE(result.cellTexts(r).at(6), QString());
        }
        QCOMPARE(valueCells(result, 3).mid(0, 3), cells({"179,55", "2000,00", "8,00"}, 3));
    }

    void percentRowsWithoutTheirBase_data()
    {
        QTest::addColumn<QList<int>>("components");
        QTest::addColumn<bool>("zeroEnergy");
        QTest::addColumn<QStringList>("protein84");
        QTest::addColumn<QStringList>("carbohydrates86");
        QTest::newRow("percent rows without energy")
            << QList<int>{5, 8, 84, 85, 86} << false << cells({"", "15,00", "", "12,00", ""}) << cells({"", "55,00"});
        QTest::newRow("energy 0") << QList<int>{3, 5, 8, 84, 85, 86} << true << cells({"", "15,00", "", "12,00", ""})
                                  << cells({"", "55,00"});
        QTest::newRow("carbohydrates without fat's row")
            << QList<int>{3, 5, 84, 86} << false << cells({"11,40", "15,00", "75,00", "12,00", "94,00"})
            << cells({"", "55,00"});
    }
    void percentRowsWithoutTheirBase()
    {
        QFETCH(QList<int>, components);
        QFETCH(bool, zeroEnergy);
        QFETCH(QStringList, protein84);
        QFETCH(QStringList, carbohydrates86);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        selectComponents(components);
        if (zeroEnergy)
            t.exec(QStringLiteral("UPDATE WOPRYN01 SET SK3 = 0"));
        if (zeroEnergy)
            t.exec(QStringLiteral("UPDATE RYNKW SET SK3 = 0"));
        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(result.computed());
        QCOMPARE(valueCells(result, 84), protein84);
        QCOMPARE(valueCells(result, 86), carbohydrates86);
    }

    // Any waste above 0 takes its share off, alike for a product row and a dish's
    // ingredient: 100 g of a product and 100 g of a dish made of it alone, for one person.
    // 50 kcal less 0,4 % is 50 × 0,996 = 49,8; less 0,5 % 49,75; less 0,6 % 49,7. The
    // sodium stored negative counts as 0 once corrected and as stored when not.
    void wasteCorrection_data()
    {
        QTest::addColumn<double>("waste");
        QTest::addColumn<double>("energy");  // kcal per 100 g as stored
        QTest::addColumn<double>("sodium");  // a corrected column, stored negative
        QTest::addColumn<double>("expectedEnergy");
        QTest::addColumn<double>("expectedSodium");
        QTest::newRow("no waste leaves the row") << 0.0 << 50.0 << -5.0 << 50.0 << -5.0;
        QTest::newRow("0.4 % corrects it") << 0.4 << 50.0 << -5.0 << 49.8 << 0.0;
        QTest::newRow("0.5 % corrects it") << 0.5 << 50.0 << -5.0 << 49.75 << 0.0;
        QTest::newRow("0.6 % corrects it") << 0.6 << 50.0 << -5.0 << 49.7 << 0.0;
        QTest::newRow("100 % leaves nothing") << 100.0 << 100.0 << 5.0 << 0.0 << 0.0;
    }
    void wasteCorrection()
    {
        QFETCH(double, waste);
        QFETCH(double, energy);
        QFETCH(double, sodium);
        QFETCH(double, expectedEnergy);
        QFETCH(double, expectedSodium);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Ser"), {{1, waste}, {3, energy}, {11, sodium}});
        insertDish(QStringLiteral("Zapiekanka"), {{QStringLiteral("Ser"), 100, QStringLiteral("I")}});
        insertAnalysis(QStringLiteral("W"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("W"), 1, 1);
        insertSlot(QStringLiteral("W"), 1, 1, 0, 7, QStringLiteral("I"), 1);
        insertMenuRow(QStringLiteral("W"), QStringLiteral("Ser"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
        insertMenuRow(QStringLiteral("W"), QStringLiteral("Zapiekanka"), 100, 1, QStringLiteral("P"), QStringLiteral("O"));
        selectComponents({1, 3, 11});
        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("W"), 1, 110);
        QVERIFY(result.computed());
        // The product and the dish each give its values per 100 g.
        QVERIFY(qAbs(result.rows[size_t(result.rowOf(3))].total - 2 * expectedEnergy) < 1e-9);
        QVERIFY(qAbs(result.rows[size_t(result.rowOf(11))].total - 2 * expectedSodium) < 1e-9);
        QCOMPARE(result.rows[size_t(result.rowOf(1))].total, 2 * waste);
        // The menu printouts count the same energy for the product row and the dish row.
        const SimpleAnalysisPrintoutRows::MenuRows menu =
            SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), MenuPeople(1.0), 0.0);
        QCOMPARE(menu.entries.size(), 2);
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry : menu.entries)
            QVERIFY2(qAbs(*entry.kcal - expectedEnergy) < 1e-9, qPrintable(entry.product));
    }

    // 200 g of banana with 35 % waste for one person, no losses: every amount per 100 g
    // counts 200 × 0,65 / 100 = 1,3 times its stored value, those corrected before alike;
    // the waste itself, the percentages of energy and a user's component in percent count
    // as stored (200 / 100 = 2 times).
    void wasteCorrectsEveryAmount()
    {
        struct Case {
            int component;
            double per100g;
            const char *cell;
        };
        const QList<Case> cases{
            // Corrected before as now.
            {2, 371, "482,30"}, {3, 95, "123,50"}, {5, 1, "1,30"}, {117, 20, "26,00"}, {20, 3, "3,90"},
            {115, 90, "117,00"}, {123, 4.5, "5,85"},
            // Corrected now: carbohydrates, zinc, retinol, beta-carotene, copper, manganese,
            // water, animal and vegetable protein, ash, fatty acids, amino acids,
            // cholesterol, iodine, n-3 and n-6.
            {9, 23, "29,90"}, {17, 0.2, "0,26"}, {21, 10, "13,00"}, {22, 50, "65,00"}, {18, 0.1, "0,13"},
            {19, 0.3, "0,39"}, {4, 74, "96,20"}, {6, 0.4, "0,52"}, {7, 0.6, "0,78"}, {10, 0.8, "1,04"},
            {32, 0.1, "0,13"}, {41, 0.2, "0,26"}, {48, 0.3, "0,39"}, {56, 10, "13,00"}, {63, 68, "88,40"},
            {79, 40, "52,00"}, {61, 10, "13,00"}, {119, 2, "2,60"}, {120, 0.1, "0,13"}, {121, 0.2, "0,26"},
            // A user's component in milligrams is an amount too; one in percent is not.
            {88, 10, "13,00"}, {87, 10, "20,00"},
            // The waste as stored: 35 % of 200 g.
            {1, 35, "70,00"},
        };
        TestDatabase t;
        QMap<int, double> values;
        QList<int> components;
        for (const Case &c : cases) {
            values.insert(c.component, c.per100g);
            components << c.component;
        }
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Banan"), values);
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Skrobia oporna', JEDNOSTKA = '%' WHERE NR = 87"));
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina', JEDNOSTKA = 'mg' WHERE NR = 88"));
        insertAnalysis(QStringLiteral("B"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("B"), 1, 1);
        // One person at every meal of a norm group: one person a day, as the whole menu counts.
        insertSlotsAllMeals(QStringLiteral("B"), {1}, 7, QStringLiteral("I"), 1);
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {});
        insertMenuRow(QStringLiteral("B"), QStringLiteral("Banan"), 200, 1, QStringLiteral("I"), QStringLiteral("S1"));
        selectComponents(components << 84);
        setLosses(false, {});
        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("B"), 1, 110);
        QVERIFY(result.computed());
        for (const Case &c : cases)
            QVERIFY2(valueCells(result, c.component).value(0) == QLatin1String(c.cell),
                     qPrintable(QStringLiteral("component %1: %2, not %3")
                                    .arg(c.component)
                                    .arg(valueCells(result, c.component).value(0), QLatin1String(c.cell))));
        // The percentage of energy from the corrected figures: 1,3 × 4 × 100 / 123,5.
        QCOMPARE(valueCells(result, 84).value(0), QStringLiteral("4,21"));
    }

    void allergensOfBothCatalogues()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Jajko"), {{3, 140}}, true);
        insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Jajko"), {{3, 150}}, false);
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Orzechy"), {{3, 600}}, false);
        insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Orzechy"), {{3, 600}}, true);
        insertAnalysis(QStringLiteral("A"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("A"), 1, 1);
        insertSlot(QStringLiteral("A"), 1, 1, 0, 7, QStringLiteral("I"), 1);
        // An own egg (not flagged, but named like a flagged institute product), own nuts
        // (flagged), an own roll flagged nowhere; milk only inside the dish.
        insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Bułka"), {{3, 250}}, false);
        insertMenuRow(QStringLiteral("A"), QStringLiteral("Jajko"), 50, 1, QStringLiteral("W"), QStringLiteral("S1"));
        insertMenuRow(QStringLiteral("A"), QStringLiteral("Orzechy"), 20, 1, QStringLiteral("W"), QStringLiteral("S2"));
        insertMenuRow(QStringLiteral("A"), QStringLiteral("Bułka"), 60, 1, QStringLiteral("W"), QStringLiteral("S2"));
        insertMenuRow(QStringLiteral("A"), QStringLiteral("Kaszka"), 100, 1, QStringLiteral("P"), QStringLiteral("O"));
        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("A"), 1, 110);
        QVERIFY(result.computed());
        QCOMPARE(result.allergens, (QStringList{QStringLiteral("Jajko"), QStringLiteral("Masło"), QStringLiteral("Mleko"),
                                                QStringLiteral("Orzechy")}));
    }

    // The printouts of a run take the names, product rows and recipes its analysis read,
    // and read the range's stored rows once for all of them; their rows are those of a
    // range read afresh.
    void printoutRowsOfARunReadTheStoredRowsOnce()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(result.computed());
        const SimpleAnalysisPrintoutRows::PrintoutRange range = *result.printoutRange();
        const SimpleAnalysisPrintoutRows::MenuRows menu =
            SimpleAnalysisPrintoutRows::menuEntries(t.db(), range, result.menuPeople, result.kcalLossFraction);
        QCOMPARE(menu.statementCount, 3);
        const SimpleAnalysisPrintoutRows::ProductRows products = SimpleAnalysisPrintoutRows::productRows(t.db(), range);
        QCOMPARE(products.statementCount, 0);

        const SimpleAnalysisPrintoutRows::PrintoutRange fresh(range.analysisNumber, range.range, range.weights,
                                                              range.energyAfterWaste);
        const SimpleAnalysisPrintoutRows::MenuRows read =
            SimpleAnalysisPrintoutRows::menuEntries(t.db(), fresh, result.menuPeople, result.kcalLossFraction);
        QCOMPARE(read.statementCount, 4);
        QCOMPARE(read.entries.size(), menu.entries.size());
        for (qsizetype i = 0; i < menu.entries.size(); ++i) {
            const SimpleAnalysisPrintoutRows::MenuEntry &a = menu.entries[i];
            const SimpleAnalysisPrintoutRows::MenuEntry &b = read.entries[i];
            QCOMPARE(a.product, b.product);
            QCOMPARE(a.mealCode, b.mealCode);
            QCOMPARE(a.day, b.day);
            QCOMPARE(a.dish, b.dish);
            QCOMPARE(a.quantity, b.quantity);
            QCOMPARE(a.kcal, b.kcal);
            QCOMPARE(a.ingredients, b.ingredients);
        }
        const QList<SimpleAnalysisPrintoutRows::DemandRow> freshProducts =
            SimpleAnalysisPrintoutRows::productRows(t.db(), fresh).rows;
        QCOMPARE(freshProducts.size(), products.rows.size());
        for (qsizetype i = 0; i < freshProducts.size(); ++i) {
            QCOMPARE(products.rows[i].product, freshProducts[i].product);
            QCOMPARE(products.rows[i].quantity, freshProducts[i].quantity);
        }
    }

    // A range that serves dishes at least as often as the recipe table has rows takes the
    // recipes from the whole table, a shorter one from its own dishes: the printouts'
    // rows are the same either way, a dish name with a trailing blank and a dish that the
    // dish table does not list included.
    void printoutRowsWhicheverWayTheRecipesAreRead()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        insertMenuRow(kFixtureNumber, QStringLiteral("Kaszka "), 100, 2, QStringLiteral("P"), QStringLiteral("K"));
        t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA) VALUES ('Zupa', 'Mleko', 50, 'I')"));
        insertMenuRow(kFixtureNumber, QStringLiteral("Zupa"), 200, 1, QStringLiteral("P"), QStringLiteral("O"));
        const auto printed = [&t] {
            const SimpleAnalysisPrintoutRows::PrintoutRange range(
                kFixtureNumber, *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu), WeightKind::Market, true);
            QStringList lines;
            for (const SimpleAnalysisPrintoutRows::MenuEntry &entry :
                 SimpleAnalysisPrintoutRows::menuEntries(t.db(), range, MenuPeople(1.0), 0.0).entries)
                lines << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(entry.day)
                             .arg(entry.product, entry.mealCode)
                             .arg(entry.kcal.value_or(-1.0))
                             .arg(entry.ingredients);
            for (const SimpleAnalysisPrintoutRows::DemandRow &row : SimpleAnalysisPrintoutRows::productRows(t.db(), range).rows)
                lines << QStringLiteral("%1 %2").arg(row.product).arg(row.quantity);
            return lines;
        };
        // Three dish rows and three recipe rows: the whole table.
        const QStringList whole = printed();
        QVERIFY(whole.contains(QStringLiteral("1 Zupa O 0 Mleko, ")));
        QVERIFY(whole.contains(QStringLiteral("2 Kaszka  K 174 Mleko, Masło, ")));
        // Another dish's recipe makes the table longer than the range's dish rows.
        insertDish(QStringLiteral("Kompot"), {{QStringLiteral("Mleko"), 10, QStringLiteral("I")},
                                              {QStringLiteral("Jabłko"), 90, QStringLiteral("I")}});
        QCOMPARE(printed(), whole);
    }

    // Rows saved after the run whose names, product rows or recipes it did not read are
    // still printed in name order with their energy.
    void printoutRowsOfNamesTheRunDidNotRead()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(result.computed());
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        insertDish(QStringLiteral("Zupa"), {{QStringLiteral("Chleb"), 50, QStringLiteral("I")}});
        insertMenuRow(kFixtureNumber, QStringLiteral("Zupa"), 200, 1, QStringLiteral("P"), QStringLiteral("K"));
        insertMenuRow(kFixtureNumber, QStringLiteral("Chleb"), 40, 1, QStringLiteral("I"), QStringLiteral("S2"));
        const SimpleAnalysisPrintoutRows::MenuRows menu = SimpleAnalysisPrintoutRows::menuEntries(
            t.db(), *result.printoutRange(), MenuPeople(1.0), 0.0);
        QStringList lines;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry : menu.entries)
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(entry.day)
                         .arg(entry.product)
                         .arg(entry.kcal.value_or(-1.0))
                         .arg(entry.ingredients)
                         .trimmed();
        // Chleb: 40 g of 250 kcal/100 g; Zupa: 200 g of half bread.
        QCOMPARE(lines, (QStringList{"1 Chleb 100", "1 Kaszka 435 Mleko, Masło,", "1 Mleko 120", "1 Zupa 250 Chleb,",
                                     "2 Masło 63", "2 Mleko 180"}));
    }

    // The menu printouts' kcal of a product and of a dish, with the energy's losses
    // deducted, do not depend on whether "Energia (kcal)" is among the chosen components.
    void menuKcalWhateverTheChosenComponents()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        QList<QList<SimpleAnalysisPrintoutRows::MenuEntry>> runs;
        for (const QList<int> &chosen : {QList<int>{3, 5}, QList<int>{5}}) {
            selectComponents(chosen);
            const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
            QVERIFY(result.computed());
            runs << SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), result.menuPeople,
                                                            result.kcalLossFraction)
                        .entries;
        }
        QCOMPARE(runs[0].size(), runs[1].size());
        for (int i = 0; i < runs[0].size(); ++i) {
            QCOMPARE(runs[1][i].product, runs[0][i].product);
            QVERIFY2(runs[1][i].kcal && runs[0][i].kcal, qPrintable(runs[0][i].product));
            QVERIFY(qAbs(*runs[1][i].kcal - *runs[0][i].kcal) < 1e-9);
        }
    }

    // An older database holds the meal shares, the people per norm group, the norms and the
    // grams of the menu in single precision (FLOAT, which holds 0,1 as 0,100000001, 2,675 as
    // 2,67499995 and 40,1 as 40,0999985); opened as the program opens one, it holds the
    // decimals they were stored as, and the analysis counts those. Day 1: 3 adults at II
    // śniadanie only (share 0,1), 0,3 people; 148,1478 g of bread (250 kcal/100 g) is 370,3695
    // kcal, 1 234,565 per person, and the energy norm 2,675; both round half up. Another
    // analysis: 40,1 g of oil at dinner for its 4 people is 10,025 g each, printed 10,03.
    void singlePrecisionColumnsReadAsStored_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("as the program creates them") << false;
        QTest::newRow("single precision") << true;
    }
    void singlePrecisionColumnsReadAsStored()
    {
        QFETCH(bool, single);
        TestDatabase t;
        if (single) {
            QList<std::pair<QString, QString>> columns;
            for (const char *column : {"WS1", "WS2", "WO", "WP", "WK"})
                columns << std::pair{QStringLiteral("ANALYSIS"), QString::fromLatin1(column)};
            columns << std::pair{QStringLiteral("ANPROD"), QStringLiteral("QUANTITY")}
                    << std::pair{QStringLiteral("ANNORMTEMP"), QStringLiteral("PEOPLECOUNT")}
                    << std::pair{QStringLiteral("NORMSZZ"), QStringLiteral("SK3")};
            makeColumnsSinglePrecision(t, columns);
        }
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Olej"), {{3, 900}});
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false,
                   {{3, single ? QString() : QStringLiteral("2,675")}});
        if (single)
            t.db().query().prepare(QStringLiteral("UPDATE NORMSZZ SET SK3 = :V")).bind(QStringLiteral("V"), 2.675).exec();
        selectComponents({3});
        setLosses(false, {});
        const QString number = QStringLiteral("FL/1");
        insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertPeople(number, 1, 0.3);
        insertSlot(number, 1, 2, 0, 7, QStringLiteral("I"), 3);
        insertMenuRow(number, QStringLiteral("Chleb"), 148.1478, 1, QStringLiteral("I"), QStringLiteral("S2"));
        const QString oil = QStringLiteral("FL/2");
        insertAnalysis(oil, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertSlot(oil, 1, 3, 0, 7, QStringLiteral("I"), 4);
        insertMenuRow(oil, QStringLiteral("Olej"), 40.1, 1, QStringLiteral("I"), QStringLiteral("O"));
        openAsTheProgramDoes(t);

        const SimpleAnalysisResult result = runAnalysis(number, 1, 10);
        QVERIFY(result.computed());
        QVERIFY(result.normProblems.isEmpty());
        QCOMPARE(valueCells(result, 3).at(1), QStringLiteral("2,68"));
        QCOMPARE(valueCells(result, 3).at(0), QStringLiteral("1234,57"));

        const SimpleAnalysisResult oilResult = runAnalysis(oil, 1, 10);
        QVERIFY(oilResult.computed());
        const QList<SimpleAnalysisPrintoutRows::MenuEntry> entries =
            SimpleAnalysisPrintoutRows::menuEntries(t.db(), *oilResult.printoutRange(), oilResult.menuPeople,
                                                    oilResult.kcalLossFraction)
                .entries;
        QCOMPARE(int(entries.size()), 1);
        QVERIFY(entries[0].quantity);
        QCOMPARE(Numbers::formatDecimal2(*entries[0].quantity), QStringLiteral("10,03"));
    }

    void sickPeople()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertAnalysis(QStringLiteral("CH"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0, QStringLiteral("Dla osób chorych"));
        insertPeople(QStringLiteral("CH"), 1, 2);
        insertMenuRow(QStringLiteral("CH"), QStringLiteral("Mleko"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        // The 2 people at every meal: 2 people a day.
        insertSlotsAllMeals(QStringLiteral("CH"), {1}, 3, QStringLiteral("W"), 2);
        // The levels as the norm editor stores them: "Zalecane", "Średnie", "Wystarczające".
        insertNorm(QStringLiteral("NORMSCHZW"), 3, QStringLiteral("chorzy"), false, {{3, QStringLiteral("1200")}});
        insertNorm(QStringLiteral("NORMSCHBW"), 3, QStringLiteral("chorzy"), false, {{3, QStringLiteral("1000")}});
        insertNorm(QStringLiteral("NORMSCHAW"), 3, QStringLiteral("chorzy"), false, {{3, QStringLiteral("900")}});
        // An institute group with the same IDENT, which nobody in this analysis uses.
        insertNorm(QStringLiteral("NORMSCHZ"), 3, QStringLiteral("inna"), false, {{3, QStringLiteral("5000")}});
        selectComponents({3});
        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("CH"), 2, 110);
        QVERIFY(result.computed());
        // 1000 g milk, 2 people, 10 % losses: 270 kcal; RDA, EAR and AI from their own levels.
        QCOMPARE(valueCells(result, 3),
                 cells({"270,00", "1200,00", "22,00", "1000,00", "27,00", "900,00", "30,00", "", "", "", ""}));
    }

    // Each group's own "Odliczać" decides for its own people. One child (20 % of energy
    // lost) and three others (10 %) eat 1000 g milk, 600 kcal, 150 kcal each before losses.
    void eachGroupDeductsByItsOwnBox_data()
    {
        QTest::addColumn<bool>("children");
        QTest::addColumn<bool>("others");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("content");
        QTest::newRow("both boxes") << true << true << 0.125 << 131.25;     // (1·20 + 3·10) / 4
        QTest::newRow("children only") << true << false << 0.05 << 142.5;   // 1·20 / 4
        QTest::newRow("others only") << false << true << 0.075 << 138.75;   // 3·10 / 4
        QTest::newRow("neither") << false << false << 0.0 << 150.0;
    }
    void eachGroupDeductsByItsOwnBox()
    {
        QFETCH(bool, children);
        QFETCH(bool, others);
        QFETCH(double, fraction);
        QFETCH(double, content);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertAnalysis(QStringLiteral("ST"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
        insertPeople(QStringLiteral("ST"), 1, 4);
        insertSlotsAllMeals(QStringLiteral("ST"), {1}, 7, QStringLiteral("I"), 3, 0);
        insertSlotsAllMeals(QStringLiteral("ST"), {1}, 8, QStringLiteral("I"), 1, 1);
        // Both groups with RDA and EAR rows, so each counts at both levels.
        insertNorm(QStringLiteral("NORMSZZ"), 8, QStringLiteral("1-3 lat"), true, {{3, QStringLiteral("1000")}});
        insertNorm(QStringLiteral("NORMSZB"), 8, QStringLiteral("1-3 lat"), true, {{3, QStringLiteral("800")}});
        insertMenuRow(QStringLiteral("ST"), QStringLiteral("Mleko"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        selectComponents({3});
        setLosses(false, {{3, {20, 10}}});
        for (auto [ident, deduct] : {std::pair{1, children}, std::pair{2, others}})
            t.db().query()
                .prepare(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = :A WHERE IDENT = :I"))
                .bind(QStringLiteral("A"), deduct ? 1 : 0)
                .bind(QStringLiteral("I"), ident)
                .exec();

        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("ST"), 1, 110);
        QVERIFY(result.computed());
        // A child to three others, however often the norm rows count them.
        QVERIFY(result.childrenPeople > 0);
        QCOMPARE(result.adultPeople, 3 * result.childrenPeople);
        const SimpleAnalysisRow &kcal = result.rows[size_t(result.rowOf(3))];
        QVERIFY(qAbs(kcal.lossFraction - fraction) < 1e-12);
        QVERIFY(qAbs(result.kcalLossFraction - fraction) < 1e-12);
        QVERIFY(kcal.content);
        QVERIFY(qAbs(*kcal.content - content) < 1e-9);
    }

    // The components shown are those flagged in the row "Liczyc", whatever other rows
    // SKLADN holds and in whatever order they were stored.
    void componentsOfTheCountedRowOnly()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        t.exec(QStringLiteral("DELETE FROM SKLADN"));
        t.exec(QStringLiteral("INSERT INTO SKLADN (WARTOSC, SK5) VALUES ('Inne', 1)"));
        t.exec(QStringLiteral("INSERT INTO SKLADN (WARTOSC, SK3) VALUES ('Liczyc', 1)"));
        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QCOMPARE(result.rows.size(), size_t(1));
        QCOMPARE(result.rows.front().component, 3);
    }

    // A component the user names is titled by its row of SKLADN01; one without a row has
    // no caption and an empty unit.
    void userNamedComponentsTitledByTheirRows()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina', JEDNOSTKA = 'mg' WHERE NR = 87"));
        t.exec(QStringLiteral("DELETE FROM SKLADN01 WHERE NR = 113"));
        selectComponents({3, 87, 113});
        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(result.computed());
        QVERIFY(result.rowOf(87) >= 0 && result.rowOf(113) >= 0);
        const SimpleAnalysisRow &named = result.rows[size_t(result.rowOf(87))];
        QCOMPARE(named.caption, QStringLiteral("Kofeina"));
        QCOMPARE(named.unit, QStringLiteral("[mg]"));
        const SimpleAnalysisRow &unnamed = result.rows[size_t(result.rowOf(113))];
        QCOMPARE(unnamed.caption, QString());
        QCOMPARE(unnamed.unit, QStringLiteral("[]"));
    }

    void prophylacticMeal()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        setProphylacticNorm(QStringLiteral("800"), QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("20-40"),
                            QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("55"));
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}, {5, 8}, {8, 2}, {9, 50}});
        insertAnalysis(QStringLiteral("PR"), {1, 0, 0, 0, 0}, 0.75, QStringLiteral("Posiłek profilaktyczny"));
        insertPeople(QStringLiteral("PR"), 1, 25);
        insertPeople(QStringLiteral("PR"), 2, 25);
        for (int day : {1, 2})
            insertSlot(QStringLiteral("PR"), day, 1, 0, 0, QStringLiteral("I"), 25);
        insertMenuRow(QStringLiteral("PR"), QStringLiteral("Chleb"), 5000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        insertMenuRow(QStringLiteral("PR"), QStringLiteral("Chleb"), 2500, 2, QStringLiteral("I"), QStringLiteral("S1"));
        selectComponents({});

        // Day 1: 25 people, 200 g of bread each, no losses for this kind.
        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("PR"), 3, 10);
        QVERIFY(result.computed());
        QCOMPARE(int(result.rows.size()), 7);
        QCOMPARE(result.cellTexts(0), (QStringList{QStringLiteral("Energia"), QStringLiteral("[kcal]"),
                                                   QStringLiteral("500,00"), QStringLiteral("600,00"),
                                                   QStringLiteral("83,00")}));
        QCOMPARE(result.cellTexts(1).mid(2), cells({"100,00", "75,00", "133,00"}, 3)); // carbohydrates, component 9
        QCOMPARE(result.cellTexts(2).mid(2), cells({"4,00", "22,50", "17,00"}, 3));
        QCOMPARE(result.cellTexts(3).mid(2), cells({"16,00", "22,50", "71,00"}, 3));   // protein, component 5
        QCOMPARE(result.cellTexts(4).mid(2), cells({"12,80", "15,00", "85,00"}, 3));   // percentages unscaled
        QCOMPARE(result.cellTexts(5).mid(2), cells({"7,20", "30,00", "24,00"}, 3));
        QCOMPARE(result.cellTexts(6).mid(2), cells({"80,00", "55,00", "145,00"}, 3));

        // A norm of 0 shows "0" as its realisation.
        setProphylacticNorm(QStringLiteral("800"), QStringLiteral(""), QStringLiteral("30"), QStringLiteral("20-40"),
                            QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("55"));
        const SimpleAnalysisResult zero = runAnalysis(QStringLiteral("PR"), 3, 110);
        QVERIFY(zero.computed());
        QCOMPARE(zero.people, 50.0);
        QCOMPARE(zero.cellTexts(1).mid(2), cells({"75,00", "0,00", "0"}, 3));
        // The menu of the whole range: each day's bread for that day's 25 people,
        // 5000 g / 25 and 2500 g / 25.
        QList<double> grams;
        for (const SimpleAnalysisPrintoutRows::MenuEntry &entry :
             SimpleAnalysisPrintoutRows::menuEntries(t.db(), *zero.printoutRange(), zero.menuPeople, 0.0).entries)
            grams << entry.quantity.value_or(-1);
        QCOMPARE(grams, (QList<double>{200, 100}));
    }

    void stops_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("changes"); // SQL run on the hand-worked menu first
        QTest::addColumn<int>("stop");
        // Slots whose people add up to nothing: the range divides by their people.
        const QStringList withoutPeople{QStringLiteral("UPDATE ANNORM SET PEOPLECOUNT = 0")};
        // Day 2's people only at the second breakfast, a meal of share 0.
        const QStringList dayTwoAtShareZero{QStringLiteral("DELETE FROM ANNORM WHERE DZIEN = 1 AND POSILEK <> 1"),
                                            QStringLiteral("UPDATE ANALYSIS SET WS1 = 0.35, WS2 = 0")};
        QTest::newRow("day without norm groups") << 30 << QStringList{} << int(SimpleAnalysisStop::NoNormGroupsInRange);
        QTest::newRow("whole menu never lacks norm groups") << 110 << withoutPeople << int(SimpleAnalysisStop::NoPeople);
        QTest::newRow("meal with people but no products") << 25 << QStringList{} << int(SimpleAnalysisStop::NoProducts);
        QTest::newRow("whole menu") << 110 << QStringList{} << int(SimpleAnalysisStop::None);
        QTest::newRow("day of people only at a meal of share 0")
            << 20 << dayTwoAtShareZero << int(SimpleAnalysisStop::ZeroShareMeals);
        // That meal divides by its own people; the whole menu by day 1's.
        QTest::newRow("that meal alone") << 22 << dayTwoAtShareZero << int(SimpleAnalysisStop::NoProducts);
        QTest::newRow("whole menu with that day") << 110 << dayTwoAtShareZero << int(SimpleAnalysisStop::None);
    }
    void stops()
    {
        QFETCH(int, code);
        QFETCH(QStringList, changes);
        QFETCH(int, stop);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        for (const QString &change : changes)
            t.exec(change);
        const SimpleAnalysisResult result = runAnalysis(kFixtureNumber, 1, code);
        QCOMPARE(int(result.stop), stop);
        // Component rows exist exactly when the run got past the people per norm group.
        QCOMPARE(result.rows.empty(), result.stop == SimpleAnalysisStop::NoNormGroupsInRange);
    }

    void analysisNumberWithApostrophe()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu(QStringLiteral("O'Neil 1"));
        insertHandWorkedMenu(QStringLiteral("O"));
        const SimpleAnalysisResult result = runAnalysis(QStringLiteral("O'Neil 1"), 1, 13);
        QVERIFY(result.computed());
        QCOMPARE(valueCells(result, 3).mid(0, 3), cells({"195,75", "600,00", "32,00"}, 3));
        QCOMPARE(t.scalar(QStringLiteral("SELECT MAX(AN_ID) FROM ANNORMTEMP")).toString(), QStringLiteral("O'Neil 1"));
    }

    void statementsDoNotGrowWithTheMenu()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        // Norms of both bases in both menus: the tables of a base no group uses are not read.
        insertSlotsAllMeals(kFixtureNumber, {2}, 7, QStringLiteral("W"), 3, 1);
        insertNorm(QStringLiteral("NORMSZZW"), 7, QStringLiteral("własna"), false, {{3, QStringLiteral("1900")}});
        const auto menuStatements = [&t](const SimpleAnalysisResult &result) {
            return SimpleAnalysisPrintoutRows::menuEntries(t.db(), *result.printoutRange(), result.menuPeople,
                                                           result.kcalLossFraction)
                .statementCount;
        };
        const SimpleAnalysisResult smallRun = runAnalysis(kFixtureNumber, 1, 110);
        const int small = smallRun.statementCount;
        const int smallMenu = menuStatements(smallRun);
        for (int day = 3; day <= 10; ++day) {
            insertPeople(kFixtureNumber, day, 2);
            insertSlotsAllMeals(kFixtureNumber, {day}, 7, QStringLiteral("I"), 2);
            insertSlotsAllMeals(kFixtureNumber, {day}, 7, QStringLiteral("W"), 3, 1);
            for (const QString &meal : {QStringLiteral("S1"), QStringLiteral("O"), QStringLiteral("K")}) {
                insertMenuRow(kFixtureNumber, QStringLiteral("Kaszka"), 200, day, QStringLiteral("P"), meal);
                insertMenuRow(kFixtureNumber, QStringLiteral("Mleko"), 150, day, QStringLiteral("I"), meal);
            }
        }
        const SimpleAnalysisResult large = runAnalysis(kFixtureNumber, 1, 110);
        QVERIFY(large.computed());
        QCOMPARE(large.statementCount, small);
        // The menu printouts' rows too.
        QCOMPARE(menuStatements(large), smallMenu);
        QCOMPARE(runAnalysis(kFixtureNumber, 1, 30).statementCount, runAnalysis(kFixtureNumber, 1, 20).statementCount);
    }
};

QTEST_MAIN(TestSimpleAnalysis)
#include "tst_simpleanalysis.moc"
