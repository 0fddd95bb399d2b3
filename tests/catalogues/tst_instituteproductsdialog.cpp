#include "ProductFixtures.h"
#include "WidgetDriving.h"

#include "catalogues/ProductListGrid.h"
#include "catalogues/InstituteProductDataDialog.h"
#include "catalogues/InstituteProductsDialog.h"
#include "db/CatalogueImports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

struct InstituteProductsWindow {
    InstituteProductDataDialog dialog;
    InstituteProductsDialog list;

    explicit InstituteProductsWindow(Database &database)
        : dialog(database), list(database)
    {
        list.setProductDialog(&dialog);
        list.show();
    }
    QLineEdit *edit(int number) { return dialog.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(number)); }
    void open(const QString &code)
    {
        for (int row = 0; row < child<ProductListGrid>(&list, "SelectPlaceGrid")->rowCount(); ++row)
            if (child<ProductListGrid>(&list, "SelectPlaceGrid")->item(row, 0)->text() == code)
                child<ProductListGrid>(&list, "SelectPlaceGrid")->setCurrentCell(row, 0);
        QTest::mouseClick(child<QPushButton>(&list, "EdytujBut"), Qt::LeftButton);
    }
    void retype(int editNumber, const QString &text)
    {
        edit(editNumber)->clear();
        typeText(edit(editNumber), text);
    }
    void save() { QTest::mouseClick(child<QPushButton>(&dialog, "ZapiszBut"), Qt::LeftButton); }
};

// The edit of a component's market value, by its column.
int marketEdit(const char *column)
{
    return ProductDataDialog::editNumber(WeightKind::Market, ComponentModel::numberOfColumn(QLatin1String(column)));
}

class TestInstituteProductsDialog : public QObject {
    Q_OBJECT

