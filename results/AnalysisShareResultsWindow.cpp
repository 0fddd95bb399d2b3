#include "results/AnalysisShareResultsWindow.h"

QPointer<AnalysisShareResultsWindow> analysisShareResultsWindow;

AnalysisShareResultsWindow::AnalysisShareResultsWindow(Database &database, QWidget *parent)
    : ShareResultsWindow(database, QStringLiteral("AnSzczForm"), QSize(826, 602), parent)
{
}
