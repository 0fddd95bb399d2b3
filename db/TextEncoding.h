#pragma once
// The database stores texts in WIN1250; Qt's driver hands it UTF-8, and a character
// outside the code page would make the server refuse the statement. We check first so
// the user gets a plain Polish message naming the character.

#include <QByteArray>
#include <QString>

#include <optional>

namespace TextEncoding {

// True when every character of text exists in the WIN1250 code page.
bool fitsWin1250(const QString &text);
// The first character that WIN1250 cannot hold, or an empty string.
QString firstCharOutsideWin1250(const QString &text);
// Bytes written in WIN1250 (as the earlier versions wrote their files); nothing when a byte
// is one of the five the code page leaves unassigned.
std::optional<QString> fromWin1250(const QByteArray &bytes);

} // namespace TextEncoding
