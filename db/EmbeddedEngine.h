#pragma once
// What the embedded engine needs of the system before its first attachment, and the
// attachment itself.

#include <QString>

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

// While it lives, a database file of this computer that nobody has open yet is cleaned up by
// whoever meets its old row versions, at once, instead of by a collector thread of the
// engine's own told about each: the two take turns on every page, and the old versions an
// upgrade leaves on every row of a large table (2.5 million rows) took two minutes to clean up
// that way where this takes seconds. It holds an attachment of its own, which fixes the
// setting for every later attachment of this process until the last goes; when the file
// cannot be opened nothing is held, and the engine's own setting stays.
class CooperativeCleanup {
public:
    explicit CooperativeCleanup(const QString &path);
    ~CooperativeCleanup();
    CooperativeCleanup(const CooperativeCleanup &) = delete;
    CooperativeCleanup &operator=(const CooperativeCleanup &) = delete;

    bool held() const { return m_attachment != 0; }

private:
    unsigned int m_attachment = 0;
};

} // namespace EmbeddedEngine
