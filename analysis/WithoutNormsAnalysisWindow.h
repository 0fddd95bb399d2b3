#pragma once
// "Analiza tylko wartości składników": the window of an analysis without norms: number,
// institution and dates, people of each day with their total, meal shares, market or
// edible weights, and the products of each day. It is an MDI child; the widgets hold the
// state, toModel() and showModel() turn it into plain data and back.

#include "analysis/AnalysisDocumentWindow.h"
#include "analysis/WithoutNormsModel.h"
#include "catalogues/ProductPickerDialog.h"

#include <array>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class WithoutNormsAnalysisWindow : public AnalysisDocumentWindow {
    Q_OBJECT
public:
    explicit WithoutNormsAnalysisWindow(QWidget *parent = nullptr);
    // The picker behind the buttons "Wybór produktów"; without one they do nothing.
    void setProductPicker(ProductPickerDialog *picker) { m_productPicker = picker; }

    // The sum shown in "Liczba osób ogółem".
    double peopleTotal() const { return m_peopleTotal; }

    // True when "Rynkowe" is chosen: the analyses read market weights, otherwise edible ones.
    bool marketWeights() const;

    WithoutNormsModel toModel() const;
    // Shows a stored analysis: the number becomes read-only, the first page is shown.
    void showModel(const WithoutNormsModel &model);
    // After "Powiel": the number can be typed again, and the copy counts as a new analysis.
    void startDuplicate();

    // A product or dish renamed in its catalogue (CatalogueRenames): the day grids show the
    // new name; the quantities stay. True when a row was renamed.
    bool renameRows(const QString &source, const QString &oldName, const QString &newName);
    QTableWidget *dayGrid(int day) const { return m_prodGrids[day - 1]; }

    // What a new window shows: first pages, empty number with the focus, today's dates.
    void loadContents();
    // The page "Produkty" shown: with shares adding up to 100, a day's tab is enabled when
    // its people edit is not empty.
    void onProductsPageShown();
    // "Wybór produktów" of day 1..10: the picker for that day; its entries are appended.
    void onPickProductsClicked(int day);
    // The popup's "Usuń" on the grid it was opened on.
    void onRemoveRowTriggered();
    // Recomputes "Liczba osób ogółem" from the ten people edits.
    void updatePeopleTotal();

protected:
    QString headerProblem() const override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildPeoplePage();
    QWidget *buildProductsPage();

    double m_peopleTotal = 0.0;
    QMenu *m_productsMenu = nullptr;       // PopupMenu1, on a day's grid
    QAction *m_removeRowAction = nullptr; // Usu1, "Usuń"
    QTableWidget *m_popupGrid = nullptr;

    QWidget *m_productsPage = nullptr;
    std::array<QLineEdit *, kAnalysisDays> m_peopleEdits{};
    QLineEdit *m_allPeople = nullptr;
    QTabWidget *m_prodPages = nullptr; // Prod
    std::array<QTableWidget *, kAnalysisDays> m_prodGrids{};
    QRadioButton *m_market = nullptr; // RadioButton1
    QRadioButton *m_edible = nullptr; // RadioButton2
    QPointer<ProductPickerDialog> m_productPicker;
};
