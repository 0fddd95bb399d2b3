#include "db/SaveSteps.h"

#include "db/CatalogueImports.h"
#include "db/CatalogueLock.h"
#include "db/Database.h"
#include "db/TransactionGuard.h"

namespace SaveSteps {

namespace {

// Whether the entry as stored now is another version than the one the editor holds, or
// the one the user agreed to write over. Notes the stored version and name in tried.
bool changedSince(const StoredEntry &stored, qint64 heldVersion, CatalogueSaveTry &tried)
{
    tried.storedVersion = stored.version;
    tried.storedName = stored.name;
    return stored.version != tried.agreedVersion.value_or(heldVersion);
}

// Steps 1 to 7; compared (nullptr for a save that opened nothing) is the version the editor
// holds, and gets the version written.
CatalogueSaveResult run(Database &db, const SavedCatalogue &catalogue, HeldVersion *compared,
                        CatalogueSaveTry &tried, const Entry &entry, HeldVersion *written)
{
    return CatalogueLock::inTurn(db, catalogue.locks, [&](TransactionGuard &guard) {
        std::optional<StoredEntry> stored;
        if (compared) {
            if (CatalogueImports::mark(db, catalogue.imported) != compared->importMark)
                return CatalogueSaveResult::ReplacedByImport;
            stored = entry.stored();
            if (!stored)
                return CatalogueSaveResult::DeletedMeanwhile;
        }
        if (entry.unnamed) {
            tried.unnamed = tried.notAgreed(entry.unnamed());
            if (!tried.unnamed.isEmpty())
                return CatalogueSaveResult::MissingFromCatalogue;
        }
        if (compared && changedSince(*stored, compared->version, tried))
            return CatalogueSaveResult::ChangedMeanwhile;
        if (entry.check)
            if (const std::optional<CatalogueSaveResult> refused = entry.check(tried))
                return *refused;
        entry.write();
        HeldVersion now;
        if (written && entry.stored)
            if (const std::optional<StoredEntry> after = entry.stored())
                now.version = after->version;
        now.importMark = written ? CatalogueImports::mark(db, catalogue.imported) : 0;
        if (!guard.commit())
            return CatalogueSaveResult::NotCommitted;
        if (written)
            *written = now;
        return CatalogueSaveResult::Saved;
    });
}

} // namespace

CatalogueSaveResult change(Database &db, const SavedCatalogue &catalogue, HeldVersion &held, CatalogueSaveTry &tried,
                           const Entry &entry)
{
    return run(db, catalogue, &held, tried, entry, &held);
}

CatalogueSaveResult add(Database &db, const SavedCatalogue &catalogue, const Entry &entry, HeldVersion *written,
                        CatalogueSaveTry *tried)
{
    CatalogueSaveTry nothingAgreed;
    return run(db, catalogue, nullptr, tried ? *tried : nothingAgreed, entry, written);
}

HeldVersion held(Database &db, const SavedCatalogue &catalogue, qint64 version)
{
    return HeldVersion{version, CatalogueImports::mark(db, catalogue.imported)};
}

} // namespace SaveSteps
