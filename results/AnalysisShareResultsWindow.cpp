/*
 * Opens the share results form under its own form name and size.
 */
#include "results/AnalysisShareResultsWindow.h"

AnalysisShareResultsWindow::AnalysisShareResultsWindow(Database &database, QWidget *parent)
    : ShareResultsWindow(database, QStringLiteral("AnSzczForm"), QSize(826, 602), parent)
{
}
