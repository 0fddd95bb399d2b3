#pragma once
// "Dopisywanie potrawy" — the dish editor: code, name, portion weight and the ingredients
// per portion. It edits a work copy of the ingredients (POTRAWYTEMP) that the picker
// fills; "Zapisz" checks everything, writes the dish with its ingredients per 100 g and
// commits once. A refused or failed save keeps the window open with what was entered;
// leaving it with unsaved entries asks first.

#include "catalogues/DishStorage.h"
#include "catalogues/ProductPickerDialog.h"

#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>

class CatalogueRenames;
class Database;
class QLineEdit;
class QPushButton;
class QTableWidget;

class DishEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit DishEditorDialog(Database &database, QWidget *parent = nullptr);
    // The picker that adds ingredients to the work copy; without one "Dodaj" adds none.
    void setIngredientPicker(ProductPickerDialog *picker) { m_ingredientPicker = picker; }
    // Told of a rename once its save is committed; without one no open window hears of it.
    void setRenames(CatalogueRenames *renames) { m_renames = renames; }

    // Prepares the work copy and the fields for the mode; false when the database
    // refused (the error has been shown).
    bool loadContents(DishEditMode mode, const Dish &dish);
    // loadContents, then the modal window; true when a dish was stored.
    bool editDish(DishEditMode mode, const Dish &dish);

    DishEditMode mode() const { return m_mode; }

    // The ingredients as the grid shows them.
    const QList<DishIngredient> &ingredients() const { return m_ingredients; }
    // Whether the fields or the ingredients differ from what was loaded or last stored.
    bool isModified() const;

public slots:
    // "Zamknij", Esc and the close box: asks before typed entries are dropped.
    void reject() override;

private:
    void onAddClicked();
    void onDeleteClicked();
    void onSaveClicked();
    // Checks and stores the dish; false (told to the user) keeps the entries.
    bool saveDish();
    // The name the save writes: the typed one without the blanks around it, or the stored
    // one when the user left it as shown.
    QString nameToStore() const;
    QStringList shownFields() const;
    void reloadWorkCopy();
    void showIngredients();

    Database &m_database;
    DishEditMode m_mode = DishEditMode::Add;
    int m_dishId = 0;       // the dish opened for Popraw or Powiel; 0 for Dopisz
    QString m_previousName; // the name, as stored, of the dish opened for Popraw
    // The stored dish opened for Popraw.
    HeldVersion m_held;
    QList<DishIngredient> m_ingredients;
    QStringList m_unchangedFields;             // code, name and weight as loaded
    QList<DishIngredient> m_unchangedIngredients; // the work copy as loaded
    QPointer<ProductPickerDialog> m_ingredientPicker;
    CatalogueRenames *m_renames = nullptr;
    // The shared transaction has written nothing but the work copy since the editor opened.
    bool m_onlyWorkCopyWritten = false;

    QLineEdit *m_codeEdit = nullptr;          // "Kod", Edit1
    QLineEdit *m_nameEdit = nullptr;          // "Nazwa", Edit2
    QLineEdit *m_portionWeightEdit = nullptr; // "Waga porcji", Edit3
    QTableWidget *m_ingredientsGrid = nullptr; // DBGrid1
    QPushButton *m_addButton = nullptr;       // "Dopisz", DodajBut
    QPushButton *m_deleteButton = nullptr;    // "Usuń", UsunBut
    QPushButton *m_saveButton = nullptr;      // "Zapisz", ZapiszBut
    QPushButton *m_closeButton = nullptr;     // "Zamknij", AnulujBut
};
