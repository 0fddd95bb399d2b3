#pragma once
// The file a report is written to replaces the file of its name only when it is whole on
// the disk. It is written beside the target under a hidden name that only this program makes;
// every write is checked and counted, the file is synced to the disk, and only then renamed
// over the target. Whatever fails, the partial file goes, what stood under the target stays
// as it was, and the writer says why. A target that is a symbolic link keeps it: the file the
// link names is the one replaced. After a write, the partials of the same file that an ended
// program left behind go as well, known by their name alone: no file of the user is one.

#include <QString>
#include <memory>

class QIODevice;

namespace Reports {

class ReportFileWriter {
public:
    explicit ReportFileWriter(const QString &target);
    ~ReportFileWriter(); // removes the partial file unless it took the target's name
    ReportFileWriter(const ReportFileWriter &) = delete;
    ReportFileWriter &operator=(const ReportFileWriter &) = delete;

    // Why a file of the target's name cannot be written, in Polish, found before anything is
    // made: the target a folder or a file the user may not write, its folder missing or not
    // the user's to write in, a name the system does not take. Empty when nothing is seen.
    static QString refusal(const QString &target);
    // What the user is told of a file that cannot be written: "Nie można zapisać pliku:" and its name.
    static QString unwritableMessage(const QString &target);
    // Makes the file beside the target; false when it cannot be made, or when refusal()
    // tells why not.
    bool open();
    // Where the file is written, after open(): each write is checked and counted.
    QIODevice *device();
    // Checks that the whole file is on the disk and gives it the target's name.
    bool commit();
    // Why open(), commit() or a writer of device() failed, in Polish: the line a failure
    // message ends with. Empty when the system gave no reason this program tells.
    QString reason();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Reports
