#include "engine/SimpleAnalysisPrintoutRows.h"

#include "db/CatalogueCodes.h"
#include "catalogues/DayProductRow.h"
#include "catalogues/ProductStorage.h"
#include "db/Database.h"
#include "engine/RangeProducts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace SimpleAnalysisPrintoutRows {

namespace {

std::optional<double> number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The range's condition on the stored rows a, with placeholders of its own branch: the
// driver gives every placeholder one position.
QString rangeCondition(const AnalysisRange &range, const QString &branch)
{
    QString condition = QStringLiteral("a.AN_NO = :AN%1").arg(branch);
    if (range.day)
        condition += QStringLiteral(" AND a.DAY_NO = :DAY%1").arg(branch);
    if (range.meal)
        condition += QStringLiteral(" AND a.POS = :POS%1").arg(branch);
    return condition;
}

void bindRange(SqlQuery &query, const PrintoutRange &range, const QStringList &branches)
{
    for (const QString &branch : branches) {
        query.bind(QStringLiteral("AN") + branch, range.analysisNumber);
        if (range.range.day)
            query.bind(QStringLiteral("DAY") + branch, *range.range.day);
        if (range.range.meal)
            query.bind(QStringLiteral("POS") + branch, range.range.mealCode());
    }
}

// The base of a stored row or recipe row as the database compares it: a dish, the
// institute's products or the own ones (CatalogueCodes); 0 for any other text.
char baseCode(const QString &text)
{
    const QStringView code = comparedName(text);
    if (code.size() != 1)
        return 0;
    const char16_t letter = code.front().unicode();
    using namespace CatalogueCodes;
    return letter == kDishLetter || letter == kInstituteLetter || letter == kOwnLetter ? char(letter) : 0;
}

// Blanks off both ends, as the database's TRIM takes them.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// The key of a name as the database compares it; a name without trailing blanks is its
// own key.
QString keyOf(const QString &name)
{
    return name.endsWith(QLatin1Char(' ')) ? comparedName(name).toString() : name;
}

// A row of a product table that a name and base of the range find.
struct HeldProduct {
    char base = 0; // CatalogueCodes::kInstituteLetter or kOwnLetter
    QString name;  // as the table names it
    std::optional<double> waste;
    std::optional<double> kcal; // per 100 g, as stored
};

// A recipe row of a dish of the range.
struct RecipeRow {
    QString product; // null when the row names none
    char base = 0;
    double grams = 0; // per 100 g of the dish
};

// A name of the range: its place in name order, and the rows of the table of each base
// that hold it.
struct NameInfo {
    qint64 order = 0;
    QList<HeldProduct> held;

    // The rows of the table of a base that hold the name.
    template<typename Visit>
    void forEachHeld(char base, Visit visit) const
    {
        if (base == 0)
            return;
        for (const HeldProduct &product : held)
            if (product.base == base)
                visit(product);
    }
};

struct Dish {
    bool listed = false; // the dish table holds its name: only then do its ingredients count
    QList<RecipeRow> recipe; // in stored order
};

// A stored row of the range.
struct StoredRow {
    QString product;
    std::optional<double> quantity;
    int day = 0;
    int meal = 0;    // its text's place among the source's meals
    char source = 0; // baseCode of ZRODLO
};

// A stored row with what it finds: its name, its dish, its meal's place among the meals.
struct ResolvedRow {
    const NameInfo *name = nullptr;
    const Dish *dish = nullptr; // of a dish row whose recipe was read
    int dishIndex = -1;
    int mealOrder = 0;
};

} // namespace

