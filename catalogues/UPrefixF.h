#pragma once
// "Prefiks": the groups of the own products (Mode 1, KINDSW) or of the dishes (Mode 2,
// KINDSPOT). The main window sets Mode before showing the window; "Dopisz" and
// "Popraw" go through TAddPref, "Usuń" deletes the selected group at once.

#include "catalogues/PrefixStorage.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTableWidget;
class TAddPref;

class TPrefixF : public QDialog {
    Q_OBJECT
public:
    explicit TPrefixF(QWidget *parent = nullptr);

    int Mode = 0;       // 1 own-product groups, 2 dish groups
    QString KindsTable; // "KindsW" or "KindsPot", chosen from Mode when shown
    int CurrentId = 0;  // key of the group last taken by "Popraw" or "Usuń"

    // The table in use; nullopt before a mode was chosen.
    std::optional<PrefixTable> table() const;
    const QList<PrefixGroup> &groups() const { return m_groups; }

    // The group dialog to use; the global AddPref unless one is given.
    void setGroupDialog(TAddPref *dialog) { m_dialog = dialog; }
    TAddPref *groupDialog() const;

    QTableWidget *DBGrid1 = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *PoprawBut = nullptr;
    QPushButton *UsunBut = nullptr;
    QPushButton *AnulujBut = nullptr;

public slots:
    void DodajButClick();
    void PoprawButClick();
    void UsunButClick();
    void AnulujButClick();
    void reloadList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    std::optional<PrefixGroup> currentGroup() const;
    void openDialog(int editMode, const PrefixGroup &group);

    TAddPref *m_dialog = nullptr;
    QList<PrefixGroup> m_groups;
};

extern TPrefixF *PrefixF;
