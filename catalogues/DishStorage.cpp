/*
 * Keeps dishes in POTRAWY and their ingredients in POTRAWYS, joined by the dish name rather than
 * the id. It also keeps the editor's scratch ingredient list in POTRAWYTEMP, which
 * copyIngredientsToWorkCopy and addToWorkCopy fill, workCopy reads back, and the caller hands to
 * save. save packs the stored-row lookup, the unnamed-ingredient search, the code and name checks
 * and writeDish into a SaveSteps entry for SaveSteps to run. Reads that return a Dish attach the
 * catalogue's import mark, so a later change can tell whether an import replaced the catalogue.
 */
#include "catalogues/DishStorage.h"

#include "catalogues/UnnamedRows.h"
#include "catalogues/PrefixStorage.h"
#include "catalogues/RenameCarry.h"
#include "db/CatalogueImports.h"
#include "db/Database.h"
#include "db/Numbers.h"

namespace {

// Reads the columns in the order PRODUKT, ILOSC, BAZA, ILOSCO, which ingredientsOf and workCopy
// both select. ILOSC lands in per100g and ILOSCO in perPortion, the reverse of the struct's field
// order.
DishIngredient ingredientFrom(const SqlQuery &query)
{
    DishIngredient row;
    row.product = query.value(0).toString();
    row.per100g = query.value(1).toDouble();
    row.base = query.value(2).toString();
    row.perPortion = query.value(3).toDouble();
    return row;
}

// A dish as the lists and the editor read it, with the version its save compares.
const QString kDishColumns = QStringLiteral("ID_POTRAWY, KOD, NAZ_PROD, WAGAO, RDB$RECORD_VERSION");

// importMark: the catalogue's, read in the same transaction.
Dish dishFrom(const SqlQuery &query, qint64 importMark)
{
    // Column indexes follow kDishColumns: id, code, name and portion weight, then the row version
    // that, with importMark, makes up the held version a change is checked against.
    return Dish{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                query.value(3).toDouble(), HeldVersion{query.value(4).toLongLong(), importMark}};
}

} // namespace

void DishStorage::insertIntoWorkCopy(const DishIngredient &row)
{
    // Shared by addToWorkCopy and replaceWorkCopy; writes all four columns as given, with no
    // conversion of the quantities.
    m_db.query()
        .prepare(QStringLiteral("INSERT INTO POTRAWYTEMP (PRODUKT, ILOSC, BAZA, ILOSCO) "
                                "VALUES (:PRODUKT, :ILOSC, :BAZA, :ILOSCO)"))
        .bind(QStringLiteral("PRODUKT"), row.product)
        .bind(QStringLiteral("ILOSC"), row.per100g)
        .bind(QStringLiteral("BAZA"), row.base)
        .bind(QStringLiteral("ILOSCO"), row.perPortion)
        .exec();
}

double DishStorage::per100g(double perPortion, double portionWeight)
{
    // For 50 g in a 300 g portion the factor is 3.0 and the quotient 16.666..., stored as 16.67.
    // For 30 g in 250 g the factor is 2.5, giving exactly 12.00. For weights such as 333 the
    // factor 3.33 is not exact in float, so the quotient differs slightly from a double
    // computation.
    const float factor = float(portionWeight * 0.01);
    const double quotient = perPortion / double(factor);
    return Numbers::roundHalfUp2(Currency::fromDouble(quotient)).toDouble();
}

QList<Dish> DishStorage::dishesByCode() const
{
    // The mark is read once, before the list query, and every dish returned shares it.
    const qint64 importMark = CatalogueImports::mark(m_db, catalogue().imported);
    SqlQuery query = m_db.query();
    query.exec(QStringLiteral("SELECT %1 FROM POTRAWY ORDER BY KOD, NAZ_PROD").arg(kDishColumns));
    QList<Dish> dishes;
    while (query.next())
        dishes << dishFrom(query, importMark);
    return dishes;
}

