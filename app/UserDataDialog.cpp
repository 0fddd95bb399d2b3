/*
 * Reads and writes the institution's name and address in the per-user settings, and shows them in
 * a two-field dialog. showFirm has to run first: it records the texts as shown and whether they
 * may be edited, and isModified compares the fields against that record. Both "Zatwierdź" and
 * leaving with Esc or the close box go through saveFirm. saveFirm refuses blank texts, writes the
 * settings, and only then adopts the new texts as the shown ones.
 */
#include "app/UserDataDialog.h"

#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace UserSettings {

UserFirm read()
{
    // Both functions open the same settings scope, so what write stores is what read returns.
    QSettings s(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
    return {s.value(QStringLiteral("nazwa")).toString(), s.value(QStringLiteral("adres")).toString()};
}

bool write(const UserFirm &firm)
{
    QSettings s(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
    s.setValue(QStringLiteral("nazwa"), firm.name);
    s.setValue(QStringLiteral("adres"), firm.address);
    // sync writes at once, so status reports a failed write here instead of leaving it unnoticed.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace UserSettings

UserDataDialog::UserDataDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("User"));
    setWindowTitle(QStringLiteral("Dane użytkownika"));
    resize(667, 139);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Edit1"));
    m_nameEdit->setMinimumWidth(481);
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("Edit2"));
    m_addressEdit->setMinimumWidth(481);
    m_confirmButton = new QPushButton(QStringLiteral("Zatwierdź"), this);
    m_confirmButton->setObjectName(QStringLiteral("ZamknijBut"));
    m_confirmButton->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Nazwa firmy/placówki"), this), 0, 0);
    fields->addWidget(m_nameEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Adres"), this), 1, 0);
    fields->addWidget(m_addressEdit, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirmButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_confirmButton, &QPushButton::clicked, this, &UserDataDialog::onCloseClicked);
}

void UserDataDialog::showFirm(const UserFirm &firm, bool editable)
{
    m_editable = editable;
    m_shown = firm;
    m_nameEdit->setText(firm.name);
    m_addressEdit->setText(firm.address);
    m_nameEdit->setReadOnly(!editable);
    m_addressEdit->setReadOnly(!editable);
}

UserFirm UserDataDialog::enteredFirm() const
{
    return {m_nameEdit->text(), m_addressEdit->text()};
}

bool UserDataDialog::isModified() const
{
    const UserFirm entered = enteredFirm();
    // A read-only form never counts as modified, whatever its fields hold, so closing it asks
    // nothing.
    return m_editable && (entered.name != m_shown.name || entered.address != m_shown.address);
}

void UserDataDialog::onCloseClicked()
{
    if (saveFirm())
        accept();
}

bool UserDataDialog::saveFirm()
{
    // A read-only form has nothing to store; returning true lets "Zatwierdź" close it.
    if (!m_editable)
        return true;
    const UserFirm firm = enteredFirm();
    // trimmed makes a text of spaces count as empty; on false the dialog stays open with the typed
    // texts.
    if (firm.name.trimmed().isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać nazwę."), this);
        return false;
    }
    if (firm.address.trimmed().isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać adres."), this);
        return false;
    }
    if (!UserSettings::write(firm)) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Nie można zapisać danych użytkownika."), this);
        return false;
    }
    // Adopted only after a successful write, so isModified turns false and a later close asks
    // nothing.
    m_shown = firm;
    return true;
}

void UserDataDialog::reject()
{
    bool saved = false;
    // The lambda stores saveFirm's result in saved, so the code below knows whether the texts were
    // stored; a false from mayDiscardAfter leaves the dialog open.
    if (!UnsavedChanges::mayDiscardAfter(QStringLiteral("Dane użytkownika zostały zmienione."), isModified(),
                                         [this, &saved] { return saved = saveFirm(); }, this))
        return;
    // Texts stored on "Tak" are reported as "Zatwierdź" reports them, so the program takes them.
    if (saved)
        accept();
    else
        QDialog::reject();
}
