// "Import danych" against real older databases that the tests build: the conversions as a
// table of cases, each command through the dialog as the user runs it, the checks that
// leave everything as it was, the backup route and the dish editor on an imported dish.

#include "OlderDatabase.h"
#include "FreezingForwarder.h"
#include "PrivateFirebirdServer.h"
#include "ProgramStart.h"
#include "SimpleAnalysisFixture.h"
#include "StandInGbak.h"
#include "TestSupport.h"
#include "WidgetDriving.h"
#include "../catalogues/ModalScript.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/LegacyAnalysisEntryDialog.h"
#include "app/AnalysisDocuments.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "db/CatalogueSaveTry.h"
#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/DishStorage.h"
#include "catalogues/ProductChoice.h"
#include "catalogues/PrefixStorage.h"
#include "catalogues/ProductStorage.h"
#include "components/ComponentNames.h"
#include "components/ComponentViewerDialog.h"
#include "db/Schema.h"
#include "engine/RangeProducts.h"
#include "engine/SimpleAnalysisEngine.h"
#include "norms/NormStorage.h"
#include "db/CatalogueLock.h"
#include "db/DatabaseCreator.h"
#include "db/EmbeddedEngine.h"
#include "recipes/RecipeNutrition.h"
#include "recipes/RecipeStorage.h"
#include "transfer/GbakRunner.h"
#include "transfer/ImportDialog.h"
#include "transfer/InstituteCopyDialog.h"
#include "widgets/FileChooser.h"
#include "app/StartupWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSemaphore>
#include <QThread>
#include <QtEndian>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using ImportTables::ColumnConversion;
// Both types travel through QTest data tables as column values. QTest::addColumn and QFETCH need
// them known to the meta-type system, and these declarations give them that before any test slot
// runs.
Q_DECLARE_METATYPE(ColumnConversion)
Q_DECLARE_METATYPE(ImportTables::Command)

namespace {

using Values = QMap<QString, QVariant>;

// Each entry of more is written over any entry of values under the same key. values arrives as a
// copy, so the caller's map stays untouched. buildSettings uses this to add the WARTOSC text to
// the row of component flags.
Values merged(Values values, const Values &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

// The columns of a table as an older version has them, without the ones named in omit.
QStringList without(QStringList columns, const QString &omit)
{
    // An empty omit keeps every column. Otherwise there are two cases. When omit names a component
    // column, the "@block" line is spelled out here as every component column except omit, each
    // upper-cased and followed by the line's type: "@block VARCHAR(20)".mid(6) is " VARCHAR(20)",
    // so omitting SK5 gives SK1 VARCHAR(20), SK2 VARCHAR(20) and so on, with no SK5. Any other
    // line is dropped only when it begins with omit and a blank, so the match covers the whole
    // column name and not just its start.
    if (omit.isEmpty())
        return columns;
    QStringList kept;
    for (const QString &column : columns) {
        if (column.startsWith(QLatin1String("@block ")) && ComponentModel::numberOfColumn(omit) > 0) {
            for (const QString &component : ComponentModel::columns())
                if (component.compare(omit, Qt::CaseInsensitive) != 0)
                    kept << component.toUpper() + column.mid(6);
        } else if (!column.startsWith(omit + QLatin1Char(' '))) {
            kept << column;
        }
    }
    return kept;
}

// The builders key their values by upper-case column names, so the key is upper-cased before
// removal. A row passed through here therefore loses the value of the very column that without
// left out of its table.
Values withoutValue(Values values, const QString &omit)
{
    values.remove(omit.toUpper());
    return values;
}

// Meal names, prophylactic norm, losses, list, component flags and names of an older version:
// logical flags, padded texts, NULLs and Polish letters. omit: "TABLE.COLUMN" left out.
void buildSettings(OlderDatabase &older, const QString &omit = QString())
{
    // omit has the form "TABLE.COLUMN". omitted returns the column only for that table and an
    // empty string for every other table. So one omit reaches exactly one of the tables built
    // below, and the rest are built whole.
    const QString table = omit.section(QLatin1Char('.'), 0, 0);
    const QString column = omit.section(QLatin1Char('.'), 1, 1);
    auto omitted = [&](const QString &name) { return table == name ? column : QString(); };

    // The IDs start at 10 and the names carry blanks and a tab. This lets the settings test see
    // both the renumbering (its snapshot expects IDs 0 to 5) and the trimmed names. The bad-source
    // case "four meals" keeps IDs 10 to 13 by deleting those above 13.
    older.create(QStringLiteral("POSILKI"), without({QStringLiteral("ID_POSILKI INTEGER"), QStringLiteral("NAZWA VARCHAR(40)")}, omitted("POSILKI")));
    const QStringList meals{QStringLiteral("  Śniadanie I "), QStringLiteral("Drugie śniadanie"), QStringLiteral("Obiad\t"),
                            QStringLiteral(" Podwieczorek"), QStringLiteral("Kolacja"), QStringLiteral("Posiłek nocny")};
    for (int i = 0; i < meals.size(); ++i)
        older.insert(QStringLiteral("POSILKI"), {{QStringLiteral("ID_POSILKI"), i + 10}, {QStringLiteral("NAZWA"), meals[i]}});

    // Every column of the prophylactic meal's norm is text of up to 40 characters, ranges and
    // decimal commas included. The single row below fills only five of them, so the others stay
    // NULL.
    older.create(QStringLiteral("PROFIL"), without({QStringLiteral("RODZAJ VARCHAR(100)"), QStringLiteral("WIEK VARCHAR(40)"),
                                                    QStringLiteral("WAGA VARCHAR(40)"), QStringLiteral("AKT VARCHAR(40)"),
                                                    QStringLiteral("ENERGIA VARCHAR(40)"), QStringLiteral("WEGLOW VARCHAR(40)"),
                                                    QStringLiteral("TLUSZCZ VARCHAR(40)"), QStringLiteral("U_TLU VARCHAR(40)"),
                                                    QStringLiteral("NNKT VARCHAR(40)"), QStringLiteral("U_NNK VARCHAR(40)"),
                                                    QStringLiteral("BIALKO VARCHAR(40)"), QStringLiteral("BIALZW VARCHAR(40)"),
                                                    QStringLiteral("WIT_A VARCHAR(40)"), QStringLiteral("WIT_E VARCHAR(40)"),
                                                    QStringLiteral("WIT_C VARCHAR(40)"), QStringLiteral("WIT_B1 VARCHAR(40)"),
                                                    QStringLiteral("WIT_B2 VARCHAR(40)"), QStringLiteral("WIT_B6 VARCHAR(40)"),
                                                    QStringLiteral("WIT_B12 VARCHAR(40)"), QStringLiteral("FOLIANY VARCHAR(40)"),
                                                    QStringLiteral("WIT_PP VARCHAR(40)"), QStringLiteral("WAPN VARCHAR(40)"),
                                                    QStringLiteral("FOSFOR VARCHAR(40)"), QStringLiteral("MAGNEZ VARCHAR(40)"),
                                                    QStringLiteral("ZELAZO VARCHAR(40)"), QStringLiteral("CYNK VARCHAR(40)"),
                                                    QStringLiteral("JOD VARCHAR(40)"), QStringLiteral("SELEN VARCHAR(40)"),
                                                    QStringLiteral("MIEDZ VARCHAR(40)"), QStringLiteral("FLUOR VARCHAR(40)"),
                                                    QStringLiteral("SOD VARCHAR(40)"), QStringLiteral("POTAS VARCHAR(40)"),
                                                    QStringLiteral("CHLOR VARCHAR(40)"), QStringLiteral("PEB VARCHAR(40)"),
                                                    QStringLiteral("PET VARCHAR(40)"), QStringLiteral("PEW VARCHAR(40)")},
                                                   omitted("PROFIL")));
    // After the import, the settings test expects the name and ENERGIA trimmed, BIALKO as the
    // range "30-40" and PEB keeping its comma. It also expects the NULL WAGA as empty and IDENT 1,
    // a column this source table does not have.
    older.insert(QStringLiteral("PROFIL"), withoutValue({{QStringLiteral("RODZAJ"), QStringLiteral(" Posiłek profilaktyczny ")},
                                                         {QStringLiteral("WIEK"), QStringLiteral("dorośli")},
                                                         {QStringLiteral("ENERGIA"), QStringLiteral(" 1200 ")},
                                                         {QStringLiteral("BIALKO"), QStringLiteral("30-40")},
                                                         {QStringLiteral("PEB"), QStringLiteral("12,5")}},
                                                        omitted("PROFIL")));

    // Losses: keys and the apply flag as older versions keep them, values as text with a comma.
    older.create(QStringLiteral("REDUKCJE"), without({QStringLiteral("WIEK VARCHAR(20)"), QStringLiteral("IDENT INTEGER"),
                                                      QStringLiteral("ODLICZANIE BOOLEAN"), QStringLiteral("@block VARCHAR(20)")},
                                                     omitted("REDUKCJE")));
    // Ident 2 goes in first, so it becomes row 1 of the source and ident 1 becomes row 2. The
    // bad-source cases rely on this order when they expect "w wierszu 1" for a spoiled IDENT = 2
    // and "w wierszu 2" for IDENT = 1.
    for (int ident : {2, 1}) {
        // Energy (3) is "20,5" for the children and " 10 " for the others, and protein (5) is 10
        // or 5. Component 8 is NULL and every other component is "0". The settings test reads the
        // children's row back as 20.5, 10 and 0, and the analysis applies the others' 10 % and 5
        // %.
        Values row = OlderDatabase::components([ident](int n) -> QVariant {
            if (n == 3)
                return ident == 1 ? QStringLiteral("20,5") : QStringLiteral(" 10 ");
            if (n == 5)
                return ident == 1 ? QStringLiteral("10") : QStringLiteral("5");
            return n == 8 ? QVariant() : QVariant(QStringLiteral("0"));
        });
        row.insert(QStringLiteral("WIEK"), ident == 1 ? QStringLiteral("dzieci 1-6") : QStringLiteral("pozostali"));
        row.insert(QStringLiteral("IDENT"), ident);
        row.insert(QStringLiteral("ODLICZANIE"), true);
        older.insert(QStringLiteral("REDUKCJE"), withoutValue(row, omitted("REDUKCJE")));
    }

    // Three kinds with the flag set to true, false and NULL. The import stores them as 1, 0 and 0
    // with the names trimmed, as the settings test's snapshot expects.
    older.create(QStringLiteral("RODZAJ"), without({QStringLiteral("NAZWA VARCHAR(60)"), QStringLiteral("WARTOSC BOOLEAN")}, omitted("RODZAJ")));
    older.insert(QStringLiteral("RODZAJ"), {{QStringLiteral("NAZWA"), QStringLiteral(" Żłobek ")}, {QStringLiteral("WARTOSC"), true}});
    older.insert(QStringLiteral("RODZAJ"), {{QStringLiteral("NAZWA"), QStringLiteral("Szpital")}, {QStringLiteral("WARTOSC"), false}});
    older.insert(QStringLiteral("RODZAJ"), {{QStringLiteral("NAZWA"), QStringLiteral("Szkoła")}, {QStringLiteral("WARTOSC"), QVariant()}});

    // Energy (3), protein (5) and the user-named component 87 are chosen.
    older.create(QStringLiteral("SKLADN"), without({QStringLiteral("WARTOSC VARCHAR(20)"), QStringLiteral("@block BOOLEAN")}, omitted("SKLADN")));
    // One row holds a flag for each component column, true only for 3, 5 and 87, plus the padded
    // WARTOSC text. withoutValue then drops the value of an omitted column, so a missing SK5
    // column also leaves the row without SK5.
    older.insert(QStringLiteral("SKLADN"),
                 withoutValue(merged(OlderDatabase::components([](int n) { return QVariant(n == 3 || n == 5 || n == 87); }),
                                     {{QStringLiteral("WARTOSC"), QStringLiteral("Liczyc  ")}}),
                              omitted("SKLADN")));

    // The table is built through without, so the bad-source case can leave out NAZWA_SKL and
    // expect the import to refuse the source by name.
    older.create(QStringLiteral("SKLADN01"), without({QStringLiteral("NR INTEGER"), QStringLiteral("SKL VARCHAR(20)"),
                                                      QStringLiteral("NAZWA_SKL VARCHAR(60)"), QStringLiteral("JEDNOSTKA VARCHAR(10)")},
                                                     omitted("SKLADN01")));
    // One name row per component number, as many as ComponentModel::kCount, which the settings
    // report expects to be 124. Number 87 gets a padded name of its own, other user-named numbers
    // get a NULL name, and the rest get their caption. SKL is the upper-cased column name followed
    // by three blanks, which the import trims to "SK87".
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        const QString name = n == 87 ? QStringLiteral(" Błonnik rozpuszczalny ")
                                     : ComponentModel::isUserNamed(n) ? QString() : ComponentModel::component(n).caption;
        older.insert(QStringLiteral("SKLADN01"),
                     withoutValue({{QStringLiteral("NR"), n},
                                   {QStringLiteral("SKL"), ComponentModel::columnOf(n).toUpper() + QStringLiteral("   ")},
                                   {QStringLiteral("NAZWA_SKL"), name.isEmpty() ? QVariant() : QVariant(name)},
                                   {QStringLiteral("JEDNOSTKA"), n == 87 ? QStringLiteral("g ") : ComponentModel::component(n).unit}},
                                  omitted("SKLADN01")));
    }
}

// Products of one catalogue: market and edible weights and their groups.
void buildProducts(OlderDatabase &older, bool institute, const QString &omit = QString())
{
    // The institute and own catalogues share one layout under different table names. The institute
    // flag selects which set this call builds, and the tests that need both call it twice on one
    // older database.
    const QString market = institute ? QStringLiteral("WOPRYN01") : QStringLiteral("RYNKW");
    const QString edible = institute ? QStringLiteral("WOPJAD01") : QStringLiteral("JADW");
    const QString groups = institute ? QStringLiteral("KINDS") : QStringLiteral("KINDSW");
    const QString table = omit.section(QLatin1Char('.'), 0, 0);
    const QString column = omit.section(QLatin1Char('.'), 1, 1);
    for (const QString &name : {market, edible}) {
        QStringList columns{QStringLiteral("LP INTEGER"), QStringLiteral("KOD VARCHAR(11)"), QStringLiteral("NAZ_PROD VARCHAR(67)")};
        // Only the institute market table has the English name column. Its rows get "Product N "
        // with a trailing blank, which the import trims to "Product 0" in the institute check.
        if (name == QLatin1String("WOPRYN01"))
            columns << QStringLiteral("NAZ_PRODEN VARCHAR(100)");
        columns << QStringLiteral("@block DOUBLE PRECISION") << QStringLiteral("SK131 BOOLEAN");
        older.create(name, without(columns, table == name ? column : QString()));
        const QStringList names{QStringLiteral(" Mleko 2% "), QStringLiteral("Masło"), QStringLiteral("Chleb żytni")};
        for (int i = 0; i < names.size(); ++i) {
            // Component n of row i holds n × 0.5 + i, and component 8 of the third row is NULL.
            // Worked example: the first row's SK2 is 2 × 0.5 + 0 = 1 and its SK3 is 1.5, as the
            // institute check and the institute case of importReplacesTheCatalogueAsStoredNow
            // expect. The NULL of Chleb żytni must stay empty in JADW.
            Values row = OlderDatabase::components([i](int n) -> QVariant { return n == 8 && i == 2 ? QVariant() : QVariant(n * 0.5 + i); });
            row.insert(QStringLiteral("LP"), i + 1);
            // The code carries a leading blank (" 01"); the institute check expects it back as
            // "01".
            row.insert(QStringLiteral("KOD"), QStringLiteral(" 0%1").arg(i + 1));
            row.insert(QStringLiteral("NAZ_PROD"), names[i]);
            if (name == QLatin1String("WOPRYN01"))
                row.insert(QStringLiteral("NAZ_PRODEN"), QStringLiteral("Product %1 ").arg(i));
            // Only the first product carries the SK131 flag, which the institute check reads back
            // as 1.
            row.insert(QStringLiteral("SK131"), i == 0);
            older.insert(name, withoutValue(row, table == name ? column : QString()));
        }
    }
    // The group keeps ID 7 in the source, but the import gives groups keys of its own, so the
    // KINDS check expects ID_KINDS 1.
    older.create(groups, without({QStringLiteral("ID INTEGER"), QStringLiteral("PREFIX VARCHAR(10)"), QStringLiteral("KIND VARCHAR(40)")},
                                 table == groups ? column : QString()));
    older.insert(groups, {{QStringLiteral("ID"), 7}, {QStringLiteral("PREFIX"), QStringLiteral("01 ")}, {QStringLiteral("KIND"), QStringLiteral(" Mleko i przetwory")}});
}

// Dishes as older versions kept them: no portion weight, no quantity per portion.
void buildDishes(OlderDatabase &older, const QString &omit = QString())
{
    // The dish name is stored padded ("Zupa mleczna  ") while its ingredients name it unpadded.
    // The dish check's join on the name therefore succeeds only if the import trims the dish name.
    const QString table = omit.section(QLatin1Char('.'), 0, 0);
    const QString column = omit.section(QLatin1Char('.'), 1, 1);
    older.create(QStringLiteral("POTRAWY"), without({QStringLiteral("ID_POTRAWY INTEGER"), QStringLiteral("KOD VARCHAR(10)"),
                                                     QStringLiteral("NAZ_PROD VARCHAR(67)")}, table == QLatin1String("POTRAWY") ? column : QString()));
    older.insert(QStringLiteral("POTRAWY"), withoutValue({{QStringLiteral("ID_POTRAWY"), 40}, {QStringLiteral("KOD"), QStringLiteral("Z1 ")},
                                             {QStringLiteral("NAZ_PROD"), QStringLiteral("Zupa mleczna  ")}}, table == QLatin1String("POTRAWY") ? column : QString()));
    older.create(QStringLiteral("POTRAWYS"), without({QStringLiteral("POTRAWA VARCHAR(67)"), QStringLiteral("PRODUKT VARCHAR(67)"),
                                                      QStringLiteral("ILOSC DOUBLE PRECISION"), QStringLiteral("BAZA VARCHAR(2)")},
                                                     table == QLatin1String("POTRAWYS") ? column : QString()));
    // One ingredient is institute (I) and one is own, with a padded base ("W "). The dish check
    // expects the base as "W", a portion weight of 100, and a per-portion quantity ILOSCO equal to
    // ILOSC, 19.5.
    older.insert(QStringLiteral("POTRAWYS"), withoutValue({{QStringLiteral("POTRAWA"), QStringLiteral("Zupa mleczna")}, {QStringLiteral("PRODUKT"), QStringLiteral("Mleko 2%")},
                                              {QStringLiteral("ILOSC"), 80.5}, {QStringLiteral("BAZA"), QStringLiteral("I")}}, table == QLatin1String("POTRAWYS") ? column : QString()));
    older.insert(QStringLiteral("POTRAWYS"), withoutValue({{QStringLiteral("POTRAWA"), QStringLiteral("Zupa mleczna")}, {QStringLiteral("PRODUKT"), QStringLiteral("Masło")},
                                              {QStringLiteral("ILOSC"), 19.5}, {QStringLiteral("BAZA"), QStringLiteral("W ")}}, table == QLatin1String("POTRAWYS") ? column : QString()));
    // The dish groups are built without passing through without, so no bad-source case can take a
    // column away from them.
    older.create(QStringLiteral("KINDSPOT"), {QStringLiteral("PREFIX VARCHAR(10)"), QStringLiteral("KIND VARCHAR(40)")});
    older.insert(QStringLiteral("KINDSPOT"), {{QStringLiteral("PREFIX"), QStringLiteral("Z")}, {QStringLiteral("KIND"), QStringLiteral("Zupy")}});
}

// The products of buildDishes' soup in the program's catalogues, so that its import names none
// of its ingredients as lacking their product.
void holdSoupProducts()
{
    // These are the two names the soup's ingredients use, each in the catalogue its base letter
    // points to: institute for I, own for W. Without them the dish report would add a section
    // naming ingredients that lack their product.
    Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko 2%"), {{3, 50}});
    Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{3, 700}});
    QVERIFY(testDb->commitTransaction());
}

// The eight norm tables of one set, without DZIECI (older versions did not have it) unless asked,
// each with one row of the group ident, named groupName.
void buildNorms(OlderDatabase &older, bool own, const QString &omit = QString(), bool withChildren = true,
                double ident = 31, const QString &groupName = QStringLiteral(" Dzieci "))
{
    const QString table = omit.section(QLatin1Char('.'), 0, 0);
    const QString column = omit.section(QLatin1Char('.'), 1, 1);
    // The first eight norm tables are the institute set and the next eight the own set, as the
    // reports' table names show: NORMSZZ to NORMSCHA, then NORMSZZW to NORMSCHAW.
    for (const QString &name : Schema::normTableNames().mid(own ? 8 : 0, 8)) {
        QStringList columns{QStringLiteral("RODZAJ VARCHAR(100)"), QStringLiteral("WIEK VARCHAR(40)"), QStringLiteral("WAGA VARCHAR(40)"),
                            QStringLiteral("WZROST VARCHAR(40)"), QStringLiteral("AKT VARCHAR(40)"), QStringLiteral("IDENT DOUBLE PRECISION"),
                            QStringLiteral("@block VARCHAR(20)")};
        if (withChildren)
            columns << QStringLiteral("DZIECI INTEGER");
        older.create(name, without(columns, table == name ? column : QString()));
        // Energy is a range with blanks, component 4 is NULL, and every other component holds its
        // own number as text. The institute norm check expects " 1800-2000 " kept with its blanks,
        // component 4 empty and component 5 as "5". So norm values keep their blanks, while the
        // group's name and age are trimmed.
        Values row = OlderDatabase::components([](int n) -> QVariant { return n == 3 ? QVariant(QStringLiteral(" 1800-2000 ")) : n == 4 ? QVariant() : QVariant(QString::number(n)); });
        row.insert(QStringLiteral("RODZAJ"), groupName);
        row.insert(QStringLiteral("WIEK"), QStringLiteral("4-6 lat "));
        // IDENT is stored as a double, as older versions hold it; the institute norm check reads
        // it back as the whole number 31.
        row.insert(QStringLiteral("IDENT"), ident);
        // DZIECI is filled only when the column exists; the institute norm check expects it
        // carried over as 1.
        if (withChildren)
            row.insert(QStringLiteral("DZIECI"), 1);
        older.insert(name, withoutValue(row, table == name ? column : QString()));
    }
}

