// The nutrition of one portion of a recipe card, worked out by hand for a small catalogue.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "engine/WithoutNormsEngine.h"

#include "recipes/RecipeCardWindow.h"
#include "recipes/RecipeNutrition.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

Q_DECLARE_METATYPE(QList<RecipeProductRow>)
Q_DECLARE_METATYPE(RecipeConsumer)

namespace {

// Energy (kcal, row 1) and protein (row 4) per 100 g, with the waste in percent.
void insertProduct(TestDatabase &t, const QString &table, const QString &name, double waste, double energy,
                   double protein)
{
    SqlQuery insert = t.db().query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK1, SK3, SK5) VALUES (1, 'K', :N, :W, :E, :P)")
                       .arg(table))
        .bind(QStringLiteral("N"), name)
        .bind(QStringLiteral("W"), waste)
        .bind(QStringLiteral("E"), energy)
        .bind(QStringLiteral("P"), protein)
        .exec();
}

// An institute carrot and an own carrot of the same name, an own sauce, an institute groat,
// a salad dish of 50 g carrot and 25 g sauce per 100 g, and a porridge of 50 g groats per
// 100 g whose ingredient names the own catalogue. Losses of energy: 20 % for small
// children, 10 % for the others, both groups' boxes "Odliczać" ticked.
void fillCatalogue(TestDatabase &t)
{
    insertProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Marchew"), 20, 200, 10);
    insertProduct(t, QStringLiteral("WOPJAD01"), QStringLiteral("Marchew"), 0, 180, 10);
    insertProduct(t, QStringLiteral("RYNKW"), QStringLiteral("Marchew"), 50, 100, 4);
    insertProduct(t, QStringLiteral("RYNKW"), QStringLiteral("Sos"), 0, 300, 2);
    insertProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Dziwny"), 0, -50, 5);
    insertProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Odpadek"), 100, 500, 5);
    t.exec(QStringLiteral("INSERT INTO POTRAWY (ID_POTRAWY, KOD, NAZ_PROD, WAGAO) VALUES (1, 'P1', 'Surówka', 200)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) VALUES ('Surówka', 'Marchew', 50, 'I', 100)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) VALUES ('Surówka', 'Sos', 25, 'W', 50)"));
    insertProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Kasza"), 0, 350, 10);
    t.exec(QStringLiteral("INSERT INTO POTRAWY (ID_POTRAWY, KOD, NAZ_PROD, WAGAO) VALUES (2, 'P2', 'Owsianka', 200)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) VALUES ('Owsianka', 'Kasza', 50, 'W', 100)"));
    t.exec(QStringLiteral("UPDATE REDUKCJE SET SK3 = 20, ODLICZANIE = 1 WHERE IDENT = 1"));
    t.exec(QStringLiteral("UPDATE REDUKCJE SET SK3 = 10, ODLICZANIE = 1 WHERE IDENT = 2"));
}

RecipeProductRow product(const char *name, const char *grams, const char *source)
{
    return RecipeProductRow{QString::fromUtf8(name), QString::fromUtf8(grams), QString::fromUtf8(source)};
}

} // namespace

class TestRecipeNutrition : public QObject {
    Q_OBJECT
private slots:
    void perPortion_data()
    {
        QTest::addColumn<QList<RecipeProductRow>>("rows");
        QTest::addColumn<bool>("market");
        QTest::addColumn<RecipeConsumer>("consumer");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("protein");

        const auto others = RecipeConsumer::Others;
        // 100 g x 200 kcal x (100 - 20) % = 160 kcal, less 10 %.
        QTest::newRow("institute product") << QList{product("Marchew", "100", "I")} << true << others << "144,00"
                                           << "8,00";
        QTest::newRow("small children lose more") << QList{product("Marchew", "100", "I")} << true
                                                  << RecipeConsumer::Children << "128,00" << "8,00";
        QTest::newRow("no consumer counts as the others") << QList{product("Marchew", "100", "I")} << true
                                                          << RecipeConsumer::None << "144,00" << "8,00";
        QTest::newRow("own product beside an institute namesake")
            << QList{product("Marchew", "100", "W")} << true << others << "45,00" << "2,00";
        QTest::newRow("edible weights") << QList{product("Marchew", "50,5", "I")} << false << others << "81,81"
                                        << "5,05";
        // 200 g of salad: 100 g carrot (160 kcal) and 50 g sauce (150 kcal).
        QTest::newRow("dish row counts as its ingredients")
            << QList{product("Surówka", "200", "P")} << true << others << "279,00" << "9,00";
        QTest::newRow("weight 0 and rows without a name add nothing")
            << QList{product("Marchew", "0", "I"), product("", "", ""), product("Sos", "10", "W")} << true << others
            << "27,00" << "0,20";
        QTest::newRow("negative values and total waste add nothing")
            << QList{product("Dziwny", "100", "I"), product("Odpadek", "100", "I")} << true << others << "0,00"
            << "5,00";
        QTest::newRow("unknown product adds nothing") << QList{product("Nieznany", "100", "I")} << true << others
                                                      << "0,00" << "0,00";
    }

