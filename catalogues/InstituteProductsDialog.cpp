#include "catalogues/InstituteProductsDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "widgets/ModalRunner.h"
#include "catalogues/ProductEntry.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/InstituteProductDataDialog.h"

#include <QPushButton>
#include <QShowEvent>

InstituteProductsDialog *instituteProductsDialog = nullptr;

InstituteProductsDialog::InstituteProductsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ModProdIZZ"));
    setWindowTitle(QStringLiteral("Modyfikacja produktów IŻŻ"));
    resize(560, 420);
    EdytujBut = new QPushButton(QStringLiteral("Popraw"), this);
    EdytujBut->setObjectName(QStringLiteral("EdytujBut"));
    ZamknijBut = new QPushButton(QStringLiteral("Zamknij"), this);
    ZamknijBut->setObjectName(QStringLiteral("ZamknijBut"));
    SelectPlaceGrid = layOutProductList(this, {EdytujBut, ZamknijBut});

    connect(EdytujBut, &QPushButton::clicked, this, &InstituteProductsDialog::onEditClicked);
    connect(ZamknijBut, &QPushButton::clicked, this, &InstituteProductsDialog::onCloseClicked);
    connect(SelectPlaceGrid, &QAbstractItemView::doubleClicked, this, &InstituteProductsDialog::onEditClicked);
}

InstituteProductDataDialog *InstituteProductsDialog::productDialog() const
{
    return m_dialog ? m_dialog : instituteProductDataDialog;
}

void InstituteProductsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void InstituteProductsDialog::loadContents()
{
    try {
        SelectPlaceGrid->setRows(InstituteProductStorage(*DB).list());
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
}

void InstituteProductsDialog::onEditClicked()
{
    // Nothing to change in an empty list.
    const auto row = SelectPlaceGrid->currentProduct();
    if (!row)
        return;
    std::optional<Product> product;
    try {
        product = InstituteProductStorage(*DB).load(row->key);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    if (!product)
        return;
    m_editing = product;
    ProductEntry entry = ProductText::entryOf(*product);
    // The user's columns start at 0 where nothing is stored; the institute's stay as they are.
    entry.market = ProductText::zeroWhereEmpty(entry.market, InstituteProductStorage::kFirstEditable);
    entry.edible = ProductText::zeroWhereEmpty(entry.edible, InstituteProductStorage::kFirstEditable);
    InstituteProductDataDialog *dialog = productDialog();
    dialog->setWindowTitle(QStringLiteral("Modyfikuj dane produktu"));
    dialog->setEntry(entry);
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
    if (!m_editing)
        return false;
    const int first = InstituteProductStorage::kFirstEditable;
    const auto values =
        dialog->parseValues(entry, first, QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych"));
    if (!values)
        return false;
    Product product = *m_editing;
    for (int n = first; n <= ComponentModel::kCount; ++n) {
        product.market[n - 1] = values->market[n - 1];
        product.edible[n - 1] = values->edible[n - 1];
    }
    product.allergen = entry.allergen;
    try {
        if (!Msg::reportCommit(InstituteProductStorage(*DB).changeUserColumns(product), *DB, dialog))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    m_editing = product;
    return true;
}
