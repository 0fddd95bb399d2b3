/*
 * Records what the user agreed to between the tries of one save.
 */
#include "db/CatalogueSaveTry.h"

// Any other result leaves the agreements as they are. Agreeing to missing rows again adds them to
// the earlier ones.
void CatalogueSaveTry::agree(CatalogueSaveResult result)
{
    if (result == CatalogueSaveResult::ChangedMeanwhile) {
        agreedVersion = storedVersion;
    } else if (result == CatalogueSaveResult::MissingFromCatalogue) {
        agreedUnnamed += unnamed;
    }
}

QList<CatalogueRow> CatalogueSaveTry::notAgreed(const QList<CatalogueRow> &found) const
{
    return CatalogueRows::notAgreed(found, agreedUnnamed);
}
