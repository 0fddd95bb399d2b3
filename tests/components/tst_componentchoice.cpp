// The choice of components and the names of the user-named ones: boxes paired with
// their columns through save and reopen, captions by number, names shown by every
// window that lists components, and failed saves that keep the window's entries.

#include "ProgramStart.h"
#include "SimpleAnalysisFixture.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "catalogues/AllProductComponentsWindow.h"
#include "catalogues/AllProductsModel.h"
#include "components/UserComponentNamesDialog.h"
#include "components/LossesDialog.h"
#include "components/ComponentChoiceDialog.h"
#include "db/CatalogueImports.h"
#include "engine/SimpleAnalysisEngine.h"
#include "app/StartupWindows.h"
#include "widgets/CatalogueSaveDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

// Reads the stored flag of one component from the 'Liczyc' row of SKLADN, taking the column name
// from ComponentModel::columnOf, so a test can check one box's saved state without opening the
// dialog again.
int storedFlag(TestDatabase &t, int component)
{
    return t.scalar(QStringLiteral("SELECT %1 FROM SKLADN WHERE WARTOSC = 'Liczyc'").arg(ComponentModel::columnOf(component)))
        .toInt();
}

// Adds up every component column of the 'Liczyc' row as "COALESCE(c1, 0)+COALESCE(c2, 0)+…", so an
// empty column counts as 0. When only component 16's column holds 1, the sum is 1. The tests use
// it to show that a save stored exactly one tick, or none.
int tickedCount(TestDatabase &t)
{
    QStringList sum;
    for (const QString &column : ComponentModel::columns())
        sum << QStringLiteral("COALESCE(%1, 0)").arg(column);
    return t.scalar(QStringLiteral("SELECT %1 FROM SKLADN WHERE WARTOSC = 'Liczyc'").arg(sum.join(QLatin1Char('+'))))
        .toInt();
}

// Makes the commit fail whenever one of the queries finds a row, as a full disk or a lost
// server would.
void refuseCommitWhen(TestDatabase &t, const QStringList &queries)
{
    // Each query is wrapped in EXISTS(...) and the wrappers are joined with OR. The trigger's
    // condition is then true as soon as any one of the queries finds a row, so one call can guard
    // several tables at once.
    QStringList exists;
    for (const QString &query : queries)
        exists << QStringLiteral("EXISTS(%1)").arg(query);
    // The DDL runs on the test database's own connection rather than through a dialog.
    QSqlQuery ddl(t.db().connection());
    QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'")));
    // A Firebird ON TRANSACTION COMMIT trigger runs at every commit, and raising E_REFUSED in it
    // makes that commit fail. With "SELECT 1 FROM SKLADN WHERE SK16 = 1" as the only query, a save
    // that ticks component 16 is refused, while saves of anything else still commit.
    QVERIFY(ddl.exec(QStringLiteral("CREATE TRIGGER REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                                    "IF (%1) THEN EXCEPTION E_REFUSED; END")
                         .arg(exists.join(QStringLiteral(" OR ")))));
    // Committing here puts the exception and the trigger in place for the saves the test makes
    // afterwards. Callers do this before any of the watched rows exist.
    QVERIFY(t.db().commit());
}

// Shows the box's tab and clicks the box.
void tick(ComponentChoiceDialog &window, int component)
{
    // The boxes sit on the pages of "PageControl2". The loop selects the page that holds the box
    // before clicking it, so the click reaches a box the user could see. eachBoxKeepsItsOwnColumn
    // relies on this switch when it compares currentIndex with the expected page.
    QCheckBox *box = window.box(component);
    for (int tab = 0; tab < child<QTabWidget>(&window, "PageControl2")->count(); ++tab)
        if (child<QTabWidget>(&window, "PageControl2")->widget(tab)->isAncestorOf(box))
            child<QTabWidget>(&window, "PageControl2")->setCurrentIndex(tab);
    click(box);
}

} // namespace

