#include "engine/SimpleAnalysisEngine.h"

#include "db/CatalogueCodes.h"
#include "analysis/AnalysisModel.h"
#include "components/AnalysedComponents.h"
#include "components/ComponentNames.h"
#include "components/LossStorage.h"
#include "db/Database.h"
#include "db/ComponentModel.h"
#include "db/Schema.h"
#include "engine/SimpleAnalysisComponents.h"
#include "engine/SimpleAnalysisFormulas.h"
#include "engine/PeoplePerNormGroup.h"
#include "engine/RangeProducts.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace F = SimpleAnalysisFormulas;
namespace C = SimpleAnalysisComponents;

namespace {

const QString kAn = QStringLiteral("AN");

struct LevelSource {
    QString instituteTable; // rows of the groups of base "I"
    QString ownTable;       // rows of the groups of base "W"
};

const std::array<QString, 5> kLevelNames{QStringLiteral("RDA"), QStringLiteral("EAR"), QStringLiteral("AI"),
                                         QStringLiteral("RI"), QStringLiteral("UL")};

// The norm tables of each level by kind. A group's rows always come from the tables of
// its own base. The levels are those the norm editor stores for both kinds: "Zalecane" for
// RDA, "Średnie" for EAR, "Wystarczające" for AI; sick people have no RI and UL levels.
std::array<std::optional<LevelSource>, 5> levelSources(int kind)
{
    using L = Schema::NormTableLevel;
    const Schema::NormPeople people = kind == AnalysisKinds::kHealthy ? Schema::NormPeople::Healthy : Schema::NormPeople::Sick;
    auto source = [people](L level) {
        return LevelSource{Schema::normTable(people, level, false), Schema::normTable(people, level, true)};
    };
    if (kind == AnalysisKinds::kHealthy)
        return {source(L::Z), source(L::B), source(L::A), source(L::RI), source(L::UL)};
    return {source(L::Z), source(L::B), source(L::A), std::nullopt, std::nullopt};
}

QString upperColumn(int component)
{
    return ComponentModel::columnOf(component).toUpper();
}

QString prefixed(const QStringList &columns, const QString &alias)
{
    QStringList out;
    for (const QString &column : columns)
        out << alias + QLatin1Char('.') + column;
    return out.join(QStringLiteral(", "));
}

// A norm as stored: the text of a text column, the value of an older database's number
// column (nothing stored counts as 0, as an empty text does).
std::optional<double> storedNorm(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Double)
        return value.toDouble();
    return F::normValue(value.toString());
}

} // namespace

QString NormValueProblem::message() const
{
    return QStringLiteral("Norma „%1” nie jest liczbą.\nPoziom: %2, grupa norm: %3, składnik: %4.\n"
                          "Kolumny tego poziomu pozostaną puste.")
        .arg(text, levelName, groupName, componentName);
}

QString SimpleAnalysisResult::allergenText() const
{
    return allergenListText(allergens);
}

int SimpleAnalysisResult::rowOf(int component) const
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].component == component)
            return int(r);
    return -1;
}

QStringList SimpleAnalysisResult::cellTexts(int row) const
{
    const SimpleAnalysisRow &r = rows.at(size_t(row));
    const bool prophylactic = request.kind == AnalysisKinds::kProphylactic;
    QStringList cells(prophylactic ? 5 : 13);
    cells[0] = r.caption;
    cells[1] = r.unit;
    if (!computed())
        return cells;
    const auto text = [this](const std::optional<double> &value) {
        const std::optional<double> shown = shownFigure(value);
        return shown ? F::formatNumber(*shown) : QString();
    };
    cells[2] = text(r.content);
    for (int level = 0; level < levelCount; ++level) {
        cells[3 + 2 * level] = text(r.norm[size_t(level)]);
        if (prophylactic && r.norm[size_t(level)] && *r.norm[size_t(level)] == 0.0)
            cells[4 + 2 * level] = QStringLiteral("0");
        else if (r.realisation[size_t(level)])
            cells[4 + 2 * level] = F::formatNumber(*r.realisation[size_t(level)]);
    }
    return cells;
}

std::optional<double> SimpleAnalysisResult::shownFigure(const std::optional<double> &value) const
{
    if (!value || (request.kind != AnalysisKinds::kProphylactic && *value == 0.0))
        return std::nullopt;
    return value;
}

