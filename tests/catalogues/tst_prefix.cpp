/*
 * Drives the prefix-group list window and its edit dialog with simulated clicks and typing against
 * a test database, then checks both what the grid shows and what the group tables hold afterwards.
 * PrefixWindow wires one edit dialog into one list window and sets the mode before showing the
 * list. It also offers helpers that read the grid's first column, select a row by prefix, and fill
 * and save the dialog. Each test seeds rows with insertGroup and commits them before the window is
 * built. Results are read through the fixture after the connection is closed. A MessageRecorder
 * captures message boxes, so tests can queue answers and check the text and count of what was
 * asked.
 */
#include "ProductFixtures.h"
#include "WidgetDriving.h"

#include "catalogues/PrefixGroupEditDialog.h"
#include "catalogues/PrefixGroupsDialog.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The dialog is declared before the list, so it is built first and destroyed last; the list keeps
// a pointer to it from setGroupDialog, and it must not outlive that dialog.
struct PrefixWindow {
    PrefixGroupEditDialog dialog;
    PrefixGroupsDialog list;

    PrefixWindow(Database &database, int mode)
        : dialog(database), list(database)
    {
        list.setGroupDialog(&dialog);
        list.setMode(mode);
        list.show();
    }
    // Returns the prefixes in grid row order, so comparisons with a QStringList also check the
    // order of the rows.
    QStringList shownPrefixes() const
    {
        QStringList prefixes;
        for (int row = 0; row < child<QTableWidget>(&list, "DBGrid1")->rowCount(); ++row)
            prefixes << child<QTableWidget>(&list, "DBGrid1")->item(row, 0)->text();
        return prefixes;
    }
    // Sets the current cell on every matching row; with duplicate prefixes the last match stays
    // current, and with no match the selection is left as it was.
    void select(const QString &prefix)
    {
        for (int row = 0; row < child<QTableWidget>(&list, "DBGrid1")->rowCount(); ++row)
            if (child<QTableWidget>(&list, "DBGrid1")->item(row, 0)->text() == prefix)
                child<QTableWidget>(&list, "DBGrid1")->setCurrentCell(row, 0);
    }
    // Each field is cleared before typing, so in change mode the prefilled prefix and name are
    // replaced rather than appended to; the save click may close the dialog or leave it open after
    // a refusal.
    void type(const QString &prefix, const QString &name)
    {
        child<QLineEdit>(&dialog, "EdP")->clear();
        typeText(child<QLineEdit>(&dialog, "EdP"), prefix);
        child<QLineEdit>(&dialog, "EdN")->clear();
        typeText(child<QLineEdit>(&dialog, "EdN"), name);
        QTest::mouseClick(child<QPushButton>(&dialog, "ZapiszBut"), Qt::LeftButton);
    }
};

class TestPrefix : public QObject {
    Q_OBJECT

