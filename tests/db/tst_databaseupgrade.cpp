// A database that an older version made, or whose upgrade was cut short, opened on the
// embedded engine: the rows stored without a line number are numbered in the order they
// were written, at whichever connection finds them, all together or not at all, and a
// workstation saving meanwhile leaves none without one; the numbers it kept in single
// precision become the decimals they were stored as, once.

#include "FileAcl.h"
#include "OlderDatabase.h"
#include "PrivateFirebirdServer.h"
#include "TestSupport.h"

#include "analysis/AnalysisStorage.h"
#include "analysis/WithoutNormsStorage.h"
#include "catalogues/DishStorage.h"
#include "db/DatabaseFileLock.h"
#include "db/Numbers.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"
#include "db/ServiceBackup.h"
#include "db/SinglePrecisionUpgrade.h"
#include "engine/SimpleAnalysisPrintoutRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QTime>

#include <memory>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <QTextStream>
#include <QtEndian>
#include <unistd.h>

namespace {

// The test program started again as the program's first start on a database: it connects,
// which upgrades the database, and ends.
constexpr char kChildDatabase[] = "ZODA_TEST_UPGRADE_DATABASE";

// As this system user ("uid:gid", with no other group), when set.
constexpr char kChildUser[] = "ZODA_TEST_UPGRADE_AS";

int upgradeAsChild(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kChildUser)) {
        const QStringList ids = qEnvironmentVariable(kChildUser).split(QLatin1Char(':'));
        if (ids.size() != 2 || ::setgroups(0, nullptr) != 0 || ::setgid(gid_t(ids[1].toUInt())) != 0
            || ::setuid(uid_t(ids[0].toUInt())) != 0)
            return 2;
    }
    Database db;
    db.setDatabaseName(qEnvironmentVariable(kChildDatabase));
    try {
        db.connection();
    } catch (const DbError &e) {
        QTextStream(stdout) << e.userMessage() << Qt::endl << e.driverText() << Qt::endl;
        return 1;
    }
    db.close();
    return 0;
}

// The test program started again as another program that opens a database, says so on its
// output, and holds it until its input closes.
constexpr char kHeldDatabase[] = "ZODA_TEST_HOLD_DATABASE";

int holdAsChild(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    OlderWorkstation other(qEnvironmentVariable(kHeldDatabase));
    if (!other.isOpen())
        return 1;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write("open\n");
    out.flush();
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}

// A file system of its own, of a given size, for a disk that fills: a tmpfs, unmounted when
// it goes. Mounting one needs root (as CI runs).
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (!m_folder.isValid()) {
            m_failure = QStringLiteral("No temporary folder.");
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg((bytes + 1023) / 1024),
                                              QStringLiteral("tmpfs"), m_folder.path()});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_failure = QStringLiteral("A small file system cannot be mounted here (needs root): %1")
                            .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder.path()});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString failure() const { return m_failure; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_failure;
};

// The names in a folder, but for . and ..
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Rows of an older version's analysis, enough that the upgrade takes a while.
constexpr int kManyRows = 8000;

// Copies of the files beside a database that an upgrade kept.
QStringList keptCopiesBeside(const QString &databaseFile)
{
    const QFileInfo info(databaseFile);
    QStringList kept;
    for (const QString &name : info.dir().entryList({info.completeBaseName() + QStringLiteral("-przed-aktualizacja-*")},
                                                   QDir::Files))
        kept << info.dir().filePath(name);
    return kept;
}

// How many rows of ANPROD a database holds, read through on a connection of its own, and how
// many of them have a line number; -1 when it cannot be read.
std::pair<int, int> productRows(const QString &databaseFile)
{
    OlderWorkstation reader(databaseFile);
    if (!reader.isOpen())
        return {-1, -1};
    QSqlQuery query(reader.database());
    if (!query.exec(QStringLiteral("SELECT * FROM ANPROD")))
        return {-1, -1};
    int rows = 0;
    int numbered = 0;
    const int lp = query.record().indexOf(QStringLiteral("LP"));
    while (query.next()) {
        ++rows;
        if (lp >= 0 && !query.value(lp).isNull())
            ++numbered;
    }
    if (query.lastError().isValid())
        return {-1, -1};
    return {rows, numbered};
}

// The numbers an older version kept in single precision (FLOAT): meal shares, multipliers,
// people, grams, dish weights, components, and the line number of a product, which an index
// orders.
const QList<std::pair<QString, QString>> kSingleColumns{
    {QStringLiteral("ANALYSIS"), QStringLiteral("WEIGHT")},   {QStringLiteral("ANALYSIS"), QStringLiteral("MULTIPLY")},
    {QStringLiteral("ANALYSIS"), QStringLiteral("WS1")},      {QStringLiteral("ANALYSIS"), QStringLiteral("WS2")},
    {QStringLiteral("ANALYSIS"), QStringLiteral("WO")},       {QStringLiteral("ANALYSIS"), QStringLiteral("WP")},
    {QStringLiteral("ANALYSIS"), QStringLiteral("WK")},       {QStringLiteral("ANPEOPLE"), QStringLiteral("PEOPLECOUNT")},
    {QStringLiteral("ANPROD"), QStringLiteral("QUANTITY")},   {QStringLiteral("POTRAWY"), QStringLiteral("WAGAO")},
    {QStringLiteral("POTRAWYS"), QStringLiteral("ILOSC")},    {QStringLiteral("POTRAWYS"), QStringLiteral("ILOSCO")},
    {QStringLiteral("RYNKW"), QStringLiteral("LP")},          {QStringLiteral("RYNKW"), QStringLiteral("SK3")},
    {QStringLiteral("WOPRYN01"), QStringLiteral("SK3")},
};

// A product an older version stored, its energy (SK3) in single precision, and the decimal
// it was stored as; none: NULL. Its line number (LP), single precision too, is its place in
// the list written twice around a decimal point: 1,1, 2,2, … 10,10.
struct StoredSingle {
    const char *product;
    std::optional<double> typed;
    std::optional<double> decimal;
};
const StoredSingle kStoredSingles[] = {
    {"Ser", 250.3, 250.3}, // FLOAT holds 250,300003…
    {"Sok", 1.9, 1.9},     // 1,89999998…
    {"Wątróbka", 10823.04, 10823.04},
    // 1,5 × 10 823,04 worked out in single precision: the float 16 234,5605… reads as 16 234,561.
    {"Iloczyn", double(0.01f * 150.0f * float(10823.04)), 16234.561},
    {"Duża", 123573.45, 123573.45},
    {"Mała", 0.00001, 0.00001},
    {"Ujemna", -2.675, -2.675},
    {"Połowa", 250.5, 250.5}, // a float holds it exactly
    {"Zero", 0.0, 0.0},
    {"Pusta", std::nullopt, std::nullopt},
};

double lineNumberOf(int place)
{
    return QStringLiteral("%1.%1").arg(place).toDouble();
}

QString allDigits(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : QString::number(value.toDouble(), 'g', 17);
}

// What RYNKW holds of kStoredSingles, "name: SK3 LP", every digit of the doubles.
QStringList storedSingles(const QSqlDatabase &connection)
{
    QStringList rows;
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT NAZ_PROD, SK3, LP FROM RYNKW ORDER BY LP")))
        return {query.lastError().text()};
    while (query.next())
        rows << QStringLiteral("%1: %2 %3")
                    .arg(query.value(0).toString(), allDigits(query.value(1)), allDigits(query.value(2)));
    return rows;
}

QStringList decimalsOfStoredSingles()
{
    QStringList rows;
    int place = 0;
    for (const StoredSingle &single : kStoredSingles)
        rows << QStringLiteral("%1: %2 %3")
                    .arg(QString::fromUtf8(single.product),
                         single.decimal ? allDigits(*single.decimal) : QStringLiteral("NULL"),
                         allDigits(lineNumberOf(++place)));
    return rows;
}

// Columns of the database's tables in single precision.
int singlePrecisionColumnCount(const QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS rf "
                                   "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                   "WHERE COALESCE(rf.RDB$SYSTEM_FLAG, 0) = 0 AND f.RDB$FIELD_TYPE = 10"))
        || !query.next())
        return -1;
    return query.value(0).toInt();
}

