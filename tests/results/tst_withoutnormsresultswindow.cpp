// "Analiza prosta" of an analysis without norms as the user sees it: shown for a range,
// its grid and messages, and its three printouts read back from PDF.

#include "GridTexts.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "WidgetDriving.h"
#include "WithoutNormsFixture.h"

#include "analysis/WithoutNormsAnalysisWindow.h"
#include "results/ResultGrid.h"
#include "results/WithoutNormsResultsWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace Fixture;

namespace {

QStringList headings(QTableWidget *grid)
{
    QStringList texts;
    for (int column = 0; column < grid->columnCount(); ++column)
        texts << grid->horizontalHeaderItem(column)->text();
    return texts;
}

// The printout a button hands over, instead of the preview.
struct Printed {
    std::optional<Reports::Report> report;
    void attach(WithoutNormsResultsWindow &window)
    {
        QObject::connect(&window, &WithoutNormsResultsWindow::printoutReady, &window,
                         [this](const Reports::Report &r) { report = r; });
    }
    QString text()
    {
        return report ? reportPages(*report).join(QLatin1Char('\f')) : QString();
    }
};

// The lines of a page text that begin with a name, blanks squeezed.
QStringList linesOf(const QString &text, const QString &name)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.simplified();
        if (line.startsWith(name))
            lines << line;
    }
    return lines;
}

} // namespace

class TestWithoutNormsResultsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!pdfTextAvailable())
            QSKIP("pdftotext is not installed");
    }

    // An analysis whose connection is lost under it computes nothing: the loss is told and
    // the window does not open with an empty grid and its printouts. The next run, on the
    // connection made again, opens over its figures.
    void cutAnalysisOpensNoWindow()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        t.cutConnection();

        bool opened = false;
        whenOpened(&window, &opened, [] {});
        QCOMPARE(window.showFor({kWithoutNormsNumber, 20, WeightKind::Market}), int(QDialog::Rejected));
        QVERIFY(!window.isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych.")),
                 qPrintable(messages.lastText()));

        int rows = 0;
        whenOpened(&window, &opened, [&] {
            rows = window.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"))->rowCount();
        });
        window.showFor({kWithoutNormsNumber, 20, WeightKind::Market});
        QVERIFY(opened);
        QVERIFY(rows > 0);
        QCOMPARE(messages.messages().size(), 1);
    }

    void showsTheRangesResults()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        window.setRequest({kWithoutNormsNumber, 20, WeightKind::Market});
        window.show();

        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Analiza prosta"));
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QCOMPARE(headings(grid), (QStringList{QStringLiteral("Składniki"), QStringLiteral("Jednostki"),
                                              QStringLiteral("Zawartość w produktach"),
                                              QStringLiteral("Zawartość na osobę")}));
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(cutColumns(grid), QStringList());
        QCOMPARE(rowTexts(grid, 0), (QStringList{QStringLiteral("Energia"), QStringLiteral("[kcal]"),
                                                 QStringLiteral("430,00"), QStringLiteral("143,33")}));
        QCOMPARE(window.peopleCount(), 3);
        for (const char *name : {"ReportBut", "ZapotrzebowanieBut", "JadlospisBut", "AnulujBut"})
            QVERIFY2(window.findChild<QPushButton *>(QLatin1String(name)), name);

        // "Zamknij" ends the showing; the next one computes its own range afresh.
        window.findChild<QPushButton *>(QStringLiteral("AnulujBut"))->click();
        QVERIFY(!window.isVisible());
        window.setRequest({kWithoutNormsNumber, 13, WeightKind::Edible});
        window.show();
        QCOMPARE(rowTexts(grid, 0).mid(2), (QStringList{QStringLiteral("220,00"), QStringLiteral("55,00")}));
        QCOMPARE(window.peopleCount(), 4);

        // Every component: the longest captions are shown whole.
        window.close();
        QList<int> all;
        for (int component = 1; component <= 124; ++component)
            all << component;
        selectComponents(all);
        window.show();
        QCOMPARE(grid->rowCount(), 94);
        QCOMPARE(cutColumns(grid), QStringList());
    }

    void messagesAndRefusedPrintouts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<bool>("edible");
        QTest::addColumn<QStringList>("shown");
        // What "Raport", "Zapotrzebowanie" and "Jadłospis" say; empty: the button prints.
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<int>("filledRows");
        const QString missing = WithoutNormsResultsWindow::missingProductsMessage({QStringLiteral("Sól")}, WeightKind::Edible);
        const QString noData = ResultGrid::noDataInRangeMessage();
        QTest::newRow("range without rows") << kWithoutNormsNumber << 12 << false << QStringList{noData}
                                            << QStringList{noData, noData, noData} << 0;
        // The totals and the product list need no people; only the menu per person does.
        QTest::newRow("nobody counted") << QStringLiteral("BZ/0") << 110 << false
                                        << QStringList{ResultGrid::noPeopleMessage()}
                                        << QStringList{QString(), QString(), ResultGrid::noPeopleMessage()} << 4;
        QTest::newRow("a product without its edible row") << kWithoutNormsNumber << 15 << true
                                                          << QStringList{missing, noData}
                                                          << QStringList{noData, noData, noData} << 0;
        QTest::newRow("named, and the rest is analysed") << kWithoutNormsNumber << 10 << true << QStringList{missing}
                                                         << QStringList{QString(), QString(), QString()} << 4;
    }
    void messagesAndRefusedPrintouts()
    {
        QFETCH(QString, number);
        QFETCH(int, rangeCode);
        QFETCH(bool, edible);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, refusals);
        QFETCH(int, filledRows);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        insertWithoutNormsMenu(QStringLiteral("BZ/0"), false);
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Printed printed;
        printed.attach(window);
        window.setRequest({number, rangeCode, edible ? WeightKind::Edible : WeightKind::Market});
        window.show();

        QStringList texts;
        for (const Msg::Request &message : messages.messages())
            texts << message.text;
        QCOMPARE(texts, shown);
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QCOMPARE(grid->rowCount(), filledRows);

        const QStringList buttons{QStringLiteral("ReportBut"), QStringLiteral("ZapotrzebowanieBut"),
                                  QStringLiteral("JadlospisBut")};
        for (int b = 0; b < buttons.size(); ++b) {
            const QByteArray button = buttons[b].toLatin1();
            messages.clear();
            printed.report.reset();
            window.findChild<QPushButton *>(buttons[b])->click();
            if (refusals[b].isEmpty()) {
                QVERIFY2(printed.report.has_value(), button.constData());
                QCOMPARE(messages.messages().size(), 0);
            } else {
                QVERIFY2(!printed.report.has_value(), button.constData());
                QCOMPARE(messages.lastText(), refusals[b]);
            }
        }
    }

    // Without people the totals still print, their per-person cells empty, and so does the
    // list of the products with their grams.
    void printoutsWithoutPeople()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu(QStringLiteral("BZ/0"), false);
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Printed printed;
        printed.attach(window);
        window.setRequest({QStringLiteral("BZ/0"), 20, WeightKind::Market});
        window.show();
        QCOMPARE(messages.lastText(), ResultGrid::noPeopleMessage());
        // The window goes on showing the totals: the message is a notice, not an error.
        QCOMPARE(messages.messages().last().title, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(messages.messages().last().icon, Msg::Icon::Warning);
        window.findChild<QPushButton *>(QStringLiteral("ReportBut"))->click();
        // Day 2: 300 g milk (180 kcal) and 100 g bread (250 kcal).
        QCOMPARE(linesOf(printed.text(), QStringLiteral("Energia")), QStringList{QStringLiteral("Energia [kcal] 430,00")});
        window.findChild<QPushButton *>(QStringLiteral("ZapotrzebowanieBut"))->click();
        QCOMPARE(linesOf(printed.text(), QStringLiteral("Mleko")), QStringList{QStringLiteral("Mleko 300,00")});
        QCOMPARE(linesOf(printed.text(), QStringLiteral("Chleb")), QStringList{QStringLiteral("Chleb 100,00")});
    }

    // An own product whose edible row holds no value counts as nothing in edible weights,
    // and the warning names it beside the products the tables lack.
    void ownProductsWithoutEdibleValuesNamed_data()
    {
        QTest::addColumn<QString>("edibleBread"); // "zeros", "empty", "fibre only" or "zeros, then fibre"
        QTest::addColumn<int>("rangeCode");
        QTest::addColumn<bool>("edible");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("withoutValues");
        QTest::addColumn<QString>("energy"); // total kcal of the range
        // Day 1 dinner: 250 g soup, 200 g milk (50 kcal) and 50 g bread as its ingredients.
        QTest::newRow("ingredient of a dish, zeros") << "zeros" << 13 << true << QStringList{}
                                                     << QStringList{QStringLiteral("Chleb")} << "100,00";
        // Day 2: 300 g milk and 100 g bread of the whole day.
        QTest::newRow("product row, stored empty") << "empty" << 20 << true << QStringList{}
                                                   << QStringList{QStringLiteral("Chleb")} << "150,00";
        QTest::newRow("with the products the tables lack")
            << "zeros" << 110 << true << QStringList{QStringLiteral("Sól")} << QStringList{QStringLiteral("Chleb")}
            << "350,00";
        QTest::newRow("one value is a value") << "fibre only" << 13 << true << QStringList{} << QStringList{}
                                              << "100,00";
        // Two rows of one name (an earlier import's copies): the first counts, and it holds none.
        QTest::newRow("of two rows the first counts") << "zeros, then fibre" << 13 << true << QStringList{}
                                                      << QStringList{QStringLiteral("Chleb")} << "100,00";
        QTest::newRow("range without the product") << "zeros" << 11 << true << QStringList{} << QStringList{}
                                                   << "100,00";
        // Market weights read the market row: 120 + 125 kcal.
        QTest::newRow("market weights") << "zeros" << 13 << false << QStringList{} << QStringList{} << "245,00";
    }
    void ownProductsWithoutEdibleValuesNamed()
    {
        QFETCH(QString, edibleBread);
        QFETCH(int, rangeCode);
        QFETCH(bool, edible);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, withoutValues);
        QFETCH(QString, energy);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        // The edible row of the own bread as a product saved with its market values only.
        t.exec(QStringLiteral("DELETE FROM JADW"));
        QMap<int, double> values;
        if (edibleBread.startsWith(QLatin1String("zeros")))
            for (int n = 1; n <= ComponentModel::kCount; ++n)
                values.insert(n, 0);
        else if (edibleBread == QLatin1String("fibre only"))
            values.insert(83, 4);
        insertProduct(QStringLiteral("JADW"), QStringLiteral("Chleb"), values);
        if (edibleBread == QLatin1String("zeros, then fibre"))
            insertProduct(QStringLiteral("JADW"), QStringLiteral("Chleb"), {{83, 4}});
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        const WeightKind weights = edible ? WeightKind::Edible : WeightKind::Market;
        window.setRequest({kWithoutNormsNumber, rangeCode, weights});
        window.show();

        QCOMPARE(window.result().ownWithoutValues, withoutValues);
        QStringList texts;
        for (const Msg::Request &message : messages.messages())
            texts << message.text;
        if (missing.isEmpty() && withoutValues.isEmpty())
            QCOMPARE(texts, QStringList());
        else
            QCOMPARE(texts, QStringList{WithoutNormsResultsWindow::missingProductsMessage(missing, weights, withoutValues)});
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QCOMPARE(rowTexts(grid, 0).at(2), energy);
    }

    void missingProductsMessageText()
    {
        QCOMPARE(WithoutNormsResultsWindow::missingProductsMessage({QStringLiteral("Sól"), QStringLiteral("Pieprz")}, WeightKind::Market),
                 QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach rynkowych, więc analiza ich nie "
                                "liczy:\nSól\nPieprz"));
        QCOMPARE(WithoutNormsResultsWindow::missingProductsMessage({}, WeightKind::Edible, {QStringLiteral("Chleb")}),
                 QStringLiteral("Te produkty własne nie mają wpisanych wartości o wagach jadalnych, więc analiza liczy "
                                "je jako zero:\nChleb"));
        QCOMPARE(WithoutNormsResultsWindow::missingProductsMessage({QStringLiteral("Sól")}, WeightKind::Edible, {QStringLiteral("Chleb")}),
                 QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach jadalnych, więc analiza ich nie "
                                "liczy:\nSól\n\nTe produkty własne nie mają wpisanych wartości o wagach jadalnych, "
                                "więc analiza liczy je jako zero:\nChleb"));
        QCOMPARE(WithoutNormsResultsWindow::missingProductsMessage({QStringLiteral("Sól")}, WeightKind::Market, {},
                                                                   {QStringLiteral("Krupnik")}),
                 QStringLiteral("Tych produktów nie ma w tabelach produktów o wagach rynkowych, więc analiza ich nie "
                                "liczy:\nSól\n\nTych potraw nie ma w katalogu potraw, więc analiza ich nie liczy:\n"
                                "Krupnik"));
    }

    void headerOfTheFirmAndTheOpenAnalysis()
    {
        TestDatabase t;
        const QString firm = QStringLiteral("Kuchnia Centralna");
        const QString firmAddress = QStringLiteral("ul. Długa 2, Kraków");

        // No analysis window open: the firm alone.
        const Reports::AnalysisHeaderTexts firmOnly = WithoutNormsResultsWindow::headerTextsOf(firm, firmAddress, nullptr);
        QCOMPARE(firmOnly.firmName, firm);
        QCOMPARE(firmOnly.firmAddress, firmAddress);
        for (const QString &text : {firmOnly.analysisNumber, firmOnly.placeName, firmOnly.address, firmOnly.zipCode,
                                    firmOnly.city})
            QVERIFY(text.isEmpty());

        WithoutNormsModel model;
        model.number = kWithoutNormsNumber;
        model.place = Place{0, QStringLiteral("Przedszkole nr 5"), QStringLiteral("ul. Łąkowa 3"), QStringLiteral("Łódź"),
                            QStringLiteral("90-001")};
        WithoutNormsAnalysisWindow window;
        window.showModel(model);
        const Reports::AnalysisHeaderTexts header = WithoutNormsResultsWindow::headerTextsOf(firm, firmAddress, &window);
        QCOMPARE(header.firmName, firm);
        QCOMPARE(header.firmAddress, firmAddress);
        QCOMPARE(header.analysisNumber, kWithoutNormsNumber);
        QCOMPARE(header.placeName, QStringLiteral("Przedszkole nr 5"));
        QCOMPARE(header.addressLine(), QStringLiteral("ul. Łąkowa 3 90-001 Łódź"));
        QVERIFY(!header.menuDate.isValid()); // the analysis without norms has no menu date
    }

    void componentListInGridOrder()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Reports::AnalysisHeaderTexts header;
        header.firmName = QStringLiteral("Kuchnia Centralna");
        header.placeName = QStringLiteral("Przedszkole nr 5");
        header.address = QStringLiteral("ul. Polna 1");
        header.zipCode = QStringLiteral("00-950");
        header.city = QStringLiteral("Warszawa");
        window.setHeaderTexts(header);
        Printed printed;
        printed.attach(window);
        window.setRequest({kWithoutNormsNumber, 110, WeightKind::Market});
        window.show();
        window.findChild<QPushButton *>(QStringLiteral("ReportBut"))->click();
        const QString text = printed.text();

        QVERIFY(text.contains(QStringLiteral("Zestawienie składników odżywczych")));
        QVERIFY(text.contains(QStringLiteral("Kuchnia Centralna")));
        QVERIFY(text.contains(QStringLiteral("ul. Polna 1 00-950 Warszawa")));
        QCOMPARE(linesOf(text, QStringLiteral("Symbol analizy:")), QStringList{QStringLiteral("Symbol analizy: BZ/1")});
        QCOMPARE(linesOf(text, QStringLiteral("Jadłospis od:")),
                 QStringList{QStringLiteral("Jadłospis od: 2025/03/03 do: 2025/03/04")});
        // Every grid row on its line, in the grid's order: content, then per person.
        const QStringList expected{QStringLiteral("Energia [kcal] 795,00 113,57"),
                                   QStringLiteral("Białko ogółem [g] 33,00 4,71"),
                                   QStringLiteral("Błonnik pokarmowy [g] 9,00 1,29"),
                                   QStringLiteral("% energii z błonnika [%] 1,89 1,89")};
        QStringList rows;
        for (const QString &line : text.split(QLatin1Char('\n')))
            for (const QString &row : expected)
                if (line.simplified() == row)
                    rows << row;
        QCOMPARE(rows, expected);
    }

    void productListOneLinePerRow()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Printed printed;
        printed.attach(window);
        window.setRequest({kWithoutNormsNumber, 110, WeightKind::Market});
        window.show();
        window.findChild<QPushButton *>(QStringLiteral("ZapotrzebowanieBut"))->click();
        const QString text = printed.text();

        QVERIFY(text.contains(QStringLiteral("Zapotrzebowanie")));
        QVERIFY(!text.contains(QStringLiteral("Alergeny")));
        // Milk of two days and of the soup, bread of the soup and of day 2: a line each, by day.
        QCOMPARE(linesOf(text, QStringLiteral("Mleko")),
                 (QStringList{QStringLiteral("Mleko 200,00"), QStringLiteral("Mleko 200,00"),
                              QStringLiteral("Mleko 300,00")}));
        QCOMPARE(linesOf(text, QStringLiteral("Chleb")),
                 (QStringList{QStringLiteral("Chleb 50,00"), QStringLiteral("Chleb 100,00")}));
        QCOMPARE(linesOf(text, QStringLiteral("Sól")), QStringList{QStringLiteral("Sól 5,00")});
        QVERIFY(linesOf(text, QStringLiteral("Zupa")).isEmpty());
    }

    // Over several days each row is printed for the people of its own day: the analysis
    // without norms counts its people by day (day 1: 4, day 2: 3).
    void menuPerPersonOfEachDay()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Printed printed;
        printed.attach(window);
        window.setRequest({kWithoutNormsNumber, 110, WeightKind::Market});
        window.show();
        QCOMPARE(window.peopleCount(), 7);
        window.findChild<QPushButton *>(QStringLiteral("JadlospisBut"))->click();
        const QString text = printed.text();
        // Milk (60 kcal/100 g): 200 g / 4 = 50 g, 30 kcal; 300 g / 3 = 100 g, 60 kcal.
        QStringList milk = linesOf(text, QStringLiteral("Mleko"));
        milk.sort();
        QCOMPARE(milk, (QStringList{QStringLiteral("Mleko 100,00 60,00"), QStringLiteral("Mleko 50,00 30,00")}));
        // The soup's 250 g (245 kcal) / 4; day 2's whole-day bread (250 kcal/100 g) 100 g / 3.
        QCOMPARE(linesOf(text, QStringLiteral("Zupa mleczna")), QStringList{QStringLiteral("Zupa mleczna 62,50 61,25")});
        QCOMPARE(linesOf(text, QStringLiteral("Chleb")), QStringList{QStringLiteral("Chleb 33,33 83,33")});
        QCOMPARE(linesOf(text, QStringLiteral("Sól")), QStringList{QStringLiteral("Sól 1,25")});
        QCOMPARE(messages.messages().size(), 0);
    }

    // Day 2's people taken away: its breakfast milk and whole-day bread (180 + 250 kcal) stay
    // in the figures, with day 1's 365 kcal over day 1's 4 people: 795 / 4 = 198,75. The
    // window names day 2's meals under the grid, the menu under its rows, whose day 2 cells
    // are empty (day 1's milk: 200 g / 4 = 50 g, 30 kcal). Day 1 alone names nothing.
    void namesTheMealsNobodyEats_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("perPerson");
        QTest::addColumn<QStringList>("milk");
        QTest::addColumn<QString>("meals"); // empty: none named
        QTest::newRow("whole menu") << 110 << "198,75"
                                    << QStringList{QStringLiteral("Mleko"), QStringLiteral("Mleko 50,00 30,00")}
                                    << "Dzień 2 – I śniadanie, Dzień 2 – Całodzienny";
        QTest::newRow("day 1") << 10 << "91,25" << QStringList{QStringLiteral("Mleko 50,00 30,00")} << "";
    }
    void namesTheMealsNobodyEats()
    {
        QFETCH(int, code);
        QFETCH(QString, perPerson);
        QFETCH(QStringList, milk);
        QFETCH(QString, meals);
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        t.exec(QStringLiteral("DELETE FROM ANPEOPLE WHERE AN_NO = 'BZ/1' AND DAY_NO = 2"));
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Printed printed;
        printed.attach(window);
        window.setRequest({kWithoutNormsNumber, code, WeightKind::Market});
        window.show();
        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(rowTexts(window.grid(), 0).value(3), perPerson);
        const QString named = QStringLiteral("Posiłki, których nikt liczony nie jadł: %1. ").arg(meals);
        auto *label = window.findChild<QLabel *>(QStringLiteral("NobodyCountedLabel"));
        QVERIFY(label);
        QCOMPARE(label->isVisible(), !meals.isEmpty());
        QCOMPARE(label->text(), meals.isEmpty() ? QString()
                                                : named + QStringLiteral("Produkty tych posiłków są wliczone w wyniki "
                                                                         "i przypadają na osoby liczone w pozostałych "
                                                                         "posiłkach zakresu."));

        window.findChild<QPushButton *>(QStringLiteral("JadlospisBut"))->click();
        const QString text = printed.text();
        QStringList milkLines = linesOf(text, QStringLiteral("Mleko"));
        milkLines.sort();
        QCOMPARE(milkLines, milk);
        const QString note = named + QStringLiteral("Wiersze tych posiłków nie mają wartości na osobę.");
        QCOMPARE(text.contains(QStringLiteral("Posiłki, których nikt liczony nie jadł")), !meals.isEmpty());
        if (!meals.isEmpty())
            QVERIFY2(text.simplified().contains(note), qPrintable(text));
    }

    void menuPerPerson()
    {
        TestDatabase t;
        insertWithoutNormsCatalogues();
        insertWithoutNormsMenu();
        // A second milk row of day 1's first breakfast whose grams equal the first row's
        // grams per person: each row is converted once, with its own values.
        insertMenuRow(kWithoutNormsNumber, QStringLiteral("Mleko"), 50, 1, QStringLiteral("I"), QStringLiteral("S1"));
        MessageRecorder messages;
        WithoutNormsResultsWindow window(t.db());
        Printed printed;
        printed.attach(window);
        window.setRequest({kWithoutNormsNumber, 10, WeightKind::Market});
        window.show();
        QCOMPARE(window.peopleCount(), 4);
        window.findChild<QPushButton *>(QStringLiteral("JadlospisBut"))->click();
        const QString text = printed.text();

        QVERIFY(text.contains(QStringLiteral("Potrawa")));
        QVERIFY(text.contains(QStringLiteral("Ilość g/ml")));
        // 200 g and 50 g of milk at 60 kcal per 100 g for 4 people.
        QStringList milk = linesOf(text, QStringLiteral("Mleko"));
        milk.sort();
        QCOMPARE(milk, (QStringList{QStringLiteral("Mleko 12,50 7,50"), QStringLiteral("Mleko 50,00 30,00")}));
        // The soup: 250 g of 245 kcal; the salt has no energy, so its kcal cell is empty.
        QCOMPARE(linesOf(text, QStringLiteral("Zupa mleczna")), QStringList{QStringLiteral("Zupa mleczna 62,50 61,25")});
        QCOMPARE(linesOf(text, QStringLiteral("Sól")), QStringList{QStringLiteral("Sól 1,25")});
        // The meals of day 1 under their headings, in the meals' order; no whole-day rows.
        const qsizetype breakfast = text.indexOf(QStringLiteral("I śniadanie"));
        const qsizetype dinner = text.indexOf(QStringLiteral("Obiad"));
        const qsizetype supper = text.indexOf(QStringLiteral("Kolacja"));
        QVERIFY(breakfast >= 0 && breakfast < dinner && dinner < supper);
        QVERIFY(!text.contains(QStringLiteral("Całodzienny")));
        QVERIFY(!text.contains(QStringLiteral("II śniadanie")));
        // Each entry is one ruled line with its name in regular 10 pt type, and nothing under it.
        int entries = 0;
        for (const Reports::Line &line : printed.report->body) {
            if (line.kind == Reports::LineKind::Heading || line.columns.isEmpty())
                continue;
            QCOMPARE(line.frame, Reports::Frame::Grid);
            QCOMPARE(line.cells.size(), 3);
            const Reports::TextStyle name = line.cells[0].style.value_or(line.style);
            QVERIFY2(!name.bold && !name.italic, qPrintable(line.cells[0].text));
            QCOMPARE(name.pointSize, 10.0);
            ++entries;
        }
        QCOMPARE(entries, 4); // the two milk rows, the soup and the salt

        // Printed again, the same figures.
        window.findChild<QPushButton *>(QStringLiteral("JadlospisBut"))->click();
        milk = linesOf(printed.text(), QStringLiteral("Mleko"));
        milk.sort();
        QCOMPARE(milk, (QStringList{QStringLiteral("Mleko 12,50 7,50"), QStringLiteral("Mleko 50,00 30,00")}));
    }
};

QTEST_MAIN(TestWithoutNormsResultsWindow)
#include "tst_withoutnormsresultswindow.moc"
