#pragma once
// The one analysis window of the main window (kinds 1, 2 and 3), as a DocumentWindowHost:
// its menu lives in the work tables while it is open, so opening a stored analysis writes
// its menu there, and whether it has changed counts the menu too.

#include "analysis/AnalysisWindow.h"
#include "app/AnalysisDocumentKind.h"
#include "app/DocumentWindowHost.h"

class AnalysisKind : public AnalysisDocumentKind<AnalysisWindow, AnalysisModel, AnalysisStorage> {
public:
    using AnalysisDocumentKind::AnalysisDocumentKind;

    AnalysisWindow *newWindow(int kind);
    int windowKind(const Stored &stored) const { return stored.model.kind; }
    // The window's analysis with the menu of the work tables; nothing when they cannot be read.
    std::optional<AnalysisModel> state(const AnalysisWindow &window) const;
    // A kind text that names none of the three kinds leaves the kind at fallbackKind.
    std::optional<Stored> read(const QString &number, int fallbackKind, QString *missing);
    // The work tables hold the menu of the open window; the stored menu replaces it whole or
    // not at all. False, after the message, when it cannot.
    bool prepareShow(const Stored &stored);
    std::optional<AnalysisModel> toSave(AnalysisWindow &window);
};

using AnalysisDocuments = DocumentWindowHost<AnalysisKind>;
