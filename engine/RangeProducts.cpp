#include "engine/RangeProducts.h"

#include "db/CatalogueCodes.h"
#include "catalogues/ProductStorage.h"
#include "db/ComponentModel.h"
#include "db/Database.h"
#include "engine/SimpleAnalysisComponents.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace C = SimpleAnalysisComponents;

namespace {

QString upperColumn(int component)
{
    return ComponentModel::columnOf(component).toUpper();
}

// The database takes at most 1500 values in one IN list.
constexpr qsizetype kNumbersPerList = 1000;

// The analyses' condition on the rows a of one branch: one number is compared with =,
// several are listed, each list no longer than the database takes.
QString analysesCondition(qsizetype analyses, const QString &branch)
{
    if (analyses <= 1)
        return QStringLiteral("a.AN_NO = :RANGE_AN%1").arg(branch);
    QStringList lists;
    for (qsizetype first = 0; first < analyses; first += kNumbersPerList) {
        QStringList placeholders;
        for (qsizetype n = first; n < std::min(analyses, first + kNumbersPerList); ++n)
            placeholders << QStringLiteral(":RANGE_AN%1_%2").arg(branch).arg(n);
        lists << QStringLiteral("a.AN_NO IN (%1)").arg(placeholders.join(QStringLiteral(", ")));
    }
    return QStringLiteral("(%1)").arg(lists.join(QStringLiteral(" OR ")));
}

// The analysis number of a request and its further ones, each once.
QStringList analysisNumbers(const RangeProductsRequest &request)
{
    QStringList numbers{request.analysisNumber};
    for (const QString &number : request.furtherAnalyses)
        if (!numbers.contains(number))
            numbers << number;
    return numbers;
}

} // namespace

QStringView comparedName(const QString &name)
{
    QStringView view(name);
    while (view.endsWith(QLatin1Char(' ')))
        view.chop(1);
    return view;
}

QString allergenListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + QStringLiteral(", ");
    return text;
}

QString rangeRowsSql(const AnalysisRange &range, bool dishRows, qsizetype analyses)
{
    const QString dish = CatalogueCodes::sql(CatalogueCodes::kDishLetter);
    // Each branch binds its own names: the driver gives every placeholder one position.
    const auto rangeCondition = [&range, analyses](const QString &branch) {
        QString condition = analysesCondition(analyses, branch);
        if (range.day)
            condition += QStringLiteral(" AND a.DAY_NO = :RANGE_DAY%1").arg(branch);
        if (range.meal)
            condition += QStringLiteral(" AND a.POS = :RANGE_POS%1").arg(branch);
        return condition;
    };
    // A dish's rows are summed before it is expanded: a menu serves few dishes many times.
    // A dish whose name stands twice in POTRAWY has its ingredients once.
    if (!dishRows)
        return QStringLiteral("SELECT s.PRODUKT AS PRODUCT, s.BAZA AS ZRODLO, s.ILOSC * d.QUANTITY * 0.01 AS QUANTITY\n"
                              "  FROM (SELECT a.PRODUCT, SUM(a.QUANTITY) AS QUANTITY FROM ANPROD a\n"
                              "         WHERE %1 AND a.ZRODLO = %3\n"
                              "         GROUP BY a.PRODUCT) d\n"
                              "  JOIN POTRAWYS s ON s.POTRAWA = d.PRODUCT\n"
                              " WHERE EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = d.PRODUCT)\n"
                              "UNION ALL\n"
                              "SELECT a.PRODUCT, a.ZRODLO, a.QUANTITY FROM ANPROD a\n"
                              " WHERE %2 AND a.ZRODLO <> %3")
            .arg(rangeCondition(QStringLiteral("1")), rangeCondition(QStringLiteral("2")), dish);
    // The dish rows too: each dish once with its rows summed (K = 0), then its ingredients
    // (K = 1), from the one summing of the dish rows.
    return QStringLiteral("SELECT CASE WHEN m.K = 0 THEN d.PRODUCT ELSE s.PRODUKT END AS PRODUCT,\n"
                          "       CASE WHEN m.K = 0 THEN %3 ELSE s.BAZA END AS ZRODLO,\n"
                          "       CASE WHEN m.K = 0 THEN d.QUANTITY ELSE s.ILOSC * d.QUANTITY * 0.01 END AS QUANTITY,\n"
                          "       1 - m.K AS DISHROW\n"
                          "  FROM (SELECT a.PRODUCT, SUM(a.QUANTITY) AS QUANTITY FROM ANPROD a\n"
                          "         WHERE %1 AND a.ZRODLO = %3\n"
                          "         GROUP BY a.PRODUCT) d\n"
                          "  LEFT JOIN (SELECT 0 AS K FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE) m ON 1 = 1\n"
                          "  LEFT JOIN POTRAWYS s ON m.K = 1 AND s.POTRAWA = d.PRODUCT\n"
                          " WHERE m.K = 0\n"
                          "    OR (s.POTRAWA IS NOT NULL AND EXISTS (SELECT 1 FROM POTRAWY p WHERE p.NAZ_PROD = d.PRODUCT))\n"
                          "UNION ALL\n"
                          "SELECT a.PRODUCT, a.ZRODLO, a.QUANTITY, 0 FROM ANPROD a\n"
                          " WHERE %2 AND (a.ZRODLO <> %3 OR a.ZRODLO IS NULL)")
        .arg(rangeCondition(QStringLiteral("1")), rangeCondition(QStringLiteral("2")), dish);
}

