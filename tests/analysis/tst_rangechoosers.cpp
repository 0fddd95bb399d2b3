// Range codes and the two range choosers.

#include "TestSupport.h"
#include "WidgetDriving.h"
#include "analysis/AnalysisRange.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// Tests the conversion between a chooser's tab and item and an integer range code, and back
// through AnalysisRange into an optional day and meal. It also drives the meal dialog and the
// prophylactic dialog with mouse clicks, checking the codes they report, the rangeConfirmed
// signal, the error message and what each dialog shows when it is opened again. Registering
// std::optional<int> as a metatype lets the data columns and QFETCH carry it.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

QRadioButton *radio(QWidget &dialog, const QString &name)
{
    return child<QRadioButton>(&dialog, name);
}

// A click on the item's circle (its label may be narrower than the stretched button).
void clickRadio(QRadioButton *button)
{
    // The click lands six pixels from the left edge, halfway down the button, whatever width the
    // layout gives the button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Chooses an item as the user does: its tab first, then a click on the item.
void choose(MealRangeDialog &dialog, int tab, const QString &name)
{
    // The item's tab is made current first, so the radio button is on the visible page when it is
    // clicked.
    dialog.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
    clickRadio(radio(dialog, name));
}

int checkedCount(QWidget &dialog)
{
    // The count covers every tab at once, so a result of 1 shows that a choice on one page clears
    // a choice on any other page.
    int count = 0;
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
        count += button->isChecked() ? 1 : 0;
    return count;
}

} // namespace

class TestRangeChoosers : public QObject {
    Q_OBJECT

private slots:
    // Day groups 1 to 10 number days from 1, while group 0 is the whole menu. Items 1 to 5 are
    // meals, stored as item minus one, and item 0 means no meal.
    void rangeCodes_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<std::optional<int>>("day");
        QTest::addColumn<std::optional<int>>("meal");
        QTest::addColumn<QString>("mealCode");
        QTest::addColumn<QString>("dayText");

