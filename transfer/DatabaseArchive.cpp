#include "transfer/DatabaseArchive.h"

#include "db/Schema.h"
#include "db/Database.h"
#include "db/DatabaseFileLock.h"
#include "db/FileRights.h"
#include "transfer/GbakRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DatabaseArchive {

namespace {

QString removalFailure(const QString &path)
{
    return QStringLiteral("Nie można usunąć pliku „%1”.").arg(QDir::toNativeSeparators(path));
}

// Removes a file left by an earlier, interrupted run; false when it stays.
bool removeStale(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QString movingFailure(const QString &path)
{
    return QStringLiteral("Nie można przenieść pliku „%1”.").arg(QDir::toNativeSeparators(path));
}

// Why gbak made no backup into backupFile; gbak's own text goes under the details.
Outcome unbackedUp(const GbakResult &result, const QString &backupFile)
{
    const QString output = result.output.trimmed();
    if (result.volumeEnded || DbError::isDiskFull(output))
        return {false,
                QStringLiteral("Kopia zapasowa nie zmieściła się w katalogu „%1”: brak miejsca na dysku. "
                               "Zwolnij miejsce albo wybierz inny katalog.")
                    .arg(QDir::toNativeSeparators(QFileInfo(backupFile).absolutePath())),
                output};
    if (!result.started || result.stopped || result.interrupted)
        return {false, result.failureText(), output};
    if (result.crashed)
        return {false, QStringLiteral("Program gbak zakończył się nieprawidłowo i nie utworzył kopii zapasowej."),
                output};
    if (result.succeeded())
        return {false,
                QStringLiteral("Program gbak nie utworzył pliku „%1”.").arg(QDir::toNativeSeparators(backupFile)),
                output};
    // gbak names the file it could not create, without the system's reason.
    if (output.contains(QLatin1String("cannot open backup file"), Qt::CaseInsensitive))
        return {false,
                QStringLiteral("Nie można zapisać kopii zapasowej w katalogu „%1”: brak uprawnień do zapisu w tym "
                               "katalogu albo katalog jest niedostępny. Wybierz inny katalog.")
                    .arg(QDir::toNativeSeparators(QFileInfo(backupFile).absolutePath())),
                output};
    if (output.isEmpty())
        return {false, result.failureText()};
    return {false, QStringLiteral("Program gbak nie utworzył kopii zapasowej; jego komunikat podają szczegóły."),
            output};
}

// Why gbak restored nothing from backupFile into a new file beside databaseFile, in the
// restore's words; gbak's own text goes under the details.
Outcome unrestored(const GbakResult &result, const QString &backupFile, const QString &databaseFile)
{
    const QString output = result.output.trimmed();
    const QString file = QDir::toNativeSeparators(backupFile);
    const QString folder = QDir::toNativeSeparators(QFileInfo(databaseFile).absolutePath());
    auto says = [&output](const char *text) { return output.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (!result.started)
        return {false, result.startError};
    if (result.stopped || result.interrupted)
        return {false, QStringLiteral("Przerwano przywracanie danych, zanim się skończyło."), output};
    if (result.volumeEnded)
        return {false,
                QStringLiteral("Plik „%1” nie jest pełną kopią zapasową: kończy się przed końcem danych "
                               "(kopia ucięta lub uszkodzona).")
                    .arg(file),
                output};
    if (DbError::isDiskFull(output))
        return {false,
                QStringLiteral("Na dysku z bazą danych (katalog „%1”) zabrakło miejsca na przywracaną bazę. "
                               "Zwolnij miejsce na dysku i spróbuj ponownie.")
                    .arg(folder),
                output};
    if (says("cannot open backup file"))
        return {false,
                QStringLiteral("Nie można odczytać pliku „%1”: brak uprawnień do jego odczytu albo plik jest "
                               "niedostępny.")
                    .arg(file),
                output};
    if (says("backup description record") || says("not a valid backup") || says("invalid backup")
        || says("unsupported backup") || says("don't recognize record") || says("unexpected end of file"))
        return {false,
                QFileInfo(backupFile).size() == 0
                    ? QStringLiteral("Plik „%1” jest pusty: nie jest kopią zapasową.").arg(file)
                    : QStringLiteral("Plik „%1” nie jest kopią zapasową bazy danych albo kopia jest uszkodzona.")
                          .arg(file),
                output};
    if (says("Permission denied"))
        return {false,
                QStringLiteral("Brak uprawnień do zapisu w katalogu bazy danych „%1”: nie można w nim utworzyć "
                               "przywracanej bazy.")
                    .arg(folder),
                output};
    if (result.crashed)
        return {false, QStringLiteral("Program gbak zakończył się nieprawidłowo i nie przywrócił danych."), output};
    if (result.succeeded())
        return {false, QStringLiteral("Program gbak nie utworzył bazy danych."), output};
    if (output.isEmpty())
        return {false, result.failureText()};
    return {false,
            QStringLiteral("Program gbak nie przywrócił danych z pliku „%1”; jego komunikat podają szczegóły.").arg(file),
            output};
}

// A backup holds all the database holds, so it is no more readable than the database: it gets
// the database file's group, mode and ACL (and its owner where the program may). Where the
// program may not give the group, only the owner and others get what the database gives them.
// A database on a server is read by nobody of this computer: its backup only by its maker.
Outcome protectBackup(const QString &partial, const QString &databaseFile)
{
    FileRights::Rights rights;
    rights.mode = S_IRUSR | S_IWUSR;
    if (!databaseFile.isEmpty()) {
        int error = 0;
        if (!FileRights::read(databaseFile, &rights, &error))
            return {false,
                    QStringLiteral("Nie można odczytać uprawnień pliku bazy danych „%1”, więc nie wiadomo, komu wolno "
                                   "czytać kopię zapasową; nie została zapisana.")
                        .arg(QDir::toNativeSeparators(databaseFile)),
                    FileRights::systemReason(error)};
        // Its maker may always replace it; nothing in it is to be run.
        rights.mode = (rights.mode & 0666) | S_IRUSR | S_IWUSR;
        if (!FileRights::mayGiveGroup(rights.group)) {
            rights.owner = uid_t(-1);
            rights.group = gid_t(-1);
            rights.mode &= ~mode_t(S_IRWXG);
            rights.acl.clear();
        }
    }
    int error = 0;
    if (FileRights::give(partial, rights, &error) != FileRights::Refused::Nothing)
        return {false,
                QStringLiteral("Nie można nadać kopii zapasowej uprawnień bazy danych (grupa, tryb, ACL), więc mogliby "
                               "ją czytać także inni użytkownicy; nie została zapisana."),
                FileRights::systemReason(error)};
    return {true, QString()};
}

// The rights of the database file a restore replaces, which the restored file gets: its users
// keep their way to the database, and nobody gains one. Refused when the program could not
// give them.
Outcome readReplacedRights(const QString &databaseFile, FileRights::Rights *rights)
{
    int error = 0;
    if (!FileRights::read(databaseFile, rights, &error))
        return {false,
                QStringLiteral("Nie można odczytać uprawnień pliku bazy danych „%1”. Baza danych nie została zmieniona.")
                    .arg(QDir::toNativeSeparators(databaseFile)),
                FileRights::systemReason(error)};
    if (!FileRights::mayGiveGroup(rights->group))
        return {false,
                QStringLiteral("Nie można wczytać danych: plik „%1” należy do grupy „%2”, przez którą korzystają z niego "
                               "użytkownicy tego komputera, a użytkownik „%3” nie może nadać tej grupy przywróconej "
                               "bazie danych. Baza danych nie została zmieniona. Uruchom program jako użytkownik "
                               "należący do grupy „%2”.")
                    .arg(QDir::toNativeSeparators(databaseFile), FileRights::groupName(rights->group),
                         FileRights::userName(::geteuid()))};
    return {true, QString()};
}

std::function<void(int)> &swapObserver()
{
    static std::function<void(int)> observer;
    return observer;
}

void swapStepDone(int step)
{
    if (swapObserver())
        swapObserver()(step);
}

// The names keptFileName gives beside databaseFile.
QStringList keptFilesBeside(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    const QString pattern =
        info.completeBaseName() + QStringLiteral("-*") + (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
    QStringList files;
    for (const QString &name : info.dir().entryList({pattern}, QDir::Files))
        files << info.dir().filePath(name);
    return files;
}

// Puts the checked restored file in place of databaseFile and keeps the old one as kept.
// First the old file gets its kept name as a second link, then the new file takes the
// database's name in one step: a database is under that name at every instant, and a
// swap cut short between the two is recognised by the kept name being the database
// itself (finishInterruptedRestore). Where the folder allows no second link the old
// file is copied instead.
Outcome swapIn(const QString &databaseFile, const QString &restored, const QString &kept)
{
    const QByteArray database = QFile::encodeName(databaseFile);
    if (::link(database.constData(), QFile::encodeName(kept).constData()) != 0 && !QFile::copy(databaseFile, kept))
        return {false, QStringLiteral("Nie można zachować pliku „%1” jako „%2”.")
                           .arg(QDir::toNativeSeparators(databaseFile), QDir::toNativeSeparators(kept))};
    swapStepDone(1);
    if (::rename(QFile::encodeName(restored).constData(), database.constData()) != 0) {
        QFile::remove(kept);
        return {false, movingFailure(restored)};
    }
    swapStepDone(2);
    return {true, QString()};
}

} // namespace

QString localDatabaseFile(const QString &databaseName)
{
    // Anything before the path ("host:", "inet://host/") sends the name through a server.
    return databaseName.startsWith(u'/') ? databaseName : QString();
}

QString backupFileName(const QDate &date)
{
    return QStringLiteral("BackUp") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".GBK");
}

QString keptFileName(const QString &databaseFile, const QDateTime &when)
{
    const QFileInfo info(databaseFile);
    const QString stem = info.dir().filePath(info.completeBaseName() + u'-' +
                                             when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'-' + QString::number(n) + suffix;
    return name;
}

Outcome backup(Database &db, const QString &backupFile, GbakRunner::Watcher *watcher)
{
    const QString databaseName = db.databaseName();
    const bool local = !localDatabaseFile(databaseName).isEmpty();
    // gbak writes beside the target first, so an earlier backup of the same name survives a failure.
    const QString partial = backupFile + QStringLiteral(".part");
    if (!removeStale(partial))
        return {false, removalFailure(partial)};

    ServerCredentials credentials;
    if (local) {
        // gbak works as the user the program's connection uses (a shared file's owner).
        try {
            credentials.user = db.connection().userName();
        } catch (const DbError &e) {
            return {false, e.userMessage(), e.driverText()};
        }
        db.close(); // the embedded engine would refuse gbak the open file; the next statement reconnects
    } else {
        credentials = Database::serverCredentials();
    }
    const GbakResult result = GbakRunner::run({QStringLiteral("-b"), databaseName, partial},
                                              QStringLiteral("Trwa tworzenie kopii zapasowej..."), watcher, credentials);

    const QFileInfo written(partial);
    if (!result.succeeded() || !written.isFile() || written.size() == 0) {
        QFile::remove(partial);
        return unbackedUp(result, backupFile);
    }
    if (const Outcome protectedBackup = protectBackup(partial, localDatabaseFile(databaseName)); !protectedBackup.ok) {
        QFile::remove(partial);
        return protectedBackup;
    }
    if (!removeStale(backupFile)) {
        QFile::remove(partial);
        return {false, removalFailure(backupFile)};
    }
    if (!QFile::rename(partial, backupFile)) {
        QFile::remove(partial);
        return {false, QStringLiteral("Nie można zapisać pliku „%1”.").arg(QDir::toNativeSeparators(backupFile))};
    }
    return {true, QString()};
}

Outcome checkDatabase(const QString &databaseFile)
{
    Database check;
    check.setDatabaseName(databaseFile);
    try {
        QSet<QString> present;
        SqlQuery tables = check.query();
        tables.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        while (tables.next())
            present.insert(tables.value(0).toString().toUpper());
        QStringList missing;
        for (const QString &table : Schema::tableNames())
            if (!present.contains(table.toUpper()))
                missing << table;
        if (!missing.isEmpty())
            return {false, QStringLiteral("W kopii brakuje tabel programu: %1.").arg(missing.join(QStringLiteral(", ")))};

        // The set-up rows every database of the program comes with.
        for (const auto &[table, least] : Schema::setupRowMinimum()) {
            SqlQuery count = check.query();
            count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
            if (count.scalar().toInt() < least)
                return {false, QStringLiteral("W kopii brakuje danych tabeli %1.").arg(table)};
        }
    } catch (const DbError &e) {
        return {false, e.userMessage(), e.driverText()};
    }
    return {true, QString()};
}

Outcome restore(Database &db, const QString &backupFile, GbakRunner::Watcher *watcher, QString *keptFile)
{
    const QString databaseFile = localDatabaseFile(db.databaseName());
    if (databaseFile.isEmpty())
        return {false, QStringLiteral("Program łączy się z bazą danych przez serwer; przywrócić można tylko bazę "
                                      "na tym komputerze.")};
    if (!QFileInfo(backupFile).isFile())
        return {false, QStringLiteral("Nie ma pliku „%1”.").arg(QDir::toNativeSeparators(backupFile))};

    FileRights::Rights rights;
    if (const Outcome readable = readReplacedRights(databaseFile, &rights); !readable.ok)
        return readable;
    const QString restored = databaseFile + QStringLiteral(".new");
    if (!removeStale(restored))
        return {false, removalFailure(restored)};

    // Nobody else may have the database open: what they wrote would go into the replaced
    // file and be lost. The lock keeps them out until the restored file is in place.
    db.close();
    DatabaseFileLock lock(databaseFile);
    if (!lock.held()) {
        if (lock.usedElsewhere())
            return {false, QStringLiteral("Z bazy danych „%1” korzysta teraz inny program. Dane można wczytać "
                                          "dopiero wtedy, gdy nikt inny z niej nie korzysta: zamknij tamten program "
                                          "i spróbuj ponownie.")
                               .arg(QDir::toNativeSeparators(databaseFile))};
        return {false, QStringLiteral("Nie można otworzyć pliku bazy danych „%1”: %2")
                           .arg(QDir::toNativeSeparators(databaseFile), lock.errorText())};
    }

    const GbakResult result =
        GbakRunner::run({QStringLiteral("-c"), backupFile, restored}, QStringLiteral("Trwa przywracanie danych..."), watcher);
    if (!result.succeeded() || !QFileInfo(restored).isFile()) {
        QFile::remove(restored);
        return unrestored(result, backupFile, databaseFile);
    }
    if (const Outcome checked = checkDatabase(restored); !checked.ok) {
        QFile::remove(restored);
        return checked;
    }
    if (int error = 0; FileRights::give(restored, rights, &error) != FileRights::Refused::Nothing) {
        QFile::remove(restored);
        return {false,
                QStringLiteral("Nie można nadać przywróconej bazie danych uprawnień pliku „%1” (właściciel, grupa, "
                               "tryb, ACL). Baza danych nie została zmieniona.")
                    .arg(QDir::toNativeSeparators(databaseFile)),
                FileRights::systemReason(error)};
    }

    const QString kept = keptFileName(databaseFile, QDateTime::currentDateTime());
    if (const Outcome swapped = swapIn(databaseFile, restored, kept); !swapped.ok) {
        QFile::remove(restored);
        return swapped;
    }
    lock.release();
    try {
        db.connection();
    } catch (const DbError &e) {
        // The old file takes its name back in one step.
        db.close();
        ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(databaseFile).constData());
        return {false, e.userMessage(), e.driverText()};
    }
    if (keptFile)
        *keptFile = kept;
    return {true, QString()};
}

bool finishInterruptedRestore(const QString &databaseName)
{
    const QString databaseFile = localDatabaseFile(databaseName);
    if (databaseFile.isEmpty() || !QFileInfo::exists(databaseFile))
        return false;
    for (const QString &kept : keptFilesBeside(databaseFile)) {
        if (!DatabaseFileLock::sameFile(kept, databaseFile))
            continue;
        // The old file got its kept name, the restored one has not yet taken its place.
        const QString restored = databaseFile + QStringLiteral(".new");
        if (QFileInfo::exists(restored))
            return ::rename(QFile::encodeName(restored).constData(), QFile::encodeName(databaseFile).constData()) == 0;
        // Nothing to put in place: the kept name is no copy, only a second name of the database.
        QFile::remove(kept);
        return false;
    }
    return false;
}

void setSwapObserver(std::function<void(int step)> observer)
{
    swapObserver() = std::move(observer);
}

} // namespace DatabaseArchive
