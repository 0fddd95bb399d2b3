// A database server that accepts the connection and then answers nothing, only part of
// an answer, or stalls once the client library attaches, is reported in Polish within the
// bound, for the program's own database and for a database the import reads; the
// program's event loop keeps running while the server is asked.
#include "StallingServer.h"
#include "TestSupport.h"

#include "db/OlderDatabaseReader.h"
#include "db/ServerProbe.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QByteArray numbers(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 value : values) {
        char big[4];
        qToBigEndian(value, big);
        bytes.append(big, 4);
    }
    return bytes;
}

// A text of the wire protocol: its length, then the bytes padded to four.
QByteArray text(const QByteArray &value)
{
    return numbers({quint32(value.size())}) + value + QByteArray((4 - value.size() % 4) % 4, '\0');
}

// The sign-in's message for a silent server: the database, then the server.
QString silentMessageStart(const QString &databaseName)
{
    return QStringLiteral("Nie można otworzyć bazy danych „%1”: serwer bazy danych „127.0.0.1” nie odpowiada")
        .arg(databaseName);
}

} // namespace

class TestServerProbe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The bound, short for the tests; the program's own is 10 s.
        qputenv("ZODA_SERVER_TIMEOUT_MS", "1500");
        QCOMPARE(ServerProbe::timeoutMs(), 1500);
    }

    void serverPartOfTheDatabaseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("embedded") << "/srv/zoda/ZODA.GDB" << false << "" << 0 << "" << true;
        QTest::newRow("relative") << "ZODA.GDB" << false << "" << 0 << "" << true;
        QTest::newRow("host") << "localhost:/srv/zoda/ZODA.GDB" << true << "localhost" << 3050 << "/srv/zoda/ZODA.GDB" << false;
        QTest::newRow("host and port") << "serwer/3051:/srv/ZODA.GDB" << true << "serwer" << 3051 << "/srv/ZODA.GDB" << false;
        // A service's port as the client library finds it; gds_db is the server's own, 3050.
        QTest::newRow("service name") << "serwer/gds_db:/srv/ZODA.GDB" << true << "serwer" << 3050 << "/srv/ZODA.GDB" << false;
        QTest::newRow("unknown service") << "serwer/brak_takiej_uslugi:/srv/ZODA.GDB" << false << "" << 0 << "" << false;
        QTest::newRow("v6 address") << "[::1]/3052:/srv/ZODA.GDB" << true << "::1" << 3052 << "/srv/ZODA.GDB" << false;
        QTest::newRow("url") << "inet://10.1.2.3:3053//srv/ZODA.GDB" << true << "10.1.2.3" << 3053 << "/srv/ZODA.GDB" << false;
        QTest::newRow("drive letter") << "C:\\Zoda\\ZODA.GDB" << false << "" << 0 << "" << true;
    }
    void serverPartOfTheDatabaseName()
    {
        QFETCH(QString, name);
        QFETCH(bool, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, file);
        QFETCH(bool, embedded);
        ServerProbe::Server found;
        QCOMPARE(ServerProbe::serverOf(name, &found), server);
        if (server) {
            QCOMPARE(found.host, host);
            QCOMPARE(int(found.port), port);
            QCOMPARE(found.file, file);
        }
        QCOMPARE(ServerProbe::isEmbedded(name), embedded);
    }

    // Only a whole answer of the wire protocol counts; a part of one is a server that stalls.
    void answerToTheConnectionRequest_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("answered");
        const QByteArray accept = StallingServer::accept();
        const QByteArray acceptData = numbers({94, 0x8000 | 13, 1, 5}) + text("dane") + text("Srp") + numbers({0}) + text("");
        const QByteArray response = numbers({9, 0, 0, 0}) + text("") + numbers({1, 335544344, 2}) + text("plik") + numbers({0});
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("three bytes") << QByteArray(3, '\0') << false;
        QTest::newRow("accept without its type") << accept.left(12) << false;
        QTest::newRow("accept") << accept << true;
        QTest::newRow("accept after a dummy packet") << numbers({71}) + accept << true;
        QTest::newRow("reject") << numbers({4}) << true;
        QTest::newRow("accept with data") << acceptData << true;
        QTest::newRow("accept with data but no keys") << acceptData.left(acceptData.size() - 4) << false;
        QTest::newRow("conditional accept") << numbers({98}) + acceptData.mid(4) << true;
        QTest::newRow("error response") << response << true;
        QTest::newRow("authentication asked for") << numbers({92}) + text("") + text("") + text("") + text("") << true;
        QTest::newRow("authentication asked for, cut") << numbers({92}) + text("") + text("") << false;
        QTest::newRow("error response cut in its status") << response.left(response.size() - 8) << false;
        QTest::newRow("no answer of the protocol") << QByteArray("HTTP/1.1 400 Bad Request\r\n") << true;
    }
    void answerToTheConnectionRequest()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, answered);
        StallingServer server(answer);
        const QString message = ServerProbe::check(server.databaseName(), 1000);
        if (answered)
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.startsWith(silentMessageStart(server.databaseName())), qPrintable(message));
        QCOMPARE(server.connections(), 1);
    }

    // The program's database and a database the import reads, on a server that stalls at
    // each step of the connection: the Polish message, after the bound, not the client
    // library's three minutes or more.
    void stalledServerIsReported_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("laterAnswer"); // to the client library's own connection
        QTest::addColumn<bool>("importSource");
        QTest::addColumn<bool>("checked"); // the check itself finds the server silent
        QTest::addColumn<bool>("attachAsked");
        const QByteArray part(3, '\0');
        const QByteArray accept = StallingServer::accept();
        for (bool importSource : {false, true}) {
            const char *whose = importSource ? "import source" : "program's database";
            QTest::addRow("%s, silent", whose) << QByteArray() << QByteArray() << importSource << true << false;
            QTest::addRow("%s, part of an answer", whose) << part << part << importSource << true << false;
            QTest::addRow("%s, part of an answer to the client library", whose)
                << accept << part << importSource << false << false;
            QTest::addRow("%s, silent when attaching", whose) << accept << accept << importSource << false << true;
        }
    }
    void stalledServerIsReported()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, laterAnswer);
        QFETCH(bool, importSource);
        QFETCH(bool, checked);
        QFETCH(bool, attachAsked);
        StallingServer server(answer, laterAnswer);

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(50);
        QString message;
        if (importSource) {
            message = OlderDatabaseReader::openError(server.databaseName());
        } else {
            Database db;
            db.setDatabaseName(server.databaseName());
            try {
                db.connection();
            } catch (const DbError &e) {
                message = e.fullText();
            }
        }
        QVERIFY2(message.startsWith(silentMessageStart(server.databaseName())), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("(czekano 2 s)")));
        // The check's connection, and the client library's when the check found the server answering.
        QCOMPARE(server.connections(), checked ? 1 : 2);
        QCOMPARE(server.askedAgain(), attachAsked);
        // The program stays painted while the server is checked; the client library's own
        // connection, bounded the same, cannot keep it so.
        if (checked)
            QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
    }

    // Reading the tables of an import source on a silent server fails the same way.
    void stalledImportSourceIsNotRead()
    {
        StallingServer server(StallingServer::accept());
        QString message;
        try {
            OlderDatabaseReader::readTables(server.databaseName(), {QStringLiteral("POTRAWY")});
        } catch (const DbError &e) {
            message = e.fullText();
        }
        QVERIFY2(message.contains(silentMessageStart(server.databaseName())), qPrintable(message));
    }

    // A call that outlasts the bound is cut only when the server does not answer a
    // connection request of the watch's own with the wire protocol; one that answers is
    // waited for. A refused request, one accepted and closed (a forwarder whose far side is
    // gone) or one answered in another protocol is no answer of the server's.
    void longCallIsCutOnlyWhenTheServerIsSilent_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("cut");
        QTest::newRow("server answers") << StallingServer::accept() << true << false;
        QTest::newRow("server rejects") << numbers({4}) << true << false;
        QTest::newRow("server asks for authentication")
            << numbers({92}) + text("") + text("") + text("") + text("") << true << false;
        QTest::newRow("server silent") << QByteArray() << true << true;
        QTest::newRow("part of an answer") << QByteArray(3, '\0') << true << true;
        QTest::newRow("accepted and closed") << StallingServer::hangUp() << true << true;
        QTest::newRow("another protocol") << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n") << true << true;
        QTest::newRow("refused") << QByteArray() << false << true;
    }
    void longCallIsCutOnlyWhenTheServerIsSilent()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, listening);
        QFETCH(bool, cut);
        constexpr int bound = 300;
        StallingServer server(answer);
        ServerProbe::Server named;
        QVERIFY(ServerProbe::serverOf(server.databaseName(), &named));
        if (!listening) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            named.port = closed.serverPort();
        }
        std::atomic<int> cuts{0};
        ServerProbe::CallWatch watch(bound, [&cuts] { ++cuts; }, &named);
        watch.runCall([] { std::this_thread::sleep_for(std::chrono::milliseconds(4 * bound)); });
        QCOMPARE(watch.cut(), cut);
        QCOMPARE(cuts.load() > 0, cut);
        QVERIFY(server.connections() >= (listening ? 1 : 0));
    }

    // The server's name is looked up beside the call, never by the thread that makes the
    // watch: a name server that does not answer is a silent server, cut after the bound.
    void nameLookupKeepsNobodyWaiting()
    {
        constexpr int bound = 300;
        StallingServer server(StallingServer::accept());
        ServerProbe::Server named;
        QVERIFY(ServerProbe::serverOf(server.databaseName(), &named));
        std::atomic<bool> slow{true};
        ServerProbe::setNameLookupHook([&slow](const QString &) {
            while (slow)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        const auto noHook = qScopeGuard([&slow] {
            slow = false;
            ServerProbe::setNameLookupHook({});
        });
        QElapsedTimer made;
        made.start();
        std::atomic<int> cuts{0};
        ServerProbe::CallWatch watch(bound, [&cuts] { ++cuts; }, &named);
        watch.runCall([&] {
            QVERIFY2(made.elapsed() < bound, qPrintable(QString::number(made.elapsed())));
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * bound));
        });
        QVERIFY(watch.cut());
        QCOMPARE(server.connections(), 0);

        // Once the name is found, the server's answers count again.
        slow = false;
        int cutsBefore = 0;
        watch.runCall([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(4 * bound));
            cutsBefore = cuts.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * bound));
        });
        QCOMPARE(cuts.load(), cutsBefore);
        QVERIFY(server.connections() >= 1);
    }

    // The cut is made while the call it was decided on is under way: the call's end waits
    // for it, and nothing is cut after the end (not the next call, not the idle connection).
    void cutFallsOnlyOnTheCallUnderWay()
    {
        std::atomic<bool> cutting{false};
        std::atomic<bool> ended{false};
        std::atomic<int> cutsAfterTheEnd{0};
        ServerProbe::CallWatch watch(100, [&] {
            cutting = true;
            // The time between the decision and the cut, made long.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (ended)
                ++cutsAfterTheEnd;
        });
        watch.runCall([&] {
            for (int waited = 0; !cutting && waited < 2000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        ended = true;
        // The next call, shorter than the bound.
        watch.runCall([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QVERIFY(cutting);
        QVERIFY(watch.cut());
        QCOMPARE(cutsAfterTheEnd.load(), 0);
    }

    // "Przerwij" falls only on a call that is still under way: a click that comes once the
    // call has returned, before its window has gone, cuts nothing.
    void breakFallsOnlyOnARunningCall_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("while the call runs") << false;
        QTest::newRow("after the call returned") << true;
    }
    void breakFallsOnlyOnARunningCall()
    {
        QFETCH(bool, late);
        constexpr int bound = 200;
        // A server that answers: nothing but the user cuts the call.
        StallingServer server(StallingServer::accept());
        ServerProbe::Server named;
        QVERIFY(ServerProbe::serverOf(server.databaseName(), &named));
        std::atomic<bool> cutMade{false};
        std::atomic<bool> offered{false};
        std::atomic<bool> returned{false};
        ServerProbe::CallWatch watch(bound, [&] { cutMade = true; }, &named);
        ServerProbe::setBreakOffer([&](ServerProbe::WaitingCall &call) {
            offered = true;
            if (late) {
                while (!call.ended())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            call.breakOff();
            while (!call.ended())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        const auto noOffer = qScopeGuard([] { ServerProbe::setBreakOffer({}); });
        watch.runCall([&] {
            // Until the user's cut, or a while after the offer, however late a loaded machine
            // makes it; a call never offered ends after many bounds.
            for (int waited = 0, afterOffer = 0; !cutMade && afterOffer < 3 * bound && waited < 50 * bound;
                 waited += 5) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (offered)
                    afterOffer += 5;
            }
            returned = true;
        });
        QVERIFY(returned);
        QVERIFY(offered);
        QCOMPARE(cutMade.load(), !late);
        QCOMPARE(watch.cut(), !late);
        QCOMPARE(watch.brokenOff(), !late);
    }

    // A server that is not there is the client library's to report, at once.
    void refusedConnectionIsLeftToTheClientLibrary()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QCOMPARE(ServerProbe::check(QStringLiteral("127.0.0.1/%1:/srv/ZODA.GDB").arg(port), 10000), QString());
    }
};

QTEST_MAIN(TestServerProbe)
#include "tst_serverprobe.moc"
