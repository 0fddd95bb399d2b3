#include "transfer/ImportTables.h"

#include "analysis/AnalysisModel.h"
#include "analysis/CountedSlots.h"
#include "db/CatalogueCodes.h"
#include "db/CatalogueImports.h"
#include "catalogues/ProductEntry.h"
#include "catalogues/ProductStorage.h"
#include "db/ComponentModel.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/RowVersions.h"
#include "db/SaveSteps.h"
#include "db/SqlQuery.h"
#include "db/Database.h"
#include "norms/NormStorage.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace ImportTables {

namespace {

using K = ColumnConversion;

QString trimmedText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

bool isNumberType(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The text of a value as the program writes numbers: a decimal comma, no rounding.
QString textOf(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumberType(value))
        return Numbers::formatShortest(value.toDouble());
    return value.toString();
}

std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isNumberType(value)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    const QString text = value.toString();
    if (trimmedText(text).isEmpty())
        return 0.0;
    return Numbers::parseDecimal(text);
}

// Columns of one copy, their conversion alike.
QList<ColumnCopy> sameNamed(const QStringList &targets, ColumnConversion kind)
{
    QList<ColumnCopy> columns;
    for (const QString &target : targets)
        columns << ColumnCopy{target, target.toUpper(), kind};
    return columns;
}

QList<ColumnCopy> componentColumns(ColumnConversion kind)
{
    return sameNamed(ComponentModel::columns(), kind);
}

TableCopy normTable(const QString &table)
{
    TableCopy copy{table, sameNamed({QStringLiteral("RODZAJ"), QStringLiteral("WIEK"), QStringLiteral("WAGA"),
                                     QStringLiteral("WZROST"), QStringLiteral("AKT")},
                                    K::TrimmedText)};
    // A group without its number stays without one here, to get a number of its own.
    copy.columns << ColumnCopy{QStringLiteral("IDENT"), QStringLiteral("IDENT"), K::IntegerValue, true};
    copy.columns << componentColumns(K::PlainText);
    copy.columns << ColumnCopy{QStringLiteral("DZIECI"), QStringLiteral("DZIECI"), K::IntegerValue, true};
    return copy;
}

TableCopy productTable(const QString &table)
{
    // A product keeps its groups (the code as the program stores it) and its empty values.
    TableCopy copy{table, {ColumnCopy{QStringLiteral("LP"), QStringLiteral("LP"), K::FloatValue}}};
    copy.columns << ColumnCopy{QStringLiteral("KOD"), QStringLiteral("KOD"), K::ProductCode};
    copy.columns << ColumnCopy{QStringLiteral("NAZ_PROD"), QStringLiteral("NAZ_PROD"), K::TrimmedText};
    if (table == QLatin1String("WOPRYN01"))
        copy.columns << ColumnCopy{QStringLiteral("NAZ_PRODEN"), QStringLiteral("NAZ_PRODEN"), K::TrimmedText};
    copy.columns << componentColumns(K::FloatOrEmpty);
    copy.columns << ColumnCopy{ComponentModel::kAllergenColumn, ComponentModel::kAllergenColumn, K::IntegerValue};
    return copy;
}

TableCopy groupTable(const QString &table)
{
    return TableCopy{table, sameNamed({QStringLiteral("PREFIX"), QStringLiteral("KIND")}, K::TrimmedText)};
}

// The institute's eight norm tables come first, the user's own eight after them.
QList<TableCopy> normTables(bool own)
{
    QList<TableCopy> copies;
    for (const QString &table : Schema::normTableNames().mid(own ? 8 : 0, 8))
        copies << normTable(table);
    return copies;
}

QList<TableCopy> settingsTables()
{
    QList<TableCopy> copies;
    copies << TableCopy{QStringLiteral("POSILKI"), sameNamed({QStringLiteral("NAZWA")}, K::TrimmedText)};
    copies << TableCopy{
        QStringLiteral("PROFIL"),
        sameNamed({QStringLiteral("RODZAJ"), QStringLiteral("WIEK"), QStringLiteral("WAGA"), QStringLiteral("AKT"),
                   QStringLiteral("ENERGIA"), QStringLiteral("WEGLOW"), QStringLiteral("TLUSZCZ"),
                   QStringLiteral("U_TLU"), QStringLiteral("NNKT"), QStringLiteral("U_NNK"), QStringLiteral("BIALKO"),
                   QStringLiteral("BIALZW"), QStringLiteral("WIT_A"), QStringLiteral("WIT_E"), QStringLiteral("WIT_C"),
                   QStringLiteral("WIT_B1"), QStringLiteral("WIT_B2"), QStringLiteral("WIT_B6"),
                   QStringLiteral("WIT_B12"), QStringLiteral("FOLIANY"), QStringLiteral("WIT_PP"),
                   QStringLiteral("WAPN"), QStringLiteral("FOSFOR"), QStringLiteral("MAGNEZ"), QStringLiteral("ZELAZO"),
                   QStringLiteral("CYNK"), QStringLiteral("JOD"), QStringLiteral("SELEN"), QStringLiteral("MIEDZ"),
                   QStringLiteral("FLUOR"), QStringLiteral("SOD"), QStringLiteral("POTAS"), QStringLiteral("CHLOR"),
                   QStringLiteral("PEB"), QStringLiteral("PET"), QStringLiteral("PEW")},
                  K::TrimmedText)};
    // The losses keep the keys the rest of the program reads them by.
    TableCopy losses{QStringLiteral("REDUKCJE"),
                     {ColumnCopy{QStringLiteral("WIEK"), QStringLiteral("WIEK"), K::TrimmedText, true},
                      ColumnCopy{QStringLiteral("IDENT"), QStringLiteral("IDENT"), K::IntegerValue, true},
                      ColumnCopy{QStringLiteral("ODLICZANIE"), QStringLiteral("ODLICZANIE"), K::TrueFlag, true}}};
    losses.columns << componentColumns(K::FloatValue);
    copies << losses;
    copies << TableCopy{QStringLiteral("RODZAJ"),
                        {ColumnCopy{QStringLiteral("NAZWA"), QStringLiteral("NAZWA"), K::TrimmedText},
                         ColumnCopy{QStringLiteral("WARTOSC"), QStringLiteral("WARTOSC"), K::TrueFlag}}};
    TableCopy flags{QStringLiteral("SKLADN"),
                    {ColumnCopy{QStringLiteral("WARTOSC"), QStringLiteral("WARTOSC"), K::TrimmedText}}};
    flags.columns << componentColumns(K::TrueFlag);
    copies << flags;
    copies << TableCopy{QStringLiteral("SKLADN01"),
                        {ColumnCopy{QStringLiteral("NR"), QStringLiteral("NR"), K::IntegerValue},
                         ColumnCopy{QStringLiteral("SKL"), QStringLiteral("SKL"), K::TrimmedText},
                         ColumnCopy{QStringLiteral("NAZWA_SKL"), QStringLiteral("NAZWA_SKL"), K::TrimmedText},
                         ColumnCopy{QStringLiteral("JEDNOSTKA"), QStringLiteral("JEDNOSTKA"), K::TrimmedText}}};
    return copies;
}

