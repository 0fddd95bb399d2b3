#include "db/IniFile.h"

#include "db/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    // Looked at before it is opened: opening a FIFO waits until something writes to it.
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    // A link to nothing (an INI file kept on a share that is not mounted) is no missing file:
    // the one it names may name a server.
    if (!info.exists() && info.isSymLink()) {
        m_error = QStringLiteral("Nie można odczytać pliku ustawień „%1”: jest to dowiązanie symboliczne do „%2”, "
                                 "którego nie ma (na przykład na niepodłączonym dysku sieciowym).")
                      .arg(shown, QDir::toNativeSeparators(info.symLinkTarget()));
        return;
    }
    if (!info.exists())
        return;
    if (info.isDir()) {
        m_error = QStringLiteral("Nie można odczytać pliku ustawień „%1”: jest to folder, a nie plik.").arg(shown);
        return;
    }
    if (!info.isFile()) {
        m_error = QStringLiteral("Nie można odczytać pliku ustawień „%1”: nie jest to zwykły plik, lecz potok, gniazdo "
                                 "lub urządzenie.")
                      .arg(shown);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Nie można odczytać pliku ustawień „%1”. Sprawdź, czy użytkownik programu może go "
                                 "czytać.")
                      .arg(shown);
        m_errorDetails = file.errorString();
        return;
    }
    const std::optional<QString> text = decode(file.readAll());
    if (!text) {
        m_error = QStringLiteral("Nie można odczytać pliku ustawień „%1”: nie jest to tekst zapisany w UTF-8, "
                                 "Windows-1250 ani UTF-16 ze znacznikiem kolejności bajtów. Zapisz go ponownie "
                                 "w jednym z tych kodowań.")
                      .arg(shown);
        return;
    }
    parse(*text);
}

std::optional<QString> IniFile::decode(const QByteArray &bytes)
{
    // No text file of the program holds a NUL character: bytes that decode to one are in
    // another encoding and would read as nothing. A UTF-32 file's byte-order mark begins
    // as UTF-16's does.
    const auto utf16 = [&bytes](QStringConverter::Encoding encoding) -> std::optional<QString> {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes.mid(2));
        if (decoder.hasError() || bytes.size() % 2 != 0 || text.contains(QChar(u'\0')))
            return std::nullopt;
        return text;
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringConverter::Utf16BE);
    // Nor does one without a byte-order mark hold a zero byte: it is UTF-16 or no text at all.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return TextEncoding::fromWin1250(bytes);
}

void IniFile::parse(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QString section;
    bool inSection = false;
    for (const QString &raw : text.split(lineEnd)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // The name of a section goes up to its ']': a comment after it changes nothing, as
        // in Windows' own reading of INI files.
        const qsizetype sectionEnd = line.startsWith(QLatin1Char('[')) ? line.indexOf(QLatin1Char(']')) : -1;
        if (sectionEnd > 0) {
            section = line.mid(1, sectionEnd - 1).trimmed();
            inSection = true;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals <= 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        m_entries.append({section, line.left(equals).trimmed(), value});
    }
}

QString IniFile::value(const QString &section, const QString &key) const
{
    for (const Entry &entry : m_entries)
        if (entry.section.compare(section, Qt::CaseInsensitive) == 0 && entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.value.isNull() ? QString(QLatin1String("")) : entry.value;
    return QString();
}
