#pragma once
// "Analiza szczegółowa", the window of "Wg udziału %" for an analysis without norms (kind 5):
// product shares over the range chosen, by the market or edible weights of the analysis window.

#include "results/ShareResultsWindow.h"

#include <QPointer>

class WithoutNormsShareResultsWindow : public ShareResultsWindow {
    Q_OBJECT
public:
    explicit WithoutNormsShareResultsWindow(Database &database, QWidget *parent = nullptr);
};
