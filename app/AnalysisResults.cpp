/*
 * Builds the printouts' header from the main window and routes a report request to the result
 * window of its kind. chooseRangeAndShowResult attaches a handler to the chooser only for the
 * length of its modal run. Each range confirmed meanwhile turns the request into a ranged copy
 * passed to showAnalysisResult. That function picks the window by report kind and by whether the
 * analysis has norms.
 */
#include "app/AnalysisResults.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/RangeChooserDialog.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "app/MainWindow.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"
#include "results/AnalysisShareResultsWindow.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "results/WithoutNormsShareResultsWindow.h"
#include "results/WithoutNormsResultsWindow.h"
#include "app/StartupWindows.h"

Reports::AnalysisHeaderTexts analysisHeaderTexts(const MainWindow &main, bool withoutNorms)
{
    if (withoutNorms)
        return WithoutNormsResultsWindow::headerTextsOf(main.firmName(), main.firmAddress(),
                                                        main.openWithoutNormsWindow());
    return SimpleAnalysisResultsWindow::headerTextsOf(main.firmName(), main.firmAddress(), main.openAnalysisWindow());
}

void chooseRangeAndShowResult(RangeChooserDialog &chooser, const AnalysisResultRequest &request)
{
    // The chooser stays open after a confirmation, so several ranges can be shown in turn.
    const QMetaObject::Connection confirmed =
        QObject::connect(&chooser, &RangeChooserDialog::rangeConfirmed, &chooser, [request](int rangeCode) {
            // The request is captured by value and copied for each confirmation, so ranges
            // confirmed one after another each get their own request and never overwrite each
            // other.
            AnalysisResultRequest ranged = request;
            ranged.rangeCode = rangeCode;
            showAnalysisResult(ranged);
        });
    ModalRunner::run(chooser);
    // Disconnecting after the run keeps a later modal run of the same chooser from also showing
    // this request's results.
    QObject::disconnect(confirmed);
}

void showAnalysisResult(const AnalysisResultRequest &request)
{
    if (request.reportKind != ReportKinds::kSimpleAnalysis && request.reportKind != ReportKinds::kShareAnalysis)
        return;
    // The share analysis takes the kind of the analysis window itself, never a kind kept
    // elsewhere, and the weights the window of an analysis without norms has chosen.
    if (request.reportKind == ReportKinds::kShareAnalysis) {
        if (request.withoutNorms) {
            if (withoutNormsShareResultsWindow)
                withoutNormsShareResultsWindow->showFor(
                    {request.analysisNumber, 5, request.rangeCode, request.marketWeights});
        } else if (analysisShareResultsWindow) {
            analysisShareResultsWindow->showFor({request.analysisNumber, request.analysisKind, request.rangeCode, true});
        }
        return;
    }
    // The simple analysis of an analysis with or without norms.
    if (!request.withoutNorms && simpleAnalysisResultsWindow) {
        simpleAnalysisResultsWindow->setHeaderTexts(request.header);
        simpleAnalysisResultsWindow->showFor({request.analysisNumber, request.analysisKind, request.rangeCode});
        return;
    }
    if (request.withoutNorms && withoutNormsResultsWindow) {
        withoutNormsResultsWindow->setHeaderTexts(request.header);
        // The weights flag picks the weight kind: true gives the market weights, false the edible
        // ones.
        withoutNormsResultsWindow->showFor({request.analysisNumber, request.rangeCode,
                                            request.marketWeights ? WeightKind::Market : WeightKind::Edible});
        return;
    }
    Msg::information(QStringLiteral("Informacja"), QStringLiteral("Okno wyników analizy nie jest jeszcze dostępne."));
}
