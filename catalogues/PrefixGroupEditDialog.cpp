/*
 * Adds or changes one group of a prefix table. The list window calls setEditing and then shows the
 * dialog. "Zapisz" builds the group from the edits and refuses a prefix that another group of the
 * table already has. It then adds or changes the group through CatalogueSaveDialog, which covers
 * conflicts that come up after the check. On success accept() closes the dialog, and the list
 * window reloads when it hears accepted.
 */
#include "catalogues/PrefixGroupEditDialog.h"

#include "widgets/CatalogueSaveDialog.h"
#include "widgets/MessageBox.h"
#include "db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PrefixGroupEditDialog::PrefixGroupEditDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("AddPref"));
    setWindowTitle(QStringLiteral("Prefiks"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Prefiks:"), this), 0, 0);
    m_prefixEdit = new QLineEdit(this);
    m_prefixEdit->setObjectName(QStringLiteral("EdP"));
    m_prefixEdit->setMaxLength(10);
    fields->addWidget(m_prefixEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Nazwa grupy:"), this), 1, 0);
    m_groupNameEdit = new QLineEdit(this);
    m_groupNameEdit->setObjectName(QStringLiteral("EdN"));
    m_groupNameEdit->setMaxLength(40);
    m_groupNameEdit->setMinimumWidth(260);
    fields->addWidget(m_groupNameEdit, 1, 1);
    layout->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_saveButton = new QPushButton(QStringLiteral("Zapisz"), this);
    m_saveButton->setObjectName(QStringLiteral("ZapiszBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    for (QPushButton *button : {m_saveButton, m_closeButton}) {
        // With no button auto-default, Enter in an edit presses neither "Zapisz" nor "Zamknij".
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_saveButton, &QPushButton::clicked, this, &PrefixGroupEditDialog::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &PrefixGroupEditDialog::onCloseClicked);
}

void PrefixGroupEditDialog::setEditing(int editMode, PrefixTable table, int currentId, const PrefixGroup &group)
{
    m_editMode = editMode;
    m_table = table;
    m_currentId = currentId;
    // The version held by the list goes with a change, so the save can tell whether the group was
    // changed since the list read it.
    m_held = group.held;
    m_prefixEdit->setText(group.prefix);
    m_groupNameEdit->setText(group.kind);
}

void PrefixGroupEditDialog::focusPrefix()
{
    m_prefixEdit->setFocus();
}

void PrefixGroupEditDialog::onSaveClicked()
{
    // An added group carries id 0. The prefixTaken check therefore excepts no existing group,
    // assuming no stored group has id 0; a changed group carries its own id and may keep its
    // prefix.
    PrefixGroup group{m_editMode == kChange ? m_currentId : 0, m_prefixEdit->text(), m_groupNameEdit->text(), m_held};
    const QString prefixTaken = QStringLiteral("Taki prefiks już istnieje, musisz zmienić.");
    try {
        PrefixStorage storage(m_database, m_table);
        // The prefix as typed, blanks and case kept; a changed group may keep its own.
        if (storage.prefixTaken(group.prefix, group.id)) {
            Msg::warning(QStringLiteral("Błąd"), prefixTaken, this);
            m_prefixEdit->setFocus();
            return;
        }
        // Another workstation may have stored the prefix since the check above, changed the
        // group since it was opened, or imported the groups over it.
        PrefixStorage::SaveResult result = PrefixStorage::SaveResult::Saved;
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) {
                    // Only a change gets the try state; add stores a new row and has no earlier
                    // version to compare.
                    return m_editMode == kChange ? storage.change(group, tried) : storage.add(group);
                },
                &PrefixStorage::changedQuestion, {PrefixStorage::deletedMessage(), prefixTaken}, m_database, this,
                &result)) {
            // A prefix stored meanwhile sends the cursor back to the prefix. Every other refusal
            // just keeps the dialog open as it is.
            if (result == PrefixStorage::SaveResult::CodeTaken)
                m_prefixEdit->setFocus();
            return;
        }
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    m_held = group.held;
    // accept() emits accepted(), which the list window has connected to its reload.
    accept();
}

void PrefixGroupEditDialog::onCloseClicked()
{
    reject();
}
