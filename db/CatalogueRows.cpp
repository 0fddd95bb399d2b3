/*
 * Implements the row comparison behind a save's agreements and the Polish texts a save shows about
 * rows whose catalogue no longer holds their name.
 */
#include "db/CatalogueRows.h"

#include "db/CatalogueCodes.h"
#include "db/ShortList.h"

#include <QStringList>

#include <algorithm>

namespace CatalogueRows {

// Keeps each found row that no agreed row matches by sameAs, in found's order: a row found twice
// stays twice, and an empty agreed list returns all of found.
QList<CatalogueRow> notAgreed(const QList<CatalogueRow> &found, const QList<CatalogueRow> &agreed)
{
    QList<CatalogueRow> rest;
    for (const CatalogueRow &row : found) {
        const bool agreedTo =
            std::any_of(agreed.cbegin(), agreed.cend(), [&row](const CatalogueRow &other) { return row.sameAs(other); });
        if (!agreedTo)
            rest << row;
    }
    return rest;
}

// A code other than the three known ones is shown as the code itself.
QString catalogueLabel(const QString &source)
{
    if (source == CatalogueCodes::kInstitute)
        return QStringLiteral("produkt IŻŻ");
    if (source == CatalogueCodes::kOwn)
        return QStringLiteral("produkt własny");
    if (source == CatalogueCodes::kDish)
        return QStringLiteral("potrawa");
    return source;
}

QString listed(const QStringList &names)
{
    return ShortList::joined(names, kListedNames, QStringLiteral("\n"));
}

// Each name is trimmed and followed by its catalogue label, e.g. "Mleko (produkt własny)". An
// empty list gives a null string, so an empty result means there is nothing to ask.
QString missingQuestion(const QList<CatalogueRow> &missing)
{
    if (missing.isEmpty())
        return QString();
    QStringList names;
    for (const CatalogueRow &row : missing)
        names << QStringLiteral("%1 (%2)").arg(row.name.trimmed(), catalogueLabel(row.source));
    return QStringLiteral("Tych pozycji nie ma w katalogu:\n%1\n\nZmieniono je lub usunięto, być może na innym "
                          "stanowisku, i żaden wynik ich nie policzy. Zapisać mimo to?")
        .arg(listed(names));
}

} // namespace CatalogueRows
