#include "app/AnalysisResults.h"

#include "analysis/UAnaliza.h"
#include "analysis/UInputDatesSz.h"
#include "app/MainForm.h"
#include "widgets/MessageBox.h"
#include "results/DetailAn.h"
#include "results/SimpleAn.h"
#include "results/UDetailAnSz.h"
#include "results/USimpleAnSz.h"

void ShowAnalysisResult(const AnalysisResultRequest &request)
{
    if (request.reportKind != 1 && request.reportKind != 3)
        return;
    if (!Main)
        return;
    // The share analysis takes the kind of the open window itself, never a kind kept
    // elsewhere, and the weights the window of an analysis without norms has chosen.
    if (request.reportKind == 3) {
        if (request.withoutNorms) {
            if (Main->OpenInputDatesSz && DetailAnSz)
                DetailAnSz->ShowFor({Main->OpenInputDatesSz->number(), 5, request.rangeCode,
                                     Main->OpenInputDatesSz->marketWeights()});
        } else if (Main->OpenAnaliza && AnSzczForm) {
            AnSzczForm->ShowFor({Main->OpenAnaliza->number(), Main->OpenAnaliza->kind(), request.rangeCode, true});
        }
        return;
    }
    // The simple analysis of an open analysis with or without norms.
    if (!request.withoutNorms && Main->OpenAnaliza && SimpleAnForm) {
        SimpleAnForm->ShowFor({Main->OpenAnaliza->number(), Main->OpenAnaliza->kind(), request.rangeCode});
        return;
    }
    if (request.withoutNorms && Main->OpenInputDatesSz && SimpleAnSz) {
        const TInputDatesSz *window = Main->OpenInputDatesSz;
        SimpleAnSz->ShowFor({window->number(), request.rangeCode,
                             window->marketWeights() ? WeightKind::Market : WeightKind::Edible});
        return;
    }
    Msg::information(QStringLiteral("Informacja"), QStringLiteral("Okno wyników analizy nie jest jeszcze dostępne."));
}
