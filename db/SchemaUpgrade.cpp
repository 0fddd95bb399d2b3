#include "db/SchemaUpgrade.h"

#include "db/NowaitTransaction.h"
#include "db/Schema.h"
#include "db/ServerProbe.h"
#include "db/SqlQuery.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace SchemaUpgrade {

namespace {

// Between two tries of the numbering that met a document another workstation was saving.
constexpr int kRetryPauseMs = 200;

std::function<void(bool)> &notice()
{
    static std::function<void(bool)> told;
    return told;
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
        if (m_told || !notice())
            return;
        m_told = true;
        notice()(true);
    }

private:
    bool m_told = false;
};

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
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS "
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
        if (!query.exec(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE LP IS NULL").arg(numbered.table))) {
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

// The line-number indexes that the tables lack.
QList<Schema::LineNumberedTable> missingIndexes(const QSqlDatabase &database,
                                                const QList<Schema::LineNumberedTable> &present, QString *error)
{
    QList<Schema::LineNumberedTable> missing;
    for (const Schema::LineNumberedTable &numbered : present) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME"));
        query.bindValue(QStringLiteral(":NAME"), numbered.index);
        if (!query.exec()) {
            *error = query.lastError().text();
            return {};
        }
        if (!query.next())
            missing << numbered;
    }
    return missing;
}

} // namespace

Outcome run(const QSqlDatabase &database)
{
    Announcement announcement;
    const auto announce = [&announcement] { announcement.workStarts(); };

    // Columns: a statement may use one only once it is committed, so each is added on its own.
    QString error = retrying([&] {
        const QStringList failures = Schema::addMissingColumns(database);
        return failures.join(QLatin1Char('\n'));
    });
    if (!error.isEmpty())
        return failedStep(QStringLiteral("nie udało się dodać do jej tabel nowych kolumn"), error,
                          QStringLiteral("Może to zrobić tylko właściciel bazy danych albo SYSDBA."));

    // Line numbers: every row without one, whenever it was stored so.
    const QList<Schema::LineNumberedTable> present = presentTables(database, &error);
    const QList<Schema::LineNumberedTable> indexesToMake =
        error.isEmpty() ? missingIndexes(database, present, &error) : present;
    if (!error.isEmpty())
        return failed(QStringLiteral("nie udało się odczytać, jakie ma tabele i indeksy."), {error});
    const QList<Schema::LineNumberedTable> unnumbered = tablesWithUnnumberedRows(database, present, &error);
    if (!error.isEmpty())
        return failed(QStringLiteral("nie udało się sprawdzić numeracji wierszy zapisanych dokumentów."), {error});
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
    if (!attachment)
        return failed(QStringLiteral("brak połączenia z bazą danych."), {});
    if (!unnumbered.isEmpty()) {
        announce();
        // All in one transaction. A save on another workstation meanwhile replaces its
        // document's rows with numbered ones; once it has committed, the next try goes through.
        QStringList statements;
        for (const Schema::LineNumberedTable &numbered : unnumbered)
            statements << numberingStatement(numbered);
        error = retrying([&] { return NowaitTransaction::run(*attachment, statements); });
        if (!error.isEmpty())
            return failedStep(QStringLiteral("nie udało się ponumerować wierszy zapisanych dokumentów"), error);
    }
    for (const Schema::LineNumberedTable &numbered : indexesToMake) {
        announce();
        // Names from the fixed list of the schema.
        const QString statement = QStringLiteral("CREATE INDEX %1 ON %2 (LP)").arg(numbered.index, numbered.table);
        error = retrying([&] { return NowaitTransaction::run(*attachment, {statement}); });
        if (!error.isEmpty())
            return failedStep(QStringLiteral("nie udało się założyć indeksu %1").arg(numbered.index), error);
    }

    // Work tables of each connection's own. One that another connection holds now stays
    // shared and is tried again at the next connection.
    Outcome outcome;
    QStringList shared;
    Schema::makeWorkTablesPerConnection(database, &shared);
    for (const QString &table : shared)
        if (table.startsWith(QLatin1String("JADL")))
            outcome.menuWorkTablesShared = true;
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

} // namespace SchemaUpgrade
