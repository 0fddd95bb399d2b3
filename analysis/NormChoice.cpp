/*
 * Maps an analysis kind and a norm base to one of four fixed level-B norm tables and lists a
 * table's rows for the picker. It also builds the comma-joined description of a norm and rewords
 * it for reading. list accepts only a name that table() produces, and the match also gives the
 * base, so the table name spliced into SQL always comes from a closed set.
 */
#include "analysis/NormChoice.h"

#include "components/ComponentDetails.h"
#include "db/Schema.h"
#include "db/SqlQuery.h"
#include "db/Database.h"

#include <QStringList>

namespace NormChoice {

QString table(int kind, const QString &base)
{
    const bool own = base == kOwnBase;
    // Any base other than the two known codes yields no table, whatever the kind.
    if (!own && base != kInstituteBase)
        return QString();
    switch (kind) {
    case 1: return Schema::normTable(Schema::NormPeople::Healthy, Schema::NormTableLevel::B, own);
    case 2: return Schema::normTable(Schema::NormPeople::Sick, Schema::NormTableLevel::B, own);
    default: return QString();
    }
}

QString description(const PickedNorm &norm)
{
    const QStringList parts{norm.rodzaj.trimmed(), norm.wiek.trimmed(), norm.waga.trimmed(),
                            norm.wzrost.trimmed(), norm.akt.trimmed(), norm.sk3.trimmed()};
    return parts.join(QLatin1Char(','));
}

QString descriptionInWords(const QString &description)
{
    constexpr int kParts = 6;
    // A group named "A,B" gives seven parts; the loop folds the second part into the first,
    // leaving "A,B" followed by the five others. Only the first five parts reach the wording, so
    // the energy part is not worded.
    QStringList parts = description.split(QLatin1Char(','));
    if (parts.size() < kParts)
        return description;
    // A comma inside the group's name leaves more parts: the last five are the others.
    while (parts.size() > kParts)
        parts[0] += QLatin1Char(',') + parts.takeAt(1);
    return ComponentViewer::normGroupInWords(parts[0], parts[1], parts[2], parts[3], parts[4]);
}

QList<PickedNorm> list(Database &db, const QString &tableName)
{
    QList<PickedNorm> rows;
    if (tableName.isEmpty())
        return rows;
    // Only a name of the fixed list may reach the SQL text.
    QString base;
    // Every kind and base pair is tried; the pair that matches names the base, which is written
    // into each row's baza.
    for (int kind : {1, 2})
        for (const QString &candidate : {kInstituteBase, kOwnBase})
            if (table(kind, candidate) == tableName)
                base = candidate;
    if (base.isEmpty())
        return rows;

    SqlQuery query = db.query();
    query.exec(QStringLiteral("SELECT IDENT, RODZAJ, WIEK, WAGA, WZROST, AKT, SK3 FROM %1 ORDER BY IDENT")
                   .arg(tableName));
    auto text = [&query](int column) { return query.value(column).toString(); };
    while (query.next())
        rows << PickedNorm{query.value(0).toInt(), text(1), text(2), text(3), text(4), text(5), text(6), base};
    return rows;
}

} // namespace NormChoice
