#include "db/EmbeddedEngine.h"

#include "db/SqlQuery.h"

#include <QByteArray>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <pwd.h>
#include <unistd.h>

namespace EmbeddedEngine {

namespace {
// The owner of the database when the attachment's user is someone else, else empty.
QString otherOwner(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(CURRENT_USER), TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                   "WHERE RDB$RELATION_NAME = 'RDB$DATABASE'"))
        || !query.next())
        return QString();
    const QString current = query.value(0).toString();
    const QString owner = query.value(1).toString();
    return owner.compare(current, Qt::CaseInsensitive) == 0 ? QString() : owner;
}
} // namespace

void chooseLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QByteArray shared("/tmp/firebird");
    if (::access(shared.constData(), F_OK) != 0 || ::access(shared.constData(), W_OK | X_OK) == 0)
        return;
    const passwd *account = ::getpwuid(::getuid());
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
    db.close();
    db.setUserName(owner);
    return db.open();
}

} // namespace EmbeddedEngine
