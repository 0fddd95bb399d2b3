#pragma once
// Which components the simple analysis shows, in which order, under which caption and
// unit. The order is fixed (energy first, the three percent-of-energy rows last); the
// captions are those of the analysis grid, which differ from the catalogue's in places.

#include <QList>
#include <QString>

namespace SimpleAnalysisComponents {

// Component numbers 1..124 in display order.
const QList<int> &displayOrder();

// Caption and unit of a component with a fixed name; empty for the user-named 87..113.
QString fixedCaption(int number);
QString fixedUnit(int number); // with brackets, e.g. "[kcal]"

// The seven fixed rows of the prophylactic meal: energy in kcal, carbohydrates, fat,
// protein and the three percentages of energy.
const QList<int> &prophylacticComponents();
QString prophylacticCaption(int row);
QString prophylacticUnit(int row);

// Components whose value is computed from other rows rather than summed.
constexpr int kKcal = 3;
constexpr int kProtein = 5;
constexpr int kFat = 8;
constexpr int kCarbohydrates = 9;
constexpr int kWaste = 1;
constexpr int kProteinEnergy = 84;
constexpr int kFatEnergy = 85;
constexpr int kCarbohydrateEnergy = 86;
inline bool isPercentOfEnergy(int number)
{
    return number == kProteinEnergy || number == kFatEnergy || number == kCarbohydrateEnergy;
}

// Whether a product's waste share corrects a component: every amount per 100 g of the
// product (g, mg, µg, kJ, kcal, and a user-named component unless its unit is a percent),
// not the waste itself nor the percentages of energy. userUnit: the unit a user-named
// component has as stored or shown ("%" or "[%]").
bool correctedByWaste(int number, const QString &userUnit = QString());

} // namespace SimpleAnalysisComponents
