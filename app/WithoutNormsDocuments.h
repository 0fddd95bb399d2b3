#pragma once
// The one window of an analysis without norms of the main window, as a DocumentWindowHost.

#include "analysis/WithoutNormsAnalysisWindow.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/AnalysisDocumentKind.h"
#include "app/DocumentWindowHost.h"

class WithoutNormsKind : public AnalysisDocumentKind<WithoutNormsAnalysisWindow, WithoutNormsModel, WithoutNormsStorage> {
public:
    using AnalysisDocumentKind::AnalysisDocumentKind;

    WithoutNormsAnalysisWindow *newWindow(int kind);
    int windowKind(const Stored &) const { return 5; }
    // The window's analysis apart from the number it was opened with: a copy made with
    // "Powiel" holds what its original holds, only edits change it.
    std::optional<WithoutNormsModel> state(const WithoutNormsAnalysisWindow &window) const;
    std::optional<Stored> read(const QString &number, int fallbackKind, QString *missing);
    bool prepareShow(const Stored &) { return true; }
    std::optional<WithoutNormsModel> toSave(WithoutNormsAnalysisWindow &window) { return window.toModel(); }
};

using WithoutNormsDocuments = DocumentWindowHost<WithoutNormsKind>;
