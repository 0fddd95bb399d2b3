/*
 * Shows every dish in a two-column grid filled from DishStorage, and keeps the loaded dishes in
 * m_dishes so that a grid row index picks its Dish. The three edit buttons pass the current dish,
 * or a blank one for Add, to the editor set by setDishEditor. The list is reloaded when editDish
 * returns true.
 */
#include "catalogues/DishesDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "catalogues/DishEditorDialog.h"
#include "widgets/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DishesDialog::DishesDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("Potrawy"));
    setWindowTitle(QStringLiteral("Potrawy"));
    resize(560, 460);

    m_dishesGrid = new QTableWidget(0, 2, this);
    m_dishesGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_dishesGrid->setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Nazwa potrawy")});
    m_dishesGrid->verticalHeader()->hide();
    m_dishesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dishesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dishesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dishesGrid->setColumnWidth(0, 90);
    m_dishesGrid->horizontalHeader()->setStretchLastSection(true);

    m_addButton = new QPushButton(QStringLiteral("Dopisz"), this);
    m_addButton->setObjectName(QStringLiteral("DodajBut"));
    m_changeButton = new QPushButton(QStringLiteral("Popraw"), this);
    m_changeButton->setObjectName(QStringLiteral("PoprawBut"));
    m_duplicateButton = new QPushButton(QStringLiteral("Powiel"), this);
    m_duplicateButton->setObjectName(QStringLiteral("PowielBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    auto *buttons = new QHBoxLayout;
    // With auto-default off, none of the buttons becomes the dialog's default button when it takes
    // focus.
    for (QPushButton *button : {m_addButton, m_changeButton, m_duplicateButton, m_closeButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Index 3 falls before the close button, which pushes it away from the three edit buttons.
    buttons->insertStretch(3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_dishesGrid, 1);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, [this] { openEditor(DishEditMode::Add); });
    connect(m_changeButton, &QPushButton::clicked, this, [this] { openEditor(DishEditMode::Change); });
    connect(m_duplicateButton, &QPushButton::clicked, this, [this] { openEditor(DishEditMode::Duplicate); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DishesDialog::setDishEditor(DishEditorDialog *editor)
{
    m_dishEditor = editor;
}

void DishesDialog::showList()
{
    loadContents();
    ModalRunner::run(*this);
}

void DishesDialog::loadContents()
{
    // Cleared before the read, so a failed read leaves an empty list, and Change and Duplicate are
    // disabled below.
    m_dishes.clear();
    try {
        RowVersions::seeNewestUnlessWritten(m_database);
        m_dishes = DishStorage(m_database).dishesByCode();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    // Dropping to 0 rows first discards the previous items before the grid is resized.
    m_dishesGrid->setRowCount(0);
    m_dishesGrid->setRowCount(int(m_dishes.size()));
    for (int row = 0; row < m_dishes.size(); ++row) {
        m_dishesGrid->setItem(row, 0, new QTableWidgetItem(m_dishes.at(row).code));
        m_dishesGrid->setItem(row, 1, new QTableWidgetItem(m_dishes.at(row).name));
    }
    if (!m_dishes.isEmpty())
        m_dishesGrid->setCurrentCell(0, 0);
    // There is nothing to change or copy in an empty list.
    m_changeButton->setEnabled(!m_dishes.isEmpty());
    m_duplicateButton->setEnabled(!m_dishes.isEmpty());
}

std::optional<Dish> DishesDialog::currentDish() const
{
    const int row = m_dishesGrid->currentRow();
    // Grid rows mirror m_dishes by index; the check also covers the case of no current row (-1).
    if (row < 0 || row >= m_dishes.size())
        return std::nullopt;
    return m_dishes.at(row);
}

void DishesDialog::openEditor(DishEditMode mode)
{
    Dish dish;
    // Add starts from a default Dish: id 0 and an empty held version.
    if (mode != DishEditMode::Add) {
        const std::optional<Dish> current = currentDish();
        if (!current)
            return;
        dish = *current;
    }
    // A null or deleted editor leaves the click without effect. The list reloads only when
    // editDish returns true, and the cursor goes back to the first row.
    if (m_dishEditor && m_dishEditor->editDish(mode, dish))
        loadContents();
}
