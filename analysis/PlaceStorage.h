#pragma once
// Reads and writes institutions (table PLACES). The texts are stored exactly as given.
// Writes stay in the shared transaction and the caller commits, but for add(). Saves that
// add an institution take turns with other workstations' (CatalogueLock), so one
// institution is stored once whatever the timing.

#include "analysis/Place.h"
#include "db/CatalogueSaveTry.h"
#include "db/SaveSteps.h"

#include <QList>
#include <optional>

class Database;

// A stored institution with the version of its row when read (RDB$RECORD_VERSION).
struct StoredPlace : Place {
    qint64 version = 0;
};

class PlaceStorage {
public:
    explicit PlaceStorage(Database &database)
        : m_database(database)
    {
    }

    // Every institution, by name.
    QList<Place> all() const;
    // Whether an institution with the same name, address, postal code and town is stored.
    bool exists(const Place &place) const;
    // Why the texts of place cannot be stored: one longer than its column or with a
    // character the database cannot hold, as the message the user sees; empty when they can.
    static QString textProblem(const Place &place);
    // The first stored institution with the same four texts. Texts that textProblem()
    // refuses throw DbError with its message before anything is read.
    std::optional<int> find(const Place &place) const;
    // The stored institution place stands for: its own id when it has one (chosen from the
    // list); otherwise one with the same four texts, added when there is none, so that an
    // institution typed into an analysis is kept with it. One that another workstation has
    // stored since the shared transaction began is found too. Throws DbError.
    int storedIdOf(const Place &place);

    using SaveResult = CatalogueSaveResult;
    // Stores a new institution through the save's steps (SaveSteps::add) and commits, unless
    // one with the same four texts is stored: NameTaken. NotCommitted: the commit failed and
    // was rolled back (Database::takeCommitFailure() says why). Throws DbError.
    SaveResult add(const Place &place);
    // The institution id as this transaction reads it; none when it is not stored.
    std::optional<StoredPlace> load(int id) const;

    // The institutions' catalogue, as its saves lock it.
    static const SavedCatalogue &catalogue();
    // Changes the institution place.id through the save's steps (SaveSteps::change): written
    // only over the version held, or the one agreed to in tried; Saved: held is the version
    // written. NotCommitted: the commit failed (Database::takeCommitFailure() says why).
    // Throws DbError.
    SaveResult change(const Place &place, HeldVersion &held, CatalogueSaveTry &tried);
    // What the editor says when the institution it holds is no longer stored.
    static QString deletedMessage();
    // The question when another workstation has changed it: its name as stored now.
    static QString changedQuestion(const QString &storedName);

private:
    // find() among the newest committed rows, whenever the shared transaction began.
    std::optional<int> findNewest(const Place &place) const;
    void insertRow(const Place &place);

    Database &m_database;
};
