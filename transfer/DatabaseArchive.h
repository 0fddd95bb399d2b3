#pragma once
// Backup and restore of the program's database with gbak. The embedded engine lets one
// process at a time open a database file, so the data module's connection is closed
// while gbak reads the file; the next statement connects again.
//
// A restore never writes over the open database: gbak restores into a new file beside
// it, the new file is checked, and only then is the old file kept under a dated name and
// the new one moved into its place, so that a database is there under the program's name
// at every instant; then the connection is opened again. It runs only while no other
// program has the database open, and keeps it locked against them until the swap is done.
//
// A backup is no more readable than the database it copies, and the restored database keeps
// the owner, group, mode and ACL of the file it replaces.

#include "transfer/GbakRunner.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <utility>

class Database;

namespace DatabaseArchive {

struct Outcome {
    Outcome() = default;
    Outcome(bool succeeded, QString why = QString(), QString toolWords = QString())
        : ok(succeeded), detail(std::move(why)), toolText(std::move(toolWords))
    {
    }

    bool ok = false;
    QString detail;   // why it failed, in the user's words
    QString toolText; // gbak's or the engine's own text behind it, for the details; may be empty
};

// The database file behind a data module's name; empty when the name goes through a
// server ("host:/path", "host/port:/path").
QString localDatabaseFile(const QString &databaseName);

// "BackUp2024-05-17.GBK": the date always in this one form, so it never names a folder.
QString backupFileName(const QDate &date);
// Where the replaced database is kept: ZODA.GDB -> ZODA-2024-05-17-143005.GDB beside it.
QString keptFileName(const QString &databaseFile, const QDateTime &when);

// Backs the data module's database up into backupFile (replacing a file there only once
// the new backup is complete). Success only when gbak ended well and the file exists.
Outcome backup(Database &db, const QString &backupFile, GbakRunner::Watcher *watcher = nullptr);

// Restores backupFile over the data module's local database file as told above. On any
// failure the database stays as it was and no new file is left behind. *keptFile gets
// the name the old file is kept under.
Outcome restore(Database &db, const QString &backupFile, GbakRunner::Watcher *watcher = nullptr,
                QString *keptFile = nullptr);

// Run at start-up before anything connects: finishes a restore whose swap was cut short
// (the program killed between its steps), so that the restored database is in place and
// the replaced one kept. True when there was one to finish.
bool finishInterruptedRestore(const QString &databaseName);

// Called after each step of a restore's swap with the step's number (tests).
void setSwapObserver(std::function<void(int step)> observer);

// What is missing from the database file for it to be one of the program's (the tables
// and the set-up rows), or why it cannot be read; ok when nothing is.
Outcome checkDatabase(const QString &databaseFile);

} // namespace DatabaseArchive
