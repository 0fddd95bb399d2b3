#include "ProductFixtures.h"

#include "catalogues/ProductStorage.h"

#include <QLocale>
#include <QTest>

class TestProductStorage : public QObject {
    Q_OBJECT

    static QStringList names(const QList<ProductListRow> &rows)
    {
        QStringList list;
        for (const ProductListRow &row : rows)
            list << row.name();
        return list;
    }

private slots:
    void tablesChosenByCatalogueAndWeight()
    {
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
        QTest::newRow("prefix 1") << true << "1" << QStringList{"Bułka", "Chleb", "Rogal"};
        QTest::newRow("prefix 12 inside prefix 1") << true << "12" << QStringList{"Bułka", "Chleb"};
        QTest::newRow("blank-led code belongs to the blank prefix") << true << " 1" << QStringList{"Masło"};
        QTest::newRow("underscore is no wildcard") << true << "1_" << QStringList{"Rogal"};
        QTest::newRow("percent is no wildcard") << true << "%" << QStringList{};
        QTest::newRow("apostrophe in a prefix") << true << "O'" << QStringList{"O'Brien"};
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
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("12.9"), QStringLiteral("Chałka"));
        OwnProductStorage storage(t.db());
        const auto rows = byGroup ? storage.productsOfGroup(typed) : storage.productsNamedLike(typed);
        QCOMPARE(names(rows), found);
    }

    void keyTellsSameNamedProductsApart()
    {
        TestDatabase t;
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("7.1"), QStringLiteral("Jabłko"), {{"sk3", 46}});
        insertProductRow(t, QStringLiteral("RYNKW"), 2, QStringLiteral("7.2"), QStringLiteral("Jabłko"), {{"sk3", 52}});
        // Imported rows may lack LP; they are still found by their name, and the edible row
        // by its name whatever its running number.
        insertProductRow(t, QStringLiteral("RYNKW"), QVariant(), QStringLiteral("7.3"), QStringLiteral("Gruszka"), {{"sk3", 57}});
        insertProductRow(t, QStringLiteral("JADW"), 9, QStringLiteral("7.3"), QStringLiteral("Gruszka"), {{"sk3", 60}});
        OwnProductStorage storage(t.db());
        QCOMPARE(storage.nextLp(), 3);
        const QList<ProductListRow> rows = storage.list();
        QCOMPARE(rows.size(), 3);
        const auto first = storage.load(rows.at(0).key);
        const auto second = storage.load(rows.at(1).key);
        const auto noLp = storage.load(rows.at(2).key);
        QVERIFY(first && second && noLp);
        QCOMPARE(*first->market[2], 46.0);
        QVERIFY(!first->hasEdibleRow);
        QCOMPARE(*second->market[2], 52.0);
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
        insertProductRow(t, QStringLiteral("JADW"), edibleLp, QStringLiteral("4.1"), QStringLiteral("Śliwka"), {{"sk3", 40}});
        OwnProductStorage storage(t.db());
        std::optional<Product> product = storage.load(storage.list().first().key);
        QVERIFY(product && product->hasEdibleRow);
        QCOMPARE(*product->edible[2], 40.0);
        product->name = QStringLiteral("Śliwka węgierka");
        product->edible[2] = 42.0;
        QCOMPARE(storage.change(*product), OwnProductStorage::SaveResult::Saved);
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
        insertProductRow(t, QStringLiteral("JADW"), 7, QStringLiteral("9.1"), QStringLiteral("PółJad"), {{"sk1", 3}, {"sk3", 5}});
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("9.2"), QStringLiteral("Gruszka"), {{"sk3", 57}});
        insertProductRow(t, QStringLiteral("JADW"), 1, QStringLiteral("9.2"), QStringLiteral("Gruszka"), {{"sk3", 60}});
        OwnProductStorage storage(t.db());
        QVERIFY(!storage.nameExists(QStringLiteral("PółJad")));
        Product product;
        if (renamed) {
            insertProductRow(t, QStringLiteral("RYNKW"), 2, QStringLiteral("9.3"), QStringLiteral("Śliwka"), {{"sk3", 46}});
            insertProductRow(t, QStringLiteral("JADW"), 2, QStringLiteral("9.3"), QStringLiteral("Śliwka"), {{"sk3", 40}});
            product = *storage.load(ProductKey{2, QStringLiteral("Śliwka")});
        }
        product.name = QStringLiteral("PółJad");
        product.code = QStringLiteral("9.3");
        product.market[0] = 10.0;
        product.edible[0] = 22.1;
        QCOMPARE(renamed ? storage.change(product) : storage.add(product), OwnProductStorage::SaveResult::Saved);

        const std::optional<Product> loaded = storage.load(product.key);
        QVERIFY(loaded && loaded->hasEdibleRow);
        QCOMPARE(*loaded->edible[0], 22.1);
        QCOMPARE(loaded->edible[2].value_or(-1), renamed ? 40.0 : -1.0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADW WHERE NAZ_PROD = 'PółJad'")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK3 FROM JADW WHERE NAZ_PROD = 'Gruszka'")).toDouble(), 60.0);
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
        const QString beyond = QStringLiteral("” jest poza zakresem: wpisz liczbę od 0 do 100.");
        QTest::newRow("market waste of 150") << false << 1 << 150.0
                                             << QStringLiteral("Składnik „Odpadki” w wartościach rynkowych: „150") + beyond;
        QTest::newRow("edible waste just beyond") << true << 1 << 100.5
                                                  << QStringLiteral("Składnik „Odpadki” w wartościach jadalnych: „100,5") + beyond;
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
        for (Product *product : {&*changed, &added}) {
            (edible ? product->edible : product->market)[size_t(component - 1)] = value;
            QString message;
            try {
                const OwnProductStorage::SaveResult result =
                    product == &added ? storage.add(*product) : storage.change(*product);
                QCOMPARE(result, OwnProductStorage::SaveResult::Saved);
            } catch (const DbError &e) {
                message = e.userMessage();
            }
            QCOMPARE(message, refusal);
        }
        t.db().close();
        const QString table = edible ? QStringLiteral("JADW") : QStringLiteral("RYNKW");
        const QString column = QStringLiteral("SK%1").arg(component);
        QCOMPARE(productValue(t, table, 1, QStringLiteral("Ziemniaki"), column).toDouble(),
                 refusal.isEmpty() ? value : component == 1 ? 20.0 : 0.0);
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), refusal.isEmpty() ? 2 : 1);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), refusal.isEmpty() ? 2 : 1);
    }

    // The user's columns of an institute product are refused beyond any amount, before
    // anything is written; the institute's own values are not the user's to answer for.
    void instituteChangeChecksTheUsersValuesOnly()
    {
        TestDatabase t;
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("2.1"), QStringLiteral("Kasza"),
                         {{"sk3", -5}, {"sk88", 1}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("2.1"), QStringLiteral("Kasza"), {{"sk88", 1}});
        InstituteProductStorage storage(t.db());
        std::optional<Product> product = storage.load(storage.list().first().key);
        QVERIFY(product);
        product->market[88 - 1] = 12.0;
        QVERIFY(storage.changeUserColumns(*product));

        product->market[88 - 1] = 20.0;
        product->edible[88 - 1] = -0.5;
        QString refusal;
        try {
            storage.changeUserColumns(*product);
        } catch (const DbError &e) {
            refusal = e.userMessage();
        }
        QCOMPARE(refusal, QStringLiteral("Składnik „Składnik 88” w wartościach jadalnych: „-0,5” jest poza zakresem: "
                                         "wpisz liczbę od 0 do ")
                              + QStringLiteral("1 000 000") + u'.');
        t.db().close();
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("Kasza"), QStringLiteral("SK88")).toDouble(), 12.0);
        QCOMPARE(productValue(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("Kasza"), QStringLiteral("SK88")).toDouble(), 1.0);
    }
};

QTEST_MAIN(TestProductStorage)
#include "tst_productstorage.moc"
