#pragma once
// Reads and writes institutions (table PLACES). The texts are stored exactly as given.
// Writes stay in the shared transaction; the caller commits.

#include "analysis/Place.h"

#include <QList>

class Database;

class PlaceStorage {
public:
    explicit PlaceStorage(Database &db)
        : m_db(db)
    {
    }

    // Every institution, by name.
    QList<Place> all() const;
    // Whether an institution with the same name, address, postal code and town is stored.
    bool exists(const Place &place) const;
    void insert(const Place &place);
    // Changes the institution place.id.
    void update(const Place &place);

private:
    Database &m_db;
};
