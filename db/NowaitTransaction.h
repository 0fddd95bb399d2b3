#pragma once
// A short transaction of its own on a connection's Firebird attachment, beside the shared
// transaction that Qt's driver keeps there (which it leaves as it is). Qt's driver starts
// its transactions waiting for any lock as long as it takes; this one waits for none, so a
// row or table that another transaction holds is refused at once. What it has not
// committed is rolled back when it ends.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <ibase.h>
#include <optional>

class NowaitTransaction {
public:
    enum class Isolation {
        Snapshot,      // the database as it stood when the transaction began
        ReadCommitted, // the newest committed rows at each statement
        ReadOnlySnapshot, // Snapshot, for reading only: it keeps the row versions it may see
    };

    // The attachment under a connection of Qt's Firebird driver; none for any other.
    static std::optional<isc_db_handle> attachmentOf(const QSqlDatabase &connection);

    // Starts it (for writing unless read-only); when the server refuses, started() is false and error() says why.
    NowaitTransaction(isc_db_handle attachment, Isolation isolation);
    ~NowaitTransaction();
    NowaitTransaction(const NowaitTransaction &) = delete;
    NowaitTransaction &operator=(const NowaitTransaction &) = delete;

    bool started() const { return m_transaction != 0; }
    // The server's text of the last refusal.
    QString error() const { return m_error; }
    isc_db_handle *attachment() { return &m_attachment; }
    isc_tr_handle *handle() { return &m_transaction; }

    // Keeps the server's text of a refused call, or a text of the caller's, as error().
    void fail(const ISC_STATUS *status);
    void fail(const QString &text) { m_error = text; }
    // Commits; false, with error() saying why, when the server refused (then nothing stays).
    bool commit();

    // Runs the statements (no parameters, no rows) in one snapshot transaction of this kind
    // on the connection's attachment and commits it. Empty when committed, else the server's
    // text (and nothing was changed).
    static QString run(const QSqlDatabase &connection, const QStringList &statements);

    // The parameters every transaction of Qt's driver starts with: those of the server's
    // defaults (writing, snapshot, waiting for locks) with the wait for another connection's
    // lock bounded as a server call is (ServerProbe::timeoutMs, in whole seconds).
    static QByteArray boundedWaitParameters();
    // That bound in whole seconds, as the server keeps it for a transaction (MON$LOCK_TIMEOUT).
    static int lockTimeoutSeconds();
    // Whether the driver's starts get those parameters; on unless a test turns it off to see
    // the connection's read-back of the bound tell (Database).
    static void boundDriverStarts(bool bounded);

private:
    isc_db_handle m_attachment;
    isc_tr_handle m_transaction = 0;
    QString m_error;
};
