// Workstations sharing one database: each keeps its own menu work tables and scratch
// rows. Two data modules attached to one test database stand for two workstations.

#include "AnalysisFixtures.h"
#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "analysis/DayGrids.h"
#include "analysis/AnalysisStorage.h"
#include "analysis/AnalysisWindow.h"
#include "app/AnalysisDocuments.h"
#include "db/MenuWorkTables.h"
#include "engine/SimpleAnalysisEngine.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace AnalysisFixtures;

namespace {

// A second workstation: its own data module on the test database, and its own documents.
// What it does runs with the program's data module set to its own.
class Workstation {
public:
    explicit Workstation(Database &db)
        : m_db(db),
          m_documents(db, nullptr)
    {
    }
    Database &db() { return m_db; }
    AnalysisDocuments &documents() { return m_documents; }

    template <typename Action>
    auto act(Action action)
    {
        Database *previous = testDb;
        testDb = &m_db;
        const auto restore = qScopeGuard([previous] { testDb = previous; });
        return action();
    }

private:
    Database &m_db;
    AnalysisDocuments m_documents;
};

MenuWorkTables::DayMenus otherMenu()
{
    MenuWorkTables::DayMenus menu;
    menu[0] = {{1, QStringLiteral("Jogurt"), QStringLiteral("1 kubek")}};
    menu[5] = {{2, QStringLiteral("Pierogi"), QStringLiteral("8 szt.")},
               {3, QStringLiteral("Kompot"), QStringLiteral("200 ml")}};
    return menu;
}

QList<int> keysOf(Database &db, int day)
{
    QList<int> keys;
    for (const MenuWorkTables::MenuPosition &position : MenuWorkTables::dayList(db, day))
        keys << position.key;
    return keys;
}

// How the connection of a workstation editing a menu is replaced.
enum class Replacement { FailedCommit, Closed, ClosedAfterAFailedRead };

} // namespace

class TestWorkstationRows : public QObject {
    Q_OBJECT
private slots:
    // A opens AN4, B opens AN2, A saves AN4: AN4 keeps its own menu, and B's work tables
    // still hold AN2's.
    void eachWorkstationSavesItsOwnMenu()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel an4 = sample(1, QStringLiteral("AN4"), place);
        AnalysisModel an2 = sample(1, QStringLiteral("AN2"), place);
        an2.menu = otherMenu();
        QCOMPARE(AnalysisStorage(t.db()).save(an4), DocumentReplace::Outcome::Saved);
        QCOMPARE(AnalysisStorage(t.db()).save(an2), DocumentReplace::Outcome::Saved);
        insertCatalogueNames(t.db(), an4.products);

        Database second;
        second.setDatabaseName(t.path());
        Workstation a(t.db());
        Workstation b(second);
        QVERIFY(a.act([&] { return a.documents().load(QStringLiteral("AN4"), 0); }));
        QVERIFY(b.act([&] { return b.documents().load(QStringLiteral("AN2"), 0); }));
        // A adds a position on the menu tab, committed as it is made, and saves.
        a.act([&] {
            MenuWorkTables::insertPosition(t.db(), 2, MenuLine{1, QStringLiteral("Nowa pozycja"), QStringLiteral("1")});
            QVERIFY(t.db().commitTransaction());
        });
        QCOMPARE(a.act([&] { return a.documents().save(); }), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        MenuWorkTables::DayMenus an4Edited = an4.menu;
        an4Edited[1] << MenuLine{1, QStringLiteral("Nowa pozycja"), QStringLiteral("1")};
        second.rollback(); // B's reads from before A's save end
        QCOMPARE(AnalysisStorage(second).load(QStringLiteral("AN4"))->menu, an4Edited);
        QCOMPARE(MenuWorkTables::read(t.db()), an4Edited);
        QCOMPARE(MenuWorkTables::read(second), an2.menu);
        // What the menu tab shows on each: its own analysis's menu.
        QCOMPARE(MenuWorkTables::dayList(second, 6).size(), 2);
        QCOMPARE(MenuWorkTables::dayList(t.db(), 6).size(), 0);
        QCOMPARE(b.act([&] { return b.documents().save(); }), DocumentReplace::Outcome::Saved);
        QCOMPARE(AnalysisStorage(t.db()).load(QStringLiteral("AN2"))->menu, an2.menu);
        b.act([&] { b.documents().close(); });
        a.act([&] { a.documents().close(); });
    }

