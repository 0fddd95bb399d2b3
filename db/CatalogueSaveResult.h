#pragma once
// What the save of a catalogue entry (a dish, an own product, an institute product's own
// columns) did; CatalogueSaveTry holds what it found.

enum class CatalogueSaveResult {
    Saved,
    CodeTaken,    // another entry has the code; nothing was written
    NameTaken,    // another entry has the name; nothing was written
    NotCommitted, // the commit failed and was rolled back (Database::takeCommitFailure() says why)
    // Rows of the entry name what their catalogue does not hold and the user has not agreed
    // to store them so (CatalogueSaveTry::unnamed); nothing was written.
    MissingFromCatalogue,
    // Another workstation has changed the stored entry since the version the editor holds
    // (CatalogueSaveTry::storedVersion, storedName); nothing was written.
    ChangedMeanwhile,
    // The entry is no longer stored (deleted, or another put in its place); nothing was written.
    DeletedMeanwhile,
    // An import has replaced the entry's catalogue since the editor opened it: the entry
    // stored now is not the one opened, whatever its name and number; nothing was written.
    ReplacedByImport,
    Declined, // the user answered "Nie" to a question of the save; nothing was written
};

