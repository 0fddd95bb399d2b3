#pragma once
// A forwarder on the loopback address in front of a server's port, as a firewall or a
// port forwarder stands between a workstation and its server: it passes every connection
// through, until freeze() stops the connections open at that moment (they stay open and
// pass nothing more, either way) while new ones still pass; or freezeOn() stops the connection
// whose client sends given bytes (a statement's text), before they pass. It runs in a thread
// of its own.

#include <QByteArray>
#include <QString>

#include "LoopbackListener.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class FreezingForwarder {
public:
    // Listens at listenPort, or at a port the system picks for 0 (port() is 0 when it cannot).
    explicit FreezingForwarder(quint16 serverPort, quint16 listenPort = 0);
    ~FreezingForwarder();
    FreezingForwarder(const FreezingForwarder &) = delete;
    FreezingForwarder &operator=(const FreezingForwarder &) = delete;

    quint16 port() const { return m_service.port(); }
    // A database name through the forwarder.
    QString databaseName(const QString &path) const;
    // Stops the connections open now; later ones pass.
    void freeze();
    // Stops the first connection whose client sends bytes that hold text, before they pass
    // (a statement's text: the connection freezes under that statement); the rest pass.
    void freezeOn(const QByteArray &text);
    // Closes the frozen connections (a test that would otherwise wait for ever).
    void closeFrozen();
    // Closes the client's end of the frozen connections and keeps the server's open, as a
    // firewall that forgot them: the client's connection breaks, while the server goes on
    // holding its side (and the attachment on it) as if the client were still there.
    void dropFrozenClients();
    // Each connection opened from now on is frozen (or closed, both ends) once the server has
    // sent more than bytes through it: a connection that stops, or breaks, in the middle of a
    // long answer. Connections that pass fewer bytes (a connection request) go on as before.
    void freezeAfter(qint64 bytes) { trip(bytes, false); }
    void closeAfter(qint64 bytes) { trip(bytes, true); }

private:
    void serve();
    void trip(qint64 bytes, bool close);

    quint16 m_serverPort;
    std::atomic<qint64> m_tripBytes{0};
    std::atomic<bool> m_tripCloses{false};
    std::mutex m_mutex;
    QByteArray m_freezeOn; // for freezeOn(), until a connection sends it
    LoopbackService m_service;
};

// Closes a forwarder's frozen connections after a while, should nothing end the wait
// before, so that a hang fails the test instead of stalling the run.
class LastResort {
public:
    LastResort(FreezingForwarder &forwarder, int afterMs);
    ~LastResort();
    LastResort(const LastResort &) = delete;
    LastResort &operator=(const LastResort &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_ended = false;
    std::thread m_thread;
};