QStringList DishStorage::namesWhere(const QString &condition, const QString &parameter) const
{
    SqlQuery query = m_db.query();
    // The condition is inserted into the statement text and must use :P, the only parameter bound.
    // ID_POTRAWY breaks ties between equal names, so the order is stable.
    query.prepare(QStringLiteral("SELECT NAZ_PROD FROM POTRAWY WHERE %1 ORDER BY NAZ_PROD, ID_POTRAWY").arg(condition));
    query.bind(QStringLiteral("P"), parameter);
    query.exec();
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList DishStorage::namesOfGroup(const QString &prefix) const
{
    SqlQuery query = m_db.query();
    // The SQL only narrows the rows to codes whose trimmed text begins with the trimmed prefix.
    // codeInGroup then decides each row.
    query.prepare(QStringLiteral("SELECT NAZ_PROD, KOD FROM POTRAWY WHERE TRIM(KOD) STARTING WITH :P "
                                 "ORDER BY NAZ_PROD, ID_POTRAWY"))
        .bind(QStringLiteral("P"), prefix.trimmed())
        .exec();
    QStringList names;
    while (query.next())
        if (codeInGroup(query.value(1).toString(), prefix))
            names << query.value(0).toString();
    return names;
}

QStringList DishStorage::namesStartingWith(const QString &typed) const
{
    return namesWhere(QStringLiteral("UPPER(NAZ_PROD) STARTING WITH :P"), typed.toUpper());
}

QList<DishIngredient> DishStorage::ingredientsOf(const QString &dishName) const
{
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT PRODUKT, ILOSC, BAZA, ILOSCO FROM POTRAWYS WHERE POTRAWA = :POTRAWA "
                                 "ORDER BY PRODUKT, BAZA"))
        .bind(QStringLiteral("POTRAWA"), dishName)
        .exec();
    QList<DishIngredient> rows;
    while (query.next())
        rows << ingredientFrom(query);
    return rows;
}

void DishStorage::clearWorkCopy()
{
    m_db.query().exec(QStringLiteral("DELETE FROM POTRAWYTEMP"));
}

void DishStorage::copyIngredientsToWorkCopy(const QString &dishName)
{
    // Appends the stored rows with their stored per-100 g quantities. Rows already in the copy
    // stay.
    m_db.query()
        .prepare(QStringLiteral("INSERT INTO POTRAWYTEMP (PRODUKT, ILOSC, BAZA, ILOSCO) "
                                "SELECT PRODUKT, ILOSC, BAZA, ILOSCO FROM POTRAWYS WHERE POTRAWA = :POTRAWA"))
        .bind(QStringLiteral("POTRAWA"), dishName)
        .exec();
}

QList<DishIngredient> DishStorage::workCopy() const
{
    SqlQuery query = m_db.query();
    query.exec(QStringLiteral("SELECT PRODUKT, ILOSC, BAZA, ILOSCO FROM POTRAWYTEMP ORDER BY PRODUKT, BAZA"));
    QList<DishIngredient> rows;
    while (query.next())
        rows << ingredientFrom(query);
    return rows;
}

void DishStorage::addToWorkCopy(const QString &product, double perPortion, const QString &base)
{
    // Until the dish is saved the per-100 g column holds the portion quantity too.
    insertIntoWorkCopy(DishIngredient{product, perPortion, perPortion, base});
}

void DishStorage::removeFromWorkCopy(const QString &product, const QString &base)
{
    m_db.query()
        .prepare(QStringLiteral("DELETE FROM POTRAWYTEMP WHERE PRODUKT = :PRODUKT AND BAZA = :BAZA"))
        .bind(QStringLiteral("PRODUKT"), product)
        .bind(QStringLiteral("BAZA"), base)
        .exec();
}

void DishStorage::replaceWorkCopy(const QList<DishIngredient> &rows)
{
    // Clearing first leaves the copy holding exactly the given rows, with nothing left over.
    clearWorkCopy();
    for (const DishIngredient &row : rows)
        insertIntoWorkCopy(row);
}

std::optional<Dish> DishStorage::stored(int id) const
{
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT %1 FROM POTRAWY WHERE ID_POTRAWY = :ID").arg(kDishColumns))
        .bind(QStringLiteral("ID"), id)
        .exec();
    if (!query.next())
        return std::nullopt;
    return dishFrom(query, CatalogueImports::mark(m_db, catalogue().imported));
}

bool DishStorage::codeTaken(const QString &code, int exceptId) const
{
    SqlQuery query = m_db.query();
    // Exact comparison, so codes that differ only in blanks count as different. save passes 0 as
    // exceptId for Add and Duplicate.
    query.prepare(QStringLiteral("SELECT KOD FROM POTRAWY WHERE KOD = :KOD AND ID_POTRAWY <> :ID"))
        .bind(QStringLiteral("KOD"), code)
        .bind(QStringLiteral("ID"), exceptId)
        .exec();
    return query.next();
}

bool DishStorage::nameTaken(const QString &name, int exceptId) const
{
    SqlQuery query = m_db.query();
    // Both sides are trimmed, so a stored " Soup " blocks a typed "Soup".
    query.prepare(QStringLiteral("SELECT NAZ_PROD FROM POTRAWY WHERE TRIM(NAZ_PROD) = :NAZ_PROD AND ID_POTRAWY <> :ID"))
        .bind(QStringLiteral("NAZ_PROD"), name.trimmed())
        .bind(QStringLiteral("ID"), exceptId)
        .exec();
    return query.next();
}

