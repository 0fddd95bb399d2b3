/*
 * Keeps what the user has agreed to between save tries: the newer stored version, or rows naming
 * no catalogue entry; notAgreed filters out those already agreed.
 */
#include "catalogues/CatalogueSaveTry.h"

void CatalogueSaveTry::agree(CatalogueSaveResult result)
{
    if (result == CatalogueSaveResult::ChangedMeanwhile) {
        agreedVersion = storedVersion;
    } else if (result == CatalogueSaveResult::MissingFromCatalogue) {
        // Agreed names accumulate across tries.
        agreedUnnamed.products += unnamed.products;
        agreedUnnamed.dishes += unnamed.dishes;
    }
}

UnnamedRows CatalogueSaveTry::notAgreed(UnnamedRows found) const
{
    found.products.removeIf([this](const QString &name) { return agreedUnnamed.products.contains(name); });
    found.dishes.removeIf([this](const QString &name) { return agreedUnnamed.dishes.contains(name); });
    return found;
}