// What the printouts need of a range: its stored rows and the recipes of its dishes, read
// at the first printout, and for every name of the range (products, dishes, ingredients)
// its place in name order and the rows of the product table of its base that hold it, as
// the analysis run read them.
struct PrintoutSource {
    QHash<QString, NameInfo> names; // by name key
    bool namesRead = false;
    std::vector<StoredRow> rows;
    QStringList meals; // the texts of the rows' meals as stored, each once
    bool rowsRead = false;
    std::vector<Dish> dishes;
    QHash<QString, int> dishIndex; // by name key
    bool recipesRead = false;
    std::vector<ResolvedRow> resolved; // one per stored row, once names and rows are read
    QStringList mealCodes;             // per meal, as the menu printouts show it

    const NameInfo *find(const QString &name) const
    {
        const auto found = names.constFind(keyOf(name));
        return found == names.cend() ? nullptr : &*found;
    }
    const NameInfo &nameOf(const QString &name) const
    {
        static const NameInfo none;
        const NameInfo *found = find(name);
        return found ? *found : none;
    }

    void takeNames(const RangeSums &sums)
    {
        names.clear();
        resolved.clear();
        for (const RangeName &rangeName : sums.names) {
            NameInfo &name = names[keyOf(rangeName.name)];
            name.order = rangeName.order;
            if (rangeName.held)
                name.held << HeldProduct{baseCode(rangeName.base), rangeName.heldName, rangeName.waste, rangeName.kcal};
        }
        namesRead = true;
    }

    // Each stored row's name, dish and meal looked up once; false when a name the
    // printouts look up is not among the names (it then finds no product row, and comes
    // first among its day's rows).
    bool resolve()
    {
        static const NameInfo none;
        bool complete = true;
        resolved.assign(rows.size(), ResolvedRow{});
        for (const Dish &dish : dishes)
            if (dish.listed)
                for (const RecipeRow &ingredient : dish.recipe)
                    if (!find(ingredient.product))
                        complete = false;
        // The meals in the order their texts sort.
        QStringList sorted = meals;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> mealOrder(size_t(meals.size()));
        mealCodes.clear();
        for (qsizetype m = 0; m < meals.size(); ++m) {
            mealOrder[size_t(m)] = int(sorted.indexOf(meals[m]));
            mealCodes << meals[m].trimmed();
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            const StoredRow &row = rows[r];
            ResolvedRow &found = resolved[r];
            found.name = find(row.product);
            if (!found.name) {
                found.name = &none;
                complete = false;
            }
            if (row.source == CatalogueCodes::kDishLetter) {
                const auto dish = dishIndex.constFind(keyOf(row.product));
                if (dish != dishIndex.cend()) {
                    found.dishIndex = *dish;
                    found.dish = &dishes[size_t(*dish)];
                }
            }
            found.mealOrder = mealOrder[size_t(row.meal)];
        }
        return complete;
    }
};

std::shared_ptr<PrintoutSource> printoutSource(const RangeSums &sums)
{
    auto source = std::make_shared<PrintoutSource>();
    source->takeNames(sums);
    return source;
}

