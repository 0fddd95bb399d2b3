// The printout of one day's menu, written to PDF and read back with pdftotext.

#include "PdfText.h"
#include "TestSupport.h"
#include "reports/DayMenuPrintout.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Reports;

namespace {

// Returns one string per page as reportPages gives them; the tests below count these strings and
// split each one into lines.
QStringList pagesOf(const Report &report)
{
    return reportPages(report);
}

// Drops every line that is blank after trimming and collapses runs of whitespace inside each kept
// line to single spaces, so column gaps compare as one space: "obiad    Ziemniaki   150 g" becomes
// "obiad Ziemniaki 150 g".
QStringList nonEmptyLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

class TestDayMenuPrintout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test of the class, since each one reads its
        // printout back through this program.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printouts cannot be read back");
    }

    // Rows of one meal follow each other, and the meal is expected only on the first row of each
    // run, so the second and later rows of a run start with the item itself.
    void dateHeaderAndRowsWithTheMealOncePerRun()
    {
        const QList<DayMenuRow> rows{
            {QStringLiteral("I śniadanie"), QStringLiteral("Kakao"), QStringLiteral("200 ml")},
            {QStringLiteral("I śniadanie"), QStringLiteral("Bułka z masłem"), QStringLiteral("1 szt.")},
            {QStringLiteral("obiad"), QStringLiteral("Zupa pomidorowa"), QStringLiteral("250 ml")},
            {QStringLiteral("obiad"), QStringLiteral("Ziemniaki"), QStringLiteral("150 g")},
            {QStringLiteral("obiad"), QStringLiteral("Kompot"), QStringLiteral("1 szklanka")},
            {QStringLiteral("kolacja"), QStringLiteral("Kanapka z serem"), QStringLiteral("2 szt.")},
        };
        const QStringList pages = pagesOf(dayMenuPrintout(QDate(2024, 3, 4), rows));
        // Six rows are expected to fit on a single page.
        QCOMPARE(pages.size(), 1);
        const QStringList lines = nonEmptyLines(pages.first());
        // The title with the date comes first, then the column header line.
        QCOMPARE(lines.value(0), QStringLiteral("Jadłospis na dzień: 2024/03/04"));
        QCOMPARE(lines.value(1), QStringLiteral("Posiłek Pozycja Ilość"));
        const QStringList expected{
            QStringLiteral("I śniadanie Kakao 200 ml"), QStringLiteral("Bułka z masłem 1 szt."),
            QStringLiteral("obiad Zupa pomidorowa 250 ml"), QStringLiteral("Ziemniaki 150 g"),
            QStringLiteral("Kompot 1 szklanka"), QStringLiteral("kolacja Kanapka z serem 2 szt."),
        };
        // mid(2) skips the title and the header; an extra, missing or reordered row makes the
        // lists differ.
        QCOMPARE(lines.mid(2), expected);
    }

    void mealShownAgainAtTheTopOfANewPage()
    {
        QList<DayMenuRow> rows;
        // Seventy rows of a single meal, enough to run past the first page.
        for (int i = 1; i <= 70; ++i)
            rows << DayMenuRow{QStringLiteral("obiad"), QStringLiteral("Danie %1").arg(i), QStringLiteral("%1 g").arg(i)};
        const QStringList pages = pagesOf(dayMenuPrintout(QDate(2024, 3, 4), rows));
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = nonEmptyLines(pages[p]);
            // The title only on the first page; the column header and the meal on every page.
            QCOMPARE(pages[p].contains(QStringLiteral("Jadłospis na dzień:")), p == 0);
            // indexOf gives -1 when the header line is missing, which the next check catches.
            const int header = int(lines.indexOf(QStringLiteral("Posiłek Pozycja Ilość")));
            QVERIFY2(header >= 0, qPrintable(pages[p]));
            // The first row under the header must name the meal again, although it continues the
            // run from the page before.
            QVERIFY2(lines.value(header + 1).startsWith(QStringLiteral("obiad Danie ")), qPrintable(pages[p]));
            // Exactly one "obiad" per page: the repeat at the top, and none on the rows after it.
            QCOMPARE(pages[p].count(QStringLiteral("obiad")), 1);
        }
        // The last row ends up on the last page, so no row is lost at a page break.
        QVERIFY(nonEmptyLines(pages.last()).contains(QStringLiteral("Danie 70 70 g")));
    }

    void emptyDayPrintsOnlyItsHeader()
    {
        const QStringList pages = pagesOf(dayMenuPrintout(QDate(2025, 12, 31), {}));
        QCOMPARE(pages.size(), 1);
        // With no rows only the title and the column header are printed, and nothing else.
        QCOMPARE(nonEmptyLines(pages.first()),
                 (QStringList{QStringLiteral("Jadłospis na dzień: 2025/12/31"), QStringLiteral("Posiłek Pozycja Ilość")}));
    }
};

QTEST_MAIN(TestDayMenuPrintout)
#include "tst_daymenuprintout.moc"
