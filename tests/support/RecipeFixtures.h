#pragma once
// What tests of recipe cards share.

#include "recipes/RecipeStorage.h"

// The card as the open gives it back: numbers as the database gives them, grams with three decimals.
RecipeCard reopenedRecipeCard(RecipeCard card);
