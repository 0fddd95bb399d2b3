#pragma once
// Reads whole tables of a database of an older version of the program, for the import.
// An alias ("Zoda3", "Zoda4", "Zoda5") names the database; the user's settings map each
// alias to a Firebird database name (section ALIASY of the program's INI file).

#include <QList>
#include <QString>
#include <QVariantMap>

class TDatabaseModul {
public:
    TDatabaseModul() = default;
    virtual ~TDatabaseModul() = default;

    void setAlias(const QString &alias) { m_alias = alias; }
    QString alias() const { return m_alias; }
    // The database an alias stands for; empty when the settings do not name one.
    virtual QString databaseNameOf(const QString &alias) const;

    // Every row of a table ("SELECT * FROM table"), each as column name -> value.
    // The table name must be one of the program's own tables (it cannot be bound).
    // Throws DbError when the database cannot be opened or the table read.
    virtual QList<QVariantMap> readTable(const QString &table) const;

private:
    QString m_alias = QStringLiteral("Zoda5");
};

extern TDatabaseModul *DatabaseModul;
