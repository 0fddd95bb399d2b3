/*
 * Copies the firm's texts, the analysis number and the place's name, street, postal code and city
 * into one set of header texts.
 */
#include "results/AnalysisHeader.h"

namespace AnalysisHeader {

Reports::AnalysisHeaderTexts texts(const QString &firmName, const QString &firmAddress, const QString &number,
                                   const Place &place)
{
    Reports::AnalysisHeaderTexts texts;
    texts.firmName = firmName;
    texts.firmAddress = firmAddress;
    texts.analysisNumber = number;
    // The place's fields map one to one onto the header's institution lines.
    texts.placeName = place.name;
    texts.address = place.address;
    texts.zipCode = place.zipCode;
    texts.city = place.city;
    return texts;
}

} // namespace AnalysisHeader