// Own products and dishes as an older database could hold them: halves, namesakes and
// a namesake out of range, ingredients of no dish and a dish weighing -5 g. The values
// per 100 g: waste (SK1) and energy (SK3).
//   RYNKW  1 Mleko 60   2 Duplikat 100   3 Duplikat 300   4 DupZakres -1   5 DupZakres 50
//          6 PółRyn 70
//   JADW   1 Mleko 50   2 Duplikat 90    3 Duplikat 290   4 DupZakres 40   5 DupZakres 45
//          6 PółJad 30 (waste 3)
//   POTRAWY  Kompot 200 g, Kompot 300 g, Ujemna -5 g, Zupa 250 g
//   POTRAWYS Kompot: Jabłko 50 (I), Widmo: Mleko 100, Ujemna: Mleko 100, Zupa: Mleko 80
void buildNamesakes(OlderDatabase &older)
{
    // One row of the table described above: the running number, the name, and the energy and waste
    // per 100 g.
    struct Row {
        int lp;
        const char *name;
        double kcal;
        double waste;
    };
    // PółRyn has running number 7 although it is the sixth row, and the report names it "wiersz
    // 6". So reports number rows by their position in the source table, not by LP. The second
    // DupZakres is imported and not named as a repeat because the first one is refused for its
    // energy of -1, which is why the catalogue later loads DupZakres 50/45.
    const QList<std::pair<QString, QList<Row>>> products{
        {QStringLiteral("RYNKW"),
         {{1, "Mleko", 60, 0}, {2, "Duplikat", 100, 0}, {3, "Duplikat", 300, 0}, {4, "DupZakres", -1, 0},
          {5, "DupZakres", 50, 0}, {7, "PółRyn", 70, 0}}},
        {QStringLiteral("JADW"),
         {{1, "Mleko", 50, 0}, {2, "Duplikat", 90, 0}, {3, "Duplikat", 290, 0}, {4, "DupZakres", 40, 0},
          {5, "DupZakres", 45, 0}, {6, "PółJad", 30, 3}}},
    };
    for (const auto &[table, rows] : products) {
        older.create(table, {QStringLiteral("LP INTEGER"), QStringLiteral("KOD VARCHAR(11)"), QStringLiteral("NAZ_PROD VARCHAR(67)"),
                             QStringLiteral("@block DOUBLE PRECISION"), QStringLiteral("SK131 BOOLEAN")});
        for (const Row &row : rows) {
            Values values = OlderDatabase::components([&row](int n) -> QVariant {
                // Only waste (SK1) and energy (SK3) take the row's values; every other component
                // is 0.
                return n == 1 ? row.waste : n == 3 ? row.kcal : 0.0;
            });
            values.insert(QStringLiteral("LP"), row.lp);
            values.insert(QStringLiteral("KOD"), QStringLiteral("0%1").arg(row.lp));
            values.insert(QStringLiteral("NAZ_PROD"), QString::fromUtf8(row.name));
            values.insert(QStringLiteral("SK131"), false);
            older.insert(table, values);
        }
    }
    older.create(QStringLiteral("KINDSW"), {QStringLiteral("PREFIX VARCHAR(10)"), QStringLiteral("KIND VARCHAR(40)")});
    older.insert(QStringLiteral("KINDSW"), {{QStringLiteral("PREFIX"), QStringLiteral("0")}, {QStringLiteral("KIND"), QStringLiteral("Własne")}});

    // Every dish has the code "P", so only the name tells dishes apart, and the second Kompot
    // counts as a repeated name.
    older.create(QStringLiteral("POTRAWY"), {QStringLiteral("KOD VARCHAR(10)"), QStringLiteral("NAZ_PROD VARCHAR(67)"),
                                             QStringLiteral("WAGAO DOUBLE PRECISION")});
    const QList<std::pair<QString, double>> dishes{
        {QStringLiteral("Kompot"), 200}, {QStringLiteral("Kompot"), 300}, {QStringLiteral("Ujemna"), -5}, {QStringLiteral("Zupa"), 250}};
    for (const auto &[name, weight] : dishes)
        older.insert(QStringLiteral("POTRAWY"), {{QStringLiteral("KOD"), QStringLiteral("P")}, {QStringLiteral("NAZ_PROD"), name},
                                                 {QStringLiteral("WAGAO"), weight}});
    older.create(QStringLiteral("POTRAWYS"), {QStringLiteral("POTRAWA VARCHAR(67)"), QStringLiteral("PRODUKT VARCHAR(67)"),
                                              QStringLiteral("ILOSC DOUBLE PRECISION"), QStringLiteral("BAZA VARCHAR(2)")});
    // Widmo names no dish in POTRAWY, and Ujemna's ingredient goes with its refused dish. Jabłko
    // is an institute product, a catalogue this test leaves empty, so its ingredient is imported
    // but named as lacking its product.
    const QList<std::tuple<QString, QString, double, QString>> ingredients{
        {QStringLiteral("Kompot"), QStringLiteral("Jabłko"), 50, QStringLiteral("I")},
        {QStringLiteral("Widmo"), QStringLiteral("Mleko"), 100, QStringLiteral("W")},
        {QStringLiteral("Ujemna"), QStringLiteral("Mleko"), 100, QStringLiteral("W")},
        {QStringLiteral("Zupa"), QStringLiteral("Mleko"), 80, QStringLiteral("W")}};
    for (const auto &[dish, product, grams, base] : ingredients)
        older.insert(QStringLiteral("POTRAWYS"), {{QStringLiteral("POTRAWA"), dish}, {QStringLiteral("PRODUKT"), product},
                                                  {QStringLiteral("ILOSC"), grams}, {QStringLiteral("BAZA"), base}});
    older.create(QStringLiteral("KINDSPOT"), {QStringLiteral("PREFIX VARCHAR(10)"), QStringLiteral("KIND VARCHAR(40)")});
    older.insert(QStringLiteral("KINDSPOT"), {{QStringLiteral("PREFIX"), QStringLiteral("P")}, {QStringLiteral("KIND"), QStringLiteral("Potrawy")}});
}

// Rows an older database could hold that the analyses cannot read as they are. Own norms
// (healthy people; energy SK3 at levels Z, B, A), the older columns wide enough for a long value:
//   NORMSZZW  5 Grupa A 1000   5 Grupa B 2000   - Bez numeru 1100   - Bliźniak 700   - Bliźniak 900
//   NORMSZBW  5 Grupa A 1010 (SK5 "00000000000000000001500")   5 Grupa B 2010   - Bez numeru 1110
//             - Bliźniak 710
//   NORMSZAW  5 Grupa B 2020   5 Grupa A 1020   - Bez numeru 1120   - Bliźniak 720
//   NORMSZRIW 5 Grupa B 2030
// Institute products: WOPRYN01 [5 Jabłko], WOPJAD01 [5 ""], [5 Jabłko]. Own products (waste SK1):
//   RYNKW Mleko 0, Ziemniaki 150;  JADW Mleko 0, Ziemniaki 20.
// Dishes: Zupa, Kompot, Bez bazy, Zła baza, Obiad; their ingredients (base as stored):
//   Zupa: Mleko w;  Kompot: Jabłko i;  Bez bazy: Mleko NULL;  Zła baza: Mleko X;
//   Obiad: Gruszka W (in no catalogue), Ziemniaki W (left out above), Mleko I (an own product).
void buildOddRows(OlderDatabase &older)
{
    // The own norm columns are 30 characters wide here, so the 23-character value below fits in
    // the source, although the program's column holds at most 20, as the report says.
    for (const QString &table : Schema::normTableNames().mid(8, 8))
        older.create(table, {QStringLiteral("RODZAJ VARCHAR(100)"), QStringLiteral("WIEK VARCHAR(40)"),
                             QStringLiteral("WAGA VARCHAR(40)"), QStringLiteral("WZROST VARCHAR(40)"),
                             QStringLiteral("AKT VARCHAR(40)"), QStringLiteral("IDENT DOUBLE PRECISION"),
                             QStringLiteral("@block VARCHAR(30)")});
    // Grupa A takes 5 in NORMSZZW first, so every other group numbered 5 is refused, even Grupa B
    // in the first row of NORMSZAW. The two Bliźniak rows without IDENT agree in every named
    // column and are refused, and the single Bliźniak rows of the next levels are refused with
    // them. Bez numeru gets 6, the number after the 5 that was kept.
    const QList<std::tuple<QString, QVariant, QString, QString>> norms{
        {QStringLiteral("NORMSZZW"), 5, QStringLiteral("Grupa A"), QStringLiteral("1000")},
        {QStringLiteral("NORMSZZW"), 5, QStringLiteral("Grupa B"), QStringLiteral("2000")},
        {QStringLiteral("NORMSZZW"), QVariant(), QStringLiteral("Bez numeru"), QStringLiteral("1100")},
        {QStringLiteral("NORMSZZW"), QVariant(), QStringLiteral("Bliźniak"), QStringLiteral("700")},
        {QStringLiteral("NORMSZZW"), QVariant(), QStringLiteral("Bliźniak"), QStringLiteral("900")},
        {QStringLiteral("NORMSZBW"), 5, QStringLiteral("Grupa A"), QStringLiteral("1010")},
        {QStringLiteral("NORMSZBW"), 5, QStringLiteral("Grupa B"), QStringLiteral("2010")},
        {QStringLiteral("NORMSZBW"), QVariant(), QStringLiteral("Bez numeru"), QStringLiteral("1110")},
        {QStringLiteral("NORMSZBW"), QVariant(), QStringLiteral("Bliźniak"), QStringLiteral("710")},
        {QStringLiteral("NORMSZAW"), 5, QStringLiteral("Grupa B"), QStringLiteral("2020")},
        {QStringLiteral("NORMSZAW"), 5, QStringLiteral("Grupa A"), QStringLiteral("1020")},
        {QStringLiteral("NORMSZAW"), QVariant(), QStringLiteral("Bez numeru"), QStringLiteral("1120")},
        {QStringLiteral("NORMSZAW"), QVariant(), QStringLiteral("Bliźniak"), QStringLiteral("720")},
        {QStringLiteral("NORMSZRIW"), 5, QStringLiteral("Grupa B"), QStringLiteral("2030")},
    };
    for (const auto &[table, ident, name, kcal] : norms) {
        Values row{{QStringLiteral("RODZAJ"), name}, {QStringLiteral("WIEK"), QStringLiteral("dorośli")},
                   {QStringLiteral("IDENT"), ident}, {QStringLiteral("SK3"), kcal}};
        // Only Grupa A of NORMSZBW gets the long protein (5) value. The import empties that value
        // and keeps the group, as the second part of the report says.
        if (table == QLatin1String("NORMSZBW") && name == QLatin1String("Grupa A"))
            row.insert(QStringLiteral("SK5"), QStringLiteral("00000000000000000001500"));
        older.insert(table, row);
    }

    struct ProductRow {
        const char *table;
        const char *name;
        double waste;
    };
    // All four product tables share the layout; only the institute market table gets the English
    // name column.
    for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"}) {
        QStringList columns{QStringLiteral("LP INTEGER"), QStringLiteral("KOD VARCHAR(11)"), QStringLiteral("NAZ_PROD VARCHAR(67)")};
        if (qstrcmp(table, "WOPRYN01") == 0)
            columns << QStringLiteral("NAZ_PRODEN VARCHAR(100)");
        older.create(QLatin1String(table), columns << QStringLiteral("@block DOUBLE PRECISION") << QStringLiteral("SK131 BOOLEAN"));
    }
    // The institute edible table holds an unnamed row and a Jabłko row, both with running number
    // 5. The import pairs the market Jabłko with the named row and refuses only the unnamed one,
    // so the catalogue gets one institute product.
    const QList<ProductRow> products{{"WOPRYN01", "Jabłko", 10}, {"WOPJAD01", "", 0},      {"WOPJAD01", "Jabłko", 0},
                                     {"RYNKW", "Mleko", 0},      {"RYNKW", "Ziemniaki", 150}, {"JADW", "Mleko", 0},
                                     {"JADW", "Ziemniaki", 20}};
    for (const ProductRow &product : products) {
        const bool own = qstrcmp(product.table, "RYNKW") == 0 || qstrcmp(product.table, "JADW") == 0;
        // Waste goes to SK1 and 50 kcal per 100 g to SK3. Ziemniaki's market waste of 150 is over
        // 100, so it is refused and its JADW row goes with it.
        Values row = OlderDatabase::components([&product](int n) { return QVariant(n == 1 ? product.waste : n == 3 ? 50.0 : 0.0); });
        // Ziemniaki is number 6 in both own tables and every other product is number 5, so the own
        // Mleko rows share a number and so do the Ziemniaki rows.
        row.insert(QStringLiteral("LP"), own && qstrcmp(product.name, "Ziemniaki") == 0 ? 6 : 5);
        row.insert(QStringLiteral("KOD"), QStringLiteral("01"));
        row.insert(QStringLiteral("NAZ_PROD"), QString::fromUtf8(product.name));
        row.insert(QStringLiteral("SK131"), false);
        older.insert(QLatin1String(product.table), row);
    }
    // The group tables stay empty, which the reports show as KINDS, KINDSW and KINDSPOT with 0
    // rows.
    for (const char *groups : {"KINDS", "KINDSW", "KINDSPOT"})
        older.create(QLatin1String(groups), {QStringLiteral("PREFIX VARCHAR(10)"), QStringLiteral("KIND VARCHAR(40)")});

    older.create(QStringLiteral("POTRAWY"), {QStringLiteral("KOD VARCHAR(10)"), QStringLiteral("NAZ_PROD VARCHAR(67)"),
                                             QStringLiteral("WAGAO DOUBLE PRECISION")});
    // Every dish weighs 100 g, so each imported per-portion quantity equals its grams, as the
    // final snapshot of POTRAWYS shows.
    for (const char *dish : {"Zupa", "Kompot", "Bez bazy", "Zła baza", "Obiad"})
        older.insert(QStringLiteral("POTRAWY"), {{QStringLiteral("KOD"), QStringLiteral("P")},
                                                 {QStringLiteral("NAZ_PROD"), QString::fromUtf8(dish)},
                                                 {QStringLiteral("WAGAO"), 100.0}});
    older.create(QStringLiteral("POTRAWYS"), {QStringLiteral("POTRAWA VARCHAR(67)"), QStringLiteral("PRODUKT VARCHAR(67)"),
                                              QStringLiteral("ILOSC DOUBLE PRECISION"), QStringLiteral("BAZA VARCHAR(2)")});
    // Bases in small letters are stored as capitals, and a NULL or X base refuses the ingredient
    // together with its dish. Obiad's three ingredients are imported although no catalogue holds
    // their product under that base: Gruszka is in none, Ziemniaki is refused above, and Mleko
    // exists only among the own products.
    const QList<std::tuple<QString, QString, double, QVariant>> ingredients{
        {QStringLiteral("Zupa"), QStringLiteral("Mleko"), 80, QStringLiteral("w")},
        {QStringLiteral("Kompot"), QStringLiteral("Jabłko"), 50, QStringLiteral("i")},
        {QStringLiteral("Bez bazy"), QStringLiteral("Mleko"), 100, QVariant()},
        {QStringLiteral("Zła baza"), QStringLiteral("Mleko"), 100, QStringLiteral("X")},
        {QStringLiteral("Obiad"), QStringLiteral("Gruszka"), 30, QStringLiteral("W")},
        {QStringLiteral("Obiad"), QStringLiteral("Ziemniaki"), 60, QStringLiteral("W")},
        {QStringLiteral("Obiad"), QStringLiteral("Mleko"), 10, QStringLiteral("I")}};
    for (const auto &[dish, product, grams, base] : ingredients)
        older.insert(QStringLiteral("POTRAWYS"), {{QStringLiteral("POTRAWA"), dish}, {QStringLiteral("PRODUKT"), product},
                                                  {QStringLiteral("ILOSC"), grams}, {QStringLiteral("BAZA"), base}});
}

// Every row of the tables, as text, in a fixed order: what the import may change. Keys that
// the database gives new group and dish rows are left out.
QStringList snapshot(const QStringList &tables)
{
    // Tables are read in the order given and the rows of each are sorted as text, so two snapshots
    // compare equal whatever order the database returns rows in. Columns whose names begin with
    // ID_ are left out, except in POSILKI, where the tests check the meal numbers.
    QStringList rows;
    for (const QString &table : tables) {
        SqlQuery query = testDb->query();
        query.exec(QStringLiteral("SELECT * FROM ") + table);
        QStringList tableRows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                if (!query.record().fieldName(i).startsWith(QLatin1String("ID_")) || table == QLatin1String("POSILKI"))
                    values << query.value(i).toString();
            tableRows << table + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
        tableRows.sort();
        rows << tableRows;
    }
    return rows;
}

// The first row of a statement, its values joined by "|" (NULL as nothing).
QString rowText(const QString &sql)
{
    SqlQuery query = testDb->query();
    query.exec(sql);
    // Only the first row counts, and a statement with no row gives "<no row>", so a missing row
    // cannot pass for a row of empty values.
    if (!query.next())
        return QStringLiteral("<no row>");
    QStringList values;
    for (int i = 0; i < query.record().count(); ++i)
        values << query.value(i).toString();
    return values.join(QLatin1Char('|'));
}

// Per product table, how many component values of its rows hold no value (a snapshot shows
// them as 0); 0 for the group tables.
QList<int> emptyValues(const QStringList &tables)
{
    // One IIF term per component column adds 1 for each NULL, so the SUM over a table counts the
    // empty values of all its rows. Worked example: the one market row of
    // productsOfTheProgramsOwnDatabaseComeAsTheyWere gives only SK3, so its count is kCount - 1.
    QStringList empty;
    for (const QString &column : ComponentModel::columns())
        empty << QStringLiteral("IIF(%1 IS NULL, 1, 0)").arg(column);
    QList<int> counts;
    for (const QString &table : tables) {
        // Group tables have no component columns, so they get 0 without a query.
        if (table.startsWith(QLatin1String("KINDS"))) {
            counts << 0;
            continue;
        }
        SqlQuery query = testDb->query();
        query.exec(QStringLiteral("SELECT SUM(%1) FROM %2").arg(empty.join(QStringLiteral(" + ")), table));
        counts << query.scalar().toInt();
    }
    return counts;
}

// An own product as an older database keeps it, in both tables of the catalogue, and its
// group: running number, code, name and the energy per 100 g.
struct OwnProductRow {
    int number;
    QString code;
    QString name;
    double energy;
};

// The same rows go into the market and the edible table, with only LP, KOD, NAZ_PROD and SK3. The
// other components and SK131 stay NULL. The single group has the prefix "1.".
void buildOwnProducts(OlderDatabase &older, const QList<OwnProductRow> &products)
{
    for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
        older.create(table, {QStringLiteral("LP INTEGER"), QStringLiteral("KOD VARCHAR(11)"), QStringLiteral("NAZ_PROD VARCHAR(67)"),
                             QStringLiteral("@block DOUBLE PRECISION"), QStringLiteral("SK131 BOOLEAN")});
        for (const OwnProductRow &product : products)
            older.insert(table, {{QStringLiteral("LP"), product.number}, {QStringLiteral("KOD"), product.code},
                                 {QStringLiteral("NAZ_PROD"), product.name}, {QStringLiteral("SK3"), product.energy}});
    }
    older.create(QStringLiteral("KINDSW"), {QStringLiteral("ID INTEGER"), QStringLiteral("PREFIX VARCHAR(10)"), QStringLiteral("KIND VARCHAR(40)")});
    older.insert(QStringLiteral("KINDSW"), {{QStringLiteral("ID"), 1}, {QStringLiteral("PREFIX"), QStringLiteral("1.")}, {QStringLiteral("KIND"), QStringLiteral("Nabiał")}});
}

// An own product stored as the product dialog stores it, in both tables, through db's shared
// transaction; the energy per 100 g, or none given.
void insertOwnProduct(Database &db, int number, const QString &code, const QString &name,
                      std::optional<double> energy = std::nullopt)
{
    // Nothing is committed here: the rows wait in db's transaction until the caller commits.
    // importMeetingAColleaguesSaveInProgress relies on this to keep A's rows uncommitted while it
    // holds the lock. A missing energy is bound as a NULL of type double, so SK3 stays empty and
    // namedRows shows "3|Kefir 2%|" with nothing after the name.
    for (const char *table : {"RYNKW", "JADW"})
        db.query()
            .prepare(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3) VALUES (:LP, :KOD, :NAZ, :SK3)")
                         .arg(QLatin1String(table)))
            .bind(QStringLiteral("LP"), number)
            .bind(QStringLiteral("KOD"), code)
            .bind(QStringLiteral("NAZ"), name)
            .bind(QStringLiteral("SK3"), energy ? QVariant(*energy) : QVariant(QMetaType(QMetaType::Double)))
            .exec();
}

