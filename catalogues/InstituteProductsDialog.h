#pragma once
// "Modyfikacja produktów IŻŻ": the list of the institute's products. "Popraw" opens the
// selected product in InstituteProductDataDialog, where the user fills what the institute leaves
// open (components 87..124) and the allergen flag, for the market and the edible row.

#include "catalogues/ProductStorage.h"

#include <QDialog>
#include <optional>

class ProductListGrid;
class QPushButton;
class InstituteProductDataDialog;
struct ProductEntry;

class InstituteProductsDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstituteProductsDialog(QWidget *parent = nullptr);

    // The product data dialog to fill; the global instituteProductDataDialog unless one is given.
    void setProductDialog(InstituteProductDataDialog *dialog) { m_dialog = dialog; }
    InstituteProductDataDialog *productDialog() const;

    ProductListGrid *SelectPlaceGrid = nullptr;
    QPushButton *EdytujBut = nullptr;
    QPushButton *ZamknijBut = nullptr;

public slots:
    void onEditClicked();
    void onCloseClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    bool save(const ProductEntry &entry);

    InstituteProductDataDialog *m_dialog = nullptr;
    std::optional<Product> m_editing;
};

extern InstituteProductsDialog *instituteProductsDialog;
