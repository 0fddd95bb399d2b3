#pragma once
// The product catalogues. Each catalogue keeps every product twice: a market row (as
// bought) and an edible row, in a pair of tables that share LP, KOD and NAZ_PROD.
// Other tables refer to a product by its name. A market row is found by its key (LP and
// name together); the edible row of an own product by the name alone (own names are
// unique, the running numbers of its two rows may differ), an institute one by the key.

#include "db/ComponentModel.h"
#include "db/SaveSteps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class Database;

enum class ProductCatalogue { Institute, Own };
enum class WeightKind { Market, Edible }; // "Rynkowe", "Jadalne"

// The table of a catalogue and weight: WOPRYN01, WOPJAD01 (institute), RYNKW, JADW (own).
// The only product table names that are ever put into SQL text.
QString productTable(ProductCatalogue catalogue, WeightKind weight);

// Values per 100 g, index n-1 for component n; nullopt where the table holds NULL.
using ComponentValues = std::array<std::optional<double>, ComponentModel::kCount>;

// Where one product is stored: its running number (NULL in some imported rows) and name.
struct ProductKey {
    QVariant lp;
    QString name;
};

// A line of a product list.
struct ProductListRow {
    ProductKey key;
    QString code;
    QString name() const { return key.name; }
};

// The names of listed rows, in their order.
QStringList namesOf(const QList<ProductListRow> &rows);

// Both rows of one product.
struct Product {
    ProductKey key; // where it is stored; empty for a product not stored yet
    QString code;
    QString name;
    ComponentValues market{};
    ComponentValues edible{};
    bool allergen = false;
    bool hasEdibleRow = false;
    // Its stored rows when read or saved: the newest RDB$RECORD_VERSION of the two and the
    // catalogue's import mark, which a change compares with what is stored at its save.
    HeldVersion held{};
};

class ProductStorage {
public:
    ProductStorage(Database &db, ProductCatalogue catalogue);
    virtual ~ProductStorage() = default;

    ProductCatalogue catalogue() const { return m_catalogue; }
    QString table(WeightKind weight) const { return productTable(m_catalogue, weight); }

    // Every product of the catalogue (market rows), by code and name.
    QList<ProductListRow> list() const;
    // The products of a group (codeInGroup), by name. The prefix is plain text: quotes, "%"
    // and "_" in it match only themselves.
    QList<ProductListRow> productsOfGroup(const QString &prefix, WeightKind weight = WeightKind::Market) const;
    // The products whose name begins with typed text, whatever its case, by name.
    QList<ProductListRow> productsNamedLike(const QString &typedStart,
                                            WeightKind weight = WeightKind::Market) const;

    // "Odpadki": the waste in percent of the market weight; the analyses and the recipe card
    // count (100 - waste) % of a product.
    static constexpr int kWaste = 1;
    // The one waste rule of the analyses, their printouts and the recipe card: any waste above
    // 0 takes its share off (0,4 % of 50 kcal leaves 49,80), none stored or 0 leaves a value as
    // it stands.
    static bool wasteCorrects(std::optional<double> waste) { return waste && *waste > 0.0; }
    // A value per 100 g after the waste: (100 - waste) % of it, never below 0, where the waste
    // corrects; otherwise the value.
    static double afterWaste(double value, std::optional<double> waste);
    // The largest value a component of a product may have: 100 for the waste, otherwise
    // Numbers::kMaxAmount. The import leaves out a product beyond it too.
    static double highestValue(int component);
    // The first component value of the product, from component first on, that cannot be
    // stored (beyond 0 .. highestValue), as the message the user sees, naming the component;
    // empty when every value can be. The writes below refuse such a product with it
    // (DbError) before they write anything.
    static QString valuesProblem(const Product &product, int first = 1);

    // Both rows of the product stored under key, with what an editor holds of them; nullopt
    // when there is no market row. The allergen flag is the edible row's for own products,
    // the market row's for the institute's.
    std::optional<Product> load(const ProductKey &key) const;

    using SaveResult = CatalogueSaveResult;
    // The catalogue as its saves lock it (its market table) and its import replaces it
    // (both tables).
    SavedCatalogue savedCatalogue() const;
    // What the user is told of DeletedMeanwhile, and of ReplacedByImport.
    static QString deletedMessage();
    // What the user is told when a product of a list is no longer stored as it opens.
    static QString missingMessage();
    // What the user is asked of ChangedMeanwhile, naming the product as it is stored now.
    static QString changedQuestion(const QString &storedName);

protected:
    Database &m_db;

private:
    QList<ProductListRow> listWhere(WeightKind weight, const QString &condition, const QString &order,
                                    const QString &parameter) const;

    ProductCatalogue m_catalogue;
};

// The user's own products (RYNKW, JADW).
class OwnProductStorage : public ProductStorage {
public:
    explicit OwnProductStorage(Database &db);

    // True when a market row already has this name (the database's equality), leaving out
    // the product stored under except. An edible row without a market row of its name is
    // no product: the product that takes the name next replaces it.
    bool nameExists(const QString &name, const std::optional<ProductKey> &except = std::nullopt) const;
    // The running number a new product gets: one above the largest in RYNKW.
    int nextLp() const;

    // Both writes go through the save's steps (SaveSteps) and check the name in their own
    // transaction, taking turns with the saves of other workstations: one name is one
    // product whatever the timing. A failed statement throws DbError after the rollback.
    //
    // Writes both rows of a new product and commits. Sets the product's key and held.
    SaveResult add(Product &product);
    // Writes code, name, every value and the flag into both rows of the product stored
    // under product.key and commits. An edible row that is missing is written anew. A new
    // name is carried into every stored row that names the product (RenameCarry), in the
    // same transaction. Afterwards product.key and held follow what was stored. A product
    // another workstation renamed or recoded since it was read is found by its running
    // number; one no longer stored is DeletedMeanwhile; one in a catalogue an import has
    // replaced since it was read is ReplacedByImport; one changed since product.held and not
    // agreed to in tried is ChangedMeanwhile. tried gets the stored version and name.
    SaveResult change(Product &product, CatalogueSaveTry &tried);

private:
    // The product as stored now under key, or, renamed by another workstation, under the
    // one market row of its running number (an edit never changes it); nullopt when it is
    // gone.
    std::optional<Product> storedNow(const ProductKey &key) const;
};

// The institute's products (WOPRYN01, WOPJAD01): only the components the institute
// leaves open (87..124) and the allergen flag are the user's to change.
class InstituteProductStorage : public ProductStorage {
public:
    explicit InstituteProductStorage(Database &db);

    static constexpr int kFirstEditable = 87;
    static bool isEditable(int component) { return component >= kFirstEditable; }

    // Writes the editable values and the flag into both rows of the product stored under
    // product.key through the save's steps (SaveSteps) and commits; afterwards product.held
    // is what was stored. A missing edible row is left missing. A product no longer stored
    // under its key is DeletedMeanwhile; one in a catalogue an import has replaced since it
    // was read is ReplacedByImport; one changed since product.held and not agreed to in
    // tried is ChangedMeanwhile. tried gets the stored version and name.
    SaveResult changeUserColumns(Product &product, CatalogueSaveTry &tried);
};
