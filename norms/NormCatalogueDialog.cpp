#include "norms/NormCatalogueDialog.h"

#include "widgets/MessageBox.h"
#include "db/SqlQuery.h"
#include "db/Database.h"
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

QPointer<NormCatalogueDialog> normCatalogueDialog;

namespace {
constexpr int kIdentRole = Qt::UserRole + 1;
}

NormCatalogueDialog::NormCatalogueDialog(QWidget *parent)
    : QDialog(parent),
      LevelTables{QString(), QString(), QString(), QString()}
{
    setObjectName(QStringLiteral("Normy"));
    setWindowTitle(QStringLiteral("Normy"));
    resize(571, 478);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Grupa"), QStringLiteral("Wiek"), QStringLiteral("Waga"), QStringLiteral("Aktywność")});

    SelectPlaceGrid = new QTableView(this);
    SelectPlaceGrid->setObjectName(QStringLiteral("SelectPlaceGrid"));
    SelectPlaceGrid->setModel(m_model);
    SelectPlaceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SelectPlaceGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SelectPlaceGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SelectPlaceGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SelectPlaceGrid->setColumnWidth(0, 140);
    SelectPlaceGrid->setColumnWidth(1, 77);
    SelectPlaceGrid->setColumnWidth(3, 97);

    DodajBut = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Dopisz"), this);
    DodajBut->setObjectName(QStringLiteral("DodajBut"));
    PoprawBut = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Pokaż"), this);
    PoprawBut->setObjectName(QStringLiteral("PoprawBut"));
    AnulujBut = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    for (QPushButton *button : {DodajBut, PoprawBut, AnulujBut}) {
        button->setMinimumSize(113, 41);
        button->setAutoDefault(false);
    }

    auto *buttons = new QVBoxLayout;
    buttons->addSpacing(88);
    buttons->addWidget(DodajBut);
    buttons->addSpacing(31);
    buttons->addWidget(PoprawBut);
    buttons->addStretch(1);
    buttons->addWidget(AnulujBut);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(SelectPlaceGrid, 1);
    layout->addLayout(buttons);

    setTabOrder(SelectPlaceGrid, DodajBut);
    setTabOrder(DodajBut, PoprawBut);
    setTabOrder(PoprawBut, AnulujBut);

    connect(DodajBut, &QPushButton::clicked, this, &NormCatalogueDialog::onAddClicked);
    connect(PoprawBut, &QPushButton::clicked, this, &NormCatalogueDialog::onEditClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &NormCatalogueDialog::onCancelClicked);
}

void NormCatalogueDialog::showForMode(int mode)
{
    setNormTableMode(mode);
    if (isVisible())
        loadContents();
    ModalRunner::open(*this);
}

void NormCatalogueDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void NormCatalogueDialog::loadContents()
{
    LevelTables = QStringList{QString(), QString(), QString(), QString()};
    const NormSet *set = NormSets::forMode(m_normTableMode);
    if (set) {
        setWindowTitle(set->catalogueCaption);
        LevelTables[0] = set->table(NormLevel::Z);
        LevelTables[1] = set->table(NormLevel::B);
        LevelTables[3] = set->table(NormLevel::A);
    }
    refreshList();
}

void NormCatalogueDialog::refreshList()
{
    m_model->removeRows(0, m_model->rowCount());
    const NormSet *set = NormSets::forMode(m_normTableMode);
    if (!set || !DB)
        return;
    QList<NormListRow> rows;
    try {
        rows = NormStorage(*DB).list(*set);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    for (const NormListRow &row : rows) {
        QList<QStandardItem *> items{new QStandardItem(row.rodzaj), new QStandardItem(row.wiek),
                                     new QStandardItem(row.waga), new QStandardItem(row.akt)};
        items.first()->setData(row.ident, kIdentRole);
        m_model->appendRow(items);
    }
    if (m_model->rowCount() > 0)
        SelectPlaceGrid->setCurrentIndex(m_model->index(0, 0));
}

int NormCatalogueDialog::rowCount() const
{
    return m_model->rowCount();
}

std::optional<int> NormCatalogueDialog::currentIdent() const
{
    const QModelIndex current = SelectPlaceGrid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_model->item(current.row(), 0)->data(kIdentRole).toInt();
}

void NormCatalogueDialog::onAddClicked()
{
    EditMode = 0;
    openEditor(std::nullopt);
}

void NormCatalogueDialog::onEditClicked()
{
    // With no row there is no group to show, and an editor of nothing could only save
    // into a group that does not exist.
    const std::optional<int> ident = currentIdent();
    if (!ident)
        return;
    EditMode = 1;
    openEditor(ident);
}

void NormCatalogueDialog::openEditor(std::optional<int> ident)
{
    if (!normEditorDialog)
        return;
    // The level boxes follow the set at every opening, so an earlier look at a set of
    // sick people cannot hide them while a norm for healthy people is entered.
    if (const NormSet *set = NormSets::forMode(m_normTableMode))
        normEditorDialog->setAdequateBoxesVisible(set->showsAdequateLevel);
    // The editor is created after the catalogue; its saves refresh this list.
    connect(normEditorDialog, &NormEditorDialog::normSaved, this, &NormCatalogueDialog::refreshList, Qt::UniqueConnection);
    normEditorDialog->setRequest(NormEditorRequest{m_normTableMode, EditMode, ident});
    normEditorDialog->showModal();
}

void NormCatalogueDialog::onCancelClicked()
{
    reject();
}
