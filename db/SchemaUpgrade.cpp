#include "db/SchemaUpgrade.h"

#include "db/Database.h"
#include "db/DatabaseFileLock.h"
#include "db/EmbeddedEngine.h"
#include "db/FileRights.h"
#include "db/NowaitTransaction.h"
#include "db/Numbers.h"
#include "db/ProgramEnd.h"
#include "db/Schema.h"
#include "db/ServerProbe.h"
#include "db/ServiceBackup.h"
#include "db/SinglePrecisionUpgrade.h"
#include "db/SqlQuery.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <type_traits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SchemaUpgrade {

namespace {

using FileRights::groupName;
using FileRights::mayGiveGroup;
using FileRights::readAccessAcl;
using FileRights::systemReason;
using FileRights::userName;

// Between two tries of the numbering that met a document another workstation was saving.
constexpr int kRetryPauseMs = 200;

std::function<void(bool)> &notice()
{
    static std::function<void(bool)> told;
    return told;
}

std::function<void()> &beforeReopen()
{
    static std::function<void()> step;
    return step;
}

std::function<void(const QString &)> &afterCopy()
{
    static std::function<void(const QString &)> step;
    return step;
}

std::function<void(const QString &)> &afterBackup()
{
    static std::function<void(const QString &)> step;
    return step;
}

// Tells the notice at the first step that has work, and that the upgrade ended when it goes.
class Announcement {
public:
    Announcement() = default;
    Announcement(const Announcement &) = delete;
    Announcement &operator=(const Announcement &) = delete;
    ~Announcement()
    {
        if (m_told && notice())
            notice()(false);
    }
    void workStarts()
    {
        m_begun = true;
        if (m_told || !notice())
            return;
        m_told = true;
        notice()(true);
    }

    bool begun() const { return m_begun; }

private:
    bool m_begun = false;
    bool m_told = false;
};

// Makes calls on the connection as one server call of its data module: on the window thread
// one that outlasts the bound may be broken off ("Przerwij"), as every statement may.
template <typename Calls> auto onServer(const QSqlDatabase &database, Calls &&calls)
{
    using Result = decltype(calls());
    if constexpr (std::is_void_v<Result>) {
        Database::runServerCallOn(database.driver(), calls);
    } else {
        std::optional<Result> result;
        Database::runServerCallOn(database.driver(), [&] { result.emplace(calls()); });
        return std::move(*result);
    }
}

Outcome failed(const QString &why, const QStringList &details)
{
    Outcome outcome;
    outcome.failure = QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: %1\n"
                                     "Program nie będzie pracował na tej bazie danych, dopóki aktualizacja się nie "
                                     "uda; spróbuje ją dokończyć przy następnym poleceniu.")
                          .arg(why);
    outcome.detail = details.join(QLatin1Char('\n'));
    return outcome;
}

// The line-numbered tables the database has (none while a new one is being made).
QList<Schema::LineNumberedTable> presentTables(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS "
                                   "WHERE RDB$FIELD_NAME = 'LP'"))) {
        *error = query.lastError().text();
        return {};
    }
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    QList<Schema::LineNumberedTable> tables;
    for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables())
        if (names.contains(numbered.table))
            tables << numbered;
    return tables;
}

// Those of the tables that hold rows without a line number; the index on LP finds them at once.
QList<Schema::LineNumberedTable> tablesWithUnnumberedRows(const QSqlDatabase &database,
                                                          const QList<Schema::LineNumberedTable> &present,
                                                          QString *error)
{
    QList<Schema::LineNumberedTable> tables;
    for (const Schema::LineNumberedTable &numbered : present) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE LP IS NULL").arg(numbered.table))) {
            *error = query.lastError().text();
            return {};
        }
        if (query.next())
            tables << numbered;
    }
    return tables;
}

// Numbers a table's rows that have no line number: within each document, after its rows
// that have one, in the order of their records, the order the older version showed them in
// (it read them without ORDER BY). From then on LP alone keeps the order.
QString numberingStatement(const Schema::LineNumberedTable &numbered)
{
    return QStringLiteral(
               "EXECUTE BLOCK AS\n"
               "DECLARE ROW_KEY CHAR(8) CHARACTER SET OCTETS;\n"
               "DECLARE DOCUMENT TYPE OF COLUMN %1.%2;\n"
               "DECLARE PREVIOUS TYPE OF COLUMN %1.%2;\n"
               "DECLARE FIRST_ROW BOOLEAN = TRUE;\n"
               "DECLARE LINE INTEGER = 0;\n"
               "BEGIN\n"
               "  FOR SELECT RDB$DB_KEY, %2 FROM %1 WHERE LP IS NULL ORDER BY %2, %3\n"
               "      INTO :ROW_KEY, :DOCUMENT DO\n"
               "  BEGIN\n"
               "    IF (FIRST_ROW OR DOCUMENT IS DISTINCT FROM PREVIOUS) THEN\n"
               "    BEGIN\n"
               "      LINE = NULL;\n"
               "      SELECT MAX(LP) FROM %1 WHERE %2 = :DOCUMENT INTO :LINE;\n"
               "      LINE = COALESCE(LINE, 0);\n"
               "      PREVIOUS = DOCUMENT;\n"
               "      FIRST_ROW = FALSE;\n"
               "    END\n"
               "    LINE = LINE + 1;\n"
               "    UPDATE %1 SET LP = :LINE WHERE RDB$DB_KEY = :ROW_KEY;\n"
               "  END\n"
               "END")
        .arg(numbered.table, numbered.document, Schema::recordNumber());
}

// Whether the server refused a step because another connection is changing or using the
// same rows or tables: a save on another workstation, which ends in a moment.
bool heldElsewhere(const QString &error)
{
    return DbError::isConcurrentChange(error) || error.contains(QLatin1String("is in use"), Qt::CaseInsensitive);
}

