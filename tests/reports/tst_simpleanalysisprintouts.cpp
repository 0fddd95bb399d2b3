// The printouts of "Wydruki" in the simple analysis window, built from the hand-worked
// menu of the engine's tests, written to PDF and read back with pdftotext.

#include "SimpleAnalysisFixture.h"
#include "PdfText.h"
#include "TestSupport.h"

#include "results/AnalysisShareResultsWindow.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "reports/MenuBackgrounds.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "reports/ReportOutputProgress.h"

#include <limits>
#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Fixture;
using namespace Reports;

namespace {

QStringList pagesOf(const Report &report)
{
    return reportPages(report);
}

// The printed lines of every page, blanks collapsed (a grouping no-break space as a blank).
QStringList linesOf(const Report &report)
{
    QStringList lines;
    for (QString page : pagesOf(report)) {
        page.replace(QChar(0x00A0), QLatin1Char(' '));
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
    }
    return lines;
}

// Index of the first line from `from` on that equals text, or -1.
qsizetype lineIndex(const QStringList &lines, const QString &text, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i] == text)
            return i;
    return -1;
}

QStringList gridRow(QTableWidget *grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid->columnCount(); ++column)
        cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return cells;
}

// A grid row as pdftotext prints it: the non-empty cells separated by blanks.
QString printedRow(const QStringList &cells)
{
    QStringList texts;
    for (const QString &cell : cells)
        if (!cell.isEmpty())
            texts << cell;
    return texts.join(QLatin1Char(' ')).simplified();
}

// A form shown over a range; the printouts it is asked for are kept instead of previewed.
struct PrintoutWindow {
    Database &db;
    SimpleAnalysisResultsWindow form;
    QList<Report> printed;

    PrintoutWindow(Database &database, const QString &number, int kind, int rangeCode)
        : db(database),
          form(database)
    {
        QObject::connect(&form, &SimpleAnalysisResultsWindow::printoutReady, &form,
                         [this](const Report &report) { printed << report; });
        form.setRequest({number, kind, rangeCode});
        form.show();
    }

    // The report of a "Wydruki" item, or nothing when the item printed nothing.
    std::optional<Report> print(const QString &item)
    {
        const qsizetype before = printed.size();
        form.findChild<QAction *>(item)->trigger();
        if (printed.size() == before)
            return std::nullopt;
        return printed.last();
    }

    // The menu rows the window's menu printouts print.
    QList<SimpleAnalysisPrintoutRows::MenuEntry> menuEntries()
    {
        const SimpleAnalysisResult &result = form.result();
        return SimpleAnalysisPrintoutRows::menuEntries(db, *result.printoutRange(), result.menuPeople,
                                                       result.kcalLossFraction)
            .entries;
    }

    QTableWidget *grid() { return form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid")); }
    QLineEdit *people() { return form.findChild<QLineEdit *>(QStringLiteral("EdLOs")); }
};

} // namespace

