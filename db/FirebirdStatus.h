#pragma once
// The text of a Firebird status vector, for the places that call the client library
// directly (creating a database, statements that must not wait for a lock).

#include <QString>

#include <ibase.h>

// The server's messages of the status vector, one per line.
QString firebirdStatusText(const ISC_STATUS *status);
