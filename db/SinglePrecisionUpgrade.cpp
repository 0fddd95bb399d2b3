/*
 * Upgrades user tables whose columns store single-precision FLOAT values so that those columns
 * hold DOUBLE PRECISION values written as decimals. The work goes in order: pendingTables finds
 * the columns still to do, changeTypes alters a table's types and marks each altered column with
 * kNote, and writeDecimals rewrites every row's values through decimalOf, then gives each column
 * its own description back. The note is what carries the state between the steps. A run cut off
 * after changeTypes finds the noted DOUBLE PRECISION columns again and resumes with writeDecimals.
 * growth estimates how much the database file grows.
 */
#include "db/SinglePrecisionUpgrade.h"

#include "db/Database.h"
#include "db/NowaitTransaction.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/SqlQuery.h"

#include <QSqlError>
#include <QSqlQuery>

#include <ibase.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace SinglePrecisionUpgrade {

namespace {

// The note a column carries from the change of its type until its values are written; the
// column's own description, if it had one, follows it and is given back.
constexpr char kNote[] = "Aktualizacja bazy danych w toku: liczby pojedynczej precyzji do zapisania jako dziesiętne.";

// RDB$FIELD_TYPE codes, the same ones the query in pendingTables filters on.
constexpr short kFloatType = 10;
constexpr short kDoubleType = 27;

// The note first, then the column's own description on the next line. pendingTables strips exactly
// this prefix and one newline to get the description back.
QString noteOf(const Column &column)
{
    return column.description.isEmpty() ? QString::fromUtf8(kNote)
                                        : QString::fromUtf8(kNote) + QLatin1Char('\n') + column.description;
}

// COMMENT takes no parameter: the text goes as a literal, its quotes doubled.
QString commentStatement(const QString &table, const QString &column, const QString &text)
{
    // An empty text gives NULL, which removes the column's description. "O'Brien" becomes
    // 'O''Brien'.
    QString literal = QStringLiteral("NULL");
    if (!text.isEmpty()) {
        QString quoted = text;
        literal = QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3").arg(table, column, literal);
}

const char kUnexpected[] = "Błąd programu: nieoczekiwana postać polecenia.";

// A statement of a transaction of its own, dropped when it goes.
class Statement {
public:
    explicit Statement(NowaitTransaction &transaction)
        : m_transaction(transaction)
    {
    }
    // Drops the prepared statement; a failure to free it is ignored.
    ~Statement()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY ignored{};
            isc_dsql_free_statement(ignored, &m_handle, DSQL_drop);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares sql; its columns and parameters described (each list as long as the statement
    // has them). False, with the transaction's error() saying why, when the server refused.
    bool prepare(const QByteArray &sql, short columns, short parameters)
    {
        // Each descriptor area has room for at least one variable, even for a statement without
        // columns or parameters.
        m_output.assign(XSQLDA_LENGTH(std::max<short>(columns, 1)), 0);
        m_input.assign(XSQLDA_LENGTH(std::max<short>(parameters, 1)), 0);
        output()->version = input()->version = SQLDA_VERSION1;
        output()->sqln = std::max<short>(columns, 1);
        input()->sqln = std::max<short>(parameters, 1);
        ISC_STATUS_ARRAY status{};
        if (isc_dsql_allocate_statement(status, m_transaction.attachment(), &m_handle)
            || isc_dsql_prepare(status, m_transaction.handle(), &m_handle, 0, sql.constData(), SQL_DIALECT_V6, output())
            || isc_dsql_describe_bind(status, &m_handle, SQL_DIALECT_V6, input())) {
            m_transaction.fail(status);
            return false;
        }
        // A count other than the one the caller builds its bindings for fails with kUnexpected.
        // For example, a read of 3 columns expects 4 outputs: the key plus 3 values.
        if (output()->sqld != columns || input()->sqld != parameters) {
            m_transaction.fail(QString::fromUtf8(kUnexpected));
            return false;
        }
        return true;
    }

    XSQLDA *output() { return reinterpret_cast<XSQLDA *>(m_output.data()); }
    XSQLDA *input() { return reinterpret_cast<XSQLDA *>(m_input.data()); }

    bool execute()
    {
        ISC_STATUS_ARRAY status{};
        if (!isc_dsql_execute(status, m_transaction.handle(), &m_handle, SQL_DIALECT_V6, input()))
            return true;
        m_transaction.fail(status);
        return false;
    }

    // 1 a row, 0 the end, -1 a failure (the transaction's error() says why).
    int fetch()
    {
        ISC_STATUS_ARRAY status{};
        // Status 100 is the end of the cursor; any other nonzero status is a failure.
        const ISC_STATUS fetched = isc_dsql_fetch(status, &m_handle, SQL_DIALECT_V6, output());
        if (fetched == 0)
            return 1;
        if (fetched == 100)
            return 0;
        m_transaction.fail(status);
        return -1;
    }

private:
    NowaitTransaction &m_transaction;
    isc_stmt_handle m_handle = 0;
    std::vector<char> m_output;
    std::vector<char> m_input;
};

// Points a described variable at a value of the program's own: a DOUBLE PRECISION column, or
// the row's key (8 bytes). False when the server describes it otherwise.
bool bind(XSQLVAR &variable, bool key, char *data, short *indicator)
{
    // Bit 1 of sqltype only marks a nullable variable, so it is masked off before the type is
    // compared. The row key must arrive as 8 bytes of SQL_TEXT.
    const int type = variable.sqltype & ~1;
    if (key ? (type != SQL_TEXT || variable.sqllen != 8) : type != SQL_DOUBLE)
        return false;
    // Setting the nullable bit makes the client library read and write NULL through the indicator,
    // so a NULL value passes from the read to the write unchanged.
    variable.sqltype = short(type | 1);
    variable.sqldata = data;
    variable.sqlind = indicator;
    return true;
}

bool executeImmediate(const QSqlDatabase &database, NowaitTransaction &transaction, const QString &statement)
{
    const QByteArray sql = statement.toUtf8();
    ISC_STATUS_ARRAY status{};
    // Counted on the connection's driver like every other statement the program sends.
    Database::countStatementsOn(database.driver());
    if (!isc_dsql_execute_immediate(status, transaction.attachment(), transaction.handle(), 0, sql.constData(),
                                    SQL_DIALECT_V6, nullptr))
        return true;
    transaction.fail(status);
    return false;
}

} // namespace

// True while at least one column still needs its type altered; columns already DOUBLE PRECISION
// with the note do not count.
bool Table::typesToChange() const
{
    for (const Column &column : columns)
        if (!column.typeChanged)
            return true;
    return false;
}

QList<Table> pendingTables(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // RDB$RELATION_TYPE: 0 an ordinary table, 4 and 5 global temporary ones. A computed
    // column holds nothing of its own.
    if (!SqlQuery::execDirect(
            query, QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
                                  "rf.RDB$DESCRIPTION, COALESCE(r.RDB$RELATION_TYPE, 0)\n"
                                  "  FROM RDB$RELATION_FIELDS rf\n"
                                  "  JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME\n"
                                  "  JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE\n"
                                  " WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL\n"
                                  "   AND COALESCE(r.RDB$RELATION_TYPE, 0) IN (0, 4, 5) AND f.RDB$COMPUTED_BLR IS NULL\n"
                                  "   AND (f.RDB$FIELD_TYPE = 10\n"
                                  "        OR (f.RDB$FIELD_TYPE = 27 AND rf.RDB$DESCRIPTION IS NOT NULL))\n"
                                  " ORDER BY rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"))) {
        *error = query.lastError().text();
        return {};
    }
    const QStringList perConnection = Schema::perConnectionTableNames();
    const QString note = QString::fromUtf8(kNote);
    QList<Table> tables;
    while (query.next()) {
        const QString table = query.value(0).toString();
        const QString name = query.value(1).toString();
        // Only names the program knows are put into its statements; a column it does not
        // know no reader of it reads.
        if (!Schema::columnNames(table).contains(name))
            continue;
        // A table of the per-connection names is skipped when it is an ordinary table (type 0); as
        // a global temporary table (4 or 5) it is kept.
        if (query.value(4).toInt() == 0 && perConnection.contains(table))
            continue;
        Column column;
        column.name = name;
        QString description = query.value(3).toString();
        if (query.value(2).toInt() == kDoubleType) {
            // A DOUBLE PRECISION column is pending only while it carries the note; without it, it
            // is finished or was never a FLOAT column.
            if (!description.startsWith(note))
                continue;
            column.typeChanged = true;
            // Removes the note and the newline after it, leaving the description noteOf put behind
            // them, or an empty one.
            description = description.mid(note.size());
            if (description.startsWith(QLatin1Char('\n')))
                description.remove(0, 1);
        } else if (query.value(2).toInt() != kFloatType) {
            continue;
        }
        column.description = description;
        // Rows come ordered by table, so a new Table starts exactly when the name changes.
        if (tables.isEmpty() || tables.last().name != table)
            tables << Table{table, {}};
        tables.last().columns << column;
    }
    return tables;
}

QString changeTypes(const QSqlDatabase &database, const Table &table)
{
    // One statement for the table: the engine keeps a format of the table for each.
    QStringList alterations;
    QStringList statements;
    for (const Column &column : table.columns) {
        if (column.typeChanged)
            continue;
        alterations << QStringLiteral("ALTER %1 TYPE DOUBLE PRECISION").arg(column.name);
        statements << commentStatement(table.name, column.name, noteOf(column));
    }
    // Empty means there is nothing to alter, not a failure: every column already has its new type.
    if (alterations.isEmpty())
        return QString();
    // The ALTER comes first, so the COMMENT statements follow it inside the same
    // NowaitTransaction::run call.
    statements.prepend(QStringLiteral("ALTER TABLE %1 ").arg(table.name) + alterations.join(QStringLiteral(", ")));
    return NowaitTransaction::run(database, statements);
}

QString writeDecimals(const QSqlDatabase &database, const Table &table)
{
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
    if (!attachment)
        return QStringLiteral("Brak połączenia z bazą danych.");
    // A snapshot transaction gives the read cursor a fixed view of the rows while the same
    // transaction updates them.
    NowaitTransaction transaction(*attachment, NowaitTransaction::Isolation::Snapshot);
    if (!transaction.started())
        return transaction.error();

    const short count = short(table.columns.size());
    QStringList names;
    QStringList assignments;
    for (const Column &column : table.columns) {
        names << column.name;
        assignments << column.name + QStringLiteral(" = ?");
    }
    Statement read(transaction);
    Statement write(transaction);
    const QString select = QStringLiteral("SELECT RDB$DB_KEY, %1 FROM %2").arg(names.join(QStringLiteral(", ")), table.name);
    if (!read.prepare(select.toUtf8(), short(count + 1), 0)
        || !write.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE RDB$DB_KEY = ?")
                              .arg(table.name, assignments.join(QStringLiteral(", ")))
                              .toUtf8(),
                          0, short(count + 1)))
        return transaction.error();

