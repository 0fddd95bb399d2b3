#pragma once
// A product row of a day's menu, as the product picker hands it over and the day grids of
// the analyses hold it, with the meal codes it carries.

#include <QString>
#include <array>

// One row of a day grid. A row whose quantity is empty belongs to no product.
struct DayProductRow {
    QString name;     // NAZ_PROD of a product or dish
    QString quantity; // grams as typed
    QString meal;     // MealCode S1, S2, O, P, K or C
    QString source;   // SourceCode I, W or P

    friend bool operator==(const DayProductRow &, const DayProductRow &) = default;
};

namespace MealCodes {

// MealCode of the five meals (MealIndex 0..4) in the product rows, and of a whole-day row.
inline const std::array<QString, 5> kMeals{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("O"),
                                           QStringLiteral("P"), QStringLiteral("K")};
inline const QString kWholeDay = QStringLiteral("C");

// MealIndex 0..4 of a meal code (blanks around it aside); -1 for the whole day and any other text.
inline int indexOf(const QString &code)
{
    const QString trimmed = code.trimmed();
    for (size_t meal = 0; meal < kMeals.size(); ++meal)
        if (kMeals[meal] == trimmed)
            return int(meal);
    return -1;
}

} // namespace MealCodes