QString kindText(ColumnConversion kind)
{
    return kind == K::IntegerValue ? QStringLiteral("liczbą całkowitą") : QStringLiteral("liczbą");
}

const double kDefaultPortionWeight = 100.0;

int columnOf(const ConvertedTable &table, const QString &column)
{
    for (int i = 0; i < table.copy.columns.size(); ++i)
        if (table.copy.columns[i].target == column)
            return i;
    return -1;
}

ConvertedTable *find(QList<ConvertedTable> &tables, const QString &name)
{
    for (ConvertedTable &table : tables)
        if (table.copy.table == name)
            return &table;
    return nullptr;
}

// Values of optional columns that the older tables lack or hold without a value (null).
void workOutMissing(QList<ConvertedTable> &tables)
{
    // A dish without its portion weight weighs 100 g, so its grams per 100 g are also its
    // grams per portion, and the dish editor saves it with the same quantities. A negative
    // weight stays, to be left out and named. The ingredients of a name go with its first
    // dish that can be stored, as the import keeps only that one.
    QHash<QString, double> portionOf;
    if (ConvertedTable *dishes = find(tables, QStringLiteral("POTRAWY"))) {
        const int name = columnOf(*dishes, QStringLiteral("NAZ_PROD"));
        const int weight = columnOf(*dishes, QStringLiteral("WAGAO"));
        for (QVariantList &row : dishes->rows) {
            if (row[weight].isNull() || row[weight].toDouble() == 0)
                row[weight] = kDefaultPortionWeight;
            const double portion = row[weight].toDouble();
            if (Numbers::inRange(portion, Numbers::kMaxAmount) && !portionOf.contains(row[name].toString()))
                portionOf.insert(row[name].toString(), portion);
        }
    }
    if (ConvertedTable *ingredients = find(tables, QStringLiteral("POTRAWYS"))) {
        const int dish = columnOf(*ingredients, QStringLiteral("POTRAWA"));
        const int per100g = columnOf(*ingredients, QStringLiteral("ILOSC"));
        const int perPortion = columnOf(*ingredients, QStringLiteral("ILOSCO"));
        for (QVariantList &row : ingredients->rows)
            if (row[perPortion].isNull())
                row[perPortion] =
                    row[per100g].toDouble() * portionOf.value(row[dish].toString(), kDefaultPortionWeight) / 100.0;
    }
    // Loss rows without their keys: the first for children 1 to 6 years, the second for the others.
    if (ConvertedTable *losses = find(tables, QStringLiteral("REDUKCJE"))) {
        const int age = columnOf(*losses, QStringLiteral("WIEK"));
        const int key = columnOf(*losses, QStringLiteral("IDENT"));
        const int apply = columnOf(*losses, QStringLiteral("ODLICZANIE"));
        for (int r = 0; r < losses->rows.size(); ++r) {
            QVariantList &row = losses->rows[r];
            if (row[key].isNull())
                row[key] = r + 1;
            if (row[age].isNull())
                row[age] = r == 0 ? QStringLiteral("dzieci 1-6") : r == 1 ? QStringLiteral("pozostali") : QString();
            if (row[apply].isNull())
                row[apply] = 0;
        }
    }
}

bool isGroupTable(const QString &table)
{
    return table == QLatin1String("KINDS") || table == QLatin1String("KINDSW") || table == QLatin1String("KINDSPOT");
}

bool isProductTable(const QString &table)
{
    return table == QLatin1String("WOPRYN01") || table == QLatin1String("WOPJAD01") || table == QLatin1String("RYNKW")
           || table == QLatin1String("JADW");
}

QString valueText(double value)
{
    return Numbers::formatDecimal(value, 'g', QLocale::FloatingPointShortest);
}

QString highestText(double highest)
{
    return Numbers::formatGrouped(highest);
}

// The report line of a source row left out.
QString skippedLine(const QString &table, int row, const QString &rowName, const QString &fault)
{
    return QStringLiteral("%1, wiersz %2%3: %4")
        .arg(table)
        .arg(row + 1)
        .arg(rowName.isEmpty() ? QString() : QStringLiteral(" („%1”)").arg(rowName), fault);
}

// The market and edible tables of a product catalogue, and whether the edible row of a
// product is found by its name alone (own products) or by its running number and name.
struct ProductPair {
    QString market;
    QString edible;
    bool byNameAlone;
};

