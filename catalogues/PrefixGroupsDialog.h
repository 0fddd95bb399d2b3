#pragma once
// "Prefiks": the groups of the own products (mode 1, KINDSW) or of the dishes (mode 2,
// KINDSPOT). The main window sets the mode before showing the window; "Dopisz" and
// "Popraw" go through PrefixGroupEditDialog, "Usuń" deletes the selected group at once.

#include "catalogues/PrefixStorage.h"

#include <QDialog>
#include <optional>

class Database;
class QPushButton;
class QTableWidget;
class PrefixGroupEditDialog;

class PrefixGroupsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrefixGroupsDialog(Database &database, QWidget *parent = nullptr);

    // The modes: own-product groups, dish groups.
    static constexpr int kOwnProducts = 1;
    static constexpr int kDishes = 2;

    // Set before the window is shown.
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    // "KindsW" or "KindsPot", chosen from the mode when shown.
    QString kindsTable() const { return m_kindsTable; }
    // Key of the group last taken by "Popraw" or "Usuń".
    int currentId() const { return m_currentId; }

    // The table in use; nullopt before a mode was chosen.
    std::optional<PrefixTable> table() const;
    const QList<PrefixGroup> &groups() const { return m_groups; }

    // The group dialog that "Dopisz" and "Popraw" open; none: they do nothing.
    void setGroupDialog(PrefixGroupEditDialog *dialog) { m_dialog = dialog; }
    PrefixGroupEditDialog *groupDialog() const { return m_dialog; }

public slots:
    void onAddClicked();
    void onEditClicked();
    void onDeleteClicked();
    void onCancelClicked();
    void reloadList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    std::optional<PrefixGroup> currentGroup() const;
    void openDialog(int editMode, const PrefixGroup &group);

    Database &m_database;
    PrefixGroupEditDialog *m_dialog = nullptr;
    QList<PrefixGroup> m_groups;
    int m_mode = 0;
    QString m_kindsTable;
    int m_currentId = 0;

    QTableWidget *m_groupsGrid = nullptr;   // DBGrid1
    QPushButton *m_addButton = nullptr;     // "Dopisz", DodajBut
    QPushButton *m_changeButton = nullptr;  // "Popraw", PoprawBut
    QPushButton *m_deleteButton = nullptr;  // "Usuń", UsunBut
    QPushButton *m_closeButton = nullptr;   // "Zamknij", AnulujBut
};
