#pragma once
// "Dodaj placówkę" / "Modyfikuj placówkę" ("Dodawanie placówki" before its first use):
// adding or changing one institution. The caption tells the mode: "Dodaj placówkę" adds,
// "Modyfikuj placówkę" changes the institution editedPlaceId().

#include "analysis/Place.h"
#include "db/SaveSteps.h"

#include <QDialog>
#include <QPointer>

class Database;
class QLineEdit;
class QPushButton;

class PlaceEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlaceEditDialog(Database &database, QWidget *parent = nullptr);

    static const QString kAddCaption;    // "Dodaj placówkę"
    static const QString kChangeCaption; // "Modyfikuj placówkę"
    static const QString kEmptyZipCode;  // the postal-code mask with no position filled

    // Empties the entries for a new institution.
    void startAdding();
    // Fills the entries from a stored institution as stored now (blanks around the texts
    // removed).
    void startChanging(const Place &listed);
    bool isAdding() const;
    // The entries as typed; the postal code as the mask shows it, blanks for empty positions.
    Place enteredPlace() const;

    // ID_PLACES of the institution changed; 0 when adding.
    int editedPlaceId() const { return m_editedPlaceId; }

    // Checks the entries, stores the institution, commits and closes with OK; on any
    // refusal or failure the dialog stays open with the entries.
    void onSaveClicked();
    void onCloseClicked() { reject(); }

private:
    Database &m_database;
    int m_editedPlaceId = 0;
    HeldVersion m_held; // the institution's row when opened or last saved

    QLineEdit *m_placeNameEdit = nullptr; // PlaceNameEdit
    QLineEdit *m_addressEdit = nullptr;   // AddressEdit
    QLineEdit *m_zipCodeEdit = nullptr;   // ZipCodeEdit
    QLineEdit *m_cityEdit = nullptr;      // CityEdit
    QPushButton *m_saveButton = nullptr;  // ZapiszBut
    QPushButton *m_closeButton = nullptr; // ZamknijBut
};
