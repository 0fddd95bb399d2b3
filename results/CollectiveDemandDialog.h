#pragma once
// "Zapotrzebowanie zbiorcze": the stored analyses with norms in a list; "Wydruk" prints one
// demand list for the chosen ones, every product with its grams summed over all of them,
// and their allergens. The marked rows are the choice, or the current row when none is
// marked; with neither, "Wydruk" asks for a choice and prints nothing.

#include "engine/CollectiveDemand.h"
#include "reports/ReportLayer.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class Database;
class QTableWidget;
class QToolButton;

class CollectiveDemandDialog : public QDialog {
    Q_OBJECT
public:
    explicit CollectiveDemandDialog(Database &database, QWidget *parent = nullptr);

    // Fills the list afresh. When the list cannot be read, says why and leaves it empty;
    // false then.
    bool loadContents();
    // Showing the dialog fills the list first; one whose list cannot be read says why and
    // stays closed.
    void setVisible(bool visible) override;
    void onReportClicked();
    void onCloseClicked();

    QTableWidget *list() const { return m_analysesGrid; }
    // The numbers of the chosen analyses, top to bottom: the marked rows, or the current
    // row when none is marked.
    QStringList chosenNumbers() const;
    // What "Wydruk" says when no analysis is chosen.
    static QString nothingChosenMessage();

signals:
    // A printout was built; whoever created the window shows it (the print preview).
    void printoutReady(const Reports::Report &report);

private:
    Database &m_database;
    QTableWidget *m_analysesGrid = nullptr; // DBGrid1, the analyses with norms
    QToolButton *m_printButton = nullptr;   // RaportBut "Wydruk"
    QToolButton *m_closeButton = nullptr;   // ZamknijBut "Zamknij"
};
