#include "app/AnalysisResults.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "app/MainWindow.h"
#include "widgets/MessageBox.h"
#include "results/AnalysisShareResultsWindow.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "results/WithoutNormsShareResultsWindow.h"
#include "results/WithoutNormsResultsWindow.h"

void showAnalysisResult(const AnalysisResultRequest &request)
{
    if (request.reportKind != 1 && request.reportKind != 3)
        return;
    if (!Main)
        return;
    // The share analysis takes the kind of the open window itself, never a kind kept
    // elsewhere, and the weights the window of an analysis without norms has chosen.
    if (request.reportKind == 3) {
        if (request.withoutNorms) {
            if (Main->OpenWithoutNormsWindow && withoutNormsShareResultsWindow)
                withoutNormsShareResultsWindow->showFor({Main->OpenWithoutNormsWindow->number(), 5, request.rangeCode,
                                     Main->OpenWithoutNormsWindow->marketWeights()});
        } else if (Main->OpenAnalysisWindow && analysisShareResultsWindow) {
            analysisShareResultsWindow->showFor({Main->OpenAnalysisWindow->number(), Main->OpenAnalysisWindow->kind(), request.rangeCode, true});
        }
        return;
    }
    // The simple analysis of an open analysis with or without norms.
    if (!request.withoutNorms && Main->OpenAnalysisWindow && simpleAnalysisResultsWindow) {
        simpleAnalysisResultsWindow->showFor({Main->OpenAnalysisWindow->number(), Main->OpenAnalysisWindow->kind(), request.rangeCode});
        return;
    }
    if (request.withoutNorms && Main->OpenWithoutNormsWindow && withoutNormsResultsWindow) {
        const WithoutNormsAnalysisWindow *window = Main->OpenWithoutNormsWindow;
        withoutNormsResultsWindow->showFor({window->number(), request.rangeCode,
                             window->marketWeights() ? WeightKind::Market : WeightKind::Edible});
        return;
    }
    Msg::information(QStringLiteral("Informacja"), QStringLiteral("Okno wyników analizy nie jest jeszcze dostępne."));
}
