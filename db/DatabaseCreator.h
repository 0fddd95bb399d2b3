#pragma once
// Creates a new, empty ZODA database file with the full schema and set-up rows.

#include <QString>

namespace DatabaseCreator {

// Creates the file (which must not exist) through the Firebird client, then the schema.
// Returns an empty string on success, else a Polish message.
QString createDatabase(const QString &path);

// Only the file: an empty database in the program's character set, without any table.
// Returns an empty string on success, else the client's text.
QString createEmptyFile(const QString &path);

} // namespace DatabaseCreator