    void perPortion()
    {
        QFETCH(QList<RecipeProductRow>, rows);
        QFETCH(bool, market);
        QFETCH(RecipeConsumer, consumer);
        QFETCH(QString, energy);
        QFETCH(QString, protein);
        TestDatabase t;
        fillCatalogue(t);
        const RecipeNutrition::Result result = RecipeNutrition::compute(t.db(), rows, market, consumer);
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        QCOMPARE(RecipeNutrition::format(result.values[0]), energy);
        QCOMPARE(RecipeNutrition::format(result.values[3]), protein);
        QCOMPARE(RecipeNutrition::format(result.values[1]), QStringLiteral("0,00"));
    }

    // A row is read only in the catalogue its code names: a row whose catalogue lacks its
    // name adds nothing and is named, though the other catalogue holds that name (an own
    // product gone by a rename or an import must not count the institute's namesake).
    void rowIsReadOnlyInItsCatalogue_data()
    {
        QTest::addColumn<QList<RecipeProductRow>>("rows");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("protein");
        QTest::addColumn<QStringList>("unnamed");

        // 100 g institute carrot: 200 kcal x 80 % = 160 kcal less 10 % = 144, protein 10 x 80 % = 8;
        // the groats are the institute's only: the own row adds nothing (before: 144 + 315 = 459).
        QTest::newRow("own code, institute namesake")
            << QList{product("Marchew", "100", "I"), product("Kasza", "100", "W")} << "144,00" << "8,00"
            << QStringList{QStringLiteral("Kasza")};
        // The sauce is own only (before: 10 g x 300 kcal less 10 % = 27).
        QTest::newRow("institute code, own namesake")
            << QList{product("Sos", "10", "I")} << "0,00" << "0,00" << QStringList{QStringLiteral("Sos")};
        // The porridge's groats are named own but the institute holds them (before: 315).
        QTest::newRow("dish ingredient, namesake in the other catalogue")
            << QList{product("Owsianka", "200", "P")} << "0,00" << "0,00" << QStringList{QStringLiteral("Kasza")};
        // A name typed into the grid without a code names no catalogue: institute first, then own.
        QTest::newRow("row without a code") << QList{product("Sos", "10", "")} << "27,00" << "0,20" << QStringList{};
    }
    void rowIsReadOnlyInItsCatalogue()
    {
        QFETCH(QList<RecipeProductRow>, rows);
        QFETCH(QString, energy);
        QFETCH(QString, protein);
        QFETCH(QStringList, unnamed);
        TestDatabase t;
        fillCatalogue(t);
        const RecipeNutrition::Result result =
            RecipeNutrition::compute(t.db(), rows, true, RecipeConsumer::Others);
        QVERIFY2(result.problem.isEmpty(), qPrintable(result.problem));
        QCOMPARE(RecipeNutrition::format(result.values[0]), energy);
        QCOMPARE(RecipeNutrition::format(result.values[3]), protein);
        QCOMPARE(result.unnamed.products, unnamed);
        QVERIFY(result.unnamed.dishes.isEmpty());
    }

