#pragma once
// The listening socket of the small servers the tests put in a database server's place.

#include <QtGlobal>

// A TCP socket listening on 127.0.0.1 only, at the port given or, for 0, one the system
// picks (stored in port), or -1 when none could be had.
int listenOnLoopback(quint16 *port);

#include <QString>

#include <functional>
#include <thread>

// Such a socket served by a thread of its own, which a pipe wakes with one-byte commands:
// 'q' asks it to end. The owner calls stop() in its destructor, before the members its
// thread uses are gone.
class LoopbackService {
public:
    LoopbackService() = default;
    ~LoopbackService() { stop(); }
    LoopbackService(const LoopbackService &) = delete;
    LoopbackService &operator=(const LoopbackService &) = delete;

    // Listens (at the port given, or one the system picks) and runs serve on the thread;
    // nothing runs when no socket or pipe could be had (port() is then 0).
    void start(const std::function<void()> &serve, quint16 port = 0);
    // Ends the thread and closes the socket and the pipe.
    void stop();
    // Wakes the thread with command.
    void send(char command);

    quint16 port() const { return m_port; }
    int listener() const { return m_listener; }
    // What the thread polls for commands.
    int commands() const { return m_wake[0]; }
    // A database name through the socket: "127.0.0.1/<port>:<path>".
    QString databaseName(const QString &path) const;

private:
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    quint16 m_port = 0;
    std::thread m_thread;
};
