// "Analiza prosta" as the user sees it: shown for an analysis and a range, its grid,
// its three messages, the layouts of the kinds and the key filter of its edits.

#include "GridTexts.h"
#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "results/AnalysisShareResultsWindow.h"
#include "results/SimpleAnalysisResultsWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Fixture;

namespace {

bool valuesEmpty(QTableWidget *grid)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 2; column < grid->columnCount(); ++column)
            if (grid->item(row, column) && !grid->item(row, column)->text().isEmpty())
                return false;
    return true;
}

// The caption panels stand over their grid columns, as wide as they are; each one's label fits it.
bool panelsOverColumns(SimpleAnalysisResultsWindow &form)
{
    auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
    const QStringList panels{QStringLiteral("Panel1"), QStringLiteral("Panel2"),  QStringLiteral("Panel3"),
                             QStringLiteral("Panel4"), QStringLiteral("Panel6"),  QStringLiteral("Panel5"),
                             QStringLiteral("Panel7"), QStringLiteral("Panel8"),  QStringLiteral("Panel9"),
                             QStringLiteral("Panel10"), QStringLiteral("Panel11"), QStringLiteral("Panel12"),
                             QStringLiteral("Panel13")};
    int right = 0;
    for (int column = 0; column < grid->columnCount(); ++column) {
        auto *panel = form.findChild<QWidget *>(panels[column]);
        const int columnLeft = grid->viewport()->mapTo(&form, QPoint(grid->columnViewportPosition(column), 0)).x();
        const QLabel *caption = panel->findChild<QLabel *>();
        if (!panel->isVisible() || panel->mapTo(&form, QPoint(0, 0)).x() != columnLeft ||
            panel->width() != grid->columnWidth(column) ||
            caption->heightForWidth(caption->width()) > caption->height()) {
            qWarning("%s is not over column %d", qPrintable(panels[column]), column);
            return false;
        }
        right = columnLeft + grid->columnWidth(column);
    }
    // The columns fill the grid: no sideways scrolling, no empty strip.
    return right == grid->viewport()->mapTo(&form, QPoint(grid->viewport()->width(), 0)).x();
}

// What each path of a range says: "Analiza prosta", its three menu printouts,
// "Zapotrzebowanie" for 10 people and "Wg udziału %", each its last message (empty where it
// said nothing); how many of those printouts were made, whether the shares refused, and the
// energy the grid shows.
struct EveryPath {
    QStringList messages;
    int printed = 0;
    bool sharesRefused = false;
    QString energy;
};

EveryPath everyPath(Database &db, const QString &number, int code)
{
    EveryPath path;
    MessageRecorder messages;
    SimpleAnalysisResultsWindow form(db);
    QObject::connect(&form, &SimpleAnalysisResultsWindow::printoutReady, &form, [&path] { ++path.printed; });
    form.setRequest({number, 1, code});
    form.show();
    path.messages << messages.lastText();
    if (form.result().rowOf(3) >= 0)
        path.energy = rowTexts(form.grid(), form.result().rowOf(3)).value(2);
    QTest::keyClicks(form.findChild<QLineEdit *>(QStringLiteral("EdLOs")), QStringLiteral("10"));
    for (const char *item : {"Jadospiswer11", "Jadospiswer21", "Jadospiswer31", "Zapotrzebowanie1"}) {
        messages.clear();
        form.findChild<QAction *>(QLatin1String(item))->trigger();
        path.messages << messages.lastText();
    }
    form.close();

    AnalysisShareResultsWindow shares(db);
    messages.clear();
    shares.setRequest({number, 1, code, true});
    shares.show();
    path.messages << messages.lastText();
    path.sharesRefused = shares.noData();
    return path;
}

} // namespace

class TestSimpleAnalysisResultsWindow : public QObject {
    Q_OBJECT
private slots:
    // An analysis whose connection is lost under it computes nothing: the loss is told in
    // Polish and the window does not open, so no empty grid offers "Wydruki". The next run,
    // on the connection made again, opens over its figures.
    void cutAnalysisOpensNoWindow()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        t.cutConnection();

