#pragma once
// The products of an analysed range, shared by the analyses with and without norms: the
// stored product rows of the range and every dish row expanded into its ingredients,
// summed per product with its component values per 100 g from the product table of its
// base (institute or own) in the chosen weights. Set-based: the number of statements does
// not grow with the menu.

#include "analysis/AnalysisRange.h"
#include "catalogues/ProductStorage.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class SqlQuery;
class Database;

struct RangeProductsRequest {
    QString analysisNumber; // compared with ANPROD.AN_NO as it stands
    // Rows of further analyses counted together with those of analysisNumber, each
    // analysis once (the collective demand of several analyses).
    QStringList furtherAnalyses;
    AnalysisRange range;
    WeightKind weights = WeightKind::Market;
    // Components summed, in this order.
    QList<int> components;
    // The components of the list that lose a row's waste share (ProductStorage::afterWaste),
    // as SimpleAnalysisComponents::correctedByWaste names them. Empty: the values as
    // the tables hold them.
    QSet<int> wasteCorrected;
    // Also name the products of the range that the chosen tables do not hold, and the
    // dishes that the dish catalogue does not hold.
    bool findMissing = false;
    // Also name the range's allergens.
    bool findAllergens = false;
    // Also keep every name of the range (dishes and names no table holds too) in name
    // order, with the waste share and energy of the rows of the table of its base that
    // hold it: the printouts' rows are put together from them.
    bool keepNames = false;
    // Also name the own products of the range whose row in the own table of the request's
    // weights (the one counted) holds no value (every component empty or 0), which the analysis
    // thus counts as nothing at all: an own product entered with its market values only
    // has such an edible row.
    bool findOwnWithoutValues = false;
};

// A name as the database compares it: trailing blanks do not count.
QStringView comparedName(const QString &name);

// "name, name, " as the allergen memos show the names.
QString allergenListText(const QStringList &names);

// One product of the range that the table of its base holds: the grams of its product
// rows and dish ingredients over the range summed, and its composition read once.
struct RangeProductSum {
    QString product; // as the product table names it
    QChar base;      // 'I' institute, 'W' own
    double grams = 0;
    // Per 100 g, one per component of the request in its order; with the waste correction
    // a corrected component of a row with any waste keeps (100 - waste) % of its value,
    // never below 0; an empty value counts as 0.
    std::vector<double> values;
};

// A name of the range and its base as the range gives them (keepNames), with one row of
// the table of that base that holds the name; a name that table does not hold stands once
// without one, a name it holds several times (an older database's copies) once, with its
// row of the lowest running number.
struct RangeName {
    QString name;
    QString base;
    qint64 order = 0;  // the place of the name in name order; names the database holds equal share it
    bool held = false; // the table of the base holds it: the fields below are that row's
    QString heldName;  // as the table names it
    std::optional<double> waste; // per cent, as stored
    std::optional<double> kcal;  // per 100 g, as stored
};

struct RangeSums {
    std::vector<RangeProductSum> products; // by name, then base
    double grams = 0;                      // of every product above
    std::vector<double> totals;            // per component of the request: value times grams over 100
    // The range's names (product rows and dish ingredients) that the table of their base
    // does not hold: trimmed, each once, in name order (findMissing only).
    QStringList missingProducts;
    // The range's dish rows whose name POTRAWY does not hold, likewise (findMissing only).
    QStringList missingDishes;
    // Every name of the range, dishes included, that the institute market table flags as
    // an allergen, or the own market table for a name of base "W": trimmed, each once, in
    // name order (findAllergens only).
    QStringList allergens;
    // The own products of the range without any value: trimmed, each once, in name order
    // (findOwnWithoutValues only).
    QStringList ownWithoutValues;
    std::vector<RangeName> names; // in name order (keepNames only)
    int statementCount = 0;

    bool empty() const { return products.empty(); }
};

// The range's product rows and dish ingredients (each dish row's ingredients in grams of
// that row) summed per product and base, read straight from the stored rows with one
// statement and no scratch table: the range's rows grouped by product and base in SQL,
// each product's composition read once (of a name the table holds several times, one row
// counts, once). The allergens, the products and dishes the tables lack and the own
// products without any value come from the same statement. Throws DbError.
RangeSums sumRangeProducts(Database &db, const RangeProductsRequest &request);

// The range's rows of one or more analyses as a derived table (PRODUCT, ZRODLO,
// QUANTITY): the product rows as stored, and each dish, its rows summed, as its
// ingredients in grams of that sum; with dishRows also the dish rows themselves, and a
// column DISHROW that is 1 for them and 0 for every other row. Its placeholders are bound
// by bindRangeRows with the same number of analyses.
QString rangeRowsSql(const AnalysisRange &range, bool dishRows, qsizetype analyses = 1);
void bindRangeRows(SqlQuery &query, const QStringList &analysisNumbers, const AnalysisRange &range);
