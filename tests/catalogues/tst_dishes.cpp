/*
 * Drives the dish list, the dish editor and the ingredient picker through Qt Test as a user would,
 * then checks what reached the database. Most tests create a TestDatabase, build the windows with
 * DishWindowsOn and seed products. They queue ModalScript steps for the modal windows in the order
 * those windows open, and let MessageRecorder or a Msg handler record and answer message boxes.
 * Results are read after the connection is closed, through scalar queries, storedIngredients and
 * the energy a WithoutNormsEngine analysis gives for a menu that names the dish. Tests of
 * concurrent work open a second Database on the same file and change data through the first
 * connection while the editor on the second is open.
 */
#include "ModalScript.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "catalogues/CatalogueRenames.h"
#include "catalogues/DishStorage.h"
#include "catalogues/ProductStorage.h"
#include "DishWindows.h"
#include "SimpleAnalysisFixture.h"
#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/ProductPickerDialog.h"
#include "components/ComponentViewerDialog.h"
#include "engine/WithoutNormsEngine.h"
#include "app/StartupWindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Registers DishEditMode as a metatype so QTest::addColumn<DishEditMode> and QFETCH can carry it
// in the data table of duplicateCodeOrNameIsRefused.
Q_DECLARE_METATYPE(DishEditMode)

namespace {

// Inserts one product row into the named catalogue table. The table name goes in through arg()
// because SQL parameters bind only values. LP is always 1. energyKj fills SK2, which the component
// viewer shows in its Energia [kJ] row: 213 and 999 in the preview test.
void addProduct(TestDatabase &t, const QString &table, const QString &code, const QString &name, int energyKj = 0)
{
    SqlQuery insert = t.db().query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK2) VALUES (1, :KOD, :NAZ, :SK2)").arg(table))
        .bind(QStringLiteral("KOD"), code)
        .bind(QStringLiteral("NAZ"), name)
        .bind(QStringLiteral("SK2"), energyKj)
        .exec();
}

// Inserts one group row, a PREFIX and its KIND text; seedCatalogue uses KINDS for the institute
// groups and KINDSW for the own group.
void addGroup(TestDatabase &t, const QString &table, const QString &prefix, const QString &kind)
{
    t.db().query()
        .prepare(QStringLiteral("INSERT INTO %1 (PREFIX, KIND) VALUES (:PREFIX, :KIND)").arg(table))
        .bind(QStringLiteral("PREFIX"), prefix)
        .bind(QStringLiteral("KIND"), kind)
        .exec();
}

// Institute groups 1 and 12 and own group 5, with products whose codes start near them.
void seedCatalogue(TestDatabase &t)
{
    // Group 12 is inserted before group 1, so the picker listing "1", "12" shows that groups are
    // sorted rather than kept in insertion order.
    addGroup(t, QStringLiteral("KINDS"), QStringLiteral("12"), QStringLiteral("Sery"));
    addGroup(t, QStringLiteral("KINDS"), QStringLiteral("1"), QStringLiteral("Mleko i przetwory"));
    addGroup(t, QStringLiteral("KINDSW"), QStringLiteral("5"), QStringLiteral("Moje zupy"));
    // Codes of one-digit groups are stored with a leading blank (" 1.02"). The 10.x products must
    // not fall into group 1. Products go in out of name order, so the name-sorted listings prove
    // the sorting.
    addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral(" 1.02"), QStringLiteral("Mleko 2%"), 213);
    addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral(" 1.01"), QStringLiteral("Jogurt naturalny"), 250);
    addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("12.1"), QStringLiteral("Ser żółty"), 1500);
    addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("10.1"), QStringLiteral("Chleb"), 1000);
    // Łosoś and O'Hara serve the search checks: a Polish capital found by a lower-case search, and
    // an apostrophe matched literally.
    addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("10.2"), QStringLiteral("Łosoś wędzony"), 700);
    addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("10.3"), QStringLiteral("O'Hara twarożek"), 400);
    // The own catalogue also holds a "Mleko 2%" with another SK2, so the preview test can tell the
    // two namesakes apart.
    addProduct(t, QStringLiteral("RYNKW"), QStringLiteral(" 5.1"), QStringLiteral("Masło klarowane"), 3000);
    addProduct(t, QStringLiteral("RYNKW"), QStringLiteral(" 5.2"), QStringLiteral("Mleko 2%"), 999);
    // Committed so the windows, scalar queries and a second connection all see the seeded rows.
    t.db().commit();
}

// Writes the dish in Add mode and commits, then looks it up by exact name in dishesByCode to
// return the stored record with its id. Callers pass a per-100 g value of 0, and the write derives
// it from the portion weight: Chleb 50 g in a 100 g dish later reads 50.00. If no dish has that
// name, qFatal ends the whole run.
Dish storeDish(TestDatabase &t, const QString &code, const QString &name, double weight,
               const QList<DishIngredient> &ingredients)
{
    DishStorage(*testDb).writeDish(DishEditMode::Add, Dish{0, code, name, weight}, ingredients);
    t.db().commit();
    for (const Dish &dish : DishStorage(*testDb).dishesByCode())
        if (dish.name == name)
            return dish;
    qFatal("dish not stored");
}

// Types as the user does; Polish letters go as key events carrying their text.
void typeKeys(QWidget *widget, const QString &text)
{
    // Characters below 0x80 go through keyClick as plain keys. Any other character is sent as a
    // key event with Key_unknown and the character as its text, which a QLineEdit still inserts.
    // Every key passes through the field's validator, and the quantity test relies on that.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Cleared first, so the typed text replaces whatever the field held instead of being appended
    // to it.
    edit->clear();
    typeKeys(edit, text);
}

// Returns the first row whose cell in that column has exactly this text, or -1 if none does. Rows
// with no item in the column are skipped rather than dereferenced.
int rowOf(const QTableWidget *grid, const QString &text, int column = 0)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, column) && grid->item(row, column)->text() == text)
            return row;
    return -1;
}

// Rows stored for a dish, as "product|base|per portion|per 100 g", in product order.
QStringList storedIngredients(const QString &dishName)
{
    // perPortion uses the default number format, so 100 reads "100", while per100g is fixed to two
    // decimals, so 40 reads "40.00". A dish with no rows gives an empty list.
    QStringList rows;
    for (const DishIngredient &row : DishStorage(*testDb).ingredientsOf(dishName))
        rows << QStringLiteral("%1|%2|%3|%4").arg(row.product, row.base).arg(row.perPortion).arg(row.per100g, 0, 'f', 2);
    return rows;
}

// A menu without norms for 2 people on one day that names the dish: 200 g (or grams) at breakfast.
void insertMenuOf(const QString &dishName, double grams = 200)
{
    // menuEnergyPerPerson reads the analysis under this same number, so the two helpers work as a
    // pair.
    const QString number = QStringLiteral("BZ/1");
    Fixture::insertAnalysis(number, {0.25, 0.10, 0.30, 0.10, 0.25}, 1.0, QStringLiteral("Analiza bez norm"));
    // Two people, which is why the expected values halve the dish's energy: 440 kcal becomes
    // 220,00.
    Fixture::insertPeople(number, 1, 2);
    Fixture::insertMenuRow(number, dishName, grams, 1, QStringLiteral("P"), QStringLiteral("S1"));
    // A failed QVERIFY returns only from this helper, so a failed commit marks the test as failed
    // while the caller carries on.
    Fixture::selectComponents({3});
    QVERIFY(testDb->commit());
}

// Energy per person of that menu as the analysis shows it; empty when it analyses nothing.
QString menuEnergyPerPerson()
{
    // Computes the whole menu at market weight. The cell text uses a decimal comma, as in
    // "220,00".
    const WithoutNormsResult result =
        WithoutNormsEngine().compute(*testDb, {QStringLiteral("BZ/1"), RangeCodes::kWholeMenu, WeightKind::Market});
    // Only a computed result is read: the fourth cell of row 0. Otherwise the helper returns an
    // empty string.
    return result.computed() ? result.cellTexts(0).at(3) : QString();
}

