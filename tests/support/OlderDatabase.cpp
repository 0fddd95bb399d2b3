/*
 * Rebuilds the shape that databases from earlier versions of the program had, and opens a separate
 * connection to one, so upgrade tests can start from that state. shareWorkTables rewrites the
 * schema's temporary tables as ordinary ones, runs the JADL triggers again and seeds committed
 * rows. dropLineNumbers removes the line-number indexes and LP columns. OlderWorkstation owns a
 * uniquely named QIBASE connection for its lifetime.
 */
#include "OlderDatabase.h"

#include "db/Database.h"
#include "db/EmbeddedEngine.h"
#include "db/Schema.h"
#include "db/ServerProbe.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace OlderDatabase {

void shareWorkTables(Database &db)
{
    QSqlQuery ddl(db.connection());
    const QString temporary = QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ");
    const QStringList statements = Schema::definitionStatements();
    for (QString statement : statements) {
        if (!statement.startsWith(temporary))
            continue;
        // Only the leading keyword changes, so "CREATE GLOBAL TEMPORARY TABLE X (...) ON COMMIT
        // PRESERVE ROWS" becomes "RECREATE TABLE X (...)".
        statement.replace(0, temporary.size(), QStringLiteral("RECREATE TABLE "));
        statement.remove(QStringLiteral(" ON COMMIT PRESERVE ROWS"));
        QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
    }
    // The JADL triggers run only after every table has been recreated, so each trigger finds its
    // table.
    for (const QString &statement : statements)
        if (statement.startsWith(QLatin1String("CREATE TRIGGER TRG_JADL")))
            QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
    for (const QString &table : Schema::perConnectionTableNames())
        if (!table.startsWith(QLatin1String("JADL")))
            QVERIFY2(ddl.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)), qPrintable(table));
    // JADL1 to JADL10 get the menu row here, since the loop above skips them.
    for (int day = 1; day <= 10; ++day)
        QVERIFY(ddl.exec(QStringLiteral("INSERT INTO JADL%1 (POSILEK, POZYCJA) VALUES (0, 'Stara pozycja')").arg(day)));
}

void dropLineNumbers(Database &db)
{
    db.close();
    {
        QSqlQuery ddl(db.connection());
        for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables()) {
            QVERIFY2(ddl.exec(QStringLiteral("DROP INDEX ") + numbered.index), qPrintable(ddl.lastError().text()));
            QVERIFY2(ddl.exec(QStringLiteral("ALTER TABLE %1 DROP LP").arg(numbered.table)),
                     qPrintable(ddl.lastError().text()));
        }
    }
}

} // namespace OlderDatabase

OlderWorkstation::OlderWorkstation(const QString &databaseName)
    : m_name(QStringLiteral("older-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(databaseName);
    if (ServerProbe::isEmbedded(databaseName)) {
        m_open = EmbeddedEngine::openAsOwner(db);
    } else {
        const ServerCredentials credentials = Database::serverCredentials();
        db.setUserName(credentials.user);
        db.setPassword(credentials.password);
        m_open = db.open();
    }
    if (!m_open)
        m_error = db.lastError().text();
}

OlderWorkstation::~OlderWorkstation()
{
    {
        // Passing false fetches the connection without opening it, so a connection that failed to
        // open is not tried again here.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.rollback();
        db.close();
    }
    // removeDatabase comes after the block, once no QSqlDatabase handle to the connection is left.
    QSqlDatabase::removeDatabase(m_name);
}
