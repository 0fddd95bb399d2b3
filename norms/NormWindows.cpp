#include "norms/NormWindows.h"

#include "norms/UAddNormN.h"
#include "norms/UNormy.h"

namespace NormWindows {

void createGlobalWindows(QWidget *parent)
{
    Normy = new TNormy(parent);
    AddNormN = new TAddNormN(parent);
    QObject::connect(AddNormN, &TAddNormN::normSaved, Normy, &TNormy::RefreshList);
}

void destroyGlobalWindows()
{
    delete AddNormN;
    AddNormN = nullptr;
    delete Normy;
    Normy = nullptr;
}

} // namespace NormWindows