// The rows of the catalogue tables by what names them, "TABLE|key|…" sorted, so that a name or
// a number stored twice shows twice: a product's running number, name and energy, a dish's
// name, a norm group's IDENT and name.
QStringList namedRows(const QStringList &tables)
{
    // Each table's identifying columns are read, with values trimmed and NULLs shown as empty;
    // tables of any other kind are skipped. The whole list is sorted across tables, so the rows of
    // one table lie together and a duplicate shows as two equal lines.
    QStringList rows;
    for (const QString &table : tables) {
        QString columns;
        if (QStringList{"RYNKW", "JADW", "WOPRYN01", "WOPJAD01"}.contains(table))
            columns = QStringLiteral("LP, NAZ_PROD, SK3");
        else if (table == QLatin1String("POTRAWY"))
            columns = QStringLiteral("NAZ_PROD");
        else if (Schema::normTableNames().contains(table))
            columns = QStringLiteral("IDENT, RODZAJ");
        else
            continue;
        SqlQuery query = testDb->query();
        query.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns, table));
        while (query.next()) {
            QStringList values{table};
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.value(i).isNull() ? QString() : query.value(i).toString().trimmed());
            rows << values.join(QLatin1Char('|'));
        }
    }
    rows.sort();
    return rows;
}

// A recipe card of one portion, saved through db as the card window saves it: the products
// by name, grams and the code of their catalogue.
void saveCard(Database &db, const QString &number, const QList<RecipeProductRow> &products)
{
    // A failed QCOMPARE here returns from saveCard only, not from the test slot. The caller
    // therefore has to check QTest::currentTestFailed after its saves.
    RecipeCard card;
    card.number = number;
    card.title = QStringLiteral("Karta ") + number;
    card.date = QDate(2026, 12, 1);
    card.products = products;
    QCOMPARE(RecipeStorage(db).save(card), DocumentReplace::Outcome::Saved);
}

// The energy of a portion of the stored card, as the card window shows it.
QString cardEnergy(const QString &number)
{
    // A card that cannot be loaded gives "<no card>". Otherwise the first computed value is
    // formatted as the card window formats it, such as "3,30" or "176,75" in the checks.
    const std::optional<RecipeCard> card = RecipeStorage(*testDb).load(number);
    if (!card)
        return QStringLiteral("<no card>");
    return RecipeNutrition::format(RecipeNutrition::compute(*testDb, card->products, true, RecipeConsumer::Others).values[0]);
}

// What a database file that the chosen file's engine cannot open is.
enum class Unopened { NewerStructure, OlderStructure, HeldByAnotherProgram };

// Set in the environment of the test's own copy that holds a database open, as another
// program on this computer would.
constexpr char kHeldDatabase[] = "ZODA_TEST_HOLD_DATABASE";

// The test's own copy started with kHeldDatabase: it opens the database through the embedded
// engine, says so on its output and keeps it open until its input closes.
int holdDatabaseAsChild(int argc, char **argv)
{
    // main checks the environment variable before anything else, so this copy never builds the
    // tests' screen or application. If the open fails, the error goes to stderr, which the parent
    // forwards, and the copy exits with 1; the parent then never reads the "otwarta" line.
    QCoreApplication application(argc, argv);
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("holder"));
    holder.setDatabaseName(qEnvironmentVariable(kHeldDatabase));
    if (!EmbeddedEngine::openAsOwner(holder)) {
        fprintf(stderr, "%s\n", qPrintable(holder.lastError().text()));
        return 1;
    }
    // The flush sends the line to the parent at once rather than when the buffer fills; the parent
    // waits for this line before it offers the file.
    fputs("otwarta\n", stdout);
    fflush(stdout);
    char line[16];
    // The loop only waits for the end of input. The parent's scope guard closes its write channel,
    // fgets then returns null, and the database is closed before exit.
    while (fgets(line, sizeof line, stdin)) {
    }
    holder.close();
    return 0;
}

// The ODS word of a database file's header page (its major version with the flag of Firebird's
// own structures) is set to another major version, as a server of that version writes it; the
// engine reads that word before anything else of the file. False unless the file held
// Firebird 3's own structure (ODS 12), which the fake stands in for.
bool setOnDiskStructure(const QString &path, quint16 major)
{
    constexpr qint64 kOdsWord = 0x12; // after the page header (16 bytes) and the page size
    constexpr quint16 kFirebirdFlag = 0x8000;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(kOdsWord))
        return false;
    // The word is read and checked before anything is written, so a file with any other structure
    // is left as it was and the caller's QVERIFY fails.
    const QByteArray word = file.read(2);
    if (word.size() != 2 || qFromLittleEndian<quint16>(word.constData()) != (kFirebirdFlag | 12))
        return false;
    char written[2];
    // Worked example: for major 13 the word is 0x8000 | 13 = 0x800D, stored little-endian as the
    // bytes 0x0D and 0x80.
    qToLittleEndian<quint16>(kFirebirdFlag | major, written);
    return file.seek(kOdsWord) && file.write(written, 2) == 2;
}

QString iniPath()
{
    // The alias file belongs to the program's executable. cleanup removes it after each test, so
    // aliases mapped by one test never reach the next.
    return Database::iniFilePath(QCoreApplication::applicationFilePath());
}

void mapAlias(const QString &alias, const QString &database)
{
    // The alias becomes a key of the ALIASY group. Its value is a file path, or a name routed
    // through FreezingForwarder. QSettings writes the file when ini is destroyed at the end of
    // this function, so the dialog opened afterwards sees the new alias.
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("ALIASY/") + alias, database);
}

QPushButton *buttonOf(ImportTables::Command command)
{
    switch (command) {
    case ImportTables::Command::NormsInstitute:
        return child<QPushButton>(importDialog, "ButNormyIZZ");
    case ImportTables::Command::NormsOwn:
        return child<QPushButton>(importDialog, "ButNormyW");
    case ImportTables::Command::ProductsOwn:
        return child<QPushButton>(importDialog, "ButProdW");
    case ImportTables::Command::DishesOwn:
        return child<QPushButton>(importDialog, "ButPotrawyW");
    case ImportTables::Command::ProductsInstitute:
        return child<QPushButton>(importDialog, "ButProdIZZ");
    case ImportTables::Command::Settings:
        return child<QPushButton>(importDialog, "ButPozostale");
    }
    // Reached only by a value outside the six commands; clicking the null button would fail the
    // test.
    return nullptr;
}

// The user opens "Import danych", ticks version 5 unless a version is ticked, confirms
// and runs the command.
void runImport(MessageRecorder &messages, ImportTables::Command command)
{
    // The menu action opens the import dialog, and the QVERIFY below stops the run if the dialog
    // does not show.
    child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
    QVERIFY(importDialog->isVisible());
    // A version box is clicked only while the dialog has no chosen alias, so a second runImport in
    // one test leaves the box ticked by the first alone.
    if (importDialog->chosenAlias().isEmpty())
        click(child<QCheckBox>(importDialog, "ChW5"));
    // answerNext queues Yes for the next question, which is the confirmation asked before anything
    // is written. After the click, lastText holds the report or the error that follows it.
    messages.answerNext(QMessageBox::Yes);
    click(buttonOf(command));
}

QString gbak()
{
    // This is empty when gbak is not on the search path; the tests that need the real tool skip in
    // that case.
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

// Answers the file chooser with answer, recording each request.
void answerChooser(QList<FileChooser::Request> &requests, const QString &answer)
{
    // The handler keeps a reference to requests, so the list must outlive every command that asks
    // for a file. cleanup clears the handler after each test, before the list goes out of scope.
    FileChooser::setHandler([&requests, answer](const FileChooser::Request &request) {
        requests << request;
        return answer;
    });
}

// The user who clicks "Przerwij" as soon as the offer to break off a wait for the server shows.
class BreakingUser {
public:
    BreakingUser()
    {
        // Every 20 ms the timer scans all top-level windows for the visible offer and clicks its
        // button once, and m_clicked keeps later ticks from clicking again. The timer fires only
        // while the event loop runs, which it does during the import's wait, since the test sees
        // the click.
        QObject::connect(&m_looking, &QTimer::timeout, [this] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QStringLiteral("BreakWaitF") && window->isVisible() && !m_clicked) {
                    m_clicked = true;
                    click(window, QStringLiteral("BreakBut"));
                }
        });
        m_looking.start(20);
    }
    bool clicked() const { return m_clicked; }

private:
    QTimer m_looking;
    bool m_clicked = false;
};

bool breakWaitShown()
{
    // Used after an import to check that the offer to break off the wait did not stay on screen.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("BreakWaitF") && window->isVisible())
            return true;
    return false;
}

// What befalls the connection of the import's read once part of a table has come.
enum class ReadTrouble { Freeze, Break };

} // namespace

Q_DECLARE_METATYPE(ReadTrouble)
Q_DECLARE_METATYPE(Unopened)

class TestImport : public QObject {
    Q_OBJECT

    // A server of the test's own for the imports from a server; started by the first such test.
    std::unique_ptr<PrivateFirebirdServer> m_server;

private slots:
    // Stops the private server once, after the last test, so the server tests share one start.
    void cleanupTestCase() { m_server.reset(); }

    void cleanup()
    {
        QFile::remove(iniPath());
        FileChooser::setHandler({});
        GbakRunner::setProgram(QString());
    }

    void conversions_data()
    {
        QTest::addColumn<QVariant>("source");
        QTest::addColumn<ColumnConversion>("kind");
        QTest::addColumn<QVariant>("expected"); // invalid: refused
        using K = ColumnConversion;
        QTest::newRow("padded text trimmed") << QVariant(QStringLiteral("\t Zupa żurek \r\n")) << K::TrimmedText << QVariant(QStringLiteral("Zupa żurek"));
        QTest::newRow("null text empty") << QVariant() << K::TrimmedText << QVariant(QString());
        QTest::newRow("plain text keeps blanks") << QVariant(QStringLiteral(" 10-20 ")) << K::PlainText << QVariant(QStringLiteral(" 10-20 "));
        QTest::newRow("number as text with comma") << QVariant(12.5) << K::PlainText << QVariant(QStringLiteral("12,5"));
        QTest::newRow("null number 0") << QVariant() << K::FloatValue << QVariant(0.0);
        QTest::newRow("text with comma a number") << QVariant(QStringLiteral(" 20,5 ")) << K::FloatValue << QVariant(20.5);
        QTest::newRow("empty text 0") << QVariant(QStringLiteral("  ")) << K::FloatValue << QVariant(0.0);
        QTest::newRow("text not a number refused") << QVariant(QStringLiteral("dużo")) << K::FloatValue << QVariant();
        // noValue is a valid but null double, meaning an empty value. It has to be told apart from
        // 0.0 and from a refusal, which is an invalid QVariant.
        const QVariant noValue(QMetaType::fromType<double>());
        QTest::newRow("product value: null stays empty") << QVariant() << K::FloatOrEmpty << noValue;
        QTest::newRow("product value: blanks stay empty") << QVariant(QStringLiteral("  ")) << K::FloatOrEmpty << noValue;
        QTest::newRow("product value: 0 stays 0") << QVariant(0.0) << K::FloatOrEmpty << QVariant(0.0);
        QTest::newRow("product value: text with comma") << QVariant(QStringLiteral(" 20,5 ")) << K::FloatOrEmpty << QVariant(20.5);
        QTest::newRow("product value: text not a number refused") << QVariant(QStringLiteral("dużo")) << K::FloatOrEmpty << QVariant();
        // Worked example: a code whose group part has one digit gets a leading blank, so "1.05 "
        // becomes " 1.05". The two-digit " 12.3 " is only trimmed, to "12.3".
        QTest::newRow("code of a one-digit group keeps its blank") << QVariant(QStringLiteral(" 1.05")) << K::ProductCode << QVariant(QStringLiteral(" 1.05"));
        QTest::newRow("code without that blank gets it") << QVariant(QStringLiteral("1.05 ")) << K::ProductCode << QVariant(QStringLiteral(" 1.05"));
        QTest::newRow("longer code trimmed") << QVariant(QStringLiteral(" 12.3 ")) << K::ProductCode << QVariant(QStringLiteral("12.3"));
        // A double counts as a whole number only without a fraction: 31.0 gives the int 31, and
        // 3.5 is refused.
        QTest::newRow("whole number from double") << QVariant(31.0) << K::IntegerValue << QVariant(31);
        QTest::newRow("fraction refused as whole number") << QVariant(3.5) << K::IntegerValue << QVariant();
        // Only true, the number 1 and the text "True" give 1. NULL and any other text, "tak"
        // included, give 0 rather than being refused.
        QTest::newRow("flag: logical true") << QVariant(true) << K::TrueFlag << QVariant(1);
        QTest::newRow("flag: logical false") << QVariant(false) << K::TrueFlag << QVariant(0);
        QTest::newRow("flag: number 1") << QVariant(1) << K::TrueFlag << QVariant(1);
        QTest::newRow("flag: number 0") << QVariant(0) << K::TrueFlag << QVariant(0);
        QTest::newRow("flag: text True") << QVariant(QStringLiteral("True")) << K::TrueFlag << QVariant(1);
        QTest::newRow("flag: text False") << QVariant(QStringLiteral("False")) << K::TrueFlag << QVariant(0);
        QTest::newRow("flag: null") << QVariant() << K::TrueFlag << QVariant(0);
        QTest::newRow("flag: other text") << QVariant(QStringLiteral("tak")) << K::TrueFlag << QVariant(0);
    }
    void conversions()
    {
        QFETCH(QVariant, source);
        QFETCH(ColumnConversion, kind);
        QFETCH(QVariant, expected);
        // convert returns an optional; an empty optional means the value was refused.
        const auto converted = ImportTables::convert(source, kind);
        if (!expected.isValid()) {
            QVERIFY(!converted.has_value());
            return;
        }
        QVERIFY(converted.has_value());
        // Type and nullness are compared apart from the value. So an empty double cannot pass for
        // 0.0 or for an empty string, and the number 12.5 cannot pass for the text "12,5".
        QCOMPARE(converted->metaType(), expected.metaType());
        QCOMPARE(converted->isNull(), expected.isNull());
        QCOMPARE(*converted, expected);
    }

