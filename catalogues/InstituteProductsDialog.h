#pragma once
// "Modyfikacja produktów IŻŻ": the list of the institute's products. "Popraw" opens the
// selected product in InstituteProductDataDialog, where the user fills what the institute leaves
// open (components 87..124) and the allergen flag, for the market and the edible row.

#include "catalogues/ProductStorage.h"

#include <QDialog>
#include <optional>

class Database;
class ProductListGrid;
class QPushButton;
class InstituteProductDataDialog;
struct ProductEntry;

class InstituteProductsDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstituteProductsDialog(Database &database, QWidget *parent = nullptr);

    // The product data dialog to fill; none: the commands that open it do nothing.
    void setProductDialog(InstituteProductDataDialog *dialog) { m_dialog = dialog; }
    InstituteProductDataDialog *productDialog() const { return m_dialog; }

public slots:
    void onEditClicked();
    void onCloseClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    bool save(const ProductEntry &entry);

    Database &m_database;
    InstituteProductDataDialog *m_dialog = nullptr;
    std::optional<Product> m_editing;

    ProductListGrid *m_productsGrid = nullptr; // SelectPlaceGrid
    QPushButton *m_changeButton = nullptr; // "Popraw", EdytujBut
    QPushButton *m_closeButton = nullptr;  // "Zamknij", ZamknijBut
};
