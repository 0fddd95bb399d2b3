#pragma once
// The file a report is written to replaces the file of its name only when it is whole on
// the disk. It is written under a name of its own beside the target; every write is checked
// and counted, the file is read back for its size (a PDF that a printer wrote by name: for
// its closing part), synced to the disk, and only then renamed over the target. Whatever
// fails, the partial file goes and what stood under the target stays as it was.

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

    // Makes the file beside the target; false when it cannot be made.
    bool open();
    // Where a writer that takes a device writes: each write is checked and counted.
    QIODevice *device();
    // The partial file's name, for a writer that opens a file by name (a printer's PDF);
    // nothing may be written to device() then.
    QString partialPath() const;
    // Checks that the whole file is on the disk and gives it the target's name.
    Outcome commit();

    // The line a failure message ends with when the disk is full.
    static QString diskFullText();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Reports
