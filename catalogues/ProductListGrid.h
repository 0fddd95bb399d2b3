#pragma once
// The two-column product grid of the catalogue windows ("Kod produktu", "Nazwa
// produktu"), whole rows selected, not editable, filled from a product list.

#include "catalogues/ProductStorage.h"

#include <QTableWidget>
#include <optional>

class QPushButton;

class ProductListGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ProductListGrid(QWidget *parent = nullptr);

    // Shows rows; the row of select (when given and present), else the first, is current.
    void setRows(const QList<ProductListRow> &rows, const std::optional<ProductKey> &select = std::nullopt);
    // Shows rows with the product the user chose current: the row of its key, else the one of
    // its code and name (an import gives products new running numbers); no row is current
    // when the list no longer has it, so that nothing else is opened in its place.
    void setRows(const QList<ProductListRow> &rows, const ProductListRow &chosen);
    // The product of the current row; nullopt for an empty list or none current.
    std::optional<ProductListRow> currentProduct() const;

private:
    // Shows rows with the row current (-1: none).
    void showRows(const QList<ProductListRow> &rows, int current);

    QList<ProductListRow> m_rows;
};

// The layout of a catalogue list window: the grid ("SelectPlaceGrid") above a row of the
// buttons, which Enter never presses. Returns the grid.
ProductListGrid *layOutProductList(QWidget *window, const QList<QPushButton *> &buttons);
