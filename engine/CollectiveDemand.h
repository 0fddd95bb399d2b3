#pragma once
// The demand of several stored analyses with norms together: every product their menus
// need, product rows and dish ingredients alike, whole-day rows included, with the grams
// as stored summed over all of them, and the allergen products among them.

#include "catalogues/UnnamedRows.h"
#include "engine/SimpleAnalysisPrintoutRows.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace CollectiveDemand {

// A stored analysis with norms as the list shows it.
struct ListedAnalysis {
    QString number;
    QString placeName; // empty when the analysis has no institution
    QString kindText;  // "Dla osób zdrowych", "Dla osób chorych", "Posiłek profilaktyczny"
};

// Every stored analysis of the three kinds with norms, by number. Throws DbError.
QList<ListedAnalysis> analysesWithNorms(Database &db);

struct Result {
    QList<SimpleAnalysisPrintoutRows::DemandRow> rows; // each product once, by name
    QStringList allergens;                              // each once, by name
    UnnamedRows unnamed; // rows whose product or dish no catalogue holds, counted nowhere
    int statementCount = 0;
};

// The summed demand of the analyses (each number counted once), from their stored rows
// with one statement whatever their number and length. A product counts when the market
// table of its base holds it, as in the analyses themselves. Writes nothing. Throws DbError.
Result compute(Database &db, const QStringList &numbers);

} // namespace CollectiveDemand
