#pragma once
// The norms a norm group of an analysis can take: the level-B norm tables of the kind, the
// rows the norm picker lists, and the description that labels a picked norm. The same
// description labels a norm group when it is picked and when a stored analysis is opened.

#include "db/CatalogueCodes.h"

#include <QList>
#include <QString>

class Database;

// One row of a norm table as the picker lists it.
struct PickedNorm {
    int ident = 0; // IDENT, shared by the group's level rows
    QString rodzaj;
    QString wiek;
    QString waga;
    QString wzrost;
    QString akt;
    QString sk3; // energy in kcal
    QString baza; // NormBase "I" or "W"

    friend bool operator==(const PickedNorm &, const PickedNorm &) = default;
};

namespace NormChoice {

// NormBase of the institute's and of the user's own norm tables.
inline const QString &kInstituteBase = CatalogueCodes::kInstitute;
inline const QString &kOwnBase = CatalogueCodes::kOwn;

// The level-B table of a kind (1 healthy, 2 sick) and base: "NormsZB", "NormsZBW",
// "NormsCHB", "NormsCHBW"; empty for any other kind or base. These fixed names are the
// only ones spliced into the SQL of the norm lists.
QString table(int kind, const QString &base);

// The columns RODZAJ, WIEK, WAGA, WZROST, AKT and SK3, each trimmed, joined with "," and no
// space; an empty column keeps its place.
QString description(const PickedNorm &norm);
// A description as a person reads it, worded as the norm viewer words a norm group
// ("Dzieci 4-6 lat, wiek 4-6, masa ciała 20 kg, aktywność umiarkowana"); a text of
// fewer parts than a description has stays as it is.
QString descriptionInWords(const QString &description);

// The rows of a table of table(), oldest first; empty for an empty name. Throws DbError.
QList<PickedNorm> list(Database &db, const QString &table);

} // namespace NormChoice
