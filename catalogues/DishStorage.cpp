#include "catalogues/DishStorage.h"

#include "db/UDB.h"

namespace DishStorage {

namespace {

DishIngredient ingredientFrom(const SqlQuery &query)
{
    DishIngredient row;
    row.product = query.value(0).toString();
    row.per100g = query.value(1).toDouble();
    row.base = query.value(2).toString();
    row.perPortion = query.value(3).toDouble();
    return row;
}

void insertIntoWorkCopy(const DishIngredient &row)
{
    DB->query()
        .prepare(QStringLiteral("INSERT INTO POTRAWYTEMP (PRODUKT, ILOSC, BAZA, ILOSCO) "
                                "VALUES (:PRODUKT, :ILOSC, :BAZA, :ILOSCO)"))
        .bind(QStringLiteral("PRODUKT"), row.product)
        .bind(QStringLiteral("ILOSC"), row.per100g)
        .bind(QStringLiteral("BAZA"), row.base)
        .bind(QStringLiteral("ILOSCO"), row.perPortion)
        .exec();
}

} // namespace

double per100g(double perPortion, double portionWeight)
{
    const float factor = float(portionWeight * 0.01);
    const double quotient = perPortion / double(factor);
    return TDB::RoundHalfUp2(Currency::fromDouble(quotient)).toDouble();
}

QList<Dish> dishesByCode()
{
    SqlQuery query = DB->query();
    query.exec(QStringLiteral("SELECT ID_POTRAWY, KOD, NAZ_PROD, WAGAO FROM POTRAWY ORDER BY KOD, NAZ_PROD"));
    QList<Dish> dishes;
    while (query.next())
        dishes << Dish{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toDouble()};
    return dishes;
}

QList<DishIngredient> ingredientsOf(const QString &dishName)
{
    SqlQuery query = DB->query();
    query.prepare(QStringLiteral("SELECT PRODUKT, ILOSC, BAZA, ILOSCO FROM POTRAWYS WHERE POTRAWA = :POTRAWA "
                                 "ORDER BY PRODUKT, BAZA"))
        .bind(QStringLiteral("POTRAWA"), dishName)
        .exec();
    QList<DishIngredient> rows;
    while (query.next())
        rows << ingredientFrom(query);
    return rows;
}

void clearWorkCopy()
{
    DB->query().exec(QStringLiteral("DELETE FROM POTRAWYTEMP"));
}

void copyIngredientsToWorkCopy(const QString &dishName)
{
    DB->query()
        .prepare(QStringLiteral("INSERT INTO POTRAWYTEMP (PRODUKT, ILOSC, BAZA, ILOSCO) "
                                "SELECT PRODUKT, ILOSC, BAZA, ILOSCO FROM POTRAWYS WHERE POTRAWA = :POTRAWA"))
        .bind(QStringLiteral("POTRAWA"), dishName)
        .exec();
}

QList<DishIngredient> workCopy()
{
    SqlQuery query = DB->query();
    query.exec(QStringLiteral("SELECT PRODUKT, ILOSC, BAZA, ILOSCO FROM POTRAWYTEMP ORDER BY PRODUKT, BAZA"));
    QList<DishIngredient> rows;
    while (query.next())
        rows << ingredientFrom(query);
    return rows;
}

void addToWorkCopy(const QString &product, double perPortion, const QString &base)
{
    // Until the dish is saved the per-100 g column holds the portion quantity too.
    insertIntoWorkCopy(DishIngredient{product, perPortion, perPortion, base});
}

void removeFromWorkCopy(const QString &product)
{
    DB->query()
        .prepare(QStringLiteral("DELETE FROM POTRAWYTEMP WHERE PRODUKT = :PRODUKT"))
        .bind(QStringLiteral("PRODUKT"), product)
        .exec();
}

void replaceWorkCopy(const QList<DishIngredient> &rows)
{
    clearWorkCopy();
    for (const DishIngredient &row : rows)
        insertIntoWorkCopy(row);
}

bool codeTaken(const QString &code, int exceptId)
{
    SqlQuery query = DB->query();
    query.prepare(QStringLiteral("SELECT KOD FROM POTRAWY WHERE KOD = :KOD AND ID_POTRAWY <> :ID"))
        .bind(QStringLiteral("KOD"), code)
        .bind(QStringLiteral("ID"), exceptId)
        .exec();
    return query.next();
}

bool nameTaken(const QString &name, int exceptId)
{
    SqlQuery query = DB->query();
    query.prepare(QStringLiteral("SELECT NAZ_PROD FROM POTRAWY WHERE NAZ_PROD = :NAZ_PROD AND ID_POTRAWY <> :ID"))
        .bind(QStringLiteral("NAZ_PROD"), name)
        .bind(QStringLiteral("ID"), exceptId)
        .exec();
    return query.next();
}

void writeDish(DishEditMode mode, const Dish &dish, const QString &previousName,
               const QList<DishIngredient> &ingredients)
{
    if (mode == DishEditMode::Change) {
        DB->query()
            .prepare(QStringLiteral("UPDATE POTRAWY SET KOD = :KOD, NAZ_PROD = :NAZ_PROD, WAGAO = :WAGAO "
                                    "WHERE ID_POTRAWY = :ID"))
            .bind(QStringLiteral("KOD"), dish.code)
            .bind(QStringLiteral("NAZ_PROD"), dish.name)
            .bind(QStringLiteral("WAGAO"), dish.portionWeight)
            .bind(QStringLiteral("ID"), dish.id)
            .exec();
        DB->query()
            .prepare(QStringLiteral("DELETE FROM POTRAWYS WHERE POTRAWA = :POTRAWA"))
            .bind(QStringLiteral("POTRAWA"), previousName)
            .exec();
    } else {
        DB->query()
            .prepare(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES (:KOD, :NAZ_PROD, :WAGAO)"))
            .bind(QStringLiteral("KOD"), dish.code)
            .bind(QStringLiteral("NAZ_PROD"), dish.name)
            .bind(QStringLiteral("WAGAO"), dish.portionWeight)
            .exec();
    }
    for (const DishIngredient &row : ingredients)
        DB->query()
            .prepare(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) "
                                    "VALUES (:POTRAWA, :PRODUKT, :ILOSC, :BAZA, :ILOSCO)"))
            .bind(QStringLiteral("POTRAWA"), dish.name)
            .bind(QStringLiteral("PRODUKT"), row.product)
            .bind(QStringLiteral("ILOSC"), per100g(row.perPortion, dish.portionWeight))
            .bind(QStringLiteral("BAZA"), row.base)
            .bind(QStringLiteral("ILOSCO"), row.perPortion)
            .exec();
}

} // namespace DishStorage
