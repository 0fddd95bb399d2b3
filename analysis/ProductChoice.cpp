/*
 * Helpers behind the product picker: the codes for bases and meals, the meal controls a show
 * starts with, checks and conversions of typed grams, and listings of groups and names read from
 * the database. Products are listed through ProductStorage for the institute or own catalogue, and
 * dishes through one SELECT on POTRAWY. Every listing function therefore deals with the dishes
 * base before anything else.
 */
#include "analysis/ProductChoice.h"

#include "db/Numbers.h"
#include "db/UDB.h"
#include "catalogues/ProductStorage.h"

#include <QRegularExpression>

namespace ProductChoice {

const std::array<QString, kAnalysisMeals> kMealCodes{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("O"),
                                                     QStringLiteral("P"), QStringLiteral("K")};
// A first-meal code equal to this marks entries made as whole-day in startMealControls().
const QString kWholeDayCode = QStringLiteral("C");

QString sourceCode(ProductBase base)
{
    switch (base) {
    case ProductBase::Institute: return QStringLiteral("I");
    case ProductBase::Own: return QStringLiteral("W");
    case ProductBase::Dishes: return QStringLiteral("P");
    }
    // Reached only for a value outside the three enumerators, which gets an empty code.
    return QString();
}

MealControls startMealControls(const Request &request, const MealControls &previous)
{
    // A recipe card chooses no meal, so both groups are disabled and nothing is chosen.
    if (request.recipeMode() == 1)
        return MealControls{false, false, false, -1};
    // The entry window keeps whatever the controls showed at the end of its previous show.
    if (request.caller == Request::Caller::EntryWindow)
        return previous;

    MealControls controls;
    // Every caller except the analysis window is offered whole day; the analysis window is offered
    // it only when its request allows it.
    controls.wholeDayEnabled = request.caller != Request::Caller::AnalysisWindow || request.wholeDayAllowed;

    bool anyProduct = false;
    bool anyWholeDay = false;
    // Scans the caller's first-meal codes: any non-empty code means products are already entered,
    // and a code equal to kWholeDayCode means they were entered as whole-day.
    for (const QString &code : request.firstMealCodes) {
        anyProduct = anyProduct || !code.isEmpty();
        anyWholeDay = anyWholeDay || code == kWholeDayCode;
    }
    // Already whole-day: whole day is enabled and chosen and the meals are off, so new entries
    // match the existing ones. For example, codes {"", "C"} end here.
    if (anyWholeDay)
        return MealControls{true, true, false, -1};
    // Already per-meal: only the meals are enabled, and none is chosen yet.
    if (anyProduct)
        return MealControls{false, false, true, -1};
    return controls;
}

bool isTypableQuantity(const QString &text)
{
    // Digits with at most one dot or comma anywhere: "12,5", "12." and ".5" match, while "1.2.3"
    // and "-3" do not. The empty text also matches, but quantityProblem() reports it first.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]*[.,]?[0-9]*$"));
    return pattern.match(text).hasMatch();
}

QString quantityProblem(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral("Musisz wpisać ilość produktu.");
    // Text the pattern refuses is never parsed, so a signed number is reported as not a number.
    const std::optional<double> value = isTypableQuantity(typed) ? Numbers::parseDecimal(typed) : std::nullopt;
    if (!value)
        return QStringLiteral("„%1” nie jest poprawną liczbą.").arg(typed);
    // Only exact zero is refused here, because the pattern already rules out negative values.
    if (*value == 0.0)
        return QStringLiteral("Musisz wpisać ilość większą od 0.");
    return QString();
}

QString perPersonQuantity(const QString &typed, float persons)
{
    // Grams for one person times the caller's persons, computed in float. For example, "150" with
    // 2.5 persons gives 375, formatted with three decimals. Text that does not parse counts as 0.
    const float grams = float(Numbers::parseDecimal(typed).value_or(0.0)) * persons;
    return Numbers::formatDecimal(double(grams), 'f', 3);
}

namespace {

PrefixTable prefixTable(ProductBase base)
{
    switch (base) {
    case ProductBase::Institute: return PrefixTable::InstituteProducts;
    case ProductBase::Own: return PrefixTable::OwnProducts;
    case ProductBase::Dishes: return PrefixTable::Dishes;
    }
    return PrefixTable::InstituteProducts;
}

ProductCatalogue catalogueOf(ProductBase base)
{
    // Dishes would map to the institute catalogue here, but namesOfGroup() and namesStartingWith()
    // return before calling this for dishes.
    return base == ProductBase::Own ? ProductCatalogue::Own : ProductCatalogue::Institute;
}

QStringList namesOf(const QList<ProductListRow> &rows)
{
    QStringList names;
    for (const ProductListRow &row : rows)
        names << row.name();
    return names;
}

// Dishes have no catalogue class of their own here: one table, listed by name.
QStringList dishNames(TDB &db, const QString &condition, const QString &parameter)
{
    SqlQuery query = db.query();
    // condition is pasted into the SQL, while the compared text is bound as :P. Ordering by
    // ID_POTRAWY after the name keeps dishes with the same name in a fixed order.
    query.prepare(QStringLiteral("SELECT NAZ_PROD FROM POTRAWY WHERE %1 ORDER BY NAZ_PROD, ID_POTRAWY").arg(condition));
    query.bind(QStringLiteral("P"), parameter);
    query.exec();
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace

QList<PrefixGroup> groups(TDB &db, ProductBase base)
{
    return PrefixStorage(db, prefixTable(base)).groups();
}

QStringList namesOfGroup(TDB &db, ProductBase base, const QString &prefix, bool edibleWeights)
{
    // Spaces around the prefix are dropped before it is compared.
    const QString trimmed = prefix.trimmed();
    if (base == ProductBase::Dishes)
        return dishNames(db, QStringLiteral("KOD STARTING WITH :P"), trimmed);
    const WeightKind weight = edibleWeights ? WeightKind::Edible : WeightKind::Market;
    return namesOf(ProductStorage(db, catalogueOf(base)).productsOfGroup(trimmed, weight));
}

QStringList namesStartingWith(TDB &db, ProductBase base, const QString &typed)
{
    // Dishes are matched regardless of case by upper-casing both the column and the typed text;
    // products are matched by ProductStorage using market weights.
    if (base == ProductBase::Dishes)
        return dishNames(db, QStringLiteral("UPPER(NAZ_PROD) STARTING WITH :P"), typed.toUpper());
    return namesOf(ProductStorage(db, catalogueOf(base)).productsNamedLike(typed, WeightKind::Market));
}

} // namespace ProductChoice
