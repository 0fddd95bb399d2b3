#pragma once
// The controls of "Posiłki" (the meal norms dialog), found by their object names: the grid
// of each meal, its rows' "+" and "-", the whole day's "+" and each meal's people total.

#include "WidgetDriving.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace MealNormsControls {

inline const char *const kMealPrefixes[] = {"BS1", "BS2", "BO", "BP", "BK"};
inline const char *const kMealTotals[] = {"ES1AllPeopleEdit", "ES2AllPeopleEdit", "EOAllPeopleEdit", "EPAllPeopleEdit",
                                          "EKAllPeopleEdit"};

inline QTableWidget *mealGrid(QObject *dialog, int meal)
{
    return child<QTableWidget>(dialog, QStringLiteral("StringGrid%1").arg(meal + 1));
}
inline QPushButton *addButton(QObject *dialog, int meal, int row)
{
    return child<QPushButton>(dialog, QStringLiteral("%1Dodaj%2").arg(QLatin1String(kMealPrefixes[meal])).arg(row + 1));
}
inline QPushButton *removeButton(QObject *dialog, int meal, int row)
{
    return child<QPushButton>(dialog, QStringLiteral("%1Usun%2").arg(QLatin1String(kMealPrefixes[meal])).arg(row + 1));
}
inline QPushButton *wholeDayButton(QObject *dialog, int row)
{
    return child<QPushButton>(dialog, QStringLiteral("BCDodaj%1").arg(row + 1));
}
inline QLineEdit *totalEdit(QObject *dialog, int meal)
{
    return child<QLineEdit>(dialog, QLatin1String(kMealTotals[meal]));
}

} // namespace MealNormsControls
