#pragma once
// The list of the user's own products ("Produkty"): "Dopisz" adds a product, "Popraw"
// changes the selected one, both through the product data dialog OwnProductDataDialog. The market
// row goes into RYNKW and the edible row into JADW, together, when the dialog saves.

#include "catalogues/ProductStorage.h"

#include <QDialog>
#include <optional>

class ProductListGrid;
class QPushButton;
class OwnProductDataDialog;
struct ProductEntry;

class OwnProductsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OwnProductsDialog(QWidget *parent = nullptr);

    // The product data dialog to fill; the global ownProductDataDialog unless one is given.
    void setProductDialog(OwnProductDataDialog *dialog) { m_dialog = dialog; }
    OwnProductDataDialog *productDialog() const;

    ProductListGrid *SelectPlaceGrid = nullptr;
    QPushButton *DodajBut = nullptr;
    QPushButton *PoprawBut = nullptr;
    QPushButton *AnulujBut = nullptr;

public slots:
    void onAddClicked();
    void onEditClicked();
    void onCancelClicked();
    void reloadList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openDialog(const QString &caption, const ProductEntry &entry);
    bool saveNew(const ProductEntry &entry);
    bool saveChanged(const ProductEntry &entry);

    OwnProductDataDialog *m_dialog = nullptr;
    std::optional<Product> m_editing;     // the product "Popraw" opened
    std::optional<ProductKey> m_selectAfterReload;
};

extern OwnProductsDialog *ownProductsDialog;