    // The row read and the row written share their values.
    char key[8] = {};
    short keyIndicator = 0;
    std::vector<double> values(size_t(count), 0.0);
    std::vector<short> indicators(size_t(count), 0);
    // The read's output 0 and the write's last input share the key, and output i+1 and input i
    // share value i. Each fetched row is therefore already bound as the update's parameters, with
    // no copying.
    bool described = bind(read.output()->sqlvar[0], true, key, &keyIndicator)
                     && bind(write.input()->sqlvar[count], true, key, &keyIndicator);
    for (short i = 0; described && i < count; ++i)
        described = bind(read.output()->sqlvar[i + 1], false, reinterpret_cast<char *>(&values[size_t(i)]),
                         &indicators[size_t(i)])
                    && bind(write.input()->sqlvar[i], false, reinterpret_cast<char *>(&values[size_t(i)]),
                            &indicators[size_t(i)]);
    // A server that describes a column as anything but DOUBLE PRECISION, or the key as anything
    // but 8 bytes of text, stops the work before any row is touched.
    if (!described)
        return QString::fromUtf8(kUnexpected);

    Database::countStatementsOn(database.driver());
    if (!read.execute())
        return transaction.error();
    for (;;) {
        const int fetched = read.fetch();
        if (fetched < 0)
            return transaction.error();
        if (fetched == 0)
            break;
        bool changed = false;
        for (size_t i = 0; i < values.size(); ++i) {
            // A negative indicator marks a NULL, which stays as it is.
            if (indicators[i] < 0)
                continue;
            const double decimal = decimalOf(values[i]);
            // Compared bit by bit: a NaN is left as it is.
            if (std::memcmp(&decimal, &values[i], sizeof decimal) != 0) {
                values[i] = decimal;
                changed = true;
            }
        }
        // Only rows with at least one changed value are updated, so rows already written cost no
        // write on a resumed run.
        if (!changed)
            continue;
        Database::countStatementsOn(database.driver());
        if (!write.execute())
            return transaction.error();
    }
    // Gives back each column's own description, or NULL when it had none, which removes the note.
    // This happens in the same transaction as the values, so the commit finishes both together.
    for (const Column &column : table.columns)
        if (!executeImmediate(database, transaction, commentStatement(table.name, column.name, column.description)))
            return transaction.error();
    return transaction.commit() ? QString() : transaction.error();
}

