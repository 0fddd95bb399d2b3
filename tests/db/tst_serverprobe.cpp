// A database server that accepts the connection and never answers is reported in Polish
// within the limit, and the program's event loop keeps running meanwhile.
#include "TestSupport.h"

#include "db/ServerProbe.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

class TestServerProbe : public QObject {
    Q_OBJECT
private slots:
    void serverPartOfTheDatabaseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("file");
        QTest::newRow("embedded") << "/srv/zoda/ZODA.GDB" << false << "" << 0 << "";
        QTest::newRow("relative") << "ZODA.GDB" << false << "" << 0 << "";
        QTest::newRow("host") << "localhost:/srv/zoda/ZODA.GDB" << true << "localhost" << 3050 << "/srv/zoda/ZODA.GDB";
        QTest::newRow("host and port") << "serwer/3051:/srv/ZODA.GDB" << true << "serwer" << 3051 << "/srv/ZODA.GDB";
        QTest::newRow("service name") << "serwer/gds_db:/srv/ZODA.GDB" << false << "" << 0 << "";
        QTest::newRow("v6 address") << "[::1]/3052:/srv/ZODA.GDB" << true << "::1" << 3052 << "/srv/ZODA.GDB";
        QTest::newRow("url") << "inet://10.1.2.3:3053//srv/ZODA.GDB" << true << "10.1.2.3" << 3053 << "/srv/ZODA.GDB";
        QTest::newRow("drive letter") << "C:\\Zoda\\ZODA.GDB" << false << "" << 0 << "";
    }
    void serverPartOfTheDatabaseName()
    {
        QFETCH(QString, name);
        QFETCH(bool, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, file);
        ServerProbe::Server found;
        QCOMPARE(ServerProbe::serverOf(name, &found), server);
        if (server) {
            QCOMPARE(found.host, host);
            QCOMPARE(int(found.port), port);
            QCOMPARE(found.file, file);
        }
    }

    void silentServerGivesPolishMessageInTime()
    {
        QTcpServer listener; // accepts, and never says a word
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QTemporaryDir dir;
        TDB db;
        db.setDatabaseName(QStringLiteral("127.0.0.1/%1:%2").arg(listener.serverPort()).arg(dir.filePath(QStringLiteral("ZODA.GDB"))));

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(100);
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            db.connection();
        } catch (const DbError &e) {
            message = e.fullText();
        }
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(message.startsWith(QStringLiteral("Serwer bazy danych „127.0.0.1” nie odpowiada")), qPrintable(message));
        QVERIFY(listener.hasPendingConnections()); // the connection was accepted
        QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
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
