#pragma once
// Runs Firebird's backup tool gbak as a separate process: a program and an argument
// list, never a shell. While it works the event loop runs, and a watcher (the windows'
// progress dialog, GbakProgressDialog) keeps the interface painting and lets the user stop
// the tool. Credentials for a server reach gbak only
// through ISC_USER / ISC_PASSWORD in its environment, never on its command line.
//
// gbak counts as successful only when it has ended by itself with success. It gets no
// input and no terminal to ask on: where it would ask for another volume (a full disk, a
// truncated backup) it fails at once. It ends with the program: when the program ends
// while gbak works (a signal), the tool is stopped, and if the program dies outright the
// system stops it.

#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

struct GbakResult {
    bool started = false;     // false: no tool found, or it could not be started
    bool finished = false;    // the tool ended by itself and its exit code is its own
    bool stopped = false;     // the user stopped it
    bool interrupted = false; // the program is ending: the wait was cut short and the tool stopped
    bool crashed = false;
    bool volumeEnded = false; // gbak reached the end of a backup file it could not go on
                              // with (a full disk while writing, a truncated file while reading)
    int exitCode = -1;
    QString output;           // what the tool wrote, both channels in order
    QString startError;       // why it did not start

    bool succeeded() const { return started && finished && !stopped && !interrupted && !crashed && exitCode == 0; }
    // A Polish description of the failure, with the tool's own text; empty on success.
    QString failureText() const;
};

class GbakRunner {
public:
    // gbak from the program's own folder, else from PATH; empty when there is none.
    static QString program();
    // Runs this program instead of searching (tests); empty restores the search.
    static void setProgram(const QString &path);

    // Shows that the tool works while it does.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // The tool runs, doing what label says; stop() ends it as stopped by the user.
        virtual void started(const QString &label, std::function<void()> stop) = 0;
        // The tool has ended, or is being ended: stop may no longer be called.
        virtual void ended() = 0;
    };

    // Runs gbak with arguments until it ends, told to the watcher (none: nothing is shown).
    // Non-empty credentials go into gbak's environment only; the program's own ISC_USER /
    // ISC_PASSWORD do not reach it.
    static GbakResult run(const QStringList &arguments, const QString &label, Watcher *watcher = nullptr,
                          const ServerCredentials &credentials = {});
};
