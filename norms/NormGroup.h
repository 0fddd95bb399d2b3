#pragma once
// One norm group: the head shared by its three level rows and, per level, one value for
// each of the 124 components. Values are kept as the text typed ("50-70" is a value too).

#include "db/ComponentModel.h"
#include "db/SaveSteps.h"
#include "norms/NormSets.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct NormGroup {
    std::optional<int> ident;  // IDENT of the three rows; none for a group not stored yet
    // Its rows when read or saved: the newest RDB$RECORD_VERSION of the three and the norm
    // set's import mark, as an editor holds them (none read: 0).
    HeldVersion held{};
    QString rodzaj;  // "Grupa"
    QString wiek;    // "Wiek"
    QString waga;    // "Waga"
    QString akt;     // "Aktywność"
    bool children = false; // "Dzieci 1-6", DZIECI 1: the analyses count these people's losses as children's
    // Per level (NormLevel order), the values of components 1..124 at index number - 1.
    std::array<QStringList, 3> levels{emptyValues(), emptyValues(), emptyValues()};

    QString value(NormLevel level, int componentNumber) const
    {
        return levels[levelIndex(level)].at(componentNumber - 1);
    }
    void setValue(NormLevel level, int componentNumber, const QString &text)
    {
        levels[levelIndex(level)][componentNumber - 1] = text;
    }

    friend bool operator==(const NormGroup &, const NormGroup &) = default;

    static QStringList emptyValues()
    {
        QStringList values;
        for (int n = 0; n < ComponentModel::kCount; ++n)
            values << QString();
        return values;
    }
};

// A row of the catalogue's list: the head of a group as its Z row holds it.
struct NormListRow {
    int ident = 0;
    QString rodzaj;
    QString wiek;
    QString waga;
    QString akt;
};