const QList<ProductPair> &productPairs()
{
    static const QList<ProductPair> pairs{{QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01"), false},
                                          {QStringLiteral("RYNKW"), QStringLiteral("JADW"), true}};
    return pairs;
}

// How two rows of a catalogue's two tables are taken for the two rows of one product: by
// running number and name; by name alone (where the program finds the edible row by its
// name); by running number alone when one of them lacks its name (where the program finds
// the rows by number and name; where it finds them by name a row without one belongs to no
// product).
enum class Match { NumberAndName, NameAlone, NumberAlone };

bool sameProduct(const QVariantList &a, const QVariantList &b, int lp, int name, Match match)
{
    const QString nameA = a[name].toString();
    const QString nameB = b[name].toString();
    switch (match) {
    case Match::NumberAndName:
        return a[lp].toDouble() == b[lp].toDouble() && nameA == nameB;
    case Match::NameAlone:
        return !nameA.isEmpty() && nameA == nameB;
    case Match::NumberAlone:
        return a[lp].toDouble() == b[lp].toDouble() && (nameA.isEmpty() || nameB.isEmpty());
    }
    return false;
}

QString leftOutBecauseOf(const char *what, int row, const QString &table)
{
    return QStringLiteral("%1 z powodu wiersza %2 tabeli „%3”").arg(QString::fromUtf8(what)).arg(row + 1).arg(table);
}

// A later copy of a name whose first whole copy comes in.
QString repeatedName(int keptRow, const QString &table)
{
    return QStringLiteral("nazwa powtórzona, zaimportowano wiersz %1 tabeli „%2”").arg(keptRow + 1).arg(table);
}

const QString &kInstituteBase = CatalogueCodes::kInstitute;
const QString &kOwnBase = CatalogueCodes::kOwn;

// Leaves out the rows that cannot be stored soundly, naming each; refuses losses that would
// turn amounts negative. A product or dish goes whole: a product's row in the other table
// of its catalogue, a dish with its every ingredient. Given the catalogues, names the
// ingredients kept whose products they do not hold. The row numbers are those of the source
// table.
void leaveOutUnsoundRows(QList<ConvertedTable> &tables, const std::optional<ProductNames> &catalogues)
{
    QList<QHash<int, QString>> faults(tables.size()); // per table: row -> why it is left out
    auto indexOf = [&tables](const QString &name) {
        for (int t = 0; t < tables.size(); ++t)
            if (tables[t].copy.table == name)
                return t;
        return -1;
    };
    // The analyses read an ingredient's product by its base in capitals only; older versions
    // also stored it in lower case.
    if (ConvertedTable *ingredients = find(tables, QStringLiteral("POTRAWYS"))) {
        const int base = columnOf(*ingredients, QStringLiteral("BAZA"));
        for (QVariantList &row : ingredients->rows)
            row[base] = row[base].toString().toUpper();
    }

    // The faults of the rows themselves; an ingredient of a dish left out (dishes come first)
    // is told as such.
    QSet<QString> keptDishes;
    QSet<QString> droppedDishes;
    for (int t = 0; t < tables.size(); ++t) {
        const ConvertedTable &table = tables[t];
        const QString &name = table.copy.table;
        const bool losses = name == QLatin1String("REDUKCJE");
        QStringList nameColumns;
        if (isProductTable(name) || name == QLatin1String("POTRAWY"))
            nameColumns << QStringLiteral("NAZ_PROD");
        else if (name == QLatin1String("POTRAWYS"))
            nameColumns << QStringLiteral("POTRAWA") << QStringLiteral("PRODUKT") << QStringLiteral("BAZA");
        else if (isGroupTable(name))
            nameColumns << QStringLiteral("KIND");
        if (nameColumns.isEmpty() && !losses)
            continue;
        const double highest = losses ? Numbers::kMaxPercent : Numbers::kMaxAmount;
        const int dish = name == QLatin1String("POTRAWYS") ? columnOf(table, QStringLiteral("POTRAWA"))
                         : name == QLatin1String("POTRAWY") ? columnOf(table, QStringLiteral("NAZ_PROD"))
                                                            : -1;
        const int base = name == QLatin1String("POTRAWYS") ? columnOf(table, QStringLiteral("BAZA")) : -1;
        for (int r = 0; r < table.rows.size(); ++r) {
            const QVariantList &row = table.rows[r];
            QString fault;
            for (const QString &column : nameColumns)
                if (row[columnOf(table, column)].toString().isEmpty()) {
                    fault = QStringLiteral("pusta kolumna „%1”").arg(column);
                    break;
                }
            if (fault.isEmpty() && base >= 0 && row[base].toString() != kInstituteBase
                && row[base].toString() != kOwnBase)
                fault = QStringLiteral("kolumna „BAZA” ma wartość „%1”, a nie „I” (produkt IŻŻ) ani „W” (produkt własny)")
                            .arg(row[base].toString());
            if (fault.isEmpty() && name == QLatin1String("POTRAWYS") && droppedDishes.contains(row[dish].toString())
                && !keptDishes.contains(row[dish].toString()))
                fault = QStringLiteral("potrawa „%1” została pominięta").arg(row[dish].toString());
            for (int c = 0; fault.isEmpty() && c < table.copy.columns.size(); ++c) {
                const ColumnCopy &column = table.copy.columns[c];
                // LP only numbers the products.
                if ((column.kind != K::FloatValue && column.kind != K::FloatOrEmpty) || column.target == QLatin1String("LP"))
                    continue;
                // A product's values are bound as the product windows bind them (the waste is a percent).
                const double columnHighest =
                    isProductTable(name) ? ProductStorage::highestValue(ComponentModel::numberOfColumn(column.target))
                                         : highest;
                const double value = row[c].toDouble();
                if (!Numbers::inRange(value, columnHighest))
                    fault = QStringLiteral("kolumna „%1” ma wartość „%2” spoza zakresu od 0 do %3")
                                .arg(column.source.toUpper(), valueText(value), highestText(columnHighest));
            }
            if (name == QLatin1String("POTRAWY"))
                (fault.isEmpty() ? keptDishes : droppedDishes).insert(row[dish].toString());
            if (fault.isEmpty())
                continue;
            if (losses)
                throw ImportError(QStringLiteral("W tabeli „%1” bazy źródłowej, w wierszu %2, %3.")
                                      .arg(name)
                                      .arg(r + 1)
                                      .arg(fault));
            faults[t].insert(r, fault);
        }
    }

    // A product comes in whole and once: its two rows are paired (the same running number and
    // name first; then an own product's by name, an institute one's by its running number where
    // a row lacks its name), a row left out takes its partner with it, a row without a partner
    // is half a product, and of several whole copies of one name the first is kept (a later
    // product of the name would find the others).
    for (const ProductPair &pair : productPairs()) {
        const int market = indexOf(pair.market);
        const int edible = indexOf(pair.edible);
        if (market < 0 || edible < 0)
            continue;
        const int lp = columnOf(tables[market], QStringLiteral("LP"));
        const int name = columnOf(tables[market], QStringLiteral("NAZ_PROD"));
        const QList<QVariantList> &marketRows = tables[market].rows;
        const QList<QVariantList> &edibleRows = tables[edible].rows;
        QList<int> partnerOfMarket(marketRows.size(), -1);
        QList<int> partnerOfEdible(edibleRows.size(), -1);
        QHash<QString, QList<int>> edibleByName;
        for (int e = 0; e < edibleRows.size(); ++e)
            edibleByName[edibleRows[e][name].toString()] << e;
        const auto candidates = [&](const QVariantList &row) {
            // A row without its name is found by its running number alone in the institute's catalogue.
            const QString rowName = row[name].toString();
            if (!pair.byNameAlone && rowName.isEmpty()) {
                QList<int> all;
                for (int e = 0; e < edibleRows.size(); ++e)
                    all << e;
                return all;
            }
            QList<int> named = edibleByName.value(rowName);
            if (!pair.byNameAlone)
                named << edibleByName.value(QString());
            std::sort(named.begin(), named.end());
            return named;
        };
        const auto pairUp = [&](Match match) {
            for (int m = 0; m < marketRows.size(); ++m) {
                // An own row without its name belongs to no product.
                if (partnerOfMarket[m] >= 0 || (pair.byNameAlone && marketRows[m][name].toString().isEmpty()))
                    continue;
                for (int e : candidates(marketRows[m])) {
                    if (partnerOfEdible[e] >= 0)
                        continue;
                    if (!sameProduct(marketRows[m], edibleRows[e], lp, name, match))
                        continue;
                    partnerOfMarket[m] = e;
                    partnerOfEdible[e] = m;
                    break;
                }
            }
        };
        pairUp(Match::NumberAndName);
        pairUp(pair.byNameAlone ? Match::NameAlone : Match::NumberAlone);

        const auto leaveOut = [&](int table, int row, const QString &why) {
            if (!faults[table].contains(row))
                faults[table].insert(row, why);
        };
        const QHash<int, QString> ownFaults[2] = {faults[market], faults[edible]};
        const int sides[2] = {market, edible};
        const QList<int> *partners[2] = {&partnerOfMarket, &partnerOfEdible};
        for (int side = 0; side < 2; ++side) {
            const int from = sides[side];
            const int to = sides[1 - side];
            for (int r = 0; r < partners[side]->size(); ++r) {
                const int partner = partners[side]->at(r);
                if (partner < 0)
                    leaveOut(from, r, QStringLiteral("brak wiersza tego produktu w tabeli „%1”")
                                          .arg(tables[to].copy.table));
                else if (ownFaults[side].contains(r))
                    leaveOut(to, partner, leftOutBecauseOf("produkt został pominięty", r, tables[from].copy.table));
            }
        }
        QHash<QString, int> firstWhole; // name -> the market row of its first whole copy
        for (int m = 0; m < marketRows.size(); ++m) {
            const int e = partnerOfMarket[m];
            if (e < 0 || faults[market].contains(m) || faults[edible].contains(e))
                continue;
            const QString productName = marketRows[m][name].toString();
            const auto first = firstWhole.constFind(productName);
            if (first == firstWhole.constEnd()) {
                firstWhole.insert(productName, m);
                continue;
            }
            leaveOut(market, m, repeatedName(*first, tables[market].copy.table));
            leaveOut(edible, e, repeatedName(partnerOfMarket[*first], tables[edible].copy.table));
        }
    }

    // A dish goes whole and once: an ingredient left out takes its dish with it, of several
    // rows of one name the first sound one is kept, and the ingredients of a name that no
    // dish keeps are left out. Dishes are matched by name.
    const int dishes = indexOf(QStringLiteral("POTRAWY"));
    const int ingredients = indexOf(QStringLiteral("POTRAWYS"));
    if (dishes >= 0 && ingredients >= 0) {
        const int dishName = columnOf(tables[dishes], QStringLiteral("NAZ_PROD"));
        const int dishOf = columnOf(tables[ingredients], QStringLiteral("POTRAWA"));
        QHash<QString, int> faultyIngredient; // dish -> its first ingredient row left out
        for (auto it = faults[ingredients].constBegin(); it != faults[ingredients].constEnd(); ++it) {
            const QString dish = tables[ingredients].rows[it.key()][dishOf].toString();
            if (!dish.isEmpty() && (!faultyIngredient.contains(dish) || it.key() < faultyIngredient.value(dish)))
                faultyIngredient.insert(dish, it.key());
        }
        QHash<QString, int> keptDish; // name -> its row kept
        QSet<QString> namedDishes;
        for (int r = 0; r < tables[dishes].rows.size(); ++r) {
            const QString dish = tables[dishes].rows[r][dishName].toString();
            namedDishes.insert(dish);
            if (faults[dishes].contains(r))
                continue;
            if (faultyIngredient.contains(dish))
                faults[dishes].insert(r, leftOutBecauseOf("potrawa została pominięta", faultyIngredient.value(dish),
                                                          tables[ingredients].copy.table));
            else if (const auto kept = keptDish.constFind(dish); kept != keptDish.constEnd())
                faults[dishes].insert(r, repeatedName(*kept, tables[dishes].copy.table));
            else
                keptDish.insert(dish, r);
        }
        for (int r = 0; r < tables[ingredients].rows.size(); ++r) {
            const QString dish = tables[ingredients].rows[r][dishOf].toString();
            if (faults[ingredients].contains(r) || keptDish.contains(dish))
                continue;
            faults[ingredients].insert(r, namedDishes.contains(dish)
                                              ? QStringLiteral("potrawa „%1” została pominięta").arg(dish)
                                              : QStringLiteral("brak potrawy „%1” w tabeli „%2”")
                                                    .arg(dish, tables[dishes].copy.table));
        }
        // An ingredient kept whose product its catalogue lacks (never there, or left out by the
        // product import): the analyses name it missing, the import names it here.
        if (catalogues) {
            ConvertedTable &table = tables[ingredients];
            const int product = columnOf(table, QStringLiteral("PRODUKT"));
            const int base = columnOf(table, QStringLiteral("BAZA"));
            for (int r = 0; r < table.rows.size(); ++r) {
                const QVariantList &row = table.rows[r];
                if (faults[ingredients].contains(r))
                    continue;
                const bool institute = row[base].toString() == kInstituteBase;
                if ((institute ? catalogues->institute : catalogues->own).contains(row[product].toString()))
                    continue;
                table.withoutProduct << skippedLine(table.copy.table, r, row[product].toString(),
                                                    QStringLiteral("potrawa „%1”: brak tego produktu w katalogu "
                                                                   "produktów %2")
                                                        .arg(row[dishOf].toString(),
                                                             institute ? QStringLiteral("IŻŻ") : QStringLiteral("własnych")));
            }
        }
    }

    for (int t = 0; t < tables.size(); ++t) {
        if (faults[t].isEmpty())
            continue;
        ConvertedTable &table = tables[t];
        const QString &name = table.copy.table;
        const int label = isGroupTable(name)              ? columnOf(table, QStringLiteral("KIND"))
                          : name == QLatin1String("POTRAWYS") ? columnOf(table, QStringLiteral("PRODUKT"))
                                                              : columnOf(table, QStringLiteral("NAZ_PROD"));
        QList<QVariantList> kept;
        for (int r = 0; r < table.rows.size(); ++r) {
            const QVariantList &row = table.rows[r];
            const auto fault = faults[t].constFind(r);
            if (fault == faults[t].constEnd())
                kept << row;
            else
                table.skipped << skippedLine(name, r, label >= 0 ? row[label].toString() : QString(), *fault);
        }
        table.rows = kept;
    }
}

// A column that holds norm values, and the most characters it holds.
struct NormValueColumn {
    int index;
    int longest;
};

// The columns of a table that hold norm values: those whose kind is given and whose names are not
// in skip.
QList<NormValueColumn> normValueColumns(const ConvertedTable &table, ColumnConversion kind,
                                        const QStringList &skip = {})
{
    QList<NormValueColumn> columns;
    for (int c = 0; c < table.copy.columns.size(); ++c) {
        const ColumnCopy &column = table.copy.columns[c];
        if (column.kind == kind && !skip.contains(column.target))
            columns << NormValueColumn{c, Schema::textLength(table.copy.table, column.target)};
    }
    return columns;
}

// Why a norm value cannot be stored as it is, completing "kolumna … ma wartość „…”, ": the norm
// editor would refuse it (NormStorage::isStorable), or it is longer than its column (blanks after
// it do not count: the database drops them). Empty when it can be stored.
QString normValueFault(const QString &value, int longest)
{
    if (!NormStorage::isStorable(value))
        return QStringLiteral("która nie jest liczbą ani zakresem od 0 do %1").arg(highestText(Numbers::kMaxAmount));
    qsizetype length = value.size();
    while (length > 0 && value.at(length - 1) == u' ')
        --length;
    if (longest > 0 && length > longest)
        return QStringLiteral("która ma %1, a kolumna mieści najwyżej %2")
            .arg(Numbers::characters(length))
            .arg(longest);
    return QString();
}

// Empties the norm values (in the columns values) of a row that cannot be stored as they are
// (normValueFault), naming each in the table's emptied lines; the row is kept.
void emptyUnsoundNormValues(ConvertedTable &table, int r, const QList<NormValueColumn> &values)
{
    QVariantList &row = table.rows[r];
    const int label = columnOf(table, QStringLiteral("RODZAJ"));
    for (const NormValueColumn &column : values) {
        const QString value = row[column.index].toString();
        const QString fault = normValueFault(value, column.longest);
        if (fault.isEmpty())
            continue;
        table.emptied << skippedLine(table.copy.table, r, row[label].toString(),
                                     QStringLiteral("kolumna „%1” ma wartość „%2”, %3")
                                         .arg(table.copy.columns[column.index].source.toUpper(), value.trimmed(), fault));
        row[column.index] = QStringLiteral("");
    }
}

// Brings every norm group in whole and once under one IDENT of its own, with its rows in the
// level tables of its people, naming each row left out:
// - the groups of one IDENT: the first is kept. Where a table holds several rows of the IDENT,
//   the row of the first group's head (RODZAJ, WIEK, WAGA, WZROST, AKT) is its row there; the
//   others are left out.
// - the rows without an IDENT: those of one head make one group, which gets a new IDENT above
//   every IDENT of the source. A head that several such rows of one table share tells no group
//   apart: all its rows are left out.
// - a row without its group name (RODZAJ) takes the rows of its group with it, so that no group
//   is left with some of its levels.
// In the rows kept, a value that cannot be stored is left empty and named. The row numbers are
// those of the source table.
void leaveOutUnsoundNormGroups(QList<ConvertedTable> &tables)
{
    const QStringList normTables = Schema::normTableNames();
    // Healthy people's tables are NORMSZ.., the sick's NORMSCH..; each is a set of levels.
    auto setOf = [](const QString &table) { return table.startsWith(QLatin1String("NORMSCH")) ? 1 : 0; };
    static const QStringList headColumns{QStringLiteral("RODZAJ"), QStringLiteral("WIEK"), QStringLiteral("WAGA"),
                                         QStringLiteral("WZROST"), QStringLiteral("AKT")};
    auto headOf = [](const ConvertedTable &table, const QVariantList &row) {
        QStringList texts;
        for (const QString &column : headColumns)
            texts << row[columnOf(table, column)].toString();
        return texts.join(QChar(0x1f));
    };
    auto rowText = [](int t, int r, const QList<ConvertedTable> &all) {
        return QStringLiteral("wiersza %1 tabeli „%2”").arg(r + 1).arg(all[t].copy.table);
    };
    struct Group {
        std::optional<int> ident;
        QString head;        // of its first row
        QString firstRow;    // "wiersza 1 tabeli „NORMSZZW”"
        QSet<int> tables;    // the tables it has its row in
        QString leftOutWhy;  // empty while the group is kept
    };
    QList<Group> groups;
    QList<QHash<int, QString>> faults(tables.size()); // per table: row -> its own fault
    QList<QHash<int, int>> groupOf(tables.size());    // per table: row -> its group
    int highestIdent = 0;

    for (int set = 0; set < 2; ++set) {
        QList<int> levels; // the set's tables
        for (int t = 0; t < tables.size(); ++t)
            if (normTables.contains(tables[t].copy.table) && setOf(tables[t].copy.table) == set)
                levels << t;
        // The IDENTs with several rows in a table, and the heads that several rows without an
        // IDENT share in a table (with the first such table).
        QSet<int> repeated;
        QHash<QString, QString> sharedHeads;
        for (int t : levels) {
            const ConvertedTable &table = tables[t];
            const int ident = columnOf(table, QStringLiteral("IDENT"));
            QSet<int> idents;
            QSet<QString> heads;
            for (const QVariantList &row : table.rows) {
                if (!row[ident].isNull()) {
                    highestIdent = std::max(highestIdent, row[ident].toInt());
                    if (idents.contains(row[ident].toInt()))
                        repeated.insert(row[ident].toInt());
                    idents.insert(row[ident].toInt());
                    continue;
                }
                const QString head = headOf(table, row);
                if (heads.contains(head) && !sharedHeads.contains(head))
                    sharedHeads.insert(head, table.copy.table);
                heads.insert(head);
            }
        }
        QHash<int, int> groupOfIdent;
        QHash<QString, int> groupOfHead; // of the rows without an IDENT
        for (int t : levels) {
            const ConvertedTable &table = tables[t];
            const int ident = columnOf(table, QStringLiteral("IDENT"));
            for (int r = 0; r < table.rows.size(); ++r) {
                const QVariantList &row = table.rows[r];
                const QString head = headOf(table, row);
                const bool keyed = !row[ident].isNull();
                if (!keyed && sharedHeads.contains(head)) {
                    faults[t].insert(r, QStringLiteral("pusta kolumna „IDENT”, a tabela „%1” ma kilka grup bez numeru "
                                                       "o tych samych kolumnach RODZAJ, WIEK, WAGA, WZROST i AKT")
                                            .arg(sharedHeads.value(head)));
                    continue;
                }
                const int found = keyed ? groupOfIdent.value(row[ident].toInt(), -1) : groupOfHead.value(head, -1);
                if (found < 0) {
                    const int added = int(groups.size());
                    groups << Group{keyed ? std::optional<int>(row[ident].toInt()) : std::nullopt, head,
                                    rowText(t, r, tables), {t}, QString()};
                    groupOf[t].insert(r, added);
                    if (keyed)
                        groupOfIdent.insert(row[ident].toInt(), added);
                    else
                        groupOfHead.insert(head, added);
                    continue;
                }
                Group &group = groups[found];
                // Rows of an IDENT that several groups share go with the first group by its head.
                if (!group.tables.contains(t) && (!keyed || !repeated.contains(*group.ident) || head == group.head)) {
                    group.tables.insert(t);
                    groupOf[t].insert(r, found);
                    continue;
                }
                faults[t].insert(r, QStringLiteral("numer grupy (IDENT) %1 powtórzony, zaimportowano grupę z %2")
                                        .arg(*group.ident)
                                        .arg(group.firstRow));
            }
        }
    }
    // A group without its name goes whole.
    for (int t = 0; t < tables.size(); ++t) {
        const int label = columnOf(tables[t], QStringLiteral("RODZAJ"));
        for (auto it = groupOf[t].constBegin(); it != groupOf[t].constEnd(); ++it) {
            if (!tables[t].rows[it.key()][label].toString().isEmpty())
                continue;
            faults[t].insert(it.key(), QStringLiteral("pusta kolumna „RODZAJ”"));
            Group &group = groups[it.value()];
            if (group.leftOutWhy.isEmpty())
                group.leftOutWhy =
                    QStringLiteral("grupa norm została pominięta z powodu %1").arg(rowText(t, it.key(), tables));
        }
    }
    // A new IDENT for each group kept that has none, above every IDENT an older analysis may name.
    for (Group &group : groups)
        if (!group.ident && group.leftOutWhy.isEmpty())
            group.ident = ++highestIdent;

    for (int t = 0; t < tables.size(); ++t) {
        ConvertedTable &table = tables[t];
        const QString &name = table.copy.table;
        if (!normTables.contains(name))
            continue;
        const int label = columnOf(table, QStringLiteral("RODZAJ"));
        const int ident = columnOf(table, QStringLiteral("IDENT"));
        const QList<NormValueColumn> values = normValueColumns(table, K::PlainText);
        QList<QVariantList> kept;
        for (int r = 0; r < table.rows.size(); ++r) {
            QString fault = faults[t].value(r);
            if (fault.isEmpty()) {
                const Group &group = groups[groupOf[t].value(r)];
                fault = group.leftOutWhy;
                if (fault.isEmpty()) {
                    table.rows[r][ident] = *group.ident;
                    emptyUnsoundNormValues(table, r, values);
                    kept << table.rows[r];
                    continue;
                }
            }
            table.skipped << skippedLine(name, r, table.rows[r][label].toString(), fault);
        }
        table.rows = kept;
    }
}

// The prophylactic meal's norm (PROFIL) is a set-up row every database needs: a value the norm
// editor would refuse is left empty and named, as in the other norm tables.
void checkProphylacticNorm(QList<ConvertedTable> &tables)
{
    static const QStringList head{QStringLiteral("RODZAJ"), QStringLiteral("WIEK"), QStringLiteral("WAGA"),
                                  QStringLiteral("AKT")};
    for (ConvertedTable &table : tables) {
        if (table.copy.table != QLatin1String("PROFIL"))
            continue;
        const QList<NormValueColumn> values = normValueColumns(table, K::TrimmedText, head);
        for (int r = 0; r < table.rows.size(); ++r)
            emptyUnsoundNormValues(table, r, values);
    }
}

// The set-up tables must keep what every database of the program holds.
void checkSetupRows(const QList<ConvertedTable> &tables)
{
    for (const auto &[name, least] : Schema::setupRowMinimum())
        for (const ConvertedTable &table : tables)
            if (table.copy.table == name && table.rows.size() < least)
                throw ImportError(QStringLiteral("W tabeli „%1” bazy źródłowej jest za mało wierszy (%2); "
                                                 "baza programu potrzebuje co najmniej %3.")
                                      .arg(name)
                                      .arg(table.rows.size())
                                      .arg(least));
}

} // namespace

