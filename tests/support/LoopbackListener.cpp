/*
 * Opens listening sockets on the loopback address and runs a LoopbackService: a listener, a pipe
 * carrying one-byte commands and a worker thread, which stop() ends by sending 'q' before closing
 * every descriptor.
 */
#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Port 0 lets the system choose; getsockname() reads the bound port back, and *port is written
// only on success.
int listenOnLoopback(quint16 *port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(*port);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(listener);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return listener;
}

void LoopbackService::start(const std::function<void()> &serve, quint16 port)
{
    m_listener = listenOnLoopback(&port);
    // On failure no thread starts and m_port keeps its previous value.
    if (m_listener < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_port = port;
    m_thread = std::thread(serve);
}

void LoopbackService::stop()
{
    // 'q' goes only to a running thread; the descriptors are set to -1 so a second stop() closes
    // nothing more.
    if (m_thread.joinable()) {
        send('q');
        m_thread.join();
    }
    for (int *fd : {&m_listener, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void LoopbackService::send(char command)
{
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &command, 1);
}

QString LoopbackService::databaseName(const QString &path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
}
