#include "db/ServerProbe.h"

#include "db/ProgramEnd.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <memory>
#include <optional>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ServerProbe {

namespace {

std::function<void(const QString &)> &waitingNotice()
{
    static std::function<void(const QString &)> notice;
    return notice;
}

// The wire protocol's connection request (all numbers big-endian 32-bit, texts padded
// to four bytes): op_connect for op_attach, connect version 3, generic architecture,
// the file, one protocol offered (13, generic, rpc..lazy send, weight 2), no user data.
void appendNumber(QByteArray &packet, quint32 number)
{
    char bytes[4];
    qToBigEndian(number, bytes);
    packet.append(bytes, 4);
}

void appendText(QByteArray &packet, const QByteArray &text)
{
    appendNumber(packet, quint32(text.size()));
    packet.append(text);
    packet.append(QByteArray((4 - text.size() % 4) % 4, '\0'));
}

QByteArray connectRequest(const QString &file)
{
    constexpr quint32 kOpConnect = 1, kOpAttach = 19, kConnectVersion3 = 3, kArchGeneric = 1;
    constexpr quint32 kProtocol13 = 0x8000 | 13, kTypeRpc = 2, kTypeLazySend = 5;
    QByteArray packet;
    for (quint32 number : {kOpConnect, kOpAttach, kConnectVersion3, kArchGeneric})
        appendNumber(packet, number);
    appendText(packet, file.toUtf8());
    appendNumber(packet, 1);
    appendText(packet, QByteArray());
    for (quint32 number : {kProtocol13, kArchGeneric, kTypeRpc, kTypeLazySend, quint32(2)})
        appendNumber(packet, number);
    return packet;
}

// Reads the server's answer as it arrives; each step is false while its bytes are not all there.
class AnswerReader {
public:
    explicit AnswerReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool number(quint32 *value = nullptr)
    {
        if (m_bytes.size() - m_at < 4)
            return false;
        if (value)
            *value = qFromBigEndian<quint32>(m_bytes.constData() + m_at);
        m_at += 4;
        return true;
    }
    bool numbers(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!number())
                return false;
        return true;
    }
    // A text or opaque block: its length, the bytes, padding to four.
    bool text()
    {
        quint32 length = 0;
        if (!number(&length))
            return false;
        const qint64 padded = (qint64(length) + 3) / 4 * 4;
        if (m_bytes.size() - m_at < padded)
            return false;
        m_at += padded;
        return true;
    }
    // A status vector: pairs of argument kind and value up to the end mark.
    bool statusVector()
    {
        constexpr quint32 kEnd = 0, kString = 2, kCString = 3, kInterpreted = 5, kSqlState = 19;
        for (;;) {
            quint32 kind = 0;
            if (!number(&kind))
                return false;
            if (kind == kEnd)
                return true;
            const bool isText = kind == kString || kind == kCString || kind == kInterpreted || kind == kSqlState;
            if (!(isText ? text() : number()))
                return false;
        }
    }

private:
    const QByteArray &m_bytes;
    qint64 m_at = 0;
};

// What bytes hold of the server's answer to the connection request.
enum class Reply {
    Partial,  // not yet all of it
    Protocol, // a whole answer of the wire protocol
    Foreign,  // something the wire protocol does not know
};

Reply replyOf(const QByteArray &bytes)
{
    constexpr quint32 kOpAccept = 3, kOpReject = 4, kOpResponse = 9, kOpDummy = 71, kOpContAuth = 92,
                      kOpAcceptData = 94, kOpCondAccept = 98;
    AnswerReader reader(bytes);
    quint32 operation = kOpDummy;
    while (operation == kOpDummy)
        if (!reader.number(&operation))
            return Reply::Partial;
    bool whole = true;
    switch (operation) {
    case kOpAccept: // version, architecture, type
        whole = reader.numbers(3);
        break;
    case kOpAcceptData:
    case kOpCondAccept: // and the authentication data, plugin name, authenticated flag, keys
        whole = reader.numbers(3) && reader.text() && reader.text() && reader.number() && reader.text();
        break;
    case kOpReject:
        break;
    case kOpResponse: // object, blob id, data, status vector
        whole = reader.numbers(3) && reader.text() && reader.statusVector();
        break;
    case kOpContAuth: // the authentication data, plugin name, plugin list, keys
        whole = reader.text() && reader.text() && reader.text() && reader.text();
        break;
    default:
        // Another operation of the protocol (their numbers are small) counts as whole.
        return operation < 256 ? Reply::Protocol : Reply::Foreign;
    }
    return whole ? Reply::Protocol : Reply::Partial;
}

