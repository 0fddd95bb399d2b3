#include "db/OlderDatabaseReader.h"

#include "db/EmbeddedEngine.h"
#include "db/Schema.h"
#include "db/ServerProbe.h"
#include "db/SqlQuery.h"
#include "db/Database.h"
#include "db/IniFile.h"
#include "db/Numbers.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

// A connection of its own to the older database, removed when it goes. On a server each of its
// calls is watched as the data module's are (Database::runServerCall): cut when the server stops
// answering, offered to be broken off ("Przerwij") on the window thread; it is closed once no
// call runs on it, and that close is watched too.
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
            if (m_open)
                m_watch = Database::watchCallsOf(db);
        }
        if (!m_open && m_error.isEmpty())
            m_error = db.lastError().text();
    }
    ~OlderConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                // After a cut the client library fails both at once.
                call([&] {
                    db.rollback();
                    db.close();
                });
        }
        m_watch.reset();
        QSqlDatabase::removeDatabase(m_name);
    }
    OlderConnection(const OlderConnection &) = delete;
    OlderConnection &operator=(const OlderConnection &) = delete;

    QString error() const { return m_error; }
    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }
    // Whether a call was cut (the server silent, or broken off by the user).
    bool cut() const { return m_watch && m_watch->cut(); }

    // Makes call, which waits on the server, as a call of the watch; in place when embedded.
    void call(const std::function<void()> &work)
    {
        if (m_watch)
            m_watch->runCall(work);
        else
            work();
    }

    // What a failed call throws: a connection found gone (cut for a silent server, broken off
    // by the user, or lost on the way) is told as such; any other failure as failure says.
    DbError failure(const QString &failure, const QString &driverText) const
    {
        const bool wasCut = cut();
        if (!wasCut && !DbError::isLostConnection(driverText))
            return DbError(failure, QString(), driverText);
        const QString databaseName = database().databaseName();
        ServerProbe::Server server;
        ServerProbe::serverOf(databaseName, &server);
        QString lost = QStringLiteral("Utracono połączenie z serwerem bazy danych „%1” podczas odczytu bazy „%2”.")
                           .arg(server.host, databaseName);
        if (m_watch && m_watch->brokenOff())
            lost += QStringLiteral(" Oczekiwanie na serwer zostało przerwane („Przerwij”).");
        else if (wasCut)
            lost += QStringLiteral(" Serwer nie odpowiadał przez %1 s.")
                        .arg(ServerProbe::secondsToTell(ServerProbe::timeoutMs()));
        return DbError::connectionLost(lost, QString(), driverText);
    }

private:
    QString m_name;
    QString m_error;
    bool m_open = false;
    std::unique_ptr<ServerProbe::CallWatch> m_watch;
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
    // One read-only view of the whole database for every table; read whole or not at all.
    bool started = false;
    connection.call([&] { started = older.transaction(); });
    if (!started)
        throw connection.failure(QStringLiteral("Nie można odczytać bazy „%1”.").arg(databaseName),
                                 older.lastError().text());

    QList<OlderTable> result;
    for (const QString &table : tables) {
        OlderTable read;
        read.name = table.toUpper();
        const QString unread = QStringLiteral("Nie można odczytać tabeli „%1” z bazy „%2”.").arg(read.name, databaseName);
        QSqlQuery query(older);
        query.setForwardOnly(true);
        bool executed = false;
        // The name was checked against the program's own tables above.
        connection.call([&] { executed = SqlQuery::execDirect(query, QStringLiteral("SELECT * FROM ") + read.name); });
        if (!executed)
            throw connection.failure(unread, query.lastError().text());
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            read.columns << record.fieldName(i).toUpper();
        const int count = record.count();
        // An older database keeps its values in single precision: each is read as the decimal
        // it was stored as, so the import writes 250,3 and not the float's binary tail.
        const std::vector<bool> single = Numbers::singlePrecisionColumns(record);
        for (;;) {
            bool fetched = false;
            connection.call([&] { fetched = query.next(); });
            if (!fetched)
                break;
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i) {
                const QVariant value = query.value(i);
                row << (single[size_t(i)] && !value.isNull() ? QVariant(Numbers::fromSingle(float(value.toDouble())))
                                                             : value);
            }
            read.rows << row;
        }
        // The driver tells a failed fetch from the end of the rows only by its error.
        if (query.lastError().isValid() || connection.cut())
            throw connection.failure(unread, query.lastError().text());
        connection.call([&] { query.finish(); });
        result << read;
    }
    return result;
}
