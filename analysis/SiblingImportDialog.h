#pragma once
// "Import produktów z Barolka": the list of the sibling program's analysis numbers, from
// which one is chosen ("Otwórz" or a double click) for an import into a day grid.

#include <QDialog>
#include <QPointer>
#include <functional>

class Database;
class QPushButton;
class QTableWidget;

class SiblingImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiblingImportDialog(Database &database, QWidget *parent = nullptr);

    // Shows the list modally (without a nested event loop); onChosen gets the chosen number,
    // blanks removed, when the user confirms. An empty list confirms an empty number.
    void chooseNumber(std::function<void(const QString &number)> onChosen);
    // The number of the current row; empty when the list is empty.
    QString currentNumber() const;

    // Reads the list of numbers; the first becomes current.
    void loadContents();
    void onNumberDoubleClicked() { accept(); }

private:
    Database &m_database;
    std::function<void(const QString &)> m_onChosen;

    QTableWidget *m_numbersGrid = nullptr; // DBGrid1, "Nr analizy"
    QPushButton *m_openButton = nullptr;   // ZatwierdzBut, "Otwórz"
    QPushButton *m_closeButton = nullptr;  // ZamknijBut, "Zamknij"
};
