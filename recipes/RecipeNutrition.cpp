#include "recipes/RecipeNutrition.h"

#include "db/CatalogueCodes.h"
#include "catalogues/DishStorage.h"
#include "catalogues/ProductStorage.h"
#include "components/LossStorage.h"
#include "db/Numbers.h"
#include "db/Database.h"

#include <QHash>
#include <optional>

namespace RecipeNutrition {

namespace {

// What a product adds per 100 g: its values with the waste taken off, none below 0.
using PerHundred = std::array<double, kComponents>;

class ProductReader {
public:
    ProductReader(Database &db, WeightKind weight)
        : m_db(db),
          m_weight(weight)
    {
    }

    // The product of a catalogue; nothing when it has no row of that name.
    std::optional<PerHundred> read(ProductCatalogue catalogue, const QString &name)
    {
        const QString table = productTable(catalogue, m_weight);
        const QString key = table + QLatin1Char('\n') + name;
        if (m_cache.contains(key))
            return m_cache.value(key);
        QStringList columns;
        for (const Component &component : components())
            columns << QString::fromLatin1(component.column);
        SqlQuery query = m_db.query();
        // Of several rows of one name (an older database's copies) the one the analyses take.
        query.prepare(QStringLiteral("SELECT SK1, %1 FROM %2 WHERE NAZ_PROD = :NAZ ORDER BY LP")
                          .arg(columns.join(QStringLiteral(", ")), table))
            .bind(QStringLiteral("NAZ"), name)
            .exec();
        std::optional<PerHundred> values;
        if (query.next()) {
            const auto stored = [&](int column) { return query.value(column).toDouble(); };
            const std::optional<double> waste = query.value(0).isNull() ? std::nullopt : std::optional<double>(stored(0));
            PerHundred row{};
            for (int j = 0; j < kComponents; ++j) {
                const double value = ProductStorage::afterWaste(stored(1 + j), waste);
                row[j] = value > 0.0 ? value : 0.0;
            }
            values = row;
        }
        m_cache.insert(key, values);
        return values;
    }

    // A product row by its SourceCode, read only in the table the code names, as the
    // analyses read it: an own row whose product is gone is missing, not the institute's
    // namesake. A row of no known catalogue (a name typed into the grid) is looked for
    // among the institute's products first.
    std::optional<PerHundred> readBySource(const QString &source, const QString &name)
    {
        const QString code = source.trimmed();
        if (code == CatalogueCodes::kInstitute)
            return read(ProductCatalogue::Institute, name);
        if (code == CatalogueCodes::kOwn)
            return read(ProductCatalogue::Own, name);
        if (std::optional<PerHundred> found = read(ProductCatalogue::Institute, name))
            return found;
        return read(ProductCatalogue::Own, name);
    }

private:
    Database &m_db;
    WeightKind m_weight;
    QHash<QString, std::optional<PerHundred>> m_cache;
};

bool dishExists(Database &db, const QString &name)
{
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM POTRAWY WHERE NAZ_PROD = :NAZ"))
        .bind(QStringLiteral("NAZ"), name)
        .exec();
    return query.scalar().toInt() > 0;
}

// Trimmed, each once, in the order met.
void addName(QStringList &names, const QString &name)
{
    if (!names.contains(name.trimmed()))
        names << name.trimmed();
}

// Adds value × grams of each component; the sums are per 100 g until compute divides them.
void add(Values &sums, const std::optional<PerHundred> &product, double grams)
{
    if (!product)
        return;
    for (int j = 0; j < kComponents; ++j)
        sums[j] += (*product)[j] * grams;
}

} // namespace

const std::array<Component, kComponents> &components()
{
    static const std::array<Component, kComponents> list{{
        {"SK3", "Wartość energetyczna", "[kcal]"},
        {"SK121", "Wartość energetyczna wg rozp. 1169/2011", "[kcal]"},
        {"SK120", "Wartość energetyczna wg rozp. 1169/2011", "[kJ]"},
        {"SK5", "Białko", "[g]"},
        {"SK122", "Białko ogółem wg rozp. 1169/2011", "[g]"},
        {"SK8", "Tłuszcz", "[g]"},
        {"SK123", "Węglowodany przyswajalne", "[g]"},
        {"SK83", "Błonnik", "[g]"},
        {"SK20", "Witamina A", "[µg]"},
        {"SK24", "Witamina E", "[mg]"},
        {"SK25", "Tiamina", "[mg]"},
        {"SK26", "Ryboflawina", "[mg]"},
        {"SK27", "Niacyna", "[mg]"},
        {"SK31", "Witamina C", "[mg]"},
        {"SK124", "Sól", "[g]"},
        {"SK128", "Glukoza", "[g]"},
        {"SK129", "Fruktoza", "[g]"},
        {"SK80", "Sacharoza", "[g]"},
        {"SK43", "Ogółem nasycone", "[g]"},
        {"SK51", "Ogółem jednonienasycone", "[g]"},
        {"SK60", "Ogółem wielonienasycone", "[g]"},
    }};
    return list;
}

Result compute(Database &db, const QList<RecipeProductRow> &rows, bool marketWeights, RecipeConsumer consumer)
{
    Result result;
    result.problem = RecipeStorage::weightProblem(rows);
    if (!result.problem.isEmpty())
        return result;

    ProductReader reader(db, marketWeights ? WeightKind::Market : WeightKind::Edible);
    for (const RecipeProductRow &row : rows) {
        if (row.name.trimmed().isEmpty())
            continue;
        const double grams = Numbers::parseDecimal(row.weight).value_or(0.0);
        if (grams == 0.0)
            continue;
        if (row.source.trimmed() == CatalogueCodes::kDish) {
            // As in the analyses, a dish counts only while the catalogue holds it.
            if (!dishExists(db, row.name)) {
                addName(result.unnamed.dishes, row.name);
                continue;
            }
            for (const DishIngredient &ingredient : DishStorage(db).ingredientsOf(row.name)) {
                const std::optional<PerHundred> product = reader.readBySource(ingredient.base, ingredient.product);
                if (!product)
                    addName(result.unnamed.products, ingredient.product);
                add(result.values, product, ingredient.per100g * grams * 0.01);
            }
        } else {
            const std::optional<PerHundred> product = reader.readBySource(row.source, row.name);
            if (!product)
                addName(result.unnamed.products, row.name);
            add(result.values, product, grams);
        }
    }

    for (double &value : result.values)
        value /= 100.0;

    // The losses of the card's group, when that group's "Odliczać" asks for them.
    const std::optional<LossRow> losses = LossStorage(db).read(
        consumer == RecipeConsumer::Children ? LossGroup::Children : LossGroup::Others);
    if (losses && losses->deduct) {
        for (int j = 0; j < kComponents; ++j) {
            const int number = ComponentModel::numberOfColumn(QString::fromLatin1(components()[j].column));
            result.values[j] = LossStorage::afterLoss(result.values[j], losses->percent[size_t(number - 1)]);
        }
    }
    return result;
}

QString format(double value)
{
    return Numbers::formatRounded(value, 2);
}

} // namespace RecipeNutrition