class TestSimpleAnalysisPrintouts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printouts cannot be read back");
    }

    void analysisReportsRepeatTheGrid_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lastCaption"); // the caption that ends the column captions
        QTest::addColumn<int>("columns");
        QTest::newRow("full report") << "Raportpeny1" << 1 << "UL w %" << 13;
        QTest::newRow("short report") << "Raportskrcony1" << 1 << "EAR w %" << 7;
        QTest::newRow("prophylactic, full") << "Raportpeny1" << 3 << "Zawartość w normie" << 5;
        QTest::newRow("prophylactic, short") << "Raportskrcony1" << 3 << "Zawartość w normie" << 5;
    }
    void analysisReportsRepeatTheGrid()
    {
        QFETCH(QString, item);
        QFETCH(int, kind);
        QFETCH(QString, lastCaption);
        QFETCH(int, columns);

        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        setProphylacticNorm(QStringLiteral("700"), QStringLiteral("90"), QStringLiteral("25"), QStringLiteral("20"),
                            QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("58"));
        if (kind == 3) {
            t.exec(QStringLiteral("UPDATE ANALYSIS SET RODZAJ = 'Posiłek profilaktyczny'"));
            insertSlot(kFixtureNumber, 1, 1, 0, 0, QStringLiteral("I"), 2);
        }
        // Dates written by older versions print as the windows show dates.
        t.exec(QStringLiteral("UPDATE ANALYSIS SET FROMD = '2024-03-04', TOD = '2024.3.5', MULTIPLY = 0.75"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, kind, 110);
        // The user's own words in the allergen box are printed as edited.
        window.form.findChild<QPlainTextEdit *>(QStringLiteral("EdAlergeny"))->setPlainText(QStringLiteral("Mleko, orzechy"));

        const std::optional<Report> report = window.print(item);
        QVERIFY(report);
        QCOMPARE(report->page.orientation, kind == 3 ? QPageLayout::Portrait : QPageLayout::Landscape);
        const QStringList lines = linesOf(*report);
        QVERIFY2(!lines.isEmpty(), "no PDF text");
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Zestawienie składników odżywczych")));
        QVERIFY(text.contains(QStringLiteral("Symbol analizy: AN/1")));
        QVERIFY(text.contains(QStringLiteral("Jadłospis od: 2024/03/04 do: 2024/03/05")));
        QVERIFY(text.contains(lastCaption));
        QVERIFY(text.contains(QStringLiteral("Mnożnik normy: 0,75")));

        // Every grid row, in the grid's order, with the cells of the report's columns (a long
        // name wraps: its first words stand on the line of the numbers).
        qsizetype at = 0;
        for (int row = 0; row < window.grid()->rowCount(); ++row) {
            const QStringList cells = gridRow(window.grid(), row).mid(0, columns);
            const QString firstWords = cells[0].section(QLatin1Char(' '), 0, 1);
            const QString values = printedRow(cells.mid(1));
            qsizetype found = at;
            while (found < lines.size() && !(lines[found].startsWith(firstWords) && lines[found].endsWith(values)))
                ++found;
            QVERIFY2(found < lines.size(), qPrintable(QStringLiteral("row %1 \"%2 ... %3\" not found in order in:\n%4")
                                                       .arg(row).arg(firstWords, values, text)));
            at = found + 1;
        }
        QVERIFY(lineIndex(lines, QStringLiteral("Mleko, orzechy"), at) > 0);
        QVERIFY(text.contains(QStringLiteral("(wykonał)")));
        if (kind == 3) {
            // The shares in percent, as the window shows them.
            QCOMPARE(lineIndex(lines, QStringLiteral("I śniadanie 25")) >= 0, true);
            QCOMPARE(lineIndex(lines, QStringLiteral("II śniadanie 10")) >= 0, true);
            QCOMPARE(lineIndex(lines, QStringLiteral("I śniadanie 0,25")), qsizetype(-1));
        } else {
            QVERIFY(text.contains(QStringLiteral("Procent całodziennego wyżywienia: I śniadanie 25 II śniadanie 10 "
                                                 "Obiad 30 Podwieczorek 10 Kolacja 25")));
            // The columns beyond the report's are not printed: the short report stops at EAR.
            if (columns == 7)
                QVERIFY(!text.contains(QStringLiteral("(AI)")));
        }
        QCOMPARE(messages.messages().size(), 0);
    }

    void analysisReportWithoutItsStoredRow()
    {
        AnalysisHeaderTexts header;
        header.firmName = QStringLiteral("Firma");
        const QList<QStringList> rows{QStringList(13)};
        const Report report = analysisReport(AnalysisReportLayout::Full, header, std::nullopt, rows, QString());
        // An empty grid row still makes one ruled line under the captions.
        QCOMPARE(report.body.size(), 2);
        const QStringList lines = linesOf(report);
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Symbol analizy:\nJadłospis od: do:")));
        QCOMPARE(lines.value(lineIndex(lines, QStringLiteral("Mnożnik normy:")) - 1),
                 QStringLiteral("(RDA) RDA w % (EAR) EAR w % AI w % RI w % poziom (UL) UL w %"));
        QVERIFY(!text.contains(QStringLiteral("(wykonał)")));
    }

    // Sick people: every column from the level the norm editor stores it in ("Zalecane" for
    // RDA, "Średnie" for EAR, "Wystarczające" for AI), in the window and in the full report.
    void sickPeopleColumnsInTheWindowAndTheFullReport()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertAnalysis(QStringLiteral("CH"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0, QStringLiteral("Dla osób chorych"));
        insertPeople(QStringLiteral("CH"), 1, 2);
        insertMenuRow(QStringLiteral("CH"), QStringLiteral("Mleko"), 1000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        // The 2 people at every meal: 2 people a day.
        insertSlotsAllMeals(QStringLiteral("CH"), {1}, 3, QStringLiteral("W"), 2);
        insertNorm(QStringLiteral("NORMSCHZW"), 3, QStringLiteral("chorzy"), false, {{3, QStringLiteral("1200")}});
        insertNorm(QStringLiteral("NORMSCHBW"), 3, QStringLiteral("chorzy"), false, {{3, QStringLiteral("1000")}});
        insertNorm(QStringLiteral("NORMSCHAW"), 3, QStringLiteral("chorzy"), false, {{3, QStringLiteral("900")}});
        selectComponents({3});
        MessageRecorder messages;
        PrintoutWindow window(t.db(), QStringLiteral("CH"), 2, 110);
        const QStringList values{"270,00", "1200,00", "22,00", "1000,00", "27,00", "900,00", "30,00"};
        QCOMPARE(gridRow(window.grid(), 0).mid(2, 7), values);
        const std::optional<Report> report = window.print(QStringLiteral("Raportpeny1"));
        QVERIFY(report);
        const QStringList lines = linesOf(*report);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &line) { return line.endsWith(values.join(QLatin1Char(' '))); }),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(messages.messages().size(), 0);
    }

    // The full report prints its captions whole and lets them wrap; its footer (multiplier,
    // shares, allergens, signature) is never split between two pages.
    void fullReportCaptionsWholeAndFooterOnOnePage()
    {
        StoredAnalysisTexts stored;
        stored.number = QStringLiteral("S/1");
        stored.multiplier = QStringLiteral("1");
        stored.shares = {QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("10"),
                         QStringLiteral("25")};
        const QString captions =
            linesOf(analysisReport(AnalysisReportLayout::Full, {}, stored, {QStringList(13)}, QString())).join(QLatin1Char(' '));
        for (const char *word : {"zapotrzebowanie", "Wystarczające", "spożycie"})
            QVERIFY2(captions.contains(QString::fromUtf8(word)), qPrintable(captions));
        QVERIFY(!captions.contains(QStringLiteral("zapotrzebo-")));
        QVERIFY(!captions.contains(QStringLiteral("Wystarcza-")));

        for (int count = 12; count <= 40; count += 2) {
            QList<QStringList> rows;
            for (int i = 1; i <= count; ++i)
                rows << QStringList{QStringLiteral("Składnik %1").arg(i), QStringLiteral("[mg]"), QStringLiteral("1,00")};
            const QStringList pages =
                pagesOf(analysisReport(AnalysisReportLayout::Full, {}, stored, rows, QStringLiteral("Orzechy")));
            qsizetype footerPage = 0;
            while (footerPage < pages.size() && !pages[footerPage].contains(QStringLiteral("Mnożnik normy")))
                ++footerPage;
            QVERIFY2(footerPage < pages.size(), qPrintable(QString::number(count)));
            for (const char *part : {"Procent całodziennego wyżywienia", "Alergeny", "Orzechy", "(wykonał)"})
                QVERIFY2(pages[footerPage].contains(QString::fromUtf8(part)),
                         qPrintable(QStringLiteral("%1 rows: %2").arg(count).arg(QString::fromUtf8(part))));
        }
    }

    // The column captions head the table on every page it goes on to, above its first row
    // there; the page with the footer alone has none.
    void captionsOnEveryPageOfTheTable_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("lastCaption");
        QTest::newRow("full report") << int(AnalysisReportLayout::Full) << "UL w %";
        QTest::newRow("short report") << int(AnalysisReportLayout::Short) << "EAR w %";
        QTest::newRow("prophylactic meal") << int(AnalysisReportLayout::Prophylactic) << "w %";
    }
    void captionsOnEveryPageOfTheTable()
    {
        QFETCH(int, layout);
        QFETCH(QString, lastCaption);
        QList<QStringList> rows;
        for (int i = 1; i <= 150; ++i)
            rows << QStringList{QStringLiteral("Składnik %1").arg(i), QStringLiteral("[mg]"), QStringLiteral("%1,00").arg(i)};
        StoredAnalysisTexts stored;
        stored.number = QStringLiteral("S/1");
        const QStringList pages =
            pagesOf(analysisReport(AnalysisReportLayout(layout), {}, stored, rows, QStringLiteral("Orzechy")));
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        // Every row once, the captions above the first row of each page with rows.
        int printed = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const qsizetype firstRow = pages[p].indexOf(QStringLiteral("Składnik %1 ").arg(printed + 1));
            if (firstRow < 0) {
                QCOMPARE(p, pages.size() - 1); // the footer alone
                QVERIFY(!pages[p].contains(QStringLiteral("produktach")));
                continue;
            }
            QCOMPARE(pages[p].count(QStringLiteral("produktach")), 1);
            QVERIFY2(pages[p].indexOf(QStringLiteral("produktach")) < firstRow, qPrintable(pages[p]));
            QVERIFY(pages[p].indexOf(lastCaption) < firstRow);
            while (printed < rows.size() && pages[p].contains(QStringLiteral("Składnik %1 ").arg(printed + 1)))
                ++printed;
        }
        QCOMPARE(printed, int(rows.size()));
    }

    // "Alergeny" never stands alone at the foot of a page with the allergen list on the next:
    // the rows end at every height around the end of the first page.
    void allergenCaptionStaysWithItsList_data()
    {
        QTest::addColumn<int>("printout");
        QTest::newRow("Zapotrzebowanie") << 0;
        QTest::newRow("Jadłospis wer. 1") << 1;
        QTest::newRow("Jadłospis wer. 3") << 2;
    }
    void allergenCaptionStaysWithItsList()
    {
        QFETCH(int, printout);
        const QString allergens = QStringLiteral("Mleko krowie, jaja kurze, seler korzeniowy, orzechy laskowe, ").repeated(7);
        auto build = [&](int count) {
            QList<DemandRow> demand;
            QList<MenuEntry> menu;
            QList<DayMenuRow> day;
            for (int i = 1; i <= count; ++i) {
                const QString name = QStringLiteral("Produkt nr %1").arg(i);
                demand << DemandRow{name, 1.0};
                MenuEntry entry;
                entry.mealCode = QStringLiteral("O");
                entry.product = name;
                entry.quantity = 100;
                menu << entry;
                day << DayMenuRow{QStringLiteral("Obiad"), name, QStringLiteral("1 szt.")};
            }
            switch (printout) {
            case 0:
                return demandReport(demand, allergens);
            case 1:
                return menuReport(menu, allergens, {}, QString());
            default:
                return daySheetReport({}, day, allergens, {}, QString());
            }
        };
        const QStringList longList = pagesOf(build(100));
        int lastOnFirstPage = 0;
        while (longList.value(0).contains(QStringLiteral("Produkt nr %1 ").arg(lastOnFirstPage + 1)))
            ++lastOnFirstPage;
        QVERIFY(lastOnFirstPage > 10);
        bool crossed = false;
        for (int count = lastOnFirstPage - 8; count <= lastOnFirstPage; ++count) {
            const QStringList pages = pagesOf(build(count));
            qsizetype caption = 0;
            while (caption < pages.size() && !pages[caption].contains(QStringLiteral("Alergeny")))
                ++caption;
            QVERIFY(caption < pages.size());
            QVERIFY2(pages[caption].contains(QStringLiteral("Mleko krowie")), qPrintable(QString::number(count)));
            crossed = crossed || caption > 0;
        }
        QVERIFY(crossed);
    }

    void emptyDemandListPrintsTitleAndAllergensOnly()
    {
        QCOMPARE(linesOf(demandReport({}, QStringLiteral("Jaja,"))),
                 (QStringList{QStringLiteral("Zapotrzebowanie"), QStringLiteral("Alergeny"), QStringLiteral("Jaja,")}));
        QCOMPARE(linesOf(demandReport({{QStringLiteral("Sól"), 0}, {QStringLiteral("Cukier"), 1234.5}}, QString())).mid(1, 3),
                 (QStringList{QStringLiteral("Produkt Ilość (g/ml)"), QStringLiteral("Sól 0,00"),
                              QStringLiteral("Cukier 1 234,50")}));
    }

    void demandList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKeys"); // typed through the key filter, or pasted
        QTest::addColumn<QString>("butter");
        QTest::addColumn<QString>("milk");
        // Whole menu: milk 200 + 300 g and 200 g in the porridge; butter 10 g and 50 g in it.
        QTest::newRow("empty") << "" << true << "60,00" << "700,00";
        // A number of people: each row for one of the 2 who eat it, times the number;
        // butter (10 + 50) / 2 = 30 g, milk (200 + 300 + 200) / 2 = 350 g.
        QTest::newRow("3") << "3" << true << "90,00" << "1 050,00";
        QTest::newRow("2.5") << "2.5" << true << "75,00" << "875,00";
        QTest::newRow("2,5 pasted") << "2,5" << false << "75,00" << "875,00";
        QTest::newRow("two points") << "1.2.5" << true << "" << "";
        QTest::newRow("letters pasted") << "dużo" << false << "" << "";
    }
    void demandList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byKeys);
        QFETCH(QString, butter);
        QFETCH(QString, milk);

        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 110);
        if (byKeys)
            QTest::keyClicks(window.people(), typed);
        else
            window.people()->setText(typed);
        QCOMPARE(window.people()->text(), typed);

        const std::optional<Report> report = window.print(QStringLiteral("Zapotrzebowanie1"));
        if (butter.isEmpty()) {
            QVERIFY(!report);
            QCOMPARE(messages.lastText(), badPeopleCountMessage(typed));
            return;
        }
        QVERIFY(report);
        QCOMPARE(messages.messages().size(), 0);
        const QStringList lines = linesOf(*report);
        QCOMPARE(lines.mid(0, 4), (QStringList{QStringLiteral("Zapotrzebowanie"), QStringLiteral("Produkt Ilość (g/ml)"),
                                               QStringLiteral("Masło ") + butter, QStringLiteral("Mleko ") + milk}));
        QCOMPARE(lines.mid(4), (QStringList{QStringLiteral("Alergeny"), QStringLiteral("Masło, Mleko,")}));
    }

    void menuVersions1And2()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 110);

        // Each row for the 2 people who eat it; energy loses 10 % (adults). Milk 60 kcal/100 g;
        // the porridge's 250 g hold 200 g of milk (120 kcal) and 50 g of butter less 10 %
        // waste (315 kcal): 435 / 2 * 0.9 = 195.75; butter 63 / 2 * 0.9 = 28.35.
        const QStringList menu{
            QStringLiteral("I śniadanie"), QStringLiteral("Mleko 100,00 54,00"), QStringLiteral("Mleko 150,00 81,00"),
            QStringLiteral("Obiad"),       QStringLiteral("Kaszka 125,00 195,75"), QStringLiteral("Mleko, Masło"),
            QStringLiteral("Całodzienny"), QStringLiteral("Masło 5,00 28,35"),
        };
        for (const QString &item : {QStringLiteral("Jadospiswer11"), QStringLiteral("Jadospiswer21")}) {
            const std::optional<Report> report = window.print(item);
            QVERIFY(report);
            const QStringList lines = linesOf(*report);
            QCOMPARE(lines.value(0), QStringLiteral("Jadłospis na dzień ...................................................."));
            QCOMPARE(lines.value(1), QStringLiteral("Potrawa Ilość g/ml kcal"));
            QCOMPARE(lines.mid(2, menu.size()), menu);
            QCOMPARE(lines.value(2 + menu.size()), QStringLiteral("Alergeny"));
            QCOMPARE(lines.value(3 + menu.size()), QStringLiteral("Masło, Mleko,"));
            const QStringList nutrients = lines.mid(4 + menu.size());
            if (item == QLatin1String("Jadospiswer11")) {
                QVERIFY(nutrients.isEmpty());
                continue;
            }
            // Found by component: the analysis has energy in kcal, protein and fat only.
            QCOMPARE(nutrients, (QStringList{QStringLiteral("Energia (kcal) 179,55"), QStringLiteral("Energia (kJ)"),
                                             QStringLiteral("Białko ogółem (g) 5,12"), QStringLiteral("Tłuszcz (g) 16,05"),
                                             QStringLiteral("Węglowodany ogółem (g)"),
                                             QStringLiteral("Kwasy tłuszczowe nasycone (g)"),
                                             QStringLiteral("Sacharoza (g)"), QStringLiteral("Błonnik pokarmowy (g)"),
                                             QStringLiteral("Sól (g)")}));
        }
        QCOMPARE(window.menuEntries().size(), 4);
        QCOMPARE(messages.messages().size(), 0);
    }

    // Both menu printouts print each row for the people who eat it: a meal's row for the
    // people of that meal on that day, a whole-day row for the day's (fixtures worked by
    // hand in SimpleAnalysisFixture.h).
    void menuPrintoutsPerPersonOfThoseWhoEatThem_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("energy"); // version 2's figure: the analysis' kcal per person
        // 25 000 g of bread for the 100 at each of three dinners: 250 g, 625 kcal each day.
        const QStringList bread{QStringLiteral("Obiad"), QStringLiteral("Chleb 250,00 625,00"),
                                QStringLiteral("Chleb 250,00 625,00"), QStringLiteral("Chleb 250,00 625,00")};
        // 3 * 25 000 g * 2.5 kcal/g over 300 people.
        QTest::newRow("three days, whole menu") << kThreeDaysNumber << 110 << bread << "625";
        QTest::newRow("three days, all dinners") << kThreeDaysNumber << 113 << bread << "625";
        // 100 children at every meal, 100 adults at dinner only, the day's 135.
        const QStringList mixed{QStringLiteral("I śniadanie"), QStringLiteral("Kanapka 100,00 250,00"),
                                QStringLiteral("Obiad"),       QStringLiteral("Zupa 300,00 120,00"),
                                QStringLiteral("Podwieczorek"), QStringLiteral("Deser 150,00 150,00"),
                                QStringLiteral("Całodzienny"), QStringLiteral("Herbata 20,00 1,00")};
        // (25 000 + 24 000 + 15 000 + 135) kcal over the day's 135.
        QTest::newRow("meals of different people, the day") << kMixedDayNumber << 10 << mixed << "475,07";
        QTest::newRow("meals of different people, whole menu") << kMixedDayNumber << 110 << mixed << "475,07";
    }
    void menuPrintoutsPerPersonOfThoseWhoEatThem()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QStringList, menu);
        QFETCH(QString, energy);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        insertMixedPeopleDay();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), number, 1, code);
        for (const QString &item : {QStringLiteral("Jadospiswer11"), QStringLiteral("Jadospiswer21")}) {
            const std::optional<Report> report = window.print(item);
            QVERIFY(report);
            const QStringList lines = linesOf(*report);
            QCOMPARE(lines.value(1), QStringLiteral("Potrawa Ilość g/ml kcal"));
            QCOMPARE(lines.mid(2, menu.size()), menu);
            QCOMPARE(lines.value(2 + menu.size()), QStringLiteral("Alergeny"));
            // Version 2's table keeps the analysis' figure.
            if (item == QLatin1String("Jadospiswer21"))
                QVERIFY(lines.contains(QStringLiteral("Energia (kcal) ") + energy));
        }
        QCOMPARE(messages.messages().size(), 0);
    }

    // "Liczba osób" N prints what N people need: each row per person of those who eat it,
    // times N; an empty field prints the range's totals.
    void demandForANumberOfPeople_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("three days, totals") << kThreeDaysNumber << 110 << ""
                                            << QStringList{QStringLiteral("Chleb 75 000,00")};
        // 250 g a day for each of 3 days, for 10 people.
        QTest::newRow("three days, 10 people") << kThreeDaysNumber << 110 << "10"
                                               << QStringList{QStringLiteral("Chleb 7 500,00")};
        QTest::newRow("one day, totals")
            << kMixedDayNumber << 10 << ""
            << QStringList{QStringLiteral("Deser 15 000,00"), QStringLiteral("Herbata 2 700,00"),
                           QStringLiteral("Kanapka 10 000,00"), QStringLiteral("Zupa 60 000,00")};
        // Per person 150, 20, 100 and 300 g, times 10.
        QTest::newRow("one day, 10 people")
            << kMixedDayNumber << 10 << "10"
            << QStringList{QStringLiteral("Deser 1 500,00"), QStringLiteral("Herbata 200,00"),
                           QStringLiteral("Kanapka 1 000,00"), QStringLiteral("Zupa 3 000,00")};
    }
    void demandForANumberOfPeople()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        insertMixedPeopleDay();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), number, 1, code);
        QTest::keyClicks(window.people(), typed);
        const std::optional<Report> report = window.print(QStringLiteral("Zapotrzebowanie1"));
        QVERIFY(report);
        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(linesOf(*report).mid(2, rows.size()), rows);
    }

    // Three dinners of 25 000 g of bread, the third day without people: for 100 people the
    // list prints days 1 and 2 (250 g + 250 g a person, times 100: 50 000) and names the
    // dinner it leaves out; the totals count every day's bread (75 000) and leave none out.
    void demandNamesTheMealsItLeavesOut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("note"); // between the rows and the allergens
        QTest::newRow("100 people") << "100" << QStringList{QStringLiteral("Chleb 50 000,00")}
                                    << "Posiłki, których nikt liczony nie jadł: Dzień 3 – Obiad. Zapotrzebowanie nie "
                                       "wlicza produktów tych posiłków.";
        QTest::newRow("totals") << "" << QStringList{QStringLiteral("Chleb 75 000,00")} << "";
    }
    void demandNamesTheMealsItLeavesOut()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, note);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        t.exec(QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = 'TD/1' AND DZIEN = 2"));
        t.exec(QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = 'TD/1' AND DAY_NO = 3"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kThreeDaysNumber, 1, 110);
        QTest::keyClicks(window.people(), typed);
        const std::optional<Report> report = window.print(QStringLiteral("Zapotrzebowanie1"));
        QVERIFY(report);
        QCOMPARE(messages.messages().size(), 0);
        const QStringList lines = linesOf(*report);
        QCOMPARE(lines.mid(2, rows.size()), rows);
        const qsizetype allergens = lineIndex(lines, QStringLiteral("Alergeny"), 2 + rows.size());
        QVERIFY(allergens > 0);
        QCOMPARE(lines.mid(2 + rows.size(), allergens - 2 - rows.size()).join(QLatin1Char(' ')), note);
    }

    // Three dinners of 25 000 g of bread (250 kcal/100 g), the third day without people: the
    // menu printouts name that dinner under the rows, whose per-person cells it leaves empty,
    // and version 2's table leaves its bread out as the rows do. Days 1 and 2: 250 g and
    // 625 kcal per person each; the table (2 * 62 500 kcal) / 200 people = 625, where the
    // analysis, counting day 3's bread too, has 187 500 / 200 = 937,5. A menu whose every
    // dinner has its people names nothing. Likewise a supper whose only group no norm table
    // holds, not divided by its day's people, named with its people, and the meals of share 0
    // of a range of whole days, whose people it weighs nothing, so that the rows add up to the
    // table; the kitchen staff beside counted children at supper are named, their bread
    // divided by the children (see the fixtures).
    void menuPrintoutsNameTheMealsNobodyEats_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("dayThreeEmpty");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("energy"); // version 2's table
        const QString eaten = QStringLiteral("Chleb 250,00 625,00");
        const QStringList withEmptyDay{QStringLiteral("Obiad"), eaten, eaten, QStringLiteral("Chleb")};
        const auto named = [](const QString &meals) {
            return QStringLiteral("Posiłki, których nikt liczony nie jadł: %1. Wiersze tych posiłków nie mają "
                                  "wartości na osobę")
                .arg(meals);
        };
        const QString inTable = QStringLiteral(", a tabela wartości odżywczych nie wlicza ich produktów "
                                               "(wyniki analizy je wliczają).");
        const QString version1 = named(QStringLiteral("Dzień 3 – Obiad")) + QLatin1Char('.');
        const QString version2 = named(QStringLiteral("Dzień 3 – Obiad")) + inTable;
        QTest::newRow("version 1, whole menu")
            << kThreeDaysNumber << 110 << true << "Jadospiswer11" << withEmptyDay << version1 << "";
        QTest::newRow("version 2, whole menu")
            << kThreeDaysNumber << 110 << true << "Jadospiswer21" << withEmptyDay << version2 << "625";
        QTest::newRow("version 2, all dinners")
            << kThreeDaysNumber << 113 << true << "Jadospiswer21" << withEmptyDay << version2 << "625";
        QTest::newRow("version 2, every day counted")
            << kThreeDaysNumber << 110 << false << "Jadospiswer21"
            << QStringList{QStringLiteral("Obiad"), eaten, eaten, eaten} << "" << "625";
        QTest::newRow("version 2, day 1 of the empty day's menu")
            << kThreeDaysNumber << 10 << true << "Jadospiswer21" << QStringList{QStringLiteral("Obiad"), eaten} << ""
            << "625";
        const QStringList suppers{QStringLiteral("Kolacja"), QStringLiteral("Chleb 50,00 125,00"),
                                  QStringLiteral("Chleb")};
        const auto missing = [](const QString &people) {
            return QStringLiteral("Nie są liczone osoby z grup norm, których nie ma w tabelach norm (np. po imporcie "
                                  "norm): %1. Ich produkty przypadają na osoby liczone.")
                .arg(people);
        };
        const QString supper = missing(QStringLiteral("Dzień 2 – Kolacja: „grupa nr 9, baza I”, osób: 5")) + u' '
                               + named(QStringLiteral("Dzień 2 – Kolacja")) + QLatin1Char('.');
        QTest::newRow("version 1, all suppers, a group no norm table holds")
            << kUncountedSupperNumber << 115 << false << "Jadospiswer11" << suppers << supper << "";
        QTest::newRow("version 1, whole menu, a group no norm table holds")
            << kUncountedSupperNumber << 110 << false << "Jadospiswer11" << suppers << supper << "";
        const auto zeroShare = [](const QString &meals) {
            return QStringLiteral("Posiłki o udziale 0% w dniu (w zakresie całych dni ich osoby, choć liczone, nie "
                                  "ważą nic): %1. Wiersze tych posiłków nie mają wartości na osobę")
                .arg(meals);
        };
        // The table: 4 000 kcal over day 1's 10, as the rows give it.
        QTest::newRow("version 2, whole menu, people only at a meal of share 0")
            << kShareZeroNumber << 110 << false << "Jadospiswer21"
            << QStringList{QStringLiteral("II śniadanie"), QStringLiteral("Herbata"), QStringLiteral("Deser"),
                           QStringLiteral("Obiad"), QStringLiteral("Zupa 1 000,00 400,00")}
            << zeroShare(QStringLiteral("Dzień 1 – II śniadanie (osób: 10), Dzień 2 – II śniadanie (osób: 4)"))
                   + inTable
            << "400";
        // The table: the pupils' 20 000 kcal over the 100 of them, as the rows give it.
        QTest::newRow("version 2, whole menu, a breakfast club at a meal of share 0")
            << kBreakfastClubNumber << 110 << false << "Jadospiswer21"
            << QStringList{QStringLiteral("I śniadanie"), QStringLiteral("Chleb"), QStringLiteral("Obiad"),
                           QStringLiteral("Zupa 500,00 200,00")}
            << zeroShare(QStringLiteral("Dzień 1 – I śniadanie (osób: 20)")) + inTable << "200";
        // 2 300 g of bread among the 20 children: 115 g, 287,5 kcal.
        QTest::newRow("version 2, kitchen staff beside counted children")
            << kStaffSupperNumber << 110 << false << "Jadospiswer21"
            << QStringList{QStringLiteral("Obiad"), QStringLiteral("Zupa 500,00 200,00"), QStringLiteral("Kolacja"),
                           QStringLiteral("Chleb 115,00 287,50")}
            << missing(QStringLiteral("Dzień 1 – Kolacja: „Pracownicy kuchni, wiek 19-59 lat”, osób: 3"))
            << "487,5";
    }
    void menuPrintoutsNameTheMealsNobodyEats()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(bool, dayThreeEmpty);
        QFETCH(QString, item);
        QFETCH(QStringList, rows);
        QFETCH(QString, note);
        QFETCH(QString, energy);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertThreeDinners();
        insertUncountedSupper();
        insertPeopleOnlyAtShareZero();
        insertBreakfastClub();
        insertKitchenStaffNorm();
        insertStaffSupper();
        if (dayThreeEmpty) {
            t.exec(QStringLiteral("DELETE FROM ANNORM WHERE AN_ID = 'TD/1' AND DZIEN = 2"));
            t.exec(QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = 'TD/1' AND DAY_NO = 3"));
        }
        MessageRecorder messages;
        PrintoutWindow window(t.db(), number, 1, code);
        const std::optional<Report> report = window.print(item);
        QVERIFY(report);
        QCOMPARE(messages.messages().size(), 0);
        const QStringList lines = linesOf(*report);
        QCOMPARE(lines.mid(2, rows.size()), rows);
        // The note, however it wraps, stands between the rows and the allergens.
        const qsizetype allergens = lineIndex(lines, QStringLiteral("Alergeny"), 2 + rows.size());
        QVERIFY(allergens > 0);
        QCOMPARE(lines.mid(2 + rows.size(), allergens - 2 - rows.size()).join(QLatin1Char(' ')), note);
        if (!energy.isEmpty())
            QVERIFY2(lines.contains(QStringLiteral("Energia (kcal) ") + energy), qPrintable(lines.join(QLatin1Char('|'))));
    }

    // Every place that shows per-person figures names who eats in the range uncounted, with
    // one text: the kitchen staff at supper beside counted children, whose group the norm
    // tables lack; the breakfast club at a meal of share 0, whom a whole day weighs nothing.
    // The reports, the three menus, "Zapotrzebowanie" for a number of people, the results
    // window and "Wg udziału %" (see the fixtures).
    void everyPlaceNamesWhoEatsUncounted_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("named");
        QTest::newRow("kitchen staff at supper")
            << kStaffSupperNumber
            << "Nie są liczone osoby z grup norm, których nie ma w tabelach norm (np. po imporcie norm): Dzień 1 – "
               "Kolacja: „Pracownicy kuchni, wiek 19-59 lat”, osób: 3. Ich produkty przypadają na osoby liczone.";
        QTest::newRow("breakfast club at a meal of share 0")
            << kBreakfastClubNumber
            << "Posiłki o udziale 0% w dniu (w zakresie całych dni ich osoby, choć liczone, nie ważą nic): Dzień 1 – "
               "I śniadanie (osób: 20).";
    }
    void everyPlaceNamesWhoEatsUncounted()
    {
        QFETCH(QString, number);
        QFETCH(QString, named);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertKitchenStaffNorm();
        insertStaffSupper();
        insertBreakfastClub();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), number, 1, 10);
        QTest::keyClicks(window.people(), QStringLiteral("10"));
        for (const QString &item : {QStringLiteral("Raportpeny1"), QStringLiteral("Raportskrcony1"),
                                    QStringLiteral("Jadospiswer11"), QStringLiteral("Jadospiswer21"),
                                    QStringLiteral("Jadospiswer31"), QStringLiteral("Zapotrzebowanie1")}) {
            const std::optional<Report> report = window.print(item);
            QVERIFY2(report, qPrintable(item));
            const QString text = linesOf(*report).join(QLatin1Char(' '));
            QVERIFY2(text.contains(named), qPrintable(item + QStringLiteral(": ") + text));
        }
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(window.form.findChild<QLabel *>(QStringLiteral("NobodyCountedLabel"))->text().startsWith(named));

        AnalysisShareResultsWindow shares(t.db());
        shares.setRequest({number, 1, 10, true});
        shares.show();
        QVERIFY(!shares.noData());
        auto *label = shares.findChild<QLabel *>(QStringLiteral("NobodyCountedLabel"));
        QVERIFY(label && label->isVisible());
        QVERIFY2(label->text().startsWith(named), qPrintable(label->text()));
    }

    // Salt, sucrose and saturated fat that the catalogue does not hold: the grid leaves their
    // rows empty, and versions 2 and 3 print them as it shows them, not as 0. 100 g of bread of
    // 250 kcal per 100 g for one person.
    void menuTablesShowUnknownValuesAsTheGridDoes()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {{3, QStringLiteral("2000")}});
        selectComponents({3, 43, 80, 124});
        setLosses(false, {});
        const QString number = QStringLiteral("NU/1");
        insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertPeople(number, 1, 1);
        insertSlotsAllMeals(number, {1}, 7, QStringLiteral("I"), 1);
        insertMenuRow(number, QStringLiteral("Chleb"), 100, 1, QStringLiteral("I"), QStringLiteral("O"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), number, 1, 10);
        QCOMPARE(messages.messages().size(), 0);
        for (const int component : {43, 80, 124}) {
            const int row = window.form.result().rowOf(component);
            QVERIFY(row >= 0);
            QCOMPARE(gridRow(window.grid(), row).value(2), QString());
        }
        for (const QString &item : {QStringLiteral("Jadospiswer21"), QStringLiteral("Jadospiswer31")}) {
            const QStringList lines = linesOf(*window.print(item));
            for (const QString &line : {QStringLiteral("Energia (kcal) 250"), QStringLiteral("Kwasy tłuszczowe nasycone (g)"),
                                        QStringLiteral("Sacharoza (g)"), QStringLiteral("Sól (g)")})
                QVERIFY2(lines.contains(line), qPrintable(item + QStringLiteral(": ") + lines.join(QLatin1Char('|'))));
        }
    }

    // The two cases worked in the description of the menu printouts.
    void menuWorkedFigures_data()
    {
        QTest::addColumn<double>("people");
        QTest::addColumn<double>("energyLossPercent");
        QTest::addColumn<bool>("dish");
        QTest::addColumn<double>("grams");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("product: 300 g of 50 kcal/100 g, 2 people, 10 % lost")
            << 2.0 << 10.0 << false << 300.0 << QStringList{QStringLiteral("Ser 150,00 67,50")};
        QTest::newRow("dish: 1000 g of 1200 kcal, 4 people, no loss")
            << 4.0 << 0.0 << true << 1000.0
            << QStringList{QStringLiteral("Zupa 250,00 300,00"), QStringLiteral("Warzywa")};
    }
    void menuWorkedFigures()
    {
        QFETCH(double, people);
        QFETCH(double, energyLossPercent);
        QFETCH(bool, dish);
        QFETCH(double, grams);
        QFETCH(QStringList, printed);

        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Ser"), {{3, 50}});
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Warzywa"), {{3, 120}});
        // 1000 g of soup made of vegetables only: 1200 kcal.
        insertDish(QStringLiteral("Zupa"), {{QStringLiteral("Warzywa"), 100, QStringLiteral("I")}});
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {{3, QStringLiteral("2000")}});
        selectComponents({3});
        setLosses(energyLossPercent > 0, {{3, {energyLossPercent, energyLossPercent}}});
        insertAnalysis(QStringLiteral("W/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertPeople(QStringLiteral("W/1"), 1, people);
        insertSlotsAllMeals(QStringLiteral("W/1"), {1}, 7, QStringLiteral("I"), int(people));
        insertMenuRow(QStringLiteral("W/1"), dish ? QStringLiteral("Zupa") : QStringLiteral("Ser"), grams, 1,
                      dish ? QStringLiteral("P") : QStringLiteral("I"), QStringLiteral("O"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), QStringLiteral("W/1"), 1, 110);
        QCOMPARE(messages.messages().size(), 0);

        const std::optional<Report> report = window.print(QStringLiteral("Jadospiswer11"));
        QVERIFY(report);
        const QStringList lines = linesOf(*report);
        const qsizetype dinner = lineIndex(lines, QStringLiteral("Obiad"));
        QVERIFY2(dinner > 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.mid(dinner + 1, printed.size()), printed);
    }

    // Version 2 prints every nutrient after the waste, as the energy beside it: 200 g of
    // banana with 35 % waste, 95 kcal and 23 g carbohydrates per 100 g, for one person:
    // 200 × 0,65 × 95 / 100 = 123,5 kcal and 200 × 0,65 × 23 / 100 = 29,9 g.
    void menuVersion2CountsTheWasteOfEveryNutrient()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Banan"), {{1, 35}, {3, 95}, {9, 23}});
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {{3, QStringLiteral("2000")}});
        selectComponents({3, 9});
        setLosses(false, {});
        insertAnalysis(QStringLiteral("B/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertPeople(QStringLiteral("B/1"), 1, 1);
        insertSlotsAllMeals(QStringLiteral("B/1"), {1}, 7, QStringLiteral("I"), 1);
        insertMenuRow(QStringLiteral("B/1"), QStringLiteral("Banan"), 200, 1, QStringLiteral("I"), QStringLiteral("P"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), QStringLiteral("B/1"), 1, 110);
        QCOMPARE(messages.messages().size(), 0);

        const QStringList menu = linesOf(*window.print(QStringLiteral("Jadospiswer21")));
        QVERIFY2(lineIndex(menu, QStringLiteral("Banan 200,00 123,50")) > 0, qPrintable(menu.join(QLatin1Char('\n'))));
        QVERIFY(lineIndex(menu, QStringLiteral("Energia (kcal) 123,5")) > 0);
        QVERIFY(lineIndex(menu, QStringLiteral("Węglowodany ogółem (g) 29,9")) > 0);
    }

    // One waste rule for a product row, a dish's ingredient and the nutrient table: any waste
    // above 0 takes its share off. 100 g of cheese (50 kcal per 100 g) at breakfast and 100 g
    // of a bake made of cheese alone at dinner, for one person, no losses: each row is
    // 50 × (100 - waste) / 100 kcal, the table their sum.
    void menuPrintoutsTakeAnyWaste_data()
    {
        QTest::addColumn<double>("waste");
        QTest::addColumn<QString>("row");   // 50 × 0,996 = 49,8; × 0,995 = 49,75; × 0,994 = 49,7
        QTest::addColumn<QString>("table"); // twice the row
        QTest::newRow("0,4 %") << 0.4 << "49,80" << "99,6";
        QTest::newRow("0,5 %") << 0.5 << "49,75" << "99,5";
        QTest::newRow("0,6 %") << 0.6 << "49,70" << "99,4";
    }
    void menuPrintoutsTakeAnyWaste()
    {
        QFETCH(double, waste);
        QFETCH(QString, row);
        QFETCH(QString, table);
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Ser"), {{1, waste}, {3, 50}});
        insertDish(QStringLiteral("Zapiekanka"), {{QStringLiteral("Ser"), 100, QStringLiteral("I")}});
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false, {{3, QStringLiteral("2000")}});
        selectComponents({3});
        setLosses(false, {});
        insertAnalysis(QStringLiteral("O/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertPeople(QStringLiteral("O/1"), 1, 1);
        insertSlotsAllMeals(QStringLiteral("O/1"), {1}, 7, QStringLiteral("I"), 1);
        insertMenuRow(QStringLiteral("O/1"), QStringLiteral("Ser"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
        insertMenuRow(QStringLiteral("O/1"), QStringLiteral("Zapiekanka"), 100, 1, QStringLiteral("P"), QStringLiteral("O"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), QStringLiteral("O/1"), 1, 110);
        QCOMPARE(messages.messages().size(), 0);

        for (const QString &item : {QStringLiteral("Jadospiswer11"), QStringLiteral("Jadospiswer21")}) {
            const QStringList menu = linesOf(*window.print(item));
            const qsizetype breakfast = lineIndex(menu, QStringLiteral("I śniadanie"));
            const qsizetype dinner = lineIndex(menu, QStringLiteral("Obiad"));
            QVERIFY2(breakfast > 0 && dinner > breakfast, qPrintable(menu.join(QLatin1Char('\n'))));
            QCOMPARE(menu.value(breakfast + 1), QStringLiteral("Ser 100,00 ") + row);
            QCOMPARE(menu.value(dinner + 1), QStringLiteral("Zapiekanka 100,00 ") + row);
            if (item == QLatin1String("Jadospiswer21"))
                QVERIFY2(lineIndex(menu, QStringLiteral("Energia (kcal) ") + table, dinner) > 0,
                         qPrintable(menu.join(QLatin1Char('\n'))));
        }
    }

    // Version 2 of a three-day menu keeps its nutrient table whole: where the rest of the
    // menu's last page is too short for it, the table starts the next page, and stands there
    // without the menu's column captions ("Potrawa", "Ilość g/ml", "kcal") over it.
    void menuVersion2KeepsItsNutrientTableWhole_data()
    {
        QTest::addColumn<int>("dishesADay");
        QTest::addColumn<int>("tablePage"); // from 0
        QTest::newRow("room under the menu") << 3 << 0;
        // Page 1 had room for the table's first three lines.
        QTest::newRow("room for part of it") << 7 << 1;
        // The allergens and the table alone on page 2, once under the captions.
        QTest::newRow("no room left") << 8 << 1;
    }
    void menuVersion2KeepsItsNutrientTableWhole()
    {
        QFETCH(int, dishesADay);
        QFETCH(int, tablePage);
        QList<MenuEntry> entries;
        for (int day = 1; day <= 3; ++day)
            for (int dish = 1; dish <= dishesADay; ++dish) {
                MenuEntry entry;
                entry.product = QStringLiteral("Danie %1.%2").arg(day).arg(dish);
                entry.mealCode = QStringLiteral("O");
                entry.day = day;
                entry.dish = true;
                entry.quantity = 250;
                entry.kcal = 300;
                entry.ingredients = QStringLiteral("Marchew, Ziemniaki, ");
                entries << entry;
            }
        const QStringList labels{QStringLiteral("Energia (kcal)"), QStringLiteral("Energia (kJ)"),
                                 QStringLiteral("Białko ogółem (g)"), QStringLiteral("Tłuszcz (g)"),
                                 QStringLiteral("Węglowodany ogółem (g)"), QStringLiteral("Kwasy tłuszczowe nasycone (g)"),
                                 QStringLiteral("Sacharoza (g)"), QStringLiteral("Błonnik pokarmowy (g)"),
                                 QStringLiteral("Sól (g)")};
        QList<NutrientLine> nutrients;
        for (const QString &label : labels)
            nutrients << NutrientLine{label, QStringLiteral("12,5")};

        const QStringList pages = pagesOf(menuReport(entries, QStringLiteral("Mleko"), nutrients, QString()));
        QCOMPARE(pages.size(), tablePage + 1);
        const QString last = QStringLiteral("Danie 3.%1").arg(dishesADay);
        for (const QString &label : labels) {
            QVERIFY2(pages[tablePage].contains(label + QLatin1Char(' ')), qPrintable(label));
            for (int page = 0; page < tablePage; ++page)
                QVERIFY2(!pages[page].contains(label), qPrintable(pages[page]));
        }
        if (tablePage > 0) {
            QVERIFY(pages[tablePage - 1].contains(last));
            QVERIFY2(!pages[tablePage].contains(QStringLiteral("Potrawa")), qPrintable(pages[tablePage]));
            QVERIFY(!pages[tablePage].contains(QStringLiteral("Ilość g/ml")));
        }
    }

    // A figure at a half rounds up alike in the grid, the reports printed from it and the
    // menu's nutrient table: 100 g of cheese with 8 kcal and 8 g protein per 100 g and 25 g
    // of nuts with 33,3 of each give 8 + 33,3 × 25 / 100 = 16,325 for one person, held as
    // a double a hair below; the nuts' row alone is 8,325 kcal.
    void halfFiguresRoundAlikeOnScreenAndPaper()
    {
        TestDatabase t;
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Ser"), {{3, 8}, {5, 8}});
        insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Orzechy"), {{3, 33.3}, {5, 33.3}});
        insertNorm(QStringLiteral("NORMSZZ"), 7, QStringLiteral("19-30 lat"), false,
                   {{3, QStringLiteral("2000")}, {5, QStringLiteral("50")}});
        selectComponents({3, 5});
        setLosses(false, {});
        insertAnalysis(QStringLiteral("H/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        insertPeople(QStringLiteral("H/1"), 1, 1);
        insertSlotsAllMeals(QStringLiteral("H/1"), {1}, 7, QStringLiteral("I"), 1);
        insertMenuRow(QStringLiteral("H/1"), QStringLiteral("Ser"), 100, 1, QStringLiteral("I"), QStringLiteral("O"));
        insertMenuRow(QStringLiteral("H/1"), QStringLiteral("Orzechy"), 25, 1, QStringLiteral("I"), QStringLiteral("O"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), QStringLiteral("H/1"), 1, 110);
        QCOMPARE(messages.messages().size(), 0);

        // The grid: energy, then protein; 16,325 / 50 = 32,65 % realised, truncated.
        QCOMPARE(gridRow(window.grid(), 0).mid(2, 2), (QStringList{QStringLiteral("16,33"), QStringLiteral("2000,00")}));
        QCOMPARE(gridRow(window.grid(), 1).mid(2, 3),
                 (QStringList{QStringLiteral("16,33"), QStringLiteral("50,00"), QStringLiteral("32,00")}));
        const QStringList report = linesOf(*window.print(QStringLiteral("Raportpeny1")));
        QVERIFY2(lineIndex(report, QStringLiteral("Białko ogółem [g] 16,33 50,00 32,00")) > 0,
                 qPrintable(report.join(QLatin1Char('\n'))));

        const QStringList menu = linesOf(*window.print(QStringLiteral("Jadospiswer21")));
        const qsizetype dinner = lineIndex(menu, QStringLiteral("Obiad"));
        QVERIFY2(dinner > 0, qPrintable(menu.join(QLatin1Char('\n'))));
        QCOMPARE(menu.mid(dinner + 1, 2), (QStringList{QStringLiteral("Orzechy 25,00 8,33"), QStringLiteral("Ser 100,00 8,00")}));
        QVERIFY(lineIndex(menu, QStringLiteral("Energia (kcal) 16,33"), dinner) > 0);
        QVERIFY(lineIndex(menu, QStringLiteral("Białko ogółem (g) 16,33"), dinner) > 0);
    }

    void equalLookingMenuRowsAreEachConvertedOnce()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        // A second row equal to the first in every value, and one whose grams equal the
        // first row's per-person grams (200 g / 2 people = 100 g).
        insertMenuRow(kFixtureNumber, QStringLiteral("Mleko"), 200, 1, QStringLiteral("I"), QStringLiteral("S1"));
        insertMenuRow(kFixtureNumber, QStringLiteral("Mleko"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 110);

        for (int run = 0; run < 2; ++run) {
            const std::optional<Report> report = window.print(QStringLiteral("Jadospiswer11"));
            QVERIFY(report);
            const QStringList lines = linesOf(*report);
            const qsizetype breakfast = lineIndex(lines, QStringLiteral("I śniadanie"));
            QVERIFY(breakfast > 0);
            QStringList milk = lines.mid(breakfast + 1, 4);
            milk.sort();
            QCOMPARE(milk, (QStringList{QStringLiteral("Mleko 100,00 54,00"), QStringLiteral("Mleko 100,00 54,00"),
                                        QStringLiteral("Mleko 150,00 81,00"), QStringLiteral("Mleko 50,00 27,00")}));
            double breakfastGrams = 0;
            for (const SimpleAnalysisPrintoutRows::MenuEntry &entry : window.menuEntries())
                if (entry.mealCode == QLatin1String("S1"))
                    breakfastGrams += entry.quantity.value_or(0.0);
            QCOMPARE(breakfastGrams, (200 + 200 + 100 + 300) / 2.0);
        }
        QCOMPARE(messages.messages().size(), 0);
    }

    void menuNeedsPeopleAndFilledProducts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("demand") << "Zapotrzebowanie1";
        QTest::newRow("version 1") << "Jadospiswer11";
        QTest::newRow("version 2") << "Jadospiswer21";
    }
    void menuNeedsPeopleAndFilledProducts()
    {
        QFETCH(QString, item);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        {
            // Nobody fed on the stored days: the analysis says so, the menus divide by nobody.
            t.exec(QStringLiteral("UPDATE ANNORM SET PEOPLECOUNT = 0"));
            PrintoutWindow window(t.db(), kFixtureNumber, 1, 110);
            QCOMPARE(messages.lastText(), SimpleAnalysisResultsWindow::noPeopleMessage());
            messages.clear();
            const std::optional<Report> report = window.print(item);
            if (item == QLatin1String("Zapotrzebowanie1")) {
                QVERIFY(report);
                QCOMPARE(messages.messages().size(), 0);
            } else {
                QVERIFY(!report);
                QCOMPARE(messages.lastText(), SimpleAnalysisResultsWindow::noPeopleMessage());
            }
        }
        {
            // A range without people and norms stops before the products: what the tables
            // hold belongs to an earlier run and is not printed.
            PrintoutWindow window(t.db(), kFixtureNumber, 1, 30);
            QCOMPARE(messages.lastText(), SimpleAnalysisResultsWindow::noDataInRangeMessage());
            messages.clear();
            QVERIFY(!window.print(item));
            QCOMPARE(messages.lastText(), SimpleAnalysisResultsWindow::noDataInRangeMessage());
        }
    }

    void nutrientTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded half up") << 12.345 << "12,35";
        QTest::newRow("1890.456") << 1890.456 << "1890,46";
        QTest::newRow("trailing zero dropped") << 12.5 << "12,5";
        QTest::newRow("no thousands separator") << 1234.5 << "1234,5";
        QTest::newRow("whole") << 7.0 << "7";
        QTest::newRow("rounded to whole") << 2.004 << "2";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("16,325 held a hair below") << 16.325 << "16,33";
        QTest::newRow("1,0049999 stays below the half") << 1.0049999 << "1";
        QTest::newRow("negative half") << -2.675 << "-2,68";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << Numbers::notComputable();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << Numbers::notComputable();
    }
    void nutrientTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Reports::nutrientText(value), text);
    }

    void nutrientsFoundByComponent()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        // Salt (sk124) analysed, energy in kcal not; protein stands in a later row than in the
        // usual selection.
        t.exec(QStringLiteral("UPDATE WOPRYN01 SET SK124 = 0.5, SK2 = 250 WHERE NAZ_PROD = 'Mleko'"));
        selectComponents({2, 4, 5, ComponentModel::numberOfColumn(QStringLiteral("sk124"))});
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 110);
        const SimpleAnalysisResult &result = window.form.result();
        const QList<NutrientLine> nutrients = nutrientSummary(result);
        QCOMPARE(nutrients.size(), 9);
        QCOMPARE(nutrients[0].value, QString()); // kcal not analysed
        QCOMPARE(nutrients[1].value, nutrientText(*result.rows[size_t(result.rowOf(2))].content));
        QCOMPARE(nutrients[2].value, nutrientText(*result.rows[size_t(result.rowOf(5))].content));
        QCOMPARE(nutrients[3].value, QString()); // fat not analysed
        QCOMPARE(nutrients[8].label, QStringLiteral("Sól (g)"));
        // 700 g of milk with 0.5 g of salt per 100 g, for 4 people.
        QCOMPARE(nutrients[8].value, QStringLiteral("0,88"));
    }

    void version3PrintsOneDay_data()
    {
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<QString>("table");
        QTest::newRow("day 1") << 10 << "JADL1";
        QTest::newRow("dinner of day 1") << 13 << "JADL1";
        QTest::newRow("day 10 is not day 1") << 100 << "JADL10";
    }
    void version3PrintsOneDay()
    {
        QFETCH(int, rangeCode);
        QFETCH(QString, table);

        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        for (const QString &values : {QStringLiteral("(2, 'Zupa', '250 ml')"), QStringLiteral("(0, 'Kakao', '200 ml')"),
                                      QStringLiteral("(0, 'Bułka', '1 szt.')")})
            t.exec(QStringLiteral("INSERT INTO %1 (POSILEK, POZYCJA, ILOSC) VALUES %2").arg(table, values));
        t.exec(QStringLiteral("INSERT INTO JADL2 (POSILEK, POZYCJA, ILOSC) VALUES (4, 'Inny dzień', '1')"));
        // Somebody eats on day 10 too: a day nobody is counted at is refused, as by wer. 1 and 2.
        insertSlotsAllMeals(kFixtureNumber, {10}, 7, QStringLiteral("I"), 2);
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, rangeCode);
        messages.clear();

        const std::optional<Report> report = window.print(QStringLiteral("Jadospiswer31"));
        QVERIFY(report);
        QCOMPARE(messages.messages().size(), 0);
        const QStringList lines = linesOf(*report);
        QCOMPARE(lines.value(0), QStringLiteral("Symbol analizy:"));
        QCOMPARE(lines.value(1), QStringLiteral("Jadłospis na dzień:"));
        const QStringList menu{QStringLiteral("Posiłek Pozycja Ilość"), QStringLiteral("I śniadanie Kakao 200 ml"),
                               QStringLiteral("Bułka 1 szt."), QStringLiteral("obiad Zupa 250 ml"),
                               QStringLiteral("Alergeny")};
        QCOMPARE(lines.mid(2, menu.size()), menu);
        const QString kcal = window.form.result().computed()
                                 ? nutrientText(*window.form.result().rows[0].content)
                                 : QString();
        QCOMPARE(lines.contains((QStringLiteral("Energia (kcal) ") + kcal).trimmed()), true);
    }

    // The day sheet prints the day of the window's own run and the header handed in with its
    // request, whatever its hidden day edit holds.
    void version3DayAndHeaderFromTheResultAndRequest()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        t.exec(QStringLiteral("INSERT INTO JADL1 (POSILEK, POZYCJA, ILOSC) VALUES (0, 'Kakao', '200 ml')"));
        t.exec(QStringLiteral("INSERT INTO JADL2 (POSILEK, POZYCJA, ILOSC) VALUES (4, 'Inny dzień', '1')"));
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 10);
        AnalysisHeaderTexts header;
        header.analysisNumber = kFixtureNumber;
        header.menuDate = QDate(2024, 3, 4);
        window.form.setHeaderTexts(header);
        window.form.findChild<QLineEdit *>(QStringLiteral("EdDzien"))->setText(QStringLiteral("2"));

        const std::optional<Report> report = window.print(QStringLiteral("Jadospiswer31"));
        QVERIFY(report);
        const QStringList lines = linesOf(*report);
        QCOMPARE(lines.value(0), QStringLiteral("Symbol analizy: AN/1"));
        QCOMPARE(lines.value(1), QStringLiteral("Jadłospis na dzień: 2024/03/04"));
        QVERIFY2(lines.contains(QStringLiteral("I śniadanie Kakao 200 ml")), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("Inny dzień")));
    }

    void version3AsksForOneDay()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 112);
        QVERIFY(!window.print(QStringLiteral("Jadospiswer31")));
        QCOMPARE(messages.lastText(), oneDayOnlyMessage());
    }

    void backgroundsBesideTheProgram()
    {
        for (int pattern = 1; pattern <= kMenuBackgroundCount; ++pattern) {
            const QString path = menuBackgroundPicture(pattern);
            QCOMPARE(QFileInfo(path).fileName(), menuBackgroundFileName(pattern));
            QVERIFY2(!QImageReader(path).read().isNull(), qPrintable(path));
        }
        QCOMPARE(menuBackgroundPicture(0), QString());

        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        PrintoutWindow window(t.db(), kFixtureNumber, 1, 10);
        window.form.findChild<QRadioButton *>(QStringLiteral("RGrafika3"))->click();
        for (const QString &item : {QStringLiteral("Jadospiswer11"), QStringLiteral("Jadospiswer21"), QStringLiteral("Jadospiswer31")}) {
            const std::optional<Report> report = window.print(item);
            QVERIFY(report);
            QCOMPARE(report->page.backgroundPicture, menuBackgroundPicture(3));
            QVERIFY(!pagesOf(*report).isEmpty());
        }
        window.form.findChild<QRadioButton *>(QStringLiteral("RGrafika0"))->click();
        QCOMPARE(window.print(QStringLiteral("Jadospiswer11"))->page.backgroundPicture, QString());
        QCOMPARE(messages.messages().size(), 0);

        // A picture that cannot be read stops the preview with a message.
        Report missing = menuReport({}, QString(), {}, QStringLiteral("/nonexistent/jadlospis-tlo-9.png"));
        QVERIFY(!showPreview(missing));
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Nie można wczytać obrazu tła wydruku")));
    }
};

QTEST_MAIN(TestSimpleAnalysisPrintouts)
#include "tst_simpleanalysisprintouts.moc"
