#pragma once
// What "Zatwierdź" of a range chooser leads to: the result window of the command chosen in
// the "&Raport" menu, computed over the confirmed range.

struct AnalysisResultRequest {
    int reportKind = 0;        // MainWindow::ReportKind: 1 "Analiza prosta", 3 "Wg udziału %"
    int rangeCode = 0;         // the chooser's RangeCode (analysis/AnalysisRange.h)
    bool prophylactic = false; // confirmed in the prophylactic chooser (kind 3)
    bool withoutNorms = false; // a window of an analysis without norms is open
};

// Opens the result window of the report kind over the confirmed range; a report kind other
// than 1 or 3 opens nothing.
void showAnalysisResult(const AnalysisResultRequest &request);
