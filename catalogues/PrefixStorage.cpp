/*
 * Reads and writes the group tables KINDS, KINDSW and KINDSPOT through a PrefixStorage bound to
 * one table, building every statement's table and key names from prefixTableName and
 * prefixKeyColumn. groups() and load() pair each row's RDB$RECORD_VERSION with the table's import
 * mark into the HeldVersion an editor keeps. add() and change() hand their prefix check and their
 * write to SaveSteps as lambdas, and remove() deletes under a TransactionGuard. codeInGroup
 * decides group membership from the code text alone.
 */
#include "catalogues/PrefixStorage.h"

#include "db/CatalogueImports.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"

QString prefixTableName(PrefixTable table)
{
    switch (table) {
    case PrefixTable::InstituteProducts: return QStringLiteral("KINDS");
    case PrefixTable::OwnProducts: return QStringLiteral("KINDSW");
    case PrefixTable::Dishes: return QStringLiteral("KINDSPOT");
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

QString prefixKeyColumn(PrefixTable table)
{
    // The key column is the table name after ID_, e.g. KINDSW gives ID_KINDSW.
    return QStringLiteral("ID_") + prefixTableName(table);
}

namespace {
// An empty field is stored as an empty text, never as NULL, so it compares like any prefix.
QString textValue(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

PrefixStorage::PrefixStorage(Database &db, PrefixTable table)
    : m_db(db),
      m_table(table)
{
}

QList<PrefixGroup> PrefixStorage::groups() const
{
    // The import mark is read once, before the select, and shared by every row of the list.
    const qint64 importMark = CatalogueImports::mark(m_db, catalogue().imported);
    SqlQuery query = m_db.query();
    // %1 is used twice, as the selected key and the last sort key, so rows with equal prefix and
    // name still come in a fixed order.
    query.exec(QStringLiteral("SELECT %1, PREFIX, KIND, RDB$RECORD_VERSION FROM %2 ORDER BY PREFIX, KIND, %1")
                   .arg(prefixKeyColumn(m_table), prefixTableName(m_table)));
    QList<PrefixGroup> groups;
    while (query.next())
        groups << PrefixGroup{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                              HeldVersion{query.value(3).toLongLong(), importMark}};
    return groups;
}

std::optional<PrefixGroup> PrefixStorage::load(int id) const
{
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT PREFIX, KIND, RDB$RECORD_VERSION FROM %1 WHERE %2 = :ID")
                      .arg(prefixTableName(m_table), prefixKeyColumn(m_table)));
    query.bind(QStringLiteral("ID"), id);
    query.exec();
    if (!query.next())
        return std::nullopt;
    // Unlike groups(), the held version comes from SaveSteps::held for this catalogue, given the
    // row's RDB$RECORD_VERSION.
    return PrefixGroup{id, query.value(0).toString(), query.value(1).toString(),
                       SaveSteps::held(m_db, catalogue(), query.value(2).toLongLong())};
}

SavedCatalogue PrefixStorage::catalogue() const
{
    // The same table name fills both lists, so a group save locks only its own group table and
    // only that table's import counts for it.
    return SavedCatalogue{{prefixTableName(m_table)}, {prefixTableName(m_table)}};
}

QString PrefixStorage::deletedMessage()
{
    return QStringLiteral("Grupa została w międzyczasie usunięta na innym stanowisku. Nic nie zostało zapisane.");
}

QString PrefixStorage::changedQuestion(const QString &storedName)
{
    return QStringLiteral("Grupa „%1” została w międzyczasie zmieniona na innym stanowisku.\n"
                          "Czy zastąpić ją swoją wersją?")
        .arg(storedName.trimmed());
}

bool PrefixStorage::prefixTaken(const QString &prefix, int exceptId) const
{
    SqlQuery query = m_db.query();
    // Excluding the key lets change() keep a group's own prefix; with exceptId 0, the key of no
    // stored group, add() checks every group.
    query.prepare(QStringLiteral("SELECT PREFIX FROM %1 WHERE PREFIX = :PREFIX AND %2 <> :ID")
                      .arg(prefixTableName(m_table), prefixKeyColumn(m_table)));
    // textValue binds a null prefix as empty text, the form stored, so it still finds a stored
    // empty prefix.
    query.bind(QStringLiteral("PREFIX"), textValue(prefix));
    query.bind(QStringLiteral("ID"), exceptId);
    query.exec();
    return query.next();
}

PrefixStorage::SaveResult PrefixStorage::add(const PrefixGroup &group)
{
    SaveSteps::Entry entry;
    // The lambdas capture group and this by reference; entry and its lambdas live only for this
    // call.
    entry.check = [&](CatalogueSaveTry &) -> std::optional<SaveResult> {
        if (prefixTaken(group.prefix))
            return SaveResult::CodeTaken;
        return std::nullopt;
    };
    entry.write = [&] {
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO %1 (PREFIX, KIND) VALUES (:PREFIX, :KIND)").arg(prefixTableName(m_table)))
            .bind(QStringLiteral("PREFIX"), textValue(group.prefix))
            .bind(QStringLiteral("KIND"), textValue(group.kind))
            .exec();
    };
    return SaveSteps::add(m_db, catalogue(), entry);
}

PrefixStorage::SaveResult PrefixStorage::change(PrefixGroup &group, CatalogueSaveTry &tried)
{
    SaveSteps::Entry entry;
    // The row's current version and name, or none once it is gone, for SaveSteps::change to weigh
    // against group.held and tried.
    entry.stored = [&]() -> std::optional<SaveSteps::StoredEntry> {
        if (const std::optional<PrefixGroup> row = load(group.id))
            return SaveSteps::StoredEntry{row->held.version, row->kind};
        return std::nullopt;
    };
    entry.check = [&](CatalogueSaveTry &) -> std::optional<SaveResult> {
        // group.id is excluded so that saving a group with its unchanged prefix is not CodeTaken.
        if (prefixTaken(group.prefix, group.id))
            return SaveResult::CodeTaken;
        return std::nullopt;
    };
    entry.write = [&] {
        m_db.query()
            .prepare(QStringLiteral("UPDATE %1 SET PREFIX = :PREFIX, KIND = :KIND WHERE %2 = :ID")
                         .arg(prefixTableName(m_table), prefixKeyColumn(m_table)))
            .bind(QStringLiteral("PREFIX"), textValue(group.prefix))
            .bind(QStringLiteral("KIND"), textValue(group.kind))
            .bind(QStringLiteral("ID"), group.id)
            .exec();
    };
    return SaveSteps::change(m_db, catalogue(), group.held, tried, entry);
}

bool PrefixStorage::remove(int id)
{
    // Only guard.commit() decides the result; a throwing statement leaves it unreached.
    TransactionGuard guard(m_db);
    m_db.query()
        .prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(prefixTableName(m_table), prefixKeyColumn(m_table)))
        .bind(QStringLiteral("ID"), id)
        .exec();
    return guard.commit();
}

bool codeInGroup(const QString &code, const QString &prefix)
{
    // Both sides are trimmed, so the stored blank before a one-digit group number (" 1.05") does
    // not count.
    const QString shown = code.trimmed();
    const QString start = prefix.trimmed();
    if (!shown.startsWith(start))
        return false;
    // An empty prefix holds every code; a prefix with a point is matched by its start alone, so
    // "1.0" holds 1.05.
    if (start.isEmpty() || start.contains(QLatin1Char('.')))
        return true;
    // Otherwise the prefix must be the whole group number: for prefix "1", code "1.05" has its
    // point at 1, the prefix length, and belongs, while "12.3" has it at 2 and does not; a code
    // without a point is decided by its start alone.
    const qsizetype point = shown.indexOf(QLatin1Char('.'));
    return point < 0 || point == start.size();
}
