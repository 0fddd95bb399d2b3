/*
 * Gives the shared share-results base its form name and a 786 × 550 size.
 */
#include "results/WithoutNormsShareResultsWindow.h"

WithoutNormsShareResultsWindow::WithoutNormsShareResultsWindow(Database &database, QWidget *parent)
    : ShareResultsWindow(database, QStringLiteral("DetailAnSz"), QSize(786, 550), parent)
{
}
