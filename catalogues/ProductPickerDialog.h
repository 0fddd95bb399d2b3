#pragma once
// "Wybór produktów": the user ticks a base, lists products by group or by the start of
// their name, selects one or more, types the grams and approves ("Zatwierdź"). The caller
// chooses one of two uses when it creates the picker:
//
// - Use::DayProducts (the analysis window, the window without norms, the recipe card, the
//   entry window): institute products, own products or dishes; a meal or "Całodzienny" is
//   chosen for each approval; "Zapisz" hands every approved entry to the caller, "Anuluj"
//   discards them. Callers describe themselves in a ProductChoice::Request and get the
//   approved entries as plain rows:
//
//       picker->choose(request, [](const QList<DayProductRow> &rows) { ... });
//
//   The picker is modal but runs no nested event loop; the callback runs after "Zapisz".
//
// - Use::DishIngredients (the dish editor): institute or own products at market weight;
//   every approval goes at once into the dish editor's work copy (POTRAWYTEMP) with the
//   quantity per portion; "Zamknij" ends the show, which allows any number of approvals.

#include "catalogues/ProductChoice.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class ComponentViewerDialog;
class Database;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class ProductPickerDialog : public QDialog {
    Q_OBJECT
public:
    enum class Use { DayProducts, DishIngredients };
    using Request = ProductChoice::Request;
    using OnChosen = std::function<void(const QList<DayProductRow> &rows)>;

    ProductPickerDialog(Database &database, Use use, QWidget *parent = nullptr);

    // "Podgląd" shows the current product in this viewer; without one it does nothing.
    void setComponentViewer(ComponentViewerDialog *viewer);

    // Day products: prepares the picker for the caller and shows it modally; onChosen gets
    // the approved entries when the user closes it with "Zapisz".
    void choose(const Request &request, OnChosen onChosen);
    // Dish ingredients: resets the window and shows it modally; the approvals are in the
    // work copy.
    void showPicker();
    // What a show does before the window appears; choose() and showPicker() run it.
    void loadContents();

    // The approved entries of this show, in the order of approval; the recipe card reads
    // only the name, quantity and base of each.
    const QList<DayProductRow> &chosenRows() const { return m_chosenRows; }
    // 0 analysis (a meal is required), 1 recipe card (no meal).
    int recipeMode() const { return m_request.recipeMode(); }
    // People of the caller's day; nothing when the caller gave no count.
    std::optional<double> personsFactor() const { return m_request.personsFactor; }
    // SourceCode of the base of the last approval ("I", "W", "P"); kept between shows.
    const QString &baseCode() const { return m_baseCode; }
    // The base whose box is ticked.
    ProductBase base() const { return m_base; }
    ProductChoice::MealControls mealControls() const;

private:
    void buildMealControls();
    void layOutDayProducts(QLayout *productColumn, QLabel *quantityLabel);
    void layOutDishIngredients(QLayout *productColumn, QLabel *quantityLabel);

    void onKindClicked(int row);
    void onSearchTextChanged();
    void onConfirmClicked();
    // "Podgląd": the component viewer on the current product (the row last clicked).
    void onPreviewClicked();
    void baseTicked(ProductBase base);

    // Lists the groups of base; false when they could not be read (already reported).
    bool loadGroups(ProductBase base);
    void showProducts(const QStringList &names);
    void updatePreviewButton();
    void showDbError(const QString &text);
    bool edibleWeights() const;
    bool asksForMeal() const;
    void setMealControls(const ProductChoice::MealControls &controls);
    void clearApproved();
    void appendApproved(const DayProductRow &row);
    // Dish ingredients: every selected product into the work copy; false when a write failed.
    bool addToWorkCopy(const QStringList &names, double quantity);
    bool perPersonChecked() const;
    // The grams of the row an approval makes: typed, or typed times the people of the
    // chosen meal of the day (ProductChoice::perPersonPeople).
    QString rowQuantity(const QString &typed, const ProductChoice::MealControls &controls) const;
    QString currentProductName() const;

    Database &m_database;
    const Use m_use;
    QPointer<ComponentViewerDialog> m_componentViewer;
    Request m_request;
    OnChosen m_onChosen;
    ProductBase m_base = ProductBase::Institute;
    QString m_baseCode;
    QList<PrefixGroup> m_groups;
    QList<DayProductRow> m_chosenRows;
    QButtonGroup *m_baseBoxes = nullptr;
    QRadioButton *m_wholeDay = nullptr;
    QButtonGroup *m_wholeDayGroup = nullptr;
    QButtonGroup *m_meals = nullptr;

    // Both uses.
    QGroupBox *m_baseBox = nullptr;         // GroupBox1, "Baza produktów"
    QCheckBox *m_instituteBox = nullptr;    // CheckIZZ, "IŻŻ"
    QCheckBox *m_ownBox = nullptr;          // CheckWlasna, "Własna"
    QTableWidget *m_groupsGrid = nullptr;   // KindsGrid
    QLineEdit *m_searchEdit = nullptr;      // EdSzukaj
    QTableWidget *m_productsGrid = nullptr; // ProdGrid
    QLineEdit *m_quantityEdit = nullptr;    // Ilosc
    QPushButton *m_confirmButton = nullptr; // ZatwierdzBut, "Zatwierdź"
    QPushButton *m_previewButton = nullptr; // PodgladBut, "Podgląd"
    // Day products only.
    QCheckBox *m_dishesBox = nullptr;       // CheckPotrawy, "Potrawy"
    QGroupBox *m_wholeDayBox = nullptr;     // RadioCal
    QGroupBox *m_mealsBox = nullptr;        // RadioPos, "Posiłek"
    QCheckBox *m_perPersonBox = nullptr;    // CheckBox1, "na osobę"
    QTableWidget *m_approvedGrid = nullptr; // ZatwProd
    QPushButton *m_saveButton = nullptr;    // ZapiszBut, "Zapisz"
    QPushButton *m_cancelButton = nullptr;  // AnulujBut, "Anuluj"
    // Dish ingredients only.
    QPushButton *m_closeButton = nullptr;   // ZamknijBut, "Zamknij"
};
