#pragma once
// "Potrawy" — the dish list: every dish by code, and the commands that add a dish, change
// the one under the cursor or make a new dish from a copy of it in the dish editor.

#include "catalogues/DishStorage.h"

#include <QDialog>
#include <QPointer>
#include <QList>

class Database;
class DishEditorDialog;
class QPushButton;
class QTableWidget;

class DishesDialog : public QDialog {
    Q_OBJECT
public:
    explicit DishesDialog(Database &database, QWidget *parent = nullptr);

    // The editor that "Dopisz", "Popraw" and "Powiel" open; none: they do nothing.
    void setDishEditor(DishEditorDialog *editor);

    // Lists the dishes and shows the window modally.
    void showList();
    // Reloads the list in code order, cursor on the first row.
    void loadContents();

    // The dish under the cursor, if any.
    std::optional<Dish> currentDish() const;

private:
    void openEditor(DishEditMode mode);

    Database &m_database;
    QPointer<DishEditorDialog> m_dishEditor;
    QList<Dish> m_dishes;

    QTableWidget *m_dishesGrid = nullptr;     // DBGrid1
    QPushButton *m_addButton = nullptr;       // "Dopisz", DodajBut
    QPushButton *m_changeButton = nullptr;    // "Popraw", PoprawBut
    QPushButton *m_duplicateButton = nullptr; // "Powiel", PowielBut
    QPushButton *m_closeButton = nullptr;     // "Zamknij", AnulujBut
};
