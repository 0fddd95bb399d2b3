/*
 * Stores a norm group as one row in each of a set's three level tables under a shared IDENT. Every
 * SELECT, INSERT and UPDATE takes its column list from writtenColumns, so reads by position and
 * binds by name agree on one column order. A save validates every value, then passes a write step
 * and a reader of the current rows to SaveSteps::add or SaveSteps::change. The group's version is
 * the largest RDB$RECORD_VERSION among its level rows, and 0 means no row exists.
 */
#include "norms/NormStorage.h"

#include "db/SqlQuery.h"
#include "db/Database.h"
#include "db/ComponentModel.h"
#include "db/Numbers.h"
#include "norms/NormFieldTable.h"

#include <algorithm>
#include <stdexcept>

namespace {

const QString kChildrenColumn = QStringLiteral("DZIECI");

// Head columns, the component block, then the children's mark: the columns a group writes.
QStringList writtenColumns()
{
    // Positions matter: head columns take indexes 0 to 3, component n sits at 3 + n, and DZIECI
    // follows at 4 + kCount; load reads by these indexes, so reordering here breaks it.
    QStringList columns;
    for (const NormFieldTable::HeadField &head : NormFieldTable::headFields())
        columns << head.column;
    // Upper-cased so that the ":COLUMN" placeholders built from this list match the names
    // bindValues binds, which are upper-cased the same way.
    for (const QString &column : ComponentModel::columns())
        columns << column.toUpper();
    columns << kChildrenColumn;
    return columns;
}

QString readText(const SqlQuery &query, int index)
{
    return query.value(index).toString();
}

// The driver stores a null QString as NULL; an edit left empty is stored as empty text.
QString asStored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

void bindValues(SqlQuery &query, const NormGroup &group, NormLevel level)
{
    const auto &heads = NormFieldTable::headFields();
    // Same order as headFields(), which the loop pairs with by index.
    const QString headValues[4] = {group.rodzaj, group.wiek, group.waga, group.akt};
    for (int i = 0; i < 4; ++i)
        query.bindText(heads[i].column, asStored(headValues[i]));
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        query.bindText(ComponentModel::columnOf(n).toUpper(), asStored(group.value(level, n)));
    // Stored as 1 or 0; load treats only 1 as true.
    query.bind(kChildrenColumn, group.children ? 1 : 0);
}

} // namespace

bool NormStorage::isStorable(const QString &value)
{
    // True only when the text parses as a norm value and that value passes inRange; an unparsable
    // string gives false.
    const std::optional<Numbers::NormValue> norm = Numbers::parseNormValue(value);
    return norm && norm->inRange();
}

// A parse failure is reported before a range failure, each with its own message; "abc", for
// example, gets the not-a-number message quoting the trimmed text, with the grouped
// Numbers::kMaxAmount as the upper limit.
QString NormStorage::valueProblem(const QString &value)
{
    const std::optional<Numbers::NormValue> norm = Numbers::parseNormValue(value);
    if (!norm)
        return QStringLiteral("„%1” nie jest liczbą ani zakresem: wpisz liczbę od 0 do %2 albo dwie takie liczby "
                              "połączone łącznikiem, np. 10-15.")
            .arg(value.trimmed(), Numbers::formatGrouped(Numbers::kMaxAmount));
    if (!norm->inRange())
        return Numbers::amountOutOfRange(value);
    return QString();
}

QString NormStorage::valuesProblem(const NormGroup &group)
{
    // Walks levels Z, B, A and, within each, components 1..kCount, stopping at the first value
    // with a problem, so the message names just one value.
    for (NormLevel level : kNormLevels)
        for (int n = 1; n <= ComponentModel::kCount; ++n) {
            const QString problem = valueProblem(group.value(level, n));
            if (problem.isEmpty())
                continue;
            // A user-named component has no fixed caption, so userNamedCaption is asked with an
            // empty name.
            const QString caption = ComponentModel::isUserNamed(n) ? ComponentModel::userNamedCaption(n, QString())
                                                                   : ComponentModel::component(n).caption;
            return QStringLiteral("Składnik „%1” (%2): %3").arg(caption, NormSets::levelCaption(level), problem);
        }
    return QString();
}

