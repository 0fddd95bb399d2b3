#pragma once
// How the program ends on every way out: a normal close, a terminating signal (SIGTERM,
// SIGINT, SIGHUP) and exit() called from inside Qt (a lost display). The Firebird client
// library has exit handlers and signal handlers of its own: left alone, it shuts its
// engine down on a signal while the program runs on with dead handles, and at exit it
// shuts down before Qt's connection is detached, which then crashes. So the program
// takes the signals itself and ends its transactions and connections before the client
// library's exit handlers run.

#include <functional>

namespace ProgramEnd {

// Ignores SIGPIPE, so that a write to a display or a server that is gone fails instead of
// killing the program (a lost display then ends it with its own error status). Blocks
// SIGTERM, SIGINT and SIGHUP in every thread and has one thread of its own wait for them,
// so the client library's handlers never see them. Call first in main, before any other
// thread exists. That thread also makes sure a signal ends the program within seconds: at
// once until catchSignals() is called (the program holds nothing yet that its ending must
// close, and nothing would take the signal) and while the main thread waits in a call that
// cannot be interrupted (see BlockingCall), else when the main thread has not ended the
// program after a few seconds.
void takeSignals();

// Marks, for its lifetime, a call of the main thread that may wait long and does not
// return for a signal (the client library's attachment). A signal meanwhile ends the
// process at once: nothing is written while the program waits for a connection.
class BlockingCall {
public:
    BlockingCall();
    ~BlockingCall();
    BlockingCall(const BlockingCall &) = delete;
    BlockingCall &operator=(const BlockingCall &) = delete;
};
// Routes those signals to handler, called in the main thread's event loop with the
// signal's number, from now on. Needs the application object.
void catchSignals(std::function<void(int signal)> handler);

// What the program does last before its connections close (releasing the instance lock).
void setLastStep(std::function<void()> step);

// Puts the program's ending in front of every exit handler registered so far (the client
// library's, Qt's, the program's own objects'): exit() called from inside Qt (its display
// gone) then runs the ending and ends the process before anything is torn down under the
// live windows. Called once the windows and data modules exist, before the first window
// waits for the user, whether or not the program ever attaches to its database.
void endFirstAtExit();

// Called after every attachment: the client library sets exit handlers of its own while it
// attaches, so the program's ending is put in front of them (endFirstAtExit).
void afterAttach();

// The ending itself: the last step, then every data module's transaction rolled back and
// its connection closed and removed; a call still under way (the ending runs from the event
// loop of its wait) is cut, and its connection closed once it has returned
// (Database::closeAll). Runs once; later calls do nothing.
void run();
bool hasRun();

} // namespace ProgramEnd
