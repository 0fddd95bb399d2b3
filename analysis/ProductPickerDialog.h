#pragma once
// "Wybór produktów": the user ticks a base (institute products, own products, dishes),
// lists products by group or by the start of their name, selects one or more, types the
// grams, chooses a meal or "Całodzienny" and approves; "Zapisz" hands every approved entry
// to the caller, "Anuluj" discards them.
//
// Callers (the analysis window, the window without norms, the recipe card, the entry
// window) describe themselves in a ProductChoice::Request and get the approved entries as
// plain rows:
//
//     productPickerDialog->choose(request, [](const QList<DayProductRow> &rows) { ... });
//
// The picker is modal but runs no nested event loop; the callback runs after "Zapisz".

#include "analysis/ProductChoice.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class ProductPickerDialog : public QDialog {
    Q_OBJECT
public:
    using Request = ProductChoice::Request;
    using OnChosen = std::function<void(const QList<DayProductRow> &rows)>;

    explicit ProductPickerDialog(QWidget *parent = nullptr);

    // Prepares the picker for the caller and shows it modally; onChosen gets the approved
    // entries when the user closes it with "Zapisz".
    void choose(const Request &request, OnChosen onChosen);
    // The approved entries of this show, in the order of approval; the recipe card reads
    // only the name, quantity and base of each.
    QList<DayProductRow> chosenRows() const;

    // 0 analysis (a meal is required), 1 recipe card (no meal).
    int RecipeMode = 0;
    // People of the caller's day; nothing when the caller gave no count.
    std::optional<float> PersonsFactor;
    // The entries approved in this show, index-aligned.
    int ChosenCount = 0;
    QStringList ChosenNames;
    QStringList ChosenQuantities;
    QStringList ChosenMeals;
    QStringList ChosenBases;
    // Base and meal codes of the last approval; kept between shows.
    QString CurrentBaseCode;
    QString CurrentMealCode;

    // The base whose box is ticked.
    ProductBase base() const { return m_base; }
    ProductChoice::MealControls mealControls() const;

    QTableWidget *KindsGrid = nullptr;
    QLineEdit *EdSzukaj = nullptr;
    QTableWidget *ProdGrid = nullptr;
    QGroupBox *RadioCal = nullptr;
    QGroupBox *RadioPos = nullptr;
    QLineEdit *Ilosc = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *ZatwierdzBut = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckIZZ = nullptr;
    QCheckBox *CheckWlasna = nullptr;
    QCheckBox *CheckPotrawy = nullptr;
    QTableWidget *ZatwProd = nullptr;
    QPushButton *PodgladBut = nullptr;
    QPushButton *ZapiszBut = nullptr;
    QPushButton *AnulujBut = nullptr;

    // What a show does before the window appears; choose() runs it.
    void loadContents();
    void onKindClicked(int row);
    void onSearchTextChanged();
    void onConfirmClicked();
    // "Podgląd": the component viewer on the current product (the row last clicked).
    void onPreviewClicked();

private:
    void baseTicked(ProductBase base);
    // Lists the groups of base; false when they could not be read (already reported).
    bool loadGroups(ProductBase base);
    void showProducts(const QStringList &names);
    bool edibleWeights() const;
    void setMealControls(const ProductChoice::MealControls &controls);
    void clearApproved();
    void appendApproved(const DayProductRow &row);
    QString currentProductName() const;

    Request m_request;
    OnChosen m_onChosen;
    ProductBase m_base = ProductBase::Institute;
    QList<PrefixGroup> m_groups;
    QButtonGroup *m_baseBoxes = nullptr;
    QRadioButton *m_wholeDay = nullptr;
    QButtonGroup *m_wholeDayGroup = nullptr;
    QButtonGroup *m_meals = nullptr;
};

// The one picker of the program, created at start-up.
extern QPointer<ProductPickerDialog> productPickerDialog;
