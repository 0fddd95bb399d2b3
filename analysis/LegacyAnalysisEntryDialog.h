#pragma once
// "Wprowadzanie": an older entry window for one analysis (people per day, ten norm rows,
// products of ten days). It is created at start-up and nothing shows it; its
// strToIntNoSpaces is the shared conversion of blank-padded counts (StrToIntNoSpaces.h).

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
    // One of the ten norm rows of "Normy": its people, its norm and the norm's "+".
    struct NormRow {
        QLineEdit *peopleEdit = nullptr; // PeopleK1 .. PeopleK10
        QLineEdit *normEdit = nullptr;   // Norm1 .. Norm10
        QPushButton *chooseButton = nullptr; // Button11 .. Button20, "+"
        int normId = 0;
        int special = 0; // always 0
        void clearNorm();
    };
    // One of the ten days: its people on "Osoby" and its products on "Produkty".
    struct Day {
        QLineEdit *peopleEdit = nullptr;            // PeopleEdit1 .. PeopleEdit10
        QTableWidget *productsGrid = nullptr;       // Prod1 .. Prod10
        QPushButton *chooseProductsButton = nullptr; // BitBtn1 .. BitBtn10, "Wybór produktów"
    };

    void sumDayPeople();
    void sumNormPeople();
    void chooseNorm(int row);
    void chooseProducts(int day);

    QPointer<NormPickerDialog> m_normPicker;

    QTabWidget *m_pages = nullptr;          // PageControl1
    QPushButton *m_cancelButton = nullptr;  // CancelBtn
    QMenu *m_popupMenu = nullptr;           // PopupMenu1
    QAction *m_removeAction = nullptr;      // Usu1, "Usuń"

    // "Osoby"
    QComboBox *m_menuKindCombo = nullptr;              // ComboBox1, "Rodzaj jadłospisu:"
    QLineEdit *m_dayPeopleTotalEdit = nullptr;         // AllPeople
    QRadioButton *m_marketProductsRadio = nullptr;     // RadioButton1, "Rynkowe", hidden
    QRadioButton *m_edibleProductsRadio = nullptr;     // RadioButton2, "Jadalne", hidden

    // "Normy"
    QLineEdit *m_normMultiplierEdit = nullptr;  // NormMultEdit
    QCheckBox *m_nurseryCheck = nullptr;        // CheckBox1, "Dzieci w żłobku i przedszkolu"
    QList<NormRow> m_normRows;
    QLineEdit *m_normPeopleTotalEdit = nullptr; // AllPeopleEdit

    // "Produkty"
    QTabWidget *m_dayTabs = nullptr;              // Prod
    QList<Day> m_days; // days 1 to 10

    QWidget *m_popupTarget = nullptr;
    QPointer<ProductPickerDialog> m_productPicker;
};
