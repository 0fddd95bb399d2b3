/*
 * Runs a fake database server on a loopback service thread that answers only the first request on
 * each connection, then stays silent. The constructors hand serve() to the service, which runs it
 * until stop(). serve() polls the command descriptor, the listener and every client. It counts
 * connections and repeat requests in atomics that the test thread reads.
 */
#include "StallingServer.h"

#include "LoopbackListener.h"

#include <QtEndian>

#include <arpa/inet.h>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

StallingServer::StallingServer(const QByteArray &answer) : StallingServer(answer, answer) {}

StallingServer::StallingServer(const QByteArray &firstAnswer, const QByteArray &laterAnswer)
    : m_firstAnswer(firstAnswer), m_laterAnswer(laterAnswer)
{
    m_service.start([this] { serve(); });
}

StallingServer::~StallingServer()
{
    m_service.stop();
}

QString StallingServer::databaseName(const QString &file) const
{
    return m_service.databaseName(file);
}

QByteArray StallingServer::accept()
{
    QByteArray packet;
    // Four 32-bit words in big-endian order, 16 bytes in all.
    for (quint32 number : {quint32(3), quint32(0x8000 | 13), quint32(1), quint32(5)}) {
        char bytes[4];
        qToBigEndian(number, bytes);
        packet.append(bytes, 4);
    }
    return packet;
}

QByteArray StallingServer::hangUp()
{
    return QByteArray("\0hang up\0", 9);
}

void StallingServer::serve()
{
    // answered turns true on a connection's first request; later data on it then only sets
    // m_askedAgain.
    std::map<int, bool> clients; // connection -> answered
    int answeredCount = 0;
    for (;;) {
        std::vector<pollfd> watched{{m_service.commands(), POLLIN, 0}, {m_service.listener(), POLLIN, 0}};
        for (const auto &[fd, answered] : clients)
            watched.push_back({fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // Any event on the command descriptor ends serving; the clients still open are closed
        // after the loop.
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(m_service.listener(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                clients[client] = false;
                ++m_connections;
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            const int fd = watched[i].fd;
            char buffer[4096];
            const ssize_t read = ::recv(fd, buffer, sizeof buffer, 0);
            if (read <= 0) {
                ::close(fd);
                clients.erase(fd);
                continue;
            }
            if (clients[fd]) {
                m_askedAgain = true;
                continue;
            }
            clients[fd] = true;
            // answeredCount spans all connections, so only the very first request gets
            // m_firstAnswer; a second connection's first request, for example, gets m_laterAnswer.
            const QByteArray &answer = answeredCount++ == 0 ? m_firstAnswer : m_laterAnswer;
            if (answer == hangUp()) {
                ::close(fd);
                clients.erase(fd);
                continue;
            }
            // An empty answer sends nothing, leaving the client waiting on a connection that stays
            // open.
            if (!answer.isEmpty())
                [[maybe_unused]] const ssize_t sent = ::send(fd, answer.constData(), answer.size(), MSG_NOSIGNAL);
        }
    }
    for (const auto &[fd, answered] : clients)
        ::close(fd);
}
