#pragma once
// "Analiza szczegółowa", the window of "Wg udziału %" for an analysis with norms (kinds 1..3):
// product shares over the range chosen in the range chooser of the analysis's kind.

#include "results/ShareResultsWindow.h"

#include <QPointer>

class AnalysisShareResultsWindow : public ShareResultsWindow {
    Q_OBJECT
public:
    explicit AnalysisShareResultsWindow(Database &database, QWidget *parent = nullptr);
};