QString silentServerMessage(const QString &databaseName, const QString &host, int timeoutMs)
{
    return QStringLiteral("Nie można otworzyć bazy danych „%1”: serwer bazy danych „%2” nie odpowiada (czekano %3 s).\n"
                          "Sprawdź, czy serwer działa i czy plik ustawień programu podaje właściwy serwer.")
        .arg(databaseName, host)
        .arg(secondsToTell(timeoutMs));
}

// The server's addresses, each a sockaddr of its own; none when the name does not resolve.
std::vector<std::vector<char>> addressesOf(const Server &server)
{
    std::vector<std::vector<char>> addresses;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray host = server.host.toUtf8();
    const QByteArray port = QByteArray::number(server.port);
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return addresses;
    for (const addrinfo *address = found; address; address = address->ai_next) {
        const char *bytes = reinterpret_cast<const char *>(address->ai_addr);
        addresses.emplace_back(bytes, bytes + address->ai_addrlen);
    }
    ::freeaddrinfo(found);
    return addresses;
}

std::function<void(const QString &)> &lookupHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

// The server's addresses, looked up in a thread of their own: a name server that does not
// answer keeps nobody waiting, and the server counts as silent meanwhile. The thread is
// left to end on its own when nobody waits for it any more.
class AddressLookup {
public:
    explicit AddressLookup(const Server &server) : m_state(std::make_shared<State>())
    {
        std::thread([state = m_state, server, hook = lookupHook()] {
            if (hook)
                hook(server.host);
            std::vector<std::vector<char>> found = addressesOf(server);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->addresses = std::move(found);
            state->done = true;
        }).detach();
    }

    // The addresses once looked up (none when the name does not resolve); null meanwhile.
    const std::vector<std::vector<char>> *addresses() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->done ? &m_state->addresses : nullptr;
    }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        std::vector<std::vector<char>> addresses; // not changed once done
    };
    std::shared_ptr<State> m_state;
};

namespace {

// One connection request to the server made without waiting: step() looks how far it got.
// Only a whole answer of the wire protocol is an answer: a connection refused, or accepted
// and closed (a forwarder whose far side is gone), or answered in another protocol is not
// the server answering, and leaves the server unreachable once no address is left.
class ServerQuestion {
public:
    enum class State { Waiting, Answered, Unreachable };

    ServerQuestion(const AddressLookup &lookup, const QByteArray &request) : m_lookup(lookup), m_request(request)
    {
        startWhenLookedUp();
    }
    ~ServerQuestion() { closeSocket(); }
    ServerQuestion(const ServerQuestion &) = delete;
    ServerQuestion &operator=(const ServerQuestion &) = delete;

    State step()
    {
        if (m_state == Step::LookingUp)
            startWhenLookedUp();
        if (m_state == Step::Answered || m_state == Step::Unreachable)
            return m_state == Step::Answered ? State::Answered : State::Unreachable;
        if (m_state == Step::LookingUp)
            return State::Waiting;
        pollfd watched{m_socket, short(m_state == Step::Connecting ? POLLOUT : POLLIN), 0};
        if (::poll(&watched, 1, 0) <= 0)
            return State::Waiting;
        if (m_state == Step::Connecting) {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                failed();
                return step();
            }
            connected();
            return step();
        }
        char bytes[512];
        for (;;) {
            const ssize_t read = ::recv(m_socket, bytes, sizeof bytes, MSG_DONTWAIT);
            if (read > 0) {
                m_answer.append(bytes, read);
                continue;
            }
            if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // Closed or reset before a whole answer: not the server's.
            failed();
            return step();
        }
        switch (replyOf(m_answer)) {
        case Reply::Protocol:
            finish(Step::Answered);
            return State::Answered;
        case Reply::Foreign:
            failed();
            return step();
        case Reply::Partial:
            break;
        }
        return State::Waiting;
    }

private:
    enum class Step { LookingUp, Connecting, Reading, Answered, Unreachable };

