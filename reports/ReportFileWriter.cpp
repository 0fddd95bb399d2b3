#include "reports/ReportFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Reports {

namespace {

// A file written to its descriptor: a write that does not go whole is an error, and the
// bytes asked for and written are counted. Qt's own file buffers have been seen to lose a
// short write on a full disk. A PDF writer writes many small pieces: they are gathered and
// written together, the last of them when the device closes.
class CheckedFileDevice : public QIODevice {
public:
    explicit CheckedFileDevice(int descriptor) : m_descriptor(descriptor) { m_buffer.reserve(kBufferSize); }

    qint64 requested() const { return m_requested; }
    qint64 written() const { return m_written; }
    // The errno of the first failed write; 0 when none failed.
    int failure() const { return m_failure; }

    void close() override
    {
        flushBuffer();
        QIODevice::close();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        m_requested += size;
        if (m_failure == 0 && qint64(m_buffer.size()) + size > kBufferSize)
            flushBuffer();
        if (m_failure != 0)
            return -1;
        if (size >= kBufferSize)
            writeAll(data, size);
        else
            m_buffer.insert(m_buffer.end(), data, data + size);
        return m_failure != 0 ? -1 : size;
    }

private:
    static constexpr qint64 kBufferSize = 256 * 1024;

    void flushBuffer()
    {
        if (m_failure == 0 && !m_buffer.empty())
            writeAll(m_buffer.data(), qint64(m_buffer.size()));
        m_buffer.clear();
    }

    void writeAll(const char *data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_descriptor, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failure = n < 0 ? errno : ENOSPC;
                break;
            }
            done += n;
        }
        m_written += done;
    }

    int m_descriptor;
    std::vector<char> m_buffer;
    qint64 m_requested = 0;
    qint64 m_written = 0;
    int m_failure = 0;
};

// Why a file could not be written, for an errno of making, writing or renaming it.
QString reasonOf(int error, const QString &folder)
{
    const QString quoted = QStringLiteral("„%1”").arg(QDir::toNativeSeparators(folder));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Brak miejsca na dysku: plik nie zmieścił się w całości.");
    case EISDIR:
        return QStringLiteral("Pod tą nazwą jest folder.");
    case ENAMETOOLONG:
        return QStringLiteral("Nazwa pliku jest za długa.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Brak prawa zapisu w folderze %1.").arg(quoted);
    case ELOOP:
        return QStringLiteral("Dowiązania symboliczne tej nazwy tworzą pętlę.");
    case ENOENT:
        return QStringLiteral("Folder %1 nie istnieje.").arg(quoted);
    case ENOTDIR:
        return QStringLiteral("Część ścieżki nie jest folderem.");
    case EROFS:
        return QStringLiteral("Dysk jest tylko do odczytu.");
    default:
        return QString();
    }
}

// The file a name stands for: the name itself, or the file its symbolic links name in the
// end (which need not exist yet). Empty for links that go round in a circle.
QString linkedFile(const QString &path)
{
    QString file = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links < 40; ++links) {
        const QByteArray name = QFile::encodeName(file);
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return file;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (size <= 0)
            return file;
        target.truncate(size);
        file = QFileInfo(file).absoluteDir().filePath(QFile::decodeName(target));
    }
    return QString();
}

// A partial's name: a dot, the file's own name and this mark, then six letters or digits.
const QString kPartialMark = QStringLiteral(".zoda-partial-");
constexpr int kPartialRandom = 6;

// The part of the file's name that its partials carry: the whole name, cut (where a character
// begins) when the partial's name would be longer than the folder takes.
QString partialStem(const QString &folder, const QString &fileName)
{
    const long extra = 1 + kPartialMark.size() + kPartialRandom;
    long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (most <= extra)
        most = NAME_MAX;
    QByteArray name = QFile::encodeName(fileName);
    qsizetype cut = std::min<qsizetype>(name.size(), most - extra);
    while (cut > 0 && cut < name.size() && (uchar(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.truncate(cut);
    return QFile::decodeName(name);
}

bool isPartialName(const QString &name, const QString &stem)
{
    const QString prefix = QLatin1Char('.') + stem + kPartialMark;
    if (name.size() != prefix.size() + kPartialRandom || !name.startsWith(prefix))
        return false;
    // mkostemp() puts ASCII letters and digits in place of the X's.
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (name[i].unicode() > 0x7f || !name[i].isLetterOrNumber())
            return false;
    return true;
}

// Removes the partials of a file that a program ended while writing left in its folder: the
// files named as a partial of it, of this user, that no writer holds (each holds a lock on
// its own). Only this program makes such a name, so what they hold is not looked at.
void removeLeftPartials(const QString &folder, const QString &stem)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isPartialName(name, stem))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
            && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(descriptor);
    }
}

