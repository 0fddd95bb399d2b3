#include "db/CatalogueLock.h"

#include "db/Database.h"
#include "db/NewestRows.h"
#include "db/Schema.h"

namespace CatalogueLock {

bool claimsKept(Database &db)
{
    SqlQuery present = db.query();
    present.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABLE"))
        .bind(QStringLiteral("TABLE"), Schema::numberClaimsTableName())
        .exec();
    return present.scalar().toInt() != 0;
}

namespace {

// Whether the catalogue's lock row is committed, as the newest committed rows show it.
bool lockRowCommitted(Database &db, const QString &catalogue)
{
    const QByteArray count = "SELECT COUNT(*) FROM " + Schema::numberClaimsTableName().toLatin1()
                             + " WHERE HEADER_TABLE = ? AND DOC_NUMBER = ''";
    return NewestRows::firstInteger(db, count, {catalogue}).value_or(0) > 0;
}

} // namespace

bool take(Database &db, const QString &catalogue)
{
    if (!claimsKept(db))
        return true;
    // The empty number is no document's: the row is the catalogue's alone. UPDATE OR INSERT
    // makes it at the first save; two first saves at once write the same key, and the later
    // is refused like a later change.
    try {
        db.query()
            .prepare(QStringLiteral("UPDATE OR INSERT INTO %1 (HEADER_TABLE, DOC_NUMBER) VALUES (:CATALOGUE, '') "
                                    "MATCHING (HEADER_TABLE, DOC_NUMBER)")
                         .arg(Schema::numberClaimsTableName()))
            .bind(QStringLiteral("CATALOGUE"), catalogue)
            .exec();
    } catch (const DbError &e) {
        if (e.isConnectionLost() || !e.isConcurrentChange())
            throw;
        // Another save holds it still, or has written it first and not committed yet (its
        // row is refused as a second of its key, whoever committed or not): a new transaction
        // would wait for it again.
        if (e.isHeldNow() || !lockRowCommitted(db, catalogue))
            throw DbError::concurrentChange(busyMessage(), e.sql(), e.driverText(), true);
        return false;
    }
    return true;
}

QString busyMessage()
{
    return QStringLiteral("Inne stanowisko zapisuje w tej chwili dane tego samego rodzaju. "
                          "Spróbuj zapisać ponownie za chwilę.");
}

} // namespace CatalogueLock