    // Rows naming nothing in the catalogues (a product neither catalogue holds, a dish the
    // catalogue does not hold, a dish's ingredient neither holds) are named as the page of
    // the nutrition opens, and add nothing: 200 g of salad give 279 kcal (perPortion).
    void rowsNamingNothingAreNamed()
    {
        TestDatabase t;
        fillCatalogue(t);
        t.exec(QStringLiteral("INSERT INTO POTRAWY (ID_POTRAWY, KOD, NAZ_PROD, WAGAO) VALUES (3, 'P3', 'Zupa', 200)"));
        t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) VALUES ('Zupa', 'Groch', 50, 'I', 100)"));
        MessageRecorder messages;
        RecipeCardWindow window(t.db());
        window.findChild<QComboBox *>(QStringLiteral("CBIdKonsumenta"))->setCurrentIndex(int(RecipeConsumer::Others));
        for (const RecipeProductRow &row : {product("Kasza jęczmienan", "100", "W"), product("Zupa", "100", "P"),
                                            product("Krupnik", "100", "P"), product("Surówka", "200", "P")})
            RecipeCardWindow::appendProductRow(window.productGrid(), row);
        auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PCReceptury"));
        pages->setCurrentIndex(pages->count() - 1);

        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(messages.lastText(),
                 QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach rynkowych, więc receptura ich "
                                "nie liczy:\nKasza jęczmienan\nGroch\n\n"
                                "Tych potraw nie ma w katalogu potraw, więc receptura ich nie liczy:\nKrupnik"));
        QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("GSkladniki"))->item(0, 2)->text(),
                 QStringLiteral("279,00"));
    }

    // The card deducts its group's losses when that group's box "Odliczać" is ticked; the
    // other group's box does not matter. 100 g institute carrot: 160 kcal before losses.
    void lossesFollowTheGroupsOwnBox_data()
    {
        QTest::addColumn<RecipeConsumer>("consumer");
        QTest::addColumn<bool>("childrenBox");
        QTest::addColumn<bool>("othersBox");
        QTest::addColumn<QString>("energy");
        const auto children = RecipeConsumer::Children;
        const auto others = RecipeConsumer::Others;
        QTest::newRow("others, their box ticked") << others << false << true << "144,00";
        QTest::newRow("others, only the children's box") << others << true << false << "160,00";
        QTest::newRow("children, their box ticked") << children << true << false << "128,00";
        QTest::newRow("children, only the others' box") << children << false << true << "160,00";
        QTest::newRow("no box ticked") << others << false << false << "160,00";
    }
    void lossesFollowTheGroupsOwnBox()
    {
        QFETCH(RecipeConsumer, consumer);
        QFETCH(bool, childrenBox);
        QFETCH(bool, othersBox);
        QFETCH(QString, energy);
        TestDatabase t;
        fillCatalogue(t);
        t.exec(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = %1 WHERE IDENT = 1").arg(childrenBox ? 1 : 0));
        t.exec(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = %1 WHERE IDENT = 2").arg(othersBox ? 1 : 0));
        const RecipeNutrition::Result result =
            RecipeNutrition::compute(t.db(), {product("Marchew", "100", "I")}, true, consumer);
        QCOMPARE(RecipeNutrition::format(result.values[0]), energy);
        QCOMPARE(RecipeNutrition::format(result.values[3]), QStringLiteral("8,00"));
    }

    // The card shows every digit of a figure and takes off any waste, as the analyses do.
    // No losses are deducted (no box "Odliczać" ticked).
    void cardFigures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("grams");
        QTest::addColumn<int>("row"); // of the nutrition grid
        QTest::addColumn<QString>("text");
        // 150 g of beef liver with 10 823,04 µg of vitamin A per 100 g: 1,5 × 10 823,04.
        QTest::newRow("vitamin A of beef liver") << "Wątroba wołowa" << "150" << 8 << "16234,56";
        // 100 g of 50 kcal per 100 g: 50 × 0,996, × 0,995 and × 0,994.
        QTest::newRow("0,4 % waste") << "Ser 0,4" << "100" << 0 << "49,80";
        QTest::newRow("0,5 % waste") << "Ser 0,5" << "100" << 0 << "49,75";
        QTest::newRow("0,6 % waste") << "Ser 0,6" << "100" << 0 << "49,70";
    }
    void cardFigures()
    {
        QFETCH(QString, name);
        QFETCH(QString, grams);
        QFETCH(int, row);
        QFETCH(QString, text);
        TestDatabase t;
        t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK20) VALUES (1, 'K', 'Wątroba wołowa', 0, 10823.04)"));
        for (const char *waste : {"0.4", "0.5", "0.6"})
            t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK3) VALUES (1, 'K', 'Ser %1', %2, 50)")
                       .arg(QString::fromLatin1(waste).replace(QLatin1Char('.'), QLatin1Char(',')),
                            QString::fromLatin1(waste)));
        MessageRecorder messages;
        RecipeCardWindow window(t.db());
        window.findChild<QComboBox *>(QStringLiteral("CBIdKonsumenta"))->setCurrentIndex(int(RecipeConsumer::Others));
        RecipeCardWindow::appendProductRow(window.productGrid(), RecipeProductRow{name, grams, QStringLiteral("I")});
        auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PCReceptury"));
        pages->setCurrentIndex(pages->count() - 1);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(window.findChild<QTableWidget *>(QStringLiteral("GSkladniki"))->item(row, 2)->text(), text);
    }

    // A figure at an exact half rounds up on the card as in an analysis of the same grams for
    // one person, also where an older database held the products' values in single precision
    // (FLOAT, which holds 1,9 as 1,89999998) and is opened as the program opens one: 15 g ×
    // 0,3 g protein per 100 g = 0,045, 15 g × 1,9 g fat = 0,285, 1 g × 2,5 g carbohydrates =
    // 0,025. Summed in single precision the card showed 0,04, 0,28 and 0,02.
    void halvesRoundUpAsInTheAnalysis_data()
    {
        QTest::addColumn<QString>("columnType");
        QTest::newRow("double precision") << "DOUBLE PRECISION";
        QTest::newRow("single precision") << "FLOAT";
    }
    void halvesRoundUpAsInTheAnalysis()
    {
        QFETCH(QString, columnType);
        TestDatabase t;
        // Protein, fat and carbohydrates: rows 3, 5 and 6 of the card.
        QList<int> components;
        for (const char *column : {"SK5", "SK8", "SK123"}) {
            components << ComponentModel::numberOfColumn(QLatin1String(column));
            for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"}) {
                t.exec(QStringLiteral("ALTER TABLE %1 DROP %2").arg(QLatin1String(table), QLatin1String(column)));
                t.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(QLatin1String(table), QLatin1String(column), columnType));
            }
        }
        t.db().commitTransaction();
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Groszek"), {{components[0], 0.3}});
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Pestki"), {{components[1], 1.9}});
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Cukier"), {{components[2], 2.5}});
        openAsTheProgramDoes(t);
        const QList<RecipeProductRow> rows{product("Groszek", "15", "I"), product("Pestki", "15", "I"),
                                           product("Cukier", "1", "I")};
        const QStringList expected{QStringLiteral("0,05"), QStringLiteral("0,29"), QStringLiteral("0,03")};

        // The analysis: one person on the one day of the menu.
        const QString number = QStringLiteral("BZ/1");
        Fixture::insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0, QStringLiteral("Analiza bez norm"));
        t.exec(QStringLiteral("UPDATE ANALYSIS SET FROMD = '2025/03/03', TOD = '2025/03/03' WHERE AN_NUMBER = 'BZ/1'"));
        Fixture::insertPeople(number, 1, 1);
        for (const RecipeProductRow &row : rows)
            Fixture::insertMenuRow(number, row.name, row.weight.toDouble(), 1, row.source, QStringLiteral("S1"));
        Fixture::selectComponents(components);
        const WithoutNormsResult analysis = WithoutNormsEngine().compute(t.db(), {number, RangeCodes::kWholeMenu});
        QVERIFY(analysis.computed());
        QStringList perPerson;
        for (int r = 0; r < int(analysis.rows.size()); ++r)
            perPerson << analysis.cellTexts(r).at(3);
        QCOMPARE(perPerson, expected);

        MessageRecorder messages;
        RecipeCardWindow window(t.db());
        for (const RecipeProductRow &row : rows)
            RecipeCardWindow::appendProductRow(window.productGrid(), row);
        auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PCReceptury"));
        pages->setCurrentIndex(pages->count() - 1);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        const QTableWidget *grid = window.findChild<QTableWidget *>(QStringLiteral("GSkladniki"));
        QCOMPARE((QStringList{grid->item(3, 2)->text(), grid->item(5, 2)->text(), grid->item(6, 2)->text()}), expected);
    }

    // A figure beyond what a double holds is no number: the card says it cannot be computed,
    // never "0,00" nor "inf". 100 g of a product stored with 1e308 kcal per 100 g, twice.
    void figureBeyondADoubleCannotBeComputed()
    {
        TestDatabase t;
        t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK3, SK5) VALUES (1, 'K', 'Olbrzym', 0, 1e308, 1)"));
        MessageRecorder messages;
        RecipeCardWindow window(t.db());
        for (int i = 0; i < 2; ++i)
            RecipeCardWindow::appendProductRow(window.productGrid(), product("Olbrzym", "100", "I"));
        auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PCReceptury"));
        pages->setCurrentIndex(pages->count() - 1);
        const QTableWidget *grid = window.findChild<QTableWidget *>(QStringLiteral("GSkladniki"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("nie można obliczyć"));
        QCOMPARE(grid->item(3, 2)->text(), QStringLiteral("2,00"));
    }

    void gramsThatCannotBeUsedStopIt()
    {
        TestDatabase t;
        fillCatalogue(t);
        const QList<RecipeProductRow> rows{product("Marchew", "100", "I"), product("Sos", "", "W")};
        RecipeNutrition::Result result = RecipeNutrition::compute(t.db(), rows, true, RecipeConsumer::Others);
        QCOMPARE(result.problem, QStringLiteral("Brak ilości produktów: „Sos”."));
        QCOMPARE(result.values[0], 0.0);
        result = RecipeNutrition::compute(t.db(), {product("Sos", "1x", "W")}, true, RecipeConsumer::Others);
        QCOMPARE(result.problem, QStringLiteral("Niepoprawna ilość produktu „Sos”: „1x”."));
    }
};

QTEST_MAIN(TestRecipeNutrition)
#include "tst_recipenutrition.moc"