    void startWhenLookedUp()
    {
        m_addresses = m_lookup.addresses();
        if (!m_addresses) {
            m_state = Step::LookingUp;
            return;
        }
        connectNext();
    }
    void connectNext()
    {
        while (m_next < m_addresses->size()) {
            const std::vector<char> &address = (*m_addresses)[m_next++];
            const auto *socketAddress = reinterpret_cast<const sockaddr *>(address.data());
            m_socket = ::socket(socketAddress->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (m_socket < 0)
                continue;
            m_answer.clear();
            if (::connect(m_socket, socketAddress, socklen_t(address.size())) == 0) {
                connected();
                return;
            }
            if (errno == EINPROGRESS) {
                m_state = Step::Connecting;
                return;
            }
            closeSocket();
        }
        finish(Step::Unreachable);
    }
    void connected()
    {
        if (::send(m_socket, m_request.constData(), size_t(m_request.size()), MSG_NOSIGNAL | MSG_DONTWAIT)
            != ssize_t(m_request.size())) {
            failed();
            return;
        }
        m_state = Step::Reading;
    }
    void failed()
    {
        closeSocket();
        connectNext();
    }
    void finish(Step step)
    {
        closeSocket();
        m_state = step;
    }
    void closeSocket()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

    const AddressLookup &m_lookup;
    const std::vector<std::vector<char>> *m_addresses = nullptr;
    const QByteArray m_request;
    size_t m_next = 0;
    int m_socket = -1;
    Step m_state = Step::Unreachable;
    QByteArray m_answer;
};

// Whether the window thread's wait cursor is up; it goes when the thread is back in its event loop.
thread_local bool t_waitShown = false;

void showWait()
{
    t_waitShown = true;
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QMetaObject::invokeMethod(
        application,
        [] {
            t_waitShown = false;
            QGuiApplication::restoreOverrideCursor();
        },
        Qt::QueuedConnection);
}

// The program's own network sockets whose other end has the port, by their inode.
std::set<ino_t> socketsTo(quint16 port, std::set<int> *descriptors = nullptr)
{
    std::set<ino_t> found;
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return found;
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(folder))
            continue;
        struct stat status {};
        if (::fstat(int(fd), &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        sockaddr_storage peer {};
        socklen_t length = sizeof peer;
        if (::getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
            continue;
        quint16 peerPort = 0;
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in &>(peer).sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in6 &>(peer).sin6_port);
        else
            continue;
        if (peerPort != port)
            continue;
        found.insert(status.st_ino);
        if (descriptors)
            descriptors->insert(int(fd));
    }
    ::closedir(folder);
    return found;
}

// The server part of a database name, whatever its port says.
bool splitServer(const QString &databaseName, QString *host, QString *port, QString *file)
{
    static const QRegularExpression url(QStringLiteral("^inet[46]?://(\\[[^\\]]*\\]|[^/:]*)(?::([^/]*))?/"));
    static const QRegularExpression classic(QStringLiteral("^(\\[[^\\]]*\\]|[^/:\\\\\\[]{2,})(?:/([^:]*))?:"));
    QRegularExpressionMatch match = url.match(databaseName);
    if (!match.hasMatch())
        match = classic.match(databaseName);
    if (!match.hasMatch())
        return false;
    *host = match.captured(1);
    *port = match.captured(2);
    *file = databaseName.mid(match.capturedEnd(0));
    return true;
}

// The port a server's service names, as the client library finds it: a number, or a name in
// the system's list of services, where the server's own gds_db stands for 3050 when the list
// lacks it. 0 when there is none.
quint16 portOf(const QString &service)
{
    bool numeric = false;
    const uint number = service.toUInt(&numeric);
    if (numeric)
        return number <= 65535 ? quint16(number) : 0;
    const QByteArray name = service.toUtf8();
    servent entry{};
    servent *found = nullptr;
    char buffer[4096];
    if (::getservbyname_r(name.constData(), "tcp", &entry, buffer, sizeof buffer, &found) == 0 && found)
        return ntohs(quint16(found->s_port));
    return service == QLatin1String("gds_db") ? 3050 : 0;
}

} // namespace

