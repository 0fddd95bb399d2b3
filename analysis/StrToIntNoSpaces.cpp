/*
 * Parses whole numbers from blank-padded fields and throws WholeNumberError for text that is not
 * one.
 */
#include "analysis/StrToIntNoSpaces.h"

WholeNumberError::WholeNumberError(const QString &text)
    : std::runtime_error(text.toStdString()),
      m_text(text)
{
}

QString WholeNumberError::userMessage() const
{
    return QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(m_text);
}

std::optional<int> tryStrToIntNoSpaces(const QString &text)
{
    QString rest = text;
    // Leading blanks are removed one at a time, and the first later blank cuts off the rest. For
    // example, "  1 200" drops two blanks, then truncates at index 1 to give "1".
    for (qsizetype blank = rest.indexOf(QLatin1Char(' ')); blank >= 0; blank = rest.indexOf(QLatin1Char(' '))) {
        if (blank == 0)
            rest.remove(0, 1);
        else
            rest.truncate(blank);
    }
    qsizetype digitsFrom = 0;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    // An empty text or a lone sign has no digits and is refused.
    if (rest.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < rest.size(); ++i)
        if (rest.at(i) < QLatin1Char('0') || rest.at(i) > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // Signs and digits alone are left, so toInt fails only on overflow.
    const int value = rest.toInt(&ok, 10); // refuses what does not fit in 32 bits
    if (!ok)
        return std::nullopt;
    return value;
}

int strToIntNoSpaces(const QString &text)
{
    const std::optional<int> value = tryStrToIntNoSpaces(text);
    if (!value)
        throw WholeNumberError(text);
    return *value;
}
