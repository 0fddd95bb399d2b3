/*
 * Lets the user pick products from the institute catalogue or the own catalogue and add them, all
 * with one typed quantity, to the dish editor's scratch ingredients. The IngredientCatalogue
 * functions turn the base choice into ProductStorage and PrefixStorage reads over the global DB.
 * The dialog lists the base's prefix groups, and clicking a group or typing in the search box
 * fills the product grid. Confirming writes each selected product to the work copy through
 * DishStorage. Database errors in these steps are shown in a message box by guarded instead of
 * leaving the dialog.
 */
#include "catalogues/IngredientPickerDialog.h"

#include "widgets/MessageBox.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "catalogues/DishStorage.h"
#include "catalogues/ProductStorage.h"
#include "widgets/ModalRunner.h"
#include "widgets/TypingFilters.h"
#include "components/ComponentViewerDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Held as a QPointer, so it reads null once the dialog is deleted.
QPointer<IngredientPickerDialog> ingredientPickerDialog;

namespace IngredientCatalogue {

namespace {

ProductStorage storage(bool institute)
{
    return ProductStorage(*DB, institute ? ProductCatalogue::Institute : ProductCatalogue::Own);
}

} // namespace

QList<PrefixGroup> groups(bool institute)
{
    return PrefixStorage(*DB, institute ? PrefixTable::InstituteProducts : PrefixTable::OwnProducts).groups();
}

// A one-letter prefix, or one with its dot in the second place, gets a leading blank, and a dot is
// appended when there is none. So "A" becomes " A.", "A.1" becomes " A.1", "AB" becomes "AB.", and
// "AB.1" stays as it is.
QString codePrefixOfGroup(const QString &prefix)
{
    QString code = prefix.trimmed();
    if (code.indexOf(QLatin1Char('.')) == 1 || code.size() == 1)
        code.prepend(QLatin1Char(' '));
    if (!code.contains(QLatin1Char('.')))
        code.append(QLatin1Char('.'));
    return code;
}

QStringList productsOfGroup(bool institute, const QString &groupPrefix)
{
    return namesOf(storage(institute).productsOfGroup(codePrefixOfGroup(groupPrefix)));
}

QStringList productsByName(bool institute, const QString &typed)
{
    return namesOf(storage(institute).productsNamedLike(typed));
}

} // namespace IngredientCatalogue

