#pragma once
// "Dane użytkownika": the name and address of the user's institution, which headers of
// printouts and recipe cards carry. They live in the per-user settings.

#include <QDialog>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

struct UserFirm {
    QString name;
    QString address;
};

namespace UserSettings {
// Values "nazwa" and "adres" of the per-user settings; missing ones read as empty.
UserFirm read();
// False when the settings could not be written.
bool write(const UserFirm &firm);
} // namespace UserSettings

class UserDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit UserDataDialog(QWidget *parent = nullptr);

    // Fills the fields; read-only shows them, editable lets the user change and store them.
    void showFirm(const UserFirm &firm, bool editable);
    UserFirm enteredFirm() const;
    bool isEditable() const { return m_editable; }

    // "Zatwierdź": editable, checks and stores both texts first.
    void onCloseClicked();

private:
    bool m_editable = false;

    QLineEdit *m_nameEdit = nullptr;        // Edit1
    QLineEdit *m_addressEdit = nullptr;     // Edit2
    QPushButton *m_confirmButton = nullptr; // ZamknijBut, "Zatwierdź"
};
