/*
 * Reads and writes the paired market and edible tables of both product catalogues with prepared
 * SQL whose table names come only from productTable. Lists come from listWhere, which binds at
 * most one text parameter P. load reads the market row by key, then the edible row by key or, for
 * own products, by name alone, and merges values, allergen flag and the newer record version into
 * one Product. Each write first refuses out-of-range values through checkValues, so a refused
 * product writes nothing. It then builds a SaveSteps::Entry of lambdas (stored, check, write) that
 * share a key captured by reference, and hands it to SaveSteps::add or SaveSteps::change.
 */
#include "catalogues/ProductStorage.h"

#include "catalogues/PrefixStorage.h"
#include "catalogues/RenameCarry.h"
#include "db/Numbers.h"
#include "db/Database.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

// Institute maps to WOPRYN01 and WOPJAD01; the other catalogue, Own, maps to RYNKW and JADW.
QString productTable(ProductCatalogue catalogue, WeightKind weight)
{
    if (catalogue == ProductCatalogue::Institute)
        return weight == WeightKind::Market ? QStringLiteral("WOPRYN01") : QStringLiteral("WOPJAD01");
    return weight == WeightKind::Market ? QStringLiteral("RYNKW") : QStringLiteral("JADW");
}

namespace {

// LP may be NULL in imported rows; such a row is still found by its name.
const QString kKeyCondition = QStringLiteral("LP IS NOT DISTINCT FROM :KEY_LP AND NAZ_PROD = :KEY_NAZ");
// An own product's edible row goes with its market row by name alone: own names are
// unique, the running numbers of the two rows may differ.
const QString kNameCondition = QStringLiteral("NAZ_PROD = :KEY_NAZ");

// Key matches a row by LP and name together; Name matches by name only.
enum class RowBy { Key, Name };

// Only the own catalogue's edible table is matched by name, so every institute edible row must
// share its LP with its market row to be found.
RowBy rowBy(ProductCatalogue catalogue, WeightKind weight)
{
    return catalogue == ProductCatalogue::Own && weight == WeightKind::Edible ? RowBy::Name : RowBy::Key;
}

QString keyCondition(RowBy by)
{
    return by == RowBy::Key ? kKeyCondition : kNameCondition;
}

// An absent or NULL LP becomes a typed NULL double, which IS NOT DISTINCT FROM matches against
// rows whose LP is NULL; any other value is sent as a double, e.g. an int 7 as 7.0.
QVariant lpValue(const QVariant &lp)
{
    if (!lp.isValid() || lp.isNull())
        return QVariant(QMetaType::fromType<double>());
    return lp.toDouble();
}

// A component the product lacks is written as NULL, not 0.
QVariant numberValue(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

// In Name mode KEY_LP is never bound, since kNameCondition has no :KEY_LP placeholder.
void bindKey(SqlQuery &query, const ProductKey &key, RowBy by)
{
    if (by == RowBy::Key)
        query.bind(QStringLiteral("KEY_LP"), lpValue(key.lp));
    query.bind(QStringLiteral("KEY_NAZ"), key.name);
}

// "sk1=:sk1, ..." for the given components.
QString assignments(int first, int last)
{
    // Each placeholder is named after its column, which is the name bindValues binds, so the two
    // must be given the same first and last.
    QStringList items;
    for (int n = first; n <= last; ++n) {
        const QString column = ComponentModel::columnOf(n);
        items << column + QStringLiteral("=:") + column;
    }
    return items.join(QStringLiteral(", "));
}

void bindValues(SqlQuery &query, const ComponentValues &values, int first, int last)
{
    // values is indexed from 0, so component n reads values[n - 1].
    for (int n = first; n <= last; ++n)
        query.bind(ComponentModel::columnOf(n), numberValue(values[n - 1]));
}

// One table row as readRow returns it; version is its RDB$RECORD_VERSION.
struct StoredRow {
    QVariant lp;
    QString code;
    QString name;
    ComponentValues values{};
    bool allergen = false;
    qint64 version = 0;
};

std::optional<StoredRow> readRow(Database &db, const QString &table, RowBy by, const ProductKey &key)
{
    SqlQuery query = db.query();
    // The SELECT fixes the column order the indexes below rely on: 0 LP, 1 KOD, 2 NAZ_PROD, then
    // the components, then the allergen column and the record version.
    query.prepare(QStringLiteral("SELECT LP, KOD, NAZ_PROD, %1, %2, RDB$RECORD_VERSION FROM %3 WHERE %4")
                      .arg(ComponentModel::columnList(), ComponentModel::kAllergenColumn, table, keyCondition(by)));
    bindKey(query, key, by);
    query.exec();
    // Only the first matching row is read; nullopt when none matches.
    if (!query.next())
        return std::nullopt;
    StoredRow row;
    row.lp = query.value(0);
    row.code = query.value(1).toString();
    row.name = query.value(2).toString();
    // Component n sits at column 2 + n; a NULL leaves its slot nullopt.
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        const QVariant value = query.value(2 + n);
        if (!value.isNull())
            row.values[n - 1] = value.toDouble();
    }
    // Only a stored 1 counts as an allergen; NULL or any other number reads as false.
    row.allergen = query.value(3 + ComponentModel::kCount).toInt() == 1;
    row.version = query.value(4 + ComponentModel::kCount).toLongLong();
    return row;
}

// The product as the save's steps compare it: its version and name.
std::optional<SaveSteps::StoredEntry> storedEntry(const std::optional<Product> &product)
{
    // A product that is no longer stored gives no stored entry to the save's steps.
    if (!product)
        return std::nullopt;
    return SaveSteps::StoredEntry{product->held.version, product->name};
}

// Refuses a product that valuesProblem() finds a fault in.
void checkValues(const Product &product, int first = 1)
{
    // first lets the institute check only its editable components, from kFirstEditable on.
    if (const QString fault = ProductStorage::valuesProblem(product, first); !fault.isEmpty())
        throw DbError(fault);
}

// The same code, name and flag go to either table; only the value set differs, and a new product's
// two rows get the same lp.
void insertRow(Database &db, const QString &table, const QVariant &lp, const Product &product,
               const ComponentValues &values)
{
    QStringList placeholders;
    // One placeholder per component column, named as bindValues binds them.
    for (const QString &column : ComponentModel::columns())
        placeholders << QLatin1Char(':') + column;
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, %2, SK131) "
                                  "VALUES (:LP, :KOD, :NAZ_PROD, %3, :SK131)")
                       .arg(table, ComponentModel::columnList(), placeholders.join(QStringLiteral(", "))));
    insert.bind(QStringLiteral("LP"), lpValue(lp));
    insert.bind(QStringLiteral("KOD"), product.code);
    insert.bind(QStringLiteral("NAZ_PROD"), product.name);
    bindValues(insert, values, 1, ComponentModel::kCount);
    insert.bind(QStringLiteral("SK131"), product.allergen ? 1 : 0);
    insert.exec();
}

