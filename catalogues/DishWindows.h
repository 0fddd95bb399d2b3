#pragma once
// The global windows of the dish catalogue. The program creates each at its own step of the
// start-up order (dishesDialog 15th, dishEditorDialog 19th, ingredientPickerDialog 22nd,
// app/Startup.cpp); these create and delete them together, for the dish windows' own tests.

class Database;
class QWidget;

namespace DishWindows {

// dishesDialog, dishEditorDialog and ingredientPickerDialog, in start-up order, the list
// given its editor as at start-up.
void createAll(Database &database, QWidget *parent);
// Deletes them; their guarded pointers become null.
void destroyAll();

} // namespace DishWindows
