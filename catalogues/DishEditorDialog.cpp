#include "catalogues/DishEditorDialog.h"

#include "db/CatalogueCodes.h"
#include "catalogues/CatalogueRenames.h"
#include "widgets/CatalogueSaveDialog.h"
#include "widgets/MessageBox.h"
#include "db/Numbers.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"
#include "widgets/UnsavedChanges.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { ProductColumn, PerPortionColumn, BaseColumn };

// The portion weight when it can serve as the divisor of the per-100 g rule.
std::optional<double> usablePortionWeight(const QString &typed)
{
    const std::optional<double> weight = Numbers::parseDecimal(typed);
    if (!weight || float(*weight * 0.01) == 0.0f)
        return std::nullopt;
    return weight;
}

void refuse(const QString &text, QWidget *parent)
{
    Msg::warning(QStringLiteral("Błąd"), text, parent);
}

} // namespace

DishEditorDialog::DishEditorDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("AddPotrawy"));
    setWindowTitle(QStringLiteral("Dopisywanie potrawy"));
    resize(560, 460);

    m_codeEdit = new QLineEdit(this);
    m_codeEdit->setObjectName(QStringLiteral("Edit1"));
    m_codeEdit->setMaxLength(10);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Edit2"));
    m_nameEdit->setMaxLength(67);
    m_portionWeightEdit = new QLineEdit(this);
    m_portionWeightEdit->setObjectName(QStringLiteral("Edit3"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Kod"), this), 0, 0);
    fields->addWidget(m_codeEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Nazwa"), this), 1, 0);
    fields->addWidget(m_nameEdit, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Waga porcji"), this), 2, 0);
    fields->addWidget(m_portionWeightEdit, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("g"), this), 2, 2);
    fields->setColumnStretch(2, 1);

    m_ingredientsGrid = new QTableWidget(0, 3, this);
    m_ingredientsGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_ingredientsGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Produkt"), QStringLiteral("Ilość"), QStringLiteral("Baza")});
    m_ingredientsGrid->verticalHeader()->hide();
    m_ingredientsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ingredientsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ingredientsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ingredientsGrid->setColumnWidth(ProductColumn, 270);
    m_ingredientsGrid->setColumnWidth(PerPortionColumn, 80);
    m_ingredientsGrid->setColumnWidth(BaseColumn, 50);
    m_ingredientsGrid->horizontalHeader()->setStretchLastSection(true);

    m_addButton = new QPushButton(QStringLiteral("Dopisz"), this);
    m_addButton->setObjectName(QStringLiteral("DodajBut"));
    m_deleteButton = new QPushButton(QStringLiteral("Usuń"), this);
    m_deleteButton->setObjectName(QStringLiteral("UsunBut"));
    m_saveButton = new QPushButton(QStringLiteral("Zapisz"), this);
    m_saveButton->setObjectName(QStringLiteral("ZapiszBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_addButton, m_deleteButton, m_saveButton, m_closeButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->insertStretch(2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_ingredientsGrid, 1);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, [this] { onAddClicked(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { onDeleteClicked(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { onSaveClicked(); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool DishEditorDialog::loadContents(DishEditMode mode, const Dish &listed)
{
    m_mode = mode;
    m_dishId = mode == DishEditMode::Add ? 0 : listed.id;
    m_ingredients.clear();
    showIngredients();
    Dish dish = listed;
    try {
        // The picker reads in the transaction that holds the work copy: it lists what was
        // committed when the editor opened.
        RowVersions::seeNewestUnlessWritten(m_database);
        m_onlyWorkCopyWritten = !m_database.wroteInTransaction();
        // The dish as stored now, with the version its save compares: the list may show it
        // as it was before another workstation changed it.
        if (mode != DishEditMode::Add)
            if (const std::optional<Dish> stored = DishStorage(m_database).stored(listed.id))
                dish = *stored;
        DishStorage(m_database).clearWorkCopy();
        if (mode != DishEditMode::Add)
            DishStorage(m_database).copyIngredientsToWorkCopy(dish.name);
        m_ingredients = DishStorage(m_database).workCopy();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
    // The ingredients name their dish as it is stored, blanks and all (older data may hold a
    // name typed with a blank in front); the fields show it trimmed.
    m_previousName = mode == DishEditMode::Change ? dish.name : QString();
    m_held = mode == DishEditMode::Change ? dish.held : HeldVersion{};
    if (mode == DishEditMode::Add) {
        m_codeEdit->clear();
        m_nameEdit->clear();
        m_portionWeightEdit->clear();
    } else {
        m_codeEdit->setText(dish.code.trimmed());
        m_nameEdit->setText(dish.name.trimmed());
        m_portionWeightEdit->setText(Numbers::formatShortest(dish.portionWeight));
    }
    showIngredients();
    m_unchangedFields = shownFields();
    m_unchangedIngredients = m_ingredients;
    m_codeEdit->setFocus();
    return true;
}

QStringList DishEditorDialog::shownFields() const
{
    return {m_codeEdit->text(), m_nameEdit->text(), m_portionWeightEdit->text()};
}

bool DishEditorDialog::isModified() const
{
    return shownFields() != m_unchangedFields || m_ingredients != m_unchangedIngredients;
}

void DishEditorDialog::reject()
{
    bool saved = false;
    if (!UnsavedChanges::mayDiscard(QStringLiteral("Potrawa"), isModified(), [this, &saved] { return saved = saveDish(); },
                                    this))
        return;
    // A dish stored on "Tak" is reported as "Zapisz" reports it, so the list shows it.
    if (saved) {
        accept();
        return;
    }
    // The work copy goes with the entries, so that the lists opened next can end the
    // transaction and see what other workstations have committed. Writes not the editor's are
    // left as they are.
    if (m_onlyWorkCopyWritten)
        m_database.rollback();
    QDialog::reject();
}

bool DishEditorDialog::editDish(DishEditMode mode, const Dish &dish)
{
    if (!loadContents(mode, dish))
        return false;
    return ModalRunner::run(*this) == QDialog::Accepted;
}

void DishEditorDialog::reloadWorkCopy()
{
    try {
        m_ingredients = DishStorage(m_database).workCopy();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    showIngredients();
}

void DishEditorDialog::showIngredients()
{
    m_ingredientsGrid->setRowCount(0);
    m_ingredientsGrid->setRowCount(int(m_ingredients.size()));
    for (int row = 0; row < m_ingredients.size(); ++row) {
        const DishIngredient &ingredient = m_ingredients.at(row);
        m_ingredientsGrid->setItem(row, ProductColumn, new QTableWidgetItem(ingredient.product));
        m_ingredientsGrid->setItem(row, PerPortionColumn, new QTableWidgetItem(Numbers::formatShortest(ingredient.perPortion)));
        m_ingredientsGrid->setItem(row, BaseColumn, new QTableWidgetItem(ingredient.base));
    }
    if (!m_ingredients.isEmpty())
        m_ingredientsGrid->setCurrentCell(0, ProductColumn);
}

void DishEditorDialog::onAddClicked()
{
    if (m_ingredientPicker)
        m_ingredientPicker->showPicker();
    // However the picker was closed, the grid shows the work copy again.
    reloadWorkCopy();
}

void DishEditorDialog::onDeleteClicked()
{
    const int row = m_ingredientsGrid->currentRow();
    if (row < 0 || row >= m_ingredients.size())
        return;
    try {
        const DishIngredient &picked = m_ingredients.at(row);
        DishStorage(m_database).removeFromWorkCopy(picked.product, picked.base);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    reloadWorkCopy();
}

void DishEditorDialog::onSaveClicked()
{
    if (saveDish())
        accept();
}

QString DishEditorDialog::nameToStore() const
{
    const QString typed = m_nameEdit->text().trimmed();
    // A name left as shown stays as stored, so that its ingredients and the menus that name
    // the dish keep finding it; a name the user typed is stored as shown.
    if (m_mode == DishEditMode::Change && typed == m_previousName.trimmed())
        return m_previousName;
    return typed;
}

bool DishEditorDialog::saveDish()
{
    const QString weightText = m_portionWeightEdit->text();
    if (weightText.trimmed().isEmpty()) {
        refuse(QStringLiteral("Musisz wpisać wagę porcji potrawy."), this);
        return false;
    }
    if (!Numbers::parseDecimal(weightText)) {
        refuse(QStringLiteral("„%1” nie jest liczbą.").arg(weightText), this);
        return false;
    }
    if (!Numbers::parseAmount(weightText)) {
        refuse(Numbers::amountOutOfRange(weightText), this);
        return false;
    }
    const std::optional<double> weight = usablePortionWeight(weightText);
    if (!weight) {
        refuse(QStringLiteral("Musisz wpisać wagę porcji potrawy."), this);
        return false;
    }

    Dish dish{m_mode == DishEditMode::Change ? m_dishId : 0, m_codeEdit->text(), nameToStore(), *weight, m_held};
    const int otherThan = m_mode == DishEditMode::Change ? m_dishId : 0;
    bool saved = false;
    QString storedName; // as the save found it: the name its rename was carried from
    try {
        if (DishStorage(m_database).codeTaken(dish.code, otherThan)) {
            refuse(QStringLiteral("Taki kod produktu już istnieje, musisz zmienić."), this);
            return false;
        }
        if (DishStorage(m_database).nameTaken(dish.name, otherThan)) {
            refuse(QStringLiteral("Taka nazwa produktu już istnieje, musisz zmienić."), this);
            return false;
        }
        const QList<DishIngredient> rows = DishStorage(m_database).workCopy();
        // Another workstation may have stored the code or the name since the checks above,
        // changed the dish since the editor opened it, imported the dishes over it, or
        // renamed an ingredient.
        saved = CatalogueSaveDialog::save(
            [&](CatalogueSaveTry &tried) {
                const CatalogueSaveResult done = DishStorage(m_database).save(m_mode, dish, rows, tried);
                storedName = tried.storedName;
                return done;
            },
            &DishStorage::changedQuestion,
            {DishStorage::deletedMessage(), QStringLiteral("Taki kod produktu już istnieje, musisz zmienić."),
             QStringLiteral("Taka nazwa produktu już istnieje, musisz zmienić.")},
            m_database, this);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }

    if (!saved) {
        // The rollback took the work copy with it; put back what the user sees.
        try {
            DishStorage(m_database).replaceWorkCopy(m_ingredients);
        } catch (const DbError &e) {
            Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        }
        return false;
    }
    // The rename the save carried: from the name stored when it wrote, which another
    // workstation may have changed since the editor opened the dish.
    if (m_mode == DishEditMode::Change && m_renames)
        m_renames->tell(CatalogueCodes::kDish, storedName, dish.name);
    m_unchangedFields = shownFields();
    m_unchangedIngredients = m_ingredients;
    return true;
}