    // A workstation's scratch rows, committed, neither disturb nor block another's run:
    // B, whose transaction began before A's run, gets the figures of a run alone.
    void scratchRowsStayWithTheirWorkstation()
    {
        using namespace Fixture;
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu(QStringLiteral("AN/A"));
        insertHandWorkedMenu(QStringLiteral("AN/B"));
        insertMenuRow(QStringLiteral("AN/B"), QStringLiteral("Masło"), 40, 1, QStringLiteral("W"), QStringLiteral("K"));
        QVERIFY(t.db().commit());

        auto figures = [](const SimpleAnalysisResult &result) {
            QList<QStringList> rows;
            for (int row = 0; row < int(result.rows.size()); ++row)
                rows << result.cellTexts(row);
            return rows;
        };
        SimpleAnalysisEngine alone;
        const QList<QStringList> expected = figures(alone.compute(t.db(), {QStringLiteral("AN/B"), 1, RangeCodes::kWholeMenu}));
        QVERIFY(t.db().commit());

        Database second;
        second.setDatabaseName(t.path());
        Workstation b(second);
        // B has read something: its transaction is open while A runs and commits.
        QCOMPARE(second.query().exec(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).scalar().toInt(), 2);

        SimpleAnalysisEngine onA;
        QVERIFY(onA.compute(t.db(), {QStringLiteral("AN/A"), 1, RangeCodes::kWholeMenu}).computed());
        QVERIFY(t.db().commit());

        SimpleAnalysisResult onB;
        try {
            onB = b.act([&second] { return SimpleAnalysisEngine().compute(second, {QStringLiteral("AN/B"), 1, RangeCodes::kWholeMenu}); });
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.fullText()));
        }
        QCOMPARE(figures(onB), expected);
        QVERIFY(second.commit());
        // A's scratch rows are still A's run.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(DISTINCT AN_ID) FROM ANNORMTEMP")).toString(), QStringLiteral("AN/A"));
        QCOMPARE(second.query().exec(QStringLiteral("SELECT LIST(DISTINCT AN_ID) FROM ANNORMTEMP")).scalar().toString(),
                 QStringLiteral("AN/B"));
    }

    // The menu work tables' rows live as long as the connection: when the connection is
    // replaced (a failed commit discards it; a backup closes it) the menu being edited comes
    // back as last committed, keys and all, and the next save stores it whole.
    void menuSurvivesANewConnection_data()
    {
        QTest::addColumn<Replacement>("replacement");
        QTest::newRow("a save whose commit fails") << Replacement::FailedCommit;
        QTest::newRow("the connection closed") << Replacement::Closed;
        QTest::newRow("the connection closed when nothing could be read after the menu's commit")
            << Replacement::ClosedAfterAFailedRead;
    }
    void menuSurvivesANewConnection()
    {
        QFETCH(Replacement, replacement);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const AnalysisModel first = sample(1, QStringLiteral("AN4"), insertPlace(t.db(), sample(1, {}, 0).place));
        QCOMPARE(AnalysisStorage(t.db()).save(first), DocumentReplace::Outcome::Saved);
        insertCatalogueNames(t.db(), first.products);
        {
            QSqlQuery ddl(t.db().connection());
            QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'")));
            QVERIFY(ddl.exec(QStringLiteral(
                "CREATE TRIGGER REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                "IF (EXISTS(SELECT 1 FROM ANPROD WHERE PRODUCT = 'Odmowa')) THEN EXCEPTION E_REFUSED; END")));
            // Every transaction of a connection that a place named so stands for fails to start.
            QVERIFY(ddl.exec(QStringLiteral(
                "CREATE TRIGGER REFUSE_START ACTIVE ON TRANSACTION START AS BEGIN "
                "IF (EXISTS(SELECT 1 FROM PLACES WHERE PLACE_NAME = 'Odmowa' AND CITY = CURRENT_CONNECTION)) "
                "THEN EXCEPTION E_REFUSED; END")));
        }

        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.load(first.number, 0);
        QVERIFY(window);
        const QList<int> keys = keysOf(t.db(), 1);
        QCOMPARE(keys.size(), 2);
        // Menu edits are committed as they are made.
        MenuWorkTables::insertPosition(t.db(), 2, MenuLine{1, QStringLiteral("Nowa pozycja"), QStringLiteral("1")});
        if (replacement == Replacement::ClosedAfterAFailedRead)
            t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, CITY) VALUES ('Odmowa', CURRENT_CONNECTION)"));
        QVERIFY(t.db().commitTransaction());
        MenuWorkTables::DayMenus menu = first.menu;
        menu[1] << MenuLine{1, QStringLiteral("Nowa pozycja"), QStringLiteral("1")};
        if (replacement == Replacement::ClosedAfterAFailedRead) {
            // Nothing more can be read on this connection; another one ends that.
            Database other;
            other.setDatabaseName(t.db().databaseName());
            other.query().exec(QStringLiteral("DELETE FROM PLACES WHERE PLACE_NAME = 'Odmowa'"));
            QVERIFY(other.commit());
        }

        if (replacement == Replacement::FailedCommit) {
            QTableWidget *grid = window->dayGrid(10);
            DayGrids::append(grid, {QStringLiteral("Odmowa"), QStringLiteral("1"), QStringLiteral("C"),
                                          QStringLiteral("I")});
            insertCatalogueNames(t.db(), window->toModel().products);
            QCOMPARE(documents.save(), DocumentReplace::Outcome::Failed);
            grid->removeRow(grid->rowCount() - 2); // the last row is the empty one for typing
            messages.clear();
        } else {
            t.db().close();
        }
        QCOMPARE(MenuWorkTables::read(t.db()), menu);
        QCOMPARE(keysOf(t.db(), 1), keys);
        // A position is still changed by the key the menu tab holds.
        MenuWorkTables::updatePosition(t.db(), 1, keys.last(), MenuLine{3, QStringLiteral("Zupa"), QStringLiteral("1 talerz")});
        QVERIFY(t.db().commitTransaction());
        menu[0][1] = MenuLine{3, QStringLiteral("Zupa"), QStringLiteral("1 talerz")};

        const auto r = documents.save();
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(r, DocumentReplace::Outcome::Saved);
        QCOMPARE(AnalysisStorage(t.db()).load(first.number)->menu, menu);
        documents.close();
    }
};

QTEST_MAIN(TestWorkstationRows)
#include "tst_workstationrows.moc"