std::optional<QVariant> convert(const QVariant &value, ColumnConversion kind)
{
    switch (kind) {
    case K::TrimmedText:
        return QVariant(trimmedText(textOf(value)));
    case K::PlainText:
        return QVariant(textOf(value));
    case K::ProductCode:
        return QVariant(ProductText::normaliseCode(trimmedText(textOf(value))));
    case K::FloatOrEmpty:
        if (value.isNull() || (!isNumberType(value) && trimmedText(textOf(value)).isEmpty()))
            return QVariant(QMetaType::fromType<double>());
        [[fallthrough]];
    case K::FloatValue: {
        const auto number = numberOf(value);
        if (!number)
            return std::nullopt;
        return QVariant(*number);
    }
    case K::IntegerValue: {
        const auto number = numberOf(value);
        if (!number || *number != std::floor(*number) || std::fabs(*number) > 2147483647.0)
            return std::nullopt;
        return QVariant(int(*number));
    }
    case K::TrueFlag: {
        if (value.isNull())
            return QVariant(0);
        if (value.metaType().id() == QMetaType::Bool)
            return QVariant(value.toBool() ? 1 : 0);
        if (isNumberType(value))
            return QVariant(value.toDouble() == 1.0 ? 1 : 0);
        const QString text = trimmedText(value.toString());
        const bool isTrue = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
        return QVariant(isTrue ? 1 : 0);
    }
    }
    return std::nullopt;
}

