#pragma once
// A database server that stalls: it listens on the loopback address, takes every
// connection and answers each one's first request with the bytes given (none, part of an
// answer, or a whole one; the later connections' may differ from the first's), then says
// nothing more and keeps the connection open. It runs in a thread of its own, so it
// answers while the test waits in the client library.

#include <QByteArray>
#include <QString>

#include <atomic>
#include "LoopbackListener.h"

class StallingServer {
public:
    explicit StallingServer(const QByteArray &answer = QByteArray());
    StallingServer(const QByteArray &firstAnswer, const QByteArray &laterAnswer);
    ~StallingServer();
    StallingServer(const StallingServer &) = delete;
    StallingServer &operator=(const StallingServer &) = delete;

    quint16 port() const { return m_service.port(); }
    // A database name on this server.
    QString databaseName(const QString &file = QStringLiteral("/srv/zoda/ZODA.GDB")) const;
    // Connections taken so far.
    int connections() const { return m_connections; }
    // Whether a client sent more after its first answer (the client library's attachment).
    bool askedAgain() const { return m_askedAgain; }

    // The wire protocol's whole accept of a connection request (protocol 13, generic).
    static QByteArray accept();
    // Given as an answer: the connection is closed instead (a forwarder whose far side is gone).
    static QByteArray hangUp();

private:
    void serve();

    QByteArray m_firstAnswer;
    QByteArray m_laterAnswer;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_askedAgain{false};
    LoopbackService m_service;
};