void DishStorage::writeDish(DishEditMode mode, const Dish &dish, const QList<DishIngredient> &ingredients)
{
    if (mode == DishEditMode::Change) {
        // The ingredients and the documents name the dish as it is stored now, whatever name
        // the editor opened it under: none of them is left naming a dish that is gone.
        const std::optional<Dish> current = stored(dish.id);
        if (!current)
            throw DbError(deletedMessage());
        m_db.query()
            .prepare(QStringLiteral("UPDATE POTRAWY SET KOD = :KOD, NAZ_PROD = :NAZ_PROD, WAGAO = :WAGAO "
                                    "WHERE ID_POTRAWY = :ID"))
            .bind(QStringLiteral("KOD"), dish.code)
            .bind(QStringLiteral("NAZ_PROD"), dish.name)
            .bind(QStringLiteral("WAGAO"), dish.portionWeight)
            .bind(QStringLiteral("ID"), dish.id)
            .exec();
        m_db.query()
            .prepare(QStringLiteral("DELETE FROM POTRAWYS WHERE POTRAWA = :POTRAWA"))
            .bind(QStringLiteral("POTRAWA"), current->name)
            .exec();
        // Runs after the old ingredients are deleted and before the new ones go in under
        // dish.name.
        RenameCarry::carryDishRename(m_db, current->name, dish.name);
    } else {
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES (:KOD, :NAZ_PROD, :WAGAO)"))
            .bind(QStringLiteral("KOD"), dish.code)
            .bind(QStringLiteral("NAZ_PROD"), dish.name)
            .bind(QStringLiteral("WAGAO"), dish.portionWeight)
            .exec();
    }
    // Ingredients are written under dish.name, which is the new name on a change. Each per-100 g
    // quantity is recomputed from perPortion, so the per100g that addToWorkCopy filled with the
    // portion quantity is not stored as is.
    for (const DishIngredient &row : ingredients)
        m_db.query()
            .prepare(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) "
                                    "VALUES (:POTRAWA, :PRODUKT, :ILOSC, :BAZA, :ILOSCO)"))
            .bind(QStringLiteral("POTRAWA"), dish.name)
            .bind(QStringLiteral("PRODUKT"), row.product)
            .bind(QStringLiteral("ILOSC"), per100g(row.perPortion, dish.portionWeight))
            .bind(QStringLiteral("BAZA"), row.base)
            .bind(QStringLiteral("ILOSCO"), row.perPortion)
            .exec();
}

QString DishStorage::deletedMessage()
{
    return QStringLiteral("Potrawa została w międzyczasie usunięta na innym stanowisku. Nic nie zostało zapisane.");
}

QString DishStorage::changedQuestion(const QString &storedName)
{
    return QStringLiteral("Potrawa „%1” została w międzyczasie zmieniona na innym stanowisku.\n"
                          "Czy zastąpić ją swoją wersją?")
        .arg(storedName.trimmed());
}

const SavedCatalogue &DishStorage::catalogue()
{
    static const SavedCatalogue dishes{{QStringLiteral("POTRAWY")}, {QStringLiteral("POTRAWY"), QStringLiteral("POTRAWYS")}};
    return dishes;
}

DishStorage::SaveResult DishStorage::save(DishEditMode mode, Dish &dish, const QList<DishIngredient> &ingredients,
                                          CatalogueSaveTry &tried)
{
    // 0 excludes no dish from the code and name checks, as Add and Duplicate have no stored row
    // yet.
    const int otherThan = mode == DishEditMode::Change ? dish.id : 0;
    SaveSteps::Entry entry;
    // Each lambda captures by reference, so it sees dish and ingredients as they are when
    // SaveSteps invokes it.
    entry.stored = [&]() -> std::optional<SaveSteps::StoredEntry> {
        if (const std::optional<Dish> current = stored(dish.id))
            return SaveSteps::StoredEntry{current->held.version, current->name};
        return std::nullopt;
    };
    entry.unnamed = [&] {
        QList<CatalogueRow> rows;
        // Pairs each product with its base, since the same name in the two catalogues is two
        // products.
        for (const DishIngredient &row : ingredients)
            rows << CatalogueRow{row.product, row.base};
        return UnnamedRows::findRows(m_db, rows);
    };
    entry.check = [&](CatalogueSaveTry &) -> std::optional<SaveResult> {
        // Code is checked before name, so a dish that clashes on both reports CodeTaken.
        if (codeTaken(dish.code, otherThan))
            return SaveResult::CodeTaken;
        if (nameTaken(dish.name, otherThan))
            return SaveResult::NameTaken;
        return std::nullopt;
    };
    entry.write = [&] { writeDish(mode, dish, ingredients); };
    // Only a change passes dish.held for comparison. Add instead passes nullptr and the address of
    // tried.
    if (mode == DishEditMode::Change)
        return SaveSteps::change(m_db, catalogue(), dish.held, tried, entry);
    return SaveSteps::add(m_db, catalogue(), entry, nullptr, &tried);
}