QList<TableCopy> tablesOf(Command command)
{
    switch (command) {
    case Command::NormsInstitute:
        return normTables(false);
    case Command::NormsOwn:
        return normTables(true);
    case Command::ProductsInstitute:
        return {productTable(QStringLiteral("WOPRYN01")), productTable(QStringLiteral("WOPJAD01")),
                groupTable(QStringLiteral("KINDS"))};
    case Command::ProductsOwn:
        return {productTable(QStringLiteral("RYNKW")), productTable(QStringLiteral("JADW")),
                groupTable(QStringLiteral("KINDSW"))};
    case Command::DishesOwn: {
        TableCopy dishes{QStringLiteral("POTRAWY"),
                         sameNamed({QStringLiteral("KOD"), QStringLiteral("NAZ_PROD")}, K::TrimmedText)};
        dishes.columns << ColumnCopy{QStringLiteral("WAGAO"), QStringLiteral("WAGAO"), K::FloatValue, true};
        TableCopy ingredients{QStringLiteral("POTRAWYS"),
                              {ColumnCopy{QStringLiteral("POTRAWA"), QStringLiteral("POTRAWA"), K::TrimmedText},
                               ColumnCopy{QStringLiteral("PRODUKT"), QStringLiteral("PRODUKT"), K::TrimmedText},
                               ColumnCopy{QStringLiteral("ILOSC"), QStringLiteral("ILOSC"), K::FloatValue},
                               ColumnCopy{QStringLiteral("BAZA"), QStringLiteral("BAZA"), K::TrimmedText},
                               ColumnCopy{QStringLiteral("ILOSCO"), QStringLiteral("ILOSCO"), K::FloatValue, true}}};
        return {dishes, ingredients, groupTable(QStringLiteral("KINDSPOT"))};
    }
    case Command::Settings:
        return settingsTables();
    }
    return {};
}

