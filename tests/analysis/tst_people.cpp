/*
 * Drives the people and meal-share parts of an analysis through its widgets: the meal-share sum
 * check, the day buttons of AnalysisWindow with their day averages, and the MealNormsDialog grid
 * with the MealNormRowDialog that edits one row. Some tests fill a window's normGroups() directly
 * and press a day button. Others hand a NormGroupArray straight to showDay(), whose callback gets
 * the confirmed array or null. The two dialogs are shared globals, recreated around each test row
 * by init() and cleanup(), and the row dialog is attached to the grid dialog before anything
 * opens. MessageRecorder captures each message box and gives queued answers, so refusals and
 * questions are checked by their text and title.
 */
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "WidgetDriving.h"
#include "MealNormsControls.h"

#include "analysis/PeopleShares.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/MealNormRowDialog.h"
#include "analysis/MealNormsDialog.h"
#include "app/StartupWindows.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>

// People, meal shares and the per-meal dialogs of an analysis, worked as the user works them.
// The norm picker is left to tst_normpicker: here the rows come with their norms already.

namespace {

// Reads the text of the window's label with this object name; the people figures beside the day
// buttons (LOsob1, LOsob2…) are read this way.
QString caption(QWidget *window, const QString &name)
{
    return child<QLabel>(window, name)->text();
}

// Replaces the contents as a user would, by selecting all, deleting and then typing key by key, so
// each character passes the edit's key filter; setText would bypass the filter.
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// By default a group the analysis counts once AnalysisFixtures::insertNorms() has run.
AnalysisModel::NormGroup group(int people, int normId = AnalysisFixtures::kHealthyNorm, const QString &label = QStringLiteral("Dzieci,4-6 lat,,,,"),
                               const QString &base = QStringLiteral("W"))
{
    // Only the people, norm, label and base vary, and the second field stays 0 in every group
    // built here. With the defaults, group(4) is 4 people under the healthy norm in base W.
    return AnalysisModel::NormGroup{normId, 0, people, label, base};
}

// Counts every group the slots name, in the base each names.
CountedSlots countingAll(const NormGroupArray &groups)
{
    QSet<int> institute;
    QSet<int> own;
    // A slot's base picks its set: W goes to own, and any other base, an empty one included, goes
    // to institute. So every normId in the array ends up in one of the two counted sets.
    for (const auto &day : groups)
        for (const auto &meal : day)
            for (const AnalysisModel::NormGroup &slot : meal)
                (slot.baza == QLatin1String("W") ? own : institute) << slot.normId;
    return CountedSlots(AnalysisKinds::kHealthy, institute, own);
}

QString cell(int meal, int row, int column)
{
    // A missing item reads as an empty string, so a row never filled and a row emptied by "-"
    // compare alike.
    const QTableWidgetItem *item = MealNormsControls::mealGrid(mealNormsDialog, meal)->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TestPeople : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // QTest runs init before every test function and each of its data rows, so each one starts
        // with fresh, hidden dialogs; the row dialog is attached so the "+" buttons have something
        // to open.
        mealNormsDialog = new MealNormsDialog;
        mealNormRowDialog = new MealNormRowDialog;
        mealNormsDialog->setRowDialog(mealNormRowDialog);
    }

    void cleanup()
    {
        // Runs after each test row and frees both dialogs, in reverse order of creation.
        delete mealNormRowDialog;
        delete mealNormsDialog;
    }

