// Typed and stored numbers read the same whichever way the text is written.

#include "db/Numbers.h"
#include "db/SinglePrecisionUpgrade.h"

#include <QLocale>
#include <QVariant>
#include <limits>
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

    // Every figure rounds half up (away from zero) on the decimal it stands for, not on
    // the double that holds it a hair below or above.
    void roundedFigures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("16,325 held a hair below") << 16.325 << 2 << "16,33";
        // 8 + 33,3 × 25 / 100 = 8 + 8,325 = 16,325.
        QTest::newRow("16,325 computed") << 8 + 33.3 * 25 / 100 << 2 << "16,33";
        // 300 × 0,0544166… = 16,325, the sum 2e-14 below it.
        QTest::newRow("16,325 of a long sum") << [] {
            double sum = 0;
            for (int i = 0; i < 300; ++i)
                sum += 16.325 / 300;
            return sum;
        }() << 2 << "16,33";
        QTest::newRow("0,005") << 0.005 << 2 << "0,01";
        QTest::newRow("2,675") << 2.675 << 2 << "2,68";
        QTest::newRow("1,005") << 1.005 << 2 << "1,01";
        QTest::newRow("1,0049999 stays below the half") << 1.0049999 << 2 << "1,00";
        QTest::newRow("0,1 + 0,2") << 0.1 + 0.2 << 2 << "0,30";
        QTest::newRow("negative half away from zero") << -2.675 << 2 << "-2,68";
        QTest::newRow("negative below the half") << -2.6749 << 2 << "-2,67";
        QTest::newRow("negative to nothing has no sign") << -0.004 << 2 << "0,00";
        QTest::newRow("carry into the whole digits") << 9.995 << 2 << "10,00";
        QTest::newRow("large") << 1234567.125 << 2 << "1234567,13";
        QTest::newRow("three decimals") << 1.2345 << 3 << "1,235";
        QTest::newRow("whole number") << 2.5 << 0 << "3";
        QTest::newRow("to tens") << 125.0 << -1 << "130";
        QTest::newRow("zero") << 0.0 << 2 << "0,00";
        QTest::newRow("16 234,56") << 16234.56 << 2 << "16234,56";
        // Typed grams times people, in double: 12 345,67 g for 21,7 people is 267 901,039 g
        // (12 345,67 × 20 + 12 345,67 × 1,7 = 246 913,4 + 20 987,639).
        QTest::newRow("typed grams times people")
            << 12345.67 * 21.7 << 3 << "267901,039";
        // 123,45 × 1 001 = 123 573,45.
        QTest::newRow("123,45 g times 1 001 people")
            << 123.45 * 1001.0 << 3 << "123573,450";
        // Exact halves of grams times a value per 100 g: 15 × 0,3, 15 × 1,9 and 1 × 2,5, / 100.
        QTest::newRow("0,045") << 15 * 0.3 / 100 << 2 << "0,05";
        QTest::newRow("0,285") << 15 * 1.9 / 100 << 2 << "0,29";
        QTest::newRow("0,025") << 1 * 2.5 / 100 << 2 << "0,03";
        // A figure that is not a number says so rather than showing digits.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << "nie można obliczyć";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 2 << "nie można obliczyć";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 2 << "nie można obliczyć";
    }
    void roundedFigures()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Numbers::formatRounded(value, decimals), text);
        if (decimals == 2)
            QCOMPARE(Numbers::formatDecimal2(value), text);
    }

    // A single-precision value read from storage stands for its shortest decimal, every digit
    // it has kept: 2,675 held as a float is 2,67499995…, still 2,68, and its double's digits
    // (2,66499996… for 2,665) never decide.
    void roundedSinglePrecisionFigures_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("2,675") << 2.675f << 2 << "2,68";
        QTest::newRow("2,665") << 2.665f << 2 << "2,67";
        QTest::newRow("0,285") << 0.285f << 2 << "0,29";
        QTest::newRow("negative 2,665") << -2.665f << 2 << "-2,67";
        // 8 + 33,3 × 25 / 100 = 16,325 summed in single precision.
        QTest::newRow("16,325 computed") << 0.01f * 25.0f * 33.3f + 8.0f << 2 << "16,33";
        QTest::newRow("1,0049 stays below the half") << 1.0049f << 2 << "1,00";
        // 150 g of liver with 10 823,04 µg of vitamin A per 100 g: 1,5 × 10 823,04 = 16 234,56;
        // the float product 16 234,5605… reads as 16 234,561.
        QTest::newRow("16 234,56 of a five-digit sum") << 0.01f * 150.0f * float(10823.04) << 2 << "16234,56";
        // 123,45 × 1 001 = 123 573,45, held as the float nearest it.
        QTest::newRow("123 573,45") << 123573.45f << 3 << "123573,450";
        // 1 234,5 × 1 001 = 1 235 734,5: a float holds it exactly.
        QTest::newRow("1 234,5 times 1 001") << 1234.5f * 1001.0f << 3 << "1235734,500";
        QTest::newRow("negative to nothing has no sign") << -0.001f << 2 << "0,00";
        QTest::newRow("zero") << 0.0f << 2 << "0,00";
        QTest::newRow("to tens") << 125.0f << -1 << "130";
    }
    void roundedSinglePrecisionFigures()
    {
        QFETCH(float, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Numbers::formatRounded(Numbers::fromSingle(value), decimals), text);
        if (decimals == 2)
            QCOMPARE(Numbers::formatDecimal2(Numbers::fromSingle(value)), text);
    }

    // A value stored in single precision becomes the decimal it was stored as before any figure
    // is computed from it; one of its double would carry the float's binary tail into the
    // figure. Grams for one person: 15 g × 1,9 g per 100 g = 0,285.
    void singlePrecisionValueReadAsItsDecimal_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<double>("grams");
        QTest::addColumn<QString>("figure"); // grams × stored / 100, two decimals
        QTest::newRow("0,3") << 0.3f << 0.3 << 15.0 << "0,05";
        // double(1,9f) is 1,89999997…: 0,28499999… would show 0,28.
        QTest::newRow("1,9") << 1.9f << 1.9 << 15.0 << "0,29";
        QTest::newRow("2,5") << 2.5f << 2.5 << 1.0 << "0,03";
        QTest::newRow("2,665") << 2.665f << 2.665 << 100.0 << "2,67";
        QTest::newRow("10 823,04") << 10823.04f << 10823.04 << 150.0 << "16234,56";
        QTest::newRow("negative") << -1.9f << -1.9 << 15.0 << "-0,29";
    }
    void singlePrecisionValueReadAsItsDecimal()
    {
        QFETCH(float, stored);
        QFETCH(double, decimal);
        QFETCH(double, grams);
        QFETCH(QString, figure);
        QCOMPARE(Numbers::fromSingle(stored), decimal); // to the last bit
        // As the upgrade writes a FLOAT column's value once its type is DOUBLE PRECISION (the
        // float's double, binary tail and all), and leaves the decimal it wrote as it is.
        QVERIFY(SinglePrecisionUpgrade::decimalOf(double(stored)) == decimal);
        QVERIFY(SinglePrecisionUpgrade::decimalOf(decimal) == decimal);
        QCOMPARE(Numbers::formatRounded(Numbers::fromSingle(stored) * grams / 100.0, 2), figure);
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