QStringList SimpleAnalysisResult::shownColumns() const
{
    QStringList columns;
    for (const SimpleAnalysisRow &row : rows)
        columns << row.column;
    return columns;
}

namespace {

std::optional<AnalysisRange> rangeOf(const SimpleAnalysisRequest &request)
{
    return request.kind == AnalysisKinds::kProphylactic ? AnalysisRange::fromProfRangeCode(request.rangeCode)
                             : AnalysisRange::fromRangeCode(request.rangeCode);
}

// The products of a run as the engine of the analyses with norms takes them.
RangeProductsRequest productsRequest(const SimpleAnalysisResult &result, const AnalysisRange &range)
{
    RangeProductsRequest request;
    request.analysisNumber = result.request.analysisNumber;
    request.range = range;
    request.weights = WeightKind::Market;
    for (const SimpleAnalysisRow &row : result.rows) {
        request.components << row.component;
        // The waste corrects every amount alike.
        if (C::correctedByWaste(row.component, row.unit))
            request.wasteCorrected << row.component;
    }
    request.findAllergens = true;
    request.keepNames = true;
    request.findMissing = true;
    return request;
}

} // namespace

std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> SimpleAnalysisResult::printoutRange() const
{
    const std::optional<AnalysisRange> range = rangeOf(request);
    if (!range)
        return std::nullopt;
    // The market weights, the energy after the waste share, as the figures count them.
    return SimpleAnalysisPrintoutRows::PrintoutRange{request.analysisNumber, *range, WeightKind::Market, true,
                                                     printoutSource};
}

SimpleAnalysisResult SimpleAnalysisEngine::compute(Database &db, const SimpleAnalysisRequest &request)
{
    const qint64 statementsBefore = db.statementsRun();
    computeFigures(db, request);
    m_result.statementCount = int(db.statementsRun() - statementsBefore);
    return m_result;
}

void SimpleAnalysisEngine::computeFigures(Database &db, const SimpleAnalysisRequest &request)
{
    m_result = SimpleAnalysisResult{};
    m_result.request = request;
    m_levelRows.assign(5, {});
    m_levelFailed = {};
    m_nobodysTotals.clear();
    if (request.kind < AnalysisKinds::kHealthy || request.kind > AnalysisKinds::kProphylactic)
        throw std::invalid_argument("simple analysis of an analysis kind without norms");
    const bool prophylactic = request.kind == AnalysisKinds::kProphylactic;
    const std::optional<AnalysisRange> range = rangeOf(request);
    if (!range)
        throw std::invalid_argument("range code that no range chooser gives");
    m_result.rangeDay = range->day;
    m_result.levelCount = prophylactic ? 1 : 5;

    std::array<double, 5> mealShares{};
    {
        SqlQuery header = db.query();
        header.prepare(QStringLiteral("SELECT WS1, WS2, WO, WP, WK, MULTIPLY FROM ANALYSIS WHERE AN_NUMBER = :AN"));
        header.bind(kAn, request.analysisNumber).exec();
        if (header.next()) {
            for (int i = 0; i < 5; ++i)
                mealShares[size_t(i)] = header.value(i).toDouble();
            m_result.multiplier = header.value(5).toDouble();
        }
    }
    m_result.mealFactor = (!prophylactic && range->meal) ? mealShares[size_t(*range->meal)] : 1.0;

    fillPeoplePerNormGroup(db, *range, mealShares);
    m_result.menuPeople = PeoplePerNormGroup::menuPeople(db, request.analysisNumber, request.kind, mealShares);
    m_result.uncounted.missingGroups =
        UncountedPeople::readMissingGroups(db, request.analysisNumber, request.kind, *range);
    {
        // Every range, the whole menu too, divides by its exact people: the sum of its
        // days' weighted people, not the two decimals ANPEOPLE keeps of them.
        SqlQuery people = db.query();
        people.exec(QStringLiteral("SELECT PEOPLECOUNT FROM ANNORMTEMP"));
        int groups = 0;
        while (people.next()) {
            ++groups;
            m_result.people += people.value(0).toDouble();
        }
        if (groups == 0) {
            m_result.stop = SimpleAnalysisStop::NoNormGroupsInRange;
            return;
        }
    }

    readComponentRows(db);
    if (prophylactic) {
        readProphylacticNorm(db);
    } else {
        readNormLevels(db);
        applyLosses(db);
    }

    sumProducts(db, *range);
    if (m_result.stop != SimpleAnalysisStop::None)
        return;
    // The meals the range has rows of on the days where some row may have no eaters, from a
    // small read of their days and meals; the printouts read the rows themselves as they
    // stand at the first printout.
    const QList<SimpleAnalysisPrintoutRows::MealOfDay> meals =
        SimpleAnalysisPrintoutRows::mealsWithRows(db, *m_result.printoutRange(), m_result.menuPeople);
    m_result.uncounted.carriedByOthers = SimpleAnalysisPrintoutRows::nobodyCounted(meals, m_result.menuPeople, *range);
    m_result.uncounted.zeroShareMeals = UncountedPeople::zeroShareMealsOf(m_result.menuPeople, *range, meals);
    if (m_result.people == 0.0) {
        m_result.stop = m_result.menuPeople.onlyAtZeroShareMeals(*range) ? SimpleAnalysisStop::ZeroShareMeals
                                                                          : SimpleAnalysisStop::NoPeople;
        return;
    }
    sumMealsNobodyEats(db, *range, meals);
    computeContents();
    computeNormsAndRealisation();
}

