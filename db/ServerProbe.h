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
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QSqlDatabase;

namespace ServerProbe {

struct Server {
    QString host;
    quint16 port = 3050;
    QString file; // the database's path on the server
};

// The server part of a database name ("host:", "host/port:", "[v6 address]:",
// "inet://host:port/"); false for a file opened through the embedded engine and for
// forms the check leaves to the client library (a service name instead of a port).
bool serverOf(const QString &databaseName, Server *server);
// True when the name has no server part at all: a file opened through the embedded engine.
bool isEmbedded(const QString &databaseName);

// How long a server may take to answer a connection request, and the client library to
// attach: 10 s, or the milliseconds in ZODA_SERVER_TIMEOUT_MS (tests).
int timeoutMs();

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
// under one that outlasts the bound: the call then fails at once. begin() and end() mark
// a call and cost next to nothing, so every statement and fetch may be watched; a thread
// of the watch's own keeps the time, looking a few times a bound while calls are made and
// sleeping while none are. Marks may nest: the outermost pair is the call.
//
// Without a server to ask, a call is cut no sooner than timeoutMs after its begin() and at
// most a twentieth of the bound later, and cut again while it goes on. Given the server,
// a long call is cut only when the server does not answer: while a call is under way the
// watch asks the server for a connection of its own (plain sockets, from its thread), and
// the call is cut once it has outlasted the bound and such a request has gone unanswered
// for the bound. A server that answers is waited for however long its work takes.
//
// The cut is decided and made under the lock that begin() and end() take, so it never
// falls on a call that has ended, on the next one or on an idle connection.
//
// The first call of the window thread after it came back to the event loop shows the wait
// cursor, and the cursor goes when the thread is back there.
class CallWatch {
public:
    CallWatch(int timeoutMs, std::function<void()> cut, const Server *server = nullptr);
    ~CallWatch();
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;

    void begin();
    void end();
    // Whether a call was cut since the watch began.
    bool cut() const { return m_cut.load(); }

private:
    void run();

    const int m_timeoutMs;
    const std::function<void()> m_cutCall;
    // The server's addresses and the connection request to ask it with; none without a server.
    std::vector<std::vector<char>> m_addresses;
    QByteArray m_request;
    std::mutex m_mutex; // begin(), end() and the cut
    std::uint64_t m_calls = 0;
    std::uint64_t m_call = 0; // the call under way, 0 for none
    int m_depth = 0;
    bool m_sleeping = false;
    std::atomic<bool> m_cut{false};
    std::condition_variable m_wakeUp;
    bool m_stopping = false;
    std::thread m_thread;
};

// Marks one call for a watch as long as it lives; a null watch marks nothing.
class WatchedCall {
public:
    explicit WatchedCall(CallWatch *watch) : m_watch(watch)
    {
        if (m_watch)
            m_watch->begin();
    }
    ~WatchedCall()
    {
        if (m_watch)
            m_watch->end();
    }
    WatchedCall(const WatchedCall &) = delete;
    WatchedCall &operator=(const WatchedCall &) = delete;

private:
    CallWatch *m_watch;
};

// Told when a check starts to wait for a server (with the server's name) and when it
// ends (an empty name), so that something is on screen meanwhile. Empty: nothing is told.
void setWaitingNotice(std::function<void(const QString &server)> notice);

} // namespace ServerProbe
