/*
 * Computes each product's share of the range's total for each chosen component, one tab per
 * component. compute counts the statements that computeTabs runs. computeTabs checks the kind and
 * range and, for analyses with norms, fills ANNORMTEMP and reads the range's people. It then
 * builds the tabs, sums the range's products in one request and splits each component's total
 * among the product names. Results gather in m_result, and compute returns a copy; a stop reason
 * ends the work early and leaves the tabs empty.
 */
#include "engine/ProductShareEngine.h"

#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisRange.h"
#include "components/AnalysedComponents.h"
#include "components/ComponentNames.h"
#include "db/ComponentModel.h"
#include "db/Database.h"
#include "engine/PeoplePerNormGroup.h"
#include "engine/RangeProducts.h"
#include "engine/SimpleAnalysisComponents.h"
#include "engine/SimpleAnalysisPrintoutRows.h"
#include "engine/SimpleAnalysisFormulas.h"

#include <QHash>
#include <stdexcept>

namespace {

double number(const QVariant &value)
{
    // Null SQL values, such as a SUM over no rows, count as 0.
    return value.isNull() ? 0.0 : value.toDouble();
}

// The shares stand on the analysis's own figures: with norms every amount after the waste,
// as the analysis counts it (the analysis without norms counts the values as stored).
void markWasteCorrected(std::vector<ProductShareTab> &tabs, const QMap<int, ComponentName> &userNamed)
{
    // Whether a tab is waste-corrected depends on its component and unit; a component missing from
    // userNamed is judged with a default ComponentName's unit.
    for (ProductShareTab &tab : tabs)
        tab.wasteCorrected = SimpleAnalysisComponents::correctedByWaste(tab.component, userNamed.value(tab.component).unit);
}

} // namespace

namespace ProductShares {

const std::vector<int> &tabComponents(bool withNorms)
{
    // Built once, on the first call. With norms the list is components 1..83 and 87..123 (120 in
    // all); without norms it is 1..83 and 114..123 (93).
    static const std::vector<int> withNormsList = [] {
        std::vector<int> list;
        for (int n = 1; n <= 83; ++n)
            list.push_back(n);
        for (int n = 87; n <= 123; ++n)
            list.push_back(n);
        return list;
    }();
    static const std::vector<int> withoutNormsList = [] {
        std::vector<int> list;
        for (int n = 1; n <= 83; ++n)
            list.push_back(n);
        for (int n = 114; n <= 123; ++n)
            list.push_back(n);
        return list;
    }();
    return withNorms ? withNormsList : withoutNormsList;
}

const std::vector<int> &prophylacticComponents()
{
    // The prophylactic meal's tabs in this order; activeTab picks the first.
    static const std::vector<int> list{3, 5, 8, 9};
    return list;
}

QString fixedCaption(int component)
{
    // Holds captions for 1..83 and 114..123 only; any other number gives an empty string.
    static const QHash<int, QString> captions = [] {
        QHash<int, QString> c;
        const char *first[] = {
            "Odpadki", "Energia kJ", "Energia kcal", "Woda", "Białko ogółem", "Białko zwierzęce", "Białko roślinne",
            "Tłuszcz", "Węglowodany ogółem", "Popiół", "Sód", "Potas", "Wapń", "Fosfor", "Magnez", "Żelazo", "Cynk",
            "Miedź", "Mangan", "Witamina A (ekwiw. retinolu)", "Retinol", "Beta-karoten", "Witamina D",
            "Witamina E (ekwiw. alfa-tokoferolu)", "Tiamina", "Ryboflawina", "Niacyna", "Witamina B6", "Foliany",
            "Witamina B12", "Witamina C", "4:0", "6:0", "8:0", "10:0", "12:0", "14:0", "15:0", "16:0", "17:0", "18:0",
            "20:0", "Ogółem nasycone", "14:1", "15:1", "16:1", "17:1", "18:1", "20:1", "22:1",
            "Ogółem jednonienasycone", "18:2", "18:3", "18:4", "20:3", "20:4", "20:5", "22:5", "22:6",
            "Ogółem wielonienasycone", "Cholesterol", "Izoleucyna", "Leucyna", "Lizyna", "Metionina", "Cystyna",
            "Fenyloalanina", "Tyrozyna", "Treonina", "Tryptofan", "Walina", "Arginina", "Histydyna", "Alanina",
            "Kwas asparaginowy", "Kwas glutaminowy", "Glicyna", "Prolina", "Seryna", "Sacharoza", "Laktoza",
            "Skrobia", "Błonnik pokarmowy"};
        // The asserts tie each array's length to the number range it fills, so a dropped caption
        // stops the build.
        static_assert(std::size(first) == 83);
        for (int n = 1; n <= 83; ++n)
            c.insert(n, QString::fromUtf8(first[n - 1]));
        const char *last[] = {"Wartość energetyczna wg rozp. 1169/2011 kJ",
                              "Wartość energetyczna wg rozp. 1169/2011 kcal",
                              "Białko ogółem wg rozp. 1169/2011",
                              "Węglowodany przyswajalne",
                              "Sól",
                              "Jod",
                              "n-3",
                              "n-6",
                              "Glukoza",
                              "Fruktoza"};
        static_assert(std::size(last) == 10);
        for (int n = 114; n <= 123; ++n)
            c.insert(n, QString::fromUtf8(last[n - 114]));
        return c;
    }();
    return captions.value(component);
}

void computeShares(std::vector<ProductShareTab> &tabs, QStringList &products, const RangeSums &sums)
{
    // Everything is reset first, so tabs reused from an earlier run start from zero.
    products.clear();
    for (ProductShareTab &tab : tabs) {
        tab.amounts.clear();
        tab.total = 0;
    }
    // By name: the sums come by name, then base, so a name's two bases stand together.
    for (const RangeProductSum &product : sums.products) {
        // Relies on sums.products being ordered by name. A name's second base adds to that name's
        // last amount, so amounts stay parallel to products; for example, Mleko at 10 in one base
        // and 5 in another gives one entry of 15.
        const bool sameName = !products.isEmpty() && products.constLast() == product.product;
        if (!sameName)
            products << product.product;
        for (size_t t = 0; t < tabs.size(); ++t) {
            // values[t] lines up with tabs[t] because computeTabs lists the tab components in the
            // request in tab order.
            const double amount = product.values[t] * product.grams; // per 100 g: the factor cancels out
            if (sameName)
                tabs[t].amounts.back() += amount;
            else
                tabs[t].amounts.push_back(amount);
            tabs[t].total += amount;
        }
    }
}

int activeTab(const std::vector<ProductShareTab> &tabs, bool prophylactic)
{
    // No tabs: -1, meaning no tab is active.
    if (tabs.empty())
        return -1;
    if (prophylactic)
        return 0;
    // Prefers component 1, then 2, then 3, whichever is present first; if none of them is present,
    // it falls back to the last tab.
    for (int component : {1, 2, 3})
        for (size_t t = 0; t < tabs.size(); ++t)
            if (tabs[t].component == component)
                return int(t);
    return int(tabs.size()) - 1;
}

} // namespace ProductShares

