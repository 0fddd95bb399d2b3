#pragma once
// "Prefiks" — one group: adds (edit mode 0) or changes (edit mode 1) one group of a prefix table.
// "Zapisz" refuses a prefix that another group of the same table has and keeps the dialog open.

#include "catalogues/PrefixStorage.h"

#include <QDialog>

class Database;
class QLineEdit;
class QPushButton;

class PrefixGroupEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrefixGroupEditDialog(Database &database, QWidget *parent = nullptr);

    // The edit modes: add a group, change the group currentId.
    static constexpr int kAdd = 0;
    static constexpr int kChange = 1;

    // Set by the list window before it shows the dialog: kAdd, or kChange the group currentId,
    // whose prefix and name the edits show (empty ones to add).
    void setEditing(int editMode, PrefixTable table, int currentId, const PrefixGroup &group);
    // Puts the cursor into "Prefiks:".
    void focusPrefix();
    int editMode() const { return m_editMode; }
    PrefixTable table() const { return m_table; }
    int currentId() const { return m_currentId; }

public slots:
    void onSaveClicked();
    void onCloseClicked();

private:
    Database &m_database;
    int m_editMode = 0;
    PrefixTable m_table = PrefixTable::OwnProducts;
    int m_currentId = 0;
    HeldVersion m_held; // the group changed, as the list read it

    QLineEdit *m_prefixEdit = nullptr;    // "Prefiks:", EdP
    QLineEdit *m_groupNameEdit = nullptr; // "Nazwa grupy:", EdN
    QPushButton *m_saveButton = nullptr;  // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr; // "Zamknij", ZamknijBut
};
