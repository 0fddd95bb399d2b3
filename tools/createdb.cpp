// Creates a new ZODA database with every table and set-up row:
//   zoda-createdb /path/to/ZODA.GDB
#include "db/DatabaseCreator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Użycie: zoda-createdb <plik bazy danych>\n";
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
