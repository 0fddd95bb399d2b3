#pragma once
// A database on a Firebird server is asked for first with a connection request of our
// own: the client library waits without end for a server that accepts the connection
// and never answers, and the program would hang with it.

#include <QString>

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

// Asks the server for a connection and waits at most timeoutMs for any answer, keeping
// the windows painted meanwhile (input waits). A refused or broken connection counts as
// an answer: the client library then says what is wrong. Empty when the server answered
// or the name names no server, else the Polish message.
QString check(const QString &databaseName, int timeoutMs);

} // namespace ServerProbe
