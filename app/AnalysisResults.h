#pragma once
// What a "&Raport" command asks for, and its showing: the command builds the request from the
// open document window, the range chooser adds the range each "Zatwierdź" confirms, and the
// result window of the report kind computes and shows it.

#include "reports/SimpleAnalysisPrintouts.h"

#include <QString>

class MainWindow;
class RangeChooserDialog;

// The kinds of report of "&Raport" (AnalysisResultRequest::reportKind, the main window's).
namespace ReportKinds {
constexpr int kSimpleAnalysis = 1; // "Analiza prosta"
constexpr int kShareAnalysis = 3;  // "Wg udziału %"
} // namespace ReportKinds

struct AnalysisResultRequest {
    int reportKind = 0;         // ReportKinds
    int rangeCode = 0;          // the chooser's RangeCode (analysis/AnalysisRange.h), once confirmed
    bool prophylactic = false;  // a prophylactic meal (kind 3), chosen by whole days
    bool withoutNorms = false;  // an analysis without norms
    QString analysisNumber;     // as its window holds it
    int analysisKind = 0;       // the window's own kind: 1..3, or 5 without norms
    bool marketWeights = false; // without norms: the window's weights are the market ones
    Reports::AnalysisHeaderTexts header; // the printouts' header: the firm and the analysis
};

// The printouts' header of the main window's firm and its open analysis window (with norms,
// or the one without norms); the firm alone when that window is not open.
Reports::AnalysisHeaderTexts analysisHeaderTexts(const MainWindow &main, bool withoutNorms);

// Runs the chooser modally; every range it confirms opens the result window of the request
// over that range.
void chooseRangeAndShowResult(RangeChooserDialog &chooser, const AnalysisResultRequest &request);

// Opens the result window of the request's report kind over its range; a report kind other
// than 1 or 3 opens nothing.
void showAnalysisResult(const AnalysisResultRequest &request);