        bool opened = false;
        whenOpened(&form, &opened, [] {});
        QCOMPARE(form.showFor({kFixtureNumber, 1, 13}), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych.")),
                 qPrintable(messages.lastText()));
        QVERIFY(!form.findChild<QToolButton *>(QStringLiteral("RaportBut"))->isEnabled());

        int rows = 0;
        bool printable = false;
        whenOpened(&form, &opened, [&] {
            rows = form.grid()->rowCount();
            printable = form.findChild<QToolButton *>(QStringLiteral("RaportBut"))->isEnabled();
        });
        form.showFor({kFixtureNumber, 1, 13});
        QVERIFY(opened);
        QCOMPARE(rows, kFixtureComponents.size());
        QVERIFY(printable);
        QCOMPARE(messages.messages().size(), 1);
    }

    void showsTheHandWorkedMenu()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 13});
        form.show();

        QCOMPARE(messages.messages().size(), 0);
        auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QCOMPARE(grid->rowCount(), kFixtureComponents.size());
        QCOMPARE(grid->columnCount(), 13);
        QCOMPARE(rowTexts(grid, 0),
                 (QStringList{QStringLiteral("Energia (EER)"), QStringLiteral("[kcal]"), QStringLiteral("195,75"),
                              QStringLiteral("600,00"), QStringLiteral("32,00"), QStringLiteral("540,00"),
                              QStringLiteral("36,00"), QString(), QString(), QString(), QString(), QString(),
                              QString()}));
        // However narrow the names' column, each row's whole name is its tooltip.
        for (int row = 0; row < grid->rowCount(); ++row)
            QCOMPARE(grid->item(row, 0)->toolTip(), grid->item(row, 0)->text());
        QCOMPARE(form.findChild<QPlainTextEdit *>(QStringLiteral("EdAlergeny"))->toPlainText(),
                 QStringLiteral("Masło, Mleko, "));
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("EdDzien"))->text(), QStringLiteral("1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Analiza prosta"));

        // Closing keeps the results for the printouts; showing again recomputes.
        QTest::mouseClick(form.findChild<QToolButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result().rows.size(), size_t(kFixtureComponents.size()));
        form.setRequest({kFixtureNumber, 1, 110});
        form.show();
        QCOMPARE(rowTexts(grid, 0).mid(2, 3),
                 (QStringList{QStringLiteral("179,55"), QStringLiteral("2000,00"), QStringLiteral("8,00")}));
        QCOMPARE(form.rangeDayText(), QStringLiteral("0"));
    }

    // Rows naming nothing in the catalogues are named, and count nowhere: the figures are
    // those of the hand-worked menu.
    void rowsNamingNothingAreNamed()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        insertRowsNamingNothing();
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 13});
        form.show();

        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(messages.lastText(), rowsNamingNothingMessage(QStringLiteral("analiza")));
        auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QCOMPARE(rowTexts(grid, 0).mid(2, 3),
                 (QStringList{QStringLiteral("195,75"), QStringLiteral("600,00"), QStringLiteral("32,00")}));
    }

    // Three dinners of 25 000 g of bread (250 kcal/100 g) for 100 people, the third day's
    // people taken away: the figures keep day 3's bread (3 * 62 500 kcal over the 200 people
    // of days 1 and 2: 937,50) and the window says so under the grid, naming the dinner.
    // Likewise a supper whose only group no norm table holds, named with its people, the
    // people of meals of share 0, whom a range of whole days weighs nothing, and the kitchen
    // staff beside counted children at supper (see the fixtures). A range whose every meal has
    // its people counted names nothing.
    void namesTheMealsNobodyEats_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("dayThreeEmpty");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("note"); // empty: no note shown
        const auto named = [](const QString &meals) {
            return QStringLiteral("Posiłki, których nikt liczony nie jadł: %1. Produkty tych posiłków są wliczone "
                                  "w wyniki i przypadają na osoby liczone w pozostałych posiłkach zakresu.")
                .arg(meals);
        };
        const QString dinner = named(QStringLiteral("Dzień 3 – Obiad"));
        QTest::newRow("whole menu") << kThreeDaysNumber << 110 << true << "937,50" << dinner;
        QTest::newRow("all dinners") << kThreeDaysNumber << 113 << true << "937,50" << dinner;
        // 62 500 kcal over day 1's 100.
        QTest::newRow("day 1") << kThreeDaysNumber << 10 << true << "625,00" << "";
        // 187 500 kcal over the 300 of the three days.
        QTest::newRow("every day counted") << kThreeDaysNumber << 110 << false << "625,00" << "";
        const auto missing = [](const QString &people) {
            return QStringLiteral("Nie są liczone osoby z grup norm, których nie ma w tabelach norm (np. po imporcie "
                                  "norm): %1. Ich produkty przypadają na osoby liczone.")
                .arg(people);
        };
        const QString supper = missing(QStringLiteral("Dzień 2 – Kolacja: „grupa nr 9, baza I”, osób: 5")) + u' '
                               + named(QStringLiteral("Dzień 2 – Kolacja"));
        QTest::newRow("all suppers, a group no norm table holds")
            << kUncountedSupperNumber << 115 << false << "275,00" << supper;
        QTest::newRow("whole menu, a group no norm table holds")
            << kUncountedSupperNumber << 110 << false << "157,14" << supper;
        const auto zeroShare = [](const QString &meals) {
            return QStringLiteral("Posiłki o udziale 0% w dniu (w zakresie całych dni ich osoby, choć liczone, nie "
                                  "ważą nic): %1. Produkty tych posiłków są wliczone w wyniki i przypadają na osoby "
                                  "liczone w pozostałych posiłkach zakresu.")
                .arg(meals);
        };
        QTest::newRow("whole menu, people only at a meal of share 0")
            << kShareZeroNumber << 110 << false << "465,00"
            << zeroShare(QStringLiteral("Dzień 1 – II śniadanie (osób: 10), Dzień 2 – II śniadanie (osób: 4)"));
        QTest::newRow("whole menu, a breakfast club at a meal of share 0")
            << kBreakfastClubNumber << 110 << false << "250,00"
            << zeroShare(QStringLiteral("Dzień 1 – I śniadanie (osób: 20)"));
        QTest::newRow("the breakfast club's breakfasts") << kBreakfastClubNumber << 111 << false << "250,00" << "";
        QTest::newRow("whole menu, kitchen staff beside counted children")
            << kStaffSupperNumber << 110 << false << "487,50"
            << missing(QStringLiteral("Dzień 1 – Kolacja: „Pracownicy kuchni, wiek 19-59 lat”, osób: 3"));
    }
    void namesTheMealsNobodyEats()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(bool, dayThreeEmpty);
        QFETCH(QString, energy);
        QFETCH(QString, note);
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
        SimpleAnalysisResultsWindow form(t.db());
        form.setRequest({number, 1, code});
        form.show();
        QCOMPARE(messages.messages().size(), 0);
        auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QCOMPARE(rowTexts(grid, 0).value(2), energy);
        auto *label = form.findChild<QLabel *>(QStringLiteral("NobodyCountedLabel"));
        QVERIFY(label);
        QCOMPARE(label->isVisible(), !note.isEmpty());
        QCOMPARE(label->text(), note);
    }

    void messages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("withoutPeople");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("componentRows");
        QTest::newRow("day without norm groups") << 30 << false << "Brak danych w tym zakresie do analizy, zmień zakres."
                                                 << false;
        QTest::newRow("meal with people but no products")
            << 25 << false << "Brak danych w tym zakresie do analizy, zmień zakres." << true;
        QTest::newRow("no people") << 110 << true << "Brak danych dot. ilości osób \n w poszczególnych dniach" << true;
    }
    void messages()
    {
        QFETCH(int, code);
        QFETCH(bool, withoutPeople);
        QFETCH(QString, message);
        QFETCH(bool, componentRows);
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        if (withoutPeople) {
            // Slots whose people add up to nothing: the range divides by their people.
            t.exec(QStringLiteral("UPDATE ANNORM SET PEOPLECOUNT = 0"));
        }
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, code});
        form.show();

        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.lastText(), message);
        auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        QVERIFY(valuesEmpty(grid));
        QCOMPARE(grid->item(0, 0) != nullptr, componentRows);
        QVERIFY(form.allergenText().isEmpty());
    }

    // Shares 25/0/35/0/40: day 1's 10 people eat every meal, day 2's only people are 4 at the
    // second breakfast (share 0), with 600 g of milk. "Dzień 2" has nobody its figures can be
    // divided by: "Analiza prosta", its three menu printouts, "Zapotrzebowanie" for a number of
    // people and "Wg udziału %" all refuse it, naming that cause. Its second breakfast alone
    // divides by its own 4 people: every path computes it.
    void aDayOfPeopleOnlyAtAMealOfShareZeroIsRefusedAlike_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Dzień 2") << 20 << true;
        QTest::newRow("Dzień 2, II śniadanie") << 22 << false;
    }
    void aDayOfPeopleOnlyAtAMealOfShareZeroIsRefusedAlike()
    {
        QFETCH(int, code);
        QFETCH(bool, refused);
        TestDatabase t;
        insertHandWorkedCatalogues();
        const QString number = QStringLiteral("UZ/1");
        insertAnalysis(number, {0.25, 0, 0.35, 0, 0.40}, 1.0);
        insertPeople(number, 1, 10);
        insertSlotsAllMeals(number, {1}, 7, QStringLiteral("I"), 10);
        insertSlot(number, 2, 2, 0, 7, QStringLiteral("I"), 4);
        insertMenuRow(number, QStringLiteral("Mleko"), 2000, 1, QStringLiteral("I"), QStringLiteral("S1"));
        insertMenuRow(number, QStringLiteral("Mleko"), 600, 2, QStringLiteral("I"), QStringLiteral("S2"));
        const QString refusal = QStringLiteral(
            "W tym zakresie osoby jedzą tylko posiłki o udziale 0% w dniu, więc nie ma przez kogo podzielić "
            "produktów.\nNadaj tym posiłkom udział w zakładce „Osoby/normy” albo wybierz zakres jednego posiłku.");

        const EveryPath said = everyPath(t.db(), number, code);
        QCOMPARE(said.messages, QStringList(6, refused ? refusal : QString()));
        QCOMPARE(said.printed, refused ? 0 : 4);
        QCOMPARE(said.sharesRefused, refused);
        if (!refused) // 600 g for the 4 of that breakfast
            QCOMPARE(said.energy, QStringLiteral("81,00"));
    }

    // Shares 25/0/35/0/40: day 1's 10 adults eat every meal; day 2 has 4 counted adults at the
    // second breakfast (share 0) and 10 kitchen staff at dinner, whose group the norm tables
    // lack, with soup. Every path refuses "Dzień 2" naming both causes, and its dinner, whose
    // only people are the staff, naming their group, as it does a supper eaten only by a
    // group no norm table describes. The second breakfast alone has its 4 to divide by.
    void aRangeOfPeopleTheNormTablesLackIsRefusedForThem_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("refusal"); // empty: computed
        const auto missing = [](const QString &group) {
            return QStringLiteral("Grup norm tej analizy nie ma w tabelach norm (np. po imporcie norm): „%1”.\n"
                                  "Wybierz tym osobom normy na nowo w zakładce „Osoby/normy”.")
                .arg(group);
        };
        QTest::newRow("Dzień 2") << "MG/1" << 20
                                 << missing(kKitchenStaff)
                                        + QStringLiteral("\nOsoby liczone w tym zakresie jedzą tylko posiłki o udziale "
                                                         "0% w dniu, więc nie ma przez kogo podzielić produktów.\n"
                                                         "Nadaj tym posiłkom udział w zakładce „Osoby/normy” albo "
                                                         "wybierz zakres jednego z tych posiłków.");
        const QString nobody = QStringLiteral("W tym zakresie nikt nie jest liczony.\n");
        QTest::newRow("Dzień 2, Obiad") << "MG/1" << 23 << nobody + missing(kKitchenStaff);
        QTest::newRow("Dzień 2, II śniadanie") << "MG/1" << 22 << "";
        QTest::newRow("a supper of a group no norm table describes")
            << kUncountedSupperNumber << 25 << nobody + missing(QStringLiteral("grupa nr 9, baza I"));
    }
    void aRangeOfPeopleTheNormTablesLackIsRefusedForThem()
    {
        QFETCH(QString, number);
        QFETCH(int, code);
        QFETCH(QString, refusal);
        TestDatabase t;
        insertPerPersonCatalogues();
        insertKitchenStaffNorm();
        insertUncountedSupper();
        insertAnalysis(QStringLiteral("MG/1"), {0.25, 0, 0.35, 0, 0.40}, 1.0);
        insertPeople(QStringLiteral("MG/1"), 1, 10);
        insertSlotsAllMeals(QStringLiteral("MG/1"), {1}, 7, QStringLiteral("I"), 10);
        insertSlot(QStringLiteral("MG/1"), 2, 2, 0, 7, QStringLiteral("I"), 4);
        insertSlot(QStringLiteral("MG/1"), 2, 3, 0, 8, QStringLiteral("I"), 10);
        insertMenuRow(QStringLiteral("MG/1"), QStringLiteral("Zupa"), 10000, 1, QStringLiteral("I"), QStringLiteral("O"));
        insertMenuRow(QStringLiteral("MG/1"), QStringLiteral("Deser"), 600, 2, QStringLiteral("I"), QStringLiteral("S2"));
        insertMenuRow(QStringLiteral("MG/1"), QStringLiteral("Zupa"), 5000, 2, QStringLiteral("I"), QStringLiteral("O"));

        const EveryPath said = everyPath(t.db(), number, code);
        QCOMPARE(said.messages, QStringList(6, refusal));
        QCOMPARE(said.printed, refusal.isEmpty() ? 4 : 0);
        QCOMPARE(said.sharesRefused, !refusal.isEmpty());
        if (refusal.isEmpty()) // 600 g of dessert for the 4 of that breakfast
            QCOMPARE(said.energy, QStringLiteral("150,00"));
    }

    void normTextNotANumberIsReportedOnce()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        t.exec(QStringLiteral("UPDATE NORMSZZ SET SK8 = '7O' WHERE IDENT = 7"));
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        form.setRequest({kFixtureNumber, 1, 110});
        form.show();

        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        for (const QString &part : {QStringLiteral("„7O”"), QStringLiteral("RDA"), QStringLiteral("19-30 lat"),
                                    QStringLiteral("Tłuszcz")})
            QVERIFY2(messages.lastText().contains(part), qPrintable(messages.lastText()));
        auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        // RDA empty in every row, EAR shown.
        QCOMPARE(rowTexts(grid, 0).mid(2, 5),
                 (QStringList{QStringLiteral("179,55"), QString(), QString(), QStringLiteral("1800,00"),
                              QStringLiteral("9,00")}));
    }

    void prophylacticLayoutAndBack()
    {
        TestDatabase t;
        insertHandWorkedCatalogues();
        insertHandWorkedMenu();
        setProphylacticNorm(QStringLiteral("800"), QStringLiteral("100"), QStringLiteral("30"), QStringLiteral("25"),
                            QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("55"));
        insertAnalysis(QStringLiteral("PR"), {1, 0, 0, 0, 0}, 1.0, QStringLiteral("Posiłek profilaktyczny"));
        insertPeople(QStringLiteral("PR"), 1, 2);
        insertSlot(QStringLiteral("PR"), 1, 1, 0, 0, QStringLiteral("I"), 2);
        insertMenuRow(QStringLiteral("PR"), QStringLiteral("Mleko"), 500, 1, QStringLiteral("I"), QStringLiteral("S1"));
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        auto *grid = form.findChild<QTableWidget *>(QStringLiteral("SimpAnGrid"));
        auto *label2 = form.findChild<QLabel *>(QStringLiteral("Label2"));
        auto *label4 = form.findChild<QLabel *>(QStringLiteral("Label4"));

        form.setRequest({QStringLiteral("PR"), 3, 10});
        form.show();
        QCOMPARE(messages.messages().size(), 0);
        QCOMPARE(form.width(), SimpleAnalysisResultsWindow::kProphylacticWidth);
        QCOMPARE(grid->columnCount(), 5);
        QVERIFY(panelsOverColumns(form));
        QCOMPARE(grid->rowCount(), 7);
        QCOMPARE(label2->text(), QStringLiteral("Zawartość w normie"));
        QCOMPARE(label4->text(), QStringLiteral("Realizacja normy w %"));
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("Panel5"))->isVisible());
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("Panel7"))->isVisible());
        // 500 g milk for 2 people: 150 kcal against 800 kcal.
        QCOMPARE(rowTexts(grid, 0), (QStringList{QStringLiteral("Energia"), QStringLiteral("[kcal]"),
                                                 QStringLiteral("150,00"), QStringLiteral("800,00"),
                                                 QStringLiteral("18,00")}));
        QCOMPARE(rowTexts(grid, 6).first(), QStringLiteral("% energii z węglowodanów"));
        QCOMPARE(form.rangeDayText(), QStringLiteral("1"));
        form.close();

        form.setRequest({kFixtureNumber, 1, 110});
        form.show();
        QVERIFY(form.width() > SimpleAnalysisResultsWindow::kProphylacticWidth);
        QCOMPARE(grid->columnCount(), 13);
        QVERIFY(panelsOverColumns(form));
        // A window made wider or narrower by the user keeps the captions over their columns.
        for (const int width : {form.width() + 200, form.minimumWidth()}) {
            form.resize(width, form.height());
            QCOMPARE(form.width(), width);
            QVERIFY(panelsOverColumns(form));
        }
        QCOMPARE(grid->rowCount(), kFixtureComponents.size());
        QCOMPARE(label2->text(), QStringLiteral("Zalecane spożycie (RDA)"));
        QCOMPARE(label4->text(), QStringLiteral("Realizacja normy\n      RDA w %"));
        for (int panel = 1; panel <= 13; ++panel)
            QVERIFY(form.findChild<QWidget *>(QStringLiteral("Panel%1").arg(panel))->isVisible());
        QCOMPARE(rowTexts(grid, 0).first(), QStringLiteral("Energia (EER)"));
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits and full stop") << "EdLOs" << "12.5" << "12.5";
        QTest::newRow("letter") << "EdLOs" << "a" << "";
        QTest::newRow("comma") << "EdLOs" << "1,5" << "15";
        QTest::newRow("hyphen") << "EdLOs" << "-3" << "3";
        QTest::newRow("Polish letter") << "EdLOs" << "ą" << "";
        QTest::newRow("day edit too") << "EdDzien" << "x7" << "07";
    }
    void keyFilter()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Database unconnected; // typing needs no database
        SimpleAnalysisResultsWindow form(unconnected);
        auto *field = form.findChild<QLineEdit *>(edit);
        field->setVisible(true);
        field->setText(edit == QLatin1String("EdDzien") ? QStringLiteral("0") : QString());
        field->setCursorPosition(field->text().size());
        for (const QChar c : typed) {
            if (c.unicode() < 128) {
                QTest::keyClick(field, char(c.unicode()));
            } else {
                // A letter outside ASCII, as a keyboard layout delivers it.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(field, &press);
            }
        }
        QCOMPARE(field->text(), expected);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), expected.left(expected.size() - 1));
    }

    void printoutMenu()
    {
        TestDatabase t;
        MessageRecorder messages;
        SimpleAnalysisResultsWindow form(t.db());
        QStringList captions;
        for (QAction *action : form.printoutMenu()->actions())
            captions << action->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Raport pełny"), QStringLiteral("Raport skrócony"),
                                        QStringLiteral("Zapotrzebowanie"), QStringLiteral("Jadłospis wer. 1"),
                                        QStringLiteral("Jadłospis wer. 2"), QStringLiteral("Jadłospis wer. 3")}));
        auto *button = form.findChild<QToolButton *>(QStringLiteral("RaportBut"));
        QCOMPARE(button->text(), QStringLiteral("Wydruki"));
        form.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(form.printoutMenu()->isVisible());
        form.printoutMenu()->hide();
    }
};

QTEST_MAIN(TestSimpleAnalysisResultsWindow)
#include "tst_simpleanalysisresultswindow.moc"
