#include "db/EmbeddedEngine.h"

#include <QByteArray>
#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace EmbeddedEngine {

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

} // namespace EmbeddedEngine
