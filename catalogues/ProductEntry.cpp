/*
 * Converts between a stored product and the texts the product data dialog edits: codes get a
 * leading blank by the rule in the header, values become texts through Numbers, and texts become
 * numbers again for a range of components, stopping at the first text that is no number.
 */
#include "catalogues/ProductEntry.h"

#include "db/Numbers.h"


namespace ProductText {

QString normaliseCode(const QString &code)
{
    // "12.5" has its "." at index 2 and stays as typed; "A" becomes " A".
    if (code.size() == 1 || code.indexOf(QLatin1Char('.')) == 1)
        return QLatin1Char(' ') + code;
    return code;
}

QString formatValue(const std::optional<double> &value)
{
    if (!value)
        return QString();
    // Opening and saving a product never rounds what is stored.
    return Numbers::formatShortest(*value);
}

ComponentTexts formatValues(const ComponentValues &values)
{
    ComponentTexts texts;
    for (int i = 0; i < ComponentModel::kCount; ++i)
        texts[i] = formatValue(values[i]);
    return texts;
}

// Component n lives at index n-1; first and last are 1-based and inclusive, so the defaults 1 and
// kCount cover the whole row.
std::optional<ComponentValues> parseValues(const ComponentTexts &texts, int first, int last, int *failedComponent)
{
    ComponentValues values{};
    for (int n = first; n <= last; ++n) {
        const auto value = Numbers::parseDecimal(texts[n - 1]);
        // The first failing component ends the parse, so a later bad text goes unreported until
        // this one is corrected.
        if (!value) {
            if (failedComponent)
                *failedComponent = n;
            return std::nullopt;
        }
        values[n - 1] = *value;
    }
    return values;
}

ProductEntry entryOf(const Product &product)
{
    ProductEntry entry;
    entry.code = product.code;
    entry.name = product.name;
    entry.market = formatValues(product.market);
    entry.edible = formatValues(product.edible);
    entry.allergen = product.allergen;
    return entry;
}

ComponentTexts zeroWhereEmpty(ComponentTexts texts, int first)
{
    // Texts before first keep whatever they held, empty ones included.
    for (int n = first; n <= ComponentModel::kCount; ++n)
        if (texts[n - 1].isEmpty())
            texts[n - 1] = QStringLiteral("0");
    return texts;
}

} // namespace ProductText
