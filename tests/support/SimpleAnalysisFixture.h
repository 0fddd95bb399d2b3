#pragma once
// Stored rows of analyses with norms, written straight into a test database with bound
// statements: the header, people, norm slots, menu rows, products, dishes, norms,
// losses and the component choice.

#include "TestSupport.h"
#include "db/Database.h"
#include "db/ComponentModel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

namespace Fixture {

inline void insertAnalysis(const QString &number, std::array<double, 5> shares, double multiplier,
                           const QString &kindText = QStringLiteral("Dla osób zdrowych"))
{
    testDb->query()
        .prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, WS1, WS2, WO, WP, WK, MULTIPLY, RODZAJ) "
                                "VALUES (:N, :WS1, :WS2, :WO, :WP, :WK, :M, :R)"))
        .bind(QStringLiteral("N"), number)
        .bind(QStringLiteral("WS1"), shares[0])
        .bind(QStringLiteral("WS2"), shares[1])
        .bind(QStringLiteral("WO"), shares[2])
        .bind(QStringLiteral("WP"), shares[3])
        .bind(QStringLiteral("WK"), shares[4])
        .bind(QStringLiteral("M"), multiplier)
        .bind(QStringLiteral("R"), kindText)
        .exec();
}

inline void insertPeople(const QString &number, int day, double people)
{
    testDb->query()
        .prepare(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO, DAY_NO, PEOPLECOUNT) VALUES (:N, :D, :P)"))
        .bind(QStringLiteral("N"), number)
        .bind(QStringLiteral("D"), day)
        .bind(QStringLiteral("P"), people)
        .exec();
}

// One people-and-norm slot; day 1..10 and meal 1..5 as the user sees them.
inline void insertSlot(const QString &number, int day, int meal, int slot, int normId, const QString &base,
                       int people)
{
    testDb->query()
        .prepare(QStringLiteral("INSERT INTO ANNORM (AN_ID, PEOPLECOUNT, NORMID, SPECIAL, DZIEN, POSILEK, BAZA, INDEKS) "
                                "VALUES (:N, :P, :ID, 0, :D, :M, :B, :I)"))
        .bind(QStringLiteral("N"), number)
        .bind(QStringLiteral("P"), people)
        .bind(QStringLiteral("ID"), normId)
        .bind(QStringLiteral("D"), day - 1)
        .bind(QStringLiteral("M"), meal - 1)
        .bind(QStringLiteral("B"), base)
        .bind(QStringLiteral("I"), slot)
        .exec();
}

// The same group at all five meals of each day.
inline void insertSlotsAllMeals(const QString &number, const QList<int> &days, int normId, const QString &base,
                                int people, int slot = 0)
{
    for (int day : days)
        for (int meal = 1; meal <= 5; ++meal)
            insertSlot(number, day, meal, slot, normId, base, people);
}

inline void insertMenuRow(const QString &number, const QString &product, double grams, int day,
                          const QString &source, const QString &meal)
{
    testDb->query()
        .prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                                "VALUES (:N, :PR, :Q, :D, :Z, :POS)"))
        .bind(QStringLiteral("N"), number)
        .bind(QStringLiteral("PR"), product)
        .bind(QStringLiteral("Q"), grams)
        .bind(QStringLiteral("D"), day)
        .bind(QStringLiteral("Z"), source)
        .bind(QStringLiteral("POS"), meal)
        .exec();
}

// A row of a table with the component block; values by component number.
template <typename Value>
void insertWithComponents(const QString &table, const QMap<QString, QVariant> &fixed, const QMap<int, Value> &values)
{
    QStringList columns;
    QStringList placeholders;
    for (auto it = fixed.begin(); it != fixed.end(); ++it) {
        columns << it.key();
        placeholders << QLatin1Char(':') + it.key();
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << ComponentModel::columnOf(it.key()).toUpper();
        placeholders << QStringLiteral(":C%1").arg(it.key());
    }
    SqlQuery insert = testDb->query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    for (auto it = fixed.begin(); it != fixed.end(); ++it)
        insert.bind(it.key(), it.value());
    for (auto it = values.begin(); it != values.end(); ++it)
        insert.bind(QStringLiteral("C%1").arg(it.key()), QVariant::fromValue(it.value()));
    insert.exec();
}

