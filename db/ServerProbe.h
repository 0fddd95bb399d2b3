#pragma once
// A database on a Firebird server is asked for first with a connection request of our
// own: the client library waits up to its own connect timeout (three minutes) for a
// server that accepts the connection and answers nothing or only part of an answer, and
// without end for one that stalls after that; the program would hang with it. So the
// request is made here with a deadline, and the client library's attachment that follows
// is cut off when it outlasts the same bound.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sys/types.h>
#include <thread>
#include <vector>

class QSqlDatabase;

namespace ServerProbe {

class AddressLookup;

struct Server {
    QString host;
    quint16 port = 3050;
    QString file; // the database's path on the server
};

// The server part of a database name ("host:", "host/port:", "host/service:", "[v6 address]:",
// "inet://host:port/"); false for a file opened through the embedded engine and for a service
// name this computer does not know. A service is looked up as the client library looks it up
// (the system's list of services; gds_db is 3050 when the list lacks it).
bool serverOf(const QString &databaseName, Server *server);
// True when the name has no server part at all: a file opened through the embedded engine.
bool isEmbedded(const QString &databaseName);

// How long a server may take to answer a connection request, and the client library to
// attach: 10 s, or the milliseconds in ZODA_SERVER_TIMEOUT_MS (tests).
int timeoutMs();
// A bound as the messages tell it: in whole seconds, at least one.
int secondsToTell(int timeoutMs);

// Asks the server for a connection and waits at most timeoutMs for its whole answer
// (the wire protocol's accept or reject), keeping the windows painted meanwhile (input
// waits); a terminating signal is handled meanwhile. A refused or broken connection
// counts as an answer: the client library then says what is wrong. Empty when the server
// answered, the name names no server or the program is ending, else the Polish message.
QString check(const QString &databaseName, int timeoutMs);

// Opens db, whose database name, user and password are set. For a database on a server
// the server is checked first; then the client library's attachment may take at most
// timeoutMs, after which its connection to the server is cut and the open fails. Empty
// when db opened or the client library refused it (db.lastError() says why), else the
// Polish message for a server that does not answer.
QString open(QSqlDatabase &db, int timeoutMs);

// Keeps the time of calls that wait on a server and cuts the client library's connection
// under one that outlasts the bound: the call then fails at once. Every call is made through
// runCall(), which costs next to nothing, so every statement and fetch may be watched; a
// thread of the watch's own keeps the time, looking a few times a bound while calls are made
// and sleeping while none are. Calls may nest: the outermost is the call.
//
// Without a server to ask, a call is cut no sooner than timeoutMs after it began and at most
// a twentieth of the bound later, and cut again while it goes on. Given the server, a long
// call is cut only when the server does not answer: while a call is under way the watch asks
// the server for a connection of its own (plain sockets, from its thread), and the call is
// cut once it has outlasted the bound and such a request has gone unanswered for the bound.
// A server that answers is waited for however long its work takes. Only a whole answer of the
// wire protocol is the server's: a connection refused, or accepted and closed, is none. The
// server's name is looked up in a thread of its own, never by the caller; while it is not
// found the server counts as silent.
//
// A cut (the bound's or the user's) is decided and made under the lock that a call's start
// and end take, so it never falls on a call that has ended (the thread that made it ends it
// as soon as it returns), on the next one or on an idle connection.
//
// The first call of the window thread after it came back to the event loop shows the wait
// cursor, and the cursor goes when the thread is back there.
//
// The user may end any wait: a call made on the window thread while a break offer is set
// (setBreakOffer) runs in a thread of the watch's own while the window thread waits for it.
// Once it has lasted the bound the offer is shown (a small window with "Przerwij"), and
// breaking off cuts the call as a silent server's is cut.
class CallWatch {
public:
    CallWatch(int timeoutMs, std::function<void()> cut, const Server *server = nullptr);
    ~CallWatch();
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;

    // Runs call as one call of the watch, with the offer to break it off as above; within
    // another call, off the window thread or without an offer it runs where it is.
    void runCall(const std::function<void()> &call);
    // Whether a call was cut since the watch began.
    bool cut() const { return m_cut.load(); }
    // Whether the user broke a call off since the watch began.
    bool brokenOff() const { return m_brokenOff.load(); }
    // Cuts the connection at once, a call under way or none: one the program will not wait on
    // again (a wait on the same server was cut, or the program ends).
    void cutNow();

private:
    friend class BrokenOffCall;
    friend class ConnectionsWatch;
    // Mark a call's start (its number) and end.
    std::uint64_t begin();
    void end();
    void runHere(const std::function<void()> &call);
    void run();
    void work();
    // Cuts the call numbered so when it is still under way.
    void breakOff(std::uint64_t call);

