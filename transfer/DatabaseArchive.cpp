#include "transfer/DatabaseArchive.h"

#include "db/Schema.h"
#include "db/UDB.h"
#include "transfer/GbakRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

Outcome backup(TDB &db, const QString &backupFile, QWidget *parent)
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
            return {false, e.fullText()};
        }
        db.close(); // the embedded engine would refuse gbak the open file; the next statement reconnects
    } else {
        credentials = TDB::serverCredentials();
    }
    const GbakResult result = GbakRunner::run({QStringLiteral("-b"), databaseName, partial},
                                              QStringLiteral("Trwa tworzenie kopii zapasowej..."), parent, credentials);

    const QFileInfo written(partial);
    if (!result.succeeded() || !written.isFile() || written.size() == 0) {
        QFile::remove(partial);
        QString detail = result.failureText();
        if (detail.isEmpty())
            detail = QStringLiteral("Program gbak nie utworzył pliku „%1”.").arg(QDir::toNativeSeparators(backupFile));
        return {false, detail};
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

QString checkDatabase(const QString &databaseFile)
{
    TDB check;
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
            return QStringLiteral("W kopii brakuje tabel programu: %1.").arg(missing.join(QStringLiteral(", ")));

        // The set-up rows every database of the program comes with.
        for (const auto &[table, least] : Schema::setupRowMinimum()) {
            SqlQuery count = check.query();
            count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
            if (count.scalar().toInt() < least)
                return QStringLiteral("W kopii brakuje danych tabeli %1.").arg(table);
        }
    } catch (const DbError &e) {
        return e.fullText();
    }
    return QString();
}

Outcome restore(TDB &db, const QString &backupFile, QWidget *parent, QString *keptFile)
{
    const QString databaseFile = localDatabaseFile(db.databaseName());
    if (databaseFile.isEmpty())
        return {false, QStringLiteral("Program łączy się z bazą danych przez serwer; przywrócić można tylko bazę "
                                      "na tym komputerze.")};
    if (!QFileInfo(backupFile).isFile())
        return {false, QStringLiteral("Nie ma pliku „%1”.").arg(QDir::toNativeSeparators(backupFile))};

    const QString restored = databaseFile + QStringLiteral(".new");
    if (!removeStale(restored))
        return {false, removalFailure(restored)};

    const GbakResult result =
        GbakRunner::run({QStringLiteral("-c"), backupFile, restored}, QStringLiteral("Trwa przywracanie danych..."), parent);
    if (!result.succeeded() || !QFileInfo(restored).isFile()) {
        QFile::remove(restored);
        QString detail = result.failureText();
        if (detail.isEmpty())
            detail = QStringLiteral("Program gbak nie utworzył bazy danych.");
        return {false, detail};
    }
    if (const QString problem = checkDatabase(restored); !problem.isEmpty()) {
        QFile::remove(restored);
        return {false, problem};
    }

    // The swap: the old file is kept under a dated name; a failure puts it back.
    db.close();
    const QString kept = keptFileName(databaseFile, QDateTime::currentDateTime());
    if (!QFile::rename(databaseFile, kept)) {
        QFile::remove(restored);
        return {false, QStringLiteral("Nie można przenieść pliku „%1”.").arg(QDir::toNativeSeparators(databaseFile))};
    }
    if (!QFile::rename(restored, databaseFile)) {
        QFile::remove(restored);
        QFile::rename(kept, databaseFile);
        return {false, QStringLiteral("Nie można przenieść pliku „%1”.").arg(QDir::toNativeSeparators(restored))};
    }
    try {
        db.connection();
    } catch (const DbError &e) {
        db.close();
        QFile::remove(databaseFile);
        QFile::rename(kept, databaseFile);
        return {false, e.fullText()};
    }
    if (keptFile)
        *keptFile = kept;
    return {true, QString()};
}

} // namespace DatabaseArchive
