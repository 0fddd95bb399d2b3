/*
 * Creates the dish list, the dish editor and the ingredient picker under one parent, and deletes
 * them in the reverse order.
 */
#include "catalogues/DishWindows.h"

#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/IngredientPickerDialog.h"

namespace DishWindows {

void createAll(QWidget *parent)
{
    dishesDialog = new DishesDialog(parent);
    dishEditorDialog = new DishEditorDialog(parent);
    ingredientPickerDialog = new IngredientPickerDialog(parent);
}

void destroyAll()
{
    delete ingredientPickerDialog.data();
    delete dishEditorDialog.data();
    delete dishesDialog.data();
}

} // namespace DishWindows
