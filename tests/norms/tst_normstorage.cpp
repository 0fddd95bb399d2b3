// Norm groups in the level tables: what is written where, and that a failed save keeps nothing.

#include "TestSupport.h"

#include "db/Schema.h"
#include "db/ComponentModel.h"
#include "norms/NormStorage.h"

#include <QLocale>
#include <QTest>

namespace {

const char kLevelLetters[] = {'Z', 'B', 'A'};

// Every (component, level) cell holds its own text, e.g. "B114-x".
NormGroup distinctGroup(const QString &tag)
{
    NormGroup group;
    group.rodzaj = QStringLiteral("Dzieci %1").arg(tag);
    group.wiek = QStringLiteral("4-6 lat");
    group.waga = QStringLiteral("19");
    group.akt = QStringLiteral("umiarkowana");
    for (NormLevel level : kNormLevels)
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            group.setValue(level, n, QStringLiteral("%1%2-%3").arg(QLatin1Char(kLevelLetters[levelIndex(level)])).arg(n).arg(tag));
    return group;
}

int rowCount(TestDatabase &t, const QString &table)
{
    return t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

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
    query.prepare(QStringLiteral("SELECT RODZAJ, WIEK, WAGA, AKT, %1 FROM %2 WHERE IDENT = :IDENT")
                      .arg(ComponentModel::columnList(), table));
    query.bind(QStringLiteral("IDENT"), ident);
    query.exec();
    QStringList values;
    if (query.next())
        for (int i = 0; i < 4 + ComponentModel::kCount; ++i)
            values << query.value(i).toString();
    return values;
}

QStringList expectedRow(const NormGroup &group, NormLevel level)
{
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
        QVERIFY(t.db().commit());
        const QHash<QString, int> before = rowCountsOfAllNormTables(t);

        const NormSet &set = *NormSets::forMode(mode);
        NormGroup group = distinctGroup(QStringLiteral("m%1").arg(mode));
        QVERIFY(NormStorage(t.db()).save(set, group));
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
        NormGroup first = distinctGroup(QStringLiteral("a"));
        NormGroup second = distinctGroup(QStringLiteral("b"));
        NormStorage storage(t.db());
        QVERIFY(storage.save(set, first));
        QVERIFY(storage.save(set, second));
        QVERIFY(*first.ident != *second.ident);
        const QList<NormListRow> list = storage.list(set);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].ident, *first.ident);
        QCOMPARE(list[1].rodzaj, second.rodzaj);
    }

    void valuesAreStoredAsTyped()
    {
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(1);
        NormGroup group = distinctGroup(QStringLiteral("t"));
        group.waga = QStringLiteral("  ");
        group.setValue(NormLevel::Z, 2, QStringLiteral("50-70"));
        group.setValue(NormLevel::B, 2, QStringLiteral(" 12,5 "));
        group.setValue(NormLevel::A, 2, QString());
        group.setValue(NormLevel::A, 3, QStringLiteral("brak"));
        QVERIFY(NormStorage(t.db()).save(set, group));
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK2 FROM NORMSZZW WHERE IDENT = %1").arg(*group.ident)).toString(),
                 QStringLiteral("50-70"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK2 FROM NORMSZBW WHERE IDENT = %1").arg(*group.ident)).toString(),
                 QStringLiteral(" 12,5 "));
        // An edit left empty is empty text, not NULL.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM NORMSZAW WHERE SK2 = '' AND SK3 = 'brak'")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT WAGA FROM NORMSZAW")).toString(), QStringLiteral("  "));
    }

    void changingRewritesTheGroupsOwnRows()
    {
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(3);
        NormStorage storage(t.db());
        NormGroup other = distinctGroup(QStringLiteral("o"));
        NormGroup group = distinctGroup(QStringLiteral("g"));
        QVERIFY(storage.save(set, other));
        QVERIFY(storage.save(set, group));
        const std::optional<int> ident = group.ident;

        NormGroup changed = distinctGroup(QStringLiteral("c"));
        changed.ident = ident;
        QVERIFY(storage.save(set, changed));
        QCOMPARE(changed.ident, ident);
        t.db().close();
        for (NormLevel level : kNormLevels) {
            QCOMPARE(rowCount(t, set.table(level)), 2);
            QCOMPARE(storedRow(t, set.table(level), *ident), expectedRow(changed, level));
            QCOMPARE(storedRow(t, set.table(level), *other.ident), expectedRow(other, level));
        }
    }

    // A group that lacks a level row (written by an older program) gets it under its IDENT.
    void changingAGroupWithoutAnALevelRowAddsIt()
    {
        TestDatabase t;
        t.exec(QStringLiteral("INSERT INTO NORMSCHZW (IDENT, RODZAJ, SK1) VALUES (5, 'stara', '1')"));
        t.exec(QStringLiteral("INSERT INTO NORMSCHBW (IDENT, RODZAJ, SK1) VALUES (5, 'stara', '2')"));
        QVERIFY(t.db().commit());
        const NormSet &set = *NormSets::forMode(2);
        NormStorage storage(t.db());

        NormGroup group = storage.load(set, 5);
        QCOMPARE(group.rodzaj, QStringLiteral("stara"));
        QCOMPARE(group.value(NormLevel::B, 1), QStringLiteral("2"));
        QCOMPARE(group.value(NormLevel::A, 1), QString());
        QCOMPARE(group.value(NormLevel::Z, 2), QString()); // NULL reads as empty text

        group.setValue(NormLevel::A, 1, QStringLiteral("3"));
        QVERIFY(storage.save(set, group));
        QCOMPARE(t.scalar(QStringLiteral("SELECT SK1 FROM NORMSCHAW WHERE IDENT = 5")).toString(), QStringLiteral("3"));
        QCOMPARE(rowCount(t, QStringLiteral("NORMSCHAW")), 1);
    }

    // Numbers beyond 0 .. 1 000 000, alone or in a range, are refused before anything is
    // written; text that is no number is kept as typed, and a number too small for a double is 0.
    void valuesBeyondTheRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("1e308") << "1e308" << false;
        QTest::newRow("1e309") << "1e309" << false;
        QTest::newRow("1000001") << "1000001" << false;
        QTest::newRow("range beyond") << "10-2000000" << false;
        QTest::newRow("1e-400") << "1e-400" << true;
        QTest::newRow("0,0000001e-399") << "0,0000001e-399" << true;
        QTest::newRow("1000000") << " 1000000 " << true;
        QTest::newRow("range") << "0,5-1e6" << true;
        QTest::newRow("text") << "b.d." << true;
    }
    void valuesBeyondTheRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(3);
        NormStorage storage(t.db());
        NormGroup original = distinctGroup(QStringLiteral("o"));
        QVERIFY(storage.save(set, original));

        NormGroup group = original;
        group.setValue(NormLevel::B, 3, typed);
        QString message;
        try {
            QCOMPARE(storage.save(set, group), true);
        } catch (const DbError &e) {
            message = e.userMessage();
        }
        t.db().close();
        if (stored) {
            QCOMPARE(message, QString());
            QCOMPARE(storedRow(t, set.table(NormLevel::B), *original.ident), expectedRow(group, NormLevel::B));
            return;
        }
        const QString million = QLocale(QLocale::Polish, QLocale::Poland).toString(1000000.0, 'f', 0);
        QCOMPARE(message, QStringLiteral("Składnik „%1” (Średnie): „%2” jest poza zakresem: wpisz liczbę od 0 do %3.")
                              .arg(ComponentModel::component(3).caption, typed, million));
        for (NormLevel level : kNormLevels)
            QCOMPARE(storedRow(t, set.table(level), *original.ident), expectedRow(original, level));
    }

    void refusedThirdRowLeavesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new group") << false;
        QTest::newRow("stored group") << true;
    }
    void refusedThirdRowLeavesNothing()
    {
        QFETCH(bool, stored);
        TestDatabase t;
        const NormSet &set = *NormSets::forMode(1);
        NormStorage storage(t.db());
        NormGroup original = distinctGroup(QStringLiteral("o"));
        if (stored)
            QVERIFY(storage.save(set, original));

        // The A row is written last; a value longer than its column makes the database refuse it
        // (a text, which the save keeps as typed: a number that long is refused before any write).
        NormGroup group = distinctGroup(QStringLiteral("n"));
        group.ident = original.ident;
        group.setValue(NormLevel::A, 124, QString(21, QLatin1Char('x')));
        try {
            storage.save(set, group);
            QFAIL("the save was not refused");
        } catch (const DbError &e) {
            QVERIFY2(e.sql().contains(set.table(NormLevel::A)), qPrintable(e.sql().left(40)));
        }
        QCOMPARE(group.ident, original.ident);

        t.db().close();
        const int expectedRows = stored ? 1 : 0;
        for (NormLevel level : kNormLevels) {
            QCOMPARE(rowCount(t, set.table(level)), expectedRows);
            if (stored)
                QCOMPARE(storedRow(t, set.table(level), *original.ident), expectedRow(original, level));
        }

        // The connection is fit for the next save.
        group.setValue(NormLevel::A, 124, QStringLiteral("9"));
        QVERIFY(storage.save(set, group));
        QCOMPARE(storedRow(t, set.table(NormLevel::A), *group.ident), expectedRow(group, NormLevel::A));
    }
};

QTEST_MAIN(TestNormStorage)
#include "tst_normstorage.moc"
