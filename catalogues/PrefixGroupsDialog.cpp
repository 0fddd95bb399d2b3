#include "catalogues/PrefixGroupsDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "widgets/ModalRunner.h"
#include "catalogues/PrefixGroupEditDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

PrefixGroupsDialog *prefixGroupsDialog = nullptr;

PrefixGroupsDialog::PrefixGroupsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefixF"));
    setWindowTitle(QStringLiteral("Prefiks"));
    resize(360, 400);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Prefiks"), QStringLiteral("Nazwa grupy")});
    DBGrid1->setColumnWidth(0, 101);
    DBGrid1->setColumnWidth(1, 198);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    DodajBut = new QPushButton(QStringLiteral("Dopisz"), this);
    DodajBut->setObjectName(QStringLiteral("DodajBut"));
    PoprawBut = new QPushButton(QStringLiteral("Popraw"), this);
    PoprawBut->setObjectName(QStringLiteral("PoprawBut"));
    UsunBut = new QPushButton(QStringLiteral("Usuń"), this);
    UsunBut->setObjectName(QStringLiteral("UsunBut"));
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    for (QPushButton *button : {DodajBut, PoprawBut, UsunBut, AnulujBut}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(DodajBut, &QPushButton::clicked, this, &PrefixGroupsDialog::onAddClicked);
    connect(PoprawBut, &QPushButton::clicked, this, &PrefixGroupsDialog::onEditClicked);
    connect(UsunBut, &QPushButton::clicked, this, &PrefixGroupsDialog::onDeleteClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &PrefixGroupsDialog::onCancelClicked);
}

std::optional<PrefixTable> PrefixGroupsDialog::table() const
{
    if (KindsTable == QLatin1String("KindsW"))
        return PrefixTable::OwnProducts;
    if (KindsTable == QLatin1String("KindsPot"))
        return PrefixTable::Dishes;
    return std::nullopt;
}

PrefixGroupEditDialog *PrefixGroupsDialog::groupDialog() const
{
    return m_dialog ? m_dialog : prefixGroupEditDialog;
}

void PrefixGroupsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void PrefixGroupsDialog::loadContents()
{
    if (Mode == 1)
        KindsTable = QStringLiteral("KindsW");
    else if (Mode == 2)
        KindsTable = QStringLiteral("KindsPot");
    reloadList();
}

void PrefixGroupsDialog::reloadList()
{
    const auto current = currentGroup();
    m_groups.clear();
    try {
        if (const auto kinds = table())
            m_groups = PrefixStorage(*DB, *kinds).groups();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(m_groups.size()));
    int select = m_groups.isEmpty() ? -1 : 0;
    for (int i = 0; i < int(m_groups.size()); ++i) {
        DBGrid1->setItem(i, 0, new QTableWidgetItem(m_groups[i].prefix));
        DBGrid1->setItem(i, 1, new QTableWidgetItem(m_groups[i].kind));
        if (current && current->id == m_groups[i].id)
            select = i;
    }
    if (select >= 0)
        DBGrid1->setCurrentCell(select, 0);
}

std::optional<PrefixGroup> PrefixGroupsDialog::currentGroup() const
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= int(m_groups.size()))
        return std::nullopt;
    return m_groups.at(row);
}

void PrefixGroupsDialog::openDialog(int editMode, const PrefixGroup &group)
{
    PrefixGroupEditDialog *dialog = groupDialog();
    dialog->Table = *table();
    dialog->EditMode = editMode;
    dialog->CurrentId = CurrentId;
    dialog->EdP->setText(group.prefix);
    dialog->EdN->setText(group.kind);
    connect(dialog, &QDialog::accepted, this, &PrefixGroupsDialog::reloadList, Qt::UniqueConnection);
    ModalRunner::open(*dialog);
    dialog->EdP->setFocus();
}

void PrefixGroupsDialog::onAddClicked()
{
    if (!table())
        return;
    openDialog(0, PrefixGroup{});
}

void PrefixGroupsDialog::onEditClicked()
{
    // A change needs a group to change.
    const auto group = currentGroup();
    if (!group || !table())
        return;
    CurrentId = group->id;
    openDialog(1, *group);
}

void PrefixGroupsDialog::onDeleteClicked()
{
    const auto group = currentGroup();
    if (!group || !table())
        return;
    CurrentId = group->id;
    try {
        if (!Msg::reportCommit(PrefixStorage(*DB, *table()).remove(CurrentId), *DB, this))
            return;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    reloadList();
}

void PrefixGroupsDialog::onCancelClicked()
{
    close();
}
