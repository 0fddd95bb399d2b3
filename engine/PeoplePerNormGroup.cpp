/*
 * Sums the people of a saved analysis's norm slots (ANNORM rows), either over a range per norm
 * group and base into ANNORMTEMP, or per day and meal into a MenuPeople. fill empties ANNORMTEMP
 * and inserts with one grouped statement, whose meal weights come from MenuPeople::mealWeights.
 * menuPeople reads plain sums per slot and leaves the weighting to MenuPeople::fromSlots.
 * readMealShares supplies the WS1..WK shares that the callers pass to both.
 */
#include "engine/PeoplePerNormGroup.h"

#include "analysis/AnalysisModel.h"
#include "analysis/CountedSlots.h"
#include "db/Database.h"

namespace PeoplePerNormGroup {

void fill(Database &db, const Request &request)
{
    // Deletes every row, not only this analysis's, so afterwards ANNORMTEMP holds just this
    // request's groups.
    db.query().exec(QStringLiteral("DELETE FROM ANNORMTEMP"));

    // Each slot's people weigh as MenuPeople weighs them in their day (or count whole where
    // the request weighs nothing), so a range's people are the sum of its days' people.
    const QString people = QStringLiteral("a.PEOPLECOUNT * CASE a.POSILEK "
                                          "WHEN 0 THEN CAST(:WS1 AS DOUBLE PRECISION) "
                                          "WHEN 1 THEN CAST(:WS2 AS DOUBLE PRECISION) "
                                          "WHEN 2 THEN CAST(:WO AS DOUBLE PRECISION) "
                                          "WHEN 3 THEN CAST(:WP AS DOUBLE PRECISION) "
                                          "WHEN 4 THEN CAST(:WK AS DOUBLE PRECISION) ELSE 1 END");
    // %1 is the weighted people expression and %2 the condition for the slots counted for the
    // kind. A POSILEK outside 0..4 falls to ELSE 1 and counts its people whole.
    QString sql = QStringLiteral(
                      "INSERT INTO ANNORMTEMP (AN_ID, NORMID, SPECIAL, BAZA, PEOPLECOUNT)\n"
                      "SELECT a.AN_ID, a.NORMID, a.SPECIAL, a.BAZA, SUM(%1)\n"
                      "  FROM ANNORM a\n"
                      " WHERE a.AN_ID = :AN\n"
                      "   AND %2\n")
                      .arg(people, CountedSlots::sqlCondition(request.kind));
    const AnalysisRange &range = request.range;
    // The range adds its own day and meal conditions. bindNormSlot binds their parameters from the
    // same range object below.
    sql += range.normSlotConditions();
    sql += QStringLiteral(" GROUP BY a.AN_ID, a.NORMID, a.SPECIAL, a.BAZA");

    SqlQuery insert = db.query();
    insert.prepare(sql);
    insert.bind(QStringLiteral("AN"), request.analysisNumber);
    range.bindNormSlot(insert);
    const std::array<const char *, 5> names{"WS1", "WS2", "WO", "WP", "WK"};
    // The second argument asks mealWeights for the unweighted case when the request weighs
    // nothing.
    const std::array<double, 5> weights =
        MenuPeople::mealWeights(request.mealShares, request.weighting == Weighting::None);
    for (size_t i = 0; i < names.size(); ++i)
        insert.bind(QLatin1String(names[i]), weights[i]);
    insert.exec();
}

MenuPeople menuPeople(Database &db, const QString &analysisNumber, int kind, const std::array<double, 5> &mealShares)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT a.DZIEN, a.POSILEK, SUM(a.PEOPLECOUNT)\n"
                                "  FROM ANNORM a\n"
                                " WHERE a.AN_ID = :AN\n"
                                "   AND %1\n"
                                " GROUP BY a.DZIEN, a.POSILEK")
                     .arg(CountedSlots::sqlCondition(kind)));
    read.bind(QStringLiteral("AN"), analysisNumber).exec();
    QList<MenuPeople::Slot> slotPeople;
    // DZIEN is stored as 0..9, so adding 1 gives the day 1..10 that MenuPeople uses. POSILEK stays
    // a MealIndex, and a null sum counts as 0.
    while (read.next())
        slotPeople << MenuPeople::Slot{read.value(0).toInt() + 1, read.value(1).toInt(),
                                  read.value(2).isNull() ? 0.0 : read.value(2).toDouble()};
    // The last argument tells fromSlots whether the kind is the prophylactic meal.
    return MenuPeople::fromSlots(slotPeople, mealShares, kind == AnalysisKinds::kProphylactic);
}

std::array<double, 5> readMealShares(Database &db, const QString &analysisNumber)
{
    std::array<double, 5> shares{};
    SqlQuery header = db.query();
    header.prepare(QStringLiteral("SELECT WS1, WS2, WO, WP, WK FROM ANALYSIS WHERE AN_NUMBER = :AN"));
    header.bind(QStringLiteral("AN"), analysisNumber).exec();
    // Without a header row all five shares stay 0; a null share also reads as 0.
    if (header.next())
        for (int i = 0; i < 5; ++i)
            shares[size_t(i)] = header.value(i).toDouble();
    return shares;
}

} // namespace PeoplePerNormGroup
