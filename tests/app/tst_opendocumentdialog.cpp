/*
 * Drives the document-opening dialog against a test database holding institutions, analyses and
 * recipe cards, spread over three lists the dialog shows as grid(5), grid(1) and grid(2). The
 * tests check row order and orphaned rows, which row is highlighted and handed over as chosenKey,
 * which action button each mode shows, how double clicks and focus changes move the choice, and
 * that "Usuń" asks first and then removes the document with its dependent rows. Each test builds
 * its own TestDatabase and fills it through storeDocuments, which commits, before the dialog is
 * constructed. List contents are read back with columnTexts, and the widgets are driven with
 * clickRow, click and QTest mouse events.
 */
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/OpenDocumentDialog.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace {

void doubleClickRow(QTableView *grid, int row)
{
    // The clicks land on the centre of the row's first-column cell, so the row has to lie inside
    // the viewport for the events to reach it.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    // A double click is a press followed by the double-click event on the same cell.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The release completes the first click before the double-click event arrives, which is the
    // order in which a real double click reaches the view.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The view's double-click handling reacts to this event, not to the press/release pair.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Two institutions, analyses of every list (one whose institution is gone, one without a
// kind) and two recipe cards.
void storeDocuments(TestDatabase &t)
{
    t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Żłobek nr 1')"));
    // The insert does not return the new key, so it is read back as the highest ID; that is the
    // institution inserted just above.
    const int place = t.scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt();
    const QString analysis = QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, PLACE_ID, RODZAJ) VALUES ('%1', %2, %3)");
    // N2 goes in before N1, so the list's order by number (N1 above N2) cannot come from insertion
    // order.
    t.exec(analysis.arg(QStringLiteral("N2")).arg(place).arg(QStringLiteral("'Dla osób zdrowych'")));
    // place + 100 matches no PLACES row, which makes N1 the analysis whose institution is gone.
    t.exec(analysis.arg(QStringLiteral("N1")).arg(place + 100).arg(QStringLiteral("'Posiłek profilaktyczny'")));
    t.exec(analysis.arg(QStringLiteral("B1")).arg(place).arg(QStringLiteral("'Analiza bez norm'")));
    // X has no kind, and it ends up in none of the lists checked below.
    t.exec(analysis.arg(QStringLiteral("X")).arg(place).arg(QStringLiteral("NULL")));
    // Each entry carries the table and the opening of its key column, so the format below yields,
    // for example, INSERT INTO ANNORM (AN_ID) VALUES ('N1'). That gives N1 one dependent row in
    // each of the four tables.
    for (const char *table : {"ANNORM (AN_ID", "ANPEOPLE (AN_NO", "ANPROD (AN_NO", "JADLOSPISY (AN_NO"})
        t.exec(QStringLiteral("INSERT INTO %1) VALUES ('N1')").arg(QString::fromLatin1(table)));
    // R2 is stored before R1, so the later check that Andruty (R1) comes first does not rest on
    // insertion order.
    t.exec(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL, DATA) VALUES ('R2', 'Bigos', '2024/01/02')"));
    t.exec(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL, DATA) VALUES ('R1', 'Andruty', '2024/01/01')"));
    // R1's product row is what the recipe deletion must remove along with the card.
    t.exec(QStringLiteral("INSERT INTO RECPROD (NUMER, PRODUKT) VALUES ('R1', 'Mąka')"));
    // The rows are committed so that the dialog's reads see them.
    QVERIFY(t.db().commitTransaction());
}

} // namespace

