#pragma once
// Documents name their products and dishes by name (ANPROD of both kinds of analysis,
// POTRAWYS, RECPROD), each row with the code of its catalogue. A rename carries the new
// name into every row that names the renamed product or dish in its catalogue, so a saved
// document counts what it counted before. The callers run it in the rename's own
// transaction; nothing here commits.
//
// The menu work tables (JADL1..JADL10, JADLOSPISY) hold the menu as the user typed it, no
// catalogue name: a rename leaves them as they are.

#include "catalogues/ProductStorage.h"

#include <QString>

class Database;

namespace RenameCarry {

// The rows of source "I" (institute) or "W" (own) that name oldName. Throws DbError.
void carryProductRename(Database &db, ProductCatalogue catalogue, const QString &oldName, const QString &newName);
// The rows of source "P" that name oldName. The dish's own ingredient rows are rewritten
// by its save. Throws DbError.
void carryDishRename(Database &db, const QString &oldName, const QString &newName);

} // namespace RenameCarry
