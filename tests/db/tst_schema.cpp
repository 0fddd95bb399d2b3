/*
 * Tests the database schema the program creates: the exact set of tables, which of them keep one
 * set of rows per connection, column order, columns added to older databases, the rows a new
 * database starts with, and the keys and IDENTs the database assigns. Each test makes its own
 * TestDatabase, so no state passes between slots. OlderDatabase helpers turn a database back into
 * an older shape. The test then closes it, and the next use reopens it; that opening is what the
 * upgrade checks look at. relationTypes and checkTableKinds are shared by the tests that check
 * table kinds.
 */
#include "OlderDatabase.h"
#include "TestSupport.h"

#include "db/Schema.h"
#include "db/ComponentModel.h"
#include "db/MenuWorkTables.h"
#include "db/SchemaUpgrade.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// RDB$RELATION_TYPE of every table of the program: 0 an ordinary table, 4 a global
// temporary table whose rows last as long as the connection.
QMap<QString, int> relationTypes(Database &db)
{
    QMap<QString, int> types;
    SqlQuery query = db.query();
    // TRIM is needed because RDB$RELATION_NAME is a padded CHAR column. COALESCE treats a NULL
    // system flag as a user table and a NULL relation type as an ordinary one.
    query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS "
                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    while (query.next())
        types.insert(query.value(0).toString(), query.value(1).toInt());
    // Only reads were made here, so the rollback discards nothing; it ends the reading before the
    // caller goes on.
    db.rollback();
    return types;
}

// The tables and triggers are those the schema defines: the work tables one set of rows per
// connection, with the menu tables' key triggers, every other table shared.
void checkTableKinds(Database &db)
{
    const QMap<QString, int> types = relationTypes(db);
    const QStringList perConnection = Schema::perConnectionTableNames();
    // These checks on the name list make sure the loop below covers both kinds: a work table and a
    // temporary table expected per connection, and ANPRODIMP expected shared.
    QVERIFY(perConnection.contains(QStringLiteral("JADL1")) && perConnection.contains(QStringLiteral("PEOPLETEMP")));
    QVERIFY(!perConnection.contains(QStringLiteral("ANPRODIMP")));
    for (const QString &table : Schema::tableNames())
        QVERIFY2(types.value(table, -1) == (perConnection.contains(table) ? 4 : 0), qPrintable(table));
    SqlQuery triggers = db.query();
    triggers.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'TRG_JADL' "
                                 "AND RDB$TRIGGER_INACTIVE = 0"));
    // Exactly ten active triggers whose names start with TRG_JADL must exist. One lost when a
    // table was remade, or left inactive, lowers the count.
    QCOMPARE(triggers.scalar().toInt(), 10);
    db.rollback();
}

} // namespace

// Each slot builds its own TestDatabase, so every test starts from a freshly made schema.
class TestSchema : public QObject {
    Q_OBJECT

