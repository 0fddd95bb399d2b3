// Creates a new ZODA database with every table and set-up row:
//   zoda-createdb /path/to/ZODA.GDB
// Grants a server user every right the program needs on a database, signed in (ISC_USER,
// ISC_PASSWORD) as its owner or SYSDBA:
//   zoda-createdb --grant USER serwer:/path/to/ZODA.GDB
#include "db/AccessCheck.h"
#include "db/Database.h"
#include "db/DatabaseCreator.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int grant(const QString &user, const QString &databaseName, QTextStream &err)
{
    Database db;
    db.setDatabaseName(databaseName);
    try {
        const QStringList statements = AccessCheck::grantStatements(AccessCheck::neededObjects(db), user);
        for (const QString &statement : statements)
            db.query().exec(statement);
        QString error;
        if (!db.commit(&error)) {
            err << "Nie nadano uprawnień: " << error << "\n";
            return 1;
        }
        QTextStream(stdout) << "Nadano użytkownikowi " << AccessCheck::quotedUser(user)
                            << " uprawnienia programu w bazie danych " << databaseName << " (" << statements.size()
                            << " poleceń)\n";
    } catch (const DbError &e) {
        err << "Nie nadano uprawnień: " << e.fullText() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--grant") && !args.at(2).isEmpty())
        return grant(args.at(2), args.at(3), err);
    if (args.size() != 2 || args.at(1).startsWith(QLatin1String("--"))) {
        err << "Użycie: zoda-createdb <plik bazy danych>\n"
               "       zoda-createdb --grant <użytkownik serwera> <baza danych>\n";
        return 2;
    }
    const QString error = DatabaseCreator::createDatabase(args.at(1));
    if (!error.isEmpty()) {
        err << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "Utworzono bazę danych " << args.at(1) << "\n";
    return 0;
}
