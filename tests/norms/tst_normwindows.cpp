// The catalogue and the editor driven as a user works them.

#include "TestSupport.h"
#include "WidgetDriving.h"

#include "db/CatalogueImports.h"
#include "db/ComponentModel.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "norms/NormFieldTable.h"
#include "norms/NormStorage.h"
#include "NormWindows.h"
#include "norms/NormEditorDialog.h"
#include "norms/NormCatalogueDialog.h"
#include "app/StartupWindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// Gives each cell a value built from its level and component, so a value that lands in the wrong
// cell shows up on comparison. For example, the level with index 0 and component 5 gives "15", and
// index 1 with component 12 gives "212". The one range exists because a save also has to accept
// "8000-9000", not only plain numbers.
QString cellText(NormLevel level, int component)
{
    // One cell holds a range, as norms are often written.
    if (level == NormLevel::Z && component == 2)
        return QStringLiteral("8000-9000");
    return QStringLiteral("%1%2").arg(levelIndex(level) + 1).arg(component);
}

// Types into a line edit the way a user overwrites a field. Focusing first sends the keys to this
// edit, and selecting all makes the new text replace what is already there instead of being added
// to it.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string sends no keys, so the selection would stay. Backspace deletes it,
    // which is how a field such as weight, which starts at "0" in a new norm, ends up really
    // empty.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
}

// Stores a complete group in the set for the given mode, with no window involved, and returns it.
// Every head field and every cell starts with the tag, so groups made with different tags are told
// apart. Callers use the returned group's ident and values to find and compare the stored rows.
NormGroup storedGroup(int mode, const QString &tag)
{
    NormGroup group;
    group.rodzaj = QStringLiteral("Grupa ") + tag;
    group.wiek = QStringLiteral("wiek ") + tag;
    group.waga = QStringLiteral("waga ") + tag;
    group.akt = QStringLiteral("akt ") + tag;
    for (NormLevel level : kNormLevels)
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            group.setValue(level, n, tag + cellText(level, n));
    // The save is made through the same storage class the editor uses, so the windows later list
    // the group exactly as they would list one they stored themselves.
    CatalogueSaveTry tried;
    NormStorage(*testDb).save(*NormSets::forMode(mode), group, tried);
    return group;
}

// Reads one column of the row with the given IDENT and returns it as text. The table and column
// are pasted into the SQL, so they must be plain identifiers such as "NORMSZZW" and "SK5".
QString storedText(TestDatabase &t, const QString &table, const QString &column, int ident)
{
    return t.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE IDENT = %3").arg(column, table).arg(ident)).toString();
}

// Collects the editor's group boxes whose numbers NormFieldTable lists as adequate ones. Whether
// they are shown depends on the set the editor is opened for.
QList<QGroupBox *> adequateBoxes()
{
    QList<QGroupBox *> boxes;
    for (int number : NormFieldTable::adequateBoxes())
        boxes << normEditorDialog->box(number);
    return boxes;
}

} // namespace

