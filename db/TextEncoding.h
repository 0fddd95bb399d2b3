#pragma once
// The database stores texts in WIN1250; Qt's driver hands it UTF-8, and a character
// outside the code page would make the server refuse the statement. We check first so
// the user gets a plain Polish message naming the character.

#include <QByteArray>
#include <QString>

#include <optional>

namespace TextEncoding {

// The text as the database stores it: a letter written as a base letter and combining marks
// (as some programs paste "Ż": "Z" and U+0307) becomes its one composed character (Unicode
// NFC), which WIN1250 holds when it has the letter. A text fit for WIN1250 is unchanged.
// Every text bound to a statement is stored so, and the checks below check it so.
QString stored(const QString &text);
// True when every character of the stored text exists in the WIN1250 code page.
bool fitsWin1250(const QString &text);
// The first character of the stored text that WIN1250 cannot hold, or an empty string; a
// combining mark that composes with nothing comes with its letter, so the text names what
// the user sees.
QString firstCharOutsideWin1250(const QString &text);
// Bytes written in WIN1250 (as the earlier versions wrote their files); nothing when a byte
// is one of the five the code page leaves unassigned.
std::optional<QString> fromWin1250(const QByteArray &bytes);

} // namespace TextEncoding