// Runs a step that waits for no lock; while another connection holds what it needs, tries it
// again after a short pause, within the bound of a server call: no pause goes past it.
// Empty when done, else the database's text of the last try.
QString retrying(const std::function<QString()> &step)
{
    QDeadlineTimer deadline(ServerProbe::timeoutMs());
    for (;;) {
        const QString error = step();
        if (error.isEmpty() || !heldElsewhere(error) || deadline.hasExpired())
            return error;
        QThread::msleep(ulong(std::min<qint64>(kRetryPauseMs, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

// A step that failed: what could not be done, and why as far as the program can tell.
Outcome failedStep(const QString &what, const QString &error, const QString &otherReason = QString())
{
    if (heldElsewhere(error))
        return failed(QStringLiteral("%1, bo inny program (na innym stanowisku) cały czas zmienia te same dane. "
                                     "Zamknij program na pozostałych stanowiskach.")
                          .arg(what),
                      {error});
    return failed(what + QLatin1Char('.') + (otherReason.isEmpty() ? QString() : QLatin1Char(' ') + otherReason),
                  {error});
}

// The indexes the program's tables have: on the line numbers of the tables present, and
// those added since.
QList<Schema::Index> wantedIndexes(const QList<Schema::LineNumberedTable> &present)
{
    QList<Schema::Index> indexes;
    for (const Schema::LineNumberedTable &numbered : present)
        indexes << numbered.lineNumberIndex();
    return indexes << Schema::addedIndexes();
}

// Those of the indexes that the database lacks, of the tables it has.
QList<Schema::Index> missingIndexes(const QSqlDatabase &database, const QList<Schema::Index> &wanted, QString *error)
{
    QList<Schema::Index> missing;
    for (const Schema::Index &index : wanted) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME),\n"
                                     "       (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABLE)\n"
                                     "  FROM RDB$DATABASE"));
        query.bindValue(QStringLiteral(":NAME"), index.name);
        query.bindValue(QStringLiteral(":TABLE"), index.table);
        if (!SqlQuery::execDirect(query) || !query.next()) {
            *error = query.lastError().text();
            return {};
        }
        if (query.value(0).toInt() == 0 && query.value(1).toInt() > 0)
            missing << index;
    }
    return missing;
}

// Whether the database lacks any of the columns added since it was made.
bool lacksAddedColumns(const QSqlDatabase &database, QString *error)
{
    QSet<QString> present;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        present.insert(query.value(0).toString().toUpper());
        present.insert(query.value(0).toString().toUpper() + QLatin1Char('.') + query.value(1).toString().toUpper());
    }
    for (const Schema::AddedColumn &added : Schema::addedColumns())
        if (present.contains(added.table) && !present.contains(added.table + QLatin1Char('.') + added.column))
            return true;
    return false;
}

// Whether the upgrade has to change the stored rows' tables: columns to add, numbers in
// single precision, rows to number, indexes to make. The work tables and the number claims
// hold no stored rows and are made in place.
bool changesTables(const QSqlDatabase &database, QString *error)
{
    if (lacksAddedColumns(database, error) || !error->isEmpty())
        return error->isEmpty();
    if (!SinglePrecisionUpgrade::pendingTables(database, error).isEmpty() || !error->isEmpty())
        return error->isEmpty();
    const QList<Schema::LineNumberedTable> present = presentTables(database, error);
    if (!error->isEmpty())
        return false;
    if (!missingIndexes(database, wantedIndexes(present), error).isEmpty() || !error->isEmpty())
        return error->isEmpty();
    return !tablesWithUnnumberedRows(database, present, error).isEmpty() && error->isEmpty();
}

// Rows of each line-numbered table there is ("TABLE" -> count), and of them those with a
// line number ("TABLE.LP"): every row read through.
QMap<QString, qint64> rowCounts(const QSqlDatabase &database, QString *error)
{
    QMap<QString, qint64> counts;
    for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables()) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT COUNT(*) FROM %1").arg(numbered.table)) || !query.next()) {
            *error = query.lastError().text();
            return {};
        }
        counts.insert(numbered.table, query.value(0).toLongLong());
    }
    for (const Schema::LineNumberedTable &numbered : presentTables(database, error)) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT COUNT(LP) FROM %1").arg(numbered.table)) || !query.next()) {
            *error = query.lastError().text();
            return {};
        }
        counts.insert(numbered.table + QStringLiteral(".LP"), query.value(0).toLongLong());
    }
    return counts;
}

