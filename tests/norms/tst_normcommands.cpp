// The norm commands of the "B&aza" menu, from start-up to a norm that outlives the program.

#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "norms/NormEditorDialog.h"
#include "norms/NormCatalogueDialog.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
// Selecting all first makes the typed text replace whatever the edit already holds instead of
// being added to it.
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    typeText(edit, text);
}
} // namespace

class TestNormCommands : public QObject {
    Q_OBJECT
private:
    // Passed to startProgram as the lock location; as a member it serves every test and both
    // starts of the restart test, and QTemporaryDir removes it with the test object.
    QTemporaryDir m_lockDir;

    void startWith(Database &db) { startProgram(db, m_lockDir.path()); }

private slots:
    // Runs after every test function and every data row, so each starts its own program; in the
    // restart test it ends the second start.
    void cleanup()
    {
        Startup::finish();
    }

    // Each row names the menu action by its object name, the norm table mode it must select and
    // the catalogue caption it must show.
    void eachCommandOpensTheCatalogueOfItsSet_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("own, healthy") << "Dlaosbzdrowych1" << 1 << "Normy własne dla osób zdrowych";
        QTest::newRow("own, sick") << "Dlaosbchorych2" << 2 << "Normy własne dla osób chorych";
        QTest::newRow("institute, healthy") << "Dlaosbzdrowych2" << 3 << "Normy IŻŻ dla osób zdrowych";
        QTest::newRow("institute, sick") << "Dlaosbchorych3" << 4 << "Normy IŻŻ dla osób chorych";
    }
    void eachCommandOpensTheCatalogueOfItsSet()
    {
        QFETCH(QString, item);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        // Both dialogs exist once start-up is done, before any command is given.
        QVERIFY(normCatalogueDialog && normEditorDialog);
        // Another set was open before: the command's own set is listed.
        mainWindow()->setNormTableMode(mode % 4 + 1);
        auto *action = mainWindow()->findChild<QAction *>(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(mainWindow()->normTableMode(), mode);
        QVERIFY(normCatalogueDialog->isVisible());
        QVERIFY(normCatalogueDialog->isModal());
        QCOMPARE(normCatalogueDialog->windowTitle(), caption);
        // No message of any kind may be raised on the way.
        QVERIFY(messages.messages().isEmpty());
    }

    void ownNormForHealthyPeopleOutlivesTheProgram()
    {
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        child<QAction>(mainWindow(), "Dlaosbzdrowych1")->trigger();
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        type(child<QLineEdit>(normEditorDialog, "Edit1"), QStringLiteral("Młodzież"));
        type(child<QLineEdit>(normEditorDialog, "Edit2"), QStringLiteral("13-15 lat"));
        type(child<QLineEdit>(normEditorDialog, "EdWaga"), QStringLiteral("50"));
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("duża"));
        // Pairs of edit number and text; the numbers go through edit(), they are not component
        // numbers, and the trailing notes give tab and level.
        const QList<std::pair<int, QString>> typed = {
            {3, QStringLiteral("2500")},  // tab 1, Zalecane, energy in kcal
            {53, QStringLiteral("700")},  // tab 3, Średnie, vitamin A
            {330, QStringLiteral("10-15")}, // tab 8, Wystarczające, energy from protein
            {246, QStringLiteral("7,5")},   // tab 11, Średnie, last user-named component
        };
        for (const auto &[number, text] : typed) {
            // The edit's page of PageControl2 lies three parents up; making it current puts the
            // edit on the shown page before keys are sent to it.
            QWidget *page = normEditorDialog->edit(number)->parentWidget()->parentWidget()->parentWidget();
            child<QTabWidget>(normEditorDialog, "PageControl2")->setCurrentWidget(page);
            type(normEditorDialog->edit(number), text);
        }
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));
        click(child<QPushButton>(normCatalogueDialog, "AnulujBut"));
        QVERIFY(messages.messages().isEmpty());

        // Ending the program and closing the connection makes the next start read only what the
        // save committed.
        Startup::finish();
        t.db().close();
        startWith(t.db());
        child<QAction>(mainWindow(), "Dlaosbzdrowych1")->trigger();
        QCOMPARE(normCatalogueDialog->rowCount(), 1);
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit1")->text(), QStringLiteral("Młodzież"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit2")->text(), QStringLiteral("13-15 lat"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "EdWaga")->text(), QStringLiteral("50"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "EdAkt")->text(), QStringLiteral("duża"));
        for (const auto &[number, text] : typed)
            QCOMPARE(normEditorDialog->edit(number)->text(), text);
        // Edit 4 was never typed into, yet reads "0" after the reload.
        QCOMPARE(normEditorDialog->edit(4)->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestNormCommands)
#include "tst_normcommands.moc"