// Whether the user may not write the file: no right to, or no write right for anybody
// (which the administrator is not stopped by, but the file is meant to be kept).
bool isReadOnly(const QByteArray &file, const struct stat &status)
{
    return S_ISREG(status.st_mode)
           && (::access(file.constData(), W_OK) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0);
}

} // namespace

struct ReportFileWriter::Data {
    QString target;
    QString file; // the target, or the file its links name
    QString stem;
    QByteArray partial; // the partial's path, once made
    int descriptor = -1;
    std::unique_ptr<CheckedFileDevice> device;
    bool committed = false;
    QString reason;

    QString folder() const { return QFileInfo(file.isEmpty() ? target : file).absolutePath(); }
    bool fail(int error)
    {
        reason = reasonOf(error, folder());
        return false;
    }
};

ReportFileWriter::ReportFileWriter(const QString &target) : d(std::make_unique<Data>())
{
    d->target = target;
}

ReportFileWriter::~ReportFileWriter()
{
    if (d->device)
        d->device->close();
    if (d->descriptor >= 0)
        ::close(d->descriptor);
    if (!d->partial.isEmpty() && !d->committed)
        ::unlink(d->partial.constData());
}

QString ReportFileWriter::refusal(const QString &target)
{
    // The target as the rename will meet it: a folder (a link to one too), a name too long,
    // links in a circle or a read-only file.
    const QByteArray name = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    const QString targetFolder = QFileInfo(target).absolutePath();
    struct stat status {};
    if (::stat(name.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return reasonOf(EISDIR, targetFolder);
        if (isReadOnly(name, status))
            return QStringLiteral("Plik jest tylko do odczytu.");
    } else if (errno != ENOENT) {
        return reasonOf(errno, targetFolder);
    }
    const QString file = linkedFile(target);
    if (file.isEmpty())
        return reasonOf(ELOOP, targetFolder);
    // The file is made in the folder of the file the name leads to: a folder missing or
    // closed to the user.
    const QString folder = QFileInfo(file).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return reasonOf(errno, folder);
    return QString();
}

QString ReportFileWriter::unwritableMessage(const QString &target)
{
    return QStringLiteral("Nie można zapisać pliku:\n%1").arg(QDir::toNativeSeparators(target));
}

bool ReportFileWriter::open()
{
    d->reason = refusal(d->target);
    if (!d->reason.isEmpty())
        return false;
    d->file = linkedFile(d->target);
    if (d->file.isEmpty())
        return d->fail(ELOOP);
    const QFileInfo info(d->file);
    d->stem = partialStem(info.absolutePath(), info.fileName());
    QByteArray name =
        QFile::encodeName(info.absoluteDir().filePath(QLatin1Char('.') + d->stem + kPartialMark)) + "XXXXXX";
    d->descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (d->descriptor < 0)
        return d->fail(errno);
    d->partial = name;
    // Held while the partial is written, so that no other writer takes it for one left behind.
    ::flock(d->descriptor, LOCK_EX | LOCK_NB);
    d->device = std::make_unique<CheckedFileDevice>(d->descriptor);
    d->device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

QIODevice *ReportFileWriter::device()
{
    return d->device.get();
}

bool ReportFileWriter::commit()
{
    if (!d->device)
        return false;
    d->device->close();
    int error = d->device->failure();
    struct stat status {};
    if (error == 0 && ::fstat(d->descriptor, &status) != 0)
        error = errno;
    // A write that went short, or a file shorter than its writes, had no room.
    if (error == 0
        && (d->device->written() != d->device->requested() || qint64(status.st_size) != d->device->written()))
        error = ENOSPC;
    // A file system may find out only now that the data has no room.
    if (error == 0 && ::fsync(d->descriptor) != 0)
        error = errno;
    if (error != 0)
        return d->fail(error);

    // The permissions a new file gets, or those of the file it replaces.
    const QByteArray file = QFile::encodeName(d->file);
    struct stat older {};
    ::fchmod(d->descriptor, ::stat(file.constData(), &older) == 0 ? older.st_mode & 0777 : 0644);
    ::close(d->descriptor);
    d->descriptor = -1;
    if (::rename(d->partial.constData(), file.constData()) != 0)
        return d->fail(errno);
    d->committed = true;
    const QString folderPath = d->folder();
    removeLeftPartials(folderPath, d->stem);
    // The new name kept on the disk as well.
    const int folder = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

QString ReportFileWriter::reason()
{
    if (!d->reason.isEmpty())
        return d->reason;
    if (!d->device)
        return QString();
    // What the device still holds is written now, so that its failure is known.
    d->device->close();
    return reasonOf(d->device->failure(), d->folder());
}

} // namespace Reports
