#pragma once
// "Wg udziału %": for each component of the tabs, each product's percentage share of the
// range's total, for analyses with norms (kinds 1..3) and without norms (kind 5). A run
// counts the people of the range (with norms) into ANNORMTEMP and sums every tab's
// component per product of the range in one grouped statement. The scratch rows stay in
// the shared transaction; nothing is committed.

#include <QString>
#include <QStringList>
#include "analysis/UncountedPeople.h"
#include "catalogues/UnnamedRows.h"
#include "engine/RangeProducts.h"

#include <optional>
#include <vector>

class Database;

struct ProductShareRequest {
    QString analysisNumber;      // as the analysis window holds it, untrimmed
    int kind = 1;                // 1 healthy, 2 sick, 3 prophylactic meal, 5 without norms
    int rangeCode = 110;         // of the chooser of the kind (analysis/AnalysisRange.h)
    bool marketWeights = true;   // kind 5: "Rynkowe"; otherwise the edible weights
};

enum class ProductShareStop {
    None,
    NoProducts, // the range holds no product that the product tables know
    NoPeople,   // with norms: nobody eats in the range
    // With norms: its people eat only at meals of share 0, so a range of whole days has
    // nobody to divide by (MenuPeople::onlyAtZeroShareMeals), as the simple analysis finds.
    ZeroShareMeals,
};

// One component tab: its caption and, per product of the result, the product's amount.
struct ProductShareTab {
    int component = 0; // ComponentNumber
    QString column;    // its column in the component block
    QString caption;
    double total = 0;            // over every product of the range, in double precision
    std::vector<double> amounts; // per product, in the order of ProductShareResult::products
    // The amounts lose each product's waste share, as the analysis with norms counts them.
    bool wasteCorrected = false;

    // The cell of a product: its percent of the total with two decimals ("12,34"), or "0"
    // when the total is 0.
    QString shareText(size_t product) const;
};

struct ProductShareResult {
    ProductShareRequest request;
    ProductShareStop stop = ProductShareStop::None;
    bool computed() const { return stop == ProductShareStop::None; }

    QStringList products;              // distinct product names in name order
    std::vector<ProductShareTab> tabs; // in the order they are built
    int activeTab = -1;                // index into tabs; -1 without tabs
    double people = 0;                 // with norms: the people of the range
    // With norms: who eats in the range uncounted, as the simple analysis of the range finds
    // them; the missing groups whatever the stop.
    UncountedPeople uncounted;
    UnnamedRows unnamed;               // rows of the range whose product or dish no catalogue holds
    WeightKind weights = WeightKind::Market; // of the product tables the run read
    int statementCount = 0;            // SQL statements of the run
};

namespace ProductShares {

// The components that can get a tab, in the order tabs are built: 1..83 and 87..123 with
// norms, 1..83 and 114..123 without norms.
const std::vector<int> &tabComponents(bool withNorms);
// The caption of a tab with a fixed name; empty for the user-named 87..113.
QString fixedCaption(int component);
// The four tabs of the prophylactic meal, whatever the component choice.
const std::vector<int> &prophylacticComponents();

// The shares of the range's products summed per product (in the order of the tabs'
// components): fills products, the tabs' amounts and totals, a product of both bases once.
void computeShares(std::vector<ProductShareTab> &tabs, QStringList &products, const RangeSums &sums);

// The tab a show opens on: the first for the prophylactic meal; else the tab of component
// 1, 2 or 3, the first of them that has one; else the last tab.
int activeTab(const std::vector<ProductShareTab> &tabs, bool prophylactic);

} // namespace ProductShares

class ProductShareEngine {
public:
    // Throws DbError when a statement fails and std::invalid_argument for a kind or, with
    // norms, a range code that no chooser gives. The shares come from the range's products
    // summed per product; no product scratch row is written.
    ProductShareResult compute(Database &db, const ProductShareRequest &request);

private:
    void computeTabs(Database &db, const ProductShareRequest &request);
    std::vector<ProductShareTab> tabsToBuild(Database &db);

    ProductShareResult m_result;
};
