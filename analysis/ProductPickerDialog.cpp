/*
 * Builds and runs the modal product picker, whose four columns are: base boxes and group grid,
 * search field and product list, meal choice with grams and "Zatwierdź", and the approved entries
 * with the end buttons. choose() stores the request and callback, loadContents() resets the show,
 * and ModalRunner opens it. Ticking a base fills the groups; a group click or search text fills
 * the product list. Each approval appends the selected products to the Chosen lists and to
 * ZatwProd. When the dialog finishes, the callback gets chosenRows() only after "Zapisz".
 */
#include "analysis/ProductPickerDialog.h"

#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "db/Database.h"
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
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The QPointer becomes null once the dialog is destroyed, so users can test it before calling it.
QPointer<ProductPickerDialog> productPickerDialog;

using ProductChoice::MealControls;

namespace {

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = named(new QPushButton(caption, parent), QLatin1String(name));
    // Without auto-default, pressing Enter in a text field does not click the button that last had
    // focus.
    b->setAutoDefault(false);
    return b;
}

QTableWidget *listGrid(const char *name, const QStringList &titles, QWidget *parent)
{
    // Rows are selected whole and cells cannot be edited; row numbers are hidden and the last
    // column fills the remaining width.
    auto *grid = named(new QTableWidget(0, int(titles.size()), parent), QLatin1String(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void showDbError(const DbError &error, QWidget *parent)
{
    Msg::warning(QStringLiteral("Błąd"), error.fullText(), parent);
}

} // namespace

ProductPickerDialog::ProductPickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProdKindSelectForm"));
    setWindowTitle(QStringLiteral("Wybór produktów"));
    resize(1119, 515);

    // Base and groups.
    GroupBox1 = named(new QGroupBox(QStringLiteral("Baza produktów"), this), QStringLiteral("GroupBox1"));
    CheckIZZ = named(new QCheckBox(QStringLiteral("IŻŻ"), GroupBox1), QStringLiteral("CheckIZZ"));
    CheckWlasna = named(new QCheckBox(QStringLiteral("Własna"), GroupBox1), QStringLiteral("CheckWlasna"));
    CheckPotrawy = named(new QCheckBox(QStringLiteral("Potrawy"), GroupBox1), QStringLiteral("CheckPotrawy"));
    // One base is always ticked: a picker without a base would have no table to list.
    m_baseBoxes = new QButtonGroup(this);
    m_baseBoxes->setExclusive(true);
    // Button ids are the ProductBase values, so the id delivered by idToggled converts straight
    // back to a base.
    m_baseBoxes->addButton(CheckIZZ, int(ProductBase::Institute));
    m_baseBoxes->addButton(CheckWlasna, int(ProductBase::Own));
    m_baseBoxes->addButton(CheckPotrawy, int(ProductBase::Dishes));
    auto *baseLayout = new QHBoxLayout(GroupBox1);
    baseLayout->addWidget(CheckIZZ);
    baseLayout->addWidget(CheckWlasna);
    baseLayout->addWidget(CheckPotrawy);
    KindsGrid = listGrid("KindsGrid", {QStringLiteral("Prefiks"), QStringLiteral("Grupa produktów")}, this);
    KindsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    KindsGrid->setColumnWidth(1, 165);

    // Products.
    EdSzukaj = named(new QLineEdit(this), QStringLiteral("EdSzukaj"));
    auto *searchLabel = named(new QLabel(QStringLiteral("Szukaj"), this), QStringLiteral("Label2"));
    ProdGrid = listGrid("ProdGrid", {QStringLiteral("Nazwa produktu")}, this);
    // Several products can be selected and approved at once with a single quantity.
    ProdGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ProdGrid->setColumnWidth(0, 314);

    // Meal, quantity, approval.
    RadioCal = named(new QGroupBox(this), QStringLiteral("RadioCal"));
    m_wholeDay = named(new QRadioButton(QStringLiteral("Całodzienny"), RadioCal), QStringLiteral("RadioCal0"));
    m_wholeDayGroup = new QButtonGroup(this);
    // A group with a single button lets setMealControls() switch exclusivity off to clear it.
    m_wholeDayGroup->addButton(m_wholeDay, 0);
    (new QVBoxLayout(RadioCal))->addWidget(m_wholeDay);
    RadioPos = named(new QGroupBox(QStringLiteral("Posiłek"), this), QStringLiteral("RadioPos"));
    m_meals = new QButtonGroup(this);
    auto *mealLayout = new QVBoxLayout(RadioPos);
    // The caption index is also each button's id and the index that onConfirmClicked() uses into
    // MealCodes::kMeals.
    const QStringList mealCaptions{QStringLiteral("I śniadanie"), QStringLiteral("II śniadanie"),
                                   QStringLiteral("obiad"), QStringLiteral("podwieczorek"), QStringLiteral("kolacja")};
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        auto *item = named(new QRadioButton(mealCaptions[meal], RadioPos), QStringLiteral("RadioPos%1").arg(meal));
        m_meals->addButton(item, meal);
        mealLayout->addWidget(item);
    }
    Ilosc = named(new QLineEdit(this), QStringLiteral("Ilosc"));
    TypingFilters::decimalKeys(Ilosc);
    // Clicking or entering the quantity selects its whole text.
    TypingFilters::selectAllOnFocus(Ilosc);
    TypingFilters::selectAllWhenClicked(Ilosc);
    auto *quantityLabel = named(new QLabel(QStringLiteral("Ilość [g]:"), this), QStringLiteral("Label1"));
    CheckBox1 = named(new QCheckBox(QStringLiteral("na osobę"), this), QStringLiteral("CheckBox1"));
    ZatwierdzBut = button("ZatwierdzBut", QStringLiteral("Zatwierdź"), this);
    ZatwierdzBut->setIcon(Icons::icon(Icons::Picture::Confirm));

    // Approved entries and the end of the show.
    auto *approvedLabel = named(new QLabel(QStringLiteral("Zatwierdzone"), this), QStringLiteral("Label4"));
    ZatwProd = listGrid("ZatwProd",
                        {QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość [g]"), QStringLiteral("Posiłek."),
                         QStringLiteral("Baza")},
                        this);
    // Approved entries are only shown; they are never selected or edited.
    ZatwProd->setSelectionMode(QAbstractItemView::NoSelection);
    ZatwProd->horizontalHeader()->setStretchLastSection(false);
    // The name takes what the quantity, meal and base leave, which are as wide as their texts.
    ZatwProd->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column)
        ZatwProd->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // One empty row always trails the entries: appendApproved() writes into it and then adds the
    // next empty row.
    ZatwProd->setRowCount(1);
    PodgladBut = button("PodgladBut", QStringLiteral("Podgląd"), this);
    ZapiszBut = button("ZapiszBut", QStringLiteral("Zapisz"), this);
    ZapiszBut->setIcon(Icons::icon(Icons::Picture::Save));
    AnulujBut = button("AnulujBut", QStringLiteral("Anuluj"), this);
    AnulujBut->setIcon(Icons::icon(Icons::Picture::Close));

    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(KindsGrid, 1);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(EdSzukaj, 1);
    auto *middle = new QVBoxLayout;
    middle->addLayout(searchRow);
    middle->addWidget(ProdGrid, 1);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(quantityLabel);
    quantityRow->addWidget(Ilosc);
    auto *choice = new QVBoxLayout;
    choice->addWidget(RadioCal);
    choice->addWidget(RadioPos);
    choice->addLayout(quantityRow);
    choice->addWidget(CheckBox1);
    choice->addWidget(ZatwierdzBut);
    choice->addStretch();
    auto *endButtons = new QHBoxLayout;
    endButtons->addWidget(PodgladBut);
    endButtons->addStretch();
    endButtons->addWidget(ZapiszBut);
    endButtons->addWidget(AnulujBut);
    auto *right = new QVBoxLayout;
    right->addWidget(approvedLabel);
    right->addWidget(ZatwProd, 1);
    right->addLayout(endButtons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(middle, 4);
    layout->addLayout(choice, 2);
    layout->addLayout(right, 4);

    connect(m_baseBoxes, &QButtonGroup::idToggled, this, [this](int id, bool ticked) {
        // Only the box being ticked reacts; the untick of the previous box in the exclusive group
        // is ignored.
        if (ticked)
            baseTicked(ProductBase(id));
    });
    // Only the row matters; the clicked column is ignored.
    connect(KindsGrid, &QTableWidget::cellClicked, this, [this](int row, int) { onKindClicked(row); });
    connect(EdSzukaj, &QLineEdit::textChanged, this, &ProductPickerDialog::onSearchTextChanged);
    // At most one of the two meal groups holds a choice.
    connect(m_wholeDay, &QRadioButton::toggled, this, [this](bool chosen) {
        // Choosing whole day clears every meal (meal -1) but keeps which groups are enabled.
        if (chosen)
            setMealControls(MealControls{RadioCal->isEnabled(), true, RadioPos->isEnabled(), -1});
    });
    connect(m_meals, &QButtonGroup::idToggled, this, [this](int meal, bool chosen) {
        // Choosing a meal while whole day is checked clears whole day. setMealControls() blocks
        // signals, so these two handlers never call each other.
        if (chosen && m_wholeDay->isChecked())
            setMealControls(MealControls{RadioCal->isEnabled(), false, RadioPos->isEnabled(), meal});
    });
    connect(ZatwierdzBut, &QPushButton::clicked, this, &ProductPickerDialog::onConfirmClicked);
    connect(PodgladBut, &QPushButton::clicked, this, &ProductPickerDialog::onPreviewClicked);
    connect(ZapiszBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        // The callback is moved out and cleared before it runs. Each show's callback therefore
        // runs at most once, and a callback installed by a choose() made inside it is not wiped
        // afterwards. After "Anuluj" the callback is simply dropped.
        OnChosen onChosen = std::move(m_onChosen);
        m_onChosen = nullptr;
        if (result == QDialog::Accepted && onChosen)
            onChosen(chosenRows());
    });

    // Ticked at design; the groups are read when the picker is first shown.
    const QSignalBlocker quiet(m_baseBoxes);
    // The blocker above stops this tick from reaching baseTicked() and reading the database while
    // the window is being built.
    CheckIZZ->setChecked(true);
}

