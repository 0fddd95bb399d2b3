#include "norms/NormWindows.h"

#include "norms/UAddNormN.h"
#include "norms/UNormy.h"

namespace NormWindows {

void createGlobalWindows(QWidget *parent)
{
    Normy = new TNormy(parent);
    AddNormN = new TAddNormN(parent);
}

void destroyGlobalWindows()
{
    delete AddNormN.data();
    delete Normy.data();
}

} // namespace NormWindows
