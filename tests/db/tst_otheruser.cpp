// A database made by one system user is used by another who may write its file: the
// embedded engine is attached as the database's owner, and the engine's lock files go
// to a folder of the second user's own when the shared one belongs to the first.
// On a Firebird server, the program signs in as a server user: one who may not do what
// the program does with the database is told at start what he lacks, and the program ends.
#include "PrivateFirebirdServer.h"
#include "ProgramStart.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "db/AccessCheck.h"
#include "db/DatabaseCreator.h"
#include "db/MenuWorkTables.h"
#include "widgets/ModalRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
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

// What a user of the program does with a database, short of a document: a menu line of
// the work tables, a place, a norm's new number. The first refusal's text, else empty.
QString workWith(const QString &databaseName)
{
    Database db;
    db.setDatabaseName(databaseName);
    try {
        MenuWorkTables::DayMenus menus;
        menus[0] << MenuLine{0, QStringLiteral("Kakao"), QStringLiteral("200 ml")};
        MenuWorkTables::replace(db, menus);
        db.query()
            .prepare(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES (:NAME)"))
            .bind(QStringLiteral("NAME"), QStringLiteral("Żłobek"))
            .exec();
        db.query()
            .prepare(QStringLiteral("UPDATE PLACES SET PLACE_NAME = :NAME"))
            .bind(QStringLiteral("NAME"), QStringLiteral("Przedszkole"))
            .exec();
        db.query().exec(QStringLiteral("SELECT IDENT FROM NEW_NORM_IDENT"));
        db.query().exec(QStringLiteral("DELETE FROM PLACES"));
        db.rollback();
    } catch (const DbError &e) {
        return e.fullText();
    }
    return QString();
}

// Names of the database's own objects of a kind, from its system tables.
QStringList objectNames(Database &db, const QString &sql)
{
    QStringList names;
    SqlQuery query = db.query();
    query.exec(sql);
    while (query.next())
        names << query.value(0).toString();
    return names;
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
    QByteArray m_user;
    QByteArray m_password;
    QTemporaryDir m_templateFolder;
    QString m_ownedTemplate;

    bool serverRunning()
    {
        if (!m_server)
            m_server = std::make_unique<PrivateFirebirdServer>();
        return m_server->running();
    }

    // The program signs in with these when its INI file names no user.
    void signInAs(const QString &user, const QString &password)
    {
        qputenv("ISC_USER", user.toUtf8());
        qputenv("ISC_PASSWORD", password.toUtf8());
    }
    void restoreSignIn()
    {
        for (const auto &[name, value] : {std::pair{"ISC_USER", m_user}, std::pair{"ISC_PASSWORD", m_password}})
            value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }

    // A database made for a server as the README says: by the project's tool, with
    // ISC_USER naming its owner. Made once; each test copies it.
    QString ownedDatabase(const QString &folder, const QString &owner)
    {
        if (m_ownedTemplate.isEmpty()) {
            const QString path = m_templateFolder.filePath(QStringLiteral("TEMPLATE.GDB"));
            signInAs(owner, QString());
            const QString error = DatabaseCreator::createDatabase(path);
            restoreSignIn();
            if (!error.isEmpty())
                return QString();
            m_ownedTemplate = path;
        }
        const QString path = QDir(folder).filePath(QStringLiteral("ZODA.GDB"));
        return QFile::copy(m_ownedTemplate, path) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        m_user = qgetenv("ISC_USER");
        m_password = qgetenv("ISC_PASSWORD");
    }

    void cleanup() { restoreSignIn(); }

    void cleanupTestCase() { m_server.reset(); }

    // Whatever the tests do with it, SYSDBA's server is not open to the network.
    void privateServerListensOnLoopbackOnly()
    {
        if (!serverRunning())
            QSKIP(qPrintable(m_server->failure()));
        QCOMPARE(m_server->listeningAddresses(), QStringList{QStringLiteral("127.0.0.1")});
    }

    void serverUserRights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("tableRights"); // granted on every table
        QTest::addColumn<bool>("generatorsAndProcedure");
        QTest::addColumn<bool>("toEveryone"); // the grants go to PUBLIC
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("saysNot");

        const QStringList all{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                              QStringLiteral("DELETE")};
        QTest::newRow("no rights") << QStringLiteral("KUCHARZ") << QStringList() << false << false << true
                                   << QStringList{QStringLiteral("SELECT, INSERT, UPDATE, DELETE do tabel"),
                                                  QStringLiteral("USAGE do generatorów"),
                                                  QStringLiteral("EXECUTE do procedury NEW_NORM_IDENT")}
                                   << QStringList();
        QTest::newRow("reading only") << QStringLiteral("CZYTELNIK") << QStringList{QStringLiteral("SELECT")} << true
                                      << false << true << QStringList{QStringLiteral("INSERT, UPDATE, DELETE do tabel")}
                                      << QStringList{QStringLiteral("USAGE"), QStringLiteral("EXECUTE")};
        QTest::newRow("tables only") << QStringLiteral("DIETETYK") << all << false << false << true
                                     << QStringList{QStringLiteral("USAGE do generatorów"), QStringLiteral("GEN_JADL")}
                                     << QStringList{QStringLiteral("do tabel")};
        QTest::newRow("everything granted") << QStringLiteral("INTENDENT") << all << true << false << false
                                            << QStringList() << QStringList();
        QTest::newRow("everything granted to everyone") << QStringLiteral("MAGAZYNIER") << all << true << true << false
                                                        << QStringList() << QStringList();
        // Named in the test: the database's owner, and the server's administrator.
        QTest::newRow("owner") << QString() << QStringList() << false << false << false << QStringList()
                               << QStringList();
        QTest::newRow("SYSDBA") << QStringLiteral("SYSDBA") << QStringList() << false << false << false
                                << QStringList() << QStringList();
    }

    void serverUserRights()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, tableRights);
        QFETCH(bool, generatorsAndProcedure);
        QFETCH(bool, toEveryone);
        QFETCH(bool, refused);
        QFETCH(QStringList, says);
        QFETCH(QStringList, saysNot);
        if (!serverRunning())
            QSKIP(qPrintable(m_server->failure()));

        QTemporaryDir folder;
        const QString path = ownedDatabase(folder.path(), QStringLiteral("ZODA"));
        QVERIFY(!path.isEmpty());
        Database db;
        db.setDatabaseName(path);
        const QString owner = objectNames(db, QStringLiteral("SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                                             "WHERE RDB$RELATION_NAME = 'RDB$DATABASE'"))
                                  .value(0);
        QCOMPARE(owner, QStringLiteral("ZODA"));
        const QStringList tables = objectNames(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        const QStringList generators = objectNames(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        const QStringList procedures = objectNames(db, QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        const QString databaseName = m_server->databaseName(path);
        db.setDatabaseName(databaseName); // from now on through the server

        // The server's administrator makes the user and grants what the row says.
        if (user.isEmpty())
            user = owner;
        const QString password = QStringLiteral("haslo-") + user.toLower();
        QStringList statements;
        if (user != m_server->user())
            statements << QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(user, password);
        const QString grantee = toEveryone ? QStringLiteral("PUBLIC") : user;
        for (const QString &table : tables)
            if (!tableRights.isEmpty())
                statements << QStringLiteral("GRANT %1 ON %2 TO %3").arg(tableRights.join(QStringLiteral(", ")), table, grantee);
        if (generatorsAndProcedure) {
            for (const QString &generator : generators)
                statements << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2").arg(generator, grantee);
            for (const QString &procedure : procedures)
                statements << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO %2").arg(procedure, grantee);
        }
        const QString notDone = m_server->runAsAdministrator(path, statements);
        QVERIFY2(notDone.isEmpty(), qPrintable(notDone));
        signInAs(user, user == m_server->user() ? m_server->password() : password);

        // The program refuses exactly the users whose work the server would refuse.
        const QString workRefusal = workWith(databaseName);
        QVERIFY2(workRefusal.isEmpty() != refused, qPrintable(workRefusal));

        QTemporaryDir lockFolder;
        MessageRecorder messages;
        startProgram(db, lockFolder.path());
        auto finish = qScopeGuard([] {
            ModalRunner::setHandler({});
            Startup::finish();
        });
        mainWindow()->show();
        QCOMPARE(mainWindow()->accessRefused(), refused);
        if (!refused) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            return;
        }
        // One message, in Polish, naming the user, whom the program needs and what he lacks.
        QCOMPARE(messages.messages().size(), 1);
        const Msg::Request &message = messages.messages().first();
        QCOMPARE(message.title, QStringLiteral("Brak uprawnień"));
        for (const QString &words : QStringList{QStringLiteral("„%1”").arg(user), QStringLiteral("„%1”").arg(owner),
                                                QStringLiteral("SYSDBA"), QStringLiteral("Program kończy pracę.")}
                                        + says)
            QVERIFY2(message.text.contains(words), qPrintable(words + QStringLiteral(" not in: ") + message.text));
        for (const QString &words : saysNot)
            QVERIFY2(!message.text.contains(words), qPrintable(words + QStringLiteral(" in: ") + message.text));
        QVERIFY2(!message.text.contains(QStringLiteral("no permission")), qPrintable(message.text));
        // The details name every object that lacks a right.
        if (tableRights.isEmpty())
            for (const QString &table : tables)
                QVERIFY2(message.details.contains(table), qPrintable(table));
    }

    void rightsGrantedByTheTool_data()
    {
        QTest::addColumn<QString>("created"); // as the server's administrator made the user
        QTest::addColumn<QString>("typed");   // as the administrator names him to the tool
        QTest::addColumn<QString>("signIn");
        QTest::newRow("plain name, any case") << QStringLiteral("KUCHARKA") << QStringLiteral("kucharka")
                                              << QStringLiteral("KUCHARKA");
        // A name quoted when made, with a quote and a blank in it: it cannot end the
        // identifier and grant something else.
        QTest::newRow("quoted name") << QStringLiteral("\"Ala \"\"Ma\"\" Kot\"") << QStringLiteral("Ala \"Ma\" Kot")
                                     << QStringLiteral("\"Ala \"\"Ma\"\" Kot\"");
    }
    // "zoda-createdb --grant" run as SYSDBA gives a server user every right the program
    // needs: he signs in and works, and the program lets him.
    void rightsGrantedByTheTool()
    {
        QFETCH(QString, created);
        QFETCH(QString, typed);
        QFETCH(QString, signIn);
        if (!serverRunning())
            QSKIP(qPrintable(m_server->failure()));
        QTemporaryDir folder;
        const QString path = ownedDatabase(folder.path(), QStringLiteral("ZODA"));
        QVERIFY(!path.isEmpty());
        const QString password = QStringLiteral("haslo-kucharki");
        const QString notDone = m_server->runAsAdministrator(
            path, {QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(created, password)});
        QVERIFY2(notDone.isEmpty(), qPrintable(notDone));
        const QString databaseName = m_server->databaseName(path);
        signInAs(signIn, password);
        QVERIFY(!workWith(databaseName).isEmpty()); // nothing granted yet

        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ISC_USER"), m_server->user());
        environment.insert(QStringLiteral("ISC_PASSWORD"), m_server->password());
        tool.setProcessEnvironment(environment);
        tool.start(QString::fromUtf8(ZODA_CREATEDB), {QStringLiteral("--grant"), typed, databaseName});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 qPrintable(QString::fromUtf8(tool.readAllStandardError())));

        signInAs(signIn, password);
        const QString refusal = workWith(databaseName);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        Database db;
        db.setDatabaseName(databaseName);
        const AccessCheck::Result access = AccessCheck::check(db);
        QVERIFY2(access.allowed(), qPrintable(access.details()));
    }

    // A backup restored on the server as the README says: the owner may not create a
    // database there, SYSDBA restores it, and the program's user works in it as before.
    void backupRestoredOnTheServer()
    {
        if (!serverRunning())
            QSKIP(qPrintable(m_server->failure()));
        const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
        if (gbak.isEmpty())
            QSKIP("gbak is not installed");
        QTemporaryDir folder;
        const QString path = ownedDatabase(folder.path(), QStringLiteral("ZODA"));
        QVERIFY(!path.isEmpty());
        const QString password = QStringLiteral("haslo-zody");
        QString notDone = m_server->runAsAdministrator(
            path, {QStringLiteral("CREATE OR ALTER USER ZODA PASSWORD '%1' USING PLUGIN Srp").arg(password)});
        QVERIFY2(notDone.isEmpty(), qPrintable(notDone));
        const QString backup = folder.filePath(QStringLiteral("KOPIA.GBK"));
        const QString restored = folder.filePath(QStringLiteral("ZODA-odtworzona.GDB"));
        // Output and exit code of a tool run with the given sign-in.
        auto run = [](const QString &program, const QStringList &arguments, const QString &user, const QString &secret) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ISC_USER"), user);
            environment.insert(QStringLiteral("ISC_PASSWORD"), secret);
            process.setProcessEnvironment(environment);
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(program, arguments);
            process.waitForFinished(120000);
            const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            return std::pair{code, QString::fromLocal8Bit(process.readAll())};
        };
        auto [backedUp, backupOutput] = run(gbak, {QStringLiteral("-b"), m_server->databaseName(path), backup},
                                            m_server->user(), m_server->password());
        QVERIFY2(backedUp == 0, qPrintable(backupOutput));

        auto [asOwner, ownerOutput] = run(gbak, {QStringLiteral("-c"), backup, m_server->databaseName(restored)},
                                          QStringLiteral("ZODA"), password);
        QVERIFY(asOwner != 0);
        QVERIFY2(ownerOutput.contains(QStringLiteral("no permission for CREATE access to DATABASE")), qPrintable(ownerOutput));

        auto [asAdministrator, restoreOutput] = run(gbak, {QStringLiteral("-c"), backup, m_server->databaseName(restored)},
                                                    m_server->user(), m_server->password());
        QVERIFY2(asAdministrator == 0, qPrintable(restoreOutput));
        // The rights on the program's objects come back with the copy.
        signInAs(QStringLiteral("ZODA"), password);
        const QString refusal = workWith(m_server->databaseName(restored));
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        Database db;
        db.setDatabaseName(m_server->databaseName(restored));
        const AccessCheck::Result access = AccessCheck::check(db);
        QVERIFY2(access.allowed(), qPrintable(access.details()));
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
