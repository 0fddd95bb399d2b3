#pragma once
// "Dodawanie pozycji do jadłospisu": one menu position (meal, position text, amount text).
// The window that opens it hands in the position to show and takes the confirmed one back.
// Leaving it with the position changed, however it is left, asks whether to keep it.

#include "analysis/AnalysisModel.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QComboBox;
class QLineEdit;

class MenuPositionDialog : public QDialog {
    Q_OBJECT
public:
    explicit MenuPositionDialog(QWidget *parent = nullptr);

    // Shows the position modally; the position as confirmed with "Zapisz", or nothing.
    // A meal outside 0..4 shows no meal chosen.
    std::optional<MenuLine> editLine(const MenuLine &initial);

    // Fills the controls, and reads them back: the meal is the item whose text the combo
    // box holds, -1 when it holds none of them.
    void setLine(const MenuLine &line);
    MenuLine line() const;

    // Why a position cannot be stored (no meal chosen), or an empty text.
    static QString problemOf(const MenuLine &line);

    // "Zamknij", the close box and Escape: asks first when the position was changed; "Tak"
    // confirms it as "Zapisz" does.
    void reject() override;

private:
    void onSaveClicked();
    // Whether the position may be stored; if not, says why and keeps the dialog.
    bool checkLine();

    MenuLine m_shown; // as shown when handed in, to tell a change

    QComboBox *m_mealCombo = nullptr;    // Posilek, "Posiłek"
    QLineEdit *m_positionEdit = nullptr; // EdPozycja, "Pozycja"
    QLineEdit *m_amountEdit = nullptr;   // EdIlosc, "Waga"
};