// The name a copy kept before an upgrade gets beside the database: ZODA.GDB ->
// ZODA-przed-aktualizacja-2024-05-17-143005-127.GDB (or .GBK for a backup), to the
// millisecond, and "-2", "-3"... after it when such a file is there already (as far as this
// computer sees the database's folder), so that no two upgrades share a name. separator is
// the one of the path's system.
QString keptName(const QString &databasePath, const QString &suffix, bool folderHere)
{
    const int slash = qMax(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    const QString folder = databasePath.left(slash + 1);
    QString base = databasePath.mid(slash + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    const QString stem = folder + base + QStringLiteral("-przed-aktualizacja-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss-zzz"));
    QString name = stem + suffix;
    for (int number = 2; folderHere && QFileInfo::exists(name); ++number)
        name = stem + QLatin1Char('-') + QString::number(number) + suffix;
    return name;
}

bool flushFile(const QString &path, int flags = O_RDONLY)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// The file a database's name leads to: through a link (ZODA.GDB -> /dane/zoda.fdb) the file
// itself, so that the upgrade works in its folder and the link keeps leading to it.
QString realFile(const QString &databaseName)
{
    const QFileInfo info(databaseName);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

QString groupRefusal(const QString &databaseFile, const struct stat &original)
{
    return QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: plik „%1” należy do grupy "
                          "„%2”, przez którą korzystają z niego użytkownicy tego komputera, a użytkownik „%3” nie "
                          "może nadać tej grupy zaktualizowanemu plikowi. Baza danych nie została zmieniona. "
                          "Uruchom program jako użytkownik należący do grupy „%2” albo jako właściciel pliku.")
        .arg(QDir::toNativeSeparators(databaseFile), groupName(original.st_gid), userName(::geteuid()));
}

// Gives the upgraded copy the database's owner (where the program may), group, mode and
// access ACL (acl; empty: none, not even the one the folder's default ACL gave the copy):
// its users keep their way to it, and nobody gains one. The failure and the system's
// reason; empty when done.
Outcome giveAccess(const QString &databaseFile, const QString &copy, const struct stat &original, const QByteArray &acl)
{
    Outcome refused;
    int error = 0;
    const FileRights::Refused step =
        FileRights::give(copy, {original.st_uid, original.st_gid, mode_t(original.st_mode & 07777), acl}, &error);
    if (step == FileRights::Refused::Nothing)
        return refused;
    refused.detail = systemReason(error);
    if (step != FileRights::Refused::Acl)
        refused.failure = groupRefusal(databaseFile, original);
    else if (acl.isEmpty())
        refused.failure = QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: jej kopia dostała "
                                         "listę uprawnień (ACL) domyślną dla katalogu „%1”, której plik „%2” nie ma, a "
                                         "nie udało się jej usunąć. Baza danych nie została zmieniona.")
                              .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).absolutePath()),
                                   QDir::toNativeSeparators(databaseFile));
    else
        refused.failure = QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: plik „%1” ma "
                                         "listę uprawnień (ACL), przez którą korzystają z niego inni użytkownicy, a nie "
                                         "udało się nadać jej zaktualizowanemu plikowi. Baza danych nie została "
                                         "zmieniona.")
                              .arg(QDir::toNativeSeparators(databaseFile));
    return refused;
}

// A database file with more than one hard link: the upgraded file would take one of its names
// only, and the others would go on naming the old database.
QString linksRefusal(const QString &databaseFile, nlink_t links)
{
    return QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: plik „%1” ma %2, a "
                          "zaktualizowana baza danych byłaby tylko pod tą jego nazwą, pod którą otwiera go program; "
                          "kto korzysta z pozostałych, pracowałby dalej na starej bazie danych. Baza danych nie "
                          "została zmieniona. Zostaw plikowi jedną nazwę (pozostałe zastąp dowiązaniami "
                          "symbolicznymi do niego) i uruchom program ponownie.")
        .arg(QDir::toNativeSeparators(databaseFile),
             Numbers::counted(links, "nazwę (dowiązanie twarde)", "nazwy (dowiązania twarde)", "nazw (dowiązań twardych)"));
}

// Copies a file into a new file of its own (none may be there yet), readable by the program
// alone until it is given the database's access. 0 when done, else errno: Qt's copy tells
// why only in English words of its own.
int copyFile(const QString &from, const QString &to)
{
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return errno;
    const int target = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    int error = target < 0 ? errno : 0;
    QByteArray buffer(error == 0 ? 1 << 20 : 0, Qt::Uninitialized);
    while (error == 0) {
        const ssize_t read = ::read(source, buffer.data(), size_t(buffer.size()));
        if (read == 0)
            break;
        if (read < 0 && errno != EINTR)
            error = errno;
        for (ssize_t written = 0; error == 0 && written < read;) {
            const ssize_t step = ::write(target, buffer.constData() + written, size_t(read - written));
            if (step < 0 && errno != EINTR)
                error = errno;
            written += std::max<ssize_t>(step, 0);
        }
    }
    if (target >= 0 && ::close(target) != 0 && error == 0)
        error = errno;
    ::close(source);
    return error;
}

// What the upgrade adds to a database with these rows (rowCounts): each row without a line
// number written again, its older version kept until the engine collects it, and an entry
// of every row in the new indexes. Measured (zoda-bench-upgrade): about 20 bytes a menu row
// in all; four times that is taken, the rest stays free pages in the file.
qint64 growthOf(const QMap<QString, qint64> &counts)
{
    constexpr qint64 kPerNumberedRow = 64;
    constexpr qint64 kPerIndexedRow = 16;
    constexpr qint64 kBesides = 4 << 20; // columns, work tables, the engine's own pages
    qint64 growth = kBesides;
    for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables()) {
        const qint64 rows = counts.value(numbered.table);
        growth += kPerIndexedRow * rows + kPerNumberedRow * (rows - counts.value(numbered.table + QStringLiteral(".LP")));
    }
    return growth;
}

