/*
 * Creates the three dish windows into their global guarded pointers, wiring list to editor and
 * editor to picker, and destroyAll() deletes them again in reverse order.
 */
#include "DishWindows.h"

#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/ProductPickerDialog.h"
#include "app/StartupWindows.h"

namespace DishWindows {

void createAll(Database &database, QWidget *parent)
{
    dishesDialog = new DishesDialog(database, parent);
    dishEditorDialog = new DishEditorDialog(database, parent);
    dishesDialog->setDishEditor(dishEditorDialog);
    ingredientPickerDialog = new ProductPickerDialog(database, ProductPickerDialog::Use::DishIngredients, parent);
    dishEditorDialog->setIngredientPicker(ingredientPickerDialog);
}

void destroyAll()
{
    // Deleting a null pointer does nothing, so a window already gone is skipped.
    delete ingredientPickerDialog.data();
    delete dishEditorDialog.data();
    delete dishesDialog.data();
}

} // namespace DishWindows
