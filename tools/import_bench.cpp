// Times "Import danych" on a large source: a full institute catalogue (2,500 products in
// both weight tables) and the other commands on a database of the usual size.
//   zoda-bench-import [--products 2500] [--runs 5]
// Prints the median time of each command (reading, checking and writing in one go) and the
// median of each of the three phases. The targets are under 3 s for the institute products
// and under 1 s for every other command.

#include "db/ComponentModel.h"
#include "db/OlderDatabaseReader.h"
#include "db/DatabaseCreator.h"
#include "db/Schema.h"
#include "db/Database.h"
#include "transfer/ImportTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <random>

namespace {

using ImportTables::Command;

// Only WOPRYN01 gets the English name column. The %2 and %4 pieces are either the column and its
// placeholder or both empty, so the column list and the value list stay aligned.
void insertProducts(Database &db, const QString &table, int count, std::mt19937 &random)
{
    QStringList placeholders;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        placeholders << QStringLiteral(":C%1").arg(n);
    const bool english = table == QLatin1String("WOPRYN01");
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, %2SK131, %3) VALUES (:LP, :K, :N, %4:A, %5)")
                       .arg(table, english ? QStringLiteral("NAZ_PRODEN, ") : QString(), ComponentModel::columnList(),
                            english ? QStringLiteral(":E, ") : QString(), placeholders.join(QStringLiteral(", "))));
    std::uniform_real_distribution<double> value(0.0, 100.0);
    for (int i = 0; i < count; ++i) {
        insert.bind(QStringLiteral("LP"), i + 1);
        // KOD is the zero-padded index, so i = 42 gives "00042" and the name "Produkt IŻŻ 0042".
        // Every 17th product is flagged.
        insert.bind(QStringLiteral("K"), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        insert.bind(QStringLiteral("N"), QStringLiteral("Produkt IŻŻ %1").arg(i, 4, 10, QLatin1Char('0')));
        if (english)
            insert.bind(QStringLiteral("E"), QStringLiteral("Product %1").arg(i));
        insert.bind(QStringLiteral("A"), i % 17 == 0 ? 1 : 0);
        // The generator is passed by reference, so each table continues the sequence instead of
        // repeating the previous table's values.
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            insert.bind(QStringLiteral("C%1").arg(n), value(random));
        insert.exec();
    }
}

