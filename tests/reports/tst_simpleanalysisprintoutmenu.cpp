// "Wydruki" of the simple analysis worked from the program's own main window: a stored
// analysis is opened, "Analiza prosta" runs over day 1, and each of the six items builds its
// printout for the preview; the PDF of each shows the figures of the grid.

#include "SimpleAnalysisFixture.h"
#include "AnalysisFixtures.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/AnalysisStorage.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "reports/ReportLayer.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/ReportOutputProgress.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The printed text of a report saved as PDF, blanks collapsed line by line.
QStringList savedPdfLines(const Reports::Report &report, const QString &path)
{
    // Every page of the PDF goes into one list, so the callers search the whole printout line by
    // line without regard to page breaks.
    QStringList lines;
    for (QString line : reportPages(report, path).join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        // A no-break space, used to group digits, becomes an ordinary blank so that a figure such
        // as "1 050,00" matches text typed with a normal space.
        line.replace(QChar(0x00A0), QLatin1Char(' '));
        // Empty lines are dropped, so a caller that searches by position meets only printed text.
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

// The stored form of the engine's hand-worked menu, with an institution, dates and a menu.
AnalysisModel handWorkedAnalysis(int placeId)
{
    // Each field is filled so that a report header has something to print, as the checks further
    // down expect.
    AnalysisModel model;
    model.kind = 1;
    model.number = Fixture::kFixtureNumber;
    model.place = Place{placeId, QStringLiteral("Przedszkole nr 5"), QStringLiteral("ul. Łąkowa 3"),
                        QStringLiteral("Łódź"), QStringLiteral("90-001")};
    // These dates come back in the report headers as "2024/03/04" and "2024/03/05".
    model.fromDate = QDate(2024, 3, 4);
    model.toDate = QDate(2024, 3, 5);
    model.normMultiplier = QStringLiteral("1");
    // Days 0 and 1 get the same single norm group at every meal, so both days have the same
    // people.
    for (int day : {0, 1})
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            model.normGroups[day][meal][0] =
                AnalysisModel::NormGroup{7, 0, 2, QStringLiteral("Dorośli;19-30 lat;;;"), QStringLiteral("I")};
    // The people for each day are worked out from the norm groups and the shares instead of being
    // typed in; value() assumes that the average can always be computed here.
    for (int day = 0; day < kAnalysisDays; ++day)
        model.dayPeople[day] = AnalysisModel::formatPeople(
            AnalysisModel::dayAveragePeople(model.normGroups, day, model.shares, CountedSlots(1, {7}, {})).value());
    // Day 1 holds 200 g of milk and 250 g of porridge; the porridge brings another 200 g of milk
    // and 50 g of butter, which gives the demand figures "Mleko 400,00" and "Masło 50,00".
    model.products[0] = {{QStringLiteral("Mleko"), QStringLiteral("200"), QStringLiteral("S1"), QStringLiteral("I")},
                         {QStringLiteral("Kaszka"), QStringLiteral("250"), QStringLiteral("O"), QStringLiteral("P")}};
    model.products[1] = {{QStringLiteral("Mleko"), QStringLiteral("300"), QStringLiteral("S1"), QStringLiteral("I")},
                         {QStringLiteral("Masło"), QStringLiteral("10"), QStringLiteral("C"), QStringLiteral("W")}};
    // Menu positions 0 and 2 print as "I śniadanie" and "obiad" on the version 3 day sheet.
    model.menu[0] = {{0, QStringLiteral("Kakao"), QStringLiteral("200 ml")},
                     {2, QStringLiteral("Zupa mleczna"), QStringLiteral("250 ml")}};
    return model;
}

} // namespace

class TestSimpleAnalysisPrintoutMenu : public QObject {
    Q_OBJECT
private:
    // Both the settings and the instance lock are kept in this directory.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The whole test case is skipped, because each check reads the printouts back through
        // pdftotext.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printouts cannot be read back");
        // The settings are pointed at the temporary directory before the program starts.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void everyItemOfWydrukiPrintsTheGrid()
    {
        TestDatabase t;
        MessageRecorder messages;
        Startup::Options options;
        options.dataModule = &t.db();
        options.instanceLockPath = m_dir.filePath(QStringLiteral("Zoda.lock"));
        options.showSplash = false;
        MainDocumentHost &documents = Startup::start(options);
        MainWindow *main = Startup::mainWindow();
        main->show();
        main->setFirm(QStringLiteral("Firma Żywienie"), QStringLiteral("ul. Polna 1, Kraków"));

        Fixture::insertHandWorkedCatalogues();
        const int placeId = AnalysisFixtures::insertPlace(t.db(), Place{0, QStringLiteral("Przedszkole nr 5"),
                                                                         QStringLiteral("ul. Łąkowa 3"),
                                                                         QStringLiteral("Łódź"), QStringLiteral("90-001")});
        // The analysis must be stored before it is loaded by number, and it must be loaded before
        // the analysis window opens.
        QCOMPARE(AnalysisStorage(t.db()).save(handWorkedAnalysis(placeId)), DocumentReplace::Outcome::Saved);
        QVERIFY(documents.loadAnalysis(Fixture::kFixtureNumber));
        QVERIFY(main->openAnalysisWindow());

        // Object names of the "Wydruki" actions. Their order fixes the index of each report in
        // printed and texts: 0 and 1 are the reports, 2 is the demand list, 3 and 4 are menu
        // versions 1 and 2, and 5 is the day sheet.
        const QStringList items{QStringLiteral("Raportpeny1"),   QStringLiteral("Raportskrcony1"),
                                QStringLiteral("Zapotrzebowanie1"), QStringLiteral("Jadospiswer11"),
                                QStringLiteral("Jadospiswer21"), QStringLiteral("Jadospiswer31")};
        QList<Reports::Report> printed;
        QStringList menuCaptions;
        QList<QStringList> grid;
        // The receivers of printoutReady are replaced, so each printout is collected here instead
        // of opening a preview.
        replaceConnections(simpleAnalysisResultsWindow.data(), &SimpleAnalysisResultsWindow::printoutReady,
                           [&printed](const Reports::Report &report) { printed << report; });

        bool chooserOpened = false;
        bool analysisOpened = false;
        // The results window handler is registered inside the chooser handler, before the confirm
        // click opens that window.
        whenOpened(mealRangeDialog, &chooserOpened, [&] {
            whenOpened(simpleAnalysisResultsWindow, &analysisOpened, [&] {
                // The grid is read before anything is printed, so the expected rows are exactly
                // what the window shows.
                QTableWidget *table = child<QTableWidget>(simpleAnalysisResultsWindow, QStringLiteral("SimpAnGrid"));
                for (int row = 0; row < table->rowCount(); ++row) {
                    QStringList cells;
                    for (int column = 0; column < table->columnCount(); ++column)
                        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
                    grid << cells;
                }
                for (QAction *action : simpleAnalysisResultsWindow->printoutMenu()->actions())
                    menuCaptions << action->text();
                for (const QString &item : items)
                    child<QAction>(simpleAnalysisResultsWindow, item)->trigger();
            });
            child<QTabWidget>(mealRangeDialog, QStringLiteral("PageControl1"))->setCurrentIndex(1);
            auto *radio = child<QRadioButton>(mealRangeDialog, QStringLiteral("Radio1_0"));
            // This is a real mouse click, so the radio button's own click handling runs.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            child<QPushButton>(mealRangeDialog, QStringLiteral("ZatwierdzBut"))->click();
            // If confirming left the chooser open, cancelling closes it so that the test can go
            // on; the flags checked later then report the failure.
            if (mealRangeDialog->isVisible())
                child<QPushButton>(mealRangeDialog, QStringLiteral("AnulujBut"))->click();
        });
        // This action starts the whole chain above: the chooser opens, then the results window,
        // then the printouts.
        child<QAction>(main, "Proste1")->trigger();
        QVERIFY(chooserOpened);
        QVERIFY(analysisOpened);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(menuCaptions, (QStringList{QStringLiteral("Raport pełny"), QStringLiteral("Raport skrócony"),
                                            QStringLiteral("Zapotrzebowanie"), QStringLiteral("Jadłospis wer. 1"),
                                            QStringLiteral("Jadłospis wer. 2"), QStringLiteral("Jadłospis wer. 3")}));
        QCOMPARE(printed.size(), items.size());
        // The grid has one row for each fixture component.
        QCOMPARE(grid.size(), Fixture::kFixtureComponents.size());

        QTemporaryDir pdfs;
        QList<QStringList> texts;
        for (int i = 0; i < printed.size(); ++i) {
            // Each goes to the print preview, from which it prints or is saved.
            std::unique_ptr<Reports::ReportPreviewDialog> preview(Reports::createPreviewDialog(printed[i]));
            QVERIFY(preview);
            texts << savedPdfLines(printed[i], pdfs.filePath(items[i] + QStringLiteral(".pdf")));
            QVERIFY2(!texts.last().isEmpty(), qPrintable(items[i]));
        }

        // The two reports: the header of the open analysis and every row of the grid.
        for (int report : {0, 1}) {
            const QString text = texts[report].join(QLatin1Char('\n'));
            QVERIFY(text.contains(QStringLiteral("Firma Żywienie")));
            QVERIFY(text.contains(QStringLiteral("Nazwa: Przedszkole nr 5")));
            QVERIFY(text.contains(QStringLiteral("Adres: ul. Łąkowa 3 90-001 Łódź")));
            QVERIFY(text.contains(QStringLiteral("Jadłospis od: 2024/03/04 do: 2024/03/05")));
            for (const QStringList &cells : grid) {
                QStringList values;
                // The full report prints grid columns 1 to 12 and the short report columns 1 to 6.
                // The name column is skipped because it may wrap, and empty cells are skipped
                // because nothing is printed for them.
                for (const QString &cell : cells.mid(1, report == 0 ? 12 : 6))
                    if (!cell.isEmpty())
                        values << cell;
                const QString expected = values.join(QLatin1Char(' '));
                // The check matches the end of the line, because the component name stands at its
                // start.
                QVERIFY2(std::any_of(texts[report].begin(), texts[report].end(),
                                     [&](const QString &line) { return line.endsWith(expected); }),
                         qPrintable(expected + QStringLiteral("\n") + text));
            }
        }

        // Day 1: milk 200 g and the porridge's 200 g of milk and 50 g of butter.
        QVERIFY(texts[2].contains(QStringLiteral("Masło 50,00")));
        QVERIFY(texts[2].contains(QStringLiteral("Mleko 400,00")));

        // The menus: per person over the weighted 2 people of day 1, energy less 10 %.
        for (int menu : {3, 4}) {
            // 200 g of milk for 2 people is 100 g; at 60 kcal per 100 g, less 10 %, that gives 54.
            // The porridge gives 435 kcal / 2 × 0.9 = 195.75.
            QVERIFY(texts[menu].contains(QStringLiteral("Mleko 100,00 54,00")));
            QVERIFY(texts[menu].contains(QStringLiteral("Kaszka 125,00 195,75")));
        }
        // The first grid row is energy in kcal, and versions 2 and 3 print its value unchanged.
        const QString kcal = grid[0][2];
        QCOMPARE(grid[0][1], QStringLiteral("[kcal]"));
        QVERIFY2(texts[4].contains(QStringLiteral("Energia (kcal) ") + kcal), qPrintable(texts[4].join('\n')));
        QVERIFY(texts[5].contains(QStringLiteral("Energia (kcal) ") + kcal));
        // The header of the day sheet comes from the loaded analysis: its number and its first
        // date.
        QVERIFY(texts[5].contains(QStringLiteral("Symbol analizy: AN/1")));
        QVERIFY(texts[5].contains(QStringLiteral("Jadłospis na dzień: 2024/03/04")));
        QVERIFY(texts[5].contains(QStringLiteral("I śniadanie Kakao 200 ml")));
        QVERIFY(texts[5].contains(QStringLiteral("obiad Zupa mleczna 250 ml")));

        Startup::finish();
    }
};

QTEST_MAIN(TestSimpleAnalysisPrintoutMenu)
#include "tst_simpleanalysisprintoutmenu.moc"
