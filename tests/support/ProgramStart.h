#pragma once
// The whole program started for a window test as its start-up does, on the test's
// database, without the splash window.

#include "TestSupport.h"

class QString;
class Database;
class MainWindow;
class MainDocumentHost;

// Starts the program on db; its single-instance lock lives in lockFolder. End it with
// Startup::finish(). The main window's documents.
MainDocumentHost &startProgram(Database &db, const QString &lockFolder);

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
    // The main window's documents and their commands.
    MainDocumentHost &documents() { return *m_documents; }

private:
    TestDatabase m_database;
    MessageRecorder m_messages;
    MainDocumentHost *m_documents = nullptr;
};
