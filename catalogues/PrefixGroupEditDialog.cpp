#include "catalogues/PrefixGroupEditDialog.h"

#include "widgets/MessageBox.h"
#include "db/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PrefixGroupEditDialog *prefixGroupEditDialog = nullptr;

PrefixGroupEditDialog::PrefixGroupEditDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddPref"));
    setWindowTitle(QStringLiteral("Prefiks"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Prefiks:"), this), 0, 0);
    EdP = new QLineEdit(this);
    EdP->setObjectName(QStringLiteral("EdP"));
    EdP->setMaxLength(10);
    fields->addWidget(EdP, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Nazwa grupy:"), this), 1, 0);
    EdN = new QLineEdit(this);
    EdN->setObjectName(QStringLiteral("EdN"));
    EdN->setMaxLength(40);
    EdN->setMinimumWidth(260);
    fields->addWidget(EdN, 1, 1);
    layout->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ZapiszBut = new QPushButton(QStringLiteral("Zapisz"), this);
    ZapiszBut->setObjectName(QStringLiteral("ZapiszBut"));
    ZamknijBut = new QPushButton(QStringLiteral("Zamknij"), this);
    ZamknijBut->setObjectName(QStringLiteral("ZamknijBut"));
    for (QPushButton *button : {ZapiszBut, ZamknijBut}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(ZapiszBut, &QPushButton::clicked, this, &PrefixGroupEditDialog::onSaveClicked);
    connect(ZamknijBut, &QPushButton::clicked, this, &PrefixGroupEditDialog::onCloseClicked);
}

void PrefixGroupEditDialog::onSaveClicked()
{
    const PrefixGroup group{EditMode == 1 ? CurrentId : 0, EdP->text(), EdN->text()};
    try {
        PrefixStorage storage(*DB, Table);
        // The prefix as typed, blanks and case kept; a changed group may keep its own.
        if (storage.prefixTaken(group.prefix, group.id)) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Taki prefiks już istnieje, musisz zmienić."), this);
            EdP->setFocus();
            return;
        }
        const bool stored = Msg::reportCommit(EditMode == 1 ? storage.change(group) : storage.add(group), *DB, this);
        if (!stored)
            return;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    accept();
}

void PrefixGroupEditDialog::onCloseClicked()
{
    reject();
}