void SimpleAnalysisEngine::fillPeoplePerNormGroup(Database &db, const AnalysisRange &range,
                                                  const std::array<double, 5> &mealShares)
{
    // A whole day counts each slot's people by the share of the day its meal carries,
    // so a group present at every meal counts once; the whole menu weighs its groups as
    // its days do.
    const int kind = m_result.request.kind;
    const bool weightByMeal = kind != AnalysisKinds::kProphylactic && !range.meal;
    PeoplePerNormGroup::fill(db, {m_result.request.analysisNumber, kind, range, mealShares,
                              weightByMeal ? PeoplePerNormGroup::Weighting::ByMealShare
                                           : PeoplePerNormGroup::Weighting::None});
}

void SimpleAnalysisEngine::readComponentRows(Database &db)
{
    m_result.rows.clear();
    if (m_result.request.kind == AnalysisKinds::kProphylactic) {
        const QList<int> &fixed = C::prophylacticComponents();
        for (int r = 0; r < fixed.size(); ++r) {
            SimpleAnalysisRow row;
            row.component = fixed[r];
            row.column = upperColumn(fixed[r]);
            row.caption = C::prophylacticCaption(r);
            row.unit = C::prophylacticUnit(r);
            m_result.rows.push_back(row);
        }
        return;
    }

    const QList<bool> selected = AnalysedComponents::readFlags(db);
    const QMap<int, ComponentName> userNamed =
        ComponentNames(db).names(ComponentModel::kFirstUserNamed, ComponentModel::kLastUserNamed);
    for (int n : C::displayOrder()) {
        if (!selected[n])
            continue;
        SimpleAnalysisRow row;
        row.component = n;
        row.column = upperColumn(n);
        if (ComponentModel::isUserNamed(n)) {
            const ComponentName named = userNamed.value(n);
            row.caption = named.name;
            row.unit = QLatin1Char('[') + named.unit + QLatin1Char(']');
        } else {
            row.caption = C::fixedCaption(n);
            row.unit = C::fixedUnit(n);
        }
        m_result.rows.push_back(row);
    }
}

