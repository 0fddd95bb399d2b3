#pragma once
// What the printouts of the simple analysis read from the database after a run: the stored
// analysis row, the demand per product and the per-person menu rows rebuilt from the
// scratch tables of the run. Plain rows out; the printouts themselves are built in reports/.

#include <QList>
#include <QString>
#include <array>
#include <optional>

class TDB;

namespace SimpleAnalysisPrintoutRows {

// The ANALYSIS row of an analysis number: texts as stored, numbers as stored.
struct StoredAnalysis {
    QString number;
    QString fromDate;
    QString toDate;
    std::optional<double> multiplier;
    std::array<std::optional<double>, 5> shares{}; // I śniadanie .. kolacja
};

// The row of the analysis number; nothing when there is none.
std::optional<StoredAnalysis> readStoredAnalysis(TDB &db, const QString &analysisNumber);

struct DemandRow {
    QString product;
    double quantity = 0; // grams or millilitres over the range, times the multiplier
};

// Each product of the analysed range once, its quantities summed and multiplied, by name.
QList<DemandRow> readDemand(TDB &db, double multiplier);

// A product or dish row of the analysed range, per person.
struct MenuEntry {
    QString product;
    QString mealCode; // S1, S2, O, P, K or C
    int day = 0;
    bool dish = false;
    std::optional<double> quantity; // grams or millilitres per person
    std::optional<double> kcal;     // per person after the energy's losses; none when unknown
    QString ingredients;            // of a dish: "name, name, "
};

// Rebuilds the per-person rows (ANPRODTEMP2) from the rows of the last run (ANPRODTEMP1,
// PRODUCTSTEMP), each row converted once, and returns them by day and name. people must
// not be 0; kcalLossFraction is the energy row's loss (0..1).
QList<MenuEntry> prepareMenuEntries(TDB &db, double people, double kcalLossFraction);

} // namespace SimpleAnalysisPrintoutRows
