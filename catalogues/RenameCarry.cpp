#include "catalogues/RenameCarry.h"

#include "db/CatalogueCodes.h"
#include "db/Database.h"

namespace RenameCarry {

namespace {

// A stored row's name column and the column of its catalogue code, and what the user calls
// the work those rows belong to (as the object of "zapisuje").
struct NamingColumns {
    const char *table;
    const char *name;
    const char *source;
    const char *work;
};

// Analyses with and without norms alike keep their menu rows in ANPROD.
constexpr NamingColumns kDocumentRows[] = {{"ANPROD", "PRODUCT", "ZRODLO", "analizę jadłospisu"},
                                           {"RECPROD", "PRODUKT", "ZRODLO", "recepturę"}};
constexpr NamingColumns kIngredientRows{"POTRAWYS", "PRODUKT", "BAZA", "potrawę"};

void carry(Database &db, const NamingColumns &columns, const QString &source, const QString &oldName,
           const QString &newName)
{
    // The database compares names as the lookups do: what found the old name finds the new one.
    try {
        db.query()
            .prepare(QStringLiteral("UPDATE %1 SET %2 = :NEW_NAME WHERE %2 = :OLD_NAME AND %3 = :SOURCE")
                         .arg(QLatin1String(columns.table), QLatin1String(columns.name),
                              QLatin1String(columns.source)))
            .bind(QStringLiteral("NEW_NAME"), newName)
            .bind(QStringLiteral("OLD_NAME"), oldName)
            .bind(QStringLiteral("SOURCE"), source)
            .exec();
    } catch (const DbError &e) {
        // A row held by another workstation's save not yet ended: the user is renaming, not
        // saving that document, and the rename's transaction is rolled back whole.
        if (e.isConnectionLost() || !e.isConcurrentChange())
            throw;
        const QString what = source == CatalogueCodes::kDish ? QStringLiteral("ta potrawa") : QStringLiteral("ten produkt");
        throw DbError(QStringLiteral("Nie zmieniono nazwy: inne stanowisko zapisuje w tej chwili %1, w której "
                                     "występuje %2. Nic nie zostało zmienione. Spróbuj ponownie za chwilę.")
                          .arg(QString::fromUtf8(columns.work), what),
                      e.sql());
    }
}

} // namespace

void carryProductRename(Database &db, ProductCatalogue catalogue, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    const QString source = catalogue == ProductCatalogue::Institute ? CatalogueCodes::kInstitute : CatalogueCodes::kOwn;
    for (const NamingColumns &columns : kDocumentRows)
        carry(db, columns, source, oldName, newName);
    carry(db, kIngredientRows, source, oldName, newName);
}

void carryDishRename(Database &db, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    for (const NamingColumns &columns : kDocumentRows)
        carry(db, columns, CatalogueCodes::kDish, oldName, newName);
}

} // namespace RenameCarry
