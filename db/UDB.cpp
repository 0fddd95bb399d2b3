/*
 * Holds a Firebird (QIBASE) connection to ZODA.GDB under a connection name unique to each TDB
 * object. DataModuleCreate builds the database name from an optional server prefix in the INI file
 * beside the program and the program's folder. setDatabaseName closes any open connection, so the
 * next connection() call opens the new name. connection() opens lazily; ensureTransaction, commit
 * and Rollback keep m_inTransaction in step with the driver's transaction. A failed commit drops
 * the connection and then, from a fresh one, ends the attachment that held the failed transaction.
 */
#include "db/UDB.h"

#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// Global instance pointer; null until something assigns it.
TDB *DB = nullptr;

namespace {
const QString kDatabaseFile = QStringLiteral("ZODA.GDB");
} // namespace

// The UUID gives each object its own QSqlDatabase connection name, so two TDB objects never reuse
// or remove each other's connection.
TDB::TDB(QObject *parent)
    : QObject(parent),
      m_connectionName(QStringLiteral("zoda-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TDB::~TDB()
{
    close();
    // Called after close() has returned, when its local handles are gone, so Qt finds no handle
    // still using the connection it removes.
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TDB::iniFilePath(const QString &programFilePath)
{
    const QFileInfo program(programFilePath);
    // For /opt/zoda/Zoda.exe this gives /opt/zoda/ZodaStale.INI. completeBaseName drops only the
    // last suffix, so a.b.exe gives a.bStale.INI.
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral("Stale.INI");
}

QString TDB::readServerPrefix(const QString &iniFilePath)
{
    // A missing or unreadable INI file means no prefix, so the database file is opened by its path
    // alone.
    if (!QFileInfo(iniFilePath).isReadable())
        return QString();
    QSettings ini(iniFilePath, QSettings::IniFormat);
    // Key S of group SERWER; an absent key gives an empty prefix.
    return ini.value(QStringLiteral("SERWER/S")).toString();
}

QString TDB::composeDatabaseName(const QString &prefix, const QString &programDir)
{
    QString dir = QDir::toNativeSeparators(programDir);
    // On Windows, prefix "host:" and folder C:\Prog give host:C:\Prog\ZODA.GDB. A folder that
    // already ends in the separator gets no second one.
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    // Nothing goes between the parts: a server prefix carries its own separator ("host:").
    return prefix + dir + kDatabaseFile;
}

void TDB::DataModuleCreate()
{
    const QString programFile = QCoreApplication::applicationFilePath();
    const QString prefix = readServerPrefix(iniFilePath(programFile));
    setDatabaseName(composeDatabaseName(prefix, QFileInfo(programFile).absolutePath()));
}

void TDB::setDatabaseName(const QString &name)
{
    // Closing first rolls back any open transaction, and connection() then reopens under the new
    // name.
    close();
    m_databaseName = name;
    emit databaseNameChanged(name);
}

QSqlDatabase TDB::connection()
{
    // With open set to false the lookup returns the registered handle without opening it. The
    // first call registers a QIBASE connection under this object's name.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    if (db.isOpen())
        return db;
    // An invalid handle means Qt could not load the QIBASE driver.
    if (!db.isValid())
        throw DbError(QStringLiteral("Brak sterownika bazy danych Firebird (QIBASE)."));

    db.setDatabaseName(m_databaseName);
    // No built-in credentials: an embedded database needs none, a server takes them
    // from the INI file or from ISC_USER / ISC_PASSWORD.
    const QString ini = iniFilePath(QCoreApplication::applicationFilePath());
    // The environment values are only defaults: SERWER/User and SERWER/Password in a readable INI
    // file replace them when present.
    QString user = qEnvironmentVariable("ISC_USER");
    QString password = qEnvironmentVariable("ISC_PASSWORD");
    if (QFileInfo(ini).isReadable()) {
        QSettings settings(ini, QSettings::IniFormat);
        user = settings.value(QStringLiteral("SERWER/User"), user).toString();
        password = settings.value(QStringLiteral("SERWER/Password"), password).toString();
    }
    db.setUserName(user);
    db.setPassword(password);
    if (!db.open()) {
        const QString driverText = db.lastError().text();
        throw DbError(QStringLiteral("Nie można otworzyć bazy danych „%1”.").arg(m_databaseName), QString(),
                      driverText);
    }
    // A freshly opened connection has no transaction, so a flag left over from a closed connection
    // is cleared here.
    m_inTransaction = false;
    return db;
}

void TDB::ensureTransaction()
{
    // Called even while a transaction runs. A connection found closed is reopened, which clears
    // the flag, so a new transaction is begun on it.
    QSqlDatabase db = connection();
    if (m_inTransaction)
        return;
    if (!db.transaction())
        throw DbError(QStringLiteral("Nie można rozpocząć transakcji w bazie danych."), QString(),
                      db.lastError().text());
    m_inTransaction = true;
}

bool TDB::commit(QString *driverError)
{
    QString error;
    try {
        // Starts a transaction when none runs, so commit() always reaches the driver's commit.
        ensureTransaction();
        QSqlDatabase db = connection();
        if (db.commit()) {
            m_inTransaction = false;
            return true;
        }
        error = db.lastError().text();
    } catch (const DbError &e) {
        error = e.fullText();
    }
    // The caller gets the driver's text or the DbError's full text; a null pointer means the
    // caller only wants true or false.
    if (driverError)
        *driverError = error;
    // The driver forgets a transaction whose commit failed while the server keeps it
    // (with its locks) open, and the attachment cannot be detached with it; end that
    // attachment from a fresh one so the transaction is rolled back and its locks go.
    const QVariant stale = currentAttachment();
    // The stale attachment's id was read just above, while the old connection was still open.
    // Discarding it makes connection() below open a new attachment, from which the old one can be
    // deleted.
    discardConnection();
    if (stale.isValid()) {
        try {
            QSqlQuery end(connection());
            // Deleting a MON$ATTACHMENTS row asks Firebird to end that attachment. A failed
            // prepare or exec is not reported.
            if (end.prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"))) {
                end.bindValue(QStringLiteral(":ID"), stale);
                end.exec();
            }
        } catch (const DbError &) {
            // Nothing more can be done; the next statement reports the database's state.
        }
    }
    // False even when the stale attachment was ended: the writes of the failed transaction are
    // gone.
    return false;
}

bool TDB::CommitTransaction()
{
    if (commit())
        return true;
    // Shows a warning without the driver's text; callers that need the text call commit() with a
    // pointer.
    Msg::plain(QStringLiteral("Ostrzeżenie"), QStringLiteral("Błąd zapisu danych do bazy."));
    return false;
}

void TDB::Rollback()
{
    // Does nothing when no transaction runs, so close() can call it every time.
    if (!m_inTransaction)
        return;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // A closed connection has nothing to roll back, but the flag is cleared either way.
        if (db.isOpen())
            db.rollback();
    }
    m_inTransaction = false;
}

QVariant TDB::currentAttachment()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return QVariant();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return QVariant();
    QSqlQuery query(db);
    // CURRENT_CONNECTION is the id Firebird gives this attachment. An invalid QVariant means no id
    // could be read, and commit() then skips the deletion.
    if (query.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && query.next())
        return query.value(0);
    return QVariant();
}

void TDB::discardConnection()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            // Rolled back before closing, so closing does not end the transaction some other way.
            db.rollback();
            db.close();
        }
    }
    m_inTransaction = false;
}

void TDB::close()
{
    // Rolls back first, so closing never keeps pending writes of an open transaction.
    Rollback();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // The connection stays registered under its name; only the destructor removes it.
        db.close();
    }
}

Currency TDB::RoundHalfUp2(Currency x)
{
    return Numbers::roundHalfUp2(x);
}