QStringList tableNamesOf(Command command)
{
    QStringList names;
    for (const TableCopy &copy : tablesOf(command))
        names << copy.table;
    return names;
}

ProductNames productNamesOf(Database &db)
{
    RowVersions::seeNewest(db);
    auto namesOf = [&db](ProductCatalogue catalogue) {
        QSet<QString> names;
        for (const ProductListRow &row : ProductStorage(db, catalogue).list()) {
            QString name = row.name();
            while (name.endsWith(u' '))
                name.chop(1);
            names.insert(name);
        }
        return names;
    };
    return ProductNames{namesOf(ProductCatalogue::Institute), namesOf(ProductCatalogue::Own)};
}

int normGroupsOf(const QList<ConvertedTable> &tables)
{
    QSet<int> idents;
    for (const ConvertedTable &table : tables) {
        if (!Schema::normTableNames().contains(table.copy.table))
            continue;
        const int ident = columnOf(table, QStringLiteral("IDENT"));
        for (const QVariantList &row : table.rows)
            idents.insert(row[ident].toInt());
    }
    return int(idents.size());
}

QStringList analysesLosingNormGroups(Database &db, const QList<ConvertedTable> &tables)
{
    RowVersions::seeNewest(db);
    QHash<QString, QSet<int>> replacing;
    QHash<int, QString> groupNames; // as the replaced tables hold them now
    for (const ConvertedTable &table : tables) {
        if (!Schema::normTableNames().contains(table.copy.table))
            continue;
        const int ident = columnOf(table, QStringLiteral("IDENT"));
        QSet<int> &idents = replacing[table.copy.table];
        for (const QVariantList &row : table.rows)
            idents.insert(row[ident].toInt());
        // The table name comes from the program's own list of norm tables.
        SqlQuery names = db.query();
        names.exec(QStringLiteral("SELECT IDENT, RODZAJ FROM %1 WHERE IDENT IS NOT NULL").arg(table.copy.table));
        while (names.next()) {
            const QString name = names.value(1).toString().trimmed();
            if (!name.isEmpty() && !groupNames.contains(names.value(0).toInt()))
                groupNames.insert(names.value(0).toInt(), name);
        }
    }
    if (replacing.isEmpty())
        return {};

    struct Counting {
        CountedSlots now;
        CountedSlots after;
    };
    QHash<int, Counting> countingOf; // by kind
    SqlQuery normSlots = db.query();
    normSlots.exec(QStringLiteral("SELECT a.AN_ID, a.NORMID, a.BAZA, h.RODZAJ\n"
                              "  FROM ANNORM a JOIN ANALYSIS h ON h.AN_NUMBER = a.AN_ID\n"
                              " WHERE a.PEOPLECOUNT <> 0\n"
                              " ORDER BY a.AN_ID, a.NORMID"));
    QStringList lines;
    QString analysis;
    QStringList lost;
    const auto flush = [&] {
        if (!lost.isEmpty())
            lines << QStringLiteral("Analiza %1: %2").arg(analysis, lost.join(QStringLiteral(", ")));
        lost.clear();
    };
    while (normSlots.next()) {
        const QString number = normSlots.value(0).toString().trimmed();
        if (number != analysis) {
            flush();
            analysis = number;
        }
        const int kind = AnalysisModel::kindFromText(normSlots.value(3).toString().trimmed());
        if (kind == AnalysisKinds::kNone)
            continue;
        if (!countingOf.contains(kind))
            countingOf.insert(kind, {CountedSlots::read(db, kind), CountedSlots::read(db, kind, replacing)});
        const Counting &counting = countingOf[kind];
        const int normId = normSlots.value(1).toInt();
        const QString base = normSlots.value(2).toString();
        if (!counting.now.counts(normId, base) || counting.after.counts(normId, base))
            continue;
        const QString name = groupNames.value(normId, QStringLiteral("grupa norm %1").arg(normId));
        if (!lost.contains(name))
            lost << name;
    }
    flush();
    return lines;
}

