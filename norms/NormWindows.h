#pragma once
// The global windows of the norm subsystem.

class QWidget;

namespace NormWindows {

// Creates the catalogue normCatalogueDialog and then the editor normEditorDialog, their order
// at start-up.
void createGlobalWindows(QWidget *parent = nullptr);
// Destroys both (tests; in the program their parent does).
void destroyGlobalWindows();

} // namespace NormWindows