// An older database of the program's own layout: every table the commands read.
QString buildSource(const QString &folder, int products)
{
    const QString path = folder + QStringLiteral("/ZRODLO.GDB");
    const QString error = DatabaseCreator::createDatabase(path);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    Database db;
    db.setDatabaseName(path);
    // A fixed seed makes every invocation read identical source data.
    std::mt19937 random(7);
    insertProducts(db, QStringLiteral("WOPRYN01"), products, random);
    insertProducts(db, QStringLiteral("WOPJAD01"), products, random);
    insertProducts(db, QStringLiteral("RYNKW"), 200, random);
    insertProducts(db, QStringLiteral("JADW"), 200, random);
    // Every dish lists the same six ingredients, named like the first six institute products (0000
    // to 0005), so the dish rows refer to products that exist in the source.
    for (int d = 0; d < 300; ++d) {
        db.query().prepare(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES (:K, :N, 250)"))
            .bind(QStringLiteral("K"), QStringLiteral("P%1").arg(d)).bind(QStringLiteral("N"), QStringLiteral("Potrawa %1").arg(d)).exec();
        for (int i = 0; i < 6; ++i)
            db.query().prepare(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) VALUES (:D, :P, 10, 'I', 25)"))
                .bind(QStringLiteral("D"), QStringLiteral("Potrawa %1").arg(d)).bind(QStringLiteral("P"), QStringLiteral("Produkt IŻŻ %1").arg(i)).exec();
    }
    // Each norm table gets 40 groups, with WIEK running from "1 lat" to "40 lat".
    for (const QString &table : Schema::normTableNames())
        for (int g = 1; g <= 40; ++g)
            db.query().prepare(QStringLiteral("INSERT INTO %1 (RODZAJ, WIEK, IDENT, SK3, DZIECI) VALUES ('Grupa', :W, :I, '2000', 0)").arg(table))
                .bind(QStringLiteral("W"), QStringLiteral("%1 lat").arg(g)).bind(QStringLiteral("I"), g).exec();
    // The data is committed and the connection closed before any import; readTables and
    // createDatabase are given only file paths.
    if (!db.commit())
        qFatal("cannot write the source database");
    db.close();
    return path;
}

// Takes its argument by value and sorts it. For an even count it returns the upper middle value,
// so four times return the third smallest. It needs at least one value, which runs ≥ 1 guarantees.
qint64 medianOf(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString nameOf(Command command)
{
    switch (command) {
    case Command::NormsInstitute: return QStringLiteral("Normy IŻŻ");
    case Command::NormsOwn: return QStringLiteral("Normy własne");
    case Command::ProductsOwn: return QStringLiteral("Produkty własne");
    case Command::DishesOwn: return QStringLiteral("Potrawy własne");
    case Command::ProductsInstitute: return QStringLiteral("Produkty IŻŻ");
    case Command::Settings: return QStringLiteral("Pozostałe");
    }
    // Reached only for a value the switch does not list; the label is then empty.
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int products = 2500;
    int runs = 5;
    const QStringList args = app.arguments();
    // Every token is examined, so a value is also compared with the flag names. --runs is clamped
    // to at least 1; --products is taken as given.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--products"))
            products = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
    }

    // The source and the target both live in this folder, which is removed when main returns.
    QTemporaryDir folder;
    QTextStream out(stdout);
    out << "Building a source with " << products << " institute products...\n";
    out.flush();
    const QString source = buildSource(folder.path(), products);
    const QString targetPath = folder.path() + QStringLiteral("/ZODA.GDB");
    const QString error = DatabaseCreator::createDatabase(targetPath);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    Database target;
    target.setDatabaseName(targetPath);

    bool allMet = true;
    for (Command command : {Command::ProductsInstitute, Command::ProductsOwn, Command::DishesOwn,
                            Command::NormsInstitute, Command::NormsOwn, Command::Settings}) {
        std::vector<qint64> times;
        std::vector<qint64> reading;
        std::vector<qint64> checking;
        std::vector<qint64> writing;
        for (int r = 0; r < runs; ++r) {
            // One timer is read at three checkpoints, and the phases are the differences between
            // them. For example, read 400, checked 700 and total 1500 give reading 400, checking
            // 300 and writing 800.
            QElapsedTimer timer;
            timer.start();
            const auto older = OlderDatabaseReader::readTables(source, ImportTables::tableNamesOf(command));
            const qint64 read = timer.elapsed();
            const auto converted = ImportTables::convertTables(ImportTables::tablesOf(command), older);
            const qint64 checked = timer.elapsed();
            // A false result ends the bench at once through qFatal, without printing the remaining
            // commands.
            if (!ImportTables::replaceTables(target, converted))
                qFatal("commit failed");
            const qint64 total = timer.elapsed();
            times.push_back(total);
            reading.push_back(read);
            checking.push_back(checked - read);
            writing.push_back(total - checked);
        }
        // The phase medians are taken separately, so they need not add up to the median total.
        const qint64 median = medianOf(times);
        const qint64 limit = command == Command::ProductsInstitute ? 3000 : 1000;
        // The limit is strict. Once a command misses it, allMet stays false, but every later
        // command is still measured and printed.
        allMet = allMet && median < limit;
        // A field width of -18 pads the command name on the right, so the times line up in one
        // column.
        out << QStringLiteral("%1: %2 ms (target under %3 ms; medians: reading %4 ms, checking %5 ms, writing %6 ms)\n")
                   .arg(nameOf(command), -18)
                   .arg(median)
                   .arg(limit)
                   .arg(medianOf(reading))
                   .arg(medianOf(checking))
                   .arg(medianOf(writing));
        // Flushing after each command shows its line while the slower commands still run.
        out.flush();
    }
    // The exit status is 1 if any command's median missed its target.
    return allMet ? 0 : 1;
}
