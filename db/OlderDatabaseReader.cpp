#include "db/OlderDatabaseReader.h"

#include "db/EmbeddedEngine.h"
#include "db/Schema.h"
#include "db/ServerProbe.h"
#include "db/SqlQuery.h"
#include "db/Database.h"
#include "db/IniFile.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>


namespace {

// A connection of its own to the older database, removed when it goes.
class OlderConnection {
public:
    explicit OlderConnection(const QString &databaseName)
        : m_name(QStringLiteral("older-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        db.setDatabaseName(databaseName);
        if (ServerProbe::isEmbedded(databaseName)) {
            m_open = EmbeddedEngine::openAsOwner(db);
        } else {
            // No built-in credentials: a server takes them from the environment.
            db.setUserName(qEnvironmentVariable("ISC_USER"));
            db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
            // A server that does not answer is given up after the same time as the program's own.
            m_error = ServerProbe::open(db, ServerProbe::timeoutMs());
            m_open = m_error.isEmpty() && db.isOpen();
        }
        if (!m_open && m_error.isEmpty())
            m_error = db.lastError().text();
    }
    ~OlderConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) {
                db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    OlderConnection(const OlderConnection &) = delete;
    OlderConnection &operator=(const OlderConnection &) = delete;

    QString error() const { return m_error; }
    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
    bool m_open = false;
};

} // namespace

QString OlderDatabaseReader::databaseNameOf(const QString &alias) const
{
    const IniFile ini(Database::iniFilePath(QCoreApplication::applicationFilePath()));
    if (!ini.error().isEmpty())
        throw DbError(ini.error(), QString(), ini.errorDetails());
    return ini.value(QStringLiteral("ALIASY"), alias);
}

QString OlderDatabaseReader::openError(const QString &databaseName)
{
    if (databaseName.trimmed().isEmpty())
        return QStringLiteral("Nie wskazano bazy danych.");
    OlderConnection connection(databaseName);
    if (connection.isOpen())
        return QString();
    return connection.error().isEmpty() ? QStringLiteral("Nie można otworzyć bazy danych.") : connection.error();
}

QList<OlderTable> OlderDatabaseReader::readTables(const QString &databaseName, const QStringList &tables)
{
    const QStringList known = Schema::tableNames();
    for (const QString &table : tables)
        if (!known.contains(table.toUpper()))
            throw DbError(QStringLiteral("Nieznana tabela „%1”.").arg(table));

    OlderConnection connection(databaseName);
    if (!connection.isOpen())
        throw DbError(QStringLiteral("Nie można otworzyć bazy danych „%1”.").arg(databaseName), QString(),
                      connection.error());
    QSqlDatabase older = connection.database();
    // One read-only view of the whole database for every table.
    older.transaction();

    QList<OlderTable> result;
    for (const QString &table : tables) {
        OlderTable read;
        read.name = table.toUpper();
        QSqlQuery query(older);
        query.setForwardOnly(true);
        // The name was checked against the program's own tables above.
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT * FROM ") + read.name))
            throw DbError(QStringLiteral("Nie można odczytać tabeli „%1” z bazy „%2”.").arg(read.name, databaseName),
                          QString(), query.lastError().text());
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            read.columns << record.fieldName(i).toUpper();
        const int count = record.count();
        while (query.next()) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row << query.value(i);
            read.rows << row;
        }
        result << read;
    }
    return result;
}
