#include "components/LossStorage.h"

#include "db/UDB.h"

LossStorage::LossStorage(TDB &db)
    : m_db(db)
{
}

double LossStorage::afterLoss(double amount, std::optional<double> percent)
{
    return percent ? amount * (1.0 - *percent / 100.0) : amount;
}

std::optional<LossRow> LossStorage::read(LossGroup group) const
{
    SqlQuery query = m_db.query();
    query.prepare(QStringLiteral("SELECT FIRST 1 ODLICZANIE, %1 FROM REDUKCJE WHERE IDENT = :IDENT")
                      .arg(ComponentModel::columnList()));
    query.bind(QStringLiteral("IDENT"), int(group));
    query.exec();
    if (!query.next())
        return std::nullopt;
    LossRow row;
    row.deduct = !query.value(0).isNull() && query.value(0).toInt() == 1;
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        const QVariant value = query.value(n);
        if (!value.isNull())
            row.percent[size_t(n - 1)] = value.toDouble();
    }
    return row;
}
