#pragma once
// Access ACLs as the system stores them (the attribute setfacl writes), so that no tool is
// needed.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <sys/types.h>
#include <sys/xattr.h>

namespace FileAcl {

constexpr char kAccess[] = "system.posix_acl_access";
// What a folder hands on to the files made in it.
constexpr char kDefault[] = "system.posix_acl_default";

// An ACL that gives the owner, the group and others what mode gives them, and user, who is
// not the owner, read and write (as setfacl -m u:<user>:rw does): the mask is rw.
inline QByteArray grantingUser(mode_t mode, uid_t user)
{
    enum : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };
    constexpr quint32 kNoId = 0xffffffffu;
    const struct {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    } entries[] = {{UserObj, quint16((mode >> 6) & 7), kNoId}, {User, 6, quint32(user)},
                   {GroupObj, quint16((mode >> 3) & 7), kNoId}, {Mask, 6, kNoId}, {Other, quint16(mode & 7), kNoId}};
    QByteArray acl;
    const auto append = [&acl](auto value) {
        const auto little = qToLittleEndian(value);
        acl.append(reinterpret_cast<const char *>(&little), sizeof little);
    };
    append(quint32(2)); // the format's version
    for (const auto &entry : entries) {
        append(entry.tag);
        append(entry.permissions);
        append(entry.id);
    }
    return acl;
}

// A file's or folder's ACL of that kind as stored; empty when it has none.
inline QByteArray stored(const QString &path, const char *kind = kAccess)
{
    QByteArray acl(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), kind, acl.data(), size_t(acl.size()));
    acl.resize(std::max<ssize_t>(size, 0));
    return acl;
}

// Gives the file (or folder) the ACL of that kind; false (errno set) when the system refuses.
inline bool give(const QString &path, const QByteArray &acl, const char *kind = kAccess)
{
    return ::setxattr(QFile::encodeName(path).constData(), kind, acl.constData(), size_t(acl.size()), 0) == 0;
}

} // namespace FileAcl
