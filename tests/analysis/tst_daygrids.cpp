/*
 * Drives the analysis window's ten day grids and the product picker through their widgets, on a
 * fresh TestDatabase per slot. The slots check which rows land in each grid, that the trailing
 * empty row always stays, which cells accept typing, and how "na osobę" quantities are multiplied
 * by the people counted for a day or a meal. Slots that use the picker first create the shared
 * productPickerDialog and hand it to the window's products page; cleanup deletes it after each
 * slot. Several slots save through AnalysisDocuments, then read ANPROD or the menu printout
 * entries, or reopen the analysis and compare its rows.
 */
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/DayGrids.h"
#include "analysis/DayProductsPage.h"
#include "catalogues/ProductPickerDialog.h"
#include "analysis/AnalysisWindow.h"
#include "app/AnalysisDocuments.h"
#include "app/StartupWindows.h"
#include "db/Numbers.h"
#include "engine/PeoplePerNormGroup.h"
#include "engine/SimpleAnalysisPrintoutRows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Gives each picker base something to list: three rows for CheckIZZ, one for CheckWlasna and one
// dish for CheckPotrawy, as the expected bases "I", "W" and "P" show. Searches match by the start
// of the name, so "masło" finds only the second WOPRYN01 row and "mleko" only the first.
void fillCatalogues(TestDatabase &t)
{
    t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (1, '10001', 'Mleko 2% tłuszczu')"));
    t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (2, '10002', 'Masło')"));
    t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (3, '20001', 'Chleb żytni')"));
    t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, 'W01', 'Kisiel domowy')"));
    t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P01', 'Zupa pomidorowa', 250)"));
    // The norm of AnalysisFixtures::countedGroup, so its people count.
    AnalysisFixtures::insertNorms(t.db());
}

QPushButton *chooseButton(QWidget *window, int day)
{
    // One button per day, named by its number, e.g. day 2 is "WybProd2"; the tests expect days 1
    // to 10.
    return child<QPushButton>(window, QStringLiteral("WybProd%1").arg(day));
}

void showPage(AnalysisWindow &window, const QString &name)
{
    auto *pages = child<QTabWidget>(&window, QStringLiteral("PageControl1"));
    // Going to the first tab first makes the next call a real change of page, unless the named
    // page is itself the first tab, so the window reacts to the switch even when the page was
    // already showing. The slots rely on that switch to re-check shares and people.
    pages->setCurrentIndex(0);
    pages->setCurrentWidget(child<QWidget>(&window, name));
}

// One approval in the open picker: the base, the products found by the start of their
// name, the meal (-1 whole day), the grams.
void approve(const QString &base, const QString &search, int meal, const QString &grams, bool perPerson = false)
{
    ProductPickerDialog &picker = *productPickerDialog;
    QVERIFY(picker.isVisible());
    // Picks the base whose products are listed; the picker stays open between approvals, so one
    // ZapiszBut can store approvals from several bases.
    child<QCheckBox>(&picker, base)->click();
    // Typed and, for an empty search, rubbed out again: an emptied search lists the whole base.
    child<QLineEdit>(&picker, "EdSzukaj")->setText(search + QStringLiteral("x"));
    // The first setText ensures this one is a change of text, so the list is refreshed even when
    // the search equals the previous one.
    child<QLineEdit>(&picker, "EdSzukaj")->setText(search);
    // Every listed product is approved at once, e.g. an empty search on CheckIZZ approves all
    // three WOPRYN01 rows.
    child<QTableWidget>(&picker, "ProdGrid")->selectAll();
    if (meal < 0)
        child<QGroupBox>(&picker, "RadioCal")->findChild<QRadioButton *>()->click();
    else
        child<QRadioButton>(&picker, QStringLiteral("RadioPos%1").arg(meal))->click();
    // CheckBox1 is the switch driven by perPerson; it is clicked only when its state differs, so a
    // click never flips it the wrong way.
    if (child<QCheckBox>(&picker, "CheckBox1")->isChecked() != perPerson)
        child<QCheckBox>(&picker, "CheckBox1")->click();
    child<QLineEdit>(&picker, "Ilosc")->setText(grams);
    // Approves into the picker only; the day grid changes when the caller clicks ZapiszBut, and
    // nothing is stored after AnulujBut.
    child<QPushButton>(&picker, "ZatwierdzBut")->click();
}

