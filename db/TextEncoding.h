#pragma once
// The database stores texts in WIN1250; Qt's driver hands it UTF-8, and a character
// outside the code page would make the server refuse the statement. We check first so
// the user gets a plain Polish message naming the character.

#include <QString>

namespace TextEncoding {

// True when every character of text exists in the WIN1250 code page.
bool fitsWin1250(const QString &text);
// The first character that WIN1250 cannot hold, or an empty string.
QString firstCharOutsideWin1250(const QString &text);

} // namespace TextEncoding
