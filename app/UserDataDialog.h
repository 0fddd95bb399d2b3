#pragma once
// "Dane użytkownika": the name and address of the user's institution, which headers of
// printouts and recipe cards carry. They live in the per-user settings. Leaving the
// editable form with changed texts asks first.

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
    // Whether the editable texts differ from those shown.
    bool isModified() const;

    // "Zatwierdź": editable, checks and stores both texts first.
    void onCloseClicked();

public slots:
    // Esc and the close box: asks before changed texts are dropped.
    void reject() override;

private:
    // Checks and stores the editable texts; false (told to the user) keeps them.
    bool saveFirm();

    bool m_editable = false;
    UserFirm m_shown; // the texts as filled in

    QLineEdit *m_nameEdit = nullptr;        // Edit1
    QLineEdit *m_addressEdit = nullptr;     // Edit2
    QPushButton *m_confirmButton = nullptr; // ZamknijBut, "Zatwierdź"
};
