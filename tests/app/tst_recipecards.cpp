// A recipe card written from the menus: the window, its number fields, the product picker,
// "Usuń", the nutrition of a portion, the save, the open dialog and the printout.

#include "PdfText.h"
#include "ProgramStart.h"
#include "WidgetDriving.h"

#include "catalogues/ProductPickerDialog.h"
#include "recipes/RecipeStorage.h"
#include "recipes/RecipeCardWindow.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/RecipeDocuments.h"
#include "app/UserDataDialog.h"
#include "widgets/ModalRunner.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An institute carrot, an own sauce and a salad dish of both; energy loses 10 % for the others.
void fillCatalogue(TestDatabase &t)
{
    t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK3) VALUES (1, '1', 'Marchew', 20, 200)"));
    t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD, SK1, SK3) VALUES (1, 'W', 'Sos', 0, 300)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWY (ID_POTRAWY, KOD, NAZ_PROD, WAGAO) VALUES (1, 'P1', 'Surówka', 200)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA, ILOSCO) VALUES ('Surówka', 'Marchew', 50, 'I', 100)"));
    // The reduction row with IDENT 2 gets 10 in SK3, the same column the carrot and sauce fill
    // with their energy figures. This makes the nutrition page take 10 % off that value;
    // ODLICZANIE is switched on with it.
    t.exec(QStringLiteral("UPDATE REDUKCJE SET SK3 = 10, ODLICZANIE = 1 WHERE IDENT = 2"));
    // Commits, so the rows are stored before the window, the picker and the nutrition page read
    // the catalogue. Every test in this class runs on this catalogue, because init calls this
    // function before each one.
    t.db().commitTransaction();
}

// Return is what makes a number field take its text and reformat it. The tests compare the
// reformatted text, such as "12,50" for "12,5", just after this call.
void finishEditing(QLineEdit *edit, const QString &text)
{
    retypeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Picks one product of a base by the start of its name, with its grams.
void pick(ProductPickerDialog &picker, QCheckBox *base, const QString &name, const QString &grams)
{
    // Clicking a box that is already checked would uncheck it and hide that base's products, so it
    // is clicked only while unchecked.
    if (!base->isChecked())
        base->click();
    // Filters by the first three letters only ("Marchew" gives "Mar"). The row is then found by
    // the exact full name in column 0, so a filter that lets other names through still picks the
    // right one.
    child<QLineEdit>(&picker, "EdSzukaj")->setText(name.left(3));
    const int row = int(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0).indexOf(name));
    // QVERIFY2 returns only from this helper. The caller carries on, so a missing product also
    // shows up later as a mismatch in the grid's columns.
    QVERIFY2(row >= 0, qPrintable(name));
    clickRow(child<QTableWidget>(&picker, "ProdGrid"), row);
    // Clears the grams field first, so the typed grams replace any earlier value rather than
    // adding to it.
    child<QLineEdit>(&picker, "Ilosc")->clear();
    QTest::keyClicks(child<QLineEdit>(&picker, "Ilosc"), grams);
    // ZatwierdzBut adds the one pick and keeps the picker open for more. The caller closes it with
    // ZapiszBut after the last pick.
    child<QPushButton>(&picker, "ZatwierdzBut")->click();
}

