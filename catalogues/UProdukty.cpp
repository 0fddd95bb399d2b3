/*
 * Lists the user's own products from OwnProductStorage and opens the shared TAddProdN dialog to
 * add one or change one. Before opening the dialog, DodajButClick or PoprawButClick installs a
 * save handler on it (saveNew or saveChanged). The handler checks that the name is unique, parses
 * the values and stores the product, and it returns false when nothing was stored. Each time the
 * dialog finishes, reloadList runs and selects the product just saved, or else the row that was
 * current. m_editing holds the product that Popraw loaded.
 */
#include "catalogues/UProdukty.h"

#include "widgets/MessageBox.h"
#include "db/UDB.h"
#include "widgets/ModalRunner.h"
#include "catalogues/ProductEntry.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/UAddProdN.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TProdukty *Produkty = nullptr;

TProdukty::TProdukty(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Produkty"));
    setWindowTitle(QStringLiteral("Produkty"));
    resize(560, 420);
    DodajBut = new QPushButton(QStringLiteral("Dopisz"), this);
    DodajBut->setObjectName(QStringLiteral("DodajBut"));
    PoprawBut = new QPushButton(QStringLiteral("Popraw"), this);
    PoprawBut->setObjectName(QStringLiteral("PoprawBut"));
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    SelectPlaceGrid = layOutProductList(this, {DodajBut, PoprawBut, AnulujBut});

    connect(DodajBut, &QPushButton::clicked, this, &TProdukty::DodajButClick);
    connect(PoprawBut, &QPushButton::clicked, this, &TProdukty::PoprawButClick);
    connect(AnulujBut, &QPushButton::clicked, this, &TProdukty::AnulujButClick);
    connect(SelectPlaceGrid, &QAbstractItemView::doubleClicked, this, &TProdukty::PoprawButClick);
}

TAddProdN *TProdukty::productDialog() const
{
    // A dialog given through setProductDialog takes precedence over the global AddProdN.
    return m_dialog ? m_dialog : AddProdN;
}

void TProdukty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the application reloads the list. Spontaneous show events come from
    // the window system, and they leave the list as it is.
    if (!event->spontaneous())
        reloadList();
}

void TProdukty::reloadList()
{
    try {
        const auto current = SelectPlaceGrid->currentProduct();
        // A product just saved takes precedence over the row that was selected before.
        std::optional<ProductKey> select = m_selectAfterReload;
        if (!select && current)
            select = current->key;
        // The key is cleared before the load, so a failed load does not carry it into a later
        // reload.
        m_selectAfterReload.reset();
        SelectPlaceGrid->setRows(OwnProductStorage(*DB).list(), select);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
}

void TProdukty::openDialog(const QString &caption, const ProductEntry &entry)
{
    TAddProdN *dialog = productDialog();
    dialog->setWindowTitle(caption);
    dialog->setEntry(entry);
    // Qt::UniqueConnection keeps repeated opens from connecting reloadList more than once, so each
    // close reloads the list exactly once.
    connect(dialog, &QDialog::finished, this, &TProdukty::reloadList, Qt::UniqueConnection);
    ModalRunner::open(*dialog);
}

void TProdukty::DodajButClick()
{
    m_editing.reset();
    ProductEntry entry;
    // A new entry starts with its market and edible rows filled the way zeroWhereEmpty fills an
    // empty row.
    entry.market = ProductText::zeroWhereEmpty({});
    entry.edible = ProductText::zeroWhereEmpty({});
    productDialog()->setSaveHandler([this](const ProductEntry &typed) { return saveNew(typed); });
    openDialog(QStringLiteral("Dodaj produkt"), entry);
}

void TProdukty::PoprawButClick()
{
    // Nothing to change in an empty list.
    const auto row = SelectPlaceGrid->currentProduct();
    if (!row)
        return;
    std::optional<Product> product;
    try {
        product = OwnProductStorage(*DB).load(row->key);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    // No product was stored under the listed key, so the list is refreshed instead of opening the
    // dialog.
    if (!product) {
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

void TProdukty::AnulujButClick()
{
    close();
}

bool TProdukty::saveNew(const ProductEntry &entry)
{
    TAddProdN *dialog = productDialog();
    Product product;
    product.code = entry.code;
    product.name = entry.name;
    product.allergen = entry.allergen;
    try {
        // The uniqueness check runs before the values are parsed. A duplicate name returns focus
        // to Edit2 and keeps nothing.
        if (OwnProductStorage(*DB).nameExists(entry.name)) {
            Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Taka nazwa już istnieje."), dialog);
            dialog->Edit2->setFocus();
            return false;
        }
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    // No values means parsing failed. This message names the edible values; the one in saveChanged
    // names no row.
    const auto values =
        dialog->parseValues(entry, 1, QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych"));
    if (!values)
        return false;
    product.market = values->market;
    product.edible = values->edible;
    try {
        if (!OwnProductStorage(*DB).add(product))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    // After the dialog finishes, reloadList selects product.key.
    m_selectAfterReload = product.key;
    return true;
}

bool TProdukty::saveChanged(const ProductEntry &entry)
{
    TAddProdN *dialog = productDialog();
    // Without a product loaded by Popraw, there is nothing to change.
    if (!m_editing)
        return false;
    // Analyses join products by name: a second product of the same name would count twice.
    try {
        // Passing the product's own key leaves that product out of the check, so keeping the
        // current name passes.
        if (OwnProductStorage(*DB).nameExists(entry.name, m_editing->key)) {
            Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Taka nazwa już istnieje."), dialog);
            dialog->Edit2->setFocus();
            return false;
        }
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    // This command's edible message names no row.
    const auto values = dialog->parseValues(entry, 1, QStringLiteral("Niepoprawny format numeryczny"));
    if (!values)
        return false;
    // Starting from the stored product keeps its key and every field that the entry does not set.
    Product product = *m_editing;
    product.code = entry.code;
    product.name = entry.name;
    product.market = values->market;
    product.edible = values->edible;
    product.allergen = entry.allergen;
    try {
        // A false result from change returns false without a message here.
        if (!OwnProductStorage(*DB).change(product))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    // Later saves from the same dialog start from the state just stored.
    m_editing = product;
    m_selectAfterReload = product.key;
    return true;
}
