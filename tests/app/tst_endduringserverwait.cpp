// A terminating signal that comes while the program waits on a database server ("Oczekiwanie
// na serwer" on screen, its event loop running) ends the program as its handler does: the
// call under way is cut at once, and its connection is closed only once the call has
// returned, never under it. The program's ending runs once in a process, so this test has
// a program of its own.
#include "ClockMargins.h"
#include "FreezingForwarder.h"
#include "PrivateFirebirdServer.h"
#include "TestSupport.h"

#include "app/BreakWaitDialog.h"
#include "db/ProgramEnd.h"
#include "db/ServerProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// The bound of every wait on the server, short for the test.
constexpr int kBoundMs = 1000;

bool breakWaitShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("BreakWaitF") && window->isVisible())
            return true;
    return false;
}

// Whether a connection of Qt's list is still open.
bool anyConnectionOpen()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        if (QSqlDatabase::database(name, false).isOpen())
            return true;
    return false;
}

} // namespace

class TestEndDuringServerWait : public QObject {
    Q_OBJECT
private slots:
    void signalDuringAWaitEndsOnceTheCallHasReturned()
    {
        PrivateFirebirdServer server;
        if (!server.running())
            QSKIP(qPrintable(server.failure()));
        qputenv("ISC_USER", server.user().toUtf8());
        qputenv("ISC_PASSWORD", server.password().toUtf8());
        qputenv("ZODA_SERVER_TIMEOUT_MS", QByteArray::number(kBoundMs));
        TestDatabase t;
        FreezingForwarder forwarder(server.port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        const auto noOffer = qScopeGuard([] { ServerProbe::setBreakOffer({}); });
        const QString insert = QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('%1')");
        t.exec(insert.arg(QStringLiteral("Przedszkole 1")));
        // A connection that a firewall freezes: the server answers the watch, so only the user
        // (or the program's end) cuts the call. Should nothing end the wait, the forwarder lets
        // the connection go after a while.
        forwarder.freeze();
        const LastResort lastResort(forwarder, 10 * kBoundMs);

        // The signal's handler as the program has it, run from the wait's event loop.
        QElapsedTimer clock;
        qint64 signalledAt = -1;
        qint64 handledIn = -1;
        QTimer signal;
        connect(&signal, &QTimer::timeout, [&] {
            if (signalledAt >= 0 || !breakWaitShown())
                return;
            signalledAt = clock.elapsed();
            QElapsedTimer handling;
            handling.start();
            ProgramEnd::run();
            handledIn = handling.elapsed();
            QCoreApplication::exit(128 + SIGTERM);
        });
        signal.start(20);
        clock.start();
        QString failure;
        try {
            t.exec(insert.arg(QStringLiteral("Przedszkole 2")));
        } catch (const DbError &e) {
            failure = e.fullText();
        }
        const qint64 returned = clock.elapsed();
        signal.stop();
        QVERIFY2(signalledAt >= ClockMargins::leastAroundProgramWait(kBoundMs),
                 qPrintable(QString::number(signalledAt)));
        // The ending waits for nothing on the server: the call is cut and returns at once.
        QVERIFY2(handledIn < kBoundMs / 2, qPrintable(QString::number(handledIn)));
        QVERIFY2(returned - signalledAt < kBoundMs, qPrintable(QString::number(returned - signalledAt)));
        QVERIFY(!failure.isEmpty());
        // Once the call has returned, its connection is closed, and no other is made.
        QVERIFY(!anyConnectionOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, t.db().connection());
    }
};

QTEST_MAIN(TestEndDuringServerWait)
#include "tst_endduringserverwait.moc"