// An own edible row of a name that no market row holds is what is left of a product (an
// older database's half): found by name alone, it would stand in for the product about to
// take the name. Rows of the product's own current name stay.
void removeOrphanEdibleRows(Database &db, const QString &name, const std::optional<QString> &currentName)
{
    SqlQuery remove = db.query();
    // With currentName, rows under the product's present name survive: a change that keeps its
    // name deletes nothing.
    if (currentName) {
        remove.prepare(QStringLiteral("DELETE FROM JADW WHERE NAZ_PROD = :NAZ AND NAZ_PROD <> :CURRENT"));
        remove.bind(QStringLiteral("CURRENT"), *currentName);
    } else {
        remove.prepare(QStringLiteral("DELETE FROM JADW WHERE NAZ_PROD = :NAZ"));
    }
    remove.bind(QStringLiteral("NAZ"), name);
    remove.exec();
}

} // namespace

ProductStorage::ProductStorage(Database &db, ProductCatalogue catalogue)
    : m_db(db),
      m_catalogue(catalogue)
{
}

// condition may use only the placeholder :P, bound to parameter; with an empty condition every row
// is listed and parameter is ignored.
QList<ProductListRow> ProductStorage::listWhere(WeightKind weight, const QString &condition,
                                                const QString &order, const QString &parameter) const
{
    SqlQuery query = m_db.query();
    QString sql = QStringLiteral("SELECT LP, KOD, NAZ_PROD FROM ") + table(weight);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    query.prepare(sql + QStringLiteral(" ORDER BY ") + order);
    if (!condition.isEmpty())
        query.bind(QStringLiteral("P"), parameter);
    query.exec();
    QList<ProductListRow> rows;
    while (query.next())
        rows << ProductListRow{ProductKey{query.value(0), query.value(2).toString()}, query.value(1).toString()};
    return rows;
}

