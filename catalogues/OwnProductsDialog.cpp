/*
 * Lists the user's own products. "Dopisz" and "Popraw" fill the shared data dialog, give it
 * saveNew or saveChanged as its save handler, and open it. When the dialog finishes, the list
 * reloads. Each save first checks that the name is free, then parses the typed values and writes
 * through store(), which runs CatalogueSaveDialog and its questions. A successful save sets
 * m_selectAfterReload so that the reload selects the stored product. A successful change also
 * reports the rename to m_renames.
 */
#include "catalogues/OwnProductsDialog.h"

#include "db/CatalogueCodes.h"
#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"
#include "catalogues/ProductEntry.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/OwnProductDataDialog.h"
#include "catalogues/CatalogueRenames.h"
#include "widgets/CatalogueSaveDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

OwnProductsDialog::OwnProductsDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("Produkty"));
    setWindowTitle(QStringLiteral("Produkty"));
    resize(560, 420);
    m_addButton = new QPushButton(QStringLiteral("Dopisz"), this);
    m_addButton->setObjectName(QStringLiteral("DodajBut"));
    m_changeButton = new QPushButton(QStringLiteral("Popraw"), this);
    m_changeButton->setObjectName(QStringLiteral("PoprawBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    m_productsGrid = layOutProductList(this, {m_addButton, m_changeButton, m_closeButton});

    connect(m_addButton, &QPushButton::clicked, this, &OwnProductsDialog::onAddClicked);
    connect(m_changeButton, &QPushButton::clicked, this, &OwnProductsDialog::onEditClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &OwnProductsDialog::onCancelClicked);
    connect(m_productsGrid, &QAbstractItemView::doubleClicked, this, &OwnProductsDialog::onEditClicked);
}

void OwnProductsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        reloadList();
}

