#pragma once
// The listening socket of the small servers the tests put in a database server's place.

#include <QtGlobal>

// A TCP socket listening on 127.0.0.1 only, at a port the system picks (stored in port),
// or -1 when none could be had.
int listenOnLoopback(quint16 *port);