CallWatch::CallWatch(int timeoutMs, std::function<void()> cut, const Server *server)
    : m_timeoutMs(timeoutMs), m_cutCall(std::move(cut))
{
    if (server) {
        m_lookup = std::make_unique<AddressLookup>(*server);
        m_request = connectRequest(server->file);
    }
    m_thread = std::thread([this] { run(); });
}

CallWatch::~CallWatch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wakeUp.notify_all();
    m_thread.join();
    if (m_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_workMutex);
            m_workerStopping = true;
        }
        m_workChanged.notify_all();
        m_worker.join();
    }
}

namespace {

std::function<void(WaitingCall &)> &breakOffer()
{
    static std::function<void(WaitingCall &)> offer;
    return offer;
}

// Looks at a flag another thread sets for at most limit, without sleeping: a call handed to
// the watch's thread mostly ends within microseconds, far sooner than a thread wakes up.
template <typename T> bool spinUntilSet(T &flag, std::chrono::microseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (int i = 0;; ++i) {
        if (std::atomic_ref<T>(flag).load(std::memory_order_acquire))
            return true;
        if (i % 64 == 63 && std::chrono::steady_clock::now() >= until)
            return false;
    }
}

bool onWindowThread()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread();
}

} // namespace

// The call under way as the offer sees it.
class BrokenOffCall : public WaitingCall {
public:
    BrokenOffCall(CallWatch &watch, std::uint64_t call) : m_watch(watch), m_call(call) {}
    bool ended() const override
    {
        std::lock_guard<std::mutex> lock(m_watch.m_workMutex);
        return m_watch.m_workDone;
    }
    void breakOff() override { m_watch.breakOff(m_call); }

private:
    CallWatch &m_watch;
    const std::uint64_t m_call;
};

void CallWatch::runCall(const std::function<void()> &call)
{
    if (!breakOffer() || !onWindowThread()) {
        runHere(call);
        return;
    }
    std::uint64_t number = 0;
    {
        std::unique_lock<std::mutex> lock(m_workMutex);
        if (m_working) {
            // Made from the event loop while the offer waits for a call (a timer): after it.
            m_workChanged.wait(lock, [this] { return m_workDone; });
            lock.unlock();
        } else {
            std::lock_guard<std::mutex> calls(m_mutex);
            if (m_depth > 0)
                lock.unlock(); // within a call of this thread's own: made where it is
        }
        if (!lock.owns_lock()) {
            runHere(call);
            return;
        }
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
        // Begun before the worker may see it: the worker ends it.
        number = begin();
        m_working = true;
        std::atomic_ref<bool>(m_workDone).store(false, std::memory_order_release);
        m_workFailure = nullptr;
        std::atomic_ref<const std::function<void()> *>(m_work).store(&call, std::memory_order_release);
    }
    m_workChanged.notify_all();
    bool done = spinUntilSet(m_workDone, std::chrono::microseconds(50));
    if (!done) {
        std::unique_lock<std::mutex> lock(m_workMutex);
        done = m_workChanged.wait_for(lock, std::chrono::milliseconds(m_timeoutMs), [this] { return m_workDone; });
    }
    if (!done) {
        BrokenOffCall waiting(*this, number);
        breakOffer()(waiting);
    }
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(m_workMutex);
        m_workChanged.wait(lock, [this] { return m_workDone; });
        m_working = false;
        failure = std::exchange(m_workFailure, nullptr);
    }
    m_workChanged.notify_all();
    if (failure)
        std::rethrow_exception(failure);
}

