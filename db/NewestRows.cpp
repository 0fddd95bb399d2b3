/*
 * Runs one statement that yields a single integer, with text parameters, directly through the
 * Firebird client API in a no-wait read-committed transaction of its own. firstInteger takes the
 * attachment of the database's connection, starts the transaction within db.runServerCall and
 * turns a failure into DbError. run prepares the statement, checks that its parameters are
 * VARCHARs matching the texts and that its one column is an unscaled integer, then binds, executes
 * and fetches one row. No row, or a NULL value, gives an empty result instead of an error.
 */
#include "db/NewestRows.h"

#include "db/Database.h"
#include "db/NowaitTransaction.h"
#include "db/TextEncoding.h"

#include <ibase.h>
#include <cstring>
#include <vector>

namespace NewestRows {

namespace {

// Runs the statement; false, with the transaction's error() saying why, when it failed.
bool run(Database &db, NowaitTransaction &transaction, const QByteArray &sql, const QStringList &texts,
         std::optional<qint64> &value)
{
    ISC_STATUS_ARRAY status;
    isc_stmt_handle statement = 0;
    const short count = short(texts.size());
    // Room for the one column; the input area gets at least one slot even when there are no texts.
    std::vector<char> outputBuffer(XSQLDA_LENGTH(1));
    std::vector<char> inputBuffer(XSQLDA_LENGTH(std::max<short>(count, 1)));
    auto *output = reinterpret_cast<XSQLDA *>(outputBuffer.data());
    auto *input = reinterpret_cast<XSQLDA *>(inputBuffer.data());
    output->version = input->version = SQLDA_VERSION1;
    output->sqln = 1;
    input->sqln = std::max<short>(count, 1);
    // Hands the status to the transaction and drops the statement if it was allocated; used for
    // every failure the server reports.
    auto fail = [&] {
        transaction.fail(status);
        if (statement) {
            ISC_STATUS_ARRAY ignored;
            isc_dsql_free_statement(ignored, &statement, DSQL_drop);
        }
        return false;
    };
    if (isc_dsql_allocate_statement(status, transaction.attachment(), &statement)
        || isc_dsql_prepare(status, transaction.handle(), &statement, 0, sql.constData(), SQL_DIALECT_V6, output)
        || isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, input))
        return fail();
    // E.g. two texts for a statement with three parameters, or one returning two columns, is
    // refused as a program error.
    if (input->sqld != count || output->sqld != 1) {
        transaction.fail(QStringLiteral("Błąd programu: nieoczekiwana postać polecenia."));
        isc_dsql_free_statement(status, &statement, DSQL_drop);
        return false;
    }
    // The texts go as the server describes its parameters (VARCHAR in the connection's
    // character set, UTF8): a length and the bytes.
    std::vector<QByteArray> buffers;
    std::vector<short> notNull(size_t(count), 0);
    buffers.reserve(size_t(count));
    for (short i = 0; i < count; ++i) {
        XSQLVAR &parameter = input->sqlvar[i];
        const QByteArray text = TextEncoding::stored(texts.at(i)).toUtf8();
        // The low bit of sqltype is the nullable flag and is masked off; sqllen is the declared
        // length in bytes, so longer UTF-8 text is refused.
        if ((parameter.sqltype & ~1) != SQL_VARYING || text.size() > parameter.sqllen) {
            transaction.fail(QStringLiteral("Błąd programu: nieoczekiwana postać polecenia."));
            isc_dsql_free_statement(status, &statement, DSQL_drop);
            return false;
        }
        // VARCHAR layout: a short holding the length, then the bytes, padded to the declared
        // length.
        QByteArray buffer(int(sizeof(short)) + parameter.sqllen, '\0');
        const short length = short(text.size());
        std::memcpy(buffer.data(), &length, sizeof length);
        std::memcpy(buffer.data() + sizeof length, text.constData(), size_t(text.size()));
        // reserve above keeps the vector from reallocating while parameters point into its
        // elements.
        buffers.push_back(buffer);
        parameter.sqldata = buffers.back().data();
        // notNull holds only zeros, so every parameter goes as not null.
        parameter.sqlind = &notNull[size_t(i)];
    }
    // The column comes as the server describes it: an integer of 2, 4 or 8 bytes.
    XSQLVAR &column = output->sqlvar[0];
    const int columnType = column.sqltype & ~1;
    if ((columnType != SQL_SHORT && columnType != SQL_LONG && columnType != SQL_INT64) || column.sqlscale != 0) {
        transaction.fail(QStringLiteral("Błąd programu: nieoczekiwana postać polecenia."));
        isc_dsql_free_statement(status, &statement, DSQL_drop);
        return false;
    }
    ISC_INT64 result = 0;
    short resultNull = 0;
    column.sqldata = reinterpret_cast<char *>(&result);
    column.sqlind = &resultNull;
    // Adding 1 sets the nullable flag so the server reports NULL in resultNull; the value lands in
    // the 8-byte result at its declared width.
    column.sqltype = short(columnType + 1);
    db.countStatements();
    if (isc_dsql_execute(status, transaction.handle(), &statement, SQL_DIALECT_V6, input))
        return fail();
    // Status 100 means no row: value stays empty and the call still succeeds.
    const ISC_STATUS fetched = isc_dsql_fetch(status, &statement, SQL_DIALECT_V6, output);
    if (fetched == 0 && resultNull == 0) {
        // Only the declared width is read from result, e.g. 4 bytes for SQL_LONG.
        if (columnType == SQL_SHORT) {
            ISC_SHORT small = 0;
            std::memcpy(&small, &result, sizeof small);
            value = small;
        } else if (columnType == SQL_LONG) {
            ISC_LONG integer = 0;
            std::memcpy(&integer, &result, sizeof integer);
            value = integer;
        } else {
            value = result;
        }
    }
    else if (fetched != 0 && fetched != 100)
        return fail();
    isc_dsql_free_statement(status, &statement, DSQL_drop);
    return true;
}

} // namespace

std::optional<qint64> firstInteger(Database &db, const QByteArray &sql, const QStringList &texts)
{
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(db.connection());
    // No handle means the connection is not a Firebird attachment.
    if (!attachment)
        throw DbError(QStringLiteral("Błąd programu: brak połączenia z bazą danych Firebird."));
    QString error;
    std::optional<qint64> value;
    bool read = false;
    // The transaction lives and ends inside the server call; its error is copied out before it
    // goes.
    db.runServerCall([&] {
        NowaitTransaction transaction(*attachment, NowaitTransaction::Isolation::ReadCommitted);
        read = transaction.started() && run(db, transaction, sql, texts, value);
        error = transaction.error();
    });
    if (read)
        return value;
    // A lost connection is reported as such first; otherwise the statement fails with the
    // database's text.
    db.throwIfConnectionLost(error, QString::fromLatin1(sql));
    throw DbError(DbError::userMessageFor(error, QStringLiteral("Błąd polecenia bazy danych.")), QString::fromLatin1(sql),
                  error);
}

} // namespace NewestRows