// The dish windows and the component viewer on the test's database, wired as start-up wires them.
struct DishWindowsOn {
    // DishWindows::createAll builds the windows the tests reach as dishesDialog, dishEditorDialog
    // and ingredientPickerDialog. The viewer is made here and handed to the picker, which the
    // preview test's "PodgladBut" then opens.
    explicit DishWindowsOn(Database &db)
    {
        DishWindows::createAll(db, nullptr);
        componentViewerDialog = new ComponentViewerDialog(db);
        ingredientPickerDialog->setComponentViewer(componentViewerDialog);
    }
    // The viewer made in the constructor is deleted first, then destroyAll tears down the windows
    // createAll built.
    ~DishWindowsOn()
    {
        delete componentViewerDialog.data();
        DishWindows::destroyAll();
    }
};

} // namespace

class TestDishes : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the portion weight, the amount per portion and the expected per-100 g value
    // in hundredths, amount / portion × 100. For example, 100 g of 250 g is 40, expected 4000;
    // 0.05 g of 3 g is 1.6667, expected 167.
    void per100gRule_data()
    {
        QTest::addColumn<double>("portion");
        QTest::addColumn<double>("perPortion");
        QTest::addColumn<qint64>("hundredths");
        QTest::newRow("250 g, 100 g") << 250.0 << 100.0 << qint64(4000);
        QTest::newRow("250 g, 150 g") << 250.0 << 150.0 << qint64(6000);
        QTest::newRow("300 g, 100 g") << 300.0 << 100.0 << qint64(3333);
        QTest::newRow("250 g, 33 g") << 250.0 << 33.0 << qint64(1320);
        // 12.345 and 0.01 g of 200 g (0.005) sit exactly on a half and must come out one hundredth
        // higher. 0.01 g of 300 g (0.0033) comes out as 0.
        QTest::newRow("half rounds up: 12.345") << 100.0 << 12.345 << qint64(1235);
        QTest::newRow("half rounds up: 0.005") << 200.0 << 0.01 << qint64(1);
        QTest::newRow("below half rounds down") << 300.0 << 0.01 << qint64(0);
        QTest::newRow("3 g, 0.05 g") << 3.0 << 0.05 << qint64(167);
        // 200.5 g of 200 g gives 100.25, or 10025 hundredths. 1.01 g of 400 g gives 0.2525, which
        // ends at 25 hundredths.
        QTest::newRow("200 g, 200.5 g: 100.25 up") << 200.0 << 200.5 << qint64(10025);
        QTest::newRow("400 g, 1.01 g: 0.2525 up") << 400.0 << 1.01 << qint64(25);
    }
    void per100gRule()
    {
        QFETCH(double, portion);
        QFETCH(double, perPortion);
        QFETCH(qint64, hundredths);
        // Scaling by 100 and rounding to an integer compares whole hundredths instead of relying
        // on exact floating-point equality.
        QCOMPARE(qRound64(DishStorage::per100g(perPortion, portion) * 100), hundredths);
    }

    // A full user path: the list opens the editor, the editor opens the picker twice over both
    // catalogues, and the dish must survive closing the connection.
    void userBuildsADishFromBothCataloguesAndFindsItAfterARestart()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        MessageRecorder messages;
        ModalScript script;
        // Steps run in the order the modal windows open: the list, then the editor its "DodajBut"
        // opens, then the picker the editor's "DodajBut" opens. Code after a click that opens a
        // modal window runs only once that window has closed. That is why this step can check the
        // new row right after clicking "DodajBut".
        script.then<DishesDialog>([](DishesDialog &list) {
            // With no dish yet, change and copy are disabled. Once the editor has stored a dish,
            // the list shows it and "PoprawBut" becomes enabled.
            QVERIFY(!child<QPushButton>(&list, "PoprawBut")->isEnabled());
            QVERIFY(!child<QPushButton>(&list, "PowielBut")->isEnabled());
            click(&list, "DodajBut");
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->rowCount(), 1);
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->item(0, 0)->text(), QStringLiteral("Z1"));
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->item(0, 1)->text(), QStringLiteral("Zupa mleczna"));
            QVERIFY(child<QPushButton>(&list, "PoprawBut")->isEnabled());
            click(&list, "AnulujBut");
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Dopisywanie potrawy"));
            typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("Z1"));
            typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Zupa mleczna"));
            typeInto(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("250"));
            click(&editor, "DodajBut");
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), (QStringList{"Masło klarowane", "Mleko 2%"}));
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 1), (QStringList{"150", "100"}));
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 2), (QStringList{"W", "I"}));
            click(&editor, "ZapiszBut");
        });
        script.then<ProductPickerDialog>([](ProductPickerDialog &picker) {
            // The picker opens on the institute base, so approving Mleko 2% with 100 records base
            // I.
            QVERIFY(child<QCheckBox>(&picker, "CheckIZZ")->isChecked());
            clickRow(child<QTableWidget>(&picker, "KindsGrid"), rowOf(child<QTableWidget>(&picker, "KindsGrid"), QStringLiteral("1")));
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), rowOf(child<QTableWidget>(&picker, "ProdGrid"), QStringLiteral("Mleko 2%")));
            typeInto(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("100"));
            click(&picker, "ZatwierdzBut");
            QCOMPARE(picker.baseCode(), QStringLiteral("I"));
            // Ticking the own base switches the listing. The search "masło" leaves Masło klarowane
            // as row 0, and approving it with 150 records base W.
            QTest::mouseClick(child<QCheckBox>(&picker, "CheckWlasna"), Qt::LeftButton);
            typeInto(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("masło"));
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 0);
            typeInto(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("150"));
            click(&picker, "ZatwierdzBut");
            QCOMPARE(picker.baseCode(), QStringLiteral("W"));
            click(&picker, "ZamknijBut");
        });
        // showList blocks while the queued steps run. script.finished then confirms every step was
        // used, and no message box may have appeared.
        dishesDialog->showList();
        QVERIFY(script.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        // A new connection sees only what was committed.
        t.db().close();
        // Read after closing the connection: WAGAO holds the 250 typed, and the per-100 g values
        // derive from it, 150/250 = 60.00 and 100/250 = 40.00.
        QCOMPARE(t.scalar(QStringLiteral("SELECT WAGAO FROM POTRAWY WHERE KOD = 'Z1'")).toDouble(), 250.0);
        QCOMPARE(storedIngredients(QStringLiteral("Zupa mleczna")),
                 (QStringList{"Masło klarowane|W|150|60.00", "Mleko 2%|I|100|40.00"}));
        // Reloaded from the database, the list still shows the dish in its first row.
        dishesDialog->loadContents();
        QCOMPARE(child<QTableWidget>(dishesDialog, "DBGrid1")->item(0, 1)->text(), QStringLiteral("Zupa mleczna"));
    }

    // Change, copy and rename through the list, with each stored dish keeping or carrying its
    // ingredients.
    void changedDuplicatedAndRenamedDishesKeepTheirIngredients()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        storeDish(t, QStringLiteral("Z1"), QStringLiteral("Zupa"), 250,
                  {{QStringLiteral("Mleko 2%"), 100, 0, QStringLiteral("I")},
                   {QStringLiteral("Masło klarowane"), 150, 0, QStringLiteral("W")}});
        storeDish(t, QStringLiteral("A0"), QStringLiteral("Inna"), 100, {{QStringLiteral("Chleb"), 50, 0, QStringLiteral("I")}});
        MessageRecorder messages;
        ModalScript script;
        script.then<DishesDialog>([](DishesDialog &list) {
            // The list sorts by code, so A0 precedes Z1, and its cursor starts on row 0.
            QCOMPARE(columnTexts(child<QTableWidget>(&list, "DBGrid1"), 0), (QStringList{"A0", "Z1"}));
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->currentRow(), 0);
            clickRow(child<QTableWidget>(&list, "DBGrid1"), 1);
            click(&list, "PoprawBut"); // rename and new weight
            // After a change the cursor is back on row 0, so Z1 is looked up by its code before
            // "PowielBut".
            QCOMPARE(child<QTableWidget>(&list, "DBGrid1")->currentRow(), 0);
            clickRow(child<QTableWidget>(&list, "DBGrid1"), rowOf(child<QTableWidget>(&list, "DBGrid1"), QStringLiteral("Z1")));
            click(&list, "PowielBut"); // copy under a new code and name
            QCOMPARE(columnTexts(child<QTableWidget>(&list, "DBGrid1"), 0), (QStringList{"A0", "Z1", "Z2"}));
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            // The change editor opens with the stored code, name and weight and both ingredients.
            QCOMPARE(child<QLineEdit>(&editor, "Edit1")->text(), QStringLiteral("Z1"));
            QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), QStringLiteral("Zupa"));
            QCOMPARE(child<QLineEdit>(&editor, "Edit3")->text(), QStringLiteral("250"));
            QCOMPARE(editor.ingredients().size(), 2);
            typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Zupa mleczna"));
            typeInto(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("300"));
            click(&editor, "ZapiszBut");
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            // The second editor is the copy. It starts from the renamed dish, so its name already
            // reads "Zupa mleczna".
            QCOMPARE(editor.mode(), DishEditMode::Duplicate);
            QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), QStringLiteral("Zupa mleczna"));
            typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("Z2"));
            typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Zupa mleczna duża"));
            typeInto(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("500"));
            click(&editor, "ZapiszBut");
        });
        dishesDialog->showList();
        QVERIFY(script.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        t.db().close();
        // The rename moved the ingredients, leaving none under the old name. Z1 at 300 g gives
        // 150/300 = 50.00 and 100/300 = 33.33. The copy at 500 g gives 30.00 and 20.00. "Inna" is
        // untouched.
        QVERIFY(storedIngredients(QStringLiteral("Zupa")).isEmpty());
        QCOMPARE(storedIngredients(QStringLiteral("Zupa mleczna")),
                 (QStringList{"Masło klarowane|W|150|50.00", "Mleko 2%|I|100|33.33"}));
        QCOMPARE(storedIngredients(QStringLiteral("Zupa mleczna duża")),
                 (QStringList{"Masło klarowane|W|150|30.00", "Mleko 2%|I|100|20.00"}));
        QCOMPARE(storedIngredients(QStringLiteral("Inna")), QStringList{"Chleb|I|50|50.00"});
        // Three dishes: the change rewrote Z1 instead of adding a row, and WAGAO took the new 300.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWY")).toInt(), 3);
        QCOMPARE(t.scalar(QStringLiteral("SELECT WAGAO FROM POTRAWY WHERE KOD = 'Z1'")).toDouble(), 300.0);
    }

    // Alfa (A1) and Beta (B1) are stored, and each row types a code and name into an editor loaded
    // with Alfa in the given mode. Names compare after trimming, so " Beta" clashes with Beta. A
    // change may keep its own code and name, but a copy may keep neither. An empty code and name
    // are stored.
    void duplicateCodeOrNameIsRefused_data()
    {
        QTest::addColumn<DishEditMode>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // empty: stored
        const QString codeTaken = QStringLiteral("Taki kod produktu już istnieje, musisz zmienić.");
        const QString nameTaken = QStringLiteral("Taka nazwa produktu już istnieje, musisz zmienić.");
        QTest::newRow("new with a stored code") << DishEditMode::Add << "B1" << "Nowa" << codeTaken;
        QTest::newRow("new with a stored name") << DishEditMode::Add << "N1" << "Beta" << nameTaken;
        QTest::newRow("new with a stored name typed after a blank") << DishEditMode::Add << "N1" << " Beta" << nameTaken;
        QTest::newRow("new, empty code and name unused") << DishEditMode::Add << "" << "" << "";
        QTest::newRow("change keeping its own code and name") << DishEditMode::Change << "A1" << "Alfa" << "";
        QTest::newRow("change to another's code") << DishEditMode::Change << "B1" << "Alfa" << codeTaken;
        QTest::newRow("change to another's name") << DishEditMode::Change << "A1" << "Beta" << nameTaken;
        QTest::newRow("copy keeping the code") << DishEditMode::Duplicate << "A1" << "Alfa" << codeTaken;
        QTest::newRow("copy with a new code keeping the name") << DishEditMode::Duplicate << "C1" << "Alfa" << nameTaken;
    }
    void duplicateCodeOrNameIsRefused()
    {
        QFETCH(DishEditMode, mode);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        const Dish alfa = storeDish(t, QStringLiteral("A1"), QStringLiteral("Alfa"), 100,
                                    {{QStringLiteral("Chleb"), 20, 0, QStringLiteral("I")}});
        storeDish(t, QStringLiteral("B1"), QStringLiteral("Beta"), 100, {});
        MessageRecorder messages;
        DishEditorDialog &editor = *dishEditorDialog;
        // Alfa is loaded in every mode, even Add. Add starts with no ingredients, as the refused
        // branch checks.
        QVERIFY(editor.loadContents(mode, alfa));
        editor.show();
        typeInto(child<QLineEdit>(&editor, "Edit1"), code);
        typeInto(child<QLineEdit>(&editor, "Edit2"), name);
        typeInto(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("100"));
        click(&editor, "ZapiszBut");

        if (refusal.isEmpty()) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            QVERIFY(!editor.isVisible());
        } else {
            // A refusal shows a "Błąd" box and leaves the editor open with what was typed and its
            // ingredients: one in Change and Duplicate, none in Add.
            QCOMPARE(messages.lastText(), refusal);
            QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
            QVERIFY(editor.isVisible());
            QCOMPARE(child<QLineEdit>(&editor, "Edit1")->text(), code);
            QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), name);
            QCOMPARE(editor.ingredients().size(), mode == DishEditMode::Add ? 0 : 1);
        }
        t.db().close();
        // A stored Add or Duplicate makes a third dish; a Change or any refusal leaves two. Alfa's
        // ingredient, 20 g in 100 g, reads 20.00 in every row.
        const int expectedDishes = refusal.isEmpty() && mode != DishEditMode::Change ? 3 : 2;
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWY")).toInt(), expectedDishes);
        QCOMPARE(storedIngredients(QStringLiteral("Alfa")), QStringList{"Chleb|I|20|20.00"});
    }

    void portionWeight_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("stored");
        const QString missing = QStringLiteral("Musisz wpisać wagę porcji potrawy.");
        // Empty, blank and zero weights, with or without decimals, give the same message. Text
        // that is not a number is quoted in its refusal, and both a decimal comma and a decimal
        // point store 12.5.
        QTest::newRow("empty") << "" << missing << 0.0;
        QTest::newRow("blanks") << "  " << missing << 0.0;
        QTest::newRow("zero") << "0" << missing << 0.0;
        QTest::newRow("zero with decimals") << "0,00" << missing << 0.0;
        QTest::newRow("not a number") << "dużo" << QStringLiteral("„dużo” nie jest liczbą.") << 0.0;
        QTest::newRow("two commas") << "1,2,3" << QStringLiteral("„1,2,3” nie jest liczbą.") << 0.0;
        QTest::newRow("decimal comma stored as a number") << "12,5" << "" << 12.5;
        QTest::newRow("decimal point") << "12.5" << "" << 12.5;
    }
    void portionWeight()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        MessageRecorder messages;
        DishEditorDialog &editor = *dishEditorDialog;
        // An empty Dish in Add mode with no ingredients, so only the weight decides the outcome.
        QVERIFY(editor.loadContents(DishEditMode::Add, Dish{}));
        editor.show();
        typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("K1"));
        typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Kompot"));
        typeInto(child<QLineEdit>(&editor, "Edit3"), typed);
        click(&editor, "ZapiszBut");
        // On success the weight is read after closing the connection. On refusal the editor keeps
        // the typed weight and name, and no dish row exists.
        if (refusal.isEmpty()) {
            QVERIFY(messages.messages().isEmpty());
            t.db().close();
            QCOMPARE(t.scalar(QStringLiteral("SELECT WAGAO FROM POTRAWY WHERE KOD = 'K1'")).toDouble(), stored);
        } else {
            QCOMPARE(messages.lastText(), refusal);
            QVERIFY(editor.isVisible());
            QCOMPARE(child<QLineEdit>(&editor, "Edit3")->text(), typed);
            QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), QStringLiteral("Kompot"));
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWY")).toInt(), 0);
        }
    }

    // A commit refused by the database must leave the editor, its working rows and the stored dish
    // as they were, so a second save can succeed.
    void failedCommitKeepsTheEditorOpenWithTheEntries()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        const Dish alfa = storeDish(t, QStringLiteral("A1"), QStringLiteral("Alfa"), 200,
                                    {{QStringLiteral("Chleb"), 50, 0, QStringLiteral("I")},
                                     {QStringLiteral("Mleko 2%"), 150, 0, QStringLiteral("W")}});
        // The database refuses to commit while a dish is called "Awaria".
        t.exec(QStringLiteral("CREATE EXCEPTION E_AWARIA 'awaria'"));
        // The exception is committed on its own before the trigger that raises it is created.
        t.db().commit();
        // The trigger runs on every commit, so the commit just after creating it must pass. It
        // does, because no dish is called "Awaria" yet.
        t.exec(QStringLiteral("CREATE TRIGGER T_AWARIA ON TRANSACTION COMMIT AS BEGIN "
                              "IF (EXISTS(SELECT 1 FROM POTRAWY WHERE NAZ_PROD = 'Awaria')) THEN EXCEPTION E_AWARIA; "
                              "END"));
        QVERIFY(t.db().commit());

        MessageRecorder messages;
        DishEditorDialog &editor = *dishEditorDialog;
        QVERIFY(editor.loadContents(DishEditMode::Change, alfa));
        editor.show();
        typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Awaria"));
        typeInto(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("400"));
        click(&editor, "ZapiszBut");
        // After the refused commit the message is shown, the editor keeps the typed name, weight
        // and grid, its working rows still hold both ingredients, and the stored Alfa keeps its
        // two rows.
        QVERIFY(messages.contains(QStringLiteral("Błąd zapisu danych do bazy.")));
        QVERIFY(editor.isVisible());
        QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), QStringLiteral("Awaria"));
        QCOMPARE(child<QLineEdit>(&editor, "Edit3")->text(), QStringLiteral("400"));
        QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), (QStringList{"Chleb", "Mleko 2%"}));
        QCOMPARE(DishStorage(*testDb).workCopy().size(), 2);
        QCOMPARE(storedIngredients(QStringLiteral("Alfa")).size(), 2);

        // The user corrects the name and saves again; nothing was lost.
        messages.clear();
        // Only the name changes. The 400 typed earlier still applies, so 50/400 = 12.50 and
        // 150/400 = 37.50, and Alfa has no rows left.
        typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Gamma"));
        click(&editor, "ZapiszBut");
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(!editor.isVisible());
        t.db().close();
        QCOMPARE(storedIngredients(QStringLiteral("Gamma")),
                 (QStringList{"Chleb|I|50|12.50", "Mleko 2%|W|150|37.50"}));
        QVERIFY(storedIngredients(QStringLiteral("Alfa")).isEmpty());
    }

    // "Dopisz", a dish typed, then "Zamknij", Esc or the close box: asks as the other editing
    // windows do. "Anuluj" keeps the window and the entries, "Nie" drops them, "Tak" stores
    // the dish (or, refused, keeps the window). Nothing typed, nothing is asked.
    void leavingTheEditorAsksAboutTheTypedDish_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fields");     // code, name and weight typed
        QTest::addColumn<bool>("ingredient"); // one ingredient picked
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("stored");
        // NoButton marks the rows that expect no question, so no answer is queued for them.
        const int none = QMessageBox::NoButton;
        // Each way of leaving is tried with nothing typed, then with Cancel, No and Yes.
        for (const char *way : {"button", "closeBox", "escape"}) {
            const QByteArray w(way);
            QTest::newRow(w + " nothing typed") << way << false << false << "" << none << false << false;
            QTest::newRow(w + " cancelled") << way << true << true << "250" << int(QMessageBox::Cancel) << true << false;
            QTest::newRow(w + " not saved") << way << true << true << "250" << int(QMessageBox::No) << false << false;
            QTest::newRow(w + " saved") << way << true << true << "250" << int(QMessageBox::Yes) << false << true;
        }
        // An ingredient alone counts as a change, so the question still comes. A weight of 0
        // answered with Yes is refused, so the editor stays and nothing is stored.
        QTest::newRow("an ingredient only") << "button" << false << true << "" << int(QMessageBox::Cancel) << true << false;
        QTest::newRow("save refused") << "button" << true << true << "0" << int(QMessageBox::Yes) << true << false;
    }
    void leavingTheEditorAsksAboutTheTypedDish()
    {
        QFETCH(QString, way);
        QFETCH(bool, fields);
        QFETCH(bool, ingredient);
        QFETCH(QString, weight);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(bool, stored);
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        MessageRecorder messages;
        ModalScript script;
        // Used only by rows that pick an ingredient: it approves Mleko 2% with 100 and closes the
        // picker.
        script.then<ProductPickerDialog>([](ProductPickerDialog &picker) {
            clickRow(child<QTableWidget>(&picker, "KindsGrid"), rowOf(child<QTableWidget>(&picker, "KindsGrid"), QStringLiteral("1")));
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), rowOf(child<QTableWidget>(&picker, "ProdGrid"), QStringLiteral("Mleko 2%")));
            typeInto(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("100"));
            click(&picker, "ZatwierdzBut");
            click(&picker, "ZamknijBut");
        });
        DishEditorDialog &editor = *dishEditorDialog;
        QVERIFY(editor.loadContents(DishEditMode::Add, Dish{}));
        editor.show();
        if (fields) {
            typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("Z1"));
            typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral("Zupa mleczna"));
            typeInto(child<QLineEdit>(&editor, "Edit3"), weight);
        }
        if (ingredient) {
            click(&editor, "DodajBut");
            // script.finished is checked only here, since rows without an ingredient never open
            // the picker.
            QVERIFY(script.finished());
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), QStringList{"Mleko 2%"});
        }
        // answerNext queues the reply for the next message box. With no question expected nothing
        // is queued, and any box that appeared would fail the empty check below.
        if (answer != QMessageBox::NoButton)
            messages.answerNext(QMessageBox::StandardButton(answer));
        if (way == QLatin1String("button"))
            click(&editor, "AnulujBut");
        else if (way == QLatin1String("closeBox"))
            editor.close();
        else
            QTest::keyClick(child<QLineEdit>(&editor, "Edit1"), Qt::Key_Escape);

        if (answer == QMessageBox::NoButton) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        } else {
            // Only the first box is checked. In "save refused" the refusal follows it.
            QCOMPARE(messages.messages().first().text, QStringLiteral("Potrawa została zmieniona.\nCzy zapisać zmiany?"));
            QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        // A kept editor still holds the ingredient, the name if the fields were typed, and the
        // weight exactly as typed (empty otherwise).
        QCOMPARE(editor.isVisible(), kept);
        if (kept) {
            QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), fields ? QStringLiteral("Zupa mleczna") : QString());
            QCOMPARE(child<QLineEdit>(&editor, "Edit3")->text(), weight);
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), QStringList{"Mleko 2%"});
        }
        // The list takes a dish stored on "Tak" as one stored by "Zapisz".
        QCOMPARE(editor.result() == QDialog::Accepted, stored);
        t.db().close();
        // When stored there is one dish, whose ingredient of 100 g in 250 g reads 40.00. Otherwise
        // there is no dish and no ingredient row.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWY")).toInt(), stored ? 1 : 0);
        QCOMPARE(storedIngredients(QStringLiteral("Zupa mleczna")),
                 stored ? QStringList{"Mleko 2%|I|100|40.00"} : QStringList());
    }

    // "Usuń" takes the picked product of the picked catalogue, all its rows; the same name
    // in the other catalogue is another product and stays.
    void removingAnIngredientTakesEveryRowOfThatProduct()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Chleb"), {{3, 240}});
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{3, 700}});
        const Dish dish = storeDish(t, QStringLiteral("A1"), QStringLiteral("Alfa"), 100,
                                    {{QStringLiteral("Chleb"), 10, 0, QStringLiteral("I")},
                                     {QStringLiteral("Chleb"), 20, 0, QStringLiteral("W")},
                                     {QStringLiteral("Chleb"), 30, 0, QStringLiteral("W")},
                                     {QStringLiteral("Masło"), 5, 0, QStringLiteral("W")}});
        MessageRecorder messages;
        DishEditorDialog &editor = *dishEditorDialog;
        QVERIFY(editor.loadContents(DishEditMode::Change, dish));
        editor.show();
        QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 2), (QStringList{"I", "W", "W", "W"}));
        clickRow(child<QTableWidget>(&editor, "DBGrid1"), 1);
        click(&editor, "UsunBut");
        QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), (QStringList{"Chleb", "Masło"}));
        QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 2), (QStringList{"I", "W"}));
        click(&editor, "ZapiszBut");
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        t.db().close();
        // The dish weighs 100 g, so each per-100 g value equals the amount per portion.
        QCOMPARE(storedIngredients(QStringLiteral("Alfa")), (QStringList{"Chleb|I|10|10.00", "Masło|W|5|5.00"}));
    }

    // Older data may hold a dish name typed with a blank in front. The editor shows it
    // trimmed, reads the dish's ingredients by the name as stored and keeps that name, so the
    // menus that name the dish still find it; a copy takes the ingredients along and is stored
    // under its name as shown.
    void nameStoredAfterABlankKeepsItsIngredients()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{3, 700}});
        storeDish(t, QStringLiteral("K1"), QStringLiteral(" Kanapka"), 100,
                  {{QStringLiteral("Chleb"), 60, 0, QStringLiteral("I")},
                   {QStringLiteral("Masło"), 10, 0, QStringLiteral("W")}});
        // The menu names the dish with the blank, exactly as stored.
        insertMenuOf(QStringLiteral(" Kanapka"));
        // 200 g of the dish: Chleb 120 g × 2,5 + Masło 20 g × 7 = 440 kcal, for 2 people.
        QCOMPARE(menuEnergyPerPerson(), QStringLiteral("220,00"));

        MessageRecorder messages;
        ModalScript script;
        // The only dish is the one both buttons act on. The editor steps run in order, the change
        // and then the copy, and "AnulujBut" closes the list.
        script.then<DishesDialog>([](DishesDialog &list) {
            click(&list, "PoprawBut");
            click(&list, "PowielBut");
            click(&list, "AnulujBut");
        });
        script.then<DishEditorDialog>([](DishEditorDialog &editor) {
            QCOMPARE(child<QLineEdit>(&editor, "Edit2")->text(), QStringLiteral("Kanapka"));
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), (QStringList{"Chleb", "Masło"}));
            // The portion becomes 200 g, which halves every per-100 g value and the menu energy.
            typeInto(child<QLineEdit>(&editor, "Edit3"), QStringLiteral("200"));
            click(&editor, "ZapiszBut");
        });
        // messages is captured so the expected refusal can be checked and then cleared, since the
        // test ends by requiring no recorded messages.
        script.then<DishEditorDialog>([&messages](DishEditorDialog &editor) {
            QCOMPARE(editor.mode(), DishEditMode::Duplicate);
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0), (QStringList{"Chleb", "Masło"}));
            typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("K2"));
            // The name shown is the stored dish's name.
            click(&editor, "ZapiszBut");
            // The copy's name "Kanapka" is refused, because the stored " Kanapka" clashes with it
            // once trimmed.
            QCOMPARE(messages.lastText(), QStringLiteral("Taka nazwa produktu już istnieje, musisz zmienić."));
            messages.clear();
            // Blanks around the typed name are dropped on storing, as the K2 name read below
            // shows.
            typeInto(child<QLineEdit>(&editor, "Edit2"), QStringLiteral(" Kanapka duża "));
            click(&editor, "ZapiszBut");
        });
        dishesDialog->showList();
        QVERIFY(script.finished());
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        t.db().close();
        // K1 keeps its leading blank, so the menu that names " Kanapka" still finds it.
        QCOMPARE(t.scalar(QStringLiteral("SELECT NAZ_PROD FROM POTRAWY WHERE KOD = 'K1'")).toString(), QStringLiteral(" Kanapka"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT NAZ_PROD FROM POTRAWY WHERE KOD = 'K2'")).toString(), QStringLiteral("Kanapka duża"));
        // Per 100 g of the 200 g portion: Chleb 30, Masło 5.
        QCOMPARE(storedIngredients(QStringLiteral(" Kanapka")), (QStringList{"Chleb|I|60|30.00", "Masło|W|10|5.00"}));
        QCOMPARE(storedIngredients(QStringLiteral("Kanapka duża")), (QStringList{"Chleb|I|60|30.00", "Masło|W|10|5.00"}));
        // Two ingredient rows for each dish, four in all.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWYS")).toInt(), 4);
        // 200 g of the dish now: Chleb 60 g × 2,5 + Masło 10 g × 7 = 220 kcal, for 2 people.
        QCOMPARE(menuEnergyPerPerson(), QStringLiteral("110,00"));
    }

    // Workstation 2 has "Zupa mleczna" open in the editor; workstation 1 renames it; workstation
    // 2 takes out one ingredient and saves. It is asked as a document's save asks: "Tak" stores
    // its dish under the name it shows, the rename carried back into the menu; "Nie" writes
    // nothing and keeps the editor. Either way no ingredient is left without its dish, and
    // the menu finds the dish it names.
    void dishRenamedByAnotherWorkstationWhileOpen_data()
    {
        // replace chooses the answer to the question about the dish changed meanwhile. The other
        // columns are the single dish name left, its stored ingredients and the menu energy.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("dishName");
        QTest::addColumn<QStringList>("ingredients");
        QTest::addColumn<QString>("energy");
        // 250 g of the dish for 2 people; per 100 g of the 250 g portion Mleko 80, Ryż 16, Masło 4.
        //   Mleko 200 g x 0,6 + Ryż 40 g x 3,5 = 260 kcal, 130,00 per person
        QTest::newRow("Tak") << true << "Zupa mleczna" << QStringList{"Mleko|I|200|80.00", "Ryż|I|40|16.00"}
                             << "130,00";
        //   260 kcal + Masło 10 g x 7 = 330 kcal, 165,00 per person
        QTest::newRow("Nie") << false << "Zupa mleczna z twarogiem"
                             << QStringList{"Masło|W|10|4.00", "Mleko|I|200|80.00", "Ryż|I|40|16.00"} << "165,00";
    }
    void dishRenamedByAnotherWorkstationWhileOpen()
    {
        QFETCH(bool, replace);
        QFETCH(QString, dishName);
        QFETCH(QStringList, ingredients);
        QFETCH(QString, energy);
        TestDatabase t;
        // Values per 100 g of 60, 350 and 700, used in the worked comments as 0,6, 3,5 and 7 per
        // gram.
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), {{3, 60}});
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Ryż"), {{3, 350}});
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Masło"), {{3, 700}});
        const Dish soup = storeDish(t, QStringLiteral("Z1"), QStringLiteral("Zupa mleczna"), 250,
                                    {{QStringLiteral("Mleko"), 200, 0, QStringLiteral("I")},
                                     {QStringLiteral("Ryż"), 40, 0, QStringLiteral("I")},
                                     {QStringLiteral("Masło"), 10, 0, QStringLiteral("W")}});
        // A 250 g menu row: Mleko 200 g × 0,6 + Ryż 40 g × 3,5 + Masło 10 g × 7 = 120 + 140 + 70 =
        // 330 kcal, 165,00 per person.
        insertMenuOf(QStringLiteral("Zupa mleczna"), 250);
        QCOMPARE(menuEnergyPerPerson(), QStringLiteral("165,00"));

        // A second Database on the same file plays workstation 2. Its editor loads the dish before
        // workstation 1 saves.
        Database second; // workstation 2
        second.setDatabaseName(t.path());
        MessageRecorder messages;
        CatalogueRenames renames;
        // The spy counts renamed signals from the object handed to workstation 2's editor.
        QSignalSpy told(&renames, &CatalogueRenames::renamed);
        {
            DishEditorDialog editor(second);
            editor.setRenames(&renames);
            QVERIFY(editor.loadContents(DishEditMode::Change, DishStorage(second).dishesByCode().first()));
            editor.show();

            // Workstation 1 renames the dish; the menu follows.
            Dish renamed = soup;
            renamed.name = QStringLiteral("Zupa mleczna z twarogiem");
            // Workstation 1's save must succeed. The unchanged 165,00 shows the menu row followed
            // the rename.
            CatalogueSaveTry tried;
            QCOMPARE(DishStorage(t.db()).save(DishEditMode::Change, renamed,
                                              DishStorage(t.db()).ingredientsOf(soup.name), tried),
                     DishStorage::SaveResult::Saved);
            QCOMPARE(menuEnergyPerPerson(), QStringLiteral("165,00"));

            QTableWidget *grid = child<QTableWidget>(&editor, "DBGrid1");
            clickRow(grid, rowOf(grid, QStringLiteral("Masło")));
            click(&editor, "UsunBut");
            // The answer is queued before "ZapiszBut", so it goes to the one question the save
            // asks.
            messages.answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
            click(&editor, "ZapiszBut");
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), QStringLiteral("Potrawa „Zupa mleczna z twarogiem” została w międzyczasie "
                                                         "zmieniona na innym stanowisku.\nCzy zastąpić ją swoją wersją?"));
            // "Tak" stores and closes the editor, while "Nie" keeps it open. Either way the grid
            // still lacks Masło.
            QCOMPARE(editor.isVisible(), !replace);
            QCOMPARE(columnTexts(grid, 0), (QStringList{"Mleko", "Ryż"}));
        }
        // This workstation's open windows hear of the rename the save carried: from the name
        // stored when it wrote back to the one the editor shows.
        QCOMPARE(told.size(), replace ? 1 : 0);
        // The arguments are "P", then the name stored when workstation 2 wrote back, then the name
        // its editor shows.
        if (replace)
            QCOMPARE(told.first(), (QVariantList{"P", "Zupa mleczna z twarogiem", "Zupa mleczna"}));
        second.close();

        t.db().close();
        // LIST over all dishes equals the one expected name, so exactly one dish exists. The
        // ingredient count matches its list, so no row is left under another name, and ANPROD's
        // product list names that same dish.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(NAZ_PROD) FROM POTRAWY")).toString(), dishName);
        QCOMPARE(storedIngredients(dishName), ingredients);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM POTRAWYS")).toInt(), ingredients.size());
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(PRODUCT) FROM ANPROD")).toString(), dishName);
        QCOMPARE(menuEnergyPerPerson(), energy);
    }

    // Workstation 2 has "Zupa krupnk" open in the editor; workstation 1 renames the own product
    // "Kasza jęczmienan" to "Kasza jęczmienna" (the dish's ingredient follows) and, in some
    // cases, changes the dish's portion to 500 g. Workstation 2 changes only the code and saves:
    // before anything else it is asked about the name its editor still holds, then about the
    // dish changed meanwhile. "Nie" writes nothing and keeps the editor as it was; "Tak"
    // stores what the editor shows. "Tak" holds for the names asked about only: a name lost
    // while the question was open (an import renames the bread) is asked about again.
    // Dish of 400 g: Kasza 80 g (350 kcal per 100 g), Chleb 40 g (250 kcal), per 100 g 20 and
    // 10; the menu has 800 g of it for 2 people:
    //   Kasza 160 g x 3,5 + Chleb 80 g x 2,5 = 560 + 200 = 760 kcal, 380,00 per person
    //   portion of 500 g: per 100 g 16 and 8, 128 g x 3,5 + 64 g x 2,5 = 608 kcal, 304,00
    //   Kasza under a name no product has: Chleb alone, 200 kcal, 100,00
    //   Chleb under a name no product has: Kasza alone, 560 kcal, 280,00
    void ingredientRenamedByAnotherWorkstationWhileOpen_data()
    {
        QTest::addColumn<bool>("dishChanged");   // workstation 1 also makes the portion 500 g
        QTest::addColumn<bool>("breadRenamed");  // an import renames Chleb while the first question is open
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("ingredients");
        QTest::addColumn<QString>("energy");
        // Builds the question that lists catalogue items no longer found, one per line, each with
        // its catalogue.
        const auto missing = [](const QString &name) {
            return QStringLiteral("Tych pozycji nie ma w katalogu:\n%1\n\nZmieniono je lub usunięto, być może na innym "
                                  "stanowisku, i żaden wynik ich nie policzy. Zapisać mimo to?")
                .arg(name);
        };
        const QString kasza = missing(QStringLiteral("Kasza jęczmienan (produkt własny)"));
        const QString changed = QStringLiteral("Potrawa „Zupa krupnk” została w międzyczasie zmieniona na innym "
                                               "stanowisku.\nCzy zastąpić ją swoją wersją?");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        // carried is the name after workstation 1's rename; typed is the name workstation 2's
        // editor still holds.
        const QStringList carried{"Chleb|I|40|10.00", "Kasza jęczmienna|W|80|20.00"};
        const QStringList typed{"Chleb|I|40|10.00", "Kasza jęczmienan|W|80|20.00"};
        // "Nie" leaves code 1.01 and the carried name. "Tak" stores code 1.02 with a name no
        // product has, so only Chleb counts: 800 g × 10/100 = 80 g × 2,5 = 200 kcal, or 100,00 per
        // person.
        QTest::newRow("Nie") << false << false << QList<int>{no} << QStringList{kasza} << "1.01" << carried << "380,00";
        QTest::newRow("Tak") << false << false << QList<int>{yes} << QStringList{kasza} << "1.02" << typed << "100,00";
        QTest::newRow("dish changed too, Tak, Nie")
            << true << false << QList<int>{yes, no} << QStringList{kasza, changed} << "1.01"
            << QStringList{"Chleb|I|40|8.00", "Kasza jęczmienna|W|80|16.00"} << "304,00";
        QTest::newRow("dish changed too, Tak, Tak")
            << true << false << QList<int>{yes, yes} << QStringList{kasza, changed} << "1.02" << typed << "100,00";
        QTest::newRow("bread renamed while asked, Tak, Nie")
            << false << true << QList<int>{yes, no} << QStringList{kasza, missing(QStringLiteral("Chleb (produkt IŻŻ)"))} << "1.01"
            << carried << "280,00";
    }
    void ingredientRenamedByAnotherWorkstationWhileOpen()
    {
        QFETCH(bool, dishChanged);
        QFETCH(bool, breadRenamed);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, code);
        QFETCH(QStringList, ingredients);
        QFETCH(QString, energy);
        TestDatabase t;
        // A 400 g dish with Kasza 80 g and Chleb 40 g, stored as 20 and 10 per 100 g.
        Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Kasza jęczmienan"), {{3, 350}});
        Fixture::insertProduct(QStringLiteral("WOPRYN01"), QStringLiteral("Chleb"), {{3, 250}});
        const Dish soup = storeDish(t, QStringLiteral("1.01"), QStringLiteral("Zupa krupnk"), 400,
                                    {{QStringLiteral("Kasza jęczmienan"), 80, 0, QStringLiteral("W")},
                                     {QStringLiteral("Chleb"), 40, 0, QStringLiteral("I")}});
        insertMenuOf(QStringLiteral("Zupa krupnk"), 800);
        QCOMPARE(menuEnergyPerPerson(), QStringLiteral("380,00"));

        // The user of workstation 2 answers; workstation 1 goes on working meanwhile.
        QStringList questions;
        // The handler takes every message box. It records the text, and on the first question of a
        // breadRenamed row it renames Chleb through the first connection and commits. It then
        // returns the next queued answer, or No once none are left.
        Msg::setHandler([&](const Msg::Request &request) {
            questions << request.text;
            if (breadRenamed && questions.size() == 1) {
                t.exec(QStringLiteral("UPDATE WOPRYN01 SET NAZ_PROD = 'Chleb pszenny' WHERE NAZ_PROD = 'Chleb'"));
                t.db().commit();
            }
            return answers.isEmpty() ? QMessageBox::No : QMessageBox::StandardButton(answers.takeFirst());
        });
        // Resets the handler on every exit, including an early return from a failed QCOMPARE, so
        // no later test runs this lambda that refers to this test's locals.
        const auto restore = qScopeGuard([] { Msg::setHandler({}); });

        Database second; // workstation 2
        second.setDatabaseName(t.path());
        {
            DishEditorDialog editor(second);
            QVERIFY(editor.loadContents(DishEditMode::Change, DishStorage(second).dishesByCode().first()));
            editor.show();

            OwnProductStorage products(t.db());
            // The only own product is Kasza, so list().first() is it. Renaming it also renames the
            // stored dish's ingredient.
            Product kasza = *products.load(products.list().first().key);
            kasza.name = QStringLiteral("Kasza jęczmienna");
            CatalogueSaveTry tried;
            QCOMPARE(products.change(kasza, tried), OwnProductStorage::SaveResult::Saved);
            // The 500 g portion makes the save ask a second question, about the dish changed
            // meanwhile.
            if (dishChanged) {
                Dish larger = *DishStorage(t.db()).stored(soup.id);
                larger.portionWeight = 500;
                CatalogueSaveTry dishTried;
                QCOMPARE(DishStorage(t.db()).save(DishEditMode::Change, larger,
                                                  DishStorage(t.db()).ingredientsOf(soup.name), dishTried),
                         DishStorage::SaveResult::Saved);
            }

            // Workstation 2 changes only the code. The questions must then arrive in exactly the
            // listed order and number.
            typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("1.02"));
            click(&editor, "ZapiszBut");
            QCOMPARE(questions, asked);
            const bool stored = code == QLatin1String("1.02");
            QCOMPARE(editor.isVisible(), !stored);
            // What the user sees stays as it was, whatever was answered.
            QCOMPARE(child<QLineEdit>(&editor, "Edit1")->text(), QStringLiteral("1.02"));
            QCOMPARE(columnTexts(child<QTableWidget>(&editor, "DBGrid1"), 0),
                     (QStringList{"Chleb", "Kasza jęczmienan"}));
            // When nothing was stored, both working rows are still there.
            if (!stored)
                QCOMPARE(DishStorage(second).workCopy().size(), 2);
        }
        second.close();

        t.db().close();
        // There is one dish, and its code tells whether workstation 2 stored it.
        QCOMPARE(t.scalar(QStringLiteral("SELECT KOD FROM POTRAWY")).toString(), code);
        QCOMPARE(storedIngredients(QStringLiteral("Zupa krupnk")), ingredients);
        QCOMPARE(menuEnergyPerPerson(), energy);
    }

    // "Kefir" from the institute catalogue, which no longer holds it, and "Kefir" from the own
    // catalogue, which does: the question names the institute row alone, and its "Tak" holds
    // for that row only, so the own "Kefir" renamed on another workstation while the question
    // is open is asked about in turn. Both missing: both rows are named, each with its catalogue.
    void namesakeInTheOtherCatalogue_data()
    {
        QTest::addColumn<bool>("ownStored");
        QTest::addColumn<bool>("ownRenamedWhileAsked");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("code");
        const auto missing = [](const QString &names) {
            return QStringLiteral("Tych pozycji nie ma w katalogu:\n%1\n\nZmieniono je lub usunięto, być może na innym "
                                  "stanowisku, i żaden wynik ich nie policzy. Zapisać mimo to?")
                .arg(names);
        };
        // The institute row and the own row are named by their catalogue in the question.
        const QString institute = missing(QStringLiteral("Kefir (produkt IŻŻ)"));
        const QString own = missing(QStringLiteral("Kefir (produkt własny)"));
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        QTest::newRow("own stored, Tak") << true << false << QList<int>{yes} << QStringList{institute} << "1.02";
        QTest::newRow("own renamed while asked, Tak, Nie")
            << true << true << QList<int>{yes, no} << QStringList{institute, own} << "1.01";
        QTest::newRow("own renamed while asked, Tak, Tak")
            << true << true << QList<int>{yes, yes} << QStringList{institute, own} << "1.02";
        // When both rows are missing they come in one question, one line each.
        QTest::newRow("both missing")
            << false << false << QList<int>{no}
            << QStringList{missing(QStringLiteral("Kefir (produkt IŻŻ)\nKefir (produkt własny)"))} << "1.01";
    }
    void namesakeInTheOtherCatalogue()
    {
        QFETCH(bool, ownStored);
        QFETCH(bool, ownRenamedWhileAsked);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, code);
        TestDatabase t;
        // The own Kefir exists only with ownStored; the institute catalogue never holds Kefir.
        if (ownStored)
            Fixture::insertProduct(QStringLiteral("RYNKW"), QStringLiteral("Kefir"), {{3, 50}});
        storeDish(t, QStringLiteral("1.01"), QStringLiteral("Chłodnik"), 300,
                  {{QStringLiteral("Kefir"), 100, 0, QStringLiteral("I")}, {QStringLiteral("Kefir"), 200, 0, QStringLiteral("W")}});

        QStringList questions;
        // The handler records each question. On the first one in the renamed rows it renames the
        // own Kefir through the first connection, then answers from the queue, or No once it is
        // empty.
        Msg::setHandler([&](const Msg::Request &request) {
            questions << request.text;
            if (ownRenamedWhileAsked && questions.size() == 1) {
                t.exec(QStringLiteral("UPDATE RYNKW SET NAZ_PROD = 'Kefir naturalny' WHERE NAZ_PROD = 'Kefir'"));
                t.db().commit();
            }
            return answers.isEmpty() ? QMessageBox::No : QMessageBox::StandardButton(answers.takeFirst());
        });
        const auto restore = qScopeGuard([] { Msg::setHandler({}); });

        // No DishWindowsOn here: the editor is built directly on the second connection.
        Database second; // the workstation whose editor saves
        second.setDatabaseName(t.path());
        {
            DishEditorDialog editor(second);
            QVERIFY(editor.loadContents(DishEditMode::Change, DishStorage(second).dishesByCode().first()));
            editor.show();
            typeInto(child<QLineEdit>(&editor, "Edit1"), QStringLiteral("1.02"));
            click(&editor, "ZapiszBut");
            QCOMPARE(questions, asked);
            // The editor closes only when it stored the new code.
            QCOMPARE(editor.isVisible(), code != QLatin1String("1.02"));
        }
        second.close();
        t.db().close();
        QCOMPARE(t.scalar(QStringLiteral("SELECT KOD FROM POTRAWY")).toString(), code);
    }

    // One rule for every picker: the code as the user reads it, without the blank a code of a
    // one-digit group is stored with; a prefix without a point is the part before the point.
    void groupHoldsTheCodesThatReadAsItsOwn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("held");
        // " 1.05" reads as "1.05", and its part before the point, 1, matches the prefix "1" or
        // "1.".
        QTest::newRow("stored blank, group 1") << " 1.05" << "1" << true;
        QTest::newRow("stored blank, group 1.") << " 1.05" << "1." << true;
        QTest::newRow("no blank, group 1.") << "1.05" << "1." << true;
        QTest::newRow("prefix stored with blanks") << "1.05" << " 1. " << true;
        // 12.3 reads as group 12, so prefix 1 does not hold it. A code without a point, such as
        // 10001 or W01, is held by a prefix it begins with.
        QTest::newRow("group 1 does not hold 12.3") << "12.3" << "1" << false;
        QTest::newRow("group 1. does not hold 12.3") << "12.3" << "1." << false;
        QTest::newRow("two digits") << "12.3" << "12" << true;
        QTest::newRow("two digits subgroup") << "12.3" << "12.3" << true;
        QTest::newRow("one digit subgroup") << " 1.5" << "1.5" << true;
        // A subgroup prefix compares the code as written, so 1.05 is not in subgroup 1.5.
        QTest::newRow("another subgroup") << " 1.05" << "1.5" << false;
        QTest::newRow("another group") << " 2.1" << "1" << false;
        QTest::newRow("code without a point") << "10001" << "10" << true;
        QTest::newRow("letters") << "W01" << "W" << true;
        QTest::newRow("the group's own number") << " 7" << "7" << true;
    }
    void groupHoldsTheCodesThatReadAsItsOwn()
    {
        QFETCH(QString, code);
        QFETCH(QString, prefix);
        QFETCH(bool, held);
        QCOMPARE(codeInGroup(code, prefix), held);
    }

    void pickerListsGroupsAndFindsProducts()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        MessageRecorder messages;
        ProductPickerDialog &picker = *ingredientPickerDialog;
        picker.loadContents();
        picker.show();
        // Groups are sorted as text. No product is listed until a group is clicked, and preview
        // stays disabled until then.
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "KindsGrid"), 0), (QStringList{"1", "12"}));
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0);
        QVERIFY(!child<QPushButton>(&picker, "PodgladBut")->isEnabled());

        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        // Group 1 holds " 1.01" and " 1.02" only, sorted by name; the 10.x codes read as group 10.
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Jogurt naturalny", "Mleko 2%"}));
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 1);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Ser żółty"});

        // The search is not limited to the clicked group: Mleko 2% of group 1 is found while group
        // 12 is selected. It ignores case, Polish capitals included, takes the apostrophe
        // literally, and treats % as a plain character that no name contains.
        typeInto(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("mLE"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Mleko 2%"});
        typeInto(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("łos"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Łosoś wędzony"});
        typeInto(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("o'h"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"O'Hara twarożek"});
        typeInto(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("%"));
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0);
        child<QLineEdit>(&picker, "EdSzukaj")->clear();
        // An emptied search lists all six institute products.
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 6);

        // The own base lists its own groups and products and empties the list first.
        QTest::mouseClick(child<QCheckBox>(&picker, "CheckWlasna"), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(&picker, "CheckIZZ")->isChecked());
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "KindsGrid"), 1), QStringList{"Moje zupy"});
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Masło klarowane", "Mleko 2%"}));
        // Clicking the ticked box leaves it ticked: there is always a table to read.
        QTest::mouseClick(child<QCheckBox>(&picker, "CheckWlasna"), Qt::LeftButton);
        QVERIFY(child<QCheckBox>(&picker, "CheckWlasna")->isChecked());

        // Every showing starts again from the institute groups.
        typeInto(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("5"));
        // The quantity "5" is typed first so the reset can be seen.
        picker.loadContents();
        QVERIFY(child<QCheckBox>(&picker, "CheckIZZ")->isChecked());
        QVERIFY(child<QLineEdit>(&picker, "Ilosc")->text().isEmpty());
        QVERIFY(child<QLineEdit>(&picker, "EdSzukaj")->text().isEmpty());
        QCOMPARE(child<QTableWidget>(&picker, "KindsGrid")->rowCount(), 2);
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0);
        QVERIFY(messages.messages().isEmpty());
    }

    void pickerApprovals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("rowsAdded");
        // Three selected rows add one row each with the same quantity. Nothing selected adds
        // nothing and gives no message. Empty, zero and a lone point are refused with a "Błąd"
        // box.
        QTest::newRow("three products, one quantity") << "50" << true << "" << 3;
        QTest::newRow("decimal comma") << "12,5" << true << "" << 3;
        QTest::newRow("nothing selected keeps the quantity") << "50" << false << "" << 0;
        QTest::newRow("empty quantity") << "" << true << "Musisz wpisać ilość produktu." << 0;
        QTest::newRow("zero") << "0" << true << "Musisz wpisać ilość większą od 0." << 0;
        QTest::newRow("a point alone") << "." << true << "„.” nie jest liczbą." << 0;
    }
    void pickerApprovals()
    {
        QFETCH(QString, typed);
        QFETCH(bool, select);
        QFETCH(QString, refusal);
        QFETCH(int, rowsAdded);
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        MessageRecorder messages;
        ProductPickerDialog &picker = *ingredientPickerDialog;
        picker.loadContents();
        picker.show();
        // Setting text first makes the clear a real change, since QLineEdit emits textChanged only
        // when the text differs. The emptied search then lists every institute product.
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("m"));
        child<QLineEdit>(&picker, "EdSzukaj")->clear(); // every institute product
        if (select) {
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 0);
            // Ctrl-clicks extend the selection to rows 0, 2 and 3.
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 2, Qt::ControlModifier);
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 3, Qt::ControlModifier);
        } else {
            child<QTableWidget>(&picker, "ProdGrid")->clearSelection();
        }
        typeInto(child<QLineEdit>(&picker, "Ilosc"), typed);
        click(&picker, "ZatwierdzBut");

        const QList<DishIngredient> rows = DishStorage(*testDb).workCopy();
        QCOMPARE(rows.size(), rowsAdded);
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.lastText(), refusal);
            QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        } else {
            QVERIFY(messages.messages().isEmpty());
        }
        // The quantity of the adding rows as a number, where "12,5" with a decimal comma is 12.5.
        // Rows that add nothing leave the loop empty.
        const double quantity = typed == QLatin1String("12,5") ? 12.5 : 50.0;
        for (const DishIngredient &row : rows) {
            QCOMPARE(row.perPortion, quantity);
            QCOMPARE(row.per100g, quantity);
            QCOMPARE(row.base, QStringLiteral("I"));
        }
        // The quantity is emptied only by an approval that added rows.
        if (rowsAdded > 0)
            QVERIFY(child<QLineEdit>(&picker, "Ilosc")->text().isEmpty());
        else
            QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), typed);
    }

    // Approving the same product twice adds two rows rather than merging them.
    void sameProductApprovedTwiceIsAddedTwice()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        ProductPickerDialog &picker = *ingredientPickerDialog;
        picker.loadContents();
        picker.show();
        // Row 1 is group 12, which holds only Ser żółty.
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 1);
        for (const char *quantity : {"10", "20"}) {
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), 0);
            typeInto(child<QLineEdit>(&picker, "Ilosc"), QString::fromLatin1(quantity));
            click(&picker, "ZatwierdzBut");
        }
        const QList<DishIngredient> rows = DishStorage(*testDb).workCopy();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).product, QStringLiteral("Ser żółty"));
        QCOMPARE(rows.at(1).product, QStringLiteral("Ser żółty"));
    }

    // The quantity field filters keys as they are typed.
    void quantityTakesDigitsPointAndOneComma()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        ProductPickerDialog &picker = *ingredientPickerDialog;
        picker.loadContents();
        picker.show();
        // Traced key by key: 1 kept, a dropped, 2 kept, first comma kept, 5 kept, minus dropped,
        // second comma dropped, 3 kept, blank dropped, point kept, x dropped, leaving "12,53.".
        // The point gets through the field, while approving a lone "." is refused in
        // pickerApprovals.
        typeKeys(child<QLineEdit>(&picker, "Ilosc"), QStringLiteral("1a2,5-,3 .x"));
        QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), QStringLiteral("12,53."));
    }

    void previewShowsTheProductUnderTheCursorAndLeavesTheListAsItWas()
    {
        TestDatabase t;
        const DishWindowsOn windows(t.db());
        seedCatalogue(t);
        MessageRecorder messages;
        ModalScript script;
        // Builds a step that checks the viewer's caption, its group box title with the product
        // name, and row 1 of NormDetGrid reading Energia, [kJ] and the product's SK2, then closes
        // the viewer.
        const auto checkViewer = [](const QString &product, const QString &energy) {
            return [product, energy](ComponentViewerDialog &viewer) {
                QCOMPARE(viewer.windowTitle(), ComponentViewerDialog::kProductCaption);
                QCOMPARE(child<QGroupBox>(&viewer, "GroupBox1")->title(), product);
                QCOMPARE(child<QTableWidget>(&viewer, "NormDetGrid")->item(1, 0)->text(), QStringLiteral("Energia"));
                QCOMPARE(child<QTableWidget>(&viewer, "NormDetGrid")->item(1, 1)->text(), QStringLiteral("[kJ]"));
                QCOMPARE(child<QTableWidget>(&viewer, "NormDetGrid")->item(1, 2)->text(), energy);
                click(&viewer, "ZamknijBut");
            };
        };
        // First the institute Mleko 2% (SK2 213), then the own one (999). The names are equal, so
        // only the energy shows which product was opened.
        script.then<ComponentViewerDialog>(checkViewer(QStringLiteral("Mleko 2%"), QStringLiteral("213")));
        script.then<ComponentViewerDialog>(checkViewer(QStringLiteral("Mleko 2%"), QStringLiteral("999")));

        ProductPickerDialog &picker = *ingredientPickerDialog;
        picker.loadContents();
        picker.show();
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        // Row 1 of group 1 is Mleko 2%, since Jogurt naturalny sorts first.
        clickRow(child<QTableWidget>(&picker, "ProdGrid"), 1);
        QVERIFY(child<QPushButton>(&picker, "PodgladBut")->isEnabled());
        click(&picker, "PodgladBut");
        // After the viewer closes, the product list and its cursor are as they were.
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Jogurt naturalny", "Mleko 2%"}));
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->currentRow(), 1);

        QTest::mouseClick(child<QCheckBox>(&picker, "CheckWlasna"), Qt::LeftButton);
        typeInto(child<QLineEdit>(&picker, "EdSzukaj"), QStringLiteral("mleko"));
        // In the own base the search "mleko" leaves only Mleko 2%, in row 0.
        clickRow(child<QTableWidget>(&picker, "ProdGrid"), 0);
        click(&picker, "PodgladBut");
        QVERIFY(script.finished());
        // Both handled windows report "DetailForm", one for each preview.
        QCOMPARE(script.shown(), (QStringList{"DetailForm", "DetailForm"}));
        QVERIFY(messages.messages().isEmpty());
    }
};

// QTEST_MAIN supplies main(), which runs each private slot after its _data table. The moc include
// follows because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDishes)
#include "tst_dishes.moc"
