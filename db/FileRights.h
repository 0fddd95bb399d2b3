#pragma once
// The rights a file is reached by (owner, group, mode and access ACL), read from one file and
// given to another that takes its place or copies it: its users keep their way to it, and
// nobody gains one.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace FileRights {

struct Rights {
    uid_t owner = uid_t(-1); // -1: left as the file has it
    gid_t group = gid_t(-1); // -1: left as the file has it
    mode_t mode = 0;         // the permission bits
    QByteArray acl;          // the access ACL as the system stores it; empty: none
};

// The file's rights; false when they cannot be read (*error the errno).
bool read(const QString &file, Rights *rights, int *error);

// The access ACL of a file as the system stores it ("system.posix_acl_access"): copied as it
// is, it gives a file the same entries and mask. Empty when the file has none; false when it
// cannot be read (*error the errno).
bool readAccessAcl(const QString &file, QByteArray *acl, int *error);

// Whether this program may give a file of its own the group.
bool mayGiveGroup(gid_t group);

QString groupName(gid_t group);
QString userName(uid_t user);

// What give() could not do.
enum class Refused { Nothing, Group, Acl, Mode };

// Gives file the rights: the owner where the program may (else only the group), the group,
// the access ACL (or none, not even the one the folder's default ACL gave it) and the mode.
// Refused::Nothing when done, else the step refused and *error the errno.
Refused give(const QString &file, const Rights &rights, int *error);

// Why the system refused a step on a file, in Polish (errno): the system's own words are
// English here.
QString systemReason(int error);

} // namespace FileRights
