#pragma once
// The whole program started for a window test as its start-up does, on the test's
// database, without the splash window.

#include "TestSupport.h"

class QString;
class Database;
class MainWindow;

// Starts the program on db; its single-instance lock lives in lockFolder. End it with Startup::finish().
void startProgram(Database &db, const QString &lockFolder);

// The main window of the program started (Startup::mainWindow()); null when none runs.
MainWindow *mainWindow();

// A program started on a pristine database, with its message boxes recorded; ended, and
// its database dropped, when the fixture goes.
class RunningProgram {
public:
    explicit RunningProgram(const QString &lockFolder);
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    TestDatabase &database() { return m_database; }
    MessageRecorder &messages() { return m_messages; }

private:
    TestDatabase m_database;
    MessageRecorder m_messages;
};
