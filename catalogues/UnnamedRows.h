#pragma once
// The rows of a document that name a product or a dish its catalogue does not hold: a row
// saved under a name since changed (by a workstation whose document was open at the
// rename) or brought from an older database. No result counts them, and every result that
// meets them names them, so a figure never leaves them out without a word.

#include "catalogues/ProductStorage.h"

#include <QString>
#include <QStringList>

struct UnnamedRows {
    // Trimmed, each once; in name order (the analyses) or in the document's order (the card).
    QStringList products;
    QStringList dishes;

    bool isEmpty() const { return products.isEmpty() && dishes.isEmpty(); }
    // What the window says: the names, each list with the tables it was looked for in, and
    // that the result leaves them out; counted names what does not count them ("analiza",
    // "receptura", "zapotrzebowanie"). Empty without names.
    QString message(WeightKind weights, const QString &counted) const;
};
