#pragma once
// Brings a database made by an older version up to what this program needs, at every
// connection: the columns added since, its numbers kept in single precision as the decimals
// they were stored as (SinglePrecisionUpgrade), the line numbers of rows stored without one (by
// an older version, or left so by an upgrade cut short), the indexes that find such rows, and
// the work tables each connection keeps for itself. Each step looks first, so a database
// that is up to date costs a few quick queries, and whatever a cut left undone is done at
// the next connection. The rows are numbered in one transaction: all of them or none.
//
// The engine is not to be trusted with the only copy of a big database while it numbers
// the rows and makes the indexes: a cut then may leave the database unreadable. So before
// the stored rows' tables change, a whole copy is kept. A file of this computer that
// nobody else has open is copied, the copy upgraded and checked, and put in the database's
// place, the database itself kept beside it as ZODA-przed-aktualizacja-<date>.GDB (a name
// no other kept copy has): a cut leaves the old database or the upgraded one. The upgraded
// file stays where its users have it: the file a link names, in its own folder, with the
// group, mode and ACL the database had; a file with a second hard link is refused, as the
// upgraded one would take only one of its names; and the copy is begun only when the disk
// has room for it and for what the upgrade adds. A
// database on a server (or open elsewhere) is backed up by its engine's service manager
// beside it, as ZODA-przed-aktualizacja-<date>.GBK, and upgraded in place; the database
// notes the backup from its start until that upgrade is done, so that a backup a cut left
// is replaced, and a database that cannot be read then is told so, naming it. Without a copy
// nothing is changed.

#include <QString>

#include <functional>

class QSqlDatabase;

namespace SchemaUpgrade {

struct Outcome {
    // Why the database could not be brought up to date, in Polish, and the database's own
    // text; both empty when it was. The program must not work on the database then.
    QString failure;
    QString detail;
    // A menu work table is still the ordinary table every connection shares (another
    // connection had it in use): menu work would mix the workstations' menus.
    bool menuWorkTablesShared = false;
    // The whole copy of the database kept before its tables were changed (a file beside it,
    // or a backup beside it on its server); empty when nothing had to change.
    QString keptCopy;
    // The upgrade's work had begun (its notice was told): the database needed it. False while
    // only its reads ran, as on a database that is up to date.
    bool upgrading = false;
    // The server's backup was cut (its server silent, or the wait broken off with "Przerwij"):
    // the connection to the server may hang as the backup's did.
    bool backupCut = false;
};

// Runs the steps on an open connection outside its shared transaction. On a data module's
// connection each call to the server is one of the module's server calls
// (Database::runServerCallOn): on the window thread one that outlasts the bound may be broken off.
Outcome run(const QSqlDatabase &database);

// What a menu command is told while the menu work tables are shared.
QString sharedMenuWorkTablesMessage();

// Told true before a step that may take long on a big database, and false when the
// upgrade has ended; nothing is told for a database that is up to date. Empty: nothing
// is told.
void setNotice(std::function<void(bool upgrading)> notice);

// Called after the upgraded copy of a database file has taken the database's name and
// before the program opens it again: where another program may take the file first (tests
// put one there). Empty: nothing.
void setBeforeReopen(std::function<void()> step);

// Called once a database file's copy is made, before the upgrade takes the room it needs on
// the disk: where something else may take that room first (tests fill the disk there).
void setAfterCopy(std::function<void(const QString &copy)> step);

// Called once a backup through the service manager is made and noted, before the tables
// change: where the connection may be lost (tests freeze it there). Empty: nothing.
void setAfterBackup(std::function<void(const QString &backup)> step);

} // namespace SchemaUpgrade