    static QStringList leadingColumns(TestDatabase &t, const QString &table, int count)
    {
        SqlQuery query = t.db().query();
        // The query only needs the result's record to read the column names in table order; no
        // rows are fetched.
        query.exec(QStringLiteral("SELECT * FROM ") + table);
        const QSqlRecord record = query.record();
        QStringList names;
        // If the table has fewer than count columns, a shorter list comes back, so the caller's
        // comparison fails and shows what was found.
        for (int i = 0; i < count && i < record.count(); ++i)
            names << record.fieldName(i).toUpper();
        return names;
    }

private slots:
    void everyTableExists()
    {
        TestDatabase t;
        const QStringList expected{
            "ANALYSIS", "ANNORM", "ANPEOPLE", "ANPROD", "JADLOSPISY", "RECEPTURY", "RECPROD", "PLACES",
            "NORMSZZ", "NORMSZB", "NORMSZA", "NORMSZRI", "NORMSZUL", "NORMSCHZ", "NORMSCHB", "NORMSCHA",
            "NORMSZZW", "NORMSZBW", "NORMSZAW", "NORMSZRIW", "NORMSZULW", "NORMSCHZW", "NORMSCHBW", "NORMSCHAW",
            "PROFIL", "WOPRYN01", "WOPJAD01", "RYNKW", "JADW", "POTRAWY", "POTRAWYS", "KINDS", "KINDSW", "KINDSPOT",
            "SKLADN", "SKLADN01", "REDUKCJE", "POSILKI", "RODZAJ",
            "JADL1", "JADL2", "JADL3", "JADL4", "JADL5", "JADL6", "JADL7", "JADL8", "JADL9", "JADL10",
            "POTRAWYTEMP", "ANNORMTEMP1", "ANNORMTEMP", "TEMPZ", "TEMPB", "TEMPRI", "TEMPUL", "PRODUCTSTEMP",
            "PRODUCTSTEMP2", "PEOPLETEMP", "TEMPWT",
            "TEMPW", "ANPRODT", "ANPRODIMP", "NUMBER_CLAIMS"};
        SqlQuery query = t.db().query();
        query.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        QStringList actual;
        while (query.next())
            actual << query.value(0).toString();
        // Together with the size check below, this proves the tables are exactly the expected set:
        // this loop catches a missing table, and the count catches an extra one.
        for (const QString &table : expected)
            QVERIFY2(actual.contains(table), qPrintable(table));
        QCOMPARE(actual.size(), expected.size());
        checkTableKinds(t.db());
    }