void ProductPickerDialog::choose(const Request &request, OnChosen onChosen)
{
    // The request is stored first because loadContents() reads it.
    m_request = request;
    m_onChosen = std::move(onChosen);
    loadContents();
    ModalRunner::open(*this);
}

QList<DayProductRow> ProductPickerDialog::chosenRows() const
{
    QList<DayProductRow> rows;
    // Entries are rebuilt from the four index-aligned lists, in the order of approval.
    for (int i = 0; i < ChosenCount; ++i)
        rows << DayProductRow{ChosenNames.value(i), ChosenQuantities.value(i), ChosenMeals.value(i),
                              ChosenBases.value(i)};
    return rows;
}

void ProductPickerDialog::loadContents()
{
    RecipeMode = m_request.recipeMode();
    PersonsFactor = m_request.personsFactor;
    clearApproved();
    ChosenCount = 0;
    ChosenNames.clear();
    ChosenQuantities.clear();
    ChosenMeals.clear();
    ChosenBases.clear();

    // An emptied search lists the whole base still ticked, as any change of the text does.
    Ilosc->clear();
    EdSzukaj->clear();
    // If another base was ticked, this tick runs baseTicked() for the institute base. If the
    // institute base was already ticked, nothing is emitted, and the groups are read below.
    CheckIZZ->setChecked(true);

    // The current controls are passed in so the entry window can keep them.
    setMealControls(ProductChoice::startMealControls(m_request, mealControls()));
    // The per-person box works only with a positive number of persons; otherwise it is also
    // unticked, so a tick from an earlier show cannot apply.
    const bool perPerson = PersonsFactor && *PersonsFactor > 0.0f;
    CheckBox1->setEnabled(perPerson);
    if (!perPerson)
        CheckBox1->setChecked(false);

    // The institute groups are read afresh at every show; a listing of institute products
    // from the previous show stays. A base without groups lists all its products at once,
    // as an emptied search does: an empty list would look like a base without products.
    if (loadGroups(ProductBase::Institute) && m_groups.isEmpty())
        onSearchTextChanged();
}

