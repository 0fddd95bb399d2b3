#pragma once
// What the product data dialog shows and hands back: code, name, the 124 values of the
// market row and of the edible row as the user reads and types them, and the allergen
// flag. Turning stored numbers into these texts and back lives here, apart from windows.

#include "catalogues/ProductStorage.h"

#include <QString>
#include <array>
#include <optional>

using ComponentTexts = std::array<QString, ComponentModel::kCount>; // index n-1 for component n

struct ProductEntry {
    QString code;
    QString name;
    ComponentTexts market;
    ComponentTexts edible;
    bool allergen = false;

    friend bool operator==(const ProductEntry &, const ProductEntry &) = default;
};

namespace ProductText {

// A one-character code, or one whose first "." is its second character, gets a blank
// in front ("1" -> " 1", "1.05" -> " 1.05") so that it sorts and groups with the codes
// of its kind; any other code stays as typed.
QString normaliseCode(const QString &code);

// A stored value as the user reads it: decimal comma, every digit kept, no exponent;
// empty for NULL.
QString formatValue(const std::optional<double> &value);
ComponentTexts formatValues(const ComponentValues &values);

// The numbers typed for components first..last (the others stay NULL). On a text that
// is not a number: nullopt, and *failedComponent names the first such component.
std::optional<ComponentValues> parseValues(const ComponentTexts &texts, int first = 1,
                                           int last = ComponentModel::kCount, int *failedComponent = nullptr);

// The entry of a stored product.
ProductEntry entryOf(const Product &product);

// The texts with "0" in every empty one from component first on: values the user may fill
// start at 0 where nothing is stored.
ComponentTexts zeroWhereEmpty(ComponentTexts texts, int first = 1);

} // namespace ProductText
