#include "catalogues/DishWindows.h"

#include "catalogues/UAddPotrawy.h"
#include "catalogues/UPotrawy.h"
#include "catalogues/UWybProd.h"

namespace DishWindows {

void createAll(QWidget *parent)
{
    Potrawy = new TPotrawy(parent);
    AddPotrawy = new TAddPotrawy(parent);
    WybProd = new TWybProd(parent);
}

void destroyAll()
{
    delete WybProd.data();
    delete AddPotrawy.data();
    delete Potrawy.data();
}

} // namespace DishWindows
