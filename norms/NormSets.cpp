#include "norms/NormSets.h"

namespace NormSets {

const NormSet *forMode(int mode)
{
    // Table names are the program's fixed list: the only names spliced into norm SQL.
    static const std::array<NormSet, 4> sets{{
        {1, QStringLiteral("Normy własne dla osób zdrowych"), QStringLiteral("Dodaj normę własną dla osób zdrowych"),
         QStringLiteral("Popraw normę własną dla osób zdrowych"),
         {QStringLiteral("NormsZZW"), QStringLiteral("NormsZBW"), QStringLiteral("NormsZAW")}, true},
        {2, QStringLiteral("Normy własne dla osób chorych"), QStringLiteral("Dodaj normę własną dla osób chorych"),
         QStringLiteral("Popraw normę własną dla osób chorych"),
         {QStringLiteral("NormsCHZW"), QStringLiteral("NormsCHBW"), QStringLiteral("NormsCHAW")}, false},
        {3, QStringLiteral("Normy IŻŻ dla osób zdrowych"), QStringLiteral("Dodaj normę IŻŻ dla osób zdrowych"),
         QStringLiteral("Popraw normę IŻŻ dla osób zdrowych"),
         {QStringLiteral("NormsZZ"), QStringLiteral("NormsZB"), QStringLiteral("NormsZA")}, true},
        {4, QStringLiteral("Normy IŻŻ dla osób chorych"), QStringLiteral("Dodaj normę IŻŻ dla osób chorych"),
         QStringLiteral("Popraw normę IŻŻ dla osób chorych"),
         {QStringLiteral("NormsCHZ"), QStringLiteral("NormsCHB"), QStringLiteral("NormsCHA")}, false},
    }};
    if (mode < 1 || mode > 4)
        return nullptr;
    return &sets[mode - 1];
}

QString levelCaption(NormLevel level)
{
    switch (level) {
    case NormLevel::Z: return QStringLiteral("Zalecane");
    case NormLevel::B: return QStringLiteral("Średnie");
    case NormLevel::A: return QStringLiteral("Wystarczające");
    }
    return QString();
}

} // namespace NormSets