void SimpleAnalysisEngine::readNormLevels(Database &db)
{
    // Each table on its own: one statement over the ten tables of a kind costs several
    // times more to prepare than ten small ones.
    const QStringList columns = m_result.shownColumns();
    const QString normColumns = columns.isEmpty() ? QString() : QStringLiteral(", ") + prefixed(columns, QStringLiteral("n"));
    const auto sources = levelSources(m_result.request.kind);
    // Most menus use the norms of one base only: the tables of the other are not read.
    QSet<QString> bases;
    {
        SqlQuery read = db.query();
        read.prepare(QStringLiteral("SELECT DISTINCT BAZA FROM ANNORMTEMP WHERE AN_ID = :AN"));
        read.bind(kAn, m_result.request.analysisNumber).exec();
        while (read.next())
            bases.insert(read.value(0).toString().trimmed());
    }
    for (size_t level = 0; level < sources.size(); ++level) {
        if (!sources[level])
            continue;
        // A level's groups in number order; an institute group before an own one of the same number.
        for (const auto &[table, base] : {std::pair{sources[level]->instituteTable, CatalogueCodes::kInstitute},
                                          std::pair{sources[level]->ownTable, CatalogueCodes::kOwn}}) {
            if (!bases.contains(base))
                continue;
            SqlQuery read = db.query();
            read.prepare(QStringLiteral("SELECT t.NORMID, t.SPECIAL, n.IDENT, n.WIEK, t.PEOPLECOUNT, n.DZIECI%1\n"
                                        "  FROM ANNORMTEMP t JOIN %2 n ON n.IDENT = t.NORMID\n"
                                        " WHERE t.AN_ID = :AN AND t.BAZA = '%3'\n"
                                        " ORDER BY t.NORMID, t.SPECIAL")
                             .arg(normColumns, table, base));
            read.bind(kAn, m_result.request.analysisNumber).exec();
            while (read.next()) {
                NormRow row;
                row.normId = read.value(0).toInt();
                row.special = read.value(1).toInt();
                row.people = read.value(4).toDouble();
                row.children = read.value(5).toInt() == 1;
                row.values.reserve(size_t(columns.size()));
                for (int r = 0; r < columns.size(); ++r) {
                    const QString text = read.value(6 + r).toString();
                    const std::optional<double> value = storedNorm(read.value(6 + r));
                    if (!value) {
                        row.problem = NormValueProblem{
                            int(level), kLevelNames[level],
                            QStringLiteral("%1 (nr %2)").arg(read.value(3).toString().trimmed(),
                                                             read.value(2).toString()),
                            m_result.rows[size_t(r)].caption, text};
                        break;
                    }
                    row.values.push_back(*value);
                }
                m_levelRows[level].push_back(std::move(row));
            }
        }
        std::vector<NormRow> &rows = m_levelRows[level];
        std::stable_sort(rows.begin(), rows.end(), [](const NormRow &a, const NormRow &b) {
            return std::pair(a.normId, a.special) < std::pair(b.normId, b.special);
        });
        // The first norm that is no number empties its level.
        for (const NormRow &row : rows) {
            (row.children ? m_result.childrenPeople : m_result.adultPeople) += row.people;
            if (row.problem && !m_levelFailed[level]) {
                m_levelFailed[level] = true;
                m_result.normProblems << *row.problem;
            }
        }
    }
}

void SimpleAnalysisEngine::readProphylacticNorm(Database &db)
{
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT t.PEOPLECOUNT, p.WIEK, p.ENERGIA, p.WEGLOW, p.TLUSZCZ, p.BIALKO, "
                                "p.PEB, p.PET, p.PEW\n"
                                "  FROM PROFIL p JOIN ANNORMTEMP t ON p.IDENT = t.NORMID + 1\n"
                                " WHERE p.IDENT = 1 AND t.AN_ID = :AN\n"
                                " ORDER BY t.NORMID, t.SPECIAL, t.BAZA"));
    read.bind(kAn, m_result.request.analysisNumber).exec();
    while (read.next()) {
        NormRow row;
        row.people = read.value(0).toDouble();
        if (!m_levelFailed[0]) {
            for (int r = 0; r < 7; ++r) {
                const QString text = read.value(2 + r).toString();
                const std::optional<double> value = storedNorm(read.value(2 + r));
                if (!value) {
                    m_levelFailed[0] = true;
                    m_result.normProblems << NormValueProblem{0, QStringLiteral("posiłek profilaktyczny"),
                                                              read.value(1).toString().trimmed(),
                                                              m_result.rows[size_t(r)].caption, text};
                    break;
                }
                row.values.push_back(*value);
            }
        }
        m_levelRows[0].push_back(row);
    }
}

