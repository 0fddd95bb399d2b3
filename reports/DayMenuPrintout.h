#pragma once
// The printout of one day's menu, "Jadłospis na dzień:" with the date, then the day's
// positions boxed in three columns (meal, position, amount), the meal printed only where
// it differs from the row above.

#include "db/MenuWorkTables.h"
#include "reports/ReportLayer.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Reports {

struct DayMenuRow {
    QString meal; // the meal's name
    QString position;
    QString amount;
};

// The rows of a day's menu positions, in their order.
QList<DayMenuRow> dayMenuRows(const QList<MenuWorkTables::MenuPosition> &positions);

// The date is printed "yyyy/MM/dd"; rows print in the order given.
Report dayMenuPrintout(const QDate &date, const QList<DayMenuRow> &rows);

} // namespace Reports