namespace {

// The stored rows of the range: one statement.
void readRows(Database &db, const PrintoutRange &range, PrintoutSource &source)
{
    SqlQuery rows = db.query();
    rows.prepare(QStringLiteral("SELECT a.PRODUCT, a.ZRODLO, a.QUANTITY, a.DAY_NO, a.POS FROM ANPROD a WHERE %1")
                     .arg(rangeCondition(range.range, QStringLiteral("1"))));
    bindRange(rows, range, {QStringLiteral("1")});
    rows.exec();
    source.rows.clear();
    source.meals.clear();
    source.resolved.clear();
    qsizetype mealIndex = -1;
    while (rows.next()) {
        // Rows of one meal mostly follow each other.
        const QString meal = rows.value(4).toString();
        if (mealIndex < 0 || source.meals.at(mealIndex) != meal) {
            mealIndex = source.meals.indexOf(meal);
            if (mealIndex < 0) {
                mealIndex = source.meals.size();
                source.meals << meal;
            }
        }
        source.rows.emplace_back(StoredRow{rows.value(0).toString(), number(rows.value(2)), rows.value(3).toInt(),
                                           int(mealIndex), baseCode(rows.value(1).toString())});
    }
}

// The recipe of each dish of the range's stored rows, its rows in stored order. A range
// that serves dishes at least as often as the recipe table has rows reads that table whole
// and keeps the rows of its dishes; a shorter one has the database find its dishes among
// its rows, a grouping by name that costs more than the whole table once the menu is long.
// None without a dish row, else two statements.
void readRecipes(Database &db, const PrintoutRange &range, PrintoutSource &source)
{
    source.dishes.clear();
    source.dishIndex.clear();
    QSet<QString> rangeDishes; // by name key
    qint64 dishRows = 0;
    for (const StoredRow &row : source.rows)
        if (row.source == CatalogueCodes::kDishLetter) {
            ++dishRows;
            rangeDishes.insert(keyOf(row.product));
        }
    if (rangeDishes.isEmpty())
        return;

    SqlQuery count = db.query();
    const bool wholeTable = count.exec(QStringLiteral("SELECT COUNT(*) FROM POTRAWYS")).scalar().toLongLong() <= dishRows;
    SqlQuery recipes = db.query();
    if (wholeTable) {
        recipes.exec(QStringLiteral(
            "SELECT s.POTRAWA, s.PRODUKT, s.BAZA, s.ILOSC,\n"
            "       CASE WHEN EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = s.POTRAWA) THEN 1 ELSE 0 END\n"
            "  FROM POTRAWYS s"));
    } else {
        recipes.prepare(QStringLiteral("SELECT d.PRODUCT, s.PRODUKT, s.BAZA, s.ILOSC,\n"
                                       "       CASE WHEN EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = d.PRODUCT) THEN 1 ELSE 0 END\n"
                                       "  FROM (SELECT a.PRODUCT FROM ANPROD a WHERE %1 AND a.ZRODLO = %2 GROUP BY a.PRODUCT) d\n"
                                       "  JOIN POTRAWYS s ON s.POTRAWA = d.PRODUCT")
                            .arg(rangeCondition(range.range, QStringLiteral("1")),
                                 CatalogueCodes::sql(CatalogueCodes::kDishLetter)));
        bindRange(recipes, range, {QStringLiteral("1")});
        recipes.exec();
    }
    while (recipes.next()) {
        // A recipe row that names no dish belongs to none, as no name equals NULL.
        if (recipes.value(0).isNull())
            continue;
        const QString key = keyOf(recipes.value(0).toString());
        auto index = source.dishIndex.find(key);
        if (index == source.dishIndex.end()) {
            if (!rangeDishes.contains(key))
                continue;
            index = source.dishIndex.insert(key, int(source.dishes.size()));
            source.dishes.emplace_back();
        }
        Dish &dish = source.dishes[size_t(*index)];
        dish.listed = recipes.value(4).toInt() == 1;
        dish.recipe << RecipeRow{recipes.value(1).toString(), baseCode(recipes.value(2).toString()),
                                 recipes.value(3).isNull() ? 0.0 : recipes.value(3).toDouble()};
    }
}

// The source of a range with its stored rows, read once.
std::shared_ptr<PrintoutSource> rowsSource(Database &db, const PrintoutRange &range)
{
    std::shared_ptr<PrintoutSource> source = range.source ? range.source : std::make_shared<PrintoutSource>();
    if (!source->rowsRead) {
        readRows(db, range, *source);
        source->rowsRead = true;
    }
    return source;
}

// The source of the range's printouts, its recipes read at the first printout; the names
// of the range are read when the range has none from its analysis run, or when a row names
// one that run did not see.
std::shared_ptr<const PrintoutSource> sourceOf(Database &db, const PrintoutRange &range)
{
    std::shared_ptr<PrintoutSource> source = rowsSource(db, range);
    if (!source->recipesRead) {
        readRecipes(db, range, *source);
        source->recipesRead = true;
    }
    if (source->namesRead && source->resolved.size() == source->rows.size() && !source->rows.empty())
        return source;
    if (!source->namesRead || !source->resolve()) {
        RangeProductsRequest request;
        request.analysisNumber = range.analysisNumber;
        request.range = range.range;
        request.weights = range.weights;
        request.keepNames = true;
        source->takeNames(sumRangeProducts(db, request));
        source->resolve();
    }
    return source;
}

// The kcal per 100 g of a product row, as the analysis counts it: after the waste share.
std::optional<double> productKcal(const PrintoutRange &range, const HeldProduct &product)
{
    if (!range.energyAfterWaste || !ProductStorage::wasteCorrects(product.waste))
        return product.kcal;
    return ProductStorage::afterWaste(product.kcal.value_or(0.0), product.waste);
}

// The kcal per 100 g of a dish's ingredient; none held counts as 0.
double ingredientKcal(const PrintoutRange &range, const HeldProduct &product)
{
    if (!product.kcal)
        return 0.0;
    if (!range.energyAfterWaste)
        return *product.kcal;
    return ProductStorage::afterWaste(*product.kcal, product.waste);
}

// Days and meal texts as stored, each once, by day, the meals in their order in the day and
// the whole day's rows last.
QList<MealOfDay> orderedMeals(const std::set<std::pair<int, QString>> &stored)
{
    const auto mealOrder = [](const QString &code) {
        const int meal = MealCodes::indexOf(code);
        return meal < 0 ? int(MealCodes::kMeals.size()) : meal;
    };
    std::set<std::tuple<int, int, QString>> meals; // day, meal order, code
    for (const auto &[day, text] : stored) {
        const QString code = text.trimmed();
        meals.emplace(day, mealOrder(code), code);
    }
    QList<MealOfDay> ordered;
    for (const auto &[day, order, code] : meals)
        ordered << MealOfDay{day, code};
    return ordered;
}

// The meals of days of the source's stored rows.
QList<MealOfDay> mealsOf(const PrintoutSource &source)
{
    std::set<std::pair<int, int>> seen; // day and the meal's place among the source's meals
    std::set<std::pair<int, QString>> meals;
    for (const StoredRow &row : source.rows)
        if (seen.insert({row.day, row.meal}).second)
            meals.emplace(row.day, source.meals[row.meal]);
    return orderedMeals(meals);
}

} // namespace