// A product of WOPRYN01 (institute) or RYNKW (own), values per 100 g.
inline void insertProduct(const QString &table, const QString &name, const QMap<int, double> &values,
                          bool allergen = false)
{
    insertWithComponents(table, {{QStringLiteral("NAZ_PROD"), name}, {QStringLiteral("SK131"), allergen ? 1 : 0}},
                         values);
}

// A second row of a name in each of the four product tables, numbered 2, as an earlier
// import could leave it: instituteName in both institute tables, ownName in both own ones.
inline void insertNamesakeCopies(const QString &instituteName, const QString &ownName, const QMap<int, double> &values)
{
    for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"})
        insertWithComponents<double>(QString::fromLatin1(table),
                                     {{QStringLiteral("LP"), 2},
                                      {QStringLiteral("NAZ_PROD"),
                                       QString::fromLatin1(table).startsWith(u'W') ? instituteName : ownName}},
                                     values);
}

// A norm group's row at one level; norms as the tables hold them, in text.
inline void insertNorm(const QString &table, int ident, const QString &age, bool children,
                       const QMap<int, QString> &values)
{
    insertWithComponents(table,
                         {{QStringLiteral("IDENT"), ident}, {QStringLiteral("WIEK"), age},
                          {QStringLiteral("DZIECI"), children ? 1 : 0}},
                         values);
}

struct Ingredient {
    QString product;
    double gramsPer100g;
    QString base;
};

inline void insertDish(const QString &name, const QList<Ingredient> &ingredients)
{
    testDb->query().prepare(QStringLiteral("INSERT INTO POTRAWY (NAZ_PROD, WAGAO) VALUES (:N, 0)")).bind(QStringLiteral("N"), name).exec();
    for (const Ingredient &ingredient : ingredients)
        testDb->query()
            .prepare(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA) VALUES (:D, :P, :I, :B)"))
            .bind(QStringLiteral("D"), name)
            .bind(QStringLiteral("P"), ingredient.product)
            .bind(QStringLiteral("I"), ingredient.gramsPer100g)
            .bind(QStringLiteral("B"), ingredient.base)
            .exec();
}

// Exactly these components are analysed.
inline void selectComponents(const QList<int> &components)
{
    QStringList assignments;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        assignments << QStringLiteral("%1 = %2").arg(ComponentModel::columnOf(n).toUpper(),
                                                       components.contains(n) ? QStringLiteral("1") : QStringLiteral("0"));
    testDb->query().exec(QStringLiteral("UPDATE SKLADN SET ") + assignments.join(QStringLiteral(", ")));
}

