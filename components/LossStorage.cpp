/*
 * Stores processing and plate losses in REDUKCJE, one row per LossGroup (IDENT 1 or 2), each
 * holding the ODLICZANIE flag and one column per component. A NULL column reads as nullopt, and
 * nullopt is written back as NULL. problem checks every percentage against Numbers::kMaxPercent
 * before write or save touches the table. write inserts a row when its update finds none. save
 * wraps both groups' writes in SaveSteps::change, giving it version() for the stored version.
 */
#include "components/LossStorage.h"

#include "db/Database.h"
#include "db/Numbers.h"

#include <QStringList>

namespace {

void bindLosses(SqlQuery &query, const LossRow &row)
{
    // The flag is stored as 1 or 0; lossRowAt reads only 1 as set.
    query.bind(QStringLiteral("ODLICZANIE"), row.deduct ? 1 : 0);
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        const std::optional<double> &value = row.percent[size_t(n - 1)];
        // Columns are bound by name from ComponentModel::columnOf, with index n-1 for component n.
        // A missing loss binds a NULL of type double, so it reads back as nullopt.
        query.bind(ComponentModel::columnOf(n), value ? QVariant(*value) : QVariant(QMetaType::fromType<double>()));
    }
}

} // namespace

LossStorage::LossStorage(Database &db)
    : m_db(db)
{
}

QString LossStorage::ageText(LossGroup group)
{
    return group == LossGroup::Children ? QStringLiteral("dzieci 1-6") : QStringLiteral("pozostali");
}

double LossStorage::afterLoss(double amount, std::optional<double> percent)
{
    // Example: amount 200 with percent 15 gives 200 × (1 − 0.15) = 170; with no percent the 200 is
    // returned unchanged.
    return percent ? amount * (1.0 - *percent / 100.0) : amount;
}

bool LossStorage::isValidLoss(double percent)
{
    // The bounds come from Numbers::inRange with Numbers::kMaxPercent.
    return Numbers::inRange(percent, Numbers::kMaxPercent);
}

QString LossStorage::problem(const LossRow &row)
{
    // Components are checked in number order and the first failure returns, so the message names
    // only the lowest-numbered bad loss. A component without a caption is called "nr n".
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        const std::optional<double> &value = row.percent[size_t(n - 1)];
        if (value && !isValidLoss(*value))
            return QStringLiteral("Strata składnika „%1”: %2")
                .arg(ComponentModel::component(n).caption.isEmpty() ? QStringLiteral("nr %1").arg(n)
                                                                    : ComponentModel::component(n).caption,
                     Numbers::outOfRange(Numbers::formatShortest(*value), Numbers::kMaxPercent));
    }
    return QString();
}

namespace {

// The row at the query's position: ODLICZANIE at first, then every component.
LossRow lossRowAt(const SqlQuery &query, int first)
{
    LossRow row;
    // NULL or any value other than 1 counts as no deduction.
    row.deduct = !query.value(first).isNull() && query.value(first).toInt() == 1;
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        // Component n is read n columns after ODLICZANIE. This relies on columnList naming the
        // components in number order, as the SELECTs place it right after ODLICZANIE.
        const QVariant value = query.value(first + n);
        if (!value.isNull())
            row.percent[size_t(n - 1)] = value.toDouble();
    }
    return row;
}

} // namespace

std::optional<LossRow> LossStorage::read(LossGroup group) const
{
    SqlQuery query = m_db.query();
    // FIRST 1 takes one row when several share the IDENT.
    query.prepare(QStringLiteral("SELECT FIRST 1 ODLICZANIE, %1 FROM REDUKCJE WHERE IDENT = :IDENT")
                      .arg(ComponentModel::columnList()));
    query.bind(QStringLiteral("IDENT"), int(group));
    query.exec();
    // Having no row differs from a row with no losses: the caller gets nullopt.
    if (!query.next())
        return std::nullopt;
    return lossRowAt(query, 0);
}

