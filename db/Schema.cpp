/*
 * Builds, as SQL text for Firebird, the definition of the program's database: stored tables,
 * per-connection work tables, one table the program only reads, and their indexes, sequences,
 * triggers and one stored procedure. Every table is described once as a Table whose columns are
 * plain definitions or an "@block TYPE" entry for all component columns, and the table-creating
 * SQL, the text-length lookup and the column-name lookup all read those same descriptions.
 * definitionStatements gives the full script for a new database, and insertSetupRows then fills
 * the set-up tables that the script has made. For an existing database, addMissingColumns,
 * makeWorkTablesPerConnection and addNumberClaims read the RDB$ system tables and apply only what
 * is missing, each change through NowaitTransaction so that a locked table fails at once. The
 * functions return lists of error texts, and an empty list means success.
 */
#include "db/Schema.h"

#include "db/Database.h"
#include "db/NowaitTransaction.h"
#include "db/ComponentModel.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace Schema {

namespace {

// Column types of the program's kinds of values.
const QString kDecimal = QStringLiteral("DOUBLE PRECISION");
// Text-typed component values, used by the norm tables and the TEMPZ/TEMPB/TEMPRI/TEMPUL scratch
// tables through their "@block" entries.
const QString kNumberText = QStringLiteral("VARCHAR(20)");
// Small integer flags: the SKLADN component block, REDUKCJE.ODLICZANIE and RODZAJ.WARTOSC.
const QString kFlag = QStringLiteral("SMALLINT");
// This width also sizes NUMBER_CLAIMS.DOC_NUMBER, so that table can hold a number from either
// header table.
const QString kDocumentKey = QStringLiteral("VARCHAR(40)");   // analysis numbers as typed
// Every product or dish name column (catalogues, dishes, analyses, recipes, scratch tables) uses
// this one width.
const QString kProductName = QStringLiteral("VARCHAR(67)");
// Width of the BAZA and ZRODLO source columns.
const QString kSourceCode = QStringLiteral("VARCHAR(2)");

QString text(int length)
{
    // text(10) gives "VARCHAR(10)"; textLength parses this exact spelling back with its regular
    // expression, so the two must stay in step.
    return QStringLiteral("VARCHAR(%1)").arg(length);
}

// The 124 component columns, each of the given type.
QString componentBlock(const QString &type)
{
    // Each component name is upper-cased and indented, and the lines are joined with ",\n" so the
    // whole block drops into createTable's list as a single entry; with kDecimal every line reads
    // "  NAME DOUBLE PRECISION".
    QStringList columns;
    for (const QString &column : ComponentModel::columns())
        columns << QStringLiteral("  %1 %2").arg(column.toUpper(), type);
    return columns.join(QStringLiteral(",\n"));
}

// One table's description; createTable, textLength, columnNames and the name lists all read the
// same Table values.
struct Table {
    QString name;
    QStringList columns; // "NAME TYPE", in table order; "@block TYPE" stands for the components
    // A global temporary table: each connection sees only the rows it wrote, kept until it ends.
    bool perConnection = false;
};

// The columns added after databases were first made end their tables. verb is CREATE or
// RECREATE (drops the table of that name first).
QString createTable(const Table &table, const QString &verb = QStringLiteral("CREATE"))
{
    QStringList lines;
    for (const QString &column : table.columns) {
        // "@block " is seven characters, so mid(7) leaves just the type, for example
        // "VARCHAR(20)".
        if (column.startsWith(QLatin1String("@block ")))
            lines << componentBlock(column.mid(7));
        else
            lines << QStringLiteral("  ") + column;
    }
    // Added columns go last, after the listed ones, which is where ALTER TABLE ADD in
    // addMissingColumns places them, so new and upgraded databases keep the same column order for
    // tables read by position.
    for (const AddedColumn &added : addedColumns())
        if (added.table == table.name)
            lines << QStringLiteral("  %1 %2").arg(added.column, added.type);
    // With verb RECREATE this yields "RECREATE GLOBAL TEMPORARY TABLE JADL1 (...) ON COMMIT
    // PRESERVE ROWS", so rows survive commits and last for the connection.
    if (table.perConnection)
        return QStringLiteral("%1 GLOBAL TEMPORARY TABLE %2 (\n%3\n) ON COMMIT PRESERVE ROWS")
            .arg(verb, table.name, lines.join(QStringLiteral(",\n")));
    // Ordinary table; the verb is CREATE unless a caller passes another.
    return QStringLiteral("%1 TABLE %2 (\n%3\n)").arg(verb, table.name, lines.join(QStringLiteral(",\n")));
}

// Tables whose rows persist in the database; perConnection stays false for all of them.
QList<Table> storedTables()
{
    // The lambda is called at once, so block is the literal entry "@block DOUBLE PRECISION",
    // reused by the catalogues and REDUKCJE.
    const QString block = [](const QString &type) { return QStringLiteral("@block ") + type; }(kDecimal);
    QList<Table> tables;

    // Analysis documents. ANALYSIS and ANPEOPLE are also read by position.
    tables << Table{QStringLiteral("ANALYSIS"),
                    {QStringLiteral("AN_NUMBER ") + kDocumentKey + QStringLiteral(" NOT NULL"),
                     QStringLiteral("PLACE_ID INTEGER"), QStringLiteral("FROMD ") + text(10),
                     QStringLiteral("TOD ") + text(10), QStringLiteral("KIND_MENU ") + text(30),
                     QStringLiteral("WEIGHT ") + kDecimal, QStringLiteral("MULTIPLY ") + kDecimal,
                     QStringLiteral("KIND_PROD INTEGER"), QStringLiteral("WS1 ") + kDecimal,
                     QStringLiteral("WS2 ") + kDecimal, QStringLiteral("WO ") + kDecimal,
                     QStringLiteral("WP ") + kDecimal, QStringLiteral("WK ") + kDecimal,
                     QStringLiteral("RODZAJ ") + text(30)}};
    // Norm groups of an analysis, indexed on AN_ID; BAZA tells the institute and own norm sets
    // apart.
    tables << Table{QStringLiteral("ANNORM"),
                    {QStringLiteral("AN_ID ") + kDocumentKey, QStringLiteral("PEOPLECOUNT INTEGER"),
                     QStringLiteral("NORMID INTEGER"), QStringLiteral("SPECIAL INTEGER"),
                     QStringLiteral("DZIEN INTEGER"), QStringLiteral("POSILEK INTEGER"),
                     QStringLiteral("BAZA ") + kSourceCode, QStringLiteral("INDEKS INTEGER")}};
    // People counts per day of an analysis, indexed on AN_NO.
    tables << Table{QStringLiteral("ANPEOPLE"),
                    {QStringLiteral("AN_NO ") + kDocumentKey, QStringLiteral("DAY_NO INTEGER"),
                     QStringLiteral("PEOPLECOUNT ") + kDecimal}};
    // Same columns as productRowColumns, written out separately, so a change to one list does not
    // reach the other; LP is appended from addedColumns.
    tables << Table{QStringLiteral("ANPROD"),
                    {QStringLiteral("AN_NO ") + kDocumentKey, QStringLiteral("PRODUCT ") + kProductName,
                     QStringLiteral("QUANTITY ") + kDecimal, QStringLiteral("DAY_NO INTEGER"),
                     QStringLiteral("ZRODLO ") + kSourceCode, QStringLiteral("POS ") + text(2)}};
    // Menu lines of a saved analysis: the JADL work tables' POSILEK, POZYCJA and ILOSC plus the
    // analysis number and day. LP is appended from addedColumns.
    tables << Table{QStringLiteral("JADLOSPISY"),
                    {QStringLiteral("AN_NO ") + kDocumentKey, QStringLiteral("POSILEK INTEGER"),
                     QStringLiteral("POZYCJA ") + text(100), QStringLiteral("ILOSC ") + text(12),
                     QStringLiteral("DAY_NO INTEGER")}};

    // Recipe cards.
    tables << Table{QStringLiteral("RECEPTURY"),
                    {QStringLiteral("NUMER ") + text(28) + QStringLiteral(" NOT NULL"),
                     QStringLiteral("KSIEGAHACCP ") + text(28), QStringLiteral("TYTUL ") + text(60),
                     QStringLiteral("NAZWAPOTR ") + text(60), QStringLiteral("AUTOR ") + text(60),
                     QStringLiteral("KIEROWNIK ") + text(60), QStringLiteral("DATA ") + text(20),
                     QStringLiteral("ODPOWIEDZIALNA ") + text(60), QStringLiteral("RODZAJDIETY ") + text(28),
                     QStringLiteral("IDKONSUMENTA INTEGER"), QStringLiteral("GRUPAPOTRAW ") + text(15),
                     QStringLiteral("WAGA ") + kDecimal, QStringLiteral("LICZBAPORCJI ") + kDecimal,
                     QStringLiteral("ALERGIE ") + text(100), QStringLiteral("SPPRZYGOTOWANIA BLOB SUB_TYPE TEXT"),
                     QStringLiteral("CZAS ") + kDecimal, QStringLiteral("SPWYDAWANIA ") + text(255),
                     QStringLiteral("RODZPROD INTEGER")}};
    // Ingredient lines of a recipe, joined to RECEPTURY by NUMER, which has the same width of 28.
    // LP is appended from addedColumns.
    tables << Table{QStringLiteral("RECPROD"),
                    {QStringLiteral("NUMER ") + text(28), QStringLiteral("PRODUKT ") + kProductName,
                     QStringLiteral("WAGA ") + kDecimal, QStringLiteral("ZRODLO ") + kSourceCode}};

    // Institutions, read by position.
    tables << Table{QStringLiteral("PLACES"),
                    {QStringLiteral("ID_PLACES INTEGER NOT NULL PRIMARY KEY"),
                     QStringLiteral("PLACE_NAME ") + text(100), QStringLiteral("ADDRESS ") + text(100),
                     QStringLiteral("CITY ") + text(60), QStringLiteral("ZIP_CODE ") + text(6)}};

    // The 16 norm tables share one layout.
    for (const QString &table : normTableNames())
        tables << Table{table,
                        {QStringLiteral("RODZAJ ") + text(100), QStringLiteral("WIEK ") + text(40),
                         QStringLiteral("WAGA ") + text(40), QStringLiteral("WZROST ") + text(40),
                         QStringLiteral("AKT ") + text(60), QStringLiteral("IDENT INTEGER"),
                         QStringLiteral("@block ") + kNumberText, QStringLiteral("DZIECI INTEGER")}};

    // The prophylactic-meal norm names its few components in words.
    {
        // The PROFIL columns are built in the order of the list below, with IDENT last.
        QStringList columns;
        // Each name becomes one text column, and the list order is the table's column order.
        for (const char *name : {"RODZAJ", "WIEK", "WAGA", "AKT", "ENERGIA", "WEGLOW", "TLUSZCZ", "U_TLU", "NNKT",
                                 "U_NNK", "BIALKO", "BIALZW", "WIT_A", "WIT_E", "WIT_C", "WIT_B1", "WIT_B2",
                                 "WIT_B6", "WIT_B12", "FOLIANY", "WIT_PP", "WAPN", "FOSFOR", "MAGNEZ", "ZELAZO",
                                 "CYNK", "JOD", "SELEN", "MIEDZ", "FLUOR", "SOD", "POTAS", "CHLOR", "PEB", "PET",
                                 "PEW"}) {
            // The names are plain ASCII literals, so fromLatin1 reads them unchanged.
            const QString column = QString::fromLatin1(name);
            // RODZAJ gets 100 characters, like RODZAJ in the norm tables, and every other column
            // gets 40.
            columns << column + QLatin1Char(' ') + (column == QLatin1String("RODZAJ") ? text(100) : text(40));
        }
        // IDENT has no value at insert; TRG_PROFIL_KEY in definitionStatements fills it.
        columns << QStringLiteral("IDENT INTEGER");
        // PROFIL is the only table built from this word list.
        tables << Table{QStringLiteral("PROFIL"), columns};
    }

    // Product catalogues: institute (market, edible) and own (market, edible).
    for (const char *name : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"}) {
        // The four catalogue names share one layout apart from the extra English-name column.
        const QString table = QString::fromLatin1(name);
        // KOD holds 10 typed characters and the blank that a short code gets in front.
        QStringList columns{QStringLiteral("LP ") + kDecimal, QStringLiteral("KOD ") + text(11),
                            QStringLiteral("NAZ_PROD ") + kProductName};
        // Only WOPRYN01 gets NAZ_PRODEN, placed before the block, so its component columns start
        // one place later than in the other three catalogues.
        if (table == QLatin1String("WOPRYN01"))
            columns << QStringLiteral("NAZ_PRODEN ") + text(100);
        // The allergen column follows the components with DEFAULT 0, so a row inserted without it
        // reads 0.
        columns << block << ComponentModel::kAllergenColumn + QStringLiteral(" INTEGER DEFAULT 0");
        tables << Table{table, columns};
    }

    // KOD here is text(10), against 11 in the catalogues; ID_POTRAWY comes from GEN_POTRAWY
    // through TRG_POTRAWY_KEY.
    tables << Table{QStringLiteral("POTRAWY"),
                    {QStringLiteral("ID_POTRAWY INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("KOD ") + text(10),
                     QStringLiteral("NAZ_PROD ") + kProductName, QStringLiteral("WAGAO ") + kDecimal}};
    // Ingredient lines of a dish, found through POTRAWA, which has its own index and the
    // product-name width.
    tables << Table{QStringLiteral("POTRAWYS"),
                    {QStringLiteral("POTRAWA ") + kProductName, QStringLiteral("PRODUKT ") + kProductName,
                     QStringLiteral("ILOSC ") + kDecimal, QStringLiteral("BAZA ") + kSourceCode,
                     QStringLiteral("ILOSCO ") + kDecimal}};

    // Groups of products and dishes by code prefix; key first.
    for (const char *name : {"KINDS", "KINDSW", "KINDSPOT"}) {
        // The key column is named "ID_" plus the table name, for example ID_KINDSW;
        // definitionStatements rebuilds that name the same way for the key trigger, so the two
        // must match.
        const QString table = QString::fromLatin1(name);
        // PREFIX holds up to 10 characters, the same width as POTRAWY.KOD.
        tables << Table{table,
                        {QStringLiteral("ID_%1 INTEGER NOT NULL PRIMARY KEY").arg(table),
                         QStringLiteral("PREFIX ") + text(10), QStringLiteral("KIND ") + text(40)}};
    }

    // Set-up tables.
    tables << Table{QStringLiteral("SKLADN"),
                    {QStringLiteral("WARTOSC ") + text(20), QStringLiteral("@block ") + kFlag}};
    // NR runs from 1 to ComponentModel::kCount, one row per component, written by insertSetupRows.
    tables << Table{QStringLiteral("SKLADN01"),
                    {QStringLiteral("NR INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("SKL ") + text(20),
                     QStringLiteral("NAZWA_SKL ") + text(60), QStringLiteral("JEDNOSTKA ") + text(10)}};
    // insertSetupRows writes two rows here, IDENT 1 and 2, with every component value 0.
    tables << Table{QStringLiteral("REDUKCJE"),
                    {QStringLiteral("WIEK ") + text(20), QStringLiteral("IDENT INTEGER"),
                     QStringLiteral("ODLICZANIE ") + kFlag, block}};
    // ID_POSILKI is filled by TRG_POSILKI_KEY from the largest key already in the table.
    tables << Table{QStringLiteral("POSILKI"),
                    {QStringLiteral("ID_POSILKI INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("NAZWA ") + text(40)}};
    // Name-and-flag pairs; insertSetupRows writes no rows here.
    tables << Table{QStringLiteral("RODZAJ"),
                    {QStringLiteral("NAZWA ") + text(60), QStringLiteral("WARTOSC ") + kFlag}};
    // The order here is the order in which definitionStatements creates the tables.
    return tables;
}

// A function-local static built on the first call and shared by ANPRODT and ANPRODIMP, so those
// two always have the same layout.
const QStringList &productRowColumns()
{
    // Same columns and order as the ANPROD entry in storedTables, but without its added LP column.
    static const QStringList columns{
        QStringLiteral("AN_NO ") + kDocumentKey, QStringLiteral("PRODUCT ") + kProductName,
        QStringLiteral("QUANTITY ") + kDecimal, QStringLiteral("DAY_NO INTEGER"),
        QStringLiteral("ZRODLO ") + kSourceCode, QStringLiteral("POS ") + text(2)};
    return columns;
}

// The menu work tables and the scratch tables of the analyses and printouts. Their rows
// belong to the connection that wrote them: workstations sharing a database on a server
// each keep their own menu and scratch rows, and one's rows never lock another's run.
QList<Table> workTables()
{
    // Ten menu work tables, JADL1 to JADL10, each with its key column ID_JADL<n>.
    QList<Table> tables;
    for (int day = 1; day <= 10; ++day)
        tables << Table{QStringLiteral("JADL%1").arg(day),
                        {QStringLiteral("ID_JADL%1 INTEGER NOT NULL PRIMARY KEY").arg(day),
                         QStringLiteral("POSILEK INTEGER"), QStringLiteral("POZYCJA ") + text(100),
                         QStringLiteral("ILOSC ") + text(12)}};

    // Same columns as POTRAWYS, with POTRAWA moved to the end.
    tables << Table{QStringLiteral("POTRAWYTEMP"),
                    {QStringLiteral("PRODUKT ") + kProductName, QStringLiteral("ILOSC ") + kDecimal,
                     QStringLiteral("BAZA ") + kSourceCode, QStringLiteral("ILOSCO ") + kDecimal,
                     QStringLiteral("POTRAWA ") + kProductName}};
    // Norm-group rows with the norm's descriptive columns alongside the counts, day, meal and
    // index.
    tables << Table{QStringLiteral("ANNORMTEMP1"),
                    {QStringLiteral("PEOPLECOUNT INTEGER"), QStringLiteral("RODZAJ ") + text(100),
                     QStringLiteral("DZIEN INTEGER"), QStringLiteral("POSILEK INTEGER"), QStringLiteral("INDEKS INTEGER"),
                     QStringLiteral("WIEK ") + text(40), QStringLiteral("WAGA ") + text(40),
                     QStringLiteral("WZROST ") + text(40), QStringLiteral("AKT ") + text(60),
                     QStringLiteral("NORMID INTEGER"), QStringLiteral("SPECIAL INTEGER"),
                     QStringLiteral("BAZA ") + kSourceCode}};
    // BAZA keeps an institute group and an own group with the same NORMID apart.
    tables << Table{QStringLiteral("ANNORMTEMP"),
                    {QStringLiteral("AN_ID ") + kDocumentKey, QStringLiteral("NORMID INTEGER"),
                     QStringLiteral("SPECIAL INTEGER"), QStringLiteral("PEOPLECOUNT ") + kDecimal,
                     QStringLiteral("BAZA ") + kSourceCode}};
    // Scratch tables with the norm tables' text component block plus analysis and people columns;
    // all four share one layout.
    for (const char *name : {"TEMPZ", "TEMPB", "TEMPRI", "TEMPUL"})
        tables << Table{QString::fromLatin1(name),
                        {QStringLiteral("AN_ID ") + kDocumentKey, QStringLiteral("NORMID INTEGER"),
                         QStringLiteral("SPECIAL INTEGER"), QStringLiteral("WIEK ") + text(40),
                         QStringLiteral("IDENT INTEGER"), QStringLiteral("@block ") + kNumberText,
                         QStringLiteral("PEOPLECOUNT ") + kDecimal, QStringLiteral("DZIECI INTEGER")}};
    // Scratch product rows whose component values are decimals.
    tables << Table{QStringLiteral("PRODUCTSTEMP"),
                    {QStringLiteral("NAZ_PROD ") + kProductName, QStringLiteral("@block ") + kDecimal,
                     QStringLiteral("QUANTITY ") + kDecimal, QStringLiteral("DAY_NO INTEGER"),
                     QStringLiteral("POS ") + text(2)}};
    // Like PRODUCTSTEMP, but with two named decimal columns in place of the component block.
    tables << Table{QStringLiteral("PRODUCTSTEMP2"),
                    {QStringLiteral("NAZ_PROD ") + kProductName, QStringLiteral("SK1 ") + kDecimal,
                     QStringLiteral("SK3 ") + kDecimal, QStringLiteral("QUANTITY ") + kDecimal,
                     QStringLiteral("DAY_NO INTEGER"), QStringLiteral("POS ") + text(2)}};

    // People count per day.
    tables << Table{QStringLiteral("PEOPLETEMP"),
                    {QStringLiteral("DAY_NO INTEGER"), QStringLiteral("PEOPLECOUNT ") + kDecimal}};
    {
        // TEMPWT gets SKLADNIK, JEDNOSTKA and then eleven text(30) columns, in the order of the
        // list below.
        QStringList columns{QStringLiteral("SKLADNIK ") + text(60), QStringLiteral("JEDNOSTKA ") + text(10)};
        for (const char *name : {"ZAWARTOSC", "NORMAZ", "REALZ", "NORMAB", "REALB", "NORMAA", "REALA", "NORMARI",
                                 "REALRI", "NORMAUL", "REALUL"})
            columns << QString::fromLatin1(name) + QLatin1Char(' ') + text(30);
        tables << Table{QStringLiteral("TEMPWT"), columns};
        // mid(0, 4) keeps the first four definitions: SKLADNIK, JEDNOSTKA, ZAWARTOSC and NORMAZ.
        tables << Table{QStringLiteral("TEMPW"), columns.mid(0, 4)};
    }
    // Shares productRowColumns with ANPRODIMP.
    tables << Table{QStringLiteral("ANPRODT"), productRowColumns()};
    // The flag is set after the list is built, so any table added above becomes per-connection as
    // well and appears in perConnectionTableNames.
    for (Table &table : tables)
        table.perConnection = true;
    return tables;
}

// Written by the sibling stock-keeping program; this program only reads it.
QList<Table> outsideTables()
{
    // Same layout as ANPRODT; it is created with the other tables and indexed on AN_NO.
    return {Table{QStringLiteral("ANPRODIMP"), productRowColumns()}};
}

QList<Table> allTables()
{
    // Stored, then work, then outside tables; the table-name lookups below search this whole list.
    return storedTables() + workTables() + outsideTables();
}

// Assigns a key from a generator when the inserting statement gives none.
QString keyTrigger(const QString &table, const QString &column, const QString &generator,
                   const QString &verb = QStringLiteral("CREATE"))
{
    // QString::arg fills %1 to %4 in argument order, so the verb, passed last, lands at the front.
    // For example, ("PLACES", "ID_PLACES", "GEN_PLACES") gives "CREATE TRIGGER TRG_PLACES_KEY ...
    // NEW.ID_PLACES = GEN_ID(GEN_PLACES, 1)", and a key the insert already supplies is kept.
    return QStringLiteral("%4 TRIGGER TRG_%1_KEY FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS\n"
                          "BEGIN\n"
                          "  IF (NEW.%2 IS NULL) THEN NEW.%2 = GEN_ID(%3, 1);\n"
                          "END")
        .arg(table, column, generator, verb);
}

// The triggers of a work table: the menu work tables number their rows from GEN_JADL.
QStringList workTableTriggers(const QString &table, const QString &verb = QStringLiteral("CREATE"))
{
    // Within workTables, only JADL1 to JADL10 start with JADL; the other work tables have no key
    // column and get no trigger.
    if (!table.startsWith(QLatin1String("JADL")))
        return {};
    // All ten tables draw from the one GEN_JADL sequence, so keys are unique across them; for
    // JADL3 the trigger is TRG_JADL3_KEY filling ID_JADL3.
    return {keyTrigger(table, QStringLiteral("ID_") + table, QStringLiteral("GEN_JADL"), verb)};
}

// The documents that a number names once: each header table and its number column.
struct NumberedHeader {
    // Header table name, as used in SQL and in the claim rows' HEADER_TABLE.
    const char *table;
    // Column in that table holding the document number.
    const char *numberColumn;
};
// Two headers, ANALYSIS and RECEPTURY; definitionStatements and addNumberClaims both make one
// claim trigger per entry.
constexpr NumberedHeader kNumberedHeaders[] = {{"ANALYSIS", "AN_NUMBER"}, {"RECEPTURY", "NUMER"}};

// Also returned by numberClaimsTableName and searched for by addNumberClaims.
const QString kNumberClaimsTable = QStringLiteral("NUMBER_CLAIMS");

// The primary key over both columns refuses a second claim of one number within a header table,
// while the same number may be claimed under both header tables. The key's name comes from
// kNumberClaimKey.
QString numberClaimsTable()
{
    // Long enough for the longest number of every header table.
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "  HEADER_TABLE VARCHAR(31) NOT NULL,\n"
                          "  DOC_NUMBER %2 NOT NULL,\n"
                          "  CONSTRAINT %3 PRIMARY KEY (HEADER_TABLE, DOC_NUMBER)\n"
                          ")")
        .arg(kNumberClaimsTable, kDocumentKey, QLatin1String(kNumberClaimKey));
}

// For ANALYSIS this gives TRG_ANALYSIS_NUMBER_CLAIM; addNumberClaims looks this name up in
// RDB$TRIGGERS to decide whether to create the trigger.
QString numberClaimTriggerName(const NumberedHeader &header)
{
    return QStringLiteral("TRG_%1_NUMBER_CLAIM").arg(QLatin1String(header.table));
}

// Every write of a header row writes its number's claim too. UPDATE OR INSERT takes a claim
// that is there already (an older database's numbers have none until they are written).
QString numberClaimTrigger(const NumberedHeader &header, const QString &verb = QStringLiteral("CREATE"))
{
    // For ANALYSIS the body writes ('ANALYSIS', NEW.AN_NUMBER) into NUMBER_CLAIMS; a row whose
    // number is NULL claims nothing. The trigger runs after the row is written, in the same
    // transaction.
    return QStringLiteral("%1 TRIGGER %2 FOR %3 ACTIVE AFTER INSERT OR UPDATE POSITION 0 AS\n"
                          "BEGIN\n"
                          "  IF (NEW.%4 IS NOT NULL) THEN\n"
                          "    UPDATE OR INSERT INTO %5 (HEADER_TABLE, DOC_NUMBER) VALUES ('%3', NEW.%4)\n"
                          "      MATCHING (HEADER_TABLE, DOC_NUMBER);\n"
                          "END")
        .arg(verb, numberClaimTriggerName(header), QLatin1String(header.table), QLatin1String(header.numberColumn),
             kNumberClaimsTable);
}

// Plain, non-unique indexes on the document-number columns and on the catalogue and dish name and
// code columns; only definitionStatements uses this list.
QStringList indexes()
{
    return {
        QStringLiteral("CREATE INDEX IX_ANALYSIS_NUMBER ON ANALYSIS (AN_NUMBER)"),
        QStringLiteral("CREATE INDEX IX_ANNORM_AN ON ANNORM (AN_ID)"),
        QStringLiteral("CREATE INDEX IX_ANPEOPLE_AN ON ANPEOPLE (AN_NO)"),
        QStringLiteral("CREATE INDEX IX_ANPROD_AN ON ANPROD (AN_NO)"),
        QStringLiteral("CREATE INDEX IX_JADLOSPISY_AN ON JADLOSPISY (AN_NO)"),
        QStringLiteral("CREATE INDEX IX_RECEPTURY_NUMER ON RECEPTURY (NUMER)"),
        QStringLiteral("CREATE INDEX IX_RECPROD_NUMER ON RECPROD (NUMER)"),
        QStringLiteral("CREATE INDEX IX_WOPRYN01_NAZ ON WOPRYN01 (NAZ_PROD)"),
        QStringLiteral("CREATE INDEX IX_WOPRYN01_KOD ON WOPRYN01 (KOD)"),
        QStringLiteral("CREATE INDEX IX_WOPJAD01_NAZ ON WOPJAD01 (NAZ_PROD)"),
        QStringLiteral("CREATE INDEX IX_WOPJAD01_KOD ON WOPJAD01 (KOD)"),
        QStringLiteral("CREATE INDEX IX_RYNKW_NAZ ON RYNKW (NAZ_PROD)"),
        QStringLiteral("CREATE INDEX IX_RYNKW_KOD ON RYNKW (KOD)"),
        QStringLiteral("CREATE INDEX IX_RYNKW_LP ON RYNKW (LP)"),
        QStringLiteral("CREATE INDEX IX_JADW_NAZ ON JADW (NAZ_PROD)"),
        QStringLiteral("CREATE INDEX IX_JADW_KOD ON JADW (KOD)"),
        QStringLiteral("CREATE INDEX IX_JADW_LP ON JADW (LP)"),
        QStringLiteral("CREATE INDEX IX_POTRAWY_NAZ ON POTRAWY (NAZ_PROD)"),
        QStringLiteral("CREATE INDEX IX_POTRAWY_KOD ON POTRAWY (KOD)"),
        QStringLiteral("CREATE INDEX IX_POTRAWYS_POTRAWA ON POTRAWYS (POTRAWA)"),
        QStringLiteral("CREATE INDEX IX_ANPRODIMP_AN ON ANPRODIMP (AN_NO)"),
    };
}

// The indexes on the line numbers, which find at once the rows stored without one.
QStringList lineNumberIndexes()
{
    // One statement per entry of lineNumberedTables, each built by that entry's lineNumberIndex().
    QStringList statements;
    for (const LineNumberedTable &numbered : lineNumberedTables())
        statements << numbered.lineNumberIndex().createStatement();
    return statements;
}

} // namespace

// Used by createTable, so new databases get these columns at the end of the table, and by
// addMissingColumns, so older databases get them through ALTER TABLE; one entry here reaches both.
QList<AddedColumn> addedColumns()
{
    // The line number of a document's rows: the order the user saved them in.
    return {
        {QStringLiteral("ANPROD"), QStringLiteral("LP"), QStringLiteral("INTEGER")},
        {QStringLiteral("JADLOSPISY"), QStringLiteral("LP"), QStringLiteral("INTEGER")},
        {QStringLiteral("RECPROD"), QStringLiteral("LP"), QStringLiteral("INTEGER")},
    };
}

// Lists the user tables' columns from RDB$RELATION_FIELDS and adds each column from addedColumns
// that a table lacks; it returns the error texts, empty when nothing failed or nothing was
// missing.
QStringList addMissingColumns(const QSqlDatabase &database)
{
    // Only the tables named in addedColumns matter, and the set keeps each name once.
    QSet<QString> tables;
    for (const AddedColumn &added : addedColumns())
        tables.insert(added.table);
    QSet<QString> present; // "TABLE.COLUMN", and "TABLE" for each table there is
    {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        // TRIM strips the padding Firebird keeps on system-table names. If the query fails, its
        // error text is the only item returned and nothing is altered.
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
            return {query.lastError().text()};
        while (query.next()) {
            const QString table = query.value(0).toString().toUpper();
            // Columns of other tables are skipped, so present stays small.
            if (!tables.contains(table))
                continue;
            present.insert(table);
            // For example ANPROD's LP is recorded as "ANPROD.LP", the same key the loop below
            // builds.
            present.insert(table + QLatin1Char('.') + query.value(1).toString().toUpper());
        }
    }
    QStringList failures;
    for (const AddedColumn &added : addedColumns()) {
        // A table missing altogether is left alone, since creating it from createTable brings the
        // column; a column already there is skipped, so running this twice changes nothing.
        if (!present.contains(added.table) || present.contains(added.table + QLatin1Char('.') + added.column))
            continue;
        // Checked before every ALTER; without an attachment the function returns only that one
        // message.
        const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
        if (!attachment)
            return {QStringLiteral("Brak połączenia z bazą danych.")};
        // Names and types from the fixed list above. Without waiting: a table another
        // connection is changing is refused at once rather than waited for.
        const QString failure = NowaitTransaction::run(
            database, {QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(added.table, added.column, added.type)});
        // Each ALTER runs in its own NowaitTransaction::run, so one refused table does not stop
        // the columns of the others.
        if (!failure.isEmpty())
            failures << failure;
    }
    return failures;
}

// IX_ANPROD_DAY gives "CREATE INDEX IX_ANPROD_DAY ON ANPROD (AN_NO, DAY_NO)"; columns is one
// comma-separated string inserted as it stands.
QString Index::createStatement() const
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, table, columns);
}

// Extra indexes, also created by definitionStatements after the line-number indexes.
QList<Index> addedIndexes()
{
    return {
        // An analysis's rows by day: a run finds the rows of the few days where some row may
        // have no eaters without reading the rest of a long menu.
        {QStringLiteral("IX_ANPROD_DAY"), QStringLiteral("ANPROD"), QStringLiteral("AN_NO, DAY_NO")},
    };
}

// Each entry gives a table, its document-number column and the name of its line-number index; the
// three tables are the ones addedColumns gives an LP column.
QList<LineNumberedTable> lineNumberedTables()
{
    return {
        {QStringLiteral("ANPROD"), QStringLiteral("AN_NO"), QStringLiteral("IX_ANPROD_LP")},
        {QStringLiteral("JADLOSPISY"), QStringLiteral("AN_NO"), QStringLiteral("IX_JADLOSPISY_LP")},
        {QStringLiteral("RECPROD"), QStringLiteral("NUMER"), QStringLiteral("IX_RECPROD_LP")},
    };
}

// Names in workTables order; every call rebuilds the table list.
QStringList perConnectionTableNames()
{
    QStringList names;
    for (const Table &table : workTables())
        names << table.name;
    return names;
}

// Finds work tables that still exist as ordinary tables and recreates each one as a global
// temporary table. leftShared receives the names still shared afterwards, and the function returns
// the error texts.
QStringList makeWorkTablesPerConnection(const QSqlDatabase &database, QStringList *leftShared)
{
    // Set before the query, so if the query fails every work table is reported as still shared.
    if (leftShared)
        *leftShared = perConnectionTableNames();
    // A set, for fast lookups while scanning the system table.
    QSet<QString> wanted;
    for (const QString &name : perConnectionTableNames())
        wanted.insert(name);
    QStringList ordinary;
    {
        QSqlQuery query(database);
        // Forward-only, since the rows are read once in order.
        query.setForwardOnly(true);
        // RDB$RELATION_TYPE: 0 an ordinary table, 4 a global temporary table that keeps
        // its rows until the connection ends.
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                       "AND COALESCE(RDB$RELATION_TYPE, 0) = 0")))
            return {query.lastError().text()};
        // Only work-table names are kept; stored tables and views never enter ordinary.
        while (query.next()) {
            const QString table = query.value(0).toString().toUpper();
            if (wanted.contains(table))
                ordinary << table;
        }
    }
    // From here on, only the ordinary tables found count; a work table missing from the database
    // appears neither here nor in the result.
    if (leftShared)
        *leftShared = ordinary;
    // Nothing to change: leftShared is empty, and so is the result.
    if (ordinary.isEmpty())
        return {};
    // Checked once, before any table is recreated.
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
    if (!attachment)
        return {QStringLiteral("Brak połączenia z bazą danych.")};

    // Their rows are one connection's work, nothing worth keeping: each table is made anew,
    // on its own, so one that cannot be changed now stays as it was and is tried again at
    // the next connection.
    QStringList failures;
    // Walks workTables, not ordinary, so each statement is built from the table's description;
    // ordinary only filters.
    for (const Table &table : workTables()) {
        if (!ordinary.contains(table.name))
            continue;
        // RECREATE drops the ordinary table with its rows and makes the temporary one; CREATE OR
        // ALTER then sets the JADL key trigger whether or not one of that name is there. Table and
        // trigger run together.
        const QString failure = NowaitTransaction::run(
            database, QStringList{createTable(table, QStringLiteral("RECREATE"))}
                            + workTableTriggers(table.name, QStringLiteral("CREATE OR ALTER")));
        // A failed table stays in leftShared and is tried again at the next call; a recreated one
        // is removed.
        if (!failure.isEmpty())
            failures << failure;
        else if (leftShared)
            leftShared->removeAll(table.name);
    }
    return failures;
}

