#pragma once
// "Produkty": the page of the analysis window with the day grids, their buttons "Wybór
// produktów" (enabled for the days that have people), the quantity typed into a grid,
// the popup with "Usuń" and "Import z Barolka".
// The grids themselves are DayGrids.

#include "analysis/AnalysisModel.h"
#include "catalogues/ProductPickerDialog.h"

#include <QObject>
#include <QPointer>
#include <QTableWidget>

class QAction;
class QMenu;
class AnalysisWindow;
class Database;
class SiblingImportDialog;

class DayProductsPage : public QObject {
    Q_OBJECT
public:
    DayProductsPage(AnalysisWindow *window, Database &database);
    // The picker behind the buttons "Wybór produktów"; without one they do nothing.
    void setProductPicker(ProductPickerDialog *picker) { m_productPicker = picker; }

    // The list "Import z Barolka" chooses from; without one the import stops after its check.
    void setSiblingImportDialog(SiblingImportDialog *dialog);

    // On every show of the page: with shares adding up to 100, it names the norm groups the
    // analysis does not count, and each day's button is enabled when anybody the analysis
    // counts eats that day.
    void onProductsPageShown();
    // "Wybór produktów" of day 1..10: the picker for that day; its entries are appended.
    void onPickProductsClicked(int day);
    // The popup's items act on the grid on which it was opened.
    void onRemoveRowTriggered();
    void onImportFromSiblingTriggered();
    QTableWidget *popupGrid() const;

    // What the picker needs of the analysis to pick for day 1..10.
    static ProductChoice::Request pickerRequest(const AnalysisModel &model, int day, const CountedSlots &counted);

private:
    void popupRequested(QTableWidget *grid, const QPoint &position);

    AnalysisWindow *m_window;
    Database &m_database;
    QPointer<SiblingImportDialog> m_siblingImportDialog;
    QPointer<QTableWidget> m_popupGrid;
    QMenu *m_popupMenu = nullptr;                   // PopupMenu1
    QAction *m_removeAction = nullptr;              // Usu1, "Usuń"
    QAction *m_importFromSiblingAction = nullptr;   // ImportzBarolka1, "Import z Barolka"
    QPointer<ProductPickerDialog> m_productPicker;
};
