// The program ends cleanly on every way out: a terminating signal and a display that goes
// away end it without a crash, its database whole and its instance lock gone.
#include "StallingServer.h"
#include "TestSupport.h"

#include "db/EmbeddedEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The program itself, copied beside a fresh database: it opens the ZODA.GDB of its own
// folder. Its instance lock lives in a runtime folder of its own.
class ProgramCopy {
public:
    ProgramCopy()
    {
        const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zoda"));
        m_program = QDir(m_database.folder()).filePath(QStringLiteral("zoda"));
        m_copied = QFile::copy(program, m_program);
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool copied() const { return m_copied; }
    TestDatabase &database() { return m_database; }
    QString lockPath() const { return QDir(m_runtime.path()).filePath(QStringLiteral("Zoda.lock")); }

    void start(QProcess &process, const QProcessEnvironment &platform)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        for (const QString &key : platform.keys())
            environment.insert(key, platform.value(key));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(m_program, {});
    }

    // Running with its lock taken and its database attached.
    bool waitUntilRunning(QProcess &process)
    {
        return QTest::qWaitFor([&] { return QFile::exists(lockPath()) || process.state() == QProcess::NotRunning; }, 60000)
               && process.state() == QProcess::Running;
    }

    // The database as made when every connection shared the menu work tables: JADL1 an
    // ordinary table holding a row. The program makes it a table of each connection's own
    // when it connects at its start.
    void makeMenuTableShared()
    {
        {
            QSqlQuery ddl(m_database.db().connection());
            QVERIFY(ddl.exec(QStringLiteral("RECREATE TABLE JADL1 (ID_JADL1 INTEGER NOT NULL PRIMARY KEY, "
                                            "POSILEK INTEGER, POZYCJA VARCHAR(100), ILOSC VARCHAR(12))")));
            QVERIFY(ddl.exec(QStringLiteral("INSERT INTO JADL1 VALUES (1, 0, 'Zupa', '250')")));
        }
        m_database.db().close();
        QCOMPARE(menuTableType(), 0);
        m_sharedMenuTable = true;
    }

    // The database after the program: it opens, and what the program changed at its start
    // (the menu work table made its connections' own) was stored.
    void checkDatabase()
    {
        QVERIFY(!QFile::exists(lockPath()));
        if (m_sharedMenuTable)
            QCOMPARE(menuTableType(), 4);
        QVERIFY(m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")).toInt() > 0);
        QCOMPARE(m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM JADL1")).toInt(), 0);
        m_database.db().rollback();
    }

private:
    // RDB$RELATION_TYPE of JADL1 (0 ordinary, 4 each connection's own), read on a connection
    // of its own: the data module's would make the table each connection's own first.
    int menuTableType()
    {
        const QString name = QStringLiteral("menu-table-type");
        int type = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            db.setDatabaseName(m_database.path());
            if (EmbeddedEngine::openAsOwner(db)) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS "
                                              "WHERE RDB$RELATION_NAME = 'JADL1'"))
                    && query.next())
                    type = query.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return type;
    }

    TestDatabase m_database;
    QTemporaryDir m_runtime;
    QString m_program;
    bool m_copied = false;
    bool m_sharedMenuTable = false;
};

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// An X display of its own that the test can take away; the environment of a program on it.
// Empty when it did not start.
QProcessEnvironment startDisplay(QProcess &display)
{
    display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!display.waitForStarted(30000) || !QTest::qWaitFor([&] { return display.canReadLine(); }, 30000))
        return {};
    const QString number = QString::fromLatin1(display.readLine()).trimmed();
    if (number.isEmpty())
        return {};
    QProcessEnvironment x11;
    x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    x11.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
    return x11;
}

// Tells when a file is next opened (a second copy of the program reading the lock file of the first).
class OpeningWatch {
public:
    explicit OpeningWatch(const QString &path)
        : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~OpeningWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpeningWatch(const OpeningWatch &) = delete;
    OpeningWatch &operator=(const OpeningWatch &) = delete;

    bool watching() const { return m_fd >= 0; }
    bool opened()
    {
        alignas(inotify_event) char events[4096];
        return m_fd >= 0 && ::read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd;
};

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT
private slots:
    void terminatingSignalEndsTheProgramCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminatingSignalEndsTheProgramCleanly()
    {
        QFETCH(int, signal);
        ProgramCopy copy;
        QVERIFY(copy.copied());
        copy.makeMenuTableShared();

        QProcess program;
        copy.start(program, offscreen());
        QVERIFY(copy.waitUntilRunning(program));
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 128 + signal);
        copy.checkDatabase();

