/*
 * Reads and stores the component flags in SKLADN, where the row named "Liczyc" is the one read
 * back. readFlags returns a list indexed by component number. saveFlags passes two callbacks to
 * SaveSteps::change: one reads the current version through flagsVersion, and one runs writeFlags.
 * The version is compared with the one the window holds, so a save by another workstation or an
 * import is detected rather than overwritten. writeFlags sets the flags of every SKLADN row and
 * then makes sure a "Liczyc" row exists.
 */
#include "components/AnalysedComponents.h"

#include "db/ComponentModel.h"
#include "db/Database.h"

namespace {

const QString kCountedRow = QStringLiteral("Liczyc");

// flags.value(n) gives false past the list's end, so a short list binds 0 for the components it
// lacks.
void bindFlags(SqlQuery &query, const QList<bool> &flags)
{
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        query.bind(ComponentModel::columnOf(n), flags.value(n) ? 1 : 0);
}

void writeFlags(Database &db, const QList<bool> &flags)
{
    SqlQuery update = db.query();
    // The statement has no WHERE clause, so every SKLADN row gets the same flags, not only
    // "Liczyc".
    update.prepare(QStringLiteral("UPDATE SKLADN SET %1").arg(ComponentModel::assignmentList()));
    bindFlags(update, flags);
    update.exec();

    SqlQuery counted = db.query();
    counted.prepare(QStringLiteral("SELECT COUNT(*) FROM SKLADN WHERE WARTOSC = :WARTOSC"))
        .bind(QStringLiteral("WARTOSC"), kCountedRow)
        .exec();
    // The insert depends only on whether a "Liczyc" row exists. A table holding just one other row
    // has that row updated and also gets a new "Liczyc" row.
    if (counted.scalar().toInt() > 0)
        return;
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO SKLADN (WARTOSC, %1) VALUES (:WARTOSC, %2)")
                       .arg(ComponentModel::columnList(), ComponentModel::placeholderList()));
    insert.bind(QStringLiteral("WARTOSC"), kCountedRow);
    bindFlags(insert, flags);
    insert.exec();
}

} // namespace

namespace AnalysedComponents {

QList<bool> readFlags(Database &db)
{
    // There are kCount+1 entries so that index n is component n; index 0 stays false.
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

const SavedCatalogue &catalogue()
{
    static const SavedCatalogue flags{{QStringLiteral("SKLADN")}, {QStringLiteral("SKLADN")}};
    return flags;
}

qint64 flagsVersion(Database &db)
{
    // Every save rewrites every row under the lock, in a transaction newer than the last
    // one's, so the newest version grows with each. Only the import deletes rows, and its
    // mark tells that.
    return db.query().exec(QStringLiteral("SELECT MAX(RDB$RECORD_VERSION) FROM SKLADN")).scalar().toLongLong();
}

HeldVersion held(Database &db)
{
    return SaveSteps::held(db, catalogue(), flagsVersion(db));
}

CatalogueSaveResult saveFlags(Database &db, const QList<bool> &flags, HeldVersion &held, CatalogueSaveTry &tried)
{
    SaveSteps::Entry entry;
    // The stored entry carries the current version with an empty text.
    entry.stored = [&db] { return std::optional<SaveSteps::StoredEntry>(SaveSteps::StoredEntry{flagsVersion(db), QString()}); };
    entry.write = [&] { writeFlags(db, flags); };
    return SaveSteps::change(db, catalogue(), held, tried, entry);
}

QString changedQuestion()
{
    return QStringLiteral("Ustawienia składników zostały w międzyczasie zmienione na innym stanowisku.\n"
                          "Czy zastąpić je swoją wersją?");
}

QString replacedMessage()
{
    return QStringLiteral("Ustawienia składników zostały w międzyczasie zastąpione przez import na innym "
                          "stanowisku. Nic nie zostało zapisane; otwórz okno ponownie.");
}

} // namespace AnalysedComponents
