#include "db/RowVersions.h"

#include "db/Database.h"
#include "db/NowaitTransaction.h"
#include "db/TextEncoding.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <ibase.h>
#include <vector>

namespace {

// Statements with a single text parameter whose rows give one BIGINT column, run in a
// transaction of the probe's own that waits for no lock. Read committed, so the newest
// committed rows count whenever the shared transaction began. Nothing is changed but the
// locks, and the transaction's end lets go of them.
class ProbeTransaction {
public:
    ProbeTransaction(Database &db, isc_db_handle attachment)
        : m_db(db),
          m_transaction(attachment, NowaitTransaction::Isolation::ReadCommitted)
    {
    }

    QString error() const { return m_transaction.error(); }

    // The values of the rows; false, with error() saying why, when the statement failed.
    bool run(const QByteArray &sql, const QString &key, QList<qint64> *values)
    {
        if (!m_transaction.started())
            return false;
        ISC_STATUS_ARRAY status;
        isc_stmt_handle statement = 0;
        std::vector<char> outputBuffer(XSQLDA_LENGTH(1));
        std::vector<char> inputBuffer(XSQLDA_LENGTH(1));
        auto *output = reinterpret_cast<XSQLDA *>(outputBuffer.data());
        auto *input = reinterpret_cast<XSQLDA *>(inputBuffer.data());
        output->version = input->version = SQLDA_VERSION1;
        output->sqln = input->sqln = 1;
        QByteArray keyBytes = TextEncoding::stored(key).toUtf8();
        ISC_INT64 value = 0;
        short valueNull = 0;
        auto fail = [&] {
            m_transaction.fail(status);
            if (statement) {
                ISC_STATUS_ARRAY ignored;
                isc_dsql_free_statement(ignored, &statement, DSQL_drop);
            }
            return false;
        };
        if (isc_dsql_allocate_statement(status, m_transaction.attachment(), &statement)
            || isc_dsql_prepare(status, m_transaction.handle(), &statement, 0, sql.constData(), SQL_DIALECT_V6, output)
            || isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, input))
            return fail();
        if (input->sqld != 1 || output->sqld != 1) {
            m_transaction.fail(QStringLiteral("Błąd programu: nieoczekiwana postać polecenia."));
            isc_dsql_free_statement(status, &statement, DSQL_drop);
            return false;
        }
        // The key goes as text in the character set the server asks it in (the
        // connection's, UTF8).
        XSQLVAR &parameter = input->sqlvar[0];
        parameter.sqltype = SQL_TEXT;
        parameter.sqllen = short(keyBytes.size());
        parameter.sqldata = keyBytes.data();
        parameter.sqlind = nullptr;
        XSQLVAR &column = output->sqlvar[0];
        column.sqltype = SQL_INT64 + 1;
        column.sqlscale = 0;
        column.sqldata = reinterpret_cast<char *>(&value);
        column.sqlind = &valueNull;
        m_db.countStatements();
        if (isc_dsql_execute(status, m_transaction.handle(), &statement, SQL_DIALECT_V6, input))
            return fail();
        ISC_STATUS fetched;
        while ((fetched = isc_dsql_fetch(status, &statement, SQL_DIALECT_V6, output)) == 0)
            if (values && valueNull == 0)
                *values << value;
        if (fetched != 100)
            return fail();
        isc_dsql_free_statement(status, &statement, DSQL_drop);
        return true;
    }

private:
    Database &m_db;
    NowaitTransaction m_transaction;
};

qint64 newest(const QList<qint64> &versions)
{
    qint64 result = 0;
    for (qint64 version : versions)
        result = std::max(result, version);
    return result;
}

} // namespace

namespace RowVersions {

void seeNewest(Database &db)
{
    if (!db.inTransaction())
        return;
    QString error;
    if (!db.commit(&error)) {
        if (db.lastCommitLoss())
            throw *db.lastCommitLoss();
        if (DbError::isConcurrentChange(error))
            throw DbError::concurrentChange(DbError::concurrentChangeMessage(error), QString(), error,
                                            DbError::isHeldNow(error));
        throw DbError(DbError::userMessageFor(error, QStringLiteral("Błąd zapisu danych do bazy.")), QString(), error);
    }
}

void seeNewestUnlessWritten(Database &db)
{
    if (!db.wroteInTransaction())
        seeNewest(db);
}

Probe probe(Database &db, const HeaderRows &rows, const QString &key)
{
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(db.connection());
    if (!attachment)
        throw DbError(QStringLiteral("Błąd programu: brak połączenia z bazą danych Firebird."));
    const QByteArray where = QByteArray(" FROM ") + rows.table + " WHERE " + rows.keyColumn + " = ?";
    // The version is read before the lock: locking a row writes a version of its own.
    const QByteArray read = "SELECT RDB$RECORD_VERSION" + where;
    const QByteArray lock = read + " WITH LOCK";

    Probe result;
    QString error;
    const auto tryLock = [&] {
        bool probed = false;
        db.runServerCall([&] {
            ProbeTransaction transaction(db, *attachment);
            QList<qint64> versions;
            probed = transaction.run(read, key, &versions) && transaction.run(lock, key, nullptr);
            if (probed)
                result.version = newest(versions);
            error = transaction.error();
        });
        return probed;
    };
    if (tryLock())
        return result;
    if (DbError::isConcurrentChange(error)) {
        // This workstation's own save, cut short, may hold the rows until the server lets it go:
        // once it is ended there, they are tried once more.
        const QString ownHold = db.heldByOwnCutConnection();
        if (ownHold.isEmpty()) {
            result.busy = true;
            return result;
        }
        if (tryLock())
            return result;
        if (DbError::isConcurrentChange(error))
            throw DbError(ownHold);
    }
    db.throwIfConnectionLost(error, QString::fromLatin1(lock));
    throw DbError(DbError::userMessageFor(error, QStringLiteral("Błąd polecenia bazy danych.")), QString::fromLatin1(lock),
                  error);
}

qint64 read(Database &db, const HeaderRows &rows, const QString &key)
{
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT RDB$RECORD_VERSION FROM %1 WHERE %2 = :KEY")
                      .arg(QLatin1String(rows.table), QLatin1String(rows.keyColumn)))
        .bind(QStringLiteral("KEY"), key)
        .exec();
    QList<qint64> versions;
    while (query.next())
        versions << query.value(0).toLongLong();
    return newest(versions);
}

} // namespace RowVersions
