#pragma once
// "Dodaj produkt" and "Modyfikuj dane produktu" ("Dodawanie produktu" until the list
// opens it) — the product data dialog of the own products: everything but the share of
// energy from fibre is typed here. "Zapisz" refuses an empty code or name and puts a blank
// in front of a short code before the entry is stored.

#include "catalogues/ProductDataDialog.h"

class OwnProductDataDialog : public ProductDataDialog {
    Q_OBJECT
public:
    explicit OwnProductDataDialog(Database &database, QWidget *parent = nullptr);
};
