#include "catalogues/DishWindows.h"

#include "catalogues/UAddPotrawy.h"
#include "catalogues/UPotrawy.h"
#include "catalogues/UWybProd.h"

namespace DishWindows {

void createPotrawy(QWidget *parent)
{
    Potrawy = new TPotrawy(parent);
}

void createAddPotrawy(QWidget *parent)
{
    AddPotrawy = new TAddPotrawy(parent);
}

void createWybProd(QWidget *parent)
{
    WybProd = new TWybProd(parent);
}

void createAll(QWidget *parent)
{
    createPotrawy(parent);
    createAddPotrawy(parent);
    createWybProd(parent);
}

void destroyAll()
{
    delete WybProd.data();
    delete AddPotrawy.data();
    delete Potrawy.data();
}

} // namespace DishWindows
