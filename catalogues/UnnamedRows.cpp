#include "catalogues/UnnamedRows.h"

#include "db/Database.h"

#include <QSet>

QString UnnamedRows::message(WeightKind weights, const QString &counted) const
{
    const QString table = weights == WeightKind::Market ? QStringLiteral("rynkowych") : QStringLiteral("jadalnych");
    QStringList parts;
    if (!products.isEmpty())
        parts << QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach %1, więc %2 ich nie liczy:\n%3")
                     .arg(table, counted, products.join(QLatin1Char('\n')));
    if (!dishes.isEmpty())
        parts << QStringLiteral("Tych potraw nie ma w katalogu potraw, więc %1 ich nie liczy:\n%2")
                     .arg(counted, dishes.join(QLatin1Char('\n')));
    return parts.join(QStringLiteral("\n\n"));
}

UnnamedRows UnnamedRows::find(Database &db, const QList<CatalogueRow> &rows)
{
    UnnamedRows unnamed;
    QSet<QString> asked;
    for (const CatalogueRow &row : rows) {
        const QString name = row.name.trimmed();
        const bool dish = row.source == QLatin1String("P");
        const bool own = row.source == QLatin1String("W");
        if (name.isEmpty() || (!dish && !own && row.source != QLatin1String("I")))
            continue;
        if (asked.contains(row.source + QLatin1Char('|') + name))
            continue;
        asked.insert(row.source + QLatin1Char('|') + name);
        // Only names from the fixed list of tables are put into the statement.
        const QString table = dish ? QStringLiteral("POTRAWY")
                                   : productTable(own ? ProductCatalogue::Own : ProductCatalogue::Institute,
                                                  WeightKind::Market);
        SqlQuery query = db.query();
        // Looked for by the stored name, as the results look for it.
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAZ_PROD = :NAME").arg(table))
            .bind(QStringLiteral("NAME"), row.name)
            .exec();
        if (query.scalar().toInt() > 0)
            continue;
        QStringList &names = dish ? unnamed.dishes : unnamed.products;
        if (!names.contains(name))
            names << name;
    }
    return unnamed;
}

QString UnnamedRows::saveQuestion() const
{
    if (isEmpty())
        return QString();
    QStringList lines;
    for (const QString &name : products)
        lines << name;
    for (const QString &name : dishes)
        lines << QStringLiteral("%1 (potrawa)").arg(name);
    return QStringLiteral("Tych pozycji nie ma w katalogu:\n%1\n\nZmieniono je lub usunięto, być może na innym "
                          "stanowisku, i żaden wynik ich nie policzy. Zapisać mimo to?")
        .arg(lines.join(QLatin1Char('\n')));
}
