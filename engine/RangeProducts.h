#pragma once
// The products of an analysed range as composition rows, shared by the analyses with and
// without norms: the stored product rows of the range and every dish row expanded into its
// ingredients, each with its grams and its component values per 100 g from the product
// table of its base (institute or own) in the chosen weights. Set-based: the number of
// statements does not grow with the menu.

#include "analysis/AnalysisRange.h"
#include "catalogues/ProductStorage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class SqlQuery;
class TDB;

struct RangeProductsRequest {
    QString analysisNumber; // compared with ANPROD.AN_NO as it stands
    AnalysisRange range;
    WeightKind weights = WeightKind::Market;
    // Components carried into PRODUCTSTEMP; the waste (1) and the energy in kcal (3) are
    // always carried.
    QList<int> components;
    // Columns that the waste share corrects lose that share (rows with more than 0.5 %
    // waste). Off: the values as the tables hold them.
    bool wasteCorrection = false;
    // The energy of a dish row counts its ingredients' kcal after their waste share.
    bool dishEnergyAfterWaste = false;
    // Also name the products of the range that the chosen tables do not hold.
    bool findMissing = false;
    // Also name the range's allergens (sumRangeProducts only).
    bool findAllergens = false;
};

struct RangeProductsResult {
    int statementCount = 0;
    QStringList missingProducts; // trimmed names, each once, in name order (findMissing only)
};

// Empties and refills, in the shared transaction (nothing is committed):
//   ANPRODTEMP1  the range's ANPROD rows as stored; SK3 of a dish row is the energy in kcal
//                of its quantity, summed from its ingredients (0 for a dish without any);
//   ANPRODTEMP2  the dish rows of ANPRODTEMP1;
//   ANPRODTEMP   the ingredients of every dish row in grams of that row (ILE: the row's grams);
//   PRODUCTSTEMP one row per product row and per ingredient that the table of its base holds:
//                NAZ_PROD, the carried components, QUANTITY in grams, DAY_NO, POS.
// Throws DbError when a statement fails.
RangeProductsResult fillRangeProducts(TDB &db, const RangeProductsRequest &request);

// The products and dishes of the last filled range that the market tables flag as
// allergens: by name in the institute table, and an own product also by its own row.
// Trimmed, each once, in name order. Throws DbError.
QStringList rangeAllergens(TDB &db);
// "name, name, " as the allergen memos show the names.
QString allergenListText(const QStringList &names);

// One product of the range that the table of its base holds: the grams of its product
// rows and dish ingredients over the range summed, and its composition read once.
struct RangeProductSum {
    QString product; // as the product table names it
    QChar base;      // 'I' institute, 'W' own
    double grams = 0;
    // Per 100 g, one per component of the request in its order; a component the waste
    // share corrects is corrected as in PRODUCTSTEMP; an empty value counts as 0.
    std::vector<double> values;
};

struct RangeSums {
    std::vector<RangeProductSum> products; // by name, then base
    double grams = 0;                      // of every product above
    std::vector<double> totals;            // per component of the request: value times grams over 100
    QStringList missingProducts;           // as fillRangeProducts names them (findMissing only)
    QStringList allergens;                 // as rangeAllergens names them (findAllergens only)
    int statementCount = 0;

    bool empty() const { return products.empty(); }
};

// The same figures as summing PRODUCTSTEMP after fillRangeProducts, read straight from
// the stored rows with one statement and no scratch table: the range's rows grouped by
// product and base in SQL, each product's composition read once. The allergens and the
// products the tables lack come from the same statement; asked both at once, the missing
// products take a second one. Throws DbError.
RangeSums sumRangeProducts(TDB &db, const RangeProductsRequest &request);

// The own products of the range whose row in the own table of the request's weights
// holds no value (every component empty or 0), which the analysis thus counts as nothing
// at all: an own product entered with its market values only has such an edible row.
// Trimmed, each once, in name order. One statement. Throws DbError.
QStringList ownProductsWithoutValues(TDB &db, const RangeProductsRequest &request);

// The range's rows of an analysis as a derived table (PRODUCT, ZRODLO, QUANTITY): the
// product rows as stored, and each dish, its rows summed, as its ingredients in grams of
// that sum; with dishRows also the dish rows themselves. Its placeholders are bound by
// bindRangeRows.
QString rangeRowsSql(const AnalysisRange &range, bool dishRows);
void bindRangeRows(SqlQuery &query, const QString &analysisNumber, const AnalysisRange &range);
