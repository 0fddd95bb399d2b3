#pragma once
// "Wprowadzanie danych odnośnie normy": one row of the per-meal dialog, a number of people
// with the norm that applies to them (picked in the norm picker) and that norm's base.

#include "analysis/DayNormRows.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

class MealNormRowDialog : public QDialog {
    Q_OBJECT
public:
    explicit MealNormRowDialog(QWidget *parent = nullptr);

    // The row being entered: its meal (0..4, or DayNormRows::kWholeDay) and its row 0..9; set
    // by the per-meal dialog.
    int Meal = 0;
    int Slot = 0;
    // The norm the row had when the dialog opened, and the one written on "Zatwierdź".
    int RowNormId = 0;
    int NormId = 0;
    // The analysis kind whose norms the picker lists.
    int Kind = 0;

    using ConfirmedHandler = std::function<void(const std::optional<DayNormRow> &entry)>;
    // Opens the dialog over the program on a row; when it closes, confirmed receives the
    // entered row after "Zatwierdź", or nothing after "Zamknij".
    void editRow(const DayNormRow &row, int kind, ConfirmedHandler confirmed);

    QLineEdit *PeopleK = nullptr;
    QLineEdit *Norm = nullptr;
    QLineEdit *BazaEd = nullptr;
    QPushButton *WybNorm = nullptr;
    QPushButton *ZatwierdzBut = nullptr;
    QPushButton *AnulujBut = nullptr;

    void loadContents(const DayNormRow &row);
    void onPickNormClicked();
    void onConfirmClicked();

private:
    ConfirmedHandler m_confirmed;
    std::optional<DayNormRow> m_entry;
    std::optional<int> m_pickedNormId; // picked during the present showing
};

extern QPointer<MealNormRowDialog> mealNormRowDialog;
