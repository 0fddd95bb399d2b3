#pragma once
// The simple analysis of a saved analysis with norms, apart from any window: people per
// norm group over the range, the range's products with their dishes expanded, totals
// with waste and losses, content per person against the people-weighted norms of up to
// five levels. The figures come from the range's products summed per product, which
// also give the demand printout its rows; the other printouts' rows are computed from
// the range by SimpleAnalysisPrintoutRows. Everything stays in the shared transaction;
// nothing is committed.

#include "analysis/AnalysisRange.h"
#include "analysis/UncountedPeople.h"
#include "catalogues/UnnamedRows.h"
#include "engine/SimpleAnalysisPrintoutRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Database;

struct SimpleAnalysisRequest {
    QString analysisNumber; // as the analysis window holds it, untrimmed
    int kind = 1;           // 1 healthy people, 2 sick people, 3 prophylactic meal
    int rangeCode = RangeCodes::kWholeMenu;
};

// Why a run ended before the results; each has its message in the window.
enum class SimpleAnalysisStop {
    None,
    NoNormGroupsInRange, // no people-and-norm slot of either base in the range
    NoProducts,          // the range holds no product that the catalogues know
    NoPeople,            // the people of the range add up to 0
    ZeroShareMeals,      // they do because its people eat only at meals of share 0 (MenuPeople::onlyAtZeroShareMeals)
};

// A norm text that is not a number: the level it belongs to stays empty.
struct NormValueProblem {
    int level = 0;         // 0..4
    QString levelName;     // "RDA", "EAR", ...
    QString groupName;     // the group's age description and number
    QString componentName; // caption of the grid row
    QString text;          // the text as stored
    QString message() const;
};

struct SimpleAnalysisRow {
    int component = 0;  // ComponentNumber
    QString column;     // its column in the component block
    QString caption;
    QString unit;       // with brackets
    double total = 0;   // over the range's products, before dividing by the people
    std::optional<double> content; // per person after losses; none for a percent row without its base rows
    // As content, leaving out the food of the meals nobody is counted to eat: the figure of
    // the menu printouts, whose rows of those meals have none per person.
    std::optional<double> eatenContent;
    double lossFraction = 0;
    std::array<std::optional<double>, 5> norm{};        // per person; none for a level without values
    std::array<std::optional<double>, 5> realisation{}; // whole percent; none where the norm is 0 or missing
};

struct SimpleAnalysisResult {
    SimpleAnalysisRequest request;
    SimpleAnalysisStop stop = SimpleAnalysisStop::None;
    bool computed() const { return stop == SimpleAnalysisStop::None; }

    std::vector<SimpleAnalysisRow> rows; // one per component shown, in grid order
    int levelCount = 5;                  // norm levels of the kind (kind 3: 1)

    double people = 0;                   // divisor of the contents
    MenuPeople menuPeople;               // divisors of the menu printouts' rows
    std::array<double, 5> levelPeople{}; // people of the norm rows that weight each level
    double multiplier = 0;
    double mealFactor = 1;
    double childrenPeople = 0;           // weights of the losses
    double adultPeople = 0;
    double totalGrams = 0;               // over the range's products
    double kcalLossFraction = 0;         // the energy's losses, whether or not its row is shown
    std::optional<int> rangeDay;         // the day of a range within one day
    QStringList allergens;               // trimmed product names, in name order
    UnnamedRows unnamed;                 // rows of the range whose product or dish no catalogue holds
    // Who eats in the range uncounted: the people of groups the norm tables lack (read
    // whatever the stop), and, once the products are summed, the meals of share 0 and the
    // meals with rows whose food the figures carry on people who did not eat it
    // (carriedByOthers, SimpleAnalysisPrintoutRows::nobodyCounted), by day and meal: their
    // food is in the totals and the contents, though not in eatenContent.
    UncountedPeople uncounted;
    // Each product of the range that its table holds, once, with its grams over the range,
    // by name: the rows of the demand printout before its multiplier.
    QList<SimpleAnalysisPrintoutRows::DemandRow> demand;
    // What the other printouts' rows are put together from.
    std::shared_ptr<SimpleAnalysisPrintoutRows::PrintoutSource> printoutSource;
    QList<NormValueProblem> normProblems;
    int statementCount = 0;              // SQL statements of the run

    // "name, name, " as the allergen memo shows it.
    QString allergenText() const;
    // The cell texts of a grid row: 13 columns (kinds 1, 2) or 5 (kind 3).
    QStringList cellTexts(int row) const;
    // A figure as the grid shows it: nothing where its cell stays empty (none, or 0 in kinds
    // 1 and 2, as a component the catalogue holds no value of sums to); the printouts show
    // what the grid shows.
    std::optional<double> shownFigure(const std::optional<double> &value) const;
    // Row index of a component, or -1 when it is not shown.
    int rowOf(int component) const;
    // The columns of the components shown, in grid order; only names of the component
    // block are ever spliced.
    QStringList shownColumns() const;
    // The range of the run as the menu printouts take it; none for a range code that no
    // chooser gives.
    std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> printoutRange() const;
};

class SimpleAnalysisEngine {
public:
    // Computes the figures, leaving AnNormTemp filled. Throws
    // DbError when a statement fails and std::invalid_argument for a kind or range code
    // that no chooser gives.
    SimpleAnalysisResult compute(Database &db, const SimpleAnalysisRequest &request);

private:
    // One norm group's row at one level.
    struct NormRow {
        int normId = 0;
        int special = 0;
        double people = 0;
        bool children = false;
        std::vector<double> values; // per shown row, up to its first text that is no number
        std::optional<NormValueProblem> problem; // that text
    };

    void computeFigures(Database &db, const SimpleAnalysisRequest &request);
    void fillPeoplePerNormGroup(Database &db, const AnalysisRange &range, const std::array<double, 5> &mealShares);
    void readComponentRows(Database &db);
    void readNormLevels(Database &db);
    void readProphylacticNorm(Database &db);
    void applyLosses(Database &db);
    void sumProducts(Database &db, const AnalysisRange &range);
    // The totals per shown row of the food of the meals nobody is counted to eat, of the
    // range's meals with rows.
    void sumMealsNobodyEats(Database &db, const AnalysisRange &range,
                            const QList<SimpleAnalysisPrintoutRows::MealOfDay> &meals);
    void computeContents();
    std::vector<std::optional<double>> contentsOf(const std::vector<double> &totals) const;
    void computeNormsAndRealisation();

    SimpleAnalysisResult m_result;
    std::vector<std::vector<NormRow>> m_levelRows;
    std::array<bool, 5> m_levelFailed{};
    std::vector<double> m_nobodysTotals; // per shown row
};