    static void insertGroup(TestDatabase &t, const QString &table, const QString &prefix, const QString &kind)
    {
        // The table name is spliced in with arg because a placeholder cannot bind an identifier,
        // while the prefix and kind are bound as values; callers commit and verify afterwards.
        t.db().query()
            .prepare(QStringLiteral("INSERT INTO %1 (PREFIX, KIND) VALUES (:P, :K)").arg(table))
            .bind(QStringLiteral("P"), prefix)
            .bind(QStringLiteral("K"), kind)
            .exec();
    }

private slots:
    // Each row gives a mode, the table that mode must write, and the other table, which must stay
    // untouched.
    void eachModeKeepsItsOwnTable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("otherTable");
        QTest::newRow("own products") << 1 << "KINDSW" << "KINDSPOT";
        QTest::newRow("dishes") << 2 << "KINDSPOT" << "KINDSW";
    }
    void eachModeKeepsItsOwnTable()
    {
        QFETCH(int, mode);
        QFETCH(QString, table);
        QFETCH(QString, otherTable);
        TestDatabase t;
        MessageRecorder messages;
        // Prefix 9 lives only in the other table, so adding 9 later must succeed because prefixes
        // are unique per table.
        insertGroup(t, otherTable, QStringLiteral("9"), QStringLiteral("Z drugiej tabeli"));
        insertGroup(t, table, QStringLiteral("3"), QStringLiteral("Kasze"));
        insertGroup(t, table, QStringLiteral("1"), QStringLiteral("Pieczywo"));
        QVERIFY(t.db().commit());
        PrefixWindow w(t.db(), mode);
        QCOMPARE(w.list.kindsTable(), mode == 1 ? QStringLiteral("KindsW") : QStringLiteral("KindsPot"));
        // Rows were inserted as 3 then 1 but are shown as 1, 3, so the grid is ordered by prefix,
        // not by insertion.
        QCOMPARE(w.shownPrefixes(), (QStringList{"1", "3"}));

        // Add; a prefix of the other table is free here.
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(w.dialog.editMode(), 0);
        w.type(QStringLiteral("9"), QStringLiteral("Słodycze"));
        QVERIFY(!w.dialog.isVisible());
        QCOMPARE(w.shownPrefixes(), (QStringList{"1", "3", "9"}));

        // Change the name only: the group's own prefix does not block it.
        w.select(QStringLiteral("3"));
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        QCOMPARE(w.dialog.editMode(), 1);
        QCOMPARE(child<QLineEdit>(&w.dialog, "EdP")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(&w.dialog, "EdN")->text(), QStringLiteral("Kasze"));
        w.type(QStringLiteral("3"), QStringLiteral("Kasze i ryż"));
        QVERIFY(!w.dialog.isVisible());

        // Delete, at once.
        w.select(QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(&w.list, "UsunBut"), Qt::LeftButton);
        QCOMPARE(w.shownPrefixes(), (QStringList{"3", "9"}));
        // Deleting asks no confirmation and no save raised an error, so nothing was recorded.
        QVERIFY(messages.messages().isEmpty());

        t.db().close();
        // Prefix 1 was deleted, leaving 3 (renamed) and 9 (added).
        QCOMPARE(rowCount(t, table), 2);
        QCOMPARE(t.scalar(QStringLiteral("SELECT KIND FROM %1 WHERE PREFIX = '3'").arg(table)).toString(),
                 QStringLiteral("Kasze i ryż"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT KIND FROM %1 WHERE PREFIX = '9'").arg(table)).toString(),
                 QStringLiteral("Słodycze"));
        // The other table still has only its seeded row, unchanged by any of the three operations.
        QCOMPARE(rowCount(t, otherTable), 1);
        QCOMPARE(t.scalar(QStringLiteral("SELECT KIND FROM %1").arg(otherTable)).toString(),
                 QStringLiteral("Z drugiej tabeli"));
    }

    // Workstations A (the windows) and B both have group 5 open; B renames it "Wyroby
    // domowe" and saves, then A, holding the old copy, renames it "Ciasta" and saves. A is
    // asked, naming the group as B stored it: "Tak" writes A's entries, "Nie" writes nothing
    // and keeps them. A group deleted meanwhile is not written.
    void groupChangedByAnotherWorkstationWhileOpen_data()
    {
        QTest::addColumn<QString>("change"); // what B does
        QTest::addColumn<bool>("replace");
        // Stored rows as PREFIX:KIND joined by LIST; an empty string means the table is empty.
        QTest::addColumn<QString>("stored");
        QTest::newRow("renamed, Tak") << "rename" << true << "5:Ciasta";
        QTest::newRow("renamed, Nie") << "rename" << false << "5:Wyroby domowe";
        // Even with replace true, the deleted group must not be written back, so nothing is
        // stored.
        QTest::newRow("deleted") << "delete" << true << "";
    }
    void groupChangedByAnotherWorkstationWhileOpen()
    {
        QFETCH(QString, change);
        QFETCH(bool, replace);
        QFETCH(QString, stored);
        TestDatabase t;
        MessageRecorder messages;
        insertGroup(t, QStringLiteral("KINDSW"), QStringLiteral("5"), QStringLiteral("Wypieki"));
        QVERIFY(t.db().commit());
        PrefixWindow w(t.db(), 1);
        w.select(QStringLiteral("5"));
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        QVERIFY(w.dialog.isVisible());

        // A second connection to the same database file plays workstation B while A's dialog is
        // still open.
        Database other; // workstation B
        other.setDatabaseName(t.path());
        if (change == QLatin1String("rename")) {
            // Group 5 is the only seeded row, so first() is the group A has open.
            PrefixGroup theirs = PrefixStorage(other, PrefixTable::OwnProducts).groups().first();
            theirs.kind = QStringLiteral("Wyroby domowe");
            CatalogueSaveTry tried;
            QCOMPARE(PrefixStorage(other, PrefixTable::OwnProducts).change(theirs, tried), PrefixStorage::SaveResult::Saved);
        } else {
            other.query().exec(QStringLiteral("DELETE FROM KINDSW"));
            QVERIFY(other.commit());
        }
        // B's connection is closed before A saves, so B's committed change is what A's save meets.
        other.close();

        // The answer is queued before the save click, because the question is asked during the
        // save itself.
        messages.answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
        w.type(QStringLiteral("5"), QStringLiteral("Ciasta"));
        QCOMPARE(messages.messages().size(), 1);
        // The question names the group as B stored it, "Wyroby domowe", not A's original
        // "Wypieki".
        QCOMPARE(messages.lastText(), change == QLatin1String("delete")
                                          ? PrefixStorage::deletedMessage()
                                          : QStringLiteral("Grupa „Wyroby domowe” została w międzyczasie zmieniona na "
                                                           "innym stanowisku.\nCzy zastąpić ją swoją wersją?"));
        // The dialog closes only for a rename answered Tak; on Nie, or when the group was deleted,
        // it stays open.
        QCOMPARE(w.dialog.isVisible(), !replace || change == QLatin1String("delete"));
        // When the dialog stays open, A's typed name is still there to keep or retry.
        if (w.dialog.isVisible())
            QCOMPARE(child<QLineEdit>(&w.dialog, "EdN")->text(), QStringLiteral("Ciasta"));
        t.db().close();
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(PREFIX || ':' || KIND) FROM KINDSW")).toString(), stored);
    }

    void takenPrefixIsRefusedAndTheDialogStays()
    {
        // Covers both adding and changing to a prefix another group already holds.
        TestDatabase t;
        MessageRecorder messages;
        insertGroup(t, QStringLiteral("KINDSW"), QStringLiteral("1"), QStringLiteral("Pieczywo"));
        insertGroup(t, QStringLiteral("KINDSW"), QStringLiteral("2"), QStringLiteral("Mąka"));
        QVERIFY(t.db().commit());
        PrefixWindow w(t.db(), 1);
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        w.type(QStringLiteral("2"), QStringLiteral("Makarony"));
        QCOMPARE(messages.lastText(), QStringLiteral("Taki prefiks już istnieje, musisz zmienić."));
        // The refusal is shown under the error title, and the dialog is not closed.
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(child<QLineEdit>(&w.dialog, "EdP")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>(&w.dialog, "EdN")->text(), QStringLiteral("Makarony"));
        // The refused add wrote nothing: only the two seeded rows exist.
        QCOMPARE(rowCount(t, QStringLiteral("KINDSW")), 2);
        // Closing the dialog here lets the same dialog instance be reopened in change mode below.
        QTest::mouseClick(child<QPushButton>(&w.dialog, "ZamknijBut"), Qt::LeftButton);

        // Changing a group to another group's prefix is refused too.
        w.select(QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        // Group 1 keeps its name but asks for prefix 2, which group 2 already holds.
        w.type(QStringLiteral("2"), QStringLiteral("Pieczywo"));
        // One message from the refused add and one from this refused change.
        QCOMPARE(messages.messages().size(), 2);
        QVERIFY(w.dialog.isVisible());
        // Group 1 did not take prefix 2: still exactly one row has it.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM KINDSW WHERE PREFIX = '2'")).toInt(), 1);
    }

    void quotesAndWildcardsArePlainText()
    {
        TestDatabase t;
        MessageRecorder messages;
        // The seeded prefix holds a percent sign, so a pattern comparison would also claim "1_".
        insertGroup(t, QStringLiteral("KINDSPOT"), QStringLiteral("1%"), QStringLiteral("Zupy"));
        QVERIFY(t.db().commit());
        PrefixWindow w(t.db(), 2);
        // "_" and "%" match only themselves, so "1_" is not taken by "1%".
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        w.type(QStringLiteral("1_"), QStringLiteral("Zupy 'domowe'"));
        QVERIFY(!w.dialog.isVisible());
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        // A prefix with a single quote must be stored as text, not break the statement.
        w.type(QStringLiteral("O'"), QStringLiteral("Obiady"));
        QVERIFY(!w.dialog.isVisible());
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        // The duplicate check matches the quoted prefix exactly, so this second "O'" is refused.
        w.type(QStringLiteral("O'"), QStringLiteral("Drugi raz"));
        QCOMPARE(messages.lastText(), QStringLiteral("Taki prefiks już istnieje, musisz zmienić."));
        // Only the third add raised a message; the first two saved silently.
        QCOMPARE(messages.messages().size(), 1);
        // The two new groups sit in order after the seed.
        QCOMPARE(w.shownPrefixes(), (QStringList{"1%", "1_", "O'"}));
        QCOMPARE(t.scalar(QStringLiteral("SELECT KIND FROM KINDSPOT WHERE PREFIX = '1_'")).toString(),
                 QStringLiteral("Zupy 'domowe'"));
    }

    // With no rows there is no current group, so changing opens no dialog and deleting removes
    // nothing, all without any message.
    void emptyListOffersNothingToChangeOrDelete()
    {
        TestDatabase t;
        MessageRecorder messages;
        PrefixWindow w(t.db(), 1);
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        QVERIFY(!w.dialog.isVisible());
        QTest::mouseClick(child<QPushButton>(&w.list, "UsunBut"), Qt::LeftButton);
        QCOMPARE(child<QTableWidget>(&w.list, "DBGrid1")->rowCount(), 0);
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_MAIN(TestPrefix)
#include "tst_prefix.moc"
