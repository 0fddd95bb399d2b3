// The loss rows: found by IDENT, values stored as numbers, a missing row made on save;
// the loss window that edits them; and a loss applied by the simple analysis.

#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"

#include "WidgetDriving.h"

#include "components/LossStorage.h"
#include "components/LossesDialog.h"
#include "engine/SimpleAnalysisEngine.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <limits>

// Tests loss rows through the storage class, the window that edits them and the simple analysis
// that applies them. Each test builds its own TestDatabase, and most add a MessageRecorder that
// collects the message boxes shown. Tests that seed rows with Fixture::setLosses commit them,
// drive the storage or window, and then roll back before reading columns with storedLoss. The
// metatype declaration lets the data-driven tests keep std::optional<double> in a QTest column.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Reads one component's loss column straight from the row with the given IDENT and returns an
// invalid QVariant when no such row exists. A row whose column holds no value gives a null variant
// instead, which lets tests tell "no row" apart from "no value".
QVariant storedLoss(TestDatabase &t, int ident, int component)
{
    SqlQuery query = t.db().query();
    query.prepare(QStringLiteral("SELECT %1 FROM REDUKCJE WHERE IDENT = :I").arg(ComponentModel::columnOf(component)))
        .bind(QStringLiteral("I"), ident)
        .exec();
    // Only the first matching row is read, so duplicate IDENT rows are ignored here too.
    return query.next() ? query.value(0) : QVariant();
}

// Saves both groups as a window that has just read them does.
CatalogueSaveResult saveLosses(Database &db, const LossRow &children, const LossRow &others)
{
    LossStorage storage(db);
    // The version is taken just before saving, so no other writer can come between the read and
    // the save.
    HeldVersion held = storage.held();
    CatalogueSaveTry tried;
    return storage.save(children, others, held, tried);
}

} // namespace

