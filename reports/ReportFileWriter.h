#pragma once
// The file a report is written to replaces the file of its name only when it is whole on
// the disk. It is written under a name of its own beside the target; every write is checked
// and counted, the file is read back for its size (a PDF that a printer wrote by name: for
// its closing part), synced to the disk, and only then renamed over the target. Whatever
// fails, the partial file goes and what stood under the target stays as it was. A target
// that is a symbolic link keeps it: the file the link names is the one replaced. After a
// write, partials of the same file that an ended program left behind go as well.

#include <QString>
#include <memory>

class QIODevice;

namespace Reports {

class ReportFileWriter {
public:
    enum class Outcome {
        Written,
        DiskFull, // the file did not fit: a write or the sync ran out of room, or the file is short
        Failed,   // any other fault: the file beside the target, the sync or the rename
    };

    explicit ReportFileWriter(const QString &target);
    ~ReportFileWriter(); // removes the partial file unless it took the target's name
    ReportFileWriter(const ReportFileWriter &) = delete;
    ReportFileWriter &operator=(const ReportFileWriter &) = delete;

    // Makes the file beside the target; false when it cannot be made, or when the target is
    // a file the user may not write.
    bool open();
    // Whether open() refused the target as a read-only file.
    bool targetIsReadOnly() const;
    // Where a writer that takes a device writes: each write is checked and counted.
    QIODevice *device();
    // The partial file's name; a writer that opens it by name writes nothing to device().
    QString partialPath() const;
    // Checks that the whole file is on the disk and gives it the target's name.
    Outcome commit();
    // Why the partial could not be written, after its writer failed: DiskFull when a write
    // to device() found no room, Failed otherwise.
    Outcome failure();

    // The line a failure message ends with when the disk is full.
    static QString diskFullText();
    // The line a failure message ends with when the target is read-only.
    static QString readOnlyText();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Reports
