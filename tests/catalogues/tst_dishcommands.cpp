// The dish command of the "B&aza" menu and the tool button "Potrawy", from start-up to a
// dish that outlives the program.

#include "ModalScript.h"
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/ProductPickerDialog.h"
#include "components/ComponentViewerDialog.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TestDishCommands : public QObject {
    Q_OBJECT
private:
    // One lock folder serves every start of the program within this test object, including the
    // restart.
    QTemporaryDir m_lockDir;

    void startWith(Database &db) { startProgram(db, m_lockDir.path()); }

private slots:
    // Runs after each test function so the next one starts from a finished program.
    void cleanup()
    {
        Startup::finish();
    }

    void dishBuiltFromTheMenuIsFoundAgainAfterARestart()
    {
        TestDatabase t;
        t.exec(QStringLiteral("INSERT INTO KINDS (PREFIX, KIND) VALUES ('1', 'Mleko')"));
        t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK2) VALUES (1, ' 1.1', 'Mleko 2%', 213)"));
        t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD, SK2) VALUES (1, '7.1', 'Kasza własna', 1400)"));
        QVERIFY(t.db().commit());
        MessageRecorder messages;
        startWith(t.db());
        // Start-up creates all four dialogs before any command is used.
        QVERIFY(dishesDialog && dishEditorDialog && ingredientPickerDialog && componentViewerDialog);
        QCOMPARE(dishesDialog->parent(), mainWindow());
        QVERIFY(child<QAction>(mainWindow(), "DodajPopraw1")->isEnabled());
        QVERIFY(child<QAction>(mainWindow(), "SpeedButton5")->isEnabled());

        ModalScript script;
        // The steps run in the order the dialogs appear. Clicking DodajBut here opens the editor
        // modally, and the editor's, picker's and viewer's steps all run inside that click.
        // AnulujBut then closes the list.
        script.then<DishesDialog>([](DishesDialog &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("Potrawy"));
            click(child<QPushButton>(&list, "DodajBut"));
            click(child<QPushButton>(&list, "AnulujBut"));
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            retypeText(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("P1"));
            retypeText(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Kasza na mleku"));
            retypeText(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("200"));
            // DodajBut opens the product picker, whose step runs before ZapiszBut saves the dish.
            click(child<QPushButton>(&editor, "DodajBut"));
            click(child<QPushButton>(&editor, "ZapiszBut"));
        });
        script.then<ProductPickerDialog>([](ProductPickerDialog &picker) {
            clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 0);
            // PodgladBut opens the component viewer, so its step runs here, between choosing the
            // milk and entering its amount.
            click(child<QPushButton>(&picker, "PodgladBut"));
            retypeText(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("150"));
            click(child<QPushButton>(&picker, "ZatwierdzBut"));
            // Switches the picker to the own-products table, where the search finds "Kasza
            // własna".
            click(child<QCheckBox>(&picker, "CheckWlasna"));
            retypeText(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("kasza"));
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 0);
            retypeText(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("50"));
            click(child<QPushButton>(&picker, "ZatwierdzBut"));
            click(child<QPushButton>(&picker, "ZamknijBut"));
        });
        script.then<ComponentViewerDialog>([](ComponentViewerDialog &viewer) {
            QCOMPARE(child<QGroupBox>(&viewer, "GroupBox1")->title(), QStringLiteral("Mleko 2%"));
            // Row 1, column 2 shows the SK2 value 213 inserted for the milk.
            QCOMPARE(child<QTableWidget>(&viewer, "NormDetGrid")->item(1, 2)->text(), QStringLiteral("213"));
        });
        child<QAction>(mainWindow(), "DodajPopraw1")->trigger();
        // Every scripted step was consumed, so each expected dialog appeared.
        QVERIFY(script.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        // Finishes the program and closes the database, then starts again on the same data to
        // check that the dish was stored.
        Startup::finish();
        t.db().close();
        startWith(t.db());
        ModalScript again;
        again.then<DishesDialog>([](DishesDialog &list) {
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->rowCount(), 1);
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->item(0, 1)->text(), QStringLiteral("Kasza na mleku"));
            click(child<QPushButton>(&list, "PoprawBut"));
        });
        again.then<DishEditorDialog>([](DishEditorDialog &editor) {
            QCOMPARE(child<QLineEdit>(&editor, "Edit3")->text(), QStringLiteral("200"));
            QCOMPARE(child<QTableWidget>(&editor, "DBGrid1")->rowCount(), 2);
            QCOMPARE(child<QTableWidget>(&editor, "DBGrid1")->item(0, 0)->text(), QStringLiteral("Kasza własna"));
            QCOMPARE(child<QTableWidget>(&editor, "DBGrid1")->item(0, 1)->text(), QStringLiteral("50"));
            // "W" marks an ingredient taken from the own-products table.
            QCOMPARE(child<QTableWidget>(&editor, "DBGrid1")->item(0, 2)->text(), QStringLiteral("W"));
            QCOMPARE(child<QTableWidget>(&editor, "DBGrid1")->item(1, 0)->text(), QStringLiteral("Mleko 2%"));
            SqlQuery per100g = testDb->query();
            per100g.exec(QStringLiteral("SELECT LIST(PRODUKT || '=' || ILOSC, ';') FROM "
                                        "(SELECT PRODUKT, ILOSC FROM POTRAWYS ORDER BY PRODUKT)"));
            // The grid shows the amounts in the dish, but the stored ones are per 100 g of the
            // dish. For a dish of 200 g, 150 g of milk gives 75 and 50 g of kasza gives 25.
            QCOMPARE(per100g.scalar().toString(), QStringLiteral("Kasza własna=25.00000000000000;Mleko 2%=75.00000000000000"));
        });
        // The tool button opens the same dish list as the menu item.
        child<QAction>(mainWindow(), "SpeedButton5")->trigger();
        QVERIFY(again.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(TestDishCommands)
#include "tst_dishcommands.moc"
