#include "components/AnalysedComponents.h"

#include "db/ComponentModel.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"

namespace {

const QString kCountedRow = QStringLiteral("Liczyc");

void bindFlags(SqlQuery &query, const QList<bool> &flags)
{
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        query.bind(ComponentModel::columnOf(n), flags.value(n) ? 1 : 0);
}

} // namespace

namespace AnalysedComponents {

QList<bool> readFlags(Database &db)
{
    QList<bool> flags(ComponentModel::kCount + 1, false);
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT %1 FROM SKLADN WHERE WARTOSC = :WARTOSC").arg(ComponentModel::columnList()))
        .bind(QStringLiteral("WARTOSC"), kCountedRow)
        .exec();
    if (query.next())
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            flags[n] = !query.value(n - 1).isNull() && query.value(n - 1).toInt() == 1;
    return flags;
}

void writeFlags(Database &db, const QList<bool> &flags)
{
    SqlQuery update = db.query();
    update.prepare(QStringLiteral("UPDATE SKLADN SET %1").arg(ComponentModel::assignmentList()));
    bindFlags(update, flags);
    update.exec();

    SqlQuery counted = db.query();
    counted.prepare(QStringLiteral("SELECT COUNT(*) FROM SKLADN WHERE WARTOSC = :WARTOSC"))
        .bind(QStringLiteral("WARTOSC"), kCountedRow)
        .exec();
    if (counted.scalar().toInt() > 0)
        return;
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO SKLADN (WARTOSC, %1) VALUES (:WARTOSC, %2)")
                       .arg(ComponentModel::columnList(), ComponentModel::placeholderList()));
    insert.bind(QStringLiteral("WARTOSC"), kCountedRow);
    bindFlags(insert, flags);
    insert.exec();
}

bool saveFlags(Database &db, const QList<bool> &flags)
{
    TransactionGuard guard(db);
    writeFlags(db, flags);
    return guard.commit();
}

} // namespace AnalysedComponents
