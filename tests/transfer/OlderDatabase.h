#pragma once
// A database of an older version, built by the test in a temporary folder: tables with
// the older column types (logical flags, texts padded with blanks, columns the program
// has since added left out) and rows written through a connection of its own.

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <QtGlobal>

#include "db/ComponentModel.h"
#include "db/DatabaseCreator.h"

class OlderDatabase {
public:
    OlderDatabase()
        : m_connection(QStringLiteral("older-fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_path = m_dir.filePath(QStringLiteral("ZODA5.GDB"));
        const QString error = DatabaseCreator::createEmptyFile(m_path);
        if (!error.isEmpty())
            qFatal("cannot create the older database: %s", qPrintable(error));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connection);
        db.setDatabaseName(m_path);
        if (!db.open())
            qFatal("cannot open the older database: %s", qPrintable(db.lastError().text()));
    }
    ~OlderDatabase()
    {
        close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    OlderDatabase(const OlderDatabase &) = delete;
    OlderDatabase &operator=(const OlderDatabase &) = delete;

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // The last attachment goes, so that a tool such as gbak may open the file.
    void close()
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }

    // columns: "NAME TYPE" each; "@block TYPE" stands for the 124 component columns.
    void create(const QString &table, const QStringList &columns)
    {
        QStringList lines;
        for (const QString &column : columns) {
            if (column.startsWith(QLatin1String("@block "))) {
                for (const QString &component : ComponentModel::columns())
                    lines << component.toUpper() + QLatin1Char(' ') + column.mid(7);
            } else {
                lines << column;
            }
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, lines.join(QStringLiteral(", "))));
    }

    void insert(const QString &table, const QMap<QString, QVariant> &values)
    {
        QStringList columns;
        QStringList placeholders;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            placeholders << QStringLiteral("?");
        }
        QSqlQuery query(QSqlDatabase::database(m_connection));
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")))))
            qFatal("%s", qPrintable(query.lastError().text()));
        for (auto it = values.begin(); it != values.end(); ++it)
            query.addBindValue(it.value());
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
    }

    // Values for every component column: component n -> value(n).
    template <typename F> static QMap<QString, QVariant> components(F value)
    {
        QMap<QString, QVariant> values;
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            values.insert(ComponentModel::columnOf(n).toUpper(), value(n));
        return values;
    }

    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_connection));
        if (!query.exec(sql))
            qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
    }

    void transaction() { QSqlDatabase::database(m_connection).transaction(); }
    void commit() { QSqlDatabase::database(m_connection).commit(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};
