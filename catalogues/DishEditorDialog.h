#pragma once
// The dish editor "Dopisywanie potrawy": code, name, portion weight and the ingredients
// per portion. It edits a work copy of the ingredients (POTRAWYTEMP) that the picker
// fills; "Zapisz" checks everything, writes the dish with its ingredients per 100 g and
// commits once. A refused or failed save keeps the window open with what was entered.

#include "catalogues/DishStorage.h"
#include "catalogues/ProductPickerDialog.h"

#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;

class DishEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit DishEditorDialog(QWidget *parent = nullptr);
    // The picker that adds ingredients to the work copy; without one "Dodaj" adds none.
    void setIngredientPicker(ProductPickerDialog *picker) { m_ingredientPicker = picker; }

    // Prepares the work copy and the fields for the mode; false when the database
    // refused (the error has been shown).
    bool loadContents(DishEditMode mode, const Dish &dish);
    // loadContents, then the modal window; true when a dish was stored.
    bool editDish(DishEditMode mode, const Dish &dish);

    DishEditMode Mode = DishEditMode::Add;
    int DishId = 0;       // the dish opened for Popraw or Powiel; 0 for Dopisz
    QString PreviousName; // the stored name of the dish opened for Popraw

    QLineEdit *Edit1 = nullptr; // Kod
    QLineEdit *Edit2 = nullptr; // Nazwa
    QLineEdit *Edit3 = nullptr; // Waga porcji
    QTableWidget *DBGrid1 = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *UsunBut = nullptr;
    QPushButton *ZapiszBut = nullptr;
    QPushButton *AnulujBut = nullptr;

    // The ingredients as the grid shows them.
    const QList<DishIngredient> &ingredients() const { return m_ingredients; }

private:
    void onAddClicked();
    void onDeleteClicked();
    void onSaveClicked();
    void reloadWorkCopy();
    void showIngredients();

    QList<DishIngredient> m_ingredients;
    QPointer<ProductPickerDialog> m_ingredientPicker;
};

// Created at start-up, shown by the dish list.
extern QPointer<DishEditorDialog> dishEditorDialog;
