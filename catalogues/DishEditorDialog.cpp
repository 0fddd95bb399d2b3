#include "catalogues/DishEditorDialog.h"

#include "widgets/MessageBox.h"
#include "db/Numbers.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "catalogues/IngredientPickerDialog.h"
#include "widgets/ModalRunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<DishEditorDialog> dishEditorDialog;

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

DishEditorDialog::DishEditorDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddPotrawy"));
    setWindowTitle(QStringLiteral("Dopisywanie potrawy"));
    resize(560, 460);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(10);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(67);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Kod"), this), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Nazwa"), this), 1, 0);
    fields->addWidget(Edit2, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Waga porcji"), this), 2, 0);
    fields->addWidget(Edit3, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("g"), this), 2, 2);
    fields->setColumnStretch(2, 1);

    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Produkt"), QStringLiteral("Ilość"), QStringLiteral("Baza")});
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setColumnWidth(ProductColumn, 270);
    DBGrid1->setColumnWidth(PerPortionColumn, 80);
    DBGrid1->setColumnWidth(BaseColumn, 50);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    DodajBut = new QPushButton(QStringLiteral("Dopisz"), this);
    DodajBut->setObjectName(QStringLiteral("DodajBut"));
    UsunBut = new QPushButton(QStringLiteral("Usuń"), this);
    UsunBut->setObjectName(QStringLiteral("UsunBut"));
    ZapiszBut = new QPushButton(QStringLiteral("Zapisz"), this);
    ZapiszBut->setObjectName(QStringLiteral("ZapiszBut"));
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {DodajBut, UsunBut, ZapiszBut, AnulujBut}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->insertStretch(2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(DodajBut, &QPushButton::clicked, this, [this] { onAddClicked(); });
    connect(UsunBut, &QPushButton::clicked, this, [this] { onDeleteClicked(); });
    connect(ZapiszBut, &QPushButton::clicked, this, [this] { onSaveClicked(); });
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool DishEditorDialog::loadContents(DishEditMode mode, const Dish &dish)
{
    Mode = mode;
    DishId = mode == DishEditMode::Add ? 0 : dish.id;
    PreviousName = mode == DishEditMode::Change ? dish.name.trimmed() : QString();
    m_ingredients.clear();
    showIngredients();
    try {
        DishStorage(*DB).clearWorkCopy();
        if (mode != DishEditMode::Add)
            DishStorage(*DB).copyIngredientsToWorkCopy(dish.name.trimmed());
        m_ingredients = DishStorage(*DB).workCopy();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
    if (mode == DishEditMode::Add) {
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
    } else {
        Edit1->setText(dish.code.trimmed());
        Edit2->setText(dish.name.trimmed());
        Edit3->setText(Numbers::formatShortest(dish.portionWeight));
    }
    showIngredients();
    Edit1->setFocus();
    return true;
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
        m_ingredients = DishStorage(*DB).workCopy();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    showIngredients();
}

void DishEditorDialog::showIngredients()
{
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(m_ingredients.size()));
    for (int row = 0; row < m_ingredients.size(); ++row) {
        const DishIngredient &ingredient = m_ingredients.at(row);
        DBGrid1->setItem(row, ProductColumn, new QTableWidgetItem(ingredient.product));
        DBGrid1->setItem(row, PerPortionColumn, new QTableWidgetItem(Numbers::formatShortest(ingredient.perPortion)));
        DBGrid1->setItem(row, BaseColumn, new QTableWidgetItem(ingredient.base));
    }
    if (!m_ingredients.isEmpty())
        DBGrid1->setCurrentCell(0, ProductColumn);
}

void DishEditorDialog::onAddClicked()
{
    if (ingredientPickerDialog)
        ingredientPickerDialog->showPicker();
    // However the picker was closed, the grid shows the work copy again.
    reloadWorkCopy();
}

void DishEditorDialog::onDeleteClicked()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= m_ingredients.size())
        return;
    try {
        DishStorage(*DB).removeFromWorkCopy(m_ingredients.at(row).product);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    reloadWorkCopy();
}

void DishEditorDialog::onSaveClicked()
{
    const QString weightText = Edit3->text();
    if (weightText.trimmed().isEmpty()) {
        refuse(QStringLiteral("Musisz wpisać wagę porcji potrawy."), this);
        return;
    }
    if (!Numbers::parseDecimal(weightText)) {
        refuse(QStringLiteral("„%1” nie jest liczbą.").arg(weightText), this);
        return;
    }
    if (!Numbers::parseAmount(weightText)) {
        refuse(Numbers::amountOutOfRange(weightText), this);
        return;
    }
    const std::optional<double> weight = usablePortionWeight(weightText);
    if (!weight) {
        refuse(QStringLiteral("Musisz wpisać wagę porcji potrawy."), this);
        return;
    }

    const Dish dish{Mode == DishEditMode::Change ? DishId : 0, Edit1->text(), Edit2->text(), *weight};
    const int otherThan = Mode == DishEditMode::Change ? DishId : 0;
    bool stored = false;
    try {
        if (DishStorage(*DB).codeTaken(dish.code, otherThan)) {
            refuse(QStringLiteral("Taki kod produktu już istnieje, musisz zmienić."), this);
            return;
        }
        if (DishStorage(*DB).nameTaken(dish.name, otherThan)) {
            refuse(QStringLiteral("Taka nazwa produktu już istnieje, musisz zmienić."), this);
            return;
        }
        const QList<DishIngredient> rows = DishStorage(*DB).workCopy();
        TransactionGuard guard(*DB);
        DishStorage(*DB).writeDish(Mode, dish, PreviousName, rows);
        stored = Msg::commit(guard, this);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }

    if (!stored) {
        // The rollback took the work copy with it; put back what the user sees.
        try {
            DishStorage(*DB).replaceWorkCopy(m_ingredients);
        } catch (const DbError &e) {
            Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        }
        return;
    }
    accept();
}
