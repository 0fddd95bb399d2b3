/*
 * Converts one day of the analysis's norm groups into the dialog's editable rows and back, and
 * answers the dialog's questions about those rows. load and writeBack are the two ends: a group
 * with fewer than one person becomes an empty row, and an empty row becomes a default group. The
 * counting helpers defer to CountedSlots, so a filled row whose group is not counted appears in
 * uncountedGroups and is left out of mealTotal.
 */
#include "analysis/DayNormRows.h"

namespace DayNormRows {

DayNormRowArray load(const NormGroupArray &groups, int day)
{
    DayNormRowArray rows{};
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        for (int row = 0; row < kNormGroupsPerMeal; ++row) {
            const AnalysisModel::NormGroup &group = groups[day][meal][row];
            // A zero or negative count shows as an empty row, so writing the day back turns such a
            // group into a default one.
            if (group.peopleCount < 1)
                continue;
            rows[meal][row] = DayNormRow{QString::number(group.peopleCount), group.label, group.baza, group.normId,
                                         group.special, group.peopleCount};
        }
    return rows;
}

void writeBack(const DayNormRowArray &rows, NormGroupArray &groups, int day)
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        for (int row = 0; row < kNormGroupsPerMeal; ++row) {
            const DayNormRow &entry = rows[meal][row];
            // A row counts as filled when its typed people text is not empty. The stored count
            // comes from peopleCount, not from that text.
            groups[day][meal][row] = entry.isFilled() ? AnalysisModel::NormGroup{entry.normId, entry.special,
                                                                                 entry.peopleCount, entry.label,
                                                                                 entry.baza}
                                                      : AnalysisModel::NormGroup{};
        }
}

bool counts(const DayNormRow &row, const CountedSlots &counted)
{
    return row.isFilled() && counted.counts(row.normId, row.baza);
}

int mealTotal(const DayNormRowArray &rows, int meal, const CountedSlots &counted)
{
    int total = 0;
    for (const DayNormRow &row : rows[meal])
        if (counts(row, counted))
            total += row.peopleCount;
    return total;
}

QStringList uncountedGroups(const DayNormRowArray &rows, int meal, const CountedSlots &counted)
{
    QList<AnalysisModel::NormGroup> groups;
    for (const DayNormRow &row : rows[meal])
        if (row.isFilled())
            groups << row.group();
    return AnalysisModel::uncountedGroups(groups, counted);
}

bool previousRowFilled(const DayNormRowArray &rows, int meal, int row)
{
    if (row <= 0)
        return true;
    // For kWholeDay the first meal stands for all five, since setRow writes a whole-day row into
    // each meal alike.
    const int tested = meal == kWholeDay ? 0 : meal;
    return rows[tested][row - 1].isFilled();
}

void setRow(DayNormRowArray &rows, int meal, int row, const DayNormRow &entry)
{
    if (meal == kWholeDay) {
        for (int each = 0; each < kAnalysisMeals; ++each)
            rows[each][row] = entry;
        return;
    }
    rows[meal][row] = entry;
}

void clearRow(DayNormRowArray &rows, int meal, int row)
{
    rows[meal][row] = DayNormRow{};
}

Confirmation confirmation(const DayNormRowArray &rows, const NormGroupArray &groups, int day)
{
    // Index 0 is day 1 itself, which has no earlier day to follow.
    if (day == 0)
        return Confirmation::Accept;
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        if (rows[meal][0].isFilled())
            return Confirmation::Accept;
    // The question is asked only when every meal of day 1 has a first group with a nonzero count.
    // If any one meal lacks such a group, the day is accepted.
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        if (groups[0][meal][0].peopleCount == 0)
            return Confirmation::Accept; // day 1 does not set the example either
    return Confirmation::AskFirst;
}

} // namespace DayNormRows
