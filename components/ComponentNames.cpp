/*
 * Reads and writes the rows of SKLADN01 that hold each component's name and unit, found by NR.
 * Reading returns a map ordered by number. Writing updates a row and inserts one only when the
 * update touched nothing. saveNames runs the writes through SaveSteps::change, which gets the
 * stored version of the user-named rows from userNamesVersion for its check against held. titleOf
 * builds the caption that value lists use from a name and unit.
 */
#include "components/ComponentNames.h"

#include "db/Database.h"

ComponentNames::ComponentNames(Database &db)
    : m_db(db)
{
}

// Numbers outside first..last and numbers without a row are absent from the map, so names.value(n)
// gives an empty ComponentName for them.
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
    // No affected row means no row has this NR. The insert then creates it, filling SKL with the
    // component's column name in upper case.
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

qint64 ComponentNames::userNamesVersion() const
{
    SqlQuery query = m_db.query();
    // Writing any row in the range gives it a newer record version, so the maximum grows when
    // names are written. With no rows in range MAX is NULL, and toLongLong turns that into 0.
    query.prepare(QStringLiteral("SELECT MAX(RDB$RECORD_VERSION) FROM SKLADN01 WHERE NR BETWEEN :FIRST AND :LAST"));
    query.bind(QStringLiteral("FIRST"), ComponentModel::kFirstUserNamed)
        .bind(QStringLiteral("LAST"), ComponentModel::kLastUserNamed);
    return query.exec().scalar().toLongLong();
}

const SavedCatalogue &ComponentNames::catalogue()
{
    static const SavedCatalogue names{{QStringLiteral("SKLADN01")}, {QStringLiteral("SKLADN01")}};
    return names;
}

ComponentNames::SaveResult ComponentNames::saveNames(const QMap<int, ComponentName> &names, HeldVersion &held,
                                                     CatalogueSaveTry &tried)
{
    SaveSteps::Entry entry;
    // The rows are always there to write: a missing one is made.
    entry.stored = [this] { return SaveSteps::StoredEntry{userNamesVersion(), QString()}; };
    // Each entry of names goes through writeName, so a number with no row in SKLADN01 gets one.
    entry.write = [&] {
        for (auto it = names.begin(); it != names.end(); ++it)
            writeName(it.key(), it.value());
    };
    return SaveSteps::change(m_db, catalogue(), held, tried, entry);
}

QString ComponentNames::changedQuestion()
{
    return QStringLiteral("Nazwy składników użytkownika zostały w międzyczasie zmienione na innym stanowisku.\n"
                          "Czy zastąpić je swoją wersją?");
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
