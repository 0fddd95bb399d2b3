/*
 * Drives the own-products list and its product data dialog through their buttons and edits, then
 * checks what reaches the RYNKW and JADW tables. Each test builds its own TestDatabase and an
 * OwnProductsWindow on it. The window's list is wired to its dialog, so a click on the list's add
 * or change button opens the dialog, edits found by number are typed into, and the dialog's save
 * button writes. MessageRecorder is created before each window in every test that expects
 * messages, and gives prepared answers, so refusals are checked by their exact text together with
 * the dialog's visibility. Tests that play another workstation open a second Database on the same
 * file and commit through it while the window stays open.
 */
#include "ProductFixtures.h"
#include "SimpleAnalysisFixture.h"
#include "WidgetDriving.h"

#include "catalogues/CatalogueRenames.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/OwnProductDataDialog.h"
#include "catalogues/OwnProductsDialog.h"
#include "catalogues/ProductEntry.h"
#include "db/CatalogueImports.h"
#include "recipes/RecipeNutrition.h"
#include "recipes/RecipeStorage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The own-product list with its own product data dialog, shown as the main window shows it.
struct OwnProductsWindow {
    // Declared before the list, so it is built first and destroyed last; the list keeps a pointer
    // to it, and that pointer stays valid for the whole of the list's lifetime.
    OwnProductDataDialog dialog;
    // The list under test, given the dialog in the constructor and shown at once so its grid and
    // buttons can be clicked.
    OwnProductsDialog list;

    // Both widgets share the one Database, so anything the dialog saves is seen by the list's next
    // read on the same connection.
    explicit OwnProductsWindow(Database &database)
        : dialog(database), list(database)
    {
        list.setProductDialog(&dialog);
        list.show();
    }
    // Looks up the dialog's value edit by its object name "Edit" followed by the number, for
    // example edit(5) finds "Edit5"; a number with no such edit yields null.
    QLineEdit *edit(int number) { return dialog.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(number)); }
    void select(const QString &code)
    {
        // Walks every row of the grid and compares column 0, the code column, with the given text,
        // making each match the current cell; if several rows match, the last one stays current,
        // and if none match the current cell is left unchanged.
        for (int row = 0; row < child<ProductListGrid>(&list, "SelectPlaceGrid")->rowCount(); ++row)
            if (child<ProductListGrid>(&list, "SelectPlaceGrid")->item(row, 0)->text() == code)
                child<ProductListGrid>(&list, "SelectPlaceGrid")->setCurrentCell(row, 0);
    }
    void retype(int editNumber, const QString &text)
    {
        // Clears first so the edit ends up holding only the given text, not the text appended to
        // the "0" the dialog shows by default.
        edit(editNumber)->clear();
        typeText(edit(editNumber), text);
    }
    // Saving is done by clicking the button, not by calling a slot, so the dialog's own validation
    // and message boxes run exactly as for a user.
    void save() { QTest::mouseClick(child<QPushButton>(&dialog, "ZapiszBut"), Qt::LeftButton); }
};

