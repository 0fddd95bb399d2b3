#pragma once
// The global windows of the norm subsystem.

class QWidget;

namespace NormWindows {

// Creates the catalogue Normy and then the editor AddNormN (their order at start-up),
// and lets a save in the editor refresh the catalogue's list.
void createGlobalWindows(QWidget *parent = nullptr);
// Destroys both (program end, tests).
void destroyGlobalWindows();

} // namespace NormWindows