// Each slot builds its own TestDatabase and a MessageRecorder, which records the message boxes
// shown and answers them in the order queued with answerNext. A second Database opened on t.path()
// plays another workstation writing to the same file.
class TestComponentChoice : public QObject {
    Q_OBJECT
private slots:
    // Past some numbers, a component's number and its box's object name part ways. Components
    // 94..113 sit in boxes six higher (94 is "skl100", 113 is "skl119"), and so do 114..124 (121
    // is "skl127", 124 is "skl130"), while 93 is still "skl93".
    void eachBoxKeepsItsOwnColumn_data()
    {
        QTest::addColumn<int>("component");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Podstawowe") << 114 << "skl120" << 0 << "Wartość energetyczna wg rozp. 1169/2011 (kJ)";
        QTest::newRow("Mineralne: Żelazo") << 16 << "skl16" << 1 << "Żelazo";
        QTest::newRow("Witaminy") << 31 << "skl31" << 2 << "Witamina C";
        QTest::newRow("Kwasy tłuszczowe") << 121 << "skl127" << 3 << "n-6";
        QTest::newRow("Aminokwasy") << 79 << "skl79" << 4 << "Seryna";
        QTest::newRow("Węglowodany") << 123 << "skl129" << 5 << "Fruktoza";
        QTest::newRow("Procentowy udział: PEB") << 84 << "skl84" << 6 << "Procent energii z białka";
        QTest::newRow("Procentowy udział: PEW") << 86 << "skl86" << 6 << "Procent energii z węglowodanów";
        QTest::newRow("Procentowy udział: last") << 124 << "skl130" << 6 << "Procent energii z błonnika";
        // Unnamed user components are called by their numbers, as the browser and the product dialog call them.
        QTest::newRow("Inne") << 93 << "skl93" << 7 << "Składnik 93";
        QTest::newRow("Dodatkowe: first renumbered") << 94 << "skl100" << 8 << "Składnik 94";
        QTest::newRow("Dodatkowe: last user-named") << 113 << "skl119" << 9 << "Składnik 113";
    }
    // Traces one box through a full round: it starts unticked, is ticked and saved, is unticked
    // but not saved, and is then cleared in the database by hand. After each step the test checks
    // both the dialog and the stored flag.
    void eachBoxKeepsItsOwnColumn()
    {
        QFETCH(int, component);
        QFETCH(QString, box);
        QFETCH(int, tab);
        QFETCH(QString, caption);
        TestDatabase t;
        MessageRecorder messages;
        // An empty list leaves every component unchosen, and the commit lets the window read that
        // state when it opens.
        Fixture::selectComponents({});
        QVERIFY(t.db().commit());

        ComponentChoiceDialog window(t.db());
        window.show();
        auto *check = child<QCheckBox>(&window, box);
        QCOMPARE(check, window.box(component));
        QCOMPARE(check->text(), caption);
        QVERIFY(child<QTabWidget>(&window, "PageControl2")->widget(tab)->isAncestorOf(check));
        // The window always opens on the first page, wherever the box lives.
        QCOMPARE(child<QTabWidget>(&window, "PageControl2")->currentIndex(), 0);
        QVERIFY(!check->isChecked());

        tick(window, component);
        QCOMPARE(child<QTabWidget>(&window, "PageControl2")->currentIndex(), tab);
        click(child<QPushButton>(&window, "ZapiszBut"));
        QVERIFY(!window.isVisible());
        // Rolling back first drops anything this connection holds uncommitted, so the reads below
        // see only what the save committed.
        t.db().rollback();
        // Together these two checks show that the tick landed in this component's own column and
        // in no other.
        QCOMPARE(storedFlag(t, component), 1);
        QCOMPARE(tickedCount(t), 1);

        // Unticked and closed without saving: the next showing shows the stored tick.
        window.show();
        QVERIFY(check->isChecked());
        QCOMPARE(child<QTabWidget>(&window, "PageControl2")->currentIndex(), 0);
        tick(window, component);
        // The queued "No" answers the question that closing with a changed tick asks.
        messages.answerNext(QMessageBox::No);
        click(child<QPushButton>(&window, "ZamknijBut"));
        QCOMPARE(messages.lastText(), QStringLiteral("Wybór składników został zmieniony.\nCzy zapisać zmiany?"));
        messages.clear();
        window.show();
        QVERIFY(check->isChecked());

        // Cleared elsewhere: the showing unticks it, so the next save does not bring it back.
        t.exec(QStringLiteral("UPDATE SKLADN SET %1 = 0").arg(ComponentModel::columnOf(component)));
        QVERIFY(t.db().commit());
        // Hiding and showing again makes the window reload the ticks from the database. This is
        // how the UPDATE made behind its back reaches the box.
        window.hide();
        window.show();
        QVERIFY(!check->isChecked());
        // With the box now unticked, saving must store no tick at all and ask nothing.
        click(child<QPushButton>(&window, "ZapiszBut"));
        t.db().rollback();
        QCOMPARE(tickedCount(t), 0);
        QVERIFY(messages.messages().isEmpty());
    }

    // Same as the round above but with component 3 already stored. The dropped tick on 16 must not
    // come back on the next showing, while 3 stays ticked and survives the next save.
    void unsavedTickIsNotKeptByTheNextShowing()
    {
        TestDatabase t;
        MessageRecorder messages;
        Fixture::selectComponents({3});
        QVERIFY(t.db().commit());
        ComponentChoiceDialog window(t.db());
        window.show();
        tick(window, 16);
        messages.answerNext(QMessageBox::No);
        click(child<QPushButton>(&window, "ZamknijBut"));
        window.show();
        QVERIFY(!window.box(16)->isChecked());
        QVERIFY(window.box(3)->isChecked());
        click(child<QPushButton>(&window, "ZapiszBut"));
        t.db().rollback();
        QCOMPARE(storedFlag(t, 16), 0);
        QCOMPARE(storedFlag(t, 3), 1);
    }

