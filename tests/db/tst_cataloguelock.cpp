// The catalogue's lock between two workstations on one database: a lock that another
// workstation's save still holds is told after one bounded wait, as the README promises, and
// one that the other save took and committed while this one waited starts this save again in
// a new transaction, which then takes it.
#include "TestSupport.h"

#include "db/CatalogueLock.h"
#include "db/Database.h"
#include "db/TransactionGuard.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <optional>
#include <thread>

namespace {

const QString kCatalogue = QStringLiteral("RYNKW");

// The bound of a wait for a lock (ZODA_SERVER_TIMEOUT_MS) as long as the returned guard lives.
auto lockWaitOf(int ms)
{
    const QByteArray bound = qgetenv("ZODA_SERVER_TIMEOUT_MS");
    qputenv("ZODA_SERVER_TIMEOUT_MS", QByteArray::number(ms));
    return qScopeGuard([bound] {
        bound.isNull() ? qunsetenv("ZODA_SERVER_TIMEOUT_MS") : qputenv("ZODA_SERVER_TIMEOUT_MS", bound);
    });
}

// Whether another connection runs a statement that writes the catalogues' lock rows (waits
// for the lock), as the monitor's new transaction sees it.
bool waitingForTheLock(Database &monitor)
{
    monitor.rollback();
    SqlQuery query = monitor.query();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                 "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING :WRITE"))
        .bind(QStringLiteral("WRITE"), QStringLiteral("UPDATE OR INSERT"))
        .exec();
    const bool waiting = query.scalar().toInt() > 0;
    monitor.rollback();
    return waiting;
}

} // namespace

class TestCatalogueLock : public QObject {
    Q_OBJECT
private slots:
    void heldLockIsToldAfterOneWait_data()
    {
        QTest::addColumn<bool>("lockRowStored");
        QTest::newRow("the catalogue saved before") << true;
        QTest::newRow("the catalogue's first save") << false;
    }
    // Workstation B's save holds the catalogue's lock, not yet committed. A's save waits for it
    // once, within the bound, and is told that another workstation is saving: it starts no new
    // transaction to wait again (it runs fewer statements than two saves that take the lock at
    // once), and writes nothing.
    void heldLockIsToldAfterOneWait()
    {
        QFETCH(bool, lockRowStored);
        const auto bound = lockWaitOf(1000);
        TestDatabase t;
        int saves = 0;
        const auto save = [&](TransactionGuard &guard) {
            ++saves;
            return guard.commit();
        };
        // What one save that takes a lock at once runs, once connected.
        t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES"));
        qint64 before = t.db().statementsRun();
        QVERIFY(CatalogueLock::inTurn(t.db(), QStringList{QStringLiteral("JADW")}, save));
        const qint64 oneAttempt = t.db().statementsRun() - before;
        if (lockRowStored)
            QVERIFY(CatalogueLock::inTurn(t.db(), QStringList{kCatalogue}, save));
        QCOMPARE(saves, lockRowStored ? 2 : 1);

        Database other; // workstation B
        other.setDatabaseName(t.path());
        QVERIFY(CatalogueLock::take(other, kCatalogue));

        QString told;
        bool heldNow = false;
        before = t.db().statementsRun();
        try {
            CatalogueLock::inTurn(t.db(), QStringList{kCatalogue}, save);
            QFAIL("saved while another workstation held the catalogue");
        } catch (const DbError &e) {
            told = e.userMessage();
            heldNow = e.isHeldNow();
        }
        const qint64 tried = t.db().statementsRun() - before;
        other.rollback();
        QCOMPARE(told, CatalogueLock::busyMessage());
        QVERIFY(heldNow);
        QCOMPARE(saves, lockRowStored ? 2 : 1);
        // One attempt and a look at the lock row, not a second wait in a new transaction.
        QVERIFY2(tried < 2 * oneAttempt,
                 qPrintable(QStringLiteral("%1 statements, one attempt %2").arg(tried).arg(oneAttempt)));
    }

    void lockCommittedMeanwhileStartsTheSaveAgain_data()
    {
        QTest::addColumn<bool>("lockRowStored");
        QTest::newRow("the catalogue saved before") << true;
        QTest::newRow("the catalogue's first save") << false;
    }
    // B's save holds the lock while A's waits for it, then commits: A's transaction cannot see
    // what B saved, so A starts again in a new transaction, takes the lock and saves.
    void lockCommittedMeanwhileStartsTheSaveAgain()
    {
        QFETCH(bool, lockRowStored);
        // Long enough for the test to see A waiting and B to commit within it.
        const auto bound = lockWaitOf(20000);
        TestDatabase t;
        if (lockRowStored) {
            QVERIFY(CatalogueLock::take(t.db(), kCatalogue));
            QVERIFY(t.db().commit());
        }
        t.db().close();
        Database other; // workstation B
        other.setDatabaseName(t.path());
        QVERIFY(CatalogueLock::take(other, kCatalogue));
        other.query().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Saved by B')"));

        // Workstation A, in a thread of its own.
        std::optional<int> placesSeen;
        int saves = 0;
        QString error;
        std::thread station([&] {
            Database db;
            db.setDatabaseName(t.path());
            try {
                CatalogueLock::inTurn(db, QStringList{kCatalogue}, [&](TransactionGuard &guard) {
                    ++saves;
                    placesSeen = db.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES")).scalar().toInt();
                    return guard.commit();
                });
            } catch (const DbError &e) {
                error = e.fullText();
            }
            db.close();
        });
        Database monitor;
        monitor.setDatabaseName(t.path());
        QDeadlineTimer deadline(15000);
        bool waiting = false;
        while (!(waiting = waitingForTheLock(monitor)) && !deadline.hasExpired())
            QThread::msleep(20);
        QVERIFY(other.commit());
        station.join();
        monitor.close();
        QVERIFY2(waiting, "A's save did not wait for the lock");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(saves, 1);
        // A's save ran in a transaction that sees what B committed.
        QCOMPARE(placesSeen, std::optional<int>(1));
    }
};

QTEST_MAIN(TestCatalogueLock)
#include "tst_cataloguelock.moc"
