/*
 * Prepares the process for the embedded Firebird engine and makes attachments through it.
 * chooseLockFolder sets FIREBIRD_LOCK to a folder of this user's own when the shared lock folder
 * exists but this user cannot use it. openAsOwner first opens with no user name, then asks the
 * database for its owner and reopens under that name when it differs. CooperativeCleanup attaches
 * through the client library with a GCPolicy setting and detaches when destroyed. Both call
 * chooseLockFolder first, so the lock folder is settled before the attachment is made.
 */
#include "db/EmbeddedEngine.h"

#include "db/SqlQuery.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <ibase.h>
#include <pwd.h>
#include <type_traits>
#include <unistd.h>

namespace EmbeddedEngine {

namespace {
// The owner of the database when the attachment's user is someone else, else empty.
QString otherOwner(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // When the query fails or yields no row the result is empty, and openAsOwner keeps the
    // attachment it has.
    if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(CURRENT_USER), TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                   "WHERE RDB$RELATION_NAME = 'RDB$DATABASE'"))
        || !query.next())
        return QString();
    const QString current = query.value(0).toString();
    const QString owner = query.value(1).toString();
    // Compared without regard to case: a current user "SYSDBA" and an owner "sysdba" give empty,
    // so no reopen.
    return owner.compare(current, Qt::CaseInsensitive) == 0 ? QString() : owner;
}
} // namespace

void chooseLockFolder()
{
    // A FIREBIRD_LOCK already in the environment wins and is never replaced.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QByteArray shared("/tmp/firebird");
    // The shared folder is kept when it does not exist or when this user may write and enter it;
    // only an existing one this user cannot use leads to a private folder.
    if (::access(shared.constData(), F_OK) != 0 || ::access(shared.constData(), W_OK | X_OK) == 0)
        return;
    const passwd *account = ::getpwuid(::getuid());
    // Without a passwd entry the numeric uid names the folder, e.g. uid 1001 gives
    // "/tmp/firebird-1001".
    const QByteArray user = account ? QByteArray(account->pw_name) : QByteArray::number(::getuid());
    qputenv("FIREBIRD_LOCK", shared + '-' + user);
}

bool openAsOwner(QSqlDatabase &db)
{
    chooseLockFolder();
    // Without a user name the client library names the one in ISC_USER, else the system user.
    db.setUserName(QString());
    db.setPassword(QString());
    if (!db.open())
        return false;
    const QString owner = otherOwner(db);
    if (owner.isEmpty())
        return true;
    // The second open still has an empty password and only changes the user name; its result is
    // the function's result.
    db.close();
    db.setUserName(owner);
    return db.open();
}

// m_attachment is declared as unsigned int in the header, so the handle must be that very type to
// be stored without loss.
static_assert(std::is_same_v<isc_db_handle, unsigned int>, "an attachment's handle is kept as the client library's");

CooperativeCleanup::CooperativeCleanup(const QString &path)
{
    chooseLockFolder();
    // The embedded engine checks no password; the user only names the attachment.
    const QByteArray user("SYSDBA");
    const QByteArray setting("GCPolicy = cooperative");
    QByteArray parameters;
    // Parameter block: a version byte, then clusters of tag, one length byte and the bytes, so
    // each value must stay under 256 bytes.
    parameters.append(char(isc_dpb_version1));
    parameters.append(char(isc_dpb_user_name));
    parameters.append(char(user.size()));
    parameters.append(user);
    parameters.append(char(isc_dpb_config));
    parameters.append(char(setting.size()));
    parameters.append(setting);
    QByteArray name = QFile::encodeName(path);
    ISC_STATUS_ARRAY status{};
    isc_db_handle attachment = 0;
    // A nonzero status leaves m_attachment at 0, so held() is false, nothing is detached later,
    // and the error is not reported.
    if (isc_attach_database(status, static_cast<short>(name.size()), name.data(), &attachment,
                            static_cast<short>(parameters.size()), parameters.data())
        == 0)
        m_attachment = attachment;
}

CooperativeCleanup::~CooperativeCleanup()
{
    if (!m_attachment)
        return;
    ISC_STATUS_ARRAY status{};
    // isc_detach_database takes the handle by pointer, so a local copy is passed; its status is
    // not looked at.
    isc_db_handle attachment = m_attachment;
    isc_detach_database(status, &attachment);
}

} // namespace EmbeddedEngine