void ProductPickerDialog::baseTicked(ProductBase base)
{
    // A base without groups lists its products at once, as at a show.
    if (loadGroups(base) && m_groups.isEmpty())
        onSearchTextChanged();
    else
        showProducts({});
    // The component viewer knows products, not dishes.
    PodgladBut->setEnabled(base != ProductBase::Dishes);
}

bool ProductPickerDialog::loadGroups(ProductBase base)
{
    // m_base changes even when reading fails, so later listings and approvals follow the base now
    // ticked.
    m_base = base;
    m_groups.clear();
    bool read = true;
    try {
        m_groups = ProductChoice::groups(*DB, base);
    } catch (const DbError &error) {
        read = false;
        showDbError(error, this);
    }
    // Dropping every row first discards the old items before the new count is set.
    KindsGrid->setRowCount(0);
    KindsGrid->setRowCount(int(m_groups.size()));
    for (int row = 0; row < m_groups.size(); ++row) {
        KindsGrid->setItem(row, 0, readOnlyCell(m_groups[row].prefix));
        KindsGrid->setItem(row, 1, readOnlyCell(m_groups[row].kind));
    }
    return read;
}

void ProductPickerDialog::onKindClicked(int row)
{
    // Ignores a row that the group list does not have.
    if (row < 0 || row >= m_groups.size())
        return;
    try {
        showProducts(ProductChoice::namesOfGroup(*DB, m_base, m_groups[row].prefix, edibleWeights()));
    } catch (const DbError &error) {
        // On a failed read the list is emptied before the message, so no stale names remain
        // selectable.
        showProducts({});
        showDbError(error, this);
    }
}