// Every slot runs on its own TestDatabase and widgets, so no test depends on rows left by another.
class TestOwnProductsDialog : public QObject {
    Q_OBJECT
private slots:
    // Adds two products through the dialog and checks that each gets a market row and an edible
    // row with the same LP, normalised code and per-table values.
    void addedProductIsStoredInBothTables()
    {
        TestDatabase t;
        MessageRecorder messages;
        {
            // The window lives in this inner scope so it is destroyed before the database is
            // closed and read again below.
            OwnProductsWindow w(t.db());
            QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->rowCount(), 0);
            // A new product opens with an empty code field and every value edit set to "0", which
            // the next three checks confirm for a low and a high edit number.
            QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
            QVERIFY(w.dialog.isVisible());
            QCOMPARE(w.dialog.windowTitle(), QStringLiteral("Dodaj produkt"));
            QCOMPARE(child<QLineEdit>(&w.dialog, "Edit1")->text(), QString());
            QCOMPARE(w.edit(3)->text(), QStringLiteral("0"));
            QCOMPARE(w.edit(250)->text(), QStringLiteral("0"));
            typeText(child<QLineEdit>(&w.dialog, "Edit1"), QStringLiteral("1.05"));
            typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Twaróg półtłusty"));
            // Edit5 takes a comma decimal and edit 175 a point decimal; both are read as numbers,
            // which the stored 133.5 and 0.25 below confirm.
            w.retype(5, QStringLiteral("133,5"));   // sk3, energy in kcal
            w.retype(175, QStringLiteral("0.25"));  // sk87, a point is a decimal too
            w.retype(15, QStringLiteral("120"));    // edible sk3, in the "Jadalne" group
            // The checked allergen box becomes SK131 = 1 in both rows, as the loop below checks.
            child<QCheckBox>(&w.dialog, "CheckAlergeny")->setChecked(true);
            w.save();
            // A save that succeeds closes the dialog and shows no message at all; the grid then
            // lists the product with its code stored with a leading space.
            QVERIFY(!w.dialog.isVisible());
            QVERIFY(messages.messages().isEmpty());
            QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->rowCount(), 1);
            QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->item(0, 0)->text(), QStringLiteral(" 1.05"));
            QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->item(0, 1)->text(), QStringLiteral("Twaróg półtłusty"));

            QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
            // Nine typed characters are stored as " 1.23456789", so the normalised code keeps
            // every digit; it is not cut to a shorter field.
            typeText(child<QLineEdit>(&w.dialog, "Edit1"), QStringLiteral("1.23456789")); // eleven characters once normalised
            typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Chleb razowy"));
            w.save();
            QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->rowCount(), 2);
        }
        // Committed: a new connection finds both rows of both products.
        t.db().close();
        const QString name = QStringLiteral("Twaróg półtłusty");
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
            QCOMPARE(productValue(t, table, 1, name, QStringLiteral("KOD")).toString(), QStringLiteral(" 1.05"));
            // Market and edible values are kept apart: SK87 was typed only in the market group, so
            // the edible row holds 0 there, and SK3 differs by table, 133.5 in RYNKW and 120 in
            // JADW.
            QCOMPARE(productValue(t, table, 1, name, QStringLiteral("SK131")).toInt(), 1);
            QCOMPARE(productValue(t, table, 1, name, QStringLiteral("SK87")).toDouble(),
                     table == QLatin1String("RYNKW") ? 0.25 : 0.0);
            // SK130 was never typed, so its "0" default is stored as 0 in both rows.
            QCOMPARE(productValue(t, table, 1, name, QStringLiteral("SK130")).toDouble(), 0.0);
            QCOMPARE(productValue(t, table, 2, QStringLiteral("Chleb razowy"), QStringLiteral("KOD")).toString(),
                     QStringLiteral(" 1.23456789"));
        }
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 1, name, QStringLiteral("SK3")).toDouble(), 133.5);
        QCOMPARE(productValue(t, QStringLiteral("JADW"), 1, name, QStringLiteral("SK3")).toDouble(), 120.0);
        // Two products give exactly two rows per table; neither save added extra rows.
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), 2);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 2);
    }

    // A name already used by an own product is refused before anything is written; a name found
    // only in WOPRYN01 is accepted.
    void duplicateNameIsRefusedAndTheEntriesStay()
    {
        TestDatabase t;
        MessageRecorder messages;
        // Own product "Mleko 2%" has LP 7 in both tables, while "Kefir" exists only in WOPRYN01,
        // under LP 1.
        insertProductRow(t, QStringLiteral("RYNKW"), 7, QStringLiteral("8.1"), QStringLiteral("Mleko 2%"));
        insertProductRow(t, QStringLiteral("JADW"), 7, QStringLiteral("8.1"), QStringLiteral("Mleko 2%"));
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("8.2"), QStringLiteral("Kefir"));
        // The rows are committed so the window's reads see a settled state before the add.
        QVERIFY(t.db().commit());
        OwnProductsWindow w(t.db());
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        typeText(child<QLineEdit>(&w.dialog, "Edit1"), QStringLiteral("8.3"));
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Mleko 2%"));
        w.retype(5, QStringLiteral("51"));
        w.save();
        // The refusal comes as an error box with the duplicate-name text, and the dialog stays
        // open with the typed name and the value Edit5 still in place.
        QCOMPARE(messages.lastText(), QStringLiteral("Taka nazwa już istnieje."));
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit2")->text(), QStringLiteral("Mleko 2%"));
        QCOMPARE(w.edit(5)->text(), QStringLiteral("51"));
        // Still one row per table: the refused product was not half written.
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), 1);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 1);

        // A name that only the institute has is the user's to take; the next LP follows the largest.
        child<QLineEdit>(&w.dialog, "Edit2")->clear();
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Kefir"));
        w.save();
        QVERIFY(!w.dialog.isVisible());
        // The accepted product gets LP 8, one past the largest own LP 7; WOPRYN01's LP 1 plays no
        // part. The same value typed earlier is saved without being retyped.
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 8, QStringLiteral("Kefir"), QStringLiteral("SK3")).toDouble(), 51.0);
        QCOMPARE(productValue(t, QStringLiteral("JADW"), 8, QStringLiteral("Kefir"), QStringLiteral("KOD")).toString(),
                 QStringLiteral(" 8.3"));
    }

    // Each row gives the edit to spoil, the text typed into it and the exact message the save must
    // show.
    void badNumberWritesNothingAndKeepsTheDialog_data()
    {
        QTest::addColumn<int>("editNumber");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString market = QStringLiteral("Niepoprawny format numeryczny w wartościach rynkowych");
        QTest::newRow("letters in a market value") << 3 << "abc" << market;
        // An empty edit is refused like letters are; it is not taken as zero.
        QTest::newRow("empty market value") << 229 << "" << market;
        // Two commas make the text no number at all, so this gives the format message rather than
        // a range message.
        QTest::newRow("two separators") << 175 << "1,2,3" << market;
        QTest::newRow("edible value") << 13 << "x"
                                      << QStringLiteral("Niepoprawny format numeryczny w wartościach jadalnych");
        // Numbers beyond any amount are refused by the storage itself, in the dialog's words.
        const QString beyond = QStringLiteral("” jest poza zakresem: wpisz liczbę od 0 do ")
                               + QStringLiteral("1 000 000") + u'.';
        // The range message echoes the typed value between quotation marks, names the component
        // and its group, and ends with the allowed limits.
        QTest::newRow("negative market energy") << 5 << "-5"
            << QStringLiteral("Składnik „Energia (kcal)” w wartościach rynkowych: „-5") + beyond;
        // "1e308" parses as a number but is echoed as "1E+308", so the message shows the value as
        // parsed, not as typed.
        QTest::newRow("1e308 in an edible value") << 15 << "1e308"
            << QStringLiteral("Składnik „Energia (kcal)” w wartościach jadalnych: „1E+308") + beyond;
        // 1000000,5 lies just above the 1 000 000 limit, so even a fraction over is refused; here
        // the component is a user one, edit 175.
        QTest::newRow("a user's component just beyond") << 175 << "1000000,5"
            << QStringLiteral("Składnik „Składnik 87” w wartościach rynkowych: „1000000,5") + beyond;
        // The waste is a percent of the market weight.
        QTest::newRow("a waste of 150") << 3 << "150"
            << QStringLiteral("Składnik „Odpadki” w wartościach rynkowych: „150” jest poza zakresem: wpisz liczbę od 0 do 100.");
    }
    // Checks that a bad value in any one edit stops the whole save, keeps everything typed, and
    // that the same edit retyped validly then saves.
    void badNumberWritesNothingAndKeepsTheDialog()
    {
        QFETCH(int, editNumber);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        OwnProductsWindow w(t.db());
        QTest::mouseClick(child<QPushButton>(&w.list, "DodajBut"), Qt::LeftButton);
        typeText(child<QLineEdit>(&w.dialog, "Edit1"), QStringLiteral("5"));
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Marchew"));
        // Edit4 is given a value so the test can check that a refused save leaves unrelated edits
        // as they were.
        w.retype(4, QStringLiteral("41"));
        w.retype(editNumber, typed);
        w.save();
        QCOMPARE(messages.lastText(), message);
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit1")->text(), QStringLiteral("5"));
        QCOMPARE(w.edit(4)->text(), QStringLiteral("41"));
        // Both tables stay empty, so validation runs before either row is written.
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), 0);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 0);

        // "2,5" is within every range tested above, the 0–100 waste included, so the same dialog
        // now saves and closes.
        w.retype(editNumber, QStringLiteral("2,5"));
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), 1);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 1);
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 1, QStringLiteral("Marchew"), QStringLiteral("KOD")).toString(),
                 QStringLiteral(" 5"));
    }

    // Changes one of two products and checks that only its rows change, with market and edible
    // rows found even when their LPs differ.
    void changeWritesTheSelectedProductOnly()
    {
        TestDatabase t;
        MessageRecorder messages;
        // Two products; the edible row of the second has another running number than its
        // market row and is found by its name.
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
            const bool edible = table == QLatin1String("JADW");
            // The first product has the same LP 1 in both tables; the second has LP 2 in RYNKW but
            // LP 12 in JADW, and its allergen flag is 1 only in JADW.
            insertProductRow(t, table, 1, QStringLiteral("7.1"), QStringLiteral("Jabłko"), {{"sk3", 46}, {"sk4", 85}});
            insertProductRow(t, table, edible ? 12 : 2, QStringLiteral("7.2"), QStringLiteral("Jabłko reneta"),
                             {{"sk3", 52}, {"sk4", 84}}, edible ? 1 : 0);
        }
        QVERIFY(t.db().commit());
        OwnProductsWindow w(t.db());
        // The product is picked by its code, not by row position, before the change button is
        // clicked.
        w.select(QStringLiteral("7.2"));
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(w.dialog.windowTitle(), QStringLiteral("Modyfikuj dane produktu"));
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit1")->text(), QStringLiteral("7.2"));
        // Stored SK3 and SK4 fill Edit5 and Edit6; SK5, never written, shows as "0" in Edit7.
        QCOMPARE(w.edit(5)->text(), QStringLiteral("52"));
        QCOMPARE(w.edit(6)->text(), QStringLiteral("84"));
        QCOMPARE(w.edit(7)->text(), QStringLiteral("0")); // stored empty
        // With both rows present, the checkbox follows the edible row's flag (1), not the market
        // row's (0).
        QVERIFY(child<QCheckBox>(&w.dialog, "CheckAlergeny")->isChecked());     // the edible row's flag

        child<QLineEdit>(&w.dialog, "Edit2")->clear();
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Jabłko zielone"));
        w.retype(5, QStringLiteral("50,5"));
        // Unchecking writes SK131 = 0 into both rows, as checked below.
        child<QCheckBox>(&w.dialog, "CheckAlergeny")->setChecked(false);
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QVERIFY(messages.messages().isEmpty());

        t.db().close();
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
            const int lp = table == QLatin1String("JADW") ? 12 : 2;
            // The changed product's rows are found by their own LPs, 2 and 12, under the new name,
            // so the rename reached both tables.
            QCOMPARE(productValue(t, table, lp, QStringLiteral("Jabłko zielone"), QStringLiteral("SK131")).toInt(), 0);
            // The empty SK5 shown as "0" is written back as 0.0, whereas the untouched "Jabłko"
            // keeps a null SK5, proving its rows were not rewritten.
            QCOMPARE(productValue(t, table, lp, QStringLiteral("Jabłko zielone"), QStringLiteral("SK5")).toDouble(), 0.0);
            QCOMPARE(productValue(t, table, 1, QStringLiteral("Jabłko"), QStringLiteral("SK3")).toDouble(), 46.0);
            QVERIFY(productValue(t, table, 1, QStringLiteral("Jabłko"), QStringLiteral("SK5")).isNull());
        }
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 2, QStringLiteral("Jabłko zielone"), QStringLiteral("SK3")).toDouble(), 50.5);
        // Only the market SK3 was retyped, so RYNKW holds 50.5 while JADW keeps its 52.
        QCOMPARE(productValue(t, QStringLiteral("JADW"), 12, QStringLiteral("Jabłko zielone"), QStringLiteral("SK3")).toDouble(), 52.0);
        QCOMPARE(rowCount(t, QStringLiteral("RYNKW")), 2);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 2);
    }

    // Workstation 2 has "Mleko" open in "Modyfikuj dane produktu"; workstation 1 renames it
    // (perhaps with a new code too) or changes its energy; workstation 2 types its energy and
    // saves. It is asked as a document's save asks, naming the product as it is stored now:
    // "Tak" stores its product as shown, a rename meanwhile carried back into the menu; "Nie"
    // writes nothing and keeps the dialog. Either way the product keeps both rows and the
    // menu names a stored product.
    void productChangedByAnotherWorkstationWhileOpen_data()
    {
        // The columns are: whether workstation 1 renames or only edits, the code it sets, the
        // answer given to the conflict question, and the name, code and market energy expected in
        // the end.
        QTest::addColumn<bool>("renamed"); // else only its energy changed
        QTest::addColumn<QString>("otherCode"); // the code workstation 1 gives it
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("energy");
        // Renamed by workstation 1 and answered "Tak": the dialog's name "Mleko", code 1.1 and
        // energy 61 are stored back.
        QTest::newRow("renamed, Tak") << true << "1.1" << true << "Mleko" << "1.1" << 61.0;
        // Answered "Nie": workstation 1's "Mleko UHT" stays, with its energy still 60.
        QTest::newRow("renamed, Nie") << true << "1.1" << false << "Mleko UHT" << "1.1" << 60.0;
        // Workstation 1 also set code 1.9, and "Tak" restores the dialog's 1.1 along with the
        // name.
        QTest::newRow("renamed and recoded, Tak") << true << "1.9" << true << "Mleko" << "1.1" << 61.0;
        QTest::newRow("renamed and recoded, Nie") << true << "1.9" << false << "Mleko UHT" << "1.9" << 60.0;
        QTest::newRow("edited, Tak") << false << "1.1" << true << "Mleko" << "1.1" << 61.0;
        // Only the energy changed elsewhere: "Nie" keeps workstation 1's 64, while "Tak" above
        // stores 61.
        QTest::newRow("edited, Nie") << false << "1.1" << false << "Mleko" << "1.1" << 64.0;
    }
    // Runs one conflict case: workstation 2's open dialog saves after workstation 1 has changed
    // the product through OwnProductStorage.
    void productChangedByAnotherWorkstationWhileOpen()
    {
        QFETCH(bool, renamed);
        QFETCH(QString, otherCode);
        QFETCH(bool, replace);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(double, energy);
        TestDatabase t;
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")})
            insertProductRow(t, table, 1, QStringLiteral("1.1"), QStringLiteral("Mleko"), {{"sk3", 60}});
        // One analysis menu row names "Mleko" with quantity 250, so the checks at the end can see
        // whether the name in ANPROD follows the product.
        Fixture::insertAnalysis(QStringLiteral("AN/1"), {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0);
        Fixture::insertMenuRow(QStringLiteral("AN/1"), QStringLiteral("Mleko"), 250, 1, QStringLiteral("W"),
                               QStringLiteral("S1"));
        QVERIFY(t.db().commit());

        // A second connection to the same file plays workstation 2 and runs the window, while
        // t.db() plays workstation 1.
        Database second; // workstation 2
        second.setDatabaseName(t.path());
        MessageRecorder messages;
        CatalogueRenames renames;
        // Records each renamed signal so the test can count the renames the save announces.
        QSignalSpy told(&renames, &CatalogueRenames::renamed);
        {
            OwnProductsWindow w(second);
            // The renames object is given to the list, so it is the save in this window that emits
            // the signal.
            w.list.setRenames(&renames);
            w.select(QStringLiteral("1.1"));
            QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
            QVERIFY(w.dialog.isVisible());

            // Workstation 1 changes the product directly through storage while the dialog is open,
            // and commits by this call returning Saved.
            OwnProductStorage storage(t.db());
            Product product = *storage.load(ProductKey{1, QStringLiteral("Mleko")});
            if (renamed)
                product.name = QStringLiteral("Mleko UHT");
            else
                product.market[2] = 64.0;
            product.code = otherCode;
            CatalogueSaveTry tried;
            QCOMPARE(storage.change(product, tried), OwnProductStorage::SaveResult::Saved);

            w.retype(5, QStringLiteral("61"));
            // The answer is prepared before the save, since the save shows the question modally.
            messages.answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
            w.save();
            // Exactly one message, the conflict question, whose text names the product as stored
            // now: "Mleko UHT" after a rename, otherwise "Mleko".
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), QStringLiteral("Produkt „%1” został w międzyczasie zmieniony na innym "
                                                         "stanowisku.\nCzy zastąpić go swoją wersją?")
                                              .arg(renamed ? QStringLiteral("Mleko UHT") : QStringLiteral("Mleko")));
            // "Tak" saves and closes; "Nie" keeps the dialog open with the typed 61 still in
            // Edit5.
            QCOMPARE(w.dialog.isVisible(), !replace);
            QCOMPARE(w.edit(5)->text(), QStringLiteral("61"));
        }
        // This workstation's open windows hear of the rename the save carried: from the name
        // stored when it wrote back to the one the dialog shows.
        QCOMPARE(told.size(), renamed && replace ? 1 : 0);
        // The arguments are "W", then the name stored by workstation 1, then the dialog's name,
        // the rename the save carried back.
        if (renamed && replace)
            QCOMPARE(told.first(), (QVariantList{"W", "Mleko UHT", "Mleko"}));
        second.close();

        t.db().close();
        // LIST aggregates every row, so a result equal to one name also shows there is just one
        // row per table.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(NAZ_PROD) FROM RYNKW")).toString(), name);
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(NAZ_PROD) FROM JADW")).toString(), name);
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(TRIM(KOD)) FROM RYNKW")).toString(), code);
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(TRIM(KOD)) FROM JADW")).toString(), code);
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 1, name, QStringLiteral("SK3")).toDouble(), energy);
        // The menu row follows the final name in every case, so a "Nie" answer leaves it at
        // workstation 1's "Mleko UHT"; its quantity stays 250.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(PRODUCT) FROM ANPROD")).toString(), name);
        QCOMPARE(t.scalar(QStringLiteral("SELECT QUANTITY FROM ANPROD")).toDouble(), 250.0);
    }

    // Workstation A has own product "Dżem truskawkowy" (LP 2, code D2, 250 kcal) open;
    // workstation B imports own products in which LP 2 is "Masło czosnkowe" (700 kcal) under
    // the same code, as codes repeat between the databases of one kitchen, then stores a card
    // with Mleko 250 g and Masło czosnkowe 10 g: 150,00 + 70,00 = 220,00 kcal. A renames its
    // product "Dżem wiśniowy" and saves, ready to answer "Tak" to anything: the product it
    // opened was replaced, it is told so, nothing is written and the dialog stays. The butter
    // and the card keep their figures (Dżem wiśniowy written over the butter would make the
    // card 150,00 + 25,00 = 175,00).
    void productReplacedByAnImportWhileOpenIsNotWrittenOver()
    {
        // Both products start with the same LP in both tables, the LP the import will reuse for
        // another product.
        TestDatabase t;
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
            insertProductRow(t, table, 1, QStringLiteral("1.1"), QStringLiteral("Mleko"), {{"sk3", 60}});
            insertProductRow(t, table, 2, QStringLiteral("D2"), QStringLiteral("Dżem truskawkowy"), {{"sk3", 250}});
        }
        QVERIFY(t.db().commit());

        // A second connection plays workstation B, which imports and saves the card while A's
        // dialog is open on t.db().
        Database second; // workstation B
        second.setDatabaseName(t.path());
        MessageRecorder messages;
        {
            // The window runs on t.db() here, the workstation whose product is replaced.
            OwnProductsWindow w(t.db());
            w.select(QStringLiteral("D2"));
            QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
            QVERIFY(w.dialog.isVisible());

            // What the import does: the tables replaced and the replacement recorded, in one transaction.
            for (const char *table : {"RYNKW", "JADW"}) {
                second.query().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
                // Recording the import in the same uncommitted transaction as the DELETE, before
                // the new rows, lets the later commit publish both together.
                CatalogueImports::record(second, QLatin1String(table));
                for (const auto &[lp, code, name, energy] :
                     {std::tuple{1, "1.1", "Mleko", 60}, std::tuple{2, "D2", "Masło czosnkowe", 700}})
                    second.query()
                        .prepare(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3) VALUES (:LP, :KOD, :NAZ, :SK3)")
                                     .arg(QLatin1String(table)))
                        .bind(QStringLiteral("LP"), lp)
                        .bind(QStringLiteral("KOD"), QString::fromUtf8(code))
                        .bind(QStringLiteral("NAZ"), QString::fromUtf8(name))
                        .bind(QStringLiteral("SK3"), energy)
                        .exec();
            }
            // Committing makes the import and its record visible to A's connection before A saves.
            QVERIFY(second.commit());
            RecipeCard card;
            card.number = QStringLiteral("R/1");
            card.title = QStringLiteral("Pieczywo");
            card.date = QDate(2026, 12, 1);
            card.products = {{QStringLiteral("Mleko"), QStringLiteral("250"), QStringLiteral("W")},
                             {QStringLiteral("Masło czosnkowe"), QStringLiteral("10"), QStringLiteral("W")}};
            // The card stores its products by name, so it names "Masło czosnkowe" whatever product
            // LP 2 is.
            QCOMPARE(RecipeStorage(second).save(card), DocumentReplace::Outcome::Saved);

            child<QLineEdit>(&w.dialog, "Edit2")->clear();
            typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Dżem wiśniowy"));
            // Yes is prepared for any question, yet only one message appears, the deleted message;
            // so no question is asked and nothing is written.
            messages.answerNext(QMessageBox::Yes);
            w.save();
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), OwnProductStorage::deletedMessage());
            // The dialog keeps the typed name, so the user's entry is not lost when the save is
            // refused.
            QVERIFY(w.dialog.isVisible());
            QCOMPARE(child<QLineEdit>(&w.dialog, "Edit2")->text(), QStringLiteral("Dżem wiśniowy"));
        }
        second.close();

        t.db().close();
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(NAZ_PROD) FROM RYNKW WHERE LP = 2")).toString(), QStringLiteral("Masło czosnkowe"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(NAZ_PROD) FROM JADW WHERE LP = 2")).toString(), QStringLiteral("Masło czosnkowe"));
        // LP 2 still holds the imported butter with its 700 kcal, so A's rename was not written
        // over it.
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 2, QStringLiteral("Masło czosnkowe"), QStringLiteral("SK3")).toDouble(), 700.0);
        const std::optional<RecipeCard> card = RecipeStorage(t.db()).load(QStringLiteral("R/1"));
        QVERIFY(card);
        QStringList names;
        for (const RecipeProductRow &row : card->products)
            names << row.name;
        QCOMPARE(names, (QStringList{"Mleko", "Masło czosnkowe"}));
        // QString::number ignores the locale, so the expected text uses a point: 150 + 70 gives
        // "220.00", while the jam written over the butter would give "175.00".
        const float energy = RecipeNutrition::compute(t.db(), card->products, true, RecipeConsumer::Others).values[0];
        QCOMPARE(QString::number(energy, 'f', 2), QStringLiteral("220.00"));
    }

    // "Produkty własne" is open when another workstation's import takes "Ser" away: "Popraw" on
    // its row opens nothing, says so and reads the list again.
    void changeOfAProductImportedAwayOpensNothing()
    {
        // Both tables hold "Mleko" (LP 1) and "Ser" (LP 2) before the list opens, so its grid
        // shows two rows.
        TestDatabase t;
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
            insertProductRow(t, table, 1, QStringLiteral("1.1"), QStringLiteral("Mleko"));
            insertProductRow(t, table, 2, QStringLiteral("2.1"), QStringLiteral("Ser"));
        }
        QVERIFY(t.db().commit());
        Database second; // workstation B
        second.setDatabaseName(t.path());
        MessageRecorder messages;
        {
            // The window opens first and reads both products; the import that follows leaves its
            // grid out of date.
            OwnProductsWindow w(t.db());
            for (const char *table : {"RYNKW", "JADW"}) {
                // Only LP 2 is removed, in both tables, and each removal is recorded as an import
                // before the commit.
                second.query().exec(QStringLiteral("DELETE FROM %1 WHERE LP = 2").arg(QLatin1String(table)));
                CatalogueImports::record(second, QLatin1String(table));
            }
            QVERIFY(second.commit());

            w.select(QStringLiteral("2.1"));
            QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
            // The stale row opens no dialog; the only message is the missing message.
            QVERIFY(!w.dialog.isVisible());
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), OwnProductStorage::missingMessage());
            // The list reads the database again, so the grid drops "Ser" and shows one row.
            QCOMPARE(child<ProductListGrid>(&w.list, "SelectPlaceGrid")->rowCount(), 1);
        }
        second.close();
    }

    // Analyses join products by name, so a rename to a name in use is refused as "Dopisz" refuses it.
    void renameToAUsedNameIsRefused()
    {
        // Two products share no name; the change below tries to give the second the first's name.
        TestDatabase t;
        MessageRecorder messages;
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")}) {
            insertProductRow(t, table, 1, QStringLiteral("8.1"), QStringLiteral("Mleko 2%"), {{"sk3", 51}});
            insertProductRow(t, table, 2, QStringLiteral("8.2"), QStringLiteral("Kefir"), {{"sk3", 49}});
        }
        QVERIFY(t.db().commit());
        OwnProductsWindow w(t.db());
        w.select(QStringLiteral("8.2"));
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        child<QLineEdit>(&w.dialog, "Edit2")->clear();
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Mleko 2%"));
        w.save();
        // The change path gives the same error title and text as adding a duplicate does.
        QCOMPARE(messages.lastText(), QStringLiteral("Taka nazwa już istnieje."));
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit2")->text(), QStringLiteral("Mleko 2%"));
        // Kefir's SK3 is still 49, so the refused rename wrote nothing.
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 2, QStringLiteral("Kefir"), QStringLiteral("SK3")).toDouble(), 49.0);

        // Its own name is no conflict.
        messages.clear();
        // The earlier messages were cleared, so the isEmpty check below covers this second save
        // alone.
        child<QLineEdit>(&w.dialog, "Edit2")->clear();
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Kefir"));
        w.retype(5, QStringLiteral("50"));
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 2, QStringLiteral("Kefir"), QStringLiteral("SK3")).toDouble(), 50.0);
    }

    // A bad edible value in a change stops the whole save, so neither the rename nor the market
    // change reaches either row.
    void changeRefusedByABadNumberLeavesBothRows()
    {
        TestDatabase t;
        MessageRecorder messages;
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")})
            insertProductRow(t, table, 1, QStringLiteral("3.1"), QStringLiteral("Kasza jaglana"), {{"sk3", 348}});
        QVERIFY(t.db().commit());
        OwnProductsWindow w(t.db());
        // No row is selected explicitly; the only product is the one the later checks read back.
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        child<QLineEdit>(&w.dialog, "Edit2")->clear();
        typeText(child<QLineEdit>(&w.dialog, "Edit2"), QStringLiteral("Kasza"));
        w.retype(5, QStringLiteral("350"));
        // Edit22 is in the edible group, so the market change typed in Edit5 is held back too.
        w.retype(22, QStringLiteral("?")); // edible sk10
        w.save();
        // On a change the format message has no group suffix, unlike the add path's messages
        // above.
        QCOMPARE(messages.lastText(), QStringLiteral("Niepoprawny format numeryczny"));
        QVERIFY(w.dialog.isVisible());
        QCOMPARE(child<QLineEdit>(&w.dialog, "Edit2")->text(), QStringLiteral("Kasza"));
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")})
            QCOMPARE(productValue(t, table, 1, QStringLiteral("Kasza jaglana"), QStringLiteral("SK3")).toDouble(), 348.0);
        // Closed with the typed entry given up.
        messages.answerNext(QMessageBox::No);
        // Closing with unsaved edits asks whether to save them; the prepared No closes the dialog
        // and writes nothing.
        QTest::mouseClick(child<QPushButton>(&w.dialog, "ZamknijBut"), Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Produkt został zmieniony.\nCzy zapisać zmiany?"));
        QVERIFY(!w.dialog.isVisible());
        // After the close the market SK3 is still the stored 348, not the typed 350.
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 1, QStringLiteral("Kasza jaglana"), QStringLiteral("SK3")).toDouble(), 348.0);
    }

    // A product with a market row only can be opened and saved; the save creates its missing
    // edible row.
    void productWithoutEdibleRowCanBeSaved()
    {
        TestDatabase t;
        MessageRecorder messages;
        // The only row is in RYNKW, LP 4, with the allergen flag 1.
        insertProductRow(t, QStringLiteral("RYNKW"), 4, QStringLiteral("5.5"), QStringLiteral("Seler"), {{"sk3", 21}}, 1);
        QVERIFY(t.db().commit());
        OwnProductsWindow w(t.db());
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        // With no edible row, the edible edits show the "0" default, Edit15 included.
        QCOMPARE(w.edit(15)->text(), QStringLiteral("0"));
        // The checkbox takes the market row's flag only because no edible row exists; compare the
        // case above where the edible flag wins.
        QVERIFY(child<QCheckBox>(&w.dialog, "CheckAlergeny")->isChecked()); // the market row's flag when there is no edible row
        w.retype(5, QStringLiteral("22"));
        w.save();
        QVERIFY(!w.dialog.isVisible());
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(productValue(t, QStringLiteral("RYNKW"), 4, QStringLiteral("Seler"), QStringLiteral("SK3")).toDouble(), 22.0);
        // Saving normalises the code again, in both rows.
        QCOMPARE(productValue(t, QStringLiteral("JADW"), 4, QStringLiteral("Seler"), QStringLiteral("KOD")).toString(),
                 QStringLiteral(" 5.5"));
        QCOMPARE(productValue(t, QStringLiteral("JADW"), 4, QStringLiteral("Seler"), QStringLiteral("SK131")).toInt(), 1);
        // The JADW row now exists once, under the market row's LP 4, with its code and flag.
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 1);
    }

    // An older database holds the values in single precision (FLOAT holds 250,3 as
    // 250,300003…): opened as the program opens one, it holds the decimals they were stored
    // as, the editor shows each so, and a save of nothing changed stores the same values back.
    void singlePrecisionValuesShowAndSaveAsStored()
    {
        // Checks that values held in single-precision columns show, and are saved back, as the
        // decimals they were stored as.
        TestDatabase t;
        MessageRecorder messages;
        // Only SK3, SK5 and SK8 become single precision; the other value columns keep their type.
        makeProductColumnsSinglePrecision(t, {QStringLiteral("SK3"), QStringLiteral("SK5"), QStringLiteral("SK8")});
        const QString name = QStringLiteral("Ser żółty");
        const QMap<QString, double> values{{"SK3", 250.3}, {"SK5", 1.9}, {"SK8", 0.3}};
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")})
            insertProductRow(t, table, 1, QStringLiteral("3.1"), name, values);
        QVERIFY(t.db().commit());
        const auto asStored = [&](const QString &table, const QString &column) {
            return productValue(t, table, 1, name, column).toDouble();
        };
        // A raw read returns the single-precision value, here double(250.3f) and not 250.3.
        QCOMPARE(asStored(QStringLiteral("RYNKW"), QStringLiteral("SK3")), double(250.3f)); // a FLOAT indeed
        // After the program's own open, the same read gives exactly 250.3; == is used, not
        // QCOMPARE, because QCOMPARE compares doubles fuzzily.
        openAsTheProgramDoes(t);
        QVERIFY(asStored(QStringLiteral("RYNKW"), QStringLiteral("SK3")) == 250.3);

        OwnProductsWindow w(t.db());
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        QVERIFY(w.dialog.isVisible());
        for (WeightKind weight : {WeightKind::Market, WeightKind::Edible}) {
            QStringList shown;
            // QMap iterates keys in ascending order, so the edits are read for SK3, SK5 and SK8 in
            // the order of the expected list.
            for (const QString &column : values.keys())
                shown << w.dialog.valueEdit(weight, ComponentModel::numberOfColumn(column))->text();
            // Both groups show the stored decimals with a comma, with no trailing digits from the
            // single-precision value.
            QCOMPARE(shown, (QStringList{"250,3", "1,9", "0,3"}));
        }
        w.save();
        QVERIFY(!w.dialog.isVisible());
        // The failure message, if any, is printed so a refused save explains itself.
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        t.db().close();
        // A save with nothing changed writes each value back exactly as stored, checked with ==
        // for the same reason as above.
        for (const QString &table : {QStringLiteral("RYNKW"), QStringLiteral("JADW")})
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                QVERIFY2(asStored(table, it.key()) == it.value(), qPrintable(table + QLatin1Char('.') + it.key()));
        // Loading through storage gives the values the dialog would show; the array index is one
        // less than what numberOfColumn returns.
        const std::optional<Product> reread = OwnProductStorage(t.db()).load(ProductKey{1, name});
        QVERIFY(reread);
        QCOMPARE(ProductText::formatValue(reread->edible[ComponentModel::numberOfColumn(QStringLiteral("SK3")) - 1]),
                 QStringLiteral("250,3"));
    }

    // With no rows in the grid, the change button opens no dialog.
    void changeOnAnEmptyListOpensNothing()
    {
        TestDatabase t;
        OwnProductsWindow w(t.db());
        // No MessageRecorder is used here, so the click is expected to open no dialog without
        // showing any message box.
        QTest::mouseClick(child<QPushButton>(&w.list, "PoprawBut"), Qt::LeftButton);
        QVERIFY(!w.dialog.isVisible());
    }
};

// Defines main for this test class; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestOwnProductsDialog)
#include "tst_ownproductsdialog.moc"