    const int m_timeoutMs;
    const std::function<void()> m_cutCall;
    // The server's addresses and the connection request to ask it with; none without a server.
    std::unique_ptr<AddressLookup> m_lookup;
    QByteArray m_request;
    std::mutex m_mutex; // a call's start and end, and the cut
    std::uint64_t m_calls = 0;
    std::uint64_t m_call = 0; // the call under way, 0 for none
    int m_depth = 0;
    bool m_sleeping = false;
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_brokenOff{false};
    std::condition_variable m_wakeUp;
    bool m_stopping = false;
    std::thread m_thread;

    // The thread that runs the window thread's calls (started with the first), and its call.
    // Taken before m_mutex where both are.
    std::mutex m_workMutex;
    std::condition_variable m_workChanged;
    const std::function<void()> *m_work = nullptr;
    bool m_working = false; // from handing the call over until the window thread has its end
    bool m_workDone = false; // the call has returned and ended as a call of the watch
    bool m_workerStopping = false;
    std::exception_ptr m_workFailure;
    std::thread m_worker;
};

// A call of the window thread that has lasted the bound, as the offer to break it off sees it.
class WaitingCall {
public:
    virtual ~WaitingCall() = default;
    // Whether the call has ended (done, failed or cut).
    virtual bool ended() const = 0;
    // Cuts the call as a silent server's is cut while it is still under way: it fails at once,
    // and nothing it began is kept. Nothing once it has returned.
    virtual void breakOff() = 0;
};

// Shows the offer to break a call off (a window with "Przerwij") and returns once the call has
// ended. Empty: calls are not offered to be broken off and run on the window thread.
void setBreakOffer(std::function<void(WaitingCall &call)> offer);

// Called in the thread that looks a server's name up, before it does (tests make the
// name server slow). Empty: nothing is called.
void setNameLookupHook(std::function<void(const QString &host)> hook);

// Watches a call in which the client library makes connections of its own to a server (an
// attachment, a service's): once the call has outlasted the bound, every connection to the
// server's port opened since the watch began is cut, and the call fails at once. Given the
// server, it is cut only while the server does not answer, as CallWatch does.
//
// Or its calls are made one by one through runCall(): on the window thread, while a break
// offer is set, each runs as CallWatch::runCall runs it, and breaking one off cuts those
// connections as outlasting the bound does.
class ConnectionsWatch {
public:
    enum class Calls {
        One,      // the watch's whole life is the call
        OneByOne, // each call is made through runCall()
    };

    // Begins the call, when there is one.
    ConnectionsWatch(quint16 port, int timeoutMs, const Server *server = nullptr, Calls calls = Calls::One);
    ~ConnectionsWatch();
    ConnectionsWatch(const ConnectionsWatch &) = delete;
    ConnectionsWatch &operator=(const ConnectionsWatch &) = delete;

    // Makes call as one call of the watch (in place within the one call).
    void runCall(const std::function<void()> &call) { m_watch.runCall(call); }
    // Ends the watch; true when a call had to be cut or was broken off.
    bool finish();
    // Whether the user broke a call off.
    bool brokenOff() const { return m_watch.brokenOff(); }

private:
    void cutNewConnections();

    quint16 m_port;
    std::set<ino_t> m_before; // the sockets open before the call, by their inode
    CallWatch m_watch;
    bool m_inCall = false; // the one call under way
};

// Told when a check starts to wait for a server (with the server's name) and when it
// ends (an empty name), so that something is on screen meanwhile. Empty: nothing is told.
void setWaitingNotice(std::function<void(const QString &server)> notice);

// Keeps the waiting notice told for a server for as long as it lives (a connection's whole
// sign-in), the checks made meanwhile included; the outermost on a thread tells it.
class WaitingNoticeShown {
public:
    explicit WaitingNoticeShown(const QString &server);
    ~WaitingNoticeShown();
    WaitingNoticeShown(const WaitingNoticeShown &) = delete;
    WaitingNoticeShown &operator=(const WaitingNoticeShown &) = delete;
};

} // namespace ServerProbe
