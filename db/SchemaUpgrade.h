#pragma once
// Brings a database made by an older version up to what this program needs, at every
// connection: the columns added since, the line numbers of rows stored without one (by an
// older version, or left so by an upgrade cut short), the indexes that find such rows, and
// the work tables each connection keeps for itself. Each step looks first, so a database
// that is up to date costs a few quick queries, and whatever a cut left undone is done at
// the next connection. The rows are numbered in one transaction: all of them or none.
//
// The engine is not to be trusted with the only copy of a big database while it numbers
// the rows and makes the indexes: a cut then may leave the database unreadable. So before
// the stored rows' tables change, a whole copy is kept. A file of this computer that
// nobody else has open is copied, the copy upgraded and checked, and put in the database's
// place, the database itself kept beside it as ZODA-przed-aktualizacja-<date>.GDB: a cut
// leaves the old database or the upgraded one. A database on a server (or open elsewhere)
// is backed up by its engine's service manager beside it, as
// ZODA-przed-aktualizacja-<date>.GBK, and upgraded in place; until that upgrade is done the
// database notes the backup, and a database that cannot be read then is told so, naming it.
// Without a copy nothing is changed.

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
};

// Runs the steps on an open connection outside its shared transaction.
Outcome run(const QSqlDatabase &database);

// What a menu command is told while the menu work tables are shared.
QString sharedMenuWorkTablesMessage();

// Told true before a step that may take long on a big database, and false when the
// upgrade has ended; nothing is told for a database that is up to date. Empty: nothing
// is told.
void setNotice(std::function<void(bool upgrading)> notice);

} // namespace SchemaUpgrade