namespace {

// The days and meals of the range's stored rows, leaving out the days given (sorted, each
// once): the pairs alone, as reading and converting every row of a long menu to learn its
// few meals would cost as much as the analysis itself.
QList<MealOfDay> readMealsWithRows(Database &db, const PrintoutRange &range, const std::vector<int> &daysLeftOut)
{
    // The other days as ranges, each with the whole condition of the range: so the index of
    // the rows' days finds them at once, whatever the database knows of its indexes.
    QStringList otherDays;
    QList<std::pair<QString, int>> bounds;
    if (!daysLeftOut.empty()) {
        otherDays << QStringLiteral("a.DAY_NO IS NULL") << QStringLiteral("a.DAY_NO < :FIRST")
                  << QStringLiteral("a.DAY_NO > :LAST");
        bounds.append({QStringLiteral("FIRST"), daysLeftOut.front()});
        bounds.append({QStringLiteral("LAST"), daysLeftOut.back()});
        for (size_t d = 0; d + 1 < daysLeftOut.size(); ++d) {
            if (daysLeftOut[d + 1] == daysLeftOut[d] + 1)
                continue;
            otherDays << QStringLiteral("a.DAY_NO BETWEEN :FROM%1 AND :TO%1").arg(d);
            bounds.append({QStringLiteral("FROM%1").arg(d), daysLeftOut[d] + 1});
            bounds.append({QStringLiteral("TO%1").arg(d), daysLeftOut[d + 1] - 1});
        }
    }
    QStringList branches;
    QStringList conditions;
    if (otherDays.isEmpty()) {
        branches << QStringLiteral("1");
        conditions << rangeCondition(range.range, branches.front());
    }
    for (const QString &days : std::as_const(otherDays)) {
        branches << QString::number(branches.size() + 1);
        conditions << QStringLiteral("(%1 AND %2)").arg(rangeCondition(range.range, branches.back()), days);
    }
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT DISTINCT a.DAY_NO, a.POS FROM ANPROD a WHERE %1")
                     .arg(conditions.join(QStringLiteral(" OR "))));
    bindRange(read, range, branches);
    for (const auto &[name, day] : std::as_const(bounds))
        read.bind(name, day);
    read.exec();
    std::set<std::pair<int, QString>> meals;
    while (read.next())
        meals.emplace(read.value(0).toInt(), read.value(1).toString());
    return orderedMeals(meals);
}

} // namespace

