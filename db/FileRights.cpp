/*
 * Reads the rights of one file and gives them to another: owner, group, permission bits and the
 * POSIX access ACL kept in an extended attribute. read fills a Rights from stat and then from
 * readAccessAcl. give applies them as chown, ACL removal, chmod, then ACL setting, because the ACL
 * mask and the mode's group bits overwrite each other. Each failing call leaves the errno in
 * *error, and give names the failed step through Refused. groupName, userName and systemReason
 * turn ids and errno values into text for the user.
 */
#include "db/FileRights.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileRights {

namespace {
// The extended attribute holding the access ACL in the kernel's binary form.
constexpr char kAccessAcl[] = "system.posix_acl_access";
} // namespace

bool read(const QString &file, Rights *rights, int *error)
{
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        *error = errno;
        return false;
    }
    rights->owner = status.st_uid;
    rights->group = status.st_gid;
    // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file type
    // bits.
    rights->mode = status.st_mode & 07777;
    // A failure here makes read false even though owner, group and mode are already filled.
    return readAccessAcl(file, &rights->acl, error);
}

bool readAccessAcl(const QString &file, QByteArray *acl, int *error)
{
    const QByteArray name = QFile::encodeName(file);
    // Cleared first so that a file without an ACL leaves it empty.
    acl->clear();
    for (;;) {
        const ssize_t size = ::getxattr(name.constData(), kAccessAcl, nullptr, 0);
        // No ACL (ENODATA) or a file system without ACLs (EOPNOTSUPP) both read as none, not as an
        // error.
        if (size < 0 && (errno == ENODATA || errno == EOPNOTSUPP))
            return true;
        if (size < 0) {
            *error = errno;
            return false;
        }
        // The size is asked for, then the bytes read; the loop repeats when the attribute grew
        // between the two calls.
        acl->resize(size);
        const ssize_t read = ::getxattr(name.constData(), kAccessAcl, acl->data(), size_t(acl->size()));
        if (read >= 0) {
            // The attribute may have shrunk meanwhile, so the buffer is cut to what was read.
            acl->resize(read);
            return true;
        }
        if (errno != ERANGE) { // ERANGE: it grew meanwhile
            *error = errno;
            return false;
        }
    }
}

bool mayGiveGroup(gid_t group)
{
    // Root may give any group; the effective group is checked on its own since getgroups need not
    // list it.
    if (::geteuid() == 0 || ::getegid() == group)
        return true;
    // The first call only counts the groups; a negative count gives an empty list and false.
    const int count = ::getgroups(0, nullptr);
    QList<gid_t> groups(std::max(count, 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        return groups.contains(group);
    return false;
}

QString groupName(gid_t group)
{
    const struct group *entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

QString userName(uid_t user)
{
    const struct passwd *entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

Refused give(const QString &file, const Rights &rights, int *error)
{
    const QByteArray name = QFile::encodeName(file);
    // Owner and group are tried together; when that is refused only the group is tried, unless it
    // is -1. E.g. owner change refused and group -1 gives Refused::Group with the first chown's
    // errno.
    if (::chown(name.constData(), rights.owner, rights.group) != 0
        && (rights.group == gid_t(-1) || ::chown(name.constData(), uid_t(-1), rights.group) != 0)) {
        *error = errno;
        return Refused::Group;
    }
    // Before the mode: taking an ACL away leaves the group bits as its mask had them.
    if (rights.acl.isEmpty() && ::removexattr(name.constData(), kAccessAcl) != 0 && errno != ENODATA
        && errno != EOPNOTSUPP) {
        *error = errno;
        return Refused::Acl;
    }
    // The mode goes after any ACL removal and before a new ACL is set.
    if (::chmod(name.constData(), rights.mode) != 0) {
        *error = errno;
        return Refused::Mode;
    }
    // After the mode: the ACL's mask sets the group bits as the original shows them.
    if (!rights.acl.isEmpty()
        && ::setxattr(name.constData(), kAccessAcl, rights.acl.constData(), size_t(rights.acl.size()), 0) != 0) {
        *error = errno;
        return Refused::Acl;
    }
    return Refused::Nothing;
}

QString systemReason(int error)
{
    QString why;
    // EACCES and EPERM share one text, and any errno not listed gets a general one.
    switch (error) {
    case EACCES:
    case EPERM:
        why = QStringLiteral("brak uprawnień");
        break;
    case EROFS:
        why = QStringLiteral("dysk jest tylko do odczytu");
        break;
    case ENOSPC:
        why = QStringLiteral("brak miejsca na dysku");
        break;
    case EDQUOT:
        why = QStringLiteral("przekroczony limit miejsca na dysku dla użytkownika");
        break;
    case ENOENT:
        why = QStringLiteral("nie ma takiego pliku ani katalogu");
        break;
    case EOPNOTSUPP:
        why = QStringLiteral("system plików tego nie obsługuje");
        break;
    case EEXIST:
        why = QStringLiteral("plik o tej nazwie już istnieje");
        break;
    case EIO:
        why = QStringLiteral("błąd odczytu lub zapisu dysku");
        break;
    default:
        why = QStringLiteral("inny błąd systemu");
        break;
    }
    // The errno's number is always appended, so the exact code survives the translation.
    return QStringLiteral("Przyczyna: %1 (kod błędu systemu %2).").arg(why).arg(error);
}

} // namespace FileRights
