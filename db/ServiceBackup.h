#pragma once
// A backup of a database made by its engine's own service manager: a server's, which writes
// the backup file on the server, or this process's embedded engine for a file of this
// computer, which reads the database beside the connections it has open. No tool is
// started: the user and password go to the service manager in its attachment, never on a
// command line. The backup counts as made only when the service ended without an error.

#include <QString>

#include <functional>

namespace ServiceBackup {

// The service manager that serves a database name: "host/port:service_mgr" for a server,
// "service_mgr" (the embedded engine) for a file of this computer.
QString serviceManagerFor(const QString &databaseName);

// Why a backup on a server was cut under one of its calls.
enum class Cut {
    None,
    ServerSilent, // the call outlasted the bound while the server did not answer
    BrokenOff,    // the user broke the wait off ("Przerwij")
};

// Backs databasePath (the path as the engine sees it) up into backupPath, through
// serviceManager, as user. whileWorking is called between the service's reports (to keep
// windows painted), on the calling thread. Empty when the backup is whole, else the engine's
// text of the failure. On a server each call of the service is bounded as a statement is
// (ServerProbe): one that outlasts the bound while the server does not answer is cut, and on
// the window thread one that has lasted the bound may be broken off by the user, as every
// server call of the program may (ServerProbe::CallWatch::runCall); the backup then fails
// with a Polish text saying so, and cut (when given) says why.
QString run(const QString &serviceManager, const QString &user, const QString &password,
            const QString &databasePath, const QString &backupPath,
            const std::function<void()> &whileWorking = {}, Cut *cut = nullptr);

// Sets whether the engine writes each page of databasePath through to the disk at once
// (forced writes) or leaves the writes to the system, through serviceManager, as user.
// Empty when done, else the engine's text of the failure.
QString setForcedWrites(const QString &serviceManager, const QString &user, const QString &password,
                        const QString &databasePath, bool forced);

} // namespace ServiceBackup
