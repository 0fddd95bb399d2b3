#pragma once
// "Modyfikacja nazw składników": name and unit of the 27 user-named components, stored
// in their rows of SKLADN01 and shown by every window that lists components.

#include <QDialog>
#include <QPointer>
#include <array>

class Database;
class QLineEdit;
class QPushButton;

class UserComponentNamesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 27; // components 87..113

    explicit UserComponentNamesDialog(Database &database, QWidget *parent = nullptr);

    // The edits of component number (87..113): EditN1/EditN2 for 87 .. Edit45/Edit46 for 113.
    QLineEdit *nameEdit(int number) const { return m_names[size_t(number - 87)]; }
    QLineEdit *unitEdit(int number) const { return m_units[size_t(number - 87)]; }

    QPushButton *m_saveButton = nullptr;  // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr; // "Zamknij", AnulujBut

public slots:
    void onSaveClicked();
    void onCloseClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();

    Database &m_database;
    std::array<QLineEdit *, kRows> m_names{};
    std::array<QLineEdit *, kRows> m_units{};
};
