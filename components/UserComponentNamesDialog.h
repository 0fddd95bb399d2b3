#pragma once
// "Modyfikacja nazw składników": name and unit of the 27 user-named components, stored
// in their rows of SKLADN01 and shown by every window that lists components. Each row is
// headed by the component's number ("Składnik 87"), as windows call a component without a
// name. "Zamknij", the close box and Escape ask first whether to save what was typed.

#include "components/ComponentNames.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <array>

class Database;
class QLabel;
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
    QLabel *numberLabel(int number) const { return m_numberLabels[size_t(number - 87)]; }
    // True when the edits differ from what the window showed or last saved.
    bool isModified() const;

public slots:
    void onSaveClicked();
    void onCloseClicked();
    // With changes, asks whether to save them first; the window stays when the user
    // cancels or the save did not succeed.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    // Stores the 27 rows; true when they are committed.
    bool saveNames();
    QMap<int, ComponentName> enteredNames() const;

    Database &m_database;
    std::array<QLabel *, kRows> m_numberLabels{};
    std::array<QLineEdit *, kRows> m_names{};
    std::array<QLineEdit *, kRows> m_units{};
    QMap<int, ComponentName> m_unchanged; // what the edits held when shown or last saved
    HeldVersion m_held;                   // the stored names as shown or last saved

    QPushButton *m_saveButton = nullptr;  // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr; // "Zamknij", AnulujBut
};
