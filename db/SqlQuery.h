#pragma once
// The one way the program runs SQL: prepare, bind every placeholder by name, execute.
// Values never go into the SQL text. A statement whose placeholders are not all bound,
// or a binding to a name the statement does not have, is refused before it reaches the
// driver (Qt's Firebird driver would silently bind NULL). Failures throw DbError.

#include "db/DetailedError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QSet>
#include <stdexcept>

class Database;

// A failed statement or connection: a Polish text for the user, and the SQL and the
// driver's text for whoever reads the details.
class DbError : public DetailedError {
public:
    DbError(const QString &userMessage, const QString &sql = QString(),
            const QString &driverText = QString());
    QString userMessage() const { return m_userMessage; }
    QString sql() const { return m_sql; }
    QString driverText() const { return m_driverText; }
    // The user message followed by the driver's text, for a message box; for a lost
    // connection the user message alone, the driver's text going under details().
    QString fullText() const override;
    QString details() const override;

    // A connection to the server that is gone or was cut; the user message says so in Polish.
    static DbError connectionLost(const QString &userMessage, const QString &sql, const QString &driverText);
    bool isConnectionLost() const { return m_connectionLost; }
    // The database could not be opened: told with its cause in Polish (the user name or
    // password refused, a server that cannot be reached or is stopping, something other than
    // a server at its port, a file missing, forbidden, not a database or another program's),
    // a text the program does not know as such; the client library's words go under details().
    static DbError cannotOpen(const QString &databaseName, const QString &driverText);
    // The client library's text of isc_login: the server knows no such user and password.
    static bool isSignInRefused(const QString &driverText);
    // The client library's text of isc_network_error: no connection to the server could be made.
    static bool isServerUnreachable(const QString &driverText);
    // The embedded engine's text when another program's engine has the database file open.
    static bool isOpenedByAnotherProgram(const QString &driverText);
    // Whether the driver's text tells that the connection to the server is gone: the client
    // library's texts of isc_network_error, isc_net_read_err, isc_net_write_err,
    // isc_att_shutdown, isc_lost_db_connection and isc_conn_lost.
    static bool isLostConnection(const QString &driverText);

    // Whether the server refused a change because another transaction changes or has just
    // changed the same rows (deadlock, update conflict, lock conflict) or claimed the same
    // document number: another workstation saving the same document.
    static bool isConcurrentChange(const QString &driverText);
    // Whether the driver's text alone tells such a refusal as a lock that a transaction still
    // running holds (a lock refused or timed out, a deadlock), rather than a change committed
    // after this transaction began. A lock held past the wait's bound may be refused in the
    // words of the latter: SqlQuery asks the server about the transaction the text names.
    static bool isHeldNow(const QString &driverText);
    // What the user is told then, by that cause: savingNowMessage() for a lock held now,
    // changedMeanwhileMessage() for a change committed meanwhile.
    static QString concurrentChangeMessage(const QString &driverText);
    static QString savingNowMessage();
    // The transaction an update conflict names ("concurrent transaction number is N"); 0 when none.
    static qint64 concurrentTransactionOf(const QString &driverText);
    static QString changedMeanwhileMessage();
    // Such a refusal, told with userMessage; the driver's text goes under details(). heldNow:
    // the rows are held by a transaction still running, another workstation's save in progress.
    static DbError concurrentChange(const QString &userMessage, const QString &sql = QString(),
                                    const QString &driverText = QString(), bool heldNow = false);
    bool isConcurrentChange() const { return m_concurrentChange; }
    // Whether such a refusal met rows that a save still running holds.
    bool isHeldNow() const { return m_heldNow; }
    // Whether the engine could not write the database because its disk is full (or the
    // user's disk quota is used up): the system's text of the failed write, in English or
    // in the system's Polish.
    static bool isDiskFull(const QString &driverText);
    static QString diskFullMessage();
    // The user's message for a failure the driver describes: another workstation's change
    // or a full disk in words of their own, anything else as otherwise says.
    static QString userMessageFor(const QString &driverText, const QString &otherwise);

private:
    QString m_userMessage;
    QString m_sql;
    QString m_driverText;
    bool m_connectionLost = false;
    bool m_concurrentChange = false;
    bool m_heldNow = false;
    bool m_driverTextInDetails = false; // the message says all the user needs
};

class SqlQuery {
public:
    // Runs on the data module's connection in its shared transaction.
    explicit SqlQuery(Database &db);

    // Prepares the statement; placeholders are written ":NAME" (case-sensitive).
    SqlQuery &prepare(const QString &sql);
    SqlQuery &bind(const QString &name, const QVariant &value);
    SqlQuery &bindText(const QString &name, const QString &text) { return bind(name, QVariant(text)); }
    SqlQuery &bindNull(const QString &name, QMetaType type);
    // A number typed by the user ("12,5" or "12.5"); throws DbError for anything else.
    SqlQuery &bindDecimalText(const QString &name, const QString &typed);

    // Executes; throws DbError on a refused or failed statement.
    SqlQuery &exec();
    // prepare + exec in one step for statements without placeholders.
    SqlQuery &exec(const QString &sql);

    // The next row; false after the last. A row the server fails to give throws DbError.
    bool next();
    QVariant value(int index) const { return m_query.value(index); }
    QVariant value(const QString &column) const { return m_query.value(column); }
    int numRowsAffected();
    QSqlRecord record() const { return m_query.record(); }
    // The driver's query, for reading values; its rows are fetched through next().
    QSqlQuery &raw() { return m_query; }

    // The first column of the first row (e.g. a COUNT or MAX); invalid when no row.
    QVariant scalar();

    // Runs a statement of Qt's driver made beside this helper (the steps of a connection, a
    // database being made or read), counted for the data module whose connection it is on:
    // the prepared one, or the given text.
    static bool execDirect(QSqlQuery &query);
    static bool execDirect(QSqlQuery &query, const QString &sql);

    // Names of the ":NAME" placeholders of a statement, outside quotes and comments.
    static QStringList placeholders(const QString &sql);
    // The table an INSERT, UPDATE, UPDATE OR INSERT, MERGE or DELETE writes, upper-cased
    // unless quoted; empty for any other statement.
    static QString writtenTable(const QString &sql);

private:
    Database &m_db;
    QSqlQuery m_query;
    QString m_sql;
    QStringList m_placeholders;
    QSet<QString> m_placeholderSet; // the same names, looked up once per bound value
    QSet<QString> m_bound;
    // The statement may change rows of the user's (the rows an analysis or a printout
    // prepares for itself are not his).
    bool m_writes = false;
};