// Types the grams of a product row into its cell, as a user does: F2, the text, Return.
void typeWeight(QTableWidget *grid, int row, const QString &text)
{
    // Column 1 holds the grams, the only cell of a product row that is expected to open an editor.
    grid->setCurrentCell(row, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    // Finds the editor that F2 opened. If the cell opened none, the QVERIFY fails here.
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Selecting all and pressing Delete empties the editor, so an empty text leaves a truly
    // emptied cell.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes the editor from the event loop.
    QCoreApplication::processEvents();
    // The closed editor is removed through a deferred delete. Flushing it here stops the next
    // findChild from finding a stale editor from this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test slot gets a running program of its own from init, and cleanup drops it. The settings
// and files of every slot stay in the one temporary folder.
class TestRecipeCards : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test case. It holds the redirected settings and is the folder each
    // RunningProgram is built on.
    QTemporaryDir m_dir;
    // Kept behind a pointer so that cleanup can destroy the program after each slot and init can
    // build a fresh one.
    std::unique_ptr<RunningProgram> m_program;

    // Both accessors dereference m_program, so they are usable only between init and cleanup.
    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

private slots:
    void initTestCase()
    {
        // Points user-scope native settings at the temporary folder before any program starts.
        // Without this, the tests would read and write the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        // Starts the program, fills its database with the catalogue, then sets the firm. A window
        // opened later picks up the firm in ENazwaZ and EAdresZ.
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        fillCatalogue(t());
        mainWindow()->setFirm(QStringLiteral("Przedszkole nr 5"), QStringLiteral("ul. Polna 1"));
    }

    void cleanup()
    {
        // Destroys the program with its windows before the next init starts another one on the
        // same folder.
        m_program.reset();
    }

    void newWindowAndItsNumberFields()
    {
        // The "Receptury1" action opens the card window. openRecipeCardWindow returns it, and
        // returns null once it is closed.
        child<QAction>(mainWindow(), "Receptury1")->trigger();
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QVERIFY(window);
        QCOMPARE(child<QLineEdit>(window, "ENazwaZ")->text(), QStringLiteral("Przedszkole nr 5"));
        QCOMPARE(child<QLineEdit>(window, "EAdresZ")->text(), QStringLiteral("ul. Polna 1"));
        QCOMPARE(child<QDateEdit>(window, "Data")->date(), QDate::currentDate());
        QCOMPARE(child<QComboBox>(window, "CBIdKonsumenta")->currentText(), QStringLiteral("Pozostałe grupy"));
        QVERIFY(!child<QComboBox>(window, "CBIdKonsumenta")->isEditable());
        QCOMPARE(child<QLineEdit>(window, "MWaga")->text(), QStringLiteral("0,00"));
        QCOMPARE(child<QLineEdit>(window, "MLPorcji")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(window, "ECzas")->text(), QStringLiteral("0"));
        // The analysis menu and both of its actions are disabled while a card window is open. The
        // end of this test checks that closing the window enables them again.
        QVERIFY(!child<QMenu>(mainWindow(), "Badanie1")->isEnabled() && !child<QAction>(mainWindow(), "WgNormButP")->isEnabled() && !child<QAction>(mainWindow(), "WgProcButP")->isEnabled());

        // Comma and point both make a number; the portion keeps two decimals, the others none.
        QLineEdit *weight = child<QLineEdit>(window, "MWaga");
        QLineEdit *portions = child<QLineEdit>(window, "MLPorcji");
        // "12,5" becomes "12,50" and "2.5" becomes "2,50": the point is read as a decimal
        // separator and the comma is shown.
        finishEditing(weight, QStringLiteral("12,5"));
        QCOMPARE(weight->text(), QStringLiteral("12,50"));
        finishEditing(weight, QStringLiteral("2.5"));
        QCOMPARE(weight->text(), QStringLiteral("2,50"));
        // Portions keep no decimals, so 2,6 rounds to 3; the weight field is left as it was.
        finishEditing(portions, QStringLiteral("2,6"));
        QCOMPARE(portions->text(), QStringLiteral("3"));
        QCOMPARE(weight->text(), QStringLiteral("2,50"));
        // Up to here every entry was a valid number, so no message has been shown.
        QVERIFY(messages().messages().isEmpty());
        // Text with both separators is refused: an error box titled "Błąd!" appears and the field
        // goes back to "0,00".
        finishEditing(weight, QStringLiteral("1,2.3"));
        QCOMPARE(messages().lastText(), QStringLiteral("Niepoprawna postać liczby w polu ..."));
        QCOMPARE(messages().messages().last().title, QStringLiteral("Błąd!"));
        QCOMPARE(weight->text(), QStringLiteral("0,00"));

        // A second "Receptura" keeps the window; "Nowa" for a recipe replaces it with an empty
        // one; closing that gives "&Raport" back.
        child<QAction>(mainWindow(), "Receptury1")->trigger();
        QCOMPARE(mainWindow()->openRecipeCardWindow(), window);
        // The dialog that "Nowy1" opens is answered by clicking RadioButton4 and ZatwierdzBut. The
        // dialog's own result is returned.
        ModalRunner::setHandler([](QDialog &dialog) {
            child<QRadioButton>(&dialog, QStringLiteral("RadioButton4"))->click();
            click(&dialog, QStringLiteral("ZatwierdzBut"));
            return dialog.result();
        });
        // The typed weights are changes: dropped with "Nie".
        messages().clear();
        // The answer is queued before the action, because the question about unsaved changes comes
        // while the action runs. "Nie" drops the typed weights.
        messages().answerNext(QMessageBox::No);
        child<QAction>(mainWindow(), "Nowy1")->trigger();
        QCOMPARE(messages().lastText(), QStringLiteral("Receptura została zmieniona.\nCzy zapisać zmiany?"));
        // The replaced window is a new object, and its weight is back to "0,00".
        QVERIFY(mainWindow()->openRecipeCardWindow() && mainWindow()->openRecipeCardWindow() != window);
        QCOMPARE(mainWindow()->analysisKind(), 4);
        window = mainWindow()->openRecipeCardWindow();
        QCOMPARE(child<QLineEdit>(window, "MWaga")->text(), QStringLiteral("0,00"));
        QVERIFY(!child<QMenu>(mainWindow(), "Badanie1")->isEnabled());
        // The fresh window has no changes, so closing it asks nothing, and the analysis menu comes
        // back.
        click(window, QStringLiteral("ZamknijBut"));
        QVERIFY(!mainWindow()->openRecipeCardWindow());
        QVERIFY(child<QMenu>(mainWindow(), "Badanie1")->isEnabled() && child<QAction>(mainWindow(), "WgNormButP")->isEnabled() && child<QAction>(mainWindow(), "WgProcButP")->isEnabled());
    }

    // "Nazwa zakładu" and "Adres zakładu" come from "Dane użytkownika": they neither look
    // nor act like fields to type in, say where they are entered while empty, and show what
    // is entered there at once.
    void firmFieldsComeFromTheUserData()
    {
        // Empties the firm, so both fields show their placeholder text instead of a value.
        mainWindow()->setFirm(QString(), QString());
        child<QAction>(mainWindow(), "Receptury1")->trigger();
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QVERIFY(window);
        // The background of MTytul, a field the user types into, is the reference the firm fields
        // must differ from.
        const QColor typedBase = child<QLineEdit>(window, "MTytul")->palette().color(QPalette::Base);
        for (const char *name : {"ENazwaZ", "EAdresZ"}) {
            QLineEdit *firm = child<QLineEdit>(window, QLatin1String(name));
            QVERIFY2(firm->isReadOnly(), name);
            QCOMPARE(firm->focusPolicy(), Qt::NoFocus);
            QVERIFY2(firm->palette().color(QPalette::Base) != typedBase, name);
            QCOMPARE(firm->text(), QString());
            QVERIFY2(firm->placeholderText().contains(QStringLiteral("Pomoc → Dane użytkownika")),
                     qPrintable(firm->placeholderText()));
            // Keys typed into a read-only field change nothing, so the text stays empty.
            QTest::keyClicks(firm, QStringLiteral("abc"));
            QCOMPARE(firm->text(), QString());
        }

        // When the user data dialog opens, the lambda types a name and an address into it and
        // closes it. "opened" records that the lambda ran.
        bool opened = false;
        whenOpened(userDataDialog, &opened, [] {
            typeText(child<QLineEdit>(userDataDialog, "Edit1"), QStringLiteral("Przedszkole nr 7"));
            typeText(child<QLineEdit>(userDataDialog, "Edit2"), QStringLiteral("ul. Leśna 2, Łódź"));
            click(userDataDialog, QStringLiteral("ZamknijBut"));
        });
        // The card's firm fields show the new entries as soon as the dialog closes, with no
        // reopening of the window.
        child<QAction>(mainWindow(), "Daneuytkownika1")->trigger();
        QVERIFY(opened);
        QCOMPARE(child<QLineEdit>(window, "ENazwaZ")->text(), QStringLiteral("Przedszkole nr 7"));
        QCOMPARE(child<QLineEdit>(window, "EAdresZ")->text(), QStringLiteral("ul. Leśna 2, Łódź"));
        // They are not the card's own: it has no changes to ask about.
        messages().clear();
        click(window, QStringLiteral("ZamknijBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QVERIFY(!mainWindow()->openRecipeCardWindow());
    }

    // The road of a card: written, its products picked, saved, found in the open dialog,
    // its nutrition shown and printed.
    void cardFromTheMenusToThePrintout()
    {
        child<QAction>(mainWindow(), "Receptury1")->trigger();
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QTableWidget *grid = child<QTableWidget>(window, "Produkty");
        auto *pages = child<QTabWidget>(window, "PCReceptury");

        // "Zapisz" is on the nutrition page.
        pages->setCurrentIndex(3);
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Proszę wpisać nr receptury."));
        typeText(child<QLineEdit>(window, "MNumer"), QStringLiteral("R/1"));
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Musisz wpisać tytuł."));
        typeText(child<QLineEdit>(window, "MTytul"), QStringLiteral("Surówka z sosem"));
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Brak produktów."));

        // Index 1 is the products page, which holds WyborProd.
        pages->setCurrentIndex(1);
        click(window, QStringLiteral("WyborProd"));
        ProductPickerDialog &picker = *productPickerDialog;
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.recipeMode(), 1);
        pick(picker, child<QCheckBox>(&picker, "CheckIZZ"), QStringLiteral("Marchew"), QStringLiteral("100"));
        pick(picker, child<QCheckBox>(&picker, "CheckWlasna"), QStringLiteral("Sos"), QStringLiteral("10"));
        pick(picker, child<QCheckBox>(&picker, "CheckPotrawy"), QStringLiteral("Surówka"), QStringLiteral("200"));
        pick(picker, child<QCheckBox>(&picker, "CheckIZZ"), QStringLiteral("Marchew"), QStringLiteral("5"));
        child<QPushButton>(&picker, "ZapiszBut")->click();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Marchew", "Sos", "Surówka", "Marchew", ""}));
        QCOMPARE(columnTexts(grid, 1), (QStringList{"100", "10", "200", "5", ""}));
        QCOMPARE(columnTexts(grid, 2), (QStringList{"I", "W", "P", "I", ""}));

        // "Usuń" takes the row of the selected cell, never the closing empty row.
        auto *remove = child<QMenu>(window, "PopupMenu1")->findChild<QAction *>(QStringLiteral("Usu1"));
        // Row 4 is the closing empty row, so "Usuń" leaves all five rows in place.
        grid->setCurrentCell(4, 0);
        remove->trigger();
        QCOMPARE(grid->rowCount(), 5);
        // Row 3 is the second carrot. Selecting any cell of that row is enough for "Usuń" to
        // remove it.
        grid->setCurrentCell(3, 1);
        remove->trigger();
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Marchew", "Sos", "Surówka", ""}));

        // Only grams are typed, and only as a number; an emptied cell keeps its grams.
        typeWeight(grid, 1, QStringLiteral("1x5"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("15"));
        typeWeight(grid, 1, QString());
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("15"));
        // Puts the sauce back to its picked 10 g, so the nutrition and the save work on the picked
        // grams.
        typeWeight(grid, 1, QStringLiteral("10"));
        // The grams cell of the closing empty row opens no editor on F2.
        grid->setCurrentCell(3, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(!grid->findChild<QLineEdit *>());

        // Carrot 160, sauce 30, salad 320 kcal (100 g carrot), less 10 %.
        messages().clear();
        pages->setCurrentIndex(3);
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QCOMPARE(child<QTableWidget>(window, "GSkladniki")->item(0, 2)->text(), QStringLiteral("315,00"));

        click(window, QStringLiteral("ZapiszBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        // Three product rows are stored: the closing empty row of the grid is never saved.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM RECPROD WHERE NUMER = 'R/1'")).toInt(), 3);

        // "Raport": the card with the window's rows.
        RecipeDocuments *documents = &m_program->documents().recipes();
        // The lambda takes the report that printoutReady carries into "printed", so the test can
        // read the printout's text.
        std::optional<Reports::Report> printed;
        replaceConnections(&documents->kind(), &RecipeKind::printoutReady,
                           [&printed](const Reports::Report &report) { printed = report; });
        // The salad's grams are changed after the save. The printout must use these window rows,
        // so it shows 150,5 and an energy that differs from the 315,00 on the nutrition page.
        typeWeight(grid, 2, QStringLiteral("150,5"));
        click(window, QStringLiteral("ReportBut"));
        QVERIFY(printed);
        // The PDF text is read only when the tool for it is installed. Without it, only the fact
        // that a report was produced is checked.
        if (pdfTextAvailable()) {
            const QString text = reportPages(*printed).join(QLatin1Char('\n'));
            for (const char *line : {"Wartość energetyczna kcal 279,36", "1 Marchew 100", "2 Sos 10", "3 Surówka 150,5"})
                QVERIFY2(text.simplified().contains(QString::fromUtf8(line)), qPrintable(text));
        }

        // "Otwórz": the card is in the recipe list and opens into the open window.
        ModalRunner::setHandler([](QDialog &dialog) {
            openDocumentDialog->loadContents();
            QTableView *list = openDocumentDialog->grid(2);
            const int row = int(columnTexts(list, 0).indexOf(QStringLiteral("R/1")));
            if (&dialog != openDocumentDialog || row < 0)
                return int(QDialog::Rejected);
            list->setCurrentIndex(list->model()->index(row, 0));
            openDocumentDialog->chooseList(2);
            return int(QDialog::Accepted);
        });
        // The grams typed after the save are a change: dropped with "Nie".
        messages().clear();
        // "Nie" drops the 150,5 g typed after the save, so the stored card loads into the same
        // window.
        messages().answerNext(QMessageBox::No);
        child<QAction>(mainWindow(), "Otwrz1")->trigger();
        QCOMPARE(messages().lastText(), QStringLiteral("Receptura została zmieniona.\nCzy zapisać zmiany?"));
        QCOMPARE(mainWindow()->openRecipeCardWindow(), window);
        QCOMPARE(mainWindow()->analysisKind(), 4);
        QVERIFY(!mainWindow()->isNewRecipe());
        // The reloaded grams show three decimals and the salad is back to its stored 200. The grid
        // is refilled from storage, not kept from before.
        QCOMPARE(columnTexts(grid, 1), (QStringList{"100,000", "10,000", "200,000", ""}));
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Marchew", "Sos", "Surówka", ""}));
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Lista składników"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Waga"));
        QCOMPARE(child<QLineEdit>(window, "MTytul")->text(), QStringLiteral("Surówka z sosem"));
    }

    // The printout shows the window's figures, halves rounded up as an analysis of the same
    // grams for one person shows them: 15 g × 0,3 g protein per 100 g = 0,045, 15 g × 1,9 g
    // fat = 0,285, 1 g × 2,5 g carbohydrates = 0,025 (summed in single precision: 0,04,
    // 0,28 and 0,02).
    void printedHalvesRoundUp()
    {
        // Each new product carries a single nutrient, in SK5, SK8 or SK123, and 0 in SK1. This
        // isolates the three figures the test compares.
        t().exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK5) VALUES (1, '2', 'Groszek', 0, 0.3)"));
        t().exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK8) VALUES (1, '3', 'Pestki', 0, 1.9)"));
        t().exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK1, SK123) VALUES (1, '4', 'Cukier', 0, 2.5)"));
        t().db().commitTransaction();
        child<QAction>(mainWindow(), "Receptury1")->trigger();
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QVERIFY(window);
        // Rows are put straight into the product grid, with no picker, each from base I.
        for (const auto &[name, grams] : {std::pair{"Groszek", "15"}, std::pair{"Pestki", "15"}, std::pair{"Cukier", "1"}})
            RecipeCardWindow::appendProductRow(window->productGrid(), RecipeProductRow{QString::fromUtf8(name),
                                                                                     QString::fromUtf8(grams),
                                                                                     QStringLiteral("I")});
        std::optional<Reports::Report> printed;
        replaceConnections(&m_program->documents().recipes().kind(), &RecipeKind::printoutReady,
                           [&printed](const Reports::Report &report) { printed = report; });
        child<QTabWidget>(window, "PCReceptury")->setCurrentIndex(3);
        click(window, QStringLiteral("ReportBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QVERIFY(printed);
        // The window shows halves rounded up (0,045 gives 0,05, 0,285 gives 0,29, 0,025 gives
        // 0,03), where plain single-precision sums would show 0,04, 0,28 and 0,02.
        const QStringList shown{"0,05", "0,29", "0,03"};
        const QTableWidget *grid = child<QTableWidget>(window, "GSkladniki");
        // Rows 3, 5 and 6, column 2, are the three figures whose printed lines are checked below.
        QCOMPARE((QStringList{grid->item(3, 2)->text(), grid->item(5, 2)->text(), grid->item(6, 2)->text()}), shown);
        // The skip comes after the window's figures are checked, so that part runs even without
        // pdftotext.
        if (!pdfTextAvailable())
            QSKIP("pdftotext is not installed");
        const QString text = reportPages(*printed).join(QLatin1Char('\n')).simplified();
        for (const char *line : {"Białko g 0,05", "Tłuszcz g 0,29", "Węglowodany przyswajalne g 0,03"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text));
    }

    // A card whose stored date cannot be read opens with everything else, and says so.
    void unreadableStoredDate()
    {
        // Month 13 makes the stored date unreadable. IDKONSUMENTA 0 and RODZPROD 0 are read back
        // below as "Dzieci do lat 6" and RadioButton2.
        t().exec(QStringLiteral("INSERT INTO RECEPTURY (NUMER, TYTUL, DATA, IDKONSUMENTA, WAGA, RODZPROD) "
                                "VALUES ('R/9', 'Kompot', '13/13/2024', 0, 200, 0)"));
        t().exec(QStringLiteral("INSERT INTO RECPROD (NUMER, PRODUKT, WAGA, ZRODLO) VALUES ('R/9', 'Marchew', 12.5, 'I')"));
        // Loading the stored card is what opens the card window that the checks below inspect.
        QVERIFY(m_program->documents().loadRecipe(QStringLiteral("R/9")));
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QVERIFY(window);
        QCOMPARE(messages().lastText(),
                 QStringLiteral("Data zapisana w recepturze („13/13/2024”) jest nieczytelna; ustawiono dzisiejszą."));
        QCOMPARE(child<QDateEdit>(window, "Data")->date(), QDate::currentDate());
        QCOMPARE(child<QLineEdit>(window, "MTytul")->text(), QStringLiteral("Kompot"));
        // The stored weight shows as "200", without the two decimals that typing into the field
        // gives.
        QCOMPARE(child<QLineEdit>(window, "MWaga")->text(), QStringLiteral("200"));
        QCOMPARE(child<QComboBox>(window, "CBIdKonsumenta")->currentText(), QStringLiteral("Dzieci do lat 6"));
        QVERIFY(child<QRadioButton>(window, "RadioButton2")->isChecked());
        // The stored 12.5 g comes back as "12,500", followed by the closing empty row.
        QCOMPARE(columnTexts(child<QTableWidget>(window, "Produkty"), 1), (QStringList{"12,500", ""}));
    }

    // The card open in the window was saved meanwhile on another workstation (a connection
    // of its own): "Zapisz" asks before replacing that version; "Nie" keeps the window and
    // its entries, "Tak" stores them, and the next save, of the window's own card, asks nothing.
    void cardSavedMeanwhileOnAnotherWorkstation()
    {
        const QString changed =
            QStringLiteral("Receptura została w międzyczasie zmieniona na innym stanowisku.\nCzy zastąpić ją swoją wersją?");
        RecipeCard card;
        card.number = QStringLiteral("R/5");
        card.title = QStringLiteral("Surówka");
        card.date = QDate(2024, 3, 5);
        card.products = {{QStringLiteral("Marchew"), QStringLiteral("100"), QStringLiteral("I")}};
        // Stores the card through the program's own connection before the window loads it. The
        // window's card is therefore a stored version.
        QCOMPARE(RecipeStorage(t().db()).save(card), DocumentReplace::Outcome::Saved);
        QVERIFY(m_program->documents().loadRecipe(card.number));
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QVERIFY(window);
        RecipeDocuments *documents = &m_program->documents().recipes();

        // A second connection to the same database file stands for the other workstation. Its
        // save, made with the version it loaded, moves the stored card past the version the window
        // holds.
        Database other;
        other.setDatabaseName(t().path());
        RecipeStorage elsewhere(other);
        std::optional<RecipeCard> theirs = elsewhere.load(card.number);
        QVERIFY(theirs);
        theirs->title = QStringLiteral("Surówka z jabłkiem");
        QCOMPARE(elsewhere.save(*theirs, elsewhere.version()), DocumentReplace::Outcome::Saved);
        // Rolling back first ends the program connection's open transaction. The next query then
        // starts afresh and can see what the other connection committed.
        auto storedTitle = [this] {
            t().db().rollback();
            return t().scalar(QStringLiteral("SELECT TYTUL FROM RECEPTURY WHERE NUMER = 'R/5'")).toString();
        };

        auto *title = child<QLineEdit>(window, "MTytul");
        retypeText(title, QStringLiteral("Surówka z marchwi"));
        child<QTabWidget>(window, "PCReceptury")->setCurrentIndex(3);
        messages().clear();
        // "Nie" stores nothing: the other title stays, the window keeps the typed title and still
        // counts as modified.
        messages().answerNext(QMessageBox::No);
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), changed);
        QCOMPARE(storedTitle(), QStringLiteral("Surówka z jabłkiem"));
        QCOMPARE(mainWindow()->openRecipeCardWindow(), window);
        QCOMPARE(title->text(), QStringLiteral("Surówka z marchwi"));
        QVERIFY(documents->isModified());

        messages().clear();
        // "Tak" replaces the other version with the window's, and the window is no longer
        // modified.
        messages().answerNext(QMessageBox::Yes);
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), changed);
        QCOMPARE(storedTitle(), QStringLiteral("Surówka z marchwi"));
        QVERIFY(!documents->isModified());

        // After "Tak" the window holds the stored version, so the next save asks nothing.
        messages().clear();
        click(window, QStringLiteral("ZapiszBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        other.close();
    }

    void savingAsksOnlyOverAnotherStoredCard_data()
    {
        // An empty "opened" makes the test start a new card in the window instead of loading a
        // stored one.
        QTest::addColumn<QString>("opened"); // the stored card the window opened; empty: a new card
        QTest::addColumn<QString>("number"); // the number it is saved under
        QTest::addColumn<bool>("asked");     // whether its first save asks before replacing a card
        QTest::newRow("opened card") << "R/1" << "R/1" << false;
        QTest::newRow("opened card given another card's number") << "R/1" << "R/2" << true;
        QTest::newRow("opened card given a free number") << "R/1" << "R/3" << false;
        QTest::newRow("new card given a taken number") << "" << "R/2" << true;
        QTest::newRow("new card") << "" << "R/3" << false;
    }
    // "Zapisz" asks "Wpis o tym numerze już istnieje…" only before it replaces another stored
    // card than the window's own; once saved, the card is the window's own and its next
    // save asks nothing.
    void savingAsksOnlyOverAnotherStoredCard()
    {
        QFETCH(QString, opened);
        QFETCH(QString, number);
        QFETCH(bool, asked);
        // R/1 and R/2 are stored before each row, so R/3 is the only free number the rows use.
        for (const QString &stored : {QStringLiteral("R/1"), QStringLiteral("R/2")}) {
            RecipeCard card;
            card.number = stored;
            card.title = QStringLiteral("Karta %1").arg(stored);
            card.date = QDate(2024, 3, 5);
            card.products = {{QStringLiteral("Marchew"), QStringLiteral("100"), QStringLiteral("I")}};
            QCOMPARE(RecipeStorage(t().db()).save(card), DocumentReplace::Outcome::Saved);
        }
        RecipeCardWindow *window = nullptr;
        // A new card needs a product, otherwise the save stops at "Brak produktów.", so one carrot
        // is picked.
        if (opened.isEmpty()) {
            child<QAction>(mainWindow(), "Receptury1")->trigger();
            window = mainWindow()->openRecipeCardWindow();
            QVERIFY(window);
            child<QTabWidget>(window, "PCReceptury")->setCurrentIndex(1);
            click(window, QStringLiteral("WyborProd"));
            pick(*productPickerDialog, child<QCheckBox>(productPickerDialog, "CheckIZZ"), QStringLiteral("Marchew"), QStringLiteral("50"));
            child<QPushButton>(productPickerDialog, "ZapiszBut")->click();
        } else {
            QVERIFY(m_program->documents().loadRecipe(opened));
            window = mainWindow()->openRecipeCardWindow();
            QVERIFY(window);
        }
        retypeText(child<QLineEdit>(window, "MNumer"), number);
        auto *title = child<QLineEdit>(window, "MTytul");
        retypeText(title, QStringLiteral("Surówka z marchwi"));
        // Reads the title stored under the number the card is saved as. It rolls back first, for
        // the same reason as in the previous test.
        auto storedTitle = [this, &number] {
            t().db().rollback();
            SqlQuery query = t().db().query();
            query.prepare(QStringLiteral("SELECT TYTUL FROM RECEPTURY WHERE NUMER = :N")).bind(QStringLiteral("N"), number).exec();
            return query.scalar().toString();
        };

        child<QTabWidget>(window, "PCReceptury")->setCurrentIndex(3);
        messages().clear();
        // The answer is queued only when a question is expected. The comparison below then
        // requires that the only message shown is exactly that question.
        if (asked)
            messages().answerNext(QMessageBox::Yes);
        click(window, QStringLiteral("ZapiszBut"));
        const QStringList exists{QStringLiteral("Wpis o tym numerze już istnieje.\nCzy chcesz go nadpisać?")};
        QStringList shown;
        for (const Msg::Request &request : messages().messages())
            shown << request.text;
        QCOMPARE(shown, asked ? exists : QStringList());
        QCOMPARE(storedTitle(), QStringLiteral("Surówka z marchwi"));

        // The second save, of a card the window now owns, asks nothing in every row.
        retypeText(title, QStringLiteral("Surówka z marchwi i jabłka"));
        messages().clear();
        click(window, QStringLiteral("ZapiszBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QCOMPARE(storedTitle(), QStringLiteral("Surówka z marchwi i jabłka"));
        // A third card exists only when the save went to R/3. Saving the opened R/1 under R/3
        // leaves R/1 stored, so both rows then show 3.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY")).toInt(), number == QLatin1String("R/3") ? 3 : 2);
    }

    // A card whose 250 rows name products the catalogue no longer holds (an import renamed
    // them): "Zapisz" asks about them in a box that fits a 1280 x 800 screen, with the first
    // names and how many more, "Tak" and "Nie" on the screen and "Nie" the default.
    void questionAboutManyMissingRowsFitsTheScreen()
    {
        RecipeCard card;
        card.number = QStringLiteral("R/250");
        card.title = QStringLiteral("Bigos");
        card.date = QDate(2024, 3, 5);
        // 250 rows whose names the catalogue does not hold, each from base I.
        for (int n = 1; n <= 250; ++n)
            card.products << RecipeProductRow{QStringLiteral("Produkt sprzed importu nr %1").arg(n), QStringLiteral("10"),
                                              QStringLiteral("I")};
        QCOMPARE(RecipeStorage(t().db()).save(card), DocumentReplace::Outcome::Saved);
        QVERIFY(m_program->documents().loadRecipe(card.number));
        RecipeCardWindow *window = mainWindow()->openRecipeCardWindow();
        QVERIFY(window);
        // Changing the title gives the card a change, so "Zapisz" has something to store and
        // reaches the question about the missing rows.
        retypeText(child<QLineEdit>(window, "MTytul"), QStringLiteral("Bigos myśliwski"));

        messages().clear();
        // "Nie" is queued so the save stops at the question. The stored title is checked
        // afterwards.
        messages().answerNext(QMessageBox::No);
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().messages().size(), 1);
        const Msg::Request question = messages().messages().first();
        QVERIFY2(question.text.startsWith(QStringLiteral("Tych pozycji nie ma w katalogu:\n"
                                                         "Produkt sprzed importu nr 1 (produkt IŻŻ)\n")),
                 qPrintable(question.text));
        // The box lists the first 15 names and then "i jeszcze 235": 15 + 235 = 250.
        QVERIFY2(question.text.contains(QStringLiteral("\nProdukt sprzed importu nr 15 (produkt IŻŻ)\ni jeszcze 235\n")),
                 qPrintable(question.text));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        // An empty text means messageBoxMisfit found nothing in the box that does not fit the
        // screen.
        QCOMPARE(messageBoxMisfit(question), QString());
        // After the rollback, the stored title is still "Bigos": answering "Nie" stored nothing.
        t().db().rollback();
        QCOMPARE(t().scalar(QStringLiteral("SELECT TYTUL FROM RECEPTURY WHERE NUMER = 'R/250'")).toString(),
                 QStringLiteral("Bigos"));
    }
};

// Builds the test's main function, which runs every private slot of TestRecipeCards with init and
// cleanup around each one.
QTEST_MAIN(TestRecipeCards)
#include "tst_recipecards.moc"
