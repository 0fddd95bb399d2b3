#include "engine/PeoplePerNormGroup.h"

#include "analysis/AnalysisModel.h"
#include "db/Schema.h"
#include "db/Database.h"

namespace PeoplePerNormGroup {

namespace {

// The slots of ANNORM a whose group stands in the level-Z norm table of its base.
QString countedSlots(int kind)
{
    const bool prophylactic = kind == AnalysisKinds::kProphylactic;
    const Schema::NormPeople normPeople = kind == AnalysisKinds::kHealthy ? Schema::NormPeople::Healthy : Schema::NormPeople::Sick;
    const QString instituteTable = prophylactic ? QStringLiteral("PROFIL")
                                                : Schema::normTable(normPeople, Schema::NormTableLevel::Z, false);
    const QString ownTable = prophylactic ? QStringLiteral("PROFIL")
                                          : Schema::normTable(normPeople, Schema::NormTableLevel::Z, true);
    // The prophylactic norm's row is the one after the slot's norm id.
    const QString identOfSlot = prophylactic ? QStringLiteral("a.NORMID + 1") : QStringLiteral("a.NORMID");
    return QStringLiteral("((a.BAZA = 'I' AND EXISTS (SELECT 1 FROM %1 n WHERE n.IDENT = %3))\n"
                          "     OR (a.BAZA = 'W' AND EXISTS (SELECT 1 FROM %2 n WHERE n.IDENT = %3)))")
        .arg(instituteTable, ownTable, identOfSlot);
}

} // namespace

void fill(Database &db, const Request &request)
{
    db.query().exec(QStringLiteral("DELETE FROM ANNORMTEMP"));

    const bool weightByMeal = request.weighting == Weighting::ByMealShare;
    const QString people = weightByMeal
                               ? QStringLiteral("a.PEOPLECOUNT * CASE a.POSILEK "
                                                "WHEN 0 THEN CAST(:WS1 AS DOUBLE PRECISION) "
                                                "WHEN 1 THEN CAST(:WS2 AS DOUBLE PRECISION) "
                                                "WHEN 2 THEN CAST(:WO AS DOUBLE PRECISION) "
                                                "WHEN 3 THEN CAST(:WP AS DOUBLE PRECISION) "
                                                "WHEN 4 THEN CAST(:WK AS DOUBLE PRECISION) ELSE 1 END")
                               : QStringLiteral("a.PEOPLECOUNT");
    QString sql = QStringLiteral(
                      "INSERT INTO ANNORMTEMP (AN_ID, NORMID, SPECIAL, BAZA, PEOPLECOUNT)\n"
                      "SELECT a.AN_ID, a.NORMID, a.SPECIAL, a.BAZA, SUM(%1)\n"
                      "  FROM ANNORM a\n"
                      " WHERE a.AN_ID = :AN\n"
                      "   AND %2\n")
                      .arg(people, countedSlots(request.kind));
    const AnalysisRange &range = request.range;
    if (range.day)
        sql += QStringLiteral("   AND a.DZIEN = :DZIEN\n");
    if (range.meal)
        sql += QStringLiteral("   AND a.POSILEK = :POSILEK\n");
    sql += QStringLiteral(" GROUP BY a.AN_ID, a.NORMID, a.SPECIAL, a.BAZA");

    SqlQuery insert = db.query();
    insert.prepare(sql);
    insert.bind(QStringLiteral("AN"), request.analysisNumber);
    if (range.day)
        insert.bind(QStringLiteral("DZIEN"), *range.dayIndex());
    if (range.meal)
        insert.bind(QStringLiteral("POSILEK"), *range.meal);
    if (weightByMeal) {
        const std::array<const char *, 5> names{"WS1", "WS2", "WO", "WP", "WK"};
        for (size_t i = 0; i < names.size(); ++i)
            insert.bind(QLatin1String(names[i]), request.mealShares[i]);
    }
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
                     .arg(countedSlots(kind)));
    read.bind(QStringLiteral("AN"), analysisNumber).exec();
    const bool perMeal = kind != AnalysisKinds::kProphylactic;
    MenuPeople people;
    while (read.next()) {
        const int day = read.value(0).toInt() + 1;
        const int meal = read.value(1).toInt();
        const double count = read.value(2).isNull() ? 0.0 : read.value(2).toDouble();
        if (!perMeal) {
            people.days[day] += count;
            continue;
        }
        // A day counts each meal's people by the share of the day that meal carries.
        if (meal < 0 || meal >= int(mealShares.size()))
            continue;
        people.meals[{day, meal}] = count;
        people.days[day] += count * mealShares[size_t(meal)];
    }
    return people;
}

std::array<double, 5> readMealShares(Database &db, const QString &analysisNumber)
{
    std::array<double, 5> shares{};
    SqlQuery header = db.query();
    header.prepare(QStringLiteral("SELECT WS1, WS2, WO, WP, WK FROM ANALYSIS WHERE AN_NUMBER = :AN"));
    header.bind(QStringLiteral("AN"), analysisNumber).exec();
    if (header.next())
        for (int i = 0; i < 5; ++i)
            shares[size_t(i)] = header.value(i).isNull() ? 0.0 : header.value(i).toDouble();
    return shares;
}

} // namespace PeoplePerNormGroup
