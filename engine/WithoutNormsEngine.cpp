#include "engine/WithoutNormsEngine.h"

#include "components/AnalysedComponents.h"
#include "db/ComponentModel.h"
#include "db/Database.h"
#include "engine/RangeProducts.h"
#include "engine/SimpleAnalysisComponents.h"
#include "engine/SimpleAnalysisFormulas.h"

#include <stdexcept>

namespace {

double number(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace

const std::vector<WithoutNormsEngine::RowDefinition> &WithoutNormsEngine::rowTable()
{
    // The window's own captions, which differ from the catalogue's in places.
    static const std::vector<RowDefinition> rows{
    {1, "Odpadki", "[g]"},
    {2, "Energia", "[kJ]"},
    {3, "Energia", "[kcal]"},
    {4, "Woda", "[g]"},
    {5, "Białko ogółem", "[g]"},
    {6, "Białko zwierzęce", "[g]"},
    {7, "Białko roślinne", "[g]"},
    {8, "Tłuszcz", "[g]"},
    {9, "Węglowodany ogółem", "[g]"},
    {10, "Popiół", "[g]"},
    {11, "Sód", "[mg]"},
    {12, "Potas", "[mg]"},
    {13, "Wapń", "[mg]"},
    {14, "Fosfor", "[mg]"},
    {15, "Magnez", "[mg]"},
    {16, "Żelazo", "[mg]"},
    {17, "Cynk", "[mg]"},
    {18, "Miedź", "[mg]"},
    {19, "Mangan", "[mg]"},
    {20, "Witamina A (ekwiw. retinolu)", "[µg]"},
    {21, "Retinol", "[µg]"},
    {22, "Beta-karoten", "[µg]"},
    {23, "Witamina D", "[µg]"},
    {24, "Witamina E (ekwiw. alfa-tokoferolu)", "[mg]"},
    {25, "Tiamina", "[mg]"},
    {26, "Ryboflawina", "[mg]"},
    {27, "Niacyna", "[mg]"},
    {28, "Witamina B6", "[mg]"},
    {29, "Foliany", "[µg]"},
    {30, "Witamina B12", "[µg]"},
    {31, "Witamina C", "[mg]"},
    {32, "4:0", "[g]"},
    {33, "6:0", "[g]"},
    {34, "8:0", "[mg]"},
    {35, "10:0", "[g]"},
    {36, "12:0", "[g]"},
    {37, "14:0", "[g]"},
    {38, "15:0", "[g]"},
    {39, "16:0", "[g]"},
    {40, "17:0", "[g]"},
    {41, "18:0", "[g]"},
    {42, "20:0", "[g]"},
    {43, "Ogółem nasycone", "[g]"},
    {44, "14:1", "[g]"},
    {45, "15:1", "[g]"},
    {46, "16:1", "[g]"},
    {47, "17:1", "[g]"},
    {48, "18:1", "[g]"},
    {49, "20:1", "[g]"},
    {50, "22:1", "[g]"},
    {51, "Ogółem jednonienasycone", "[g]"},
    {52, "18:2", "[g]"},
    {53, "18:3", "[g]"},
    {54, "18:4", "[g]"},
    {55, "20:3", "[g]"},
    {56, "20:4", "[mg]"},
    {57, "20:5", "[g]"},
    {58, "22:5", "[mg]"},
    {59, "22:6", "[mg]"},
    {60, "Ogółem wielonienasycone", "[g]"},
    {61, "Cholesterol", "[mg]"},
    {62, "Izoleucyna", "[mg]"},
    {63, "Leucyna", "[mg]"},
    {64, "Lizyna", "[mg]"},
    {65, "Metionina", "[mg]"},
    {66, "Cystyna", "[mg]"},
    {67, "Fenyloalanina", "[mg]"},
    {68, "Tyrozyna", "[mg]"},
    {69, "Treonina", "[mg]"},
    {70, "Tryptofan", "[mg]"},
    {71, "Walina", "[mg]"},
    {72, "Arginina", "[mg]"},
    {73, "Histydyna", "[mg]"},
    {74, "Alanina", "[mg]"},
    {75, "Kwas asparaginowy", "[mg]"},
    {76, "Kwas glutaminowy", "[mg]"},
    {77, "Glicyna", "[mg]"},
    {78, "Prolina", "[mg]"},
    {79, "Seryna", "[mg]"},
    {80, "Sacharoza", "[g]"},
    {81, "Laktoza", "[g]"},
    {82, "Skrobia", "[g]"},
    {83, "Błonnik pokarmowy", "[g]"},
    {114, "Wartość energetyczna wg rozp. 1169/2011", "[kJ]"},
    {115, "Wartość energetyczna wg rozp. 1169/2011", "[kcal]"},
    {116, "Białko ogółem wg rozp. 1169/2011", "[g]"},
    {117, "Węglowodany przyswajalne", "[g]"},
    {118, "Sól", "[g]"},
    {119, "Jod", "[µg]"},
    {120, "n-3", "[g]"},
    {121, "n-6", "[g]"},
    {122, "Glukoza", "[g]"},
    {123, "Fruktoza", "[g]"},
    {124, "% energii z błonnika", "[%]"},
    };
    return rows;
}

QStringList WithoutNormsResult::cellTexts(int row) const
{
    namespace F = SimpleAnalysisFormulas;
    const WithoutNormsRow &r = rows.at(size_t(row));
    QStringList cells{r.caption, r.unit, QString(), QString()};
    if (stop == WithoutNormsStop::NoProducts || r.empty)
        return cells;
    cells[2] = F::formatNumber(r.total, 10);
    if (r.perPerson)
        cells[3] = F::formatNumber(*r.perPerson, 8);
    return cells;
}

namespace {

// The products of a run: its chosen components in market or edible weights, as stored.
RangeProductsRequest productsRequest(const WithoutNormsResult &result, const AnalysisRange &range)
{
    RangeProductsRequest products;
    products.analysisNumber = result.request.analysisNumber;
    products.range = range;
    products.weights = result.request.weights;
    for (const WithoutNormsRow &row : result.rows)
        products.components << row.component;
    return products;
}

} // namespace

std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> WithoutNormsResult::printoutRange() const
{
    const std::optional<AnalysisRange> range = AnalysisRange::fromRangeCode(request.rangeCode);
    if (!range)
        return std::nullopt;
    return SimpleAnalysisPrintoutRows::PrintoutRange{request.analysisNumber, *range, request.weights, false,
                                                     printoutSource};
}

WithoutNormsResult WithoutNormsEngine::compute(Database &db, const WithoutNormsRequest &request)
{
    const qint64 statementsBefore = db.statementsRun();
    WithoutNormsResult result;
    result.request = request;
    computeFigures(db, request, result);
    result.statementCount = int(db.statementsRun() - statementsBefore);
    return result;
}

void WithoutNormsEngine::computeFigures(Database &db, const WithoutNormsRequest &request, WithoutNormsResult &result)
{
    const std::optional<AnalysisRange> range = AnalysisRange::fromRangeCode(request.rangeCode);
    if (!range)
        throw std::invalid_argument("range code that no range chooser gives");

    const QList<bool> chosen = AnalysedComponents::readFlags(db);
    for (const RowDefinition &definition : rowTable()) {
        if (definition.component >= chosen.size() || !chosen[definition.component])
            continue;
        WithoutNormsRow row;
        row.component = definition.component;
        row.caption = QString::fromUtf8(definition.caption);
        row.unit = QString::fromUtf8(definition.unit);
        result.rows.push_back(row);
    }
    // The energy comes last, also when its row is not chosen: a share of energy is
    // weighted by each product's energy.
    RangeProductsRequest products = productsRequest(result, *range);
    products.components << SimpleAnalysisComponents::kKcal;
    products.findMissing = true;
    products.keepNames = true;
    // An own product entered with its market values only counts as nothing in edible weights.
    products.findOwnWithoutValues = request.weights == WeightKind::Edible;
    const RangeSums sums = sumRangeProducts(db, products);
    result.printoutSource = SimpleAnalysisPrintoutRows::printoutSource(sums);
    result.missingProducts = sums.missingProducts;
    result.missingDishes = sums.missingDishes;
    result.ownWithoutValues = sums.ownWithoutValues;
    if (sums.empty()) {
        result.stop = WithoutNormsStop::NoProducts;
        return;
    }
    result.totalGrams = sums.grams;
    const size_t kcal = result.rows.size();
    double energy = 0;
    for (const RangeProductSum &product : sums.products)
        energy += product.values[kcal] * product.grams;
    for (size_t r = 0; r < result.rows.size(); ++r) {
        WithoutNormsRow &row = result.rows[r];
        if (row.component != kFibreEnergyShare) {
            row.total = sums.totals[r];
        } else if (energy != 0.0) {
            double weighted = 0;
            for (const RangeProductSum &product : sums.products)
                weighted += product.values[r] * product.values[kcal] * product.grams;
            row.total = weighted / energy;
        } else {
            row.empty = true;
        }
    }

    // People of the range's days: every day for the whole menu or one meal on all days.
    // They come by day only (MenuPeople::fromSlots of a kind counted by day), and each
    // day's people also divide its rows in the menu printout, so the per-person figures
    // divide by the same people as the printout, fractions of a stored count included.
    {
        QString sql = QStringLiteral("SELECT DAY_NO, SUM(PEOPLECOUNT) FROM ANPEOPLE WHERE AN_NO = :AN");
        if (range->day)
            sql += QStringLiteral(" AND DAY_NO = :DAY_NO");
        sql += QStringLiteral(" GROUP BY DAY_NO");
        SqlQuery people = db.query();
        people.prepare(sql);
        people.bind(QStringLiteral("AN"), request.analysisNumber);
        if (range->day)
            people.bind(QStringLiteral("DAY_NO"), *range->day);
        people.exec();
        QList<MenuPeople::Slot> days;
        while (people.next())
            days << MenuPeople::Slot{people.value(0).toInt(), 0, number(people.value(1))};
        result.menuPeople = MenuPeople::fromSlots(days, {}, true);
        result.people = 0;
        for (const auto &[day, count] : result.menuPeople.days)
            result.people += count;
    }
    // The meals the range has rows of on the days where someone is not counted, from a
    // small read of their days and meals; the printouts read the rows themselves as they
    // stand at the first printout.
    result.nobodyCounted = SimpleAnalysisPrintoutRows::nobodyCounted(
        SimpleAnalysisPrintoutRows::mealsWithRows(db, *result.printoutRange(), result.menuPeople), result.menuPeople,
        *range);
    if (result.people <= 0) {
        result.people = 0;
        result.stop = WithoutNormsStop::NoPeople;
        return;
    }
    for (WithoutNormsRow &row : result.rows) {
        if (row.empty)
            continue;
        // A share of energy is the same for the group and for each person.
        row.perPerson = row.component == kFibreEnergyShare ? row.total : row.total / result.people;
    }
}
