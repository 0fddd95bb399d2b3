#pragma once
// "Analiza szczegółowa" of an analysis with norms (kinds 1..3): product shares over the
// range chosen in the range chooser of the analysis's kind.

#include "results/ShareTabsForm.h"

#include <QPointer>

class TAnSzczForm : public TShareTabsForm {
    Q_OBJECT
public:
    explicit TAnSzczForm(QWidget *parent = nullptr);
};

// The one product-share window of the analyses with norms, created at start-up.
extern QPointer<TAnSzczForm> AnSzczForm;
