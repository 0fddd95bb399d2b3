#pragma once
// The product data dialog of the own products: everything but the share of energy from
// fibre is typed here. "Zapisz" refuses an empty code or name and puts a blank in front
// of a short code before the entry is stored.

#include "catalogues/ProductDataForm.h"

class TAddProdN : public TProductDataForm {
    Q_OBJECT
public:
    explicit TAddProdN(QWidget *parent = nullptr);
};

extern TAddProdN *AddProdN;
