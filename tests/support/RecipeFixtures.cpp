/*
 * Turns a recipe card into the text its reopening gives: shortest decimals for portion weight,
 * portions and time, three fixed decimals for product weights.
 */
#include "RecipeFixtures.h"

#include "db/Numbers.h"

RecipeCard reopenedRecipeCard(RecipeCard card)
{
    auto shortest = [](const QString &text) { return Numbers::formatShortest(*Numbers::parseDecimal(text)); };
    card.portionWeight = shortest(card.portionWeight);
    card.portions = shortest(card.portions);
    card.time = shortest(card.time);
    for (RecipeProductRow &row : card.products)
        row.weight = Numbers::formatDecimal(*Numbers::parseDecimal(row.weight), 'f', 3);
    return card;
}
