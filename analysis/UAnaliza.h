#pragma once
// The analysis window of an analysis with norms (kinds 1, 2 and 3): header, people and
// norms, meal shares, multiplier, products of each day and the menu. It is an MDI child;
// the widgets hold the state, toModel() and showModel() turn it into plain data and back.

#include "analysis/AnalysisModel.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class AnalysisHeaderPage;
class DayProductsPage;
class AnalysisMenuPage;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TAnaliza : public QWidget {
    Q_OBJECT
public:
    // Builds the window for a kind and prepares it as its first showing does.
    explicit TAnaliza(int kind, QWidget *parent = nullptr);

    using NormGroup = AnalysisModel::NormGroup;

    // Persons and norm of every norm group of every meal of every day; the per-meal
    // dialogs and the prophylactic people edits write here.
    NormGroupArray NormGroups{};
    // ID_PLACES of the institution chosen with "Znajdź"; 0 until one is chosen.
    int PlaceId = 0;
    // Number of the sibling program's analysis chosen for an import.
    QString ImportedAnNo;

    int kind() const { return m_kind; }
    QString number() const;
    // The number the window's analysis was opened with or last saved under; empty for a
    // new analysis.
    QString loadedNumber() const { return m_loadedNumber; }
    // After a save: the number and the version (RowVersions) the analysis is stored as now.
    void setLoaded(const QString &number, qint64 version)
    {
        m_loadedNumber = number;
        m_loadedVersion = version;
    }

    // The analysis as plain data. The menu lines are not part of it: they live in the
    // work tables JADL1..JADL10 while the window is open.
    AnalysisModel toModel() const;
    // Shows a stored analysis: the number becomes read-only, the first page is shown.
    void showModel(const AnalysisModel &model);
    void setNumberEditable(bool editable);

    // Where "Znajdź" takes the institution from (the institution list); nothing when cancelled.
    void setPlacePicker(std::function<std::optional<Place>()> picker) { m_placePicker = std::move(picker); }

    // Prepares the window for its kind: empty norm slots, heading, pages, dates of today.
    void FormShow();
    // True when the header may be stored; otherwise shows the first fault ("Błąd").
    bool ValidateHeader();
    // The heading and the people page of a kind.
    void applyKind(int kind);
    // Average persons of each day into LOsob1..LOsob10; left as they are when a share is
    // not a number.
    void UpdateDayAverages();
    // Day button N: opens the per-meal dialog on day N once day N-1 has people, then shows
    // the day's average.
    void BDzienClick(int dayNumber);
    // True when the five meal shares add up to 100; otherwise shows why ("Błąd").
    bool SharesSumIsHundred();

    // The grid of day 1..10 (see DayGrids).
    QTableWidget *dayGrid(int day) const { return m_prodGrids[day - 1]; }

    // The page "Produkty": picker, popup, quantities typed into the day grids.
    DayProductsPage *dayProducts() const { return m_dayProducts; }
    // The "Jadłospis" page: the menu of each day in the work tables JADL1..JADL10.
    AnalysisMenuPage *menuPage() const { return m_menu; }

signals:
    // The window's own "Zapisz" passed the header check: the main window saves.
    void saveRequested();
    // The window is closing; whoever points to it forgets it.
    void closing();

public slots:
    void WybierzButClick();
    void ZapiszButClick();
    void ZamknijButClick();
    void CheckZlobekClick();
    void CheckObClick();
    void OsobyProfShow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildPeopleNormsPage();
    QWidget *buildPeopleProfPage();
    QWidget *buildProductsPage();
    QWidget *buildMenuPage();
    MealShares shareTexts() const;
    void shareChanged(int meal);
    void peopleEditChanged(int day);
    void showTotalPeople();

    int m_kind = 0;
    QString m_loadedNumber;
    qint64 m_loadedVersion = 0; // the stored version of m_loadedNumber the window holds
    std::function<std::optional<Place>()> m_placePicker;

    QTabWidget *m_pages = nullptr; // PageControl1
    AnalysisHeaderPage *m_header = nullptr; // Ogolne
    QWidget *m_peopleNormsPage = nullptr;
    QWidget *m_peopleProfPage = nullptr;
    QLineEdit *m_normMultEdit = nullptr;
    QLineEdit *m_normMultEditProf = nullptr;
    QCheckBox *m_checkZlobek = nullptr;
    QCheckBox *m_checkOb = nullptr;
    std::array<QLineEdit *, kAnalysisMeals> m_shareEdits{};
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
