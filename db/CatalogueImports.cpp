/*
 * Keeps one row per imported table in the claims table and reads that row's record version as the
 * table's mark. Reading and recording both do nothing when the database has no claims table, where
 * every mark reads as 0.
 */
#include "db/CatalogueImports.h"

#include "db/CatalogueLock.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <algorithm>

namespace CatalogueImports {

namespace {

// No document's number begins so, and the catalogue's lock row has the empty number.
const QString kImportNumber = QStringLiteral("#IMPORT");

} // namespace

qint64 mark(Database &db, const QString &table)
{
    if (!CatalogueLock::claimsKept(db))
        return 0;
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT RDB$RECORD_VERSION FROM %1 WHERE HEADER_TABLE = :TABLE AND DOC_NUMBER = :NUMBER")
                      .arg(Schema::numberClaimsTableName()))
        .bind(QStringLiteral("TABLE"), table)
        .bind(QStringLiteral("NUMBER"), kImportNumber)
        .exec();
    // No row yet means no import recorded, which reads as 0 just like a missing claims table.
    return query.next() ? query.value(0).toLongLong() : 0;
}

qint64 mark(Database &db, const QStringList &tables)
{
    qint64 newest = 0;
    for (const QString &table : tables)
        newest = std::max(newest, mark(db, table));
    return newest;
}

void record(Database &db, const QString &table)
{
    if (!CatalogueLock::claimsKept(db))
        return;
    // UPDATE OR INSERT rewrites an existing row rather than failing, so each import gives the row
    // a new record version and therefore a new mark.
    db.query()
        .prepare(QStringLiteral("UPDATE OR INSERT INTO %1 (HEADER_TABLE, DOC_NUMBER) VALUES (:TABLE, :NUMBER) "
                                "MATCHING (HEADER_TABLE, DOC_NUMBER)")
                     .arg(Schema::numberClaimsTableName()))
        .bind(QStringLiteral("TABLE"), table)
        .bind(QStringLiteral("NUMBER"), kImportNumber)
        .exec();
}

} // namespace CatalogueImports
