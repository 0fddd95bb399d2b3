#pragma once
// The data module: the program's only way to the database. It owns one connection and
// one transaction that every statement of the program shares; the first statement
// connects and starts the transaction, a commit or rollback ends it, and closing
// without a commit rolls back.
//
// On a server every wait on a silent server is bounded: a call that outlasts
// ServerProbe::timeoutMs() while the server does not answer has its connection cut under
// it; a server that answers is waited for. A connection found gone (cut so, ended by the server's
// administrator, a restarted server, a broken network) is let go where the failure
// shows; a new one is made at once unless the server was silent, else by the next
// statement, and gets the menu work tables' rows back. The failure then throws DbError
// saying in Polish that the connection was lost and whether it is back.

#include "db/MenuWorkTables.h"
#include "db/Notice.h"
#include "db/Numbers.h"
#include "db/ServerProbe.h"
#include "db/SqlQuery.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The user name and password for a database server; an embedded database needs neither.
struct ServerCredentials {
    QString user;
    QString password;
};

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // Composes the database name from the INI file beside the program and announces
    // it (the main window shows it in its status bar). Does not connect. Throws DbError
    // saying so when the INI file is there but cannot be read (IniFile).
    void useProgramDatabase();

    QString databaseName() const { return m_databaseName; }
    // Points the module at another database (tests, restore); closes the connection.
    void setDatabaseName(const QString &name);

    // A statement on the shared connection and transaction.
    SqlQuery query() { return SqlQuery(*this); }

    // The SQL statements run on this module's connections so far, each counted where it is
    // run (SqlQuery, and the few calls of the client library beside it): the statements of a
    // piece of work are the difference over it.
    qint64 statementsRun() const { return m_statementsRun; }
    // Counts statements run on this module's connection beside SqlQuery.
    void countStatements(int count = 1) { m_statementsRun += count; }
    // Counts statements run straight on a connection of Qt's driver for the module whose
    // connection it is; nothing when it is no module's (a database being made or read). Asks
    // the driver alone, so it holds on any thread.
    static void countStatementsOn(const QSqlDriver *driver, int count = 1);
    // Makes call as a server call (runServerCall) of the module whose connection's driver it
    // is, so that the client library's calls made straight on the connection (the upgrade's)
    // may be broken off too; in place when the connection is no module's.
    static void runServerCallOn(const QSqlDriver *driver, const std::function<void()> &call);
    // A watch for the calls of a connection of Qt's driver to a server, as the module's own
    // connection has one (runServerCall): a call that outlasts the bound while the server does
    // not answer is cut, and one on the window thread may be broken off. None for a database
    // of the embedded engine.
    static std::unique_ptr<ServerProbe::CallWatch> watchCallsOf(const QSqlDatabase &db);

    // The open connection; connects on first use, the server's waiting notice told for the
    // whole sign-in (ServerProbe::WaitingNoticeShown). Throws DbError naming the database.
    QSqlDatabase connection();
    // Starts the shared transaction when none is active.
    void ensureTransaction();
    bool inTransaction() const { return m_inTransaction; }
    // Whether the shared transaction has written anything but the engines' scratch rows.
    bool wroteInTransaction() const { return m_wroteInTransaction; }

    // Commits the shared transaction without showing anything. On failure everything
    // written since the last commit is discarded and the driver's text is returned
    // through driverError. A transaction that wrote before the connection was lost is
    // never committed: what it wrote since would be stored without what went before.
    bool commit(QString *driverError = nullptr);
    // When the last commit failed for a lost connection: the error to show (its user
    // message says so and whether the connection is back). Nothing otherwise.
    const std::optional<DbError> &lastCommitLoss() const { return m_commitLoss; }
    // Commits the shared transaction. On failure rolls back and returns false, keeping in
    // takeCommitFailure() what the user is to be told; the caller must stop, and the window
    // above it shows that.
    bool commitTransaction();
    // What the last failed commitTransaction() has to tell the user, once: caption
    // "Ostrzeżenie", "Błąd zapisu danych do bazy." (or, when another workstation changed the
    // same rows or the disk is full, what DbError::userMessageFor says of it; for a lost
    // connection, a warning that says so, the driver's text as details). Nothing after a
    // successful commit, or once taken.
    std::optional<Notice> takeCommitFailure() { return std::exchange(m_commitFailure, std::nullopt); }
    // Discards everything written since the last commit.
    void rollback();
    // Rolls back and closes the connection (program end, restore), and leaves the attachments
    // of cut connections to the server (heldByOwnCutConnection).
    void close();

    // Makes call, which waits on the server, as a call of the connection's watch: one that
    // outlasts the bound while the server does not answer fails with its connection cut; on
    // the window thread one that outlasts the bound may be broken off by the user ("Przerwij",
    // ServerProbe::CallWatch::runCall), which cuts it as a silent server's is cut. Every call
    // on a server connection goes this way, and the connection is let go only once no call
    // runs on it. In place for an embedded database.
    void runServerCall(const std::function<void()> &call);
    // Called with a failed call's driver text: when the connection is gone (the text says
    // so, or the call was cut for outlasting the bound), lets it go, makes a new one at
    // once unless the server was silent, and throws DbError saying so. Returns otherwise.
    void throwIfConnectionLost(const QString &driverText, const QString &sql = QString());

    // The menu work tables hold the menu of the open analysis, and their rows live only as
    // long as the connection. MenuWorkTables makes every change it has written to the rows
    // given here as well: they start as the rows kept at the last commit, become the kept
    // rows when the transaction commits and are dropped when it does not. A new connection
    // to the same database (after a lost connection, a close) gets the kept rows back, keys
    // and all: the menu as last committed, never read back from a connection that may be
    // failing.
    MenuWorkTables::KeptRows &menuRowsOfTransaction();
    // The rows a new connection gets back; nothing before the first committed change.
    const std::optional<MenuWorkTables::KeptRows> &keptMenuRows() const { return m_keptMenu; }
    // Whether the menu work tables are still the ordinary tables every connection shares (an
    // older database whose tables another connection held when this one connected). Connects.
    bool menuWorkTablesShared();
    // Each connection reads back the lock timeout of a transaction the driver started: when it
    // is not the bound (NowaitTransaction::lockTimeoutSeconds), a wait for rows another
    // workstation holds would have no end. What the user is told of that, once; nothing
    // otherwise or once taken.
    std::optional<Notice> takeLockWaitWarning() { return std::exchange(m_lockWaitWarning, std::nullopt); }
    // Whether a connection of this module found the driver's lock waits not bounded so.
    bool lockWaitUnbounded() const { return m_lockWaitUnbounded; }
    // A connection of this module's that was cut (a save cut short) or lost on the way keeps its
    // transaction and locks on the server until the server notices it gone; the next connection
    // ends it there. Rows found held while such a connection is left, or before a save has gone
    // through since one was ended (the server may still be letting its locks go), may be its
    // own: ends what is left, and returns what the user is told in place of another
    // workstation's save should the rows still be held when tried once more; empty when no such
    // connection was.
    QString heldByOwnCutConnection();

    // Whether the transaction of that number is still running on the server, as the database's
    // transaction inventory tells it to any user (the monitoring tables show another user's
    // transactions only to the database's owner and administrators); nullopt when the server
    // does not say. Throws DbError when the connection is lost.
    std::optional<bool> transactionRunning(qint64 transaction);

    // Rolls back and closes every data module's connection and removes it from Qt's list
    // of connections (the program's last step on every way out). A call still under way (the
    // program ends from the event loop of its wait) is cut, and its connection closed once it
    // has returned.
    static void closeAll();

    // Where the database name comes from: <program path without extension>Stale.INI,
    // section SERWER, key S (read by IniFile); a missing file or key gives the empty prefix.
    static QString iniFilePath(const QString &programFilePath);
    static QString readServerPrefix(const QString &iniFilePath);
    // The value of S followed by the program's folder and ZODA.GDB ("serwer:" gives
    // "serwer:/opt/zoda/ZODA.GDB"), unless the value names the whole database.
    static QString composeDatabaseName(const QString &prefix, const QString &programDir);
    // Whether a value of S names the whole database: a server part followed by a file or
    // an alias ("serwer:/srv/zoda/ZODA.GDB", "serwer/3051:zoda"), or an absolute path of
    // this computer ("/srv/zoda/ZODA.GDB"). A value ending with ':' or '/' is a prefix.
    static bool namesWholeDatabase(const QString &value);
    // The credentials for a server: keys User and Password of the INI file's SERWER
    // section, else ISC_USER / ISC_PASSWORD. There is no built-in password.
    static ServerCredentials serverCredentials();
    // The same from a given INI file (none, or keys missing: the environment's).
    static ServerCredentials readServerCredentials(const QString &iniFilePath);

    // Whether a table holds only rows that an analysis or a printout prepares for itself
    // (the engines' scratch tables): such rows lost with a connection are made again by the
    // next run, and writing them is no change of the user's.
    static bool isScratchTable(const QString &table);