namespace {

QTableWidget *makeGrid(const QString &objectName, const QStringList &captions, QWidget *parent)
{
    // Gives both grids the same setup: read-only, whole-row selection and no row numbers.
    auto *grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

IngredientPickerDialog::IngredientPickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WybProd"));
    setWindowTitle(QStringLiteral("Wybór produktów"));
    resize(760, 520);

    KindsGrid = makeGrid(QStringLiteral("KindsGrid"), {QStringLiteral("Prefiks"), QStringLiteral("Grupa produktów")},
                         this);
    KindsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    KindsGrid->setColumnWidth(0, 60);
    ProdGrid = makeGrid(QStringLiteral("ProdGrid"), {QStringLiteral("Nazwa produktu")}, this);
    // Several products can be selected at once, and each gets the same quantity on confirm.
    ProdGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    EdSzukaj = new QLineEdit(this);
    EdSzukaj->setObjectName(QStringLiteral("EdSzukaj"));
    auto *searchLabel = new QLabel(QStringLiteral("Szukaj"), this);
    searchLabel->setBuddy(EdSzukaj);

    Ilosc = new QLineEdit(this);
    Ilosc->setObjectName(QStringLiteral("Ilosc"));
    TypingFilters::selectAllOnFocus(Ilosc);
    TypingFilters::decimalKeys(Ilosc);
    auto *quantityLabel = new QLabel(QStringLiteral("Ilość [g lub ml]:"), this);
    quantityLabel->setBuddy(Ilosc);

    auto *baseBox = new QGroupBox(QStringLiteral("Baza produktów"), this);
    CheckIZZ = new QCheckBox(QStringLiteral("IŻŻ"), baseBox);
    CheckIZZ->setObjectName(QStringLiteral("CheckIZZ"));
    CheckWlasna = new QCheckBox(QStringLiteral("Własna"), baseBox);
    CheckWlasna->setObjectName(QStringLiteral("CheckWlasna"));
    // One base is always ticked, so there is always a table to list.
    auto *bases = new QButtonGroup(this);
    bases->setExclusive(true);
    bases->addButton(CheckIZZ);
    bases->addButton(CheckWlasna);
    CheckIZZ->setChecked(true);
    auto *baseLayout = new QHBoxLayout(baseBox);
    baseLayout->addWidget(CheckIZZ);
    baseLayout->addWidget(CheckWlasna);

    ZatwierdzBut = new QPushButton(QStringLiteral("Zatwierdź"), this);
    ZatwierdzBut->setObjectName(QStringLiteral("ZatwierdzBut"));
    PodgladBut = new QPushButton(QStringLiteral("Podgląd"), this);
    PodgladBut->setObjectName(QStringLiteral("PodgladBut"));
    ZamknijBut = new QPushButton(QStringLiteral("Zamknij"), this);
    ZamknijBut->setObjectName(QStringLiteral("ZamknijBut"));
    for (QPushButton *button : {ZatwierdzBut, PodgladBut, ZamknijBut})
        button->setAutoDefault(false);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(EdSzukaj, 1);
    auto *productColumn = new QVBoxLayout;
    productColumn->addLayout(searchRow);
    productColumn->addWidget(ProdGrid, 1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(KindsGrid, 1);
    lists->addLayout(productColumn, 1);

    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(quantityLabel);
    quantityRow->addWidget(Ilosc);
    quantityRow->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(quantityRow);
    bottom->addWidget(baseBox);
    bottom->addStretch();
    bottom->addWidget(ZatwierdzBut);
    bottom->addWidget(PodgladBut);
    bottom->addWidget(ZamknijBut);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(KindsGrid, &QTableWidget::cellClicked, this, [this](int row, int) { onKindClicked(row); });
    connect(EdSzukaj, &QLineEdit::textChanged, this, [this] { onSearchTextChanged(); });
    // Only the box being switched on reacts, so one change of base reloads once even though both
    // boxes emit toggled.
    connect(CheckIZZ, &QCheckBox::toggled, this, [this](bool on) { if (on) baseTicked(); });
    connect(CheckWlasna, &QCheckBox::toggled, this, [this](bool on) { if (on) baseTicked(); });
    connect(ProdGrid, &QTableWidget::currentCellChanged, this, [this] { updatePreviewButton(); });
    connect(ZatwierdzBut, &QPushButton::clicked, this, [this] { onConfirmClicked(); });
    connect(PodgladBut, &QPushButton::clicked, this, [this] { onPreviewClicked(); });
    connect(ZamknijBut, &QPushButton::clicked, this, &QDialog::accept);
    // The preview starts disabled, as the product grid is empty.
    updatePreviewButton();
}

template <typename Step> void IngredientPickerDialog::guarded(Step step)
{
    // Only DbError is caught and shown; any other exception passes on to the caller.
    try {
        step();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
}

void IngredientPickerDialog::showPicker()
{
    loadContents();
    ModalRunner::run(*this);
}

void IngredientPickerDialog::loadContents()
{
    // Every showing starts from the institute groups and an empty product list.
    {
        // Blocking signals keeps clearing the search and ticking IZZ from running
        // onSearchTextChanged or baseTicked. The lists are filled once below instead.
        const QSignalBlocker blockSearch(EdSzukaj);
        const QSignalBlocker blockInstitute(CheckIZZ);
        const QSignalBlocker blockOwn(CheckWlasna);
        Ilosc->clear();
        EdSzukaj->clear();
        CheckIZZ->setChecked(true);
    }
    showProducts({});
    guarded([this] { listGroups(); });
    KindsGrid->setFocus();
}

bool IngredientPickerDialog::institute() const
{
    // The exclusive group keeps one box ticked, so an unticked own box means the institute base.
    return !CheckWlasna->isChecked();
}

void IngredientPickerDialog::listGroups()
{
    // m_groups is emptied before the read. If groups() throws, the grid and m_groups stay empty
    // together and onKindClicked ignores the clicks.
    m_groups.clear();
    KindsGrid->setRowCount(0);
    m_groups = IngredientCatalogue::groups(institute());
    KindsGrid->setRowCount(int(m_groups.size()));
    for (int row = 0; row < m_groups.size(); ++row) {
        KindsGrid->setItem(row, 0, new QTableWidgetItem(m_groups.at(row).prefix));
        KindsGrid->setItem(row, 1, new QTableWidgetItem(m_groups.at(row).kind));
    }
}

void IngredientPickerDialog::showProducts(const QStringList &names)
{
    // Row 0 is made current with NoUpdate below, so it is not selected. Preview works on it, but
    // confirm adds nothing until the user selects rows.
    ProdGrid->clearSelection();
    ProdGrid->setRowCount(0);
    ProdGrid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        ProdGrid->setItem(row, 0, new QTableWidgetItem(names.at(row)));
    if (!names.isEmpty())
        ProdGrid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    updatePreviewButton();
}

void IngredientPickerDialog::updatePreviewButton()
{
    PodgladBut->setEnabled(ProdGrid->currentRow() >= 0 && ProdGrid->rowCount() > 0);
}

void IngredientPickerDialog::onKindClicked(int row)
{
    // Clicks past the end of m_groups, as after a failed load, are ignored.
    if (row < 0 || row >= m_groups.size())
        return;
    // Emptied before the read, so a failure leaves no products of the previously clicked group.
    showProducts({});
    guarded([&] { showProducts(IngredientCatalogue::productsOfGroup(institute(), m_groups.at(row).prefix)); });
}

void IngredientPickerDialog::onSearchTextChanged()
{
    // Unlike a group click, a failed search keeps the previous list on screen.
    guarded([this] { showProducts(IngredientCatalogue::productsByName(institute(), EdSzukaj->text())); });
}

void IngredientPickerDialog::baseTicked()
{
    // The search text stays but is not applied again to the new base; only the base's groups are
    // listed.
    showProducts({});
    guarded([this] { listGroups(); });
}

void IngredientPickerDialog::onConfirmClicked()
{
    const QString typed = Ilosc->text();
    // Checks run in this order: empty, not a number, exactly zero, then outside the amount range.
    // The first failure shows its message and keeps the typed text.
    if (typed.isEmpty()) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać ilość produktu."), this);
        return;
    }
    const std::optional<double> quantity = Numbers::parseDecimal(typed);
    if (!quantity) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("„%1” nie jest liczbą.").arg(typed), this);
        return;
    }
    if (*quantity == 0) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać ilość większą od 0."), this);
        return;
    }
    if (!Numbers::parseAmount(typed)) {
        Msg::plain(QStringLiteral("Błąd"), Numbers::amountOutOfRange(typed), this);
        return;
    }
    // Set before the selection check, so it changes even when nothing is selected.
    BaseCode = institute() ? QStringLiteral("I") : QStringLiteral("W");

    QList<int> rows;
    for (const QModelIndex &index : ProdGrid->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    // Sorted so that products are added in grid order, not in the order they were selected.
    std::sort(rows.begin(), rows.end());
    bool added = false;
    // added turns true only when every insert succeeded. If one fails, the rows before it stay in
    // the work copy and the quantity stays in the field.
    guarded([&] {
        for (int row : rows)
            DishStorage(*DB).addToWorkCopy(ProdGrid->item(row, 0)->text(), *quantity, BaseCode);
        added = true;
    });
    if (added)
        Ilosc->clear();
}

void IngredientPickerDialog::onPreviewClicked()
{
    const int row = ProdGrid->currentRow();
    // Nothing happens without a current product row or without the component viewer.
    if (row < 0 || row >= ProdGrid->rowCount() || !componentViewerDialog)
        return;
    // The viewer is told the product's catalogue table: WOPRYN01 for the institute base and RYNKW
    // for the own one.
    componentViewerDialog->showFor(ComponentDetailSubject::product(institute() ? QStringLiteral("WOPRYN01") : QStringLiteral("RYNKW"),
                                                        ProdGrid->item(row, 0)->text()));
}