    // Leaving the window with changed ticks asks as the other editing windows do: "Anuluj"
    // keeps the window and the ticks, "Nie" drops them, "Tak" stores them (or, refused,
    // keeps the window). A box ticked and unticked again is no change.
    void leavingAsksAboutChangedTicks_data()
    {
        // The ways of leaving are the close button "ZamknijBut", the window's close box and the
        // Escape key.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QList<int>>("clicked"); // boxes clicked, in order
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuseCommit");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("stored"); // the flag of component 16 afterwards
        // NoButton marks rows where no question may appear, so no answer is queued for them.
        const int none = QMessageBox::NoButton;
        // The three ways of leaving times the four outcomes give twelve rows; three more follow
        // for the special cases.
        for (const char *way : {"button", "closeBox", "escape"}) {
            const QByteArray w(way);
            QTest::newRow(w + " unchanged") << way << QList<int>{} << none << false << false << 0;
            QTest::newRow(w + " cancelled") << way << QList<int>{16} << int(QMessageBox::Cancel) << false << true << 0;
            QTest::newRow(w + " not saved") << way << QList<int>{16} << int(QMessageBox::No) << false << false << 0;
            QTest::newRow(w + " saved") << way << QList<int>{16} << int(QMessageBox::Yes) << false << false << 1;
        }
        // Clicking 16 twice returns it to its stored state, so leaving asks nothing and stores
        // nothing.
        QTest::newRow("ticked and unticked again") << "button" << QList<int>{16, 16} << none << false << false << 0;
        // Component 3 is stored ticked, so the first click unticks it and the two clicks on 16
        // cancel out. The net change still makes the window ask, and "Cancel" keeps it open with 3
        // still stored.
        QTest::newRow("another box unticked") << "button" << QList<int>{3, 16, 16} << int(QMessageBox::Cancel) << false
                                              << true << 0;
        // The trigger refuses any commit that sets SK16 to 1, so answering "Yes" cannot store the
        // tick. The window must then stay open with its ticks, and the stored flag remains 0.
        QTest::newRow("save refused") << "button" << QList<int>{16} << int(QMessageBox::Yes) << true << true << 0;
    }
    void leavingAsksAboutChangedTicks()
    {
        QFETCH(QString, way);
        QFETCH(QList<int>, clicked);
        QFETCH(int, answer);
        QFETCH(bool, refuseCommit);
        QFETCH(bool, kept);
        QFETCH(int, stored);
        TestDatabase t;
        MessageRecorder messages;
        Fixture::selectComponents({3});
        QVERIFY(t.db().commit());
        // The trigger is set up before the window opens, so that the window's own save is the
        // commit it refuses.
        if (refuseCommit)
            refuseCommitWhen(t, {QStringLiteral("SELECT 1 FROM SKLADN WHERE SK16 = 1")});
        ComponentChoiceDialog window(t.db());
        window.show();
        for (int component : clicked)
            tick(window, component);
        // Snapshot of the ticks before leaving. When the window is kept, its ticks must match this
        // unchanged.
        const QList<bool> ticks = window.ticked();
        if (answer != QMessageBox::NoButton)
            messages.answerNext(QMessageBox::StandardButton(answer));
        if (way == QLatin1String("button")) {
            click(child<QPushButton>(&window, "ZamknijBut"));
        } else if (way == QLatin1String("closeBox")) {
            window.close();
        } else {
            // A check box does not use Escape, so the key is passed on to the dialog as if the
            // user left it. The key goes to the first clicked box, or to box 3 when no box was
            // clicked.
            QTest::keyClick(window.box(clicked.value(0, 3)), Qt::Key_Escape);
        }

        if (answer == QMessageBox::NoButton) {
            // The text of any unexpected message is printed to make a failure readable.
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        } else {
            QCOMPARE(messages.messages().first().text,
                     QStringLiteral("Wybór składników został zmieniony.\nCzy zapisać zmiany?"));
            // The question offers exactly three buttons, and Cancel is the one that keeps the
            // window.
            QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QCOMPARE(window.isVisible(), kept);
        if (kept)
            QCOMPARE(window.ticked(), ticks);
        t.db().rollback();
        // Component 3 is never saved unticked: the only row that unticks it answers "Cancel". So
        // its flag stays 1 in every row.
        QCOMPARE(storedFlag(t, 16), stored);
        QCOMPARE(storedFlag(t, 3), 1);
    }

    void missingFlagRowIsMadeOnSave_data()
    {
        // Each removal leaves no 'Liczyc' row: the first deletes all rows of SKLADN, the second
        // renames the only one to 'Inne'.
        QTest::addColumn<QString>("removal");
        QTest::newRow("no row at all") << "DELETE FROM SKLADN";
        QTest::newRow("only another row") << "UPDATE SKLADN SET WARTOSC = 'Inne'";
    }
    // Without a 'Liczyc' row, the window shows every box unticked, and the save must create the
    // row rather than fail or update nothing.
    void missingFlagRowIsMadeOnSave()
    {
        QFETCH(QString, removal);
        TestDatabase t;
        MessageRecorder messages;
        t.exec(removal);
        QVERIFY(t.db().commit());
        ComponentChoiceDialog window(t.db());
        window.show();
        // Checks every box from 1 to ComponentModel::kCount, not only the one that will be ticked.
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            QVERIFY(!window.box(n)->isChecked());
        tick(window, 16);
        click(child<QPushButton>(&window, "ZapiszBut"));
        QVERIFY(!window.isVisible());
        t.db().rollback();
        // Exactly one 'Liczyc' row after the save: one is created and none is duplicated.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN WHERE WARTOSC = 'Liczyc'")).toInt(), 1);
        QCOMPARE(storedFlag(t, 16), 1);
        QCOMPARE(tickedCount(t), 1);
        // A NULL SK1 would fail "SK1 = 0", so the counts match only if every SKLADN row, including
        // an 'Inne' row still there, has SK16 stored as 1 and SK1 stored as 0.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN WHERE SK16 = 1 AND SK1 = 0")),
                 t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN")));
        window.show();
        QVERIFY(window.box(16)->isChecked());
    }

    // Stores two SKLADN rows: the 'Liczyc' row with 5 chosen, and an 'Inne' row with only SK1 set.
    // After 16 is ticked and saved, both rows must carry the same choice.
    void twoFlagRowsGetTheSameChoice()
    {
        TestDatabase t;
        MessageRecorder messages;
        Fixture::selectComponents({5});
        t.exec(QStringLiteral("INSERT INTO SKLADN (WARTOSC, SK1) VALUES ('Inne', 1)"));
        QVERIFY(t.db().commit());
        ComponentChoiceDialog window(t.db());
        window.show();
        tick(window, 16);
        click(child<QPushButton>(&window, "ZapiszBut"));
        t.db().rollback();
        // Packs three flags into one number per row. SK16 1, SK5 1 and SK1 0 give 1 + 10 + 0 = 11,
        // so a single distinct value means the rows agree on all three.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(DISTINCT SK16 + 10 * SK5 + 100 * SK1) FROM SKLADN")).toInt(), 1);
    }

    // SKLADN01 holds the user components' names and units by NR. Here the row of 88 is removed,
    // and 89 and 113 are given names, to show that captions are matched by NR rather than by where
    // rows lie.
    void captionsFollowTheNumberNotTheStoredOrder()
    {
        TestDatabase t;
        MessageRecorder messages;
        t.exec(QStringLiteral("DELETE FROM SKLADN01 WHERE NR = 88"));
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina', JEDNOSTKA = 'mg' WHERE NR = 89"));
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Luteina', JEDNOSTKA = 'µg' WHERE NR = 113"));
        QVERIFY(t.db().commit());

        ComponentChoiceDialog choice(t.db());
        choice.show();
        // With no row for 88, the box falls back to its number.
        QCOMPARE(choice.box(88)->text(), QStringLiteral("Składnik 88"));
        QCOMPARE(choice.box(89)->text(), QStringLiteral("Kofeina"));
        QCOMPARE(choice.box(113)->text(), QStringLiteral("Luteina"));

        UserComponentNamesDialog names(t.db());
        names.show();
        QCOMPARE(names.nameEdit(88)->text(), QString());
        QCOMPARE(names.nameEdit(89)->text(), QStringLiteral("Kofeina"));
        QCOMPARE(names.unitEdit(113)->text(), QStringLiteral("µg"));
        // The edits' object names do not follow the component numbers: 113's name edit is "Edit45"
        // and 88's unit edit is "EditN4".
        QCOMPARE(names.nameEdit(113)->objectName(), QStringLiteral("Edit45"));
        QCOMPARE(names.unitEdit(88)->objectName(), QStringLiteral("EditN4"));

        // The missing row is made when the names are saved.
        typeText(names.nameEdit(88), QStringLiteral("Teina"));
        click(child<QPushButton>(&names, "ZapiszBut"));
        QVERIFY(!names.isVisible());
        t.db().rollback();
        QCOMPARE(t.scalar(QStringLiteral("SELECT NAZWA_SKL FROM SKLADN01 WHERE NR = 88")).toString(),
                 QStringLiteral("Teina"));
        // 124 rows again: the deleted row of 88 is recreated, and the save adds no other rows.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN01")).toInt(), 124);
        QVERIFY(messages.messages().isEmpty());
    }

    // Workstations A and B both have "Nagłówki" open. B names component 87 "Kofeina" / "mg"
    // and saves, or removes the rows of components 87..113 (no version of them is left to
    // compare), or imports the settings with 87 so named. Then A, holding the old names,
    // names 88 "Teina" and saves. A is asked once: "Tak" writes A's names, "Nie" writes
    // nothing and keeps A's entries and the window. After the import A is told that nothing
    // was written, whatever it would answer.
    void namesChangedByAnotherWorkstationWhileOpen_data()
    {
        QTest::addColumn<QString>("other"); // what B does
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("told");
        // Values are "name/unit"; "/" means neither is set.
        QTest::addColumn<QString>("stored87"); // name/unit afterwards
        QTest::addColumn<QString>("stored88");
        const QString changed = QStringLiteral("Nazwy składników użytkownika zostały w międzyczasie zmienione na "
                                               "innym stanowisku.\nCzy zastąpić je swoją wersją?");
        // A held the old, empty names, so "Tak" writes them over B's 87 and adds 88.
        QTest::newRow("edited, Tak") << "edit" << true << changed << "/" << "Teina/";
        QTest::newRow("edited, Nie") << "edit" << false << changed << "Kofeina/mg" << "/";
        // After B's removal, A's "Tak" writes all of A's rows back, which is why the count below
        // is again 124.
        QTest::newRow("removed, Tak") << "remove" << true << changed << "/" << "Teina/";
        // After an import the answer has no effect: A is only told, and B's imported name for 87
        // remains.
        QTest::newRow("imported, Tak") << "import" << true << CatalogueSaveDialog::replacedByImportMessage()
                                       << "Kofeina/mg" << "/";
    }
    void namesChangedByAnotherWorkstationWhileOpen()
    {
        QFETCH(QString, other);
        QFETCH(bool, replace);
        QFETCH(QString, told);
        QFETCH(QString, stored87);
        QFETCH(QString, stored88);
        TestDatabase t;
        MessageRecorder messages;
        // A separate connection to the same database file acts as workstation B.
        Database b; // workstation B
        b.setDatabaseName(t.path());
        UserComponentNamesDialog ours(t.db());
        ours.show();
        if (other == QLatin1String("edit")) {
            UserComponentNamesDialog theirs(b);
            theirs.show();
            typeText(theirs.nameEdit(87), QStringLiteral("Kofeina"));
            typeText(theirs.unitEdit(87), QStringLiteral("mg"));
            click(child<QPushButton>(&theirs, "ZapiszBut"));
            QVERIFY(!theirs.isVisible());
        } else if (other == QLatin1String("remove")) {
            b.query().exec(QStringLiteral("DELETE FROM SKLADN01 WHERE NR BETWEEN 87 AND 113"));
            QVERIFY(b.commit());
        } else {
            // What the settings' import does: the table replaced and the replacement recorded.
            b.query().exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina', JEDNOSTKA = 'mg' WHERE NR = 87"));
            CatalogueImports::record(b, QStringLiteral("SKLADN01"));
            QVERIFY(b.commit());
        }
        // B's connection is closed before A saves, so A's save is the only open writer.
        b.close();

        typeText(ours.nameEdit(88), QStringLiteral("Teina"));
        // A second question, as a save that cannot agree to what it found would ask, is refused.
        messages.answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
        messages.answerNext(QMessageBox::No);
        click(child<QPushButton>(&ours, "ZapiszBut"));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), told);
        // Whether A's names reached the table follows from the expected 88. The window closes only
        // in that case, and 88's entry stays typed either way.
        const bool written = stored88 == QLatin1String("Teina/");
        QCOMPARE(ours.isVisible(), !written);
        QCOMPARE(ours.nameEdit(88)->text(), QStringLiteral("Teina"));
        t.db().close();
        // COALESCE turns a missing name or unit into an empty string, so both columns can be read
        // as one "name/unit" value.
        const QString stored = QStringLiteral("SELECT COALESCE(NAZWA_SKL, '') || '/' || COALESCE(JEDNOSTKA, '') "
                                              "FROM SKLADN01 WHERE NR = %1");
        QCOMPARE(t.scalar(stored.arg(87)).toString(), stored87);
        QCOMPARE(t.scalar(stored.arg(88)).toString(), stored88);
        // In every row, including the removal one, the table ends with all 124 rows.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN01")).toInt(), 124);
    }

    // "Straty" and "Wybór składników" are open on A and B; B saves a change (children's energy
    // loss 15, "Energia (kJ)" unticked), then A saves its own (children's protein loss 10,
    // "Żelazo" ticked). A is asked first: "Tak" stores A's entries over B's, "Nie" writes
    // nothing and keeps them. After B's import of the settings, A's save is refused.
    void savedOverAnotherWorkstationOnlyWhenAgreed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("meanwhile"); // what B does: "save" or "import"
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("oursStored");
        // The two windows ask with their own wording but the same shape as the names window.
        const QString lossesChanged = QStringLiteral("Straty zostały w międzyczasie zmienione na innym stanowisku.\n"
                                                     "Czy zastąpić je swoją wersją?");
        const QString choiceChanged = QStringLiteral("Ustawienia składników zostały w międzyczasie zmienione na "
                                                     "innym stanowisku.\nCzy zastąpić je swoją wersją?");
        const int none = QMessageBox::NoButton;
        QTest::newRow("losses, Tak") << "losses" << "save" << int(QMessageBox::Yes) << lossesChanged << true;
        QTest::newRow("losses, Nie") << "losses" << "save" << int(QMessageBox::No) << lossesChanged << false;
        // After an import, the refusal is only shown, so no answer is queued; it must still be the
        // single message.
        QTest::newRow("losses, import") << "losses" << "import" << none
                                        << QStringLiteral("Straty zostały w międzyczasie zastąpione przez import na "
                                                          "innym stanowisku. Nic nie zostało zapisane; otwórz okno "
                                                          "ponownie.")
                                        << false;
        QTest::newRow("choice, Tak") << "choice" << "save" << int(QMessageBox::Yes) << choiceChanged << true;
        QTest::newRow("choice, Nie") << "choice" << "save" << int(QMessageBox::No) << choiceChanged << false;
        QTest::newRow("choice, import") << "choice" << "import" << none
                                        << QStringLiteral("Ustawienia składników zostały w międzyczasie zastąpione "
                                                          "przez import na innym stanowisku. Nic nie zostało "
                                                          "zapisane; otwórz okno ponownie.")
                                        << false;
    }
    void savedOverAnotherWorkstationOnlyWhenAgreed()
    {
        QFETCH(QString, window);
        QFETCH(QString, meanwhile);
        QFETCH(int, answer);
        QFETCH(QString, told);
        QFETCH(bool, oursStored);
        const bool losses = window == QLatin1String("losses");
        TestDatabase t;
        MessageRecorder messages;
        // Component 2 starts ticked. In the choice rows, B unticks it while A still holds it
        // ticked.
        Fixture::selectComponents({2});
        QVERIFY(t.db().commit());
        Database other; // workstation B
        other.setDatabaseName(t.path());

        LossesDialog oursLosses(t.db());
        ComponentChoiceDialog oursChoice(t.db());
        // Both dialogs are built, but only the one this row is about is shown and driven.
        QDialog &ours = losses ? static_cast<QDialog &>(oursLosses) : oursChoice;
        ours.show();
        if (meanwhile == QLatin1String("save")) {
            LossesDialog theirsLosses(other);
            ComponentChoiceDialog theirsChoice(other);
            // B's dialogs live only inside this block, so they are gone once B's save is done.
            QDialog &theirs = losses ? static_cast<QDialog &>(theirsLosses) : theirsChoice;
            theirs.show();
            if (losses)
                retypeText(theirsLosses.edit(0, 3), QStringLiteral("15"));
            else
                tick(theirsChoice, 2);
            click(child<QPushButton>(&theirs, "ZapiszBut"));
            QVERIFY(!theirs.isVisible());
        } else {
            // What the import does: the table replaced by B's rows and the replacement recorded.
            const QString table = losses ? QStringLiteral("REDUKCJE") : QStringLiteral("SKLADN");
            // The import is imitated by emptying the table and refilling it with B's rows.
            other.query().exec(QStringLiteral("DELETE FROM ") + table);
            if (losses)
                other.query().exec(QStringLiteral("INSERT INTO REDUKCJE (WIEK, IDENT, ODLICZANIE, SK3, SK5) "
                                                  "SELECT IIF(I = 1, 'dzieci 1-6', 'pozostali'), I, 0, 15, 0 FROM "
                                                  "(SELECT 1 AS I FROM RDB$DATABASE UNION ALL "
                                                  "SELECT 2 FROM RDB$DATABASE)"));
            else
                other.query().exec(QStringLiteral("INSERT INTO SKLADN (WARTOSC, SK2, SK16) VALUES ('Liczyc', 0, 0)"));
            // Records that this table was replaced by an import. A's later save finds this record
            // and refuses instead of asking.
            CatalogueImports::record(other, table);
            QVERIFY(other.commit());
        }
        // B's work must not make A's open window show anything.
        QVERIFY(messages.messages().isEmpty());
        other.close();

        if (losses)
            retypeText(oursLosses.edit(0, 5), QStringLiteral("10"));
        else
            tick(oursChoice, 16);
        if (answer != QMessageBox::NoButton)
            messages.answerNext(QMessageBox::StandardButton(answer));
        click(child<QPushButton>(&ours, "ZapiszBut"));
        // Exactly one message: either the question or the refusal.
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), told);
        QCOMPARE(ours.isVisible(), !oursStored);
        // A's entry stays in the window whether or not it was stored.
        QVERIFY(losses ? oursLosses.edit(0, 5)->text() == QLatin1String("10") : oursChoice.box(16)->isChecked());
        t.db().rollback();
        // "0/10" is A's version: IDENT 1 had SK3 0 when A opened, and A typed SK5 10. "15/0" is
        // B's. For the choice, "1/1" has A's held tick on 2 plus the new tick on 16, and "0/0" is
        // B's.
        if (losses)
            QCOMPARE(t.scalar(QStringLiteral("SELECT CAST(SK3 AS INTEGER) || '/' || CAST(SK5 AS INTEGER) "
                                             "FROM REDUKCJE WHERE IDENT = 1"))
                         .toString(),
                     oursStored ? QStringLiteral("0/10") : QStringLiteral("15/0"));
        else
            QCOMPARE(t.scalar(QStringLiteral("SELECT SK2 || '/' || SK16 FROM SKLADN WHERE WARTOSC = 'Liczyc'")).toString(),
                     oursStored ? QStringLiteral("1/1") : QStringLiteral("0/0"));
    }

    // A name given to component 87 shows in the choice, the loss labels and the browser.
    void namesAreShownWhereComponentsAreListed()
    {
        TestDatabase t;
        MessageRecorder messages;
        UserComponentNamesDialog names(t.db());
        names.show();
        // The name edit keeps only the first 36 characters of a longer entry.
        retypeText(names.nameEdit(87), QStringLiteral("Kofeina w napojach i kawie, ziarnistej na wagę"));
        QCOMPARE(names.nameEdit(87)->text().size(), 36);
        retypeText(names.nameEdit(87), QStringLiteral("Kofeina"));
        retypeText(names.unitEdit(87), QStringLiteral("mgxx!"));
        // Of "mgxx!", the unit edit keeps "mgxx".
        QCOMPARE(names.unitEdit(87)->text(), QStringLiteral("mgxx"));
        retypeText(names.unitEdit(87), QStringLiteral("mg"));
        retypeText(names.nameEdit(113), QStringLiteral("Żółcień"));
        click(child<QPushButton>(&names, "ZapiszBut"));
        QVERIFY(!names.isVisible());

        // Typing and closing without saving changes nothing.
        names.show();
        QCOMPARE(names.nameEdit(87)->text(), QStringLiteral("Kofeina"));
        retypeText(names.nameEdit(87), QStringLiteral("Teina"));
        messages.answerNext(QMessageBox::No);
        // "AnulujBut" asks the same save question when the names were changed; the queued "No"
        // throws the typing away.
        click(child<QPushButton>(&names, "AnulujBut"));
        QCOMPARE(messages.lastText(), QStringLiteral("Nazwy składników zostały zmienione.\nCzy zapisać zmiany?"));
        messages.clear();
        names.show();
        QCOMPARE(names.nameEdit(87)->text(), QStringLiteral("Kofeina"));

        ComponentChoiceDialog choice(t.db());
        choice.show();
        QCOMPARE(choice.box(87)->text(), QStringLiteral("Kofeina"));
        QCOMPARE(choice.box(113)->text(), QStringLiteral("Żółcień"));

        LossesDialog losses(t.db());
        losses.show();
        // Labels L1 and L1a both belong to component 87, on the two pages; L27a belongs to 113.
        QCOMPARE(child<QLabel>(&losses, QStringLiteral("L1"))->text(), QStringLiteral("Kofeina"));
        QCOMPARE(child<QLabel>(&losses, QStringLiteral("L1a"))->text(), QStringLiteral("Kofeina"));
        QCOMPARE(child<QLabel>(&losses, QStringLiteral("L27a"))->text(), QStringLiteral("Żółcień"));

        auto *browser = new AllProductComponentsWindow(t.db());
        browser->show();
        // Component columns of the browser start at kFirstComponentColumn, so component 87 is 86
        // columns after the first. Its header joins the name and the unit as "Kofeina [mg]".
        const int column = AllProductsModel::kFirstComponentColumn + 87 - 1;
        QCOMPARE(browser->model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Kofeina [mg]"));
        browser->close();
        QVERIFY(messages.messages().isEmpty());
    }

    // A component without a name is called by its number wherever it is listed: the loss
    // labels of both pages and the rows of "Nagłówki", whose label names the row's
    // component while its name is in the edit.
    void componentsWithoutANameAreCalledByTheirNumbers_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("component");
        QTest::addColumn<QString>("shown");
        // The window column holds "losses" plus the object name of the label to read.
        QTest::newRow("losses, children's page") << "losses L1" << 87 << "Składnik 87";
        // 113's stored name is only blanks, which counts as no name.
        QTest::newRow("losses, the others' page") << "losses L27a" << 113 << "Składnik 113";
        QTest::newRow("losses, a named component") << "losses L2a" << 88 << "Kofeina";
        QTest::newRow("headings, left column") << "headings" << 87 << "Składnik 87";
        QTest::newRow("headings, right column") << "headings" << 113 << "Składnik 113";
        // In "Nagłówki" the label names the row by number even when the component has a name; the
        // name itself is in the edit.
        QTest::newRow("headings, a named component") << "headings" << 88 << "Składnik 88";
    }
    void componentsWithoutANameAreCalledByTheirNumbers()
    {
        QFETCH(QString, window);
        QFETCH(int, component);
        QFETCH(QString, shown);
        TestDatabase t;
        MessageRecorder messages;
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina', JEDNOSTKA = 'mg' WHERE NR = 88"));
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = '  ' WHERE NR = 113"));
        QVERIFY(t.db().commit());
        if (window.startsWith(QLatin1String("losses"))) {
            LossesDialog losses(t.db());
            losses.show();
            // section(' ', 1) takes the label's object name, for example "L1" out of "losses L1".
            QCOMPARE(child<QLabel>(&losses, window.section(QLatin1Char(' '), 1))->text(), shown);
        } else {
            UserComponentNamesDialog names(t.db());
            names.show();
            QLabel *label = nullptr;
            // The row's label is found as the one whose buddy is the component's name edit.
            for (QLabel *each : names.findChildren<QLabel *>())
                if (each->buddy() == names.nameEdit(component))
                    label = each;
            QVERIFY(label);
            QCOMPARE(label->text(), shown);
            QVERIFY(label->isVisible());
            // On the row of its edit.
            const int editMiddle = names.nameEdit(component)->geometry().center().y();
            QVERIFY(label->geometry().top() <= editMiddle && editMiddle <= label->geometry().bottom());
        }
        QVERIFY(messages.messages().isEmpty());
    }

    void failedCommitKeepsTheWindowAndItsEntries_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("choice") << "choice";
        QTest::newRow("names") << "names";
        QTest::newRow("losses") << "losses";
    }
    // One trigger guards all three windows, and each window makes one of its changes hit a watched
    // query. The check afterwards shows that the window's other changes, such as "Kofeina" or the
    // loss 15, were not committed either.
    void failedCommitKeepsTheWindowAndItsEntries()
    {
        QFETCH(QString, window);
        TestDatabase t;
        MessageRecorder messages;
        Fixture::selectComponents({});
        refuseCommitWhen(t, {QStringLiteral("SELECT 1 FROM SKLADN WHERE SK16 = 1"),
                             QStringLiteral("SELECT 1 FROM SKLADN01 WHERE NAZWA_SKL = 'Odmowa'"),
                             QStringLiteral("SELECT 1 FROM REDUKCJE WHERE SK16 = 99")});
        // The unique_ptr owns whichever dialog is built. The lambda keeps a raw pointer that stays
        // valid for as long as the dialog is alive.
        std::unique_ptr<QDialog> dialog;
        std::function<bool()> entriesKept;
        if (window == QLatin1String("choice")) {
            auto *choice = new ComponentChoiceDialog(t.db());
            dialog.reset(choice);
            choice->show();
            tick(*choice, 16);
            click(child<QPushButton>(choice, "ZapiszBut"));
            entriesKept = [choice] { return choice->box(16)->isChecked(); };
        } else if (window == QLatin1String("names")) {
            auto *names = new UserComponentNamesDialog(t.db());
            dialog.reset(names);
            names->show();
            retypeText(names->nameEdit(87), QStringLiteral("Kofeina"));
            retypeText(names->nameEdit(90), QStringLiteral("Odmowa"));
            click(child<QPushButton>(names, "ZapiszBut"));
            entriesKept = [names] { return names->nameEdit(90)->text() == QLatin1String("Odmowa"); };
        } else {
            auto *losses = new LossesDialog(t.db());
            dialog.reset(losses);
            losses->show();
            retypeText(losses->edit(0, 3), QStringLiteral("15"));
            // The loss 99 for component 16 on the second page is the value the trigger watches for
            // in REDUKCJE.
            retypeText(losses->edit(1, 16), QStringLiteral("99"));
            click(child<QPushButton>(losses, "ZapiszBut"));
            entriesKept = [losses] { return losses->edit(0, 3)->text() == QLatin1String("15"); };
        }
        QCOMPARE(messages.messages().size(), 1);
        // The refused commit is reported once, with the general write error.
        QCOMPARE(messages.lastText(), QStringLiteral("Błąd zapisu danych do bazy."));
        QVERIFY(dialog->isVisible());
        QVERIFY(entriesKept());
        // Nothing of the save is stored.
        t.db().rollback();
        QCOMPARE(tickedCount(t), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM SKLADN01 WHERE NAZWA_SKL IN ('Kofeina', 'Odmowa')")).toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM REDUKCJE WHERE SK3 = 15")).toInt(), 0);
    }

    // Ticking "Żelazo" through the menu and saving brings it into the simple analysis.
    void tickedComponentAppearsInTheAnalysis()
    {
        // The temporary folder gives the running program a lock location of its own.
        QTemporaryDir lockFolder;
        RunningProgram program(lockFolder.path());
        // The fixture rows go in through testDb and must be committed before the analysis can read
        // them.
        Fixture::insertHandWorkedCatalogues();
        Fixture::insertHandWorkedMenu();
        QVERIFY(testDb->commit());
        // A row index of -1 means the analysis has no row for component 16 yet.
        QCOMPARE(SimpleAnalysisEngine().compute(program.database().db(), {Fixture::kFixtureNumber, 1, 110}).rowOf(16), -1);

        // All three settings windows must be reachable from the main window's menu.
        for (QAction *item : {child<QAction>(mainWindow(), "Ustawienieskadnikw1"), child<QAction>(mainWindow(), "Nagwki1"), child<QAction>(mainWindow(), "Odchyleniastrat1")})
            QVERIFY(item->isEnabled());
        child<QAction>(mainWindow(), "Ustawienieskadnikw1")->trigger();
        // The menu opens the program's shared componentChoiceDialog, and it must be modal.
        QVERIFY(componentChoiceDialog->isVisible() && componentChoiceDialog->isModal());
        QCOMPARE(child<QCheckBox>(componentChoiceDialog, QStringLiteral("skl16"))->text(), QStringLiteral("Żelazo"));
        tick(*componentChoiceDialog, 16);
        click(child<QPushButton>(componentChoiceDialog, "ZapiszBut"));
        QVERIFY(!componentChoiceDialog->isVisible());
        // After the save, the same analysis includes a row for component 16.
        QVERIFY(SimpleAnalysisEngine().compute(program.database().db(), {Fixture::kFixtureNumber, 1, 110}).rowOf(16) >= 0);

        // The other two menu windows open modal and can be left with "AnulujBut" without showing
        // any message.
        child<QAction>(mainWindow(), "Nagwki1")->trigger();
        QVERIFY(userComponentNamesDialog->isVisible() && userComponentNamesDialog->isModal());
        click(child<QPushButton>(userComponentNamesDialog, "AnulujBut"));
        child<QAction>(mainWindow(), "Odchyleniastrat1")->trigger();
        QVERIFY(lossesDialog->isVisible() && lossesDialog->isModal());
        click(child<QPushButton>(lossesDialog, "AnulujBut"));
        QVERIFY(program.messages().messages().isEmpty());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestComponentChoice)
#include "tst_componentchoice.moc"
