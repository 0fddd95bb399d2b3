/*
 * Gives each test a private copy of one schema-built database file and installs it as the global
 * testDb. Helpers alter columns, reconnect, or sever the connection. MessageRecorder swaps the
 * program's message-box handler for one that logs each request and replies from a queue.
 */
#include "TestSupport.h"

#include "db/DatabaseCreator.h"

#include <QFile>
#include <QTest>

namespace {
// Creating a database runs the whole schema; do it once per test program and copy the
// closed file for every test.
QString templateDatabase()
{
    // Function statics: the schema is built only on the first call, and a failure aborts the test
    // program, since no test can run without it.
    static QTemporaryDir templateDir;
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = templateDir.filePath(QStringLiteral("TEMPLATE.GDB"));
        const QString error = DatabaseCreator::createDatabase(candidate);
        if (!error.isEmpty())
            qFatal("Cannot create the test database: %s", qPrintable(error));
        path = candidate;
    }
    return path;
}
} // namespace

Database *testDb = nullptr;

TestDatabase::TestDatabase()
{
    m_path = m_dir.filePath(QStringLiteral("ZODA.GDB"));
    if (!QFile::copy(templateDatabase(), m_path))
        qFatal("Cannot copy the test database to %s", qPrintable(m_path));
    // The copy is made owner-writable so the test's connection can write to it.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_db = std::make_unique<Database>();
    m_db->setDatabaseName(m_path);
    // TestDatabases nest: each remembers the testDb before it and restores it on destruction, so
    // they must end in reverse order.
    m_previousGlobal = testDb;
    testDb = m_db.get();
}

TestDatabase::~TestDatabase()
{
    testDb = m_previousGlobal;
    // The bound on waits for another connection's locks holds on every connection a test makes.
    if (m_db->lockWaitUnbounded())
        QTest::qFail("The driver's transactions do not wait for a lock within the bound", __FILE__, __LINE__);
    m_db.reset();
}

QVariant TestDatabase::scalar(const QString &sql)
{
    SqlQuery query = m_db->query();
    query.exec(sql);
    return query.scalar();
}

void TestDatabase::exec(const QString &sql)
{
    m_db->query().exec(sql);
}

void makeColumnsSinglePrecision(TestDatabase &t, const QList<std::pair<QString, QString>> &columns)
{
    // The engine turns no column's type into FLOAT: each is made anew and put back in its place.
    for (const auto &[table, column] : columns) {
        // RDB$FIELD_POSITION counts from 0 and ALTER POSITION from 1, so a column at index 2 is
        // put back at POSITION 3.
        const int position = t.scalar(QStringLiteral("SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS "
                                                     "WHERE RDB$RELATION_NAME = '%1' AND RDB$FIELD_NAME = '%2'")
                                          .arg(table, column))
                                 .toInt();
        // Dropping the column discards its values; the re-added column starts empty in every row.
        t.exec(QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column));
        t.exec(QStringLiteral("ALTER TABLE %1 ADD %2 FLOAT").arg(table, column));
        t.exec(QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(table, column).arg(position + 1));
    }
    if (!t.db().commitTransaction())
        QTest::qFail("The single-precision columns could not be committed", __FILE__, __LINE__);
}

// Pairs every column with each of the four tables, so two columns give eight pairs.
void makeProductColumnsSinglePrecision(TestDatabase &t, const QStringList &columns)
{
    QList<std::pair<QString, QString>> all;
    for (const QString &column : columns)
        for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"})
            all << std::pair{QString::fromLatin1(table), column};
    makeColumnsSinglePrecision(t, all);
}

void openAsTheProgramDoes(TestDatabase &t)
{
    if (!t.db().commitTransaction())
        QTest::qFail("The fixtures' rows could not be committed", __FILE__, __LINE__);
    t.db().close();
    try {
        // connection() reopens the closed database; a DbError becomes a test failure carrying both
        // the user message and the driver's text.
        t.db().connection();
    } catch (const DbError &e) {
        QTest::qFail(qPrintable(e.userMessage() + QLatin1Char('\n') + e.driverText()), __FILE__, __LINE__);
    }
}

void TestDatabase::cutConnection()
{
    // This is the connection's own attachment id; the commit that follows keeps the fixtures' rows
    // from being lost with the connection.
    const QVariant attachment = scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    if (!m_db->commit())
        QTest::qFail("The fixtures' rows could not be committed", __FILE__, __LINE__);
    // A second connection deletes the first one's row in the monitoring table, which ends that
    // attachment on the server.
    Database other;
    other.setDatabaseName(m_path);
    other.query()
        .prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"))
        .bind(QStringLiteral("ID"), attachment)
        .exec();
    if (!other.commit())
        QTest::qFail("The connection could not be ended", __FILE__, __LINE__);
}

MessageRecorder::MessageRecorder()
{
    Msg::setHandler([this](const Msg::Request &request) {
        m_messages << request;
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        // With no queued answer, the request's default button is returned, or OK when it names
        // none.
        return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    // An empty handler is set back, not any earlier one.
    Msg::setHandler({});
}

bool MessageRecorder::contains(const QString &text) const
{
    for (const Msg::Request &request : m_messages)
        if (request.text == text)
            return true;
    return false;
}
