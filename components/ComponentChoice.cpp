/*
 * Reads and writes the component set-up through a TDB connection. The flags live in SKLADN as a
 * zero-based array, and the names and units live in SKLADN01, keyed by NR. Both writes follow the
 * same pattern: update first, and insert only when the update touched no row. saveFlags and
 * saveNames wrap those writes in a TransactionGuard and return its commit result. Unlike
 * AnalysedComponents, no stored version is compared before writing.
 */
#include "components/ComponentChoice.h"

#include "db/TransactionGuard.h"
#include "db/UDB.h"

#include <QStringList>

namespace {

void bindFlags(SqlQuery &query, const ComponentFlags &flags)
{
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        query.bind(ComponentModel::columnOf(n), flags[size_t(n - 1)] ? 1 : 0);
}

} // namespace

ComponentChoice::ComponentChoice(TDB &db)
    : m_db(db)
{
}

ComponentFlags ComponentChoice::flags() const
{
    ComponentFlags flags{};
    SqlQuery query = m_db.query();
    // There is no WHERE or ORDER BY, so the flags come from whichever SKLADN row the database
    // returns first, which need not be "Liczyc".
    query.exec(QStringLiteral("SELECT FIRST 1 %1 FROM SKLADN").arg(ComponentModel::columnList()));
    if (query.next())
        for (int n = 1; n <= ComponentModel::kCount; ++n) {
            const QVariant value = query.value(n - 1);
            flags[size_t(n - 1)] = !value.isNull() && value.toInt() == 1;
        }
    return flags;
}

void ComponentChoice::writeFlags(const ComponentFlags &flags)
{
    SqlQuery update = m_db.query();
    update.prepare(QStringLiteral("UPDATE SKLADN SET %1").arg(ComponentModel::assignmentList()));
    bindFlags(update, flags);
    update.exec();
    // Any row updated means the table was not empty, so no flag row is added.
    if (update.numRowsAffected() > 0)
        return;
    // Without a row the choice would silently not be kept.
    SqlQuery insert = m_db.query();
    insert.prepare(QStringLiteral("INSERT INTO SKLADN (WARTOSC, %1) VALUES (:WARTOSC, %2)")
                       .arg(ComponentModel::columnList(), ComponentModel::placeholderList()));
    insert.bind(QStringLiteral("WARTOSC"), kFlagRow);
    bindFlags(insert, flags);
    insert.exec();
}

bool ComponentChoice::saveFlags(const ComponentFlags &flags)
{
    TransactionGuard guard(m_db);
    writeFlags(flags);
    return guard.commit();
}

QMap<int, ComponentName> ComponentChoice::names(int first, int last) const
{
    QMap<int, ComponentName> names;
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT NR, NAZWA_SKL, JEDNOSTKA FROM SKLADN01 WHERE NR BETWEEN :FIRST AND :LAST "
                                 "ORDER BY NR"));
    query.bind(QStringLiteral("FIRST"), first).bind(QStringLiteral("LAST"), last).exec();
    while (query.next())
        names.insert(query.value(0).toInt(), ComponentName{query.value(1).toString(), query.value(2).toString()});
    return names;
}

void ComponentChoice::writeName(int number, const ComponentName &name)
{
    SqlQuery update = m_db.query();
    update.prepare(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL=:NAZWA_SKL, JEDNOSTKA=:JEDNOSTKA WHERE NR = :NR"));
    update.bind(QStringLiteral("NAZWA_SKL"), name.name)
        .bind(QStringLiteral("JEDNOSTKA"), name.unit)
        .bind(QStringLiteral("NR"), number)
        .exec();
    if (update.numRowsAffected() > 0)
        return;
    m_db.query()
        .prepare(QStringLiteral("INSERT INTO SKLADN01 (NR, SKL, NAZWA_SKL, JEDNOSTKA) "
                                "VALUES (:NR, :SKL, :NAZWA_SKL, :JEDNOSTKA)"))
        .bind(QStringLiteral("NR"), number)
        .bind(QStringLiteral("SKL"), ComponentModel::columnOf(number).toUpper())
        .bind(QStringLiteral("NAZWA_SKL"), name.name)
        .bind(QStringLiteral("JEDNOSTKA"), name.unit)
        .exec();
}

bool ComponentChoice::saveNames(const QMap<int, ComponentName> &names)
{
    TransactionGuard guard(m_db);
    // The map iterates in ascending key order, so names are written in component-number order
    // within the one transaction.
    for (auto it = names.begin(); it != names.end(); ++it)
        writeName(it.key(), it.value());
    return guard.commit();
}

QString ComponentChoice::titleOf(const ComponentName &name)
{
    // For example, name "Jod" with unit "µg" gives "Jod [µg]", and an empty unit gives "Jod []".
    return name.name + QStringLiteral(" [") + name.unit + QLatin1Char(']');
}