QList<MealOfDay> mealsWithRows(Database &db, const PrintoutRange &range, const MenuPeople &people)
{
    // A day every row of which has its eaters, whatever its meal text: its rows may stay
    // unread. Rows under the range's meal only when it has one; else under any meal, or the
    // whole day's or another text, which divide as the day.
    QStringList codes;
    if (range.range.meal) {
        codes << range.range.mealCode();
    } else {
        for (const QString &meal : MealCodes::kMeals)
            codes << meal;
        codes << MealCodes::kWholeDay;
    }
    std::set<int> days; // the days the people name; the same people everywhere name none
    for (const auto &[day, count] : people.days)
        days.insert(day);
    for (const auto &[dayAndMeal, count] : people.meals)
        days.insert(dayAndMeal.first);
    std::vector<int> everyRowEaten;
    for (const int day : days)
        if (std::all_of(codes.cbegin(), codes.cend(),
                        [&](const QString &code) { return eatersOf(people, range.range, day, code) > 0; }))
            everyRowEaten.push_back(day);
    // A range of one day whose every row has its eaters has nothing to read.
    if (range.range.day && std::binary_search(everyRowEaten.begin(), everyRowEaten.end(), *range.range.day))
        return {};
    if (range.source && range.source->rowsRead) {
        QList<MealOfDay> meals = mealsOf(*range.source);
        meals.removeIf([&](const MealOfDay &meal) {
            return std::binary_search(everyRowEaten.begin(), everyRowEaten.end(), meal.day);
        });
        return meals;
    }
    return readMealsWithRows(db, range, everyRowEaten);
}

double eatersOf(const MenuPeople &people, const AnalysisRange &range, int day, const QString &mealCode)
{
    // A range of whole days divides by its days' share-weighted people: the people of a meal
    // of share 0 weigh nothing there, and its food falls on the people of the other meals.
    // A day whose people sit only at such meals weighs nothing, and its whole-day rows have
    // nobody either.
    if (people.isZeroShareMeal(range, mealCode))
        return 0.0;
    return people.of(day, mealCode);
}

QList<MealOfDay> nobodyCounted(const QList<MealOfDay> &meals, const MenuPeople &people, const AnalysisRange &range)
{
    QList<MealOfDay> nobody;
    for (const MealOfDay &meal : meals)
        if (eatersOf(people, range, meal.day, meal.mealCode) <= 0)
            nobody << meal;
    return nobody;
}

std::optional<StoredAnalysis> readStoredAnalysis(Database &db, const QString &analysisNumber)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT AN_NUMBER, FROMD, TOD, MULTIPLY, WS1, WS2, WO, WP, WK\n"
                                "  FROM ANALYSIS WHERE AN_NUMBER = :AN"));
    read.bind(QStringLiteral("AN"), analysisNumber).exec();
    if (!read.next())
        return std::nullopt;
    StoredAnalysis stored;
    stored.number = read.value(0).toString();
    stored.fromDate = read.value(1).toString();
    stored.toDate = read.value(2).toString();
    stored.multiplier = number(read.value(3));
    for (int meal = 0; meal < 5; ++meal)
        stored.shares[size_t(meal)] = number(read.value(4 + meal));
    return stored;
}