    // A database made when every connection shared the work tables gets them per connection
    // when it is opened; their old rows go, and they work as a new database's do.
    void olderDatabaseGetsWorkTablesPerConnection()
    {
        TestDatabase t;
        MessageRecorder messages;
        // After this call JADL1 is an ordinary shared table and JADL3 holds one row, as the next
        // two checks confirm.
        OlderDatabase::shareWorkTables(t.db());
        QCOMPARE(relationTypes(t.db()).value(QStringLiteral("JADL1")), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADL3")).toInt(), 1);
        // The rollback and close release the connection. The query in checkTableKinds then reopens
        // the database, and that opening converts the work tables.
        t.db().rollback();
        t.db().close();

        checkTableKinds(t.db());
        // A second conversion on an already converted database reports no failures, so repeating
        // it is harmless.
        QVERIFY(Schema::makeWorkTablesPerConnection(t.db().connection()).isEmpty());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADL3")).toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM TEMPZ")).toInt(), 0);
        // The insert gives no key; the check below shows the trigger filled one in above zero.
        MenuWorkTables::insertPosition(t.db(), 3, MenuLine{2, QStringLiteral("Zupa"), QStringLiteral("1 talerz")});
        QVERIFY(t.db().commit());
        QCOMPARE(MenuWorkTables::dayList(t.db(), 3).size(), 1);
        QVERIFY(MenuWorkTables::dayList(t.db(), 3).first().key > 0);
        // A second connection to the same file sees none of the committed row, which proves the
        // rows belong to the connection that wrote them.
        Database other;
        other.setDatabaseName(t.path());
        QCOMPARE(MenuWorkTables::dayList(other, 3).size(), 0);
        // The whole upgrade runs without showing the user any message.
        QVERIFY(messages.messages().isEmpty());
    }

    // A work table that another workstation has in use cannot be made anew: the program
    // opens the database without waiting for it and without a message, refuses the menu
    // work while the table is shared (it holds the other workstation's menu), and makes it
    // at a later opening when nobody holds it.
    void workTableInUseElsewhereIsMadeLater()
    {
        TestDatabase t;
        MessageRecorder messages;
        OlderDatabase::shareWorkTables(t.db());
        t.db().close();
        {
            // The older workstation holds JADL1 in use by keeping a transaction open with a
            // fetched row, which blocks remaking that one table.
            OlderWorkstation older(t.path());
            QVERIFY(older.isOpen());
            QSqlDatabase db = older.database();
            QVERIFY(db.transaction());
            QSqlQuery reading(db);
            QVERIFY(reading.exec(QStringLiteral("SELECT POZYCJA FROM JADL1")));
            QVERIFY(reading.next());

            const QStringList failures = Schema::makeWorkTablesPerConnection(t.db().connection());
            // Only JADL1 fails. The checks below show the other work tables were still converted
            // in the same run.
            QCOMPARE(failures.size(), 1);
            const QMap<QString, int> types = relationTypes(t.db());
            QCOMPARE(types.value(QStringLiteral("JADL1")), 0);
            QCOMPARE(types.value(QStringLiteral("JADL2")), 4);
            QCOMPARE(types.value(QStringLiteral("TEMPZ")), 4);
            // The menu work is refused with the reason, and the other's row stays.
            QVERIFY(t.db().menuWorkTablesShared());
            // Writing a menu position while JADL1 is shared must throw a DbError whose user
            // message is the schema upgrade's explanation. Reaching QFAIL means the write went
            // through.
            try {
                MenuWorkTables::insertPosition(t.db(), 1, MenuLine{1, QStringLiteral("Jogurt"), QStringLiteral("1")});
                QFAIL("a menu position was written into a table every connection shares");
            } catch (const DbError &e) {
                QCOMPARE(e.userMessage(), SchemaUpgrade::sharedMenuWorkTablesMessage());
            }
            // The row the older database held in JADL1 is still the only one, so the refused
            // insert wrote nothing.
            QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(POZYCJA) FROM JADL1")).toString(),
                     QStringLiteral("Stara pozycja"));
            // Both sides let go of JADL1 before the block ends and the older workstation is
            // destroyed, so the next opening can remake the table.
            t.db().rollback();
            reading.finish();
            db.commit();
        }
        // Closing and reopening with nobody holding JADL1 now converts it too, and the menu work
        // is allowed again.
        t.db().close();
        checkTableKinds(t.db());
        QVERIFY(!t.db().menuWorkTablesShared());
        MenuWorkTables::insertPosition(t.db(), 1, MenuLine{1, QStringLiteral("Jogurt"), QStringLiteral("1")});
        QVERIFY(t.db().commit());
        QCOMPARE(MenuWorkTables::dayList(t.db(), 1).size(), 1);
        QVERIFY(messages.messages().isEmpty());
    }

    void leadingColumnsInOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("ANALYSIS") << "ANALYSIS" << QStringList{"AN_NUMBER", "PLACE_ID", "FROMD", "TOD"};
        QTest::newRow("ANPEOPLE") << "ANPEOPLE" << QStringList{"AN_NO", "DAY_NO", "PEOPLECOUNT"};
        QTest::newRow("PLACES") << "PLACES" << QStringList{"ID_PLACES", "PLACE_NAME", "ADDRESS", "CITY", "ZIP_CODE"};
        // The four product tables share the same three leading columns.
        for (const char *table : {"WOPRYN01", "WOPJAD01", "RYNKW", "JADW"})
            QTest::newRow(table) << table << QStringList{"LP", "KOD", "NAZ_PROD"};
        QTest::newRow("POTRAWY") << "POTRAWY" << QStringList{"ID_POTRAWY", "KOD", "NAZ_PROD"};
        QTest::newRow("KINDS") << "KINDS" << QStringList{"ID_KINDS", "PREFIX", "KIND"};
        QTest::newRow("KINDSW") << "KINDSW" << QStringList{"ID_KINDSW", "PREFIX", "KIND"};
        QTest::newRow("KINDSPOT") << "KINDSPOT" << QStringList{"ID_KINDSPOT", "PREFIX", "KIND"};
        QTest::newRow("SKLADN01") << "SKLADN01" << QStringList{"NR", "SKL", "NAZWA_SKL", "JEDNOSTKA"};
        // SKLADN begins with WARTOSC, followed by every ComponentModel column in order. The list
        // is one longer than the component count, so each component's position is checked.
        QStringList skladn{"WARTOSC"};
        for (const QString &column : ComponentModel::columns())
            skladn << column.toUpper();
        QTest::newRow("SKLADN: field n is component n") << "SKLADN" << skladn;
    }
    void leadingColumnsInOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TestDatabase t;
        // Only the first columns.size() fields are compared; any columns after them may be
        // anything.
        QCOMPARE(leadingColumns(t, table, columns.size()), columns);
    }

    // A database made before a column was added gets it when it is opened; a fresh one has
    // it at the end of its table.
    void olderDatabaseGetsTheAddedColumns()
    {
        TestDatabase t;
        // A non-empty list guards the loops below from passing without checking anything.
        QVERIFY(!Schema::addedColumns().isEmpty());
        // The lookup goes through the system tables, so it works whether or not the column exists,
        // unlike a SELECT naming the column.
        auto hasColumn = [&](const Schema::AddedColumn &added) {
            SqlQuery query = t.db().query();
            query.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                                         "AND RDB$FIELD_NAME = :C"))
                .bind(QStringLiteral("T"), added.table)
                .bind(QStringLiteral("C"), added.column)
                .exec();
            return query.scalar().toInt() == 1;
        };
        for (const Schema::AddedColumn &added : Schema::addedColumns()) {
            SqlQuery query = t.db().query();
            query.exec(QStringLiteral("SELECT * FROM ") + added.table);
            // In a fresh database each added column's name matches the last field of its table.
            QCOMPARE(query.record().fieldName(query.record().count() - 1).toUpper(), added.column);
        }
        // Going by the check below, this removes every added column, which imitates a database
        // made before they existed.
        OlderDatabase::dropLineNumbers(t.db());
        for (const Schema::AddedColumn &added : Schema::addedColumns())
            QVERIFY(!hasColumn(added));
        t.db().close();
        // Reopening after close must add each column back; the table name is printed on failure.
        for (const Schema::AddedColumn &added : Schema::addedColumns())
            QVERIFY2(hasColumn(added), qPrintable(added.table));
    }

    void productTablesCarryTheBlockAndAllergenFlag()
    {
        TestDatabase t;
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("WOPJAD01")}) {
            SqlQuery query = t.db().query();
            query.exec(QStringLiteral("SELECT * FROM ") + table);
            const QSqlRecord record = query.record();
            // Every component column must be present in both product tables. The failure names the
            // table and the column.
            for (const QString &column : ComponentModel::columns())
                QVERIFY2(record.indexOf(column.toUpper()) >= 0, qPrintable(table + QLatin1Char('.') + column));
            QVERIFY(record.indexOf(QStringLiteral("SK131")) >= 0);
            // SK131 must be present and SK84 absent; indexOf returns -1 for a missing field.
            QCOMPARE(record.indexOf(QStringLiteral("SK84")), -1);
        }
    }

    void setupRows()
    {
        TestDatabase t;
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN WHERE WARTOSC = 'Liczyc'")).toInt(), 1);
        // SKLADN01 starts with 124 rows, 38 of them matching NR > '86'.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN01")).toInt(), 124);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN01 WHERE NR > '86'")).toInt(), 38);
        QCOMPARE(t.scalar(QStringLiteral("SELECT NAZWA_SKL FROM SKLADN01 WHERE NR = 13")).toString(),
                 QStringLiteral("Wapń"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT JEDNOSTKA FROM SKLADN01 WHERE NR = 20")).toString(),
                 QStringLiteral("µg"));
        // COALESCE maps NULL to an empty string, so this accepts a missing name as well as an
        // empty one for NR 100.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COALESCE(NAZWA_SKL, '') FROM SKLADN01 WHERE NR = 100")).toString(),
                 QString());
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(WIEK || ':' || IDENT, ',') FROM "
                                         "(SELECT WIEK, IDENT FROM REDUKCJE ORDER BY IDENT)")).toString(),
                 QStringLiteral("dzieci 1-6:1,pozostali:2"));
        // The meals are numbered from 0, not 1, in the order 0 to 4.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(ID_POSILKI || '=' || NAZWA, ',') FROM "
                                         "(SELECT ID_POSILKI, NAZWA FROM POSILKI ORDER BY ID_POSILKI)")).toString(),
                 QStringLiteral("0=I śniadanie,1=II śniadanie,2=obiad,3=podwieczorek,4=kolacja"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT IDENT FROM PROFIL")).toInt(), 1);
    }

    void mealsAndProphylacticNormNumberedAgainAfterRefill()
    {
        TestDatabase t;
        // Emptying and refilling POSILKI and PROFIL must restart their numbering. For example,
        // five new meals get 0 to 4 again rather than continuing at 5, and the single PROFIL row
        // gets IDENT 1.
        t.exec(QStringLiteral("DELETE FROM POSILKI"));
        t.exec(QStringLiteral("DELETE FROM PROFIL"));
        for (const char *meal : {"a", "b", "c", "d", "e"})
            t.db().query().prepare(QStringLiteral("INSERT INTO POSILKI (NAZWA) VALUES (:N)"))
                .bind(QStringLiteral("N"), QString::fromLatin1(meal)).exec();
        t.exec(QStringLiteral("INSERT INTO PROFIL (RODZAJ) VALUES ('x')"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(ID_POSILKI, ',') FROM "
                                         "(SELECT ID_POSILKI FROM POSILKI ORDER BY ID_POSILKI)")).toString(),
                 QStringLiteral("0,1,2,3,4"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT IDENT FROM PROFIL")).toInt(), 1);
    }

    void databaseAssignsKeys()
    {
        TestDatabase t;
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('a')"));
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('b')"));
        t.exec(QStringLiteral("INSERT INTO JADL3 (POSILEK, POZYCJA) VALUES (0, 'Zupa')"));
        t.exec(QStringLiteral("INSERT INTO KINDSW (PREFIX, KIND) VALUES ('1', 'Mleko')"));
        t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD) VALUES ('P1', 'Zupa')"));
        // Two rows inserted without a key get two different ID_PLACES values.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(DISTINCT ID_PLACES) FROM PLACES")).toInt(), 2);
        QVERIFY(!t.scalar(QStringLiteral("SELECT ID_JADL3 FROM JADL3")).isNull());
        QVERIFY(!t.scalar(QStringLiteral("SELECT ID_KINDSW FROM KINDSW")).isNull());
        QVERIFY(!t.scalar(QStringLiteral("SELECT ID_POTRAWY FROM POTRAWY")).isNull());
    }

    void newNormIdentIsAboveEveryTableOfTheSet()
    {
        TestDatabase t;
        // The import writes its own IDENTs, in any table of the set, RI and UL included.
        t.exec(QStringLiteral("INSERT INTO NORMSZULW (RODZAJ, IDENT) VALUES ('import', 57)"));
        // NEW_NORM_IDENT has to look across every norm table. With 57 stored in NORMSZULW, it must
        // return more than 57.
        const int ident = t.scalar(QStringLiteral("SELECT IDENT FROM NEW_NORM_IDENT")).toInt();
        QVERIFY(ident > 57);
        // The three tables take the same IDENT, which makes them one group.
        for (const char *table : {"NORMSZZW", "NORMSZBW", "NORMSZAW"})
            t.db().query().prepare(QStringLiteral("INSERT INTO %1 (RODZAJ, IDENT) VALUES ('grupa', :IDENT)")
                                       .arg(QString::fromLatin1(table)))
                .bind(QStringLiteral("IDENT"), ident).exec();
        // A row inserted without IDENT gets a fresh one, distinct from the group's.
        t.exec(QStringLiteral("INSERT INTO NORMSCHZ (RODZAJ) VALUES ('inna')"));
        // An IDENT taken after the group's, by a row inserted without one, must be above the
        // group's value.
        QVERIFY(t.scalar(QStringLiteral("SELECT IDENT FROM NORMSCHZ")).toInt() > ident);
        // Sixteen norm tables are expected: eight NORMS tables and their eight W counterparts from
        // the table list above.
        QCOMPARE(Schema::normTableNames().size(), 16);
    }
};

// The tests need no GUI, so the runner starts a core application only.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
