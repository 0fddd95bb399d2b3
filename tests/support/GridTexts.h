#pragma once
// Reading back what a result grid shows, for the window tests.

#include <QStringList>

class QTableWidget;

// The texts of one row, left to right over the grid's columns; a cell with no item gives "".
QStringList rowTexts(const QTableWidget *grid, int row);
