#pragma once
// "Modyfikuj dane produktu" ("Produkty IŻŻ" until the list opens it) — the product data
// dialog of the institute's products: code, name and the institute's values are shown
// read-only; the user-named components, the values by regulation 1169/2011 and the other
// later additions, and the allergen box can be changed.

#include "catalogues/ProductDataDialog.h"

class InstituteProductDataDialog : public ProductDataDialog {
    Q_OBJECT
public:
    explicit InstituteProductDataDialog(Database &database, QWidget *parent = nullptr);
};