class TestNormWindows : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets a new database, a new recorder for shown messages, and new global
    // windows bound to that database. That way, groups and unanswered questions from one test
    // never reach the next.
    void init()
    {
        m_database = std::make_unique<TestDatabase>();
        m_messages = std::make_unique<MessageRecorder>();
        NormWindows::createGlobalWindows(m_database->db());
    }
    // Runs in the reverse order of init: the windows were created on this database's connection,
    // so they go first and the database last.
    void cleanup()
    {
        NormWindows::destroyGlobalWindows();
        m_messages.reset();
        m_database.reset();
    }

    // Every cell typed in the editor lands in its own column of its own level row, and
    // after a restart each edit shows exactly its own cell again.
    void everyCellRoundTripsThroughTheEditor()
    {
        // Mode 1 is the set whose windows carry the title "dla osób zdrowych" with "własną" in it,
        // as the title checks below show.
        normCatalogueDialog->showForMode(1);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QVERIFY(normEditorDialog->isVisible());
        QCOMPARE(normEditorDialog->windowTitle(), QStringLiteral("Dodaj normę własną dla osób zdrowych"));

        type(child<QLineEdit>(normEditorDialog, "Edit1"), QStringLiteral("Przedszkolaki"));
        type(child<QLineEdit>(normEditorDialog, "Edit2"), QStringLiteral("4-6 lat"));
        type(child<QLineEdit>(normEditorDialog, "EdWaga"), QStringLiteral("19"));
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("umiarkowana"));
        // Each band is one tab page of the editor, and band.tab counts from 1 while the tab widget
        // counts from 0. The page is switched before its edits are typed, so the values go in as a
        // user would enter them, page by page.
        for (const NormFieldTable::Band &band : NormFieldTable::bands()) {
            child<QTabWidget>(normEditorDialog, "PageControl2")->setCurrentIndex(band.tab - 1);
            for (NormLevel level : kNormLevels)
                for (int n : band.rows)
                    type(normEditorDialog->levelEdit(n, level), cellText(level, n));
        }
        // After a successful save, no message is shown, the editor stays open with the group, and
        // the catalogue already lists the new row.
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        QVERIFY2(m_messages->messages().isEmpty(), qPrintable(m_messages->lastText()));
        QVERIFY(normEditorDialog->isVisible());
        QCOMPARE(normCatalogueDialog->rowCount(), 1);
        const int ident = *normCatalogueDialog->currentIdent();

        // Every level has its own table, and each table holds the same head and IDENT with that
        // level's values. The column for a component comes from ComponentModel, for example "SK5"
        // for component 5.
        const NormSet &set = *NormSets::forMode(1);
        for (NormLevel level : kNormLevels) {
            const QString table = set.table(level);
            QCOMPARE(storedText(*m_database, table, QStringLiteral("RODZAJ"), ident), QStringLiteral("Przedszkolaki"));
            QCOMPARE(storedText(*m_database, table, QStringLiteral("AKT"), ident), QStringLiteral("umiarkowana"));
            for (int n = 1; n <= ComponentModel::kCount; ++n)
                QCOMPARE(storedText(*m_database, table, ComponentModel::columnOf(n), ident), cellText(level, n));
        }

        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));
        click(child<QPushButton>(normCatalogueDialog, "AnulujBut"));
        QVERIFY(!normEditorDialog->isVisible());
        QVERIFY(!normCatalogueDialog->isVisible());

        // Start again on a new connection.
        NormWindows::destroyGlobalWindows();
        m_database->db().close();
        NormWindows::createGlobalWindows(m_database->db());
        normCatalogueDialog->showForMode(1);
        QCOMPARE(normCatalogueDialog->rowCount(), 1);
        // "PoprawBut" opens the catalogue's current row. With one row that is the group just
        // stored, and the title switches from "Dodaj" to "Popraw".
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QCOMPARE(normEditorDialog->windowTitle(), QStringLiteral("Popraw normę własną dla osób zdrowych"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit1")->text(), QStringLiteral("Przedszkolaki"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit2")->text(), QStringLiteral("4-6 lat"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "EdWaga")->text(), QStringLiteral("19"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "EdAkt")->text(), QStringLiteral("umiarkowana"));
        // Every cell is compared, including the range "8000-9000" in Z component 2, so a round
        // trip must keep text that is not a plain number.
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            for (NormLevel level : kNormLevels)
                QCOMPARE(normEditorDialog->levelEdit(n, level)->text(), cellText(level, n));
    }

    // The head is checked field by field in the order Grupa, Wiek, Waga, Aktywność, and only the
    // first empty field is reported. The "no weight" row fills activity but not weight, so it
    // proves weight is checked before activity. The last row shows that a field holding only
    // spaces counts as filled, and that weight need not be a number.
    void headChecks_data()
    {
        QTest::addColumn<QStringList>("head"); // Grupa, Wiek, Waga, Aktywność
        QTest::addColumn<QString>("message");  // empty: the norm is saved
        QTest::addColumn<QString>("focus");
        QTest::newRow("all empty") << QStringList{"", "", "", ""} << "Musisz wpisać grupę wiekową." << "Edit1";
        QTest::newRow("no age") << QStringList{"G", "", "", ""} << "Musisz wpisać wiek." << "Edit2";
        QTest::newRow("no weight") << QStringList{"G", "5", "", "x"} << "Musisz wpisać wagę ciała." << "EdWaga";
        QTest::newRow("no activity") << QStringList{"G", "5", "19", ""} << "Musisz wpisać aktywność." << "EdAkt";
        QTest::newRow("blanks pass, no number needed") << QStringList{" ", " ", "dużo", " "} << "" << "";
    }
    void headChecks()
    {
        QFETCH(QStringList, head);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        normCatalogueDialog->showForMode(2);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        // The four head fields in the same order as the "head" column, so head[i] goes into
        // fields[i].
        QLineEdit *fields[] = {child<QLineEdit>(normEditorDialog, "Edit1"), child<QLineEdit>(normEditorDialog, "Edit2"), child<QLineEdit>(normEditorDialog, "EdWaga"), child<QLineEdit>(normEditorDialog, "EdAkt")};
        for (int i = 0; i < 4; ++i)
            type(fields[i], head[i]);
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));

        // The editor stays open whether the save passes or not.
        QVERIFY(normEditorDialog->isVisible());
        if (message.isEmpty()) {
            QVERIFY(m_messages->messages().isEmpty());
            // NORMSCHAW is one of the three tables of mode 2, as the check further down shows. One
            // row there means the group was stored.
            QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM NORMSCHAW")).toInt(), 1);
            return;
        }
        QCOMPARE(m_messages->messages().size(), 1);
        const Msg::Request &shown = m_messages->messages().first();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.title, QStringLiteral("Błąd"));
        QCOMPARE(shown.icon, Msg::Icon::Warning);
        // A refused head leaves focus in the field that was named, so the user can type into it at
        // once.
        QCOMPARE(normEditorDialog->focusWidget()->objectName(), focus);
        // A refused save writes no level at all, not even the levels that come before the check
        // that failed.
        for (const char *table : {"NORMSCHZW", "NORMSCHBW", "NORMSCHAW"})
            QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
    }

    // With no rows there is no current IDENT, so "PoprawBut" has nothing to open: the editor stays
    // hidden and editMode keeps 0. "DodajBut" needs no row and still opens the editor.
    void showOnAnEmptyListOpensNothing()
    {
        normCatalogueDialog->showForMode(2);
        QCOMPARE(normCatalogueDialog->rowCount(), 0);
        QVERIFY(!normCatalogueDialog->currentIdent());
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QVERIFY(!normEditorDialog->isVisible());
        QCOMPARE(normCatalogueDialog->editMode(), 0);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QVERIFY(normEditorDialog->isVisible());
    }

    // Each norm command lists its own set; the "Wystarczające" boxes follow the set
    // whichever button opens the editor, and hidden values are still kept.
    void eachSetWithItsTablesAndLevelBoxes()
    {
        // Groups are stored in two different sets, so each catalogue must list only its own group.
        const NormGroup healthy = storedGroup(1, QStringLiteral("7"));
        const NormGroup sick = storedGroup(4, QStringLiteral("8"));

        normCatalogueDialog->showForMode(4);
        QCOMPARE(normCatalogueDialog->windowTitle(), QStringLiteral("Normy IŻŻ dla osób chorych"));
        // The third level has no table in this set, so its entry is an empty string.
        QCOMPARE(normCatalogueDialog->levelTables(), (QStringList{"NormsCHZ", "NormsCHB", "", "NormsCHA"}));
        QCOMPARE(normCatalogueDialog->rowCount(), 1);
        QCOMPARE(normCatalogueDialog->currentIdent(), sick.ident);
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        // editMode 1 means "Popraw" and 0 means "Dodaj", as the checks after each button show.
        QCOMPARE(normCatalogueDialog->editMode(), 1);
        QCOMPARE(normEditorDialog->windowTitle(), QStringLiteral("Popraw normę IŻŻ dla osób chorych"));
        for (QGroupBox *box : adequateBoxes())
            QVERIFY2(box->isHidden(), qPrintable(box->objectName()));
        QCOMPARE(normEditorDialog->levelEdit(5, NormLevel::B)->text(), sick.value(NormLevel::B, 5));
        QCOMPARE(normEditorDialog->levelEdit(5, NormLevel::A)->text(), sick.value(NormLevel::A, 5));

        // Only B component 5 is changed. The save writes SK5 in the B table and leaves the A
        // table's SK5 as it was loaded.
        type(normEditorDialog->levelEdit(5, NormLevel::B), QStringLiteral("55"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        QVERIFY(m_messages->messages().isEmpty());
        QCOMPARE(storedText(*m_database, QStringLiteral("NORMSCHB"), QStringLiteral("SK5"), *sick.ident), QStringLiteral("55"));
        QCOMPARE(storedText(*m_database, QStringLiteral("NORMSCHA"), QStringLiteral("SK5"), *sick.ident),
                 sick.value(NormLevel::A, 5));
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));
        click(child<QPushButton>(normCatalogueDialog, "AnulujBut"));

        normCatalogueDialog->showForMode(1);
        QCOMPARE(normCatalogueDialog->windowTitle(), QStringLiteral("Normy własne dla osób zdrowych"));
        QCOMPARE(normCatalogueDialog->levelTables(), (QStringList{"NormsZZW", "NormsZBW", "", "NormsZAW"}));
        QCOMPARE(normCatalogueDialog->currentIdent(), healthy.ident);
        // "Dodaj" in mode 1 shows the adequate boxes again, so their visibility follows the set
        // and not whatever the editor showed before.
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QCOMPARE(normCatalogueDialog->editMode(), 0);
        QCOMPARE(normEditorDialog->windowTitle(), QStringLiteral("Dodaj normę własną dla osób zdrowych"));
        for (QGroupBox *box : adequateBoxes())
            QVERIFY2(!box->isHidden(), qPrintable(box->objectName()));
        // A new norm starts every numbered edit at "0". Numbers that have no edit give null and
        // are skipped; 392 is the highest number checked.
        for (int n = 1; n <= 392; ++n)
            if (QLineEdit *edit = normEditorDialog->edit(n))
                QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "EdWaga")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "EdAkt")->text(), QString());

        // Only activity is typed; the other head fields keep what the add form starts with, and
        // the save still goes through.
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("mała"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        QCOMPARE(normEditorDialog->windowTitle(), QStringLiteral("Dodaj normę dla osób zdrowych"));
        QCOMPARE(normCatalogueDialog->rowCount(), 2);
        // The add in set 1 does not touch the tables of set 4, which still hold only the group
        // stored at the start.
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM NORMSCHZ")).toInt(), 1);
    }

    // A save writes the group the editor shows, also after the list has moved its cursor,
    // and a second "Zapisz" after adding changes the new group instead of copying it.
    void saveWritesTheShownGroupOnly()
    {
        const NormGroup first = storedGroup(3, QStringLiteral("1"));
        const NormGroup second = storedGroup(3, QStringLiteral("2"));
        normCatalogueDialog->showForMode(3);
        QCOMPARE(normCatalogueDialog->rowCount(), 2);
        // Row 1 of the grid is the second stored group.
        clickRow(child<QTableView>(normCatalogueDialog, "SelectPlaceGrid"), 1);
        QCOMPARE(normCatalogueDialog->currentIdent(), second.ident);
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit1")->text(), second.rodzaj);

        // The same open group is saved twice under two names. Both saves must change it, not add a
        // row.
        for (const QString &name : {QStringLiteral("Zmieniona"), QStringLiteral("Jeszcze raz")}) {
            type(child<QLineEdit>(normEditorDialog, "Edit1"), name);
            click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
            // After each save the catalogue's current row is the first group, yet the next pass
            // still writes the second. The editor keeps its own IDENT and does not read the list's
            // cursor.
            QCOMPARE(normCatalogueDialog->currentIdent(), first.ident);
            for (const char *table : {"NORMSZZ", "NORMSZB", "NORMSZA"}) {
                const QString t = QLatin1String(table);
                QCOMPARE(storedText(*m_database, t, QStringLiteral("RODZAJ"), *second.ident), name);
                QCOMPARE(storedText(*m_database, t, QStringLiteral("RODZAJ"), *first.ident), first.rodzaj);
                // Each table still holds exactly two rows, so no save made a copy.
                QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 2);
            }
        }
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));

        // A new group is saved, then a cell is changed and it is saved again. rowCount 3, not 4,
        // shows that the second save updated the group the first save created.
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        type(child<QLineEdit>(normEditorDialog, "Edit1"), QStringLiteral("Nowa"));
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("duża"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        type(normEditorDialog->levelEdit(1, NormLevel::Z), QStringLiteral("12"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        QVERIFY(m_messages->messages().isEmpty());
        QCOMPARE(normCatalogueDialog->rowCount(), 3);
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT SK1 FROM NORMSZZ WHERE RODZAJ = 'Nowa'")).toString(),
                 QStringLiteral("12"));
    }

    // Workstations A (the windows) and B both have the group open; B saves protein 25, then A,
    // holding the old copy, saves energy 1500. A is asked, naming the group as B stored it:
    // "Tak" writes A's form, "Nie" writes nothing and keeps it. A group deleted meanwhile is
    // not written anew, nor one that B's import of the set put another group in the place of
    // (the import keeps the source's IDENTs): A is told so, ready as it is to answer "Tak".
    void groupChangedByAnotherWorkstationWhileOpen_data()
    {
        QTest::addColumn<QString>("change"); // what B does
        QTest::addColumn<bool>("replace");
        QTest::newRow("edited, Tak") << "edit" << true;
        QTest::newRow("edited, Nie") << "edit" << false;
        QTest::newRow("deleted") << "delete" << true;
        QTest::newRow("imported") << "import" << true;
    }
    // The windows stand for workstation A, and the second Database on the same file stands for B.
    // A has already loaded the group before B changes it.
    void groupChangedByAnotherWorkstationWhileOpen()
    {
        QFETCH(QString, change);
        QFETCH(bool, replace);
        const NormGroup group = storedGroup(1, QStringLiteral("1"));
        const NormSet &set = *NormSets::forMode(1);
        normCatalogueDialog->showForMode(1);
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit1")->text(), group.rodzaj);

        Database other; // workstation B
        other.setDatabaseName(m_database->path());
        if (change == QLatin1String("edit")) {
            // B loads the group, renames it, sets protein Z 5 to 25 and stores it through the same
            // storage class.
            NormGroup theirs = NormStorage(other).load(set, *group.ident);
            theirs.rodzaj = QStringLiteral("Przedszkolaki");
            theirs.setValue(NormLevel::Z, 5, QStringLiteral("25"));
            CatalogueSaveTry tried;
            QCOMPARE(NormStorage(other).save(set, theirs, tried), NormStorage::SaveResult::Saved);
        } else {
            // For delete and import, each level table of the set is emptied. For import, each
            // table then gets one row under the old IDENT but with a different name and SK3 900,
            // and the table is recorded as imported.
            for (NormLevel level : kNormLevels) {
                other.query().exec(QStringLiteral("DELETE FROM %1").arg(set.table(level)));
                if (change == QLatin1String("import")) {
                    // What the import does: the set's tables replaced and the replacement recorded.
                    other.query()
                        .prepare(QStringLiteral("INSERT INTO %1 (IDENT, RODZAJ, SK3) VALUES (:IDENT, :RODZAJ, '900')")
                                     .arg(set.table(level)))
                        .bind(QStringLiteral("IDENT"), *group.ident)
                        .bind(QStringLiteral("RODZAJ"), QStringLiteral("Żłobek"))
                        .exec();
                    CatalogueImports::record(other, set.table(level).toUpper());
                }
            }
            // Commit makes B's changes visible to A's connection before A saves.
            QVERIFY(other.commit());
        }
        other.close();

        // Switches to the page that holds component 3, so the energy value is typed where the user
        // would see it.
        for (const NormFieldTable::Band &band : NormFieldTable::bands())
            if (band.rows.contains(3))
                child<QTabWidget>(normEditorDialog, "PageControl2")->setCurrentIndex(band.tab - 1);
        type(normEditorDialog->levelEdit(3, NormLevel::Z), QStringLiteral("1500"));
        // The answer is queued before the click, because the question is asked during the save.
        m_messages->answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        // Each case shows exactly one message: either the question about the change or the notice
        // that the group is gone.
        QCOMPARE(m_messages->messages().size(), 1);
        QVERIFY(normEditorDialog->isVisible());
        QCOMPARE(normEditorDialog->levelEdit(3, NormLevel::Z)->text(), QStringLiteral("1500"));
        // A's connection is closed so the checks below read only what was committed.
        m_database->db().close();
        const QString table = set.table(NormLevel::Z);
        // Even with "Tak" queued, a deleted group is not stored again: the table stays empty and A
        // only gets deletedMessage.
        if (change == QLatin1String("delete")) {
            QCOMPARE(m_messages->lastText(), NormStorage::deletedMessage());
            QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
            return;
        }
        // After an import under the same IDENT, A gets the same message as for a delete, and the
        // imported row stays exactly as B wrote it in every level table.
        if (change == QLatin1String("import")) {
            QCOMPARE(m_messages->lastText(), NormStorage::deletedMessage());
            for (NormLevel level : kNormLevels) {
                QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(set.table(level))).toInt(), 1);
                QCOMPARE(storedText(*m_database, set.table(level), QStringLiteral("RODZAJ"), *group.ident),
                         QStringLiteral("Żłobek"));
                QCOMPARE(storedText(*m_database, set.table(level), QStringLiteral("SK3"), *group.ident),
                         QStringLiteral("900"));
            }
            return;
        }
        // The question names the group by the name B stored, not the one still in A's form.
        QCOMPARE(m_messages->lastText(), QStringLiteral("Grupa norm „Przedszkolaki” została w międzyczasie zmieniona "
                                                        "na innym stanowisku.\nCzy zastąpić ją swoją wersją?"));
        // With "Tak", A's whole form is written, so protein goes back to A's loaded value and
        // energy becomes 1500. With "Nie", B's 25 stays and energy keeps its stored value.
        QCOMPARE(storedText(*m_database, table, QStringLiteral("SK5"), *group.ident),
                 replace ? group.value(NormLevel::Z, 5) : QStringLiteral("25"));
        QCOMPARE(storedText(*m_database, table, QStringLiteral("SK3"), *group.ident),
                 replace ? QStringLiteral("1500") : group.value(NormLevel::Z, 3));
        if (!replace)
            return;
        // The window holds what it stored: its next save asks nothing.
        type(normEditorDialog->levelEdit(3, NormLevel::Z), QStringLiteral("1600"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        QCOMPARE(m_messages->messages().size(), 1);
        m_database->db().close();
        QCOMPARE(storedText(*m_database, table, QStringLiteral("SK3"), *group.ident), QStringLiteral("1600"));
    }

    void refusedSaveKeepsNothingAndTheEntries()
    {
        normCatalogueDialog->showForMode(1);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        type(child<QLineEdit>(normEditorDialog, "Edit1"), QStringLiteral("Seniorzy"));
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("mała"));
        child<QTabWidget>(normEditorDialog, "PageControl2")->setCurrentIndex(7);
        // The text is chosen so that the database refuses the row and the storage layer reports
        // the failure.
        const QString tooLong = QStringLiteral("7中"); // a text the database cannot hold
        // Tab index 7 is selected first, so edit 392 is on the visible page when it is typed into.
        type(normEditorDialog->edit(392), tooLong);
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));

        // The refusal shows one "Błąd" message and keeps every entry, so the user can correct the
        // value and save again.
        QCOMPARE(m_messages->messages().size(), 1);
        QCOMPARE(m_messages->messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(normEditorDialog->isVisible());
        QCOMPARE(normEditorDialog->edit(392)->text(), tooLong);
        QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit1")->text(), QStringLiteral("Seniorzy"));
        QCOMPARE(normCatalogueDialog->rowCount(), 0);
        m_database->db().close();
        // No level table got a row: the failed save left none of the levels it may have written
        // before.
        for (const char *table : {"NORMSZZW", "NORMSZBW", "NORMSZAW"})
            QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);

        // With a value the database can hold, the same form saves without a new message and the
        // catalogue lists the group.
        type(normEditorDialog->edit(392), QStringLiteral("7"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        QCOMPARE(m_messages->messages().size(), 1);
        QCOMPARE(normCatalogueDialog->rowCount(), 1);
    }

    // A value that is no number nor range is refused with a message naming its component and
    // level; the editor keeps the entries and nothing is stored.
    void valueThatIsNoNormIsRefused()
    {
        normCatalogueDialog->showForMode(1);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        type(child<QLineEdit>(normEditorDialog, "Edit1"), QStringLiteral("Seniorzy"));
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("mała"));
        for (const NormFieldTable::Band &band : NormFieldTable::bands())
            if (band.rows.contains(5))
                child<QTabWidget>(normEditorDialog, "PageControl2")->setCurrentIndex(band.tab - 1);
        // "5e-1" would be read as a number by a floating-point parser, but the editor refuses it.
        // The check is stricter than number parsing.
        type(normEditorDialog->levelEdit(5, NormLevel::A), QStringLiteral("5e-1"));
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));

        QCOMPARE(m_messages->messages().size(), 1);
        QCOMPARE(m_messages->messages().first().title, QStringLiteral("Błąd"));
        // The message names the component by its caption and the level by its caption, so the user
        // can find the field.
        QVERIFY2(m_messages->lastText().startsWith(QStringLiteral("Składnik „%1” (%2): „5e-1” nie jest liczbą ani zakresem")
                                                       .arg(ComponentModel::component(5).caption,
                                                            NormSets::levelCaption(NormLevel::A))),
                 qPrintable(m_messages->lastText()));
        QVERIFY(normEditorDialog->isVisible());
        QCOMPARE(normEditorDialog->levelEdit(5, NormLevel::A)->text(), QStringLiteral("5e-1"));
        QCOMPARE(normCatalogueDialog->rowCount(), 0);
        m_database->db().close();
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM NORMSZAW")).toInt(), 0);
    }

    // "Zamknij", the close box and Escape ask about typed changes, as the document windows
    // do; opened and closed without a change, the editor asks nothing.
    void editorAsksAboutChanges_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("adding");  // "Dopisz" instead of "Pokaż"
        // A null string means nothing is typed. An empty string means the field is cleared, which
        // is still a change; the "save refused" row uses this.
        QTest::addColumn<QString>("typed"); // into "Grupa"; null: nothing typed
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");    // the editor stays open
        QTest::addColumn<QString>("stored"); // "Grupa" of the stored groups after it, in order
        // NoButton marks the rows where no question is expected, so no answer is queued for them.
        const int none = QMessageBox::NoButton;
        for (const char *way : {"button", "closeBox", "escape"}) {
            const QByteArray w(way);
            // For each way of closing: unchanged closes without asking; "Cancel" keeps the editor;
            // "No" closes and stores nothing; "Yes" stores the typed name.
            QTest::newRow(w + " unchanged") << way << false << QString() << none << false << "Grupa 1";
            QTest::newRow(w + " cancelled") << way << false << "Zmieniona" << int(QMessageBox::Cancel) << true << "Grupa 1";
            QTest::newRow(w + " not saved") << way << false << "Zmieniona" << int(QMessageBox::No) << false << "Grupa 1";
            QTest::newRow(w + " saved") << way << false << "Zmieniona" << int(QMessageBox::Yes) << false << "Zmieniona";
        }
        QTest::newRow("adding unchanged") << "button" << true << QString() << none << false << "Grupa 1";
        // The new group gets a higher IDENT, so it comes after "Grupa 1" in the ordered list.
        QTest::newRow("adding saved") << "button" << true << "Nowa" << int(QMessageBox::Yes) << false << "Grupa 1,Nowa";
        QTest::newRow("adding not saved") << "closeBox" << true << "Nowa" << int(QMessageBox::No) << false << "Grupa 1";
        // The head is not complete: the save is refused and the editor stays with the entry.
        QTest::newRow("save refused") << "button" << false << "" << int(QMessageBox::Yes) << true << "Grupa 1";
    }
    void editorAsksAboutChanges()
    {
        QFETCH(QString, way);
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(QString, stored);
        // Stores "Grupa 1" in set 1, so there is a row for "Popraw" to open and a baseline for the
        // list compared at the end.
        storedGroup(1, QStringLiteral("1"));
        normCatalogueDialog->showForMode(1);
        click(adding ? child<QPushButton>(normCatalogueDialog, "DodajBut") : child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QVERIFY(normEditorDialog->isVisible());
        if (!typed.isNull()) {
            type(child<QLineEdit>(normEditorDialog, "Edit1"), typed);
            if (adding) {
                // A new group also needs age and activity to pass the head checks. Weight keeps
                // its starting "0".
                type(child<QLineEdit>(normEditorDialog, "Edit2"), QStringLiteral("7 lat"));
                type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("mała"));
            }
        }
        if (answer != QMessageBox::NoButton)
            m_messages->answerNext(QMessageBox::StandardButton(answer));

        // "ZamkknijBut" is the editor's close button, as the other tests use it. The close box is
        // reached through close(), and Escape is sent to a field in the editor.
        if (way == QLatin1String("button"))
            click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));
        else if (way == QLatin1String("closeBox"))
            normEditorDialog->close();
        else
            QTest::keyClick(child<QLineEdit>(normEditorDialog, "Edit1"), Qt::Key_Escape);

        if (typed.isNull()) {
            QVERIFY2(m_messages->messages().isEmpty(), qPrintable(m_messages->lastText()));
        } else {
            // The question must offer all three buttons, because "Cancel" is what keeps the editor
            // open.
            QVERIFY(!m_messages->messages().isEmpty());
            QCOMPARE(m_messages->messages().first().text, QStringLiteral("Norma została zmieniona.\nCzy zapisać zmiany?"));
            QCOMPARE(m_messages->messages().first().buttons,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QCOMPARE(normEditorDialog->isVisible(), kept);
        // A kept editor still shows what was typed, including the empty name of the refused save.
        if (kept)
            QCOMPARE(child<QLineEdit>(normEditorDialog, "Edit1")->text(), typed);
        // Reads the names of set 1's stored groups in IDENT order and joins them with commas, to
        // compare with the "stored" column, for example "Grupa 1,Nowa".
        QStringList groups;
        SqlQuery query = m_database->db().query();
        query.exec(QStringLiteral("SELECT RODZAJ FROM NORMSZZW ORDER BY IDENT"));
        while (query.next())
            groups << query.value(0).toString();
        QCOMPARE(groups.join(QLatin1Char(',')), stored);
    }

    // "Dzieci 1-6" marks the group in DZIECI of its three rows, which the analyses read to
    // count the children's losses: stored with the norm, shown when it is opened, and
    // cleared for a new norm.
    void childrenBoxIsStoredWithTheNorm()
    {
        // Reads the DZIECI column of the group's row in each of the three tables of set 1.
        auto marks = [this](int ident) {
            QStringList stored;
            for (const char *table : {"NORMSZZW", "NORMSZBW", "NORMSZAW"})
                stored << storedText(*m_database, QLatin1String(table), QStringLiteral("DZIECI"), ident);
            return stored;
        };
        normCatalogueDialog->showForMode(1);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QVERIFY(!child<QCheckBox>(normEditorDialog, "ChDzieci")->isChecked());
        type(child<QLineEdit>(normEditorDialog, "Edit1"), QStringLiteral("Przedszkolaki"));
        type(child<QLineEdit>(normEditorDialog, "Edit2"), QStringLiteral("4-6 lat"));
        type(child<QLineEdit>(normEditorDialog, "EdAkt"), QStringLiteral("umiarkowana"));
        child<QCheckBox>(normEditorDialog, "ChDzieci")->click();
        click(child<QPushButton>(normEditorDialog, "ZapiszBut"));
        // The IDENT is taken from the editor after the save, because that is the group the tick
        // belongs to.
        const int ident = *normEditorDialog->shownIdent();
        // Ticked, each of the three rows stores "1".
        QCOMPARE(marks(ident), (QStringList{"1", "1", "1"}));
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));
        QVERIFY(!normEditorDialog->isVisible());

        // The next new norm starts unticked.
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QVERIFY(!child<QCheckBox>(normEditorDialog, "ChDzieci")->isChecked());
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));

        // Opened again it shows the tick; unticking alone is a change to ask about.
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QVERIFY(child<QCheckBox>(normEditorDialog, "ChDzieci")->isChecked());
        child<QCheckBox>(normEditorDialog, "ChDzieci")->click();
        m_messages->answerNext(QMessageBox::Yes);
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));
        QCOMPARE(m_messages->lastText(), QStringLiteral("Norma została zmieniona.\nCzy zapisać zmiany?"));
        QVERIFY(!normEditorDialog->isVisible());
        m_database->db().close();
        QCOMPARE(marks(ident), (QStringList{"0", "0", "0"}));
        click(child<QPushButton>(normCatalogueDialog, "PoprawBut"));
        QVERIFY(!child<QCheckBox>(normEditorDialog, "ChDzieci")->isChecked());
    }

    void userNamedRowsShowTheirCurrentNames()
    {
        // The labels take their text from SKLADN01. Components 87 and 113 get names here; 88 gets
        // none.
        m_database->exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina' WHERE NR = 87"));
        m_database->exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Luteina' WHERE NR = 113"));
        // Commit so that the windows' reading of SKLADN01 sees the new names.
        QVERIFY(m_database->db().commit());
        normCatalogueDialog->showForMode(1);
        // Another page is selected before "Dodaj", so the check below shows that opening the
        // editor returns it to the first page.
        child<QTabWidget>(normEditorDialog, "PageControl2")->setCurrentIndex(9);
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QCOMPARE(child<QTabWidget>(normEditorDialog, "PageControl2")->currentIndex(), 0);
        auto label = [](const char *name) { return normEditorDialog->findChild<QLabel *>(QLatin1String(name))->text(); };
        // Label Ln shows component 86+n: L1 is NR 87, L2 is NR 88, and L27 is NR 113.
        QCOMPARE(label("L1"), QStringLiteral("Kofeina"));
        QCOMPARE(label("L2"), QStringLiteral("Składnik 88")); // no name yet: its number
        QCOMPARE(label("L27"), QStringLiteral("Luteina"));
        click(child<QPushButton>(normEditorDialog, "ZamkknijBut"));

        // After a rename, the next opening shows the new name, so the labels are read again each
        // time the editor opens.
        m_database->exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Teobromina' WHERE NR = 87"));
        QVERIFY(m_database->db().commit());
        click(child<QPushButton>(normCatalogueDialog, "DodajBut"));
        QCOMPARE(label("L1"), QStringLiteral("Teobromina"));
    }

private:
    // Created in init and reset in cleanup, so each test function starts with empty tables and no
    // recorded messages.
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<MessageRecorder> m_messages;
};

// Creates the application and runs every private slot of TestNormWindows as a test. init and
// cleanup run around each one, and each row of the _data slots runs as its own case.
QTEST_MAIN(TestNormWindows)
#include "tst_normwindows.moc"