void CallWatch::runHere(const std::function<void()> &call)
{
    begin();
    const auto ended = qScopeGuard([this] { end(); });
    call();
}

void CallWatch::work()
{
    std::unique_lock<std::mutex> lock(m_workMutex);
    for (;;) {
        m_workChanged.wait(lock, [this] { return m_work || m_workerStopping; });
        if (!m_work)
            return;
        const std::function<void()> *call = m_work;
        std::atomic_ref<const std::function<void()> *>(m_work).store(nullptr, std::memory_order_release);
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*call)();
        } catch (...) {
            failure = std::current_exception();
        }
        // Ended here, where it returned: a break that comes later falls on nothing.
        end();
        lock.lock();
        m_workFailure = failure;
        std::atomic_ref<bool>(m_workDone).store(true, std::memory_order_release);
        m_workChanged.notify_all();
        // The next call (the next row's fetch) mostly follows at once.
        lock.unlock();
        spinUntilSet(m_work, std::chrono::microseconds(200));
        lock.lock();
    }
}

void CallWatch::breakOff(std::uint64_t call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (call == 0 || m_call != call)
        return;
    m_brokenOff.store(true);
    m_cut.store(true);
    m_cutCall();
}

void CallWatch::cutNow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cut.store(true);
    m_cutCall();
}

std::uint64_t CallWatch::begin()
{
    if (!t_waitShown)
        showWait();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_depth++ == 0) {
        m_call = ++m_calls;
        if (m_sleeping)
            m_wakeUp.notify_all();
    }
    return m_call;
}

void CallWatch::end()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_depth > 0 && --m_depth == 0)
        m_call = 0;
}

void CallWatch::run()
{
    using Clock = std::chrono::steady_clock;
    const auto bound = std::chrono::milliseconds(m_timeoutMs);
    const auto tick = std::chrono::milliseconds(std::clamp(m_timeoutMs / 20, 5, 500));
    const bool askServer = !m_request.isEmpty();
    std::unique_lock<std::mutex> lock(m_mutex);
    std::uint64_t seen = 0;
    Clock::time_point seenSince;
    Clock::time_point lastCall = Clock::now();
    // The question to the server under way, since when, and when the server last answered one.
    std::unique_ptr<ServerQuestion> question;
    Clock::time_point askedAt;
    std::optional<Clock::time_point> answeredAt;
    while (!m_stopping) {
        Clock::time_point now = Clock::now();
        if (m_call == 0) {
            seen = 0;
            question.reset();
            if (now - lastCall >= bound) {
                // Nothing to watch for a while: sleep until the next call.
                m_sleeping = true;
                m_wakeUp.wait(lock, [this] { return m_stopping || m_call != 0; });
                m_sleeping = false;
                lastCall = Clock::now();
                continue;
            }
        } else {
            lastCall = now;
            if (m_call != seen) {
                // First seen now, so begun no later: the bound is counted from here.
                seen = m_call;
                seenSince = now;
            }
            bool silent = true;
            if (askServer) {
                // Asked without the lock: a call's start and end do not wait for the network.
                lock.unlock();
                if (question && question->step() == ServerQuestion::State::Answered) {
                    answeredAt = Clock::now();
                    question.reset();
                }
                now = Clock::now();
                // Asked again a few times a bound for as long as a call goes on.
                if (!question && (!answeredAt || now - *answeredAt >= bound / 4)) {
                    question = std::make_unique<ServerQuestion>(*m_lookup, m_request);
                    askedAt = now;
                    if (question->step() == ServerQuestion::State::Answered) {
                        answeredAt = now;
                        question.reset();
                    }
                }
                silent = question && now - askedAt >= bound;
                lock.lock();
            }
            // Decided again under the lock: only the call seen for the whole bound is cut.
            if (silent && m_call == seen && !m_stopping && now - seenSince >= bound) {
                m_cut.store(true);
                m_cutCall();
            }
        }
        m_wakeUp.wait_for(lock, tick, [this] { return m_stopping; });
    }
}