QString ProductShareTab::shareText(size_t product) const
{
    // A zero total gives "0" rather than a division by zero; for example, an amount of 30 out of
    // 120 gives 25.
    if (total == 0.0)
        return QStringLiteral("0");
    return SimpleAnalysisFormulas::formatNumber(amounts.at(product) / total * 100.0);
}

std::vector<ProductShareTab> ProductShareEngine::tabsToBuild(Database &db)
{
    const int kind = m_result.request.kind;
    std::vector<ProductShareTab> tabs;
    const auto add = [&tabs](int component, const QString &caption) {
        // Each tab starts with an upper-cased column name, a total of 0, no amounts and no waste
        // correction.
        tabs.push_back({component, ComponentModel::columnOf(component).toUpper(), caption, 0, {}, false});
    };
    // The prophylactic meal always shows its four components, whatever is chosen.
    if (kind == AnalysisKinds::kProphylactic) {
        for (int component : ProductShares::prophylacticComponents())
            add(component, ProductShares::fixedCaption(component));
        // With an empty map, each component is judged with a default ComponentName's unit.
        markWasteCorrected(tabs, {});
        return tabs;
    }

    // Flags are indexed by component number; a number past the list reads false, so that tab is
    // left out.
    const QList<bool> selected = AnalysedComponents::readFlags(db);
    QMap<int, ComponentName> userNamed;
    const bool withNorms = kind != AnalysisKinds::kWithoutNorms;
    bool anyUserNamed = false;
    // User names are read only when a selected component is user-named, so otherwise that
    // statement is not run.
    for (int component : ProductShares::tabComponents(withNorms))
        anyUserNamed = anyUserNamed || (selected.value(component) && ComponentModel::isUserNamed(component));
    if (anyUserNamed) {
        // Reads the names of the whole user-named range in one statement.
        userNamed = ComponentNames(db).names(ComponentModel::kFirstUserNamed, ComponentModel::kLastUserNamed);
    }
    for (int component : ProductShares::tabComponents(withNorms)) {
        if (!selected.value(component))
            continue;
        // A user-named component without its SKLADN01 row gets an empty caption.
        add(component, ComponentModel::isUserNamed(component) ? userNamed.value(component).name.trimmed()
                                                              : ProductShares::fixedCaption(component));
    }
    // Without norms no tab is marked, so every tab keeps false.
    if (withNorms)
        markWasteCorrected(tabs, userNamed);
    return tabs;
}

ProductShareResult ProductShareEngine::compute(Database &db, const ProductShareRequest &request)
{
    // Counts the difference of the database's statement counter, so statements from earlier calls
    // are not included.
    const qint64 statementsBefore = db.statementsRun();
    computeTabs(db, request);
    m_result.statementCount = int(db.statementsRun() - statementsBefore);
    return m_result;
}