QList<ConvertedTable> convertTables(const QList<TableCopy> &copies, const QList<OlderTable> &older,
                                    const std::optional<ProductNames> &catalogues)
{
    QList<ConvertedTable> result;
    for (const TableCopy &copy : copies) {
        const OlderTable *source = nullptr;
        for (const OlderTable &table : older)
            if (table.name.compare(copy.table, Qt::CaseInsensitive) == 0)
                source = &table;
        if (!source)
            throw ImportError(QStringLiteral("W bazie źródłowej brak tabeli „%1”.").arg(copy.table));

        QList<int> positions;
        for (const ColumnCopy &column : copy.columns) {
            const int position = source->columnIndex(column.source);
            if (position < 0 && !column.optional)
                throw ImportError(QStringLiteral("W tabeli „%1” bazy źródłowej brak kolumny „%2”.")
                                      .arg(copy.table, column.source.toUpper()));
            positions << position;
        }

        ConvertedTable converted{copy, {}, {}, {}, {}};
        converted.rows.reserve(source->rows.size());
        for (int r = 0; r < source->rows.size(); ++r) {
            const QVariantList &sourceRow = source->rows[r];
            QVariantList row;
            row.reserve(copy.columns.size());
            for (int c = 0; c < copy.columns.size(); ++c) {
                const ColumnCopy &column = copy.columns[c];
                // An optional column that is missing or holds no value is worked out afterwards.
                if (positions[c] < 0 || (column.optional && sourceRow[positions[c]].isNull())) {
                    row << QVariant();
                    continue;
                }
                const QVariant &value = sourceRow[positions[c]];
                const auto target = convert(value, column.kind);
                if (!target)
                    throw ImportError(QStringLiteral("W tabeli „%1” bazy źródłowej, w wierszu %2, kolumna „%3” "
                                                     "ma wartość „%4”, która nie jest %5.")
                                          .arg(copy.table)
                                          .arg(r + 1)
                                          .arg(column.source.toUpper(), value.toString(), kindText(column.kind)));
                row << *target;
            }
            converted.rows << row;
        }
        result << converted;
    }
    workOutMissing(result);
    leaveOutUnsoundRows(result, catalogues);
    leaveOutUnsoundNormGroups(result);
    checkProphylacticNorm(result);
    checkSetupRows(result);
    return result;
}

