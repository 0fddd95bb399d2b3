/*
 * Runs a disposable Firebird server for tests. The constructor calls start(), which locates the
 * installed files, builds a root folder in a temporary directory, creates its security database
 * through isql with a random SYSDBA password, and launches the server on a free loopback port,
 * making up to three attempts. m_failure is the shared state: it is empty while the server runs,
 * and stop() fills it, so running() turns false after any stop. pause, resume and stop signal the
 * server's whole process group, and restart reuses m_port, retrying until a deadline.
 */
#include "PrivateFirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The packages of a Debian installation that hold the server and what it loads.
const QStringList kPackages{QStringLiteral("firebird3.0-server"), QStringLiteral("firebird3.0-server-core"),
                            QStringLiteral("firebird3.0-utils"), QStringLiteral("libfbclient2"),
                            QStringLiteral("firebird3.0-common")};

// Returns every file of the packages, one path per line, or an empty list when dpkg-query cannot
// run or does not finish within 30 s.
QStringList packageFiles()
{
    QProcess query;
    query.start(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-L")} + kPackages);
    if (!query.waitForFinished(30000))
        return {};
    // dpkg-query names the packages it does not know on stderr and lists the others.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Endings are tried in order, each against every file, so an earlier ending beats an earlier file:
// with /sbin/firebird first, a /sbin path wins wherever it is listed. Only existing regular files
// count, and with executable set only runnable ones; the result is empty when nothing matches.
QString firstEndingWith(const QStringList &files, const QStringList &endings, bool executable = false)
{
    for (const QString &ending : endings)
        for (const QString &file : files) {
            if (!file.endsWith(ending))
                continue;
            const QFileInfo info(file);
            if (info.isFile() && (!executable || info.isExecutable()))
                return file;
        }
    return QString();
}

// A free port on the loopback address, as the system hands one out.
quint16 freePort()
{
    // Binding to port 0 lets the system choose, and getsockname reads the choice back. The socket
    // is closed at once, so the port is released, not reserved; the result is 0 on any failure.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

bool accepts(quint16 port)
{
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

// Doubles each quote inside and wraps the text in quotes, so a'b becomes 'a''b'.
QString sqlLiteral(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// Empty when everything was found; otherwise the absent pieces joined by ", ". The module and its
// configuration count as one piece if either is absent.
QString PrivateFirebirdServer::Installation::missing() const
{
    QStringList absent;
    if (server.isEmpty())
        absent << QStringLiteral("the server program (package firebird3.0-server)");
    if (isql.isEmpty())
        absent << QStringLiteral("isql-fb (package firebird3.0-utils)");
    if (plugins.isEmpty())
        absent << QStringLiteral("the engine plugins (package firebird3.0-server-core)");
    if (intlModule.isEmpty() || intlConf.isEmpty())
        absent << QStringLiteral("the character-set module fbintl and its fbintl.conf");
    if (messages.isEmpty())
        absent << QStringLiteral("firebird.msg (package libfbclient2)");
    return absent.join(QStringLiteral(", "));
}

PrivateFirebirdServer::Installation PrivateFirebirdServer::findInstallation()
{
    // Package files come first and the two fixed roots after them, so for the same ending a
    // packaged file is found before one under /opt/firebird or /usr/local/firebird.
    QStringList files = packageFiles();
    // An installation of Firebird's own packages keeps everything under one folder.
    for (const QString &root : {QStringLiteral("/opt/firebird"), QStringLiteral("/usr/local/firebird")})
        for (const QString &file : {QStringLiteral("/bin/firebird"), QStringLiteral("/bin/isql"),
                                    QStringLiteral("/plugins/libEngine12.so"), QStringLiteral("/intl/libfbintl.so"),
                                    QStringLiteral("/intl/fbintl.conf"), QStringLiteral("/firebird.msg")})
            files << root + file;

    Installation found;
    found.server = firstEndingWith(files, {QStringLiteral("/sbin/firebird"), QStringLiteral("/bin/firebird")}, true);
    found.isql = firstEndingWith(files, {QStringLiteral("/bin/isql-fb"), QStringLiteral("/bin/isql")}, true);
    // Falls back to isql-fb on the PATH when no listed file qualifies.
    if (found.isql.isEmpty())
        found.isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    const QString engine = firstEndingWith(files, {QStringLiteral("/plugins/libEngine12.so")});
    // plugins holds the folder that contains libEngine12.so, not the file itself.
    if (!engine.isEmpty())
        found.plugins = QFileInfo(engine).absolutePath();
    found.intlModule = firstEndingWith(files, {QStringLiteral("/intl/libfbintl.so")});
    found.intlConf = firstEndingWith(files, {QStringLiteral("/intl/fbintl.conf"), QStringLiteral("/fbintl.conf")});
    found.messages = firstEndingWith(files, {QStringLiteral("/firebird.msg")});
    return found;
}

PrivateFirebirdServer::PrivateFirebirdServer()
{
    // After a failed start, stop() keeps this message, because m_failure is already set.
    m_failure = start();
    if (!m_failure.isEmpty())
        stop();
}

PrivateFirebirdServer::~PrivateFirebirdServer()
{
    stop();
}

QString PrivateFirebirdServer::databaseName(const QString &path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
}

QString PrivateFirebirdServer::runAsAdministrator(const QString &path, const QStringList &statements) const
{
    // A unique connection name keeps overlapping calls apart from each other and from other
    // connections.
    const QString connectionName = QStringLiteral("administrator-") + QUuid::createUuid().toString(QUuid::Id128);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
        db.setDatabaseName(databaseName(path));
        db.setUserName(user());
        db.setPassword(m_password);
        // A failed open or transaction sets problem, which the loop checks first, so no statement
        // runs and no commit is tried. With no statements, this only opens and commits, which
        // restart uses as an attachment check.
        if (!db.open() || !db.transaction())
            problem = db.lastError().text();
        for (const QString &statement : statements) {
            if (!problem.isEmpty())
                break;
            QSqlQuery query(db);
            if (!query.exec(statement))
                problem = statement + QStringLiteral(": ") + query.lastError().text();
        }
        // The commit happens only when every statement succeeded.
        if (problem.isEmpty() && !db.commit())
            problem = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return problem;
}

QStringList PrivateFirebirdServer::listeningAddresses() const
{
    // Lines of /proc/net/tcp*: "sl local_address rem_address st ...", the address as the
    // hexadecimal words of its bytes in network order read as numbers of this machine.
    QStringList addresses;
    for (const QString &table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The first line of each table is its header.
        for (const QByteArray &line : lines.mid(1)) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || fields[3] != "0A") // LISTEN
                continue;
            const QList<QByteArray> local = fields[1].split(':');
            // The port follows the colon in hexadecimal, so 0BEB is 3051.
            if (local.size() != 2 || local[1].toUShort(nullptr, 16) != m_port)
                continue;
            QByteArray bytes;
            // Each 8-digit word is parsed as a number and copied out in this machine's byte order,
            // which restores the bytes: on a little-endian machine, 0100007F gives 7F 00 00 01,
            // that is 127.0.0.1.
            for (qsizetype at = 0; at + 8 <= local[0].size(); at += 8) {
                const quint32 word = local[0].mid(at, 8).toUInt(nullptr, 16);
                char part[4];
                std::memcpy(part, &word, 4);
                bytes.append(part, 4);
            }
            QStringList parts;
            // Four bytes come from tcp and sixteen from tcp6. IPv6 addresses are written as eight
            // groups of four hex digits, never shortened.
            if (bytes.size() == 4) {
                for (char byte : bytes)
                    parts << QString::number(quint8(byte));
                addresses << parts.join(QLatin1Char('.'));
            } else {
                for (qsizetype at = 0; at + 2 <= bytes.size(); at += 2)
                    parts << QString::fromLatin1(bytes.mid(at, 2).toHex());
                addresses << parts.join(QLatin1Char(':'));
            }
        }
    }
    return addresses;
}

QString PrivateFirebirdServer::start()
{
    // Each step returns at its first failure: the installation, the temporary folder, the root,
    // then the security database.
    const Installation installation = findInstallation();
    const QString missing = installation.missing();
    if (!missing.isEmpty())
        return QStringLiteral("No Firebird server to start: missing %1.").arg(missing);
    if (!m_root.isValid())
        return QStringLiteral("No temporary folder for the server: %1").arg(m_root.errorString());
    // The password is the first 20 of a fresh UUID's hex digits.
    m_password = QUuid::createUuid().toString(QUuid::Id128).left(20);

    QString problem = prepareRoot(installation);
    if (problem.isEmpty())
        problem = createSecurityDatabase(installation);
    // Another program may take the port between its choice and the server's start.
    for (int attempt = 0; problem.isEmpty() && attempt < 3; ++attempt) {
        // Without a port argument, each attempt picks a new free port. If a timed-out attempt
        // calls stop(), that sets m_failure, but the constructor then overwrites it with this
        // function's result.
        problem = startServer(installation);
        if (problem.isEmpty())
            return QString();
        // Only the third attempt's message is kept and returned.
        if (attempt < 2)
            problem.clear();
    }
    return problem;
}

QString PrivateFirebirdServer::prepareRoot(const Installation &installation)
{
    // lock and intl are real folders; plugins and firebird.msg become symbolic links to the
    // installation's files.
    QDir root(m_root.path());
    if (!root.mkpath(QStringLiteral("lock")) || !root.mkpath(QStringLiteral("intl")))
        return QStringLiteral("Cannot make the server's folders in %1.").arg(root.path());
    if (!QFile::link(installation.plugins, root.filePath(QStringLiteral("plugins")))
        || !QFile::link(installation.messages, root.filePath(QStringLiteral("firebird.msg"))))
        return QStringLiteral("Cannot link the server's plugins and messages into %1.").arg(root.path());
    // fbintl.conf names the module as $(root)/intl/fbintl: the root's own intl folder holds
    // both, or no database in WIN1250 can be made or opened.
    if (!QFile::copy(installation.intlModule, root.filePath(QStringLiteral("intl/libfbintl.so")))
        || !QFile::copy(installation.intlConf, root.filePath(QStringLiteral("intl/fbintl.conf"))))
        return QStringLiteral("Cannot copy the character-set module into %1.").arg(root.path());
    return QString();
}

QProcessEnvironment PrivateFirebirdServer::serverEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points the server and isql at this root, whose firebird.conf and security database
    // they use. The lock folder and the messages follow it.
    environment.insert(QStringLiteral("FIREBIRD"), m_root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_root.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("FIREBIRD_MSG"), m_root.path());
    // With these removed, credentials in the test's environment cannot stand in for the ones given
    // explicitly.
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    return environment;
}

QString PrivateFirebirdServer::writeConfiguration()
{
    // WriteOnly truncates the file, so each call rewrites it whole.
    QFile conf(m_root.filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write %1.").arg(conf.fileName());
    // The port is named here, not with -p, which would listen on every address and leave
    // RemoteBindAddress unread.
    QString text = QStringLiteral("ServerMode = Super\n"
                                  "RemoteBindAddress = 127.0.0.1\n"
                                  "SecurityDatabase = %1\n"
                                  "AuthServer = Srp\n"
                                  "UserManager = Srp\n"
                                  // Plain on the wire, so that a forwarder may stop a connection
                                  // under a statement it sees (FreezingForwarder::freezeOn).
                                  "WireCrypt = Disabled\n")
                       .arg(m_root.filePath(QStringLiteral("security3.fdb")));
    // No port line is written while m_port is 0, which is the case when createSecurityDatabase
    // calls this before any port has been chosen.
    if (m_port != 0)
        text += QStringLiteral("RemoteServicePort = %1\n").arg(m_port);
    // The flush makes write errors show here; the file is closed when conf goes.
    if (conf.write(text.toLocal8Bit()) < 0 || !conf.flush())
        return QStringLiteral("Cannot write %1.").arg(conf.fileName());
    return QString();
}

QString PrivateFirebirdServer::createSecurityDatabase(const Installation &installation)
{
    const QString security = m_root.filePath(QStringLiteral("security3.fdb"));
    // The configuration names the port only when the server starts; the rest holds from now.
    const QString unwritten = writeConfiguration();
    if (!unwritten.isEmpty())
        return unwritten;

    // Made through the embedded engine with this root, so its users are kept in itself.
    QProcess isql;
    // isql gets the server's environment, so it works inside this root.
    isql.setProcessEnvironment(serverEnvironment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(installation.isql, {QStringLiteral("-q"), QStringLiteral("-user"), user()});
    if (!isql.waitForStarted(10000))
        return QStringLiteral("Cannot run %1: %2").arg(installation.isql, isql.errorString());
    // SET BAIL ON makes isql stop at the first failing statement. The path and the password are
    // quoted by sqlLiteral, while user() is SYSDBA and needs no quoting.
    isql.write(QStringLiteral("SET BAIL ON;\n"
                              "CREATE DATABASE %1;\n"
                              "CREATE USER %2 PASSWORD %3 USING PLUGIN Srp;\n"
                              "COMMIT;\n")
                   .arg(sqlLiteral(security), user(), sqlLiteral(m_password))
                   .toUtf8());
    // Closing standard input ends the script, so isql exits after the COMMIT.
    isql.closeWriteChannel();
    // On a timeout the process is killed and reaped before returning.
    if (!isql.waitForFinished(60000)) {
        isql.kill();
        isql.waitForFinished();
        return QStringLiteral("Making the server's security database did not end within a minute.");
    }
    const QString output = QString::fromLocal8Bit(isql.readAll()).trimmed();
    // Success needs a normal exit with code 0, the file on disk and no output at all: with the
    // channels merged and -q given, any printed text is taken as the error.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !QFile::exists(security)
        || !output.isEmpty())
        return QStringLiteral("Cannot make the server's security database: %1").arg(output);
    return QString();
}

QString PrivateFirebirdServer::startServer(const Installation &installation, quint16 port)
{
    // A port passed in by restart is reused; otherwise a fresh one is picked.
    m_port = port != 0 ? port : freePort();
    if (m_port == 0)
        return QStringLiteral("No free port on the loopback address.");
    // The configuration is written again now that the port is known, since the server takes no
    // arguments.
    const QString unwritten = writeConfiguration();
    if (!unwritten.isEmpty())
        return unwritten;
    m_process.setProgram(installation.server);
    m_process.setArguments({});
    m_process.setProcessEnvironment(serverEnvironment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // setpgid(0, 0) makes the server's pid its group id, which pause, resume and stop address as
    // -group.
    m_process.setChildProcessModifier([] {
        // A group of its own, ended whole; and ended with the test program, however it ends.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return QStringLiteral("Cannot start %1: %2").arg(installation.server, m_process.errorString());

    // Polls for up to 30 s. A process that has ended reports its output, and a successful connect
    // means the server listens. waitForFinished(100) works as a 100 ms sleep that also notices an
    // end.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            const QString output = QString::fromLocal8Bit(m_process.readAll()).trimmed();
            return QStringLiteral("The Firebird server ended at once (exit code %1): %2")
                .arg(m_process.exitCode())
                .arg(output);
        }
        if (accepts(m_port))
            return QString();
        m_process.waitForFinished(100);
    }
    // stop() ends the process group and fills m_failure if it is still empty.
    stop();
    return QStringLiteral("The Firebird server did not listen on port %1 within 30 s.").arg(m_port);
}

void PrivateFirebirdServer::pause()
{
    // processId is 0 when no process runs; through setpgid it is also the group id.
    const pid_t group = pid_t(m_process.processId());
    if (m_process.state() == QProcess::NotRunning || group <= 0)
        return;
    // The group is stored before the signal, so resume, possibly on another thread, finds it
    // through the atomic.
    m_pausedGroup = group;
    ::kill(-group, SIGSTOP);
}

void PrivateFirebirdServer::resume()
{
    // exchange(0) takes the group and clears it in one step, so a second resume sends no further
    // SIGCONT.
    const pid_t group = m_pausedGroup.exchange(0);
    if (group > 0)
        ::kill(-group, SIGCONT);
}

QString PrivateFirebirdServer::restart(const QString &path)
{
    // A server that never started, or was stopped, returns its failure unchanged.
    if (!running())
        return m_failure;
    // stop() sets m_failure to its message, which the startServer result below replaces.
    stop();
    // The port stays the one the clients know; the system may hold it a moment after the
    // old server's end.
    const Installation installation = findInstallation();
    const QDeadlineTimer deadline(30000);
    // Repeats step every 200 ms until it returns empty or the 30 s deadline passes, then returns
    // the last problem. Both steps below share the one deadline.
    const auto tried = [&deadline](const std::function<QString()> &step) {
        QString problem = step();
        while (!problem.isEmpty() && !deadline.hasExpired()) {
            QThread::msleep(200);
            problem = step();
        }
        return problem;
    };
    m_failure = tried([&] { return startServer(installation, m_port); });
    // On success, m_failure is empty again, so running() is true even if the attachment check that
    // follows keeps failing; that check's result is what is returned.
    if (!m_failure.isEmpty())
        return m_failure;
    // A server that listens may not attach yet, and on a loaded machine its first attachment
    // takes longer than the short bounds the tests give the program: restarted means it answers.
    return tried([&] { return runAsAdministrator(path, {}); });
}

void PrivateFirebirdServer::stop()
{
    // Filling m_failure first makes running() false even when no process is running, and an
    // earlier failure is kept.
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("The Firebird server was stopped.");
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process.processId());
    // A paused group is continued first, since stopped processes act on SIGTERM only once they
    // continue.
    resume();
    // SIGTERM goes to the whole group with 10 s to end, then SIGKILL and 5 s more if it has not
    // ended.
    if (group > 0)
        ::kill(-group, SIGTERM);
    if (!m_process.waitForFinished(10000)) {
        if (group > 0)
            ::kill(-group, SIGKILL);
        m_process.waitForFinished(5000);
    }
}
