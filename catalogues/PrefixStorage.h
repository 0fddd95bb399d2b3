#pragma once
// Groups of products and dishes: a group is a code prefix and a name. Products and
// dishes carry no group column; they belong to the groups whose prefix starts their code
// (codeInGroup).

#include "db/SaveSteps.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

enum class PrefixTable {
    InstituteProducts, // KINDS, written only by the import
    OwnProducts,       // KINDSW
    Dishes,            // KINDSPOT
};

// The only group table names that are ever put into SQL text, and their key columns.
QString prefixTableName(PrefixTable table);
QString prefixKeyColumn(PrefixTable table);

// Whether a product or dish code belongs to the group of the prefix, as the user reads the
// code shown: blanks around either do not count (a code with a one-digit group is stored
// with a blank in front, " 1.05"), the prefix starts the code, and a prefix without a point
// is a whole group number, the part of a code before its point: "1" and "1." hold 1.05,
// "1" does not hold 12.3.
bool codeInGroup(const QString &code, const QString &prefix);

struct PrefixGroup {
    int id = 0; // key assigned by the database; 0 for a group not stored yet
    QString prefix;
    QString kind; // the group's name
    // Its row when read or saved (RDB$RECORD_VERSION) and the table's import mark: what an
    // editor holds.
    HeldVersion held{};
};

class PrefixStorage {
public:
    PrefixStorage(Database &db, PrefixTable table);

    // Every group, by prefix.
    QList<PrefixGroup> groups() const;
    // True when a group other than exceptId has this prefix (the database's equality).
    bool prefixTaken(const QString &prefix, int exceptId = 0) const;

    // CodeTaken: another group has the prefix; nothing was written.
    using SaveResult = CatalogueSaveResult;
    // The groups as their saves lock them and their import replaces them: the table.
    SavedCatalogue catalogue() const;
    // Each write commits. add() and change() go through the save's steps (SaveSteps) and
    // check the prefix in their own transaction, taking turns with the saves of other
    // workstations: one prefix is one group whatever the timing. change() writes only over
    // the group as group.held holds it, or the version agreed to in tried: otherwise
    // ChangedMeanwhile, DeletedMeanwhile or ReplacedByImport; Saved: group.held is what was
    // written. NotCommitted: the commit failed and was rolled back
    // (Database::takeCommitFailure() says why). remove() is false when the commit failed
    // (reported and rolled back). A failed statement throws DbError after the rollback.
    SaveResult add(const PrefixGroup &group);
    SaveResult change(PrefixGroup &group, CatalogueSaveTry &tried);
    bool remove(int id);

    // The group id as this transaction reads it; none when it is not stored.
    std::optional<PrefixGroup> load(int id) const;

    // What the editor says when the group it holds is no longer stored.
    static QString deletedMessage();
    // The question when another workstation has changed it: its name as stored now.
    static QString changedQuestion(const QString &storedName);

private:
    Database &m_db;
    PrefixTable m_table;
};
