#pragma once
// "Wybór nazwy placówki": the list of institutions, from which one is chosen and new ones
// are added or existing ones changed. A window that needs an institution calls choosePlace().

#include "analysis/Place.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <optional>

class Database;
class PlaceEditDialog;
class QPushButton;
class QStandardItemModel;
class QTableView;

class PlacePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlacePickerDialog(Database &database, QWidget *parent = nullptr);
    // The editor that "Dopisz" and "Popraw" open; without one they do nothing.
    void setPlaceEditor(PlaceEditDialog *editor);

    // Shows the list modally; the chosen institution, or nothing when the list was closed.
    std::optional<Place> choosePlace();

    // Reads the list again from the database; the first row becomes current.
    void reload();
    const QList<Place> &places() const { return m_places; }
    // The institution of the current row, if any.
    std::optional<Place> currentPlace() const;

    void onAddClicked();
    void onEditClicked();
    void onPlaceDoubleClicked();
    void onConfirmClicked();
    void onCancelClicked() { reject(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();
    // Opens the editor over the list; the list is read again when it stores.
    void openEditor();

    Database &m_database;
    QPointer<PlaceEditDialog> m_placeEditor;
    QStandardItemModel *m_model = nullptr;
    QList<Place> m_places;

    QTableView *m_placesGrid = nullptr;     // SelectPlaceGrid
    QPushButton *m_addButton = nullptr;     // DodajBut, "Dopisz"
    QPushButton *m_editButton = nullptr;    // PoprawBut, "Popraw"
    QPushButton *m_confirmButton = nullptr; // ZatwierdzBut, "Zatwierdź"
    QPushButton *m_closeButton = nullptr;   // AnulujBut, "Zamknij"
};
