#pragma once
// The printouts' header texts of an analysis, with norms or without: the user's firm and
// the number and institution of the open analysis window.

#include "analysis/Place.h"
#include "reports/SimpleAnalysisPrintouts.h"

namespace AnalysisHeader {

// The firm's name and address, the analysis number and the institution's name, street,
// postal code and city; the menu date is left to the caller.
Reports::AnalysisHeaderTexts texts(const QString &firmName, const QString &firmAddress, const QString &number,
                                   const Place &place);

} // namespace AnalysisHeader
