#pragma once
// Adding or changing one institution. The caption tells the mode: "Dodaj placówkę" adds,
// "Modyfikuj placówkę" changes the institution EditedPlaceId.

#include "analysis/Place.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class PlaceEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlaceEditDialog(QWidget *parent = nullptr);

    static const QString kAddCaption;    // "Dodaj placówkę"
    static const QString kChangeCaption; // "Modyfikuj placówkę"
    static const QString kEmptyZipCode;  // the postal-code mask with no position filled

    // Empties the entries for a new institution.
    void startAdding();
    // Fills the entries from a stored institution (blanks around the texts removed).
    void startChanging(const Place &place);
    bool isAdding() const;
    // The entries as typed; the postal code as the mask shows it, blanks for empty positions.
    Place enteredPlace() const;

    int EditedPlaceId = 0; // ID_PLACES of the institution changed; 0 when adding

    QLineEdit *PlaceNameEdit = nullptr;
    QLineEdit *AddressEdit = nullptr;
    QLineEdit *ZipCodeEdit = nullptr;
    QLineEdit *CityEdit = nullptr;
    QPushButton *ZapiszBut = nullptr;
    QPushButton *ZamknijBut = nullptr;

    // Checks the entries, stores the institution, commits and closes with OK; on any
    // refusal or failure the dialog stays open with the entries.
    void onSaveClicked();
    void onCloseClicked() { reject(); }
};

extern QPointer<PlaceEditDialog> placeEditDialog;
