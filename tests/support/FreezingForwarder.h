#pragma once
// A forwarder on the loopback address in front of a server's port, as a firewall or a
// port forwarder stands between a workstation and its server: it passes every connection
// through, until freeze() stops the connections open at that moment (they stay open and
// pass nothing more, either way) while new ones still pass. It runs in a thread of its own.

#include <QString>

#include "LoopbackListener.h"

class FreezingForwarder {
public:
    explicit FreezingForwarder(quint16 serverPort);
    ~FreezingForwarder();
    FreezingForwarder(const FreezingForwarder &) = delete;
    FreezingForwarder &operator=(const FreezingForwarder &) = delete;

    quint16 port() const { return m_service.port(); }
    // A database name through the forwarder.
    QString databaseName(const QString &path) const;
    // Stops the connections open now; later ones pass.
    void freeze();
    // Closes the frozen connections (a test that would otherwise wait for ever).
    void closeFrozen();

private:
    void serve();

    quint16 m_serverPort;
    LoopbackService m_service;
};
