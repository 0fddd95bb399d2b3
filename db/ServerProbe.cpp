#include "db/ServerProbe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace ServerProbe {

namespace {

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

} // namespace

bool serverOf(const QString &databaseName, Server *server)
{
    QString host;
    QString port;
    static const QRegularExpression url(QStringLiteral("^inet[46]?://(\\[[^\\]]*\\]|[^/:]*)(?::([^/]*))?/"));
    static const QRegularExpression classic(QStringLiteral("^(\\[[^\\]]*\\]|[^/:\\\\\\[]{2,})(?:/([^:]*))?:"));
    QRegularExpressionMatch match = url.match(databaseName);
    if (!match.hasMatch())
        match = classic.match(databaseName);
    if (!match.hasMatch())
        return false;
    host = match.captured(1);
    port = match.captured(2);
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    Server found;
    found.host = host;
    found.file = databaseName.mid(match.capturedEnd(0));
    if (!port.isEmpty()) {
        bool numeric = false;
        const uint number = port.toUInt(&numeric);
        if (!numeric || number == 0 || number > 65535)
            return false;
        found.port = quint16(number);
    }
    if (server)
        *server = found;
    return true;
}

QString check(const QString &databaseName, int timeoutMs)
{
    Server server;
    if (!serverOf(databaseName, &server) || !QCoreApplication::instance())
        return QString();

    QTcpSocket socket;
    QEventLoop loop;
    bool answered = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop,
                     [&] { socket.write(connectRequest(server.file)); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { answered = true; loop.quit(); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { answered = true; loop.quit(); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    socket.connectToHost(server.host, server.port);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    socket.abort();
    if (answered)
        return QString();
    return QStringLiteral("Serwer bazy danych „%1” nie odpowiada (czekano %2 s).\n"
                          "Sprawdź, czy serwer działa i czy plik ustawień programu podaje właściwy serwer.")
        .arg(server.host)
        .arg(timeoutMs / 1000);
}

} // namespace ServerProbe
