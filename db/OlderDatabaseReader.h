#pragma once
// Reads whole tables of a database of an older version of the program, for the import.
// An alias ("Zoda3", "Zoda4", "Zoda5") names the database; the user's settings map each
// alias to a Firebird database name (section ALIASY of the program's INI file).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One table of the older database, read whole in the order the database gives it.
struct OlderTable {
    QString name;
    QStringList columns; // upper case, as the table has them
    QList<QVariantList> rows;

    // Position of a column (any letter case); -1 when the table has no such column.
    int columnIndex(const QString &column) const { return columns.indexOf(column.toUpper()); }
};

class OlderDatabaseReader {
public:
    OlderDatabaseReader() = default;
    virtual ~OlderDatabaseReader() = default;

    void setAlias(const QString &alias) { m_alias = alias; }
    QString alias() const { return m_alias; }
    // The database an alias stands for; empty when the settings do not name one. Throws
    // DbError saying so when the INI file is there but cannot be read.
    virtual QString databaseNameOf(const QString &alias) const;

    // Empty when the database opens; otherwise the driver's text.
    static QString openError(const QString &databaseName);

    // Every row of each table ("SELECT * FROM table"), read over one connection in one
    // transaction: all of them or an error. The names must be the program's own tables (they
    // cannot be bound). On a server each call waits on it as the data module's do: cut when the
    // server is silent for the bound, and on the window thread offered to be broken off
    // ("Przerwij"). Throws DbError naming the database or the table that could not be read; a
    // connection lost meanwhile (cut, broken off, or gone) is told so (DbError::isConnectionLost).
    static QList<OlderTable> readTables(const QString &databaseName, const QStringList &tables);

private:
    QString m_alias = QStringLiteral("Zoda5");
};