// Loss percentages per component: children 1-6 (REDUKCJE row IDENT 1) and the others (2).
inline void setLosses(bool apply, const QMap<int, std::pair<double, double>> &losses)
{
    testDb->query().prepare(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = :A")).bind(QStringLiteral("A"), apply ? 1 : 0).exec();
    for (auto it = losses.begin(); it != losses.end(); ++it) {
        const QString column = ComponentModel::columnOf(it.key()).toUpper();
        for (int ident : {1, 2})
            testDb->query()
                .prepare(QStringLiteral("UPDATE REDUKCJE SET %1 = :V WHERE IDENT = :I").arg(column))
                .bind(QStringLiteral("V"), ident == 1 ? it.value().first : it.value().second)
                .bind(QStringLiteral("I"), ident)
                .exec();
    }
}

// The prophylactic meal's norm (PROFIL row 1).
inline void setProphylacticNorm(const QString &energy, const QString &carbohydrates, const QString &fat,
                                const QString &protein, const QString &peb, const QString &pet, const QString &pew)
{
    testDb->query()
        .prepare(QStringLiteral("UPDATE PROFIL SET WIEK = 'dorośli', ENERGIA = :E, WEGLOW = :W, TLUSZCZ = :T, "
                                "BIALKO = :B, PEB = :PB, PET = :PT, PEW = :PW WHERE IDENT = 1"))
        .bind(QStringLiteral("E"), energy)
        .bind(QStringLiteral("W"), carbohydrates)
        .bind(QStringLiteral("T"), fat)
        .bind(QStringLiteral("B"), protein)
        .bind(QStringLiteral("PB"), peb)
        .bind(QStringLiteral("PT"), pet)
        .bind(QStringLiteral("PW"), pew)
        .exec();
}

// The hand-worked menu: two products (institute milk, own butter with 10 % waste), one
// dish of both, one institute norm group of 2 people at every meal of two days with
// levels RDA and EAR, and losses of energy and protein applied.
//
//   day 1  S1  Mleko   200 g (I)      day 2  S1  Mleko  300 g (I)
//   day 1  O   Kaszka  250 g (P)      day 2  C   Masło   10 g (W)
//   Kaszka per 100 g: Mleko 80 g (I), Masło 20 g (W)
inline const QString kFixtureNumber = QStringLiteral("AN/1");
inline const QList<int> kFixtureComponents{3, 4, 5, 8, 84, 85, 86};

inline void insertHandWorkedMenu(const QString &number = kFixtureNumber)
{
    insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
    insertPeople(number, 1, 2);
    insertPeople(number, 2, 2);
    insertSlotsAllMeals(number, {1, 2}, 7, QStringLiteral("I"), 2);
    insertMenuRow(number, QStringLiteral("Mleko"), 200, 1, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(number, QStringLiteral("Kaszka"), 250, 1, QStringLiteral("P"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Mleko"), 300, 2, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(number, QStringLiteral("Masło"), 10, 2, QStringLiteral("W"), QStringLiteral("C"));
}

// Rows of day 1's dinner that name nothing in the catalogues, as a workstation leaves them
// that saved an open menu under names renamed meanwhile: an own product and a dish.
inline void insertRowsNamingNothing(const QString &number = kFixtureNumber)
{
    insertMenuRow(number, QStringLiteral("Kasza jęczmienan"), 100, 1, QStringLiteral("W"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Krupnik"), 200, 1, QStringLiteral("P"), QStringLiteral("O"));
}

// What a result in market weights says of those rows; counted names the result.
inline QString rowsNamingNothingMessage(const QString &counted)
{
    return QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach rynkowych, więc %1 ich nie liczy:\n"
                          "Kasza jęczmienan\n\n"
                          "Tych potraw nie ma w katalogu potraw, więc %1 ich nie liczy:\nKrupnik")
        .arg(counted);
}

inline void insertHandWorkedCatalogues()
{
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{1, 0}, {3, 60}, {4, 88}, {5, 3}, {8, 3}},
                  true);
    insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{1, 10}, {3, 700}, {4, 15}, {5, 1}, {8, 80}},
                  true);
    insertDish(QStringLiteral("Kaszka"), {{QStringLiteral("Mleko"), 80, QStringLiteral("I")},
                                          {QStringLiteral("Masło"), 20, QStringLiteral("W")}});
    insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false,
               {{3, QStringLiteral("2000")}, {4, QStringLiteral("1500")}, {5, QStringLiteral("50-70")},
                {8, QStringLiteral("70")}, {84, QStringLiteral("10-20")}, {85, QStringLiteral("30")},
                {86, QStringLiteral("55")}});
    insertNorm(QStringLiteral("NORMSZB"), 7, QStringLiteral("19-30 lat"), false,
               {{3, QStringLiteral("1800")}, {5, QStringLiteral("40")}, {84, QStringLiteral("12")}});
    selectComponents(kFixtureComponents);
    setLosses(true, {{3, {20, 10}}, {5, {10, 5}}});
}

// Menus whose rows are eaten by different people, worked by hand. Energy only, no losses;
// per 100 g: Chleb 250 kcal, Kanapka 250, Zupa 40, Deser 100, Herbata 5. Norm groups of
// energy: 1 children (1000 kcal), 7 adults (2000 kcal).
inline void insertPerPersonCatalogues()
{
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Kanapka"), {{3, 250}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Zupa"), {{3, 40}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Deser"), {{3, 100}});
    insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Herbata"), {{3, 5}});
    insertNorm(QStringLiteral("NORMSZZ"), 1, QStringLiteral("1-3 lata"), true, {{3, QStringLiteral("1000")}});
    insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {{3, QStringLiteral("2000")}});
    selectComponents({3});
    setLosses(false, {});
}

