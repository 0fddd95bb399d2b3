#pragma once
// The dish list "Potrawy": every dish by code, and the commands that add a dish, change
// the one under the cursor or make a new dish from a copy of it in the dish editor.

#include "catalogues/DishStorage.h"

#include <QDialog>
#include <QPointer>
#include <QList>

class QPushButton;
class QTableWidget;

class DishesDialog : public QDialog {
    Q_OBJECT
public:
    explicit DishesDialog(QWidget *parent = nullptr);

    // Lists the dishes and shows the window modally.
    void showList();
    // Reloads the list in code order, cursor on the first row.
    void loadContents();

    // The dish under the cursor, if any.
    std::optional<Dish> currentDish() const;

    QTableWidget *DBGrid1 = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *PoprawBut = nullptr;
    QPushButton *PowielBut = nullptr;
    QPushButton *AnulujBut = nullptr;

private:
    void openEditor(DishEditMode mode);

    QList<Dish> m_dishes;
};

// Created at start-up, shown by "Potrawy" / "Dodaj/Popraw" and the tool button "Potrawy".
extern QPointer<DishesDialog> dishesDialog;