QList<DemandRow> demandOf(const std::vector<RangeProductSum> &products)
{
    // The sums come by name, so the rows of one name stand together.
    QList<DemandRow> rows;
    for (const RangeProductSum &product : products) {
        if (!rows.isEmpty() && comparedName(rows.last().product) == comparedName(product.product))
            rows.last().quantity += product.grams;
        else
            rows << DemandRow{product.product, product.grams};
    }
    return rows;
}

QList<DemandRow> multipliedDemand(const QList<DemandRow> &demand, double multiplier)
{
    QList<DemandRow> rows = demand;
    for (DemandRow &row : rows)
        row.quantity *= multiplier;
    return rows;
}

namespace {

// The eaters of the stored rows' days and meals (eatersOf), each pair looked up once: the
// rows of one meal mostly follow each other.
class RowEaters {
public:
    RowEaters(const PrintoutSource &source, const MenuPeople &people, const AnalysisRange &range)
        : m_source(source), m_people(people), m_range(range)
    {
    }
    double operator()(const StoredRow &row)
    {
        if (m_last == m_known.end() || m_last->first != std::pair(row.day, row.meal)) {
            m_last = m_known.find({row.day, row.meal});
            if (m_last == m_known.end())
                m_last = m_known
                             .emplace(std::pair(row.day, row.meal),
                                      eatersOf(m_people, m_range, row.day, m_source.mealCodes[row.meal]))
                             .first;
        }
        return m_last->second;
    }

private:
    const PrintoutSource &m_source;
    const MenuPeople &m_people;
    const AnalysisRange &m_range;
    std::map<std::pair<int, int>, double> m_known; // by day and the meal's place among the source's meals
    std::map<std::pair<int, int>, double>::const_iterator m_last = m_known.end();
};

} // namespace