void OwnProductsDialog::reloadList()
{
    try {
        const auto current = m_productsGrid->currentProduct();
        // A product chosen by a save wins over the current row. Either way the request is cleared,
        // so a later reload from a show or an error does not jump back to it.
        std::optional<ProductKey> select = m_selectAfterReload;
        if (!select && current)
            select = current->key;
        m_selectAfterReload.reset();
        RowVersions::seeNewestUnlessWritten(m_database);
        // With select empty, setRows is given no product to select, as in an empty list.
        m_productsGrid->setRows(OwnProductStorage(m_database).list(), select);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
}

void OwnProductsDialog::openDialog(const QString &caption, const ProductEntry &entry)
{
    OwnProductDataDialog *dialog = productDialog();
    dialog->setWindowTitle(caption);
    dialog->setEntry(entry);
    // openDialog runs on every "Dopisz" and "Popraw"; without UniqueConnection each opening would
    // add one more connection, and one finish would reload the list once per earlier opening.
    connect(dialog, &QDialog::finished, this, &OwnProductsDialog::reloadList, Qt::UniqueConnection);
    ModalRunner::open(*dialog);
}

void OwnProductsDialog::onAddClicked()
{
    if (!m_dialog)
        return;
    // No product from an earlier "Popraw" stays held while a new one is added.
    m_editing.reset();
    ProductEntry entry;
    // A new product starts from what zeroWhereEmpty makes of nothing stored, so both rows show the
    // same defaults as an opened product with empty values.
    entry.market = ProductText::zeroWhereEmpty({});
    entry.edible = ProductText::zeroWhereEmpty({});
    // The handler is set before openDialog, so the dialog's "Zapisz" runs saveNew and not the
    // handler of an earlier "Popraw".
    productDialog()->setSaveHandler([this](const ProductEntry &typed) { return saveNew(typed); });
    openDialog(QStringLiteral("Dodaj produkt"), entry);
}

void OwnProductsDialog::onEditClicked()
{
    // Nothing to change in an empty list.
    const auto row = m_productsGrid->currentProduct();
    if (!row || !m_dialog)
        return;
    std::optional<Product> product;
    try {
        // The product as stored now: the list may be older than another workstation's import.
        RowVersions::seeNewestUnlessWritten(m_database);
        product = OwnProductStorage(m_database).load(row->key);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    // The key no longer names a stored product; the reload brings the list in line with the
    // database.
    if (!product) {
        Msg::warning(QStringLiteral("Uwaga"), OwnProductStorage::missingMessage(), this);
        reloadList();
        return;
    }
    m_editing = product;
    // Values the dialog cannot leave empty: a value stored empty shows as 0.
    ProductEntry entry = ProductText::entryOf(*product);
    entry.market = ProductText::zeroWhereEmpty(entry.market);
    entry.edible = ProductText::zeroWhereEmpty(entry.edible);
    productDialog()->setSaveHandler([this](const ProductEntry &typed) { return saveChanged(typed); });
    openDialog(QStringLiteral("Modyfikuj dane produktu"), entry);
}

void OwnProductsDialog::onCancelClicked()
{
    close();
}

namespace {
const QString kNameTaken = QStringLiteral("Taka nazwa już istnieje.");
} // namespace

// Returns true only when the storage reports no other product with the name. A taken name shows
// kNameTaken and puts the cursor in the name; a database error shows its text. Both of these
// return false.
bool OwnProductsDialog::nameFree(const QString &name, const std::optional<ProductKey> &except)
{
    OwnProductDataDialog *dialog = productDialog();
    try {
        if (!OwnProductStorage(m_database).nameExists(name, except))
            return true;
        Msg::plain(QStringLiteral("Błąd"), kNameTaken, dialog);
        dialog->focusName();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
    }
    return false;
}

bool OwnProductsDialog::store(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save)
{
    OwnProductDataDialog *dialog = productDialog();
    const QString gone = OwnProductStorage::deletedMessage();
    try {
        CatalogueSaveResult result = CatalogueSaveResult::Saved;
        // result tells why a refused save failed: NameTaken, the case of a name stored meanwhile,
        // puts the cursor back in the name.
        if (CatalogueSaveDialog::save(save, &OwnProductStorage::changedQuestion, {gone, QString(), kNameTaken, gone},
                                      m_database, dialog, &result))
            return true;
        if (result == CatalogueSaveResult::NameTaken)
            dialog->focusName();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
    }
    return false;
}

bool OwnProductsDialog::saveNew(const ProductEntry &entry)
{
    OwnProductDataDialog *dialog = productDialog();
    // No product is excepted, because the new product is not stored yet and any product with that
    // name is a clash.
    if (!nameFree(entry.name, std::nullopt))
        return false;
    const auto values =
        dialog->parseValues(entry, 1, QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych"));
    if (!values)
        return false;
    Product product;
    product.code = entry.code;
    product.name = entry.name;
    product.allergen = entry.allergen;
    product.market = values->market;
    product.edible = values->edible;
    // Another workstation may have stored the name since the check above.
    if (!store([&](CatalogueSaveTry &) { return OwnProductStorage(m_database).add(product); }))
        return false;
    // The reload that the dialog's finished() triggers selects this key.
    m_selectAfterReload = product.key;
    return true;
}

bool OwnProductsDialog::saveChanged(const ProductEntry &entry)
{
    OwnProductDataDialog *dialog = productDialog();
    // Analyses join products by name: a second product of the same name would count twice.
    if (!m_editing || !nameFree(entry.name, m_editing->key))
        return false;
    // This command's edible message names no row.
    const auto values = dialog->parseValues(entry, 1, QStringLiteral("Niepoprawny format numeryczny"));
    if (!values)
        return false;
    // Starting from the opened product keeps whatever the entry does not carry, such as the key.
    Product product = *m_editing;
    product.code = entry.code;
    product.name = entry.name;
    product.market = values->market;
    product.edible = values->edible;
    product.allergen = entry.allergen;
    // Each try overwrites storedName, so after a successful save it holds the name found by the
    // try that wrote.
    QString storedName; // as the save found it: the name its rename was carried from
    // Another workstation may have stored the name since the check above, changed the
    // product since it was opened, or imported the catalogue over it.
    if (!store([&](CatalogueSaveTry &tried) {
            const CatalogueSaveResult done = OwnProductStorage(m_database).change(product, tried);
            storedName = tried.storedName;
            return done;
        }))
        return false;
    // The rename the save carried: from the name stored when it wrote, which another
    // workstation may have changed since the product was opened.
    if (m_renames)
        m_renames->tell(CatalogueCodes::kOwn, storedName, product.name);
    // A second save from the same opening starts from the values just written.
    m_editing = product;
    m_selectAfterReload = product.key;
    return true;
}
