#pragma once
// Rows of the product tables written directly, for the catalogue tests.

#include "TestSupport.h"

#include "db/ComponentModel.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

// Inserts one row; values maps a component column ("sk3", "PEB") to its value, the
// other components stay NULL.
inline void insertProductRow(TestDatabase &t, const QString &table, const QVariant &lp, const QString &code,
                             const QString &name, const QMap<QString, double> &values = {}, int allergen = 0)
{
    QStringList columns{QStringLiteral("LP"), QStringLiteral("KOD"), QStringLiteral("NAZ_PROD"), QStringLiteral("SK131")};
    QStringList placeholders{QStringLiteral(":LP"), QStringLiteral(":KOD"), QStringLiteral(":NAZ"), QStringLiteral(":FLAG")};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        placeholders << QLatin1Char(':') + it.key();
    }
    SqlQuery insert = t.db().query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))));
    insert.bind(QStringLiteral("LP"), lp);
    insert.bind(QStringLiteral("KOD"), code);
    insert.bind(QStringLiteral("NAZ"), name);
    insert.bind(QStringLiteral("FLAG"), allergen);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        insert.bind(it.key(), it.value());
    insert.exec();
}

// One value of the row of a table with a given LP and name.
inline QVariant productValue(TestDatabase &t, const QString &table, int lp, const QString &name, const QString &column)
{
    SqlQuery query = t.db().query();
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE LP = :LP AND NAZ_PROD = :NAZ").arg(column, table));
    query.bind(QStringLiteral("LP"), lp);
    query.bind(QStringLiteral("NAZ"), name);
    query.exec();
    return query.next() ? query.value(0) : QVariant();
}

inline int rowCount(TestDatabase &t, const QString &table)
{
    return t.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}
