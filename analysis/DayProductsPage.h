#pragma once
// The page "Produkty" of the analysis window: the day grids, their buttons "Wybór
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

class DayProductsPage : public QObject {
    Q_OBJECT
public:
    explicit DayProductsPage(AnalysisWindow *window);
    // The picker behind the buttons "Wybór produktów"; without one they do nothing.
    void setProductPicker(ProductPickerDialog *picker) { m_productPicker = picker; }

    QMenu *PopupMenu1 = nullptr;
    QAction *Usu1 = nullptr;
    QAction *ImportzBarolka1 = nullptr;

    // On every show of the page: with shares adding up to 100, each day's button is enabled
    // when the day has people.
    void onProductsPageShown();
    // "Wybór produktów" of day 1..10: the picker for that day; its entries are appended.
    void onPickProductsClicked(int day);
    // The popup's items act on the grid on which it was opened.
    void onRemoveRowTriggered();
    void onImportFromSiblingTriggered();
    QTableWidget *popupGrid() const { return m_popupGrid; }

    // People of day 1..10 for "na osobę": the day's average persons for kinds 1 and 2, the
    // persons typed for the day for the prophylactic meal.
    static float personsOfDay(const AnalysisModel &model, int day);
    // What the picker needs of the analysis to pick for day 1..10.
    static ProductChoice::Request pickerRequest(const AnalysisModel &model, int day);

private:
    void popupRequested(QTableWidget *grid, const QPoint &position);

    AnalysisWindow *m_window;
    QPointer<QTableWidget> m_popupGrid;
    QPointer<ProductPickerDialog> m_productPicker;
};
