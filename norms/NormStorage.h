#pragma once
// Reads and writes norm groups in the level tables of a norm set. A group is one row in
// each of the set's Z, B and A tables, all with the same IDENT.

#include "db/SaveSteps.h"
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

    using SaveResult = CatalogueSaveResult;
    // The norm set as its saves lock it and its import replaces it: its three level tables.
    static SavedCatalogue catalogue(const NormSet &set);

    // Writes the three level rows of the group through the save's steps (SaveSteps) and
    // commits. A new group (no ident) takes one IDENT for its three rows, stored into
    // group.ident once committed; a stored group has its rows rewritten, and a level row it
    // lacks is added under its IDENT, only over the rows group.held holds or the version the
    // user agreed to in tried: otherwise ChangedMeanwhile, DeletedMeanwhile or
    // ReplacedByImport, nothing written. Saved: group.held is what was written.
    // NotCommitted: the commit failed (Database::takeCommitFailure() says why); throws
    // DbError when a statement is refused. Either way nothing of the save is kept.
    // The values are checked first (valuesProblem): a value that may not be stored refuses
    // the save with DbError before anything is written. A stored group whose IDENT holds
    // several rows of one level table (as an older import could leave them) is refused with
    // DbError too, rather than all those rows rewritten.
    SaveResult save(const NormSet &set, NormGroup &group, CatalogueSaveTry &tried);

    // What the editor says when the group it holds is no longer stored.
    static QString deletedMessage();
    // The question when another workstation has changed the group: its name as stored now.
    static QString changedQuestion(const QString &storedName);

    // Whether a norm value may be stored: empty, or one number or a range of two
    // (Numbers::parseNormValue, as the analyses read it) from 0 to Numbers::kMaxAmount.
    static bool isStorable(const QString &value);
    // Why a value may not be stored, as the user reads it; empty when it may.
    static QString valueProblem(const QString &value);
    // The first value of the group that may not be stored, as the message the user sees,
    // naming its component and level; empty when every value can be stored.
    static QString valuesProblem(const NormGroup &group);

private:
    // The group's rows as this transaction reads them: their newest version and the Z row's
    // name; none when no level holds the IDENT.
    std::optional<SaveSteps::StoredEntry> storedNow(const NormSet &set, int ident) const;
    qint64 versionOf(const NormSet &set, int ident) const;
    void insertRow(const QString &table, int ident, const NormGroup &group, NormLevel level);
    bool updateRow(const QString &table, int ident, const NormGroup &group, NormLevel level);

    Database &m_db;
};
