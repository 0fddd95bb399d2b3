#pragma once
// The nutrition of one portion of a recipe card: 21 components summed over the card's
// products from their composition per 100 g, less each product's waste, then reduced by
// the processing and plate losses of the card's consumer group when that group's box
// "Odliczać" asks for them.
//
// Each product is read only from the table its SourceCode names ("I" institute, "W" own) in
// the card's weight kind, so a product that catalogue lacks is named, never taken from the
// other one; a dish ("P") counts as its ingredients, each in grams of the dish row.

#include "catalogues/UnnamedRows.h"
#include "recipes/RecipeStorage.h"

#include <QString>
#include <array>

class Database;

namespace RecipeNutrition {

constexpr int kComponents = 21;

struct Component {
    const char *column;    // component column of the product and loss tables
    const char *label;     // row caption of the window's grid
    const char *unit;      // unit of the grid, in brackets
};

// The 21 components in the order of the grid rows.
const std::array<Component, kComponents> &components();

// Values per portion, in the order of components(), worked in double as the analyses work
// theirs: summed unrounded, rounded only where shown.
using Values = std::array<double, kComponents>;

struct Result {
    Values values{};
    QString problem; // why nothing was computed (a weight that is not a number); empty on success
    // The rows (and dish ingredients) whose product the catalogue of their code does not
    // hold, and the dish rows whose dish the catalogue does not hold: they add nothing.
    UnnamedRows unnamed;
};

// Computes the card's nutrition per portion. Rows without a name add nothing; a named row
// without its grams, or with grams that are not a number, stops the computation with a
// message naming it; a row whose product or dish its catalogue does not hold is named in
// unnamed.
// Throws DbError.
Result compute(Database &db, const QList<RecipeProductRow> &rows, bool marketWeights, RecipeConsumer consumer);

// A value as the grid and the printout show it: two decimals with a decimal comma, rounded
// half up as the analyses round theirs (Numbers::formatRounded).
QString format(double value);

} // namespace RecipeNutrition
