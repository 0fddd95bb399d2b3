/*
 * Lists the groups of one prefix table, own products or dishes, and lets the user add, change or
 * delete them. m_mode picks a table name in loadContents, and table() maps that name to a
 * PrefixTable; every command does nothing when table() has none. "Dopisz" and "Popraw" hand the
 * chosen group to the shared PrefixGroupEditDialog through setEditing and reload when it is
 * accepted. "Usuń" removes the current group at once and reloads only when the commit is reported
 * good. m_currentId carries the group that "Popraw" or "Usuń" last worked on.
 */
#include "catalogues/PrefixGroupsDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"
#include "catalogues/PrefixGroupEditDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

PrefixGroupsDialog::PrefixGroupsDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("PrefixF"));
    setWindowTitle(QStringLiteral("Prefiks"));
    resize(360, 400);
    auto *layout = new QVBoxLayout(this);
    m_groupsGrid = new QTableWidget(0, 2, this);
    m_groupsGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_groupsGrid->setHorizontalHeaderLabels({QStringLiteral("Prefiks"), QStringLiteral("Nazwa grupy")});
    m_groupsGrid->setColumnWidth(0, 101);
    m_groupsGrid->setColumnWidth(1, 198);
    m_groupsGrid->horizontalHeader()->setStretchLastSection(true);
    m_groupsGrid->verticalHeader()->setVisible(false);
    m_groupsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_groupsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_groupsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_groupsGrid, 1);

    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("Dopisz"), this);
    m_addButton->setObjectName(QStringLiteral("DodajBut"));
    m_changeButton = new QPushButton(QStringLiteral("Popraw"), this);
    m_changeButton->setObjectName(QStringLiteral("PoprawBut"));
    m_deleteButton = new QPushButton(QStringLiteral("Usuń"), this);
    m_deleteButton->setObjectName(QStringLiteral("UsunBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    for (QPushButton *button : {m_addButton, m_changeButton, m_deleteButton, m_closeButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, &PrefixGroupsDialog::onAddClicked);
    connect(m_changeButton, &QPushButton::clicked, this, &PrefixGroupsDialog::onEditClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &PrefixGroupsDialog::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &PrefixGroupsDialog::onCancelClicked);
}

std::optional<PrefixTable> PrefixGroupsDialog::table() const
{
    // Only these two names map to a table. Any other, including the empty name before
    // loadContents, gives none, and the commands then do nothing.
    if (m_kindsTable == QLatin1String("KindsW"))
        return PrefixTable::OwnProducts;
    if (m_kindsTable == QLatin1String("KindsPot"))
        return PrefixTable::Dishes;
    return std::nullopt;
}

void PrefixGroupsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void PrefixGroupsDialog::loadContents()
{
    // A mode other than these two leaves m_kindsTable as it was.
    if (m_mode == kOwnProducts)
        m_kindsTable = QStringLiteral("KindsW");
    else if (m_mode == kDishes)
        m_kindsTable = QStringLiteral("KindsPot");
    reloadList();
}

void PrefixGroupsDialog::reloadList()
{
    // The current group is read before m_groups is cleared, because currentGroup looks it up in
    // m_groups.
    const auto current = currentGroup();
    m_groups.clear();
    try {
        RowVersions::seeNewestUnlessWritten(m_database);
        // With no table, or after a database error, the grid is left with no rows.
        if (const auto kinds = table())
            m_groups = PrefixStorage(m_database, *kinds).groups();
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    m_groupsGrid->clearContents();
    m_groupsGrid->setRowCount(int(m_groups.size()));
    // Row 0 is selected unless the group that was current is still listed: if it had id 7 and now
    // sits at row 3, row 3 is selected. With no groups, nothing is selected.
    int select = m_groups.isEmpty() ? -1 : 0;
    for (int i = 0; i < int(m_groups.size()); ++i) {
        m_groupsGrid->setItem(i, 0, new QTableWidgetItem(m_groups[i].prefix));
        m_groupsGrid->setItem(i, 1, new QTableWidgetItem(m_groups[i].kind));
        if (current && current->id == m_groups[i].id)
            select = i;
    }
    if (select >= 0)
        m_groupsGrid->setCurrentCell(select, 0);
}

std::optional<PrefixGroup> PrefixGroupsDialog::currentGroup() const
{
    const int row = m_groupsGrid->currentRow();
    // currentRow is -1 when no row is current, and a grid row past m_groups cannot be mapped to a
    // group.
    if (row < 0 || row >= int(m_groups.size()))
        return std::nullopt;
    return m_groups.at(row);
}

void PrefixGroupsDialog::openDialog(int editMode, const PrefixGroup &group)
{
    PrefixGroupEditDialog *dialog = m_dialog;
    if (!dialog)
        return;
    // table() is known here, because every caller returns early without one. In add mode the edit
    // dialog does not use m_currentId.
    dialog->setEditing(editMode, *table(), m_currentId, group);
    // UniqueConnection keeps repeated openings from reloading the list more than once per accept.
    connect(dialog, &QDialog::accepted, this, &PrefixGroupsDialog::reloadList, Qt::UniqueConnection);
    ModalRunner::open(*dialog);
    dialog->focusPrefix();
}

void PrefixGroupsDialog::onAddClicked()
{
    if (!table())
        return;
    // An empty group: the edits start blank and no held version goes with it.
    openDialog(PrefixGroupEditDialog::kAdd, PrefixGroup{});
}

void PrefixGroupsDialog::onEditClicked()
{
    // A change needs a group to change.
    const auto group = currentGroup();
    if (!group || !table())
        return;
    m_currentId = group->id;
    openDialog(PrefixGroupEditDialog::kChange, *group);
}

void PrefixGroupsDialog::onDeleteClicked()
{
    const auto group = currentGroup();
    if (!group || !table())
        return;
    m_currentId = group->id;
    try {
        // A false result from reportCommit leaves the list unreloaded.
        if (!Msg::reportCommit(PrefixStorage(m_database, *table()).remove(m_currentId), m_database, this))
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
