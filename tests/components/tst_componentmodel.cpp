/*
 * Checks the fixed numbering of the 124 components against their database column names, in both
 * directions, along with the column list, captions, units and tabs. Numbers 84 to 86 map to PEB,
 * PET and PEW. From 94 on, each number maps to the column six higher, because sk94 to sk99 do not
 * exist. The tests run without an application object, so the model must work without one.
 */
#include "db/ComponentModel.h"

#include <QTest>

class TestComponentModel : public QObject {
    Q_OBJECT
private slots:
    void columnOfNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("column");
        QTest::newRow("first") << 1 << "sk1";
        QTest::newRow("last plain") << 83 << "sk83";
        QTest::newRow("protein energy") << 84 << "PEB";
        QTest::newRow("fat energy") << 85 << "PET";
        QTest::newRow("carbohydrate energy") << 86 << "PEW";
        QTest::newRow("first user-named") << 87 << "sk87";
        QTest::newRow("93") << 93 << "sk93";
        // The offset of six holds to the end: 113 gives sk119 and 124 gives sk130.
        QTest::newRow("94 skips sk94..sk99") << 94 << "sk100";
        QTest::newRow("113 last user-named") << 113 << "sk119";
        QTest::newRow("114") << 114 << "sk120";
        QTest::newRow("124 last") << 124 << "sk130";
    }
    void columnOfNumber()
    {
        QFETCH(int, number);
        QFETCH(QString, column);
        QCOMPARE(ComponentModel::columnOf(number), column);
        // The reverse lookup gets the upper-cased name, so it must accept column names in any
        // case.
        QCOMPARE(ComponentModel::numberOfColumn(column.toUpper()), number);
    }

    void blockHasNoGapColumnsAndNoAllergenFlag()
    {
        const QStringList &columns = ComponentModel::columns();
        QCOMPARE(columns.size(), 124);
        // SK131 is one past the last column, sk130. Every absent name must be missing from the
        // list and give number 0.
        for (const char *absent : {"sk84", "sk85", "sk86", "sk94", "sk99", "SK131"}) {
            QVERIFY2(!columns.contains(QString::fromLatin1(absent), Qt::CaseInsensitive), absent);
            QCOMPARE(ComponentModel::numberOfColumn(QString::fromLatin1(absent)), 0);
        }
        // Exactly 124 occurrences of the prefix means that every column name is prefixed once.
        QCOMPARE(ComponentModel::columnList(QStringLiteral("p.")).count(QStringLiteral("p.")), 124);
    }

    void captionsUnitsAndTabs()
    {
        QCOMPARE(ComponentModel::component(3).caption, QStringLiteral("Energia (kcal)"));
        QCOMPARE(ComponentModel::component(3).unit, QStringLiteral("kcal"));
        QCOMPARE(ComponentModel::component(20).unit, QStringLiteral("µg"));
        QCOMPARE(ComponentModel::component(118).caption, QStringLiteral("Sól"));
        QCOMPARE(ComponentModel::tabs().at(ComponentModel::component(118).tab), QStringLiteral("Mineralne"));
        // The two "Dodatkowe" tabs split the user-named components 94..103 and 104..113.
        QCOMPARE(ComponentModel::component(103).tab, 8);
        QCOMPARE(ComponentModel::component(104).tab, 9);
        // A caption is empty exactly when the component is user-named.
        for (int n = 1; n <= 124; ++n)
            QCOMPARE(ComponentModel::component(n).caption.isEmpty(), ComponentModel::isUserNamed(n));
    }
};

QTEST_APPLESS_MAIN(TestComponentModel)
#include "tst_componentmodel.moc"