void bindRangeRows(SqlQuery &query, const QStringList &analysisNumbers, const AnalysisRange &range)
{
    for (const char *branch : {"1", "2"}) {
        if (analysisNumbers.size() == 1) {
            query.bind(QStringLiteral("RANGE_AN") + QLatin1String(branch), analysisNumbers.front());
        } else {
            for (qsizetype n = 0; n < analysisNumbers.size(); ++n)
                query.bind(QStringLiteral("RANGE_AN%1_%2").arg(QLatin1String(branch)).arg(n), analysisNumbers[n]);
        }
        if (range.day)
            query.bind(QStringLiteral("RANGE_DAY") + QLatin1String(branch), *range.day);
        if (range.meal)
            query.bind(QStringLiteral("RANGE_POS") + QLatin1String(branch), range.mealCode());
    }
}

RangeSums sumRangeProducts(Database &db, const RangeProductsRequest &request)
{
    const QString institute = productTable(ProductCatalogue::Institute, request.weights);
    const QString own = productTable(ProductCatalogue::Own, request.weights);
    const QList<int> &components = request.components;
    const QStringList numbers = analysisNumbers(request);

    // A row of each base meets only the table of that base, so one of each pair is empty.
    QStringList columns{QStringLiteral("COALESCE(i.SK1, o.SK1)")};
    for (int n : components)
        columns << QStringLiteral("COALESCE(i.%1, o.%1)").arg(upperColumn(n));
    // The allergens need every name of the range (dishes and products no table holds
    // too), flagged as rangeAllergens flags them.
    const QString allergen =
        request.findAllergens
            ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 a WHERE a.NAZ_PROD = r.PRODUCT AND a.%3 = 1)\n"
                             "       OR (r.ZRODLO = %4 AND EXISTS (SELECT 1 FROM %2 a WHERE a.NAZ_PROD = r.PRODUCT "
                             "AND a.%3 = 1)) THEN 1 ELSE 0 END")
                  .arg(productTable(ProductCatalogue::Institute, WeightKind::Market),
                       productTable(ProductCatalogue::Own, WeightKind::Market), ComponentModel::kAllergenColumn,
                       CatalogueCodes::sql(CatalogueCodes::kOwnLetter))
            : QStringLiteral("0");
    // An own row holds a value when any of its components is neither empty nor 0.
    QString ownValue = QStringLiteral("0");
    if (request.findOwnWithoutValues) {
        QStringList anyValue;
        for (const QString &column : ComponentModel::columns())
            anyValue << QStringLiteral("o.%1 <> 0").arg(column.toUpper());
        ownValue = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(anyValue.join(QStringLiteral(" OR ")));
    }
    // The missing products are the grouped rows that no table holds, the dish rows apart;
    // the missing dishes are the dish rows that POTRAWY does not hold.
    const bool dishRows = request.findAllergens || request.keepNames || request.findMissing;
    const bool everyRow = request.findAllergens || request.findMissing || request.keepNames;
    const QString unknownDish =
        request.findMissing ? QStringLiteral("CASE WHEN r.ZRODLO = %1 AND NOT EXISTS (SELECT 1 FROM POTRAWY p "
                                             "WHERE p.NAZ_PROD = r.PRODUCT) THEN 1 ELSE 0 END")
                                  .arg(CatalogueCodes::sql(CatalogueCodes::kDishLetter))
                            : QStringLiteral("0");
    // Sorting the wide joined rows costs more than the rest of the statement: the grouped
    // rows are numbered in name order instead, and put in that order here.
    const qint64 statementsBefore = db.statementsRun();
    RangeSums sums;
    SqlQuery read = db.query();
    read.prepare(QStringLiteral("SELECT r.SEQ, COALESCE(i.NAZ_PROD, o.NAZ_PROD), r.PRODUCT, r.ZRODLO, r.GRAMS, r.DISHROWS,\n"
                                "       %1, %7, %9, COALESCE(i.LP, o.LP), %2\n"
                                "  FROM (SELECT x.PRODUCT, x.ZRODLO, SUM(x.QUANTITY) AS GRAMS, %8,\n"
                                "               ROW_NUMBER() OVER (ORDER BY x.PRODUCT, x.ZRODLO) AS SEQ\n"
                                "          FROM (%3) x\n"
                                "         GROUP BY x.PRODUCT, x.ZRODLO) r\n"
                                "  LEFT JOIN %4 AND i.NAZ_PROD = r.PRODUCT\n"
                                "  LEFT JOIN %5 AND o.NAZ_PROD = r.PRODUCT%6")
                     .arg(allergen, columns.join(QStringLiteral(", ")), rangeRowsSql(request.range, dishRows, numbers.size()),
                          QStringLiteral("%1 i ON r.ZRODLO = %2")
                              .arg(institute, CatalogueCodes::sql(CatalogueCodes::kInstituteLetter)),
                          QStringLiteral("%1 o ON r.ZRODLO = %2").arg(own, CatalogueCodes::sql(CatalogueCodes::kOwnLetter)),
                          everyRow ? QString()
                                   : QStringLiteral("\n WHERE i.NAZ_PROD IS NOT NULL OR o.NAZ_PROD IS NOT NULL"),
                          request.keepNames ? QStringLiteral("COALESCE(i.%1, o.%1)").arg(upperColumn(C::kKcal))
                                            : QStringLiteral("0"),
                          dishRows ? QStringLiteral("MIN(x.DISHROW) AS DISHROWS") : QStringLiteral("0 AS DISHROWS"),
                          ownValue + QStringLiteral(", ") + unknownDish));
    bindRangeRows(read, numbers, request.range);
    read.exec();
    // The columns of the statement.
    enum {
        kSequence, kHeldName, kRangeName, kBase, kGrams, kDishRowsOnly, kAllergen, kKcal, kOwnValue, kUnknownDish,
        kHeldLp, kWasteShare, kFirstComponent
    };

    std::vector<bool> corrected;
    for (int n : components)
        corrected.push_back(request.wasteCorrected.contains(n));
    struct Row {
        qint64 sequence;
        double heldLp;                      // of the table's row, to choose one of a name's rows
        bool allergen;
        bool dishRowsOnly;                  // only dish rows of the range stand in it
        bool ownValue;                      // an own row that holds a value
        bool unknownDish;                   // dish rows of a name that POTRAWY does not hold
        QString rangeName;                  // as the range names it
        QString rangeBase;
        std::optional<double> waste;        // as stored, of the row that holds it
        std::optional<double> kcal;
        std::optional<RangeProductSum> sum; // when the table of its base holds it
    };
    const auto stored = [&read](int column) {
        const QVariant value = read.value(column);
        return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
    };
    std::vector<Row> rows;
    while (read.next()) {
        Row row{read.value(kSequence).toLongLong(), read.value(kHeldLp).toDouble(), read.value(kAllergen).toInt() == 1,
                read.value(kDishRowsOnly).toInt() == 1, read.value(kOwnValue).toInt() == 1,
                read.value(kUnknownDish).toInt() == 1,
                read.value(kRangeName).toString(), QString(),
                std::nullopt, std::nullopt, std::nullopt};
        if (request.keepNames) {
            row.rangeBase = read.value(kBase).toString();
            row.waste = stored(kWasteShare);
            row.kcal = stored(kKcal);
        }
        if (!read.value(kHeldName).isNull()) {
            RangeProductSum product;
            product.product = read.value(kHeldName).toString();
            product.base = read.value(kBase).toString().at(0);
            product.grams = read.value(kGrams).isNull() ? 0.0 : read.value(kGrams).toDouble();
            const std::optional<double> waste = stored(kWasteShare);
            product.values.reserve(size_t(components.size()));
            for (int k = 0; k < components.size(); ++k) {
                double figure = stored(kFirstComponent + k).value_or(0.0);
                if (corrected[size_t(k)])
                    figure = ProductStorage::afterWaste(figure, waste);
                product.values.push_back(figure);
            }
            row.sum = std::move(product);
        }
        rows.push_back(std::move(row));
    }
    // A name that stands in several rows of a table (an older database's copies) counts once,
    // with the values of its row of the lowest running number.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.heldLp < b.heldLp;
    });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.sequence == b.sequence; }),
               rows.end());

    if (request.keepNames) {
        // The grouped rows come by name and base: a name keeps its place while the
        // database holds the next one equal to it (trailing blanks do not count).
        sums.names.reserve(rows.size());
        qint64 order = 0;
        for (const Row &row : rows) {
            if (sums.names.empty() || comparedName(sums.names.back().name) != comparedName(row.rangeName))
                ++order;
            RangeName name{row.rangeName, row.rangeBase, order, row.sum.has_value(), QString(), row.waste, row.kcal};
            if (row.sum)
                name.heldName = row.sum->product;
            sums.names.push_back(std::move(name));
        }
    }

    sums.totals.assign(size_t(components.size()), 0.0);
    // Trimmed, each once, in name order.
    const auto addName = [](QStringList &names, QSet<QString> &seen, const QString &name) {
        const QString trimmed = name.trimmed();
        if (!seen.contains(trimmed)) {
            seen.insert(trimmed);
            names << trimmed;
        }
    };
    QSet<QString> allergens;
    QSet<QString> missing;
    QSet<QString> missingDishes;
    QSet<QString> withoutValues;
    for (size_t r = 0; r < rows.size(); ++r) {
        Row &row = rows[r];
        if (row.allergen)
            addName(sums.allergens, allergens, row.rangeName);
        if (request.findMissing && !row.sum && !row.dishRowsOnly)
            addName(sums.missingProducts, missing, row.rangeName);
        if (request.findMissing && row.unknownDish)
            addName(sums.missingDishes, missingDishes, row.rangeName);
        if (request.findOwnWithoutValues && row.sum && row.sum->base == QLatin1Char(CatalogueCodes::kOwnLetter) && !row.ownValue)
            addName(sums.ownWithoutValues, withoutValues, row.rangeName);
        if (!row.sum)
            continue;
        RangeProductSum &product = *row.sum;
        for (size_t k = 0; k < product.values.size(); ++k)
            sums.totals[k] += product.values[k] * product.grams;
        sums.grams += product.grams;
        sums.products.push_back(std::move(product));
    }
    for (double &total : sums.totals)
        total /= 100.0;

    sums.statementCount = int(db.statementsRun() - statementsBefore);
    return sums;
}
