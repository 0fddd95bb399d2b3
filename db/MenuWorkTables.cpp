/*
 * Reads and edits the ten per-day menu tables and refuses every use while they are still shared by
 * every connection. Each edit is also made to the data module's copy,
 * Database::menuRowsOfTransaction, so that restoreRows can write the rows back into a new
 * connection's empty tables. Table and key column names come from tableName and are spliced into
 * the SQL text; a day of 1..kAnalysisDays also indexes the copy at day - 1. Edits run through
 * Database's SqlQuery, while restoreRows uses QSqlQuery on the connection it is given, in its own
 * transaction, and returns errors as text.
 */
#include "db/MenuWorkTables.h"

#include "db/Database.h"
#include "db/SchemaUpgrade.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace MenuWorkTables {

QString tableName(int day)
{
    // Day 3 gives "JADL3"; the day is not checked here.
    return QStringLiteral("JADL%1").arg(day);
}

namespace {

// Tables still shared by every connection hold the other workstations' menus as well.
void requireOwnTables(Database &db)
{
    // Thrown before any statement has run, so nothing is read or changed.
    if (db.menuWorkTablesShared())
        throw DbError(SchemaUpgrade::sharedMenuWorkTablesMessage());
}

} // namespace

DayMenus read(Database &db)
{
    requireOwnTables(db);
    DayMenus menus;
    for (int day = 1; day <= kAnalysisDays; ++day) {
        const QString table = tableName(day);
        SqlQuery query = db.query();
        // The key column is named after the table, e.g. ID_JADL3, and its order stands for the
        // order of entry within a meal.
        query.exec(QStringLiteral("SELECT POSILEK, POZYCJA, ILOSC FROM %1 ORDER BY POSILEK, ID_%1").arg(table));
        while (query.next())
            menus[day - 1] << MenuLine{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()};
    }
    return menus;
}

void clear(Database &db)
{
    requireOwnTables(db);
    for (int day = 1; day <= kAnalysisDays; ++day) {
        // Each table is emptied together with its kept copy, so the two stay alike.
        db.query().exec(QStringLiteral("DELETE FROM %1").arg(tableName(day)));
        db.menuRowsOfTransaction()[day - 1].clear();
    }
}

QString restoreRows(const QSqlDatabase &connection, const KeptRows &rows)
{
    // With no row on any day nothing is written and no transaction is started: success.
    bool any = false;
    for (const QList<KeptRow> &day : rows)
        any = any || !day.isEmpty();
    if (!any)
        return QString();
    // A copy of the handle, for transaction() and commit() which the const parameter does not
    // allow; it works on the same connection.
    QSqlDatabase db = connection;
    if (!db.transaction())
        return db.lastError().text();
    QString failure;
    // The loop stops at the first failure.
    for (int day = 1; day <= kAnalysisDays && failure.isEmpty(); ++day) {
        const QString table = tableName(day);
        if (rows[day - 1].isEmpty())
            continue;
        {
            QSqlQuery count(db);
            // Counted within the same transaction; a table that has any row is skipped, e.g. a
            // shared JADL2 holding 3 rows keeps them and gets none of the copy.
            if (!SqlQuery::execDirect(count, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !count.next()) {
                failure = count.lastError().text();
                break;
            }
            if (count.value(0).toInt() > 0)
                continue;
        }
        // The key is written explicitly so that the rows keep the keys the copy holds.
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (ID_%1, POSILEK, POZYCJA, ILOSC) "
                                           "VALUES (:ID, :POSILEK, :POZYCJA, :ILOSC)")
                                .arg(table))) {
            failure = insert.lastError().text();
            break;
        }
        for (const KeptRow &row : rows[day - 1]) {
            insert.bindValue(QStringLiteral(":ID"), row.key);
            insert.bindValue(QStringLiteral(":POSILEK"), row.line.meal);
            insert.bindValue(QStringLiteral(":POZYCJA"), row.line.position);
            insert.bindValue(QStringLiteral(":ILOSC"), row.line.amount);
            // The break leaves only the row loop; the day loop then ends on the non-empty failure.
            if (!SqlQuery::execDirect(insert)) {
                failure = insert.lastError().text();
                break;
            }
        }
    }
    // Committed only when nothing failed; a refused commit gives the database's own text.
    if (failure.isEmpty() && db.commit())
        return QString();
    if (failure.isEmpty())
        failure = db.lastError().text();
    // Rolled back on any failure, so that nothing of the copy is written.
    db.rollback();
    return failure;
}

