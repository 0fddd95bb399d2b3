#pragma once
// "Otwórz...": every stored document in three lists (analyses without norms, analyses with
// norms, recipe cards), for opening, duplicating and deleting. The main window reads the
// chosen list (listKind()) and the key of its current row after the dialog closed with OK.

#include <QDialog>
#include <QPointer>

class QPushButton;
class QStandardItemModel;
class QTableView;
class Database;

class OpenDocumentDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Duplicate, Delete };

    explicit OpenDocumentDialog(Database &database, QWidget *parent = nullptr);

    // The list the user works in: 0 none, 1 analyses with norms, 2 recipe cards,
    // 5 analyses without norms. Chosen afresh on every showing and after every deletion.
    int listKind() const { return m_listKind; }

    // Shows exactly one of the action buttons "Otwórz", "Powiel", "Usuń".
    void setMode(Mode mode);
    // The key of the current row of the chosen list; empty when no list or no row is chosen.
    QString chosenKey() const;
    // The grid of a list kind (1, 2 or 5).
    QTableView *grid(int listKind) const;

    // Deletes every stored row of the document (1 analysis with norms, 2 recipe card,
    // 5 analysis without norms) in one transaction and commits; true when it is gone.
    bool deleteDocument(const QString &key, int kind);
    // The same rows in the shared transaction without committing, for saves that replace
    // a document.
    static void deleteDocumentRows(Database &db, const QString &key, int kind);

    // Rebuilds the three lists and chooses the first one that has rows, on its first row.
    // When the lists cannot be read, says why and leaves them empty, none chosen; false then.
    bool loadContents();
    // Shows the dialog modally with the lists as stored; when they cannot be read, says why
    // and returns Rejected without showing it.
    int exec() override;
    // Showing the dialog reads the lists first; one whose lists cannot be read says why and
    // stays closed.
    void setVisible(bool visible) override;
    // Makes the list of that kind (0: none) the chosen one, its current row highlighted.
    void chooseList(int listKind);

signals:
    // "Usuń" deleted a stored document (listKind 1, 2 or 5, its number): a window that
    // shows it must not keep it.
    void documentDeleted(int listKind, const QString &key);

public slots:
    void onConfirmClicked();
    void onDuplicateClicked();
    void onDeleteClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *makeGrid(const QString &name, int listKind, const QStringList &titles, const QList<int> &widths);
    // Reads the three lists; empties them and throws DbError when they cannot be read.
    void reloadLists();
    void gridDoubleClicked(int listKind);

    Database &m_database;
    int m_listKind = 0;
    bool m_listsJustLoaded = false; // by exec(), for the showing that follows
    QTableView *m_withoutNormsGrid = nullptr; // OpenGrid1
    QTableView *m_withNormsGrid = nullptr;    // OpenGrid
    QTableView *m_recipesGrid = nullptr;      // OpenRecGrid
    QPushButton *m_openButton = nullptr;      // ZatwierdzBut
    QPushButton *m_deleteButton = nullptr;    // UsunBut
    QPushButton *m_duplicateButton = nullptr; // PowielBut
};
