#include "app/AnalysisResults.h"

#include "app/MessageBox.h"

void ShowAnalysisResult(const AnalysisResultRequest &request)
{
    if (request.reportKind != 1 && request.reportKind != 3)
        return;
    Msg::information(QStringLiteral("Informacja"), QStringLiteral("Okno wyników analizy nie jest jeszcze dostępne."));
}
