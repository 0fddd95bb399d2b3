#include "app/AnalysisResults.h"

#include "analysis/UAnaliza.h"
#include "app/MainForm.h"
#include "widgets/MessageBox.h"
#include "results/SimpleAn.h"

void ShowAnalysisResult(const AnalysisResultRequest &request)
{
    if (request.reportKind != 1 && request.reportKind != 3)
        return;
    // The simple analysis of an open analysis with norms; the share analysis and the
    // analysis without norms have no result window yet.
    if (request.reportKind == 1 && !request.withoutNorms && Main && Main->OpenAnaliza && SimpleAnForm) {
        SimpleAnForm->ShowFor({Main->OpenAnaliza->number(), Main->OpenAnaliza->kind(), request.rangeCode});
        return;
    }
    Msg::information(QStringLiteral("Informacja"), QStringLiteral("Okno wyników analizy nie jest jeszcze dostępne."));
}
