#include "components/AnalysedComponents.h"

#include "db/ComponentModel.h"
#include "db/UDB.h"

namespace AnalysedComponents {

QList<bool> readFlags(TDB &db)
{
    QList<bool> flags(ComponentModel::kCount + 1, false);
    SqlQuery query = db.query();
    query.prepare(QStringLiteral("SELECT %1 FROM SKLADN WHERE WARTOSC = :WARTOSC").arg(ComponentModel::columnList()))
        .bind(QStringLiteral("WARTOSC"), QStringLiteral("Liczyc"))
        .exec();
    if (query.next())
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            flags[n] = !query.value(n - 1).isNull() && query.value(n - 1).toInt() == 1;
    return flags;
}

} // namespace AnalysedComponents
