/*
 * Holds the picker's logic that needs no window: it maps a ProductBase to its source code, prefix
 * table and product catalogue, derives the meal controls and the people count from a Request,
 * checks typed quantities through Numbers, and reads group and name lists from PrefixStorage,
 * DishStorage or ProductStorage.
 */
#include "catalogues/ProductChoice.h"

#include "db/CatalogueCodes.h"
#include "catalogues/DishStorage.h"
#include "catalogues/ProductStorage.h"
#include "db/Database.h"
#include "db/Numbers.h"

namespace ProductChoice {

QString sourceCode(ProductBase base)
{
    switch (base) {
    case ProductBase::Institute: return CatalogueCodes::kInstitute;
    case ProductBase::Own: return CatalogueCodes::kOwn;
    case ProductBase::Dishes: return CatalogueCodes::kDish;
    }
    return QString();
}

MealControls startMealControls(const Request &request, const MealControls &previous)
{
    // A recipe card asks for no meal: both groups are disabled and nothing is chosen.
    if (request.recipeMode() == Request::kRecipe)
        return MealControls{false, false, false, -1};
    if (request.caller == Request::Caller::EntryWindow)
        return previous;

    MealControls controls;
    // Only the analysis window can withhold "Całodzienny", and only when wholeDayAllowed is false.
    controls.wholeDayEnabled = request.caller != Request::Caller::AnalysisWindow || request.wholeDayAllowed;

    bool anyProduct = false;
    bool anyWholeDay = false;
    // Every day is scanned: any "C" sets anyWholeDay, any non-empty code sets anyProduct.
    for (const QString &code : request.firstMealCodes) {
        anyProduct = anyProduct || !code.isEmpty();
        anyWholeDay = anyWholeDay || code == MealCodes::kWholeDay;
    }
    // Whole-day entries win: "Całodzienny" is enabled and chosen and the meals are off, even if
    // another day starts with a meal code.
    if (anyWholeDay)
        return MealControls{true, true, false, -1};
    if (anyProduct)
        return MealControls{false, false, true, -1};
    // No day holds products: the meals stay enabled with none chosen.
    return controls;
}

double perPersonPeople(const Request &request, const MealControls &controls)
{
    // A chosen meal's own count is used only inside the array, e.g. meal 2 with counts {10, 12, 8,
    // 0, 0} gives 8; whole day, no meal or no array falls back to personsFactor, then 0.
    if (request.mealPersons && !controls.wholeDayChosen && controls.meal >= 0
        && controls.meal < int(request.mealPersons->size()))
        return (*request.mealPersons)[size_t(controls.meal)];
    return request.personsFactor.value_or(0.0);
}

bool perPersonOffered(const Request &request)
{
    if (request.personsFactor.value_or(0.0) > 0.0)
        return true;
    if (request.mealPersons)
        for (double people : *request.mealPersons)
            if (people > 0.0)
                return true;
    return false;
}

QString quantityProblem(const QString &typed, QuantityCheck check)
{
    if (typed.isEmpty())
        return QStringLiteral("Musisz wpisać ilość produktu.");
    // In strict mode text failing isDecimalText is not parsed at all and gets the stricter
    // message.
    const bool strict = check == QuantityCheck::DecimalText;
    const std::optional<double> value =
        !strict || Numbers::isDecimalText(typed) ? Numbers::parseDecimal(typed) : std::nullopt;
    if (!value)
        return strict ? QStringLiteral("„%1” nie jest poprawną liczbą.").arg(typed)
                      : QStringLiteral("„%1” nie jest liczbą.").arg(typed);
    // Zero is checked before the range so it gets its own message.
    if (*value == 0.0)
        return QStringLiteral("Musisz wpisać ilość większą od 0.");
    // The menu and recipe pickers make product rows; the dish editor's takes one portion's share.
    if (strict ? !Numbers::parseGrams(typed) : !Numbers::parseAmount(typed))
        return strict ? Numbers::gramsOutOfRange(typed) : Numbers::amountOutOfRange(typed);
    return QString();
}

QString rowQuantityProblem(const QString &quantity)
{
    return Numbers::parseGrams(quantity) ? QString() : Numbers::gramsOutOfRange(quantity);
}

QString perPersonQuantity(const QString &typed, double persons)
{
    // In double: a float product would lose the typed digits (123,45 x 1 001 is
    // 123 573,445… as a float).
    const double grams = Numbers::parseDecimal(typed).value_or(0.0) * persons;
    // e.g. "100" for 3 people is 300.0, shown as "300,000"; text that does not parse counts as 0.
    return Numbers::formatRounded(grams, 3);
}

namespace {

PrefixTable prefixTable(ProductBase base)
{
    switch (base) {
    case ProductBase::Institute: return PrefixTable::InstituteProducts;
    case ProductBase::Own: return PrefixTable::OwnProducts;
    case ProductBase::Dishes: return PrefixTable::Dishes;
    }
    // Fallback for a value outside the enum.
    return PrefixTable::InstituteProducts;
}

ProductCatalogue catalogueOf(ProductBase base)
{
    // Dishes map to Institute here, but namesOfGroup and namesStartingWith send dishes to
    // DishStorage before calling this.
    return base == ProductBase::Own ? ProductCatalogue::Own : ProductCatalogue::Institute;
}

} // namespace

QList<PrefixGroup> groups(Database &db, ProductBase base)
{
    return PrefixStorage(db, prefixTable(base)).groups();
}

QStringList namesOfGroup(Database &db, ProductBase base, const QString &prefix, bool edibleWeights)
{
    // Dishes have one table, so edibleWeights plays no part for them.
    if (base == ProductBase::Dishes)
        return DishStorage(db).namesOfGroup(prefix);
    const WeightKind weight = edibleWeights ? WeightKind::Edible : WeightKind::Market;
    return namesOf(ProductStorage(db, catalogueOf(base)).productsOfGroup(prefix, weight));
}

QStringList namesStartingWith(Database &db, ProductBase base, const QString &typed, bool edibleWeights)
{
    if (base == ProductBase::Dishes)
        return DishStorage(db).namesStartingWith(typed);
    const WeightKind weight = edibleWeights ? WeightKind::Edible : WeightKind::Market;
    return namesOf(ProductStorage(db, catalogueOf(base)).productsNamedLike(typed, weight));
}

} // namespace ProductChoice
