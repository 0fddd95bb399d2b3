#include "db/NowaitTransaction.h"

#include "db/FirebirdStatus.h"

#include <QSqlDriver>
#include <QVariant>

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
    const bool latest = isolation == Isolation::ReadCommitted;
    ISC_STATUS_ARRAY status{};
    if (isc_start_transaction(status, &m_transaction, 1, &m_attachment,
                              short(latest ? sizeof readCommitted : sizeof snapshot), latest ? readCommitted : snapshot))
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

QString NowaitTransaction::run(isc_db_handle attachment, const QStringList &statements)
{
    NowaitTransaction transaction(attachment, Isolation::Snapshot);
    if (!transaction.started())
        return transaction.error();
    for (const QString &statement : statements) {
        const QByteArray sql = statement.toUtf8();
        ISC_STATUS_ARRAY status{};
        if (isc_dsql_execute_immediate(status, transaction.attachment(), transaction.handle(), 0, sql.constData(), 3,
                                       nullptr)) {
            transaction.fail(status);
            return transaction.error();
        }
    }
    return transaction.commit() ? QString() : transaction.error();
}
