#pragma once
// "Posiłki": the norm groups of one day of an analysis with norms, for each of the five
// meals up to ten rows of people, norm and base. The dialog edits a copy of the day; only
// "Zatwierdź" (or "Tak" to "Czy zapisać zmiany?" on "Zamknij") hands it back to the analysis.
// Each meal's total counts the people the analysis counts, as the day's people beside the
// day button do; a row whose group the norm tables lack is greyed and named under the total.

#include "analysis/DayNormRows.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class MealNormRowDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class MealNormsDialog : public QDialog {
    Q_OBJECT
public:
    explicit MealNormsDialog(QWidget *parent = nullptr);

    // The dialog behind the "+" of a row; without one the buttons do nothing.
    void setRowDialog(MealNormRowDialog *dialog);

    // The day on show, 0 for "Dzień 1".
    int dayIndex() const { return m_dayIndex; }
    // The rows of the day as edited so far.
    const DayNormRowArray &rows() const { return m_rows; }

    // Receives the analysis's norm groups with the day written back after "Zatwierdź", or
    // null when the dialog was closed without it.
    using ClosedHandler = std::function<void(const NormGroupArray *confirmed)>;
    // Opens the dialog over the program on a day of the groups, counting the slots counted counts.
    void showDay(const NormGroupArray &groups, int dayIndex, int kind, const CountedSlots &counted,
                 ClosedHandler closed);

    void loadContents();
    // "+" of a row of a meal (0..4, or DayNormRows::kWholeDay): opens the norm group dialog.
    void onAddClicked(int meal, int row);
    // "-" of a row of a meal: empties that row alone.
    void onRemoveClicked(int meal, int row);
    void onConfirmClicked();
    // "Zamknij" and Escape: asks before rows entered since the showing are dropped.
    void reject() override;
    // Whether the rows differ from the day as it was shown.
    bool isModified() const;
    void updateTotals();
    bool previousRowFilled(int meal, int row);
    void writeBack();

private:
    QWidget *buildMealPage(int meal);
    void showRow(int meal, int row);
    // "Zatwierdź" short of closing: writes the day back unless the user keeps it open.
    bool confirmDay();

    QPointer<MealNormRowDialog> m_rowDialog;
    QTabWidget *m_mealPages = nullptr; // Posilki
    int m_dayIndex = 0;
    // The analysis kind, whose norms the norm group dialog offers.
    int m_kind = 0;
    CountedSlots m_counted;
    DayNormRowArray m_rows{};
    NormGroupArray m_groups{};
    ClosedHandler m_closed;
    bool m_confirmed = false;

    std::array<QTableWidget *, kAnalysisMeals> m_mealGrids{}; // StringGrid1..StringGrid5
    std::array<std::array<QPushButton *, kNormGroupsPerMeal>, kAnalysisMeals> m_addButtons{};    // BS1Dodaj1..BKDodaj10, "+"
    std::array<std::array<QPushButton *, kNormGroupsPerMeal>, kAnalysisMeals> m_removeButtons{}; // BS1Usun1..BKUsun10, "-"
    std::array<QPushButton *, kNormGroupsPerMeal> m_wholeDayButtons{};                           // BCDodaj1..BCDodaj10
    std::array<QLineEdit *, kAnalysisMeals> m_totalEdits{}; // ES1AllPeopleEdit..EKAllPeopleEdit
    std::array<QLabel *, kAnalysisMeals> m_uncountedLabels{}; // UncountedLabel1..5: the groups not counted
    QPushButton *m_confirmButton = nullptr; // ZatwierdzBut, "Zatwierdź"
    QPushButton *m_closeButton = nullptr;   // AnulujBut, "Zamknij"
};