LossStorage::BothGroups LossStorage::readBoth() const
{
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT IDENT, ODLICZANIE, %1 FROM REDUKCJE WHERE IDENT IN (:CHILDREN, :OTHERS)")
                      .arg(ComponentModel::columnList()));
    query.bind(QStringLiteral("CHILDREN"), int(LossGroup::Children)).bind(QStringLiteral("OTHERS"), int(LossGroup::Others));
    query.exec();
    BothGroups groups;
    while (query.next()) {
        // The IDENT in column 0 picks the slot. Only the first row seen for each IDENT fills it,
        // as read() keeps one, and its columns start at 1.
        std::optional<LossRow> &group =
            query.value(0).toInt() == int(LossGroup::Children) ? groups.children : groups.others;
        if (!group)
            group = lossRowAt(query, 1);
    }
    return groups;
}

void LossStorage::write(LossGroup group, const LossRow &row)
{
    // Checked before any statement, so a refused row leaves the table untouched.
    if (const QString fault = problem(row); !fault.isEmpty())
        throw DbError(fault);
    SqlQuery update = m_db.query();
    update.prepare(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE=:ODLICZANIE, %1 WHERE IDENT = :IDENT").arg(ComponentModel::assignmentList()));
    bindLosses(update, row);
    update.bind(QStringLiteral("IDENT"), int(group));
    update.exec();
    // If several rows share the IDENT, the update changes all of them and no insert follows.
    if (update.numRowsAffected() > 0)
        return;
    // An update that finds no row would drop what the user typed without a word.
    SqlQuery insert = m_db.query();
    // A new row gets WIEK from ageText, so it names its group the way the header describes for
    // WIEK.
    insert.prepare(QStringLiteral("INSERT INTO REDUKCJE (WIEK, IDENT, ODLICZANIE, %1) VALUES (:WIEK, :IDENT, :ODLICZANIE, %2)")
                       .arg(ComponentModel::columnList(), ComponentModel::placeholderList()));
    bindLosses(insert, row);
    insert.bind(QStringLiteral("WIEK"), ageText(group));
    insert.bind(QStringLiteral("IDENT"), int(group));
    insert.exec();
}

const SavedCatalogue &LossStorage::catalogue()
{
    static const SavedCatalogue losses{{QStringLiteral("REDUKCJE")}, {QStringLiteral("REDUKCJE")}};
    return losses;
}

qint64 LossStorage::version() const
{
    // Every save rewrites both rows under the lock, in a transaction newer than the last
    // one's, so the newest version grows with each. Only the import deletes rows, and
    // its mark tells that.
    return m_db.query().exec(QStringLiteral("SELECT MAX(RDB$RECORD_VERSION) FROM REDUKCJE")).scalar().toLongLong();
}

HeldVersion LossStorage::held() const
{
    // Pairs the version read now with SaveSteps' record for this catalogue. Call it when the rows
    // are read, so the save compares against what the window shows.
    return SaveSteps::held(m_db, catalogue(), version());
}

LossStorage::SaveResult LossStorage::save(const LossRow &children, const LossRow &others, HeldVersion &held,
                                          CatalogueSaveTry &tried)
{
    // Both rows are checked before either is written.
    for (const LossRow *row : {&children, &others})
        if (const QString fault = problem(*row); !fault.isEmpty())
            throw DbError(fault);
    SaveSteps::Entry entry;
    // SaveSteps compares this version, read inside the save's transaction, with held.
    entry.stored = [this] { return std::optional<SaveSteps::StoredEntry>(SaveSteps::StoredEntry{version(), QString()}); };
    // Children are written before others, each through write(), which inserts a missing row.
    entry.write = [&] {
        write(LossGroup::Children, children);
        write(LossGroup::Others, others);
    };
    return SaveSteps::change(m_db, catalogue(), held, tried, entry);
}

QString LossStorage::changedQuestion()
{
    return QStringLiteral("Straty zostały w międzyczasie zmienione na innym stanowisku.\n"
                          "Czy zastąpić je swoją wersją?");
}

QString LossStorage::replacedMessage()
{
    return QStringLiteral("Straty zostały w międzyczasie zastąpione przez import na innym stanowisku. "
                          "Nic nie zostało zapisane; otwórz okno ponownie.");
}
