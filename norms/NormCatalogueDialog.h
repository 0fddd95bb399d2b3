#pragma once
// "Normy", the norm catalogue: the groups of one norm set (chosen by the main window's
// NormTableMode), from which "Dopisz" and "Pokaż" open the norm editor.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class QPushButton;
class QShowEvent;
class QStandardItemModel;
class QTableView;

class NormCatalogueDialog : public QDialog {
    Q_OBJECT
public:
    explicit NormCatalogueDialog(QWidget *parent = nullptr);

    // 0: the editor adds a group ("Dopisz"); 1: it shows the current row's group ("Pokaż").
    int EditMode = 0;
    // The level tables of the open set: Z, B, an unused slot, A.
    QStringList LevelTables;

    // The norm set 1..4 that the next showing lists (MainWindow::NormTableMode).
    void setNormTableMode(int mode) { m_normTableMode = mode; }
    int normTableMode() const { return m_normTableMode; }
    // What the main window's norm commands do: choose the set and show the catalogue modally.
    void showForMode(int mode);

    // IDENT of the group in the grid's current row; none when the list is empty.
    std::optional<int> currentIdent() const;
    int rowCount() const;

    QTableView *SelectPlaceGrid = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *PoprawBut = nullptr;
    QPushButton *AnulujBut = nullptr;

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

    QStandardItemModel *m_model = nullptr;
    int m_normTableMode = 0;
};

// The one catalogue, created at start-up; null once it is gone.
extern QPointer<NormCatalogueDialog> normCatalogueDialog;
