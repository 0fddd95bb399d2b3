#pragma once
// "Wprowadzanie": an older entry window for one analysis (people per day, ten norm rows,
// products of ten days). It is created at start-up and nothing shows it; the save of an
// analysis without norms converts its people counts with this window's strToIntNoSpaces.

#include "catalogues/ProductPickerDialog.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class NormPickerDialog;

class LegacyAnalysisEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit LegacyAnalysisEntryDialog(QWidget *parent = nullptr);
    // The picker of the products of a day; without one the days get none.
    void setProductPicker(ProductPickerDialog *picker) { m_productPicker = picker; }

    // The picker behind the "+" of the norm rows; without one they do nothing.
    void setNormPicker(NormPickerDialog *picker);

    // A blank-padded whole number; throws as the shared conversion does.
    int strToIntNoSpaces(const QString &text) const;

    void loadContents();
    void onNurseryClicked();
    void onMealActivated();
    void onMealChanged();
    void onProductsPageShown();
    void onRemoveRowTriggered();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void sumPeople(const QList<QLineEdit *> &edits, QLineEdit *total);
    void chooseNorm(int row);
    void chooseProducts(int day);

    QPointer<NormPickerDialog> m_normPicker;

    QTabWidget *m_pages = nullptr;          // PageControl1
    QPushButton *m_cancelButton = nullptr;  // CancelBtn
    QMenu *m_popupMenu = nullptr;           // PopupMenu1
    QAction *m_removeAction = nullptr;      // Usu1, "Usuń"

    // "Osoby"
    QComboBox *m_menuKindCombo = nullptr;              // ComboBox1, "Rodzaj jadłospisu:"
    QList<QLineEdit *> m_dayPeopleEdits;               // PeopleEdit1 .. PeopleEdit10, days 1 to 10
    QLineEdit *m_dayPeopleTotalEdit = nullptr;         // AllPeople
    QRadioButton *m_marketProductsRadio = nullptr;     // RadioButton1, "Rynkowe", hidden
    QRadioButton *m_edibleProductsRadio = nullptr;     // RadioButton2, "Jadalne", hidden

    // "Normy"
    QLineEdit *m_normMultiplierEdit = nullptr;  // NormMultEdit
    QCheckBox *m_nurseryCheck = nullptr;        // CheckBox1, "Dzieci w żłobku i przedszkolu"
    QList<QLineEdit *> m_normPeopleEdits;       // PeopleK1 .. PeopleK10
    QList<QLineEdit *> m_normEdits;             // Norm1 .. Norm10
    QList<QPushButton *> m_normButtons;         // Button11 .. Button20, "+"
    QLineEdit *m_normPeopleTotalEdit = nullptr; // AllPeopleEdit

    // "Produkty"
    QTabWidget *m_dayTabs = nullptr;              // Prod
    QList<QTableWidget *> m_dayGrids;             // Prod1 .. Prod10
    QList<QPushButton *> m_chooseProductsButtons; // BitBtn1 .. BitBtn10, "Wybór produktów"

    // The norm of each norm row, and its special value (always 0).
    int m_normIds[10] = {};
    int m_normSpecials[10] = {};

    QWidget *m_popupTarget = nullptr;
    QPointer<ProductPickerDialog> m_productPicker;
};
