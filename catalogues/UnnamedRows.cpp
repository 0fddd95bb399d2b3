#include "catalogues/UnnamedRows.h"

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
