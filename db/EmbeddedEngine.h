#pragma once
// What the embedded engine needs of the system before its first attachment, and the
// attachment itself.

class QSqlDatabase;

namespace EmbeddedEngine {

// The engine keeps its lock files in /tmp/firebird; when that folder belongs to another
// user who did not let us write there, it gets a folder of this user's own
// (FIREBIRD_LOCK), unless one was chosen already.
void chooseLockFolder();

// Opens db, whose database name is a file, as the database's owner: the embedded engine
// checks no password, only the rights of the user named, and whoever may write the file
// works as its owner, whose rights the file's permissions already stand for. No user name
// or password set on db, in the INI file or in ISC_USER / ISC_PASSWORD counts (the client
// library would otherwise take ISC_USER for the user). False when it does not open
// (db.lastError() says why).
bool openAsOwner(QSqlDatabase &db);

} // namespace EmbeddedEngine