namespace {

void requireMeal(const MenuLine &line)
{
    // Meals run 0..kAnalysisMeals - 1; e.g. meal 5 is refused before anything is written.
    if (line.meal < 0 || line.meal >= kAnalysisMeals)
        throw DbError(QStringLiteral("Musisz wybrać posiłek."));
}

// The data module's copy of a day's rows, in key order.
QList<KeptRow> &keptDay(Database &db, int day)
{
    // A reference into the module's array: changes made through it change the copy itself.
    return db.menuRowsOfTransaction()[day - 1];
}

void insertLine(Database &db, int day, const MenuLine &line)
{
    SqlQuery insert = db.query();
    insert
        .prepare(QStringLiteral("INSERT INTO %1 (POSILEK, POZYCJA, ILOSC) VALUES (:POSILEK, :POZYCJA, :ILOSC) "
                                "RETURNING ID_%1")
                     .arg(tableName(day)))
        .bind(QStringLiteral("POSILEK"), line.meal)
        .bind(QStringLiteral("POZYCJA"), line.position)
        .bind(QStringLiteral("ILOSC"), line.amount)
        .exec();
    // Without the returned key the copy could not be kept in step, so this is an error naming the
    // table.
    if (!insert.next())
        throw DbError(QStringLiteral("Baza danych nie podała numeru dopisanej pozycji jadłospisu."), tableName(day));
    const KeptRow row{insert.value(0).toInt(), line};
    QList<KeptRow> &rows = keptDay(db, day);
    // Inserted before the first larger key to keep key order, e.g. keys 3, 7 and new 5 give 3, 5,
    // 7.
    const auto after = std::find_if(rows.begin(), rows.end(), [&row](const KeptRow &kept) { return kept.key > row.key; });
    rows.insert(after, row);
}

} // namespace

void replace(Database &db, const DayMenus &menus)
{
    // clear checks for shared tables, and insertLine does not, so replace checks once before
    // writing.
    clear(db);
    for (int day = 1; day <= kAnalysisDays; ++day)
        for (const MenuLine &line : menus[day - 1])
            insertLine(db, day, line);
}

QList<MenuPosition> dayList(Database &db, int day)
{
    requireOwnTables(db);
    const QString table = tableName(day);
    SqlQuery query = db.query();
    // The join drops positions whose meal has no row in POSILKI.
    query.exec(QStringLiteral("SELECT j.ID_%1, j.POSILEK, j.POZYCJA, j.ILOSC, p.NAZWA FROM %1 j "
                              "JOIN POSILKI p ON p.ID_POSILKI = j.POSILEK ORDER BY p.ID_POSILKI, j.ID_%1")
                   .arg(table));
    QList<MenuPosition> positions;
    while (query.next())
        positions << MenuPosition{query.value(0).toInt(),
                                  MenuLine{query.value(1).toInt(), query.value(2).toString(), query.value(3).toString()},
                                  query.value(4).toString()};
    return positions;
}

void insertPosition(Database &db, int day, const MenuLine &line)
{
    // The meal is checked before the tables, so a missing meal is reported even on shared tables.
    requireMeal(line);
    requireOwnTables(db);
    insertLine(db, day, line);
}

void updatePosition(Database &db, int day, int key, const MenuLine &line)
{
    requireMeal(line);
    requireOwnTables(db);
    db.query()
        .prepare(QStringLiteral("UPDATE %1 SET POSILEK = :POSILEK, POZYCJA = :POZYCJA, ILOSC = :ILOSC "
                                "WHERE ID_%1 = :ID")
                     .arg(tableName(day)))
        .bind(QStringLiteral("POSILEK"), line.meal)
        .bind(QStringLiteral("POZYCJA"), line.position)
        .bind(QStringLiteral("ILOSC"), line.amount)
        .bind(QStringLiteral("ID"), key)
        .exec();
    // The copy changes only after the UPDATE ran; a key the copy lacks changes nothing there.
    for (KeptRow &row : keptDay(db, day))
        if (row.key == key)
            row.line = line;
}

void deletePosition(Database &db, int day, int key)
{
    requireOwnTables(db);
    db.query()
        .prepare(QStringLiteral("DELETE FROM %1 WHERE ID_%1 = :ID").arg(tableName(day)))
        .bind(QStringLiteral("ID"), key)
        .exec();
    // Every kept row with the key is removed, as the DELETE does in the table.
    keptDay(db, day).removeIf([key](const KeptRow &row) { return row.key == key; });
}

} // namespace MenuWorkTables
