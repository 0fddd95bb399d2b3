#include "results/WithoutNormsShareResultsWindow.h"

QPointer<WithoutNormsShareResultsWindow> withoutNormsShareResultsWindow;

WithoutNormsShareResultsWindow::WithoutNormsShareResultsWindow(QWidget *parent) : ShareResultsWindow(QStringLiteral("DetailAnSz"), QSize(786, 550), parent)
{
}
