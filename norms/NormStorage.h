#pragma once
// Reads and writes norm groups in the level tables of a norm set. A group is one row in
// each of the set's Z, B and A tables, all with the same IDENT.

#include "norms/NormGroup.h"
#include "norms/NormSets.h"

#include <QList>

class Database;

class NormStorage {
public:
    explicit NormStorage(Database &db);

    // The groups of a set, by the rows of its Z table, oldest first.
    QList<NormListRow> list(const NormSet &set) const;

    // The group with this IDENT. A level without a row reads as empty values (and a
    // missing Z row as an empty head). Throws DbError.
    NormGroup load(const NormSet &set, int ident) const;

    // Writes the three level rows of the group in one transaction and commits it. A new
    // group (no ident) takes one IDENT for its three rows, stored into group.ident once
    // committed; a stored group has its rows rewritten, and a level row it lacks is
    // added under its IDENT. Returns false when the commit failed (already reported to
    // the user); throws DbError when a statement is refused. Either way nothing of the
    // save is kept.
    // The values are checked first (valuesProblem): a value that may not be stored refuses
    // the save with DbError before anything is written. A stored group whose IDENT holds
    // several rows of one level table (as an older import could leave them) is refused with
    // DbError too, rather than all those rows rewritten.
    bool save(const NormSet &set, NormGroup &group);

    // Whether a norm value may be stored: empty, or one number or a range of two
    // (Numbers::parseNormValue, as the analyses read it) from 0 to Numbers::kMaxAmount.
    static bool isStorable(const QString &value);
    // Why a value may not be stored, as the user reads it; empty when it may.
    static QString valueProblem(const QString &value);
    // The first value of the group that may not be stored, as the message the user sees,
    // naming its component and level; empty when every value can be stored.
    static QString valuesProblem(const NormGroup &group);

private:
    void insertRow(const QString &table, int ident, const NormGroup &group, NormLevel level);
    bool updateRow(const QString &table, int ident, const NormGroup &group, NormLevel level);

    Database &m_db;
};
