#include "db/Database.h"

#include "db/AccessCheck.h"
#include "db/EmbeddedEngine.h"
#include "db/FirebirdStatus.h"
#include "db/IniFile.h"
#include "db/MenuWorkTables.h"
#include "db/NowaitTransaction.h"
#include "db/ProgramEnd.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"
#include "db/ServerProbe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <ibase.h>
#include <vector>

namespace {
const QString kDatabaseFile = QStringLiteral("ZODA.GDB");
// The driver's property that names the module whose connection it is.
constexpr char kModuleProperty[] = "zodaDatabase";

} // namespace

// A watch that cuts the client library's connection under a call that outlasts the bound
// while the server does not answer, as the library itself does when told to abort: the
// call then fails at once. A server that answers is left to finish its work.
std::unique_ptr<ServerProbe::CallWatch> Database::watchCallsOf(const QSqlDatabase &db)
{
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(db);
    if (!attachment)
        return nullptr;
    // A server the program cannot tell from the name cannot be asked: its calls keep the plain bound.
    ServerProbe::Server server;
    const bool known = ServerProbe::serverOf(db.databaseName(), &server);
    return std::make_unique<ServerProbe::CallWatch>(
        ServerProbe::timeoutMs(),
        [handle = *attachment]() mutable {
            ISC_STATUS_ARRAY status{};
            fb_cancel_operation(status, &handle, fb_cancel_abort);
        },
        known ? &server : nullptr);
}

