#pragma once
// The simple analysis of a saved analysis without norms, apart from any window: for the
// chosen range, the total of every chosen component in the range's products and its
// content per person. No norms, no waste correction, no losses. It writes nothing; the
// rows of its printouts come from SimpleAnalysisPrintoutRows over the same range.

#include "analysis/AnalysisRange.h"
#include "catalogues/ProductStorage.h"
#include "engine/SimpleAnalysisPrintoutRows.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

struct WithoutNormsRequest {
    QString analysisNumber; // as the analysis window holds it
    int rangeCode = RangeCodes::kWholeMenu;
    WeightKind weights = WeightKind::Market; // "Rynkowe" or "Jadalne" of the analysis
};

enum class WithoutNormsStop {
    None,
    NoProducts, // the range holds no product that the weight tables know
    NoPeople,   // nobody is counted on the range's days
};

struct WithoutNormsRow {
    int component = 0; // ComponentNumber
    QString caption;
    QString unit; // with brackets
    double total = 0;                 // in the range's products
    std::optional<double> perPerson;  // none without people
    bool empty = false;               // a share of energy without any energy: no value at all
};

struct WithoutNormsResult {
    WithoutNormsRequest request;
    WithoutNormsStop stop = WithoutNormsStop::None;
    bool computed() const { return stop == WithoutNormsStop::None; }

    std::vector<WithoutNormsRow> rows; // one per chosen component of the window, in grid order
    double people = 0;                 // the people of the range's days
    MenuPeople menuPeople;             // the people of each day, divisors of the menu printout's rows
    // The meals of the range with rows whose food the figures carry on people who did not eat
    // it (SimpleAnalysisPrintoutRows::nobodyCounted), by day and meal, which the window and the
    // printouts name.
    QList<SimpleAnalysisPrintoutRows::MealOfDay> nobodyCounted;
    double totalGrams = 0;             // of the range's products
    QStringList missingProducts;       // products of the range the weight tables do not hold
    QStringList missingDishes;         // dishes of the range the dish catalogue does not hold
    QStringList ownWithoutValues;      // in edible weights: own products whose edible row holds no value
    int statementCount = 0;            // SQL statements of the run

    // The four cells of a grid row: caption, unit, total, per person (empty without people).
    QStringList cellTexts(int row) const;
    // The range of the run as its printouts take it: its weights, the energy as stored;
    // none for a range code that no chooser gives.
    std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> printoutRange() const;
    // What the printouts' rows are put together from.
    std::shared_ptr<SimpleAnalysisPrintoutRows::PrintoutSource> printoutSource;
};

class WithoutNormsEngine {
public:
    // The figures, from the range's products summed per product; no scratch row is
    // written. Throws DbError when a statement fails and std::invalid_argument for a range
    // code that no chooser gives.
    WithoutNormsResult compute(Database &db, const WithoutNormsRequest &request);

    // The components the window can show, in its order, with its captions and units.
    struct RowDefinition {
        int component;
        const char *caption;
        const char *unit;
    };
    static const std::vector<RowDefinition> &rowTable();
    // The share of energy from fibre: averaged by energy, never summed.
    static constexpr int kFibreEnergyShare = 124;

private:
    void computeFigures(Database &db, const WithoutNormsRequest &request, WithoutNormsResult &result);
};
