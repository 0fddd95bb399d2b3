#pragma once
// The tries of one save of a catalogue entry (a dish, an own product, an institute
// product's own columns). The editor opened one version of the stored entry; another
// workstation may have changed it since (renamed or edited it, put another in its place by
// an import) or renamed what the entry names. Each try reads the entry in its own
// transaction and writes over such a change only when the user has agreed to it, and only
// to the version agreed to.

#include "db/CatalogueRows.h"
#include "db/CatalogueSaveResult.h"

#include <QString>
#include <optional>

// What the user agreed to, and what the last try found.
struct CatalogueSaveTry {
    // Agreed to with "Tak", for the next tries of this save: the stored version to write
    // over (none: the one the editor holds; 0 is a version too, of rows no transaction
    // wrote yet), and the rows to store though their catalogue lacks their names.
    std::optional<qint64> agreedVersion;
    QList<CatalogueRow> agreedUnnamed;

    // The entry as stored at the last try: its version and its name. ChangedMeanwhile: what
    // the question is about; Saved: the name a rename was carried from.
    qint64 storedVersion = 0;
    QString storedName;
    // MissingFromCatalogue: the rows not agreed to yet.
    QList<CatalogueRow> unnamed;

    // The user answered "Tak" to the question of result (MissingFromCatalogue or
    // ChangedMeanwhile): the next try stores those rows, or writes over that version.
    void agree(CatalogueSaveResult result);
    // What of found the user has not agreed to store (CatalogueRows::notAgreed).
    QList<CatalogueRow> notAgreed(const QList<CatalogueRow> &found) const;
};