namespace {

// Why an attachment asked to end is not ended: the server has not finished ending it yet.
const QString kNotEndedYet = QStringLiteral("serwer go jeszcze nie zakończył");

// Ends an attachment of the user's own on the server: its transaction is rolled back and its
// locks go. Empty once it is gone (or was gone before, then ended false), else why not.
QString endAttachment(const QSqlDatabase &db, const QVariant &attachment, bool *ended)
{
    // A server restarted meanwhile may have given the number to another attachment since: only
    // one of this program's, and never the connection that asks, is ended.
    const QString ours = QStringLiteral("MON$ATTACHMENT_ID = :ID AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                        "AND (MON$REMOTE_PID IS NULL OR MON$REMOTE_PID = :PID)");
    const QVariant pid = QVariant(qint64(QCoreApplication::applicationPid()));
    *ended = false;
    QSqlQuery there(db);
    there.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE ") + ours);
    there.bindValue(QStringLiteral(":ID"), attachment);
    there.bindValue(QStringLiteral(":PID"), pid);
    if (!SqlQuery::execDirect(there) || !there.next())
        return there.lastError().text();
    if (there.value(0).toInt() == 0)
        return QString();
    *ended = true;
    QSqlQuery end(db);
    end.prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE ") + ours);
    end.bindValue(QStringLiteral(":ID"), attachment);
    end.bindValue(QStringLiteral(":PID"), pid);
    if (!SqlQuery::execDirect(end))
        return end.lastError().text();
    // The server ends it beside the statement, and rolling a big transaction back takes a
    // while: a new look at its attachments tells when it is gone.
    const QDeadlineTimer deadline(ServerProbe::timeoutMs() / 2);
    for (;;) {
        QSqlQuery left(db);
        left.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        left.bindValue(QStringLiteral(":ID"), attachment);
        if (!SqlQuery::execDirect(left) || !left.next())
            return left.lastError().text();
        if (left.value(0).toInt() == 0)
            return QString();
        if (deadline.hasExpired())
            return kNotEndedYet;
        QThread::msleep(50);
    }
}

} // namespace

Database::Database(QObject *parent)
    : QObject(parent),
      m_connectionName(QStringLiteral("zoda-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    liveModules().append(this);
}

Database::~Database()
{
    liveModules().removeAll(this);
    // After the program's ending every connection is gone, and a module destroyed among
    // the exit handlers may outlive Qt's own list of connections.
    if (ProgramEnd::hasRun())
        return;
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QList<Database *> &Database::liveModules()
{
    static QList<Database *> modules;
    return modules;
}

void Database::closeAll()
{
    for (Database *module : liveModules()) {
        if (module->m_callsRunning > 0) {
            module->discardConnection(); // once the call has returned
            continue;
        }
        module->close();
        QSqlDatabase::removeDatabase(module->m_connectionName);
    }
}

QString Database::iniFilePath(const QString &programFilePath)
{
    const QFileInfo program(programFilePath);
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral("Stale.INI");
}

QString Database::readServerPrefix(const QString &iniFilePath)
{
    return IniFile(iniFilePath).value(QStringLiteral("SERWER"), QStringLiteral("S"));
}

bool Database::namesWholeDatabase(const QString &value)
{
    // A prefix ends with the separator that comes before the path ("host:", "host/3051:",
    // "inet://host/"); a whole name goes on to a file (or an alias) after a server part,
    // or is an absolute path of this computer.
    if (value.isEmpty() || value.endsWith(QLatin1Char(':')) || value.endsWith(QLatin1Char('/')))
        return false;
    return !ServerProbe::isEmbedded(value) || QDir::isAbsolutePath(value);
}

QString Database::composeDatabaseName(const QString &prefix, const QString &programDir)
{
    if (namesWholeDatabase(prefix))
        return prefix;
    QString dir = QDir::toNativeSeparators(programDir);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    // Nothing goes between the parts: a server prefix carries its own separator ("host:").
    return prefix + dir + kDatabaseFile;
}

ServerCredentials Database::serverCredentials()
{
    return readServerCredentials(iniFilePath(QCoreApplication::applicationFilePath()));
}

ServerCredentials Database::readServerCredentials(const QString &iniFilePath)
{
    ServerCredentials credentials{qEnvironmentVariable("ISC_USER"), qEnvironmentVariable("ISC_PASSWORD")};
    const IniFile ini(iniFilePath);
    const QString user = ini.value(QStringLiteral("SERWER"), QStringLiteral("User"));
    const QString password = ini.value(QStringLiteral("SERWER"), QStringLiteral("Password"));
    if (!user.isNull())
        credentials.user = user;
    if (!password.isNull())
        credentials.password = password;
    return credentials;
}

bool Database::isScratchTable(const QString &table)
{
    static const QSet<QString> scratch = [] {
        // Of the tables each connection keeps apart, the menu work tables and the dish's
        // work copy hold what the user is editing.
        QSet<QString> names;
        for (const QString &name : Schema::perConnectionTableNames())
            names.insert(name);
        for (int day = 1; day <= kAnalysisDays; ++day)
            names.remove(MenuWorkTables::tableName(day));
        names.remove(QStringLiteral("POTRAWYTEMP"));
        return names;
    }();
    return scratch.contains(table);
}

void Database::useProgramDatabase()
{
    const QString programFile = QCoreApplication::applicationFilePath();
    // A file that cannot be read may name a server: the local database is not opened in its stead.
    const IniFile ini(iniFilePath(programFile));
    if (!ini.error().isEmpty())
        throw DbError(ini.error(), QString(), ini.errorDetails());
    const QString prefix = ini.value(QStringLiteral("SERWER"), QStringLiteral("S"));
    setDatabaseName(composeDatabaseName(prefix, QFileInfo(programFile).absolutePath()));
}

void Database::setDatabaseName(const QString &name)
{
    close();
    // The menu kept for the old database's connection is not the new one's.
    m_keptMenu.reset();
    m_menuOfTransaction.reset();
    m_databaseName = name;
    emit databaseNameChanged(name);
}

QSqlDatabase Database::connection()
{
    throwIfProgramEnded();
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    if (db.isOpen())
        return db;
    if (!db.isValid())
        throw DbError(QStringLiteral("Brak sterownika bazy danych Firebird (QIBASE)."));

    // The whole sign-in on a server is on the screen ("Łączenie z serwerem …"): each of its
    // calls may wait up to the bound before "Przerwij" is offered.
    std::optional<ServerProbe::WaitingNoticeShown> connecting;
    ServerProbe::Server server;
    if (ServerProbe::serverOf(m_databaseName, &server))
        connecting.emplace(server.host);
    const QScopedValueRollback signingIn(m_signingIn, true);
    openConnection(db);
    ProgramEnd::afterAttach();
    // Statements run straight on the driver are counted for the module whose connection it is.
    db.driver()->setProperty(kModuleProperty, QVariant::fromValue(QPointer<Database>(this)));
    endAbandonedAttachments(db);
    checkLockWaitBound(db);
    if (!checkAccess()) {
        // Nothing is upgraded, and the menu work waits for a user who may do it.
        m_menuWorkTablesShared = true;
        m_inTransaction = false;
        return db;
    }
    upgradeSchema(db);
    addNumberClaims(db);
    m_inTransaction = false;
    m_wroteInTransaction = false;
    restoreMenuRows(db);
    return db;
}

void Database::throwIfProgramEnded() const
{
    if (ProgramEnd::hasRun())
        throw DbError(QStringLiteral("Program kończy pracę: baza danych jest już zamknięta."));
}

void Database::openConnection(QSqlDatabase &db)
{
    db.setDatabaseName(m_databaseName);
    bool opened = false;
    if (ServerProbe::isEmbedded(m_databaseName)) {
        opened = EmbeddedEngine::openAsOwner(db);
    } else {
        const ServerCredentials credentials = serverCredentials();
        db.setUserName(credentials.user);
        db.setPassword(credentials.password);
        const QString silentServer = ServerProbe::open(db, ServerProbe::timeoutMs());
        throwIfProgramEnded(); // ended while the server was asked
        if (!silentServer.isEmpty())
            throw DbError(silentServer);
        opened = db.isOpen();
        if (opened)
            m_watch = watchCallsOf(db);
    }
    if (!opened)
        throw DbError::cannotOpen(m_databaseName, db.lastError().text());
}

void Database::checkLockWaitBound(const QSqlDatabase &db)
{
    // The bound on waits for another connection's locks rests on the program's own start of
    // the driver's transactions (NowaitTransaction); a driver or client library that reaches
    // past it would leave every such wait endless again without a word. The server is asked
    // what a transaction of the driver got.
    // The attachment's number is read with it, while the connection works: a cut one is ended
    // by that number (endAbandonedAttachments).
    std::optional<int> seconds;
    QString driverText;
    runServerCall([&] {
        QSqlQuery read(db);
        if (SqlQuery::execDirect(read, QStringLiteral("SELECT MON$LOCK_TIMEOUT, CURRENT_CONNECTION FROM "
                                                      "MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"))
            && read.next()) {
            seconds = read.value(0).toInt();
            m_attachment = read.value(1);
        } else {
            driverText = read.lastError().text();
        }
    });
    throwIfCallCut(driverText);
    const int bound = NowaitTransaction::lockTimeoutSeconds();
    if (seconds == bound || m_lockWaitUnbounded)
        return;
    // Told once: every later connection would find the same. A read that failed counts too:
    // nothing then says that the bound holds.
    m_lockWaitUnbounded = true;
    const QString found = !seconds ? QStringLiteral("nie udało się tego sprawdzić")
                          : *seconds < 0 ? QStringLiteral("czeka bez końca")
                                         : QStringLiteral("czeka %1 s").arg(*seconds);
    m_lockWaitWarning = Notice{
        Notice::Kind::Warning, QStringLiteral("Ostrzeżenie"),
        QStringLiteral("Program nie ogranicza czasu oczekiwania na dane, które zapisuje inne stanowisko: "
                       "miał czekać najwyżej %1 s, a %2. Gdy dwa stanowiska zapisują te same dane, program może "
                       "czekać bez końca. Zgłoś to osobie, która zainstalowała program.")
            .arg(bound)
            .arg(found),
        seconds ? QStringLiteral("MON$LOCK_TIMEOUT = %1").arg(*seconds) : driverText};
}

bool Database::checkAccess()
{
    // A user without the rights the program needs could upgrade nothing and would only meet
    // the server's refusals: the start-up tells him what is missing, and the upgrade waits
    // for the owner.
    bool mayWork = true;
    try {
        mayWork = AccessCheck::check(*this).allowed();
    } catch (const DbError &) {
        // The upgrade's own statements say what is wrong.
    }
    throwIfCallCut();
    // Only the check's reading ends here: changes lost with a connection this one replaces
    // still keep the next commit from storing the rest alone.
    rollbackTransaction();
    return mayWork;
}

void Database::upgradeSchema(const QSqlDatabase &db)
{
    // An older database is brought up to date first; the program does not work on one it
    // could not finish. Work tables still shared refuse the menu work (MenuWorkTables).
    // Its steps, like every other of the connection, are cut when the server stops answering.
    // Each of its calls may be broken off as well (runServerCallOn).
    const SchemaUpgrade::Outcome upgrade = SchemaUpgrade::run(db);
    if (upgrade.backupCut) {
        // The connection may hang as the backup's did: it is cut, not waited on once more.
        if (m_watch)
            m_watch->cutNow();
        discardConnection();
        throw DbError::connectionLost(
            upgrade.failure + QStringLiteral("\nNastępna czynność połączy się z serwerem ponownie."), QString(),
            upgrade.detail);
    }
    // A connection lost under the upgrade, whatever ended it ("Przerwij", a silent server, the
    // network, the server itself), leaves nothing that the next connection does not finish:
    // told as lost, never as the failure of the step it fell on.
    const bool lost = (m_watch && m_watch->cut())
                      || (!upgrade.failure.isEmpty()
                          && (DbError::isLostConnection(upgrade.detail) || !serverAttachmentAnswers()));
    if (lost) {
        ServerProbe::Server server;
        ServerProbe::serverOf(m_databaseName, &server);
        // Only the upgrade's reads ran while it had nothing to change: the wait was the sign-in's.
        const QString during = upgrade.upgrading
                                   ? QStringLiteral(" podczas aktualizacji bazy danych do tej wersji programu")
                                   : QStringLiteral(" podczas łączenia się z bazą danych");
        QString what;
        if (m_watch && m_watch->brokenOff())
            what = QStringLiteral("Oczekiwanie na serwer „%1”%2 zostało przerwane („Przerwij”).").arg(server.host, during);
        else if (m_watch && m_watch->cut())
            what = QStringLiteral("Serwer „%1” nie odpowiadał przez %2 s%3; połączenie z nim zostało przerwane.")
                       .arg(server.host)
                       .arg(ServerProbe::secondsToTell(ServerProbe::timeoutMs()))
                       .arg(during);
        else
            what = QStringLiteral("Utracono połączenie z serwerem „%1”%2.").arg(server.host, during);
        const QString next = upgrade.upgrading
                                 ? QStringLiteral(" Baza danych nie jest uszkodzona: aktualizację dokończy następne "
                                                  "połączenie z nią, a następna czynność połączy się z serwerem ponownie.")
                                 : QStringLiteral(" Następna czynność połączy się z serwerem ponownie.");
        const QString kept = upgrade.keptCopy.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" Kopia zapasowa bazy danych sprzed aktualizacji jest zachowana jako "
                                                  "„%1” (na komputerze, na którym jest baza danych).")
                                       .arg(QDir::toNativeSeparators(upgrade.keptCopy));
        discardConnection();
        throw DbError::connectionLost(what + next + kept, QString(), upgrade.detail);
    }
    if (!upgrade.failure.isEmpty()) {
        discardConnection();
        throw DbError(upgrade.failure, QString(), upgrade.detail);
    }
    m_menuWorkTablesShared = upgrade.menuWorkTablesShared;
}

void Database::addNumberClaims(const QSqlDatabase &db)
{
    // A database made before numbers were claimed gets the claims now; one that cannot take
    // them now (in use elsewhere, a user who may not alter it) works as before until the
    // next connection tries again.
    runServerCall([&] { Schema::addNumberClaims(db); });
    throwIfCallCut();
}

void Database::restoreMenuRows(const QSqlDatabase &db)
{
    // The menu of the open analysis lives in the work tables of the connection: a new
    // connection in place of a lost or closed one gets it back, or is not used (the menu
    // would be saved empty).
    if (!m_keptMenu)
        return;
    QString notRestored;
    runServerCall([&] { notRestored = MenuWorkTables::restoreRows(db, *m_keptMenu); });
    if (!notRestored.isEmpty()) {
        discardConnection();
        throw DbError(QStringLiteral("Nie można przywrócić jadłospisu otwartej analizy w nowym połączeniu z bazą danych."),
                      QString(), notRestored);
    }
}

void Database::throwIfCallCut(const QString &driverText)
{
    if (m_watch && m_watch->cut())
        throw replaceLostConnection(driverText, QString(), false);
}

MenuWorkTables::KeptRows &Database::menuRowsOfTransaction()
{
    if (!m_menuOfTransaction)
        m_menuOfTransaction = m_keptMenu.value_or(MenuWorkTables::KeptRows{});
    return *m_menuOfTransaction;
}

bool Database::menuWorkTablesShared()
{
    connection();
    return m_menuWorkTablesShared;
}

void Database::ensureTransaction()
{
    QSqlDatabase db = connection();
    if (m_inTransaction)
        return;
    bool started = false;
    runServerCall([&] { started = db.transaction(); });
    if (!started) {
        const QString driverText = db.lastError().text();
        throwIfConnectionLost(driverText);
        throw DbError(QStringLiteral("Nie można rozpocząć transakcji w bazie danych."), QString(), driverText);
    }
    m_inTransaction = true;
    m_wroteInTransaction = false;
}

void Database::throwIfConnectionLost(const QString &driverText, const QString &sql)
{
    if ((m_watch && m_watch->cut()) || DbError::isLostConnection(driverText) || !serverAttachmentAnswers())
        throw replaceLostConnection(driverText, sql, false);
}

bool Database::serverAttachmentAnswers()
{
    // A statement on a connection that a restarted server no longer knows does not always
    // fail with words that say so ("request synchronization error" after the frees the
    // client library defers): the server is asked about the attachment itself.
    if (ServerProbe::isEmbedded(m_databaseName) || !QSqlDatabase::contains(m_connectionName))
        return true;
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return true;
    std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(db);
    if (!attachment)
        return true;
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char answer[32];
    ISC_STATUS_ARRAY status{};
    runServerCall(
        [&] { isc_database_info(status, &*attachment, short(sizeof items), items, short(sizeof answer), answer); });
    return !(status[0] == 1 && status[1] != 0) && !(m_watch && m_watch->cut());
}

std::optional<bool> Database::transactionRunning(qint64 transaction)
{
    std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(connection());
    if (!attachment)
        return std::nullopt;
    // The server answers with one item for each transaction running from the oldest active one
    // on, its number in 4 or 8 bytes.
    const char items[] = {isc_info_active_transactions, isc_info_end};
    std::vector<char> answer(32000);
    ISC_STATUS_ARRAY status{};
    runServerCall([&] {
        isc_database_info(status, &*attachment, short(sizeof items), items, short(answer.size()), answer.data());
    });
    if (status[0] == 1 && status[1] != 0) {
        throwIfConnectionLost(firebirdStatusText(status));
        return std::nullopt;
    }
    for (size_t at = 0; at + 3 <= answer.size();) {
        const char item = answer[at];
        if (item == char(isc_info_end))
            return false;
        const auto length = size_t(isc_vax_integer(&answer[at + 1], 2));
        if (item != char(isc_info_active_transactions) || at + 3 + length > answer.size())
            return std::nullopt; // truncated, or an answer not asked for
        if (isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(&answer[at + 3]), short(length)) == transaction)
            return true;
        at += 3 + length;
    }
    return std::nullopt;
}

DbError Database::replaceLostConnection(const QString &driverText, const QString &sql, bool duringCommit)
{
    const bool silent = m_watch && m_watch->cut();
    const bool brokenOff = m_watch && m_watch->brokenOff();
    // What the lost transaction wrote is gone with it; the menu's changes since the last
    // commit too, the kept rows being the menu.
    const bool wrote = m_inTransaction && m_wroteInTransaction;
    if (wrote)
        m_changesLost = true;
    recordLostAttachment(silent);
    discardConnection();

    // The commit of a transaction that wrote nothing (a list seeing anew) had nothing to save.
    const QString lost = duringCommit && wrote
                             ? QStringLiteral("Utracono połączenie z serwerem bazy danych podczas zapisu; "
                                              "nie wiadomo, czy zmiany zostały zapisane.")
                             : QStringLiteral("Utracono połączenie z serwerem bazy danych.");
    ServerProbe::Server server;
    ServerProbe::serverOf(m_databaseName, &server);
    const QString during = m_signingIn ? QStringLiteral(" podczas łączenia się z bazą danych") : QString();
    if (brokenOff) {
        // The connection may hang still while new ones pass: the next action makes a new one.
        return DbError::connectionLost(
            lost + QStringLiteral(" Oczekiwanie na serwer „%1”%2 zostało przerwane („Przerwij”). Następna czynność "
                                  "połączy się z nim ponownie.")
                       .arg(server.host, during),
            sql, driverText);
    }
    if (silent) {
        // Asking a silent server again would keep the user waiting as long once more.
        return DbError::connectionLost(
            lost + QStringLiteral(" Serwer „%1” nie odpowiadał przez %2 s%3. Następna czynność spróbuje połączyć się "
                                  "z nim ponownie.")
                       .arg(server.host)
                       .arg(ServerProbe::secondsToTell(ServerProbe::timeoutMs()))
                       .arg(during),
            sql, driverText);
    }
    try {
        connection();
    } catch (const DbError &e) {
        return DbError::connectionLost(lost + QStringLiteral(" Nie udało się go przywrócić – sprawdź, czy serwer działa. "
                                                             "Następna czynność spróbuje połączyć się ponownie."),
                                       sql, driverText + QStringLiteral("\n\n") + e.userMessage()
                                                + QStringLiteral("\n") + e.driverText());
    }
    return DbError::connectionLost(lost + QStringLiteral(" Połączenie zostało przywrócone – powtórz ostatnią czynność."),
                                   sql, driverText);
}

void Database::recordLostAttachment(bool cut)
{
    // A connection lost on the way (a network that broke, a firewall that forgot it) may stay
    // on the server with its transaction and locks, as a cut one does (discardConnection): it is
    // ended the same way. One the server has ended already is found gone.
    if (!cut && m_attachment.isValid())
        m_abandoned.append({m_attachment, QDateTime::currentDateTime()});
}

bool Database::commit(QString *driverError)
{
    m_commitLoss.reset();
    if (m_changesLost)
        return refuseLostChanges(driverError);
    QString error;
    if (commitSharedTransaction(&error))
        return true;
    if (driverError)
        *driverError = error;
    // The menu's changes of the failed transaction are gone; the kept rows are the menu.
    m_menuOfTransaction.reset();
    if (m_commitLoss)
        return false;
    if ((m_watch && m_watch->cut()) || DbError::isLostConnection(error)) {
        // The server rolls back the transaction of an attachment that is gone.
        m_commitLoss = replaceLostConnection(error, QString(), true);
        return false;
    }
    endStrandedTransaction(driverError);
    return false;
}

bool Database::refuseLostChanges(QString *driverError)
{
    rollback();
    m_commitLoss = DbError::connectionLost(
        QStringLiteral("Utracono połączenie z serwerem bazy danych, zanim zmiany zostały zapisane, i nic nie "
                       "zostało zapisane. Powtórz ostatnią czynność."),
        QString(), QString());
    if (driverError)
        *driverError = m_commitLoss->userMessage();
    return false;
}

bool Database::commitSharedTransaction(QString *error)
{
    try {
        ensureTransaction();
        QSqlDatabase db = connection();
        bool committed = false;
        runServerCall([&] { committed = db.commit(); });
        if (committed) {
            // A save went through: what the ended cut connections held has gone.
            if (m_wroteInTransaction)
                m_endedOwn.clear();
            m_inTransaction = false;
            m_wroteInTransaction = false;
            if (m_menuOfTransaction)
                m_keptMenu = std::exchange(m_menuOfTransaction, std::nullopt);
            return true;
        }
        *error = db.lastError().text();
    } catch (const DbError &e) {
        *error = e.fullText();
        if (e.isConnectionLost())
            m_commitLoss = e;
    }
    return false;
}

void Database::endStrandedTransaction(QString *driverError)
{
    // The driver forgets a transaction whose commit failed while the server keeps it (with
    // its locks) open, and the attachment cannot be detached with it; a fresh connection ends
    // that attachment so the transaction is rolled back and its locks go.
    if (m_attachment.isValid())
        m_abandoned.append({m_attachment, QDateTime::currentDateTime()});
    discardConnection();
    QString notEnded;
    try {
        notEnded = endAbandonedAttachments(connection());
    } catch (const DbError &e) {
        notEnded = e.fullText();
    }
    if (!notEnded.isEmpty() && driverError)
        *driverError += QStringLiteral("\nNie można zakończyć przerwanego połączenia z bazą danych (%1); "
                                       "jego blokady znikną, gdy serwer je zamknie.")
                            .arg(notEnded);
}

QString Database::endAbandonedAttachments(const QSqlDatabase &db)
{
    // A connection cut under a call stays on the server, with its transaction and locks (a
    // save cut short), until the server notices it gone: behind a firewall that may take hours.
    // A user may end attachments of his own, which these are; the server then rolls the
    // transaction back and lets the locks go.
    if (m_abandoned.isEmpty())
        return QString();
    QString notEnded;
    runServerCall([&] {
        m_abandoned.removeIf([&](const Abandoned &abandoned) {
            bool ended = false;
            const QString why = endAttachment(db, abandoned.attachment, &ended);
            if (!why.isEmpty())
                notEnded = why;
            else if (ended)
                m_endedOwn.append(abandoned);
            return why.isEmpty();
        });
    });
    throwIfCallCut(notEnded);
    return notEnded;
}

QString Database::heldByOwnCutConnection()
{
    if (m_abandoned.isEmpty() && m_endedOwn.isEmpty())
        return QString();
    const QString notEnded = endAbandonedAttachments(connection());
    if (!notEnded.isEmpty() && notEnded != kNotEndedYet)
        return QStringLiteral("Dokument jest zablokowany, najpewniej przez zapis przerwany na tym stanowisku o %1. "
                              "Programowi nie udało się zakończyć tamtego połączenia z serwerem, więc serwer zwolni "
                              "dokument dopiero, gdy zauważy, że zostało ono zerwane, zwykle po około dwóch godzinach; "
                              "administrator serwera bazy danych może je zakończyć wcześniej.")
            .arg(m_abandoned.first().since.toString(QStringLiteral("HH:mm")));
    // The server has been asked to end it: its locks go once it has rolled its transaction back.
    const QDateTime since = m_abandoned.isEmpty() ? m_endedOwn.first().since : m_abandoned.first().since;
    return QStringLiteral("Dokument jest jeszcze zablokowany przez zapis przerwany na tym stanowisku o %1. Program "
                          "polecił serwerowi zakończyć tamto połączenie, a serwer zwalnia teraz jego blokady. Spróbuj "
                          "zapisać dokument ponownie za chwilę.")
        .arg(since.toString(QStringLiteral("HH:mm")));
}

bool Database::commitTransaction()
{
    m_commitFailure.reset();
    QString error;
    if (commit(&error))
        return true;
    if (m_commitLoss)
        m_commitFailure = Notice{Notice::Kind::Warning, QStringLiteral("Ostrzeżenie"), m_commitLoss->userMessage(),
                                 m_commitLoss->details()};
    else
        m_commitFailure = Notice{Notice::Kind::Plain, QStringLiteral("Ostrzeżenie"),
                                 DbError::userMessageFor(error, QStringLiteral("Błąd zapisu danych do bazy.")), QString()};
    return false;
}

void Database::rollback()
{
    m_changesLost = false;
    rollbackTransaction();
}

void Database::rollbackTransaction()
{
    m_menuOfTransaction.reset();
    if (!m_inTransaction)
        return;
    bool lost = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            bool rolledBack = false;
            runServerCall([&] { rolledBack = db.rollback(); });
            // The client library may report a rollback on a cut connection as done: the
            // server rolls back what it loses anyway.
            lost = (m_watch && m_watch->cut()) || (!rolledBack && DbError::isLostConnection(db.lastError().text()));
        }
    }
    m_inTransaction = false;
    m_wroteInTransaction = false;
    // Nothing is thrown here (guards roll back as they go); the next statement connects anew.
    if (lost)
        discardConnection();
}

