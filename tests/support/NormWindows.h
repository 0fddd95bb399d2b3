#pragma once
// The global windows of the norm subsystem.

class Database;
class QWidget;

namespace NormWindows {

// Creates the catalogue normCatalogueDialog and then the editor normEditorDialog, their order
// at start-up, and gives the catalogue its editor.
void createGlobalWindows(Database &database, QWidget *parent = nullptr);
// Destroys both (tests; in the program their parent does).
void destroyGlobalWindows();

} // namespace NormWindows
