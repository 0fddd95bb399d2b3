#include "db/NowaitTransaction.h"

#include "db/Database.h"
#include "db/FirebirdStatus.h"
#include "db/ServerProbe.h"

#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <vector>

#include <dlfcn.h>

std::optional<isc_db_handle> NowaitTransaction::attachmentOf(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_db_handle>())
        return std::nullopt;
    return handle.value<isc_db_handle>();
}

NowaitTransaction::NowaitTransaction(isc_db_handle attachment, Isolation isolation)
    : m_attachment(attachment)
{
    static const char snapshot[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait};
    static const char readCommitted[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                         isc_tpb_rec_version, isc_tpb_nowait};
    static const char readOnlySnapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    const char *parameters = snapshot;
    short length = sizeof snapshot;
    if (isolation == Isolation::ReadCommitted) {
        parameters = readCommitted;
        length = sizeof readCommitted;
    } else if (isolation == Isolation::ReadOnlySnapshot) {
        parameters = readOnlySnapshot;
        length = sizeof readOnlySnapshot;
    }
    ISC_STATUS_ARRAY status{};
    if (isc_start_transaction(status, &m_transaction, 1, &m_attachment, length, parameters))
        fail(status);
}

NowaitTransaction::~NowaitTransaction()
{
    if (m_transaction) {
        ISC_STATUS_ARRAY ignored{};
        isc_rollback_transaction(ignored, &m_transaction);
    }
}

void NowaitTransaction::fail(const ISC_STATUS *status)
{
    m_error = firebirdStatusText(status);
}

bool NowaitTransaction::commit()
{
    ISC_STATUS_ARRAY status{};
    if (!isc_commit_transaction(status, &m_transaction))
        return true;
    fail(status);
    return false;
}

QString NowaitTransaction::run(const QSqlDatabase &connection, const QStringList &statements)
{
    const std::optional<isc_db_handle> attachment = attachmentOf(connection);
    if (!attachment)
        return QStringLiteral("Brak połączenia z bazą danych.");
    NowaitTransaction transaction(*attachment, Isolation::Snapshot);
    if (!transaction.started())
        return transaction.error();
    for (const QString &statement : statements) {
        const QByteArray sql = statement.toUtf8();
        ISC_STATUS_ARRAY status{};
        Database::countStatementsOn(connection.driver());
        if (isc_dsql_execute_immediate(status, transaction.attachment(), transaction.handle(), 0, sql.constData(), 3,
                                       nullptr)) {
            transaction.fail(status);
            return transaction.error();
        }
    }
    return transaction.commit() ? QString() : transaction.error();
}

namespace {

// An entry of the client library's vector of attachments to start a transaction on, with the
// field types of the library's own (its length an int, as isc_start_transaction reads it).
struct TransactionAttachment {
    isc_db_handle *attachment;
    int parameterLength;
    const ISC_UCHAR *parameters;
};

std::atomic<bool> s_driverStartsBounded{true};

// Whether code at this address is Qt's Firebird driver: the engine library calls the same
// start for its own transactions, which keep the server's defaults.
bool isDriverCode(const void *address)
{
    Dl_info object{};
    if (!address || !dladdr(address, &object) || !object.dli_fname)
        return false;
    const char *slash = std::strrchr(object.dli_fname, '/');
    const char *file = slash ? slash + 1 : object.dli_fname;
    return std::strncmp(file, "libqsqlibase", std::strlen("libqsqlibase")) == 0;
}

} // namespace

int NowaitTransaction::lockTimeoutSeconds()
{
    return std::max(1, (ServerProbe::timeoutMs() + 999) / 1000);
}

void NowaitTransaction::boundDriverStarts(bool bounded)
{
    s_driverStartsBounded = bounded;
}

QByteArray NowaitTransaction::boundedWaitParameters()
{
    const int seconds = lockTimeoutSeconds();
    QByteArray parameters;
    for (int item : {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait, isc_tpb_lock_timeout, 4})
        parameters.append(char(item));
    for (int shift = 0; shift < 32; shift += 8)
        parameters.append(char((seconds >> shift) & 0xff));
    return parameters;
}

// Qt's driver starts every transaction with the server's defaults, which wait for another
// connection's lock as long as it is held; it has no way to be given other parameters. So
// the client library's start of a transaction is taken here (the program exports it, and it
// comes before the library's own): the driver's start without parameters gets the same ones
// with a lock wait bounded as a server call is, and the refusal then says the data are in
// use elsewhere. Every other start goes to the library unchanged. Database reads the bound
// back after connecting, in case a driver or library reaches past this.
extern "C" ISC_STATUS isc_start_transaction(ISC_STATUS *status, isc_tr_handle *transaction, short count, ...)
{
    const bool bound = s_driverStartsBounded && isDriverCode(__builtin_return_address(0));
    const QByteArray bounded = bound ? NowaitTransaction::boundedWaitParameters() : QByteArray();
    std::vector<TransactionAttachment> attachments;
    va_list arguments;
    va_start(arguments, count);
    for (short i = 0; i < count; ++i) {
        TransactionAttachment entry{};
        entry.attachment = va_arg(arguments, isc_db_handle *);
        entry.parameterLength = va_arg(arguments, int);
        entry.parameters = reinterpret_cast<const ISC_UCHAR *>(va_arg(arguments, const char *));
        if (bound && (entry.parameterLength == 0 || !entry.parameters)) {
            entry.parameterLength = int(bounded.size());
            entry.parameters = reinterpret_cast<const ISC_UCHAR *>(bounded.constData());
        }
        attachments.push_back(entry);
    }
    va_end(arguments);
    return isc_start_multiple(status, transaction, count, attachments.data());
}
