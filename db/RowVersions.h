#pragma once
// Which version of a document's stored header rows a workstation holds. A save of a
// document deletes its header rows and writes them again, so the transaction that wrote
// the newest of them (Firebird's RDB$RECORD_VERSION) changes with every save: a window
// that remembers it when it opens or saves the document can tell at its next save whether
// another workstation has saved the document since.

#include <QString>
#include <QtGlobal>

class Database;

namespace RowVersions {

// The header rows of a kind of document: a table and its key column, from the program's
// own fixed list (they are written into the statements).
struct HeaderRows {
    const char *table;
    const char *keyColumn;
};

// What the newest committed data says of a document's header rows.
struct Probe {
    // Another transaction has changed the rows and not yet committed: another workstation
    // is saving the document at this moment.
    bool busy = false;
    // The newest version of the rows; 0 when the document is not stored.
    qint64 version = 0;
};

// Ends the shared transaction, when one is open, with a commit (what it wrote is the user's),
// so the next statement sees the newest committed data rather than the rows as they stood
// when that transaction began. A document is opened and saved after this. Throws DbError
// when the commit fails.
void seeNewest(Database &db);

// What a list the user chooses from (the documents, a catalogue, a picker) does when it opens,
// so that it lists what other workstations have committed: ends the shared transaction with a
// commit when it has written nothing (seeNewest; nothing of the user's is stored by it). One
// that has written is left as it is, and the list shows what it sees: what it wrote is not
// saved yet (the ingredients a dish editor holds), and it is not for a list to store it or to
// drop it. Throws DbError when the commit fails.
void seeNewestUnlessWritten(Database &db);

// Asks in a short transaction of its own on the data module's connection, beside the
// shared transaction (which it leaves as it is): it reads the newest committed rows and
// tries to lock them without waiting for anyone, then lets go of them. Throws DbError for
// any other failure.
Probe probe(Database &db, const HeaderRows &rows, const QString &key);

// The newest version of the rows as the shared transaction sees them (its own writes
// included); 0 when there are none. Throws DbError.
qint64 read(Database &db, const HeaderRows &rows, const QString &key);

} // namespace RowVersions
