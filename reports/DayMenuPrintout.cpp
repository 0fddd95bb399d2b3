/*
 * Builds the one-day menu printout. dayMenuRows() turns each menu position into three texts, and
 * dayMenuPrintout() lays them out on an A4 portrait page with 5 mm margins. The page has a bold
 * title line with the date, a boxed column header repeated on every page, and one boxed body row
 * per menu row.
 */
#include "reports/DayMenuPrintout.h"

namespace Reports {

namespace {

// Rules at 2, 29, 164 and 190 mm: meal, position, amount.
QList<Column> menuColumns()
{
    return columnsAt(2, {27, 135, 26});
}

} // namespace

QList<DayMenuRow> dayMenuRows(const QList<MenuWorkTables::MenuPosition> &positions)
{
    QList<DayMenuRow> rows;
    for (const MenuWorkTables::MenuPosition &position : positions)
        rows << DayMenuRow{position.mealName, position.line.position, position.line.amount};
    return rows;
}

Report dayMenuPrintout(const QDate &date, const QList<DayMenuRow> &rows)
{
    Report report;
    report.documentName = QStringLiteral("Jadłospis");
    report.page.size = QPageSize::A4;
    report.page.orientation = QPageLayout::Portrait;
    report.page.marginsMm = QMarginsF(5, 5, 5, 5);

    TextStyle titleStyle;
    titleStyle.pointSize = 12;
    titleStyle.bold = true;
    Line title = row({Column{37, 42}, Column{82, 42}},
                     {QStringLiteral("Jadłospis na dzień:"), date.toString(QStringLiteral("yyyy/MM/dd"))}, titleStyle,
                     Frame::None, 8);
    report.titleBand << spacer(6) << title;

    TextStyle textStyle;
    textStyle.pointSize = 10;
    report.pageHeader << row(menuColumns(), {QStringLiteral("Posiłek"), QStringLiteral("Pozycja"), QStringLiteral("Ilość")},
                             textStyle, Frame::Grid, 5);

    // The copy makes only the body hide repeated meal names, while the header row keeps every
    // caption; consecutive rows of one meal print its name once.
    QList<Column> columns = menuColumns();
    columns[0].suppressRepeats = true;
    for (const DayMenuRow &menuRow : rows)
        report.body << row(columns, {menuRow.meal, menuRow.position, menuRow.amount}, textStyle, Frame::Grid, 6);
    return report;
}

} // namespace Reports
