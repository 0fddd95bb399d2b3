/*
 * Builds the four norm sets once, returns them by mode, and gives each level's box caption. Each
 * set's three table names come from Schema::normTable, chosen by people group, level and an
 * own-versus-institute flag.
 */
#include "norms/NormSets.h"

#include "db/Schema.h"

namespace NormSets {

const NormSet *forMode(int mode)
{
    // Table names are the program's fixed list: the only names spliced into norm SQL.
    using Schema::normTable;
    using People = Schema::NormPeople;
    using L = Schema::NormTableLevel;
    // Array position must equal mode − 1, because forMode indexes by it; only the healthy-people
    // sets (modes 1 and 3) show the A level boxes.
    static const std::array<NormSet, 4> sets{{
        {1, QStringLiteral("Normy własne dla osób zdrowych"), QStringLiteral("Dodaj normę własną dla osób zdrowych"),
         QStringLiteral("Popraw normę własną dla osób zdrowych"),
         {normTable(People::Healthy, L::Z, true), normTable(People::Healthy, L::B, true), normTable(People::Healthy, L::A, true)}, true},
        {2, QStringLiteral("Normy własne dla osób chorych"), QStringLiteral("Dodaj normę własną dla osób chorych"),
         QStringLiteral("Popraw normę własną dla osób chorych"),
         {normTable(People::Sick, L::Z, true), normTable(People::Sick, L::B, true), normTable(People::Sick, L::A, true)}, false},
        {3, QStringLiteral("Normy IŻŻ dla osób zdrowych"), QStringLiteral("Dodaj normę IŻŻ dla osób zdrowych"),
         QStringLiteral("Popraw normę IŻŻ dla osób zdrowych"),
         {normTable(People::Healthy, L::Z, false), normTable(People::Healthy, L::B, false),
          normTable(People::Healthy, L::A, false)}, true},
        {4, QStringLiteral("Normy IŻŻ dla osób chorych"), QStringLiteral("Dodaj normę IŻŻ dla osób chorych"),
         QStringLiteral("Popraw normę IŻŻ dla osób chorych"),
         {normTable(People::Sick, L::Z, false), normTable(People::Sick, L::B, false), normTable(People::Sick, L::A, false)}, false},
    }};
    // Modes out of range, 0 included, return nullptr instead of indexing; mode 3 returns sets[2],
    // the institute norms for healthy people.
    if (mode < NormTableModes::kOwnHealthy || mode > NormTableModes::kInstituteSick)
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
    // Reached only for a value outside the three enumerators, which gets an empty caption.
    return QString();
}

} // namespace NormSets
