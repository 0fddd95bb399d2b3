// Typed and stored numbers read the same whichever way the text is written.

#include "db/Numbers.h"

#include <QLocale>
#include <QTest>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void parseDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asCLocaleReadsIt"); // empty: refused
        QTest::newRow("whole") << "2000" << "2000";
        QTest::newRow("comma") << "12,5" << "12.5";
        QTest::newRow("point") << "0.1" << "0.1";
        QTest::newRow("leading zeros") << "007,50" << "7.50";
        QTest::newRow("spaces around") << "  3,25 " << "3.25";
        QTest::newRow("grouped") << "1 234,5" << "1234.5";
        QTest::newRow("many digits") << "123456789,123456789" << "123456789.123456789";
        QTest::newRow("last digit of a double") << "0,30000000000000004" << "0.30000000000000004";
        QTest::newRow("long fraction") << "1,00000000000000011102230246251565" << "1.00000000000000011102230246251565";
        QTest::newRow("negative") << "-1,5" << "-1.5";
        QTest::newRow("plus") << "+2" << "+2";
        QTest::newRow("exponent") << "1e3" << "1e3";
        QTest::newRow("two separators") << "1,2,3" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only a comma") << "," << "";
    }
    void parseDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, asCLocaleReadsIt);
        const std::optional<double> value = Numbers::parseDecimal(text);
        if (asCLocaleReadsIt.isEmpty()) {
            QVERIFY(!value);
            return;
        }
        bool ok = false;
        const double expected = QLocale::c().toDouble(asCLocaleReadsIt, &ok);
        QVERIFY(ok);
        QVERIFY(value);
        QVERIFY2(*value == expected, qPrintable(QString::number(*value, 'g', 17))); // to the last bit
    }

    // Messages count in Polish: "1 znak", "2–4 znaki", "5 znaków", and the teens apart.
    void countedNoun_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0 znaków";
        QTest::newRow("one") << 1 << "1 znak";
        QTest::newRow("two") << 2 << "2 znaki";
        QTest::newRow("four") << 4 << "4 znaki";
        QTest::newRow("five") << 5 << "5 znaków";
        QTest::newRow("eleven") << 11 << "11 znaków";
        QTest::newRow("twelve") << 12 << "12 znaków";
        QTest::newRow("fourteen") << 14 << "14 znaków";
        QTest::newRow("twenty-one") << 21 << "21 znaków";
        QTest::newRow("twenty-three") << 23 << "23 znaki";
        QTest::newRow("one hundred and twelve") << 112 << "112 znaków";
        QTest::newRow("one hundred and twenty-two") << 122 << "122 znaki";
    }
    void countedNoun()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(Numbers::counted(count, "znak", "znaki", "znaków"), text);
    }

    // The highest number of a refusal has its thousands grouped by a space, every group alike.
    void groupedThousands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("thousand") << 1000.0 << "1 000";
        QTest::newRow("a million") << 1000000.0 << "1 000 000";
        QTest::newRow("ten million") << 10000000.0 << "10 000 000";
        QTest::newRow("a hospital's day") << 1001000.0 << "1 001 000";
    }
    void groupedThousands()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Numbers::formatGrouped(value), text);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
