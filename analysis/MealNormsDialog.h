#pragma once
// "Posiłki": the norm groups of one day of an analysis with norms, for each of the five
// meals up to ten rows of people, norm and base. The dialog edits a copy of the day; only
// "Zatwierdź" hands it back to the analysis.

#include "analysis/DayNormRows.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class MealNormsDialog : public QDialog {
    Q_OBJECT
public:
    explicit MealNormsDialog(QWidget *parent = nullptr);

    // The day on show, 0 for "Dzień 1".
    int DayIndex = 0;
    // The analysis kind, whose norms the norm group dialog offers.
    int Kind = 0;
    // The rows of the day as edited so far.
    DayNormRowArray Slots{};

    // Receives the analysis's norm groups with the day written back after "Zatwierdź", or
    // null when the dialog was closed without it.
    using ClosedHandler = std::function<void(const NormGroupArray *confirmed)>;
    // Opens the dialog over the program on a day of the groups.
    void showDay(const NormGroupArray &groups, int dayIndex, int kind, ClosedHandler closed);

    QTabWidget *Pages = nullptr; // "Posilki"
    std::array<QTableWidget *, kAnalysisMeals> Grids{}; // StringGrid1..StringGrid5
    std::array<std::array<QPushButton *, kNormGroupsPerMeal>, kAnalysisMeals> AddButtons{};    // BS1Dodaj1..BKDodaj10
    std::array<std::array<QPushButton *, kNormGroupsPerMeal>, kAnalysisMeals> RemoveButtons{}; // BS1Usun1..BKUsun10
    std::array<QPushButton *, kNormGroupsPerMeal> WholeDayButtons{};                           // BCDodaj1..BCDodaj10
    std::array<QLineEdit *, kAnalysisMeals> TotalEdits{}; // ES1AllPeopleEdit..EKAllPeopleEdit
    QPushButton *ZatwierdzBut = nullptr;
    QPushButton *AnulujBut = nullptr;

    void loadContents();
    // "+" of a row of a meal (0..4, or DayNormRows::kWholeDay): opens the norm group dialog.
    void onAddClicked(int meal, int row);
    // "-" of a row of a meal: empties that row alone.
    void onRemoveClicked(int meal, int row);
    void onConfirmClicked();
    void updateTotals();
    bool previousRowFilled(int meal, int row);
    void writeBack();

private:
    QWidget *buildMealPage(int meal);
    void showRow(int meal, int row);

    NormGroupArray m_groups{};
    ClosedHandler m_closed;
    bool m_confirmed = false;
};

extern QPointer<MealNormsDialog> mealNormsDialog;
