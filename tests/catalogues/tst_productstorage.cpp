/*
 * Storage tests for the own and institute product catalogues and for dishes, run against a
 * TestDatabase. insertDocuments builds one set of saved documents (two analyses, a dish and a
 * recipe card) that all name the same own product, its institute namesake and a dish.
 * documentEnergies and namingRows read that set back, so a test can compare what the documents
 * count, and which rows name what, before and after a storage call. The tests cover renames
 * carried into documents and renames blocked by another connection's uncommitted change. They also
 * cover changes to items deleted meanwhile, table choice, group and name search, key lookup,
 * edible-row matching and value range checks.
 */
#include "ProductFixtures.h"
#include "SimpleAnalysisFixture.h"

#include "catalogues/DishStorage.h"
#include "catalogues/ProductStorage.h"
#include "engine/RangeProducts.h"
#include "recipes/RecipeNutrition.h"
#include "recipes/RecipeStorage.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

namespace {

// The own product and its institute namesake share this name, so in document rows only the source
// letter, W or I, tells them apart.
const QString kOldProduct = QStringLiteral("Kasza jęczmienan");
const QString kOldDish = QStringLiteral("Krupnik");

// Saved documents that use an own product of 350 kcal per 100 g, its institute namesake
// of 300 kcal and a dish of both, beside a second own product and a second dish:
//   AN/1 (with norms)    day 1: Kasza jęczmienan 100 g (W), 50 g (I), Krupnik 200 g (P)
//   AN/2 (without norms) day 1: Kasza jęczmienan 40 g (W), Krupnik 100 g (P)
//   Krupnik, portion 500 g: Kasza jęczmienan 100 g (W) and 50 g (I): 20 g and 10 g per 100 g,
//     so 0.2 x 3.5 + 0.1 x 3 = 1 kcal per gram
//   card R/1: Kasza jęczmienan 80 g (W), 10 g (I), Krupnik 100 g (P)
void insertDocuments(TestDatabase &t)
{
    // Each own product gets a market row in RYNKW and an edible row in JADW with the same running
    // number, code and name. Only sk3, the energy, is set.
    for (const char *table : {"RYNKW", "JADW"}) {
        insertProductRow(t, QString::fromLatin1(table), 1, QStringLiteral("1.1"), kOldProduct, {{"sk3", 350}});
        insertProductRow(t, QString::fromLatin1(table), 2, QStringLiteral("1.2"), QStringLiteral("Kasza gryczana"),
                         {{"sk3", 340}});
    }
    // The institute namesake lives in the institute's tables under the same name, with 300 kcal.
    for (const char *table : {"WOPRYN01", "WOPJAD01"})
        insertProductRow(t, QString::fromLatin1(table), 1, QStringLiteral("1.1"), kOldProduct, {{"sk3", 300}});
    DishStorage dishes(t.db());
    // K1 holds the own product and its institute namesake; the two ingredient rows differ in
    // weight and base letter.
    dishes.writeDish(DishEditMode::Add, Dish{0, QStringLiteral("K1"), kOldDish, 500},
                     {{kOldProduct, 100, 0, QStringLiteral("W")}, {kOldProduct, 50, 0, QStringLiteral("I")}});
    // Barszcz has no ingredients and serves only as a stored name that a rename can collide with.
    dishes.writeDish(DishEditMode::Add, Dish{0, QStringLiteral("B1"), QStringLiteral("Barszcz"), 250}, {});
    Fixture::insertAnalysis(QStringLiteral("AN/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
    Fixture::insertAnalysis(QStringLiteral("AN/2"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0,
                            QStringLiteral("Analiza bez norm"));
    // Each tuple is one menu row for day 1: analysis number, product or dish name, grams and
    // source letter.
    for (const auto &[number, product, grams, source] :
         {std::tuple{"AN/1", kOldProduct, 100, "W"}, {"AN/1", kOldProduct, 50, "I"}, {"AN/1", kOldDish, 200, "P"},
          {"AN/2", kOldProduct, 40, "W"}, {"AN/2", kOldDish, 100, "P"}})
        Fixture::insertMenuRow(QString::fromLatin1(number), product, grams, 1, QString::fromLatin1(source),
                               QStringLiteral("O"));
    t.exec(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = 0"));
    // The fixture rows are committed before the card is saved through RecipeStorage.
    t.db().commit();
    RecipeCard card;
    card.number = QStringLiteral("R/1");
    card.title = kOldDish;
    card.date = QDate(2026, 12, 1);
    card.products = {{kOldProduct, QStringLiteral("80"), QStringLiteral("W")},
                     {kOldProduct, QStringLiteral("10"), QStringLiteral("I")},
                     {kOldDish, QStringLiteral("100"), QStringLiteral("P")}};
    // The card goes through RecipeStorage, so its rows are laid out as the program writes them.
    QCOMPARE(RecipeStorage(t.db()).save(card), DocumentReplace::Outcome::Saved);
}

// The energy of the saved documents as the analyses, the demand and the card count it,
// in kcal with two decimals.
QStringList documentEnergies(TestDatabase &t)
{
    QList<double> energies;
    // Each analysis is summed over its whole menu for component 3 alone, so totals[0] is its
    // energy.
    for (const char *number : {"AN/1", "AN/2"}) {
        RangeProductsRequest request;
        request.analysisNumber = QString::fromLatin1(number);
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.components = {3};
        energies << sumRangeProducts(t.db(), request).totals.at(0);
    }
    // The card is assumed to load. Its products are computed with RecipeNutrition, and values[0]
    // is taken as the energy.
    const std::optional<RecipeCard> card = RecipeStorage(t.db()).load(QStringLiteral("R/1"));
    energies << double(RecipeNutrition::compute(t.db(), card->products, true, RecipeConsumer::Others).values[0]);
    QStringList texts;
    for (double energy : energies)
        texts << QString::number(energy, 'f', 2);
    return texts;
}

// "table|document|name|code" of every stored row that names a product or a dish, sorted.
QStringList namingRows(TestDatabase &t)
{
    QStringList rows;
    // Each table is read by its document, name and source columns. For POTRAWYS the document is
    // the dish name and the source is its BAZA column, so the last field is a source letter.
    for (const auto &[table, columns] : {std::pair{"ANPROD", "AN_NO, PRODUCT, ZRODLO"},
                                         {"POTRAWYS", "POTRAWA, PRODUKT, BAZA"}, {"RECPROD", "NUMER, PRODUKT, ZRODLO"}}) {
        SqlQuery query = t.db().query();
        query.exec(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns), QLatin1String(table)));
        while (query.next())
            rows << QStringList{QLatin1String(table), query.value(0).toString(), query.value(1).toString(),
                                query.value(2).toString()}
                        .join(QLatin1Char('|'));
    }
    // Sorting makes the list independent of the order in which the database returns rows.
    rows.sort();
    return rows;
}

// The rows insertDocuments() stores, with the own product and the dish under these names.
QStringList expectedNamingRows(const QString &product, const QString &dish)
{
    QStringList rows{
        "ANPROD|AN/1|" + product + "|W",       "ANPROD|AN/1|" + kOldProduct + "|I", "ANPROD|AN/1|" + dish + "|P",
        "ANPROD|AN/2|" + product + "|W",       "ANPROD|AN/2|" + dish + "|P",
        "POTRAWYS|" + dish + "|" + product + "|W", "POTRAWYS|" + dish + "|" + kOldProduct + "|I",
        "RECPROD|R/1|" + product + "|W",       "RECPROD|R/1|" + kOldProduct + "|I", "RECPROD|R/1|" + dish + "|P",
    };
    rows.sort();
    return rows;
}

} // namespace

class TestProductStorage : public QObject {
    Q_OBJECT

    static QStringList names(const QList<ProductListRow> &rows)
    {
        // The names keep the order the storage returns, so the search tests also check that order.
        QStringList list;
        for (const ProductListRow &row : rows)
            list << row.name();
        return list;
    }

private slots:
    // A rename carries into every saved row that names the product or dish in its
    // catalogue, so the documents count what they counted; the institute's namesake stays.
    // Energies, by hand (see insertDocuments):
    //   AN/1: 100 x 3.5 + 50 x 3 + 200 x 1 = 700 kcal
    //   AN/2:  40 x 3.5 + 100 x 1 = 240 kcal
    //   R/1:   80 x 3.5 + 10 x 3 + 100 x 1 = 410 kcal
    void renameKeepsWhatSavedDocumentsCount_data()
    {
        // Two renames succeed, and two hit names that are already stored: Kasza gryczana as an own
        // product and Barszcz as a dish.
        QTest::addColumn<bool>("dish");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("refused");
        QTest::newRow("own product") << false << "Kasza jęczmienna" << false;
        QTest::newRow("dish") << true << "Krupnik jęczmienny" << false;
        QTest::newRow("own product to a taken name") << false << "Kasza gryczana" << true;
        QTest::newRow("dish to a taken name") << true << "Barszcz" << true;
    }
    void renameKeepsWhatSavedDocumentsCount()
    {
        QFETCH(bool, dish);
        QFETCH(QString, newName);
        QFETCH(bool, refused);
        TestDatabase t;
        insertDocuments(t);
        const QStringList energies{"700.00", "240.00", "410.00"};
        // The energies are checked before the change as well, so a broken fixture fails here
        // rather than after the rename.
        QCOMPARE(documentEnergies(t), energies);

        if (dish) {
            DishStorage dishes(t.db());
            Dish renamed;
            // The dish is found by its name, and its stored ingredients are saved back unchanged,
            // so the name is the only change.
            for (const Dish &stored : dishes.dishesByCode())
                if (stored.name == kOldDish)
                    renamed = stored;
            const QList<DishIngredient> ingredients = dishes.ingredientsOf(kOldDish);
            renamed.name = newName;
            CatalogueSaveTry tried;
            QCOMPARE(dishes.save(DishEditMode::Change, renamed, ingredients, tried),
                     refused ? DishStorage::SaveResult::NameTaken : DishStorage::SaveResult::Saved);
        } else {
            OwnProductStorage storage(t.db());
            // The key is running number 1 with the old name, as insertDocuments stored it.
            Product product = *storage.load(ProductKey{1, kOldProduct});
            product.name = newName;
            CatalogueSaveTry tried;
            QCOMPARE(storage.change(product, tried),
                     refused ? OwnProductStorage::SaveResult::NameTaken : OwnProductStorage::SaveResult::Saved);
        }

        t.db().close();
        // The product keeps its old name in the dish rows and on any refusal. The dish takes the
        // new name only when a dish rename was accepted.
        const QString product = dish || refused ? kOldProduct : newName;
        const QString dishName = dish && !refused ? newName : kOldDish;
        // The energies must match in all four rows. A refused rename writes nothing, and an
        // accepted one renames every reference, so each document still finds the product or dish
        // it counted.
        QCOMPARE(documentEnergies(t), energies);
        QCOMPARE(namingRows(t), expectedNamingRows(product, dishName));
    }

    // A rename meets a row of a document that another workstation is saving and has not yet
    // committed: the rename waits its bound, then says what holds it and changes nothing.
    void renameMeetingAnotherWorkstationsSaveChangesNothing_data()
    {
        QTest::addColumn<bool>("dish");
        QTest::addColumn<QString>("held"); // the other workstation's change, not committed
        QTest::addColumn<QString>("work");
        // Each held statement changes a row that names the renamed item in one kind of document.
        // The work column is the phrase the refusal should use for that kind.
        QTest::newRow("own product in an analysis")
            << false << "UPDATE ANPROD SET QUANTITY = 101 WHERE AN_NO = 'AN/1' AND ZRODLO = 'W'"
            << "analizę jadłospisu, w której występuje ten produkt";
        QTest::newRow("own product in a card")
            << false << "UPDATE RECPROD SET WAGA = 81 WHERE ZRODLO = 'W'" << "recepturę, w której występuje ten produkt";
        QTest::newRow("own product in a dish")
            << false << "UPDATE POTRAWYS SET ILOSCO = 101 WHERE BAZA = 'W'" << "potrawę, w której występuje ten produkt";
        QTest::newRow("dish in an analysis")
            << true << "UPDATE ANPROD SET QUANTITY = 201 WHERE AN_NO = 'AN/1' AND ZRODLO = 'P'"
            << "analizę jadłospisu, w której występuje ta potrawa";
    }
    void renameMeetingAnotherWorkstationsSaveChangesNothing()
    {
        QFETCH(bool, dish);
        QFETCH(QString, held);
        QFETCH(QString, work);
        // The wait for another workstation's lock is bounded by the server timeout: one second here.
        const QByteArray bound = qgetenv("ZODA_SERVER_TIMEOUT_MS");
        qputenv("ZODA_SERVER_TIMEOUT_MS", "1000");
        const auto restore = qScopeGuard([bound] {
            bound.isEmpty() ? qunsetenv("ZODA_SERVER_TIMEOUT_MS") : qputenv("ZODA_SERVER_TIMEOUT_MS", bound);
        });
        TestDatabase t;
        insertDocuments(t);
        // A second connection to the same database file plays the other workstation. Its update
        // stays uncommitted and so keeps its row locked.
        Database other; // the workstation saving
        other.setDatabaseName(t.path());
        other.query().exec(held);

        QString told;
        CatalogueSaveTry tried;
        // The storage reports the conflict by throwing DbError. If nothing is thrown, told stays
        // empty and the comparison fails.
        try {
            if (dish) {
                DishStorage dishes(t.db());
                Dish renamed = dishes.dishesByCode().last(); // K1 after B1
                QCOMPARE(renamed.name, kOldDish);
                renamed.name = QStringLiteral("Krupnik jęczmienny");
                dishes.save(DishEditMode::Change, renamed, dishes.ingredientsOf(kOldDish), tried);
            } else {
                OwnProductStorage storage(t.db());
                Product product = *storage.load(ProductKey{1, kOldProduct});
                product.name = QStringLiteral("Kasza jęczmienna");
                storage.change(product, tried);
            }
        } catch (const DbError &e) {
            told = e.fullText();
        }
        // The text names the kind of document being saved elsewhere and says that nothing was
        // changed.
        QCOMPARE(told, QStringLiteral("Nie zmieniono nazwy: inne stanowisko zapisuje w tej chwili %1. Nic nie zostało "
                                      "zmienione. Spróbuj ponownie za chwilę.")
                           .arg(work));
        // Rolling back releases the other connection's lock before the checks read the tables.
        other.rollback();
        other.close();

        t.db().close();
        // Every table the rename would touch still holds the old names, each exactly once.
        QCOMPARE(namingRows(t), expectedNamingRows(kOldProduct, kOldDish));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RYNKW WHERE NAZ_PROD = 'Kasza jęczmienan'")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADW WHERE NAZ_PROD = 'Kasza jęczmienan'")).toInt(), 1);
        // LIST joins the names of every row with code K1, so a second or renamed dish row would
        // not compare equal.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(NAZ_PROD) FROM POTRAWY WHERE KOD = 'K1'")).toString(), kOldDish);
    }

    // A dish or own product that another workstation's import has taken away since it was
    // opened is not written back: no ingredient row, no half of a product, and the documents
    // keep their rows.
    void changeOfWhatIsNoLongerStoredWritesNothing_data()
    {
        QTest::addColumn<bool>("dish");
        QTest::newRow("own product") << false;
        QTest::newRow("dish") << true;
    }
    void changeOfWhatIsNoLongerStoredWritesNothing()
    {
        // Both items are loaded before their rows are deleted, the way an editor opened before
        // another workstation's import would hold them.
        QFETCH(bool, dish);
        TestDatabase t;
        insertDocuments(t);
        DishStorage dishes(t.db());
        Dish krupnik = dishes.dishesByCode().last(); // K1 after B1
        QCOMPARE(krupnik.name, kOldDish);
        OwnProductStorage storage(t.db());
        Product product = *storage.load(ProductKey{1, kOldProduct});
        // Both the market or dish row and its edible or ingredient rows are removed, then
        // committed so the storage sees them gone.
        t.exec(dish ? QStringLiteral("DELETE FROM POTRAWY WHERE KOD = 'K1'")
                    : QStringLiteral("DELETE FROM RYNKW WHERE LP = 1"));
        t.exec(dish ? QStringLiteral("DELETE FROM POTRAWYS WHERE POTRAWA = 'Krupnik'")
                    : QStringLiteral("DELETE FROM JADW WHERE LP = 1"));
        QVERIFY(t.db().commit());
        // The naming rows after the deletion are the baseline, and the failed change must add none
        // back.
        const QStringList before = namingRows(t);

        CatalogueSaveTry tried;
        if (dish) {
            // A changed field gives the storage something to write: the portion weight for the
            // dish, sk3 for the product.
            krupnik.portionWeight = 400;
            QCOMPARE(dishes.save(DishEditMode::Change, krupnik, {{kOldProduct, 100, 0, QStringLiteral("W")}}, tried),
                     DishStorage::SaveResult::DeletedMeanwhile);
        } else {
            product.market[2] = 360.0;
            QCOMPARE(storage.change(product, tried), OwnProductStorage::SaveResult::DeletedMeanwhile);
        }
        t.db().close();
        QCOMPARE(namingRows(t), before);
        // Two dishes and two own products were stored. Only the deleted one is missing afterwards,
        // and nothing was written back.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWY")).toInt(), dish ? 1 : 2);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RYNKW")).toInt(), dish ? 2 : 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADW")).toInt(), dish ? 2 : 1);
    }

    void tablesChosenByCatalogueAndWeight()
    {
        // Institute products use WOPRYN01 and WOPJAD01, own ones RYNKW and JADW, each pair split
        // by market and edible weight.
        QCOMPARE(productTable(ProductCatalogue::Institute, WeightKind::Market), QStringLiteral("WOPRYN01"));
        QCOMPARE(productTable(ProductCatalogue::Institute, WeightKind::Edible), QStringLiteral("WOPJAD01"));
        QCOMPARE(productTable(ProductCatalogue::Own, WeightKind::Market), QStringLiteral("RYNKW"));
        QCOMPARE(productTable(ProductCatalogue::Own, WeightKind::Edible), QStringLiteral("JADW"));
    }

    void groupsAndNameSearchTakeTypedTextLiterally_data()
    {
        QTest::addColumn<bool>("byGroup");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // A code reads without the blank a one-digit group's code is stored with, and the group
        // number of a dotted code is the part before its point.
        QTest::newRow("prefix 1") << true << "1" << QStringList{"Masło", "Rogal"};
        QTest::newRow("prefix 1.") << true << "1." << QStringList{"Masło"};
        QTest::newRow("prefix 12") << true << "12" << QStringList{"Bułka", "Chleb"};
        QTest::newRow("blanks around a prefix do not count") << true << " 1" << QStringList{"Masło", "Rogal"};
        // The underscore and the percent sign are taken as characters, not as SQL wildcards: "1_"
        // matches only "1_a", and no code contains "%".
        QTest::newRow("underscore is no wildcard") << true << "1_" << QStringList{"Rogal"};
        QTest::newRow("percent is no wildcard") << true << "%" << QStringList{};
        QTest::newRow("apostrophe in a prefix") << true << "O'" << QStringList{"O'Brien"};
        // Name searches ignore case, Polish letters included.
        QTest::newRow("name, any case") << false << "ch" << QStringList{"Chleb"};
        QTest::newRow("name with apostrophe") << false << "o'b" << QStringList{"O'Brien"};
        QTest::newRow("Polish capitals") << false << "MAS" << QStringList{"Masło"};
        QTest::newRow("Polish letter typed small") << false << "ółw" << QStringList{"Ółwiany"};
        QTest::newRow("percent in a name search") << false << "%" << QStringList{};
    }
    void groupsAndNameSearchTakeTypedTextLiterally()
    {
        QFETCH(bool, byGroup);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestDatabase t;
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("12.3"), QStringLiteral("Chleb"));
        insertProductRow(t, QStringLiteral("RYNKW"), 2, QStringLiteral("12.1"), QStringLiteral("Bułka"));
        insertProductRow(t, QStringLiteral("RYNKW"), 3, QStringLiteral("1_a"), QStringLiteral("Rogal"));
        insertProductRow(t, QStringLiteral("RYNKW"), 4, QStringLiteral(" 1.05"), QStringLiteral("Masło"));
        insertProductRow(t, QStringLiteral("RYNKW"), 5, QStringLiteral("O'1"), QStringLiteral("O'Brien"));
        insertProductRow(t, QStringLiteral("RYNKW"), 6, QStringLiteral("7.1"), QStringLiteral("Ółwiany"));
        // This institute row shares group 12 and the letters "Ch" with own products, yet it must
        // never appear in an own-product search.
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("12.9"), QStringLiteral("Chałka"));
        OwnProductStorage storage(t.db());
        // byGroup picks the group search, otherwise the name search; the expected lists hold own
        // products only.
        const auto rows = byGroup ? storage.productsOfGroup(typed) : storage.productsNamedLike(typed);
        QCOMPARE(names(rows), found);
    }

    void keyTellsSameNamedProductsApart()
    {
        TestDatabase t;
        // Two market rows share the name Jabłko and differ only by running number, so the key must
        // carry that number.
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("7.1"), QStringLiteral("Jabłko"), {{"sk3", 46}});
        insertProductRow(t, QStringLiteral("RYNKW"), 2, QStringLiteral("7.2"), QStringLiteral("Jabłko"), {{"sk3", 52}});
        // Imported rows may lack LP; they are still found by their name, and the edible row
        // by its name whatever its running number.
        insertProductRow(t, QStringLiteral("RYNKW"), QVariant(), QStringLiteral("7.3"), QStringLiteral("Gruszka"), {{"sk3", 57}});
        insertProductRow(t, QStringLiteral("JADW"), 9, QStringLiteral("7.3"), QStringLiteral("Gruszka"), {{"sk3", 60}});
        OwnProductStorage storage(t.db());
        // The next running number is one past the largest LP, 2. Neither the NULL LP nor the
        // edible row's 9 raises it.
        QCOMPARE(storage.nextLp(), 3);
        // The list gives the two apples first, with 46 and 52 kcal, and the pear last, and each
        // key loads its own values.
        const QList<ProductListRow> rows = storage.list();
        QCOMPARE(rows.size(), 3);
        const auto first = storage.load(rows.at(0).key);
        const auto second = storage.load(rows.at(1).key);
        const auto noLp = storage.load(rows.at(2).key);
        QVERIFY(first && second && noLp);
        QCOMPARE(*first->market[2], 46.0);
        // No JADW row is named Jabłko, so the first apple has no edible row.
        QVERIFY(!first->hasEdibleRow);
        QCOMPARE(*second->market[2], 52.0);
        // The pear without an LP still loads, and its edible values come from the JADW row of its
        // name despite that row's LP of 9.
        QCOMPARE(*noLp->market[2], 57.0);
        QCOMPARE(*noLp->edible[2], 60.0);
        QVERIFY(!noLp->market[3]); // NULL stays NULL
    }

    // Both rows of a product whose running numbers differ: the edible row is changed in
    // place, never skipped or written a second time.
    void changeFindsTheEdibleRowByName_data()
    {
        QTest::addColumn<int>("edibleLp");
        QTest::newRow("same running number") << 3;
        QTest::newRow("other running number") << 5;
    }
    void changeFindsTheEdibleRowByName()
    {
        QFETCH(int, edibleLp);
        TestDatabase t;
        MessageRecorder messages;
        insertProductRow(t, QStringLiteral("RYNKW"), 3, QStringLiteral("4.1"), QStringLiteral("Śliwka"), {{"sk3", 46}});
        // The edible row either shares the market row's running number or has a different one.
        insertProductRow(t, QStringLiteral("JADW"), edibleLp, QStringLiteral("4.1"), QStringLiteral("Śliwka"), {{"sk3", 40}});
        OwnProductStorage storage(t.db());
        std::optional<Product> product = storage.load(storage.list().first().key);
        QVERIFY(product && product->hasEdibleRow);
        QCOMPARE(*product->edible[2], 40.0);
        product->name = QStringLiteral("Śliwka węgierka");
        product->edible[2] = 42.0;
        CatalogueSaveTry tried;
        // The name and the edible value change in a single call.
        QCOMPARE(storage.change(*product, tried), OwnProductStorage::SaveResult::Saved);
        // A single JADW row afterwards shows that the edible row was updated, not added a second
        // time, and its LP is left as it was.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADW")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK3 FROM JADW WHERE NAZ_PROD = 'Śliwka węgierka'")).toDouble(), 42.0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT LP FROM JADW")).toInt(), edibleLp);
    }

    // An edible row whose market row is gone (an older database's half) is no product: the
    // product that takes its name next, new or renamed, gets the values just typed and one
    // edible row, and another product's rows stay as they were.
    void orphanEdibleRowGivesWayToTheNextProductOfItsName_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("a new product") << false;
        QTest::newRow("a product renamed to it") << true;
    }
    void orphanEdibleRowGivesWayToTheNextProductOfItsName()
    {
        QFETCH(bool, renamed);
        TestDatabase t;
        // This is an orphan edible row: JADW holds PółJad, but RYNKW does not.
        insertProductRow(t, QStringLiteral("JADW"), 7, QStringLiteral("9.1"), QStringLiteral("PółJad"), {{"sk1", 3}, {"sk3", 5}});
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("9.2"), QStringLiteral("Gruszka"), {{"sk3", 57}});
        insertProductRow(t, QStringLiteral("JADW"), 1, QStringLiteral("9.2"), QStringLiteral("Gruszka"), {{"sk3", 60}});
        OwnProductStorage storage(t.db());
        // The orphan does not make its name taken, so the add or rename below is allowed.
        QVERIFY(!storage.nameExists(QStringLiteral("PółJad")));
        Product product;
        if (renamed) {
            insertProductRow(t, QStringLiteral("RYNKW"), 2, QStringLiteral("9.3"), QStringLiteral("Śliwka"), {{"sk3", 46}});
            insertProductRow(t, QStringLiteral("JADW"), 2, QStringLiteral("9.3"), QStringLiteral("Śliwka"), {{"sk3", 40}});
            // In the renamed case, Śliwka, with its own edible row, is the product moved onto the
            // orphan's name.
            product = *storage.load(ProductKey{2, QStringLiteral("Śliwka")});
        }
        product.name = QStringLiteral("PółJad");
        product.code = QStringLiteral("9.3");
        // Index 0 is sk1, and the typed 22.1 must replace the orphan's 3.
        product.market[0] = 10.0;
        product.edible[0] = 22.1;
        CatalogueSaveTry tried;
        QCOMPARE(renamed ? storage.change(product, tried) : storage.add(product), OwnProductStorage::SaveResult::Saved);

        const std::optional<Product> loaded = storage.load(product.key);
        QVERIFY(loaded && loaded->hasEdibleRow);
        QCOMPARE(*loaded->edible[0], 22.1);
        // After a rename, sk3 of the edible row is Śliwka's 40. A new product typed no sk3, so the
        // orphan's 5 must not carry over and the value is missing.
        QCOMPARE(loaded->edible[2].value_or(-1), renamed ? 40.0 : -1.0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADW WHERE NAZ_PROD = 'PółJad'")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK3 FROM JADW WHERE NAZ_PROD = 'Gruszka'")).toDouble(), 60.0);
        // Two JADW rows remain, PółJad and Gruszka: the orphan was replaced and, after a rename,
        // Śliwka's edible row went with the name.
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 2);
    }

    // The waste is a percent of the market weight: beyond 100 the analyses would count a
    // negative weight, so a new or changed product is refused, naming the field, and nothing
    // is written. Another component takes such a number.
    void wasteBeyondAHundredIsRefused_data()
    {
        QTest::addColumn<bool>("edible");
        QTest::addColumn<int>("component");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal"); // empty: stored
        // The refusal names the component, the weight and the value in formatValue's form, so
        // 100.5 appears as "100,5".
        const QString beyond = QStringLiteral("” jest poza zakresem: wpisz liczbę od 0 do 100.");
        QTest::newRow("market waste of 150") << false << 1 << 150.0
                                             << QStringLiteral("Składnik „Odpadki” w wartościach rynkowych: „150") + beyond;
        QTest::newRow("edible waste just beyond") << true << 1 << 100.5
                                                  << QStringLiteral("Składnik „Odpadki” w wartościach jadalnych: „100,5") + beyond;
        // 100 itself is allowed, and component 3 accepts 150, so the bound belongs to the waste
        // alone.
        QTest::newRow("all of it waste") << false << 1 << 100.0 << QString();
        QTest::newRow("150 kcal") << true << 3 << 150.0 << QString();
    }
    void wasteBeyondAHundredIsRefused()
    {
        QFETCH(bool, edible);
        QFETCH(int, component);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TestDatabase t;
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("3.1"), QStringLiteral("Ziemniaki"), {{"sk1", 20}});
        insertProductRow(t, QStringLiteral("JADW"), 1, QStringLiteral("3.1"), QStringLiteral("Ziemniaki"), {{"sk1", 20}});
        QVERIFY(t.db().commit());
        OwnProductStorage storage(t.db());
        std::optional<Product> changed = storage.load(storage.list().first().key);
        QVERIFY(changed);
        Product added;
        added.code = QStringLiteral("3.2");
        added.name = QStringLiteral("Marchew");
        // The same value is tried as a change to Ziemniaki and as an addition of Marchew. Each
        // call must either save or refuse with the expected message.
        for (Product *product : {&*changed, &added}) {
            (edible ? product->edible : product->market)[size_t(component - 1)] = value;
            QString message;
            CatalogueSaveTry tried;
            try {
                const OwnProductStorage::SaveResult result =
                    product == &added ? storage.add(*product) : storage.change(*product, tried);
                QCOMPARE(result, OwnProductStorage::SaveResult::Saved);
            } catch (const DbError &e) {
                message = e.userMessage();
            }
            QCOMPARE(message, refusal);
        }
        t.db().close();
        const QString table = edible ? QStringLiteral("JADW") : QStringLiteral("RYNKW");
        const QString column = QStringLiteral("SK%1").arg(component);
        // When accepted, Ziemniaki holds the new value in the weight's table; when refused, its
        // waste stays 20.
        QCOMPARE(productValue(t, table, 1, QStringLiteral("Ziemniaki"), column).toDouble(),
                 refusal.isEmpty() ? value : component == 1 ? 20.0 : 0.0);
        // Marchew adds a row to both tables only when it is accepted.
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), refusal.isEmpty() ? 2 : 1);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), refusal.isEmpty() ? 2 : 1);
    }

    // The user's columns of an institute product are refused beyond any amount, before
    // anything is written; the institute's own values are not the user's to answer for.
    void instituteChangeChecksTheUsersValuesOnly()
    {
        TestDatabase t;
        // The institute's own sk3 of -5 lies outside any range. The first save still succeeds,
        // because only the user's columns such as sk88 are checked.
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("2.1"), QStringLiteral("Kasza"),
                         {{"sk3", -5}, {"sk88", 1}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("2.1"), QStringLiteral("Kasza"), {{"sk88", 1}});
        InstituteProductStorage storage(t.db());
        std::optional<Product> product = storage.load(storage.list().first().key);
        QVERIFY(product);
        product->market[88 - 1] = 12.0;
        CatalogueSaveTry tried;
        QCOMPARE(storage.changeUserColumns(*product, tried), InstituteProductStorage::SaveResult::Saved);

        // A market value of 20 is valid, but the edible -0.5 refuses the whole call, so the market
        // value must stay 12.
        product->market[88 - 1] = 20.0;
        product->edible[88 - 1] = -0.5;
        QString refusal;
        try {
            storage.changeUserColumns(*product, tried);
        } catch (const DbError &e) {
            refusal = e.userMessage();
        }
        // The upper bound is written with a space between each group of thousands.
        QCOMPARE(refusal, QStringLiteral("Składnik „Składnik 88” w wartościach jadalnych: „-0,5” jest poza zakresem: "
                                         "wpisz liczbę od 0 do ")
                              + QStringLiteral("1 000 000") + u'.');
        t.db().close();
        // Nothing of the refused call was written: the market value stays 12 from the first
        // change, and the edible value stays 1.
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("Kasza"), QStringLiteral("SK88")).toDouble(), 12.0);
        QCOMPARE(productValue(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("Kasza"), QStringLiteral("SK88")).toDouble(), 1.0);
    }
};

QTEST_MAIN(TestProductStorage)
#include "tst_productstorage.moc"
