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
    QTemporaryDir m_lockDir;

    void startWith(Database &db) { startProgram(db, m_lockDir.path()); }

private slots:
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
        QVERIFY(dishesDialog && dishEditorDialog && ingredientPickerDialog && componentViewerDialog);
        QCOMPARE(dishesDialog->parent(), mainWindow());
        QVERIFY(mainWindow()->m_dishesAction->isEnabled());
        QVERIFY(mainWindow()->m_dishesButton->isEnabled());

        ModalScript script;
        script.then<DishesDialog>([](DishesDialog &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("Potrawy"));
            click(list.m_addButton);
            click(list.m_closeButton);
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            retypeText(editor.m_codeEdit, QStringLiteral("P1"));
            retypeText(editor.m_nameEdit, QStringLiteral("Kasza na mleku"));
            retypeText(editor.m_portionWeightEdit, QStringLiteral("200"));
            click(editor.m_addButton);
            click(editor.m_saveButton);
        });
        script.then<ProductPickerDialog>([](ProductPickerDialog &picker) {
            clickRow(picker.m_groupsGrid, 0);
            clickRow(picker.m_productsGrid, 0);
            click(picker.m_previewButton);
            retypeText(picker.m_quantityEdit, QStringLiteral("150"));
            click(picker.m_confirmButton);
            click(picker.m_ownBox);
            retypeText(picker.m_searchEdit, QStringLiteral("kasza"));
            clickRow(picker.m_productsGrid, 0);
            retypeText(picker.m_quantityEdit, QStringLiteral("50"));
            click(picker.m_confirmButton);
            click(picker.m_closeButton);
        });
        script.then<ComponentViewerDialog>([](ComponentViewerDialog &viewer) {
            QCOMPARE(viewer.m_subjectBox->title(), QStringLiteral("Mleko 2%"));
            QCOMPARE(viewer.m_valuesGrid->item(1, 2)->text(), QStringLiteral("213"));
        });
        mainWindow()->m_dishesAction->trigger();
        QVERIFY(script.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        Startup::finish();
        t.db().close();
        startWith(t.db());
        ModalScript again;
        again.then<DishesDialog>([](DishesDialog &list) {
            QCOMPARE(list.m_dishesGrid->rowCount(), 1);
            QCOMPARE(list.m_dishesGrid->item(0, 1)->text(), QStringLiteral("Kasza na mleku"));
            click(list.m_changeButton);
        });
        again.then<DishEditorDialog>([](DishEditorDialog &editor) {
            QCOMPARE(editor.m_portionWeightEdit->text(), QStringLiteral("200"));
            QCOMPARE(editor.m_ingredientsGrid->rowCount(), 2);
            QCOMPARE(editor.m_ingredientsGrid->item(0, 0)->text(), QStringLiteral("Kasza własna"));
            QCOMPARE(editor.m_ingredientsGrid->item(0, 1)->text(), QStringLiteral("50"));
            QCOMPARE(editor.m_ingredientsGrid->item(0, 2)->text(), QStringLiteral("W"));
            QCOMPARE(editor.m_ingredientsGrid->item(1, 0)->text(), QStringLiteral("Mleko 2%"));
            SqlQuery per100g = testDb->query();
            per100g.exec(QStringLiteral("SELECT LIST(PRODUKT || '=' || ILOSC, ';') FROM "
                                        "(SELECT PRODUKT, ILOSC FROM POTRAWYS ORDER BY PRODUKT)"));
            QCOMPARE(per100g.scalar().toString(), QStringLiteral("Kasza własna=25.00000000000000;Mleko 2%=75.00000000000000"));
        });
        mainWindow()->m_dishesButton->trigger();
        QVERIFY(again.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(TestDishCommands)
#include "tst_dishcommands.moc"
