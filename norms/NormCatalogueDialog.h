#pragma once
// "Normy" — the norm catalogue, captioned for its set: "Normy własne dla osób zdrowych",
// "Normy własne dla osób chorych", "Normy IŻŻ dla osób zdrowych", "Normy IŻŻ dla osób chorych".
// It lists the groups of one norm set (chosen by the main window's norm commands), from
// which "Dopisz" and "Pokaż" open the norm editor.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class Database;
class NormEditorDialog;
class QPushButton;
class QShowEvent;
class QStandardItemModel;
class QTableView;

class NormCatalogueDialog : public QDialog {
    Q_OBJECT
public:
    explicit NormCatalogueDialog(Database &database, QWidget *parent = nullptr);

    // The editor that "Dopisz" and "Pokaż" open; none: they do nothing.
    void setNormEditor(NormEditorDialog *editor);

    // 0: the editor adds a group ("Dopisz"); 1: it shows the current row's group ("Pokaż").
    int editMode() const { return m_editMode; }
    // The level tables of the open set: Z, B, an unused slot, A.
    QStringList levelTables() const { return m_levelTables; }

    // The norm set 1..4 that the next showing lists, as the main window's norm command chose it.
    void setNormTableMode(int mode) { m_normTableMode = mode; }
    int normTableMode() const { return m_normTableMode; }
    // What the main window's norm commands do: choose the set and show the catalogue modally.
    void showForMode(int mode);

    // IDENT of the group in the grid's current row; none when the list is empty.
    std::optional<int> currentIdent() const;
    int rowCount() const;

public slots:
    void loadContents();
    void onAddClicked();
    void onEditClicked();
    void onCancelClicked();
    // Lists the set's groups again with the cursor on the first row (after a save).
    void refreshList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openEditor(std::optional<int> ident);

    Database &m_database;
    QPointer<NormEditorDialog> m_normEditor;
    int m_editMode = 0;
    QStringList m_levelTables;
    QStandardItemModel *m_model = nullptr;
    int m_normTableMode = 0;

    QTableView *m_normsGrid = nullptr;    // SelectPlaceGrid
    QPushButton *m_addButton = nullptr;   // "Dopisz", DodajBut
    QPushButton *m_showButton = nullptr;  // "Pokaż", PoprawBut
    QPushButton *m_closeButton = nullptr; // "Zamknij", AnulujBut
};