ProductRows productRows(Database &db, const PrintoutRange &range)
{
    ProductRows result;
    const qint64 statementsBefore = db.statementsRun();
    const std::shared_ptr<const PrintoutSource> data = sourceOf(db, range);
    result.statementCount = int(db.statementsRun() - statementsBefore);
    struct Row {
        qint64 order;
        int day;
        int mealOrder;
        double grams;
        const QString *product; // as the table names it
    };
    // A listed dish's ingredients with the rows that hold them, once per dish.
    struct HeldIngredient {
        qint64 order;
        double grams; // per 100 g of the dish
        const QString *product;
    };
    std::vector<std::vector<HeldIngredient>> ingredients(data->dishes.size());
    for (size_t d = 0; d < data->dishes.size(); ++d) {
        const Dish &dish = data->dishes[d];
        if (!dish.listed)
            continue;
        for (const RecipeRow &ingredient : dish.recipe) {
            const NameInfo &info = data->nameOf(ingredient.product);
            info.forEachHeld(ingredient.base, [&](const HeldProduct &product) {
                ingredients[d].push_back(HeldIngredient{info.order, ingredient.grams, &product.name});
            });
        }
    }
    // Each stored row gives a row per product row that holds its name, or per held
    // ingredient of its dish.
    size_t rowCount = 0;
    for (size_t r = 0; r < data->rows.size(); ++r) {
        const ResolvedRow &found = data->resolved[r];
        if (data->rows[r].source != CatalogueCodes::kDishLetter)
            found.name->forEachHeld(data->rows[r].source, [&rowCount](const HeldProduct &) { ++rowCount; });
        else if (found.dishIndex >= 0)
            rowCount += ingredients[size_t(found.dishIndex)].size();
    }
    std::vector<Row> rows;
    rows.reserve(rowCount);
    for (size_t r = 0; r < data->rows.size(); ++r) {
        const StoredRow &stored = data->rows[r];
        const ResolvedRow &found = data->resolved[r];
        const double grams = stored.quantity.value_or(0.0);
        if (stored.source != CatalogueCodes::kDishLetter) {
            found.name->forEachHeld(stored.source, [&](const HeldProduct &product) {
                rows.push_back(Row{found.name->order, stored.day, found.mealOrder, grams, &product.name});
            });
            continue;
        }
        // Each ingredient of a listed dish in grams of the dish row.
        if (found.dishIndex >= 0)
            for (const HeldIngredient &ingredient : ingredients[size_t(found.dishIndex)])
                rows.push_back(Row{ingredient.order, stored.day, found.mealOrder, ingredient.grams * grams * 0.01,
                                   ingredient.product});
    }
    // By name, day, meal and grams. The names are numbered one after another, so each row
    // goes straight to its name's place and only the few rows of one name are sorted.
    qint64 lastOrder = 0;
    for (const Row &row : rows)
        lastOrder = std::max(lastOrder, row.order);
    std::vector<size_t> nameStart(size_t(lastOrder) + 2, 0);
    for (const Row &row : rows)
        ++nameStart[size_t(row.order) + 1];
    for (size_t order = 1; order < nameStart.size(); ++order)
        nameStart[order] += nameStart[order - 1];
    std::vector<const Row *> placed(rows.size());
    std::vector<size_t> free(nameStart.begin(), nameStart.end() - 1);
    for (const Row &row : rows)
        placed[free[size_t(row.order)]++] = &row;
    for (size_t order = 0; order + 1 < nameStart.size(); ++order)
        std::sort(placed.begin() + qsizetype(nameStart[order]), placed.begin() + qsizetype(nameStart[order + 1]),
                  [](const Row *a, const Row *b) {
                      if (a->day != b->day)
                          return a->day < b->day;
                      if (a->mealOrder != b->mealOrder)
                          return a->mealOrder < b->mealOrder;
                      return a->grams < b->grams;
                  });
    result.rows.reserve(qsizetype(rows.size()));
    for (const Row *row : placed)
        result.rows.emplaceBack(DemandRow{*row->product, row->grams});
    return result;
}

MenuRows menuEntries(Database &db, const PrintoutRange &range, const MenuPeople &people, double kcalLossFraction)
{
    MenuRows result;
    const qint64 statementsBefore = db.statementsRun();
    const std::shared_ptr<const PrintoutSource> data = sourceOf(db, range);
    result.statementCount = int(db.statementsRun() - statementsBefore);
    const double kept = 1.0 - kcalLossFraction;
    // A dish's energy per 100 g and its ingredient names, once per dish.
    struct DishFigures {
        double kcal = 0;
        QString ingredients;
    };
    std::vector<DishFigures> dishes(data->dishes.size());
    for (size_t d = 0; d < data->dishes.size(); ++d) {
        const Dish &dish = data->dishes[d];
        DishFigures &figures = dishes[d];
        for (const RecipeRow &ingredient : dish.recipe) {
            if (!ingredient.product.isNull())
                figures.ingredients += trimBlanks(ingredient.product) + QStringLiteral(", ");
            if (dish.listed)
                data->nameOf(ingredient.product).forEachHeld(ingredient.base, [&](const HeldProduct &product) {
                    figures.kcal += ingredient.grams * ingredientKcal(range, product);
                });
        }
        figures.ingredients.truncate(4000);
    }

    // By day and name, rows of one day and name as stored.
    struct Place {
        int day;
        qint64 nameOrder;
        size_t row;
    };
    std::vector<Place> order;
    order.reserve(data->rows.size());
    for (size_t r = 0; r < data->rows.size(); ++r)
        order.push_back(Place{data->rows[r].day, data->resolved[r].name->order, r});
    std::sort(order.begin(), order.end(), [](const Place &a, const Place &b) {
        if (a.day != b.day)
            return a.day < b.day;
        return a.nameOrder != b.nameOrder ? a.nameOrder < b.nameOrder : a.row < b.row;
    });
    RowEaters eatersOfRow(*data, people, range.range);
    result.entries.reserve(qsizetype(order.size()));
    for (const Place &place : order) {
        const StoredRow &stored = data->rows[place.row];
        const ResolvedRow &found = data->resolved[place.row];
        MenuEntry &entry = result.entries.emplaceBack();
        entry.product = stored.product;
        entry.mealCode = data->mealCodes[stored.meal];
        entry.day = stored.day;
        entry.dish = stored.source == CatalogueCodes::kDishLetter;
        // Per person of those who eat the row; nobody's row has no per-person figures.
        const double eaters = eatersOfRow(stored);
        const std::optional<double> quantity = eaters > 0 ? stored.quantity : std::nullopt;
        if (quantity)
            entry.quantity = *quantity / eaters;
        if (entry.dish) {
            // A dish's energy is that of its quantity.
            const DishFigures *figures = found.dishIndex >= 0 ? &dishes[size_t(found.dishIndex)] : nullptr;
            if (quantity)
                entry.kcal = *quantity * 0.0001 * (figures ? figures->kcal : 0.0) / eaters * kept;
            if (figures)
                entry.ingredients = figures->ingredients;
        } else {
            // The first row of the table that holds the product.
            bool first = true;
            found.name->forEachHeld(stored.source, [&](const HeldProduct &product) {
                if (first && quantity)
                    if (const std::optional<double> kcal = productKcal(range, product))
                        entry.kcal = *kcal * *quantity * 0.01 / eaters * kept;
                first = false;
            });
        }
    }
    return result;
}