    void shareSum_data()
    {
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("message"); // empty: the sum is 100
        const QString wrongSum =
            QStringLiteral("Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100.");
        // Each row gives the five shares in the order of the share edits filled below, with a
        // decimal comma; the default 25+10+30+10+25 makes 100.
        QTest::newRow("default shares") << QStringList{"25", "10", "30", "10", "25"} << QString();
        QTest::newRow("one-course dinner") << QStringList{"31", "10", "18", "10", "31"} << QString();
        // 33,3+33,3+33,4 is exactly 100, and so is 0,1+0,2+99,7 in the next row: one and two
        // decimals are summed without a loss that would refuse them.
        QTest::newRow("thirds with one decimal") << QStringList{"33,3", "33,3", "33,4", "0", "0"} << QString();
        QTest::newRow("two decimals") << QStringList{"0,1", "0,2", "99,7", "0", "0"} << QString();
        // 33,3 three times gives 99,9, and the 25,01 row below gives 100,01: being off by a tenth
        // or a hundredth is enough to be refused.
        QTest::newRow("thirds short by a tenth") << QStringList{"33,3", "33,3", "33,3", "0", "0"} << wrongSum;
        QTest::newRow("first breakfast lowered") << QStringList{"20", "10", "30", "10", "25"} << wrongSum;
        QTest::newRow("over 100 by a hundredth") << QStringList{"25,01", "10", "30", "10", "25"} << wrongSum;
        // An empty share gets its own message, which names the meal and quotes the empty text,
        // instead of the sum message.
        QTest::newRow("emptied dinner") << QStringList{"25", "10", "", "10", "25"}
                                        << QStringLiteral("Niepoprawny procent całodziennego wyżywienia (obiad): „”.");
    }
    void shareSum()
    {
        QFETCH(QStringList, shares);
        QFETCH(QString, message);
        MealShares texts;
        // The same texts are first checked without a window, then typed into the window's share
        // edits.
        std::copy(shares.begin(), shares.end(), texts.begin());
        QCOMPARE(PeopleShares::sharesSumProblem(texts), message);

        // The "Osoby" page of the prophylactic meal shows the people only when the sum is right.
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), 3);
        window.setMealNormsDialog(mealNormsDialog);
        window.show();
        static const char *names[] = {"ME1SProc", "ME2SProc", "MEOProc", "MEPProc", "MEKProc"};
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            child<QLineEdit>(&window, QLatin1String(names[meal]))->setText(texts[meal]);
        // Day 1's first slot gets 12 people, so the people page has a count to show once the sum
        // passes.
        window.normGroups()[0][0][0].peopleCount = 12;
        // With a right sum the check passes and no box appears, so lastText() is empty like the
        // expected message; with a wrong sum the user sees the same text the static check
        // returned.
        QCOMPARE(window.sharesSumIsHundred(), message.isEmpty());
        QCOMPARE(messages.lastText(), message);
    }

    void dayAverageAfterTheDialog_data()
    {
        QTest::addColumn<QList<int>>("groups"); // people of groups 0 and 1 of each meal, meal by meal
        QTest::addColumn<bool>("oneCourseDinner");
        QTest::addColumn<QString>("average");
        // With the default shares 25,10,30,10,25: 30 people at every meal give 30 × 100 % = 30,00,
        // 40 at dinner alone give 40 × 30 % = 12,00, and 50 at the first breakfast give 50 × 25 %
        // = 12,50.
        QTest::newRow("20 and 10 at every meal") << QList<int>{20, 10, 20, 10, 20, 10, 20, 10, 20, 10} << false
                                                 << "30,00";
        QTest::newRow("40 at dinner only") << QList<int>{0, 0, 0, 0, 40, 0, 0, 0, 0, 0} << false << "12,00";
        QTest::newRow("50 at the first breakfast") << QList<int>{50, 0, 0, 0, 0, 0, 0, 0, 0, 0} << false << "12,50";
        // With the one-course dinner on, 10 at every meal still give 10,00, while 40 at dinner
        // give 40 × 18 % = 7,20, which matches dinner's share in the one-course row of the sum
        // test.
        QTest::newRow("one-course dinner, 10 at every meal") << QList<int>{10, 0, 10, 0, 10, 0, 10, 0, 10, 0} << true
                                                             << "10,00";
        QTest::newRow("one-course dinner, 40 at dinner") << QList<int>{0, 0, 0, 0, 40, 0, 0, 0, 0, 0} << true
                                                         << "7,20";
    }
    void dayAverageAfterTheDialog()
    {
        QFETCH(QList<int>, groups);
        QFETCH(bool, oneCourseDinner);
        QFETCH(QString, average);
        MessageRecorder messages;
        TestDatabase t;
        AnalysisFixtures::insertNorms(t.db());
        AnalysisWindow window(t.db(), 1);
        window.setMealNormsDialog(mealNormsDialog);
        window.show();
        if (oneCourseDinner)
            child<QAbstractButton>(&window, QStringLiteral("CheckOb"))->click();
        // Meal m takes flat entries 2m and 2m+1 as its slots 0 and 1. A zero leaves its slot
        // empty, and all of it goes to the second day (index 1).
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            for (int slot = 0; slot < 2; ++slot)
                if (groups[meal * 2 + slot] != 0)
                    window.normGroups()[1][meal][slot] = group(groups[meal * 2 + slot]);
        window.normGroups()[0][2][0] = group(1); // day 1 filled, so day 2 may open

        // Confirming the dialog without changes is what recomputes the people figure of the day
        // shown.
        child<QPushButton>(&window, QStringLiteral("BDzien2"))->click();
        QVERIFY(mealNormsDialog->isVisible());
        // dayIndex is zero-based, while the buttons count from 1, so BDzien2 gives 1.
        QCOMPARE(mealNormsDialog->dayIndex(), 1);
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        QVERIFY(!mealNormsDialog->isVisible());
        QCOMPARE(caption(&window, QStringLiteral("LOsob2")), average);
        if (!oneCourseDinner) // only the day shown is computed
            QCOMPARE(caption(&window, QStringLiteral("LOsob1")), QStringLiteral("0"));
        QVERIFY(messages.messages().isEmpty());
    }

    void previousDayRule_data()
    {
        QTest::addColumn<QList<int>>("filled"); // day index, meal, group of a slot with people
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message"); // empty: the dialog opens
        QTest::newRow("day 1 needs nothing") << QList<int>{} << 1 << QString();
        // Entries come in triples of day index, meal and slot; one group of 4 in slot 0 of day 1's
        // supper is enough for day 2 to open.
        QTest::newRow("day 2 after a day 1 with people at supper") << QList<int>{0, 4, 0} << 2 << QString();
        QTest::newRow("day 3 with day 2 empty though day 1 is filled")
            << QList<int>{0, 0, 0} << 3 << "Musisz wypełnić najpierw drugi dzień.";
        // Slot 1 of all five meals on day 1 is filled, yet day 2 is refused: second groups alone
        // do not fill a day.
        QTest::newRow("only a second group does not fill a day")
            << QList<int>{0, 0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0, 4, 1} << 2 << "Musisz wypełnić najpierw pierwszy dzień.";
        // Day index 7 is day 8, so day 9 stays empty, and day 10 is refused with the message
        // naming the ninth day.
        QTest::newRow("day 10 after an empty day 9") << QList<int>{7, 0, 0} << 10
                                                     << "Musisz wypełnić najpierw dziewiąty dzień.";
    }
    void previousDayRule()
    {
        QFETCH(QList<int>, filled);
        QFETCH(int, button);
        QFETCH(QString, message);
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), 2);
        window.setMealNormsDialog(mealNormsDialog);
        window.show();
        // The condition i + 2 < size reads whole triples only; the empty list of the first row
        // fills nothing.
        for (qsizetype i = 0; i + 2 < filled.size(); i += 3)
            window.normGroups()[filled[i]][filled[i + 1]][filled[i + 2]] = group(4);
        child<QPushButton>(&window, QStringLiteral("BDzien%1").arg(button))->click();
        QCOMPARE(mealNormsDialog->isVisible(), message.isEmpty());
        QCOMPARE(messages.lastText(), message);
        // Refusals come under the "Błąd" title; when the dialog opened, no box was recorded, so
        // only refusals check the title.
        if (!message.isEmpty())
            QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
    }

    void perMealRows()
    {
        MessageRecorder messages;
        // The {} initialiser value-initialises the array, so every slot starts as an empty
        // NormGroup.
        NormGroupArray groups{};
        groups[0][2][0] = group(10);
        // Slot 2 is filled while slot 1 is empty, a gap the grid shows as stored.
        groups[0][2][2] = group(5, 6, QStringLiteral("Młodzież,,,,,"), QStringLiteral("I"));
        // A count of -2 is shown as an empty row, counts nobody and comes back as an empty group.
        groups[0][3][0] = AnalysisModel::NormGroup{9, 0, -2, QStringLiteral("ujemna"), QStringLiteral("W")};
        NormGroupArray confirmed{};
        bool closed = false;
        // Shows day index 0. The callback marks any close and copies the array only when a result
        // is given.
        mealNormsDialog->showDay(groups, 0, 1, countingAll(groups), [&](const NormGroupArray *result) {
            closed = true;
            if (result)
                confirmed = *result;
        });
        QCOMPARE(mealNormsDialog->windowTitle(), QStringLiteral("Posiłki"));
        QCOMPARE(MealNormsControls::mealGrid(mealNormsDialog, 2)->horizontalHeaderItem(0)->text(), QStringLiteral("Liczba osób"));
        // Filled rows as stored; a group below one person shows as an empty row.
        QCOMPARE(cell(2, 0, 0), QStringLiteral("10"));
        QCOMPARE(cell(2, 2, 1), QStringLiteral("Młodzież"));
        QCOMPARE(cell(2, 2, 2), QStringLiteral("I"));
        QVERIFY(cell(3, 0, 0).isEmpty() && cell(3, 0, 1).isEmpty());
        // Meal 2 totals 10 + 5 = 15, and meal 3 shows 0 because its negative row counts nobody.
        QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 2)->text(), QStringLiteral("15"));
        QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 3)->text(), QStringLiteral("0"));

        // "+" of a row whose row above is empty: refused, nothing opens, though the first row is filled.
        MealNormsControls::addButton(mealNormsDialog, 2, 2)->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wypełnić najpierw poprzednią linię."));
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(!mealNormRowDialog->isVisible());
        // The first row never asks; the whole day asks of the first meal only.
        messages.clear();
        // The first meal has no rows at all, yet the "+" of its row 0 opens the row dialog with
        // empty people and norm.
        MealNormsControls::addButton(mealNormsDialog, 0, 0)->click();
        QVERIFY(mealNormRowDialog->isVisible());
        QVERIFY(child<QLineEdit>(mealNormRowDialog, "PeopleK")->text().isEmpty() && child<QLineEdit>(mealNormRowDialog, "Norm")->text().isEmpty());
        child<QPushButton>(mealNormRowDialog, "AnulujBut")->click();
        // Row 1 of the whole day is refused because row 0 of the first meal is empty, even though
        // meal 2 has its row 0 filled.
        MealNormsControls::wholeDayButton(mealNormsDialog, 1)->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wypełnić najpierw poprzednią linię."));
        QVERIFY(!mealNormRowDialog->isVisible());

        // "-" empties that row alone; the rows below stay where they are.
        MealNormsControls::removeButton(mealNormsDialog, 2, 0)->click();
        QVERIFY(cell(2, 0, 0).isEmpty() && cell(2, 0, 2).isEmpty());
        QCOMPARE(cell(2, 2, 0), QStringLiteral("5"));
        // The total drops from 15 to 5 once the 10 people are removed.
        QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 2)->text(), QStringLiteral("5"));
        messages.clear();
        // With row 0 emptied, row 1's "+" is refused as well, while row 2 below stays filled.
        MealNormsControls::addButton(mealNormsDialog, 2, 1)->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wypełnić najpierw poprzednią linię."));

        // "Zatwierdź" writes the whole day back; the emptied and the negative rows become empty groups.
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        QVERIFY(closed);
        // Both the emptied and the negative rows come back as default NormGroups, and the
        // untouched row comes back equal to the input.
        QCOMPARE(confirmed[0][2][0], AnalysisModel::NormGroup{});
        QCOMPARE(confirmed[0][2][2], groups[0][2][2]);
        QCOMPARE(confirmed[0][3][0], AnalysisModel::NormGroup{});
    }

    // The grid words a norm as the norm viewer does, not as its stored description.
    void normsAreShownInWords_data()
    {
        // A label is the stored description, split on commas into group, age, body mass, height,
        // activity and a last field that the wording leaves out; empty fields are skipped.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("group, age, body mass, activity")
            << "Dzieci 4-6 lat,4-6,20,,umiarkowana,1300" << "Dzieci 4-6 lat, wiek 4-6, masa ciała 20 kg, aktywność umiarkowana";
        QTest::newRow("group only") << "Młodzież,,,,," << "Młodzież";
        // The group holds a comma of its own, yet the last five fields are still read as age to
        // the dropped one, and "70 kg" already carries its unit, which is not doubled.
        QTest::newRow("a comma in the group")
            << "Dieta lekka, bez soli,18-60,70 kg,,mała,2000" << "Dieta lekka, bez soli, wiek 18-60, masa ciała 70 kg, aktywność mała";
        // Without commas, the whole text is the group.
        QTest::newRow("no description") << "Norma" << "Norma";
    }
    void normsAreShownInWords()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        MessageRecorder messages;
        NormGroupArray groups{};
        // Meal 4, row 1 is filled while row 0 is empty; showDay takes it as stored.
        groups[0][4][1] = group(12, 5, label);
        NormGroupArray confirmed{};
        mealNormsDialog->showDay(groups, 0, 1, countingAll(groups), [&confirmed](const NormGroupArray *result) {
            if (result)
                confirmed = *result;
        });
        QCOMPARE(cell(4, 1, 1), shown);
        QTableWidget *grid = MealNormsControls::mealGrid(mealNormsDialog, 4);
        // Column 1 is at least as wide as the cell's text needs, so a long wording is not cut off.
        QVERIFY(grid->columnWidth(1) >= grid->sizeHintForIndex(grid->model()->index(1, 1)).width());
        // What the analysis keeps is the description.
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        QCOMPARE(confirmed[0][4][1].label, label);
        QVERIFY(messages.messages().isEmpty());
    }

    void normGroupEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // what the key filter let through
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("people");
        const QString tooFew = QStringLiteral("Musisz podać liczbę osób większą od zera.");
        QTest::newRow("a changed count") << "25" << "25" << "" << 25;
        // Leading zeros stay on screen but are read as 7.
        QTest::newRow("leading zeros") << "007" << "007" << "" << 7;
        // Only digits pass the key filter: the sign, the letter and the point are dropped, leaving
        // "125".
        QTest::newRow("letters, point and sign dropped") << "-1a2.5" << "125" << "" << 125;
        QTest::newRow("highest count") << "99999" << "99999" << "" << 99999;
        QTest::newRow("emptied") << "" << "" << tooFew << 0;
        QTest::newRow("zero") << "0" << "0" << tooFew << 0;
        // 100000, and an 11-digit count beyond the 32-bit range, pass the key filter whole and
        // both get the upper-limit message rather than the zero-count one.
        QTest::newRow("too many") << "100000" << "100000" << "Liczba osób nie może być większa niż 99999." << 0;
        QTest::newRow("beyond 32 bits") << "99999999999" << "99999999999"
                                        << "Liczba osób nie może być większa niż 99999." << 0;
    }
    void normGroupEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(int, people);
        MessageRecorder messages;
        NormGroupArray groups{};
        groups[0][1][0] = group(10, 5, QStringLiteral("Dzieci,4-6 lat,20,110,umiarkowana,1400"), QStringLiteral("I"));
        mealNormsDialog->showDay(groups, 0, 1, countingAll(groups), [](const NormGroupArray *) {});

        // The "+" of meal 1, row 0 opens the row dialog prefilled from that row, as the next
        // checks show.
        MealNormsControls::addButton(mealNormsDialog, 1, 0)->click();
        QVERIFY(mealNormRowDialog->isVisible());
        QCOMPARE(mealNormRowDialog->windowTitle(), QStringLiteral("Wprowadzanie danych odnośnie normy"));
        QCOMPARE(child<QLineEdit>(mealNormRowDialog, "PeopleK")->text(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(mealNormRowDialog, "Norm")->text(), groups[0][1][0].label);
        QCOMPARE(child<QLineEdit>(mealNormRowDialog, "BazaEd")->text(), QStringLiteral("I"));
        retype(child<QLineEdit>(mealNormRowDialog, "PeopleK"), typed);
        QCOMPARE(child<QLineEdit>(mealNormRowDialog, "PeopleK")->text(), shown);
        child<QPushButton>(mealNormRowDialog, "ZatwierdzBut")->click();

        if (message.isEmpty()) {
            QVERIFY(messages.messages().isEmpty());
            QVERIFY(!mealNormRowDialog->isVisible());
            // Only the count changed: the row keeps its norm, description and base.
            const DayNormRow &row = mealNormsDialog->rows()[1][0];
            QCOMPARE(row.peopleCount, people);
            QCOMPARE(row.normId, 5);
            QCOMPARE(row.baza, QStringLiteral("I"));
            QCOMPARE(cell(1, 0, 0), shown);
            // The stored description is shown in words, with its fourth field worded as height
            // (wzrost).
            QCOMPARE(cell(1, 0, 1), QStringLiteral("Dzieci, wiek 4-6 lat, masa ciała 20 kg, wzrost 110, aktywność umiarkowana"));
            QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 1)->text(), QString::number(people));
        } else {
            // Refused: the dialog stays open with the entry, and the row is as it was.
            QCOMPARE(messages.lastText(), message);
            QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
            QVERIFY(mealNormRowDialog->isVisible());
            QCOMPARE(child<QLineEdit>(mealNormRowDialog, "PeopleK")->text(), shown);
            QCOMPARE(mealNormsDialog->rows()[1][0].peopleCount, 10);
            QCOMPARE(cell(1, 0, 0), QStringLiteral("10"));
            // Cancelling after a refusal also leaves the row's count at 10.
            child<QPushButton>(mealNormRowDialog, "AnulujBut")->click();
            QCOMPARE(mealNormsDialog->rows()[1][0].peopleCount, 10);
        }
    }

    void rowNeedsNormAndBase()
    {
        MessageRecorder messages;
        NormGroupArray groups{};
        // The empty QString() is the base this row lacks.
        groups[0][0][0] = group(10, 5, QStringLiteral("Dzieci,,,,,"), QString()); // stored without a base
        mealNormsDialog->showDay(groups, 0, 1, countingAll(groups), [](const NormGroupArray *) {});

        // An empty row: first the people, then the norm.
        MealNormsControls::addButton(mealNormsDialog, 4, 0)->click();
        child<QPushButton>(mealNormRowDialog, "ZatwierdzBut")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz podać liczbę osób większą od zera."));
        // People are checked before the norm: with 12 typed, the refusal moves on to the norm
        // message.
        QTest::keyClicks(child<QLineEdit>(mealNormRowDialog, "PeopleK"), QStringLiteral("12"));
        child<QPushButton>(mealNormRowDialog, "ZatwierdzBut")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wybrać normę."));
        QVERIFY(mealNormRowDialog->isVisible());
        child<QPushButton>(mealNormRowDialog, "AnulujBut")->click();
        // Cancel leaves the row unfilled, even though people were typed.
        QVERIFY(!mealNormsDialog->rows()[4][0].isFilled());

        // A row whose norm has no base must take its norm again.
        messages.clear();
        MealNormsControls::addButton(mealNormsDialog, 0, 0)->click();
        // The row has norm 5 but no base, so changing only the count is refused with the norm
        // message: the base is part of a chosen norm.
        retype(child<QLineEdit>(mealNormRowDialog, "PeopleK"), QStringLiteral("11"));
        child<QPushButton>(mealNormRowDialog, "ZatwierdzBut")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wybrać normę."));
        QVERIFY(mealNormRowDialog->isVisible());
        child<QPushButton>(mealNormRowDialog, "AnulujBut")->click();
        // Cancel keeps the stored count of 10.
        QCOMPARE(mealNormsDialog->rows()[0][0].peopleCount, 10);
    }

    void wholeDayRow()
    {
        MessageRecorder messages;
        NormGroupArray groups{};
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            for (int row = 0; row < 3; ++row)
                groups[0][meal][row] = group(meal + 1, 20 + meal, QStringLiteral("posiłek %1").arg(meal));
        // Meal 0's row 2 becomes norm 30 with 8 people in base I; the whole-day button starts from
        // this first meal's row.
        groups[0][0][2] = group(8, 30, QStringLiteral("Cały dzień,,,,,"), QStringLiteral("I"));
        NormGroupArray confirmed{};
        mealNormsDialog->showDay(groups, 0, 1, countingAll(groups), [&](const NormGroupArray *result) { confirmed = *result; });

        // The whole day opens on the first meal's row and writes it into that row of all five.
        MealNormsControls::wholeDayButton(mealNormsDialog, 2)->click();
        // meal() reports kWholeDay instead of a meal index, and mealRow() is the row shared by all
        // five meals.
        QCOMPARE(mealNormRowDialog->meal(), DayNormRows::kWholeDay);
        QCOMPARE(mealNormRowDialog->mealRow(), 2);
        QCOMPARE(child<QLineEdit>(mealNormRowDialog, "Norm")->text(), QStringLiteral("Cały dzień,,,,,"));
        retype(child<QLineEdit>(mealNormRowDialog, "PeopleK"), QStringLiteral("9"));
        child<QPushButton>(mealNormRowDialog, "ZatwierdzBut")->click();
        for (int meal = 0; meal < kAnalysisMeals; ++meal) {
            QCOMPARE(cell(meal, 2, 0), QStringLiteral("9"));
            QCOMPARE(cell(meal, 2, 1), QStringLiteral("Cały dzień"));
            QCOMPARE(cell(meal, 2, 2), QStringLiteral("I"));
            // Each meal keeps rows 0 and 1 of meal+1 people and gains 9 in row 2: meal 0 totals
            // 1+1+9 = 11, meal 4 totals 5+5+9 = 19.
            QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, meal)->text(), QString::number(2 * (meal + 1) + 9));
        }
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        for (int meal = 0; meal < kAnalysisMeals; ++meal) {
            QCOMPARE(confirmed[0][meal][2],
                     (AnalysisModel::NormGroup{30, 0, 9, QStringLiteral("Cały dzień,,,,,"), QStringLiteral("I")}));
            // Rows other than the whole-day row come back unchanged.
            QCOMPARE(confirmed[0][meal][1], groups[0][meal][1]);
        }
        QVERIFY(messages.messages().isEmpty());
    }

    void confirmingADay()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisFixtures::insertNorms(t.db());
        AnalysisWindow window(t.db(), 1);
        window.setMealNormsDialog(mealNormsDialog);
        window.show();
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            window.normGroups()[0][meal][0] = group(10);
        for (int day = 1; day <= 2; ++day)
            window.normGroups()[day][0][0] = group(3);
        window.normGroups()[3][1][1] = group(4); // day 4: a second row only

        // Day 4 without any first row while day 1 has one at every meal: asked first.
        child<QPushButton>(&window, QStringLiteral("BDzien4"))->click();
        // An answer is queued before the click whose question it answers.
        messages.answerNext(QMessageBox::No);
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        // Answering "No" to the empty-day question, under the "Uwaga" title, keeps the dialog
        // open; the "Yes" queued next confirms.
        QCOMPARE(messages.lastText(), DayNormRows::kEmptyDayQuestion);
        QCOMPARE(messages.messages().last().title, QStringLiteral("Uwaga"));
        QVERIFY(mealNormsDialog->isVisible());
        messages.answerNext(QMessageBox::Yes);
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        QVERIFY(!mealNormsDialog->isVisible());
        QCOMPARE(window.normGroups()[3][1][1].peopleCount, 4);
        // Day 4's 4 people sit at meal 1, the second breakfast with its 10 % share: 4 × 10 % =
        // 0,40.
        QCOMPARE(caption(&window, QStringLiteral("LOsob4")), QStringLiteral("0,40"));

        // "Zamknij" answered "Nie" drops the changes; showing the day again shows the stored rows.
        child<QPushButton>(&window, QStringLiteral("BDzien2"))->click();
        // Removing the row makes the day changed, so AnulujBut asks the save question, answered
        // here with "No".
        MealNormsControls::removeButton(mealNormsDialog, 0, 0)->click();
        messages.answerNext(QMessageBox::No);
        child<QPushButton>(mealNormsDialog, "AnulujBut")->click();
        // The window still holds the stored 3 people.
        QCOMPARE(window.normGroups()[1][0][0].peopleCount, 3);
        child<QPushButton>(&window, QStringLiteral("BDzien2"))->click();
        // Reopening shows the stored row again, not the removal that was dropped.
        QCOMPARE(cell(0, 0, 0), QStringLiteral("3"));
        child<QPushButton>(mealNormsDialog, "AnulujBut")->click();

        // Day 1 is accepted even when emptied, and then day 2 can no longer be opened.
        messages.clear();
        child<QPushButton>(&window, QStringLiteral("BDzien1"))->click();
        // Removing row 0 of every meal leaves day 1 without people, and confirming it raises no
        // question.
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            MealNormsControls::removeButton(mealNormsDialog, meal, 0)->click();
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(!AnalysisModel::isDayFilled(window.normGroups(), 0));
        // A computed empty day reads 0,00, unlike the bare 0 of a day never computed in the
        // average test.
        QCOMPARE(caption(&window, QStringLiteral("LOsob1")), QStringLiteral("0,00"));
        child<QPushButton>(&window, QStringLiteral("BDzien2"))->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wypełnić najpierw pierwszy dzień."));
        QVERIFY(!mealNormsDialog->isVisible());
    }

    // A meal's total counts the people the analysis counts, as the day's people beside its
    // button do; a row whose group the level-Z norm tables lack is greyed, and its group is
    // named under that meal's total.
    void mealTotalsCountWhatTheDayCounts()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisFixtures::insertNorms(t.db());
        AnalysisWindow window(t.db(), 1);
        window.setMealNormsDialog(mealNormsDialog);
        window.show();
        window.normGroups()[0][2][0] = group(10);
        // Norm 99 has no label, so the note names it by group number and base instead.
        window.normGroups()[0][2][1] = group(5, 99, QString(), QStringLiteral("I"));
        // The sportsmen's norm stands in the user's own tables only.
        window.normGroups()[0][2][2] = group(3, AnalysisFixtures::kHealthyOwnOnlyNorm, QStringLiteral("Sportowcy,,,,,"),
                                             QStringLiteral("I"));
        window.normGroups()[0][4][0] = group(4);

        child<QPushButton>(&window, QStringLiteral("BDzien1"))->click();
        QVERIFY(mealNormsDialog->isVisible());
        // The dinner total counts only the 10 in row 0, leaving out the 5 and 3 of rows 1 and 2.
        QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 2)->text(), QStringLiteral("10"));
        QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 4)->text(), QStringLiteral("4"));
        // The notes are numbered from 1, so UncountedLabel3 belongs to meal index 2, dinner.
        auto *dinnerNote = child<QLabel>(mealNormsDialog, QStringLiteral("UncountedLabel3"));
        QVERIFY(!dinnerNote->isHidden());
        QCOMPARE(dinnerNote->text(),
                 QStringLiteral("Nie liczone (brak grupy w tabeli norm): „grupa nr 99, baza I”, „Sportowcy”"));
        // Supper's 4 people are counted, so its note stays hidden.
        QVERIFY(child<QLabel>(mealNormsDialog, QStringLiteral("UncountedLabel5"))->isHidden());
        QTableWidget *dinner = MealNormsControls::mealGrid(mealNormsDialog, 2);
        // The counted row's brush is the reference: both uncounted rows must differ from it and
        // carry the tooltip.
        const QBrush counted = dinner->item(0, 0)->foreground();
        for (int row : {1, 2}) {
            QVERIFY(dinner->item(row, 0)->foreground() != counted);
            QCOMPARE(dinner->item(row, 0)->toolTip(), QStringLiteral("Nie liczone (brak grupy w tabeli norm)"));
        }

        // Removing the counted row leaves nobody counted at dinner.
        MealNormsControls::removeButton(mealNormsDialog, 2, 0)->click();
        QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, 2)->text(), QStringLiteral("0"));
        child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
        // The day counts the 4 at supper (25 %) alone, as the totals do.
        QCOMPARE(caption(&window, QStringLiteral("LOsob1")), QStringLiteral("1,00"));
        QVERIFY(messages.messages().isEmpty());
    }

    // "Zamknij" (or Escape) after rows were changed asks as every editing window does:
    // "Tak" confirms the day and closes, "Nie" drops the rows, "Anuluj" keeps the dialog.
    void closingAsksBeforeDroppingRows_data()
    {
        QTest::addColumn<bool>("change");     // "-" on the filled row of the day shown
        QTest::addColumn<QList<int>>("answers"); // to the questions in turn
        QTest::addColumn<bool>("escape");     // Escape instead of "Zamknij"
        QTest::addColumn<int>("questions");   // "Czy zapisać zmiany?" and the empty-day question
        QTest::addColumn<QString>("outcome"); // "open", "dropped" or "confirmed"
        // The answers are held as ints in the data and cast back to StandardButton when queued.
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        QTest::newRow("unchanged: no question") << false << QList<int>{} << false << 0 << "dropped";
        QTest::newRow("Nie drops the rows") << true << QList<int>{no} << false << 1 << "dropped";
        QTest::newRow("Anuluj keeps the dialog") << true << QList<int>{cancel} << false << 1 << "open";
        // After "Tak", day 2 is left without people while day 1 is filled, so the empty-day
        // question follows, and its answer decides between confirmed and open.
        QTest::newRow("Tak confirms the day") << true << QList<int>{yes, yes} << false << 2 << "confirmed";
        QTest::newRow("Tak, but not an empty day") << true << QList<int>{yes, no} << false << 2 << "open";
        // Escape takes the same path as Zamknij and asks the same save question.
        QTest::newRow("Escape asks too") << true << QList<int>{no} << true << 1 << "dropped";
    }
    void closingAsksBeforeDroppingRows()
    {
        QFETCH(bool, change);
        QFETCH(QList<int>, answers);
        QFETCH(bool, escape);
        QFETCH(int, questions);
        QFETCH(QString, outcome);
        MessageRecorder messages;
        // All answers are queued before the dialog is shown and are used in turn.
        for (int answer : answers)
            messages.answerNext(QMessageBox::StandardButton(answer));
        NormGroupArray groups{};
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            groups[0][meal][0] = group(10);
        groups[1][2][0] = group(6); // removing it leaves day 2 without people: the day is asked about
        std::optional<NormGroupArray> confirmed;
        bool closed = false;
        // Day index 1 shows the second day, whose dinner row "-" removes.
        mealNormsDialog->showDay(groups, 1, 1, countingAll(groups), [&](const NormGroupArray *result) {
            closed = true;
            if (result)
                confirmed = *result;
        });
        if (change)
            MealNormsControls::removeButton(mealNormsDialog, 2, 0)->click();
        if (escape)
            QTest::keyClick(mealNormsDialog, Qt::Key_Escape);
        else
            child<QPushButton>(mealNormsDialog, "AnulujBut")->click();

        // The number of boxes must equal the expected questions, and the first one is always the
        // save question.
        QCOMPARE(messages.messages().size(), questions);
        if (questions > 0) {
            QCOMPARE(messages.messages().first().text,
                     QStringLiteral("Liczba osób i normy zostały zmienione.\nCzy zapisać zmiany?"));
            QCOMPARE(messages.messages().first().title, QStringLiteral("Uwaga"));
        }
        // Open means visible with the callback not yet called; dropped means closed without an
        // array; confirmed means closed with one.
        QCOMPARE(mealNormsDialog->isVisible(), outcome == QLatin1String("open"));
        QCOMPARE(closed, outcome != QLatin1String("open"));
        QCOMPARE(confirmed.has_value(), outcome == QLatin1String("confirmed"));
        if (outcome == QLatin1String("open")) // the rows as the user left them
            QVERIFY(cell(2, 0, 0).isEmpty() && !mealNormsDialog->rows()[2][0].isFilled());
        if (confirmed) {
            // The confirmed array has day 2's dinner row emptied and day 1 untouched.
            QCOMPARE((*confirmed)[1][2][0], AnalysisModel::NormGroup{});
            QCOMPARE((*confirmed)[0][2][0], groups[0][2][0]);
        }
    }

    void typingIntoThePeoplePages()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        window.setMealNormsDialog(mealNormsDialog);
        window.show();
        // Shares: digits and one decimal comma.
        auto *breakfast = child<QLineEdit>(&window, QStringLiteral("ME1SProc"));
        // The share edit takes digits and one comma, so the point, the second comma and the letter
        // are dropped, leaving "25,5".
        retype(breakfast, QStringLiteral("2.5,5,x"));
        QCOMPARE(breakfast->text(), QStringLiteral("25,5"));
        // The two breakfasts left empty become 0; the other meals stay empty.
        auto *dinner = child<QLineEdit>(&window, QStringLiteral("MEOProc"));
        for (QLineEdit *edit : {breakfast, dinner}) {
            edit->clear();
            // The focus-out is sent by hand, since no real focus moves, to run what the edit does
            // on leaving.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(edit, &out);
        }
        QCOMPARE(breakfast->text(), QStringLiteral("0"));
        QVERIFY(dinner->text().isEmpty());
        // The multiplier takes a point and one comma.
        auto *multiplier = child<QLineEdit>(&window, QStringLiteral("NormMultEdit"));
        // The second comma and the letter are dropped, leaving "0,75".
        retype(multiplier, QStringLiteral("0,7,5a"));
        QCOMPARE(multiplier->text(), QStringLiteral("0,75"));

        // The prophylactic people: whole numbers up to the highest count.
        AnalysisWindow prophylactic(t.db(), 3);
        prophylactic.setMealNormsDialog(mealNormsDialog);
        prophylactic.show();
        // PeopleEdit2 feeds day index 1, as the check of normGroups()[1][0][0] below shows.
        auto *people = child<QLineEdit>(&prophylactic, QStringLiteral("PeopleEdit2"));
        // The sign, the letter and the comma are dropped, leaving "125".
        retype(people, QStringLiteral("-1x2,5"));
        QCOMPARE(people->text(), QStringLiteral("125"));
        // Seven digits are cut to five, "12345", and that count is stored in the second day's
        // first slot with no confirm step.
        retype(people, QStringLiteral("1234567"));
        QCOMPARE(people->text(), QStringLiteral("12345"));
        QCOMPARE(prophylactic.normGroups()[1][0][0].peopleCount, 12345);
        QVERIFY(messages.messages().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test, with
// its data rows.
QTEST_MAIN(TestPeople)
#include "tst_people.moc"
