/*
 * Decides which norm-group slots an analysis counts by looking up a slot's norm id, shifted by the
 * kind's offset, among the IDENTs of the level-Z norm table of its base. Every path goes through
 * countingTables, so read, the replacing overload, sqlCondition and counts all test the same
 * tables. read loads both tables in one statement, the overload swaps in an import's sets, counts
 * tests the window's slots in memory, and sqlCondition states the same test for SQL.
 */
#include "analysis/CountedSlots.h"

#include "analysis/AnalysisModel.h"
#include "analysis/NormChoice.h"
#include "db/CatalogueCodes.h"
#include "db/Database.h"
#include "db/Schema.h"

namespace {

// Where a slot's group must stand to count: one table per base, and the IDENT the slot's
// norm id names there.
struct CountingTables {
    QString institute;
    QString own;
    int identOffset = 0;
};

// For the prophylactic kind both bases read PROFIL, so a slot with norm id 4 counts when PROFIL
// holds IDENT 5. The healthy kind reads the healthy tables and every other kind reads the sick
// ones.
CountingTables countingTables(int kind)
{
    // The prophylactic norm's row is the one after the slot's norm id.
    if (kind == AnalysisKinds::kProphylactic)
        return {QStringLiteral("PROFIL"), QStringLiteral("PROFIL"), 1};
    const Schema::NormPeople people = kind == AnalysisKinds::kHealthy ? Schema::NormPeople::Healthy
                                                                      : Schema::NormPeople::Sick;
    return {Schema::normTable(people, Schema::NormTableLevel::Z, false),
            Schema::normTable(people, Schema::NormTableLevel::Z, true), 0};
}

} // namespace

CountedSlots::CountedSlots(int kind, QSet<int> instituteIdents, QSet<int> ownIdents)
    : m_prophylactic(kind == AnalysisKinds::kProphylactic),
      m_identOffset(countingTables(kind).identOffset),
      m_instituteIdents(std::move(instituteIdents)),
      m_ownIdents(std::move(ownIdents))
{
}

CountedSlots CountedSlots::read(Database &db, int kind)
{
    const CountingTables tables = countingTables(kind);
    SqlQuery read = db.query();
    // The leading 0 or 1 tags each row with its table, so one statement fills both sets. With
    // PROFIL in both places every IDENT lands in both sets.
    read.exec(QStringLiteral("SELECT 0, IDENT FROM %1 UNION ALL SELECT 1, IDENT FROM %2")
                  .arg(tables.institute, tables.own));
    QSet<int> institute;
    QSet<int> own;
    // A NULL IDENT is skipped rather than read as 0.
    while (read.next())
        if (!read.value(1).isNull())
            (read.value(0).toInt() == 0 ? institute : own) << read.value(1).toInt();
    return CountedSlots(kind, std::move(institute), std::move(own));
}

CountedSlots CountedSlots::read(Database &db, int kind, const QHash<QString, QSet<int>> &replacing)
{
    CountedSlots counted = read(db, kind);
    const CountingTables tables = countingTables(kind);
    // Keys match table names without regard to case, and a key naming neither table is ignored.
    // For the prophylactic kind a PROFIL key replaces both sets, since both names are PROFIL.
    for (auto it = replacing.begin(); it != replacing.end(); ++it) {
        if (it.key().compare(tables.institute, Qt::CaseInsensitive) == 0)
            counted.m_instituteIdents = it.value();
        if (it.key().compare(tables.own, Qt::CaseInsensitive) == 0)
            counted.m_ownIdents = it.value();
    }
    return counted;
}

QString CountedSlots::sqlCondition(int kind)
{
    const CountingTables tables = countingTables(kind);
    // With offset 1 the test reads n.IDENT = a.NORMID + 1, the same shift that counts applies.
    const QString identOfSlot = tables.identOffset == 0 ? QStringLiteral("a.NORMID")
                                                        : QStringLiteral("a.NORMID + %1").arg(tables.identOffset);
    return QStringLiteral("((a.BAZA = %4 AND EXISTS (SELECT 1 FROM %1 n WHERE n.IDENT = %3))\n"
                          "     OR (a.BAZA = %5 AND EXISTS (SELECT 1 FROM %2 n WHERE n.IDENT = %3)))")
        .arg(tables.institute, tables.own, identOfSlot, CatalogueCodes::sql(CatalogueCodes::kInstituteLetter),
             CatalogueCodes::sql(CatalogueCodes::kOwnLetter));
}

bool CountedSlots::counts(int normId, const QString &base) const
{
    // The prophylactic meal's slots are stored with the institute base whatever the window
    // holds of them.
    const QString stored = m_prophylactic ? NormChoice::kInstituteBase : base.trimmed();
    if (stored == NormChoice::kInstituteBase)
        return m_instituteIdents.contains(normId + m_identOffset);
    if (stored == NormChoice::kOwnBase)
        return m_ownIdents.contains(normId + m_identOffset);
    // A base that is neither letter, an empty one included, counts nobody.
    return false;
}