std::optional<RowCounts> replaceTables(Database &db, const QList<ConvertedTable> &tables,
                                       const std::function<void(const QString &)> &progress,
                                       const std::function<void()> &afterWrites)
{
    auto tell = [&progress](const QString &text) {
        if (progress)
            progress(text);
    };
    // The replaced tables are the catalogue's locks: an editor's save of any of them takes
    // the lock of one, so it waits for the import or the import waits for it, and the import
    // empties the tables as stored now, never leaving a row it could not see.
    QStringList replaced;
    for (const ConvertedTable &table : tables)
        replaced << table.copy.table;
    RowCounts counts;
    SaveSteps::Entry entry;
    entry.write = [&] {
        for (const ConvertedTable &table : tables) {
            tell(QStringLiteral("Usuwanie danych z tabeli %1…").arg(table.copy.table));
            // The table name comes from the program's own list of copies.
            db.query().exec(QStringLiteral("DELETE FROM ") + table.copy.table);
            // An editor that opened an entry of the table before this import finds another mark
            // at its save, whatever names and numbers the new rows have.
            CatalogueImports::record(db, table.copy.table);

            QStringList columns;
            QStringList parameters;
            for (const ColumnCopy &column : table.copy.columns) {
                columns << column.target;
                parameters << QLatin1Char(':') + column.target;
            }
            SqlQuery insert = db.query();
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.copy.table, columns.join(QLatin1Char(',')), parameters.join(QLatin1Char(','))));
            const int total = int(table.rows.size());
            for (int r = 0; r < total; ++r) {
                if (r % 250 == 0)
                    tell(QStringLiteral("Zapis tabeli %1: %2 z %3 wierszy…").arg(table.copy.table).arg(r).arg(total));
                const QVariantList &row = table.rows[r];
                for (int c = 0; c < columns.size(); ++c) {
                    if (row[c].isNull())
                        insert.bindNull(columns[c], QMetaType(QMetaType::Int));
                    else
                        insert.bind(columns[c], row[c]);
                }
                insert.exec();
            }
            counts << qMakePair(table.copy.table, total);
        }
        if (afterWrites)
            afterWrites();
        tell(QStringLiteral("Zatwierdzanie zmian…"));
    };
    if (SaveSteps::add(db, SavedCatalogue{replaced, replaced}, entry) != CatalogueSaveResult::Saved)
        return std::nullopt; // only a failed commit refuses a save that compares nothing
    tell(QString());
    return counts;
}

} // namespace ImportTables
