/*
 * Lists the institute's products and lets the user change only the columns from kFirstEditable on
 * and the allergen flag. Each program-requested show reloads the list and keeps the chosen product
 * selected. "Popraw" reads the product fresh from the database, keeps it in m_editing, fills the
 * shared data dialog and hands it save() as its save handler. save() copies the parsed editable
 * columns into the held product and writes them through CatalogueSaveDialog. On success it keeps
 * the written product for the next save from the same opening.
 */
#include "catalogues/InstituteProductsDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"
#include "widgets/CatalogueSaveDialog.h"
#include "catalogues/ProductEntry.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/InstituteProductDataDialog.h"

#include <QPushButton>
#include <QShowEvent>

InstituteProductsDialog::InstituteProductsDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("ModProdIZZ"));
    setWindowTitle(QStringLiteral("Modyfikacja produktów IŻŻ"));
    resize(560, 420);
    m_changeButton = new QPushButton(QStringLiteral("Popraw"), this);
    m_changeButton->setObjectName(QStringLiteral("EdytujBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    m_productsGrid = layOutProductList(this, {m_changeButton, m_closeButton});

    connect(m_changeButton, &QPushButton::clicked, this, &InstituteProductsDialog::onEditClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &InstituteProductsDialog::onCloseClicked);
    connect(m_productsGrid, &QAbstractItemView::doubleClicked, this, &InstituteProductsDialog::onEditClicked);
}

void InstituteProductsDialog::showEvent(QShowEvent *event)
{
    // Only a show the program asks for reloads the list; a spontaneous one from the window system,
    // such as restoring the window, leaves the rows as they are.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void InstituteProductsDialog::loadContents()
{
    try {
        // The product the user chose stays chosen, under its new running number when an import
        // has renumbered it, so that "Popraw" again opens that product and no other.
        const std::optional<ProductListRow> chosen = m_productsGrid->currentProduct();
        RowVersions::seeNewestUnlessWritten(m_database);
        const QList<ProductListRow> rows = InstituteProductStorage(m_database).list();
        // With no row current, which includes an empty list, setRows is called without a product
        // to keep.
        if (chosen)
            m_productsGrid->setRows(rows, *chosen);
        else
            m_productsGrid->setRows(rows);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
}

void InstituteProductsDialog::onEditClicked()
{
    // Nothing to change in an empty list.
    const auto row = m_productsGrid->currentProduct();
    if (!row || !m_dialog)
        return;
    std::optional<Product> product;
    try {
        // The product as stored now: the list may be older than another workstation's import.
        RowVersions::seeNewestUnlessWritten(m_database);
        product = InstituteProductStorage(m_database).load(row->key);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    // The key no longer names a stored product: after the warning the list is reloaded so it shows
    // the catalogue as stored now.
    if (!product) {
        Msg::warning(QStringLiteral("Uwaga"), InstituteProductStorage::missingMessage(), this);
        loadContents();
        return;
    }
    // save() starts from this copy, so the columns before kFirstEditable, which the user cannot
    // change, go back exactly as they were loaded.
    m_editing = product;
    ProductEntry entry = ProductText::entryOf(*product);
    // The user's columns start at 0 where nothing is stored; the institute's stay as they are.
    entry.market = ProductText::zeroWhereEmpty(entry.market, InstituteProductStorage::kFirstEditable);
    entry.edible = ProductText::zeroWhereEmpty(entry.edible, InstituteProductStorage::kFirstEditable);
    InstituteProductDataDialog *dialog = productDialog();
    dialog->setWindowTitle(QStringLiteral("Modyfikuj dane produktu"));
    dialog->setEntry(entry);
    // The handler's result is save()'s: true only when the product is stored.
    dialog->setSaveHandler([this](const ProductEntry &typed) { return save(typed); });
    ModalRunner::open(*dialog);
}

void InstituteProductsDialog::onCloseClicked()
{
    close();
}

bool InstituteProductsDialog::save(const ProductEntry &entry)
{
    InstituteProductDataDialog *dialog = productDialog();
    // Without a product opened by "Popraw" there is nothing to merge the typed values into.
    if (!m_editing)
        return false;
    const int first = InstituteProductStorage::kFirstEditable;
    const auto values =
        dialog->parseValues(entry, first, QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych"));
    if (!values)
        return false;
    Product product = *m_editing;
    // Components are numbered from 1, so component n sits at index n - 1. Only first..kCount are
    // overwritten, both market and edible; the lower components keep the institute's stored
    // values.
    for (int n = first; n <= ComponentModel::kCount; ++n) {
        product.market[n - 1] = values->market[n - 1];
        product.edible[n - 1] = values->edible[n - 1];
    }
    product.allergen = entry.allergen;
    try {
        // Another workstation may have changed the product since it was opened, or an import
        // may have replaced it.
        const QString gone = InstituteProductStorage::deletedMessage();
        // A false result means the product was not stored, and save() passes that on to the data
        // dialog.
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) { return InstituteProductStorage(m_database).changeUserColumns(product, tried); },
                &InstituteProductStorage::changedQuestion, {gone, {}, {}, gone}, m_database, dialog))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    // A second "Zapisz" in the same opening then starts from what was just written rather than
    // from the load.
    m_editing = product;
    return true;
}
