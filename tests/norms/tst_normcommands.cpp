// The norm commands of the "B&aza" menu, from start-up to a norm that outlives the program.

#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/MainForm.h"
#include "app/Startup.h"
#include "norms/UAddNormN.h"
#include "norms/UNormy.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    typeText(edit, text);
}
} // namespace

class TestNormCommands : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_lockDir;

    void startWith(TDB &db) { startProgram(db, m_lockDir.path()); }

private slots:
    void cleanup()
    {
        Startup::finish();
    }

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
        QVERIFY(Normy && AddNormN);
        // Another set was open before: the command's own set is listed.
        Main->NormTableMode = mode % 4 + 1;
        auto *action = Main->findChild<QAction *>(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(Main->NormTableMode, mode);
        QVERIFY(Normy->isVisible());
        QVERIFY(Normy->isModal());
        QCOMPARE(Normy->windowTitle(), caption);
        QVERIFY(messages.messages().isEmpty());
    }

    void ownNormForHealthyPeopleOutlivesTheProgram()
    {
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        Main->Dlaosbzdrowych1->trigger();
        click(Normy->DodajBut);
        type(AddNormN->Edit1, QStringLiteral("Młodzież"));
        type(AddNormN->Edit2, QStringLiteral("13-15 lat"));
        type(AddNormN->EdWaga, QStringLiteral("50"));
        type(AddNormN->EdAkt, QStringLiteral("duża"));
        const QList<std::pair<int, QString>> typed = {
            {3, QStringLiteral("2500")},  // tab 1, Zalecane, energy in kcal
            {53, QStringLiteral("700")},  // tab 3, Średnie, vitamin A
            {330, QStringLiteral("10-15")}, // tab 8, Wystarczające, energy from protein
            {246, QStringLiteral("b.d.")},  // tab 11, Średnie, last user-named component
        };
        for (const auto &[number, text] : typed) {
            QWidget *page = AddNormN->edit(number)->parentWidget()->parentWidget()->parentWidget();
            AddNormN->PageControl2->setCurrentWidget(page);
            type(AddNormN->edit(number), text);
        }
        click(AddNormN->ZapiszBut);
        click(AddNormN->ZamkknijBut);
        click(Normy->AnulujBut);
        QVERIFY(messages.messages().isEmpty());

        Startup::finish();
        t.db().close();
        startWith(t.db());
        Main->Dlaosbzdrowych1->trigger();
        QCOMPARE(Normy->rowCount(), 1);
        click(Normy->PoprawBut);
        QCOMPARE(AddNormN->Edit1->text(), QStringLiteral("Młodzież"));
        QCOMPARE(AddNormN->Edit2->text(), QStringLiteral("13-15 lat"));
        QCOMPARE(AddNormN->EdWaga->text(), QStringLiteral("50"));
        QCOMPARE(AddNormN->EdAkt->text(), QStringLiteral("duża"));
        for (const auto &[number, text] : typed)
            QCOMPARE(AddNormN->edit(number)->text(), text);
        QCOMPARE(AddNormN->edit(4)->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestNormCommands)
#include "tst_normcommands.moc"
