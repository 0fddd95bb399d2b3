#pragma once
// The rows of a document that name a product or a dish its catalogue does not hold: a row
// saved under a name since changed (by a workstation whose document was open at the
// rename) or brought from an older database. No result counts them, and every result that
// meets them names them, so a figure never leaves them out without a word.

#include "catalogues/ProductChoice.h"
#include "catalogues/ProductStorage.h"
#include "db/CatalogueRows.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

struct UnnamedRows {
    // Trimmed, each once; in name order (the analyses) or in the document's order (the card).
    QStringList products;
    QStringList dishes;

    bool isEmpty() const { return products.isEmpty() && dishes.isEmpty(); }
    // What the window says: the names, each list with the tables it was looked for in, and
    // that the result leaves them out; counted names what does not count them ("analiza",
    // "receptura", "zapotrzebowanie"). Each list shows its first names and how many more
    // (CatalogueRows::listed), so the box fits the screen. Empty without names.
    QString message(WeightKind weights, const QString &counted) const;

    // The saved documents whose rows of a catalogue name what it does not hold (after an
    // import has replaced it), one line each: the document, then its names, e.g.
    // "Analiza 12: Chleb, Mleko", "Analiza bez norm 7: Mleko", "Potrawa Zupa: Mleko",
    // "Receptura 3: Mleko". Analyses by number, dishes by name, cards by number; the names
    // trimmed, each once, in name order, the first five of them, then "i jeszcze N". A product is looked for among the catalogue's
    // market rows, as the analyses find it. Throws DbError.
    static QStringList savedDocumentsLacking(Database &db, ProductBase catalogue);
    // The rows whose name the catalogue their code names does not hold (a product without a
    // market row, a dish without its POTRAWY row), in the rows' order; rows without a name
    // or with an unknown code are no rows. A few statements a catalogue however many names.
    // Reads as the shared transaction sees: a document's save looks in the transaction that
    // writes it (DocumentReplace::Request::unnamedRows). Throws DbError.
    static UnnamedRows find(Database &db, const QList<CatalogueRow> &rows);
    // The same rows each with its catalogue: a name missing from two catalogues is two rows.
    // Each once (trimmed), in the rows' order. What a save asks about
    // (CatalogueRows::missingQuestion). Throws DbError.
    static QList<CatalogueRow> findRows(Database &db, const QList<CatalogueRow> &rows);
};