    // Two institute products of one name, and one without an edible row.
    static void insertCatalogue(TestDatabase &t)
    {
        const QString flour = QStringLiteral("Mąka pszenna");
        insertProductRow(t, QStringLiteral("WOPRYN01"), 10, QStringLiteral("2.01"), flour, {{"sk3", 342}, {"sk90", 7}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 10, QStringLiteral("2.01"), flour, {{"sk3", 342}});
        insertProductRow(t, QStringLiteral("WOPRYN01"), 11, QStringLiteral("2.02"), flour, {{"sk3", 348}, {"sk130", 4.5}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 11, QStringLiteral("2.02"), flour, {{"sk3", 349}}, 1);
        insertProductRow(t, QStringLiteral("WOPRYN01"), 12, QStringLiteral("18.1"), QStringLiteral("Cukier"), {{"sk3", 405}});
        QVERIFY(t.db().commit());
    }

private slots:
    void editUpdatesBothTablesOfTheSelectedProduct()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogue(t);
        InstituteProductsWindow w(t.db());
        QCOMPARE(w.list.windowTitle(), QStringLiteral("Modyfikacja produktów IŻŻ"));
        QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->rowCount(), 3);
        w.open(QStringLiteral("2.02"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(w.dialog.windowTitle(), QStringLiteral("Modyfikuj dane produktu"));
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit1")->text(), QStringLiteral("2.02"));
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit2")->text(), QStringLiteral("Mąka pszenna"));
        QCOMPARE(w.edit(5)->text(), QStringLiteral("348"));  // institute value, read-only
        QCOMPARE(w.edit(6)->text(), QString());              // empty base values stay empty
        QCOMPARE(w.edit(175)->text(), QStringLiteral("0"));  // empty user value starts at 0
        QCOMPARE(w.edit(249)->text(), QStringLiteral("4,5"));
        QCOMPARE(w.edit(15)->text(), QStringLiteral("349"));
        QVERIFY(!child<QCheckBox>(&w.dialog, "CheckAlergeny")->isChecked());       // the market row's flag

        w.retype(175, QStringLiteral("1,5"));  // market sk87
        w.retype(182, QStringLiteral("2"));    // edible sk87
        w.retype(229, QStringLiteral("1450")); // market sk120
        child<QCheckBox>(&w.dialog, "CheckAlergeny")->setChecked(true);
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QVERIFY(messages.messages().isEmpty());

        t.db().close();
        const QString flour = QStringLiteral("Mąka pszenna");
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 11, flour, QStringLiteral("SK87")).toDouble(), 1.5);
        QCOMPARE(productValue(t, QStringLiteral("WOPJAD01"), 11, flour, QStringLiteral("SK87")).toDouble(), 2.0);
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 11, flour, QStringLiteral("SK120")).toDouble(), 1450.0);
        QCOMPARE(productValue(t, QStringLiteral("WOPJAD01"), 11, flour, QStringLiteral("SK88")).toDouble(), 0.0);
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 11, flour, QStringLiteral("SK130")).toDouble(), 4.5);
        for (const QString &table : {QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01")}) {
            QCOMPARE(productValue(t, table, 11, flour, QStringLiteral("SK131")).toInt(), 1);
            // The institute's own values are never written.
            QVERIFY(productValue(t, table, 11, flour, QStringLiteral("SK4")).isNull());
            // The other product of that name keeps its rows.
            QCOMPARE(productValue(t, table, 10, flour, QStringLiteral("SK131")).toInt(), 0);
            QVERIFY(productValue(t, table, 10, flour, QStringLiteral("SK87")).isNull());
        }
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 10, flour, QStringLiteral("SK90")).toDouble(), 7.0);
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 11, flour, QStringLiteral("SK3")).toDouble(), 348.0);
    }

    void badNumberChangesNeitherRow_data()
    {
        QTest::addColumn<int>("editNumber");
        QTest::addColumn<QString>("message");
        QTest::newRow("market") << 176 << QStringLiteral("Niepoprawny format numeryczny w wartościach rynkowych");
        QTest::newRow("edible") << 247 << QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych");
    }
    void badNumberChangesNeitherRow()
    {
        QFETCH(int, editNumber);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogue(t);
        InstituteProductsWindow w(t.db());
        w.open(QStringLiteral("2.01"));
        w.retype(175, QStringLiteral("9"));
        child<QCheckBox>(&w.dialog, "CheckAlergeny")->setChecked(true);
        w.retype(editNumber, QStringLiteral("1;5"));
        w.save();
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(w.edit(175)->text(), QStringLiteral("9"));
        for (const QString &table : {QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01")}) {
            QVERIFY(productValue(t, table, 10, QStringLiteral("Mąka pszenna"), QStringLiteral("SK87")).isNull());
            QCOMPARE(productValue(t, table, 10, QStringLiteral("Mąka pszenna"), QStringLiteral("SK131")).toInt(), 0);
        }
    }

    void productWithoutEdibleRowIsSaved()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogue(t);
        InstituteProductsWindow w(t.db());
        w.open(QStringLiteral("18.1"));
        QCOMPARE(w.edit(15)->text(), QString());            // no edible row: base edits empty
        QCOMPARE(w.edit(182)->text(), QStringLiteral("0")); // user edits 0
        w.retype(237, QStringLiteral("0,01")); // market salt
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 12, QStringLiteral("Cukier"), QStringLiteral("SK124")).toDouble(), 0.01);
        QCOMPARE(rowCount(t, QStringLiteral("WOPJAD01")), 2);
    }

    // An older database holds the values in single precision (FLOAT holds 250,3 as
    // 250,300003…); opened as the program opens one, the institute's values and the user's
    // show as they were stored, and a save of nothing changed stores the user's back as they were.
    void singlePrecisionValuesShowAndSaveAsStored()
    {
        TestDatabase t;
        MessageRecorder messages;
        makeProductColumnsSinglePrecision(t, {QStringLiteral("SK3"), QStringLiteral("SK5"), QStringLiteral("SK87")});
        const QString name = QStringLiteral("Ser żółty");
        for (const QString &table : {QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01")})
            insertProductRow(t, table, 1, QStringLiteral("3.1"), name, {{"SK3", 250.3}, {"SK5", 1.9}, {"SK87", 0.3}});
        openAsTheProgramDoes(t);
        InstituteProductsWindow w(t.db());
        w.open(QStringLiteral("3.1"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE((QStringList{w.edit(marketEdit("SK3"))->text(), w.edit(marketEdit("SK5"))->text(),
                              w.edit(marketEdit("SK87"))->text()}),
                 (QStringList{"250,3", "1,9", "0,3"}));
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        for (const QString &table : {QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01")})
            QVERIFY(productValue(t, table, 1, name, QStringLiteral("SK87")).toDouble() == 0.3);
    }

    // Workstations A and B have "Chleb" open for its own columns. B ticks "Alergeny", sets
    // SK120 = 5 and saves; A sets SK121 = 7 and saves. A is asked first, naming the product:
    // "Nie" keeps B's flag and values (its form whole, SK121 the 0 it showed) and A's dialog
    // with its entries, "Tak" stores A's form whole (SK120 back to the 0 A's form shows). When B has instead imported the
    // institute's products without "Chleb", renumbered, or again under its running number and
    // name, A is told that nothing was written, and nothing is.
    void productChangedByAnotherWorkstationWhileOpen_data()
    {
        QTest::addColumn<QString>("other"); // what workstation B does
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("lp");        // where Chleb is stored afterwards; 0: nowhere
        QTest::addColumn<int>("allergen");
        QTest::addColumn<double>("sk120");
        QTest::addColumn<double>("sk121");   // -1: empty
        const QString question = QStringLiteral("Produkt „Chleb” został w międzyczasie zmieniony na innym stanowisku.\n"
                                                "Czy zastąpić go swoją wersją?");
        const QString gone = InstituteProductStorage::deletedMessage();
        QTest::newRow("edited, Nie") << "edit" << int(QMessageBox::No) << question << 1 << 1 << 5.0 << 0.0;
        QTest::newRow("edited, Tak") << "edit" << int(QMessageBox::Yes) << question << 1 << 0 << 0.0 << 7.0;
        QTest::newRow("imported without it") << "import" << int(QMessageBox::Yes) << gone << 0 << 0 << 0.0 << -1.0;
        QTest::newRow("renumbered") << "renumber" << int(QMessageBox::Yes) << gone << 20 << 0 << -1.0 << -1.0;
        QTest::newRow("imported again") << "reimport" << int(QMessageBox::Yes) << gone << 1 << 0 << -1.0 << -1.0;
    }
    void productChangedByAnotherWorkstationWhileOpen()
    {
        QFETCH(QString, other);
        QFETCH(int, answer);
        QFETCH(QString, told);
        QFETCH(int, lp);
        QFETCH(int, allergen);
        QFETCH(double, sk120);
        QFETCH(double, sk121);
        TestDatabase t;
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("10.1"), QStringLiteral("Chleb"), {{"sk3", 250}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("10.1"), QStringLiteral("Chleb"), {{"sk3", 250}});
        insertProductRow(t, QStringLiteral("WOPRYN01"), 2, QStringLiteral("10.2"), QStringLiteral("Bułka"), {{"sk3", 280}});
        QVERIFY(t.db().commit());
        Database second; // workstation B
        second.setDatabaseName(t.path());
        MessageRecorder messages;
        {
            InstituteProductsWindow a(t.db());
            a.open(QStringLiteral("10.1"));
            QVERIFY(a.dialog.isVisible());
            if (other == QLatin1String("edit")) {
                InstituteProductsWindow b(second);
                b.open(QStringLiteral("10.1"));
                child<QCheckBox>(&b.dialog, "CheckAlergeny")->setChecked(true);
                b.retype(marketEdit("SK120"), QStringLiteral("5"));
                b.save();
                QVERIFY(!b.dialog.isVisible());
                QVERIFY(messages.messages().isEmpty());
            } else {
                // What the import does: the tables replaced and the replacement recorded.
                const QString change = other == QLatin1String("renumber") ? QStringLiteral("UPDATE %1 SET LP = 20 WHERE LP = 1")
                                                                          : QStringLiteral("DELETE FROM %1 WHERE LP = 1");
                for (const char *table : {"WOPRYN01", "WOPJAD01"}) {
                    second.query().exec(change.arg(QLatin1String(table)));
                    if (other == QLatin1String("reimport"))
                        second.query().exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3) "
                                                           "VALUES (1, '10.1', 'Chleb', 250)")
                                                .arg(QLatin1String(table)));
                    CatalogueImports::record(second, QLatin1String(table));
                }
                QVERIFY(second.commit());
            }

            a.retype(marketEdit("SK121"), QStringLiteral("7"));
            messages.answerNext(QMessageBox::StandardButton(answer));
            a.save();
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), told);
            const bool stored = sk121 == 7.0;
            QCOMPARE(a.dialog.isVisible(), !stored);
            QCOMPARE(a.edit(marketEdit("SK121"))->text(), QStringLiteral("7"));
        }
        second.close();

        t.db().close();
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM WOPRYN01 WHERE NAZ_PROD = 'Chleb'")).toInt(), lp ? 1 : 0);
        if (lp) {
            const auto value = [&](const char *column) {
                return productValue(t, QStringLiteral("WOPRYN01"), lp, QStringLiteral("Chleb"), QString::fromLatin1(column));
            };
            QCOMPARE(value("SK131").toInt(), allergen);
            QCOMPARE(value("SK120").isNull() ? -1.0 : value("SK120").toDouble(), sk120);
            QCOMPARE(value("SK121").isNull() ? -1.0 : value("SK121").toDouble(), sk121);
            QCOMPARE(value("SK3").toDouble(), 250.0);
        }
        QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 2, QStringLiteral("Bułka"), QStringLiteral("SK121")).isNull(), true);
    }

    void changeOpensTheProductAsStoredNow_data()
    {
        QTest::addColumn<bool>("kefirImported"); // whether B's import brings Kefir again
        QTest::newRow("renumbered") << true;
        QTest::newRow("imported away") << false;
    }
    // "Produkty IŻŻ" is open on A when B imports the institute's products, "Mleko" and "Kefir"
    // now under running numbers 101 and 102. A's "Popraw" on "Kefir" as it shows opens nothing:
    // A is told that the product is gone and the list is read again, "Kefir" still chosen under
    // its new running number. "Popraw" again opens it as imported, and A's value is stored in
    // it. When the import brought no "Kefir", no row is chosen and "Popraw" opens nothing (not
    // "Mleko" in its place).
    void changeOpensTheProductAsStoredNow()
    {
        QFETCH(bool, kefirImported);
        TestDatabase t;
        for (const char *table : {"WOPRYN01", "WOPJAD01"}) {
            insertProductRow(t, QLatin1String(table), 1, QStringLiteral("10.1"), QStringLiteral("Mleko"), {{"sk3", 61}});
            insertProductRow(t, QLatin1String(table), 2, QStringLiteral("10.2"), QStringLiteral("Kefir"), {{"sk3", 51}});
        }
        QVERIFY(t.db().commit());
        Database second; // workstation B
        second.setDatabaseName(t.path());
        MessageRecorder messages;
        {
            InstituteProductsWindow a(t.db());
            for (const char *table : {"WOPRYN01", "WOPJAD01"}) {
                second.query().exec(QStringLiteral("UPDATE %1 SET LP = LP + 100").arg(QLatin1String(table)));
                if (!kefirImported)
                    second.query().exec(QStringLiteral("DELETE FROM %1 WHERE NAZ_PROD = 'Kefir'").arg(QLatin1String(table)));
                CatalogueImports::record(second, QLatin1String(table));
            }
            QVERIFY(second.commit());

            a.open(QStringLiteral("10.2"));
            QVERIFY(!a.dialog.isVisible());
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), QStringLiteral("Produktu nie ma już w katalogu (zmieniony lub usunięty, np. "
                                                         "przez import na innym stanowisku). Lista została odświeżona."));

            QTest::mouseClick(child<QPushButton>(&a.list, "EdytujBut"), Qt::LeftButton);
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(a.dialog.isVisible(), kefirImported);
            if (kefirImported) {
                QCOMPARE(child<QLineEdit>(&a.dialog, "Edit2")->text(), QStringLiteral("Kefir"));
                a.retype(marketEdit("SK87"), QStringLiteral("5"));
                a.save();
                QVERIFY(!a.dialog.isVisible());
                QCOMPARE(messages.messages().size(), 1);
            }
        }
        second.close();

        t.db().close();
        if (kefirImported)
            QCOMPARE(productValue(t, QStringLiteral("WOPRYN01"), 102, QStringLiteral("Kefir"), QStringLiteral("SK87")).toDouble(), 5.0);
        QVERIFY(productValue(t, QStringLiteral("WOPRYN01"), 101, QStringLiteral("Mleko"), QStringLiteral("SK87")).isNull());
    }
};

QTEST_MAIN(TestInstituteProductsDialog)
#include "tst_instituteproductsdialog.moc"
