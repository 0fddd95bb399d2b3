// Norm groups in the level tables: what is written where, and that a failed save keeps nothing.

#include "TestSupport.h"

#include "db/Schema.h"
#include "db/ComponentModel.h"
#include "engine/SimpleAnalysisFormulas.h"
#include "norms/NormStorage.h"
#include "transfer/ImportTables.h"

#include <QLocale>
#include <QTest>

namespace {

// Every (component, level) cell holds its own range, e.g. "2114-120" for level B,
// component 114 and tag "x".
NormGroup distinctGroup(const QString &tag)
{
    NormGroup group;
    group.rodzaj = QStringLiteral("Dzieci %1").arg(tag);
    group.wiek = QStringLiteral("4-6 lat");
    group.waga = QStringLiteral("19");
    group.akt = QStringLiteral("umiarkowana");
    // Sums the UTF-16 code units of the tag: "x" gives 120 and "m1" gives 109 + 49 = 158, so
    // groups built from the tags used in this file differ in every cell.
    int tagNumber = 0;
    for (const QChar c : tag)
        tagNumber += c.unicode();
    // Each value is level index + 1, component number, a hyphen and the tag sum, e.g. "11-158" for
    // level index 0, component 1 and tag "m1"; every such text reads as a range, and the saves
    // below accept it, high-to-low order included.
    for (NormLevel level : kNormLevels)
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            group.setValue(level, n, QStringLiteral("%1%2-%3").arg(levelIndex(level) + 1).arg(n).arg(tagNumber));
    return group;
}

// The table name is placed into the SQL text as given, so only names from the code are passed.
int rowCount(TestDatabase &t, const QString &table)
{
    return t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// A count per norm table, taken before and after a save to show which tables it added to.
QHash<QString, int> rowCountsOfAllNormTables(TestDatabase &t)
{
    QHash<QString, int> counts;
    for (const QString &table : Schema::normTableNames())
        counts.insert(table, rowCount(t, table));
    return counts;
}

// The stored row read back directly, head then components, as texts; empty when missing.
QStringList storedRow(TestDatabase &t, const QString &table, int ident)
{
    SqlQuery query = t.db().query();
    // Head columns first, then every component column in ComponentModel order, so component n sits
    // at index 3 + n.
    query.prepare(QStringLiteral("SELECT RODZAJ, WIEK, WAGA, AKT, %1 FROM %2 WHERE IDENT = :IDENT")
                      .arg(ComponentModel::columnList(), table));
    query.bind(QStringLiteral("IDENT"), ident);
    query.exec();
    QStringList values;
    // Only the first row the query returns is read; a NULL column comes back as empty text.
    if (query.next())
        for (int i = 0; i < 4 + ComponentModel::kCount; ++i)
            values << query.value(i).toString();
    return values;
}

QStringList expectedRow(const NormGroup &group, NormLevel level)
{
    // The head fields followed by the group's values for that level, the same layout storedRow
    // returns.
    return QStringList{group.rodzaj, group.wiek, group.waga, group.akt} + group.levels[levelIndex(level)];
}

} // namespace

class TestNormStorage : public QObject {
    Q_OBJECT
private slots:
    void addingWritesThreeRowsWithOneNewIdent_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("tables");
        // Tables are listed in levelIndex order, the order used to pick them when stored rows are
        // compared.
        QTest::newRow("own, healthy") << 1 << QStringList{"NORMSZZW", "NORMSZBW", "NORMSZAW"};
        QTest::newRow("own, sick") << 2 << QStringList{"NORMSCHZW", "NORMSCHBW", "NORMSCHAW"};
        QTest::newRow("institute, healthy") << 3 << QStringList{"NORMSZZ", "NORMSZB", "NORMSZA"};
        QTest::newRow("institute, sick") << 4 << QStringList{"NORMSCHZ", "NORMSCHB", "NORMSCHA"};
    }
    void addingWritesThreeRowsWithOneNewIdent()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, tables);
        TestDatabase t;
        MessageRecorder messages;
        // Levels that the catalogue never writes still hold IDENTs a new group must avoid.
        t.exec(QStringLiteral("INSERT INTO NORMSZRIW (IDENT, RODZAJ) VALUES (40, 'RI')"));
        t.exec(QStringLiteral("INSERT INTO NORMSZUL (IDENT, RODZAJ) VALUES (70, 'UL')"));
        // Committed before the save, so they are part of what it sees and of the before counts.
        QVERIFY(t.db().commit());
        const QHash<QString, int> before = rowCountsOfAllNormTables(t);

        const NormSet &set = *NormSets::forMode(mode);
        CatalogueSaveTry tried; // nothing agreed to
        NormGroup group = distinctGroup(QStringLiteral("m%1").arg(mode));
        // save fills group.ident when it writes a new group, which is why the group is passed as a
        // variable.
        QCOMPARE(NormStorage(t.db()).save(set, group, tried), NormStorage::SaveResult::Saved);
        QVERIFY(group.ident);
        const int ident = *group.ident;
        QVERIFY(ident > 70);

        // Committed: a new connection sees the three rows, and nothing else changed.
        t.db().close();
        const QHash<QString, int> after = rowCountsOfAllNormTables(t);
        for (const QString &table : Schema::normTableNames())
            QCOMPARE(after.value(table), before.value(table) + (tables.contains(table) ? 1 : 0));
        for (NormLevel level : kNormLevels)
            QCOMPARE(storedRow(t, tables[levelIndex(level)], ident), expectedRow(group, level));

        // Reading the group back through load gives the same IDENT, head and values.
        const NormGroup loaded = NormStorage(t.db()).load(set, ident);
        QCOMPARE(loaded.ident, group.ident);
        QCOMPARE(loaded.rodzaj, group.rodzaj);
        QCOMPARE(loaded.akt, group.akt);
        QCOMPARE(loaded.levels, group.levels);
        QVERIFY(messages.messages().isEmpty());
    }

    void everyAddTakesItsOwnIdent()
    {
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(2);
        CatalogueSaveTry tried; // nothing agreed to
        NormGroup first = distinctGroup(QStringLiteral("a"));
        NormGroup second = distinctGroup(QStringLiteral("b"));
        NormStorage storage(t.db());
        QCOMPARE(storage.save(set, first, tried), NormStorage::SaveResult::Saved);
        QCOMPARE(storage.save(set, second, tried), NormStorage::SaveResult::Saved);
        // Two adds in a row never share an IDENT.
        QVERIFY(*first.ident != *second.ident);
        const QList<NormListRow> list = storage.list(set);
        // list returns one row per group, not per level, with the first saved group first.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].ident, *first.ident);
        QCOMPARE(list[1].rodzaj, second.rodzaj);
    }

    void valuesAreStoredAsTyped()
    {
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(1);
        CatalogueSaveTry tried; // nothing agreed to
        NormGroup group = distinctGroup(QStringLiteral("t"));
        // Blanks, decimal commas, empty edits and a trailing comma are all kept as typed; nothing
        // is trimmed or converted.
        group.waga = QStringLiteral("  ");
        group.setValue(NormLevel::Z, 2, QStringLiteral("50-70"));
        group.setValue(NormLevel::B, 2, QStringLiteral(" 12,5 "));
        group.setValue(NormLevel::A, 2, QString());
        group.setValue(NormLevel::A, 3, QStringLiteral("7,"));
        QCOMPARE(NormStorage(t.db()).save(set, group, tried), NormStorage::SaveResult::Saved);
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK2 FROM NORMSZZW WHERE IDENT = %1").arg(*group.ident)).toString(),
                 QStringLiteral("50-70"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK2 FROM NORMSZBW WHERE IDENT = %1").arg(*group.ident)).toString(),
                 QStringLiteral(" 12,5 "));
        // An edit left empty is empty text, not NULL.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM NORMSZAW WHERE SK2 = '' AND SK3 = '7,'")).toInt(), 1);
        // The head is written to each level's row; the A table holds only this group, so the
        // single value is its WAGA.
        QCOMPARE(t.scalar(QStringLiteral("SELECT WAGA FROM NORMSZAW")).toString(), QStringLiteral("  "));
    }

    void changingRewritesTheGroupsOwnRows()
    {
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(3);
        CatalogueSaveTry tried; // nothing agreed to
        NormStorage storage(t.db());
        NormGroup other = distinctGroup(QStringLiteral("o"));
        NormGroup group = distinctGroup(QStringLiteral("g"));
        QCOMPARE(storage.save(set, other, tried), NormStorage::SaveResult::Saved);
        QCOMPARE(storage.save(set, group, tried), NormStorage::SaveResult::Saved);
        const std::optional<int> ident = group.ident;

        NormGroup changed = distinctGroup(QStringLiteral("c"));
        changed.ident = ident;
        // Carrying the saved group's ident and held makes this save rewrite that group's rows
        // instead of adding a new one.
        changed.held = group.held;
        QCOMPARE(storage.save(set, changed, tried), NormStorage::SaveResult::Saved);
        QCOMPARE(changed.ident, ident);
        t.db().close();
        for (NormLevel level : kNormLevels) {
            // Still two rows per level: the rewrite added none, and the other group's rows are
            // unchanged.
            QCOMPARE(rowCount(t, set.table(level)), 2);
            QCOMPARE(storedRow(t, set.table(level), *ident), expectedRow(changed, level));
            QCOMPARE(storedRow(t, set.table(level), *other.ident), expectedRow(other, level));
        }
    }

    // A group that lacks a level row (written by an older program) gets it under its IDENT.
    void changingAGroupWithoutAnALevelRowAddsIt()
    {
        TestDatabase t;
        // Only Z and B rows exist for IDENT 5; their unnamed columns are NULL.
        t.exec(QStringLiteral("INSERT INTO NORMSCHZW (IDENT, RODZAJ, SK1) VALUES (5, 'stara', '1')"));
        t.exec(QStringLiteral("INSERT INTO NORMSCHBW (IDENT, RODZAJ, SK1) VALUES (5, 'stara', '2')"));
        QVERIFY(t.db().commit());
        const NormSet &set = *NormSets::forMode(2);
        CatalogueSaveTry tried; // nothing agreed to
        NormStorage storage(t.db());

        // load still succeeds: the missing A row reads as all empty values.
        NormGroup group = storage.load(set, 5);
        QCOMPARE(group.rodzaj, QStringLiteral("stara"));
        QCOMPARE(group.value(NormLevel::B, 1), QStringLiteral("2"));
        QCOMPARE(group.value(NormLevel::A, 1), QString());
        QCOMPARE(group.value(NormLevel::Z, 2), QString()); // NULL reads as empty text

        group.setValue(NormLevel::A, 1, QStringLiteral("3"));
        QCOMPARE(storage.save(set, group, tried), NormStorage::SaveResult::Saved);
        // The save inserts the A row under IDENT 5 and no second one.
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK1 FROM NORMSCHAW WHERE IDENT = 5")).toString(), QStringLiteral("3"));
        QCOMPARE(rowCount(t, QStringLiteral("NORMSCHAW")), 1);
    }

    // One reading of a norm value. What the editor stores, the analysis reads to the same number;
    // what it refuses, naming the component and the level, the import leaves empty, keeping the
    // norm, and names in its report.
    void normValueReadAlikeByEditorImportAndAnalysis_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // how the editor refuses it; empty: stored
        QTest::addColumn<double>("reading");  // what the analysis counts when stored
        // Refusal texts carry %1, which the test fills with the highest allowed value written as
        // "1 000 000".
        const QString notANorm = QStringLiteral("nie jest liczbą ani zakresem: wpisz liczbę od 0 do %1 albo dwie "
                                                "takie liczby połączone łącznikiem, np. 10-15.");
        const QString beyond = QStringLiteral("jest poza zakresem: wpisz liczbę od 0 do %1.");
        // A range reads as the middle of its ends, in either order: "10-20" and "20-10" both give
        // 15, "2,5 - 3.5" gives (2.5 + 3.5) / 2 = 3; empty or blank text reads 0.
        QTest::newRow("empty") << "" << "" << 0.0;
        QTest::newRow("blanks") << "   " << "" << 0.0;
        QTest::newRow("whole number") << "5" << "" << 5.0;
        QTest::newRow("decimal comma, blanks around") << " 12,5 " << "" << 12.5;
        QTest::newRow("decimal point") << "1.5" << "" << 1.5;
        QTest::newRow("no whole part") << ",5" << "" << 0.5;
        QTest::newRow("no fraction") << "5," << "" << 5.0;
        QTest::newRow("range") << "10-20" << "" << 15.0;
        QTest::newRow("range with blanks and both separators") << "2,5 - 3.5" << "" << 3.0;
        QTest::newRow("range high to low") << "20-10" << "" << 15.0;
        QTest::newRow("highest") << "1000000" << "" << 1000000.0;
        QTest::newRow("range to the highest") << "0-1000000" << "" << 500000.0;
        // Exponents, special values, signs, inner blanks and extra separators are refused as
        // neither number nor range.
        QTest::newRow("exponent") << "5e-1" << notANorm << 0.0;
        QTest::newRow("exponent with a comma") << "2,5E-2" << notANorm << 0.0;
        QTest::newRow("too small for a double") << "1e-400" << notANorm << 0.0;
        QTest::newRow("too large for a double") << "1e309" << notANorm << 0.0;
        QTest::newRow("exponent then a range") << "1e-400-5" << notANorm << 0.0;
        QTest::newRow("range ending in an exponent") << "5e-1-7" << notANorm << 0.0;
        QTest::newRow("NaN") << "NaN" << notANorm << 0.0;
        QTest::newRow("inf") << "inf" << notANorm << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << notANorm << 0.0;
        QTest::newRow("words") << "abc" << notANorm << 0.0;
        QTest::newRow("abbreviation with points") << "b.d." << notANorm << 0.0;
        QTest::newRow("two commas") << "1,2,3" << notANorm << 0.0;
        QTest::newRow("a comma alone") << "," << notANorm << 0.0;
        QTest::newRow("blank inside a number") << "1 234" << notANorm << 0.0;
        QTest::newRow("hyphen alone") << "-" << notANorm << 0.0;
        QTest::newRow("open range") << "5-" << notANorm << 0.0;
        QTest::newRow("negative") << "-5" << notANorm << 0.0;
        QTest::newRow("plus sign") << "+5" << notANorm << 0.0;
        QTest::newRow("three numbers") << "1-2-3" << notANorm << 0.0;
        // Well-formed numbers above 1 000 000, alone or at either end of a range, get the
        // out-of-range refusal instead.
        QTest::newRow("above the highest") << "1000001" << beyond << 0.0;
        QTest::newRow("range beyond") << "10-2000000" << beyond << 0.0;
        QTest::newRow("twenty digits") << "99999999999999999999" << beyond << 0.0;
    }
    void normValueReadAlikeByEditorImportAndAnalysis()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(double, reading);
        const QString million = QStringLiteral("1 000 000");

        // The editor's save.
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(3);
        CatalogueSaveTry tried; // nothing agreed to
        NormStorage storage(t.db());
        NormGroup original = distinctGroup(QStringLiteral("o"));
        // The original is saved first so that the changed save rewrites stored rows that a refusal
        // must leave intact.
        QCOMPARE(storage.save(set, original, tried), NormStorage::SaveResult::Saved);
        NormGroup group = original;
        group.setValue(NormLevel::B, 3, typed);
        QString message;
        // A refused value surfaces as a DbError whose user message is kept for the comparison
        // below.
        try {
            QCOMPARE(storage.save(set, group, tried), NormStorage::SaveResult::Saved);
        } catch (const DbError &e) {
            message = e.userMessage();
        }
        // Closing makes the reads below see only what the save committed.
        t.db().close();

        // The import of the same text into the same level of an older version's norm.
        const ImportTables::TableCopy copy = ImportTables::tablesOf(ImportTables::Command::NormsInstitute).at(1);
        QCOMPARE(copy.table, set.table(NormLevel::B).toUpper());
        OlderTable older{copy.table, {}, QList<QVariantList>{QVariantList{}}};
        // The older table mirrors the copy's source columns in upper case; its single row has
        // RODZAJ "Dzieci", IDENT 7, the typed text under component 3, "1" in each other component
        // column, and NULL elsewhere.
        for (const ImportTables::ColumnCopy &column : copy.columns) {
            older.columns << column.source.toUpper();
            const int n = ComponentModel::numberOfColumn(column.source);
            older.rows[0] << (column.source == QLatin1String("RODZAJ") ? QVariant(QStringLiteral("Dzieci"))
                              : column.source == QLatin1String("IDENT") ? QVariant(7)
                              : n == 3 ? QVariant(typed)
                              : n > 0 ? QVariant(QStringLiteral("1"))
                                      : QVariant());
        }
        // One row out and none skipped: a value that is not a norm empties its cell and keeps the
        // row.
        const ImportTables::ConvertedTable imported = ImportTables::convertTables({copy}, {older}).first();
        QCOMPARE(imported.rows.size(), 1);
        QVERIFY(imported.skipped.isEmpty());
        // The converted row is read at the position SK3 has among the older table's columns.
        const int sk3 = older.columnIndex(ComponentModel::columnOf(3));
        const QString importedText = imported.rows[0][sk3].toString();

        if (refusal.isEmpty()) {
            QCOMPARE(message, QString());
            // Component 3 sits at index 4 + 2 of the stored row: four head fields, then component
            // n at 3 + n.
            const QStringList stored = storedRow(t, set.table(NormLevel::B), *original.ident);
            QCOMPARE(stored, expectedRow(group, NormLevel::B));
            const std::optional<double> read = SimpleAnalysisFormulas::normValue(stored.at(4 + 2));
            QVERIFY(read);
            QCOMPARE(*read, reading);
            // The import passes an accepted text on unchanged, blanks included.
            QCOMPARE(importedText, typed);
            QVERIFY(imported.emptied.isEmpty());
            return;
        }
        // The editor's refusal names component 3 by its caption, gives the text trimmed and fills
        // %1 of the refusal with 1 000 000.
        QCOMPARE(message, QStringLiteral("Składnik „%1” (Średnie): „%2” %3")
                              .arg(ComponentModel::component(3).caption, typed.trimmed(), refusal.arg(million)));
        // A refused change keeps the original in all three level tables, not only in B.
        for (NormLevel level : kNormLevels)
            QCOMPARE(storedRow(t, set.table(level), *original.ident), expectedRow(original, level));
        QCOMPARE(importedText, QString());
        // The import report names table, row number with its RODZAJ, column and trimmed value.
        QCOMPARE(imported.emptied,
                 QStringList{QStringLiteral("NORMSZB, wiersz 1 („Dzieci”): kolumna „SK3” ma wartość „%1”, która nie jest "
                                            "liczbą ani zakresem od 0 do %2")
                                 .arg(typed.trimmed(), million)});
    }

    void refusedThirdRowLeavesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        // A refused add must leave no rows; a refused change must leave the stored rows as they
        // were.
        QTest::newRow("new group") << false;
        QTest::newRow("stored group") << true;
    }
    void refusedThirdRowLeavesNothing()
    {
        QFETCH(bool, stored);
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(1);
        CatalogueSaveTry tried; // nothing agreed to
        NormStorage storage(t.db());
        NormGroup original = distinctGroup(QStringLiteral("o"));
        if (stored)
            QCOMPARE(storage.save(set, original, tried), NormStorage::SaveResult::Saved);

        // The A row is written last; a value longer than its column makes the database refuse it,
        // counting its characters in Polish.
        NormGroup group = distinctGroup(QStringLiteral("n"));
        group.ident = original.ident;
        group.held = original.held;
        // "0," and twenty ones make 22 characters, a number the value check accepts, so only the
        // column's limit of 20 refuses it.
        group.setValue(NormLevel::A, 124, QStringLiteral("0,") + QString(20, QLatin1Char('1')));
        try {
            storage.save(set, group, tried);
            QFAIL("the save was not refused");
        } catch (const DbError &e) {
            // The failing statement is the A table's, so the Z and B rows of this save were
            // already written; the row counts below show they were undone.
            QVERIFY2(e.sql().contains(set.table(NormLevel::A)), qPrintable(e.sql().left(40)));
            QVERIFY2(e.userMessage().contains(QStringLiteral(" jest za długi: ma 22 znaki, a może mieć najwyżej 20.")),
                     qPrintable(e.userMessage()));
        }
        // A refused add leaves ident empty, and a refused change keeps it.
        QCOMPARE(group.ident, original.ident);

        t.db().close();
        // Nothing when the group was new, one row per level when it was stored.
        const int expectedRows = stored ? 1 : 0;
        for (NormLevel level : kNormLevels) {
            QCOMPARE(rowCount(t, set.table(level)), expectedRows);
            if (stored)
                QCOMPARE(storedRow(t, set.table(level), *original.ident), expectedRow(original, level));
        }

        // The connection is fit for the next save.
        group.setValue(NormLevel::A, 124, QStringLiteral("9"));
        // For the new group this is an add with a fresh IDENT, for the stored one a rewrite.
        QCOMPARE(storage.save(set, group, tried), NormStorage::SaveResult::Saved);
        QCOMPARE(storedRow(t, set.table(NormLevel::A), *group.ident), expectedRow(group, NormLevel::A));
    }

    // Rows that an older import left sharing one IDENT: a save of the group that number loads
    // would rewrite them all. It is refused, and nothing of it is kept.
    void savingAGroupWhoseIdentRowsAreSharedIsRefused()
    {
        TestDatabase t;
        // Z, B and A rows for IDENT 5 as group A, plus a second A-level row under the same IDENT
        // as group B.
        for (const char *table : {"NORMSZZW", "NORMSZBW", "NORMSZAW"})
            t.exec(QStringLiteral("INSERT INTO %1 (IDENT, RODZAJ, SK3) VALUES (5, 'Grupa A', '1000')").arg(QLatin1String(table)));
        t.exec(QStringLiteral("INSERT INTO NORMSZAW (IDENT, RODZAJ, SK3) VALUES (5, 'Grupa B', '2000')"));
        QVERIFY(t.db().commit());
        const NormSet &set = *NormSets::forMode(NormTableModes::kOwnHealthy);
        CatalogueSaveTry tried; // nothing agreed to
        NormStorage storage(t.db());
        // load accepts IDENT 5 despite the duplicate.
        NormGroup group = storage.load(set, 5);
        for (NormLevel level : kNormLevels)
            group.setValue(level, 3, QStringLiteral("1200"));
        QString refusal;
        try {
            // If save returned instead of throwing, refusal stays empty and the comparison fails.
            storage.save(set, group, tried);
        } catch (const DbError &e) {
            refusal = e.userMessage();
        }
        // The refusal names the table holding duplicates and how many rows share the IDENT.
        QCOMPARE(refusal, QStringLiteral("Numer grupy norm 5 powtarza się w tabeli „NORMSZAW” (wierszy: 2); zmiana "
                                         "zapisałaby je wszystkie, więc jej nie zapisano. Zaimportuj normy ponownie: "
                                         "import nadaje każdej grupie własny numer."));
        t.db().close();
        // Joins each table's RODZAJ and SK3 pairs, ordered by SK3, into one text, so a single
        // comparison covers every row.
        const QString energies = QStringLiteral("SELECT LIST(RODZAJ || ':' || SK3, ',') FROM (SELECT * FROM %1 ORDER BY SK3)");
        // No table received 1200: the refused change touched none of the three.
        QCOMPARE(t.scalar(energies.arg("NORMSZZW")).toString(), QStringLiteral("Grupa A:1000"));
        QCOMPARE(t.scalar(energies.arg("NORMSZBW")).toString(), QStringLiteral("Grupa A:1000"));
        QCOMPARE(t.scalar(energies.arg("NORMSZAW")).toString(), QStringLiteral("Grupa A:1000,Grupa B:2000"));
    }
};

QTEST_MAIN(TestNormStorage)
#include "tst_normstorage.moc"
