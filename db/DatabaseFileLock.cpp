/*
 * Opens the database file read-only and takes an exclusive, non-blocking flock on it, keeping the
 * descriptor open while the lock is held. When the open or the lock fails, errno is kept for
 * usedElsewhere() and errorText(). sameFile compares device and inode, so two different names for
 * one file match.
 */
#include "db/DatabaseFileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

DatabaseFileLock::DatabaseFileLock(const QString &path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return;
    // errno is read before release(), because the close() inside it may overwrite errno.
    m_error = errno;
    release();
}

bool DatabaseFileLock::usedElsewhere() const
{
    return m_error == EWOULDBLOCK;
}

QString DatabaseFileLock::errorText() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

void DatabaseFileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool DatabaseFileLock::sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