void ProductShareEngine::computeTabs(Database &db, const ProductShareRequest &request)
{
    // Reset first, so no figures from a previous request carry over.
    m_result = ProductShareResult{};
    m_result.request = request;
    const int kind = request.kind;
    if (kind != AnalysisKinds::kHealthy && kind != AnalysisKinds::kSick && kind != AnalysisKinds::kProphylactic && kind != AnalysisKinds::kWithoutNorms)
        throw std::invalid_argument("share analysis of a kind that is no analysis");
    const bool withNorms = kind != AnalysisKinds::kWithoutNorms;
    const bool prophylactic = kind == AnalysisKinds::kProphylactic;

    // The prophylactic meal decodes its codes with its own chooser's rules.
    std::optional<AnalysisRange> range = prophylactic ? AnalysisRange::fromProfRangeCode(request.rangeCode)
                                                      : AnalysisRange::fromRangeCode(request.rangeCode);
    if (!range) {
        if (withNorms)
            throw std::invalid_argument("range code that no range chooser gives");
        // Without norms an unknown code falls back to the whole menu instead of throwing.
        range = AnalysisRange{}; // without norms any other code means the whole menu
    }
    bool noPeople = false;
    bool zeroShareMeals = false;
    MenuPeople menuPeople;
    if (withNorms) {
        // Every slot counts by its meal's share of the day; the prophylactic meal only
        // within one day.
        const bool weighted = !prophylactic || range->day;
        const std::array<double, 5> shares = PeoplePerNormGroup::readMealShares(db, request.analysisNumber);
        // fill empties and refills ANNORMTEMP, so the query below sees only this request's groups.
        PeoplePerNormGroup::fill(db, {request.analysisNumber, kind, *range, shares,
                                  weighted ? PeoplePerNormGroup::Weighting::ByMealShare
                                           : PeoplePerNormGroup::Weighting::None});
        // The people of the range as the analysis counts them, the whole menu too: slots
        // found mean people, also where their meal's share of the day is 0.
        SqlQuery people = db.query();
        people.exec(QStringLiteral("SELECT COUNT(*), SUM(PEOPLECOUNT) FROM ANNORMTEMP"));
        people.next();
        m_result.people = number(people.value(1));
        // A COUNT of 0 means the range has no counted slots. A SUM of 0 with rows present comes
        // from slots whose meals carry a share of 0, which the next check looks at.
        noPeople = people.value(0).toInt() == 0;
        // The simple analysis of the range refuses it for its people, so the shares do too.
        menuPeople = PeoplePerNormGroup::menuPeople(db, request.analysisNumber, kind, shares);
        // ZeroShareMeals applies only when slots exist, their weighted sum is 0, and MenuPeople
        // confirms the range's people are only at meals with a zero share.
        zeroShareMeals = !noPeople && m_result.people == 0.0 && menuPeople.onlyAtZeroShareMeals(*range);
        m_result.uncounted.missingGroups =
            UncountedPeople::readMissingGroups(db, request.analysisNumber, kind, *range);
    }

    // Built after the kind and range checks, so an invalid request throws before the component
    // flags are read.
    std::vector<ProductShareTab> tabs = tabsToBuild(db);
    RangeProductsRequest products;
    products.analysisNumber = request.analysisNumber;
    products.range = *range;
    // The analyses with norms always value the products by market weights.
    products.weights = withNorms || request.marketWeights ? WeightKind::Market : WeightKind::Edible;
    for (const ProductShareTab &tab : tabs) {
        products.components << tab.component;
        if (tab.wasteCorrected)
            products.wasteCorrected << tab.component;
    }
    // Asks for the rows with unknown products or dishes, which are reported with the result.
    products.findMissing = true;
    const RangeSums sums = sumRangeProducts(db, products);
    m_result.unnamed = UnnamedRows{sums.missingProducts, sums.missingDishes};
    m_result.weights = products.weights;
    ProductShares::computeShares(tabs, m_result.products, sums);
    // NoProducts is checked before the people checks, so an empty range is reported ahead of
    // missing people.
    if (m_result.products.isEmpty()) {
        m_result.stop = ProductShareStop::NoProducts;
        return;
    }
    // On a stop the tabs stay empty, while the product names, weights and people are kept for the
    // message.
    if (noPeople || zeroShareMeals) {
        m_result.stop = noPeople ? ProductShareStop::NoPeople : ProductShareStop::ZeroShareMeals;
        return;
    }
    if (withNorms) {
        // The meals the range has rows of where some may have no eaters, as the simple
        // analysis names them.
        const QList<MealOfDay> meals = SimpleAnalysisPrintoutRows::mealsWithRows(
            db, SimpleAnalysisPrintoutRows::PrintoutRange(request.analysisNumber, *range, products.weights, true),
            menuPeople);
        m_result.uncounted.carriedByOthers = SimpleAnalysisPrintoutRows::nobodyCounted(meals, menuPeople, *range);
        m_result.uncounted.zeroShareMeals = UncountedPeople::zeroShareMealsOf(menuPeople, *range, meals);
    }
    m_result.tabs = std::move(tabs);
    // Chosen from the tabs already moved into the result.
    m_result.activeTab = ProductShares::activeTab(m_result.tabs, prophylactic);
}
