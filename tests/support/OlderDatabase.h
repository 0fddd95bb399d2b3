#pragma once
// Databases as older versions of the program left them, and the connection of a
// workstation that still runs one, for the tests of their upgrade.

#include <QSqlDatabase>
#include <QString>

class Database;

namespace OlderDatabase {

// Turns the work tables of the database back into the ordinary tables every connection
// shared, as databases were made before, and puts a committed row in each (in the menu
// tables, "Stara pozycja" of meal 0).
void shareWorkTables(Database &db);

// Takes the line numbers away as a database made before them lacks them: their indexes
// and the LP columns, on a fresh connection of the data module, left open (the next
// connection brings them back).
void dropLineNumbers(Database &db);

} // namespace OlderDatabase

// A workstation with the older program: a connection of its own, not through a data
// module, to a file through the embedded engine or to a database on a server (with the
// user and password of the environment).
class OlderWorkstation {
public:
    explicit OlderWorkstation(const QString &databaseName);
    ~OlderWorkstation();
    OlderWorkstation(const OlderWorkstation &) = delete;
    OlderWorkstation &operator=(const OlderWorkstation &) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};
