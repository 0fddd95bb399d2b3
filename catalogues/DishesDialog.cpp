#include "catalogues/DishesDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "catalogues/DishEditorDialog.h"
#include "widgets/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<DishesDialog> dishesDialog;

DishesDialog::DishesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Potrawy"));
    setWindowTitle(QStringLiteral("Potrawy"));
    resize(560, 460);

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Nazwa potrawy")});
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setColumnWidth(0, 90);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    DodajBut = new QPushButton(QStringLiteral("Dopisz"), this);
    DodajBut->setObjectName(QStringLiteral("DodajBut"));
    PoprawBut = new QPushButton(QStringLiteral("Popraw"), this);
    PoprawBut->setObjectName(QStringLiteral("PoprawBut"));
    PowielBut = new QPushButton(QStringLiteral("Powiel"), this);
    PowielBut->setObjectName(QStringLiteral("PowielBut"));
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {DodajBut, PoprawBut, PowielBut, AnulujBut}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->insertStretch(3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(DodajBut, &QPushButton::clicked, this, [this] { openEditor(DishEditMode::Add); });
    connect(PoprawBut, &QPushButton::clicked, this, [this] { openEditor(DishEditMode::Change); });
    connect(PowielBut, &QPushButton::clicked, this, [this] { openEditor(DishEditMode::Duplicate); });
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
}

void DishesDialog::showList()
{
    loadContents();
    ModalRunner::run(*this);
}

void DishesDialog::loadContents()
{
    m_dishes.clear();
    try {
        m_dishes = DishStorage(*DB).dishesByCode();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(m_dishes.size()));
    for (int row = 0; row < m_dishes.size(); ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(m_dishes.at(row).code));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(m_dishes.at(row).name));
    }
    if (!m_dishes.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
    // There is nothing to change or copy in an empty list.
    PoprawBut->setEnabled(!m_dishes.isEmpty());
    PowielBut->setEnabled(!m_dishes.isEmpty());
}

std::optional<Dish> DishesDialog::currentDish() const
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= m_dishes.size())
        return std::nullopt;
    return m_dishes.at(row);
}

void DishesDialog::openEditor(DishEditMode mode)
{
    Dish dish;
    if (mode != DishEditMode::Add) {
        const std::optional<Dish> current = currentDish();
        if (!current)
            return;
        dish = *current;
    }
    if (dishEditorDialog && dishEditorDialog->editDish(mode, dish))
        loadContents();
}