void Database::runServerCall(const std::function<void()> &call)
{
    if (!m_watch) {
        call();
        return;
    }
    ++m_callsRunning;
    const auto returned = qScopeGuard([this] {
        if (--m_callsRunning == 0 && std::exchange(m_discardWhenCallsEnd, false))
            discardConnection();
    });
    m_watch->runCall(call);
}

void Database::discardConnection()
{
    if (m_callsRunning > 0) {
        // A call still runs on the connection (the program ends, or a statement fails, from the
        // event loop of its wait): it is cut, and the connection let go once it has returned.
        m_watch->cutNow();
        m_discardWhenCallsEnd = true;
        return;
    }
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_watch && m_watch->cut() && m_attachment.isValid())
                m_abandoned.append({m_attachment, QDateTime::currentDateTime()});
            // Bounded as every call is; after a cut the client library fails both at once.
            runServerCall([&] {
                db.rollback();
                db.close();
            });
        }
    }
    m_watch.reset();
    m_attachment.clear();
    m_inTransaction = false;
    m_wroteInTransaction = false;
    m_menuOfTransaction.reset();
}

void Database::close()
{
    rollback();
    discardConnection();
    // Their numbers are the database's: the next connection may be to another (a restore's).
    m_abandoned.clear();
    m_endedOwn.clear();
}

void Database::countStatementsOn(const QSqlDriver *driver, int count)
{
    if (!driver)
        return;
    // The driver is of the statement's own thread; other threads' connections are not asked.
    if (const QPointer<Database> module = driver->property(kModuleProperty).value<QPointer<Database>>())
        module->countStatements(count);
}

void Database::runServerCallOn(const QSqlDriver *driver, const std::function<void()> &call)
{
    const QPointer<Database> module =
        driver ? driver->property(kModuleProperty).value<QPointer<Database>>() : QPointer<Database>();
    if (module)
        module->runServerCall(call);
    else
        call();
}