QStringList namesOf(const QList<ProductListRow> &rows)
{
    QStringList names;
    for (const ProductListRow &row : rows)
        names << row.name();
    return names;
}

QList<ProductListRow> ProductStorage::list() const
{
    // Market rows only, ordered by code, then name, then LP, so rows of one code stay together.
    return listWhere(WeightKind::Market, QString(), QStringLiteral("KOD, NAZ_PROD, LP"), QString());
}

QList<ProductListRow> ProductStorage::productsOfGroup(const QString &prefix, WeightKind weight) const
{
    QList<ProductListRow> rows;
    // STARTING WITH narrows the rows in SQL by the trimmed prefix; codeInGroup then decides each
    // row, so a code that merely starts with the prefix can still be left out.
    for (const ProductListRow &row :
         listWhere(weight, QStringLiteral("TRIM(KOD) STARTING WITH :P"), QStringLiteral("NAZ_PROD, LP"), prefix.trimmed()))
        if (codeInGroup(row.code, prefix))
            rows << row;
    return rows;
}

QList<ProductListRow> ProductStorage::productsNamedLike(const QString &typedStart, WeightKind weight) const
{
    // The column is upper-cased by the database's Polish collation, the text here.
    return listWhere(weight, QStringLiteral("UPPER(NAZ_PROD) STARTING WITH :P"), QStringLiteral("NAZ_PROD, LP"),
                     typedStart.toUpper());
}

double ProductStorage::afterWaste(double value, std::optional<double> waste)
{
    // Example: a value of 200 with 25 % waste gives (100 - 25) * 0.01 * 200 = 150; a waste above
    // 100 would give a negative result, which is clamped to 0.
    if (!wasteCorrects(waste))
        return value;
    const double kept = (100 - *waste) * 0.01 * value;
    return kept > 0 ? kept : 0.0;
}

double ProductStorage::highestValue(int component)
{
    // Only component kWaste (1) is capped at the percent limit.
    return component == kWaste ? Numbers::kMaxPercent : Numbers::kMaxAmount;
}

QString ProductStorage::valuesProblem(const Product &product, int first)
{
    const std::pair<const ComponentValues &, const char *> weights[] = {
        {product.market, "w wartościach rynkowych"},
        {product.edible, "w wartościach jadalnych"},
    };
    // Market values are checked before edible ones, each from component first to kCount; the first
    // fault ends the search, so one message is returned however many values are out of range. A
    // missing value is never a fault.
    for (const auto &[values, weight] : weights)
        for (int n = first; n <= ComponentModel::kCount; ++n) {
            const std::optional<double> &value = values[n - 1];
            if (!value || Numbers::inRange(*value, highestValue(n)))
                continue;
            // User-named components are captioned through userNamedCaption with an empty second
            // argument, the others by their model caption.
            const QString caption = ComponentModel::isUserNamed(n) ? ComponentModel::userNamedCaption(n, QString())
                                                                   : ComponentModel::component(n).caption;
            return QStringLiteral("Składnik „%1” %2: %3")
                .arg(caption, QString::fromUtf8(weight),
                     Numbers::outOfRange(Numbers::formatDecimal(*value, 'g', QLocale::FloatingPointShortest),
                                         highestValue(n)));
        }
    return QString();
}

std::optional<Product> ProductStorage::load(const ProductKey &key) const
{
    const auto market = readRow(m_db, table(WeightKind::Market), RowBy::Key, key);
    // The market row alone decides whether the product exists and supplies its key, code, name and
    // market values.
    if (!market)
        return std::nullopt;
    Product product;
    product.key = ProductKey{market->lp, market->name};
    product.code = market->code;
    product.name = market->name;
    product.market = market->values;
    product.allergen = market->allergen;
    qint64 version = market->version;
    // A missing edible row leaves every edible value nullopt and hasEdibleRow false.
    if (const auto edible = readRow(m_db, table(WeightKind::Edible), rowBy(m_catalogue, WeightKind::Edible), key)) {
        product.hasEdibleRow = true;
        // held takes the newer of the two record versions, so one number stands for both rows.
        version = std::max(version, edible->version);
        product.edible = edible->values;
        if (m_catalogue == ProductCatalogue::Own)
            product.allergen = edible->allergen;
    }
    product.held = SaveSteps::held(m_db, savedCatalogue(), version);
    return product;
}

