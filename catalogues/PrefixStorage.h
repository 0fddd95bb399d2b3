#pragma once
// Groups of products and dishes: a group is a code prefix and a name. Products and
// dishes carry no group column; they belong to the groups whose prefix starts their code
// (codeInGroup).

#include <QList>
#include <QString>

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
};

class PrefixStorage {
public:
    PrefixStorage(Database &db, PrefixTable table);

    // Every group, by prefix.
    QList<PrefixGroup> groups() const;
    // True when a group other than exceptId has this prefix (the database's equality).
    bool prefixTaken(const QString &prefix, int exceptId = 0) const;

    enum class SaveResult {
        Saved,
        PrefixTaken,  // another group has the prefix; nothing was written
        NotCommitted, // the commit failed and was rolled back (Database::takeCommitFailure() says why)
    };
    // Each write commits. add() and change() check the prefix in their own transaction,
    // taking turns with the saves of other workstations (CatalogueLock): one prefix is one
    // group whatever the timing. remove() is false when the commit failed (reported and
    // rolled back). A failed statement throws DbError after the rollback.
    SaveResult add(const PrefixGroup &group);
    SaveResult change(const PrefixGroup &group);
    bool remove(int id);

private:
    Database &m_db;
    PrefixTable m_table;
};
