/*
 * Empties the day tables JADL1 to JADL10 with one DELETE each.
 */
#include "app/WorkTables.h"

#include "app/UDB.h"

namespace WorkTables {

void emptyDayMenus(TDB &db)
{
    for (int day = 1; day <= kDayCount; ++day)
        db.query().exec(QStringLiteral("DELETE FROM JADL%1").arg(day));
}

} // namespace WorkTables