// Three days of 100 adults at every meal, 25 000 g of bread at each dinner: each person
// eats 250 g (625 kcal) a day.
inline const QString kThreeDaysNumber = QStringLiteral("TD/1");
inline void insertThreeDinners()
{
    insertAnalysis(kThreeDaysNumber, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
    for (int day = 1; day <= 3; ++day) {
        insertPeople(kThreeDaysNumber, day, 100);
        insertSlotsAllMeals(kThreeDaysNumber, {day}, 7, QStringLiteral("I"), 100);
        insertMenuRow(kThreeDaysNumber, QStringLiteral("Chleb"), 25000, day, QStringLiteral("I"), QStringLiteral("O"));
    }
}

// One day (shares 25/10/35/10/20) of 100 children at every meal and 100 adults at dinner
// only: the day counts 100 + 0.35 * 100 = 135 people.
//   S1 Kanapka 10 000 g  -> 100 children: 100 g, 250 kcal each
//   O  Zupa    60 000 g  -> 200 people:   300 g, 120 kcal each
//   P  Deser   15 000 g  -> 100 children: 150 g, 150 kcal each
//   C  Herbata  2 700 g  -> the day's 135: 20 g,   1 kcal each
inline const QString kMixedDayNumber = QStringLiteral("MD/1");
inline void insertMixedPeopleDay()
{
    const QString &number = kMixedDayNumber;
    insertAnalysis(number, {0.25, 0.10, 0.35, 0.10, 0.20}, 1.0);
    insertPeople(number, 1, 135);
    insertSlotsAllMeals(number, {1}, 1, QStringLiteral("I"), 100);
    insertSlot(number, 1, 3, 1, 7, QStringLiteral("I"), 100);
    insertMenuRow(number, QStringLiteral("Kanapka"), 10000, 1, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(number, QStringLiteral("Zupa"), 60000, 1, QStringLiteral("I"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Deser"), 15000, 1, QStringLiteral("I"), QStringLiteral("P"));
    insertMenuRow(number, QStringLiteral("Herbata"), 2700, 1, QStringLiteral("I"), QStringLiteral("C"));
}

// A second day of that menu: the 100 children alone at every meal, 10 000 g of bread at
// dinner (100 g each).
inline void insertChildrenSecondDay()
{
    insertPeople(kMixedDayNumber, 2, 100);
    insertSlotsAllMeals(kMixedDayNumber, {2}, 1, QStringLiteral("I"), 100);
    insertMenuRow(kMixedDayNumber, QStringLiteral("Chleb"), 10000, 2, QStringLiteral("I"), QStringLiteral("O"));
}

// Day 2's supper eaten only by a group the level-Z norm table lacks (norm id 9, as a norm
// import leaves it): shares 25/10/30/10/25, group 7 of 10 adults at every other meal of days
// 1 and 2, so day 2 counts 10 * 0,75 = 7,5 people and its supper nobody.
//   day 1 K Chleb 500 g -> 10 people: 50 g, 125 kcal each
//   day 2 K Chleb 600 g -> nobody counted: 1 500 kcal
inline const QString kUncountedSupperNumber = QStringLiteral("US/1");
inline void insertUncountedSupper()
{
    const QString &number = kUncountedSupperNumber;
    insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
    insertPeople(number, 1, 10);
    insertPeople(number, 2, 7.5);
    insertSlotsAllMeals(number, {1}, 7, QStringLiteral("I"), 10);
    for (int meal = 1; meal <= 4; ++meal)
        insertSlot(number, 2, meal, 0, 7, QStringLiteral("I"), 10);
    insertSlot(number, 2, 5, 0, 9, QStringLiteral("I"), 5);
    insertMenuRow(number, QStringLiteral("Chleb"), 500, 1, QStringLiteral("I"), QStringLiteral("K"));
    insertMenuRow(number, QStringLiteral("Chleb"), 600, 2, QStringLiteral("I"), QStringLiteral("K"));
}

// Shares 25/0/35/0/40: day 1 has 10 adults at every meal, day 2's only people are 4 adults
// at II śniadanie, whose share 0 weighs them nothing in their day.
//   day 1 S2 Herbata 1 000 g -> 10 people: 100 g, 5 kcal each (the day's people carry it)
//   day 1 O  Zupa   10 000 g -> 10 people: 1 000 g, 400 kcal each
//   day 2 S2 Deser     600 g -> 4 people: 150 g, 150 kcal each; day 2 weighs nothing
inline const QString kShareZeroNumber = QStringLiteral("SZ/1");
inline void insertPeopleOnlyAtShareZero()
{
    const QString &number = kShareZeroNumber;
    insertAnalysis(number, {0.25, 0.0, 0.35, 0.0, 0.40}, 1.0);
    insertPeople(number, 1, 10);
    insertSlotsAllMeals(number, {1}, 7, QStringLiteral("I"), 10);
    insertSlot(number, 2, 2, 0, 7, QStringLiteral("I"), 4);
    insertMenuRow(number, QStringLiteral("Herbata"), 1000, 1, QStringLiteral("I"), QStringLiteral("S2"));
    insertMenuRow(number, QStringLiteral("Zupa"), 10000, 1, QStringLiteral("I"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Deser"), 600, 2, QStringLiteral("I"), QStringLiteral("S2"));
}

// A school that counts lunch only (shares 0/0/100/0/0): 100 pupils (group 7) at "Obiad" and
// a breakfast club of 20 children (group 1) at "I śniadanie" alone, whose share 0 weighs them
// nothing in their day, so a range of whole days divides everything by the 100 pupils.
//   O  Zupa  50 000 g -> 100 pupils: 500 g, 200 kcal each
//   S1 Chleb  2 000 g -> the 20 children's 5 000 kcal, in the figures 50 kcal on each pupil
inline const QString kBreakfastClubNumber = QStringLiteral("BK/1");
inline void insertBreakfastClub()
{
    const QString &number = kBreakfastClubNumber;
    insertAnalysis(number, {0, 0, 1, 0, 0}, 1.0);
    insertPeople(number, 1, 100);
    insertSlot(number, 1, 3, 0, 7, QStringLiteral("I"), 100);
    insertSlot(number, 1, 1, 0, 1, QStringLiteral("I"), 20);
    insertMenuRow(number, QStringLiteral("Zupa"), 50000, 1, QStringLiteral("I"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Chleb"), 2000, 1, QStringLiteral("I"), QStringLiteral("S1"));
}

// The kitchen staff's norm group 8 as a norm import leaves it: described by the level-B table
// ("Pracownicy kuchni, wiek 19-59 lat"), missing from the level-Z table the analysis counts by.
inline const QString kKitchenStaff = QStringLiteral("Pracownicy kuchni, wiek 19-59 lat");
inline void insertKitchenStaffNorm()
{
    insertWithComponents<QString>(QStringLiteral("NORMSZB"),
                                  {{QStringLiteral("IDENT"), 8},
                                   {QStringLiteral("RODZAJ"), QStringLiteral("Pracownicy kuchni")},
                                   {QStringLiteral("WIEK"), QStringLiteral("19-59 lat")},
                                   {QStringLiteral("DZIECI"), 0}},
                                  {{3, QStringLiteral("2500")}});
}

// Day 1 (shares 25/10/30/10/25) of 20 children (group 1) at every meal and 3 kitchen staff
// at supper, whose group the norm tables lack: the day counts the 20 children.
//   O Zupa  10 000 g -> 20 children: 500 g, 200 kcal each
//   K Chleb  2 300 g -> 23 eat, 20 are counted: 115 g, 287,5 kcal each
inline const QString kStaffSupperNumber = QStringLiteral("KS/1");
inline void insertStaffSupper()
{
    const QString &number = kStaffSupperNumber;
    insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
    insertPeople(number, 1, 20.75);
    insertSlotsAllMeals(number, {1}, 1, QStringLiteral("I"), 20);
    insertSlot(number, 1, 5, 1, 8, QStringLiteral("I"), 3);
    insertMenuRow(number, QStringLiteral("Zupa"), 10000, 1, QStringLiteral("I"), QStringLiteral("O"));
    insertMenuRow(number, QStringLiteral("Chleb"), 2300, 1, QStringLiteral("I"), QStringLiteral("K"));
}

} // namespace Fixture