void SimpleAnalysisEngine::applyLosses(Database &db)
{
    const LossStorage::BothGroups losses = LossStorage(db).readBoth();
    const std::optional<LossRow> &children = losses.children;
    const std::optional<LossRow> &adults = losses.others;
    // Each group's own "Odliczać" decides for its people; a group whose box is clear (or
    // that has no row) loses nothing, and its people still weigh in the mix.
    const bool apply = (children && children->deduct) || (adults && adults->deduct);
    auto lossOf = [](const std::optional<LossRow> &row, int component) {
        return row ? row->deductedPercent(component) : 0.0;
    };
    auto fraction = [&](int component) {
        return F::lossFraction(apply, m_result.childrenPeople, m_result.adultPeople, lossOf(children, component),
                               lossOf(adults, component));
    };
    for (SimpleAnalysisRow &row : m_result.rows)
        row.lossFraction = fraction(row.component);
    // The energy's loss is deducted also when its row is not shown: the menu printouts
    // deduct it whatever components were chosen.
    m_result.kcalLossFraction = fraction(C::kKcal);
}

void SimpleAnalysisEngine::sumProducts(Database &db, const AnalysisRange &range)
{
    const RangeSums sums = sumRangeProducts(db, productsRequest(m_result, range));
    m_result.unnamed = UnnamedRows{sums.missingProducts, sums.missingDishes};
    if (sums.empty()) {
        m_result.stop = SimpleAnalysisStop::NoProducts;
        return;
    }
    m_result.totalGrams = sums.grams;
    m_result.demand = SimpleAnalysisPrintoutRows::demandOf(sums.products);
    m_result.printoutSource = SimpleAnalysisPrintoutRows::printoutSource(sums);
    // Every name of the range, dishes and their ingredients alike.
    m_result.allergens = sums.allergens;
    for (size_t r = 0; r < m_result.rows.size(); ++r)
        m_result.rows[r].total = sums.totals[r];
}

void SimpleAnalysisEngine::sumMealsNobodyEats(Database &db, const AnalysisRange &range,
                                              const QList<SimpleAnalysisPrintoutRows::MealOfDay> &meals)
{
    namespace Rows = SimpleAnalysisPrintoutRows;
    m_nobodysTotals.assign(m_result.rows.size(), 0.0);
    // Their food summed as the range's is: a meal of share 0 is left to others on every day of
    // the range, so its rows are summed at once; the other meals one part of a day at a time:
    // the whole day (within the range's meal) when nobody eats any of its rows, less what is
    // summed already, else each meal nobody eats; a day whose whole-day rows nobody eats while
    // some of its meals are eaten is the day less those meals, since no range holds its
    // whole-day rows alone. No statement when everyone is counted.
    const auto add = [&](const AnalysisRange &part, double sign) {
        RangeProductsRequest request = productsRequest(m_result, part);
        request.findAllergens = false;
        request.keepNames = false;
        request.findMissing = false;
        const RangeSums sums = sumRangeProducts(db, request);
        for (size_t r = 0; r < m_nobodysTotals.size() && r < sums.totals.size(); ++r)
            m_nobodysTotals[r] += sign * sums.totals[r];
    };
    const auto mealOf = [](const Rows::MealOfDay &meal) {
        return AnalysisRange{meal.day, MealCodes::indexOf(meal.mealCode)};
    };
    const auto zeroShare = [&](const Rows::MealOfDay &meal) {
        return m_result.menuPeople.isZeroShareMeal(range, meal.mealCode);
    };
    const QList<Rows::MealOfDay> &carried = m_result.uncounted.carriedByOthers;
    QList<int> zeroShareMeals;
    QList<int> days;
    for (const Rows::MealOfDay &meal : carried) {
        if (!zeroShare(meal)) {
            if (!days.contains(meal.day))
                days << meal.day;
        } else if (!zeroShareMeals.contains(MealCodes::indexOf(meal.mealCode))) {
            zeroShareMeals << MealCodes::indexOf(meal.mealCode);
        }
    }
    for (const int meal : std::as_const(zeroShareMeals))
        add(AnalysisRange{range.day, meal}, 1.0);
    for (const int day : std::as_const(days)) {
        QList<Rows::MealOfDay> eaten;
        QList<Rows::MealOfDay> uneaten;
        QList<Rows::MealOfDay> summed;
        for (const Rows::MealOfDay &meal : meals)
            if (meal.day == day)
                (zeroShare(meal) ? summed : carried.contains(meal) ? uneaten : eaten) << meal;
        const bool wholeDayRows = std::any_of(uneaten.begin(), uneaten.end(), [](const Rows::MealOfDay &meal) {
            return MealCodes::indexOf(meal.mealCode) < 0;
        });
        if (eaten.isEmpty() || wholeDayRows) {
            add(AnalysisRange{day, range.meal}, 1.0);
            for (const Rows::MealOfDay &meal : eaten + summed)
                add(mealOf(meal), -1.0);
        } else {
            for (const Rows::MealOfDay &meal : std::as_const(uneaten))
                add(mealOf(meal), 1.0);
        }
    }
}

