#pragma once
// "Wprowadzanie danych odnośnie normy": one row of the per-meal dialog, a number of people
// with the norm that applies to them (picked in the norm picker) and that norm's base.

#include "analysis/DayNormRows.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class NormPickerDialog;
class QLineEdit;
class QPushButton;

class MealNormRowDialog : public QDialog {
    Q_OBJECT
public:
    explicit MealNormRowDialog(QWidget *parent = nullptr);

    // The picker behind "+"; without one the button does nothing.
    void setNormPicker(NormPickerDialog *picker);

    // The row being entered: its meal (0..4, or DayNormRows::kWholeDay) and its row 0..9; set
    // by the per-meal dialog.
    void setMealRow(int meal, int row);
    int meal() const { return m_meal; }
    int mealRow() const { return m_mealRow; }

    using ConfirmedHandler = std::function<void(const std::optional<DayNormRow> &entry)>;
    // Opens the dialog over the program on a row; when it closes, confirmed receives the
    // entered row after "Zatwierdź", or nothing after "Zamknij".
    void editRow(const DayNormRow &row, int kind, ConfirmedHandler confirmed);

    void loadContents(const DayNormRow &row);
    void onPickNormClicked();
    void onConfirmClicked();

private:
    QPointer<NormPickerDialog> m_normPicker;
    int m_meal = 0;
    int m_mealRow = 0;
    // The norm the row had when the dialog opened, and the one written on "Zatwierdź".
    int m_rowNormId = 0;
    int m_normId = 0;
    // The analysis kind whose norms the picker lists.
    int m_kind = 0;
    ConfirmedHandler m_confirmed;
    std::optional<DayNormRow> m_entry;
    std::optional<int> m_pickedNormId; // picked during the present showing

    QLineEdit *m_peopleEdit = nullptr;        // PeopleK, "Liczba osób"
    QLineEdit *m_normEdit = nullptr;          // Norm
    QLineEdit *m_baseEdit = nullptr;          // BazaEd, "Baza"
    QPushButton *m_pickNormButton = nullptr;  // WybNorm, "+"
    QPushButton *m_confirmButton = nullptr;   // ZatwierdzBut, "Zatwierdź"
    QPushButton *m_closeButton = nullptr;     // AnulujBut, "Zamknij"
};