NormStorage::NormStorage(Database &db)
    : m_db(db)
{
}

// Only the Z table is read, so a group whose Z row is missing is not listed. The table name is
// spliced into the text because SQL cannot bind an identifier.
QList<NormListRow> NormStorage::list(const NormSet &set) const
{
    SqlQuery query = m_db.query();
    query.exec(QStringLiteral("SELECT IDENT, RODZAJ, WIEK, WAGA, AKT FROM %1 ORDER BY IDENT")
                   .arg(set.table(NormLevel::Z)));
    QList<NormListRow> rows;
    while (query.next())
        rows << NormListRow{query.value(0).toInt(), readText(query, 1), readText(query, 2), readText(query, 3),
                            readText(query, 4)};
    return rows;
}

NormGroup NormStorage::load(const NormSet &set, int ident) const
{
    NormGroup group;
    group.ident = ident;
    qint64 version = 0;
    const QStringList columns = writtenColumns();
    // One query per level. A level without a row keeps the empty values NormGroup starts with, and
    // version keeps the largest record version seen, 0 when none was found.
    for (NormLevel level : kNormLevels) {
        SqlQuery query = m_db.query();
        query.prepare(QStringLiteral("SELECT %1, RDB$RECORD_VERSION FROM %2 WHERE IDENT = :IDENT")
                          .arg(columns.join(QStringLiteral(", ")), set.table(level)));
        query.bind(QStringLiteral("IDENT"), ident);
        query.exec();
        if (!query.next())
            continue;
        // The head fields and the children mark come only from the Z row.
        if (level == NormLevel::Z) {
            group.rodzaj = readText(query, 0);
            group.wiek = readText(query, 1);
            group.waga = readText(query, 2);
            group.akt = readText(query, 3);
            group.children = query.value(4 + ComponentModel::kCount).toInt() == 1;
        }
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            group.setValue(level, n, readText(query, 3 + n));
        // RDB$RECORD_VERSION is selected after all the written columns, so its index is
        // columns.size().
        version = std::max(version, query.value(columns.size()).toLongLong());
    }
    group.held = SaveSteps::held(m_db, catalogue(set), version);
    return group;
}

qint64 NormStorage::versionOf(const NormSet &set, int ident) const
{
    qint64 version = 0;
    for (NormLevel level : kNormLevels) {
        SqlQuery query = m_db.query();
        query.prepare(QStringLiteral("SELECT RDB$RECORD_VERSION FROM %1 WHERE IDENT = :IDENT").arg(set.table(level)));
        query.bind(QStringLiteral("IDENT"), ident);
        query.exec();
        // A loop rather than a single next(): when several rows share the IDENT, the newest of
        // them all counts.
        while (query.next())
            version = std::max(version, query.value(0).toLongLong());
    }
    return version;
}

SavedCatalogue NormStorage::catalogue(const NormSet &set)
{
    // Named as the import names them (Schema::normTableNames), whatever the case of the SQL.
    QStringList tables;
    // Upper-cased, and the same list fills both fields of SavedCatalogue.
    for (const QString &table : set.tables)
        tables << table.toUpper();
    return SavedCatalogue{tables, tables};
}

std::optional<SaveSteps::StoredEntry> NormStorage::storedNow(const NormSet &set, int ident) const
{
    const qint64 version = versionOf(set, ident);
    // Version 0 means no level table holds the IDENT, which is reported as no stored entry.
    if (version == 0)
        return std::nullopt;
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT RODZAJ FROM %1 WHERE IDENT = :IDENT").arg(set.table(NormLevel::Z)));
    query.bind(QStringLiteral("IDENT"), ident);
    query.exec();
    // The name comes only from the Z row; when only a B or A row remains, it is empty.
    return SaveSteps::StoredEntry{version, query.next() ? readText(query, 0) : QString()};
}

QString NormStorage::deletedMessage()
{
    return QStringLiteral("Grupa norm została w międzyczasie usunięta lub zastąpiona inną (np. przez import) na "
                          "innym stanowisku. Nic nie zostało zapisane.");
}

