#pragma once
// The list of the user's own products ("Produkty"): "Dopisz" adds a product, "Popraw"
// changes the selected one, both through the product data dialog TAddProdN. The market
// row goes into RYNKW and the edible row into JADW, together, when the dialog saves.

#include "catalogues/ProductStorage.h"

#include <QDialog>
#include <optional>

class ProductListGrid;
class QPushButton;
class TAddProdN;
struct ProductEntry;

class TProdukty : public QDialog {
    Q_OBJECT
public:
    explicit TProdukty(QWidget *parent = nullptr);

    // The product data dialog to fill; the global AddProdN unless one is given.
    void setProductDialog(TAddProdN *dialog) { m_dialog = dialog; }
    TAddProdN *productDialog() const;

    ProductListGrid *SelectPlaceGrid = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *PoprawBut = nullptr;
    QPushButton *AnulujBut = nullptr;

public slots:
    void DodajButClick();
    void PoprawButClick();
    void AnulujButClick();
    void reloadList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openDialog(const QString &caption, const ProductEntry &entry);
    bool saveNew(const ProductEntry &entry);
    bool saveChanged(const ProductEntry &entry);

    TAddProdN *m_dialog = nullptr;
    std::optional<Product> m_editing;     // the product "Popraw" opened
    std::optional<ProductKey> m_selectAfterReload;
};

extern TProdukty *Produkty;
