// A database made by one system user is used by another who may write its file: the
// embedded engine is attached as the database's owner, and the engine's lock files go
// to a folder of the second user's own when the shared one belongs to the first.
#include "PrivateFirebirdServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

#include <cstdio>
#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534; // nobody
constexpr gid_t kOtherGroup = 65534;

// The child's part: reads and writes the database as the user it runs as.
int useDatabase(const QString &path)
{
    Database db;
    db.setDatabaseName(path);
    try {
        const int places = db.query().exec(QStringLiteral("SELECT COUNT(*) FROM PLACES")).scalar().toInt();
        db.query()
            .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"))
            .bind(QStringLiteral("NAME"), QStringLiteral("Przedszkole nr %1").arg(places + 1))
            .exec();
        if (!db.commit())
            return 2;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.fullText().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

void runAsOtherUser(QProcess &process, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD_LOCK"));
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    environment.insert(QStringLiteral("HOME"), QDir::tempPath());
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(126);
    });
    process.start(QCoreApplication::applicationFilePath(), arguments);
}

} // namespace

class TestOtherUser : public QObject {
    Q_OBJECT

    // Started by the first test that needs it.
    std::unique_ptr<PrivateFirebirdServer> m_server;

    bool serverRunning()
    {
        if (!m_server)
            m_server = std::make_unique<PrivateFirebirdServer>();
        return m_server->running();
    }

private slots:
    void cleanupTestCase() { m_server.reset(); }

    // Whatever the tests do with it, SYSDBA's server is not open to the network.
    void privateServerListensOnLoopbackOnly()
    {
        if (!serverRunning())
            QSKIP(qPrintable(m_server->failure()));
        QCOMPARE(m_server->listeningAddresses(), QStringList{QStringLiteral("127.0.0.1")});
    }

    void databaseOfOneUserUsedByAnother()
    {
        if (::getuid() != 0)
            QSKIP("only the system administrator can run the test as a second user");
        QProcess probe;
        runAsOtherUser(probe, {QStringLiteral("--nothing")});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("the test program cannot be run as the user nobody here (its folder is closed to others)");

        TestDatabase database;
        database.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Żłobek')"));
        QVERIFY(database.db().commit());
        database.db().close();
        // One database file both users may write.
        QVERIFY(QFile::setPermissions(database.folder(), QFileDevice::Permissions(0x7777)));
        QVERIFY(QFile::setPermissions(database.path(), QFileDevice::Permissions(0x6666)));

        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        runAsOtherUser(other, {QStringLiteral("--use"), database.path()});
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);

        // What the other user wrote is there for the first.
        QCOMPARE(database.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 2);
        database.db().rollback();
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], "--nothing") == 0)
        return 0;
    if (argc == 3 && qstrcmp(argv[1], "--use") == 0) {
        QCoreApplication app(argc, argv);
        return useDatabase(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestOtherUser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_otheruser.moc"
