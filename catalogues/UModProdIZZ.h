#pragma once
// "Modyfikacja produktów IŻŻ": the list of the institute's products. "Popraw" opens the
// selected product in TAllProdIZZR, where the user fills what the institute leaves
// open (components 87..124) and the allergen flag, for the market and the edible row.

#include "catalogues/ProductStorage.h"

#include <QDialog>
#include <optional>

class ProductListGrid;
class QPushButton;
class TAllProdIZZR;
struct ProductEntry;

class TModProdIZZ : public QDialog {
    Q_OBJECT
public:
    explicit TModProdIZZ(QWidget *parent = nullptr);

    // The product data dialog to fill; the global AllProdIZZR unless one is given.
    void setProductDialog(TAllProdIZZR *dialog) { m_dialog = dialog; }
    TAllProdIZZR *productDialog() const;

    ProductListGrid *SelectPlaceGrid = nullptr;
    QPushButton *EdytujBut = nullptr;
    QPushButton *ZamknijBut = nullptr;

public slots:
    void EdytujButClick();
    void ZamknijButClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    bool save(const ProductEntry &entry);

    TAllProdIZZR *m_dialog = nullptr;
    std::optional<Product> m_editing;
};

extern TModProdIZZ *ModProdIZZ;
