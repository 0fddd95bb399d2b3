#pragma once
// The program's start-up: the data module and the main window first, then the splash window
// while every global window is created in the program's fixed order, then the commands of
// the main window are wired. The main window is not shown here; Startup owns it and hands
// it out (mainWindow()) to the program's main() and to tests.

#include <QString>

class Database;
class MainWindow;
class MainDocumentHost;

namespace Startup {

struct Options {
    // A data module already pointed at its database (tests). Null: the program's own,
    // whose database name comes from the INI file beside the program.
    Database *dataModule = nullptr;
    // Where the single-instance lock lives; empty for the usual place.
    QString instanceLockPath;
    bool showSplash = true;
};

// Creates the main window and everything after it, and returns the main window's documents,
// which the main window owns. Throws what a creation throws.
MainDocumentHost &start(const Options &options = Options());
// The main window start() created; null before it and once finish() has run.
MainWindow *mainWindow();
// Destroys what start() created: the windows with the main window, then the data modules.
void finish();

} // namespace Startup
