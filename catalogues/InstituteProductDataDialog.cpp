/*
 * Builds the institute-product data dialog on the shared product data dialog and gives it its
 * object name.
 */
#include "catalogues/InstituteProductDataDialog.h"

InstituteProductDataDialog::InstituteProductDataDialog(Database &database, QWidget *parent)
    : ProductDataDialog(database, Kind::InstituteProduct, QStringLiteral("Produkty IŻŻ"), 67, parent)
{
    setObjectName(QStringLiteral("AllProdIZZR"));
}
