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
    // The product of the current row; nullopt for an empty list.
    std::optional<ProductListRow> currentProduct() const;

private:
    QList<ProductListRow> m_rows;
};

// The layout of a catalogue list window: the grid ("SelectPlaceGrid") above a row of the
// buttons, which Enter never presses. Returns the grid.
ProductListGrid *layOutProductList(QWidget *window, const QList<QPushButton *> &buttons);