SavedCatalogue ProductStorage::savedCatalogue() const
{
    return SavedCatalogue{{table(WeightKind::Market)}, {table(WeightKind::Market), table(WeightKind::Edible)}};
}

QString ProductStorage::deletedMessage()
{
    return QStringLiteral("Produkt został w międzyczasie usunięty lub zastąpiony innym (np. przez import) na innym "
                          "stanowisku. Nic nie zostało zapisane.");
}

QString ProductStorage::missingMessage()
{
    return QStringLiteral("Produktu nie ma już w katalogu (zmieniony lub usunięty, np. przez import na innym "
                          "stanowisku). Lista została odświeżona.");
}

QString ProductStorage::changedQuestion(const QString &storedName)
{
    return QStringLiteral("Produkt „%1” został w międzyczasie zmieniony na innym stanowisku.\n"
                          "Czy zastąpić go swoją wersją?")
        .arg(storedName.trimmed());
}

OwnProductStorage::OwnProductStorage(Database &db)
    : ProductStorage(db, ProductCatalogue::Own)
{
}

bool OwnProductStorage::nameExists(const QString &name, const std::optional<ProductKey> &except) const
{
    SqlQuery query = m_db.query();
    // With except, the product's own market row is left out by its key, so keeping an unchanged
    // name is no clash; any row found means the name is taken.
    if (except) {
        query.prepare(QStringLiteral("SELECT NAZ_PROD FROM RYNKW WHERE NAZ_PROD = :NAZ_PROD AND NOT (%1)")
                          .arg(kKeyCondition));
        bindKey(query, *except, RowBy::Key);
    } else {
        query.prepare(QStringLiteral("SELECT NAZ_PROD FROM RYNKW WHERE NAZ_PROD = :NAZ_PROD"));
    }
    query.bind(QStringLiteral("NAZ_PROD"), name);
    query.exec();
    return query.next();
}

int OwnProductStorage::nextLp() const
{
    SqlQuery query = m_db.query();
    query.exec(QStringLiteral("SELECT MAX(LP) FROM RYNKW"));
    const QVariant largest = query.scalar();
    // LP is read as a double and floored before one is added: a largest LP of 12.7 gives 13, an
    // empty table gives 1.
    return largest.isNull() ? 1 : int(std::floor(largest.toDouble())) + 1;
}

OwnProductStorage::SaveResult OwnProductStorage::add(Product &product)
{
    checkValues(product);
    // Set only inside write; product.key and hasEdibleRow change only when the result is Saved.
    ProductKey key; // where the product is written
    SaveSteps::Entry entry;
    entry.stored = [&] { return storedEntry(load(key)); };
    entry.check = [&](CatalogueSaveTry &) -> std::optional<SaveResult> {
        if (nameExists(product.name))
            return SaveResult::NameTaken;
        return std::nullopt;
    };
    entry.write = [&] {
        // Orphan edible rows of the new name go first, so the new edible row is the only one the
        // name-alone lookup can find.
        removeOrphanEdibleRows(m_db, product.name, std::nullopt);
        const int lp = nextLp();
        insertRow(m_db, table(WeightKind::Market), lp, product, product.market);
        insertRow(m_db, table(WeightKind::Edible), lp, product, product.edible);
        key = ProductKey{lp, product.name};
    };
    const SaveResult result = SaveSteps::add(m_db, savedCatalogue(), entry, &product.held);
    if (result == SaveResult::Saved) {
        product.key = key;
        product.hasEdibleRow = true;
    }
    return result;
}

std::optional<Product> OwnProductStorage::storedNow(const ProductKey &key) const
{
    if (std::optional<Product> product = load(key))
        return product;
    // Renamed or recoded meanwhile: the running number stays. A number that is not one
    // product's (an imported row without one, a number twice) finds nothing.
    if (!key.lp.isValid() || key.lp.isNull())
        return std::nullopt;
    SqlQuery query = m_db.query();
    // Looks up market rows by LP alone; exactly one must match, and a second row gives nullopt.
    query.prepare(QStringLiteral("SELECT LP, NAZ_PROD FROM RYNKW WHERE LP = :LP"))
        .bind(QStringLiteral("LP"), lpValue(key.lp))
        .exec();
    if (!query.next())
        return std::nullopt;
    const ProductKey renamed{query.value(0), query.value(1).toString()};
    if (query.next())
        return std::nullopt;
    return load(renamed);
}