std::vector<std::optional<double>> SimpleAnalysisEngine::contentsOf(const std::vector<double> &totals) const
{
    const std::vector<SimpleAnalysisRow> &rows = m_result.rows;
    std::vector<std::optional<double>> contents(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        if (!C::isPercentOfEnergy(rows[r].component))
            contents[r] = F::contentPerPerson(totals[r], m_result.people, rows[r].lossFraction);
    const auto contentOf = [&](int component) -> std::optional<double> {
        const int r = m_result.rowOf(component);
        return r < 0 ? std::nullopt : contents[size_t(r)];
    };
    const int protein = m_result.rowOf(C::kProteinEnergy);
    const int fat = m_result.rowOf(C::kFatEnergy);
    const int carbohydrates = m_result.rowOf(C::kCarbohydrateEnergy);
    if (protein >= 0)
        contents[size_t(protein)] =
            F::percentOfEnergy(contentOf(C::kProtein), F::kKcalPerGramProtein, contentOf(C::kKcal));
    if (fat >= 0)
        contents[size_t(fat)] = F::percentOfEnergy(contentOf(C::kFat), F::kKcalPerGramFat, contentOf(C::kKcal));
    if (carbohydrates >= 0)
        contents[size_t(carbohydrates)] =
            F::percentOfEnergyFromCarbohydrates(contentOf(C::kProteinEnergy), contentOf(C::kFatEnergy));
    return contents;
}

void SimpleAnalysisEngine::computeContents()
{
    std::vector<SimpleAnalysisRow> &rows = m_result.rows;
    std::vector<double> totals(rows.size());
    std::vector<double> eatenTotals(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        totals[r] = rows[r].total;
        // Never below nothing where the parts' sums differ from the whole's in the last digit.
        eatenTotals[r] = std::max(0.0, rows[r].total - (r < m_nobodysTotals.size() ? m_nobodysTotals[r] : 0.0));
    }
    const std::vector<std::optional<double>> contents = contentsOf(totals);
    const std::vector<std::optional<double>> eaten =
        m_result.uncounted.carriedByOthers.isEmpty() ? contents : contentsOf(eatenTotals);
    for (size_t r = 0; r < rows.size(); ++r) {
        rows[r].content = contents[r];
        rows[r].eatenContent = eaten[r];
    }
}

void SimpleAnalysisEngine::computeNormsAndRealisation()
{
    const bool prophylactic = m_result.request.kind == AnalysisKinds::kProphylactic;
    for (int level = 0; level < m_result.levelCount; ++level) {
        const std::vector<NormRow> &groups = m_levelRows[size_t(level)];
        double people = 0;
        for (const NormRow &group : groups)
            people += group.people;
        m_result.levelPeople[size_t(level)] = people;
        const bool hasSource = prophylactic || levelSources(m_result.request.kind)[size_t(level)].has_value();
        if (!hasSource || m_levelFailed[size_t(level)])
            continue;
        for (size_t r = 0; r < m_result.rows.size(); ++r) {
            SimpleAnalysisRow &row = m_result.rows[r];
            const bool percent = C::isPercentOfEnergy(row.component);
            double norm = 0;
            if (prophylactic && percent) {
                // The prophylactic meal's own percentages, as its norm row gives them.
                norm = groups.empty() ? 0.0 : groups.front().values[r];
            } else {
                double sum = 0;
                for (const NormRow &group : groups)
                    sum += group.people * group.values[r];
                norm = F::weightedNorm(sum, people, m_result.multiplier, prophylactic ? 1.0 : m_result.mealFactor,
                                       percent);
            }
            row.norm[size_t(level)] = norm;
            if (row.content)
                row.realisation[size_t(level)] = F::realisation(*row.content, norm);
        }
    }
}