// The descriptions the columns of the database's tables have, "TABLE.COLUMN: text".
QStringList columnDescriptions(const QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME), RDB$DESCRIPTION "
                                   "FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                   "AND RDB$DESCRIPTION IS NOT NULL ORDER BY 1, 2")))
        return {query.lastError().text()};
    QStringList descriptions;
    while (query.next())
        descriptions << QStringLiteral("%1.%2: %3").arg(query.value(0).toString(), query.value(1).toString(),
                                                         query.value(2).toString());
    return descriptions;
}

const QString kEnergyDescription = QStringLiteral("Energia [kcal]; opis, który dał kolumnie ktoś z placówki");

// An older version's database: its numbers in single precision (kSingleColumns), RYNKW's
// energy with a description of its own, holding kStoredSingles, an analysis S/1 of a
// one-course dinner (31, 10, 18, 10, 31 %), norm multiplier 0,8 and 40,1 g of oil on day 1,
// an analysis without norms BZ/1 of 6,3 people on day 1, and a dish Zupa of 250,3 g a portion.
void writeOlderNumbers(TestDatabase &t)
{
    t.exec(QStringLiteral("DROP INDEX IX_RYNKW_LP"));
    makeColumnsSinglePrecision(t, kSingleColumns);
    t.exec(QStringLiteral("CREATE INDEX IX_RYNKW_LP ON RYNKW (LP)"));
    t.exec(QStringLiteral("COMMENT ON COLUMN RYNKW.SK3 IS '%1'").arg(kEnergyDescription));
    int place = 0;
    for (const StoredSingle &single : kStoredSingles)
        t.db().query()
            .prepare(QStringLiteral("INSERT INTO RYNKW (LP, NAZ_PROD, SK3) VALUES (:LP, :N, :V)"))
            .bind(QStringLiteral("LP"), lineNumberOf(++place))
            .bind(QStringLiteral("N"), QString::fromUtf8(single.product))
            .bind(QStringLiteral("V"), single.typed ? QVariant(*single.typed) : QVariant(QMetaType(QMetaType::Double)))
            .exec();
    const auto analysis = [&](const QString &number, const QString &kind, std::array<double, 5> shares,
                              double multiplier) {
        t.db().query()
            .prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, FROMD, TOD, RODZAJ, WEIGHT, MULTIPLY, WS1, WS2, WO, "
                                    "WP, WK) VALUES (:N, '2025/03/03', '2025/03/04', :R, 1, :M, :S1, :S2, :S3, :S4, :S5)"))
            .bind(QStringLiteral("N"), number)
            .bind(QStringLiteral("R"), kind)
            .bind(QStringLiteral("M"), multiplier)
            .bind(QStringLiteral("S1"), shares[0])
            .bind(QStringLiteral("S2"), shares[1])
            .bind(QStringLiteral("S3"), shares[2])
            .bind(QStringLiteral("S4"), shares[3])
            .bind(QStringLiteral("S5"), shares[4])
            .exec();
    };
    analysis(QStringLiteral("S/1"), QStringLiteral("Dla osób zdrowych"), {0.31, 0.1, 0.18, 0.1, 0.31}, 0.8);
    t.exec(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                          "VALUES ('S/1', 'Olej', 40.1, 1, 'I', 'O')"));
    analysis(QStringLiteral("BZ/1"), QStringLiteral("Analiza bez norm"), {0.25, 0.1, 0.3, 0.1, 0.25}, 1);
    t.exec(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO, DAY_NO, PEOPLECOUNT) VALUES ('BZ/1', 1, 6.3)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('Z1', 'Zupa', 250.3)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) "
                          "VALUES ('Zupa', 'Olej', 16.02, 'I', 40.1)"));
    if (!t.db().commitTransaction())
        QTest::qFail("The older database's rows could not be committed", __FILE__, __LINE__);
}

// An older version's database, without line numbers, with rows of an analysis, at path.
void writeOlderDatabase(const QString &path, int rows)
{
    TestDatabase t;
    OlderDatabase::dropLineNumbers(t.db());
    QSqlDatabase connection = t.db().connection();
    QVERIFY(connection.transaction());
    QSqlQuery insert(connection);
    QVERIFY2(insert.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                                        "WHILE (I < %1) DO BEGIN "
                                        "INSERT INTO ANPROD (AN_NO, PRODUCT, DAY_NO) "
                                        "VALUES ('S/' || MOD(:I, 50), 'Produkt ' || :I, 1); I = I + 1; END END")
                             .arg(rows)),
             qPrintable(insert.lastError().text()));
    QVERIFY(connection.commit());
    t.db().close();
    QVERIFY(QFile::copy(t.path(), path));
}

// Line numbers of rows, by the row's name.
using LineNumbers = QMap<QString, int>;

// A row of a document as an older version stored it.
struct StoredRow {
    const char *table;
    const char *document;
    const char *name;
    int day; // of the analysis's rows
};

// In the order they were written: the documents' rows interleaved, and a document's rows in
// an order that neither their names nor their days give.
const StoredRow kRows[] = {
    {"ANPROD", "S/1", "Marchew", 1},   {"RECPROD", "K/1", "Sól", 0},      {"ANPROD", "S/2", "Banan", 1},
    {"JADLOSPISY", "S/1", "Zupa", 1},  {"ANPROD", "S/1", "Jabłko", 1},    {"RECPROD", "K/2", "Woda", 0},
    {"JADLOSPISY", "S/2", "Kisiel", 1}, {"ANPROD", "S/2", "Awokado", 1},  {"RECPROD", "K/1", "Mąka", 0},
    {"ANPROD", "S/1", "Ziemniaki", 1}, {"JADLOSPISY", "S/1", "Kompot", 1}, {"ANPROD", "S/1", "Cebula", 2},
    {"RECPROD", "K/2", "Cukier", 0},   {"JADLOSPISY", "S/1", "Bigos", 1}, {"ANPROD", "S/1", "Dynia", 1},
    {"RECPROD", "K/1", "Drożdże", 0},
};

QString documentColumn(const QString &table)
{
    return table == QLatin1String("RECPROD") ? QStringLiteral("NUMER") : QStringLiteral("AN_NO");
}

QString nameColumn(const QString &table)
{
    return table == QLatin1String("ANPROD") ? QStringLiteral("PRODUCT")
           : table == QLatin1String("RECPROD") ? QStringLiteral("PRODUKT")
                                               : QStringLiteral("POZYCJA");
}

// Writes the rows, with the line numbers given (by name) where the table has the column.
void writeRows(Database &db, bool withColumn, const LineNumbers &lineNumbers)
{
    QSqlQuery insert(db.connection());
    for (const StoredRow &row : kRows) {
        const QString table = QString::fromLatin1(row.table);
        const QString name = QString::fromUtf8(row.name);
        QString columns = documentColumn(table) + QLatin1Char(',') + nameColumn(table);
        QString values = QStringLiteral(":D, :N");
        if (table != QLatin1String("RECPROD")) {
            columns += QStringLiteral(", DAY_NO");
            values += QStringLiteral(", :DAY");
        }
        if (table == QLatin1String("JADLOSPISY")) {
            columns += QStringLiteral(", POSILEK");
            values += QStringLiteral(", 2");
        }
        if (withColumn) {
            columns += QStringLiteral(", LP");
            values += QStringLiteral(", :LP");
        }
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, values)));
        insert.bindValue(QStringLiteral(":D"), QString::fromLatin1(row.document));
        insert.bindValue(QStringLiteral(":N"), name);
        if (table != QLatin1String("RECPROD"))
            insert.bindValue(QStringLiteral(":DAY"), row.day);
        if (withColumn)
            insert.bindValue(QStringLiteral(":LP"), lineNumbers.contains(name) ? QVariant(lineNumbers[name])
                                                                                 : QVariant(QMetaType::fromType<int>()));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
}

