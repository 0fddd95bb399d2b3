#include "catalogues/OwnProductDataDialog.h"

OwnProductDataDialog *ownProductDataDialog = nullptr;

OwnProductDataDialog::OwnProductDataDialog(QWidget *parent)
    : ProductDataDialog(Kind::OwnProduct, QStringLiteral("Dodawanie produktu"), 64, parent)
{
    setObjectName(QStringLiteral("AddProdN"));
}
