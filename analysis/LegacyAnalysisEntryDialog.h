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

class LegacyAnalysisEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit LegacyAnalysisEntryDialog(QWidget *parent = nullptr);
    // The picker of the products of a day; without one the days get none.
    void setProductPicker(ProductPickerDialog *picker) { m_productPicker = picker; }

    // A blank-padded whole number; throws as the shared conversion does.
    int strToIntNoSpaces(const QString &text) const;

    QTabWidget *PageControl1 = nullptr;
    QPushButton *CancelBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Usu1 = nullptr;

    // "Osoby"
    QComboBox *ComboBox1 = nullptr;
    QList<QLineEdit *> PeopleEdits; // PeopleEdit1 .. PeopleEdit10, days 1 to 10
    QLineEdit *AllPeople = nullptr;
    QRadioButton *RadioButton1 = nullptr; // hidden
    QRadioButton *RadioButton2 = nullptr; // hidden

    // "Normy"
    QLineEdit *NormMultEdit = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QList<QLineEdit *> PeopleK; // PeopleK1 .. PeopleK10
    QList<QLineEdit *> Norms;   // Norm1 .. Norm10
    QList<QPushButton *> NormButtons; // Button11 .. Button20, "+"
    QLineEdit *AllPeopleEdit = nullptr;

    // "Produkty"
    QTabWidget *Prod = nullptr;
    QList<QTableWidget *> DayGrids;       // Prod1 .. Prod10
    QList<QPushButton *> ChooseButtons;   // BitBtn1 .. BitBtn10, "Wybór produktów"

    // The norm of each norm row, and its special value (always 0).
    int NormIds[10] = {};
    int NormSpecials[10] = {};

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

    QWidget *m_popupTarget = nullptr;
    QPointer<ProductPickerDialog> m_productPicker;
};

extern QPointer<LegacyAnalysisEntryDialog> legacyAnalysisEntryDialog;