// The fixed rows are IDENT 1 for children and IDENT 2 for others, as the checks below show. A
// component number n is kept at percent[n - 1].
class TestLosses : public QObject {
    Q_OBJECT
private slots:
    // afterLoss takes the percentage off the amount, and a missing percentage counts as no loss.
    void afterLoss_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<std::optional<double>>("percent");
        QTest::addColumn<double>("left");
        QTest::newRow("no value, no loss") << 200.0 << std::optional<double>() << 200.0;
        QTest::newRow("zero") << 200.0 << std::optional<double>(0) << 200.0;
        // 200 × (1 − 12.5 / 100) = 175; at 100 % nothing is left.
        QTest::newRow("12,5 %") << 200.0 << std::optional<double>(12.5) << 175.0;
        QTest::newRow("all of it") << 200.0 << std::optional<double>(100) << 0.0;
    }
    void afterLoss()
    {
        QFETCH(double, amount);
        QFETCH(std::optional<double>, percent);
        QFETCH(double, left);
        QCOMPARE(LossStorage::afterLoss(amount, percent), left);
    }

    void rowsAreFoundByIdentAndKeepNumbersAndEmptyValues()
    {
        TestDatabase t;
        MessageRecorder messages;
        // The group texts no longer match the numbers: IDENT decides, as for every reader.
        t.exec(QStringLiteral("UPDATE REDUKCJE SET WIEK = 'pozostali' WHERE IDENT = 1"));
        LossStorage storage(t.db());
        LossRow children;
        children.deduct = true;
        // Component 124 is set to show that the last slot of the array is stored and read back.
        children.percent[3 - 1] = 12.5;
        children.percent[124 - 1] = 0.25;
        LossRow others;
        others.percent[3 - 1] = 7;
        QCOMPARE(saveLosses(t.db(), children, others), CatalogueSaveResult::Saved);
        t.db().close();

        // Saving updates the two rows already there and adds none.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM REDUKCJE")).toInt(), 2);
        QCOMPARE(storedLoss(t, 1, 3).toDouble(), 12.5);
        QCOMPARE(storedLoss(t, 2, 3).toDouble(), 7.0);
        // Component 5 was never given a value, so it is stored as NULL, not as 0.
        QVERIFY(storedLoss(t, 2, 5).isNull());
        // others.deduct keeps its default of false, so ODLICZANIE is written as 0.
        QCOMPARE(t.scalar(QStringLiteral("SELECT ODLICZANIE FROM REDUKCJE WHERE IDENT = 2")).toInt(), 0);

        const auto read = storage.read(LossGroup::Children);
        QVERIFY(read);
        QVERIFY(read->deduct);
        QCOMPARE(read->percent[3 - 1], std::optional<double>(12.5));
        QCOMPARE(read->percent[124 - 1], std::optional<double>(0.25));
        // An empty slot reads back as an empty optional, matching the NULL column.
        QCOMPARE(read->percent[5 - 1], std::optional<double>());
        // Both groups in one read, as each alone.
        const LossStorage::BothGroups both = storage.readBoth();
        QVERIFY(both.children && both.others);
        QVERIFY(both.children->deduct && !both.others->deduct);
        QCOMPARE(both.children->percent, read->percent);
        QCOMPARE(both.others->percent, storage.read(LossGroup::Others)->percent);
        // A second row of a group is not taken.
        t.exec(QStringLiteral("INSERT INTO REDUKCJE (WIEK, IDENT, SK3) VALUES ('dzieci 1-6', 1, 99)"));
        // The added row sets SK3 to 99, yet the value read stays 12.5 from the first row.
        QCOMPARE(storage.readBoth().children->percent[3 - 1], std::optional<double>(12.5));
        // No message box is shown during any of these reads or saves.
        QVERIFY(messages.messages().isEmpty());
    }

    void missingRowIsMadeOnSave()
    {
        TestDatabase t;
        MessageRecorder messages;
        // The delete is committed so that the storage sees the table without the others row.
        t.exec(QStringLiteral("DELETE FROM REDUKCJE WHERE IDENT = 2"));
        QVERIFY(t.db().commit());
        LossStorage storage(t.db());
        // With its row gone, the others group reads as empty, while children are still found.
        QVERIFY(!storage.read(LossGroup::Others));
        QVERIFY(!storage.readBoth().others && storage.readBoth().children);

        LossRow others;
        others.deduct = true;
        others.percent[16 - 1] = 30;
        // An empty children row is saved next to the others row, which makes the storage create
        // the missing IDENT 2 row.
        QCOMPARE(saveLosses(t.db(), LossRow{}, others), CatalogueSaveResult::Saved);
        t.db().close();
        // The created row gets the others group text in WIEK, found here by IDENT.
        QCOMPARE(t.scalar(QStringLiteral("SELECT WIEK FROM REDUKCJE WHERE IDENT = 2")).toString(),
                 QStringLiteral("pozostali"));
        QCOMPARE(storedLoss(t, 2, 16).toDouble(), 30.0);
        // The count is back to 2, so the save added only the missing row.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM REDUKCJE")).toInt(), 2);
    }

    // Through the storage too, a loss is a percentage of the amount: more than all of it,
    // less than nothing or no number at all would turn amounts negative or unreadable.
    void storageRefusesLossesOutsideTheRange_data()
    {
        QTest::addColumn<double>("loss");
        QTest::addColumn<bool>("stored");
        QTest::newRow("none") << 0.0 << true;
        QTest::newRow("all") << 100.0 << true;
        QTest::newRow("250 %") << 250.0 << false;
        QTest::newRow("1300 %") << 1300.0 << false;
        QTest::newRow("negative") << -0.5 << false;
        // NaN fails every comparison, so only a check that treats it as outside the range refuses
        // it.
        QTest::newRow("NaN") << std::nan("") << false;
        QTest::newRow("1e300") << 1e300 << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }
    void storageRefusesLossesOutsideTheRange()
    {
        QFETCH(double, loss);
        QFETCH(bool, stored);
        TestDatabase t;
        MessageRecorder messages;
        LossRow children;
        children.percent[3 - 1] = 20;
        LossRow others;
        others.percent[16 - 1] = loss;
        LossStorage storage(t.db());

        QString refusal;
        try {
            // A refused save is expected to throw DbError, whose user message is kept in refusal.
            QCOMPARE(saveLosses(t.db(), children, others), CatalogueSaveResult::Saved);
        } catch (const DbError &e) {
            refusal = e.userMessage();
        }
        t.db().close();
        if (stored) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            QCOMPARE(storedLoss(t, 2, 16).toDouble(), loss);
            QCOMPARE(storedLoss(t, 1, 3).toDouble(), 20.0);
            return;
        }
        // The message names component 16 and quotes the refused value. Only its start and end are
        // compared, because the value in the middle is formatted by the storage.
        QVERIFY2(refusal.startsWith(QStringLiteral("Strata składnika „Żelazo”: „")), qPrintable(refusal));
        QVERIFY2(refusal.endsWith(QStringLiteral("” jest poza zakresem: wpisz liczbę od 0 do 100.")), qPrintable(refusal));
        // Neither group was written.
        QCOMPARE(storedLoss(t, 2, 16).toDouble(), 0.0);
        // The valid children value of 20 was not written either: the whole save is refused, not
        // just the bad group.
        QCOMPARE(storedLoss(t, 1, 3).toDouble(), 0.0);

        // write() alone refuses it as well.
        try {
            // write() alone, without the version check of save(), still validates the row.
            storage.write(LossGroup::Others, others);
            QFAIL("write() took the loss");
        } catch (const DbError &e) {
            QVERIFY(e.userMessage().startsWith(QStringLiteral("Strata składnika „Żelazo”")));
        }
        // The rollback drops anything the failed write may have left, and the value is checked
        // once more afterwards.
        t.db().rollback();
        QCOMPARE(storedLoss(t, 2, 16).toDouble(), 0.0);
    }

    void editsMapToTheirComponents_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("component");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("readOnly");
        // The object names do not follow component order (114 is Edit207, but 123 is Edit215), so
        // each row pins one page and component to its edit.
        QTest::newRow("children, first") << 0 << 1 << "Edit1" << false;
        QTest::newRow("others, Żelazo") << 1 << 16 << "Edit109" << false;
        QTest::newRow("children, 114") << 0 << 114 << "Edit207" << false;
        QTest::newRow("children, 122") << 0 << 122 << "Edit236" << false;
        QTest::newRow("children, 123") << 0 << 123 << "Edit215" << false;
        // The same component can be editable on one page and read-only on the other.
        QTest::newRow("children, PEB") << 0 << 84 << "Edit84" << true;
        QTest::newRow("others, PEB") << 1 << 84 << "Edit177" << false;
        QTest::newRow("children, 124") << 0 << 124 << "Edit237" << true;
        QTest::newRow("others, 124") << 1 << 124 << "Edit248" << true;
        QTest::newRow("children, 94") << 0 << 94 << "Edit187" << false;
        QTest::newRow("others, 113") << 1 << 113 << "Edit235" << false;
    }
    void editsMapToTheirComponents()
    {
        QFETCH(int, page);
        QFETCH(int, component);
        QFETCH(QString, edit);
        QFETCH(bool, readOnly);
        // edit() works on the window's children as built, with no data loaded.
        Database database; // never opened: the window is not shown
        LossesDialog window(database);
        // The page is 0 for children and 1 for others, as in the test rows.
        QCOMPARE(window.edit(page, component)->objectName(), edit);
        QCOMPARE(window.edit(page, component)->isReadOnly(), readOnly);
    }

    void typedLossIsStoredAsANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // in the edit after typing
        QTest::addColumn<QVariant>("stored"); // invalid: the save is refused
        QTest::addColumn<QString>("reopened"); // or the refusal when the save is refused
        QTest::newRow("decimal comma") << "12,5" << "12,5" << QVariant(12.5) << "12,5";
        QTest::newRow("decimal point") << "12.5" << "12.5" << QVariant(12.5) << "12,5";
        // An empty edit is stored as a NULL of type double, told apart from a refused save, which
        // uses an invalid QVariant.
        QTest::newRow("empty is no value") << "" << "" << QVariant(QMetaType::fromType<double>()) << "";
        // The input filter drops a second comma as it is typed, leaving "1,25".
        QTest::newRow("a second comma is dropped") << "1,2,5" << "1,25" << QVariant(1.25) << "1,25";
        // Letters and the minus sign never reach the edit, so only "7" remains.
        QTest::newRow("letters and minus are refused") << "x7-" << "7" << QVariant(7.0) << "7";
        QTest::newRow("all of it") << "100" << "100" << QVariant(100.0) << "100";
        // Points pass the filter, so "1.2.3" reaches the save and is refused there as not a
        // number.
        QTest::newRow("two points") << "1.2.3" << "1.2.3" << QVariant()
                                    << "Niepoprawna strata składnika „Żelazo” na stronie „Pozostali”: „1.2.3”.";
        QTest::newRow("250 %") << "250" << "250" << QVariant()
                               << "Strata składnika „Żelazo” na stronie „Pozostali”: „250” jest poza zakresem: "
                                  "wpisz liczbę od 0 do 100.";
        QTest::newRow("1300 %") << "1300" << "1300" << QVariant()
                                << "Strata składnika „Żelazo” na stronie „Pozostali”: „1300” jest poza zakresem: "
                                   "wpisz liczbę od 0 do 100.";
        // The limit includes 100 but nothing above it, even by a hundredth.
        QTest::newRow("just over all of it") << "100,01" << "100,01" << QVariant()
                                             << "Strata składnika „Żelazo” na stronie „Pozostali”: „100,01” jest poza "
                                                "zakresem: wpisz liczbę od 0 do 100.";
    }
    void typedLossIsStoredAsANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QVariant, stored);
        QFETCH(QString, reopened);
        TestDatabase t;
        MessageRecorder messages;
        // Component 16 gets 4 for children and 8 for others, and component 3 gets 1 and 2, as the
        // reads below show.
        Fixture::setLosses(false, {{16, {4, 8}}, {3, {1, 2}}});
        QVERIFY(t.db().commit());

        LossesDialog window(t.db());
        window.show();
        // The window opens on the children page.
        QCOMPARE(child<QTabWidget>(&window, "PageControl1")->currentIndex(), 0);
        QCOMPARE(window.edit(1, 16)->text(), QStringLiteral("8"));
        // The test moves to the others page and its second tab; after a refusal the window must
        // return there on its own.
        child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
        child<QTabWidget>(&window, "PageControl3")->setCurrentIndex(1);
        retypeText(window.edit(1, 16), typed);
        QCOMPARE(window.edit(1, 16)->text(), shown);
        // A valid change on the other page shows that a refused save stores none of the changes.
        retypeText(window.edit(0, 3), QStringLiteral("3,5"));
        // The save starts from the children page, so being on page 1 afterwards shows that the
        // window went to the bad edit.
        child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(0);
        click(child<QPushButton>(&window, "ZapiszBut"));
        t.db().rollback();

        if (!stored.isValid()) {
            QCOMPARE(messages.lastText(), reopened);
            QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
            QVERIFY(window.isVisible());
            // The refusal brings the window to the page and tab of the edit that was refused.
            QCOMPARE(child<QTabWidget>(&window, "PageControl1")->currentIndex(), 1);
            QCOMPARE(child<QTabWidget>(&window, "PageControl3")->currentIndex(), 1);
            // Both values keep their seeded numbers, so nothing from the refused save was stored.
            QCOMPARE(storedLoss(t, 2, 16).toDouble(), 8.0);
            QCOMPARE(storedLoss(t, 1, 3).toDouble(), 1.0);
            return;
        }
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(!window.isVisible());
        const QVariant value = storedLoss(t, 2, 16);
        // An empty edit must give a NULL column, and any other value a number.
        QCOMPARE(value.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(value.toDouble(), stored.toDouble());
        QCOMPARE(storedLoss(t, 1, 3).toDouble(), 3.5);
        // The children's loss of component 16 was not touched and keeps its 4.
        QCOMPARE(storedLoss(t, 1, 16).toDouble(), 4.0);
        window.show();
        // The reopened window reads the stored number again and shows it with a decimal comma.
        QCOMPARE(window.edit(1, 16)->text(), reopened);
    }

    // Escape, Enter and the clipboard keys in a loss edit neither close nor save the window;
    // what was typed stays.
    void windowKeysKeepTheTypedText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier);
    }
    void windowKeysKeepTheTypedText()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestDatabase t;
        MessageRecorder messages;
        Fixture::setLosses(false, {{3, {1, 2}}});
        QVERIFY(t.db().commit());
        // The clipboard holds letters, which a paste must not bring into the edit.
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));

        LossesDialog window(t.db());
        window.show();
        QLineEdit *edit = window.edit(0, 3);
        retypeText(edit, QStringLiteral("12,5"));
        edit->setFocus();
        edit->selectAll();
        // The whole text is selected, so a paste or cut that got through would replace or clear
        // it.
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(window.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("12,5"));
        QVERIFY(messages.messages().isEmpty());
        t.db().rollback();
        // Neither Enter nor Escape saved the window, so the seeded 1 remains.
        QCOMPARE(storedLoss(t, 1, 3).toDouble(), 1.0); // nothing saved
    }

    // Leaving the window with typed losses asks as the other editing windows do: "Anuluj"
    // keeps the window and what was typed, "Nie" drops it, "Tak" stores it (or, refused,
    // keeps the window). Without a change nothing is asked.
    void leavingAsksAboutTypedLosses_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed"); // the children's loss of component 3; null: not touched
        QTest::addColumn<bool>("tick");     // "Odliczać" of "Pozostali" clicked
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");     // the window stays open with the change
        QTest::addColumn<double>("stored"); // the children's loss of component 3 afterwards
        // NoButton marks the rows in which no question may be asked.
        const int none = QMessageBox::NoButton;
        for (const char *way : {"button", "closeBox", "escape"}) {
            const QByteArray w(way);
            QTest::newRow(w + " unchanged") << way << QString() << false << none << false << 1.0;
            QTest::newRow(w + " cancelled") << way << "12,5" << false << int(QMessageBox::Cancel) << true << 1.0;
            QTest::newRow(w + " not saved") << way << "12,5" << false << int(QMessageBox::No) << false << 1.0;
            QTest::newRow(w + " saved") << way << "12,5" << false << int(QMessageBox::Yes) << false << 12.5;
        }
        // Ticking a deduction box alone counts as a change and raises the question.
        QTest::newRow("deduction only, cancelled") << "button" << QString() << true << int(QMessageBox::Cancel) << true
                                                   << 1.0;
        // Typing the stored value again is not a change, so the window closes without asking.
        QTest::newRow("retyped as it was") << "button" << "1" << false << none << false << 1.0;
        // After the answer Yes the save of 250 is refused and the window stays open with the typed
        // value.
        QTest::newRow("save refused") << "button" << "250" << false << int(QMessageBox::Yes) << true << 1.0;
    }
    void leavingAsksAboutTypedLosses()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(bool, tick);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(double, stored);
        TestDatabase t;
        MessageRecorder messages;
        Fixture::setLosses(false, {{3, {1, 2}}});
        QVERIFY(t.db().commit());

        LossesDialog window(t.db());
        window.show();
        if (!typed.isNull())
            retypeText(window.edit(0, 3), typed);
        if (tick) {
            child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
            click(child<QCheckBox>(&window, "OdlPozostali"));
        }
        // The answer is queued before the window is left, because the question is asked while it
        // closes.
        if (answer != QMessageBox::NoButton)
            messages.answerNext(QMessageBox::StandardButton(answer));
        if (way == QLatin1String("button")) {
            click(child<QPushButton>(&window, "AnulujBut"));
        } else if (way == QLatin1String("closeBox")) {
            window.close();
        } else {
            // Escape in an edit is refused; on the tick box it leaves the window.
            child<QCheckBox>(&window, "OdlDzieci")->setFocus();
            QTest::keyClick(child<QCheckBox>(&window, "OdlDzieci"), Qt::Key_Escape);
        }

        if (answer == QMessageBox::NoButton) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        } else {
            QVERIFY(!messages.messages().isEmpty());
            // The question is the first message; in the refused save it is followed by the
            // refusal, so the first entry is checked.
            QCOMPARE(messages.messages().first().text,
                     QStringLiteral("Definicja strat została zmieniona.\nCzy zapisać zmiany?"));
            QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QCOMPARE(window.isVisible(), kept);
        if (kept) {
            QCOMPARE(window.edit(0, 3)->text(), typed.isNull() ? QStringLiteral("1") : typed);
            QCOMPARE(child<QCheckBox>(&window, "OdlPozostali")->isChecked(), tick);
        }
        t.db().rollback();
        QCOMPARE(storedLoss(t, 1, 3).toDouble(), stored);
        // No path stores the others deduction, since only the cancelled row ticks it and that row
        // keeps the window open.
        QCOMPARE(t.scalar(QStringLiteral("SELECT ODLICZANIE FROM REDUKCJE WHERE IDENT = 2")).toInt(), 0);
    }

    // The last tab of both pages is "Dodatkowe", as are the tabs before it.
    void tabCaptions()
    {
        TestDatabase t;
        LossesDialog window(t.db());
        // Both pages have ten tabs; the last two are checked by index.
        for (QTabWidget *tabs : {child<QTabWidget>(&window, "PageControl2"), child<QTabWidget>(&window, "PageControl3")}) {
            QCOMPARE(tabs->count(), 10);
            QCOMPARE(tabs->tabText(8), QStringLiteral("Dodatkowe"));
            QCOMPARE(tabs->tabText(9), QStringLiteral("Dodatkowe"));
        }
    }

    void missingRowShowsEmptyAndEachPageKeepsItsDeduction()
    {
        TestDatabase t;
        MessageRecorder messages;
        // Children deduct with 10 for component 3, and others get 20, which the delete below then
        // removes along with their row.
        Fixture::setLosses(true, {{3, {10, 20}}});
        t.exec(QStringLiteral("DELETE FROM REDUKCJE WHERE IDENT = 2"));
        QVERIFY(t.db().commit());
        LossesDialog window(t.db());
        window.show();
        // Each deduction box shows only its own row, so the missing others row leaves its box
        // unticked.
        QVERIFY(child<QCheckBox>(&window, "OdlDzieci")->isChecked());
        QVERIFY(!child<QCheckBox>(&window, "OdlPozostali")->isChecked());
        QCOMPARE(window.edit(0, 3)->text(), QStringLiteral("10"));
        // The others page shows an empty edit, not the 20 of the deleted row.
        QCOMPARE(window.edit(1, 3)->text(), QString());

        child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
        retypeText(window.edit(1, 5), QStringLiteral("7"));
        click(child<QCheckBox>(&window, "OdlPozostali"));
        child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(0);
        // Turning off the children's deduction after ticking the others' shows that each page
        // writes its own flag.
        click(child<QCheckBox>(&window, "OdlDzieci"));
        click(child<QPushButton>(&window, "ZapiszBut"));
        QVERIFY(!window.isVisible());
        t.db().rollback();
        QCOMPARE(t.scalar(QStringLiteral("SELECT ODLICZANIE FROM REDUKCJE WHERE IDENT = 1")).toInt(), 0);
        // The created others row takes the ticked deduction.
        QCOMPARE(t.scalar(QStringLiteral("SELECT ODLICZANIE FROM REDUKCJE WHERE IDENT = 2")).toInt(), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT WIEK FROM REDUKCJE WHERE IDENT = 2")).toString(),
                 QStringLiteral("pozostali"));
        QCOMPARE(storedLoss(t, 2, 5).toDouble(), 7.0);
        // The others row holds only what was typed, so component 3 is NULL, not the deleted 20.
        QVERIFY(storedLoss(t, 2, 3).isNull());
        QCOMPARE(storedLoss(t, 1, 3).toDouble(), 10.0);
        QVERIFY(messages.messages().isEmpty());
    }

    // The analysis deducts a loss read by IDENT: 10 % of energy leaves 90 % of it.
    void analysisEnergyDropsByTheStoredLoss()
    {
        TestDatabase t;
        MessageRecorder messages;
        Fixture::insertHandWorkedCatalogues();
        Fixture::insertHandWorkedMenu();
        // Losses start at 0 for components 3 and 5, so the first result has no loss taken off.
        Fixture::setLosses(false, {{3, {0, 0}}, {5, {0, 0}}});
        const SimpleAnalysisResult before = SimpleAnalysisEngine().compute(t.db(), {Fixture::kFixtureNumber, 1, 110});
        QVERIFY(before.computed());
        // rowOf gives the result row of component 3 and a negative index when it is missing.
        const int energy = before.rowOf(3);
        QVERIFY(energy >= 0);

        LossStorage storage(t.db());
        LossRow children = *storage.read(LossGroup::Children);
        LossRow others = *storage.read(LossGroup::Others);
        children.deduct = others.deduct = true;
        // Both groups get 10 % with deduction on, whatever group the analysed menu falls into.
        children.percent[3 - 1] = others.percent[3 - 1] = 10;
        QCOMPARE(saveLosses(t.db(), children, others), CatalogueSaveResult::Saved);

        const SimpleAnalysisResult after = SimpleAnalysisEngine().compute(t.db(), {Fixture::kFixtureNumber, 1, 110});
        QVERIFY(after.computed());
        QVERIFY(before.rows[size_t(energy)].content);
        // 10 % off leaves 0.9 of the value; for example, 500 before gives 450 after.
        QCOMPARE(*after.rows[size_t(energy)].content, *before.rows[size_t(energy)].content * 0.9);
    }
};

QTEST_MAIN(TestLosses)
#include "tst_losses.moc"
