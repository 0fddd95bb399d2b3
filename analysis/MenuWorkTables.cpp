/*
 * Reads and rewrites the ten per-day menu tables, where each row holds a meal, a position text and
 * an amount text.
 */
#include "analysis/MenuWorkTables.h"

#include "app/UDB.h"
#include "app/WorkTables.h"

namespace MenuWorkTables {

QString tableName(int day)
{
    // Day 3 gives "JADL3"; callers keep the day within 1..kAnalysisDays, since the number is
    // spliced into the SQL text as it is.
    return QStringLiteral("JADL%1").arg(day);
}

DayMenus read(TDB &db)
{
    DayMenus menus;
    for (int day = 1; day <= kAnalysisDays; ++day) {
        const QString table = tableName(day);
        SqlQuery query = db.query();
        // Rows are sorted by meal and then by the table's own ID_ column, which keeps the entry
        // order within a meal; day N fills slot N-1.
        query.exec(QStringLiteral("SELECT POSILEK, POZYCJA, ILOSC FROM %1 ORDER BY POSILEK, ID_%1").arg(table));
        while (query.next())
            menus[day - 1] << MenuLine{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()};
    }
    return menus;
}

void clear(TDB &db)
{
    WorkTables::emptyDayMenus(db);
}

void replace(TDB &db, const DayMenus &menus)
{
    // Emptying first makes the tables hold exactly the given lines rather than the old lines plus
    // the new ones.
    clear(db);
    for (int day = 1; day <= kAnalysisDays; ++day) {
        for (const MenuLine &line : menus[day - 1]) {
            db.query()
                .prepare(QStringLiteral("INSERT INTO %1 (POSILEK, POZYCJA, ILOSC) VALUES (:POSILEK, :POZYCJA, :ILOSC)")
                             .arg(tableName(day)))
                .bind(QStringLiteral("POSILEK"), line.meal)
                .bind(QStringLiteral("POZYCJA"), line.position)
                .bind(QStringLiteral("ILOSC"), line.amount)
                .exec();
        }
    }
}

} // namespace MenuWorkTables
