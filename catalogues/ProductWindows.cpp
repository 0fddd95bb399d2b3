/*
 * Creates the six product-catalogue windows in their start-up order as children of parent, and
 * calls step after each one so that the caller can do its own work between the creations.
 */
#include "catalogues/ProductWindows.h"

#include "catalogues/UAddPref.h"
#include "catalogues/UAddProdN.h"
#include "catalogues/UAllProdIZZR.h"
#include "catalogues/UModProdIZZ.h"
#include "catalogues/UPrefixF.h"
#include "catalogues/UProdukty.h"

void createProductWindows(QWidget *parent, const std::function<void()> &step)
{
    // An empty step is skipped, so a caller may pass none.
    const auto advance = [&step] {
        if (step)
            step();
    };
    ModProdIZZ = new TModProdIZZ(parent);
    advance();
    AllProdIZZR = new TAllProdIZZR(parent);
    advance();
    Produkty = new TProdukty(parent);
    advance();
    PrefixF = new TPrefixF(parent);
    advance();
    AddProdN = new TAddProdN(parent);
    advance();
    AddPref = new TAddPref(parent);
    advance();
}
