#pragma once
// A list of names in a message that must fit the screen: the first of them, then how many
// more ("Chleb, Mleko i jeszcze 3", or the same a line each).

#include <QString>
#include <QStringList>

namespace ShortList {

// The first shown items joined by separator, then "i jeszcze N" when there are more: after a
// blank in a line of items, on a line of its own when separator is a new line.
inline QString joined(const QStringList &items, qsizetype shown, const QString &separator)
{
    QString text = items.mid(0, shown).join(separator);
    if (items.size() > shown) {
        const QString more = QStringLiteral("i jeszcze %1").arg(items.size() - shown);
        text += (separator == QLatin1String("\n") ? separator : QStringLiteral(" ")) + more;
    }
    return text;
}

} // namespace ShortList
