#pragma once
// An import that replaces a catalogue's table records it: a row of NUMBER_CLAIMS under the
// table's name and a number no document has, written in the import's transaction. The
// row's version (RDB$RECORD_VERSION, the transaction that wrote it last) is the table's
// import mark: an editor keeps the mark it read with an entry, and a save that finds
// another mark knows that the entry it opened was replaced by an import, whatever names,
// codes or running numbers the imported rows have.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Database;

namespace CatalogueImports {

// The table's import mark as the shared transaction sees it; 0 when no import has been
// recorded, or the database has no claims table yet. Throws DbError.
qint64 mark(Database &db, const QString &table);
// The import mark of a catalogue kept in several tables: the newest of theirs, so that it
// changes with an import of any of them; 0 for none. Throws DbError.
qint64 mark(Database &db, const QStringList &tables);

// Records in the shared transaction that an import replaces the table (a name from the
// program's own fixed list). Nothing in a database without the claims table. Throws DbError.
void record(Database &db, const QString &table);

} // namespace CatalogueImports
