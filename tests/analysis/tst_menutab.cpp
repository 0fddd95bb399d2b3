// The menu of the analysis window ("Jadłospis") and the range choosers of the "&Raport"
// commands, worked in the program's own main window.

#include "AnalysisFixtures.h"
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisMenuPage.h"
#include "analysis/MenuPositionDialog.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
#include "analysis/AnalysisStorage.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include "results/SimpleAnalysisResultsWindow.h"
#include "results/AnalysisShareResultsWindow.h"
#include "app/StartupWindows.h"

#include <QTest>

namespace {

const QString kResultPlaceholder = QStringLiteral("Okno wyników analizy nie jest jeszcze dostępne.");

// Flattens a grid into one string per row, with the cells joined by '|', so a whole table can be
// checked in one QCOMPARE. A cell with no item counts as empty, so a row with meal "obiad",
// position "Zupa" and no amount gives "obiad|Zupa|". An empty grid gives an empty list.
QStringList rowsOf(QTableWidget *grid)
{
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Qt Test class that drives the analysis window's menu page and the report range choosers. init
// builds a whole new program in the temporary directory and cleanup destroys it, so no window,
// dialog or database row carries over between test functions.
class TestMenuTab : public QObject {
    Q_OBJECT
private:
    // Lives for the whole test case. It holds the settings files that initTestCase points
    // QSettings at and the working directory that init passes to each new program.
    QTemporaryDir m_dir;
    // Created in init and reset in cleanup. t() and messages() go through it, so they can only be
    // used between those two calls.
    std::unique_ptr<RunningProgram> m_program;

    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

    // Switches the outer tab widget to the menu sheet and then the inner "Jadl" tabs to the day.
    // Days are 1-based, so day 1 selects index 0 and day 10 selects index 9.
    static void showMenuPage(AnalysisWindow *window, int day)
    {
        auto *pages = child<QTabWidget>(window, QStringLiteral("PageControl1"));
        pages->setCurrentWidget(child<QWidget>(window, QStringLiteral("TabSheet11")));
        child<QTabWidget>(window, QStringLiteral("Jadl"))->setCurrentIndex(day - 1);
    }

    // Each day has its own grid, named by the day number: day 4 reads "DBGrid4".
    static QTableWidget *dayGrid(AnalysisWindow *window, int day)
    {
        return child<QTableWidget>(window, QStringLiteral("DBGrid%1").arg(day));
    }

    // "Dodaj" on the day with the dialog filled as the user fills it; a meal of -1 is left unchosen.
    void addPosition(AnalysisWindow *window, int day, int meal, const QString &position, const QString &amount)
    {
        // whenOpened registers the filling lambda before the "Jadl%1But" click that opens the
        // dialog, and sets `opened` when it runs. The lambda captures by value because it may
        // outlive this call's arguments. A meal below 0 leaves the combo untouched, so the refusal
        // path can be reached.
        bool opened = false;
        whenOpened(menuPositionDialog, &opened, [=] {
            if (meal >= 0)
                child<QComboBox>(menuPositionDialog, QStringLiteral("Posilek"))->setCurrentIndex(meal);
            typeOrInsert(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja")), position);
            typeOrInsert(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdIlosc")), amount);
            click(menuPositionDialog, QStringLiteral("ZapiszBut"));
        });
        click(window, QStringLiteral("Jadl%1But").arg(day));
        // A failed QVERIFY only returns from this helper, so the calling test still goes on to its
        // own checks.
        QVERIFY(opened);
    }

    // Builds a complete stored analysis in order: norms, a place, the fixture model for the kind
    // and number saved under that place, then catalogue names for the model's products. qFatal
    // ends the whole run if saving does not report Saved, because every later step would read an
    // analysis that is not there.
    AnalysisModel storeSample(int kind, const QString &number)
    {
        AnalysisFixtures::insertNorms(t().db());
        const int placeId = AnalysisFixtures::insertPlace(
            t().db(), Place{0, QStringLiteral("Przedszkole nr 5 „Słoneczko”"), QStringLiteral("ul. Łąkowa 3"),
                            QStringLiteral("Łódź"), QStringLiteral("90-001")});
        const AnalysisModel model = AnalysisFixtures::sample(kind, number, placeId);
        if (AnalysisStorage(t().db()).save(model) != DocumentReplace::Outcome::Saved)
            qFatal("the sample analysis was not stored");
        AnalysisFixtures::insertCatalogueNames(t().db(), model.products);
        return model;
    }

private slots:
    void initTestCase()
    {
        // Runs once, before any program starts, so user-scope native settings written by any test
        // land in the temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        // A new program for each test function. The main window is shown so that clicks and
        // visibility checks behave as they would for a user.
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        mainWindow()->show();
        // The helpers use the three global dialogs directly, so all three must exist once startup
        // has finished.
        QVERIFY(menuPositionDialog && mealRangeDialog && prophylacticRangeDialog);
    }

    void cleanup()
    {
        m_program.reset();
    }

    // Covers adding, ordering, refusing, editing and deleting positions on day 1. Meal combo index
    // 4 is later listed as "kolacja", and index 1 as "II śniadanie".
    void positionsListedByMealAndStoredOnlyWithAMeal()
    {
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        QVERIFY(window);
        showMenuPage(window, 1);

        addPosition(window, 1, 4, QStringLiteral("Kanapki z serem"), QStringLiteral("150 g"));
        // Stored at once: a failure elsewhere that rolls the shared transaction back cannot take it.
        t().db().rollback();
        // The count is read after the rollback, so the row counts only if it was already
        // committed.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM JADL1")).toInt(), 1);
        // The meal may also be typed; the texts are stored as typed.
        bool opened = false;
        // Types the meal into the combo's own line edit instead of picking an index. The later
        // query for POSILEK = 2 finds this row, so typed "obiad" is stored as meal 2.
        whenOpened(menuPositionDialog, &opened, [] {
            QTest::keyClicks(child<QComboBox>(menuPositionDialog, QStringLiteral("Posilek"))->lineEdit(),
                             QStringLiteral("obiad"));
            typeOrInsert(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja")), QStringLiteral(" Zupa "));
            typeOrInsert(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdIlosc")), QStringLiteral("250 ml"));
            click(menuPositionDialog, QStringLiteral("ZapiszBut"));
        });
        click(window, QStringLiteral("Jadl1But"));
        QVERIFY(opened);
        // Ordered by meal: the dinner added later stands before the supper.
        QCOMPARE(rowsOf(dayGrid(window, 1)),
                 (QStringList{QStringLiteral("obiad| Zupa |250 ml"), QStringLiteral("kolacja|Kanapki z serem|150 g")}));
        // The meal and the amount are shown whole, on one line.
        QCOMPARE(cutColumns(dayGrid(window, 1)), QStringList());
        // Together with the empty cutColumns list, this shows that no column is cut short and no
        // cell wraps.
        QVERIFY(!dayGrid(window, 1)->wordWrap());

        // Without a meal the dialog refuses and stays open with what was typed.
        bool stayedOpen = false;
        // Cleared so that message 0 can only be the refusal.
        messages().clear();
        whenOpened(menuPositionDialog, &opened, [this, &stayedOpen] {
            typeOrInsert(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja")), QStringLiteral("Bez posiłku"));
            click(menuPositionDialog, QStringLiteral("ZapiszBut"));
            // Read right after "Zapisz" while the dialog is still up: it must still be visible and
            // must still hold the typed text.
            stayedOpen = menuPositionDialog->isVisible()
                         && child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja"))->text() == QStringLiteral("Bez posiłku");
            messages().answerNext(QMessageBox::No); // the typed position goes
            click(menuPositionDialog, QStringLiteral("ZamknijBut"));
        });
        click(window, QStringLiteral("Jadl1But"));
        QVERIFY(opened);
        QVERIFY(stayedOpen);
        QCOMPARE(messages().messages().value(0).text, QStringLiteral("Musisz wybrać posiłek."));
        // Still the two earlier rows, and no stored meal falls outside 0..4, so the refused
        // position left nothing behind.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM JADL1")).toInt(), 2);
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM JADL1 WHERE POSILEK NOT BETWEEN 0 AND 4")).toInt(), 0);

        // "Popraw" shows the stored texts trimmed; the position keeps its key and moves to its new meal.
        const int key = t().scalar(QStringLiteral("SELECT ID_JADL1 FROM JADL1 WHERE POSILEK = 2")).toInt();
        // Row 0 is the "obiad" row because the grid is ordered by meal. The key is taken first so
        // that the same row can be found again after its meal changes.
        dayGrid(window, 1)->selectRow(0);
        QString shownMeal, shownPosition;
        whenOpened(menuPositionDialog, &opened, [&] {
            shownMeal = child<QComboBox>(menuPositionDialog, QStringLiteral("Posilek"))->currentText();
            shownPosition = child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja"))->text();
            child<QComboBox>(menuPositionDialog, QStringLiteral("Posilek"))->setCurrentIndex(1);
            click(menuPositionDialog, QStringLiteral("ZapiszBut"));
        });
        click(window, QStringLiteral("PJadl1"));
        QVERIFY(opened);
        QCOMPARE(shownMeal, QStringLiteral("obiad"));
        QCOMPARE(shownPosition, QStringLiteral("Zupa"));
        // The same key now has meal 1, so editing updated the row in place instead of adding a new
        // one.
        QCOMPARE(t().scalar(QStringLiteral("SELECT POSILEK FROM JADL1 WHERE ID_JADL1 = %1").arg(key)).toInt(), 1);
        QCOMPARE(rowsOf(dayGrid(window, 1)),
                 (QStringList{QStringLiteral("II śniadanie|Zupa|250 ml"), QStringLiteral("kolacja|Kanapki z serem|150 g")}));

        // "Usuń" deletes the current position at once.
        messages().clear();
        // Row 1 is the "kolacja" row. The empty message list shows that deletion asks for no
        // confirmation.
        dayGrid(window, 1)->selectRow(1);
        click(window, QStringLiteral("UJadl1"));
        QVERIFY(messages().messages().isEmpty());
        QCOMPARE(rowsOf(dayGrid(window, 1)), QStringList{QStringLiteral("II śniadanie|Zupa|250 ml")});
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM JADL1")).toInt(), 1);
    }

    // Crosses the three ways of leaving the dialog with four cases, then adds two single cases. An
    // answer of NoButton means no question is expected and no answer is queued.
    void leavingThePositionAsksAboutWhatWasTyped_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("meal"); // chosen; -1 none
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");   // the dialog stays open with what was typed
        QTest::addColumn<bool>("stored"); // the position is on the day's list
        const int none = QMessageBox::NoButton;
        for (const char *way : {"button", "closeBox", "escape"}) {
            const QByteArray w(way);
            // Nothing typed and no meal chosen: the dialog closes without asking and nothing is
            // stored.
            QTest::newRow(w + " nothing typed") << way << -1 << QString() << none << false << false;
            // Cancel keeps the dialog open with "Zupa" still typed. "No" drops it, and "Yes"
            // stores it as meal 2, listed as "obiad|Zupa|".
            QTest::newRow(w + " cancelled") << way << 2 << QStringLiteral("Zupa") << int(QMessageBox::Cancel) << true
                                            << false;
            QTest::newRow(w + " not kept") << way << 2 << QStringLiteral("Zupa") << int(QMessageBox::No) << false
                                           << false;
            QTest::newRow(w + " kept") << way << 2 << QStringLiteral("Zupa") << int(QMessageBox::Yes) << false << true;
        }
        // A meal chosen with no position typed still counts as a change, so closing asks.
        QTest::newRow("a meal only") << "closeBox" << 0 << QString() << int(QMessageBox::Cancel) << true << false;
        // "Yes" without a meal tries to save, gets the refusal "Musisz wybrać posiłek." and keeps
        // the dialog open, so nothing is stored.
        QTest::newRow("kept without a meal") << "button" << -1 << QStringLiteral("Zupa") << int(QMessageBox::Yes) << true
                                             << false;
    }
    // "Dodawanie pozycji do jadłospisu" left with a position typed, by "Zamknij", the close box
    // or Escape, asks as the other windows do; "Tak" stores it as "Zapisz" does.
    void leavingThePositionAsksAboutWhatWasTyped()
    {
        QFETCH(QString, way);
        QFETCH(int, meal);
        QFETCH(QString, position);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(bool, stored);
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        QVERIFY(window);
        showMenuPage(window, 1);
        messages().clear();

        bool opened = false;
        bool stayedOpen = false;
        QString typedAfter;
        whenOpened(menuPositionDialog, &opened, [&] {
            if (meal >= 0)
                child<QComboBox>(menuPositionDialog, QStringLiteral("Posilek"))->setCurrentIndex(meal);
            typeOrInsert(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja")), position);
            // An answer is queued only when a question is expected, and before the leaving action
            // that raises it.
            if (answer != QMessageBox::NoButton)
                messages().answerNext(QMessageBox::StandardButton(answer));
            if (way == QLatin1String("button"))
                click(menuPositionDialog, QStringLiteral("ZamknijBut"));
            else if (way == QLatin1String("closeBox"))
                menuPositionDialog->close();
            else
                QTest::keyClick(child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja")), Qt::Key_Escape);
            // Taken right after leaving, before the test's own close, so these values show what
            // the answer did.
            stayedOpen = menuPositionDialog->isVisible();
            typedAfter = child<QLineEdit>(menuPositionDialog, QStringLiteral("EdPozycja"))->text();
            messages().answerNext(QMessageBox::No); // the test's own close afterwards
        });
        click(window, QStringLiteral("Jadl1But"));
        QVERIFY(opened);

        // No question at all when nothing was typed. QVERIFY2 prints the unexpected text if one
        // appears.
        if (answer == QMessageBox::NoButton) {
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        } else {
            QCOMPARE(messages().messages().value(0).text,
                     QStringLiteral("Pozycja jadłospisu została zmieniona.\nCzy zapisać zmiany?"));
            QCOMPARE(messages().messages().value(0).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        // Only the kept-without-a-meal row reaches here: "Yes" tries to save and the refusal
        // becomes the second message.
        if (answer == QMessageBox::Yes && !stored)
            QCOMPARE(messages().messages().value(1).text, QStringLiteral("Musisz wybrać posiłek."));
        QCOMPARE(stayedOpen, kept);
        if (kept)
            QCOMPARE(typedAfter, position);
        QCOMPARE(rowsOf(dayGrid(window, 1)),
                 stored ? QStringList{QStringLiteral("obiad|Zupa|")} : QStringList());
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM JADL1")).toInt(), stored ? 1 : 0);
    }

    // The menu date is the start date plus the shown day minus one. With a start of 1 March, day 1
    // shows 1 March and index 3 (day 4) shows 4 March.
    void menuDateIsTheStartDatePlusTheDaysBefore()
    {
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        auto *from = child<QDateEdit>(window, QStringLiteral("FromEdit"));
        auto *menuDate = child<QDateEdit>(window, QStringLiteral("DataJadl"));
        auto *days = child<QTabWidget>(window, QStringLiteral("Jadl"));
        from->setDate(QDate(2024, 3, 1));
        showMenuPage(window, 1);
        QCOMPARE(menuDate->date(), QDate(2024, 3, 1));
        days->setCurrentIndex(3);
        QCOMPARE(menuDate->date(), QDate(2024, 3, 4));

        // The start date moves while day 4 is shown: day 4 moves with it.
        from->setDate(QDate(2024, 5, 10));
        // 10 May plus three days gives 13 May, so the date follows the start date while the page
        // is shown.
        QCOMPARE(menuDate->date(), QDate(2024, 5, 13));
        auto *pages = child<QTabWidget>(window, QStringLiteral("PageControl1"));
        // The start date changes while another page is shown. Showing the menu page again
        // recomputes the date: 20 May plus three days gives 23 May.
        pages->setCurrentIndex(0);
        from->setDate(QDate(2024, 5, 20));
        pages->setCurrentWidget(child<QWidget>(window, QStringLiteral("TabSheet11")));
        QCOMPARE(menuDate->date(), QDate(2024, 5, 23));
        // Index 9 is day 10: 20 May plus nine days gives 29 May. Index 0 is day 1, which shows 20
        // May itself.
        days->setCurrentIndex(9);
        QCOMPARE(menuDate->date(), QDate(2024, 5, 29));
        days->setCurrentIndex(0);
        QCOMPARE(menuDate->date(), QDate(2024, 5, 20));

        // A date set by hand on days 2..10 stays when the page is shown again; day 1 goes
        // back to the start date.
        for (int day : {4, 1}) {
            // Day 4 first, then day 1. For each, a date is typed in, the page is left and then
            // shown again.
            days->setCurrentIndex(day - 1);
            menuDate->setDate(QDate(2024, 8, 15));
            pages->setCurrentIndex(0);
            pages->setCurrentWidget(child<QWidget>(window, QStringLiteral("TabSheet11")));
            QCOMPARE(menuDate->date(), day == 1 ? QDate(2024, 5, 20) : QDate(2024, 8, 15));
        }
    }

    // With "Posi1" triggered, clearing day 3's people field and filling day 5 with 12 leaves only
    // tab 3 disabled out of all ten day tabs.
    void dayPagesFollowThePeopleFields()
    {
        child<QAction>(mainWindow(), "Posi1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        QVERIFY(window);
        child<QLineEdit>(window, QStringLiteral("PeopleEdit3"))->clear();
        child<QLineEdit>(window, QStringLiteral("PeopleEdit5"))->setText(QStringLiteral("12"));
        showMenuPage(window, 1);
        auto *days = child<QTabWidget>(window, QStringLiteral("Jadl"));
        for (int day = 1; day <= 10; ++day)
            QCOMPARE(days->isTabEnabled(day - 1), day != 3);
    }

    // Rows go straight into JADL2, which the day 2 grid lists. One of them has meal -1.
    void drukujPrintsTheDayShownWithTheDateShown()
    {
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        // A position of an older program without a meal is neither listed nor printed.
        for (const char *values : {"(3, 'Budyń', '1 kubek')", "(2, 'Pierogi', '10 szt.')", "(-1, 'Sierota', '')",
                                   "(2, 'Kompot', '200 ml')"})
            t().exec(QStringLiteral("INSERT INTO JADL2 (POSILEK, POZYCJA, ILOSC) VALUES %1").arg(QString::fromUtf8(values)));
        QList<QDate> dates;
        QStringList printed;
        // Replaces the receivers of printDay with a recorder, so no printout is made and the test
        // sees the date and positions handed over.
        replaceConnections(window->menuPage(), &AnalysisMenuPage::printDay,
                           [&](const QDate &date, const QList<MenuWorkTables::MenuPosition> &positions) {
                               dates << date;
                               for (const MenuWorkTables::MenuPosition &position : positions)
                                   printed << QStringList{position.mealName, position.line.position, position.line.amount}
                                                  .join(QLatin1Char('|'));
                           });

        showMenuPage(window, 2);
        // The user may set the date by hand; the printout takes the date shown.
        child<QDateEdit>(window, QStringLiteral("DataJadl"))->setDate(QDate(2024, 7, 1));
        click(window, QStringLiteral("Druk2"));
        QCOMPARE(dates, QList<QDate>{QDate(2024, 7, 1)});
        // Ordered by meal, with positions of the same meal in the order they were inserted: both
        // meal 2 rows ("obiad") first, then meal 3 ("podwieczorek"). The -1 row is missing.
        QCOMPARE(printed, (QStringList{QStringLiteral("obiad|Pierogi|10 szt."), QStringLiteral("obiad|Kompot|200 ml"),
                                       QStringLiteral("podwieczorek|Budyń|1 kubek")}));
    }

    void menuSurvivesSaveAndReopenAndANewAnalysisStartsEmpty()
    {
        // Loads a stored analysis whose day 4 has one supper and whose day 1 has two positions, as
        // the checks below expect.
        storeSample(1, QStringLiteral("M/1"));
        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("M/1")));
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        showMenuPage(window, 4);
        QCOMPARE(rowsOf(dayGrid(window, 4)), QStringList{QStringLiteral("kolacja|Kanapka z serem|2 szt.")});
        // Opening shows day 1 with the start date.
        QCOMPARE(rowsOf(dayGrid(window, 1)),
                 (QStringList{QStringLiteral("I śniadanie|Kakao|200 ml"), QStringLiteral("obiad|Zupa pomidorowa|1 talerz")}));

        // Combo index 1 is listed as "II śniadanie", so after saving it comes before day 4's
        // stored supper.
        addPosition(window, 4, 1, QStringLiteral("Jogurt"), QStringLiteral("1 kubek"));
        messages().clear();
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        // The count of 4 includes the added "Jogurt", so "Zapisz1" wrote the edited menu under M/1
        // without any message.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM JADLOSPISY WHERE AN_NO = 'M/1'")).toInt(), 4);
        click(window, QStringLiteral("ZamknijBut"));
        // Closing through "ZamknijBut" leaves no open analysis window.
        QVERIFY(!mainWindow()->openAnalysisWindow());

        // A new analysis does not inherit the menu left in the work tables.
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        window = mainWindow()->openAnalysisWindow();
        // Days 1 and 4 both had rows in the loaded analysis, so empty grids show that a new
        // analysis starts from cleared menu tables.
        for (int day : {1, 4}) {
            showMenuPage(window, day);
            QCOMPARE(dayGrid(window, day)->rowCount(), 0);
        }
        click(window, QStringLiteral("ZamknijBut"));

        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("M/1")));
        window = mainWindow()->openAnalysisWindow();
        showMenuPage(window, 4);
        QCOMPARE(rowsOf(dayGrid(window, 4)), (QStringList{QStringLiteral("II śniadanie|Jogurt|1 kubek"),
                                                          QStringLiteral("kolacja|Kanapka z serem|2 szt.")}));
        // By the start-plus-days rule, day 4 showing 7 March means the reloaded analysis starts on
        // 4 March.
        QCOMPARE(child<QDateEdit>(window, QStringLiteral("DataJadl"))->date(), QDate(2024, 3, 7));
    }

    // Each row gives the analysis kind, the report (1 opens "Proste1", other values open
    // "Szczegowe1"), the chooser tab, the radio button and the exact code that rangeConfirmed must
    // carry. Kind 3 uses the prophylactic chooser, which has no tabs.
    void reportOpensTheRangeChooserAndHandsOnTheCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reportKind");
        QTest::addColumn<int>("tab");      // tab of the simple chooser; -1 for the prophylactic one
        QTest::addColumn<QString>("item"); // radio button clicked; empty: the chooser's own choice
        QTest::addColumn<int>("code");
        QTest::newRow("healthy, dinner of day 3") << 1 << 1 << 3 << "Radio3_3" << 33;
        QTest::newRow("healthy, shares, whole menu") << 1 << 3 << 0 << "RadioCale_0" << 110;
        QTest::newRow("sick, all suppers") << 2 << 1 << 0 << "RadioCale_5" << 115;
        QTest::newRow("sick, day 10") << 2 << 1 << 10 << "Radio10_0" << 100;
        QTest::newRow("prophylactic, opens on everything") << 3 << 1 << -1 << "" << 110;
        QTest::newRow("prophylactic, day 4") << 3 << 1 << -1 << "RadioCale_4" << 40;
        QTest::newRow("prophylactic, shares, day 4") << 3 << 3 << -1 << "RadioCale_4" << 40;
    }
    void reportOpensTheRangeChooserAndHandsOnTheCode()
    {
        QFETCH(int, kind);
        QFETCH(int, reportKind);
        QFETCH(int, tab);
        QFETCH(QString, item);
        QFETCH(int, code);

        storeSample(kind, QStringLiteral("R/1"));
        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("R/1")));
        // The prophylactic rows use the prophylactic chooser, and the other chooser is spied on to
        // show that it never confirms.
        QDialog *chooser = tab < 0 ? static_cast<QDialog *>(prophylacticRangeDialog) : static_cast<QDialog *>(mealRangeDialog);
        QDialog *other = tab < 0 ? static_cast<QDialog *>(mealRangeDialog) : static_cast<QDialog *>(prophylacticRangeDialog);
        QSignalSpy confirmed(chooser, SIGNAL(rangeConfirmed(int)));
        QSignalSpy otherConfirmed(other, SIGNAL(rangeConfirmed(int)));

        bool opened = false;
        bool resultShown = false;
        SimpleAnalysisRequest shownRequest;
        ProductShareRequest shownShares;
        // The results window opens on confirmation, so its handler is armed inside the chooser's
        // handler, before "ZatwierdzBut" is clicked.
        whenOpened(chooser, &opened, [&] {
            if (reportKind == 1)
                whenOpened(simpleAnalysisResultsWindow, &resultShown, [&] { shownRequest = simpleAnalysisResultsWindow->request(); });
            else
                whenOpened(analysisShareResultsWindow, &resultShown, [&] { shownShares = analysisShareResultsWindow->request(); });
            if (tab >= 0)
                child<QTabWidget>(chooser, QStringLiteral("PageControl1"))->setCurrentIndex(tab);
            if (!item.isEmpty()) {
                auto *radio = child<QRadioButton>(chooser, item);
                // A real mouse click, so the chooser reacts as it does to the user's click. An
                // empty item keeps the choice the chooser opens with, which is how the "opens on
                // everything" row gets its code.
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            }
            click(chooser, QStringLiteral("ZatwierdzBut"));
            // The chooser stays open after a confirmation; "Zamknij" ends it.
            if (chooser->isVisible())
                click(chooser, QStringLiteral("AnulujBut"));
        });
        messages().clear();
        // Read before the report starts, so the share report can be shown to leave the main
        // window's analysis kind unchanged.
        const int globalKind = mainWindow()->analysisKind();
        (reportKind == 1 ? child<QAction>(mainWindow(), "Proste1") : child<QAction>(mainWindow(), "Szczegowe1"))->trigger();
        QVERIFY(opened);
        QCOMPARE(mainWindow()->reportKind(), reportKind);
        // Exactly one confirmation, carrying the code from the data table.
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.first().first().toInt(), code);
        QCOMPARE(otherConfirmed.size(), 0);
        if (reportKind == 1) {
            // "Analiza prosta" computes the open analysis over the confirmed range.
            QVERIFY(resultShown);
            QCOMPARE(shownRequest.analysisNumber, QStringLiteral("R/1"));
            QCOMPARE(shownRequest.kind, kind);
            QCOMPARE(shownRequest.rangeCode, code);
        } else {
            // "Wg udziału %" takes the open window's own kind and the confirmed range.
            QVERIFY(resultShown);
            QCOMPARE(shownShares.analysisNumber, QStringLiteral("R/1"));
            QCOMPARE(shownShares.kind, kind);
            QCOMPARE(shownShares.rangeCode, code);
            QCOMPARE(mainWindow()->analysisKind(), globalKind);
            QVERIFY(!messages().contains(kResultPlaceholder));
        }
        // The chooser is closed at the end whichever way its handler finished.
        QVERIFY(!chooser->isVisible());
    }
};

QTEST_MAIN(TestMenuTab)
#include "tst_menutab.moc"
