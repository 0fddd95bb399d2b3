#include "reports/ReportFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Reports {

namespace {

// A file written straight to its descriptor: a write that does not go whole is an error,
// and the bytes asked for and written are counted. Qt's own file buffers have been seen
// to lose a short write on a full disk.
class CheckedFileDevice : public QIODevice {
public:
    explicit CheckedFileDevice(int descriptor) : m_descriptor(descriptor) {}

    qint64 requested() const { return m_requested; }
    qint64 written() const { return m_written; }
    // The errno of the first failed write; 0 when none failed.
    int failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        m_requested += size;
        if (m_failure != 0)
            return -1;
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
        return m_failure != 0 ? -1 : done;
    }

private:
    int m_descriptor;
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

} // namespace

struct ReportFileWriter::Data {
    QString target;
    QTemporaryFile partial;
    std::unique_ptr<CheckedFileDevice> device;
};

ReportFileWriter::ReportFileWriter(const QString &target) : d(std::make_unique<Data>())
{
    d->target = target;
    const QFileInfo info(target);
    d->partial.setFileTemplate(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
}

ReportFileWriter::~ReportFileWriter()
{
    if (d->device)
        d->device->close();
}

bool ReportFileWriter::open()
{
    return d->partial.open();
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
    const QFile::Permissions permissions = QFileInfo::exists(d->target)
                                               ? QFile::permissions(d->target)
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther;
    QFile::setPermissions(path, permissions);
    d->partial.close();
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(d->target).constData()) != 0)
        return Outcome::Failed;
    d->partial.setAutoRemove(false);
    // The new name kept on the disk as well.
    const int folder = ::open(QFile::encodeName(QFileInfo(d->target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return Outcome::Written;
}

QString ReportFileWriter::diskFullText()
{
    return QStringLiteral("Brak miejsca na dysku: plik nie zmieścił się w całości.");
}

} // namespace Reports
