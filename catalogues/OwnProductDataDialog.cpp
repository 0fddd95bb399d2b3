/*
 * Builds the own-product data dialog on the shared product data dialog and names the object.
 */
#include "catalogues/OwnProductDataDialog.h"

OwnProductDataDialog::OwnProductDataDialog(Database &database, QWidget *parent)
    : ProductDataDialog(database, Kind::OwnProduct, QStringLiteral("Dodawanie produktu"), 64, parent)
{
    setObjectName(QStringLiteral("AddProdN"));
}