        const std::optional<int> none;
        // With group 0 and item 0 the code is 110: there is no day, no meal and no meal code, and
        // the day text is "0".
        QTest::newRow("whole menu") << 0 << 0 << 110 << none << none << QString() << "0";
        QTest::newRow("all first breakfasts") << 0 << 1 << 111 << none << std::optional<int>(0) << "S1" << "0";
        QTest::newRow("all suppers") << 0 << 5 << 115 << none << std::optional<int>(4) << "K" << "0";
        QTest::newRow("day 1") << 1 << 0 << 10 << std::optional<int>(1) << none << QString() << "1";
        // Traced: group 3 and item 3 give 3*10+3 = 33. That decodes to day 3, meal index 2 with
        // meal code "O", and dayIndex 2.
        QTest::newRow("dinner of day 3") << 3 << 3 << 33 << std::optional<int>(3) << std::optional<int>(2) << "O" << "3";
        QTest::newRow("tea of day 7") << 7 << 4 << 74 << std::optional<int>(7) << std::optional<int>(3) << "P" << "7";
        QTest::newRow("day 10") << 10 << 0 << 100 << std::optional<int>(10) << none << QString() << "10";
        // Day 10 does not overflow into the whole-menu codes: it gives 10*10+2 = 102, which stays
        // below 110.
        QTest::newRow("second breakfast of day 10") << 10 << 2 << 102 << std::optional<int>(10) << std::optional<int>(1) << "S2" << "10";
        QTest::newRow("supper of day 10") << 10 << 5 << 105 << std::optional<int>(10) << std::optional<int>(4) << "K" << "10";
    }

    void rangeCodes()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(int, code);
        QFETCH(std::optional<int>, day);
        QFETCH(std::optional<int>, meal);
        QFETCH(QString, mealCode);
        QFETCH(QString, dayText);

        QCOMPARE(RangeCodes::simpleRangeCode(group, item), code);
        const std::optional<AnalysisRange> range = AnalysisRange::fromRangeCode(code);
        QVERIFY(range);
        QCOMPARE(range->day, day);
        QCOMPARE(range->meal, meal);
        QCOMPARE(range->mealCode(), mealCode);
        QCOMPARE(range->dayText(), dayText);
        // dayIndex is the day counted from zero, and it is empty when the range spans the whole
        // menu.
        QCOMPARE(range->dayIndex(), day ? std::optional<int>(*day - 1) : std::nullopt);
        QCOMPARE(range->rangeCode(), code);
        // The prophylactic meal takes whole days and the whole menu only.
        QCOMPARE(AnalysisRange::fromProfRangeCode(code).has_value(), !meal.has_value());
    }

    void codesNoChooserGives()
    {
        // Each code here fails to decode: a zero, a units digit above 5 (106, 116), a code past
        // 115, a code below 10, or a negative code.
        for (int code : {0, 5, 9, 106, 109, 116, 120, 1000, -10})
            QVERIFY2(!AnalysisRange::fromRangeCode(code), qPrintable(QString::number(code)));
        // An out-of-range tab or item gives code 0, the same value that means nothing chosen.
        QCOMPARE(RangeCodes::simpleRangeCode(0, 6), 0);
        QCOMPARE(RangeCodes::simpleRangeCode(11, 0), 0);
        QCOMPARE(RangeCodes::simpleRangeCode(3, -1), 0);
        // profRangeCode takes only a day: 0 becomes 110 (the whole menu), a day d becomes d*10,
        // and anything outside 0 to 10 becomes 0.
        QCOMPARE(RangeCodes::profRangeCode(0), 110);
        QCOMPARE(RangeCodes::profRangeCode(4), 40);
        QCOMPARE(RangeCodes::profRangeCode(10), 100);
        QCOMPARE(RangeCodes::profRangeCode(11), 0);
        QCOMPARE(RangeCodes::profRangeCode(-1), 0);
    }

    void simpleChooserActsAsOneGroup()
    {
        MessageRecorder messages;
        MealRangeDialog dialog;
        QSignalSpy confirmed(&dialog, &MealRangeDialog::rangeConfirmed);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wybór zakresu analizy"));
        // A freshly shown meal chooser has nothing selected, so it reports 0.
        QCOMPARE(dialog.rangeCode(), 0);

        choose(dialog, 3, QStringLiteral("Radio3_3"));
        QCOMPARE(dialog.rangeCode(), 33);
        choose(dialog, 0, QStringLiteral("RadioCale_5"));
        QCOMPARE(dialog.rangeCode(), 115);
        QVERIFY(!radio(dialog, QStringLiteral("Radio3_3"))->isChecked());
        QCOMPARE(checkedCount(dialog), 1);
        choose(dialog, 10, QStringLiteral("Radio10_0"));
        QCOMPARE(dialog.rangeCode(), 100);
        choose(dialog, 10, QStringLiteral("Radio10_5"));
        QCOMPARE(dialog.rangeCode(), 105);
        QCOMPARE(checkedCount(dialog), 1);

        // Confirming hands the code over and the chooser stays open for another range.
        click(&dialog, QStringLiteral("ZatwierdzBut"));
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.first().first().toInt(), 105);
        // Confirming emits the code but leaves the dialog open, so several ranges can be handed
        // over in turn.
        QVERIFY(dialog.isVisible());
        choose(dialog, 2, QStringLiteral("Radio2_1"));
        click(&dialog, QStringLiteral("ZatwierdzBut"));
        QCOMPARE(confirmed.size(), 2);
        QCOMPARE(confirmed.last().first().toInt(), 21);
        QVERIFY(messages.messages().isEmpty());

        click(&dialog, QStringLiteral("AnulujBut"));
        QVERIFY(!dialog.isVisible());
        // Cancel hides the dialog but keeps the last code until the dialog is shown again.
        QCOMPARE(dialog.rangeCode(), 21);
    }

    void simpleChooserReopensWithNoRange()
    {
        MessageRecorder messages;
        MealRangeDialog dialog;
        QSignalSpy confirmed(&dialog, &MealRangeDialog::rangeConfirmed);
        dialog.show();
        choose(dialog, 5, QStringLiteral("Radio5_2"));
        click(&dialog, QStringLiteral("AnulujBut"));

        dialog.show();
        // Showing the dialog again resets it: no code, no checked item and the first tab current.
        QCOMPARE(dialog.rangeCode(), 0);
        QCOMPARE(checkedCount(dialog), 0);
        QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), 0);
        click(&dialog, QStringLiteral("ZatwierdzBut"));
        // With nothing chosen, confirming raises one error message and emits no signal.
        QCOMPARE(confirmed.size(), 0);
        QCOMPARE(messages.messages().size(), 1);
        const Msg::Request &message = messages.messages().first();
        QCOMPARE(message.text, QStringLiteral("Musisz zaznaczyć zakres analizy."));
        QCOMPARE(message.title, QStringLiteral("Błąd"));
        QCOMPARE(message.icon, Msg::Icon::None);
        QVERIFY(dialog.isVisible());
    }

    void profChooserByWholeDays()
    {
        MessageRecorder messages;
        ProphylacticRangeDialog dialog;
        QSignalSpy confirmed(&dialog, &ProphylacticRangeDialog::rangeConfirmed);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wybór zakresu analizy"));
        // Unlike the meal chooser, this dialog starts with the whole menu checked, so it is never
        // without a range.
        QCOMPARE(dialog.rangeCode(), 110);
        QVERIFY(radio(dialog, QStringLiteral("RadioCale_0"))->isChecked());

        clickRadio(radio(dialog, QStringLiteral("RadioCale_4")));
        QCOMPARE(dialog.rangeCode(), 40);
        click(&dialog, QStringLiteral("ZatwierdzBut"));
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.first().first().toInt(), 40);
        QVERIFY(dialog.isVisible());
        clickRadio(radio(dialog, QStringLiteral("RadioCale_10")));
        QCOMPARE(dialog.rangeCode(), 100);

        click(&dialog, QStringLiteral("AnulujBut"));
        dialog.show();
        // After cancelling and showing again, it returns to the whole menu rather than to day 10.
        QCOMPARE(dialog.rangeCode(), 110);
        QVERIFY(radio(dialog, QStringLiteral("RadioCale_0"))->isChecked());
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_MAIN(TestRangeChoosers)
#include "tst_rangechoosers.moc"