// Creates NUMBER_CLAIMS and the claim triggers in an existing database when they are missing; it
// returns at most one error text.
QStringList addNumberClaims(const QSqlDatabase &database)
{
    // Table and trigger names go into one set, told apart by their TRG_ prefix.
    QSet<QString> present; // tables and triggers
    {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        // UNION ALL returns the user relation names followed by the user trigger names; a failed
        // query returns only its error text.
        if (!SqlQuery::execDirect(query, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                       "UNION ALL SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
            return {query.lastError().text()};
        // Upper-cased so the comparisons below match the upper-case names this file uses.
        while (query.next())
            present.insert(query.value(0).toString().toUpper());
    }
    // Made in one transaction: the claims are kept from the moment the table is there. A
    // database without the header tables (one being made) gets them from its definition.
    QStringList triggers;
    // For example, ANALYSIS present without TRG_ANALYSIS_NUMBER_CLAIM gets that trigger; a header
    // table that does not exist gets none.
    for (const NumberedHeader &header : kNumberedHeaders)
        if (present.contains(QLatin1String(header.table)) && !present.contains(numberClaimTriggerName(header)))
            triggers << numberClaimTrigger(header, QStringLiteral("CREATE OR ALTER"));
    // When no trigger is needed, nothing is created, not even a missing NUMBER_CLAIMS.
    if (triggers.isEmpty())
        return {};
    QStringList statements;
    // The table comes first in the list, because the triggers after it write into it.
    if (!present.contains(kNumberClaimsTable))
        statements << numberClaimsTable();
    // Both triggers are added when both headers lack them.
    statements << triggers;
    const std::optional<isc_db_handle> attachment = NowaitTransaction::attachmentOf(database);
    if (!attachment)
        return {QStringLiteral("Brak połączenia z bazą danych.")};
    // Table and triggers run in one NowaitTransaction::run, so either all are made or the failure
    // is reported.
    const QString failure = NowaitTransaction::run(database, statements);
    return failure.isEmpty() ? QStringList() : QStringList{failure};
}

// Returns an SQL expression, in parentheses so it can sit inside a larger expression, for the
// record number of a row; an empty alias uses the bare RDB$DB_KEY. Byte 5 weighs 1 and byte 8
// weighs 16777216, so a key whose bytes 5 to 8 are 1, 0, 0, 0 gives 1.
QString recordNumber(const QString &alias)
{
    // RDB$DB_KEY holds the relation's number in its first bytes, then the upper byte of the
    // 40-bit record number and its lower four bytes, lowest first: compared as bytes the
    // keys do not follow the records, so the number is put together from its bytes.
    const QString key = alias.isEmpty() ? QStringLiteral("RDB$DB_KEY") : alias + QStringLiteral(".RDB$DB_KEY");
    // One term per byte, later joined with " + ".
    QStringList terms;
    const std::pair<int, const char *> bytes[] = {
        {4, "4294967296"}, {8, "16777216"}, {7, "65536"}, {6, "256"}, {5, "1"}};
    // SQL SUBSTRING counts from 1, so position 4 is the fourth byte of the key.
    for (const auto &[position, weight] : bytes)
        terms << QStringLiteral("ASCII_VAL(SUBSTRING(%1 FROM %2 FOR 1)) * %3").arg(key).arg(position).arg(QLatin1String(weight));
    return QStringLiteral("(") + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// (Sick, A, own) gives "NormsCHAW"; (Healthy, RI, not own) gives "NormsZRI". levels is indexed by
// the enum's integer value, so NormTableLevel's order must match Z, B, A, RI, UL.
QString normTable(NormPeople people, NormTableLevel level, bool own)
{
    // The five level suffixes, in NormTableLevel order.
    static const char *const levels[] = {"Z", "B", "A", "RI", "UL"};
    return QStringLiteral("Norms") + (people == NormPeople::Healthy ? QStringLiteral("Z") : QStringLiteral("CH"))
           + QLatin1String(levels[int(level)]) + (own ? QStringLiteral("W") : QString());
}

// 2 × (5 + 3) = 16 names: for the institute set and then the own set, five healthy levels and
// three sick ones (Z, B, A), upper-cased, such as NORMSZRI or NORMSCHBW.
QStringList normTableNames()
{
    using L = NormTableLevel;
    QStringList names;
    for (const bool own : {false, true}) {
        for (const L level : {L::Z, L::B, L::A, L::RI, L::UL})
            names << normTable(NormPeople::Healthy, level, own).toUpper();
        for (const L level : {L::Z, L::B, L::A})
            names << normTable(NormPeople::Sick, level, own).toUpper();
    }
    return names;
}

// Returns a column's VARCHAR length from the descriptions, case-insensitively. For example
// ("analysis", "an_number") gives 40 from "AN_NUMBER VARCHAR(40) NOT NULL", and a non-VARCHAR or
// unknown column gives 0.
int textLength(const QString &table, const QString &column)
{
    // Needs the name first, then one space and VARCHAR(n); a suffix such as NOT NULL after it
    // still matches.
    static const QRegularExpression varchar(QStringLiteral("^(\\w+) VARCHAR\\((\\d+)\\)"));
    const QString wantedTable = table.toUpper();
    const QString wantedColumn = column.toUpper();
    // Searches every group, work and outside tables included.
    for (const Table &candidate : allTables()) {
        if (candidate.name != wantedTable)
            continue;
        for (const QString &definition : candidate.columns) {
            // A block entry stands for every component column, so the wanted name is checked
            // against the component list instead of the entry text.
            if (definition.startsWith(QLatin1String("@block "))) {
                // Any component name matches, in any case, so it takes the block's type.
                if (ComponentModel::columns().contains(wantedColumn, Qt::CaseInsensitive)) {
                    // "X " supplies the name the regular expression needs: "X VARCHAR(20)" gives
                    // 20.
                    const QRegularExpressionMatch type = varchar.match(QStringLiteral("X ") + definition.mid(7));
                    // A block of DOUBLE PRECISION or SMALLINT does not match, so the result is 0.
                    return type.hasMatch() ? type.captured(2).toInt() : 0;
                }
                continue;
            }
            // captured(1) is the column name, compared against the upper-cased wanted name.
            const QRegularExpressionMatch match = varchar.match(definition);
            if (match.hasMatch() && match.captured(1) == wantedColumn)
                return match.captured(2).toInt();
        }
    }
    // Also 0 for the columns from addedColumns, which this search does not read.
    return 0;
}

// The NUMBER_CLAIMS name, for code outside this file.
QString numberClaimsTableName()
{
    return kNumberClaimsTable;
}

// Every table in allTables order, ANPRODIMP included.
QStringList tableNames()
{
    QStringList names;
    for (const Table &table : allTables())
        names << table.name;
    return names;
}

// Column names in created order: listed columns, each block expanded to the upper-cased component
// names, then added columns. An unknown table gives an empty list.
QStringList columnNames(const QString &table)
{
    const QString wanted = table.toUpper();
    QStringList names;
    for (const Table &candidate : allTables()) {
        if (candidate.name != wanted)
            continue;
        for (const QString &definition : candidate.columns) {
            if (definition.startsWith(QLatin1String("@block "))) {
                for (const QString &component : ComponentModel::columns())
                    names << component.toUpper();
            } else {
                // The first word of a definition, for example "AN_NUMBER" from "AN_NUMBER
                // VARCHAR(40) NOT NULL".
                names << definition.section(QLatin1Char(' '), 0, 0);
            }
        }
        // Appended last, as createTable appends them.
        for (const AddedColumn &added : addedColumns())
            if (added.table == wanted)
                names << added.column;
    }
    return names;
}

// The full script for a new database, in order: tables, indexes, the claims table and its
// triggers, norm indexes, sequences, key triggers, the NEW_NORM_IDENT procedure and the triggers
// that call it. Each statement refers only to objects made before it.
QStringList definitionStatements()
{
    QStringList statements;
    for (const Table &table : allTables())
        statements << createTable(table);
    // The fixed indexes, then one line-number index per line-numbered table.
    statements << indexes() << lineNumberIndexes();
    for (const Index &added : addedIndexes())
        statements << added.createStatement();
    // The claims table is made before the triggers that write into it.
    statements << numberClaimsTable();
    for (const NumberedHeader &header : kNumberedHeaders)
        statements << numberClaimTrigger(header);
    // One IDENT index for each of the 16 norm tables.
    for (const QString &table : normTableNames())
        statements << QStringLiteral("CREATE INDEX IX_%1_IDENT ON %1 (IDENT)").arg(table);

    // Keys the database assigns.
    for (const char *generator : {"GEN_PLACES", "GEN_POTRAWY", "GEN_KINDS", "GEN_KINDSW", "GEN_KINDSPOT", "GEN_JADL",
                                  "GEN_NORM_IDENT"})
        statements << QStringLiteral("CREATE SEQUENCE %1").arg(QString::fromLatin1(generator));
    // PLACES keys come from GEN_PLACES; an insert that gives ID_PLACES keeps it.
    statements << keyTrigger(QStringLiteral("PLACES"), QStringLiteral("ID_PLACES"), QStringLiteral("GEN_PLACES"));
    // POTRAWY keys come from GEN_POTRAWY.
    statements << keyTrigger(QStringLiteral("POTRAWY"), QStringLiteral("ID_POTRAWY"), QStringLiteral("GEN_POTRAWY"));
    // The sequence names GEN_KINDS, GEN_KINDSW and GEN_KINDSPOT match the CREATE SEQUENCE list
    // above.
    for (const char *name : {"KINDS", "KINDSW", "KINDSPOT"}) {
        const QString table = QString::fromLatin1(name);
        statements << keyTrigger(table, QStringLiteral("ID_") + table, QStringLiteral("GEN_") + table);
    }
    // Only the ten JADL tables return a trigger; the other work tables add nothing.
    for (const Table &table : workTables())
        statements << workTableTriggers(table.name);

    // A norm group takes one IDENT for its rows at every level of its set, so the new
    // value must be above every IDENT in all 16 tables, whatever the import wrote.
    {
        // One SELECT MAX(IDENT) per norm table, joined with UNION ALL into the procedure's
        // subquery.
        QStringList maxima;
        for (const QString &table : normTableNames())
            maxima << QStringLiteral("SELECT MAX(IDENT) AS M FROM %1").arg(table);
        // GEN_ID(GEN_NORM_IDENT, 0) reads the sequence without moving it. With HIGHEST 57 and a
        // sequence at 10, it moves by 47 to 57 and returns 58; with the sequence at 60, it returns
        // 61. Empty tables give HIGHEST 0.
        statements << QStringLiteral(
                          "CREATE PROCEDURE NEW_NORM_IDENT RETURNS (IDENT INTEGER) AS\n"
                          "DECLARE HIGHEST BIGINT;\n"
                          "DECLARE CURRENT_VALUE BIGINT;\n"
                          "BEGIN\n"
                          "  SELECT COALESCE(MAX(M), 0) FROM (%1) INTO HIGHEST;\n"
                          "  CURRENT_VALUE = GEN_ID(GEN_NORM_IDENT, 0);\n"
                          "  IF (HIGHEST > CURRENT_VALUE) THEN\n"
                          "    CURRENT_VALUE = GEN_ID(GEN_NORM_IDENT, HIGHEST - CURRENT_VALUE);\n"
                          "  IDENT = GEN_ID(GEN_NORM_IDENT, 1);\n"
                          "  SUSPEND;\n"
                          "END")
                          .arg(maxima.join(QStringLiteral(" UNION ALL ")));
    }
    // Calls NEW_NORM_IDENT only when the insert gives no IDENT, so a supplied IDENT is kept as it
    // is.
    for (const QString &table : normTableNames())
        statements << QStringLiteral("CREATE TRIGGER TRG_%1_IDENT FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS\n"
                                     "BEGIN\n"
                                     "  IF (NEW.IDENT IS NULL) THEN\n"
                                     "    SELECT IDENT FROM NEW_NORM_IDENT INTO NEW.IDENT;\n"
                                     "END")
                          .arg(table);

    // Meals are 0..4 and the prophylactic norm's row is 1 also after the import empties
    // and refills the table, so these count from what the table holds, not a generator.
    statements << QStringLiteral("CREATE TRIGGER TRG_POSILKI_KEY FOR POSILKI ACTIVE BEFORE INSERT POSITION 0 AS\n"
                                 "BEGIN\n"
                                 "  IF (NEW.ID_POSILKI IS NULL) THEN\n"
                                 "    SELECT COALESCE(MAX(ID_POSILKI) + 1, 0) FROM POSILKI INTO NEW.ID_POSILKI;\n"
                                 "END");
    // COALESCE(MAX(IDENT), 0) + 1 gives 1 on an empty table, whereas the POSILKI trigger's
    // COALESCE(MAX + 1, 0) gives 0.
    statements << QStringLiteral("CREATE TRIGGER TRG_PROFIL_KEY FOR PROFIL ACTIVE BEFORE INSERT POSITION 0 AS\n"
                                 "BEGIN\n"
                                 "  IF (NEW.IDENT IS NULL) THEN\n"
                                 "    SELECT COALESCE(MAX(IDENT), 0) + 1 FROM PROFIL INTO NEW.IDENT;\n"
                                 "END");
    return statements;
}

// Row counts that match what insertSetupRows writes to each set-up table: one SKLADN row, kCount
// SKLADN01 rows, two REDUKCJE rows, five meals and one PROFIL row.
QList<std::pair<QString, int>> setupRowMinimum()
{
    return {{QStringLiteral("SKLADN"), 1},
            {QStringLiteral("SKLADN01"), ComponentModel::kCount},
            {QStringLiteral("REDUKCJE"), 2},
            {QStringLiteral("POSILKI"), 5},
            {QStringLiteral("PROFIL"), 1}};
}

// Fills the set-up tables of a database whose tables exist, for example after
// definitionStatements; keys are left to the triggers where the table has one.
void insertSetupRows(Database &db)
{
    // Which components the analyses show: all with a fixed caption; the user-named ones
    // wait until the user names them.
    {
        // Placeholders :F1 to :Fn, bound by name below; ComponentModel::columnList must list the
        // columns in component order 1 to kCount for each value to reach its column.
        QStringList placeholders;
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            placeholders << QStringLiteral(":F%1").arg(n);
        SqlQuery insert = db.query();
        insert.prepare(QStringLiteral("INSERT INTO SKLADN (WARTOSC, %1) VALUES (:WARTOSC, %2)")
                           .arg(ComponentModel::columnList(), placeholders.join(QStringLiteral(", "))));
        // A fixed label for this one SKLADN row.
        insert.bind(QStringLiteral("WARTOSC"), QStringLiteral("Liczyc"));
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            insert.bind(QStringLiteral("F%1").arg(n), ComponentModel::isUserNamed(n) ? 0 : 1);
        insert.exec();
    }
    // One row per component, with NR equal to its number and SKL its upper-cased column name,
    // matching the SKLADN01 layout.
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        const ComponentModel::Component &component = ComponentModel::component(n);
        db.query()
            .prepare(QStringLiteral("INSERT INTO SKLADN01 (NR, SKL, NAZWA_SKL, JEDNOSTKA) "
                                    "VALUES (:NR, :SKL, :NAZWA, :JEDNOSTKA)"))
            .bind(QStringLiteral("NR"), n)
            .bind(QStringLiteral("SKL"), component.column.toUpper())
            .bind(QStringLiteral("NAZWA"), component.caption)
            .bind(QStringLiteral("JEDNOSTKA"), component.unit)
            .exec();
    }
    {
        // The zeros are written into the SQL text; only WIEK and IDENT are bound.
        QStringList zeros;
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            zeros << QStringLiteral("0");
        const QString insertLosses =
            QStringLiteral("INSERT INTO REDUKCJE (WIEK, IDENT, ODLICZANIE, %1) VALUES (:WIEK, :IDENT, 0, %2)")
                .arg(ComponentModel::columnList(), zeros.join(QStringLiteral(", ")));
        // First losses row, IDENT 1.
        db.query().prepare(insertLosses).bind(QStringLiteral("WIEK"), QStringLiteral("dzieci 1-6"))
            .bind(QStringLiteral("IDENT"), 1).exec();
        // Second losses row, IDENT 2, using the same statement text.
        db.query().prepare(insertLosses).bind(QStringLiteral("WIEK"), QStringLiteral("pozostali"))
            .bind(QStringLiteral("IDENT"), 2).exec();
    }
    // On an empty POSILKI the trigger numbers these 0 to 4, in this order.
    for (const QString &meal : {QStringLiteral("I śniadanie"), QStringLiteral("II śniadanie"), QStringLiteral("obiad"),
                                QStringLiteral("podwieczorek"), QStringLiteral("kolacja")})
        db.query().prepare(QStringLiteral("INSERT INTO POSILKI (NAZWA) VALUES (:NAZWA)"))
            .bind(QStringLiteral("NAZWA"), meal).exec();
    // On an empty PROFIL, TRG_PROFIL_KEY gives this row IDENT 1.
    db.query().prepare(QStringLiteral("INSERT INTO PROFIL (RODZAJ) VALUES (:RODZAJ)"))
        .bind(QStringLiteral("RODZAJ"), QStringLiteral("Posiłek profilaktyczny")).exec();
}

} // namespace Schema
