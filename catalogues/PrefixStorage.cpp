#include "catalogues/PrefixStorage.h"

#include "db/CatalogueLock.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"

QString prefixTableName(PrefixTable table)
{
    switch (table) {
    case PrefixTable::InstituteProducts: return QStringLiteral("KINDS");
    case PrefixTable::OwnProducts: return QStringLiteral("KINDSW");
    case PrefixTable::Dishes: return QStringLiteral("KINDSPOT");
    }
    return QString();
}

QString prefixKeyColumn(PrefixTable table)
{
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
    SqlQuery query = m_db.query();
    query.exec(QStringLiteral("SELECT %1, PREFIX, KIND FROM %2 ORDER BY PREFIX, KIND, %1")
                   .arg(prefixKeyColumn(m_table), prefixTableName(m_table)));
    QList<PrefixGroup> groups;
    while (query.next())
        groups << PrefixGroup{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()};
    return groups;
}

bool PrefixStorage::prefixTaken(const QString &prefix, int exceptId) const
{
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT PREFIX FROM %1 WHERE PREFIX = :PREFIX AND %2 <> :ID")
                      .arg(prefixTableName(m_table), prefixKeyColumn(m_table)));
    query.bind(QStringLiteral("PREFIX"), textValue(prefix));
    query.bind(QStringLiteral("ID"), exceptId);
    query.exec();
    return query.next();
}

PrefixStorage::SaveResult PrefixStorage::add(const PrefixGroup &group)
{
    return CatalogueLock::inTurn(m_db, prefixTableName(m_table), [&](TransactionGuard &guard) {
        if (prefixTaken(group.prefix))
            return SaveResult::PrefixTaken;
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO %1 (PREFIX, KIND) VALUES (:PREFIX, :KIND)").arg(prefixTableName(m_table)))
            .bind(QStringLiteral("PREFIX"), textValue(group.prefix))
            .bind(QStringLiteral("KIND"), textValue(group.kind))
            .exec();
        return guard.commit() ? SaveResult::Saved : SaveResult::NotCommitted;
    });
}

PrefixStorage::SaveResult PrefixStorage::change(const PrefixGroup &group)
{
    return CatalogueLock::inTurn(m_db, prefixTableName(m_table), [&](TransactionGuard &guard) {
        if (prefixTaken(group.prefix, group.id))
            return SaveResult::PrefixTaken;
        m_db.query()
            .prepare(QStringLiteral("UPDATE %1 SET PREFIX = :PREFIX, KIND = :KIND WHERE %2 = :ID")
                         .arg(prefixTableName(m_table), prefixKeyColumn(m_table)))
            .bind(QStringLiteral("PREFIX"), textValue(group.prefix))
            .bind(QStringLiteral("KIND"), textValue(group.kind))
            .bind(QStringLiteral("ID"), group.id)
            .exec();
        return guard.commit() ? SaveResult::Saved : SaveResult::NotCommitted;
    });
}

bool PrefixStorage::remove(int id)
{
    TransactionGuard guard(m_db);
    m_db.query()
        .prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(prefixTableName(m_table), prefixKeyColumn(m_table)))
        .bind(QStringLiteral("ID"), id)
        .exec();
    return guard.commit();
}

bool codeInGroup(const QString &code, const QString &prefix)
{
    const QString shown = code.trimmed();
    const QString start = prefix.trimmed();
    if (!shown.startsWith(start))
        return false;
    if (start.isEmpty() || start.contains(QLatin1Char('.')))
        return true;
    const qsizetype point = shown.indexOf(QLatin1Char('.'));
    return point < 0 || point == start.size();
}