// Every document of the fixture as "TABLE DOCUMENT".
QStringList documents()
{
    QStringList keys;
    for (const StoredRow &row : kRows) {
        const QString key = QStringLiteral("%1 %2").arg(QLatin1String(row.table), QLatin1String(row.document));
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

// What a document's rows must be once numbered ("name:LP" in the order of LP): the rows
// that had a number keep it, the others follow in the order they were written.
QStringList expectedRows(const QString &key, const LineNumbers &lineNumbers)
{
    QMap<int, QString> numbered;
    QStringList unnumbered;
    for (const StoredRow &row : kRows) {
        if (QStringLiteral("%1 %2").arg(QLatin1String(row.table), QLatin1String(row.document)) != key)
            continue;
        const QString name = QString::fromUtf8(row.name);
        if (lineNumbers.contains(name))
            numbered.insert(lineNumbers[name], name);
        else
            unnumbered << name;
    }
    QStringList rows;
    int last = 0;
    for (auto it = numbered.cbegin(); it != numbered.cend(); ++it) {
        rows << QStringLiteral("%1:%2").arg(it.value()).arg(it.key());
        last = it.key();
    }
    for (const QString &name : unnumbered)
        rows << QStringLiteral("%1:%2").arg(name).arg(++last);
    return rows;
}

// A document's rows as stored, "name:LP" in the order of LP (an empty LP shows as "-").
QStringList storedRows(const QSqlDatabase &connection, const QString &key)
{
    const QString table = key.section(QLatin1Char(' '), 0, 0);
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("SELECT %1, LP FROM %2 WHERE %3 = :D ORDER BY LP")
                      .arg(nameColumn(table), table, documentColumn(table)));
    query.bindValue(QStringLiteral(":D"), key.section(QLatin1Char(' '), 1));
    if (!query.exec())
        return {query.lastError().text()};
    QStringList rows;
    while (query.next())
        rows << QStringLiteral("%1:%2").arg(query.value(0).toString(),
                                            query.value(1).isNull() ? QStringLiteral("-") : query.value(1).toString());
    return rows;
}

int unnumberedRows(const QSqlDatabase &connection)
{
    int count = 0;
    for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables()) {
        QSqlQuery query(connection);
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LP IS NULL").arg(numbered.table)) || !query.next())
            return -1;
        count += query.value(0).toInt();
    }
    return count;
}

void dropLineNumberIndexes(Database &db)
{
    QSqlQuery ddl(db.connection());
    for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables())
        QVERIFY2(ddl.exec(QStringLiteral("DROP INDEX ") + numbered.index), qPrintable(ddl.lastError().text()));
}

// Takes away the indexes added since the line numbers, as a database made before them lacks them.
void dropAddedIndexes(Database &db)
{
    QSqlQuery ddl(db.connection());
    for (const Schema::Index &added : Schema::addedIndexes())
        QVERIFY2(ddl.exec(QStringLiteral("DROP INDEX ") + added.name), qPrintable(ddl.lastError().text()));
}

// Records what the upgrade tells the splash window.
class NoticeRecorder {
public:
    NoticeRecorder()
    {
        SchemaUpgrade::setNotice([this](bool upgrading) { told << upgrading; });
    }
    ~NoticeRecorder() { SchemaUpgrade::setNotice({}); }
    QList<bool> told;
};

// The rows of S/1 as another workstation saves the analysis: its own, numbered.
const QStringList kSavedElsewhere{QStringLiteral("Dynia"), QStringLiteral("Jabłko"), QStringLiteral("Marchew")};

// Replaces the products of S/1 on the connection as a save does, without committing.
bool saveProductsOfS1(QSqlDatabase connection)
{
    QSqlQuery query(connection);
    if (!connection.transaction() || !query.exec(QStringLiteral("DELETE FROM ANPROD WHERE AN_NO = 'S/1'")))
        return false;
    int line = 0;
    for (const QString &name : kSavedElsewhere) {
        query.prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, DAY_NO, LP) VALUES ('S/1', :N, 1, :LP)"));
        query.bindValue(QStringLiteral(":N"), name);
        query.bindValue(QStringLiteral(":LP"), ++line);
        if (!query.exec())
            return false;
    }
    return true;
}

QStringList numberedSavedElsewhere()
{
    QStringList rows;
    for (int i = 0; i < kSavedElsewhere.size(); ++i)
        rows << QStringLiteral("%1:%2").arg(kSavedElsewhere[i]).arg(i + 1);
    return rows;
}

// The program's first connection to path through server, signed in as its administrator (as
// ISC_USER and ISC_PASSWORD give it): empty when it connected, else the message, followed by
// the engine's words when asked for.
// Connects a data module to databaseFile, as a start of the program does, and returns what
// it was told; empty when the connection was made.
QString refusalOfFirstConnection(const QString &databaseFile)
{
    Database db;
    db.setDatabaseName(databaseFile);
    try {
        db.connection();
    } catch (const DbError &e) {
        return e.userMessage();
    }
    return QString();
}

// Starts the upgrade of databaseFile in a child process running as user and group 65534, and
// returns what it printed; the upgrade is expected to be refused (exit status 1).
QString upgradeAsNobody(const QString &databaseFile)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildDatabase), databaseFile);
    environment.insert(QLatin1String(kChildUser), QStringLiteral("65534:65534"));
    child.setProcessEnvironment(environment);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.start();
    [&] { QVERIFY(child.waitForFinished(60000)); }();
    const QString told = QString::fromUtf8(child.readAllStandardOutput());
    [&] { QVERIFY2(child.exitCode() == 1, qPrintable(told)); }();
    return told;
}

QString connectThroughServer(const PrivateFirebirdServer &server, const QString &path, bool withDriverText = false)
{
    const QByteArray user = qgetenv("ISC_USER");
    const QByteArray password = qgetenv("ISC_PASSWORD");
    qputenv("ISC_USER", server.user().toUtf8());
    qputenv("ISC_PASSWORD", server.password().toUtf8());
    QString failure;
    {
        Database onServer;
        onServer.setDatabaseName(server.databaseName(path));
        try {
            onServer.connection();
        } catch (const DbError &e) {
            failure = e.userMessage() + (withDriverText ? e.driverText() : QString());
        }
    }
    for (const auto &[name, value] : {std::pair{"ISC_USER", user}, std::pair{"ISC_PASSWORD", password}})
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    return failure;
}

} // namespace

