/*
 * Works out where people entered in the norms do not reach the analysed menu. readMissingGroups
 * reads the people-carrying ANNORM slots that fail the kind's counted condition and merges slots
 * of one meal and group. zeroShareMealsOf finds meals with product rows but a zero share.
 * nobodyAte subtracts those from carriedByOthers. missingGroupNames lists each group once.
 */
#include "analysis/UncountedPeople.h"

#include "analysis/AnalysisModel.h"
#include "analysis/CountedSlots.h"
#include "analysis/NormChoice.h"
#include "catalogues/DayProductRow.h"
#include "db/Database.h"

#include <algorithm>
#include <map>

QList<MealOfDay> UncountedPeople::nobodyAte() const
{
    QList<MealOfDay> meals;
    // The order of carriedByOthers is kept. Meals already reported as zero-share are left out.
    for (const MealOfDay &meal : carriedByOthers) {
        const bool zeroShare = std::any_of(zeroShareMeals.begin(), zeroShareMeals.end(),
                                           [&meal](const AtMeal &atMeal) { return atMeal.meal == meal; });
        if (!zeroShare)
            meals << meal;
    }
    return meals;
}

QStringList UncountedPeople::missingGroupNames() const
{
    QStringList names;
    // Each name appears once, in the order it is first met.
    for (const AtMeal &slot : missingGroups)
        if (!names.contains(slot.group))
            names << slot.group;
    return names;
}

QList<UncountedPeople::AtMeal> UncountedPeople::readMissingGroups(Database &db, const QString &analysisNumber,
                                                                  int kind, const AnalysisRange &range)
{
    const bool prophylactic = kind == AnalysisKinds::kProphylactic;
    // Each group named as the norm picker labels it, from the level-B table of its base,
    // which may still describe a group the level-Z table lost.
    const int normKind = kind == AnalysisKinds::kSick ? 2 : 1;
    const QString described = prophylactic ? QString()
                                           : QStringLiteral(", i.IDENT, i.RODZAJ, i.WIEK, i.WAGA, i.WZROST, i.AKT, i.SK3"
                                                            ", w.IDENT, w.RODZAJ, w.WIEK, w.WAGA, w.WZROST, w.AKT, w.SK3");
    const QString joins = prophylactic ? QString()
                                       : QStringLiteral("  LEFT JOIN %1 i ON i.IDENT = a.NORMID\n"
                                                        "  LEFT JOIN %2 w ON w.IDENT = a.NORMID\n")
                                             .arg(NormChoice::table(normKind, NormChoice::kInstituteBase),
                                                  NormChoice::table(normKind, NormChoice::kOwnBase));
    QString sql = QStringLiteral("SELECT a.DZIEN, a.POSILEK, a.NORMID, a.BAZA, a.PEOPLECOUNT%1\n"
                                 "  FROM ANNORM a\n%2"
                                 " WHERE a.AN_ID = :AN AND a.PEOPLECOUNT <> 0\n"
                                 "   AND CASE WHEN %3 THEN 1 ELSE 0 END = 0\n")
                      .arg(described, joins, CountedSlots::sqlCondition(kind));
    sql += range.normSlotConditions();
    sql += QStringLiteral(" ORDER BY a.DZIEN, a.POSILEK, a.INDEKS");
    SqlQuery read = db.query();
    read.prepare(sql);
    read.bind(QStringLiteral("AN"), analysisNumber);
    // The range's parameters are bound after prepare and match the conditions appended to the SQL
    // above.
    range.bindNormSlot(read);
    read.exec();

    QList<AtMeal> missing;
    while (read.next()) {
        // DZIEN is stored from 0, while MealOfDay days count from 1.
        const int day = read.value(0).toInt() + 1;
        const int meal = read.value(1).toInt();
        AnalysisModel::NormGroup group;
        group.normId = read.value(2).toInt();
        group.baza = read.value(3).toString();
        group.peopleCount = read.value(4).toInt();
        QString name = QStringLiteral("norma posiłku profilaktycznego");
        if (!prophylactic) {
            const int first = group.baza.trimmed() == NormChoice::kOwnBase ? 12 : 5;
            // A NULL IDENT means no description row was joined, so the group keeps no label.
            if (!read.value(first).isNull()) {
                auto text = [&](int offset) { return read.value(first + offset).toString(); };
                group.label = NormChoice::description(
                    PickedNorm{read.value(first).toInt(), text(1), text(2), text(3), text(4), text(5), text(6), group.baza});
            }
            name = AnalysisModel::normGroupName(group);
        }
        // Prophylactic slots and meal indexes outside kMeals get an empty meal code.
        const QString code = prophylactic || meal < 0 || meal >= int(MealCodes::kMeals.size())
                                 ? QString()
                                 : MealCodes::kMeals[size_t(meal)];
        const MealOfDay where{day, code};
        // A group of two slots of one meal counts their people together.
        auto same = std::find_if(missing.begin(), missing.end(), [&](const AtMeal &slot) {
            return slot.meal == where && slot.group == name;
        });
        if (same != missing.end())
            same->people += group.peopleCount;
        else
            missing << AtMeal{where, name, double(group.peopleCount)};
    }
    return missing;
}

QList<UncountedPeople::AtMeal> UncountedPeople::zeroShareMealsOf(const MenuPeople &people, const AnalysisRange &range,
                                                                 const QList<MealOfDay> &mealsWithRows)
{
    // Nothing is reported when everyone is counted, when counting is by day only, or when the
    // range is one meal.
    if (people.everyone || people.byDayOnly || range.meal)
        return {};
    // The whole day takes the index after the last meal, so the map orders its entry after that
    // day's meals.
    const int wholeDay = int(MealCodes::kMeals.size()); // the whole day's rows come after its meals
    std::map<std::pair<int, int>, double> found;       // by day and meal
    for (const MealOfDay &meal : mealsWithRows) {
        const int index = MealCodes::indexOf(meal.mealCode);
        if (index >= 0) {
            // Repeated entries for one day and meal overwrite the same key, so each meal is listed
            // once.
            if (people.isZeroShareMeal(range, meal.mealCode))
                found[{meal.day, index}] = people.of(meal.day, meal.mealCode);
            continue;
        }
        // Whole-day rows of a day that weighs nothing, though people are counted at its meals.
        if (people.of(meal.day, MealCodes::kWholeDay) > 0)
            continue;
        double counted = 0;
        for (const auto &[dayAndMeal, count] : people.meals)
            if (dayAndMeal.first == meal.day)
                counted += std::max(count, 0.0);
        if (counted > 0)
            found[{meal.day, wholeDay}] = counted;
    }
    QList<AtMeal> meals;
    // The map yields the results ordered by day and then meal, with no group name.
    for (const auto &[dayAndMeal, count] : found)
        meals << AtMeal{MealOfDay{dayAndMeal.first, dayAndMeal.second == wholeDay
                                                        ? MealCodes::kWholeDay
                                                        : MealCodes::kMeals[size_t(dayAndMeal.second)]},
                        QString(), count};
    return meals;
}
