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