QString NormStorage::changedQuestion(const QString &storedName)
{
    return QStringLiteral("Grupa norm „%1” została w międzyczasie zmieniona na innym stanowisku.\n"
                          "Czy zastąpić ją swoją wersją?")
        .arg(storedName.trimmed());
}

void NormStorage::insertRow(const QString &table, int ident, const NormGroup &group, NormLevel level)
{
    const QStringList columns = writtenColumns();
    QStringList placeholders;
    // Each column becomes a named placeholder ":COLUMN" that bindValues binds under the same name;
    // IDENT is bound on its own.
    for (const QString &column : columns)
        placeholders << QLatin1Char(':') + column;
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("INSERT INTO %1 (IDENT, %2) VALUES (:IDENT, %3)")
                      .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    query.bind(QStringLiteral("IDENT"), ident);
    bindValues(query, group, level);
    query.exec();
}

bool NormStorage::updateRow(const QString &table, int ident, const NormGroup &group, NormLevel level)
{
    QStringList assignments;
    for (const QString &column : writtenColumns())
        assignments << QStringLiteral("%1 = :%1").arg(column);
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE IDENT = :IDENT")
                      .arg(table, assignments.join(QStringLiteral(", "))));
    query.bind(QStringLiteral("IDENT"), ident);
    bindValues(query, group, level);
    query.exec();
    // An IDENT is one group's. Rows that an older import left sharing one must not all
    // become the group saved: the save is refused and rolled back.
    const int changed = query.numRowsAffected();
    if (changed > 1)
        throw DbError(QStringLiteral("Numer grupy norm %1 powtarza się w tabeli „%2” (wierszy: %3); zmiana "
                                     "zapisałaby je wszystkie, więc jej nie zapisano. Zaimportuj normy ponownie: "
                                     "import nadaje każdej grupie własny numer.")
                          .arg(ident)
                          .arg(table.toUpper())
                          .arg(changed));
    // Returns whether a row was matched; false makes save insert that level instead.
    return changed > 0;
}

NormStorage::SaveResult NormStorage::save(const NormSet &set, NormGroup &group, CatalogueSaveTry &tried)
{
    // The shape is checked first and throws std::invalid_argument, because value() and setValue()
    // index by component − 1 without checks.
    for (const QStringList &values : group.levels)
        if (values.size() != ComponentModel::kCount)
            throw std::invalid_argument("a norm level needs a value for every component");
    // Every value is validated before any statement runs, so a bad value never leaves partial rows
    // behind.
    if (const QString problem = valuesProblem(group); !problem.isEmpty())
        throw DbError(problem);

    // ident is captured by reference in both steps. It stays 0 for a new group until the write
    // step takes one from NEW_NORM_IDENT, and the value read after the save is the one that was
    // written.
    int ident = group.ident.value_or(0);
    SaveSteps::Entry entry;
    entry.stored = [&] { return storedNow(set, ident); };
    entry.write = [&] {
        if (!group.ident) {
            // One value for all three rows, above every IDENT of all the level tables
            // (RI and UL included), so no level of another group is ever matched.
            SqlQuery query = m_db.query();
            query.exec(QStringLiteral("SELECT IDENT FROM NEW_NORM_IDENT"));
            ident = query.scalar().toInt();
            // A non-positive result is refused rather than written as an IDENT.
            if (ident <= 0)
                throw DbError(QStringLiteral("Baza danych nie nadała numeru nowej normie."));
        }
        for (NormLevel level : kNormLevels) {
            // A new group never tries UPDATE; a stored group updates each level and inserts only a
            // level whose row is missing.
            if (group.ident && updateRow(set.table(level), ident, group, level))
                continue;
            insertRow(set.table(level), ident, group, level);
        }
    };
    // A stored group goes through SaveSteps::change with the version it holds and what the user
    // agreed to in tried; a new group goes through SaveSteps::add, which fills group.held.
    const SaveResult result = group.ident ? SaveSteps::change(m_db, catalogue(set), group.held, tried, entry)
                                          : SaveSteps::add(m_db, catalogue(set), entry, &group.held);
    // group.ident is set only after a Saved result, so a refused or uncommitted save leaves a new
    // group without an IDENT.
    if (result == SaveResult::Saved)
        group.ident = ident;
    return result;
}
