#include "db/DatabaseCreator.h"

#include "db/EmbeddedEngine.h"
#include "db/FirebirdStatus.h"
#include "db/Schema.h"
#include "db/Database.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <ibase.h>

namespace DatabaseCreator {

// CREATE DATABASE cannot go through Qt's driver, which only attaches to existing files.
QString createEmptyFile(const QString &path)
{
    // The path is the only value in this statement and the server takes no parameter
    // here, so it is quoted as an SQL literal.
    QString literal = path;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QByteArray sql = QStringLiteral("CREATE DATABASE '%1' PAGE_SIZE 16384 "
                                          "DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK")
                               .arg(literal)
                               .toUtf8();
    EmbeddedEngine::chooseLockFolder();
    ISC_STATUS_ARRAY status{};
    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;
    if (isc_dsql_execute_immediate(status, &database, &transaction, 0, sql.constData(), 3, nullptr))
        return firebirdStatusText(status);
    isc_detach_database(status, &database);
    return QString();
}

QString createDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        return QStringLiteral("Plik bazy danych „%1” już istnieje.").arg(path);
    const QString createError = createEmptyFile(path);
    if (!createError.isEmpty())
        return QStringLiteral("Nie można utworzyć bazy danych „%1”.\n%2").arg(path, createError);

    Database db;
    db.setDatabaseName(path);
    try {
        // Data definition runs outside the shared transaction: the driver commits each
        // statement, so every table exists before the next statement names it.
        QSqlDatabase connection = db.connection();
        for (const QString &statement : Schema::definitionStatements()) {
            QSqlQuery query(connection);
            if (!SqlQuery::execDirect(query, statement))
                return QStringLiteral("Błąd tworzenia bazy danych:\n%1\n%2").arg(statement, query.lastError().text());
        }
        Schema::insertSetupRows(db);
        QString commitError;
        if (!db.commit(&commitError))
            return QStringLiteral("Błąd zapisu danych do bazy.\n%1").arg(commitError);
    } catch (const DbError &e) {
        return e.fullText();
    }
    return QString();
}

} // namespace DatabaseCreator
