/*
 * Tests importing a day's products from the sibling program's ANPRODIMP table, both through
 * SiblingImport's row checks and through the SiblingImportDialog opened from a day grid's popup
 * menu. Helpers recreate ANPRODIMP with the sibling's own column types, where QUANTITY is text,
 * and insert rows on day 1; numericQuantityColumn and rowsComeInTheOrderWritten instead write into
 * the table the test database already has. Slots driving the dialog create siblingImportDialog and
 * hand it to the window's products page, and cleanup deletes it after each slot. The checks cover
 * which numbers are listed, where imported rows go, how bad rows are reported, and the message
 * when the table is missing.
 */
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/DayGrids.h"
#include "analysis/DayProductsPage.h"
#include "analysis/SiblingImport.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/SiblingImportDialog.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

void fillCatalogues(TestDatabase &t)
{
    // One product per base, so a row naming anything else, such as "Bigos", is refused.
    t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (1, '10002', 'Masło')"));
    t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, 'W01', 'Kisiel domowy')"));
    t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P01', 'Zupa pomidorowa', 250)"));
}

// The sibling program's own table: its column types are its own, the quantity a text.
void createSiblingTable(TestDatabase &t)
{
    t.exec(QStringLiteral("DROP TABLE ANPRODIMP"));
    // Committed after the drop and again after the create, so the new definition is in place
    // before any row is inserted.
    QVERIFY(t.db().commitTransaction());
    t.exec(QStringLiteral("CREATE TABLE ANPRODIMP (AN_NO CHAR(20), PRODUCT VARCHAR(67), QUANTITY VARCHAR(20), "
                          "DAY_NO INTEGER, ZRODLO CHAR(2), POS VARCHAR(3))"));
    QVERIFY(t.db().commitTransaction());
}

