#pragma once
// The program's INI file, every section read alike. The earlier versions of the program
// wrote it in Windows-1250, and editors save it as UTF-8 (with or without a byte-order
// mark) or as UTF-16 with one, with any line ends. A value is read whole as written after
// the first '=', blanks around it aside: commas, semicolons, '#', '=' and backslashes are
// part of it (a password "Ab,cd;1", a path "/home/k/stara,kopia"); only double quotes
// around the whole value are taken off. Sections and keys are matched without regard to
// case, and of two equal keys the first counts. A line that begins with ';' or '#' is a
// comment, and so is what follows the ']' of a section's name. A folder, a FIFO or a device
// in the file's place is refused without being opened.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class IniFile {
public:
    // Reads the file; a missing one reads as empty.
    explicit IniFile(const QString &path);

    QString path() const { return m_path; }
    // Empty when the file was read (or is missing); otherwise what the user is told, in
    // Polish and naming the file, with the system's own words in errorDetails().
    QString error() const { return m_error; }
    QString errorDetails() const { return m_errorDetails; }

    // The value of a key; null when the section or the key is missing (or the file could not
    // be read), empty when the key has no value.
    QString value(const QString &section, const QString &key) const;

    // The text of the file's bytes: UTF-16 after its byte-order mark, else UTF-8 when they
    // are valid UTF-8 (a byte-order mark taken off), else Windows-1250. Nothing when they
    // are none of these (UTF-16 without its mark, UTF-32, a byte Windows-1250 leaves
    // unassigned): text that holds a NUL character is none.
    static std::optional<QString> decode(const QByteArray &bytes);

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    void parse(const QString &text);

    QString m_path;
    QString m_error;
    QString m_errorDetails;
    QList<Entry> m_entries;
};
