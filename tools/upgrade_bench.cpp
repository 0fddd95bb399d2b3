// Times the first start of the program on a large database of an older version: the
// upgrade of a file of this computer (copy, line numbers, indexes, swap) on a database
// without line numbers, with the menu rows of many analyses.
//   zoda-bench-upgrade [--rows 300000] [--folder /path] [--keep 1] [--server 1]
// With --server the database is opened through a Firebird server of the bench's own (the
// installed server program; built with the tests), where the upgrade works on the database
// itself after the server's backup.
// Prints how long making the database took, how long its first connection took (and when the
// copy was made and in place), how long reading all menu rows took after it, and whether the
// upgraded database writes its pages through at once; with --keep the upgraded database
// stays (its path is printed) for checks of its own.

#include "db/Database.h"
#include "db/DatabaseCreator.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"

#ifdef ZODA_BENCH_SERVER
#include "PrivateFirebirdServer.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

// Reads every menu row, as the first reads after a start may: versions of rows the upgrade
// left behind would be met (and collected) here.
void readThrough(Database &db, QTextStream &out, const char *after)
{
    QElapsedTimer clock;
    clock.start();
    QSqlQuery query(db.connection());
    if (!query.exec(QStringLiteral("SELECT COUNT(*), MAX(LP) FROM JADLOSPISY")) || !query.next())
        qFatal("%s", qPrintable(query.lastError().text()));
    out << "reading all menu rows after the " << after << ": " << clock.elapsed() << " ms\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int rows = 300000;
    QString folderPath;
    bool keep = false;
    bool onServer = false;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--rows"))
            rows = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--folder"))
            folderPath = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--keep"))
            keep = arguments[i + 1] == QLatin1String("1");
        else if (arguments[i] == QLatin1String("--server"))
            onServer = arguments[i + 1] == QLatin1String("1");
    }
    QTemporaryDir temporary(folderPath.isEmpty() ? QDir::tempPath() + QStringLiteral("/zoda-bench-XXXXXX")
                                                 : folderPath + QStringLiteral("/zoda-bench-XXXXXX"));
    temporary.setAutoRemove(!keep);
    const QString path = temporary.filePath(QStringLiteral("ZODA.GDB"));
    QTextStream out(stdout);
    QElapsedTimer clock;
    clock.start();
    const QString error = DatabaseCreator::createDatabase(path);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    {
        // As an older version left it: no line numbers, the menus of 20-day analyses.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables())
            if (!query.exec(QStringLiteral("DROP INDEX ") + numbered.index)
                || !query.exec(QStringLiteral("ALTER TABLE %1 DROP LP").arg(numbered.table)))
                qFatal("%s", qPrintable(query.lastError().text()));
        db.transaction();
        if (!query.prepare(QStringLiteral("EXECUTE BLOCK (ROWS_WANTED INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
                                          "WHILE (I < :ROWS_WANTED) DO BEGIN "
                                          "INSERT INTO JADLOSPISY (AN_NO, DAY_NO, POSILEK, POZYCJA) "
                                          "VALUES ('S/' || (:I / 400), MOD(:I / 20, 20) + 1, MOD(:I, 5), "
                                          "'Pozycja jadłospisu ' || :I); I = I + 1; END END")))
            qFatal("%s", qPrintable(query.lastError().text()));
        query.addBindValue(rows);
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    out << "older database of " << rows << " menu rows made in " << clock.elapsed() << " ms, "
        << QFileInfo(path).size() / (1 << 20) << " MB\n";
    out.flush();

    // Its steps: the copy made, the upgraded copy in place of the database.
    clock.restart();
    SchemaUpgrade::setAfterCopy([&](const QString &) {
        out << "  copy made after " << clock.elapsed() << " ms\n";
        out.flush();
    });
    SchemaUpgrade::setAfterBackup([&](const QString &) {
        out << "  server's backup made after " << clock.elapsed() << " ms\n";
        out.flush();
    });
    SchemaUpgrade::setBeforeReopen([&] {
        out << "  copy upgraded and in place after " << clock.elapsed() << " ms\n";
        out.flush();
    });
    Database db;
    db.setDatabaseName(path);
#ifdef ZODA_BENCH_SERVER
    std::optional<PrivateFirebirdServer> server;
    if (onServer) {
        server.emplace();
        if (!server->running())
            qFatal("%s", qPrintable(server->failure()));
        qputenv("ISC_USER", server->user().toUtf8());
        qputenv("ISC_PASSWORD", server->password().toUtf8());
        db.setDatabaseName(server->databaseName(path));
        clock.restart();
    }
#else
    if (onServer)
        qFatal("This bench was built without the tests' server.");
#endif
    try {
        db.connection();
    } catch (const DbError &e) {
        qFatal("%s\n%s", qPrintable(e.userMessage()), qPrintable(e.driverText()));
    }
    out << "first start: " << clock.elapsed() << " ms, " << QFileInfo(path).size() / (1 << 20) << " MB\n";
    readThrough(db, out, "first start");
    {
        QSqlQuery query(db.connection());
        if (query.exec(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")) && query.next())
            out << "forced writes after the upgrade: " << (query.value(0).toInt() ? "on" : "off") << "\n";
    }
    db.close();
    clock.restart();
    db.connection();
    out << "next start: " << clock.elapsed() << " ms\n";
    readThrough(db, out, "next start");
    if (keep)
        out << "kept: " << path << "\n";
    return 0;
}
