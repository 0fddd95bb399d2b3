#include "catalogues/RenameCarry.h"

#include "db/Database.h"

namespace RenameCarry {

namespace {

// A stored row's name column and the column of its catalogue code.
struct NamingColumns {
    const char *table;
    const char *name;
    const char *source;
};

// Analyses with and without norms alike keep their menu rows in ANPROD.
constexpr NamingColumns kDocumentRows[] = {{"ANPROD", "PRODUCT", "ZRODLO"}, {"RECPROD", "PRODUKT", "ZRODLO"}};
constexpr NamingColumns kIngredientRows{"POTRAWYS", "PRODUKT", "BAZA"};

void carry(Database &db, const NamingColumns &columns, const QString &source, const QString &oldName,
           const QString &newName)
{
    // The database compares names as the lookups do: what found the old name finds the new one.
    db.query()
        .prepare(QStringLiteral("UPDATE %1 SET %2 = :NEW_NAME WHERE %2 = :OLD_NAME AND %3 = :SOURCE")
                     .arg(QLatin1String(columns.table), QLatin1String(columns.name), QLatin1String(columns.source)))
        .bind(QStringLiteral("NEW_NAME"), newName)
        .bind(QStringLiteral("OLD_NAME"), oldName)
        .bind(QStringLiteral("SOURCE"), source)
        .exec();
}

} // namespace

void carryProductRename(Database &db, ProductCatalogue catalogue, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    const QString source = catalogue == ProductCatalogue::Institute ? QStringLiteral("I") : QStringLiteral("W");
    for (const NamingColumns &columns : kDocumentRows)
        carry(db, columns, source, oldName, newName);
    carry(db, kIngredientRows, source, oldName, newName);
}

void carryDishRename(Database &db, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    for (const NamingColumns &columns : kDocumentRows)
        carry(db, columns, QStringLiteral("P"), oldName, newName);
}

} // namespace RenameCarry
