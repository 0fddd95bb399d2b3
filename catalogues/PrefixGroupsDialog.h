#pragma once
// "Prefiks": the groups of the own products (Mode 1, KINDSW) or of the dishes (Mode 2,
// KINDSPOT). The main window sets Mode before showing the window; "Dopisz" and
// "Popraw" go through PrefixGroupEditDialog, "Usuń" deletes the selected group at once.

#include "catalogues/PrefixStorage.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTableWidget;
class PrefixGroupEditDialog;

class PrefixGroupsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrefixGroupsDialog(QWidget *parent = nullptr);

    int Mode = 0;       // 1 own-product groups, 2 dish groups
    QString KindsTable; // "KindsW" or "KindsPot", chosen from Mode when shown
    int CurrentId = 0;  // key of the group last taken by "Popraw" or "Usuń"

    // The table in use; nullopt before a mode was chosen.
    std::optional<PrefixTable> table() const;
    const QList<PrefixGroup> &groups() const { return m_groups; }

    // The group dialog to use; the global prefixGroupEditDialog unless one is given.
    void setGroupDialog(PrefixGroupEditDialog *dialog) { m_dialog = dialog; }
    PrefixGroupEditDialog *groupDialog() const;

    QTableWidget *DBGrid1 = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *PoprawBut = nullptr;
    QPushButton *UsunBut = nullptr;
    QPushButton *AnulujBut = nullptr;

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

    PrefixGroupEditDialog *m_dialog = nullptr;
    QList<PrefixGroup> m_groups;
};

extern PrefixGroupsDialog *prefixGroupsDialog;
