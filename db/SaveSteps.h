#pragma once
// The steps of every save of shared data: a catalogue entry (a product, a dish, a norm group,
// the components' names, the institution, a prefix group), the losses, the components'
// choice, and an import that replaces catalogues. They are written here once, so that no
// writer can leave one out:
//   1. start from what is stored now: the shared transaction ends with a commit (what it
//      wrote is the user's) and the save runs in a transaction of its own;
//   2. take the catalogue's lock (CatalogueLock), so that another workstation's save of the
//      same catalogue meanwhile waits or is told, and never survives as a stray row;
//   3. for a change: compare the import mark and the version the editor opened with what is
//      stored now, and write over another's change only when the user agreed to it (the
//      rows the entry names that their catalogue lacks are asked about first: the user
//      answers for his own entries before he is asked to write over another's);
//   4. the writer's own checks (a code or a name taken);
//   5. write;
//   6. read back the written version and the catalogue's import mark;
//   7. commit.
// A step that refuses the save rolls back: nothing is written.
//
//     SaveSteps::Entry entry;
//     entry.stored = [&] { return readStored(id); };
//     entry.write = [&] { update(id, values); };
//     const CatalogueSaveResult result = SaveSteps::change(db, {"PLACES", {}}, m_held, tried, entry);

#include "db/CatalogueSaveTry.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// What an editor holds of the stored data it opened, and what a save leaves it with.
struct HeldVersion {
    // The newest RDB$RECORD_VERSION of the entry's rows (the transaction that wrote them last).
    qint64 version = 0;
    // The import mark of the entry's catalogue (CatalogueImports): another mark at a save
    // means that an import replaced the catalogue, whatever the new rows' names and numbers.
    qint64 importMark = 0;

    friend bool operator==(const HeldVersion &, const HeldVersion &) = default;
};

// The catalogue a save writes to: table names from the program's own fixed lists.
struct SavedCatalogue {
    // The catalogue's lock rows, taken in this order's sorted order so that two saves
    // taking several never wait for each other in a circle.
    QStringList locks;
    // The tables an import replaces the catalogue's entries in.
    QStringList imported;
};

namespace SaveSteps {

// The entry as a save finds it stored: its version and the name a question names it by.
struct StoredEntry {
    qint64 version = 0;
    QString name;
};

// What one writer does within the steps; its functions run in the save's transaction.
struct Entry {
    // The entry as stored now; nullopt when it is not stored. Read before the write of a
    // change, and after every write for the version written.
    std::function<std::optional<StoredEntry>()> stored;
    // The rows of the entry that name what their catalogue lacks (UnnamedRows); those the
    // user has not agreed to in tried are MissingFromCatalogue. May be empty.
    std::function<QList<CatalogueRow>()> unnamed;
    // The writer's checks after the comparison; nullopt when the save may write. May be empty.
    std::function<std::optional<CatalogueSaveResult>(CatalogueSaveTry &tried)> check;
    // Writes the entry.
    std::function<void()> write;
};

// Saves a change of an entry the editor opened as held. Written only when the catalogue's
// import mark is still held.importMark (otherwise ReplacedByImport), the entry is stored
// (otherwise DeletedMeanwhile), its unnamed rows are agreed to (otherwise
// MissingFromCatalogue) and it is still held.version or the version the user agreed to in
// tried (otherwise ChangedMeanwhile). Saved: held is the version written.
// Throws DbError when a statement fails (nothing is then written).
CatalogueSaveResult change(Database &db, const SavedCatalogue &catalogue, HeldVersion &held, CatalogueSaveTry &tried,
                           const Entry &entry);

// Saves what nobody opened: a new entry, or an import's replacement of the catalogue.
// Saved: written (when given) is the version written and the import mark now.
CatalogueSaveResult add(Database &db, const SavedCatalogue &catalogue, const Entry &entry,
                        HeldVersion *written = nullptr, CatalogueSaveTry *tried = nullptr);

// What an editor holds of an entry of version read in the shared transaction: the version
// and the catalogue's import mark as that transaction sees them. Throws DbError.
HeldVersion held(Database &db, const SavedCatalogue &catalogue, qint64 version);

} // namespace SaveSteps
