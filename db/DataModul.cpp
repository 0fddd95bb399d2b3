/*
 * Reads an older database's tables for the import. databaseNameOf turns the alias into a Firebird
 * database name taken from the ALIASY section of the settings. readTable opens its own short-lived
 * connection to that database, copies every row into a map, closes the connection and removes it
 * again, so nothing stays open between calls.
 */
#include "db/DataModul.h"

#include "db/Schema.h"
#include "db/SqlQuery.h"
#include "db/UDB.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

TDatabaseModul *DatabaseModul = nullptr;

QString TDatabaseModul::databaseNameOf(const QString &alias) const
{
    // An alias with no key gives an empty string, which readTable reports as a database not named
    // for the alias.
    QSettings ini(TDB::iniFilePath(QCoreApplication::applicationFilePath()), QSettings::IniFormat);
    return ini.value(QStringLiteral("ALIASY/") + alias).toString();
}

QList<QVariantMap> TDatabaseModul::readTable(const QString &table) const
{
    if (!Schema::tableNames().contains(table.toUpper()))
        throw DbError(QStringLiteral("Nieznana tabela „%1”.").arg(table));
    const QString databaseName = databaseNameOf(m_alias);
    if (databaseName.isEmpty())
        throw DbError(QStringLiteral("Nie wskazano bazy danych dla aliasu „%1”.").arg(m_alias));

    // A fresh unique connection name on each call keeps the read apart from any other connection
    // registered with Qt.
    const QString connectionName = QStringLiteral("older-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<QVariantMap> rows;
    QString failure;
    {
        QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
        older.setDatabaseName(databaseName);
        older.setUserName(qEnvironmentVariable("ISC_USER"));
        older.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
        if (!older.open()) {
            failure = older.lastError().text();
        } else {
            QSqlQuery query(older);
            query.setForwardOnly(true);
            // The name was checked against the program's own tables above.
            if (!query.exec(QStringLiteral("SELECT * FROM ") + table.toUpper())) {
                failure = query.lastError().text();
            } else {
                while (query.next()) {
                    const QSqlRecord record = query.record();
                    QVariantMap row;
                    for (int i = 0; i < record.count(); ++i)
                        row.insert(record.fieldName(i).toUpper(), record.value(i));
                    rows << row;
                }
            }
            older.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("Nie można odczytać tabeli „%1” z bazy „%2”.").arg(table, databaseName),
                      QString(), failure);
    return rows;
}
