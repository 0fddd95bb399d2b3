#pragma once
// Brings a database made by an older version up to what this program needs, at every
// connection: the columns added since, the line numbers of rows stored without one (by an
// older version, or left so by an upgrade cut short), the indexes that find such rows, and
// the work tables each connection keeps for itself. Each step looks first, so a database
// that is up to date costs a few quick queries, and whatever a cut left undone is done at
// the next connection. The rows are numbered in one transaction: all of them or none.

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
