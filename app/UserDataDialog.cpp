#include "app/UserDataDialog.h"

#include "widgets/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace UserSettings {

UserFirm read()
{
    QSettings s(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
    return {s.value(QStringLiteral("nazwa")).toString(), s.value(QStringLiteral("adres")).toString()};
}

bool write(const UserFirm &firm)
{
    QSettings s(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
    s.setValue(QStringLiteral("nazwa"), firm.name);
    s.setValue(QStringLiteral("adres"), firm.address);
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
    m_nameEdit->setText(firm.name);
    m_addressEdit->setText(firm.address);
    m_nameEdit->setReadOnly(!editable);
    m_addressEdit->setReadOnly(!editable);
}

UserFirm UserDataDialog::enteredFirm() const
{
    return {m_nameEdit->text(), m_addressEdit->text()};
}

void UserDataDialog::onCloseClicked()
{
    if (m_editable) {
        const UserFirm firm = enteredFirm();
        if (firm.name.trimmed().isEmpty()) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać nazwę."), this);
            return;
        }
        if (firm.address.trimmed().isEmpty()) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać adres."), this);
            return;
        }
        if (!UserSettings::write(firm)) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Nie można zapisać danych użytkownika."), this);
            return;
        }
    }
    accept();
}