// A right click on a row: it becomes current unless rows are already selected.
void openPopup(QTableWidget *grid, int row, bool keepSelection = false)
{
    // With keepSelection the selection made by the caller is left as it is, so the menu acts on
    // the rows already selected.
    if (!keepSelection)
        grid->setCurrentCell(row, 0);
    // Emits the view's signal at the centre of the row's first cell, the point a right click there
    // would report, without opening the menu by mouse.
    emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(row, 0)).center());
}

// Typing into a cell: the first key starts the editor, Enter ends it.
void typeIntoCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setCurrentCell(row, column);
    // Only the first character goes through a key click, converted to Latin-1; every text typed in
    // these slots starts with a digit, a letter or a dot.
    QTest::keyClick(grid, text.at(0).toLatin1());
    // A locked cell opens no editor, so the rest of the text is skipped and the row keeps its
    // values.
    if (auto *editor = grid->viewport()->findChild<QLineEdit *>()) {
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the editor's text in a queued call, and drops the editor later.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

DayProductRow product(const QString &name)
{
    // A row of 100 at meal "O" from base "I", used where only the name matters.
    return DayProductRow{name, QStringLiteral("100"), QStringLiteral("O"), QStringLiteral("I")};
}

} // namespace

class TestDayGrids : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Runs after each slot, so the picker a slot built is gone before the next slot builds its
        // own.
        delete productPickerDialog;
    }

    void pickedProductsGoBeforeTheClosingRow()
    {
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        productPickerDialog = new ProductPickerDialog(t.db(), ProductPickerDialog::Use::DayProducts);
        AnalysisWindow window(t.db(), 1);
        window.dayProducts()->setProductPicker(productPickerDialog);
        window.show();
        QTableWidget *grid = window.dayGrid(2);

        // Day 2's button opens the picker for that day; its approvals go to dayGrid(2).
        QTest::mouseClick(chooseButton(&window, 2), Qt::LeftButton);
        approve(QStringLiteral("CheckIZZ"), QString(), 2, QStringLiteral("100"));
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        // One approval lists its three products in name order, not in the LP order they were
        // inserted in, and the empty closing row stays last.
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Chleb żytni", "Masło", "Mleko 2% tłuszczu", ""}));
        QCOMPARE(DayGrids::rows(grid).first(),
                 (DayProductRow{"Chleb żytni", "100", "O", "I"}));

        // Further products follow the ones already there; "Anuluj" adds nothing.
        QTest::mouseClick(chooseButton(&window, 2), Qt::LeftButton);
        approve(QStringLiteral("CheckWlasna"), QString(), 2, QStringLiteral("20"));
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        QTest::mouseClick(chooseButton(&window, 2), Qt::LeftButton);
        approve(QStringLiteral("CheckIZZ"), QString(), 2, QStringLiteral("20"));
        child<QPushButton>(productPickerDialog, "AnulujBut")->click();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Chleb żytni", "Masło", "Mleko 2% tłuszczu", "Kisiel domowy", ""}));
        // Day 1 was never touched, so it holds only its closing row.
        QCOMPARE(window.dayGrid(1)->rowCount(), 1);
        // Neither approving, saving nor cancelling raised a message.
        QVERIFY(messages.messages().isEmpty());
    }

    void removeNeverTakesTheClosingRow()
    {
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        window.show();
        QTableWidget *grid = window.dayGrid(5);
        auto *remove = child<QMenu>(&window, QStringLiteral("PopupMenu1"))->findChild<QAction *>(QStringLiteral("Usu1"));
        QVERIFY(remove);

        // On an empty grid the only row is the closing one, and removing it leaves the single row
        // in place.
        openPopup(grid, 0);
        remove->trigger();
        QCOMPARE(grid->rowCount(), 1);

        // append puts each product before the closing row, giving A, B, C, D and then the empty
        // row.
        for (const char *name : {"A", "B", "C", "D"})
            DayGrids::append(grid, product(QLatin1String(name)));
        openPopup(grid, 0);
        remove->trigger();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"B", "C", "D", ""}));

        // The closing row stays, so the next product cannot overwrite "D".
        openPopup(grid, 3);
        remove->trigger();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"B", "C", "D", ""}));
        DayGrids::append(grid, product(QStringLiteral("E")));
        QCOMPARE(columnTexts(grid, 0), (QStringList{"B", "C", "D", "E", ""}));

        // With several rows selected only the top one goes.
        grid->clearSelection();
        grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 3), true);
        openPopup(grid, 3, true);
        remove->trigger();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"B", "D", "E", ""}));
        // The products page remembers which grid the popup was opened on; Usu1 acted on that grid.
        QCOMPARE(window.dayProducts()->popupGrid(), grid);
    }

    void onlyGramsCanBeTyped()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        window.show();
        QTableWidget *grid = window.dayGrid(1);
        DayGrids::append(grid, product(QStringLiteral("Masło")));
        // The name, meal and base columns of the product row, and the name and grams columns of
        // the closing row; only the grams of a product row take typing.
        const std::pair<int, int> lockedCells[] = {{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 1}};
        for (const auto &[row, column] : lockedCells)
            typeIntoCell(grid, row, column, QStringLiteral("7"));
        QCOMPARE(DayGrids::rows(grid), QList<DayProductRow>{product(QStringLiteral("Masło"))});
        // Typing into the closing row did not turn it into a product row.
        QCOMPARE(grid->rowCount(), 2);

        // A refused text leaves the grams as they were, never without a word.
        struct Typing {
            QString typed;
            QString shown;
            QString message;
        };
        const Typing typings[] = {
            {QStringLiteral("12,5"), QStringLiteral("12,5"), QString()}, // a number replaces the grams
            {QStringLiteral("abc"), QStringLiteral("12,5"), QString()},  // letters never reach the cell
            {QStringLiteral("."), QStringLiteral("12,5"), QStringLiteral("„.” nie jest poprawną liczbą.")},
            {QStringLiteral("3,5,1"), QStringLiteral("3,51"), QString()}, // a second comma is dropped
            // 1 001 people at 1 000 g; the limit itself; one gram beyond it.
            {QStringLiteral("1001000"), QStringLiteral("1001000"), QString()},
            {QStringLiteral("10000000"), QStringLiteral("10000000"), QString()},
            {QStringLiteral("10000001"), QStringLiteral("10000000"),
             QStringLiteral("„10000001” jest poza zakresem: wpisz liczbę od 0 do 10 000 000.")},
        };
        // Each typing starts from the text the previous one left, so "abc" and "." are measured
        // against "12,5", and the last refusal leaves the "10000000" before it.
        for (const Typing &typing : typings) {
            messages.clear();
            typeIntoCell(grid, 0, 1, typing.typed);
            QCOMPARE(grid->item(0, 1)->text(), typing.shown);
            // An empty expected message asserts that no message came at all.
            QCOMPARE(messages.lastText(), typing.message);
            if (!typing.message.isEmpty())
                QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        }
    }

    void buttonsFollowThePeopleOfEachDay()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisFixtures::insertNorms(t.db());
        AnalysisWindow healthy(t.db(), 1);
        healthy.show();
        // The indices are day from 0, meal, group, so this puts 40 people at meal 2 of day 2 only,
        // and only WybProd2 becomes enabled.
        healthy.normGroups()[1][2][0] = AnalysisFixtures::countedGroup(40);
        healthy.updateDayAverages();
        showPage(healthy, QStringLiteral("Produkty"));
        for (int day = 1; day <= 10; ++day)
            QCOMPARE(chooseButton(&healthy, day)->isEnabled(), day == 2);

        // Shares that do not add up to 100: the message, and the buttons stay as they were.
        healthy.normGroups()[0][0][0] = AnalysisFixtures::countedGroup(5);
        healthy.updateDayAverages();
        // ME1SProc is set to 20, which the message below shows leaves the five shares not summing
        // to 100.
        child<QLineEdit>(&healthy, QStringLiteral("ME1SProc"))->setText(QStringLiteral("20"));
        showPage(healthy, QStringLiteral("Produkty"));
        QCOMPARE(messages.lastText(),
                 QStringLiteral("Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100."));
        // Day 1 gained people at the line above, yet its button stays disabled because the failed
        // check kept the old states.
        QVERIFY(!chooseButton(&healthy, 1)->isEnabled());
        QVERIFY(chooseButton(&healthy, 2)->isEnabled());
        // Shares that add up to 100 in hundredths although their binary sum does not are
        // accepted here as on "Osoby".
        const char *shareNames[] = {"ME1SProc", "ME2SProc", "MEOProc", "MEPProc", "MEKProc"};
        // 54,01 + 10 + 25,99 + 10 + 0 is exactly 100,00; the page accepts it although adding the
        // binary values of 54,01 and 25,99 need not give exactly 80.
        const char *shares[] = {"54,01", "10", "25,99", "10", "0"};
        for (int meal = 0; meal < 5; ++meal)
            child<QLineEdit>(&healthy, QString::fromLatin1(shareNames[meal]))->setText(QString::fromLatin1(shares[meal]));
        showPage(healthy, QStringLiteral("Produkty"));
        // Still only the message from the failed check: the good shares raise none.
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY(chooseButton(&healthy, 1)->isEnabled());

        // Kind 3 takes its people from a PeopleEdit per day on the OsobyProf page rather than from
        // norm groups.
        AnalysisWindow prophylactic(t.db(), 3);
        prophylactic.show();
        showPage(prophylactic, QStringLiteral("OsobyProf"));
        // Typing "2" for day 4 enables WybProd4 alone.
        QTest::keyClicks(child<QLineEdit>(&prophylactic, QStringLiteral("PeopleEdit4")), QStringLiteral("2"));
        showPage(prophylactic, QStringLiteral("Produkty"));
        for (int day = 1; day <= 10; ++day)
            QCOMPARE(chooseButton(&prophylactic, day)->isEnabled(), day == 4);
        QCOMPARE(messages.messages().size(), 1);
    }

    // "na osobę" multiplies by the people of the day whose button was pressed, whatever the kind.
    void perPersonUsesThePeopleOfTheDay_data()
    {
        QTest::addColumn<int>("kind");
        // Kind 1 counts people through norm groups, kind 3 through the people typed for the day.
        QTest::newRow("healthy people") << 1;
        QTest::newRow("prophylactic meal") << 3;
    }
    void perPersonUsesThePeopleOfTheDay()
    {
        QFETCH(int, kind);
        TestDatabase t;
        fillCatalogues(t);
        productPickerDialog = new ProductPickerDialog(t.db(), ProductPickerDialog::Use::DayProducts);
        AnalysisWindow window(t.db(), kind);
        window.dayProducts()->setProductPicker(productPickerDialog);
        window.show();
        if (kind == 3) {
            showPage(window, QStringLiteral("OsobyProf"));
            // Cleared first so the typed 25 is the whole value of the field.
            child<QLineEdit>(&window, QStringLiteral("PeopleEdit3"))->clear();
            QTest::keyClicks(child<QLineEdit>(&window, QStringLiteral("PeopleEdit3")), QStringLiteral("25"));
        } else {
            for (int meal = 0; meal < kAnalysisMeals; ++meal)
                window.normGroups()[2][meal][0] = AnalysisFixtures::countedGroup(25);
            window.updateDayAverages();
            QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob3"))->text(), QStringLiteral("25,00"));
        }
        showPage(window, QStringLiteral("Produkty"));
        QVERIFY(chooseButton(&window, 3)->isEnabled());
        QTest::mouseClick(chooseButton(&window, 3), Qt::LeftButton);
        // The picker receives the day's 25 people as its multiplier when the day's button is
        // pressed.
        QCOMPARE(productPickerDialog->personsFactor().value_or(-1.0), 25.0);
        // 12 g per person at meal 4: 12 × 25 = 300, stored as "300,000" at "K".
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("masło"), 4, QStringLiteral("12"), true);
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        QCOMPARE(DayGrids::rows(window.dayGrid(3)),
                 QList<DayProductRow>{(DayProductRow{"Masło", "300,000", "K", "I"})});
    }

    // "na osobę" multiplies by the people of the meal chosen on that day, by whom the
    // printouts divide the row: 20 people at every meal and 25 at "Obiad", shares
    // 25/10/30/10/25 (the day: 5 + 2 + 7,5 + 2 + 5 = 21,50).
    void perPersonUsesThePeopleOfTheMeal_data()
    {
        QTest::addColumn<int>("meal");          // -1 "Całodzienny"
        QTest::addColumn<int>("snackPeople");   // people at "Podwieczorek"
        QTest::addColumn<QString>("perPerson");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");   // the day's people as the window shows them
        QTest::addColumn<QString>("refusal");   // the picker's; empty: none
        // Dinner has 25 people, so 10 × 25 = 250; supper has 20, so 100 × 20 = 2000; the whole day
        // uses the day's 21,50, so 10 × 21,50 = 215.
        QTest::newRow("sugar at dinner: 10 x 25") << 2 << 20 << "10" << "250,000" << "21,50" << "";
        QTest::newRow("tea at supper: 100 x 20") << 4 << 20 << "100" << "2000,000" << "21,50" << "";
        QTest::newRow("whole day: 10 x 21,50") << -1 << 20 << "10" << "215,000" << "21,50" << "";
        // Nobody at "Podwieczorek": the printouts divide its row by nobody, not by the day's
        // 19,50 who did not eat it, so there is nobody to multiply by.
        QTest::newRow("snack of nobody") << 3 << 0 << "10" << "" << "19,50"
                                         << "Nikt nie jest liczony w tym posiłku: ilości „na osobę” nie ma przez "
                                            "kogo pomnożyć.";
    }
    void perPersonUsesThePeopleOfTheMeal()
    {
        QFETCH(int, meal);
        QFETCH(int, snackPeople);
        QFETCH(QString, perPerson);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        productPickerDialog = new ProductPickerDialog(t.db(), ProductPickerDialog::Use::DayProducts);
        AnalysisWindow window(t.db(), 1);
        window.dayProducts()->setProductPicker(productPickerDialog);
        window.show();
        for (int m = 0; m < kAnalysisMeals; ++m)
            window.normGroups()[0][m][0] = AnalysisFixtures::countedGroup(m == 2 ? 25 : m == 3 ? snackPeople : 20);
        window.updateDayAverages();
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob1"))->text(), caption);
        showPage(window, QStringLiteral("Produkty"));
        QTest::mouseClick(chooseButton(&window, 1), Qt::LeftButton);
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("masło"), meal, perPerson, true);
        // The refusal comes at approval, before ZapiszBut, so a refused row never reaches the
        // grid.
        QCOMPARE(messages.lastText(), refusal);
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        // A meal index picks its code from MealCodes::kMeals; -1 takes the whole-day code.
        const QString code = meal < 0 ? MealCodes::kWholeDay : MealCodes::kMeals[size_t(meal)];
        QCOMPARE(DayGrids::rows(window.dayGrid(1)),
                 stored.isEmpty() ? QList<DayProductRow>()
                                  : QList<DayProductRow>{(DayProductRow{"Masło", stored, code, "I"})});
    }

    // The window, the picker, the stored row and the menu printout count the people the
    // analysis counts. A day of 12 people of a counted norm at every meal and 5 more at
    // "Obiad" of a norm the level-Z table lacks (as after a norm import): the day is 12,00
    // people, 100 g each at "Obiad" is 1 200 g, the printout 1 200 / 12 = 100 g per person,
    // and the products page names the 5. A day whose only people are 4 at "II śniadanie"
    // of share 0: the day's people are 4 × 0 = 0,00, yet the meal takes 100 × 4 = 400 g,
    // printed 400 / 4 = 100 g per person over every "II śniadanie" (the whole menu, where the
    // day weighs nothing, names the meal and prints no per-person figure).
    void perPersonCountsThePeopleTheAnalysisCounts_data()
    {
        QTest::addColumn<QStringList>("shares");
        // The groups come flattened in fours: meal, group, norm id, people; all are on day 1.
        QTest::addColumn<QList<int>>("groups"); // meal, group, norm id, people; base "I"
        QTest::addColumn<int>("meal");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("warning"); // the products page's word; empty: none
        QTest::addColumn<int>("rangeCode");   // the printout's range
        const int norm = AnalysisFixtures::kHealthyNorm;
        QTest::newRow("5 at dinner of a norm the tables lack")
            << QStringList{"25", "10", "30", "10", "25"}
            << QList<int>{0, 0, norm, 12, 1, 0, norm, 12, 2, 0, norm, 12, 3, 0, norm, 12, 4, 0, norm, 12, 2, 1, 99, 5}
            << 2 << "1200,000" << "12,00"
            << "Analiza nie liczy tych osób, bo ich grupy norm nie ma w tabeli norm (np. po imporcie norm):\n"
               "Dzień 1, obiad: „Młodzież,16-18 lat,,,,”, osób: 5"
            << RangeCodes::kWholeMenu;
        QTest::newRow("4 at a second breakfast of share 0")
            << QStringList{"25", "0", "35", "0", "40"} << QList<int>{1, 0, norm, 4} << 1 << "400,000" << "0,00"
            << "" << 112;
    }
    void perPersonCountsThePeopleTheAnalysisCounts()
    {
        QFETCH(QStringList, shares);
        QFETCH(QList<int>, groups);
        QFETCH(int, meal);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(QString, warning);
        QFETCH(int, rangeCode);
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        productPickerDialog = new ProductPickerDialog(t.db(), ProductPickerDialog::Use::DayProducts);
        AnalysisDocuments documents(t.db(), nullptr);
        // The window belongs to documents, which also saves and closes it; the header fields below
        // give the analysis its number "Dom/1" for saving.
        AnalysisWindow *window = documents.create(1);
        const std::pair<QString, QString> header[] = {
            {"AnNoEdit", "Dom/1"}, {"PlaceNameEdit", "Dom dziecka"}, {"AddressEdit", "ul. Polna 2"},
            {"ZipCodeEdit", "30-001"}, {"CityEdit", "Kraków"}};
        for (const auto &[name, text] : header)
            child<QLineEdit>(window, name)->setText(text);
        const char *shareNames[] = {"ME1SProc", "ME2SProc", "MEOProc", "MEPProc", "MEKProc"};
        for (int m = 0; m < kAnalysisMeals; ++m)
            child<QLineEdit>(window, QString::fromLatin1(shareNames[m]))->setText(shares[m]);
        for (int i = 0; i < groups.size(); i += 4) {
            AnalysisModel::NormGroup group = AnalysisFixtures::countedGroup(groups[i + 3]);
            group.normId = groups[i + 2];
            // Only the group of the norm the tables lack is given a label, the one the products
            // page's warning names.
            if (group.normId != AnalysisFixtures::kHealthyNorm)
                group.label = QStringLiteral("Młodzież,16-18 lat,,,,");
            window->normGroups()[0][groups[i]][groups[i + 1]] = group;
        }
        window->updateDayAverages();
        QCOMPARE(child<QLabel>(window, QStringLiteral("LOsob1"))->text(), caption);

        showPage(*window, QStringLiteral("Produkty"));
        QCOMPARE(messages.lastText(), warning);
        if (!warning.isEmpty())
            QCOMPARE(messages.messages().last().title, QStringLiteral("Ostrzeżenie"));
        // Cleared so the check after the approval sees only what the picker says.
        messages.clear();
        QVERIFY(chooseButton(window, 1)->isEnabled());
        // Day 2 has no people, so its button stays disabled.
        QVERIFY(!chooseButton(window, 2)->isEnabled());
        QTest::mouseClick(chooseButton(window, 1), Qt::LeftButton);
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("masło"), meal, QStringLiteral("100"), true);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        const QString code = MealCodes::kMeals[size_t(meal)];
        QCOMPARE(DayGrids::rows(window->dayGrid(1)), QList<DayProductRow>{(DayProductRow{"Masło", stored, code, "I"})});

        // "Jadłospis wer. 1" of the saved analysis: the row per person.
        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        // The people and shares are read back from the saved analysis, so the printout uses what
        // was stored, not what the window holds.
        const MenuPeople people = PeoplePerNormGroup::menuPeople(
            t.db(), QStringLiteral("Dom/1"), 1, PeoplePerNormGroup::readMealShares(t.db(), QStringLiteral("Dom/1")));
        const SimpleAnalysisPrintoutRows::PrintoutRange range{QStringLiteral("Dom/1"),
                                                              *AnalysisRange::fromRangeCode(rangeCode),
                                                              WeightKind::Market, false};
        const QList<SimpleAnalysisPrintoutRows::MenuEntry> entries =
            SimpleAnalysisPrintoutRows::menuEntries(t.db(), range, people, 0.0).entries;
        QCOMPARE(entries.size(), 1);
        // The stored row divided by the meal's counted people: 1200 / 12 or 400 / 4, both 100,00.
        QCOMPARE(Numbers::formatDecimal2(entries.first().quantity.value_or(-1)), QStringLiteral("100,00"));
        documents.close();
    }

    // "na osobę" makes the row the analysis stores: 1 000 g for each of a hospital's 1 001
    // people is 1 001 000 g, stored and read back whole; ten times as much per person
    // (10 010 000 g) is beyond the 10 000 000 g a row can hold and is refused in the picker.
    void perPersonRowsWithinTheLimit_data()
    {
        QTest::addColumn<QString>("perPerson");
        QTest::addColumn<QString>("message"); // empty: approved and stored
        QTest::newRow("a hospital's litre of tea") << "1000" << "";
        QTest::newRow("ten litres each") << "10000"
                                         << "„10010000,000” jest poza zakresem: wpisz liczbę od 0 do 10 000 000.";
    }
    void perPersonRowsWithinTheLimit()
    {
        QFETCH(QString, perPerson);
        QFETCH(QString, message);
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        productPickerDialog = new ProductPickerDialog(t.db(), ProductPickerDialog::Use::DayProducts);
        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.create(1);
        const std::pair<QString, QString> header[] = {
            {"AnNoEdit", "Szpital/1"}, {"PlaceNameEdit", "Szpital"}, {"AddressEdit", "ul. Zdrowa 1"},
            {"ZipCodeEdit", "30-001"}, {"CityEdit", "Kraków"}};
        for (const auto &[name, text] : header)
            child<QLineEdit>(window, name)->setText(text);
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            window->normGroups()[0][meal][0] = AnalysisFixtures::countedGroup(1001);
        window->updateDayAverages();
        showPage(*window, QStringLiteral("Produkty"));

        QTest::mouseClick(chooseButton(window, 1), Qt::LeftButton);
        // 1001 people at every meal of day 1 make the multiplier 1001.
        QCOMPARE(productPickerDialog->personsFactor().value_or(-1.0), 1001.0);
        // Meal 0 is "S1"; 1000 × 1001 = 1 001 000 g fits, 10000 × 1001 = 10 010 000 g exceeds the
        // 10 000 000 g limit.
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("mleko"), 0, perPerson, true);
        QCOMPARE(messages.lastText(), message);
        if (!message.isEmpty()) {
            QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
            // Nothing approved; the typed quantity stays to be corrected.
            QCOMPARE(child<QLineEdit>(productPickerDialog, "Ilosc")->text(), perPerson);
            child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
            // ZapiszBut after the refusal stores nothing, since nothing was approved.
            QVERIFY(DayGrids::rows(window->dayGrid(1)).isEmpty());
            documents.close();
            return;
        }
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        QCOMPARE(DayGrids::rows(window->dayGrid(1)),
                 QList<DayProductRow>{(DayProductRow{"Mleko 2% tłuszczu", "1001000,000", "S1", "I"})});

        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // The database holds the multiplied grams as the number 1 001 000.
        QCOMPARE(t.scalar(QStringLiteral("SELECT QUANTITY FROM ANPROD WHERE AN_NO = 'Szpital/1'")).toDouble(), 1001000.0);
        documents.close();
        // The window goes away after close returns, so the slot waits for it before loading.
        QTRY_VERIFY(!documents.window());
        AnalysisWindow *reopened = documents.load(QStringLiteral("Szpital/1"), 1);
        QVERIFY(reopened);
        // Read back from the database the quantity shows without the three decimals the picker
        // wrote.
        QCOMPARE(DayGrids::rows(reopened->dayGrid(1)),
                 QList<DayProductRow>{(DayProductRow{"Mleko 2% tłuszczu", "1001000", "S1", "I"})});
        documents.close();
    }

    void threeBasesOnTwoDaysSavedAndReopened()
    {
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        productPickerDialog = new ProductPickerDialog(t.db(), ProductPickerDialog::Use::DayProducts);
        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.create(1);
        const std::pair<QString, QString> header[] = {
            {"AnNoEdit", "7/2024"}, {"PlaceNameEdit", "Przedszkole nr 3"}, {"AddressEdit", "ul. Leśna 4"},
            {"ZipCodeEdit", "30-001"}, {"CityEdit", "Kraków"}};
        for (const auto &[name, text] : header)
            child<QLineEdit>(window, name)->setText(text);

        // Four approvals from three bases for day 1 are stored by one ZapiszBut.
        QTest::mouseClick(chooseButton(window, 1), Qt::LeftButton);
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("chleb"), 0, QStringLiteral("80"));
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("mleko"), 0, QStringLiteral("200,5"));
        approve(QStringLiteral("CheckWlasna"), QStringLiteral("kisiel"), 3, QStringLiteral("150"));
        approve(QStringLiteral("CheckPotrawy"), QStringLiteral("zupa"), 2, QStringLiteral("250"));
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        QTest::mouseClick(chooseButton(window, 2), Qt::LeftButton);
        approve(QStringLiteral("CheckPotrawy"), QStringLiteral("zupa"), 2, QStringLiteral("300"));
        approve(QStringLiteral("CheckIZZ"), QStringLiteral("masło"), 4, QStringLiteral("10"));
        child<QPushButton>(productPickerDialog, "ZapiszBut")->click();

        // The rows keep the order of the approvals, each bringing its single product; meal 3 is
        // "P", meal 2 "O", meal 0 "S1".
        const QList<DayProductRow> day1{{"Chleb żytni", "80", "S1", "I"},
                                        {"Mleko 2% tłuszczu", "200,5", "S1", "I"},
                                        {"Kisiel domowy", "150", "P", "W"},
                                        {"Zupa pomidorowa", "250", "O", "P"}};
        const QList<DayProductRow> day2{{"Zupa pomidorowa", "300", "O", "P"}, {"Masło", "10", "K", "I"}};
        QCOMPARE(DayGrids::rows(window->dayGrid(1)), day1);
        QCOMPARE(DayGrids::rows(window->dayGrid(2)), day2);

        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // Two dish rows were saved under "7/2024", one on each day.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPROD WHERE AN_NO = '7/2024' AND ZRODLO = 'P'")).toInt(), 2);
        // "200,5" typed with a comma is stored as the number 200.5.
        QCOMPARE(t.scalar(QStringLiteral("SELECT QUANTITY FROM ANPROD WHERE POS = 'S1' AND PRODUCT STARTING WITH 'Mleko'"))
                     .toDouble(),
                 200.5);

        documents.close();
        QTRY_VERIFY(!documents.window());
        AnalysisWindow *reopened = documents.load(QStringLiteral("7/2024"), 1);
        QVERIFY(reopened && reopened != window);
        QCOMPARE(DayGrids::rows(reopened->dayGrid(1)), day1);
        QCOMPARE(DayGrids::rows(reopened->dayGrid(2)), day2);
        // Four product rows plus the closing row.
        QCOMPARE(reopened->dayGrid(1)->rowCount(), 5);
        for (int day = 3; day <= 10; ++day)
            QCOMPARE(reopened->dayGrid(day)->rowCount(), 1);

        // The reopened analysis locks the picker on meals.
        QTest::mouseClick(chooseButton(reopened, 3), Qt::LeftButton);
        // The whole-day choice is disabled for the reopened analysis.
        QVERIFY(!child<QGroupBox>(productPickerDialog, "RadioCal")->isEnabled());
        child<QPushButton>(productPickerDialog, "AnulujBut")->click();
        documents.close();
    }
};

QTEST_MAIN(TestDayGrids)
#include "tst_daygrids.moc"
