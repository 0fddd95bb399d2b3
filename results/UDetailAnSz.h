#pragma once
// "Analiza szczegółowa" of an analysis without norms (kind 5): product shares over the
// range chosen, by the market or edible weights of the analysis window.

#include "results/ShareTabsForm.h"

#include <QPointer>

class TDetailAnSz : public TShareTabsForm {
    Q_OBJECT
public:
    explicit TDetailAnSz(QWidget *parent = nullptr);
};

// The one product-share window of the analyses without norms, created at start-up.
extern QPointer<TDetailAnSz> DetailAnSz;
