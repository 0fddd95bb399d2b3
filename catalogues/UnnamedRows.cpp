#include "catalogues/UnnamedRows.h"

#include "db/CatalogueCodes.h"
#include "db/Database.h"
#include "db/ShortList.h"

#include <QSet>

#include <algorithm>

#include <functional>

namespace {

// Names a document's line shows; a line stays within a few lines of a message box.
constexpr qsizetype kNamesShown = 5;

// Lines of "document: names" from rows of (document key, name, ...) in document order, each
// with its first names and how many more; label names the document of a row.
void addDocumentLines(QStringList &lines, SqlQuery &rows, const std::function<QString(const SqlQuery &)> &label)
{
    QString document;
    QString shown;
    QStringList names;
    const auto flush = [&] {
        if (names.isEmpty())
            return;
        lines << QStringLiteral("%1: %2").arg(shown, ShortList::joined(names, kNamesShown, QStringLiteral(", ")));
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
                     .arg(table, counted, CatalogueRows::listed(products));
    if (!dishes.isEmpty())
        parts << QStringLiteral("Tych potraw nie ma w katalogu potraw, więc %1 ich nie liczy:\n%2")
                     .arg(counted, CatalogueRows::listed(dishes));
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

QList<CatalogueRow> UnnamedRows::findRows(Database &db, const QList<CatalogueRow> &rows)
{
    // A row's name as it is looked for: the database does not count blanks at its end.
    const auto lookedFor = [](const QString &name) {
        qsizetype end = name.size();
        while (end > 0 && name.at(end - 1) == QLatin1Char(' '))
            --end;
        return name.left(end);
    };
    // The catalogues a row may name, by code; only these table names go into the statements.
    struct Catalogue {
        QString code;
        QString table;
        QStringList names; // looked for, each once, in the rows' order
        QSet<QString> listed; // names
        QSet<QString> lacking;
    };
    Catalogue catalogues[] = {
        {CatalogueCodes::kInstitute, productTable(ProductCatalogue::Institute, WeightKind::Market), {}, {}, {}},
        {CatalogueCodes::kOwn, productTable(ProductCatalogue::Own, WeightKind::Market), {}, {}, {}},
        {CatalogueCodes::kDish, QStringLiteral("POTRAWY"), {}, {}, {}},
    };
    const auto catalogueOf = [&catalogues](const CatalogueRow &row) -> Catalogue * {
        for (Catalogue &catalogue : catalogues)
            if (row.source == catalogue.code)
                return &catalogue;
        return nullptr;
    };
    for (const CatalogueRow &row : rows) {
        Catalogue *catalogue = catalogueOf(row);
        const QString name = lookedFor(row.name);
        if (catalogue && !name.trimmed().isEmpty() && !catalogue->listed.contains(name)) {
            catalogue->listed.insert(name);
            catalogue->names << name;
        }
    }

    // Many names a statement, each compared by the database as a lone name would be (the
    // stored name, blanks at its end not counted, in the column's collation); one column a
    // name says whether the catalogue holds it. The batch keeps the statement and its
    // parameters (up to 67 characters each, sent as UTF8) well within the server's limits.
    constexpr qsizetype kBatch = 100;
    for (Catalogue &catalogue : catalogues) {
        for (qsizetype first = 0; first < catalogue.names.size(); first += kBatch) {
            const QStringList batch = catalogue.names.mid(first, kBatch);
            QStringList columns;
            for (qsizetype i = 0; i < batch.size(); ++i)
                columns << QStringLiteral("IIF(EXISTS(SELECT 1 FROM %1 WHERE NAZ_PROD = :N%2), 1, 0)")
                               .arg(catalogue.table)
                               .arg(i);
            SqlQuery query = db.query();
            query.prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(" FROM RDB$DATABASE"));
            for (qsizetype i = 0; i < batch.size(); ++i)
                query.bind(QStringLiteral("N%1").arg(i), batch.at(i));
            query.exec();
            if (!query.next())
                throw DbError(QStringLiteral("Nie można odczytać katalogu %1.").arg(catalogue.table));
            for (qsizetype i = 0; i < batch.size(); ++i)
                if (query.value(int(i)).toInt() == 0)
                    catalogue.lacking.insert(batch.at(i));
        }
    }

    QList<CatalogueRow> missing;
    for (const CatalogueRow &row : rows) {
        const Catalogue *catalogue = catalogueOf(row);
        if (!catalogue || !catalogue->lacking.contains(lookedFor(row.name)))
            continue;
        const CatalogueRow named{row.name.trimmed(), catalogue->code};
        if (std::none_of(missing.cbegin(), missing.cend(), [&named](const CatalogueRow &m) { return m.sameAs(named); }))
            missing << named;
    }
    return missing;
}

UnnamedRows UnnamedRows::find(Database &db, const QList<CatalogueRow> &rows)
{
    UnnamedRows unnamed;
    for (const CatalogueRow &row : findRows(db, rows)) {
        QStringList &names = row.source == CatalogueCodes::kDish ? unnamed.dishes : unnamed.products;
        if (!names.contains(row.name))
            names << row.name;
    }
    return unnamed;
}
