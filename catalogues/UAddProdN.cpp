/*
 * Defines the global own-product data dialog, a TProductDataForm of kind OwnProduct.
 */
#include "catalogues/UAddProdN.h"

TAddProdN *AddProdN = nullptr;

TAddProdN::TAddProdN(QWidget *parent)
    : TProductDataForm(Kind::OwnProduct, QStringLiteral("Dodawanie produktu"), 64, parent)
{
    setObjectName(QStringLiteral("AddProdN"));
}
