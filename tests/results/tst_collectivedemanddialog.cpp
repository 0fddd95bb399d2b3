// "Zapotrzebowanie zbiorcze": the stored analyses with norms in the list, and the demand
// of the chosen ones summed and read back from PDF.

#include "PdfText.h"
#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "results/CollectiveDemandDialog.h"

#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Fixture;

namespace {

// Two analyses sharing milk and butter, each with 10 people at every meal (which the
// demand never multiplies by), and an analysis without norms that the list leaves out.
//   A/1 healthy:       day 1 S1 Mleko 100 g (I), O Masło 10 g (W), O Kaszka 250 g (P);
//                      day 2 C (whole day) Mleko 50 g (I)
//   B/2 prophylactic:  day 1 S1 Mleko 200 g (I), C Masło 5 g (W)
//   Kaszka per 100 g: Mleko 80 g (I), Masło 20 g (W)
void insertAnalyses()
{
    insertHandWorkedCatalogues();
    testDb->query().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                    "VALUES ('Żłobek nr 1', 'ul. Polna 1', 'Warszawa', '00-950')"));
    insertAnalysis(QStringLiteral("A/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0, QStringLiteral("Dla osób zdrowych"));
    testDb->query().exec(QStringLiteral("UPDATE ANALYSIS SET PLACE_ID = (SELECT MAX(ID_PLACES) FROM PLACES)"));
    insertSlotsAllMeals(QStringLiteral("A/1"), {1, 2}, 7, QStringLiteral("I"), 10);
    insertMenuRow(QStringLiteral("A/1"), QStringLiteral("Mleko"), 100, 1, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(QStringLiteral("A/1"), QStringLiteral("Masło"), 10, 1, QStringLiteral("W"), QStringLiteral("O"));
    insertMenuRow(QStringLiteral("A/1"), QStringLiteral("Kaszka"), 250, 1, QStringLiteral("P"), QStringLiteral("O"));
    insertMenuRow(QStringLiteral("A/1"), QStringLiteral("Mleko"), 50, 2, QStringLiteral("I"), QStringLiteral("C"));

    insertAnalysis(QStringLiteral("B/2"), {1, 0, 0, 0, 0}, 1.0, QStringLiteral("Posiłek profilaktyczny"));
    insertSlotsAllMeals(QStringLiteral("B/2"), {1}, 0, QStringLiteral("I"), 10);
    insertMenuRow(QStringLiteral("B/2"), QStringLiteral("Mleko"), 200, 1, QStringLiteral("I"), QStringLiteral("S1"));
    insertMenuRow(QStringLiteral("B/2"), QStringLiteral("Masło"), 5, 1, QStringLiteral("W"), QStringLiteral("C"));

    insertAnalysis(QStringLiteral("C/3"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0, QStringLiteral("Analiza bez norm"));
    insertMenuRow(QStringLiteral("C/3"), QStringLiteral("Mleko"), 900, 1, QStringLiteral("I"), QStringLiteral("S1"));
}

QStringList columnTexts(QTableWidget *grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, column)->text();
    return texts;
}

// The product lines: a name and its grams.
QStringList productLines(const QString &text)
{
    static const QRegularExpression product(QStringLiteral("^(Mleko|Masło) \\d+,\\d\\d$"));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString squeezed = line.simplified();
        if (product.match(squeezed).hasMatch())
            lines << squeezed;
    }
    return lines;
}

} // namespace

class TestCollectiveDemandDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!pdfTextAvailable())
            QSKIP("pdftotext is not installed");
    }

    void listsTheAnalysesWithNorms()
    {
        TestDatabase t;
        insertAnalyses();
        insertAnalysis(QStringLiteral("0/9"), {0.2, 0.2, 0.2, 0.2, 0.2}, 1.0, QStringLiteral("Dla osób chorych"));
        CollectiveDemandDialog window(t.db());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Zapotrzebowanie zbiorcze"));
        QTableWidget *list = window.list();
        QCOMPARE(columnTexts(list, 0), (QStringList{"0/9", "A/1", "B/2"}));
        QCOMPARE(columnTexts(list, 1), (QStringList{"", "Żłobek nr 1", ""}));
        QCOMPARE(columnTexts(list, 2),
                 (QStringList{"Dla osób chorych", "Dla osób zdrowych", "Posiłek profilaktyczny"}));
    }

    // A list that cannot be read is never shown: empty, it would say there is nothing to
    // choose. The failure is told instead.
    void listThatCannotBeReadIsNotShown()
    {
        TestDatabase t;
        insertAnalyses();
        MessageRecorder messages;
        CollectiveDemandDialog window(t.db());
        window.show();
        QCOMPARE(window.list()->rowCount(), 2);
        window.hide();
        const QString stored = t.db().databaseName();
        t.db().setDatabaseName(QStringLiteral("/nonexistent/folder/ZODA.GDB"));
        const auto restore = qScopeGuard([&] { t.db().setDatabaseName(stored); });
        window.show();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.list()->rowCount(), 0);
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Nie można otworzyć bazy danych")), qPrintable(messages.lastText()));
    }

    void summedDemand_data()
    {
        QTest::addColumn<QList<int>>("chosenRows"); // marked rows of the list: 0 A/1, 1 B/2
        QTest::addColumn<int>("currentRow");        // -1: none
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("allergens");
        // Milk: 100 + 200 in the dish + 50 of the whole day; butter: 10 + 50 in the dish.
        QTest::newRow("one analysis") << QList<int>{0} << 0 << QStringList{"Masło 60,00", "Mleko 350,00"}
                                      << "Masło, Mleko, ";
        QTest::newRow("two analyses sharing products")
            << QList<int>{0, 1} << 1 << QStringList{"Masło 65,00", "Mleko 550,00"} << "Masło, Mleko, ";
        QTest::newRow("marked rows, not the current one") << QList<int>{0} << 1
                                                          << QStringList{"Masło 60,00", "Mleko 350,00"}
                                                          << "Masło, Mleko, ";
        // Nothing marked: the row that looks current is the choice.
        QTest::newRow("current row, none marked") << QList<int>{} << 1 << QStringList{"Masło 5,00", "Mleko 200,00"}
                                                  << "Masło, Mleko, ";
    }
    void summedDemand()
    {
        QFETCH(QList<int>, chosenRows);
        QFETCH(int, currentRow);
        QFETCH(QStringList, lines);
        QFETCH(QString, allergens);
        TestDatabase t;
        insertAnalyses();
        MessageRecorder messages;
        CollectiveDemandDialog window(t.db());
        std::optional<Reports::Report> printed;
        QObject::connect(&window, &CollectiveDemandDialog::printoutReady, &window,
                         [&printed](const Reports::Report &report) { printed = report; });
        window.show();
        QTableWidget *list = window.list();
        list->clearSelection();
        for (int row : chosenRows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->selectionModel()->setCurrentIndex(currentRow < 0 ? QModelIndex() : list->model()->index(currentRow, 0),
                                                QItemSelectionModel::NoUpdate);
        window.findChild<QToolButton *>(QStringLiteral("RaportBut"))->click();

        QCOMPARE(messages.messages().size(), 0);
        QVERIFY(printed);
        const QString text = reportPages(*printed).join(QLatin1Char('\f'));
        QVERIFY(text.contains(QStringLiteral("Zapotrzebowanie")));
        QCOMPARE(productLines(text), lines);
        QCOMPARE(text.contains(QStringLiteral("Ilość (g/ml)")), !lines.isEmpty());
        const QStringList pageLines = text.split(QLatin1Char('\n'));
        const qsizetype heading = pageLines.indexOf(QRegularExpression(QStringLiteral("^\\s*Alergeny\\s*$")));
        QVERIFY(heading >= 0);
        QCOMPARE(pageLines.value(heading + 1).trimmed(), allergens.trimmed());
    }

    // Shown, the list has its first row current and chosen, as it looks; "Wydruk" prints it.
    void firstRowChosenWhenShown()
    {
        TestDatabase t;
        insertAnalyses();
        MessageRecorder messages;
        CollectiveDemandDialog window(t.db());
        std::optional<Reports::Report> printed;
        QObject::connect(&window, &CollectiveDemandDialog::printoutReady, &window,
                         [&printed](const Reports::Report &report) { printed = report; });
        window.show();
        QCOMPARE(window.list()->currentRow(), 0);
        QCOMPARE(window.chosenNumbers(), QStringList{QStringLiteral("A/1")});
        window.findChild<QToolButton *>(QStringLiteral("RaportBut"))->click();
        QVERIFY(printed);
        QCOMPARE(productLines(reportPages(*printed).join(QLatin1Char('\f'))),
                 (QStringList{"Masło 60,00", "Mleko 350,00"}));
        QCOMPARE(messages.messages().size(), 0);
    }

    // Rows naming nothing in the catalogues are named before the printout, which leaves them out.
    void rowsNamingNothingAreNamed()
    {
        TestDatabase t;
        insertAnalyses();
        insertRowsNamingNothing(QStringLiteral("A/1"));
        MessageRecorder messages;
        CollectiveDemandDialog window(t.db());
        std::optional<Reports::Report> printed;
        QObject::connect(&window, &CollectiveDemandDialog::printoutReady, &window,
                         [&printed](const Reports::Report &report) { printed = report; });
        window.show();
        window.findChild<QToolButton *>(QStringLiteral("RaportBut"))->click();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(messages.lastText(), rowsNamingNothingMessage(QStringLiteral("zapotrzebowanie")));
        QVERIFY(printed);
        QCOMPARE(productLines(reportPages(*printed).join(QLatin1Char('\f'))),
                 (QStringList{"Masło 60,00", "Mleko 350,00"}));
    }

    // With no row marked or current (an empty list too), "Wydruk" asks for a choice.
    void nothingChosenAsksForAChoice_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("no row current") << false;
        QTest::newRow("empty list") << true;
    }
    void nothingChosenAsksForAChoice()
    {
        QFETCH(bool, emptyList);
        TestDatabase t;
        if (!emptyList)
            insertAnalyses();
        MessageRecorder messages;
        CollectiveDemandDialog window(t.db());
        std::optional<Reports::Report> printed;
        QObject::connect(&window, &CollectiveDemandDialog::printoutReady, &window,
                         [&printed](const Reports::Report &report) { printed = report; });
        window.show();
        QTableWidget *list = window.list();
        list->clearSelection();
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        window.findChild<QToolButton *>(QStringLiteral("RaportBut"))->click();
        QVERIFY(!printed);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), CollectiveDemandDialog::nothingChosenMessage());
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestCollectiveDemandDialog)
#include "tst_collectivedemanddialog.moc"
