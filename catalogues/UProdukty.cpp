#include "catalogues/UProdukty.h"

#include "app/MessageBox.h"
#include "app/UDB.h"
#include "components/ModalRunner.h"
#include "catalogues/ProductEntry.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/UAddProdN.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TProdukty *Produkty = nullptr;

namespace {

// Values the dialog cannot leave empty: the edible edits are not shown, so an empty
// stored value there could never be corrected. Empty shows as 0.
ComponentTexts zeroWhereEmpty(ComponentTexts texts)
{
    for (QString &text : texts)
        if (text.isEmpty())
            text = QStringLiteral("0");
    return texts;
}

} // namespace

TProdukty::TProdukty(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Produkty"));
    setWindowTitle(QStringLiteral("Produkty"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    SelectPlaceGrid = new ProductListGrid(this);
    SelectPlaceGrid->setObjectName(QStringLiteral("SelectPlaceGrid"));
    layout->addWidget(SelectPlaceGrid, 1);

    auto *buttons = new QHBoxLayout;
    DodajBut = new QPushButton(QStringLiteral("Dopisz"), this);
    DodajBut->setObjectName(QStringLiteral("DodajBut"));
    PoprawBut = new QPushButton(QStringLiteral("Popraw"), this);
    PoprawBut->setObjectName(QStringLiteral("PoprawBut"));
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    for (QPushButton *button : {DodajBut, PoprawBut, AnulujBut}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(DodajBut, &QPushButton::clicked, this, &TProdukty::DodajButClick);
    connect(PoprawBut, &QPushButton::clicked, this, &TProdukty::PoprawButClick);
    connect(AnulujBut, &QPushButton::clicked, this, &TProdukty::AnulujButClick);
    connect(SelectPlaceGrid, &QAbstractItemView::doubleClicked, this, &TProdukty::PoprawButClick);
}

TAddProdN *TProdukty::productDialog() const
{
    return m_dialog ? m_dialog : AddProdN;
}

void TProdukty::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        reloadList();
}

void TProdukty::reloadList()
{
    try {
        const auto current = SelectPlaceGrid->currentProduct();
        std::optional<ProductKey> select = m_selectAfterReload;
        if (!select && current)
            select = current->key;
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
    connect(dialog, &QDialog::finished, this, &TProdukty::reloadList, Qt::UniqueConnection);
    ModalRunner::open(*dialog);
}

void TProdukty::DodajButClick()
{
    m_editing.reset();
    ProductEntry entry;
    entry.market = zeroWhereEmpty({});
    entry.edible = zeroWhereEmpty({});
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
    if (!product) {
        reloadList();
        return;
    }
    m_editing = product;
    ProductEntry entry = ProductText::entryOf(*product);
    entry.market = zeroWhereEmpty(entry.market);
    entry.edible = zeroWhereEmpty(entry.edible);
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
        if (OwnProductStorage(*DB).nameExists(entry.name)) {
            Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Taka nazwa już istnieje."), dialog);
            dialog->Edit2->setFocus();
            return false;
        }
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    int failed = 0;
    const auto market = ProductText::parseValues(entry.market, 1, ComponentModel::kCount, &failed);
    if (!market) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny format numeryczny w wartościach rynkowych"), dialog);
        dialog->showValue(WeightKind::Market, failed);
        return false;
    }
    const auto edible = ProductText::parseValues(entry.edible, 1, ComponentModel::kCount, &failed);
    if (!edible) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych"), dialog);
        dialog->showValue(WeightKind::Edible, failed);
        return false;
    }
    product.market = *market;
    product.edible = *edible;
    try {
        if (!OwnProductStorage(*DB).add(product))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    m_selectAfterReload = product.key;
    return true;
}

bool TProdukty::saveChanged(const ProductEntry &entry)
{
    TAddProdN *dialog = productDialog();
    if (!m_editing)
        return false;
    int failed = 0;
    const auto market = ProductText::parseValues(entry.market, 1, ComponentModel::kCount, &failed);
    if (!market) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny format numeryczny w wartościach rynkowych"), dialog);
        dialog->showValue(WeightKind::Market, failed);
        return false;
    }
    const auto edible = ProductText::parseValues(entry.edible, 1, ComponentModel::kCount, &failed);
    if (!edible) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny format numeryczny"), dialog);
        dialog->showValue(WeightKind::Edible, failed);
        return false;
    }
    Product product = *m_editing;
    product.code = entry.code;
    product.name = entry.name;
    product.market = *market;
    product.edible = *edible;
    product.allergen = entry.allergen;
    try {
        if (!OwnProductStorage(*DB).change(product))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), dialog);
        return false;
    }
    m_editing = product;
    m_selectAfterReload = product.key;
    return true;
}
