/*
 * Lists the groups of one norm set in a four-column grid and opens the norm editor on a new group
 * or on the current row's group. showForMode stores the set's mode, reloads at once if the dialog
 * is already open, and opens it modally. Any other showing reloads through showEvent. loadContents
 * takes the title and level tables from the set, then refreshList reads the rows and keeps each
 * group's IDENT in its row's first cell, where currentIdent finds it. openEditor hands the editor
 * a request and links its normSaved signal to refreshList, so a saved group appears in the list.
 */
#include "norms/NormCatalogueDialog.h"

#include "widgets/MessageBox.h"
#include "db/SqlQuery.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"
#include "norms/NormSets.h"
#include "norms/NormStorage.h"
#include "norms/NormEditorDialog.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The role that holds a group's IDENT in a row's first cell. It is kept apart from the display
// role so the shown text stays unchanged.
constexpr int kIdentRole = Qt::UserRole + 1;
}

NormCatalogueDialog::NormCatalogueDialog(Database &database, QWidget *parent)
    : QDialog(parent),
      m_database(database),
      m_levelTables{QString(), QString(), QString(), QString()}
{
    setObjectName(QStringLiteral("Normy"));
    setWindowTitle(QStringLiteral("Normy"));
    resize(571, 478);

    // The model starts with no rows and four columns, one per header label; refreshList fills it.
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Grupa"), QStringLiteral("Wiek"), QStringLiteral("Waga"), QStringLiteral("Aktywność")});

    m_normsGrid = new QTableView(this);
    m_normsGrid->setObjectName(QStringLiteral("SelectPlaceGrid"));
    m_normsGrid->setModel(m_model);
    // The user selects one whole row and cannot edit it in place; currentIdent reads only column 0
    // of that row.
    m_normsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_normsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_normsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_normsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_normsGrid->setColumnWidth(0, 140);
    m_normsGrid->setColumnWidth(1, 77);
    m_normsGrid->setColumnWidth(3, 97);

    m_addButton = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Dopisz"), this);
    m_addButton->setObjectName(QStringLiteral("DodajBut"));
    m_showButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Pokaż"), this);
    m_showButton->setObjectName(QStringLiteral("PoprawBut"));
    m_closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    for (QPushButton *button : {m_addButton, m_showButton, m_closeButton}) {
        button->setMinimumSize(113, 41);
        // Without autoDefault, a button that has focus does not also take Enter as the dialog's
        // default button.
        button->setAutoDefault(false);
    }

    auto *buttons = new QVBoxLayout;
    buttons->addSpacing(88);
    buttons->addWidget(m_addButton);
    buttons->addSpacing(31);
    buttons->addWidget(m_showButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_normsGrid, 1);
    layout->addLayout(buttons);

    setTabOrder(m_normsGrid, m_addButton);
    setTabOrder(m_addButton, m_showButton);
    setTabOrder(m_showButton, m_closeButton);

    connect(m_addButton, &QPushButton::clicked, this, &NormCatalogueDialog::onAddClicked);
    connect(m_showButton, &QPushButton::clicked, this, &NormCatalogueDialog::onEditClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &NormCatalogueDialog::onCancelClicked);
}

void NormCatalogueDialog::setNormEditor(NormEditorDialog *editor)
{
    m_normEditor = editor;
}

void NormCatalogueDialog::showForMode(int mode)
{
    setNormTableMode(mode);
    // A dialog that is already open gets no new show event, so the list is read here instead.
    if (isVisible())
        loadContents();
    ModalRunner::open(*this);
}

void NormCatalogueDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, so only a showing by the program
    // reloads the list and moves the cursor back to the first row.
    if (!event->spontaneous())
        loadContents();
}

void NormCatalogueDialog::loadContents()
{
    // The slots are cleared first, so a mode without a set leaves all four empty instead of
    // keeping the previous set's tables.
    m_levelTables = QStringList{QString(), QString(), QString(), QString()};
    const NormSet *set = NormSets::forMode(m_normTableMode);
    if (set) {
        // Without a set, the title from the earlier showing stays.
        setWindowTitle(set->catalogueCaption);
        m_levelTables[0] = set->table(NormLevel::Z);
        m_levelTables[1] = set->table(NormLevel::B);
        // Slot 2 stays empty; only Z, B and A are filled.
        m_levelTables[3] = set->table(NormLevel::A);
    }
    refreshList();
}

void NormCatalogueDialog::refreshList()
{
    // The grid is emptied first, so an unknown mode or a failed read leaves it empty instead of
    // showing the previous set's groups.
    m_model->removeRows(0, m_model->rowCount());
    const NormSet *set = NormSets::forMode(m_normTableMode);
    if (!set)
        return;
    QList<NormListRow> rows;
    try {
        // This call sits inside the same try as the read, so a DbError from either is reported the
        // same way and leaves the grid empty.
        RowVersions::seeNewestUnlessWritten(m_database);
        rows = NormStorage(m_database).list(*set);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    for (const NormListRow &row : rows) {
        QList<QStandardItem *> items{new QStandardItem(row.rodzaj), new QStandardItem(row.wiek),
                                     new QStandardItem(row.waga), new QStandardItem(row.akt)};
        // Only the first cell carries the IDENT; currentIdent reads it from column 0 whatever cell
        // is current.
        items.first()->setData(row.ident, kIdentRole);
        m_model->appendRow(items);
    }
    // The cursor goes to the first row so "Pokaż" works at once. With an empty list there is no
    // current index, and currentIdent returns none.
    if (m_model->rowCount() > 0)
        m_normsGrid->setCurrentIndex(m_model->index(0, 0));
}

int NormCatalogueDialog::rowCount() const
{
    return m_model->rowCount();
}

std::optional<int> NormCatalogueDialog::currentIdent() const
{
    const QModelIndex current = m_normsGrid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_model->item(current.row(), 0)->data(kIdentRole).toInt();
}

void NormCatalogueDialog::onAddClicked()
{
    // The mode is kept so that editMode() reports what the editor was last opened for.
    m_editMode = NormEditorRequest::kAdd;
    openEditor(std::nullopt);
}

void NormCatalogueDialog::onEditClicked()
{
    // With no row there is no group to show, and an editor of nothing could only save
    // into a group that does not exist.
    const std::optional<int> ident = currentIdent();
    if (!ident)
        return;
    m_editMode = NormEditorRequest::kChange;
    openEditor(ident);
}

void NormCatalogueDialog::openEditor(std::optional<int> ident)
{
    // A QPointer becomes null when the editor it points to is destroyed. Then, as when no editor
    // was set, both buttons do nothing.
    if (!m_normEditor)
        return;
    // The level boxes follow the set at every opening, so an earlier look at a set of
    // sick people cannot hide them while a norm for healthy people is entered.
    if (const NormSet *set = NormSets::forMode(m_normTableMode))
        m_normEditor->setAdequateBoxesVisible(set->showsAdequateLevel);
    // The editor is created after the catalogue; its saves refresh this list.
    connect(m_normEditor, &NormEditorDialog::normSaved, this, &NormCatalogueDialog::refreshList, Qt::UniqueConnection);
    // The editor reads this request when it shows, so the request must be set before showModal.
    m_normEditor->setRequest(NormEditorRequest{m_normTableMode, m_editMode, ident});
    // Control returns without waiting for the editor to close.
    m_normEditor->showModal();
}

void NormCatalogueDialog::onCancelClicked()
{
    reject();
}
