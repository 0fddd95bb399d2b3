#pragma once
// The window of an analysis without norms, "Analiza tylko wartości składników": number,
// institution and dates, people of each day with their total, meal shares, market or
// edible weights, and the products of each day. It is an MDI child; the widgets hold the
// state, toModel() and showModel() turn it into plain data and back.

#include "analysis/WithoutNormsModel.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class AnalysisHeaderPage;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TInputDatesSz : public QWidget {
    Q_OBJECT
public:
    explicit TInputDatesSz(QWidget *parent = nullptr);

    // ID_PLACES of the institution chosen with "Znajdź" or opened; 0 until one is chosen.
    int PlaceId = 0;
    // The sum shown in "Liczba osób ogółem".
    int PeopleTotal = 0;

    QString number() const;
    // The number the window's analysis was opened with or last saved under; empty for a new
    // or duplicated one.
    QString loadedNumber() const { return m_loadedNumber; }
    // After a save: the number and the version (RowVersions) the analysis is stored as now.
    void setLoaded(const QString &number, qint64 version)
    {
        m_loadedNumber = number;
        m_loadedVersion = version;
    }
    // True when "Rynkowe" is chosen: the analyses read market weights, otherwise edible ones.
    bool marketWeights() const;

    WithoutNormsModel toModel() const;
    // Shows a stored analysis: the number becomes read-only, the first page is shown.
    void showModel(const WithoutNormsModel &model);
    // After "Powiel": the number can be typed again, and the copy counts as a new analysis.
    void startDuplicate();

    // Where "Znajdź" takes the institution from (the institution list); nothing when cancelled.
    void setPlacePicker(std::function<std::optional<Place>()> picker) { m_placePicker = std::move(picker); }

    QTableWidget *dayGrid(int day) const { return m_prodGrids[day - 1]; }

    QMenu *PopupMenu1 = nullptr;
    QAction *Usu1 = nullptr;

    // What a new window shows: first pages, empty number with the focus, today's dates.
    void FormShow();
    // True when the header may be stored; otherwise shows the first fault ("Błąd").
    bool ValidateHeader();
    // The page "Produkty" shown: with shares adding up to 100, a day's tab is enabled when
    // its people edit is not empty.
    void ProductsPageShow();
    // "Wybór produktów" of day 1..10: the picker for that day; its entries are appended.
    void WybProdClick(int day);
    // The popup's "Usuń" on the grid it was opened on.
    void Usu1Click();
    // Recomputes "Liczba osób ogółem" from the ten people edits.
    void updatePeopleTotal();

signals:
    // The window's own "Zapisz" passed the header check: the main window saves.
    void saveRequested();
    // The window is closing; whoever points to it forgets it.
    void closing();

public slots:
    void WybierzButClick();
    void ZapiszButClick();
    void ZamknijButClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildPeoplePage();
    QWidget *buildProductsPage();

    QString m_loadedNumber;
    qint64 m_loadedVersion = 0; // the stored version of m_loadedNumber the window holds
    std::function<std::optional<Place>()> m_placePicker;
    QTableWidget *m_popupGrid = nullptr;

    QTabWidget *m_pages = nullptr; // PageControl1
    QWidget *m_productsPage = nullptr;
    AnalysisHeaderPage *m_header = nullptr; // TabSheet11
    std::array<QLineEdit *, kAnalysisDays> m_peopleEdits{};
    QLineEdit *m_allPeople = nullptr;
    std::array<QLineEdit *, kAnalysisMeals> m_shareEdits{};
    QTabWidget *m_prodPages = nullptr; // Prod
    std::array<QTableWidget *, kAnalysisDays> m_prodGrids{};
    QRadioButton *m_market = nullptr; // RadioButton1
    QRadioButton *m_edible = nullptr; // RadioButton2
};