class TestDatabaseUpgrade : public QObject {
    Q_OBJECT

private slots:
    void rowsAreNumberedInTheOrderTheyWereWritten_data()
    {
        QTest::addColumn<bool>("withColumn");
        QTest::addColumn<bool>("withIndexes");
        QTest::addColumn<LineNumbers>("lineNumbers"); // rows that had one
        QTest::addColumn<bool>("withAddedIndexes");   // those made after the line numbers

        const LineNumbers products{{"Marchew", 1}, {"Banan", 1}, {"Jabłko", 2}, {"Awokado", 2},
                                          {"Ziemniaki", 3}, {"Cebula", 4}, {"Dynia", 5}};
        LineNumbers firstDocuments = products;
        firstDocuments.remove(QStringLiteral("Banan"));
        firstDocuments.remove(QStringLiteral("Awokado"));
        firstDocuments.insert({{"Zupa", 1}, {"Kompot", 2}, {"Bigos", 3}, {"Sól", 1}, {"Mąka", 2}, {"Drożdże", 3}});
        LineNumbers everyRow = products;
        everyRow.insert({{"Zupa", 1}, {"Kisiel", 1}, {"Kompot", 2}, {"Bigos", 3}, {"Sól", 1}, {"Woda", 1},
                         {"Mąka", 2}, {"Cukier", 2}, {"Drożdże", 3}});

        QTest::newRow("made before the line numbers") << false << false << LineNumbers() << false;
        QTest::newRow("cut after the columns were added") << true << false << LineNumbers() << false;
        QTest::newRow("cut after one table was numbered") << true << false << products << false;
        QTest::newRow("documents an older version saved since") << true << true << firstDocuments << true;
        QTest::newRow("a document numbered in part")
            << true << true << LineNumbers{{"Ziemniaki", 1}, {"Cebula", 2}} << true;
        QTest::newRow("numbered, made before the index of the days") << true << true << everyRow << false;
        QTest::newRow("up to date") << true << true << everyRow << true;
    }
    void rowsAreNumberedInTheOrderTheyWereWritten()
    {
        QFETCH(bool, withColumn);
        QFETCH(bool, withIndexes);
        QFETCH(LineNumbers, lineNumbers);
        QFETCH(bool, withAddedIndexes);
        TestDatabase t;
        MessageRecorder messages;
        if (!withAddedIndexes)
            dropAddedIndexes(t.db());
        if (!withColumn)
            OlderDatabase::dropLineNumbers(t.db());
        else if (!withIndexes)
            dropLineNumberIndexes(t.db());
        writeRows(t.db(), withColumn, lineNumbers);
        if (QTest::currentTestFailed())
            return;
        t.db().close();

        NoticeRecorder notice;
        const QSqlDatabase connection = t.db().connection();
        const bool upToDate = withIndexes && withAddedIndexes && lineNumbers.size() == int(std::size(kRows));
        QCOMPARE(notice.told, upToDate ? QList<bool>() : QList<bool>({true, false}));
        QCOMPARE(unnumberedRows(connection), 0);
        for (const QString &key : documents())
            QCOMPARE(storedRows(connection, key), expectedRows(key, lineNumbers));
        QStringList indexes;
        for (const Schema::LineNumberedTable &numbered : Schema::lineNumberedTables())
            indexes << numbered.index;
        for (const Schema::Index &added : Schema::addedIndexes())
            indexes << added.name;
        for (const QString &index : std::as_const(indexes))
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(index))
                         .toInt(),
                     1);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }

    // Rows an older version writes while the program is connected stay without a number
    // until the next connection: meanwhile they are read in the order they were written.
    void rowsWithoutANumberYetAreReadInTheOrderTheyWereWritten()
    {
        TestDatabase t;
        const QStringList written{QStringLiteral("Żurek"), QStringLiteral("Barszcz"), QStringLiteral("Rosół"),
                                  QStringLiteral("Kapuśniak"), QStringLiteral("Pomidorowa"), QStringLiteral("Grochówka"),
                                  QStringLiteral("Ogórkowa"), QStringLiteral("Zalewajka")};
        t.db().connection();
        {
            OlderWorkstation older(t.path());
            QVERIFY(older.isOpen());
            QSqlQuery insert(older.database());
            for (const QString &name : written) {
                insert.prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO) "
                                              "VALUES ('S/9', :N, 100, 1)"));
                insert.bindValue(QStringLiteral(":N"), name);
                QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
            }
        }
        const AnalysisStorage::DayProducts products = AnalysisStorage::readProducts(t.db(), QStringLiteral("S/9"));
        QStringList read;
        for (const DayProductRow &row : products[0])
            read << row.name;
        QCOMPARE(read, written);
        t.db().close();
        QCOMPARE(unnumberedRows(t.db().connection()), 0);
    }

    void upgradeThatCannotFinishIsReportedAndFinishedLater_data()
    {
        QTest::addColumn<QString>("step"); // the step the other workstation's save holds up
        QTest::addColumn<QString>("failure");
        QTest::newRow("numbering") << "numbering"
                                   << "nie udało się ponumerować wierszy zapisanych dokumentów, bo inny program";
        QTest::newRow("index") << "index" << "nie udało się założyć indeksu IX_ANPROD_LP, bo inny program";
    }
    // Another workstation is saving a document (its transaction holds the old rows, and the
    // table) for longer than a connection may wait: the program neither waits without end
    // nor goes on, it says in Polish what could not be done and why, and numbers nothing;
    // the next connection after the save finishes the upgrade.
    void upgradeThatCannotFinishIsReportedAndFinishedLater()
    {
        QFETCH(QString, step);
        QFETCH(QString, failure);
        TestDatabase t;
        MessageRecorder messages;
        dropLineNumberIndexes(t.db());
        LineNumbers everyRow; // as a save numbers them
        if (step == QLatin1String("index")) {
            QMap<QString, int> lines;
            for (const StoredRow &row : kRows)
                everyRow.insert(QString::fromUtf8(row.name),
                                ++lines[QLatin1String(row.table) + QLatin1String(row.document)]);
        }
        writeRows(t.db(), true, everyRow);
        if (QTest::currentTestFailed())
            return;
        t.db().close();
        OlderWorkstation saving(t.path());
        QVERIFY(saving.isOpen());
        QVERIFY(saveProductsOfS1(saving.database()));

        qputenv("ZODA_SERVER_TIMEOUT_MS", "600");
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                t.db().query().exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                QFAIL("the program worked on a database it had not brought up to date");
            } catch (const DbError &e) {
                QVERIFY2(e.userMessage().startsWith(
                             QStringLiteral("Nie można zaktualizować bazy danych do tej wersji programu: ") + failure),
                         qPrintable(e.userMessage()));
                QVERIFY(!e.driverText().isEmpty());
            }
        }
        qunsetenv("ZODA_SERVER_TIMEOUT_MS");
        if (step == QLatin1String("numbering")) {
            OlderWorkstation reader(t.path());
            QCOMPARE(unnumberedRows(reader.database()), int(std::size(kRows)));
        }

        QVERIFY(saving.database().commit());
        QCOMPARE(unnumberedRows(t.db().connection()), 0);
        QCOMPARE(storedRows(t.db().connection(), QStringLiteral("ANPROD S/1")), numberedSavedElsewhere());
        QCOMPARE(storedRows(t.db().connection(), QStringLiteral("ANPROD S/2")),
                 expectedRows(QStringLiteral("ANPROD S/2"), everyRow));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_ANPROD_LP'")).toInt(),
                 1);
        QVERIFY(messages.messages().isEmpty());
    }

    void upgradedDatabaseKeepsItsWriteMode_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("pages written through at once") << true;
        QTest::newRow("writes left to the system") << false;
    }
    // The copy is upgraded without forced writes; the upgraded database writes as the
    // database did before.
    void upgradedDatabaseKeepsItsWriteMode()
    {
        QFETCH(bool, forced);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ZODA.GDB"));
        writeOlderDatabase(path, 100);
        if (QTest::currentTestFailed())
            return;
        const QString notSet = ServiceBackup::setForcedWrites(QStringLiteral("service_mgr"), QStringLiteral("SYSDBA"),
                                                              QString(), path, forced);
        QVERIFY2(notSet.isEmpty(), qPrintable(notSet));

        Database db;
        db.setDatabaseName(path);
        try {
            QSqlQuery query(db.connection());
            QVERIFY(query.exec(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")) && query.next());
            QCOMPARE(query.value(0).toInt() != 0, forced);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.userMessage() + e.driverText()));
        }
        db.close();
        QCOMPARE(productRows(path), std::make_pair(100, 100));
        QCOMPARE(keptCopiesBeside(path).size(), 1);
    }

    // The first start of the program on an older database killed anywhere in its upgrade:
    // afterwards the database reads whole (upgraded at the next start), or the kept copy of
    // it is whole and the next start names it. Once the upgrade is done, the copy of the
    // database as it was is kept beside it.
    void killedUpgradeLeavesTheDatabaseOrItsCopyWhole()
    {
        QTemporaryDir folder;
        const QString older = folder.filePath(QStringLiteral("OLDER.GDB"));
        writeOlderDatabase(older, kManyRows);
        if (QTest::currentTestFailed())
            return;

        const QString databaseFile = folder.filePath(QStringLiteral("ZODA.GDB"));
        auto startChild = [&](QProcess &child) {
            QFile::remove(databaseFile);
            for (const QString &kept : keptCopiesBeside(databaseFile))
                QFile::remove(kept);
            QVERIFY(QFile::copy(older, databaseFile));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QLatin1String(kChildDatabase), databaseFile);
            child.setProcessEnvironment(environment);
            child.setProgram(QCoreApplication::applicationFilePath());
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start();
            QVERIFY(child.waitForStarted());
        };

        // How long a whole first start takes here; the kills fall anywhere within it.
        QElapsedTimer clock;
        {
            QProcess child;
            clock.start();
            startChild(child);
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
        }
        const int wholeStartMs = int(clock.elapsed());

        QRandomGenerator random(4811);
        for (int round = 0; round < 8; ++round) {
            const int killAfterMs = random.bounded(wholeStartMs);
            {
                QProcess child;
                startChild(child);
                if (QTest::currentTestFailed())
                    return;
                QThread::msleep(killAfterMs);
                ::kill(pid_t(child.processId()), SIGKILL);
                QVERIFY(child.waitForFinished(10000));
            }
            const QString at = QStringLiteral("killed after %1 ms").arg(killAfterMs);
            // The next start.
            Database next;
            next.setDatabaseName(databaseFile);
            try {
                next.connection();
                next.close();
                QVERIFY2(productRows(databaseFile) == std::make_pair(kManyRows, kManyRows), qPrintable(at));
                const QStringList kept = keptCopiesBeside(databaseFile);
                QVERIFY2(kept.size() == 1, qPrintable(at + QLatin1Char(' ') + kept.join(QLatin1Char(','))));
                QCOMPARE(productRows(kept.first()), std::make_pair(kManyRows, 0));
            } catch (const DbError &e) {
                const QRegularExpressionMatch named =
                    QRegularExpression(QStringLiteral("„([^”]*-przed-aktualizacja-[^”]*)”")).match(e.userMessage());
                QVERIFY2(named.hasMatch(), qPrintable(at + QLatin1Char(' ') + e.userMessage() + e.driverText()));
                QCOMPARE(productRows(named.captured(1)), std::make_pair(kManyRows, 0));
            }
            QVERIFY2(!QFileInfo::exists(databaseFile + QStringLiteral(".aktualizacja")), qPrintable(at));
        }
    }

    void upgradedDatabaseStaysWhereItsUsersHaveIt_data()
    {
        QTest::addColumn<bool>("linked");      // the program's ZODA.GDB a link to a file on the data disk
        QTest::addColumn<bool>("sharedGroup"); // the file another user's, shared with a group (chmod g+rw)
        // "file": the file shared with one more user by an ACL (setfacl -m u:<user>:rw);
        // "folder": the file has none, its folder a default ACL that new files get
        QTest::addColumn<QString>("acl");
        QTest::newRow("a file shared through a group") << false << true << QString();
        QTest::newRow("a link to the data disk") << true << false << QString();
        QTest::newRow("a link to a file shared through a group") << true << true << QString();
        QTest::newRow("a file shared with a user by an ACL") << false << false << QStringLiteral("file");
        QTest::newRow("a link to a file shared by an ACL") << true << false << QStringLiteral("file");
        QTest::newRow("a folder whose default ACL the file lacks") << false << false << QStringLiteral("folder");
    }
    // The upgrade works on the file the database's name leads to, in that file's folder, and
    // the upgraded file has the owner, group, mode and ACL the database had: its users keep
    // it, and nobody else gains it.
    void upgradedDatabaseStaysWhereItsUsersHaveIt()
    {
        QFETCH(bool, linked);
        QFETCH(bool, sharedGroup);
        QFETCH(QString, acl);
        const struct group *shared = ::getgrnam("users");
        if (sharedGroup && (::geteuid() != 0 || !shared))
            QSKIP("Giving a file another user and group needs root and the group users.");
        const gid_t sharedId = shared ? shared->gr_gid : 0; // the engine may reuse the entry
        QTemporaryDir folders;
        const QString program = folders.filePath(QStringLiteral("program"));
        const QString data = folders.filePath(QStringLiteral("dane"));
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(data));
        const QString name = program + QStringLiteral("/ZODA.GDB");
        const QString file = linked ? data + QStringLiteral("/zoda.fdb") : name;
        writeOlderDatabase(file, 100);
        if (QTest::currentTestFailed())
            return;
        if (linked)
            QVERIFY(QFile::link(file, name));
        const QByteArray encoded = QFile::encodeName(file);
        if (sharedGroup) {
            QCOMPARE(::chown(encoded.constData(), 65534, sharedId), 0);
            QCOMPARE(::chmod(encoded.constData(), 0660), 0);
        }
        // A user the system need not know.
        constexpr uid_t kAclUser = 54321;
        if (!acl.isEmpty()) {
            QCOMPARE(::chmod(encoded.constData(), 0600), 0);
            const QByteArray given = FileAcl::grantingUser(acl == QLatin1String("file") ? 0600 : 0750, kAclUser);
            const QString target = acl == QLatin1String("file") ? file : QFileInfo(file).absolutePath();
            if (!FileAcl::give(target, given, acl == QLatin1String("file") ? FileAcl::kAccess : FileAcl::kDefault)) {
                if (errno == EOPNOTSUPP)
                    QSKIP("The file system of the temporary folder takes no ACLs.");
                QFAIL(qPrintable(QString::fromLocal8Bit(std::strerror(errno))));
            }
        }
        const QByteArray aclBefore = FileAcl::stored(file);
        QCOMPARE(aclBefore.isEmpty(), acl != QLatin1String("file"));
        struct stat before {};
        QCOMPARE(::stat(encoded.constData(), &before), 0);

        {
            Database db;
            db.setDatabaseName(name);
            try {
                db.connection();
            } catch (const DbError &e) {
                QFAIL(qPrintable(e.userMessage() + e.driverText()));
            }
        }

        QCOMPARE(QFileInfo(name).isSymLink(), linked);
        if (linked)
            QCOMPARE(QFileInfo(name).symLinkTarget(), file);
        QCOMPARE(productRows(name), std::make_pair(100, 100));
        struct stat after {};
        QCOMPARE(::stat(encoded.constData(), &after), 0);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        QCOMPARE(FileAcl::stored(file), aclBefore);
        if (acl == QLatin1String("file")) // the group bits show the ACL's mask, as before
            QCOMPARE(after.st_mode & 07777, mode_t(0660));
        // The copy kept beside the file itself; nothing left beside the link.
        const QStringList kept = keptCopiesBeside(file);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(productRows(kept.first()), std::make_pair(100, 0));
        if (linked)
            QCOMPARE(namesIn(program), QStringList{QStringLiteral("ZODA.GDB")});
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".aktualizacja")));
    }

    // A user of the computer who may not give a file the database's group (not a member of
    // it): the upgraded file would lock the group out, so nothing changes and the user is
    // told why in Polish.
    void upgradeThatCannotKeepTheGroupChangesNothing()
    {
        const struct group *shared = ::getgrnam("users");
        if (::geteuid() != 0 || !shared)
            QSKIP("Starting the program as another system user needs root and the group users.");
        const gid_t sharedId = shared->gr_gid; // the engine may reuse the entry
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                         | QFileDevice::WriteOther | QFileDevice::ExeOther));
        const QString databaseFile = folder.filePath(QStringLiteral("ZODA.GDB"));
        writeOlderDatabase(databaseFile, 100);
        if (QTest::currentTestFailed())
            return;
        const QByteArray encoded = QFile::encodeName(databaseFile);
        QCOMPARE(::chown(encoded.constData(), 0, sharedId), 0);
        QCOMPARE(::chmod(encoded.constData(), 0666), 0);

        const QString told = upgradeAsNobody(databaseFile);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(told.contains(QStringLiteral("należy do grupy „users”")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("nie została zmieniona")), qPrintable(told));
        struct stat after {};
        QCOMPARE(::stat(encoded.constData(), &after), 0);
        QCOMPARE(after.st_gid, sharedId);
        QCOMPARE(productRows(databaseFile), std::make_pair(100, 0));
        QCOMPARE(namesIn(folder.path()), QStringList{QStringLiteral("ZODA.GDB")});
    }

    void databaseUnderSeveralNamesIsNotUpgraded_data()
    {
        QTest::addColumn<int>("names");
        QTest::addColumn<QString>("told");
        QTest::newRow("two names") << 2 << QStringLiteral("ma 2 nazwy (dowiązania twarde)");
        QTest::newRow("five names") << 5 << QStringLiteral("ma 5 nazw (dowiązań twardych)");
    }
    // A database file with more hard links than the program's name: the upgraded file would
    // take that one name only, and whoever uses another would work on the old database. So
    // nothing changes, and the user is told in Polish how many names the file has.
    void databaseUnderSeveralNamesIsNotUpgraded()
    {
        QFETCH(int, names);
        QFETCH(QString, told);
        QTemporaryDir folder;
        const QString databaseFile = folder.filePath(QStringLiteral("ZODA.GDB"));
        writeOlderDatabase(databaseFile, 100);
        if (QTest::currentTestFailed())
            return;
        QStringList expected{QStringLiteral("ZODA.GDB")};
        for (int other = 1; other < names; ++other) {
            const QString name = QStringLiteral("inna-nazwa-%1.GDB").arg(other);
            QCOMPARE(::link(QFile::encodeName(databaseFile).constData(),
                            QFile::encodeName(folder.filePath(name)).constData()),
                     0);
            expected << name;
        }
        expected.sort();

        const QString failure = refusalOfFirstConnection(databaseFile);
        QVERIFY2(failure.contains(told), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("nie została zmieniona")), qPrintable(failure));
        QCOMPARE(namesIn(folder.path()), expected);
        for (const QString &name : expected)
            QVERIFY(DatabaseFileLock::sameFile(folder.filePath(name), databaseFile));
        QCOMPARE(productRows(databaseFile), std::make_pair(100, 0));
    }

    void upgradeCutBetweenItsTwoRenamesIsFinished_data()
    {
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<bool>("own"); // a name the upgrade gives its kept copy
        QTest::newRow("the kept copy's name") << QStringLiteral("ZODA-przed-aktualizacja-2024-05-17-143005-123.GDB") << true;
        QTest::newRow("a second kept copy of the same instant")
            << QStringLiteral("ZODA-przed-aktualizacja-2024-05-17-143005-123-2.GDB") << true;
        QTest::newRow("a name of the user's own") << QStringLiteral("ZODA-przed-aktualizacja-moja.GDB") << false;
    }
    // The upgrade gives the database its kept copy's name as a second name and then puts the
    // upgraded copy in its place: cut between the two, it leaves the database under both names
    // and the copy beside it. The next start knows the second name for its own kept copy and
    // upgrades the database as an upgrade begun anew; a second name of anyone else's still
    // refuses the upgrade and stays.
    void upgradeCutBetweenItsTwoRenamesIsFinished()
    {
        QFETCH(QString, secondName);
        QFETCH(bool, own);
        QTemporaryDir folder;
        const QString databaseFile = folder.filePath(QStringLiteral("ZODA.GDB"));
        writeOlderDatabase(databaseFile, 100);
        if (QTest::currentTestFailed())
            return;
        const QString second = folder.filePath(secondName);
        QCOMPARE(::link(QFile::encodeName(databaseFile).constData(), QFile::encodeName(second).constData()), 0);
        QVERIFY(QFile::copy(databaseFile, databaseFile + QStringLiteral(".aktualizacja")));

        const QString failure = refusalOfFirstConnection(databaseFile);
        if (!own) {
            QVERIFY2(failure.contains(QStringLiteral("ma 2 nazwy (dowiązania twarde)")), qPrintable(failure));
            QVERIFY(DatabaseFileLock::sameFile(second, databaseFile));
            QCOMPARE(productRows(databaseFile), std::make_pair(100, 0));
            return;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(productRows(databaseFile), std::make_pair(100, 100));
        // One copy kept, of the database as it was: the second name is gone with the cut upgrade.
        const QStringList kept = keptCopiesBeside(databaseFile);
        QCOMPARE(kept.size(), 1);
        QVERIFY(!kept.contains(second));
        QCOMPARE(productRows(kept.first()), std::make_pair(100, 0));
        QVERIFY(!QFileInfo::exists(databaseFile + QStringLiteral(".aktualizacja")));
    }

    // An older database upgraded twice within a second (put back in between): each upgrade
    // keeps its own copy, under a name of its own.
    void upgradesCloseTogetherKeepACopyEach()
    {
        QTemporaryDir folder;
        const QString older = folder.filePath(QStringLiteral("OLDER.GDB"));
        writeOlderDatabase(older, 100);
        if (QTest::currentTestFailed())
            return;
        const QString databaseFile = folder.filePath(QStringLiteral("ZODA.GDB"));
        // Both at the start of one second, as far as the two take less.
        QThread::msleep(ulong(1000 - QTime::currentTime().msec()));
        for (int upgrade = 1; upgrade <= 2; ++upgrade) {
            QFile::remove(databaseFile);
            QVERIFY(QFile::copy(older, databaseFile));
            Database db;
            db.setDatabaseName(databaseFile);
            try {
                db.connection();
            } catch (const DbError &e) {
                QFAIL(qPrintable(QStringLiteral("upgrade %1: ").arg(upgrade) + e.userMessage() + e.driverText()));
            }
            db.close();
            QCOMPARE(keptCopiesBeside(databaseFile).size(), upgrade);
        }
        for (const QString &kept : keptCopiesBeside(databaseFile))
            QCOMPARE(productRows(kept), std::make_pair(100, 0));
        QCOMPARE(productRows(databaseFile), std::make_pair(100, 100));
    }

    // A user who may not write in the database's folder: no copy can be made there, so nothing
    // changes, and the user is told why in Polish, the details too.
    void upgradeInAFolderItCannotWriteChangesNothing()
    {
        if (::geteuid() != 0)
            QSKIP("Starting the program as another system user needs root.");
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                         | QFileDevice::ExeOther));
        const QString databaseFile = folder.filePath(QStringLiteral("ZODA.GDB"));
        writeOlderDatabase(databaseFile, 100);
        if (QTest::currentTestFailed())
            return;
        const QByteArray encoded = QFile::encodeName(databaseFile);
        QCOMPARE(::chown(encoded.constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(encoded.constData(), 0600), 0);

        const QString told = upgradeAsNobody(databaseFile);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(told.contains(QStringLiteral("sprawdź, czy wolno pisać w tym katalogu")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("Przyczyna: brak uprawnień")), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("Cannot")), qPrintable(told));
        QCOMPARE(productRows(databaseFile), std::make_pair(100, 0));
        QCOMPARE(namesIn(folder.path()), QStringList{QStringLiteral("ZODA.GDB")});
    }

    void fullDiskIsToldAndChangesNothing_data()
    {
        QTest::addColumn<double>("room"); // free beside the database, in sizes of the database
        QTest::addColumn<bool>("fillsMeanwhile");
        QTest::newRow("no room for the copy") << 0.5 << false;
        QTest::newRow("room for the copy, not for its growth") << 1.02 << false;
        QTest::newRow("the disk fills while the copy is upgraded") << 2.5 << true;
    }
    // A disk too small for the upgrade: refused in Polish as a full disk, without a crash,
    // with no copy left behind, and the database as it was.
    void fullDiskIsToldAndChangesNothing()
    {
        QFETCH(double, room);
        QFETCH(bool, fillsMeanwhile);
        QTemporaryDir folder;
        const QString older = folder.filePath(QStringLiteral("OLDER.GDB"));
        writeOlderDatabase(older, kManyRows * 10);
        if (QTest::currentTestFailed())
            return;
        const qint64 size = QFileInfo(older).size();
        SmallDisk disk(size + qint64(room * double(size)));
        if (!disk.mounted())
            QSKIP(qPrintable(disk.failure()));
        const QString databaseFile = disk.filePath(QStringLiteral("ZODA.GDB"));
        QVERIFY(QFile::copy(older, databaseFile));

        // Once the copy is made, something else takes the rest of the disk.
        if (fillsMeanwhile)
            SchemaUpgrade::setAfterCopy([&](const QString &) {
                QFile fill(disk.filePath(QStringLiteral("inny-plik")));
                if (!fill.open(QIODevice::WriteOnly))
                    return;
                const QByteArray block(64 * 1024, 'x');
                while (fill.write(block) == block.size() && fill.flush()) {
                }
            });
        const QString failure = refusalOfFirstConnection(databaseFile);
        SchemaUpgrade::setAfterCopy({});
        QVERIFY2(failure.contains(QStringLiteral("brak miejsca na dysku")), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("nie została zmieniona")), qPrintable(failure));
        QCOMPARE(namesIn(disk.filePath(QString())),
                 fillsMeanwhile ? QStringList({QStringLiteral("ZODA.GDB"), QStringLiteral("inny-plik")})
                                : QStringList{QStringLiteral("ZODA.GDB")});
        QCOMPARE(productRows(databaseFile), std::make_pair(kManyRows * 10, 0));
    }

    // Another program takes the upgraded database between its taking the database's name and
    // the program's opening it: the user is told so, not that the upgrade failed, and the
    // next start opens the upgraded database.
    void anotherProgramOpeningTheUpgradedDatabaseFirstIsTold()
    {
        TestDatabase t;
        OlderDatabase::dropLineNumbers(t.db());
        writeRows(t.db(), false, {});
        if (QTest::currentTestFailed())
            return;
        t.db().close();

        QProcess other;
        SchemaUpgrade::setBeforeReopen([&] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QLatin1String(kHeldDatabase), t.path());
            other.setProcessEnvironment(environment);
            other.setProgram(QCoreApplication::applicationFilePath());
            other.start();
            other.waitForReadyRead(30000);
        });
        QString failure;
        try {
            t.db().connection();
        } catch (const DbError &e) {
            failure = e.userMessage();
        }
        SchemaUpgrade::setBeforeReopen({});
        QCOMPARE(other.readAll(), QByteArray("open\n"));
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(30000));

        QVERIFY2(failure.contains(QStringLiteral("została zaktualizowana")), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("otworzył ją inny program")), qPrintable(failure));
        QVERIFY2(!failure.contains(QStringLiteral("Nie można")), qPrintable(failure));
        const QStringList kept = keptCopiesBeside(t.path());
        QCOMPARE(kept.size(), 1);
        QVERIFY2(failure.contains(QDir::toNativeSeparators(kept.first())), qPrintable(failure));
        try {
            QCOMPARE(unnumberedRows(t.db().connection()), 0);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.userMessage() + e.driverText()));
        }
    }

    void olderDatabaseOnAServerIsBackedUpThereFirst_data()
    {
        QTest::addColumn<bool>("serverMayWrite"); // in the database's folder
        QTest::newRow("backed up beside the database") << true;
        QTest::newRow("no backup, no change") << false;
    }
    // The program cannot copy a database on a server: the server backs it up beside the
    // database first, and without that backup nothing changes and the user is told how.
    void olderDatabaseOnAServerIsBackedUpThereFirst()
    {
        QFETCH(bool, serverMayWrite);
        if (!serverMayWrite && ::geteuid() == 0)
            QSKIP("The server runs as root here, which writes in any folder.");
        PrivateFirebirdServer server;
        if (!server.running())
            QSKIP(qPrintable(server.failure()));
        TestDatabase t;
        MessageRecorder messages;
        OlderDatabase::dropLineNumbers(t.db());
        {
            // A menu row for the upgrade to number.
            QSqlQuery insert(t.db().connection());
            QVERIFY2(insert.exec(QStringLiteral("INSERT INTO JADLOSPISY (AN_NO, DAY_NO, POSILEK, POZYCJA) "
                                                "VALUES ('S/1', 1, 0, 'Zupa')")),
                     qPrintable(insert.lastError().text()));
            t.db().commit();
        }
        t.db().close();
        QFile folder(t.folder());
        const QFileDevice::Permissions permissions = folder.permissions();
        if (!serverMayWrite)
            QVERIFY(folder.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        const QString failure = connectThroughServer(server, t.path());
        folder.setPermissions(permissions);

        const QStringList backups = keptCopiesBeside(t.path());
        const int lineNumberColumns =
            t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'LP' "
                                    "AND RDB$RELATION_NAME IN ('ANPROD', 'RECPROD', 'JADLOSPISY')"))
                .toInt();
        if (serverMayWrite) {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(backups.size(), 1);
            QVERIFY(backups.first().endsWith(QLatin1String(".GBK")));
            QVERIFY(QFileInfo(backups.first()).size() > 0);
            QCOMPARE(lineNumberColumns, int(Schema::lineNumberedTables().size()));
            QCOMPARE(t.scalar(QStringLiteral("SELECT LP FROM JADLOSPISY")).toInt(), 1);
            // The note of the unfinished upgrade is gone with it.
            QVERIFY(t.scalar(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")).isNull());
        } else {
            QVERIFY2(failure.contains(QStringLiteral("nie udało się najpierw zachować jej kopii")), qPrintable(failure));
            QVERIFY2(failure.contains(QStringLiteral("może pisać w katalogu")), qPrintable(failure));
            QVERIFY(backups.isEmpty());
            QCOMPARE(lineNumberColumns, 0);
        }
    }

    // An upgrade on a server cut while the server wrote its backup left that backup, perhaps
    // not whole, noted in the database as begun: the next upgrade makes a whole one in its
    // place, and one backup stays beside the database.
    void backupThatACutUpgradeBeganIsReplaced()
    {
        PrivateFirebirdServer server;
        if (!server.running())
            QSKIP(qPrintable(server.failure()));
        TestDatabase t;
        MessageRecorder messages;
        OlderDatabase::dropLineNumbers(t.db());
        const QString begun = t.folder() + QStringLiteral("/ZODA-przed-aktualizacja-2024-05-17-143005.GBK");
        {
            QFile partial(begun);
            QVERIFY(partial.open(QIODevice::WriteOnly));
            partial.write(QByteArray(4096, '\0'));
        }
        t.exec(QStringLiteral("COMMENT ON DATABASE IS 'Kopia sprzed aktualizacji (w toku): %1'").arg(begun));
        QVERIFY(t.db().commitTransaction());
        t.db().close();

        const QString failure = connectThroughServer(server, t.path(), true);

        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList backups = keptCopiesBeside(t.path());
        QCOMPARE(backups.size(), 1);
        QVERIFY(backups.first() != begun);
        QVERIFY(QFileInfo(backups.first()).size() > 4096);
        QVERIFY(t.scalar(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")).isNull());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'LP' "
                                   "AND RDB$RELATION_NAME IN ('ANPROD', 'RECPROD', 'JADLOSPISY')"))
                     .toInt(),
                 int(Schema::lineNumberedTables().size()));
    }

    // A server whose disk has no room for the backup: the user is told the disk is full, and
    // nothing changes.
    void serverBackupThatDoesNotFitIsToldAsAFullDisk()
    {
        QTemporaryDir folder;
        const QString older = folder.filePath(QStringLiteral("OLDER.GDB"));
        writeOlderDatabase(older, kManyRows);
        if (QTest::currentTestFailed())
            return;
        SmallDisk disk(QFileInfo(older).size() + 256 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.failure()));
        PrivateFirebirdServer server;
        if (!server.running())
            QSKIP(qPrintable(server.failure()));
        const QString databaseFile = disk.filePath(QStringLiteral("ZODA.GDB"));
        QVERIFY(QFile::copy(older, databaseFile));

        const QString failure = connectThroughServer(server, databaseFile);

        QVERIFY2(failure.contains(QStringLiteral("brak miejsca na dysku serwera")), qPrintable(failure));
        QCOMPARE(namesIn(disk.filePath(QString())), QStringList{QStringLiteral("ZODA.GDB")});
        QCOMPARE(productRows(databaseFile), std::make_pair(kManyRows, 0));
    }

    void singlePrecisionNumbersBecomeTheDecimalsTheyWereStoredAs_data()
    {
        QTest::addColumn<bool>("cutAfterTheTypes");
        QTest::newRow("an older database") << false;
        QTest::newRow("an upgrade cut after the columns' types changed") << true;
    }
    // The single-precision columns of an older database become DOUBLE PRECISION holding the
    // decimal each value was stored as, at the connection that upgrades it, once a whole copy
    // of it is kept; an upgrade cut after the columns' types changed (the engine keeps the
    // floats' binary values then) writes their decimals at the next connection. A column's own
    // description stays, and the next connection finds nothing more to do.
    void singlePrecisionNumbersBecomeTheDecimalsTheyWereStoredAs()
    {
        QFETCH(bool, cutAfterTheTypes);
        TestDatabase t;
        MessageRecorder messages;
        writeOlderNumbers(t);
        if (QTest::currentTestFailed())
            return;
        t.db().close();
        if (cutAfterTheTypes) {
            OlderWorkstation cut(t.path());
            QVERIFY(cut.isOpen());
            QString error;
            const QList<SinglePrecisionUpgrade::Table> tables =
                SinglePrecisionUpgrade::pendingTables(cut.database(), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(tables.size(), 7);
            for (const SinglePrecisionUpgrade::Table &table : tables)
                QCOMPARE(SinglePrecisionUpgrade::changeTypes(cut.database(), table), QString());
            QCOMPARE(singlePrecisionColumnCount(cut.database()), 0);
            QCOMPARE(storedSingles(cut.database()).first(), QStringLiteral("Ser: 250.30000305175781 1.1000000238418579"));
        }

        NoticeRecorder notice;
        const QSqlDatabase connection = t.db().connection();
        QCOMPARE(notice.told, (QList<bool>{true, false}));
        QCOMPARE(storedSingles(connection), decimalsOfStoredSingles());
        QCOMPARE(singlePrecisionColumnCount(connection), 0);
        QCOMPARE(columnDescriptions(connection), QStringList{QStringLiteral("RYNKW.SK3: ") + kEnergyDescription});
        QCOMPARE(keptCopiesBeside(t.path()).size(), 1);
        t.db().close();

        NoticeRecorder next;
        QCOMPARE(storedSingles(t.db().connection()), decimalsOfStoredSingles());
        QVERIFY(next.told.isEmpty());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }

    // A database this program made holds its numbers in double precision already: they stay
    // as they are, whatever digits they have, and nothing is upgraded or copied.
    void doublePrecisionNumbersStayAsTheyAre()
    {
        TestDatabase t;
        int line = 0;
        for (const auto &[name, value] : {std::pair{"Mnożnik", 0.8}, std::pair{"Jak float", double(0.8f)}})
            t.db().query()
                .prepare(QStringLiteral("INSERT INTO RYNKW (LP, NAZ_PROD, SK3) VALUES (:LP, :N, :V)"))
                .bind(QStringLiteral("LP"), ++line)
                .bind(QStringLiteral("N"), QString::fromUtf8(name))
                .bind(QStringLiteral("V"), value)
                .exec();
        QVERIFY(t.db().commitTransaction());
        t.db().close();
        NoticeRecorder notice;
        QCOMPARE(storedSingles(t.db().connection()),
                 (QStringList{QStringLiteral("Mnożnik: 0.80000000000000004 1"),
                              QStringLiteral("Jak float: 0.80000001192092896 2")}));
        QVERIFY(notice.told.isEmpty());
        QVERIFY(keptCopiesBeside(t.path()).isEmpty());
    }

    // Another workstation still saving a row of a table whose numbers the upgrade changes: the
    // program says what it could not do and works on nothing; the next connection after the
    // save finishes what the first left (the tables before that one are done), the saved row's
    // numbers too.
    void singlePrecisionNumbersHeldUpAreWrittenLater()
    {
        TestDatabase t;
        MessageRecorder messages;
        writeOlderNumbers(t);
        if (QTest::currentTestFailed())
            return;
        t.db().close();
        OlderWorkstation saving(t.path());
        QVERIFY(saving.isOpen());
        QSqlQuery save(saving.database());
        QVERIFY(saving.database().transaction());
        QVERIFY2(save.exec(QStringLiteral("UPDATE RYNKW SET NAZ_PROD = 'Ser żółty' WHERE NAZ_PROD = 'Ser'")),
                 qPrintable(save.lastError().text()));

        qputenv("ZODA_SERVER_TIMEOUT_MS", "600");
        try {
            t.db().query().exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            QFAIL("the program worked on a database it had not brought up to date");
        } catch (const DbError &e) {
            QVERIFY2(e.userMessage().startsWith(QStringLiteral(
                         "Nie można zaktualizować bazy danych do tej wersji programu: nie udało się zmienić liczb "
                         "pojedynczej precyzji w tabeli RYNKW na liczby podwójnej precyzji, bo inny program")),
                     qPrintable(e.userMessage()));
        }
        qunsetenv("ZODA_SERVER_TIMEOUT_MS");

        QVERIFY(saving.database().commit());
        QStringList expected = decimalsOfStoredSingles();
        expected.first().replace(QStringLiteral("Ser"), QStringLiteral("Ser żółty"));
        QCOMPARE(storedSingles(t.db().connection()), expected);
        QCOMPARE(singlePrecisionColumnCount(t.db().connection()), 0);
        QCOMPARE(columnDescriptions(t.db().connection()), QStringList{QStringLiteral("RYNKW.SK3: ") + kEnergyDescription});
        QVERIFY(messages.messages().isEmpty());
    }

    // An older database opened as the program opens one reads back the decimals it stored,
    // wherever they are shown: what "Raport pełny" prints of the stored analysis ("Mnożnik
    // normy: 0,8", II śniadanie 10 %), the analysis window (the shares of "Obiad jednodaniowy"
    // recognised, multiplier 0,8, 40,1 g of oil), the people of an analysis without norms
    // (6,3) and a dish's portion (250,3 g).
    void olderDatabaseShowsTheDecimalsItStored()
    {
        TestDatabase t;
        writeOlderNumbers(t);
        if (QTest::currentTestFailed())
            return;
        openAsTheProgramDoes(t);

        const std::optional<SimpleAnalysisPrintoutRows::StoredAnalysis> report =
            SimpleAnalysisPrintoutRows::readStoredAnalysis(t.db(), QStringLiteral("S/1"));
        QVERIFY(report && report->multiplier && report->shares[1]);
        QCOMPARE(Numbers::formatShortest(*report->multiplier), QStringLiteral("0,8"));
        QCOMPARE(Numbers::formatShortest(*report->shares[1] * 100), QStringLiteral("10"));

        const std::optional<AnalysisModel> analysis = AnalysisStorage(t.db()).load(QStringLiteral("S/1"));
        QVERIFY(analysis);
        QCOMPARE(QStringList(analysis->shares.begin(), analysis->shares.end()),
                 (QStringList{"31", "10", "18", "10", "31"}));
        QVERIFY(analysis->oneCourseDinner);
        QCOMPARE(analysis->normMultiplier, QStringLiteral("0,8"));
        QCOMPARE(int(analysis->products[0].size()), 1);
        QCOMPARE(analysis->products[0][0].quantity, QStringLiteral("40,1"));

        const std::optional<WithoutNormsModel> withoutNorms = WithoutNormsStorage(t.db()).load(QStringLiteral("BZ/1"));
        QVERIFY(withoutNorms);
        QCOMPARE(withoutNorms->dayPeople[0], QStringLiteral("6,3"));

        const std::optional<Dish> dish =
            DishStorage(t.db()).stored(t.scalar(QStringLiteral("SELECT ID_POTRAWY FROM POTRAWY WHERE KOD = 'Z1'")).toInt());
        QVERIFY(dish);
        QCOMPARE(Numbers::formatShortest(dish->portionWeight), QStringLiteral("250,3"));
        const QList<DishIngredient> ingredients = DishStorage(t.db()).ingredientsOf(QStringLiteral("Zupa"));
        QCOMPARE(int(ingredients.size()), 1);
        QCOMPARE(Numbers::formatShortest(ingredients[0].perPortion), QStringLiteral("40,1"));
        QCOMPARE(Numbers::formatShortest(ingredients[0].per100g), QStringLiteral("16,02"));
    }

    // A save that another workstation commits while the upgrade waits for it: the numbering
    // is tried again and done, and the saved document keeps the other workstation's rows.
    void saveOnAnotherWorkstationMeanwhileLeavesNoRowWithoutANumber()
    {
        TestDatabase t;
        MessageRecorder messages;
        writeRows(t.db(), true, {});
        if (QTest::currentTestFailed())
            return;
        t.db().close();

        QSemaphore holding;
        bool saved = false;
        const QString path = t.path();
        std::unique_ptr<QThread> other(QThread::create([&] {
            OlderWorkstation saving(path);
            if (!saveProductsOfS1(saving.database())) {
                holding.release();
                return;
            }
            holding.release();
            QThread::msleep(700);
            saved = saving.database().commit();
        }));
        other->start();
        holding.acquire();

        const QSqlDatabase connection = t.db().connection();
        other->wait();
        QVERIFY(saved);
        QCOMPARE(unnumberedRows(connection), 0);
        QCOMPARE(storedRows(connection, QStringLiteral("ANPROD S/1")), numberedSavedElsewhere());
        QCOMPARE(storedRows(connection, QStringLiteral("JADLOSPISY S/1")),
                 expectedRows(QStringLiteral("JADLOSPISY S/1"), {}));
        QVERIFY(messages.messages().isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildDatabase))
        return upgradeAsChild(argc, argv);
    if (qEnvironmentVariableIsSet(kHeldDatabase))
        return holdAsChild(argc, argv);
    QCoreApplication application(argc, argv);
    TestDatabaseUpgrade test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_databaseupgrade.moc"