signals:
    void databaseNameChanged(const QString &name);

private:
    friend class SqlQuery; // tells of the statements that write

    static QList<Database *> &liveModules();

    // The steps of making a connection, in their order.
    void throwIfProgramEnded() const;
    // Opens the database as the embedded engine's owner or on the server (the latter
    // watched for silence); throws DbError when it cannot be opened.
    void openConnection(QSqlDatabase &db);
    // Ends the attachments of this module's cut connections on the server
    // (heldByOwnCutConnection); empty when none is left, else why the last was not ended.
    QString endAbandonedAttachments(const QSqlDatabase &db);
    // Reads back the lock timeout the driver's transactions get (takeLockWaitWarning), and
    // the attachment's number.
    void checkLockWaitBound(const QSqlDatabase &db);
    // Whether the user has the rights the program needs; leaves no transaction of its own.
    bool checkAccess();
    // Brings an older database up to date; throws DbError when that could not be finished.
    void upgradeSchema(const QSqlDatabase &db);
    void addNumberClaims(const QSqlDatabase &db);
    // Gives a new connection the menu kept at the last commit; throws DbError when it cannot.
    void restoreMenuRows(const QSqlDatabase &db);
    // Throws the lost connection's error when the watch cut the last call.
    void throwIfCallCut(const QString &driverText = QString());

    // The steps of a commit.
    // Refuses the commit of a transaction that lost what it wrote with its connection.
    bool refuseLostChanges(QString *driverError);
    // Commits the shared transaction; on failure the driver's text (or the error thrown,
    // kept in m_commitLoss for a lost connection) goes to error.
    bool commitSharedTransaction(QString *error);
    // The driver forgets a transaction whose commit failed while the server may keep it
    // open; ends its attachment from a fresh connection, appending to driverError why
    // that could not be done.
    void endStrandedTransaction(QString *driverError);

    // Rolls the shared transaction back; a connection found gone meanwhile is let go.
    void rollbackTransaction();
    void discardConnection();
    // Lets the lost connection go and makes a new one at once unless the server was silent;
    // the error to show.
    DbError replaceLostConnection(const QString &driverText, const QString &sql, bool duringCommit);
    // Notes the lost connection's attachment for ending (endAbandonedAttachments) unless it was
    // cut (discardConnection notes those).
    void recordLostAttachment(bool cut);
    // Whether the server still answers for this connection's attachment (always true for an
    // embedded database and for no connection).
    bool serverAttachmentAnswers();

    QString m_connectionName;
    QString m_databaseName;
    bool m_inTransaction = false;
    bool m_menuWorkTablesShared = false;
    std::optional<MenuWorkTables::KeptRows> m_keptMenu;
    // The menu work tables' rows as this transaction has written them; nothing while it has
    // written none.
    std::optional<MenuWorkTables::KeptRows> m_menuOfTransaction;
    // Cuts the server connection's calls that outlast the bound; none when embedded.
    std::unique_ptr<ServerProbe::CallWatch> m_watch;
    // A connection is being made (signed in, checked, brought up to date): a wait cut
    // meanwhile is told as one while connecting.
    bool m_signingIn = false;
    // Calls under way on the connection (runServerCall), and whether it is to be let go once
    // they have returned.
    int m_callsRunning = 0;
    bool m_discardWhenCallsEnd = false;
    // The server's number of the open connection's attachment; invalid before it is read.
    QVariant m_attachment;
    // Attachments of this module's cut connections that the server has not ended yet.
    struct Abandoned {
        QVariant attachment;
        QDateTime since;
    };
    QList<Abandoned> m_abandoned;
    // Those ended since the last save that went through.
    QList<Abandoned> m_endedOwn;
    bool m_wroteInTransaction = false;
    // The connection was lost under a transaction that had written.
    bool m_changesLost = false;
    std::optional<DbError> m_commitLoss;
    std::optional<Notice> m_commitFailure;
    qint64 m_statementsRun = 0;
    bool m_lockWaitUnbounded = false;
    std::optional<Notice> m_lockWaitWarning;
};

