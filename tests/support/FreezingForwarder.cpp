/*
 * Relays loopback TCP connections to a server port on one worker thread and stops them on command.
 * The public methods write a one-byte command to the service's wake pipe ('f' freeze, 'c' close
 * frozen, 'd' drop clients, 't' arm the trip, 'q' from stop), and serve() acts on it between
 * polls; freezeOn() instead hands its text over under m_mutex. serve() alone owns the sockets and
 * their bookkeeping. LastResort's own thread sends 'c' when its time runs out, unless it is
 * destroyed first.
 */
#include "FreezingForwarder.h"

#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

FreezingForwarder::FreezingForwarder(quint16 serverPort, quint16 listenPort) : m_serverPort(serverPort)
{
    m_service.start([this] { serve(); }, listenPort);
}

FreezingForwarder::~FreezingForwarder()
{
    m_service.stop();
}

QString FreezingForwarder::databaseName(const QString &path) const
{
    return m_service.databaseName(path);
}

void FreezingForwarder::freeze()
{
    m_service.send('f');
}

void FreezingForwarder::freezeOn(const QByteArray &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_freezeOn = text;
}

void FreezingForwarder::closeFrozen()
{
    m_service.send('c');
}

void FreezingForwarder::dropFrozenClients()
{
    m_service.send('d');
}

void FreezingForwarder::trip(qint64 bytes, bool close)
{
    // The byte count and mode are stored before 't' is sent, so serve() reads the new values when
    // it handles the command.
    m_tripBytes = bytes;
    m_tripCloses = close;
    m_service.send('t');
}

void FreezingForwarder::serve()
{
    std::map<int, int> peers; // each end of a pair -> the other end
    std::set<int> frozen;
    std::set<int> clients; // the clients' ends
    // Once armed (freezeAfter, closeAfter): what the server has sent each connection opened
    // since, by the server's end.
    bool armed = false;
    qint64 tripBytes = 0;
    bool tripCloses = false;
    std::map<int, qint64> sent;
    // Closes both ends of a pair and forgets them everywhere; the peer is looked up before
    // anything is erased.
    const auto closePair = [&](int fd) {
        const int peer = peers.count(fd) ? peers[fd] : -1;
        for (int end : {fd, peer}) {
            if (end < 0)
                continue;
            ::close(end);
            peers.erase(end);
            frozen.erase(end);
            clients.erase(end);
            sent.erase(end);
        }
    };
    for (;;) {
        // Rebuilt each round: index 0 the command pipe, 1 the listener, then every end not frozen,
        // so a frozen end's data stays unread in its socket.
        std::vector<pollfd> watched{{m_service.commands(), POLLIN, 0}, {m_service.listener(), POLLIN, 0}};
        for (const auto &[fd, peer] : peers)
            if (!frozen.count(fd))
                watched.push_back({fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents) {
            char command = 0;
            if (::read(m_service.commands(), &command, 1) != 1 || command == 'q')
                break;
            if (command == 'f') {
                for (const auto &[fd, peer] : peers)
                    frozen.insert(fd);
            } else if (command == 't') {
                armed = true;
                tripBytes = m_tripBytes;
                tripCloses = m_tripCloses;
            } else if (command == 'd') {
                for (auto it = frozen.begin(); it != frozen.end();) {
                    if (clients.count(*it)) {
                        ::close(*it);
                        peers.erase(*it);
                        clients.erase(*it);
                        it = frozen.erase(it);
                    } else {
                        ++it;
                    }
                }
            } else {
                // Any other command, 'c' from closeFrozen(), closes every frozen end.
                for (int fd : frozen) {
                    ::close(fd);
                    peers.erase(fd);
                    clients.erase(fd);
                    sent.erase(fd);
                }
                frozen.clear();
            }
            // New connections and data that were also ready are reported again by the next poll.
            continue;
        }
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(m_service.listener(), nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(m_serverPort);
            if (server >= 0 && ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
                peers[client] = server;
                peers[server] = client;
                clients.insert(client);
                // Only connections opened after arming count toward the trip, by their server end,
                // so the count is what the server sent.
                if (armed)
                    sent[server] = 0;
            } else {
                // When the server cannot be reached, the accepted client is closed at once, so the
                // client sees its connection end.
                for (int fd : {client, server})
                    if (fd >= 0)
                        ::close(fd);
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            const int fd = watched[i].fd;
            // The watched list was built before this pass, so an end closed or frozen earlier in
            // the same pass is skipped.
            if (!peers.count(fd) || frozen.count(fd))
                continue;
            const int peer = peers[fd];
            char buffer[16384];
            const ssize_t read = ::recv(fd, buffer, sizeof buffer, 0);
            if (read > 0 && clients.count(fd)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Only client data is searched, within the chunk one recv() returned; a match
                // freezes both ends and drops the chunk unforwarded, and clearing the text limits
                // this to the first such connection.
                if (!m_freezeOn.isEmpty() && QByteArray::fromRawData(buffer, read).contains(m_freezeOn)) {
                    m_freezeOn.clear();
                    frozen.insert(fd);
                    frozen.insert(peer);
                    continue;
                }
            }
            // End of stream, an error or a short send closes the pair; MSG_NOSIGNAL turns a closed
            // peer into an error return instead of SIGPIPE.
            if (read <= 0 || ::send(peer, buffer, size_t(read), MSG_NOSIGNAL) != read) {
                closePair(fd);
                continue;
            }
            // The chunk that crosses the limit is forwarded first: with freezeAfter(1000), chunks
            // of 600 and 600 both pass, the count reaches 1200 and the pair then freezes. Erasing
            // the count makes each connection trip once.
            if (sent.count(fd) && (sent[fd] += read) > tripBytes) {
                sent.erase(fd);
                if (tripCloses) {
                    closePair(fd);
                } else {
                    frozen.insert(fd);
                    frozen.insert(peer);
                }
            }
        }
    }
    for (const auto &[fd, peer] : peers)
        ::close(fd);
}

LastResort::LastResort(FreezingForwarder &forwarder, int afterMs)
    : m_thread([this, &forwarder, afterMs] {
          std::unique_lock<std::mutex> lock(m_mutex);
          // With the predicate, wait_for returns false only when the time ran out with m_ended
          // still false.
          if (!m_over.wait_for(lock, std::chrono::milliseconds(afterMs), [this] { return m_ended; }))
              forwarder.closeFrozen();
      })
{
}

LastResort::~LastResort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_over.notify_all();
    m_thread.join();
}
