#include "reports/ReportFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <climits>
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

ReportFileWriter::Outcome outcomeOf(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? ReportFileWriter::Outcome::DiskFull
                                                                : ReportFileWriter::Outcome::Failed;
}

// Whether a PDF of size bytes ends as a whole one does: its cross-reference table where
// "startxref" points, and "%%EOF" after it. A file cut short lacks them.
bool pdfIsWhole(int descriptor, qint64 size)
{
    constexpr qint64 kTail = 1024;
    const qint64 from = std::max<qint64>(0, size - kTail);
    QByteArray tail(int(size - from), Qt::Uninitialized);
    if (tail.isEmpty() || ::pread(descriptor, tail.data(), size_t(tail.size()), off_t(from)) != tail.size())
        return false;
    if (!tail.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    bool isNumber = false;
    const qint64 table = tail.mid(start + 9).replace("%%EOF", "").trimmed().toLongLong(&isNumber);
    if (!isNumber || table <= 0 || table >= size)
        return false;
    char opening[4] = {};
    return ::pread(descriptor, opening, sizeof opening, off_t(table)) == qint64(sizeof opening)
           && QByteArray(opening, sizeof opening) == "xref";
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

constexpr int kPartialSuffix = 7; // ".XXXXXX"

// A partial's name is the file's own with ".XXXXXX" after it; the file's name is cut (where a
// character begins) when the two would be longer than the folder takes.
QString partialStem(const QString &folder, const QString &fileName)
{
    long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (most <= kPartialSuffix)
        most = NAME_MAX;
    QByteArray name = QFile::encodeName(fileName);
    qsizetype cut = std::min<qsizetype>(name.size(), most - kPartialSuffix);
    while (cut > 0 && cut < name.size() && (uchar(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.truncate(cut);
    return QFile::decodeName(name);
}

bool isPartialName(const QString &name, const QString &stem)
{
    if (name.size() != stem.size() + kPartialSuffix || !name.startsWith(stem) || name[stem.size()] != QLatin1Char('.'))
        return false;
    // QTemporaryFile puts ASCII letters in place of the X's.
    for (qsizetype i = stem.size() + 1; i < name.size(); ++i)
        if (name[i].unicode() > 0x7f || !name[i].isLetter())
            return false;
    return true;
}

// Removes the partials of a file that a program ended while writing left in its folder: a
// file named as a partial of it, of this user, that no writer holds (each holds a lock on its
// own), empty or a PDF that is not whole. A whole file of such a name is somebody's copy.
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
        char opening[5] = {};
        const bool left = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
                          && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0
                          && (status.st_size == 0
                              || (::pread(descriptor, opening, sizeof opening, 0) == qint64(sizeof opening)
                                  && QByteArray(opening, sizeof opening) == "%PDF-"
                                  && !pdfIsWhole(descriptor, qint64(status.st_size))));
        if (left)
            ::unlink(path.constData());
        ::close(descriptor);
    }
}

// Whether the user may not write the file: no right to, or no write right for anybody
// (which the administrator is not stopped by, but the file is meant to be kept).
bool isReadOnly(const QString &file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat status {};
    return ::stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode)
           && (::access(name.constData(), W_OK) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0);
}

} // namespace

struct ReportFileWriter::Data {
    QString file; // the target, or the file its links name
    QString stem;
    QTemporaryFile partial;
    std::unique_ptr<CheckedFileDevice> device;
    bool readOnly = false;
};

ReportFileWriter::ReportFileWriter(const QString &target) : d(std::make_unique<Data>())
{
    d->file = linkedFile(target);
    if (d->file.isEmpty())
        return;
    const QFileInfo info(d->file);
    d->stem = partialStem(info.absolutePath(), info.fileName());
    d->partial.setFileTemplate(info.absoluteDir().filePath(d->stem + QStringLiteral(".XXXXXX")));
}

ReportFileWriter::~ReportFileWriter()
{
    if (d->device)
        d->device->close();
}

bool ReportFileWriter::open()
{
    if (d->file.isEmpty())
        return false;
    d->readOnly = isReadOnly(d->file);
    if (d->readOnly || !d->partial.open())
        return false;
    // Held while the partial is written, so that no other writer takes it for one left behind.
    ::flock(d->partial.handle(), LOCK_EX | LOCK_NB);
    return true;
}

bool ReportFileWriter::targetIsReadOnly() const
{
    return d->readOnly;
}

QIODevice *ReportFileWriter::device()
{
    if (!d->device) {
        d->device = std::make_unique<CheckedFileDevice>(d->partial.handle());
        d->device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return d->device.get();
}

QString ReportFileWriter::partialPath() const
{
    return d->partial.fileName();
}

ReportFileWriter::Outcome ReportFileWriter::commit()
{
    const QString path = d->partial.fileName();
    if (d->device)
        d->device->close();
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Outcome::Failed;
    Outcome outcome = Outcome::Written;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        outcome = Outcome::Failed;
    else if (d->device && d->device->failure() != 0)
        outcome = outcomeOf(d->device->failure());
    else if (d->device ? d->device->written() != d->device->requested() || qint64(status.st_size) != d->device->written()
                       : !pdfIsWhole(descriptor, qint64(status.st_size)))
        outcome = Outcome::DiskFull;
    // A file system may find out only now that the data has no room.
    if (outcome == Outcome::Written && ::fsync(descriptor) != 0)
        outcome = outcomeOf(errno);
    ::close(descriptor);
    if (outcome != Outcome::Written)
        return outcome;

    // The permissions a new file gets, or those of the file it replaces.
    const QFile::Permissions permissions = QFileInfo::exists(d->file)
                                               ? QFile::permissions(d->file)
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther;
    QFile::setPermissions(path, permissions);
    d->partial.close();
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(d->file).constData()) != 0)
        return Outcome::Failed;
    d->partial.setAutoRemove(false);
    const QString folderPath = QFileInfo(d->file).absolutePath();
    removeLeftPartials(folderPath, d->stem);
    // The new name kept on the disk as well.
    const int folder = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return Outcome::Written;
}

ReportFileWriter::Outcome ReportFileWriter::failure()
{
    if (d->device)
        d->device->close();
    return d->device && d->device->failure() != 0 ? outcomeOf(d->device->failure()) : Outcome::Failed;
}

QString ReportFileWriter::diskFullText()
{
    return QStringLiteral("Brak miejsca na dysku: plik nie zmieścił się w całości.");
}

QString ReportFileWriter::readOnlyText()
{
    return QStringLiteral("Plik jest tylko do odczytu.");
}

} // namespace Reports