void ProductPickerDialog::onSearchTextChanged()
{
    try {
        // Runs on every change of the search text, including the clearing in loadContents(), and
        // lists the names that start with the whole text.
        showProducts(ProductChoice::namesStartingWith(*DB, m_base, EdSzukaj->text(), edibleWeights()));
    } catch (const DbError &error) {
        showProducts({});
        showDbError(error, this);
    }
}

bool ProductPickerDialog::edibleWeights() const
{
    // Only the window without norms works with edible weights; a product missing from the
    // edible rows must not be listed, or it would drop out of its analysis unseen.
    return m_request.caller == Request::Caller::WithoutNormsWindow && m_request.edibleWeights;
}

void ProductPickerDialog::showProducts(const QStringList &names)
{
    // The old selection is cleared so no product from an earlier listing stays selected for
    // approval.
    ProdGrid->clearSelection();
    ProdGrid->setRowCount(0);
    ProdGrid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        ProdGrid->setItem(row, 0, readOnlyCell(names[row]));
    // The first row is current, so "Podgląd" has a product before any click.
    if (!names.isEmpty())
        ProdGrid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

MealControls ProductPickerDialog::mealControls() const
{
    // The meal is -1 when no meal button is checked.
    return MealControls{RadioCal->isEnabled(), m_wholeDay->isChecked(), RadioPos->isEnabled(), m_meals->checkedId()};
}

void ProductPickerDialog::setMealControls(const MealControls &controls)
{
    // Signals are blocked so the changes below do not re-enter the handlers connected in the
    // constructor.
    const QSignalBlocker blockWholeDay(m_wholeDay);
    const QSignalBlocker blockMeals(m_meals);
    RadioCal->setEnabled(controls.wholeDayEnabled);
    RadioPos->setEnabled(controls.mealsEnabled);
    // An exclusive group cannot be emptied while it stays exclusive.
    m_wholeDayGroup->setExclusive(false);
    m_wholeDay->setChecked(controls.wholeDayChosen);
    m_wholeDayGroup->setExclusive(true);
    m_meals->setExclusive(false);
    for (QAbstractButton *item : m_meals->buttons())
        item->setChecked(m_meals->id(item) == controls.meal);
    m_meals->setExclusive(true);
}

void ProductPickerDialog::onConfirmClicked()
{
    const QString typed = Ilosc->text();
    const QString problem = ProductChoice::quantityProblem(typed);
    // The grams are checked before the meal and the selection; a problem stops the approval with a
    // message.
    if (!problem.isEmpty()) {
        Msg::plain(QStringLiteral("Błąd"), problem, this);
        return;
    }
    const MealControls controls = mealControls();
    // In analysis mode a meal or whole day is required; recipe mode skips meals and stores an
    // empty meal.
    if (RecipeMode == 0 && !controls.wholeDayChosen && controls.meal < 0) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Musisz wybrać posiłek dla produktu."), this);
        return;
    }

    // The base code of the base ticked now, for example "W" for own products.
    CurrentBaseCode = ProductChoice::sourceCode(m_base);
    QString meal;
    if (RecipeMode == 0) {
        // From the first approval on, the show stays whole-day or per-meal.
        if (controls.wholeDayChosen) {
            CurrentMealCode = MealCodes::kWholeDay;
            RadioPos->setEnabled(false);
        } else {
            // controls.meal is 0 or above here, because the check above returns otherwise.
            CurrentMealCode = MealCodes::kMeals[size_t(controls.meal)];
            RadioCal->setEnabled(false);
        }
        meal = CurrentMealCode;
    }

    QList<int> rows;
    for (const QModelIndex &index : ProdGrid->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    // Sorting makes entries appear in list order rather than in the order the rows were selected.
    std::sort(rows.begin(), rows.end());

    // The box is enabled only when loadContents() found a positive number of persons, so
    // PersonsFactor holds a value whenever it is read here.
    const QString quantity = CheckBox1->isEnabled() && CheckBox1->isChecked()
                                 ? ProductChoice::perPersonQuantity(typed, *PersonsFactor)
                                 : typed;
    // Every selected product gets the same grams, meal and base code.
    for (int row : rows)
        appendApproved(DayProductRow{ProdGrid->item(row, 0)->text(), quantity, meal, CurrentBaseCode});
    // The quantity is cleared only after entries were added; an empty selection returns earlier.
    Ilosc->clear();
}

void ProductPickerDialog::appendApproved(const DayProductRow &row)
{
    // The four lists and the grid grow together, so index i in each of them describes the same
    // entry.
    ChosenNames << row.name;
    ChosenQuantities << row.quantity;
    ChosenMeals << row.meal;
    ChosenBases << row.source;
    const int last = ZatwProd->rowCount() - 1;
    const QStringList texts{row.name, row.quantity, row.meal, row.source};
    for (int column = 0; column < texts.size(); ++column)
        ZatwProd->setItem(last, column, readOnlyCell(texts[column]));
    // For example, after two approvals the grid has three rows: entries at 0 and 1 and the empty
    // row at 2.
    ZatwProd->setRowCount(last + 2);
    ++ChosenCount;
}

void ProductPickerDialog::clearApproved()
{
    // clearContents() removes the items but not the rows; the row count is then cut back to the
    // one empty row.
    ZatwProd->clearContents();
    ZatwProd->setRowCount(1);
}

QString ProductPickerDialog::currentProductName() const
{
    const QTableWidgetItem *item = ProdGrid->currentItem();
    // The current cell can exist without any selection, as showProducts() sets it; column 0 holds
    // the name.
    return item ? ProdGrid->item(item->row(), 0)->text() : QString();
}

void ProductPickerDialog::onPreviewClicked()
{
    const QString name = currentProductName();
    // Returns without a message when there is no current product, when the base is dishes, or when
    // the viewer no longer exists.
    if (name.isEmpty() || m_base == ProductBase::Dishes || !componentViewerDialog)
        return;
    const ProductCatalogue catalogue = m_base == ProductBase::Own ? ProductCatalogue::Own : ProductCatalogue::Institute;
    // The viewer always uses market weights of the product's catalogue, whatever weights the
    // listing used.
    componentViewerDialog->showFor(ComponentDetailSubject::product(productTable(catalogue, WeightKind::Market), name));
}