    // "Pozostałe": meal names, prophylactic norm, losses with their keys, list, component
    // choice and names; the analysis and the component viewer then go by them.
    void settingsReplaceTheSetUpAndTheAnalysisUsesThem()
    {
        // The temporary folder serves as the running program's lock folder and is removed with the
        // test.
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        // The hand-worked catalogues and menu give the analysis below something to count. They are
        // committed before the import reads them.
        Fixture::insertHandWorkedCatalogues();
        Fixture::insertHandWorkedMenu();
        QVERIFY(testDb->commitTransaction());
        OlderDatabase older;
        buildSettings(older);
        mapAlias(QStringLiteral("Zoda5"), older.path());

        runImport(program.messages(), ImportTables::Command::Settings);
        // Counts per table: six meals, one profile, two losses, three kinds, one row of flags, and
        // one name row per component.
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\nPOSILKI: 6\nPROFIL: 1\nREDUKCJE: 2\nRODZAJ: 3\n"
                                "SKLADN: 1\nSKLADN01: 124"));
        testDb->close(); // what was committed

        // The meals come numbered from 0 in the order of the source, with the blanks and the tab
        // gone.
        QCOMPARE(snapshot({QStringLiteral("POSILKI")}),
                 (QStringList{"POSILKI|0|Śniadanie I", "POSILKI|1|Drugie śniadanie", "POSILKI|2|Obiad",
                              "POSILKI|3|Podwieczorek", "POSILKI|4|Kolacja", "POSILKI|5|Posiłek nocny"}));
        QCOMPARE(rowText(QStringLiteral("SELECT RODZAJ, ENERGIA, BIALKO, PEB, WAGA, IDENT FROM PROFIL")),
                 QStringLiteral("Posiłek profilaktyczny|1200|30-40|12,5||1"));
        QCOMPARE(snapshot({QStringLiteral("RODZAJ")}), (QStringList{"RODZAJ|Szkoła|0", "RODZAJ|Szpital|0", "RODZAJ|Żłobek|1"}));
        // The children's losses: "20,5" is read as 20.5, the NULL of component 8 as 0, and the
        // logical flag as 1.
        QCOMPARE(rowText(QStringLiteral("SELECT WIEK, ODLICZANIE, SK3, SK5, SK8 FROM REDUKCJE WHERE IDENT = 1")),
                 QStringLiteral("dzieci 1-6|1|20.5|10|0"));
        // Component 87 keeps its trimmed name and its trimmed unit, and SKL loses its trailing
        // blanks.
        QCOMPARE(rowText(QStringLiteral("SELECT NAZWA_SKL, JEDNOSTKA, SKL FROM SKLADN01 WHERE NR = 87")),
                 QStringLiteral("Błonnik rozpuszczalny|g|SK87"));

        // The analysis shows the imported choice and name and applies the imported losses
        // of the adults: 10 % of energy, 5 % of protein.
        SimpleAnalysisEngine engine;
        const SimpleAnalysisResult result = engine.compute(program.database().db(), {Fixture::kFixtureNumber, 1, 110});
        QVERIFY(result.computed());
        QStringList captions;
        for (int r = 0; r < int(result.rows.size()); ++r)
            captions << result.cellTexts(r).at(0);
        // Protein and component 87 are flagged in the imported choice and shown, the latter under
        // its imported name. Water and fat are not flagged and do not appear.
        QVERIFY2(captions.contains(QStringLiteral("Białko ogółem")) && captions.contains(QStringLiteral("Błonnik rozpuszczalny"))
                     && !captions.contains(QStringLiteral("Woda")) && !captions.contains(QStringLiteral("Tłuszcz")),
                 qPrintable(captions.join(QLatin1Char(','))));
        // Worked example: the adults' row holds " 10 " for energy and "5" for protein, so the
        // fractions are 10 / 100 = 0.1 and 5 / 100 = 0.05. The children's 20,5 is not what this
        // analysis applies.
        QCOMPARE(result.rows[size_t(result.rowOf(5))].lossFraction, 0.05);
        QCOMPARE(result.rows[size_t(result.rowOf(3))].lossFraction, 0.1);

        // The component viewer lists the chosen components only.
        const ComponentDetails details = ComponentViewer::read(program.database().db(), ComponentDetailSubject::product(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko")));
        // The viewer reads one institute product, but which rows it lists follows the imported
        // choice of components.
        QStringList shown;
        for (const ComponentDetailRow &row : details.rows)
            shown << row.name;
        // Three rows, one for each component flagged in SKLADN: 3, 5 and 87.
        QCOMPARE(shown.size(), 3);

        // A second run gives the same rows.
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::Settings);
        // The snapshot leaves out the keys the database assigns, so an import that replaces the
        // tables must give equal snapshots on its second run; rows appended a second time would
        // show up as doubles.
        const QStringList once = snapshot(tables);
        runImport(program.messages(), ImportTables::Command::Settings);
        testDb->close();
        QCOMPARE(snapshot(tables), once);
    }

    void catalogueCommands_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("check"); // SQL giving one text
        QTest::addColumn<QString>("expected");
        using C = ImportTables::Command;
        QTest::newRow("institute products") << C::ProductsInstitute << "WOPRYN01: 3\nWOPJAD01: 3\nKINDS: 1"
            << "SELECT LP, KOD, NAZ_PROD, NAZ_PRODEN, SK2, SK131 FROM WOPRYN01 WHERE LP = 1"
            << "1|01|Mleko 2%|Product 0|1|1";
        QTest::newRow("own products, a NULL value stays empty") << C::ProductsOwn << "RYNKW: 3\nJADW: 3\nKINDSW: 1"
            << "SELECT LP, NAZ_PROD, SK8 IS NULL, SK131 FROM JADW WHERE LP = 3" << "3|Chleb żytni|true|0";
        QTest::newRow("groups get keys of their own") << C::ProductsInstitute << "WOPRYN01: 3\nWOPJAD01: 3\nKINDS: 1"
            << "SELECT PREFIX, KIND, ID_KINDS FROM KINDS" << "01|Mleko i przetwory|1";
        QTest::newRow("institute norms keep IDENT and DZIECI") << C::NormsInstitute
            << "NORMSZZ: 1\nNORMSZB: 1\nNORMSZA: 1\nNORMSZRI: 1\nNORMSZUL: 1\nNORMSCHZ: 1\nNORMSCHB: 1\nNORMSCHA: 1"
            << "SELECT RODZAJ, WIEK, IDENT, DZIECI, SK3, SK4, SK5 FROM NORMSCHA"
            << "Dzieci|4-6 lat|31|1| 1800-2000 ||5";
        QTest::newRow("dishes get a portion weight") << C::DishesOwn << "POTRAWY: 1\nPOTRAWYS: 2\nKINDSPOT: 1"
            << "SELECT d.KOD, d.NAZ_PROD, d.WAGAO, i.PRODUKT, i.ILOSC, i.ILOSCO, i.BAZA "
               "FROM POTRAWY d JOIN POTRAWYS i ON i.POTRAWA = d.NAZ_PROD WHERE i.BAZA = 'W'"
            << "Z1|Zupa mleczna|100|Masło|19.5|19.5|W";
    }
    void catalogueCommands()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, report);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        QTemporaryDir lock;
        // Every catalogue is built into one older database, so each command reads only its own
        // tables. holdSoupProducts keeps the dish report to its counts, with no ingredient named
        // as lacking.
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildProducts(older, true);
        buildProducts(older, false);
        holdSoupProducts();
        buildDishes(older);
        buildNorms(older, false);
        mapAlias(QStringLiteral("Zoda5"), older.path());

        // The report is compared whole, so any extra line naming a refused row fails the case.
        runImport(program.messages(), command);
        QCOMPARE(program.messages().lastText(), QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\n") + report);
        testDb->close();
        const QString value = rowText(check);
        QCOMPARE(value, expected);
        const QStringList tables = ImportTables::tableNamesOf(command);
        // A second run from the same source must leave the same rows, which shows that each
        // command replaces its tables rather than adding to them.
        const QStringList once = snapshot(tables);
        runImport(program.messages(), command);
        testDb->close();
        QCOMPARE(snapshot(tables), once);
    }

    // A source that cannot be imported whole changes nothing.
    void badSourceLeavesTablesAsTheyWere_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("omit");   // TABLE.COLUMN the older database lacks
        QTest::addColumn<QString>("spoil");  // or a statement that spoils a value
        QTest::addColumn<QString>("message");
        using C = ImportTables::Command;
        QTest::newRow("component flag missing") << C::Settings << "SKLADN.SK5" << ""
                                                << "W tabeli „SKLADN” bazy źródłowej brak kolumny „SK5”.";
        QTest::newRow("component name missing") << C::Settings << "SKLADN01.NAZWA_SKL" << ""
                                                << "W tabeli „SKLADN01” bazy źródłowej brak kolumny „NAZWA_SKL”.";
        // The spoiled value sits in the row of IDENT 2, which buildSettings inserts first, hence
        // "w wierszu 1".
        QTest::newRow("loss value not a number") << C::Settings << "" << "UPDATE REDUKCJE SET SK9 = 'brak' WHERE IDENT = 2"
                                                 << "W tabeli „REDUKCJE” bazy źródłowej, w wierszu 1, kolumna „SK9” ma wartość „brak”, która nie jest liczbą.";
        QTest::newRow("edible table without allergen flag") << C::ProductsInstitute << "WOPJAD01.SK131" << ""
                                                            << "W tabeli „WOPJAD01” bazy źródłowej brak kolumny „SK131”.";
        QTest::newRow("ingredient without base") << C::DishesOwn << "POTRAWYS.BAZA" << ""
                                                 << "W tabeli „POTRAWYS” bazy źródłowej brak kolumny „BAZA”.";
        QTest::newRow("last norm table without activity") << C::NormsOwn << "NORMSCHAW.AKT" << ""
                                                          << "W tabeli „NORMSCHAW” bazy źródłowej brak kolumny „AKT”.";
        QTest::newRow("group table missing") << C::ProductsOwn << "" << "DROP TABLE KINDSW" << "";
        // Loss values are percentages, allowed from 0 to 100; 250, 1300 and -1 are each refused
        // with their row number.
        QTest::newRow("loss of 250 %") << C::Settings << "" << "UPDATE REDUKCJE SET SK9 = '250' WHERE IDENT = 2"
                                       << "W tabeli „REDUKCJE” bazy źródłowej, w wierszu 1, kolumna „SK9” ma wartość „250” "
                                          "spoza zakresu od 0 do 100.";
        QTest::newRow("loss of 1300 %") << C::Settings << "" << "UPDATE REDUKCJE SET SK3 = '1300' WHERE IDENT = 1"
                                        << "W tabeli „REDUKCJE” bazy źródłowej, w wierszu 2, kolumna „SK3” ma wartość „1300” "
                                           "spoza zakresu od 0 do 100.";
        QTest::newRow("negative loss") << C::Settings << "" << "UPDATE REDUKCJE SET SK3 = '-1' WHERE IDENT = 1"
                                       << "W tabeli „REDUKCJE” bazy źródłowej, w wierszu 2, kolumna „SK3” ma wartość „-1” "
                                          "spoza zakresu od 0 do 100.";
        // Meals and losses are emptied as well, yet the message names only the component names: 3
        // rows against the 124 needed.
        QTest::newRow("three component names, no meals, no losses")
            << C::Settings << "" << "DELETE FROM SKLADN01 WHERE NR > 3; DELETE FROM POSILKI; DELETE FROM REDUKCJE"
            << "W tabeli „SKLADN01” bazy źródłowej jest za mało wierszy (3); baza programu potrzebuje co najmniej 124.";
        // Deleting the IDs above 13 keeps 10 to 13, which is four meals, one fewer than the five
        // needed.
        QTest::newRow("four meals") << C::Settings << "" << "DELETE FROM POSILKI WHERE ID_POSILKI > 13"
                                    << "W tabeli „POSILKI” bazy źródłowej jest za mało wierszy (4); baza programu "
                                       "potrzebuje co najmniej 5.";
    }
    void badSourceLeavesTablesAsTheyWere()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, omit);
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        // The program's tables get rows first, so "before" is not empty and an import that emptied
        // them would show. The norm goes into NORMSCHAW, the last own table, so the own norm case
        // has a row of its own to keep.
        Fixture::insertHandWorkedCatalogues();
        Fixture::insertNorm(QStringLiteral("NORMSCHAW"), 3, QStringLiteral("dorośli"), true, {{3, QStringLiteral("2100")}});
        QVERIFY(testDb->commitTransaction());
        const QStringList tables = ImportTables::tableNamesOf(command);
        const QStringList before = snapshot(tables);
        const QStringList savedRows = snapshot({"ANPROD", "RECPROD"});
        QVERIFY(!before.isEmpty());

        OlderDatabase older;
        // Every builder gets the same omit and applies it only to the table it names, so the
        // source holds every catalogue with exactly one column missing.
        buildSettings(older, omit);
        buildProducts(older, true, omit);
        buildProducts(older, false, omit);
        buildDishes(older, omit);
        buildNorms(older, true, omit);
        // spoil may hold several statements separated by semicolons; each runs on the older
        // database once it is built.
        for (const QString &statement : spoil.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            older.exec(statement);
        mapAlias(QStringLiteral("Zoda5"), older.path());

        runImport(program.messages(), command);
        // The last message is the error that follows the confirmation.
        const Msg::Request shown = program.messages().messages().last();
        QCOMPARE(shown.title, QStringLiteral("Błąd"));
        QVERIFY(shown.text.startsWith(QStringLiteral("Nie zaimportowano danych; tabele pozostały bez zmian.")));
        // An empty message leaves the ending unchecked, as in the missing group table case; the
        // common opening is still required.
        if (!message.isEmpty())
            QVERIFY2(shown.text.endsWith(message), qPrintable(shown.text));
        testDb->close();
        // Equal snapshots show that a source refused as a whole writes nothing into the command's
        // tables.
        QCOMPARE(snapshot(tables), before);
    }

    void readFromAServerThatFailsChangesNothing_data()
    {
        QTest::addColumn<ReadTrouble>("trouble");
        QTest::newRow("connection frozen, broken off by the user") << ReadTrouble::Freeze;
        QTest::newRow("connection broken") << ReadTrouble::Break;
    }
    // The older database on a server whose connection freezes, or breaks, once part of the
    // first table has come: the import fails as a whole, the tables stay as they were, and the
    // user is told that the connection was lost. A frozen one is offered to be broken off.
    void readFromAServerThatFailsChangesNothing()
    {
        QFETCH(ReadTrouble, trouble);
        // The server is made once and kept for later cases; if it cannot start, the case is
        // skipped with the server's reason.
        if (!m_server)
            m_server = std::make_unique<PrivateFirebirdServer>();
        if (!m_server->running())
            QSKIP(qPrintable(m_server->failure()));
        // The server's user and password reach the program through the environment. The old values
        // are saved first so they can be put back.
        const QByteArray user = qgetenv("ISC_USER");
        const QByteArray password = qgetenv("ISC_PASSWORD");
        const QByteArray bound = qgetenv("ZODA_SERVER_TIMEOUT_MS");
        qputenv("ISC_USER", m_server->user().toUtf8());
        qputenv("ISC_PASSWORD", m_server->password().toUtf8());
        qputenv("ZODA_SERVER_TIMEOUT_MS", "1000");
        // The scope guard puts the values back on every exit from the slot, including an early
        // return from a failed QVERIFY.
        const auto restore = qScopeGuard([&] {
            for (const auto &[name, value] :
                 {std::pair{"ISC_USER", user}, std::pair{"ISC_PASSWORD", password}, std::pair{"ZODA_SERVER_TIMEOUT_MS", bound}})
                value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
        });

        QTemporaryDir lock;
        RunningProgram program(lock.path());
        Fixture::insertHandWorkedCatalogues();
        QVERIFY(testDb->commitTransaction());
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::ProductsOwn);
        const QStringList before = snapshot(tables);
        const QStringList savedRows = snapshot({"ANPROD", "RECPROD"});
        QVERIFY(!before.isEmpty());

        // The groups read last: 5000 of them, some 300 kB, far more than the 64 kB after which
        // the connection fails; the tables read before them pass some 30 kB.
        OlderDatabase older;
        // Own products only: the tables that command reads are RYNKW and JADW, then the group
        // table.
        buildProducts(older, false);
        // The loop inserts 5000 groups numbered 8 to 5007, following the builder's group 7.
        older.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 8; BEGIN WHILE (I < 5008) DO BEGIN "
                                  "INSERT INTO KINDSW (ID, PREFIX, KIND) VALUES (:I, :I, 'Grupa produktów ' || :I); "
                                  "I = I + 1; END END"));
        older.close(); // the server opens the file
        // The forwarder stands between the program and the server's port. The alias names the
        // database through the forwarder, so every byte the import reads passes through it.
        FreezingForwarder forwarder(m_server->port());
        mapAlias(QStringLiteral("Zoda5"), forwarder.databaseName(older.path()));
        // After 64 KiB the forwarder either stops passing data while keeping the connection open,
        // or closes the connection.
        if (trouble == ReadTrouble::Freeze)
            forwarder.freezeAfter(64 * 1024);
        else
            forwarder.closeAfter(64 * 1024);

        // Should nothing end the wait, the frozen connection is closed after a while.
        const LastResort lastResort(forwarder, 30000);
        // The breaking user is made before the import, so its timer is already running when the
        // offer shows.
        BreakingUser breaking;
        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        const Msg::Request shown = program.messages().messages().last();
        QVERIFY2(shown.title == QStringLiteral("Błąd"), qPrintable(shown.text));
        QVERIFY2(shown.text.startsWith(QStringLiteral("Nie zaimportowano danych; tabele pozostały bez zmian.")),
                 qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("Utracono połączenie z serwerem bazy danych")), qPrintable(shown.text));
        // Only a frozen connection must bring the offer to break off the wait; with a broken one
        // the user clicks nothing. The message names the button only in the frozen case.
        QCOMPARE(breaking.clicked(), trouble == ReadTrouble::Freeze);
        if (trouble == ReadTrouble::Freeze)
            QVERIFY2(shown.text.contains(QStringLiteral("„Przerwij”")), qPrintable(shown.text));
        // Once the import has ended, the offer must be gone from the screen.
        QVERIFY(!breakWaitShown());
        testDb->close();
        // Even with part of the first table read, the import writes nothing into the tables.
        QCOMPARE(snapshot(tables), before);
    }

    // Rows that cannot be stored soundly are left out, each named in the report; the others
    // are imported.
    void unsoundRowsAreLeftOutAndNamed_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("check"); // SQL giving one text
        QTest::addColumn<QString>("expected");
        using C = ImportTables::Command;
        // Component values, dish weights and grams must lie between 0 and one million, written
        // with blanks as in the messages.
        const QString million = QStringLiteral("1 000 000");
        const QString left = QStringLiteral("\n\nPominięto wiersze, których nie można zapisać:\n");
        const QString names = QStringLiteral("SELECT LIST(NAZ_PROD, ',') FROM (SELECT NAZ_PROD FROM %1 ORDER BY LP)");
        // Worked example: SK3 = -5 refuses market row 2 (Masło) and edible row 2 with it, so two
        // of the three products remain: Mleko 2% and Chleb żytni.
        QTest::newRow("negative component value") << C::ProductsInstitute << "UPDATE WOPRYN01 SET SK3 = -5 WHERE LP = 2"
            << "WOPRYN01: 2\nWOPJAD01: 2\nKINDS: 1" + left + "WOPRYN01, wiersz 2 („Masło”): kolumna „SK3” ma wartość „-5” "
                   "spoza zakresu od 0 do " + million + "\nWOPJAD01, wiersz 2 („Masło”): produkt został pominięty z powodu "
                   "wiersza 2 tabeli „WOPRYN01”"
            << names.arg("WOPRYN01") << "Mleko 2%,Chleb żytni";
        // Two products each lose one row to a huge value and lose their other row with it, leaving
        // only Masło. The messages write the values in the engine's form, 1E+300.
        QTest::newRow("1e300 and 1e308") << C::ProductsOwn
            << "UPDATE RYNKW SET SK5 = 1e300 WHERE LP = 1; UPDATE JADW SET SK120 = 1e308 WHERE LP = 3"
            << "RYNKW: 1\nJADW: 1\nKINDSW: 1" + left + "RYNKW, wiersz 1 („Mleko 2%”): kolumna „SK5” ma wartość „1E+300” "
                   "spoza zakresu od 0 do " + million + "\nRYNKW, wiersz 3 („Chleb żytni”): produkt został pominięty z "
                   "powodu wiersza 3 tabeli „JADW”\nJADW, wiersz 1 („Mleko 2%”): produkt został pominięty z powodu "
                   "wiersza 1 tabeli „RYNKW”\nJADW, wiersz 3 („Chleb żytni”): kolumna „SK120” ma wartość „1E+308” spoza "
                   "zakresu od 0 do " + million
            << names.arg("JADW") << "Masło";
        // Edible row 3 has no name, so the whole product goes, market row included, and two
        // products remain.
        QTest::newRow("a product without a name") << C::ProductsInstitute << "UPDATE WOPJAD01 SET NAZ_PROD = NULL WHERE LP = 3"
            << "WOPRYN01: 2\nWOPJAD01: 2\nKINDS: 1" + left + "WOPRYN01, wiersz 3 („Chleb żytni”): produkt został "
                   "pominięty z powodu wiersza 3 tabeli „WOPJAD01”\nWOPJAD01, wiersz 3: pusta kolumna „NAZ_PROD”"
            << names.arg("WOPRYN01") << "Mleko 2%,Masło";
        // One bad ingredient refuses its dish, and the dish takes its other ingredient with it, so
        // no dish remains. The grams are written with a comma, as -19,5.
        QTest::newRow("negative grams of an ingredient") << C::DishesOwn
            << "UPDATE POTRAWYS SET ILOSC = -19.5 WHERE PRODUKT = 'Masło'"
            << "POTRAWY: 0\nPOTRAWYS: 0\nKINDSPOT: 1" + left + "POTRAWY, wiersz 1 („Zupa mleczna”): potrawa została "
                   "pominięta z powodu wiersza 2 tabeli „POTRAWYS”\nPOTRAWYS, wiersz 1 („Mleko 2%”): potrawa „Zupa "
                   "mleczna” została pominięta\nPOTRAWYS, wiersz 2 („Masło”): kolumna „ILOSC” ma wartość „-19,5” spoza "
                   "zakresu od 0 do " + million
            << "SELECT COUNT(*) FROM POTRAWY" << "0";
        // An ingredient naming no dish is refused alone, and the dish keeps its other ingredient.
        QTest::newRow("an ingredient of no dish") << C::DishesOwn
            << "UPDATE POTRAWYS SET POTRAWA = NULL WHERE PRODUKT = 'Masło'"
            << "POTRAWY: 1\nPOTRAWYS: 1\nKINDSPOT: 1" + left + "POTRAWYS, wiersz 2 („Masło”): pusta kolumna „POTRAWA”"
            << "SELECT LIST(PRODUKT, ',') FROM POTRAWYS" << "Mleko 2%";
        // The ALTER adds the portion weight column to the older dish table. 1e300 refuses the
        // dish, and both of its ingredients are named as going with it.
        QTest::newRow("a dish of 1e300 g and its ingredients") << C::DishesOwn
            << "ALTER TABLE POTRAWY ADD WAGAO DOUBLE PRECISION; UPDATE POTRAWY SET WAGAO = 1e300"
            << "POTRAWY: 0\nPOTRAWYS: 0\nKINDSPOT: 1" + left + "POTRAWY, wiersz 1 („Zupa mleczna”): kolumna „WAGAO” ma "
                   "wartość „1E+300” spoza zakresu od 0 do " + million + "\n"
                   "POTRAWYS, wiersz 1 („Mleko 2%”): potrawa „Zupa mleczna” została pominięta\n"
                   "POTRAWYS, wiersz 2 („Masło”): potrawa „Zupa mleczna” została pominięta"
            << "SELECT COUNT(*) FROM POTRAWYS" << "0";
        // Groups of products and dishes need their names.
        QTest::newRow("a product group without its name") << C::ProductsOwn
            << "INSERT INTO KINDSW (ID, PREFIX, KIND) VALUES (8, '02', NULL)"
            << "RYNKW: 3\nJADW: 3\nKINDSW: 1" + left + "KINDSW, wiersz 2: pusta kolumna „KIND”"
            << "SELECT LIST(PREFIX) FROM KINDSW" << "01";
        // A name made of blanks counts as empty, just as the NULL name of the product group above.
        // The only dish group is refused, while the dish and its ingredients stay.
        QTest::newRow("a dish group named with blanks") << C::DishesOwn << "UPDATE KINDSPOT SET KIND = '   '"
            << "POTRAWY: 1\nPOTRAWYS: 2\nKINDSPOT: 0" + left + "KINDSPOT, wiersz 1: pusta kolumna „KIND”"
            << "SELECT COUNT(*) FROM KINDSPOT" << "0";
        // A norm group goes whole, with its rows at every level of its people.
        const QString group = QStringLiteral(" („Dzieci”): grupa norm została pominięta z powodu wiersza 1 tabeli „%1”");
        // One unnamed level refuses the group "Dzieci" at all five healthy levels, so the healthy
        // own tables hold 0 rows and the sick ones keep theirs, checked as "0,1".
        QTest::newRow("a norm level without its group's name") << C::NormsOwn << "UPDATE NORMSZAW SET RODZAJ = NULL"
            << "NORMSZZW: 0\nNORMSZBW: 0\nNORMSZAW: 0\nNORMSZRIW: 0\nNORMSZULW: 0\nNORMSCHZW: 1\nNORMSCHBW: 1\n"
                   "NORMSCHAW: 1" + left + "NORMSZZW, wiersz 1" + group.arg("NORMSZAW") + "\nNORMSZBW, wiersz 1"
                   + group.arg("NORMSZAW") + "\nNORMSZAW, wiersz 1: pusta kolumna „RODZAJ”\nNORMSZRIW, wiersz 1"
                   + group.arg("NORMSZAW") + "\nNORMSZULW, wiersz 1" + group.arg("NORMSZAW")
            << "SELECT (SELECT COUNT(*) FROM NORMSZZW) || ',' || (SELECT COUNT(*) FROM NORMSCHZW) FROM RDB$DATABASE"
            << "0,1";
        // A norm value the norm editor would refuse is left empty and named; its norm is imported.
        const QString emptied = QStringLiteral("\n\nNormy zaimportowano, ale te ich wartości pozostawiono puste:\n");
        const QString notANorm = QStringLiteral("”, która nie jest liczbą ani zakresem od 0 do ") + million;
        const QString institute = QStringLiteral("NORMSZZ: 1\nNORMSZB: 1\nNORMSZA: 1\nNORMSZRI: 1\nNORMSZUL: 1\n"
                                                 "NORMSCHZ: 1\nNORMSCHB: 1\nNORMSCHA: 1");
        const QString own = QStringLiteral("NORMSZZW: 1\nNORMSZBW: 1\nNORMSZAW: 1\nNORMSZRIW: 1\nNORMSZULW: 1\n"
                                           "NORMSCHZW: 1\nNORMSCHBW: 1\nNORMSCHAW: 1");
        // A refused norm value is stored as an empty text, not as NULL. In Firebird a NULL would
        // make the whole concatenation NULL, so "[]6Dzieci" shows that SK5 joined as nothing while
        // SK6 and the name stayed.
        QTest::newRow("a norm value of 1e308") << C::NormsInstitute << "UPDATE NORMSZB SET SK5 = '1e308'"
            << institute + emptied + "NORMSZB, wiersz 1 („Dzieci”): kolumna „SK5” ma wartość „1e308" + notANorm
            << "SELECT '[' || SK5 || ']' || SK6 || RODZAJ FROM NORMSZB" << "[]6Dzieci";
        // Blanks around a value do not save it: " 1e309 " is emptied, and SK8 of the same row is
        // kept.
        QTest::newRow("1e309 at the sick people's last level") << C::NormsOwn << "UPDATE NORMSCHAW SET SK7 = ' 1e309 '"
            << own + emptied + "NORMSCHAW, wiersz 1 („Dzieci”): kolumna „SK7” ma wartość „1e309" + notANorm
            << "SELECT '[' || SK7 || ']' || SK8 FROM NORMSCHAW" << "[]8";
        // A negative number and a range that ends above one million are both emptied; NORMSCHA,
        // left alone, keeps its 9.
        QTest::newRow("a negative norm and a range beyond") << C::NormsInstitute
            << "UPDATE NORMSCHZ SET SK9 = '-5'; UPDATE NORMSCHB SET SK9 = '10-2000000'"
            << institute + emptied + "NORMSCHZ, wiersz 1 („Dzieci”): kolumna „SK9” ma wartość „-5" + notANorm
                   + "\nNORMSCHB, wiersz 1 („Dzieci”): kolumna „SK9” ma wartość „10-2000000" + notANorm
            << "SELECT (SELECT SK9 FROM NORMSCHZ) || '|' || (SELECT SK9 FROM NORMSCHB) || '|' || (SELECT SK9 FROM "
               "NORMSCHA) FROM RDB$DATABASE"
            << "||9";
        // Worked example: "b.d.", "0,5-1e6" and "1e-400" are emptied. " 2,5 - 3.5 " is a range
        // with a comma, a dot and blanks, and it stays as written, as does SK3's " 1800-2000 ".
        QTest::newRow("words and exponents emptied, numbers and ranges kept") << C::NormsInstitute
            << "UPDATE NORMSZB SET SK5 = 'b.d.', SK6 = '0,5-1e6', SK7 = ' 2,5 - 3.5 ', SK8 = '1e-400'"
            << institute + emptied + "NORMSZB, wiersz 1 („Dzieci”): kolumna „SK5” ma wartość „b.d." + notANorm
                   + "\nNORMSZB, wiersz 1 („Dzieci”): kolumna „SK6” ma wartość „0,5-1e6" + notANorm
                   + "\nNORMSZB, wiersz 1 („Dzieci”): kolumna „SK8” ma wartość „1e-400" + notANorm
            << "SELECT SK5 || '|' || SK6 || '|' || SK7 || '|' || SK8 || '|' || SK3 FROM NORMSZB"
            << "|| 2,5 - 3.5 || 1800-2000 ";
        // The prophylactic meal's norm follows the same rule: energy and protein are emptied, and
        // PEB keeps "12,5".
        QTest::newRow("the prophylactic meal's norm") << C::Settings
            << "UPDATE PROFIL SET ENERGIA = '1e309', BIALKO = 'dużo'"
            << "POSILKI: 6\nPROFIL: 1\nREDUKCJE: 2\nRODZAJ: 3\nSKLADN: 1\nSKLADN01: 124" + emptied
                   + "PROFIL, wiersz 1 („Posiłek profilaktyczny”): kolumna „ENERGIA” ma wartość „1e309" + notANorm
                   + "\nPROFIL, wiersz 1 („Posiłek profilaktyczny”): kolumna „BIALKO” ma wartość „dużo" + notANorm
            << "SELECT RODZAJ || '|' || ENERGIA || '|' || BIALKO || '|' || PEB FROM PROFIL"
            << "Posiłek profilaktyczny|||12,5";
    }
    void unsoundRowsAreLeftOutAndNamed()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, spoil);
        QFETCH(QString, report);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        // Every catalogue and both norm sets are built, so each case's spoil statement can reach
        // its table. The soup's products are held so the dish report names no lacking product.
        OlderDatabase older;
        buildSettings(older);
        buildProducts(older, true);
        buildProducts(older, false);
        holdSoupProducts();
        buildDishes(older);
        buildNorms(older, false);
        buildNorms(older, true);
        for (const QString &statement : spoil.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            older.exec(statement);
        mapAlias(QStringLiteral("Zoda5"), older.path());

        runImport(program.messages(), command);
        QCOMPARE(program.messages().lastText(), QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\n") + report);
        testDb->close();
        QCOMPARE(rowText(check), expected);
    }

    // A product comes in only with both its rows and a name only once, a dish only with its
    // ingredients and once; every row left out is named. A later product of a half's name
    // gets the values typed, and 100 g in a menu count 100 g in both weights.
    void productsAndDishesComeWholeAndOnce()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildNamesakes(older);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        const QString million = QStringLiteral("1 000 000");
        const QString left = QStringLiteral("\n\nPominięto wiersze, których nie można zapisać:\n");

        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        // Each refusal names its table and row position; a half refused for its partner names the
        // partner's row in the other table.
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\nRYNKW: 3\nJADW: 3\nKINDSW: 1") + left
                     + QStringLiteral("RYNKW, wiersz 3 („Duplikat”): nazwa powtórzona, zaimportowano wiersz 2 tabeli „RYNKW”\n"
                                      "RYNKW, wiersz 4 („DupZakres”): kolumna „SK3” ma wartość „-1” spoza zakresu od 0 do ")
                     + million
                     + QStringLiteral("\nRYNKW, wiersz 6 („PółRyn”): brak wiersza tego produktu w tabeli „JADW”\n"
                                      "JADW, wiersz 3 („Duplikat”): nazwa powtórzona, zaimportowano wiersz 2 tabeli „JADW”\n"
                                      "JADW, wiersz 4 („DupZakres”): produkt został pominięty z powodu wiersza 4 tabeli „RYNKW”\n"
                                      "JADW, wiersz 6 („PółJad”): brak wiersza tego produktu w tabeli „RYNKW”"));
        // Jabłko is an institute product, a catalogue this test leaves empty, so its ingredient is
        // imported and named as lacking.
        runImport(program.messages(), ImportTables::Command::DishesOwn);
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\nPOTRAWY: 2\nPOTRAWYS: 2\nKINDSPOT: 1") + left
                     + QStringLiteral("POTRAWY, wiersz 2 („Kompot”): nazwa powtórzona, zaimportowano wiersz 1 tabeli „POTRAWY”\n"
                                      "POTRAWY, wiersz 3 („Ujemna”): kolumna „WAGAO” ma wartość „-5” spoza zakresu od 0 do ")
                     + million
                     + QStringLiteral("\nPOTRAWYS, wiersz 2 („Mleko”): brak potrawy „Widmo” w tabeli „POTRAWY”\n"
                                      "POTRAWYS, wiersz 3 („Mleko”): potrawa „Ujemna” została pominięta\n\n"
                                      "Zaimportowano składniki potraw, których produktów nie ma w katalogu; analizy pokażą je "
                                      "jako brakujące:\n"
                                      "POTRAWYS, wiersz 1 („Jabłko”): potrawa „Kompot”: brak tego produktu w katalogu "
                                      "produktów IŻŻ"));
        importDialog->close();
        testDb->close();
        // Worked example: the per-portion quantity is grams × portion weight / 100, so Jabłko
        // gives 50 × 200 / 100 = 100 and Mleko 80 × 250 / 100 = 200. Only the first Kompot and
        // Zupa remain.
        QCOMPARE(snapshot({QStringLiteral("POTRAWY"), QStringLiteral("POTRAWYS")}),
                 (QStringList{"POTRAWY|P|Kompot|200", "POTRAWY|P|Zupa|250", "POTRAWYS|Kompot|Jabłko|50|I|100",
                              "POTRAWYS|Zupa|Mleko|80|W|200"}));

        // What each name loads: the first whole copy; a new product of a half's name and a
        // new dish of an ingredient's dish get what is typed.
        Database &db = program.database().db();
        OwnProductStorage products(db);
        const QList<ProductListRow> listed = products.list();
        QStringList loaded;
        for (const ProductListRow &row : listed) {
            const std::optional<Product> product = products.load(row.key);
            QVERIFY(product && product->hasEdibleRow);
            // Index 2 of each weight array holds the energy, so Mleko loads as 60/50 from its two
            // tables.
            loaded << QStringLiteral("%1 %2/%3").arg(product->name).arg(*product->market[2]).arg(*product->edible[2]);
        }
        // Duplikat loads its first copy, and DupZakres its second, the first having been refused
        // for -1. Neither half, PółRyn nor PółJad, was imported.
        QCOMPARE(loaded, (QStringList{"Mleko 60/50", "Duplikat 100/90", "DupZakres 50/45"}));
        // A new product under a half's name can be added, and loading it gives back the typed
        // edible value 22.1 with an edible row.
        for (const QString &name : {QStringLiteral("PółJad"), QStringLiteral("PółRyn")}) {
            QVERIFY(!products.nameExists(name));
            Product typed;
            typed.name = name;
            typed.code = QStringLiteral("09");
            typed.market[2] = 20.0;
            typed.edible[0] = 22.1;
            typed.edible[2] = 10.0;
            QCOMPARE(products.add(typed), OwnProductStorage::SaveResult::Saved);
            const std::optional<Product> product = products.load(typed.key);
            QVERIFY(product && product->hasEdibleRow);
            QCOMPARE(product->edible[0].value_or(-1), 22.1);
        }
        DishStorage dishes(db);
        // The catalogue lacks the ingredient: the save asks first, and stores it once agreed to.
        Dish ghost{0, QStringLiteral("P2"), QStringLiteral("Widmo"), 100};
        const QList<DishIngredient> apple{DishIngredient{QStringLiteral("Jabłko"), 30, 30, QStringLiteral("I")}};
        CatalogueSaveTry tried;
        // Jabłko is in no catalogue, so the first save stops and records the row. After agree, the
        // second save stores the dish with it.
        QCOMPARE(dishes.save(DishEditMode::Add, ghost, apple, tried), DishStorage::SaveResult::MissingFromCatalogue);
        QCOMPARE(tried.unnamed.size(), 1);
        QVERIFY(tried.unnamed.first().sameAs(CatalogueRow{QStringLiteral("Jabłko"), QStringLiteral("I")}));
        tried.agree(DishStorage::SaveResult::MissingFromCatalogue);
        QCOMPARE(dishes.save(DishEditMode::Add, ghost, apple, tried), DishStorage::SaveResult::Saved);
        QCOMPARE(dishes.ingredientsOf(QStringLiteral("Widmo")).size(), 1);

        // 100 g of each own product in a menu: 100 g each, in both weights.
        for (const char *name : {"Duplikat", "DupZakres", "PółJad", "PółRyn"})
            Fixture::insertMenuRow(QStringLiteral("IM/1"), QString::fromUtf8(name), 100, 1, QStringLiteral("W"), QStringLiteral("O"));
        // IM/1 holds 100 g of each of the four own products. Its sums are taken once with market
        // weights and once with edible weights.
        for (WeightKind weights : {WeightKind::Market, WeightKind::Edible}) {
            RangeProductsRequest request;
            request.analysisNumber = QStringLiteral("IM/1");
            request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
            request.weights = weights;
            request.components = {3};
            const RangeSums sums = sumRangeProducts(db, request);
            QCOMPARE(sums.grams, 400.0);
            // Worked example: market gives 100 + 50 + 20 + 20 = 190 and edible gives 90 + 45 + 10
            // + 10 = 155 kcal, with 400 g in both weights.
            QCOMPARE(sums.totals.at(0), weights == WeightKind::Market ? 100 + 50 + 20 + 20.0 : 90 + 45 + 10 + 10.0);
        }
    }

    // A database this program made comes in as it was: a product coded "1.05", stored as the
    // product dialog stores it (" 1.05"), stays in group "1." of every picker, and the values
    // nobody gave stay empty.
    void productsOfTheProgramsOwnDatabaseComeAsTheyWere()
    {
        const QStringList tables{QStringLiteral("WOPRYN01"), QStringLiteral("WOPJAD01"), QStringLiteral("KINDS"),
                                 QStringLiteral("RYNKW"),    QStringLiteral("JADW"),    QStringLiteral("KINDSW")};
        // The source is a database of this program, so the import meets the present layout, with
        // group prefixes of "1." and the code " 1.05" stored with its blank.
        TestDatabase source;
        for (const QString &table : tables) {
            if (table.startsWith(QLatin1String("KINDS")))
                source.exec(QStringLiteral("INSERT INTO %1 (PREFIX, KIND) VALUES ('1.', 'Nabiał')").arg(table));
            else
                source.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3) VALUES (1, ' 1.05', 'Twaróg', 250)")
                                .arg(table));
        }
        QVERIFY(source.db().commit());
        const QStringList made = snapshot(tables);
        const QList<int> madeEmpty = emptyValues(tables);
        // Only SK3 is given, so every other component of the institute market row is empty.
        QCOMPARE(madeEmpty.first(), ComponentModel::kCount - 1);
        source.db().close();

        QTemporaryDir lock;
        RunningProgram program(lock.path());
        mapAlias(QStringLiteral("Zoda5"), source.path());
        // Both product commands read the same source, and each must report rows imported.
        for (ImportTables::Command command : {ImportTables::Command::ProductsInstitute, ImportTables::Command::ProductsOwn}) {
            runImport(program.messages(), command);
            QVERIFY2(program.messages().lastText().startsWith(QStringLiteral("Zaimportowano wiersze")),
                     qPrintable(program.messages().lastText()));
        }
        importDialog->close();
        testDb->close();
        // Rows and their counts of empty values must stay as made, so no empty value becomes 0 on
        // the way.
        QCOMPARE(snapshot(tables), made);
        QCOMPARE(emptyValues(tables), madeEmpty);
        QCOMPARE(rowText(QStringLiteral("SELECT KOD, SK3 FROM RYNKW")), QStringLiteral(" 1.05|250"));
        // The code keeps its blank, so the product stays in group "1." in both pickers.
        for (ProductBase base : {ProductBase::Institute, ProductBase::Own})
            QCOMPARE(ProductChoice::namesOfGroup(*testDb, base, QStringLiteral("1.")), QStringList{"Twaróg"});
    }

    // An older database's single-precision values come in as the decimals they were stored as,
    // not with the float's binary tail written for good into the new double columns.
    void singlePrecisionValuesComeAsStored()
    {
        TestDatabase source;
        // SK3 and SK5 of the source become single-precision columns, which can hold 250.3 and 1.9
        // only approximately.
        makeProductColumnsSinglePrecision(source, {QStringLiteral("SK3"), QStringLiteral("SK5")});
        for (const char *table : {"RYNKW", "JADW"})
            source.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3, SK5) VALUES (1, '1.1', 'Twaróg', 250.3, 1.9)")
                            .arg(QLatin1String(table)));
        QVERIFY(source.db().commit());
        source.db().close();

        QTemporaryDir lock;
        RunningProgram program(lock.path());
        mapAlias(QStringLiteral("Zoda5"), source.path());
        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        QVERIFY2(program.messages().lastText().startsWith(QStringLiteral("Zaimportowano wiersze")),
                 qPrintable(program.messages().lastText()));
        importDialog->close();
        for (const char *table : {"RYNKW", "JADW"}) {
            SqlQuery query = testDb->query();
            query.exec(QStringLiteral("SELECT SK3, SK5 FROM %1").arg(QLatin1String(table)));
            QVERIFY(query.next());
            // QCOMPARE allows doubles only a tiny relative difference, far below a float's error,
            // so a value widened straight from the float would fail here.
            QCOMPARE(query.value(0).toDouble(), 250.3);
            QCOMPARE(query.value(1).toDouble(), 1.9);
        }
    }

    // What the analyses could not read as it was stored is brought in readable or left out and
    // named: a norm group under one key of its own with its levels, a waste of at most 100 %,
    // an ingredient's base in capitals, a norm value that fits its column, an institute product
    // paired by its name first. Ingredients whose products no catalogue holds are named.
    void oddRowsComeReadableOrAreNamed()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildOddRows(older);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        const QString head = QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\n");
        const QString left = QStringLiteral("\n\nPominięto wiersze, których nie można zapisać:\n");

        // Jabłko pairs with the named edible row, although the unnamed row comes first with the
        // same running number 5. Only the unnamed row is refused.
        runImport(program.messages(), ImportTables::Command::ProductsInstitute);
        QCOMPARE(program.messages().lastText(),
                 head + QStringLiteral("WOPRYN01: 1\nWOPJAD01: 1\nKINDS: 0") + left
                     + QStringLiteral("WOPJAD01, wiersz 1: pusta kolumna „NAZ_PROD”"));
        // Ziemniaki's market waste of 150 is over 100 and refuses the product, and its edible row
        // goes with it.
        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        QCOMPARE(program.messages().lastText(),
                 head + QStringLiteral("RYNKW: 1\nJADW: 1\nKINDSW: 0") + left
                     + QStringLiteral("RYNKW, wiersz 2 („Ziemniaki”): kolumna „SK1” ma wartość „150” spoza zakresu od 0 do 100\n"
                                      "JADW, wiersz 2 („Ziemniaki”): produkt został pominięty z powodu wiersza 2 tabeli „RYNKW”"));
        runImport(program.messages(), ImportTables::Command::DishesOwn);
        const QString noProduct = QStringLiteral("”: brak tego produktu w katalogu produktów ");
        // Bases in small letters are taken as capitals, while NULL and X refuse their dishes.
        // Obiad's three ingredients come in but are named as lacking: Gruszka is in no catalogue,
        // Ziemniaki was refused above, and Mleko is an own product looked for among the institute
        // ones.
        QCOMPARE(program.messages().lastText(),
                 head + QStringLiteral("POTRAWY: 3\nPOTRAWYS: 5\nKINDSPOT: 0") + left
                     + QStringLiteral("POTRAWY, wiersz 3 („Bez bazy”): potrawa została pominięta z powodu wiersza 3 tabeli „POTRAWYS”\n"
                                      "POTRAWY, wiersz 4 („Zła baza”): potrawa została pominięta z powodu wiersza 4 tabeli „POTRAWYS”\n"
                                      "POTRAWYS, wiersz 3 („Mleko”): pusta kolumna „BAZA”\n"
                                      "POTRAWYS, wiersz 4 („Mleko”): kolumna „BAZA” ma wartość „X”, a nie „I” (produkt IŻŻ) "
                                      "ani „W” (produkt własny)\n\n"
                                      "Zaimportowano składniki potraw, których produktów nie ma w katalogu; analizy pokażą je "
                                      "jako brakujące:\n"
                                      "POTRAWYS, wiersz 5 („Gruszka”): potrawa „Obiad")
                     + noProduct + QStringLiteral("własnych\nPOTRAWYS, wiersz 6 („Ziemniaki”): potrawa „Obiad") + noProduct
                     + QStringLiteral("własnych\nPOTRAWYS, wiersz 7 („Mleko”): potrawa „Obiad") + noProduct + QStringLiteral("IŻŻ"));
        runImport(program.messages(), ImportTables::Command::NormsOwn);
        const QString repeated = QStringLiteral(" („Grupa B”): numer grupy (IDENT) 5 powtórzony, zaimportowano grupę z wiersza 1 "
                                                "tabeli „NORMSZZW”\n");
        const QString twins = QStringLiteral(" („Bliźniak”): pusta kolumna „IDENT”, a tabela „NORMSZZW” ma kilka grup bez numeru "
                                             "o tych samych kolumnach RODZAJ, WIEK, WAGA, WZROST i AKT");
        // Worked example: in NORMSZZW, Grupa A keeps 5, Grupa B is a repeat and the two Bliźniak
        // rows are twins, so two groups remain. NORMSZBW and NORMSZAW follow the decisions made on
        // NORMSZZW, even where Grupa B comes first, and NORMSZRIW, holding only Grupa B, keeps
        // nothing. The long value is emptied, but its group is kept.
        QCOMPARE(program.messages().lastText(),
                 head + QStringLiteral("NORMSZZW: 2\nNORMSZBW: 2\nNORMSZAW: 2\nNORMSZRIW: 0\nNORMSZULW: 0\nNORMSCHZW: 0\n"
                                       "NORMSCHBW: 0\nNORMSCHAW: 0")
                     + left + QStringLiteral("NORMSZZW, wiersz 2") + repeated + QStringLiteral("NORMSZZW, wiersz 4") + twins
                     + QStringLiteral("\nNORMSZZW, wiersz 5") + twins + QStringLiteral("\nNORMSZBW, wiersz 2") + repeated
                     + QStringLiteral("NORMSZBW, wiersz 4") + twins + QStringLiteral("\nNORMSZAW, wiersz 1") + repeated
                     + QStringLiteral("NORMSZAW, wiersz 4") + twins + QStringLiteral("\nNORMSZRIW, wiersz 1") + repeated.chopped(1)
                     + QStringLiteral("\n\nNormy zaimportowano, ale te ich wartości pozostawiono puste:\n"
                                      "NORMSZBW, wiersz 1 („Grupa A”): kolumna „SK5” ma wartość „00000000000000000001500”, "
                                      "która ma 23 znaki, a kolumna mieści najwyżej 20"));
        importDialog->close();
        testDb->close();

        // One key per group, its levels together; the group without a key gets the next one.
        const QString levels = QStringLiteral("SELECT LIST(IDENT || ':' || RODZAJ || ':' || SK3, ',') FROM (SELECT * FROM %1 ORDER BY IDENT)");
        // Bez numeru has no IDENT in the source and gets 6, the number after the 5 that was kept;
        // each group's three levels share its number.
        QCOMPARE(rowText(levels.arg("NORMSZZW")), QStringLiteral("5:Grupa A:1000,6:Bez numeru:1100"));
        QCOMPARE(rowText(levels.arg("NORMSZBW")), QStringLiteral("5:Grupa A:1010,6:Bez numeru:1110"));
        QCOMPARE(rowText(levels.arg("NORMSZAW")), QStringLiteral("5:Grupa A:1020,6:Bez numeru:1120"));
        // The long protein value was stored as an empty text, which shows as "[]".
        QCOMPARE(rowText(QStringLiteral("SELECT '[' || SK5 || ']' FROM NORMSZBW WHERE IDENT = 5")), QStringLiteral("[]"));
        // Every base is now a capital letter, and at 100 g per dish each per-portion quantity
        // equals its grams.
        QCOMPARE(snapshot({QStringLiteral("POTRAWYS")}),
                 (QStringList{"POTRAWYS|Kompot|Jabłko|50|I|50", "POTRAWYS|Obiad|Gruszka|30|W|30", "POTRAWYS|Obiad|Mleko|10|I|10",
                              "POTRAWYS|Obiad|Ziemniaki|60|W|60", "POTRAWYS|Zupa|Mleko|80|W|80"}));

        // The analysis reads each group's own levels, and 100 g of the soup count its 80 g of milk.
        Database &db = program.database().db();
        // For each group in turn, an analysis counting its people reads the group's own three
        // levels, and 100 g of the soup counts the soup's 80 g of own Mleko.
        for (const auto &[ident, expected] : {std::pair{5, std::array{1000.0, 1010.0, 1020.0}},
                                              std::pair{6, std::array{1100.0, 1110.0, 1120.0}}}) {
            const QString number = QStringLiteral("IM/%1").arg(ident);
            Fixture::insertAnalysis(number, {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0);
            Fixture::insertPeople(number, 1, 10);
            Fixture::insertMenuRow(number, QStringLiteral("Zupa"), 100, 1, QStringLiteral("P"), QStringLiteral("S1"));
            Fixture::insertSlotsAllMeals(number, {1}, ident, QStringLiteral("W"), 10);
            QVERIFY(testDb->commitTransaction());
            SimpleAnalysisEngine engine;
            const SimpleAnalysisResult result = engine.compute(db, {number, 1, 110});
            QVERIFY(result.computed());
            const SimpleAnalysisRow &kcal = result.rows[size_t(result.rowOf(3))];
            for (int level = 0; level < 3; ++level)
                QCOMPARE(kcal.norm[size_t(level)], std::optional<double>(expected[size_t(level)]));

            RangeProductsRequest request;
            request.analysisNumber = number;
            request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
            request.weights = WeightKind::Market;
            request.components = {3};
            const RangeSums sums = sumRangeProducts(db, request);
            QCOMPARE(sums.grams, 80.0);
            // Worked example: 80 g × 50 kcal / 100 g = 40 kcal.
            QCOMPARE(sums.totals.at(0), 40.0);
        }
    }

    // An older version's dish, opened in the dish editor and saved unchanged, keeps its quantities.
    void importedDishSavedUnchangedKeepsItsQuantities()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildDishes(older);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        runImport(program.messages(), ImportTables::Command::DishesOwn);
        importDialog->close();
        const QStringList ingredients{QStringLiteral("POTRAWYS")};
        const QStringList imported = snapshot(ingredients);
        // The imported dish weighs 100 g, so each per-portion quantity equals its grams.
        QCOMPARE(imported, (QStringList{"POTRAWYS|Zupa mleczna|Masło|19.5|W|19.5", "POTRAWYS|Zupa mleczna|Mleko 2%|80.5|I|80.5"}));

        // The script answers the modal dialogs in order. In the list, the first dish is selected
        // and opened for change; the editor must show the portion weight 100, and it is saved
        // without changes.
        ModalScript script;
        script.then<DishesDialog>([](DishesDialog &list) {
            clickRow(child<QTableWidget>(&list, "DBGrid1"), 0);
            click(&list, "PoprawBut");
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            QCOMPARE(child<QLineEdit>(&editor, "Edit3")->text(), QStringLiteral("100"));
            click(&editor, "ZapiszBut");
        });
        // showList opens the list that the script drives, and finished confirms that both steps
        // ran.
        dishesDialog->showList();
        QVERIFY(script.finished());
        testDb->close();
        // Saving without changes must leave the ingredient rows exactly as the import wrote them.
        QCOMPARE(snapshot(ingredients), imported);
    }

    // Workstation A opens the first entry of a catalogue; B imports the catalogue again from
    // the same source, so the new rows carry the very names, codes, running numbers and norm
    // group numbers A's entry has. A's save, ready to answer "Tak", is told at once that the
    // entry it opened was replaced, and nothing of it is written over what the import brought.
    void entryOpenedBeforeAnImportIsNotSavedOverIt_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("entry");
        using C = ImportTables::Command;
        QTest::newRow("own product") << C::ProductsOwn << "product";
        QTest::newRow("institute product") << C::ProductsInstitute << "product";
        QTest::newRow("own product group") << C::ProductsOwn << "group";
        QTest::newRow("dish") << C::DishesOwn << "dish";
        QTest::newRow("own norm group") << C::NormsOwn << "norm";
        QTest::newRow("institute norm group") << C::NormsInstitute << "norm";
        QTest::newRow("component names") << C::Settings << "names";
    }
    void entryOpenedBeforeAnImportIsNotSavedOverIt()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, entry);
        using C = ImportTables::Command;
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildSettings(older);
        buildProducts(older, true);
        buildProducts(older, false);
        holdSoupProducts();
        buildDishes(older);
        // Own norms are built only for the own norm case; every other command gets its source
        // tables from the builders above.
        buildNorms(older, command == C::NormsOwn);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        // The first import gives workstation A an entry to open.
        runImport(program.messages(), command);
        importDialog->close();

        // A second connection to the program's database plays workstation A.
        Database a; // workstation A
        a.setDatabaseName(program.database().path());
        // Each branch loads A's first entry and changes one thing in it. The save is wrapped in
        // save, which runs only after B's second import.
        std::function<CatalogueSaveResult(CatalogueSaveTry &)> save;
        if (entry == QLatin1String("dish")) {
            Dish dish = DishStorage(a).dishesByCode().first();
            const QList<DishIngredient> ingredients = DishStorage(a).ingredientsOf(dish.name);
            dish.portionWeight = 250;
            save = [&a, dish, ingredients](CatalogueSaveTry &tried) mutable {
                return DishStorage(a).save(DishEditMode::Change, dish, ingredients, tried);
            };
        } else if (entry == QLatin1String("product") && command == C::ProductsOwn) {
            OwnProductStorage products(a);
            Product product = *products.load(products.list().first().key);
            product.name = QStringLiteral("Kefir");
            save = [&a, product](CatalogueSaveTry &tried) mutable { return OwnProductStorage(a).change(product, tried); };
        } else if (entry == QLatin1String("product")) {
            InstituteProductStorage products(a);
            Product product = *products.load(products.list().first().key);
            // This changes a value among the product's user columns, which is the part that
            // changeUserColumns saves.
            product.market[86] = 5.0;
            save = [&a, product](CatalogueSaveTry &tried) mutable {
                return InstituteProductStorage(a).changeUserColumns(product, tried);
            };
        } else if (entry == QLatin1String("group")) {
            PrefixGroup group = PrefixStorage(a, PrefixTable::OwnProducts).groups().first();
            group.kind = QStringLiteral("Nabiał");
            save = [&a, group](CatalogueSaveTry &tried) mutable {
                return PrefixStorage(a, PrefixTable::OwnProducts).change(group, tried);
            };
        } else if (entry == QLatin1String("norm")) {
            const NormSet &set = *NormSets::forMode(command == C::NormsOwn ? NormTableModes::kOwnHealthy
                                                                          : NormTableModes::kInstituteHealthy);
            NormGroup group = NormStorage(a).load(set, NormStorage(a).list(set).first().ident);
            group.rodzaj = QStringLiteral("Przedszkolaki");
            // set is bound by reference to the set that forMode returns, while the group is a copy
            // carrying a new name.
            save = [&a, &set, group](CatalogueSaveTry &tried) mutable { return NormStorage(a).save(set, group, tried); };
        } else {
            QMap<int, ComponentName> names = ComponentNames(a).names(ComponentModel::kFirstUserNamed,
                                                                     ComponentModel::kLastUserNamed);
            names[87].name = QStringLiteral("Kofeina");
            // The held version is taken before the second import, as it would be when the names
            // window opened.
            HeldVersion held = SaveSteps::held(a, ComponentNames::catalogue(), ComponentNames(a).userNamesVersion());
            save = [&a, names, held](CatalogueSaveTry &tried) mutable {
                return ComponentNames(a).saveNames(names, held, tried);
            };
        }

        // B imports again from the same source. The new rows carry the same names, codes and
        // numbers, so A can learn that its entry was replaced only from the replacement itself.
        runImport(program.messages(), command);
        importDialog->close();
        const QStringList tables = ImportTables::tableNamesOf(command);
        const QStringList imported = snapshot(tables);
        CatalogueSaveTry tried;
        // The save must stop at once with ReplacedByImport and write nothing over the imported
        // rows.
        QCOMPARE(save(tried), CatalogueSaveResult::ReplacedByImport);
        a.close();
        testDb->close();
        QCOMPARE(snapshot(tables), imported);
    }

    // An alias without a database: the user points to a backup, which gives the same rows.
    void backupGivesTheSameRows()
    {
        if (gbak().isEmpty())
            QSKIP("gbak is not installed");
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildSettings(older);
        buildProducts(older, false);
        // The database file is closed before gbak backs it up.
        older.close();
        const QString backup = older.folder() + QStringLiteral("/ZODA5.GBK");
        QProcess tool;
        tool.start(gbak(), {QStringLiteral("-b"), older.path(), backup});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);

        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, backup);
        // The alias points to a file that does not exist, so each command asks for a file and is
        // given the backup.
        mapAlias(QStringLiteral("Zoda5"), older.folder() + QStringLiteral("/BRAK.GDB"));
        for (ImportTables::Command command : {ImportTables::Command::Settings, ImportTables::Command::ProductsOwn})
            runImport(program.messages(), command);
        // Asked at each command, from the file chosen last.
        QCOMPARE(chooserRequests.size(), 2);
        QCOMPARE(chooserRequests.last().startPath, backup);
        QVERIFY(program.messages().lastText().startsWith(QStringLiteral("Zaimportowano wiersze")));
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::Settings)
                                   + ImportTables::tableNamesOf(ImportTables::Command::ProductsOwn);
        testDb->close();
        const QStringList fromBackup = snapshot(tables);

        // Now the alias names the database itself, and the same two commands must give the rows
        // the backup gave.
        mapAlias(QStringLiteral("Zoda5"), older.path());
        for (ImportTables::Command command : {ImportTables::Command::Settings, ImportTables::Command::ProductsOwn})
            runImport(program.messages(), command);
        testDb->close();
        QCOMPARE(snapshot(tables), fromBackup);
    }

    // A backup goes to gbak as an argument list with a scratch target; the program's
    // credentials stay out of it.
    void backupRestoredThroughGbak()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        holdSoupProducts();
        buildDishes(older);
        older.close();
        // The name holds a blank and $HOME, which a shell would split or expand. The log must show
        // it as one argument, unchanged.
        const QString backup = older.folder() + QStringLiteral("/kopia z odstępem $HOME.GBK");
        QVERIFY(QFile::copy(older.path(), backup));
        const QString log = older.folder() + QStringLiteral("/wywołania.txt");
        GbakRunner::setProgram(writeStandInGbak(
            older.folder(), QStringLiteral("for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> '%1'; done\n"
                                           "printf 'password:%s\\n' \"$ISC_PASSWORD\" >> '%1'\n"
                                           "cp \"$2\" \"$3\"")
                                .arg(log)));
        const QByteArray oldPassword = qgetenv("ISC_PASSWORD");
        // A password is set, so that passing it on to gbak would show in the log.
        qputenv("ISC_PASSWORD", "Tajne-Haslo-9");
        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, backup);
        mapAlias(QStringLiteral("Zoda5"), older.folder() + QStringLiteral("/BRAK.GDB"));

        runImport(program.messages(), ImportTables::Command::DishesOwn);
        qputenv("ISC_PASSWORD", oldPassword);
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\nPOTRAWY: 1\nPOTRAWYS: 2\nKINDSPOT: 1"));
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // Four lines: the -c switch, the backup, the target, and the empty password.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.mid(0, 2), QStringList({QStringLiteral("arg:-c"), QStringLiteral("arg:") + backup}));
        // The target is an absolute path outside the backup's folder.
        QVERIFY2(lines[2].startsWith(QStringLiteral("arg:/")) && !lines[2].startsWith(QStringLiteral("arg:") + older.folder()),
                 qPrintable(lines[2]));
        QCOMPARE(lines[3], QStringLiteral("password:")); // a local scratch file needs none of the program's
        QVERIFY(!QFileInfo::exists(lines[2].mid(4))); // the scratch copy goes with the command
        QCOMPARE(chooserRequests.size(), 1);
    }

    void backupThatDoesNotRestore_data()
    {
        QTest::addColumn<QString>("body"); // of the stand-in; empty: no tool there
        QTest::addColumn<QString>("reason");  // in the main text, after the file
        QTest::addColumn<QString>("details"); // the tool's own words
        // The tool's output goes only to the details, while the main text gives the reason in
        // Polish.
        QTest::newRow("tool reports an error") << "echo 'gbak: ERROR: uszkodzona kopia'; exit 1"
                                               << "Program gbak zgłosił błąd; jego komunikat podają szczegóły."
                                               << "gbak: ERROR: uszkodzona kopia";
        QTest::newRow("not a backup") << "echo 'gbak: ERROR:expected backup description record'; exit 1"
                                      << "Ten plik nie jest kopią zapasową bazy programu Zoda"
                                      << "gbak: ERROR:expected backup description record";
        // A clean exit that leaves no database behind is still a failed restore.
        QTest::newRow("tool ends well without a database") << "exit 0" << "Program gbak nie utworzył bazy danych." << "";
        // The script kills itself, so gbak ends by a signal rather than with an exit code.
        QTest::newRow("tool killed") << "kill -9 $$" << "Program gbak zakończył się nieprawidłowo." << "";
        // An empty body points the runner at a path that does not exist.
        QTest::newRow("no tool") << "" << "Nie można uruchomić programu gbak" << "";
    }
    // Nothing changes, the reason is shown, and the next command asks for the file again.
    void backupThatDoesNotRestore()
    {
        QFETCH(QString, body);
        QFETCH(QString, reason);
        QFETCH(QString, details);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        QTemporaryDir folder;
        const QString backup = folder.filePath(QStringLiteral("ZODA5.GBK"));
        QFile junk(backup);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("kopia");
        junk.close();
        GbakRunner::setProgram(body.isEmpty() ? folder.filePath(QStringLiteral("brak/gbak"))
                                              : writeStandInGbak(folder.path(), body));
        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, backup);
        mapAlias(QStringLiteral("Zoda5"), folder.filePath(QStringLiteral("BRAK.GDB")));
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::Settings);
        const QStringList before = snapshot(tables);
        const QStringList savedRows = snapshot({"ANPROD", "RECPROD"});

        // Two runs: each one asks the chooser again, so a file whose restore failed is not taken
        // as the source of the next command, and each run shows the same error.
        for (int run = 1; run <= 2; ++run) {
            runImport(program.messages(), ImportTables::Command::Settings);
            QCOMPARE(chooserRequests.size(), run);
            const Msg::Request shown = program.messages().messages().last();
            QCOMPARE(shown.title, QStringLiteral("Błąd"));
            const QString expected = QStringLiteral("Nie można odtworzyć kopii „%1”.\n").arg(backup) + reason;
            QVERIFY2(shown.text.startsWith(expected), qPrintable(shown.text));
            QCOMPARE(shown.details, details);
            // The tool's own words stay out of the main text.
            QVERIFY2(!shown.text.contains(QStringLiteral("gbak:")), qPrintable(shown.text));
        }
        testDb->close();
        QCOMPARE(snapshot(tables), before);
    }

    // A chosen file that is neither a database nor a backup: the main text says so in
    // Polish; the engine's or tool's own words stand in the details only.
    void chosenFileThatIsNoDatabase_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("toolWords"); // in the details
        QTest::newRow("text named as a database")
            << "NOTATKI.GDB"
            << "Nie można otworzyć bazy „%1”.\nTen plik nie jest bazą danych programu Zoda albo jest uszkodzony."
            << "less than expected";
        QTest::newRow("text named as a backup")
            << "NOTATKI.GBK"
            << "Nie można odtworzyć kopii „%1”.\nTen plik nie jest kopią zapasową bazy programu Zoda albo kopia jest "
               "niepełna lub uszkodzona."
            << "expected backup description record";
    }
    void chosenFileThatIsNoDatabase()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, reason);
        QFETCH(QString, toolWords);
        // Only the backup case needs the real gbak.
        if (fileName.endsWith(QLatin1String(".GBK")) && gbak().isEmpty())
            QSKIP("gbak is not installed");
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        QTemporaryDir folder;
        const QString file = folder.filePath(fileName);
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // A plain text file, named like a database or like a backup.
        text.write("Zakupy na poniedziałek: mleko, chleb, masło.\n");
        text.close();
        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, file);
        mapAlias(QStringLiteral("Zoda5"), folder.filePath(QStringLiteral("BRAK.GDB")));
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::ProductsOwn);
        const QStringList before = snapshot(tables);
        const QStringList savedRows = snapshot({"ANPROD", "RECPROD"});

        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        const Msg::Request shown = program.messages().messages().last();
        QCOMPARE(shown.icon, Msg::Icon::Critical);
        QVERIFY2(shown.text.startsWith(reason.arg(file)), qPrintable(shown.text));
        // Neither the engine's nor the tool's words may reach the main text; they stand only in
        // the details.
        for (const char *engineWords : {"I/O error", "gbak", "ERROR", "starsza wersja"})
            QVERIFY2(!shown.text.contains(QLatin1String(engineWords)), qPrintable(shown.text));
        QVERIFY2(shown.details.contains(toolWords), qPrintable(shown.details));
        testDb->close();
        QCOMPARE(snapshot(tables), before);
    }

    // A chosen database file that the engine refuses is told by what it is: written by a newer
    // server than this program's (it cannot be read here), by an older one (its backup is what
    // to choose), or held open by another program (to be closed first). A newer or older file
    // is Firebird 3's own with its header's structure version set to 13 or 11, as such a
    // server writes it; another program is the test's own copy holding the file open.
    void chosenDatabaseThatDoesNotOpenIsToldByItsCause_data()
    {
        QTest::addColumn<Unopened>("trouble");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("engineWords"); // in the details
        QTest::newRow("written by a newer server")
            << Unopened::NewerStructure
            << "Bazę zapisała nowsza wersja serwera bazy danych niż ta, z której korzysta ten program, więc ten "
               "program nie może jej odczytać."
            << "found 13.0";
        QTest::newRow("written by an older server")
            << Unopened::OlderStructure
            << "Bazę zapisała starsza wersja serwera bazy danych. Wskaż jej kopię zapasową (.GBK), zrobioną w starszej "
               "wersji programu."
            << "found 11.0";
        QTest::newRow("held open by another program")
            << Unopened::HeldByAnotherProgram
            << "Inny program ma ten plik otwarty. Zamknij tamten program i wybierz polecenie ponownie."
            << "Database already opened with engine instance";
    }
    void chosenDatabaseThatDoesNotOpenIsToldByItsCause()
    {
        QFETCH(Unopened, trouble);
        QFETCH(QString, reason);
        QFETCH(QString, engineWords);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("ZODA5.GDB"));
        // An empty string means the file was made.
        QCOMPARE(DatabaseCreator::createEmptyFile(file), QString());
        QProcess holder;
        // Closing the write channel ends the holder's wait on its input, and a holder still
        // running after 30 s is killed.
        const auto ended = qScopeGuard([&] {
            holder.closeWriteChannel();
            if (holder.state() != QProcess::NotRunning && !holder.waitForFinished(30000))
                holder.kill();
        });
        if (trouble == Unopened::HeldByAnotherProgram) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The variable makes main start the holder instead of the tests.
            environment.insert(QLatin1String(kHeldDatabase), file);
            holder.setProcessEnvironment(environment);
            holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            holder.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(holder.waitForStarted());
            // The test waits for the holder's line, or for its end if it fails to open the file.
            QVERIFY(QTest::qWaitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; }, 60000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("otwarta"));
        } else {
            // The file just made has ODS 12, which is set to 13 or to 11.
            QVERIFY(setOnDiskStructure(file, trouble == Unopened::NewerStructure ? 13 : 11));
        }
        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, file);
        mapAlias(QStringLiteral("Zoda5"), folder.filePath(QStringLiteral("BRAK.GDB")));
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::ProductsOwn);
        const QStringList before = snapshot(tables);

        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        QCOMPARE(chooserRequests.size(), 1);
        const Msg::Request shown = program.messages().messages().last();
        QCOMPARE(shown.icon, Msg::Icon::Critical);
        // The main text is compared whole, so it holds the file and the cause and nothing from the
        // engine.
        QCOMPARE(shown.text, QStringLiteral("Nie można otworzyć bazy „%1”.\n").arg(file) + reason);
        QVERIFY2(shown.details.contains(engineWords), qPrintable(shown.details));
        testDb->close();
        QCOMPARE(snapshot(tables), before);
    }

    // The question before a command names what it replaces as the user knows it, the file it
    // comes from and what the file holds, each in its number's form.
    void questionNamesTheCatalogues_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("replaced"); // %1: the file
        QTest::addColumn<QString>("note");     // what the replacement means for stored documents
        using C = ImportTables::Command;
        // Stored analyses name their norms by number.
        const QString byNumber = QStringLiteral("Zapisane analizy będą korzystać z nowych norm o tych samych numerach, "
                                                "co normy zastąpione.\n");
        QTest::newRow("institute norms") << C::NormsInstitute
                                         << "Normy IŻŻ (dla osób zdrowych i dla osób chorych) zostaną zastąpione 1 "
                                            "grupą norm z pliku „%1”."
                                         << byNumber;
        QTest::newRow("own norms") << C::NormsOwn
                                   << "Normy własne (dla osób zdrowych i dla osób chorych) zostaną zastąpione 2 "
                                      "grupami norm z pliku „%1”."
                                   << byNumber;
        // Stored documents name products and dishes by name.
        QTest::newRow("own products") << C::ProductsOwn
                                      << "Produkty własne zostaną zastąpione 3 produktami własnymi z pliku „%1”, a ich "
                                         "grupy – 1 grupą produktów."
                                      << "Zapisane jadłospisy, potrawy i receptury, w których występują produkty "
                                         "własne nieobecne w importowanej bazie, stracą te pozycje.\n";
        QTest::newRow("own dishes") << C::DishesOwn
                                    << "Potrawy własne z ich składnikami zostaną zastąpione 1 potrawą z pliku „%1”, a "
                                       "ich grupy – 2 grupami potraw."
                                    << "Zapisane jadłospisy i receptury, w których występują potrawy nieobecne w "
                                       "importowanej bazie, stracą te pozycje.\n";
        QTest::newRow("institute products") << C::ProductsInstitute
                                            << "Produkty IŻŻ zostaną zastąpione 1 produktem IŻŻ z pliku „%1”, a ich "
                                               "grupy – 5 grupami produktów."
                                            << "Zapisane jadłospisy, potrawy i receptury, w których występują "
                                               "produkty IŻŻ nieobecne w importowanej bazie, stracą te pozycje.\n";
        QTest::newRow("the rest") << C::Settings
                                  << "Nazwy posiłków, norma posiłku profilaktycznego, straty składników, wybór "
                                     "składników do analiz, nazwy składników i lista rodzajów zostaną zastąpione "
                                     "danymi z pliku „%1”."
                                  << "";
    }
    void questionNamesTheCatalogues()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, replaced);
        QFETCH(QString, note);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildSettings(older);
        buildProducts(older, false);
        buildProducts(older, true);
        // Deleting everything but the first row leaves one institute product in each table.
        older.exec(QStringLiteral("DELETE FROM WOPRYN01 WHERE LP > 1"));
        older.exec(QStringLiteral("DELETE FROM WOPJAD01 WHERE LP > 1"));
        // Four more institute groups, five in all.
        for (int group = 2; group <= 5; ++group)
            older.exec(QStringLiteral("INSERT INTO KINDS (ID, PREFIX, KIND) VALUES (%1, '0%1', 'Grupa %1')").arg(group));
        holdSoupProducts();
        buildDishes(older);
        // A second dish group, two in all.
        older.exec(QStringLiteral("INSERT INTO KINDSPOT (PREFIX, KIND) VALUES ('Z2', 'Desery')"));
        buildNorms(older, false);
        buildNorms(older, true);
        // A second own group, IDENT 32, in every own table, giving two own norm groups.
        for (const QString &table : Schema::normTableNames().mid(8, 8))
            older.exec(QStringLiteral("INSERT INTO %1 (RODZAJ, IDENT) VALUES ('Dorośli', 32)").arg(table));
        // No alias is mapped, so the command asks for the file and is answered with the older
        // database.
        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, older.path());
        child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
        // This time version 4 is ticked; the question names the chosen file.
        click(child<QCheckBox>(importDialog, "ChW4"));
        // No is queued, so the command stops after its question.
        program.messages().answerNext(QMessageBox::No);
        click(buttonOf(command));
        QCOMPARE(chooserRequests.size(), 1);
        // Only the question was shown, with no report after it.
        QCOMPARE(program.messages().messages().size(), 1);
        const Msg::Request question = program.messages().messages().last();
        QCOMPARE(question.text, replaced.arg(older.path()) + QLatin1Char('\n') + note + QStringLiteral("Czy kontynuować?"));
        QCOMPARE(question.icon, Msg::Icon::Question);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        // No table name may appear, because the question speaks of catalogues as the user knows
        // them.
        for (const QString &table : ImportTables::tableNamesOf(command))
            QVERIFY2(!question.text.contains(table), qPrintable(table));
    }

    // A database chosen by mistake that holds nothing of a catalogue: the question names the
    // file and its 0 rows, warns that the catalogue goes whole, and Enter ("Nie", the default)
    // changes nothing.
    void emptySourceIsNamedAndWarnedOf_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("question"); // %1: the file
        using C = ImportTables::Command;
        QTest::newRow("own products")
            << C::ProductsOwn
            << "Produkty własne zostaną zastąpione 0 produktami własnymi z pliku „%1”, a ich grupy – 0 grupami "
               "produktów.\nUwaga: plik „%1” nie zawiera żadnych produktów własnych. Import usunie wszystkie produkty "
               "własne z bazy.\n";
        QTest::newRow("own dishes")
            << C::DishesOwn
            << "Potrawy własne z ich składnikami zostaną zastąpione 0 potrawami z pliku „%1”, a ich grupy – 0 grupami "
               "potraw.\nUwaga: plik „%1” nie zawiera żadnych potraw. Import usunie wszystkie potrawy własne z bazy.\n";
        QTest::newRow("institute products")
            << C::ProductsInstitute
            << "Produkty IŻŻ zostaną zastąpione 0 produktami IŻŻ z pliku „%1”, a ich grupy – 0 grupami produktów.\n"
               "Uwaga: plik „%1” nie zawiera żadnych produktów IŻŻ. Import usunie wszystkie produkty IŻŻ z bazy.\n";
        QTest::newRow("institute norms")
            << C::NormsInstitute
            << "Normy IŻŻ (dla osób zdrowych i dla osób chorych) zostaną zastąpione 0 grupami norm z pliku „%1”.\n"
               "Uwaga: plik „%1” nie zawiera żadnych norm IŻŻ. Import usunie wszystkie normy IŻŻ z bazy.\n";
    }
    void emptySourceIsNamedAndWarnedOf()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, question);
        // A database of this program as made holds empty catalogues.
        TestDatabase source; // a database of the program, as made: its catalogues empty
        source.db().close();
        const QString empty = source.path();
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        // The program's catalogues get rows, so a wrong Yes would visibly empty them.
        Fixture::insertHandWorkedCatalogues();
        QVERIFY(testDb->commitTransaction());
        const QStringList tables = ImportTables::tableNamesOf(command);
        const QStringList before = snapshot(tables);
        QVERIFY(!before.isEmpty());
        QList<FileChooser::Request> chooserRequests;
        answerChooser(chooserRequests, empty);

        child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
        click(child<QCheckBox>(importDialog, "ChW5"));
        click(buttonOf(command)); // Enter: the default answer
        QCOMPARE(program.messages().messages().size(), 1);
        const Msg::Request asked = program.messages().messages().last();
        QVERIFY2(asked.text.startsWith(question.arg(empty)), qPrintable(asked.text));
        // An empty source turns the question into a warning, still with No as the default.
        QCOMPARE(asked.icon, Msg::Icon::Warning);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(asked.defaultButton, QMessageBox::No);
        testDb->close();
        QCOMPARE(snapshot(tables), before);
    }

    // The source is asked for first at every command, starting from the file chosen last.
    void sourceAskedAtEveryCommand()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildProducts(older, false);
        holdSoupProducts();
        buildDishes(older);
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::DishesOwn)
                                   + ImportTables::tableNamesOf(ImportTables::Command::ProductsOwn);
        QList<FileChooser::Request> chooserRequests;
        // No alias is mapped, and the chooser answers with the older database.
        answerChooser(chooserRequests, older.path());
        child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
        click(child<QCheckBox>(importDialog, "ChW5"));

        program.messages().answerNext(QMessageBox::Yes);
        click(buttonOf(ImportTables::Command::DishesOwn));
        QCOMPARE(chooserRequests.size(), 1);
        // The first message is the question, and it names the chosen file.
        QVERIFY2(program.messages().messages().first().text.contains(QStringLiteral("z pliku „%1”").arg(older.path())),
                 qPrintable(program.messages().messages().first().text));
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaimportowano wiersze z bazy Zoda 5:\nPOTRAWY: 1\nPOTRAWYS: 2\nKINDSPOT: 1"));

        // The next command asks again, offering the file chosen last; declined, it changes nothing.
        const QStringList dishes = snapshot(tables);
        // The recorder is cleared, so the count below covers only the second command's messages.
        program.messages().clear();
        program.messages().answerNext(QMessageBox::No);
        click(buttonOf(ImportTables::Command::ProductsOwn));
        QCOMPARE(chooserRequests.size(), 2);
        // The chooser starts at the file chosen last.
        QCOMPARE(chooserRequests.last().startPath, older.path());
        QCOMPARE(program.messages().messages().size(), 1);
        testDb->close();
        QCOMPARE(snapshot(tables), dishes);
    }

    // The norm import's question names the saved analyses whose counted norm groups the
    // imported tables lack: their people would count nowhere. The older database holds the
    // one institute group 31 "Dzieci"; the database the institute groups 7 "Przedszkolaki"
    // (healthy), 8 "Chorzy" (sick) and 31, and the own group 7.
    void normImportNamesTheAnalysesWhoseGroupsItDrops()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildNorms(older, false);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        // The program gets four norm groups: institute healthy 7 and 31, institute sick 8, and own
        // 7. Each gets a name so the question can show it.
        for (const auto &[table, ident, name] : {std::tuple{"NORMSZZ", 7, "Przedszkolaki"}, {"NORMSZZ", 31, "Dzieci"},
                                                 {"NORMSCHZ", 8, "Chorzy"}, {"NORMSZZW", 7, "Własna"}}) {
            Fixture::insertNorm(QString::fromLatin1(table), ident, QStringLiteral("4-6 lat"), true, {});
            testDb->query()
                .prepare(QStringLiteral("UPDATE %1 SET RODZAJ = :R WHERE IDENT = :I").arg(QString::fromLatin1(table)))
                .bind(QStringLiteral("R"), QString::fromUtf8(name))
                .bind(QStringLiteral("I"), ident)
                .exec();
        }
        // The five meal shares used by every analysis here.
        const std::array<double, 5> shares{0.2, 0.1, 0.4, 0.1, 0.2};
        // Loses both its groups.
        Fixture::insertAnalysis(QStringLiteral("12"), shares, 1);
        Fixture::insertSlot(QStringLiteral("12"), 1, 1, 0, 7, QStringLiteral("I"), 10);
        Fixture::insertSlot(QStringLiteral("12"), 1, 1, 1, 8, QStringLiteral("I"), 2); // no healthy group: counts nobody now
        Fixture::insertSlot(QStringLiteral("12"), 2, 3, 0, 7, QStringLiteral("I"), 10);
        // Group 31 is in the source, so analysis 12's people of group 31 stay counted.
        Fixture::insertSlot(QStringLiteral("12"), 1, 3, 0, 31, QStringLiteral("I"), 5);
        Fixture::insertAnalysis(QStringLiteral("15"), shares, 1, QStringLiteral("Dla osób chorych"));
        Fixture::insertSlot(QStringLiteral("15"), 1, 1, 0, 8, QStringLiteral("I"), 3);
        // Keep theirs: the group the import brings, an own group, an empty slot, no norms.
        Fixture::insertAnalysis(QStringLiteral("13"), shares, 1);
        Fixture::insertSlot(QStringLiteral("13"), 1, 1, 0, 31, QStringLiteral("I"), 4);
        // Own group 7 is outside an institute import, and group 7 with 0 people counts nobody
        // before or after.
        Fixture::insertSlot(QStringLiteral("13"), 1, 2, 0, 7, QStringLiteral("W"), 4);
        Fixture::insertSlot(QStringLiteral("13"), 1, 3, 0, 7, QStringLiteral("I"), 0);
        // An analysis without norms counts no groups, so the question does not name it.
        Fixture::insertAnalysis(QStringLiteral("14"), shares, 1, QStringLiteral("Analiza bez norm"));
        Fixture::insertSlot(QStringLiteral("14"), 1, 1, 0, 7, QStringLiteral("I"), 4);
        // Ten more analyses that lose "Przedszkolaki": the question shows the first ten in all.
        for (int i = 1; i <= 10; ++i) {
            // The numbers P01 to P10 are zero-padded, and the listing puts them after 12 and 15.
            const QString number = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            Fixture::insertAnalysis(number, shares, 1);
            Fixture::insertSlot(number, 1, 1, 0, 7, QStringLiteral("I"), 1);
        }
        QVERIFY(testDb->commitTransaction());
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::NormsInstitute);
        const QStringList before = snapshot(tables);

        child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
        click(child<QCheckBox>(importDialog, "ChW5"));
        program.messages().answerNext(QMessageBox::No);
        click(buttonOf(ImportTables::Command::NormsInstitute));
        QCOMPARE(program.messages().messages().size(), 1);
        // Analysis 12 is named for Przedszkolaki alone, and 15 loses Chorzy. Worked example:
        // twelve analyses lose a group, the first ten are listed, and "i jeszcze 2" stands for P09
        // and P10.
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Normy IŻŻ (dla osób zdrowych i dla osób chorych) zostaną zastąpione 1 grupą norm z "
                                "bazy Zoda 5 „%1”.\n"
                                "Zapisane analizy będą korzystać z nowych norm o tych samych numerach, co normy "
                                "zastąpione.\n"
                                "Tych grup norm zapisanych analiz nie ma w importowanej bazie, więc analizy nie "
                                "policzą ich osób:\n"
                                "Analiza 12: Przedszkolaki\nAnaliza 15: Chorzy\nAnaliza P01: Przedszkolaki\n"
                                "Analiza P02: Przedszkolaki\nAnaliza P03: Przedszkolaki\nAnaliza P04: Przedszkolaki\n"
                                "Analiza P05: Przedszkolaki\nAnaliza P06: Przedszkolaki\nAnaliza P07: Przedszkolaki\n"
                                "Analiza P08: Przedszkolaki\ni jeszcze 2\nCzy kontynuować?")
                     .arg(older.path()));
        testDb->close();
        QCOMPARE(snapshot(tables), before);
    }

    // An analysis is open while a norm import leaves its group 7 out of the norm tables: once
    // the import window is closed, the analysis window shows the people the analysis counts
    // now. Day 1: 10 people of group 7 at breakfast (20 %) and 5 of group 31 at dinner (40 %):
    // 2 + 2 = 4,00 before, 2,00 after.
    void openAnalysisShowsThePeopleANormImportLeftCounted()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildNorms(older, false);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        for (const int ident : {7, 31})
            Fixture::insertNorm(QStringLiteral("NORMSZZ"), ident, QStringLiteral("4-6 lat"), true, {});
        Fixture::insertAnalysis(QStringLiteral("12"), {0.2, 0.1, 0.4, 0.1, 0.2}, 1);
        Fixture::insertSlot(QStringLiteral("12"), 1, 1, 0, 7, QStringLiteral("I"), 10);
        Fixture::insertSlot(QStringLiteral("12"), 1, 3, 0, 31, QStringLiteral("I"), 5);
        testDb->query().exec(QStringLiteral("UPDATE ANALYSIS SET FROMD = '2024/03/04', TOD = '2024/03/13'"));
        QVERIFY(testDb->commitTransaction());
        // The analysis is open in its window before the import, and its first day's label reads
        // 4,00.
        QVERIFY2(program.documents().loadAnalysis(QStringLiteral("12")), qPrintable(program.messages().lastText()));
        const auto *dayOne = child<QLabel>(program.documents().analyses().window(), "LOsob1");
        QCOMPARE(dayOne->text(), QStringLiteral("4,00"));

        runImport(program.messages(), ImportTables::Command::NormsInstitute);
        QVERIFY2(program.messages().lastText().startsWith(QStringLiteral("Zaimportowano")),
                 qPrintable(program.messages().lastText()));
        click(child<QPushButton>(importDialog, "AnulujBut"));
        QVERIFY(!importDialog->isVisible());
        // Worked example: after the import only group 31's 5 people at 40 % count, 5 × 0.4 = 2,00.
        QCOMPARE(dayOne->text(), QStringLiteral("2,00"));
    }

    // The import of institute products, own products or dishes replaces the catalogue, so
    // saved documents naming what the older database lacks lose those rows: the question says
    // so before anything changes, and the report names each document and the names it loses.
    // The older database holds the institute and the own products " Mleko 2% ", "Masło",
    // "Chleb żytni" and the one dish "Zupa mleczna"; the saved documents name the own "Jogurt"
    // and "Kefir", the institute "Ser biały" and "Twaróg" and the dish "Kisiel", which it
    // lacks, beside "Masło", "Mleko 2%" and "Zupa mleczna", which it holds.
    void importNamesTheSavedDocumentsThatLoseRows_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("report");
        using C = ImportTables::Command;
        QTest::newRow("own products")
            << C::ProductsOwn
            << "Zapisane jadłospisy, potrawy i receptury, w których występują produkty własne nieobecne w importowanej "
               "bazie, stracą te pozycje.\n"
            << "Zaimportowano wiersze z bazy Zoda 5:\nRYNKW: 3\nJADW: 3\nKINDSW: 1\n\n"
               "Zapisane dokumenty straciły pozycje produktów własnych, których nie ma w zaimportowanej bazie; wyniki "
               "ich nie liczą:\nAnaliza 12: Jogurt, Kefir\nAnaliza bez norm 7: Jogurt\nPotrawa Placek: Jogurt\n"
               "Receptura 3: Jogurt";
        QTest::newRow("own dishes")
            << C::DishesOwn
            << "Zapisane jadłospisy i receptury, w których występują potrawy nieobecne w importowanej bazie, stracą "
               "te pozycje.\n"
            << "Zaimportowano wiersze z bazy Zoda 5:\nPOTRAWY: 1\nPOTRAWYS: 2\nKINDSPOT: 1\n\n"
               "Zapisane dokumenty straciły pozycje potraw, których nie ma w zaimportowanej bazie; wyniki ich nie "
               "liczą:\nAnaliza 12: Kisiel\nReceptura 3: Kisiel";
        QTest::newRow("institute products")
            << C::ProductsInstitute
            << "Zapisane jadłospisy, potrawy i receptury, w których występują produkty IŻŻ nieobecne w importowanej "
               "bazie, stracą te pozycje.\n"
            << "Zaimportowano wiersze z bazy Zoda 5:\nWOPRYN01: 3\nWOPJAD01: 3\nKINDS: 1\n\n"
               "Zapisane dokumenty straciły pozycje produktów IŻŻ, których nie ma w zaimportowanej bazie; wyniki "
               "ich nie liczą:\nAnaliza 12: Ser biały, Twaróg\nAnaliza bez norm 7: Ser biały\nPotrawa Placek: Ser "
               "biały\nReceptura 3: Twaróg";
    }
    void importNamesTheSavedDocumentsThatLoseRows()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QString, note);
        QFETCH(QString, report);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        buildProducts(older, false);
        buildProducts(older, true);
        buildDishes(older);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        holdSoupProducts(); // institute "Mleko 2%", own "Masło"
        // Own Jogurt and Kefir and institute Ser biały and Twaróg are in the program but not in
        // the source.
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Jogurt"), {{3, 60}});
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Kefir"), {{3, 50}});
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Ser biały"), {{3, 100}});
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Twaróg"), {{3, 110}});
        Fixture::insertDish(QStringLiteral("Placek"), {{QStringLiteral("Jogurt"), 40, QStringLiteral("W")},
                                                      {QStringLiteral("Masło"), 10, QStringLiteral("W")},
                                                      {QStringLiteral("Ser biały"), 30, QStringLiteral("I")}});
        // The source lacks Kisiel but holds Zupa mleczna.
        Fixture::insertDish(QStringLiteral("Kisiel"), {});
        Fixture::insertDish(QStringLiteral("Zupa mleczna"), {});
        Fixture::insertAnalysis(QStringLiteral("12"), {0.2, 0.1, 0.4, 0.1, 0.2}, 1);
        // Analysis 12 names every product and dish of all three kinds.
        for (const auto &[product, base] : {std::pair{"Jogurt", "W"}, {"Kefir", "W"}, {"Masło", "W"}, {"Kisiel", "P"},
                                            {"Zupa mleczna", "P"}, {"Mleko 2%", "I"}, {"Twaróg", "I"},
                                            {"Ser biały", "I"}})
            Fixture::insertMenuRow(QStringLiteral("12"), QString::fromUtf8(product), 100, 0, QString::fromUtf8(base),
                                   QStringLiteral("S"));
        Fixture::insertAnalysis(QStringLiteral("7"), {0.2, 0.1, 0.4, 0.1, 0.2}, 1, QStringLiteral("Analiza bez norm"));
        // Analysis 7 names Jogurt twice, and the report names it once.
        Fixture::insertMenuRow(QStringLiteral("7"), QStringLiteral("Jogurt"), 100, 0, QStringLiteral("W"), QStringLiteral("S"));
        Fixture::insertMenuRow(QStringLiteral("7"), QStringLiteral("Jogurt"), 50, 1, QStringLiteral("W"), QStringLiteral("O"));
        Fixture::insertMenuRow(QStringLiteral("7"), QStringLiteral("Zupa mleczna"), 250, 0, QStringLiteral("P"),
                               QStringLiteral("O"));
        Fixture::insertMenuRow(QStringLiteral("7"), QStringLiteral("Ser biały"), 20, 1, QStringLiteral("I"),
                               QStringLiteral("S"));
        testDb->query().exec(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL) VALUES ('3', 'Deser')"));
        for (const auto &[product, base] : {std::pair{"Jogurt", "W"}, {"Masło", "W"}, {"Kisiel", "P"}, {"Twaróg", "I"},
                                            {"Mleko 2%", "I"}})
            testDb->query()
                .prepare(QStringLiteral("INSERT INTO RECPROD (NUMER, PRODUKT, WAGA, ZRODLO) VALUES ('3', :P, 100, :Z)"))
                .bind(QStringLiteral("P"), QString::fromUtf8(product))
                .bind(QStringLiteral("Z"), QString::fromUtf8(base))
                .exec();
        QVERIFY(testDb->commitTransaction());
        testDb->close();
        const QStringList tables = ImportTables::tableNamesOf(command) + QStringList{"ANPROD", "RECPROD"};
        const QStringList before = snapshot(tables);
        const QStringList savedRows = snapshot({"ANPROD", "RECPROD"});

        // Declined: asked before anything is written, and nothing changes.
        child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
        // Declined first: the question must warn of the rows to be lost, and nothing may change.
        click(child<QCheckBox>(importDialog, "ChW5"));
        program.messages().answerNext(QMessageBox::No);
        click(buttonOf(command));
        QCOMPARE(program.messages().messages().size(), 1);
        QVERIFY2(program.messages().lastText().contains(note), qPrintable(program.messages().lastText()));
        testDb->close();
        QCOMPARE(snapshot(tables), before);

        // Then accepted: the report names each document with the names it lost, each name once.
        runImport(program.messages(), command);
        QCOMPARE(program.messages().lastText(), report);
        // The saved rows stay as they were: only the catalogue changed.
        testDb->close();
        QCOMPARE(snapshot({"ANPROD", "RECPROD"}), savedRows);
    }

    // Workstation B has read the catalogue (its lists opened) when workstation A stores more of
    // it and saves documents naming it; then B imports the catalogue. The import replaces the
    // catalogue as stored now: every row A added goes with the rest, one row per name stays,
    // the documents read the imported rows, and the question or the report names A's documents
    // that lose rows. The cases:
    // - own products: B holds Mleko 2% (1, 50 kcal) and Masło (2, 700); A adds Kefir 2% (3, code
    //   1.2, no energy typed) and Jogurt (4), and saves card R/1 with 100 g Kefir 2% and R/2 with
    //   Jogurt. The source holds Mleko 2%, Masło and Kefir 2% (3, 3,3 kcal): R/1 is
    //   100 g × 3,3 / 100 g = 3,30 kcal (A's row left beside it would give 0,00), R/2 loses Jogurt.
    // - institute products: A changes Kefir (committed before the import begins) and saves the
    //   dish Koktajl and card R/1, both with Kefir, which the source lacks.
    // - own norms: B holds Dorośli (1); A adds Seniorzy (2) and Sportowcy (3) and saves analysis
    //   12 counting 5 people of Sportowcy. The source holds Szkoła (2): the question names 12.
    // - dishes: A adds the own product Masło (700 kcal), its own Zupa mleczna (100 g Masło) and
    //   Kisiel, card R/1 with 100 g Zupa mleczna and R/2 with Kisiel. The source's Zupa mleczna
    //   is 80,5 g institute Mleko 2% (50 kcal) and 19,5 g own Masło per 100 g: R/1 is
    //   80,5 × 50 / 100 + 19,5 × 700 / 100 = 40,25 + 136,50 = 176,75 kcal; Masło is in the
    //   catalogue now, so no ingredient is named as lacking it; R/2 loses Kisiel.
    void importReplacesTheCatalogueAsStoredNow_data()
    {
        QTest::addColumn<ImportTables::Command>("command");
        QTest::addColumn<QStringList>("stored"); // namedRows of the replaced tables afterwards
        QTest::addColumn<QString>("named");      // lines of the question or the report
        QTest::addColumn<QString>("unsaid");     // what no message says
        QTest::addColumn<QString>("energy");     // of card R/1; empty: not checked
        using C = ImportTables::Command;
        // Worked example: Kefir 2% comes with the source's 3.3 kcal, not A's empty energy, and
        // each own table holds the three source rows once.
        QStringList own;
        for (const char *table : {"JADW", "RYNKW"})
            for (const char *row : {"1|Mleko 2%|50", "2|Masło|700", "3|Kefir 2%|3.3"})
                own << QStringLiteral("%1|%2").arg(QLatin1String(table), QString::fromUtf8(row));
        own.sort();
        // Card R/1 gives 100 g × 3,3 / 100 g = 3,30, and R/2 loses Jogurt.
        QTest::newRow("own products") << C::ProductsOwn << own << "Receptura R/2: Jogurt" << QString() << "3,30";
        QStringList institute;
        for (const char *table : {"WOPJAD01", "WOPRYN01"})
            for (const char *row : {"1|Mleko 2%|1.5", "2|Masło|2.5", "3|Chleb żytni|3.5"})
                institute << QStringLiteral("%1|%2").arg(QLatin1String(table), QString::fromUtf8(row));
        institute.sort();
        // Kefir, A's changed institute product, is not in the source, so both the dish and the
        // card lose it.
        QTest::newRow("institute products") << C::ProductsInstitute << institute
                                            << "Potrawa Koktajl: Kefir\nReceptura R/1: Kefir" << QString() << QString();
        QStringList norms;
        for (const QString &table : Schema::normTableNames().mid(8, 8))
            norms << table + QStringLiteral("|2|Szkoła");
        norms.sort();
        // Only the source's Szkoła remains. A's Sportowcy goes, and analysis 12 is named.
        QTest::newRow("own norms") << C::NormsOwn << norms << "Analiza 12: Sportowcy" << QString() << QString();
        // The dish report must not name lacking products, since A's own Masło is in the catalogue.
        // R/1 gives 176,75.
        QTest::newRow("dishes") << C::DishesOwn << QStringList{"POTRAWY|Zupa mleczna"} << "Receptura R/2: Kisiel"
                                << "których produktów nie ma w katalogu" << "176,75";
    }
    void importReplacesTheCatalogueAsStoredNow()
    {
        QFETCH(ImportTables::Command, command);
        QFETCH(QStringList, stored);
        QFETCH(QString, named);
        QFETCH(QString, unsaid);
        QFETCH(QString, energy);
        using C = ImportTables::Command;
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        mapAlias(QStringLiteral("Zoda5"), older.path());
        const QStringList ownNorms = Schema::normTableNames().mid(8, 8);
        // Each case first gives the program B's state and gives the source the catalogue to
        // import.
        switch (command) {
        case C::ProductsOwn:
            buildOwnProducts(older, {{1, QStringLiteral("1.1"), QStringLiteral("Mleko 2%"), 50},
                                     {2, QStringLiteral("2.1"), QStringLiteral("Masło"), 700},
                                     {3, QStringLiteral("1.2"), QStringLiteral("Kefir 2%"), 3.3}});
            // Mleko 2% and Masło as B holds them, committed below.
            insertOwnProduct(*testDb, 1, QStringLiteral("1.1"), QStringLiteral("Mleko 2%"), 50);
            insertOwnProduct(*testDb, 2, QStringLiteral("2.1"), QStringLiteral("Masło"), 700);
            break;
        case C::ProductsInstitute:
            buildProducts(older, true);
            Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Kefir"), {{3, 40}});
            break;
        case C::NormsOwn:
            buildNorms(older, true, QString(), true, 2, QStringLiteral("Szkoła"));
            for (const QString &table : ownNorms) {
                Fixture::insertNorm(table, 1, QStringLiteral("19-65 lat"), false, {});
                testDb->query().exec(QStringLiteral("UPDATE %1 SET RODZAJ = 'Dorośli'").arg(table));
            }
            break;
        case C::DishesOwn:
        default:
            buildDishes(older);
            Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko 2%"), {{3, 50}});
            break;
        }
        QVERIFY(testDb->commitTransaction());
        const QStringList tables = ImportTables::tableNamesOf(command);
        namedRows(tables); // B's lists read the catalogue: its shared transaction begins

        Database a; // workstation A
        // A writes through its own connection and commits before B imports.
        a.setDatabaseName(program.database().path());
        {
            const QScopedValueRollback<Database *> asA(testDb, &a); // the fixtures write through A
            switch (command) {
            case C::ProductsOwn:
                // Kefir 2% without energy, and Jogurt, are committed first, and then the cards
                // name them.
                insertOwnProduct(a, 3, QStringLiteral("1.2"), QStringLiteral("Kefir 2%"));
                insertOwnProduct(a, 4, QStringLiteral("1.3"), QStringLiteral("Jogurt"), 60);
                QVERIFY(a.commit());
                saveCard(a, QStringLiteral("R/1"), {{QStringLiteral("Kefir 2%"), QStringLiteral("100"), QStringLiteral("W")}});
                saveCard(a, QStringLiteral("R/2"), {{QStringLiteral("Jogurt"), QStringLiteral("50"), QStringLiteral("W")}});
                break;
            case C::ProductsInstitute:
                // A's change to Kefir is committed before the import begins.
                a.query().exec(QStringLiteral("UPDATE WOPRYN01 SET SK87 = 5 WHERE NAZ_PROD = 'Kefir'"));
                Fixture::insertDish(QStringLiteral("Koktajl"), {{QStringLiteral("Kefir"), 50, QStringLiteral("I")}});
                QVERIFY(a.commit());
                saveCard(a, QStringLiteral("R/1"), {{QStringLiteral("Kefir"), QStringLiteral("100"), QStringLiteral("I")}});
                break;
            case C::NormsOwn:
                for (const auto &[ident, name] : {std::pair{2, "Seniorzy"}, {3, "Sportowcy"}})
                    for (const QString &table : ownNorms) {
                        Fixture::insertNorm(table, ident, QStringLiteral("19-65 lat"), false, {});
                        a.query()
                            .prepare(QStringLiteral("UPDATE %1 SET RODZAJ = :R WHERE IDENT = :I").arg(table))
                            .bind(QStringLiteral("R"), QString::fromUtf8(name))
                            .bind(QStringLiteral("I"), ident)
                            .exec();
                    }
                Fixture::insertAnalysis(QStringLiteral("12"), {0.2, 0.1, 0.4, 0.1, 0.2}, 1);
                // Analysis 12 counts 5 people of own group 3, Sportowcy.
                Fixture::insertSlot(QStringLiteral("12"), 1, 1, 0, 3, QStringLiteral("W"), 5);
                QVERIFY(a.commit());
                break;
            case C::DishesOwn:
            default:
                insertOwnProduct(a, 1, QStringLiteral("1.1"), QStringLiteral("Masło"), 700);
                Fixture::insertDish(QStringLiteral("Zupa mleczna"), {{QStringLiteral("Masło"), 100, QStringLiteral("W")}});
                Fixture::insertDish(QStringLiteral("Kisiel"), {});
                QVERIFY(a.commit());
                saveCard(a, QStringLiteral("R/1"), {{QStringLiteral("Zupa mleczna"), QStringLiteral("100"), QStringLiteral("P")}});
                saveCard(a, QStringLiteral("R/2"), {{QStringLiteral("Kisiel"), QStringLiteral("100"), QStringLiteral("P")}});
                break;
            }
        }
        a.close();
        // A failed QCOMPARE inside saveCard returns from saveCard only, so the slot ends here in
        // that case.
        if (QTest::currentTestFailed())
            return;

        runImport(program.messages(), command);
        importDialog->close();
        // Every message is gathered, so the named line may stand in the question or in the report.
        QStringList told;
        for (const Msg::Request &shown : program.messages().messages())
            told << shown.text;
        const QString all = told.join(QStringLiteral("\n---\n"));
        QVERIFY2(program.messages().messages().last().text.startsWith(QStringLiteral("Zaimportowano wiersze")), qPrintable(all));
        QVERIFY2(all.contains(named), qPrintable(all));
        if (!unsaid.isEmpty())
            QVERIFY2(!all.contains(unsaid), qPrintable(all));
        testDb->close();
        // namedRows keeps duplicates, so one of A's rows left beside an imported row of the same
        // name would show.
        QCOMPARE(namedRows(tables), stored);
        if (!energy.isEmpty())
            QCOMPARE(cardEnergy(QStringLiteral("R/1")), energy);
    }

    // Workstation A is saving an own product, "Kefir 2%" under running number 3, when B imports
    // own products holding Mleko 2% (1), Masło (2) and Kefir 2% (3, 3,3 kcal): A holds the
    // catalogue's lock with its rows written. The import waits for it, and once A has committed
    // replaces the catalogue, A's row with the rest; or, when A holds the lock past every try, the
    // import is told so and writes nothing, and A's save stands whole. Either way one row
    // stays per name and number.
    void importMeetingAColleaguesSaveInProgress_data()
    {
        QTest::addColumn<bool>("colleagueEndsFirst");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("told");
        // imported ends with the source's Kefir 2% at 3.3 kcal, and colleagues ends with A's Kefir
        // 2% without energy, both beside the same Mleko 2% and Masło.
        QStringList imported;
        QStringList colleagues;
        for (const char *table : {"JADW", "RYNKW"}) {
            for (const char *row : {"1|Mleko 2%|50", "2|Masło|700"}) {
                imported << QStringLiteral("%1|%2").arg(QLatin1String(table), QString::fromUtf8(row));
                colleagues << imported.last();
            }
            imported << QLatin1String(table) + QStringLiteral("|3|Kefir 2%|3.3");
            colleagues << QLatin1String(table) + QStringLiteral("|3|Kefir 2%|");
        }
        // A commits a second into the import's wait, and the import then replaces A's row with the
        // source's.
        QTest::newRow("the colleague commits while the import waits")
            << true << imported << "Zaimportowano wiersze z bazy Zoda 5:\nRYNKW: 3\nJADW: 3\nKINDSW: 1";
        // A commits only after the import has given up, so the import writes nothing and A's row
        // stays.
        QTest::newRow("the colleague holds it past every try")
            << false << colleagues
            << QStringLiteral("Nie zaimportowano danych; tabele pozostały bez zmian.\n\n") + CatalogueLock::busyMessage();
    }
    void importMeetingAColleaguesSaveInProgress()
    {
        QFETCH(bool, colleagueEndsFirst);
        QFETCH(QStringList, stored);
        QFETCH(QString, told);
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        mapAlias(QStringLiteral("Zoda5"), older.path());
        buildOwnProducts(older, {{1, QStringLiteral("1.1"), QStringLiteral("Mleko 2%"), 50},
                                 {2, QStringLiteral("2.1"), QStringLiteral("Masło"), 700},
                                 {3, QStringLiteral("1.2"), QStringLiteral("Kefir 2%"), 3.3}});
        insertOwnProduct(*testDb, 1, QStringLiteral("1.1"), QStringLiteral("Mleko 2%"), 50);
        insertOwnProduct(*testDb, 2, QStringLiteral("2.1"), QStringLiteral("Masło"), 700);
        QVERIFY(testDb->commitTransaction());

        // Workstation A works on a thread of its own, its connection made and closed there.
        Database a;
        a.setDatabaseName(program.database().path());
        // writing tells the main thread that A holds the lock with its row written, and
        // importEnded tells A that the import is over.
        QSemaphore writing;
        QSemaphore importEnded;
        bool locked = false;
        bool committed = false;
        QString failure;
        // The thread owns every use of a: lock, insert, commit and close.
        std::unique_ptr<QThread> colleague(QThread::create([&] {
            try {
                // locked records whether the lock was taken; it is checked after the thread ends.
                locked = CatalogueLock::take(a, QStringLiteral("RYNKW"));
                insertOwnProduct(a, 3, QStringLiteral("1.2"), QStringLiteral("Kefir 2%"));
                writing.release();
                // Commits a second into the import's wait, or once the import has ended.
                importEnded.tryAcquire(1, colleagueEndsFirst ? 1000 : 120000);
                committed = a.commit();
            } catch (const DbError &e) {
                failure = e.fullText();
                writing.release();
            }
            a.close();
        }));
        colleague->start();
        // If a check returns early, the guard lets A go on and joins the thread before the
        // captured locals go away.
        const auto joined = qScopeGuard([&] {
            importEnded.release();
            colleague->wait();
        });
        // The import starts only once A holds the lock with its row written.
        writing.acquire();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        runImport(program.messages(), ImportTables::Command::ProductsOwn);
        // A may commit now if it has not yet, and the thread is joined after that.
        importEnded.release();
        colleague->wait();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(locked);
        // A's save must commit in both cases, since the import never undoes it.
        QVERIFY(committed);
        QCOMPARE(program.messages().lastText(), told);
        importDialog->close();
        testDb->close();
        // Either the source's rows or A's beside B's, but in both cases one row per name and
        // number.
        QCOMPARE(namedRows(ImportTables::tableNamesOf(ImportTables::Command::ProductsOwn)), stored);
    }

    // A recipe card whose 250 rows name institute products the imported catalogue lacks: the
    // report names the card with its first names and how many more, and the box showing it
    // keeps its button on a 1280x800 screen.
    void reportOfManyLostNamesFitsTheScreen()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        // main's screen file sets this size.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
        OlderDatabase older;
        buildProducts(older, true);
        mapAlias(QStringLiteral("Zoda5"), older.path());
        testDb->query().exec(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL) VALUES ('3', 'Bigos')"));
        // 250 lost names, zero-padded from 001 to 250.
        for (int i = 1; i <= 250; ++i)
            testDb->query()
                .prepare(QStringLiteral("INSERT INTO RECPROD (NUMER, PRODUKT, WAGA, ZRODLO) VALUES ('3', :P, 10, 'I')"))
                .bind(QStringLiteral("P"), QStringLiteral("Produkt wycofany z katalogu nr %1").arg(i, 3, 10, QLatin1Char('0')))
                .exec();
        QVERIFY(testDb->commitTransaction());

        runImport(program.messages(), ImportTables::Command::ProductsInstitute);
        const Msg::Request report = program.messages().messages().last();
        // Only the first five names are listed, then the count of the other 245.
        QVERIFY2(report.text.endsWith(QStringLiteral(
                     "\nReceptura 3: Produkt wycofany z katalogu nr 001, Produkt wycofany z katalogu nr 002, Produkt "
                     "wycofany z katalogu nr 003, Produkt wycofany z katalogu nr 004, Produkt wycofany z katalogu nr "
                     "005 i jeszcze 245")),
                 qPrintable(report.text));

        // A real message box built from the recorded request measures what the user would see.
        QMessageBox box(QMessageBox::Information, report.title, report.text, report.buttons);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The box's frame must fit the available screen, and the OK button must lie wholly inside
        // the box.
        QVERIFY2(box.frameGeometry().width() <= screen.width() && box.frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(box.frameGeometry().width()).arg(box.frameGeometry().height())));
        const QAbstractButton *ok = box.button(QMessageBox::Ok);
        QVERIFY(ok && ok->isVisible() && box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
    }

    // The version boxes are read when a command runs; declining or cancelling changes nothing.
    void versionQuestionAndChooser()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        OlderDatabase older;
        holdSoupProducts();
        buildDishes(older);
        // Only version 3 has an alias here.
        mapAlias(QStringLiteral("Zoda3"), older.path());
        child<QAction>(mainWindow(), "Aktualizacjabazy1")->trigger();
        QCOMPARE(importDialog->chosenAlias(), QString());
        QList<FileChooser::Request> chooserRequests;
        // The chooser returns an empty path, which ends the command with no question.
        answerChooser(chooserRequests, QString());
        const QStringList tables = ImportTables::tableNamesOf(ImportTables::Command::DishesOwn);
        const QStringList before = snapshot(tables);
        const QStringList savedRows = snapshot({"ANPROD", "RECPROD"});

        // No version ticked: the command asks for one and goes no further.
        click(child<QPushButton>(importDialog, "ButPotrawyW"));
        // With no box ticked, the command asks for a version and neither opens the chooser nor
        // reads a database.
        QCOMPARE(program.messages().messages().size(), 1);
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaznacz wersję programu, z której pochodzą dane: „z Zoda 3”, „z Zoda 4” albo „z Zoda 5”."));
        QVERIFY(chooserRequests.isEmpty());
        click(child<QCheckBox>(importDialog, "ChW5"));
        // Ticking 5 selects its alias, although no database is mapped to it.
        QCOMPARE(importDialog->chosenAlias(), QStringLiteral("Zoda5"));

        // Version 5 has no database: the user is asked for a file first, cancels, and is asked
        // nothing more.
        click(child<QPushButton>(importDialog, "ButPotrawyW"));
        // Version 5 has no database, so the chooser is asked once, and its empty answer ends the
        // command with no further message.
        QCOMPARE(chooserRequests.size(), 1);
        QCOMPARE(program.messages().messages().size(), 1);
        QCOMPARE(chooserRequests[0].caption, QStringLiteral("Baza Zoda 5 jest niedostępna – wskaż plik bazy danych lub kopii (.GBK)"));
        QCOMPARE(chooserRequests[0].kind, FileChooser::Kind::OpenFile);
        QVERIFY(chooserRequests[0].filter.contains(QStringLiteral("*.GBK")));
        QVERIFY(chooserRequests[0].filter.contains(QStringLiteral("*.GDB")));
        testDb->close();
        QCOMPARE(snapshot(tables), before);

        // Version 3 is ticked, then 4 and 3 again: one box at a time, version 3 read.
        click(child<QCheckBox>(importDialog, "ChW3"));
        // The boxes act as one choice: after the last click only version 3 is ticked.
        click(child<QCheckBox>(importDialog, "ChW4"));
        click(child<QCheckBox>(importDialog, "ChW3"));
        QVERIFY(child<QCheckBox>(importDialog, "ChW3")->isChecked() && !child<QCheckBox>(importDialog, "ChW4")->isChecked() && !child<QCheckBox>(importDialog, "ChW5")->isChecked());
        program.messages().answerNext(QMessageBox::Yes);
        click(child<QPushButton>(importDialog, "ButPotrawyW"));
        // The question is second to last, before the report. It names version 3's database, which
        // that version's alias gives, so the chooser is not asked.
        QCOMPARE(program.messages().messages().at(program.messages().messages().size() - 2).text,
                 QStringLiteral("Potrawy własne z ich składnikami zostaną zastąpione 1 potrawą z bazy Zoda 3 „%1”, a "
                                "ich grupy – 1 grupą potraw.\nZapisane jadłospisy i receptury, w których występują "
                                "potrawy nieobecne w importowanej bazie, stracą te pozycje.\nCzy kontynuować?")
                     .arg(older.path()));
        QCOMPARE(chooserRequests.size(), 1); // the database of version 3 is the one its alias names
        QCOMPARE(program.messages().lastText(),
                 QStringLiteral("Zaimportowano wiersze z bazy Zoda 3:\nPOTRAWY: 1\nPOTRAWYS: 2\nKINDSPOT: 1"));
        // The dialog's reader keeps the alias it read from.
        QCOMPARE(importDialog->reader().alias(), QStringLiteral("Zoda3"));
        click(child<QPushButton>(importDialog, "AnulujBut"));
        QVERIFY(!importDialog->isVisible());
    }

    // The product-base copy window is created and never shown; "Zamknij" closes it alone.
    void copyWindowIsDormantAndClosesOnlyItself()
    {
        QTemporaryDir lock;
        RunningProgram program(lock.path());
        // The window exists as soon as the program runs, and it stays hidden.
        QVERIFY(instituteCopyDialog);
        QVERIFY(!instituteCopyDialog->isVisible());
        mainWindow()->show();
        instituteCopyDialog->show();
        // Its cancel button closes it with the abort result, and the main window stays open.
        click(child<QPushButton>(instituteCopyDialog, "AnulujBut"));
        QVERIFY(!instituteCopyDialog->isVisible());
        QCOMPARE(instituteCopyDialog->result(), InstituteCopyDialog::kAbortResult);
        QVERIFY(mainWindow() && mainWindow()->isVisible());
        QVERIFY(legacyAnalysisEntryDialog);
        QVERIFY(!legacyAnalysisEntryDialog->isVisible());
        // The helper reads "  12" as 12, ignoring the blanks.
        QCOMPARE(legacyAnalysisEntryDialog->strToIntNoSpaces(QStringLiteral("  12")), 12);
    }
};

// A 1280x800 screen for the offscreen platform, whatever the platform's own default, on which
// the reports are measured.
int main(int argc, char **argv)
{
    // A copy started with the variable only holds a database: no screen, no tests.
    if (qEnvironmentVariableIsSet(kHeldDatabase))
        return holdDatabaseAsChild(argc, argv);
    // The folder lives until main returns, so the file is still there when the platform reads it.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // One 1280x800 screen at 96 dpi with a device pixel ratio of 1.
    file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 800,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // This must be set before QApplication is made, because the platform plugin and its
    // configuration are read then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestImport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_import.moc"