        // Started again at once, it runs.
        QProcess again;
        copy.start(again, offscreen());
        QVERIFY(copy.waitUntilRunning(again));
        ::kill(pid_t(again.processId()), SIGTERM);
        QVERIFY(again.waitForFinished(60000));
        QCOMPARE(again.exitCode(), 128 + SIGTERM);
    }

    // A database server that stalls while the program connects at its start, before any
    // window is usable: the signal still ends the program at once, whether the program is
    // asking the server itself or waits in the client library's attachment.
    void terminatingSignalWhileTheServerStalls_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("laterAnswer");
        QTest::addColumn<QString>("stage"); // what the program waits in when the signal comes
        QTest::newRow("silent") << QByteArray() << QByteArray() << "check";
        QTest::newRow("part of an answer to the client library")
            << StallingServer::accept() << QByteArray(3, '\0') << "client library";
        QTest::newRow("silent when attaching") << StallingServer::accept() << StallingServer::accept() << "attachment";
    }
    void terminatingSignalWhileTheServerStalls()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, laterAnswer);
        QFETCH(QString, stage);
        StallingServer server(answer, laterAnswer);
        ProgramCopy copy;
        QVERIFY(copy.copied());
        {
            QSettings ini(QDir(copy.database().folder()).filePath(QStringLiteral("zodaStale.INI")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("SERWER/S"), QStringLiteral("127.0.0.1/%1:").arg(server.port()));
        }
        QProcessEnvironment environment = offscreen();
        // Longer than the test waits: only the signal can end the program in time.
        environment.insert(QStringLiteral("ZODA_SERVER_TIMEOUT_MS"), QStringLiteral("600000"));
        QProcess program;
        copy.start(program, environment);
        QVERIFY(QTest::qWaitFor([&] {
            if (program.state() == QProcess::NotRunning)
                return true;
            if (stage == QLatin1String("attachment"))
                return server.askedAgain();
            return server.connections() >= (stage == QLatin1String("check") ? 1 : 2);
        }, 60000));
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 128 + SIGTERM);
    }

    // Until its windows exist the program holds nothing that its ending must close: a
    // terminating signal ends it at once, also while it tells why it cannot start (an INI
    // file in an encoding it does not read, here UTF-32).
    void terminatingSignalBeforeTheWindows()
    {
        ProgramCopy copy;
        QVERIFY(copy.copied());
        const QString iniPath = QDir(copy.database().folder()).filePath(QStringLiteral("zodaStale.INI"));
        {
            QByteArray utf32("\xFF\xFE\0\0", 4);
            for (const char c : QByteArray("[SERWER]\r\nS=serwer:\r\n"))
                utf32.append(c).append(3, '\0');
            QFile ini(iniPath);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            QCOMPARE(ini.write(utf32), utf32.size());
        }
        OpeningWatch iniRead(iniPath);
        QVERIFY(iniRead.watching());
        QProcess program;
        copy.start(program, offscreen());
        // It has read the file and is about to say that it cannot.
        QVERIFY(QTest::qWaitFor([&] { return iniRead.opened() || program.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 128 + SIGTERM);
    }

    // Qt ends the process with exit() when its X display goes away.
    void lostDisplayEndsTheProgramCleanly()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb (package xvfb) is needed for a display that can be taken away");
        QProcess display;
        const QProcessEnvironment x11 = startDisplay(display);
        QVERIFY(!x11.isEmpty());

        ProgramCopy copy;
        QVERIFY(copy.copied());
        QProcess program;
        copy.start(program, x11);
        const bool running = copy.waitUntilRunning(program);
        display.terminate();
        display.waitForFinished(30000);
        QVERIFY(running);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        copy.checkDatabase();
    }

    // A second copy started while the first runs says so and waits for the user; its display
    // going away or a signal then ends it as cleanly as the first, which runs on untouched.
    // A write to the display that has gone (SIGPIPE, which the system sends as the display
    // goes, when the copy happens to be writing to it) does not end it: it ends with its own
    // error status, for the display that has gone.
    void secondCopyEndsCleanly_data()
    {
        QTest::addColumn<int>("signal"); // sent first; 0: none
        QTest::addColumn<bool>("displayGone");
        QTest::newRow("display gone") << 0 << true;
        QTest::newRow("SIGPIPE, then the display gone") << int(SIGPIPE) << true;
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    }
    void secondCopyEndsCleanly()
    {
        QFETCH(int, signal);
        QFETCH(bool, displayGone);
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb (package xvfb) is needed for a display that can be taken away");
        ProgramCopy copy;
        QVERIFY(copy.copied());
        QProcess first;
        copy.start(first, offscreen());
        QVERIFY(copy.waitUntilRunning(first));

        QProcess display;
        const QProcessEnvironment x11 = startDisplay(display);
        QVERIFY(!x11.isEmpty());
        OpeningWatch lockRead(copy.lockPath());
        QVERIFY(lockRead.watching());
        QProcess second;
        copy.start(second, x11);
        // It has found the first one's lock and is about to say "Jest już uruchomiony program.".
        const bool refused = QTest::qWaitFor([&] { return lockRead.opened() || second.state() == QProcess::NotRunning; },
                                             60000);
        QCOMPARE(second.state(), QProcess::Running);
        if (signal)
            ::kill(pid_t(second.processId()), signal);
        if (displayGone) {
            display.terminate();
            display.waitForFinished(30000);
        }
        QVERIFY(refused);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), displayGone ? 1 : 128 + signal);

        QCOMPARE(first.state(), QProcess::Running);
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 128 + SIGTERM);
        copy.checkDatabase();
    }
};

QTEST_MAIN(TestProgramEnd)
#include "tst_programend.moc"
