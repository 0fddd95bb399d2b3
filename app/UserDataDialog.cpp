#include "app/UserDataDialog.h"

#include "widgets/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

QPointer<UserDataDialog> userDataDialog;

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

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(481);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMinimumWidth(481);
    ZamknijBut = new QPushButton(QStringLiteral("Zatwierdź"), this);
    ZamknijBut->setObjectName(QStringLiteral("ZamknijBut"));
    ZamknijBut->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Nazwa firmy/placówki"), this), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Adres"), this), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ZamknijBut);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(ZamknijBut, &QPushButton::clicked, this, &UserDataDialog::onCloseClicked);
}

void UserDataDialog::showFirm(const UserFirm &firm, bool editable)
{
    m_editable = editable;
    Edit1->setText(firm.name);
    Edit2->setText(firm.address);
    Edit1->setReadOnly(!editable);
    Edit2->setReadOnly(!editable);
}

UserFirm UserDataDialog::enteredFirm() const
{
    return {Edit1->text(), Edit2->text()};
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
