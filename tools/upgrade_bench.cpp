// Times the first start of the program on a large database of an older version: the
// upgrade of a file of this computer (copy, line numbers, single-precision numbers, indexes,
// swap) on a database without line numbers, with the menu rows of many analyses and a large
// catalogue, its numbers in single precision (FLOAT) as an older version kept them.
//   zoda-bench-upgrade [--rows 300000] [--products 10000] [--folder /path] [--keep 1] [--server 1]
// --products is the rows of each of the four product tables, every one with its 124 values.
// With --server the database is opened through a Firebird server of the bench's own (the
// installed server program; built with the tests), where the upgrade works on the database
// itself after the server's backup.
// Prints how long making the database took, how long its first connection took (and when the
// copy was made and in place), how long reading all menu rows and all products took after it,
// and whether the
// upgraded database writes its pages through at once; with --keep the upgraded database
// stays (its path is printed) for checks of its own.

#include "db/Database.h"
#include "db/DatabaseCreator.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"

#ifdef ZODA_BENCH_SERVER
#include "PrivateFirebirdServer.h"
#endif

#include "db/ComponentModel.h"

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
    clock.restart();
    for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"})
        if (!query.exec(QStringLiteral("SELECT COUNT(*), SUM(SK3), SUM(SK124) FROM %1").arg(QLatin1String(table))) || !query.next())
            qFatal("%s", qPrintable(query.lastError().text()));
    out << "reading all products after the " << after << ": " << clock.elapsed() << " ms\n";
    out.flush();
}

void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        qFatal("%s\n%s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// Every DOUBLE PRECISION column of the stored tables as an older version kept it: FLOAT, in
// its place (the indexes on it made again).
void makeNumbersSinglePrecision(QSqlDatabase &db)
{
    QSqlQuery query(db);
    run(query, QStringLiteral("SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), rf.RDB$FIELD_POSITION "
                              "FROM RDB$RELATION_FIELDS rf JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                              "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                              "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(r.RDB$RELATION_TYPE, 0) = 0 "
                              "AND f.RDB$FIELD_TYPE = 27 ORDER BY 1, 3"));
    QList<std::pair<QString, QString>> columns;
    while (query.next())
        columns << std::pair{query.value(0).toString(), query.value(1).toString()};
    run(query, QStringLiteral("SELECT TRIM(i.RDB$INDEX_NAME), TRIM(i.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME) "
                              "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                              "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0"));
    QStringList indexes;
    while (query.next())
        if (columns.contains(std::pair{query.value(1).toString(), query.value(2).toString()}))
            indexes << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                           .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
    for (const QString &index : indexes)
        run(query, QStringLiteral("DROP INDEX ") + index.section(QLatin1Char(' '), 2, 2));
    for (const auto &[table, column] : columns) {
        run(query, QStringLiteral("SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                  "AND RDB$FIELD_NAME = '%2'").arg(table, column));
        query.next();
        const int position = query.value(0).toInt() + 1;
        run(query, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column));
        run(query, QStringLiteral("ALTER TABLE %1 ADD %2 FLOAT").arg(table, column));
        run(query, QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(table, column).arg(position));
    }
    for (const QString &index : indexes)
        run(query, index);
}

// products rows in each product table, every value a decimal of one or two places.
void insertProducts(QSqlDatabase &db, int products)
{
    QSqlQuery query(db);
    QStringList values;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        values << QStringLiteral("MOD(:I * %1 + %2, 100000) / 100.0").arg(n * 7 + 1).arg(n * 13);
    for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"}) {
        run(query, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO %2 (LP, KOD, NAZ_PROD, %3) VALUES (:I + 1, :I, 'Produkt ' || :I, %4); "
                                  "I = I + 1; END END")
                       .arg(products)
                       .arg(QLatin1String(table), ComponentModel::columnList(), values.join(QStringLiteral(", "))));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int rows = 300000;
    int products = 10000;
    QString folderPath;
    bool keep = false;
    bool onServer = false;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--rows"))
            rows = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--products"))
            products = arguments[i + 1].toInt();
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
        // As an older version left it: no line numbers, its numbers in single precision, the
        // menus of 20-day analyses and a large catalogue.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        makeNumbersSinglePrecision(db);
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
        // A quarter as many product rows of the analyses, their grams with one decimal.
        run(query, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                                  "VALUES ('S/' || (:I / 100), 'Produkt ' || :I, MOD(:I, 5000) / 10.0, "
                                  "MOD(:I / 5, 20) + 1, 'I', 'S1'); I = I + 1; END END")
                           .arg(rows / 4));
        insertProducts(db, products);
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    out << "older database of " << rows << " menu rows, " << rows / 4 << " product rows and " << products
        << " products a table made in " << clock.elapsed() << " ms, "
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
