#include "ProductFixtures.h"
#include "WidgetDriving.h"

#include "catalogues/ProductListGrid.h"
#include "catalogues/InstituteProductDataDialog.h"
#include "catalogues/InstituteProductsDialog.h"

#include <QCheckBox>
#include <QLineEdit>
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
};

QTEST_MAIN(TestInstituteProductsDialog)
#include "tst_instituteproductsdialog.moc"
