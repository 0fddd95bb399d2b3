#include "results/AnalysisShareResultsWindow.h"

QPointer<AnalysisShareResultsWindow> analysisShareResultsWindow;

AnalysisShareResultsWindow::AnalysisShareResultsWindow(QWidget *parent) : ShareResultsWindow(QStringLiteral("AnSzczForm"), QSize(826, 602), parent)
{
}