class TestOpenDocumentDialog : public QObject {
    Q_OBJECT
private slots:
    void threeListsWithOrphansListed()
    {
        TestDatabase t;
        storeDocuments(t);
        OpenDocumentDialog dialog(t.db());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Otwórz..."));
        // B1, the only 'Analiza bez norm' analysis, is the whole of grid(5), and the kindless X
        // appears in no list.
        QCOMPARE(columnTexts(dialog.grid(5), 0), QStringList({"B1"}));
        // Ordered by number; the analysis whose institution is gone is there with no name.
        QCOMPARE(columnTexts(dialog.grid(1), 0), QStringList({"N1", "N2"}));
        // N1's institution matches no row, so its name cell is empty, but the row itself is not
        // dropped.
        QCOMPARE(columnTexts(dialog.grid(1), 1), QStringList({"", "Żłobek nr 1"}));
        QCOMPARE(columnTexts(dialog.grid(1), 2), QStringList({"Posiłek profilaktyczny", "Dla osób zdrowych"}));
        QCOMPARE(columnTexts(dialog.grid(2), 1), QStringList({"Andruty", "Bigos"}));
        // The header texts are read from the model, not from the view.
        QCOMPARE(dialog.grid(1)->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr analizy"));
        QCOMPARE(dialog.grid(2)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Data receptury"));
    }

    // Lists that cannot be read are never shown: neither empty, as if nothing were stored,
    // nor as the last showing left them. The failure is told instead.
    void listsThatCannotBeReadAreNotShown()
    {
        TestDatabase t;
        storeDocuments(t);
        MessageRecorder messages;
        OpenDocumentDialog dialog(t.db());
        dialog.show();
        // The first showing succeeds and fills the lists, so the later checks prove that those
        // rows are cleared rather than kept.
        QCOMPARE(columnTexts(dialog.grid(1), 0), QStringList({"N1", "N2"}));
        dialog.hide();
        const QString stored = t.db().databaseName();
        // Pointing the connection at a path that cannot be opened makes every later read of the
        // lists fail.
        t.db().setDatabaseName(QStringLiteral("/nonexistent/folder/ZODA.GDB"));
        // The guard puts the real file name back when the test ends, whichever check fails.
        const auto restore = qScopeGuard([&] { t.db().setDatabaseName(stored); });

        bool opened = false;
        // opened stays false unless the hook installed by whenOpened fires.
        whenOpened(&dialog, &opened, [] {});
        // exec returns Rejected straight away, because the dialog does not show once its lists
        // cannot be read; no user input is needed.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // Queued deliveries are flushed before opened is checked, so a late signal would still be
        // caught.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        dialog.show();
        // A plain show after the failure is refused as well.
        QVERIFY(!dialog.isVisible());
        // One message per failed attempt: one from exec and one from show.
        QCOMPARE(messages.messages().size(), 2);
        for (const Msg::Request &request : messages.messages())
            QVERIFY2(request.text.startsWith(QStringLiteral("Nie można otworzyć bazy danych „/nonexistent/folder/ZODA.GDB”")),
                     qPrintable(request.text));
        for (int kind : {5, 1, 2})
            QCOMPARE(dialog.grid(kind)->model()->rowCount(), 0);
        QCOMPARE(dialog.chosenKey(), QString());
    }

    // The row shown highlighted is the one "Otwórz" opens: the first list with rows, on
    // its first row; choosing another list moves the highlight there.
    void theHighlightedRowIsTheChosenOne_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QString>("key");
        QTest::newRow("top list") << QString() << 5 << "B1";
        // Removing B1 leaves grid(5) empty, so the first list with rows is grid(1), and its first
        // row is N1.
        QTest::newRow("top list empty") << "DELETE FROM ANALYSIS WHERE RODZAJ = 'Analiza bez norm'" << 1 << "N1";
        // With no analyses left, only the recipe list has rows, and R1 heads it.
        QTest::newRow("analyses gone") << "DELETE FROM ANALYSIS" << 2 << "R1";
        // Nothing to highlight: the top list keeps the focus, with no row to hand over.
        QTest::newRow("nothing stored") << "DELETE FROM ANALYSIS; DELETE FROM RECEPTURY" << 5 << "";
    }
    void theHighlightedRowIsTheChosenOne()
    {
        QFETCH(QString, removed);
        QFETCH(int, listKind);
        QFETCH(QString, key);
        TestDatabase t;
        storeDocuments(t);
        // Each row's statements are split on "; ", so the last row runs two deletes;
        // SkipEmptyParts turns the first row's empty text into no statement at all.
        for (const QString &sql : removed.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            t.exec(sql);
        QVERIFY(t.db().commitTransaction());
        OpenDocumentDialog dialog(t.db());
        dialog.setMode(OpenDocumentDialog::Mode::Open);
        dialog.show();
        // The test waits for activation because the highlight follows the focused list, and focus
        // only settles once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.listKind(), listKind);
        QCOMPARE(dialog.chosenKey(), key);
        for (int kind : {5, 1, 2}) {
            const QModelIndexList highlighted = dialog.grid(kind)->selectionModel()->selectedRows();
            // Only the chosen list holds a selected row, and none does when there is no key.
            QCOMPARE(highlighted.size(), kind == listKind && !key.isEmpty() ? 1 : 0);
        }
        if (!key.isEmpty()) {
            // Entering another list with the keyboard takes the highlight along.
            const int other = listKind == 2 ? 1 : 2;
            dialog.grid(other)->setFocus();
            // In "analyses gone" the other list, grid(1), is empty, so there is no highlight to
            // move and these checks are skipped.
            if (dialog.grid(other)->model()->rowCount() > 0) {
                QCOMPARE(dialog.listKind(), other);
                QCOMPARE(dialog.grid(listKind)->selectionModel()->selectedRows().size(), 0);
                QCOMPARE(dialog.grid(other)->selectionModel()->selectedRows().size(), 1);
            }
            // Focus goes back to the first list, so "Otwórz" below must act on the original key.
            dialog.grid(listKind)->setFocus();
        }
        // Even in "nothing stored" the dialog accepts, with an empty key.
        click(&dialog, QStringLiteral("ZatwierdzBut"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenKey(), key);
    }

    void oneActionButtonPerUse_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("visible");
        QTest::newRow("open") << int(OpenDocumentDialog::Mode::Open) << "ZatwierdzBut";
        QTest::newRow("duplicate") << int(OpenDocumentDialog::Mode::Duplicate) << "PowielBut";
        QTest::newRow("delete") << int(OpenDocumentDialog::Mode::Delete) << "UsunBut";
    }
    void oneActionButtonPerUse()
    {
        QFETCH(int, mode);
        QFETCH(QString, visible);
        TestDatabase t;
        // No documents are stored, because the buttons depend only on the mode.
        OpenDocumentDialog dialog(t.db());
        dialog.setMode(OpenDocumentDialog::Mode(mode));
        for (const char *name : {"ZatwierdzBut", "PowielBut", "UsunBut", "AnulujBut"}) {
            auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
            // isVisibleTo judges visibility relative to the dialog, which is never shown.
            // AnulujBut is expected in every mode.
            QCOMPARE(button->isVisibleTo(&dialog), visible == QLatin1String(name) || qstrcmp(name, "AnulujBut") == 0);
        }
    }

    void choosingAListAndDoubleClicking()
    {
        TestDatabase t;
        storeDocuments(t);
        // Removing B1 leaves grid(5) empty for the double click below.
        t.exec(QStringLiteral("DELETE FROM ANALYSIS WHERE RODZAJ = 'Analiza bez norm'"));
        QVERIFY(t.db().commitTransaction());
        OpenDocumentDialog dialog(t.db());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The second row of grid(1) is N2 (N1 sorts first).
        clickRow(dialog.grid(1), 1);
        QCOMPARE(dialog.listKind(), 1);
        QCOMPARE(dialog.chosenKey(), QStringLiteral("N2"));

        // A double click on an empty list chooses it but closes nothing.
        QTest::mouseDClick(dialog.grid(5)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(dialog.listKind(), 5);
        QVERIFY(dialog.isVisible());

        // Row 0 of the recipe list is R1. A double click on a row both chooses it and accepts the
        // dialog.
        doubleClickRow(dialog.grid(2), 0);
        QCOMPARE(dialog.listKind(), 2);
        QCOMPARE(dialog.chosenKey(), QStringLiteral("R1"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void deletingFromTheDialog()
    {
        TestDatabase t;
        MessageRecorder messages;
        storeDocuments(t);
        OpenDocumentDialog dialog(t.db());
        dialog.setMode(OpenDocumentDialog::Mode::Delete);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *deleteButton = dialog.findChild<QPushButton *>(QStringLiteral("UsunBut"));

        // "Usuń" asks first; a "Nie" keeps the highlighted analysis.
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        // No answer has been queued for this question, and the analysis count confirms that it
        // acted as "Nie".
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Czy usunąć analizę nr B1?"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 4);

        // The analysis whose institution is gone can be deleted, with every row of it.
        clickRow(dialog.grid(1), 0);
        // The queued answer applies to the next question only.
        messages.answerNext(QMessageBox::Yes);
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Czy usunąć analizę nr N1?"));
        // N1's row in each of the four dependent tables has to be gone as well.
        for (const char *sql : {"SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = 'N1'",
                                "SELECT COUNT(*) FROM ANNORM WHERE AN_ID = 'N1'",
                                "SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = 'N1'",
                                "SELECT COUNT(*) FROM ANPROD WHERE AN_NO = 'N1'",
                                "SELECT COUNT(*) FROM JADLOSPISY WHERE AN_NO = 'N1'"})
            QCOMPARE(t.scalar(QString::fromLatin1(sql)).toInt(), 0);
        QCOMPARE(columnTexts(dialog.grid(1), 0), QStringList({"N2"}));
        // After a deletion the list stays chosen, on the row that took the deleted one's place.
        QCOMPARE(dialog.listKind(), 1);
        QCOMPARE(dialog.chosenKey(), QStringLiteral("N2"));
        QVERIFY(dialog.isVisible());

        clickRow(dialog.grid(2), 0);
        messages.answerNext(QMessageBox::Yes);
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Czy usunąć recepturę nr R1?"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY WHERE NUMER = 'R1'")).toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECPROD WHERE NUMER = 'R1'")).toInt(), 0);
        QCOMPARE(columnTexts(dialog.grid(2), 0), QStringList({"R2"}));
        // Three analyses remain: N2, B1 and the kindless X.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 3);

        // An empty list chosen: nothing to delete, nothing asked.
        t.exec(QStringLiteral("DELETE FROM ANALYSIS WHERE RODZAJ = 'Analiza bez norm'"));
        QVERIFY(t.db().commitTransaction());
        dialog.loadContents();
        dialog.grid(5)->setFocus();
        QCOMPARE(dialog.listKind(), 5);
        messages.clear();
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Nie wybrano żadnego pliku"));
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.messages().size(), 1);
        // Two analyses remain, N2 and X, so nothing was deleted.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 2);
    }

    // The highlighted row after "Usuń" stays in the list it was in, and the next "Usuń" acts
    // there; a list left empty hands over nothing, and no row of another list is taken.
    void theHighlightStaysInItsListAfterADeletion_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("next"); // the row "Usuń" acts on next; empty: none
        QTest::newRow("first of two analyses") << 1 << "N1" << "N2";
        // R2 (Bigos) is the last row, so the highlight falls back to R1 above it.
        QTest::newRow("last of two recipe cards") << 2 << "R2" << "R1";
        // B1 is the only row of grid(5), so deleting it leaves nothing to highlight.
        QTest::newRow("the only analysis without norms") << 5 << "B1" << "";
    }
    void theHighlightStaysInItsListAfterADeletion()
    {
        QFETCH(int, listKind);
        QFETCH(QString, deleted);
        QFETCH(QString, next);
        TestDatabase t;
        MessageRecorder messages;
        storeDocuments(t);
        OpenDocumentDialog dialog(t.db());
        dialog.setMode(OpenDocumentDialog::Mode::Delete);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableView *list = dialog.grid(listKind);
        // The row is found by its key in column 0, so the test does not depend on list order.
        clickRow(list, int(columnTexts(list, 0).indexOf(deleted)));
        messages.answerNext(QMessageBox::Yes);
        click(&dialog, QStringLiteral("UsunBut"));
        QVERIFY(!columnTexts(list, 0).contains(deleted));

        QCOMPARE(dialog.listKind(), listKind);
        QCOMPARE(dialog.chosenKey(), next);
        // Only the list the deletion happened in may hold a selection, and only when a row
        // remains.
        for (int other : {1, 2, 5})
            QCOMPARE(dialog.grid(other)->selectionModel()->selectedRows().size(),
                     other == listKind && !next.isEmpty() ? 1 : 0);

        messages.clear();
        // The total of stored documents is used to prove that the next "Usuń" writes nothing.
        const int stored = t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt()
                           + t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")).toInt();
        // When no row is left, the error message appears instead of a question, and this answer
        // goes unused.
        messages.answerNext(QMessageBox::No);
        click(&dialog, QStringLiteral("UsunBut"));
        QCOMPARE(messages.messages().size(), 1);
        if (next.isEmpty())
            QCOMPARE(messages.lastText(), QStringLiteral("Nie wybrano żadnego pliku"));
        else
            QVERIFY2(messages.lastText().endsWith(QStringLiteral(" nr %1?").arg(next)), qPrintable(messages.lastText()));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt()
                     + t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")).toInt(),
                 stored);
    }
};

QTEST_MAIN(TestOpenDocumentDialog)
#include "tst_opendocumentdialog.moc"
