#pragma once
// The component set-up rows: which components the analyses include (the flag row of
// SKLADN) and the stored name and unit of each component (SKLADN01, found by NR).
// Reading and writing throw DbError; the save functions write in one transaction and
// commit once, returning false when the commit failed (already reported, rolled back).

#include "db/ComponentModel.h"

#include <QMap>
#include <QString>
#include <array>

class TDB;

// Index n-1 for component n; true where the stored flag is 1.
using ComponentFlags = std::array<bool, ComponentModel::kCount>;

struct ComponentName {
    QString name; // NAZWA_SKL
    QString unit; // JEDNOSTKA, without brackets
    friend bool operator==(const ComponentName &, const ComponentName &) = default;
};

class ComponentChoice {
public:
    // The row a new flag row is given, and the one the component viewer reads.
    static inline const QString kFlagRow = QStringLiteral("Liczyc");

    explicit ComponentChoice(TDB &db);

    // Flags of the first SKLADN row, read by column; all off when the table is empty.
    ComponentFlags flags() const;
    // Sets the flags of every SKLADN row; an empty table gets the row "Liczyc".
    void writeFlags(const ComponentFlags &flags);
    bool saveFlags(const ComponentFlags &flags);

    // Names and units of the components first..last that have a row, by NR.
    QMap<int, ComponentName> names(int first = 1, int last = ComponentModel::kCount) const;
    // Sets the name and unit of component number; a missing row is created.
    void writeName(int number, const ComponentName &name);
    bool saveNames(const QMap<int, ComponentName> &names);

    // "name [unit]", as lists of values title a component.
    static QString titleOf(const ComponentName &name);

private:
    TDB &m_db;
};