QList<DemandRow> demandPerPerson(Database &db, const PrintoutRange &range, const MenuPeople &people)
{
    QList<DemandRow> result;
    const std::shared_ptr<const PrintoutSource> data = sourceOf(db, range);
    // Per name of a product row: its grams per person, under the name its table gives it
    // (the institute's before an own one, as the totals name it).
    struct Sum {
        double grams = 0;
        const HeldProduct *product = nullptr;
    };
    // By name order: the names are numbered one after another from 1.
    std::vector<Sum> sums;
    const auto add = [&sums](qint64 order, const HeldProduct &product, double grams) {
        if (size_t(order) >= sums.size())
            sums.resize(size_t(order) + 1);
        Sum &sum = sums[size_t(order)];
        sum.grams += grams;
        if (!sum.product || (product.base == CatalogueCodes::kInstituteLetter
                             && sum.product->base != CatalogueCodes::kInstituteLetter))
            sum.product = &product;
    };
    RowEaters eatersOfRow(*data, people, range.range);
    for (size_t r = 0; r < data->rows.size(); ++r) {
        const StoredRow &stored = data->rows[r];
        const ResolvedRow &found = data->resolved[r];
        const double eaters = eatersOfRow(stored);
        if (eaters <= 0)
            continue; // nobody to divide by: the run's nobodyCounted names it
        const double grams = stored.quantity.value_or(0.0) / eaters;
        if (stored.source != CatalogueCodes::kDishLetter) {
            found.name->forEachHeld(stored.source,
                                    [&](const HeldProduct &product) { add(found.name->order, product, grams); });
            continue;
        }
        // Each ingredient of a listed dish in grams of the dish row.
        if (!found.dish || !found.dish->listed)
            continue;
        for (const RecipeRow &ingredient : found.dish->recipe) {
            const NameInfo &info = data->nameOf(ingredient.product);
            info.forEachHeld(ingredient.base, [&](const HeldProduct &product) {
                add(info.order, product, ingredient.grams * grams * 0.01);
            });
        }
    }
    for (const Sum &sum : sums)
        if (sum.product)
            result << DemandRow{sum.product->name, sum.grams};
    return result;
}

} // namespace SimpleAnalysisPrintoutRows
