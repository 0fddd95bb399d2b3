/*
 * Name comparison that ignores trailing spaces, and a notifier that emits renamed only when the
 * name actually differs.
 */
#include "catalogues/CatalogueRenames.h"

namespace {

QString withoutTrailingBlanks(QString text)
{
    // Only spaces are chopped; leading blanks remain.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

bool CatalogueRenames::sameName(const QString &rowName, const QString &name)
{
    return withoutTrailingBlanks(rowName) == withoutTrailingBlanks(name);
}

void CatalogueRenames::tell(const QString &source, const QString &oldName, const QString &newName)
{
    if (oldName != newName)
        emit renamed(source, oldName, newName);
}