ConnectionsWatch::ConnectionsWatch(quint16 port, int timeoutMs, const Server *server, Calls calls)
    : m_port(port), m_before(socketsTo(port)), m_watch(timeoutMs, [this] { cutNewConnections(); }, server)
{
    if (calls == Calls::One) {
        m_watch.begin();
        m_inCall = true;
    }
}

ConnectionsWatch::~ConnectionsWatch() = default;

bool ConnectionsWatch::finish()
{
    if (std::exchange(m_inCall, false))
        m_watch.end();
    return m_watch.cut();
}

void ConnectionsWatch::cutNewConnections()
{
    std::set<int> descriptors;
    const std::set<ino_t> now = socketsTo(m_port, &descriptors);
    for (int fd : descriptors) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && !m_before.count(status.st_ino) && now.count(status.st_ino))
            ::shutdown(fd, SHUT_RDWR);
    }
}

bool serverOf(const QString &databaseName, Server *server)
{
    QString host;
    QString port;
    QString file;
    if (!splitServer(databaseName, &host, &port, &file))
        return false;
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    Server found;
    found.host = host;
    found.file = file;
    found.port = portOf(port.isEmpty() ? QStringLiteral("gds_db") : port);
    if (found.port == 0)
        return false;
    if (server)
        *server = found;
    return true;
}

bool isEmbedded(const QString &databaseName)
{
    QString host, port, file;
    return !splitServer(databaseName, &host, &port, &file);
}

int secondsToTell(int timeoutMs)
{
    return qMax(1, (timeoutMs + 500) / 1000);
}

int timeoutMs()
{
    bool set = false;
    const int configured = qEnvironmentVariableIntValue("ZODA_SERVER_TIMEOUT_MS", &set);
    return set && configured > 0 ? configured : 10000;
}

void setBreakOffer(std::function<void(WaitingCall &call)> offer)
{
    breakOffer() = std::move(offer);
}

void setNameLookupHook(std::function<void(const QString &host)> hook)
{
    lookupHook() = std::move(hook);
}

void setWaitingNotice(std::function<void(const QString &server)> notice)
{
    waitingNotice() = std::move(notice);
}

namespace {
thread_local int t_noticesShown = 0;
}

WaitingNoticeShown::WaitingNoticeShown(const QString &server)
{
    if (t_noticesShown++ == 0 && waitingNotice())
        waitingNotice()(server);
}

WaitingNoticeShown::~WaitingNoticeShown()
{
    if (--t_noticesShown == 0 && waitingNotice())
        waitingNotice()(QString());
}

QString check(const QString &databaseName, int timeoutMs)
{
    Server server;
    if (!serverOf(databaseName, &server) || !QCoreApplication::instance())
        return QString();

    // Asked as the watch asks, looked at from the event loop. A server that cannot be reached
    // (its name unknown, the connection refused or closed) counts as an answer: the client
    // library then says what is wrong.
    const AddressLookup lookup(server);
    ServerQuestion question(lookup, connectRequest(server.file));
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (question.step() != ServerQuestion::State::Waiting)
            loop.quit();
    });
    look.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    {
        const WaitingNoticeShown shown(server.host);
        // A terminating signal ends every event loop of the program, this one too.
        if (!ProgramEnd::hasRun())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (question.step() != ServerQuestion::State::Waiting || ProgramEnd::hasRun())
        return QString();
    return silentServerMessage(databaseName, server.host, timeoutMs);
}

QString open(QSqlDatabase &db, int timeoutMs)
{
    Server server;
    if (!serverOf(db.databaseName(), &server)) {
        ProgramEnd::BlockingCall blocking;
        db.open();
        return QString();
    }
    const QString silent = check(db.databaseName(), timeoutMs);
    if (!silent.isEmpty() || ProgramEnd::hasRun())
        return silent;
    ConnectionsWatch watch(server.port, timeoutMs);
    {
        ProgramEnd::BlockingCall blocking;
        db.open();
    }
    if (!watch.finish())
        return QString();
    db.close();
    return silentServerMessage(db.databaseName(), server.host, timeoutMs);
}

} // namespace ServerProbe
