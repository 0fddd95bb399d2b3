#pragma once
// The global windows of the dish catalogue. The program creates each at its own step of the
// start-up order (dishesDialog 15th, dishEditorDialog 19th, ingredientPickerDialog 22nd,
// app/Startup.cpp); these create and delete them together, for the dish windows' own tests.

class Database;
class QWidget;

namespace DishWindows {

// dishesDialog, dishEditorDialog and ingredientPickerDialog, in start-up order, the list
// given its editor and the editor its picker as at start-up; all work on database.
void createAll(Database &database, QWidget *parent);
// Deletes them; their guarded pointers become null.
void destroyAll();

} // namespace DishWindows
