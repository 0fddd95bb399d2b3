#pragma once
// "Jadłospis": the page of the analysis window with, for each of the ten days, the list of
// its menu positions (kept in the work table of the day, JADL1..JADL10), the buttons "Dodaj",
// "Popraw", "Usuń" and "Drukuj", and the menu date DataJadl, set to the start date plus the
// days before the day chosen and free to be set by hand. Each write is committed as it is made.

#include "analysis/AnalysisModel.h"
#include "db/MenuWorkTables.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class Database;
class MenuPositionDialog;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTableWidget;

class AnalysisMenuPage : public QObject {
    Q_OBJECT
public:
    // Fills the day pages of dayPages (Jadl) with their lists and buttons. page is the
    // "Jadłospis" page itself; fromEdit the start date; peopleEdits decide which days are
    // enabled. Everything belongs to window; the work tables are those of database.
    AnalysisMenuPage(QWidget *page, QTabWidget *dayPages, QDateEdit *menuDate, QDateEdit *fromEdit,
                     const std::array<QLineEdit *, kAnalysisDays> &peopleEdits, Database &database, QWidget *window);

    // The dialog of "Dodaj" and "Popraw"; without one the buttons do nothing.
    void setPositionDialog(MenuPositionDialog *dialog);

    // Day 1 shown with the start date, every list read again: after an analysis is opened.
    void showFirstDay();
    // Every day's list read again (the work tables changed underneath).
    void reloadAll();
    void reloadDay(int day);

    // The list of day 1..10 as the grid shows it.
    const QList<MenuWorkTables::MenuPosition> &positions(int day) const { return m_positions[day - 1]; }
    QTableWidget *grid(int day) const { return m_grids[day - 1]; }
    // The date on which the day with page index 0..9 falls.
    QDate dateOfDayPage(int index) const;

    void onMenuPageShown();
    void onDayPageChanged(int index);
    void onFromDateChanged();
    void onAddClicked(int day);
    void onEditClicked(int day);
    void onRemoveClicked(int day);
    void onPrintClicked(int day);

signals:
    // "Drukuj": the day's positions and the date shown; the program previews the day's printout.
    void printDay(const QDate &date, const QList<MenuWorkTables::MenuPosition> &positions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildDayPage(QWidget *dayPage, int day);
    // The key of the grid's current position; nothing on a day without positions.
    std::optional<int> currentKey(int day) const;
    // Runs a write on the work tables; a refused write shows its message and changes nothing.
    bool write(const std::function<void()> &statement);

    QWidget *m_page;
    QTabWidget *m_dayPages;
    QDateEdit *m_menuDate;
    QDateEdit *m_fromEdit;
    std::array<QLineEdit *, kAnalysisDays> m_peopleEdits;
    Database &m_database;
    QWidget *m_window;
    QPointer<MenuPositionDialog> m_positionDialog;
    std::array<QTableWidget *, kAnalysisDays> m_grids{};
    std::array<QList<MenuWorkTables::MenuPosition>, kAnalysisDays> m_positions;
};
