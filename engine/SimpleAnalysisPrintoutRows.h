#pragma once
// The rows the printouts of the simple analyses print, computed in memory from the
// range's stored rows with a fixed number of statements whatever the length of the menu:
// the stored analysis row, the demand per product, every composition row with its grams,
// and the per-person menu rows. The names of the range, their order and the product rows
// that hold them come from the analysis run; the stored rows and dish recipes are read
// once, at the first printout of the run. Plain rows out; the printouts themselves are
// built in reports/.

#include "analysis/AnalysisRange.h"
#include "catalogues/ProductStorage.h"
#include "analysis/MenuPeople.h"
#include "engine/RangeProducts.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Database;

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
std::optional<StoredAnalysis> readStoredAnalysis(Database &db, const QString &analysisNumber);

struct DemandRow {
    QString product;
    double quantity = 0; // grams or millilitres
};

// Each product of a range's sums once, as the product table names it, its grams summed
// over both bases and over the rows a name stands in, in the order of the sums (by name).
// Names that differ only in trailing blanks are one product, as the database compares them.
QList<DemandRow> demandOf(const std::vector<RangeProductSum> &products);
// The demand rows with their grams times the multiplier.
QList<DemandRow> multipliedDemand(const QList<DemandRow> &demand, double multiplier);

// What the printouts of one analysis run are put together from, shared by them.
struct PrintoutSource;
// The source of a run whose products were summed with keepNames.
std::shared_ptr<PrintoutSource> printoutSource(const RangeSums &sums);

// The range of an analysis run and the tables its energy comes from.
struct PrintoutRange {
    PrintoutRange() = default;
    PrintoutRange(const QString &number, const AnalysisRange &analysed, WeightKind weightKind, bool afterWaste,
                  std::shared_ptr<PrintoutSource> runSource = nullptr)
        : analysisNumber(number), range(analysed), weights(weightKind), energyAfterWaste(afterWaste),
          source(std::move(runSource))
    {
    }

    QString analysisNumber; // compared with ANPROD.AN_NO as it stands
    AnalysisRange range;
    WeightKind weights = WeightKind::Market;
    // The kcal of a product and of a dish's ingredients after their waste share
    // (ProductStorage::afterWaste, the analyses with norms); off: the kcal as the tables hold them.
    bool energyAfterWaste = false;
    // The run's source, filled at its first printout; none: each printout reads its own.
    std::shared_ptr<PrintoutSource> source;
};

struct ProductRows {
    QList<DemandRow> rows;
    int statementCount = 0;
};

// Every composition row of the range: each product row and each ingredient of each dish
// row that the table of its base holds, with its grams for the whole group, by name, day,
// meal and grams. Throws DbError.
ProductRows productRows(Database &db, const PrintoutRange &range);

// A meal of a day: code S1, S2, O, P, K, or C for the whole day's rows.
using MealOfDay = ::MealOfDay;

// The meals of days that the range has stored rows of, each once, by day, the meals in
// their order in the day and the whole day's rows last: of only the days on which some row
// may have no eaters (eatersOf), all that nobodyCounted() and the food of the meals nobody
// counted ate need. The other days' rows of a long menu are not read: the index of the
// rows' days finds the rest. One small statement (the distinct days and meals of those
// rows), none when the range's source holds its rows already or the range is one day
// whose every row has its eaters. Throws DbError.
QList<MealOfDay> mealsWithRows(Database &db, const PrintoutRange &range, const MenuPeople &people);
// The people a row of the day and meal code is divided by in the range's per-person rows:
// the people of its meal on its day (MenuPeople::of), and none where the range's figures
// carry its food on people who did not eat it, as the results weigh them: a meal nobody is
// counted at, and, in a range of whole days (which weighs each meal's people by its share),
// a meal of share 0 (MenuPeople::isZeroShareMeal) and the whole-day rows of a day that
// weighs nothing.
double eatersOf(const MenuPeople &people, const AnalysisRange &range, int day, const QString &mealCode);
// Those of the meals whose eatersOf() is 0: their food is in the range's figures, carried by
// people who did not eat it, and their rows have no per-person figure. The one list the
// results and every printout of a run name.
QList<MealOfDay> nobodyCounted(const QList<MealOfDay> &meals, const MenuPeople &people, const AnalysisRange &range);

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

struct MenuRows {
    QList<MenuEntry> entries;
    int statementCount = 0;
};

// The per-person rows of every product and dish row of the range, by day and name: a
// product's kcal from the table of its base, a dish's from its ingredients. Each row is
// divided by the people who eat it (eatersOf); a row nobody eats has neither quantity nor kcal.
// kcalLossFraction is the energy row's loss (0..1). Throws DbError.
MenuRows menuEntries(Database &db, const PrintoutRange &range, const MenuPeople &people, double kcalLossFraction);

// What one person eats of each product over the range: as productRows, each row divided
// by the people who eat it (as menuEntries divides it), summed per product as demandOf
// sums the totals, by name. The rows of the meals of nobodyCounted are in none of the rows.
// Throws DbError.
QList<DemandRow> demandPerPerson(Database &db, const PrintoutRange &range, const MenuPeople &people);

} // namespace SimpleAnalysisPrintoutRows
