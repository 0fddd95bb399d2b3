#pragma once
// "Produkty" — the list of the user's own products: "Dopisz" adds a product, "Popraw"
// changes the selected one, both through the product data dialog OwnProductDataDialog. The market
// row goes into RYNKW and the edible row into JADW, together, when the dialog saves.

#include "catalogues/ProductStorage.h"

#include <QDialog>
#include <functional>
#include <optional>

class CatalogueRenames;
class Database;
class ProductListGrid;
class QPushButton;
class OwnProductDataDialog;
struct ProductEntry;

class OwnProductsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OwnProductsDialog(Database &database, QWidget *parent = nullptr);

    // The product data dialog to fill; none: the commands that open it do nothing.
    void setProductDialog(OwnProductDataDialog *dialog) { m_dialog = dialog; }
    OwnProductDataDialog *productDialog() const { return m_dialog; }
    // Told of a rename once its save is committed; without one no open window hears of it.
    void setRenames(CatalogueRenames *renames) { m_renames = renames; }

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
    // Whether no product but except has the name; otherwise says so, as "Dopisz" and
    // "Popraw" check it before they read the values.
    bool nameFree(const QString &name, const std::optional<ProductKey> &except);
    // Runs a save of the product data dialog's product through its questions and tells what
    // it did; true when the product is stored.
    bool store(const std::function<CatalogueSaveResult(CatalogueSaveTry &tried)> &save);

    Database &m_database;
    OwnProductDataDialog *m_dialog = nullptr;
    CatalogueRenames *m_renames = nullptr;
    std::optional<Product> m_editing;     // the product "Popraw" opened
    std::optional<ProductKey> m_selectAfterReload;

    ProductListGrid *m_productsGrid = nullptr; // SelectPlaceGrid
    QPushButton *m_addButton = nullptr;    // "Dopisz", DodajBut
    QPushButton *m_changeButton = nullptr; // "Popraw", PoprawBut
    QPushButton *m_closeButton = nullptr;  // "Zamknij", AnulujBut
};
