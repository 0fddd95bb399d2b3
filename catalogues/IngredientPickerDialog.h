#pragma once
// The dish-ingredient picker "Wybór produktów": product groups and products of the
// institute catalogue or the user's own (market weights), found by group or by the start
// of the name; every approved product goes into the dish editor's work copy with the
// quantity per portion. Stays open for any number of approvals.

#include <QDialog>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>

#include "catalogues/PrefixStorage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;


namespace IngredientCatalogue {

// The groups of the institute (KINDS) or own (KINDSW) products, by prefix.
QList<PrefixGroup> groups(bool institute);
// The code start that the products of a group carry: a one-digit group is stored with a
// blank in front ("1" and "1." -> " 1.", "1.5" -> " 1.5"), and a prefix without a point
// gets one ("12" -> "12.").
QString codePrefixOfGroup(const QString &prefix);
// Names of the market-weight products (WOPRYN01 or RYNKW) of a group, in name order.
QStringList productsOfGroup(bool institute, const QString &groupPrefix);
// Names beginning with the typed text in any letter case, in name order; all for "".
QStringList productsByName(bool institute, const QString &typed);

} // namespace IngredientCatalogue

class IngredientPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit IngredientPickerDialog(QWidget *parent = nullptr);

    // Resets the window and shows it modally; the approvals are in the work copy.
    void showPicker();
    void loadContents();

    // "I" or "W": the base of the last approval; kept between showings.
    QString BaseCode;

    QTableWidget *KindsGrid = nullptr;
    QTableWidget *ProdGrid = nullptr;
    QLineEdit *EdSzukaj = nullptr;
    QLineEdit *Ilosc = nullptr;
    QCheckBox *CheckIZZ = nullptr;
    QCheckBox *CheckWlasna = nullptr;
    QPushButton *ZatwierdzBut = nullptr;
    QPushButton *PodgladBut = nullptr;
    QPushButton *ZamknijBut = nullptr;

private:
    void onKindClicked(int row);
    void onSearchTextChanged();
    void baseTicked();
    void onConfirmClicked();
    void onPreviewClicked();

    bool institute() const;
    void listGroups();
    void showProducts(const QStringList &names);
    void updatePreviewButton();
    // Runs a database step; a failure is shown and the window goes on.
    template <typename Step> void guarded(Step step);

    QList<PrefixGroup> m_groups;
};

// Created at start-up, shown by the dish editor.
extern QPointer<IngredientPickerDialog> ingredientPickerDialog;
