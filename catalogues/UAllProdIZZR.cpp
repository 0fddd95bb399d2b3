/*
 * Defines the global institute-product data dialog, a TProductDataForm of kind InstituteProduct.
 */
#include "catalogues/UAllProdIZZR.h"

TAllProdIZZR *AllProdIZZR = nullptr;

TAllProdIZZR::TAllProdIZZR(QWidget *parent)
    : TProductDataForm(Kind::InstituteProduct, QStringLiteral("Produkty IŻŻ"), 67, parent)
{
    setObjectName(QStringLiteral("AllProdIZZR"));
}
