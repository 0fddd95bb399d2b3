#include "catalogues/InstituteProductDataDialog.h"

InstituteProductDataDialog *instituteProductDataDialog = nullptr;

InstituteProductDataDialog::InstituteProductDataDialog(QWidget *parent)
    : ProductDataDialog(Kind::InstituteProduct, QStringLiteral("Produkty IŻŻ"), 67, parent)
{
    setObjectName(QStringLiteral("AllProdIZZR"));
}
