#pragma once
// The whole program started for a window test as its start-up does, on the test's
// database, without the splash window.

class QString;
class TDB;

// Starts the program on db; its single-instance lock lives in lockFolder. End it with Startup::finish().
void startProgram(TDB &db, const QString &lockFolder);
