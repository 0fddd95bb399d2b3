#include "components/ComponentNames.h"

#include "db/TransactionGuard.h"
#include "db/Database.h"


ComponentNames::ComponentNames(Database &db)
    : m_db(db)
{
}

QMap<int, ComponentName> ComponentNames::names(int first, int last) const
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

void ComponentNames::writeName(int number, const ComponentName &name)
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

bool ComponentNames::saveNames(const QMap<int, ComponentName> &names)
{
    TransactionGuard guard(m_db);
    for (auto it = names.begin(); it != names.end(); ++it)
        writeName(it.key(), it.value());
    return guard.commit();
}

QString ComponentNames::titleOf(int number, const ComponentName &name)
{
    const QString title = ComponentModel::userNamedCaption(number, name.name);
    const QString unit = name.unit.trimmed();
    // "Energia (kJ)" names its unit already.
    if (unit.isEmpty() || title.endsWith(QLatin1Char('(') + unit + QLatin1Char(')')))
        return title;
    return title + QStringLiteral(" [") + unit + QLatin1Char(']');
}
