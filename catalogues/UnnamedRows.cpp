#include "catalogues/UnnamedRows.h"

#include "db/Database.h"

#include <QSet>

#include <functional>

namespace {

// Lines of "document: names" from rows of (document key, name, ...) in document order;
// label names the document of a row.
void addDocumentLines(QStringList &lines, SqlQuery &rows, const std::function<QString(const SqlQuery &)> &label)
{
    QString document;
    QString shown;
    QStringList names;
    const auto flush = [&] {
        if (!names.isEmpty())
            lines << QStringLiteral("%1: %2").arg(shown, names.join(QStringLiteral(", ")));
        names.clear();
    };
    while (rows.next()) {
        const QString key = rows.value(0).toString().trimmed();
        if (key != document || names.isEmpty()) {
            flush();
            document = key;
            shown = label(rows);
        }
        const QString name = rows.value(1).toString().trimmed();
        if (!names.contains(name))
            names << name;
    }
    flush();
}

} // namespace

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

QStringList UnnamedRows::savedDocumentsLacking(Database &db, ProductBase catalogue)
{
    const QString table = catalogue == ProductBase::Dishes
                              ? QStringLiteral("POTRAWY")
                              : productTable(catalogue == ProductBase::Own ? ProductCatalogue::Own
                                                                          : ProductCatalogue::Institute,
                                             WeightKind::Market);
    const QString code = ProductChoice::sourceCode(catalogue);
    // The names compare as the analyses' lookups compare them (blanks after a name do not count).
    const QString lacking = QStringLiteral(" AND %1 <> '' AND NOT EXISTS (SELECT 1 FROM %2 c WHERE c.NAZ_PROD = %1)");
    QStringList lines;

    // Analyses with and without norms keep their menu rows alike; the header tells them apart.
    SqlQuery analyses = db.query();
    analyses
        .prepare(QStringLiteral("SELECT p.AN_NO, p.PRODUCT, CASE WHEN a.RODZAJ = :WITHOUT_NORMS THEN 1 ELSE 0 END\n"
                                "  FROM ANPROD p LEFT JOIN ANALYSIS a ON a.AN_NUMBER = p.AN_NO\n"
                                " WHERE p.ZRODLO = :CODE")
                 + lacking.arg(QStringLiteral("p.PRODUCT"), table) + QStringLiteral("\n ORDER BY p.AN_NO, p.PRODUCT"))
        .bind(QStringLiteral("WITHOUT_NORMS"), QStringLiteral("Analiza bez norm"))
        .bind(QStringLiteral("CODE"), code)
        .exec();
    addDocumentLines(lines, analyses, [](const SqlQuery &row) {
        return (row.value(2).toInt() == 1 ? QStringLiteral("Analiza bez norm ") : QStringLiteral("Analiza "))
               + row.value(0).toString().trimmed();
    });

    // Dishes name only products among their ingredients.
    if (catalogue != ProductBase::Dishes) {
        SqlQuery dishes = db.query();
        dishes
            .prepare(QStringLiteral("SELECT s.POTRAWA, s.PRODUKT FROM POTRAWYS s WHERE s.BAZA = :CODE")
                     + lacking.arg(QStringLiteral("s.PRODUKT"), table)
                     + QStringLiteral("\n ORDER BY s.POTRAWA, s.PRODUKT"))
            .bind(QStringLiteral("CODE"), code)
            .exec();
        addDocumentLines(lines, dishes, [](const SqlQuery &row) {
            return QStringLiteral("Potrawa ") + row.value(0).toString().trimmed();
        });
    }

    SqlQuery cards = db.query();
    cards
        .prepare(QStringLiteral("SELECT r.NUMER, r.PRODUKT FROM RECPROD r WHERE r.ZRODLO = :CODE")
                 + lacking.arg(QStringLiteral("r.PRODUKT"), table) + QStringLiteral("\n ORDER BY r.NUMER, r.PRODUKT"))
        .bind(QStringLiteral("CODE"), code)
        .exec();
    addDocumentLines(lines, cards, [](const SqlQuery &row) {
        return QStringLiteral("Receptura ") + row.value(0).toString().trimmed();
    });
    return lines;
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