void addSiblingRow(TestDatabase &t, const QString &number, const QString &product, const QVariant &quantity,
                   const QString &source, const QString &meal)
{
    // Every row goes to day 1; the quantity is bound as a QVariant, so the same helper writes
    // text, null or numbers.
    t.db()
        .query()
        .prepare(QStringLiteral("INSERT INTO ANPRODIMP (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                                "VALUES (:AN_NO, :PRODUCT, :QUANTITY, 1, :ZRODLO, :POS)"))
        .bind(QStringLiteral("AN_NO"), number)
        .bind(QStringLiteral("PRODUCT"), product)
        .bind(QStringLiteral("QUANTITY"), quantity)
        .bind(QStringLiteral("ZRODLO"), source)
        .bind(QStringLiteral("POS"), meal)
        .exec();
}

QAction *importItem(AnalysisWindow &window)
{
    return window.findChild<QMenu *>(QStringLiteral("PopupMenu1"))->findChild<QAction *>(QStringLiteral("ImportzBarolka1"));
}

void openPopup(QTableWidget *grid)
{
    // The import item appends to the grid that raised the menu, as the slots below check on
    // dayGrid(3).
    emit grid->customContextMenuRequested(QPoint(5, 5));
}

QStringList numbersListed()
{
    // The dialog lists the analysis numbers in its first column.
    return columnTexts(child<QTableWidget>(siblingImportDialog, "DBGrid1"), 0);
}

} // namespace

class TestImportSibling : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete siblingImportDialog;
    }

    void importWithOneBadRow()
    {
        TestDatabase t;
        fillCatalogues(t);
        createSiblingTable(t);
        // A number with an apostrophe, which must be listed, imported and quoted in the warning as
        // it stands.
        const QString number = QStringLiteral("B'2/2024");
        addSiblingRow(t, number, QStringLiteral("Masło"), QStringLiteral("25"), QStringLiteral("I"), QStringLiteral("S1"));
        addSiblingRow(t, number, QStringLiteral("Kisiel domowy"), QStringLiteral("150,5"), QStringLiteral("W"),
                      QStringLiteral("P"));
        addSiblingRow(t, number, QStringLiteral("Zupa pomidorowa"), QStringLiteral("dużo"), QStringLiteral("P"),
                      QStringLiteral("O"));
        addSiblingRow(t, number, QStringLiteral("Zupa pomidorowa"), QStringLiteral("250"), QStringLiteral("P"),
                      QStringLiteral("C"));
        // Rows of another analysis, listed as a number of its own but never imported with
        // "B'2/2024".
        addSiblingRow(t, QStringLiteral("A1"), QStringLiteral("Masło"), QStringLiteral("5"), QStringLiteral("I"),
                      QStringLiteral("K"));
        QVERIFY(t.db().commitTransaction());

        MessageRecorder messages;
        siblingImportDialog = new SiblingImportDialog(t.db());
        AnalysisWindow window(t.db(), 1);
        window.dayProducts()->setSiblingImportDialog(siblingImportDialog);
        window.show();
        QTableWidget *grid = window.dayGrid(3);
        const DayProductRow existing{"Chleb", "80", "S1", "I"};
        DayGrids::append(grid, existing);

        // "Zamknij" leaves the grid as it was.
        openPopup(grid);
        importItem(window)->trigger();
        QVERIFY(siblingImportDialog->isVisible());
        // The numbers are listed in order, "A1" before "B'2/2024".
        QCOMPARE(numbersListed(), (QStringList{"A1", number}));
        child<QPushButton>(siblingImportDialog, "ZamknijBut")->click();
        QCOMPARE(DayGrids::rows(grid), QList<DayProductRow>{existing});

        // The chosen number's good rows follow the rows already there; the bad one is reported.
        openPopup(grid);
        importItem(window)->trigger();
        // Row 1 is "B'2/2024".
        child<QTableWidget>(siblingImportDialog, "DBGrid1")->selectRow(1);
        child<QPushButton>(siblingImportDialog, "ZatwierdzBut")->click();
        const QList<DayProductRow> imported{{"Masło", "25", "S1", "I"},
                                            {"Kisiel domowy", "150,5", "P", "W"},
                                            {"Zupa pomidorowa", "250", "C", "P"}};
        // The good rows go after the existing one in the order written; "150,5" keeps its comma
        // and meal "C" is accepted.
        QCOMPARE(DayGrids::rows(grid), QList<DayProductRow>{existing} + imported);
        // One existing row, three imported and the closing row.
        QCOMPARE(grid->rowCount(), 5);
        // The window records which analysis its rows came from.
        QCOMPARE(window.importedAnalysisNumber(), number);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        // The report counts the bad row among all four rows of the number and names it by position
        // and product.
        QCOMPARE(messages.lastText(),
                 QStringLiteral("Z analizy „B'2/2024” programu Barolka pominięto 1 z 4 wierszy:\n"
                                "wiersz 3 („Zupa pomidorowa”): ilość „dużo” nie jest liczbą"));

        // The same number again appends its rows again; the double click confirms like "Otwórz".
        openPopup(grid);
        importItem(window)->trigger();
        QTableWidget *list = child<QTableWidget>(siblingImportDialog, "DBGrid1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        // The click selects row 1 and the handler is then called directly, standing for the double
        // click.
        siblingImportDialog->onNumberDoubleClicked();
        QCOMPARE(DayGrids::rows(grid), QList<DayProductRow>{existing} + imported + imported);
        QVERIFY(!siblingImportDialog->isVisible());
        // Only the grid that raised the menu receives rows.
        QVERIFY(window.dayGrid(1)->rowCount() == 1);
    }

    void rowChecks_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("meal");
        QTest::addColumn<QString>("skipped"); // empty: the row is imported
        QTest::newRow("good dish") << "Zupa pomidorowa" << QVariant("300") << "P" << "O" << "";
        QTest::newRow("decimal point") << "Masło" << QVariant("2.5") << "I" << "K" << "";
        // A null text quantity is reported with an empty quoted value.
        QTest::newRow("no quantity") << "Masło" << QVariant(QMetaType::fromType<QString>()) << "I" << "K"
                                     << "ilość „” nie jest liczbą";
        QTest::newRow("zero") << "Masło" << QVariant("0") << "I" << "K" << "ilość musi być większa od 0";
        QTest::newRow("negative") << "Masło" << QVariant("-5") << "I" << "K" << "ilość musi być większa od 0";
        QTest::newRow("unknown source") << "Masło" << QVariant("5") << "X" << "K" << "nieznana baza „X”";
        QTest::newRow("unknown meal") << "Masło" << QVariant("5") << "I" << "Z" << "nieznany posiłek „Z”";
        // "Kisiel domowy" exists only under base "W", so base "I" finds no such product.
        QTest::newRow("own product under the institute's code")
            << "Kisiel domowy" << QVariant("5") << "I" << "K" << "brak takiego produktu w bazie „I”";
        QTest::newRow("unknown dish") << "Bigos" << QVariant("5") << "P" << "O" << "brak takiej potrawy";
    }
    void rowChecks()
    {
        QFETCH(QString, product);
        QFETCH(QVariant, quantity);
        QFETCH(QString, source);
        QFETCH(QString, meal);
        QFETCH(QString, skipped);
        TestDatabase t;
        fillCatalogues(t);
        createSiblingTable(t);
        addSiblingRow(t, QStringLiteral("7"), product, quantity, source, meal);
        const SiblingImport::Result result = SiblingImport::rowsOf(t.db(), QStringLiteral("7"));
        if (skipped.isEmpty()) {
            QCOMPARE(result.rows.size(), 1);
            QVERIFY(result.skipped.isEmpty());
            QCOMPARE(result.rows.first().source, source);
        } else {
            QVERIFY(result.rows.isEmpty());
            // Each skipped row is reported as "wiersz", its position, the product in quotes and
            // the reason.
            QCOMPARE(result.skipped, QStringList{QStringLiteral("wiersz 1 („%1”): %2").arg(product, skipped)});
        }
    }

    void numericQuantityColumn()
    {
        // The table as this program's own database creates it holds the grams as numbers.
        TestDatabase t;
        fillCatalogues(t);
        // A numeric 12.5 comes back as the grid's text "12,5".
        addSiblingRow(t, QStringLiteral("9"), QStringLiteral("Masło"), 12.5, QStringLiteral("I"), QStringLiteral("O"));
        const SiblingImport::Result result = SiblingImport::rowsOf(t.db(), QStringLiteral("9"));
        QCOMPARE(result.rows, (QList<DayProductRow>{{"Masło", "12,5", "O", "I"}}));
        // The number of the single row written is the only one listed.
        QCOMPARE(SiblingImport::analysisNumbers(t.db()), QStringList{"9"});
    }

    // Many rows come in the order the sibling program wrote them, which numbers none of them.
    void rowsComeInTheOrderWritten()
    {
        TestDatabase t;
        fillCatalogues(t);
        QList<DayProductRow> written;
        // 600 rows whose quantities 1 to 600 are the only thing telling them apart, so any change
        // of order shows.
        for (int row = 1; row <= 600; ++row) {
            addSiblingRow(t, QStringLiteral("7"), QStringLiteral("Masło"), row, QStringLiteral("I"), QStringLiteral("O"));
            written << DayProductRow{QStringLiteral("Masło"), QString::number(row), QStringLiteral("O"), QStringLiteral("I")};
        }
        QVERIFY(t.db().commit());
        const SiblingImport::Result result = SiblingImport::rowsOf(t.db(), QStringLiteral("7"));
        QVERIFY(result.skipped.isEmpty());
        QVERIFY(result.rows == written);
    }

    void missingTableIsExplained()
    {
        TestDatabase t;
        t.exec(QStringLiteral("DROP TABLE ANPRODIMP"));
        QVERIFY(t.db().commitTransaction());
        MessageRecorder messages;
        siblingImportDialog = new SiblingImportDialog(t.db());
        AnalysisWindow window(t.db(), 1);
        window.dayProducts()->setSiblingImportDialog(siblingImportDialog);
        window.show();
        // A stale number set beforehand, which the failed import must clear.
        window.setImportedAnalysisNumber(QStringLiteral("stary"));
        openPopup(window.dayGrid(1));
        importItem(window)->trigger();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), SiblingImport::missingTableMessage());
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        // The dialog never opens when the table is missing, and the grid keeps only its closing
        // row.
        QVERIFY(!siblingImportDialog->isVisible());
        QVERIFY(window.importedAnalysisNumber().isEmpty());
        QCOMPARE(window.dayGrid(1)->rowCount(), 1);
    }
};

QTEST_MAIN(TestImportSibling)
#include "tst_importsibling.moc"