// Takes the room for the growth at the end of the copy, where the engine finds it as free
// pages, as it does with its own growth increment: the engine never meets a full disk
// while it changes the copy (it may not come out of that whole). 0 when done, else errno.
int reserveGrowth(const QString &copy, qint64 growth)
{
    if (growth <= 0)
        return 0;
    const int fd = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status {};
    int error = ::fstat(fd, &status) == 0 ? 0 : errno;
    // In whole pages of any size the engine uses.
    constexpr qint64 kLargestPage = 32 * 1024;
    if (error == 0)
        error = ::posix_fallocate(fd, status.st_size, (growth + kLargestPage - 1) / kLargestPage * kLargestPage);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

QString diskFullFailure(const QString &folder, const QString &why)
{
    return QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: brak miejsca na dysku, na "
                          "którym leży (katalog „%1”): %2 Baza danych nie została zmieniona. Zwolnij miejsce na "
                          "dysku i uruchom program ponownie.")
        .arg(QDir::toNativeSeparators(folder), why);
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

// Whether a file name beside the database is one that keptName gives the copy of this database
// file kept beside it, and no other: the upgrade's own name, whatever the file holds.
bool isKeptName(const QString &name, const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    QString base = info.fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    const QRegularExpression kept(
        QStringLiteral("^%1-przed-aktualizacja-\\d{4}-\\d{2}-\\d{2}-\\d{6}-\\d{3}(-\\d+)?%2$")
            .arg(QRegularExpression::escape(base), QRegularExpression::escape(QStringLiteral(".") + info.suffix())));
    return kept.match(name).hasMatch();
}

// What a cut left of an earlier upgrade of a copy: the copy being upgraded, and the kept copy's
// name given to the database itself as a second name (cut between the two steps of the swap),
// which a resumed upgrade gives anew. A second name of anyone else's is left as it is.
void removeLeftovers(const QString &databaseFile, const QString &working)
{
    QFile::remove(working);
    const QFileInfo info(databaseFile);
    const QStringList kept = info.dir().entryList({info.completeBaseName() + QStringLiteral("-przed-aktualizacja-*")},
                                                  QDir::Files);
    for (const QString &name : kept)
        if (isKeptName(name, databaseFile) && DatabaseFileLock::sameFile(info.dir().filePath(name), databaseFile))
            QFile::remove(info.dir().filePath(name));
}

// Whether the engine writes the database's pages through to the disk at once.
bool writesForced(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // Unknown counts as forced: the copy then gets what it had.
    return !SqlQuery::execDirect(query, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")) || !query.next()
           || query.value(0).toInt() != 0;
}

// Sets forced writes of a database file of this computer, as its owner may. Empty when
// done, else the engine's text.
QString setForcedWrites(const QString &file, bool forced)
{
    return ServiceBackup::setForcedWrites(QStringLiteral("service_mgr"), QStringLiteral("SYSDBA"), QString(), file,
                                          forced);
}

bool reopen(QSqlDatabase &database)
{
    if (!EmbeddedEngine::openAsOwner(database))
        return false;
    ProgramEnd::afterAttach();
    return true;
}

QString copyFailure(const QString &why)
{
    return QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: nie udało się najpierw "
                          "zachować jej kopii (%1). Program nie zmienia bazy danych, dopóki nie ma jej kopii.")
        .arg(why);
}

// A copy kept before an upgrade, and how to go back to it.
QString wayBack(const QString &kept)
{
    if (kept.endsWith(QLatin1String(".GBK"), Qt::CaseInsensitive))
        return QStringLiteral("Przed aktualizacją program zachował kopię zapasową bazy danych: „%1” (na komputerze, "
                              "na którym jest baza danych). Aby do niej wrócić, gdy nikt nie korzysta z bazy danych, "
                              "odtwórz z niej bazę danych programem gbak (gbak -c „%1” nowy_plik) i wstaw ją w miejsce "
                              "uszkodzonej.")
            .arg(QDir::toNativeSeparators(kept));
    return QStringLiteral("Przed aktualizacją program zachował kopię bazy danych: „%1”. Aby do niej wrócić, zamknij "
                          "program na wszystkich stanowiskach i wstaw ten plik w miejsce uszkodzonej bazy danych "
                          "(pod jej nazwą).")
        .arg(QDir::toNativeSeparators(kept));
}

// Outcome of upgrading a copy: done (the upgraded copy in place, the database kept), or not
// tried (the database is open elsewhere), or failed.
struct CopyUpgrade {
    bool tried = false;
    Outcome outcome;
};

// When the old version the numbering leaves of every row is cleaned up.
enum class OldRowVersions {
    CleanedUpNow,  // by the indexes made after it: a copy that nobody else uses yet
    LeftToTheEngine, // by the engine's collector thread, after the start
};

Outcome upgradeInPlace(const QSqlDatabase &database, const std::function<void()> &announce,
                       OldRowVersions oldVersions = OldRowVersions::LeftToTheEngine);

// Upgrades a copy of a database file of this computer that nobody else has open, and puts it
// in place of the database, which is kept under keptName: the database itself is never
// changed, so a cut anywhere leaves it as it was or upgraded whole.
CopyUpgrade upgradeACopy(QSqlDatabase database)
{
    CopyUpgrade result;
    const QString databaseFile = realFile(database.databaseName());
    const QString folder = QFileInfo(databaseFile).absolutePath();
    const QString working = databaseFile + QStringLiteral(".aktualizacja");
    QString error;
    const QMap<QString, qint64> before = rowCounts(database, &error);
    const QList<SinglePrecisionUpgrade::Table> single =
        error.isEmpty() ? SinglePrecisionUpgrade::pendingTables(database, &error) : QList<SinglePrecisionUpgrade::Table>();
    const qint64 numbersGrowth = error.isEmpty() ? SinglePrecisionUpgrade::growth(database, single, &error) : 0;
    if (!error.isEmpty()) {
        result.tried = true;
        result.outcome = failed(QStringLiteral("nie udało się odczytać jej tabel."), {error});
        return result;
    }

    const bool forcedWrites = writesForced(database);
    database.close();
    DatabaseFileLock lock(databaseFile);
    if (!lock.held()) {
        if (!reopen(database)) {
            result.tried = true;
            result.outcome = failed(QStringLiteral("nie można jej ponownie otworzyć."), {database.lastError().text()});
        }
        return result;
    }
    result.tried = true;
    auto giveUp = [&](const QString &failure, const QString &detail) {
        QFile::remove(working);
        lock.release();
        if (!reopen(database) && detail.isEmpty()) {
            result.outcome = failed(QStringLiteral("nie można jej ponownie otworzyć."), {database.lastError().text()});
            return result;
        }
        result.outcome.failure = failure;
        result.outcome.detail = detail;
        return result;
    };

    removeLeftovers(databaseFile, working);
    struct stat original {};
    if (::stat(QFile::encodeName(databaseFile).constData(), &original) != 0)
        return giveUp(copyFailure(QStringLiteral("nie można odczytać pliku „%1”").arg(QDir::toNativeSeparators(databaseFile))),
                      systemReason(errno));
    if (original.st_nlink > 1)
        return giveUp(linksRefusal(databaseFile, original.st_nlink), QString());
    if (!mayGiveGroup(original.st_gid))
        return giveUp(groupRefusal(databaseFile, original), QString());
    QByteArray acl;
    if (int notRead = 0; !readAccessAcl(databaseFile, &acl, &notRead))
        return giveUp(copyFailure(QStringLiteral("nie można odczytać uprawnień (ACL) pliku „%1”")
                                      .arg(QDir::toNativeSeparators(databaseFile))),
                      systemReason(notRead));
    // Refused at once, not after minutes of copying.
    const qint64 growth = growthOf(before) + numbersGrowth;
    const qint64 available = QStorageInfo(folder).bytesAvailable();
    if (available >= 0 && available < original.st_size + growth)
        return giveUp(diskFullFailure(folder, QStringLiteral("aktualizacja potrzebuje tam %1 MB na kopię bazy danych "
                                                             "i jej zmiany, a wolnych jest %2 MB.")
                                                  .arg(megabytes(original.st_size + growth), megabytes(available))),
                      QString());
    const int notCopied = copyFile(databaseFile, working);
    if (notCopied == ENOSPC || notCopied == EDQUOT)
        return giveUp(diskFullFailure(folder, QStringLiteral("nie zmieściła się tam kopia bazy danych.")),
                      systemReason(notCopied));
    if (notCopied != 0)
        return giveUp(copyFailure(QStringLiteral("nie można skopiować pliku „%1” do „%2”; sprawdź, czy wolno pisać w "
                                                 "tym katalogu")
                                      .arg(QDir::toNativeSeparators(databaseFile), QDir::toNativeSeparators(working))),
                      systemReason(notCopied));
    const Outcome notGiven = giveAccess(databaseFile, working, original, acl);
    if (!notGiven.failure.isEmpty())
        return giveUp(notGiven.failure, notGiven.detail);
    if (afterCopy())
        afterCopy()(working);
    const int notReserved = reserveGrowth(working, growth);
    if (notReserved != 0)
        return giveUp(notReserved == ENOSPC || notReserved == EDQUOT
                          ? diskFullFailure(folder, QStringLiteral("po skopiowaniu bazy danych nie zostało tam miejsca "
                                                                   "na jej zmiany (%1 MB); kopia została usunięta.")
                                                        .arg(megabytes(growth)))
                          : copyFailure(QStringLiteral("nie można powiększyć pliku „%1”").arg(QDir::toNativeSeparators(working))),
                      systemReason(notReserved));

    // Nobody else has the copy, and it is written to the disk whole before it takes the
    // database's place: each page the upgrade changes (every row, then its older version
    // collected) need not wait for the disk.
    if (forcedWrites)
        setForcedWrites(working, false);

    // The copy on a connection of its own, gone before the copy is moved.
    const QString connectionName = QStringLiteral("upgrade-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Outcome upgraded;
    {
        // The numbering leaves an old version of every row, which the indexes then clean up.
        const EmbeddedEngine::CooperativeCleanup cleanup(working);
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
        copy.setDatabaseName(working);
        if (!EmbeddedEngine::openAsOwner(copy)) {
            upgraded = failed(QStringLiteral("nie można otworzyć jej kopii."), {copy.lastError().text()});
        } else {
            upgraded = upgradeInPlace(copy, {}, OldRowVersions::CleanedUpNow);
            if (upgraded.failure.isEmpty()) {
                const QStringList claims = Schema::addNumberClaims(copy);
                // Every row is still there, each with its line number, and every number is
                // of one kind.
                const QMap<QString, qint64> after = rowCounts(copy, &error);
                bool whole = error.isEmpty();
                for (auto it = before.cbegin(); whole && it != before.cend(); ++it)
                    if (!it.key().contains(QLatin1Char('.')))
                        whole = after.value(it.key(), -1) == it.value()
                                && after.value(it.key() + QStringLiteral(".LP"), -1) == it.value();
                whole = whole && SinglePrecisionUpgrade::pendingTables(copy, &error).isEmpty() && error.isEmpty();
                if (!whole)
                    upgraded = failed(QStringLiteral("jej zaktualizowana kopia nie zgadza się z nią."), {error});
                Q_UNUSED(claims) // what cannot be done now is tried again at the next connection
            }
            copy.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (DbError::isDiskFull(upgraded.detail))
        return giveUp(diskFullFailure(folder, QStringLiteral("kopia bazy danych, na której pracowała aktualizacja, "
                                                             "nie zmieściła się tam i została usunięta.")),
                      upgraded.detail);
    if (!upgraded.failure.isEmpty())
        return giveUp(upgraded.failure, upgraded.detail);
    if (forcedWrites) {
        const QString notForced = setForcedWrites(working, true);
        if (!notForced.isEmpty())
            return giveUp(failed(QStringLiteral("nie udało się przywrócić jej zaktualizowanej kopii zapisu zmian "
                                                "wprost na dysk."),
                                 {})
                              .failure,
                          notForced);
    }

    // The database gets its kept name as a second name, then the upgraded copy takes its
    // name in one step: a database is under that name at every instant.
    const QString kept = keptName(databaseFile, QStringLiteral(".") + QFileInfo(databaseFile).suffix(), true);
    if (!flushFile(working))
        return giveUp(copyFailure(QStringLiteral("nie można zapisać pliku „%1”").arg(QDir::toNativeSeparators(working))),
                      QString());
    if (::link(QFile::encodeName(databaseFile).constData(), QFile::encodeName(kept).constData()) != 0
        && !QFile::copy(databaseFile, kept))
        return giveUp(copyFailure(QStringLiteral("nie można zachować pliku „%1” jako „%2”")
                                      .arg(QDir::toNativeSeparators(databaseFile), QDir::toNativeSeparators(kept))),
                      QString());
    if (::rename(QFile::encodeName(working).constData(), QFile::encodeName(databaseFile).constData()) != 0) {
        QFile::remove(kept);
        return giveUp(copyFailure(QStringLiteral("nie można przenieść pliku „%1”").arg(QDir::toNativeSeparators(working))),
                      QString());
    }
    // The new names kept on the disk as well.
    flushFile(folder, O_RDONLY | O_DIRECTORY);
    lock.release();
    if (beforeReopen())
        beforeReopen()();
    if (!reopen(database)) {
        const QString error = database.lastError().text();
        const DatabaseFileLock taken(databaseFile);
        if (!taken.held() && taken.usedElsewhere()) {
            result.outcome.failure =
                QStringLiteral("Baza danych „%1” została zaktualizowana do tej wersji programu, ale zanim program "
                               "ją otworzył, otworzył ją inny program (inne okno tego programu albo inny program "
                               "tego komputera). Zamknij go i uruchom program ponownie. Kopia bazy danych sprzed "
                               "aktualizacji jest zachowana jako „%2”.")
                    .arg(QDir::toNativeSeparators(database.databaseName()), QDir::toNativeSeparators(kept));
            result.outcome.detail = error;
        } else {
            result.outcome = failed(QStringLiteral("nie można otworzyć zaktualizowanej bazy danych."), {error});
            result.outcome.failure += QLatin1Char('\n') + wayBack(kept);
        }
    }
    result.outcome.keptCopy = kept;
    return result;
}

// The copy an upgrade begun earlier kept through the service manager, as the database notes
// it while that upgrade is unfinished. A backup is noted as begun before it starts, so that
// a cut during the backup leaves a name the next upgrade knows.
constexpr char kKeptCopyNote[] = "Kopia sprzed aktualizacji: ";
constexpr char kBegunCopyNote[] = "Kopia sprzed aktualizacji (w toku): ";

struct NotedCopy {
    QString path; // empty when none is noted
    bool whole = false; // false: the backup was begun and perhaps cut
};

NotedCopy keptCopyNoted(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!SqlQuery::execDirect(query, QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")) || !query.next())
        return {};
    const QString note = query.value(0).toString();
    if (note.startsWith(QLatin1String(kKeptCopyNote)))
        return {note.mid(int(qstrlen(kKeptCopyNote))), true};
    if (note.startsWith(QLatin1String(kBegunCopyNote)))
        return {note.mid(int(qstrlen(kBegunCopyNote))), false};
    return {};
}

QString noteKeptCopy(const QSqlDatabase &database, const QString &kept, bool whole = true)
{
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
    if (!attachment)
        return QStringLiteral("Brak połączenia z bazą danych.");
    // Not a value a statement can bind: the name's quotes are doubled.
    QString text = QStringLiteral("NULL");
    if (!kept.isEmpty()) {
        QString note = QLatin1String(whole ? kKeptCopyNote : kBegunCopyNote) + kept;
        text = QLatin1Char('\'') + note.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return NowaitTransaction::run(database, {QStringLiteral("COMMENT ON DATABASE IS ") + text});
}

// Whether the files beside a database on its server are files of this computer too.
bool serverFilesAreHere(const QString &databaseName)
{
    if (ServerProbe::isEmbedded(databaseName))
        return true;
    ServerProbe::Server server;
    if (!ServerProbe::serverOf(databaseName, &server))
        return false;
    const QString host = server.host.toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
           || host == QSysInfo::machineHostName().toLower();
}

// The database's file as its engine names it.
QString databasePath(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!SqlQuery::execDirect(query, QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE")) || !query.next()) {
        *error = query.lastError().text();
        return QString();
    }
    return query.value(0).toString().trimmed();
}

// Removes a backup that an upgrade began and did not finish, where its file is on this
// computer; on another the README says which files may go.
void removeBegunBackup(const QString &databaseName, const QString &begun)
{
    // Only a name the upgrade gives: the note is text that anybody with rights may change.
    static const QRegularExpression kept(
        QStringLiteral("-przed-aktualizacja-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d{3}(-\\d+)?)?\\.GBK$"));
    if (!begun.isEmpty() && serverFilesAreHere(databaseName) && kept.match(begun).hasMatch())
        QFile::remove(begun);
}

// Keeps a backup of a database that this program cannot copy itself (on a server, or open
// elsewhere), made by the engine beside the database, and notes it in the database; begun
// names a backup an earlier upgrade began and did not finish, which this one replaces. The
// backup's name, or a failure.
Outcome keepBackup(const QSqlDatabase &database, const QString &begun)
{
    Outcome outcome;
    QString error;
    const QString path = onServer(database, [&] { return databasePath(database, &error); });
    if (path.isEmpty()) {
        outcome.failure = copyFailure(QStringLiteral("nie udało się odczytać, gdzie jest plik bazy danych"));
        outcome.detail = error;
        return outcome;
    }
    const QString backup = keptName(path, QStringLiteral(".GBK"), serverFilesAreHere(database.databaseName()));
    const bool embedded = ServerProbe::isEmbedded(database.databaseName());
    const ServerCredentials credentials = embedded ? ServerCredentials{QStringLiteral("SYSDBA"), QString()}
                                                   : Database::serverCredentials();
    error = onServer(database, [&] { return noteKeptCopy(database, backup, false); });
    ServiceBackup::Cut cut = ServiceBackup::Cut::None;
    if (error.isEmpty())
        error = ServiceBackup::run(ServiceBackup::serviceManagerFor(database.databaseName()), credentials.user,
                                   credentials.password, path, backup, {}, &cut);
    // A silent server takes no more statements, nor does a connection the user gave up waiting
    // on: the note stays "begun", and the next start replaces what this backup left.
    if (cut != ServiceBackup::Cut::None) {
        outcome.failure = copyFailure(QStringLiteral("kopia zapasowa „%1” na serwerze została przerwana: %2 Baza danych "
                                                     "nie została zmieniona")
                                          .arg(QDir::toNativeSeparators(backup), error));
        outcome.backupCut = true;
        return outcome;
    }
    if (error.isEmpty())
        error = onServer(database, [&] { return noteKeptCopy(database, backup); });
    const bool filesHere = serverFilesAreHere(database.databaseName());
    if (!error.isEmpty()) {
        // What this backup began is no copy; the note goes back to the one begun before.
        if (filesHere && backup != begun)
            QFile::remove(backup);
        onServer(database, [&] { return noteKeptCopy(database, begun, false); });
        const QString folder = backup.left(qMax(backup.lastIndexOf(QLatin1Char('/')), backup.lastIndexOf(QLatin1Char('\\'))));
        // gbak says it in words of its own.
        if (DbError::isDiskFull(error) || error.contains(QLatin1String("free disk space exhausted"), Qt::CaseInsensitive)) {
            outcome.failure = copyFailure(QStringLiteral("brak miejsca na dysku%1 w katalogu „%2”: kopia zapasowa "
                                                         "„%3” nie zmieściła się tam")
                                              .arg(embedded ? QString() : QStringLiteral(" serwera"),
                                                   QDir::toNativeSeparators(folder), QDir::toNativeSeparators(backup)));
            outcome.detail = error;
            return outcome;
        }
        outcome.failure = copyFailure(
            QStringLiteral("kopii zapasowej „%1” nie udało się utworzyć%2; sprawdź, czy %3 może pisać w katalogu „%4” "
                           "i czy jest tam miejsce, albo zaktualizuj bazę danych, gdy nikt inny z niej nie korzysta")
                .arg(QDir::toNativeSeparators(backup), embedded ? QString() : QStringLiteral(" na serwerze"),
                     embedded ? QStringLiteral("program") : QStringLiteral("serwer bazy danych"),
                     QDir::toNativeSeparators(folder)));
        outcome.detail = error;
        return outcome;
    }
    // The backup an earlier upgrade began and did not finish is replaced by this whole one.
    if (begun != backup)
        removeBegunBackup(database.databaseName(), begun);
    outcome.keptCopy = backup;
    return outcome;
}

Outcome upgradeInPlace(const QSqlDatabase &database, const std::function<void()> &announce, OldRowVersions oldVersions)
{
    // Columns: a statement may use one only once it is committed, so each is added on its own.
    QString error = retrying([&] {
        const QStringList failures = onServer(database, [&] { return Schema::addMissingColumns(database); });
        return failures.join(QLatin1Char('\n'));
    });
    if (!error.isEmpty())
        return failedStep(QStringLiteral("nie udało się dodać do jej tabel nowych kolumn"), error,
                          QStringLiteral("Może to zrobić tylko właściciel bazy danych albo SYSDBA."));

    // Numbers in single precision: each column's type, then its values, table by table.
    const QList<SinglePrecisionUpgrade::Table> single =
        onServer(database, [&] { return SinglePrecisionUpgrade::pendingTables(database, &error); });
    if (!error.isEmpty())
        return failed(QStringLiteral("nie udało się odczytać, jakie ma tabele i indeksy."), {error});
    for (const SinglePrecisionUpgrade::Table &table : single) {
        if (announce)
            announce();
        if (table.typesToChange()) {
            error = retrying(
                [&] { return onServer(database, [&] { return SinglePrecisionUpgrade::changeTypes(database, table); }); });
            if (!error.isEmpty())
                return failedStep(QStringLiteral("nie udało się zmienić liczb pojedynczej precyzji w tabeli %1 na "
                                                 "liczby podwójnej precyzji")
                                      .arg(table.name),
                                  error, QStringLiteral("Może to zrobić tylko właściciel bazy danych albo SYSDBA."));
        }
        error = retrying(
            [&] { return onServer(database, [&] { return SinglePrecisionUpgrade::writeDecimals(database, table); }); });
        if (!error.isEmpty())
            return failedStep(
                QStringLiteral("nie udało się zapisać liczb tabeli %1 jako liczb dziesiętnych, którymi były").arg(table.name),
                error);
        // The older version the writing left of each row is cleaned up by a read through the
        // table while nobody else has the copy, not by the first reads after the start.
        if (oldVersions == OldRowVersions::CleanedUpNow)
            onServer(database, [&] {
                QSqlQuery query(database);
                query.setForwardOnly(true);
                // A name from the program's own tables (pendingTables).
                if (SqlQuery::execDirect(query, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)))
                    query.next();
            });
    }

    // Line numbers: every row without one, whenever it was stored so; then the indexes the
    // tables lack.
    const QList<Schema::LineNumberedTable> present = onServer(database, [&] { return presentTables(database, &error); });
    const QList<Schema::Index> indexesToMake =
        error.isEmpty() ? onServer(database, [&] { return missingIndexes(database, wantedIndexes(present), &error); })
                        : QList<Schema::Index>();
    if (!error.isEmpty())
        return failed(QStringLiteral("nie udało się odczytać, jakie ma tabele i indeksy."), {error});
    const QList<Schema::LineNumberedTable> unnumbered =
        onServer(database, [&] { return tablesWithUnnumberedRows(database, present, &error); });
    if (!error.isEmpty())
        return failed(QStringLiteral("nie udało się sprawdzić numeracji wierszy zapisanych dokumentów."), {error});
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
    if (!attachment)
        return failed(QStringLiteral("brak połączenia z bazą danych."), {});
    // An index made over rows whose old versions nobody needs any more cleans each up as it
    // meets it, and the engine's collector thread, told of each, takes turns with it on every
    // page: two minutes at 2.5 million rows. A snapshot begun before the numbering still needs
    // them, so the indexes pass them by, and once it ends the collector cleans them up alone.
    std::optional<NowaitTransaction> keepingOldVersions;
    if (oldVersions == OldRowVersions::LeftToTheEngine && !unnumbered.isEmpty() && !indexesToMake.isEmpty())
        onServer(database, [&] {
            keepingOldVersions.emplace(*attachment, NowaitTransaction::Isolation::ReadOnlySnapshot);
        });
    const auto oldVersionsLetGo = [&] {
        if (keepingOldVersions && keepingOldVersions->started())
            onServer(database, [&] { keepingOldVersions->commit(); });
    };
    if (!unnumbered.isEmpty()) {
        if (announce)
            announce();
        // All in one transaction. A save on another workstation meanwhile replaces its
        // document's rows with numbered ones; once it has committed, the next try goes through.
        QStringList statements;
        for (const Schema::LineNumberedTable &numbered : unnumbered)
            statements << numberingStatement(numbered);
        error = retrying([&] { return onServer(database, [&] { return NowaitTransaction::run(database, statements); }); });
        if (!error.isEmpty()) {
            oldVersionsLetGo();
            return failedStep(QStringLiteral("nie udało się ponumerować wierszy zapisanych dokumentów"), error);
        }
    }
    for (const Schema::Index &index : indexesToMake) {
        if (announce)
            announce();
        // Names from the fixed lists of the schema.
        const QString statement = index.createStatement();
        error = retrying([&] { return onServer(database, [&] { return NowaitTransaction::run(database, {statement}); }); });
        if (!error.isEmpty()) {
            oldVersionsLetGo();
            return failedStep(QStringLiteral("nie udało się założyć indeksu %1").arg(index.name), error);
        }
    }
    oldVersionsLetGo();

    // Work tables of each connection's own. One that another connection holds now stays
    // shared and is tried again at the next connection.
    Outcome outcome;
    QStringList shared;
    onServer(database, [&] { Schema::makeWorkTablesPerConnection(database, &shared); });
    for (const QString &table : shared)
        if (table.startsWith(QLatin1String("JADL")))
            outcome.menuWorkTablesShared = true;
    return outcome;
}

// The upgrade's steps; the announcement tells whether its work began.
Outcome runSteps(const QSqlDatabase &database, Announcement &announcement)
{
    const auto announce = [&announcement] { announcement.workStarts(); };

    QString error;
    const bool tablesChange = onServer(database, [&] { return changesTables(database, &error); });
    if (!error.isEmpty())
        return failed(QStringLiteral("nie udało się odczytać, jakie ma tabele i indeksy."), {error});
    // An upgrade begun through the service manager and cut short: its backup is the copy,
    // when it was made whole.
    const NotedCopy noted = onServer(database, [&] { return keptCopyNoted(database); });
    QString kept = noted.whole ? noted.path : QString();
    if (tablesChange) {
        announce();
        if (ServerProbe::isEmbedded(database.databaseName()) && kept.isEmpty()) {
            CopyUpgrade copied = upgradeACopy(database);
            if (copied.tried && !copied.outcome.failure.isEmpty())
                return copied.outcome;
            if (copied.tried) {
                Outcome rest = upgradeInPlace(database, announce);
                rest.keptCopy = copied.outcome.keptCopy;
                if (rest.failure.isEmpty() && !noted.path.isEmpty()) {
                    onServer(database, [&] { return noteKeptCopy(database, QString()); });
                    removeBegunBackup(database.databaseName(), noted.path);
                }
                return rest;
            }
        }
        if (kept.isEmpty()) {
            const Outcome backedUp = keepBackup(database, noted.path);
            if (!backedUp.failure.isEmpty())
                return backedUp;
            kept = backedUp.keptCopy;
            if (afterBackup())
                afterBackup()(kept);
        } else {
            // Read through what the cut upgrade worked on before working on it again.
            onServer(database, [&] { return rowCounts(database, &error); });
            if (!error.isEmpty() && !heldElsewhere(error)) {
                Outcome unreadable;
                unreadable.failure =
                    QStringLiteral("Nie można odczytać bazy danych „%1”: jej aktualizacja do tej wersji programu "
                                   "została przerwana, a baza danych jest uszkodzona.\n%2")
                        .arg(database.databaseName(), wayBack(kept));
                unreadable.detail = error;
                unreadable.keptCopy = kept;
                return unreadable;
            }
        }
    }
    Outcome outcome = upgradeInPlace(database, announce);
    outcome.keptCopy = kept;
    if (!kept.isEmpty() && !outcome.failure.isEmpty())
        outcome.failure += QLatin1Char('\n') + wayBack(kept);
    else if (!noted.path.isEmpty() || !kept.isEmpty())
        onServer(database, [&] { return noteKeptCopy(database, QString()); }); // done: the note goes, the backup stays
    return outcome;
}

} // namespace

Outcome run(const QSqlDatabase &database)
{
    Announcement announcement;
    Outcome outcome = runSteps(database, announcement);
    outcome.upgrading = announcement.begun();
    return outcome;
}

QString sharedMenuWorkTablesMessage()
{
    return QStringLiteral(
        "Jadłospisy analiz są teraz niedostępne: baza danych nie została jeszcze w pełni zaktualizowana, bo gdy "
        "program się z nią łączył, inny program (starsza wersja programu na innym stanowisku albo inne połączenie "
        "z bazą danych) używał tabel roboczych jadłospisu. Są one więc nadal wspólne dla wszystkich stanowisk, "
        "a praca na nich pomieszałaby jadłospisy stanowisk.\n"
        "Zamknij program na pozostałych stanowiskach i inne połączenia z bazą danych, a potem uruchom ten program "
        "sam: baza danych zostanie wtedy zaktualizowana.");
}

void setNotice(std::function<void(bool upgrading)> told)
{
    notice() = std::move(told);
}

void setBeforeReopen(std::function<void()> step)
{
    beforeReopen() = std::move(step);
}

void setAfterCopy(std::function<void(const QString &copy)> step)
{
    afterCopy() = std::move(step);
}

void setAfterBackup(std::function<void(const QString &backup)> step)
{
    afterBackup() = std::move(step);
}

} // namespace SchemaUpgrade
