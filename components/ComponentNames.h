#pragma once
// The stored name and unit of each component (SKLADN01, found by NR), which the user gives
// to components 87..113. Reading and writing throw DbError; saveNames writes in one
// transaction and commits once.

#include "db/ComponentModel.h"
#include "db/SaveSteps.h"

#include <QMap>
#include <QString>

class Database;

struct ComponentName {
    QString name; // NAZWA_SKL
    QString unit; // JEDNOSTKA, without brackets
    friend bool operator==(const ComponentName &, const ComponentName &) = default;
};

class ComponentNames {
public:
    explicit ComponentNames(Database &db);

    // Names and units of the components first..last that have a row, by NR.
    QMap<int, ComponentName> names(int first = 1, int last = ComponentModel::kCount) const;
    // Sets the name and unit of component number; a missing row is created.
    void writeName(int number, const ComponentName &name);
    // The version of the user-named rows (87..113) as this transaction reads them: their
    // newest RDB$RECORD_VERSION. An editor reads it with the names it shows.
    qint64 userNamesVersion() const;

    using SaveResult = CatalogueSaveResult;
    // The names as their saves lock them and the settings' import replaces them: SKLADN01.
    static const SavedCatalogue &catalogue();
    // Writes names through the save's steps (SaveSteps) and commits, when the user-named
    // rows stored now are still as held holds them or the version agreed to in tried:
    // otherwise ChangedMeanwhile or ReplacedByImport, nothing written. Saved: held is what
    // was written. NotCommitted: the commit failed (Database::takeCommitFailure() says why).
    SaveResult saveNames(const QMap<int, ComponentName> &names, HeldVersion &held, CatalogueSaveTry &tried);
    // The question when another workstation has changed the names meanwhile.
    static QString changedQuestion();

    // "name [unit]", as lists of values title a component: a component without a name is
    // called by its number ("Składnik 87"), and a missing unit, or one the name ends with in
    // parentheses ("Energia (kJ)"), leaves out the brackets.
    static QString titleOf(int number, const ComponentName &name);

private:
    Database &m_db;
};