qint64 growth(const QSqlDatabase &database, const QList<Table> &tables, QString *error)
{
    // Measured (zoda-bench-upgrade): a product row of 124 values grows the file by about 750
    // bytes, 6 a value; four times that is taken, the rest stays free pages in the file.
    constexpr qint64 kPerValue = 24;
    // Estimate: rows × 24 × pending columns. For example, 1000 rows and 5 columns give 120000
    // bytes.
    qint64 bytes = 0;
    for (const Table &table : tables) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)) || !query.next()) {
            *error = query.lastError().text();
            // On a failed count the error is set and 0 is returned.
            return 0;
        }
        bytes += query.value(0).toLongLong() * kPerValue * table.columns.size();
    }
    return bytes;
}

double decimalOf(double stored)
{
    // NaN, infinities and values beyond FLT_MAX cannot have come from a single, so they are kept.
    if (!std::isfinite(stored) || std::fabs(stored) > double(FLT_MAX))
        return stored;
    const float single = float(stored);
    // Only a double that a single holds exactly is converted. 0.1f stored as 0.100000001490116…
    // survives float(), so it goes to Numbers::fromSingle, while a double of 0.1 does not survive
    // the round trip and is returned unchanged.
    return double(single) == stored ? Numbers::fromSingle(single) : stored;
}

} // namespace SinglePrecisionUpgrade
