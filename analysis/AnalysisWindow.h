#pragma once
// "Analiza": the window of an analysis with norms (kinds 1, 2 and 3): header, people and
// norms, meal shares, multiplier, products of each day and the menu. It is an MDI child;
// the widgets hold the state, toModel() and showModel() turn it into plain data and back.

#include "analysis/AnalysisDocumentWindow.h"

#include <QPointer>
#include <array>

class DayProductsPage;
class AnalysisMenuPage;
class Database;
class MealNormsDialog;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class AnalysisWindow : public AnalysisDocumentWindow {
    Q_OBJECT
public:
    // Builds the window for a kind and prepares it as its first showing does.
    // The menu page and the import from Barolka work on database.
    AnalysisWindow(Database &database, int kind, QWidget *parent = nullptr);

    // The dialog of the day buttons; without one they do nothing.
    void setMealNormsDialog(MealNormsDialog *dialog);

    using NormGroup = AnalysisModel::NormGroup;

    // Persons and norm of every norm group of every meal of every day; the per-meal
    // dialogs and the prophylactic people edits write here.
    NormGroupArray &normGroups() { return m_normGroups; }
    const NormGroupArray &normGroups() const { return m_normGroups; }
    // Number of the sibling program's analysis chosen for an import.
    QString importedAnalysisNumber() const { return m_importedAnalysisNumber; }
    void setImportedAnalysisNumber(const QString &number) { m_importedAnalysisNumber = number; }

    int kind() const { return m_kind; }
    // The menu date of the "Jadłospis" page (DataJadl).
    QDate menuDate() const;

    // The analysis as plain data. The menu lines are not part of it: they live in the
    // work tables JADL1..JADL10 while the window is open.
    AnalysisModel toModel() const;
    // Shows a stored analysis: the number becomes read-only, the first page is shown.
    void showModel(const AnalysisModel &model);

    // Prepares the window for its kind: empty norm slots, heading, pages, dates of today.
    void loadContents();
    // The heading and the people page of a kind.
    void applyKind(int kind);
    // Average persons of each day, those the analysis counts, into LOsob1..LOsob10; left as
    // they are when a share is not a number.
    void updateDayAverages();
    // The day averages read anew, as the norm tables stand now (a norm import may have left a
    // group out of them since): after an import and before an analysis runs. Throws DbError.
    void refreshDayPeople();
    // Day button N: opens the per-meal dialog on day N once day N-1 has people, then shows
    // the day's average.
    void onDayClicked(int dayNumber);
    // The norm-group slots the analysis counts, as the norm tables stand now; nothing, when
    // they cannot be read, after saying why ("Błąd").
    std::optional<CountedSlots> countedSlots();
    // True when the five meal shares add up to 100; otherwise shows why ("Błąd").
    bool sharesSumIsHundred();

    // The grid of day 1..10 (see DayGrids).
    // A product or dish renamed in its catalogue (CatalogueRenames): the day grids show the
    // new name; the quantities stay. True when a row was renamed.
    bool renameRows(const QString &source, const QString &oldName, const QString &newName);
    QTableWidget *dayGrid(int day) const { return m_prodGrids[day - 1]; }

    // The page "Produkty": picker, popup, quantities typed into the day grids.
    DayProductsPage *dayProducts() const { return m_dayProducts; }
    // The "Jadłospis" page: the menu of each day in the work tables JADL1..JADL10.
    AnalysisMenuPage *menuPage() const { return m_menu; }

public slots:
    void onNurseryToggled();
    void onOneCourseDinnerToggled();
    void onProphylacticPeoplePageShown();

protected:
    QString headerProblem() const override;
    // A window kept open keeps its norm groups; a closed one forgets them.
    void afterClose() override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildPeopleNormsPage();
    QWidget *buildPeopleProfPage();
    QWidget *buildProductsPage();
    QWidget *buildMenuPage();
    void shareChanged(int meal);
    void peopleEditChanged(int day);
    void showTotalPeople();
    // The day averages of the people the counted slots count, when every share is a number;
    // changedOnly keeps a label that shows the same number already.
    void showDayAverages(const CountedSlots &counted, bool changedOnly);

    Database &m_database;
    QPointer<MealNormsDialog> m_mealNormsDialog;
    int m_kind = 0;
    NormGroupArray m_normGroups{};
    QString m_importedAnalysisNumber;
    QWidget *m_peopleNormsPage = nullptr;
    QWidget *m_peopleProfPage = nullptr;
    QLineEdit *m_normMultEdit = nullptr;
    QLineEdit *m_normMultEditProf = nullptr;
    QCheckBox *m_checkZlobek = nullptr;
    QCheckBox *m_checkOb = nullptr;
    std::array<QPushButton *, kAnalysisDays> m_dayButtons{};
    std::array<QLabel *, kAnalysisDays> m_dayPeopleLabels{};
    std::array<QLineEdit *, kAnalysisDays> m_peopleEdits{};
    QLineEdit *m_allPeople = nullptr;
    QTabWidget *m_prodPages = nullptr; // Prod
    std::array<QTableWidget *, kAnalysisDays> m_prodGrids{};
    std::array<QPushButton *, kAnalysisDays> m_chooseProductButtons{};
    DayProductsPage *m_dayProducts = nullptr;
    QTabWidget *m_menuPages = nullptr; // Jadl
    QDateEdit *m_menuDate = nullptr;   // DataJadl
    AnalysisMenuPage *m_menu = nullptr;
};