OwnProductStorage::SaveResult OwnProductStorage::change(Product &product, CatalogueSaveTry &tried)
{
    checkValues(product);
    // Where the product is stored: found before the write (perhaps renamed meanwhile), and
    // under its new name once written.
    std::optional<ProductKey> key;
    SaveSteps::Entry entry;
    // The first call follows a possible rename through storedNow; later calls reload under the key
    // found then, so check and write act on the stored row rather than on product.key, and they
    // rely on key having been set here.
    entry.stored = [&] {
        const std::optional<Product> stored = key ? load(*key) : storedNow(product.key);
        if (stored)
            key = stored->key;
        return storedEntry(stored);
    };
    entry.check = [&](CatalogueSaveTry &) -> std::optional<SaveResult> {
        if (nameExists(product.name, *key))
            return SaveResult::NameTaken;
        return std::nullopt;
    };
    entry.write = [&] {
        // The stored name is passed as the current one, so the product's own edible rows are kept.
        removeOrphanEdibleRows(m_db, product.name, key->name);
        int edibleRows = 0;
        for (WeightKind weight : {WeightKind::Market, WeightKind::Edible}) {
            SqlQuery update = m_db.query();
            // Market rows match by the stored key, own edible rows by its name alone.
            update.prepare(QStringLiteral("UPDATE %1 SET KOD=:KOD, NAZ_PROD=:NAZ_PROD, %2, SK131=:SK131 WHERE %3")
                               .arg(table(weight), assignments(1, ComponentModel::kCount),
                                    keyCondition(rowBy(catalogue(), weight))));
            update.bind(QStringLiteral("KOD"), product.code);
            update.bind(QStringLiteral("NAZ_PROD"), product.name);
            bindValues(update, weight == WeightKind::Market ? product.market : product.edible, 1,
                       ComponentModel::kCount);
            update.bind(QStringLiteral("SK131"), product.allergen ? 1 : 0);
            bindKey(update, *key, rowBy(catalogue(), weight));
            update.exec();
            // Only the edible update's count matters: zero means the edible row was gone, so one
            // is inserted with the stored LP.
            if (weight == WeightKind::Edible)
                edibleRows = update.numRowsAffected();
        }
        // Every product has both rows; one that lost its edible row gets it back.
        if (edibleRows <= 0)
            insertRow(m_db, table(WeightKind::Edible), key->lp, product, product.edible);
        // Runs in the same write, after both rows carry the new name, with the old stored name and
        // the new one; key takes the new name only afterwards.
        RenameCarry::carryProductRename(m_db, catalogue(), key->name, product.name);
        key = ProductKey{key->lp, product.name};
    };
    const SaveResult result = SaveSteps::change(m_db, savedCatalogue(), product.held, tried, entry);
    if (result == SaveResult::Saved) {
        product.key = *key;
        product.hasEdibleRow = true;
    }
    return result;
}

InstituteProductStorage::InstituteProductStorage(Database &db)
    : ProductStorage(db, ProductCatalogue::Institute)
{
}

InstituteProductStorage::SaveResult InstituteProductStorage::changeUserColumns(Product &product,
                                                                              CatalogueSaveTry &tried)
{
    // The institute's own values are not the user's to change, whatever they hold.
    checkValues(product, kFirstEditable);
    // No check is set: nothing here changes a name, so there is no name to clash.
    SaveSteps::Entry entry;
    // The key is the product's while no import has replaced the catalogue: an edit here
    // changes neither its running number nor its name.
    entry.stored = [&] { return storedEntry(load(product.key)); };
    entry.write = [&] {
        for (WeightKind weight : {WeightKind::Market, WeightKind::Edible}) {
            SqlQuery update = m_db.query();
            // Only components from kFirstEditable on and SK131 are assigned; KOD, NAZ_PROD and the
            // lower components keep their stored values.
            update.prepare(QStringLiteral("UPDATE %1 SET %2, SK131=:SK131 WHERE %3")
                               .arg(table(weight), assignments(kFirstEditable, ComponentModel::kCount),
                                    keyCondition(RowBy::Key)));
            bindValues(update, weight == WeightKind::Market ? product.market : product.edible, kFirstEditable,
                       ComponentModel::kCount);
            update.bind(QStringLiteral("SK131"), product.allergen ? 1 : 0);
            bindKey(update, product.key, RowBy::Key);
            update.exec();
        }
    };
    return SaveSteps::change(m_db, savedCatalogue(), product.held, tried, entry);
}
