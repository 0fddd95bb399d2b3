/*
 * Lets the user pick products from the institute base, the own base or, for day products, the
 * dishes, and either collects approved rows for a day or adds products straight into a dish's work
 * copy. Ticking a base reads its groups; clicking a group or typing a search fills the product
 * list through ProductChoice. "Zatwierdź" checks quantity, meal and per-person people, then
 * appends approved rows or writes through DishStorage. For day products the approved rows reach
 * the callback given to choose only when the dialog finishes accepted; setMealControls keeps the
 * whole-day choice and the meal choices from both holding a choice.
 */
#include "catalogues/ProductPickerDialog.h"

#include "catalogues/DishStorage.h"
#include "catalogues/ProductStorage.h"
#include "components/ComponentViewerDialog.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "db/MenuWorkTables.h"
#include "db/Numbers.h"
#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"
#include "widgets/TypingFilters.h"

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

using ProductChoice::MealControls;

namespace {

// Without auto-default no button becomes the default as it takes focus, so Enter in the search or
// quantity does not press it.
QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = named(new QPushButton(caption, parent), QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Every list grid selects whole rows, cannot be edited, hides its row header and stretches its
// last column; each caller sets its own selection mode.
QTableWidget *listGrid(const char *name, const QStringList &titles, QWidget *parent)
{
    auto *grid = named(new QTableWidget(0, int(titles.size()), parent), QLatin1String(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Clears the editable flag on top of the grid's NoEditTriggers.
QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The use decides the object name, size and layout, and which controls exist: the dishes base and
// meal controls only for day products, the close button only for dish ingredients.
ProductPickerDialog::ProductPickerDialog(Database &database, Use use, QWidget *parent)
    : QDialog(parent),
      m_database(database),
      m_use(use)
{
    const bool dayProducts = use == Use::DayProducts;
    setObjectName(dayProducts ? QStringLiteral("ProdKindSelectForm") : QStringLiteral("WybProd"));
    setWindowTitle(QStringLiteral("Wybór produktów"));
    if (dayProducts)
        resize(1119, 515);
    else
        resize(760, 520);

    // Base and groups.
    m_baseBox = named(new QGroupBox(QStringLiteral("Baza produktów"), this), QStringLiteral("GroupBox1"));
    m_instituteBox = named(new QCheckBox(QStringLiteral("IŻŻ"), m_baseBox), QStringLiteral("CheckIZZ"));
    m_ownBox = named(new QCheckBox(QStringLiteral("Własna"), m_baseBox), QStringLiteral("CheckWlasna"));
    // One base is always ticked: a picker without a base would have no table to list.
    m_baseBoxes = new QButtonGroup(this);
    m_baseBoxes->setExclusive(true);
    m_baseBoxes->addButton(m_instituteBox, int(ProductBase::Institute));
    m_baseBoxes->addButton(m_ownBox, int(ProductBase::Own));
    auto *baseLayout = new QHBoxLayout(m_baseBox);
    baseLayout->addWidget(m_instituteBox);
    baseLayout->addWidget(m_ownBox);
    // A dish is no ingredient of a dish.
    if (dayProducts) {
        m_dishesBox = named(new QCheckBox(QStringLiteral("Potrawy"), m_baseBox), QStringLiteral("CheckPotrawy"));
        m_baseBoxes->addButton(m_dishesBox, int(ProductBase::Dishes));
        baseLayout->addWidget(m_dishesBox);
    }
    m_groupsGrid = listGrid("KindsGrid", {QStringLiteral("Prefiks"), QStringLiteral("Grupa produktów")}, this);
    m_groupsGrid->setSelectionMode(QAbstractItemView::SingleSelection);

    // Products.
    m_searchEdit = named(new QLineEdit(this), QStringLiteral("EdSzukaj"));
    auto *searchLabel = named(new QLabel(QStringLiteral("Szukaj"), this), QStringLiteral("Label2"));
    searchLabel->setBuddy(m_searchEdit);
    m_productsGrid = listGrid("ProdGrid", {QStringLiteral("Nazwa produktu")}, this);
    // Several products can be selected and are approved together with one quantity.
    m_productsGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The search above the products, in either arrangement.
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_searchEdit, 1);
    auto *productColumn = new QVBoxLayout;
    productColumn->addLayout(searchRow);
    productColumn->addWidget(m_productsGrid, 1);

    // Quantity and approval.
    m_quantityEdit = named(new QLineEdit(this), QStringLiteral("Ilosc"));
    TypingFilters::decimalKeys(m_quantityEdit);
    // Entering the quantity selects its whole text.
    TypingFilters::selectAllOnFocus(m_quantityEdit);
    auto *quantityLabel = named(
        new QLabel(dayProducts ? QStringLiteral("Ilość [g]:") : QStringLiteral("Ilość [g lub ml]:"), this),
        QStringLiteral("Label1"));
    quantityLabel->setBuddy(m_quantityEdit);
    m_confirmButton = button("ZatwierdzBut", QStringLiteral("Zatwierdź"), this);
    m_previewButton = button("PodgladBut", QStringLiteral("Podgląd"), this);

    if (dayProducts) {
        m_groupsGrid->setColumnWidth(1, 165);
        m_productsGrid->setColumnWidth(0, 314);
        TypingFilters::selectAllWhenClicked(m_quantityEdit);
        m_confirmButton->setIcon(Icons::icon(Icons::Picture::Confirm));
        // The meal controls must exist before layOutDayProducts places them.
        buildMealControls();
        layOutDayProducts(productColumn, quantityLabel);
    } else {
        m_groupsGrid->setColumnWidth(0, 60);
        m_closeButton = button("ZamknijBut", QStringLiteral("Zamknij"), this);
        connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_productsGrid, &QTableWidget::currentCellChanged, this, [this] { updatePreviewButton(); });
        layOutDishIngredients(productColumn, quantityLabel);
    }

    // A switch of base emits an untick and a tick; only the tick reads groups, so each switch
    // loads once.
    connect(m_baseBoxes, &QButtonGroup::idToggled, this, [this](int id, bool ticked) {
        if (ticked)
            baseTicked(ProductBase(id));
    });
    connect(m_groupsGrid, &QTableWidget::cellClicked, this, [this](int row, int) { onKindClicked(row); });
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this] { onSearchTextChanged(); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { onConfirmClicked(); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { onPreviewClicked(); });
    // The callback is taken out and reset before it runs, so it runs at most once per show and a
    // choose called from inside it keeps its own callback.
    connect(this, &QDialog::finished, this, [this](int result) {
        OnChosen onChosen = std::move(m_onChosen);
        m_onChosen = nullptr;
        if (result == QDialog::Accepted && onChosen)
            onChosen(chosenRows());
    });

    // Ticked at design; the groups are read when the picker is first shown.
    const QSignalBlocker quiet(m_baseBoxes);
    m_instituteBox->setChecked(true);
    // Gives the preview button its starting state for the use.
    updatePreviewButton();
}

// Only day products have these controls; the whole-day button sits in a group of its own so it can
// be cleared apart from the meals.
void ProductPickerDialog::buildMealControls()
{
    m_wholeDayBox = named(new QGroupBox(this), QStringLiteral("RadioCal"));
    m_wholeDay = named(new QRadioButton(QStringLiteral("Całodzienny"), m_wholeDayBox), QStringLiteral("RadioCal0"));
    m_wholeDayGroup = new QButtonGroup(this);
    m_wholeDayGroup->addButton(m_wholeDay, 0);
    (new QVBoxLayout(m_wholeDayBox))->addWidget(m_wholeDay);
    m_mealsBox = named(new QGroupBox(QStringLiteral("Posiłek"), this), QStringLiteral("RadioPos"));
    m_meals = new QButtonGroup(this);
    auto *mealLayout = new QVBoxLayout(m_mealsBox);
    const QStringList mealCaptions{QStringLiteral("I śniadanie"), QStringLiteral("II śniadanie"),
                                   QStringLiteral("obiad"), QStringLiteral("podwieczorek"), QStringLiteral("kolacja")};
    // Meal ids run from 0 and index mealCaptions and MealCodes::kMeals.
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        auto *item = named(new QRadioButton(mealCaptions[meal], m_mealsBox), QStringLiteral("RadioPos%1").arg(meal));
        m_meals->addButton(item, meal);
        mealLayout->addWidget(item);
    }
    m_perPersonBox = named(new QCheckBox(QStringLiteral("na osobę"), this), QStringLiteral("CheckBox1"));

    // Approved entries and the end of the show.
    m_approvedGrid = listGrid("ZatwProd",
                              {QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość [g]"), QStringLiteral("Posiłek."),
                               QStringLiteral("Baza")},
                              this);
    // Approved rows are only shown, never picked.
    m_approvedGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_approvedGrid->horizontalHeader()->setStretchLastSection(false);
    // The name takes what the quantity, meal and base leave, which are as wide as their texts.
    m_approvedGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column)
        m_approvedGrid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // One blank row is kept at the end; appendApproved fills it and adds the next.
    m_approvedGrid->setRowCount(1);
    m_saveButton = button("ZapiszBut", QStringLiteral("Zapisz"), this);
    m_saveButton->setIcon(Icons::icon(Icons::Picture::Save));
    m_cancelButton = button("AnulujBut", QStringLiteral("Anuluj"), this);
    m_cancelButton->setIcon(Icons::icon(Icons::Picture::Close));

    // At most one of the two meal groups holds a choice.
    connect(m_wholeDay, &QRadioButton::toggled, this, [this](bool chosen) {
        // Keeps both enabled states and clears every meal (-1).
        if (chosen)
            setMealControls(MealControls{m_wholeDayBox->isEnabled(), true, m_mealsBox->isEnabled(), -1});
    });
    connect(m_meals, &QButtonGroup::idToggled, this, [this](int meal, bool chosen) {
        // Only a meal chosen while whole-day is ticked needs the whole-day button cleared; the
        // exclusive group clears other meals itself.
        if (chosen && m_wholeDay->isChecked())
            setMealControls(MealControls{m_wholeDayBox->isEnabled(), false, m_mealsBox->isEnabled(), meal});
    });
    // Accepting finishes the dialog, which hands the approved rows to the callback.
    connect(m_saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Four columns: base and groups, products, meal and quantity, approved entries.
void ProductPickerDialog::layOutDayProducts(QLayout *productColumn, QLabel *quantityLabel)
{
    auto *left = new QVBoxLayout;
    left->addWidget(m_baseBox);
    left->addWidget(m_groupsGrid, 1);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(quantityLabel);
    quantityRow->addWidget(m_quantityEdit);
    auto *choice = new QVBoxLayout;
    choice->addWidget(m_wholeDayBox);
    choice->addWidget(m_mealsBox);
    choice->addLayout(quantityRow);
    choice->addWidget(m_perPersonBox);
    choice->addWidget(m_confirmButton);
    choice->addStretch();
    auto *endButtons = new QHBoxLayout;
    endButtons->addWidget(m_previewButton);
    endButtons->addStretch();
    endButtons->addWidget(m_saveButton);
    endButtons->addWidget(m_cancelButton);
    auto *right = new QVBoxLayout;
    right->addWidget(named(new QLabel(QStringLiteral("Zatwierdzone"), this), QStringLiteral("Label4")));
    right->addWidget(m_approvedGrid, 1);
    right->addLayout(endButtons);
    auto *layout = new QHBoxLayout(this);
    // Stretch factors 3, 4, 2 and 4 share the width among the four columns.
    layout->addLayout(left, 3);
    layout->addLayout(productColumn, 4);
    layout->addLayout(choice, 2);
    layout->addLayout(right, 4);
}

// The groups beside the products, and below them the quantity, the base and the buttons.
void ProductPickerDialog::layOutDishIngredients(QLayout *productColumn, QLabel *quantityLabel)
{
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_groupsGrid, 1);
    lists->addLayout(productColumn, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(quantityLabel);
    bottom->addWidget(m_quantityEdit);
    bottom->addStretch();
    bottom->addWidget(m_baseBox);
    bottom->addStretch();
    for (QPushButton *item : {m_confirmButton, m_previewButton, m_closeButton})
        bottom->addWidget(item);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
}

void ProductPickerDialog::setComponentViewer(ComponentViewerDialog *viewer)
{
    m_componentViewer = viewer;
}

// The request is stored before loadContents, which reads it for the starting meal controls and the
// per-person box; the approved rows arrive later through the finished handler.
void ProductPickerDialog::choose(const Request &request, OnChosen onChosen)
{
    m_request = request;
    m_onChosen = std::move(onChosen);
    loadContents();
    ModalRunner::open(*this);
}

// No callback is set here, so accepting hands rows to one only if an earlier choose left it set.
void ProductPickerDialog::showPicker()
{
    loadContents();
    ModalRunner::run(*this);
}

void ProductPickerDialog::loadContents()
{
    if (m_use == Use::DishIngredients) {
        // Every show starts from the institute groups and an empty product list.
        {
            // With signals blocked, clearing the search and ticking the institute base read
            // nothing; the groups are then loaded once below.
            const QSignalBlocker blockSearch(m_searchEdit);
            const QSignalBlocker blockBases(m_baseBoxes);
            m_quantityEdit->clear();
            m_searchEdit->clear();
            m_instituteBox->setChecked(true);
        }
        showProducts({});
        if (loadGroups(ProductBase::Institute) && m_groups.isEmpty())
            onSearchTextChanged();
        m_groupsGrid->setFocus();
        return;
    }

    // Each day-products show starts with no approved rows, in the grid and in the list handed
    // back.
    clearApproved();
    m_chosenRows.clear();

    // An emptied search lists the whole base still ticked, as any change of the text does.
    m_quantityEdit->clear();
    m_searchEdit->clear();
    m_instituteBox->setChecked(true);

    setMealControls(ProductChoice::startMealControls(m_request, mealControls()));
    const bool perPerson = ProductChoice::perPersonOffered(m_request);
    m_perPersonBox->setEnabled(perPerson);
    // Unticked as well as disabled, so the box does not show a tick that perPersonChecked would
    // ignore.
    if (!perPerson)
        m_perPersonBox->setChecked(false);

    // The institute groups are read afresh at every show; a listing of institute products
    // from the previous show stays. A base without groups lists all its products at once,
    // as an emptied search does: an empty list would look like a base without products.
    if (loadGroups(ProductBase::Institute) && m_groups.isEmpty())
        onSearchTextChanged();
}

// A failed read also ends in an empty product list.
void ProductPickerDialog::baseTicked(ProductBase base)
{
    // A base without groups lists its products at once, as at a show: an empty list would
    // look like a base without products.
    if (loadGroups(base) && m_groups.isEmpty())
        onSearchTextChanged();
    else
        showProducts({});
}

bool ProductPickerDialog::loadGroups(ProductBase base)
{
    // The base is taken even when reading fails, so later group clicks and searches ask the new
    // base.
    m_base = base;
    m_groups.clear();
    bool read = true;
    try {
        RowVersions::seeNewestUnlessWritten(m_database);
        m_groups = ProductChoice::groups(m_database, base);
    } catch (const DbError &error) {
        read = false;
        showDbError(error.fullText());
    }
    // Emptying first drops the previous base's cells; after a failure the grid stays empty.
    m_groupsGrid->setRowCount(0);
    m_groupsGrid->setRowCount(int(m_groups.size()));
    for (int row = 0; row < m_groups.size(); ++row) {
        m_groupsGrid->setItem(row, 0, readOnlyCell(m_groups[row].prefix));
        m_groupsGrid->setItem(row, 1, readOnlyCell(m_groups[row].kind));
    }
    // False only when a DbError was caught and shown.
    return read;
}

void ProductPickerDialog::onKindClicked(int row)
{
    // Guards against clicks outside the groups read for the current base.
    if (row < 0 || row >= m_groups.size())
        return;
    try {
        showProducts(ProductChoice::namesOfGroup(m_database, m_base, m_groups[row].prefix, edibleWeights()));
    } catch (const DbError &error) {
        // On a failed read the product list is emptied before the message.
        showProducts({});
        showDbError(error.fullText());
    }
}

void ProductPickerDialog::onSearchTextChanged()
{
    try {
        showProducts(ProductChoice::namesStartingWith(m_database, m_base, m_searchEdit->text(), edibleWeights()));
    } catch (const DbError &error) {
        // The dish editor's picker keeps the list it had.
        if (m_use == Use::DayProducts)
            showProducts({});
        showDbError(error.fullText());
    }
}

void ProductPickerDialog::showDbError(const QString &text)
{
    // Day products show a warning, the dish editor an error.
    if (m_use == Use::DayProducts)
        Msg::warning(QStringLiteral("Błąd"), text, this);
    else
        Msg::error(QStringLiteral("Błąd"), text, this);
}

bool ProductPickerDialog::edibleWeights() const
{
    // Only the window without norms works with edible weights; a product missing from the
    // edible rows must not be listed, or it would drop out of its analysis unseen.
    return m_use == Use::DayProducts && m_request.caller == Request::Caller::WithoutNormsWindow
           && m_request.edibleWeights;
}

bool ProductPickerDialog::asksForMeal() const
{
    // Only day products outside a recipe ask for a meal.
    return m_use == Use::DayProducts && m_request.recipeMode() == ProductChoice::Request::kNotRecipe;
}

void ProductPickerDialog::showProducts(const QStringList &names)
{
    // The old selection is cleared before the rows are replaced, so no stale selection carries
    // into the new list.
    m_productsGrid->clearSelection();
    m_productsGrid->setRowCount(0);
    m_productsGrid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row)
        m_productsGrid->setItem(row, 0, readOnlyCell(names[row]));
    // The first row is current, so "Podgląd" has a product before any click.
    if (!names.isEmpty())
        m_productsGrid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    updatePreviewButton();
}

void ProductPickerDialog::updatePreviewButton()
{
    // The component viewer knows products, not dishes; the dish editor's picker offers it
    // only while a product is listed.
    if (m_use == Use::DayProducts)
        m_previewButton->setEnabled(m_base != ProductBase::Dishes);
    else
        m_previewButton->setEnabled(m_productsGrid->currentRow() >= 0 && m_productsGrid->rowCount() > 0);
}

MealControls ProductPickerDialog::mealControls() const
{
    // Without meal controls (dish ingredients) nothing is enabled or chosen and the meal is -1.
    if (!m_meals)
        return MealControls{false, false, false, -1};
    return MealControls{m_wholeDayBox->isEnabled(), m_wholeDay->isChecked(), m_mealsBox->isEnabled(),
                        m_meals->checkedId()};
}

void ProductPickerDialog::setMealControls(const MealControls &controls)
{
    // Blocking signals keeps the toggled handlers from calling back into this method.
    const QSignalBlocker blockWholeDay(m_wholeDay);
    const QSignalBlocker blockMeals(m_meals);
    m_wholeDayBox->setEnabled(controls.wholeDayEnabled);
    m_mealsBox->setEnabled(controls.mealsEnabled);
    // An exclusive group cannot be emptied while it stays exclusive.
    m_wholeDayGroup->setExclusive(false);
    m_wholeDay->setChecked(controls.wholeDayChosen);
    m_wholeDayGroup->setExclusive(true);
    m_meals->setExclusive(false);
    for (QAbstractButton *item : m_meals->buttons())
        item->setChecked(m_meals->id(item) == controls.meal);
    m_meals->setExclusive(true);
}

// The checks run in order (quantity, meal, people for "na osobę", the stored row size), and the
// first failing one shows its message and stops.
void ProductPickerDialog::onConfirmClicked()
{
    const QString typed = m_quantityEdit->text();
    const QString problem = ProductChoice::quantityProblem(
        typed, m_use == Use::DayProducts ? ProductChoice::QuantityCheck::DecimalText : ProductChoice::QuantityCheck::Parsed);
    if (!problem.isEmpty()) {
        Msg::plain(QStringLiteral("Błąd"), problem, this);
        return;
    }
    // The meal first: "na osobę" multiplies by the people of the meal chosen.
    const MealControls controls = mealControls();
    if (asksForMeal() && !controls.wholeDayChosen && controls.meal < 0) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Musisz wybrać posiłek dla produktu."), this);
        return;
    }
    if (m_use == Use::DayProducts && perPersonChecked() && ProductChoice::perPersonPeople(m_request, controls) <= 0.0) {
        // A meal's row counts its meal's people only, a whole-day row its day's.
        const bool mealRow = m_request.mealPersons && !controls.wholeDayChosen && controls.meal >= 0;
        Msg::plain(QStringLiteral("Błąd"),
                   QStringLiteral("Nikt nie jest liczony %1: ilości „na osobę” nie ma przez kogo pomnożyć.")
                       .arg(mealRow ? QStringLiteral("w tym posiłku") : QStringLiteral("w tym dniu")),
                   this);
        return;
    }
    // A row too large to store is refused here, not first at "Zapisz".
    const QString quantity = m_use == Use::DayProducts ? rowQuantity(typed, controls) : typed;
    const QString rowProblem = m_use == Use::DayProducts ? ProductChoice::rowQuantityProblem(quantity) : QString();
    if (!rowProblem.isEmpty()) {
        Msg::plain(QStringLiteral("Błąd"), rowProblem, this);
        return;
    }

    m_baseCode = ProductChoice::sourceCode(m_base);
    QString meal;
    if (asksForMeal()) {
        // From the first approval on, the show stays whole-day or per-meal.
        if (controls.wholeDayChosen) {
            meal = MealCodes::kWholeDay;
            m_mealsBox->setEnabled(false);
        } else {
            // controls.meal is at least 0 here, as the meal check above refused a show without
            // whole-day or a meal.
            meal = MealCodes::kMeals[size_t(controls.meal)];
            m_wholeDayBox->setEnabled(false);
        }
    }

    QList<int> rows;
    for (const QModelIndex &index : m_productsGrid->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    // Sorting keeps the approved order the list order, not the order of selecting.
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (int row : rows)
        names << m_productsGrid->item(row, 0)->text();

    if (m_use == Use::DishIngredients) {
        // The quantity is emptied only when every product went in.
        if (addToWorkCopy(names, Numbers::parseDecimal(typed).value_or(0.0)))
            m_quantityEdit->clear();
        return;
    }
    // Every selected product gets the same quantity, meal code and base code.
    for (const QString &name : names)
        appendApproved(DayProductRow{name, quantity, meal, m_baseCode});
    m_quantityEdit->clear();
}

bool ProductPickerDialog::perPersonChecked() const
{
    // A disabled box counts as unticked whatever its state.
    return m_perPersonBox->isEnabled() && m_perPersonBox->isChecked();
}

QString ProductPickerDialog::rowQuantity(const QString &typed, const MealControls &controls) const
{
    // The people come from the request and the meal choice, and are checked to be above zero
    // before a row is built.
    return perPersonChecked() ? ProductChoice::perPersonQuantity(typed, ProductChoice::perPersonPeople(m_request, controls))
                              : typed;
}

bool ProductPickerDialog::addToWorkCopy(const QStringList &names, double quantity)
{
    try {
        // Names are added one by one; a failure stops the rest, the ones already added stay, and
        // false keeps the typed quantity.
        for (const QString &name : names)
            DishStorage(m_database).addToWorkCopy(name, quantity, m_baseCode);
    } catch (const DbError &error) {
        showDbError(error.fullText());
        return false;
    }
    return true;
}

void ProductPickerDialog::appendApproved(const DayProductRow &row)
{
    // m_chosenRows grows in step with the filled grid rows.
    m_chosenRows << row;
    const int last = m_approvedGrid->rowCount() - 1;
    const QStringList texts{row.name, row.quantity, row.meal, row.source};
    for (int column = 0; column < texts.size(); ++column)
        m_approvedGrid->setItem(last, column, readOnlyCell(texts[column]));
    m_approvedGrid->setRowCount(last + 2);
}

void ProductPickerDialog::clearApproved()
{
    m_approvedGrid->clearContents();
    m_approvedGrid->setRowCount(1);
}

QString ProductPickerDialog::currentProductName() const
{
    const QTableWidgetItem *item = m_productsGrid->currentItem();
    // The name is always read from column 0 of the current row.
    return item ? m_productsGrid->item(item->row(), 0)->text() : QString();
}

void ProductPickerDialog::onPreviewClicked()
{
    const QString name = currentProductName();
    if (name.isEmpty() || m_base == ProductBase::Dishes || !m_componentViewer)
        return;
    // The viewer always shows the market table of the own or institute catalogue; dishes were
    // turned away above.
    const ProductCatalogue catalogue = m_base == ProductBase::Own ? ProductCatalogue::Own : ProductCatalogue::Institute;
    m_componentViewer->showFor(ComponentDetailSubject::product(productTable(catalogue, WeightKind::Market), name));
}
