/*
 * Tests ComponentViewer, which reads a product's or a norm's stored component values and turns
 * them into a title and rows of name, bracketed unit and value text. It also tests
 * ComponentViewerDialog, which shows those rows in a three-column grid. Each test builds a fresh
 * TestDatabase, uses flagOnly to choose which components SKLADN flags, inserts rows, then calls
 * read or loadContents. Rows follow the flags in component number order, whether or not the
 * subject is found. The flags are read again at each showing, so a flagOnly call between two
 * loadContents calls changes what the next showing lists.
 */
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "db/ComponentModel.h"
#include "components/ComponentViewerDialog.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {

// Flags exactly the given components for analysis.
void flagOnly(TestDatabase &t, const QList<int> &numbers)
{
    QStringList sets;
    // Every number from 1 to kCount is written, so flags left by an earlier call are cleared. For
    // example, {2} gives "sk1 = 0, sk2 = 1, sk3 = 0, …". The UPDATE has no WHERE, so every SKLADN
    // row gets the same flags.
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        sets << QStringLiteral("%1 = %2").arg(ComponentModel::columnOf(n)).arg(numbers.contains(n) ? 1 : 0);
    t.exec(QStringLiteral("UPDATE SKLADN SET %1").arg(sets.join(QStringLiteral(", "))));
}

void addProduct(TestDatabase &t, const QString &table, const QString &name, const QString &assignments)
{
    // LP and KOD are the same in every table, so each test puts at most one row per name in a
    // table. The name is spliced into the SQL text and must not contain an apostrophe.
    t.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD) VALUES (1, '1.01', '%2')").arg(table, name));
    // With no assignments, only LP, KOD and NAZ_PROD are set.
    if (!assignments.isEmpty())
        t.exec(QStringLiteral("UPDATE %1 SET %2 WHERE NAZ_PROD = '%3'").arg(table, assignments, name));
}

} // namespace

class TestComponentViewer : public QObject {
    Q_OBJECT
private slots:
    void namesAndUnitsOfTheViewer_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::newRow("waste") << 1 << "Odpadki" << "[g]";
        QTest::newRow("energy kJ") << 2 << "Energia" << "[kJ]";
        QTest::newRow("energy kcal") << 3 << "Energia" << "[kcal]";
        QTest::newRow("carbohydrates") << 9 << "Węglowodany ogółem" << "[g]";
        QTest::newRow("retinol") << 21 << "Retinol" << "[µg]";
        QTest::newRow("8:0 in mg") << 34 << "8:0" << "[mg]";
        QTest::newRow("cholesterol") << 61 << "Cholesterol" << "[mg]";
        QTest::newRow("methionine") << 65 << "Metionina" << "[mg]";
        QTest::newRow("phenylalanine") << 67 << "Fenyloalanina" << "[mg]";
        QTest::newRow("arginine") << 72 << "Arginina" << "[mg]";
        QTest::newRow("glycine") << 77 << "Glicyna" << "[mg]";
        QTest::newRow("fibre") << 83 << "Błonnik pokarmowy" << "[g]";
        QTest::newRow("energy from protein") << 84 << "Procent energii z białka" << "[%]";
        // Component 87 is user-named, yet the viewer keeps its fixed name and unit.
        QTest::newRow("user-named keeps the fixed text") << 87 << "Indeks glikiemiczny" << "[mg]";
        // A component without a unit still gets the brackets.
        QTest::newRow("other 1 has empty brackets") << 91 << "Inne 1" << "[]";
        QTest::newRow("regulation energy kJ") << 114 << "Wartość energetyczna wg rozp. 1169/2011" << "[kJ]";
        QTest::newRow("regulation energy kcal") << 115 << "Wartość energetyczna wg rozp. 1169/2011" << "[kcal]";
        QTest::newRow("iodine") << 119 << "Jod" << "[µg]";
        QTest::newRow("last") << 124 << "% energii z błonnika" << "[%]";
    }
    void namesAndUnitsOfTheViewer()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QCOMPARE(ComponentViewer::viewerName(number), name);
        QCOMPARE(ComponentViewer::viewerUnit(number), unit);
    }

    void listHas104ComponentsWithout94To113()
    {
        const QList<int> &list = ComponentViewer::viewerComponents();
        // 124 components minus the 20 from 94 to 113 leaves 104. Index 92 holds 93, and the next
        // index jumps to 114.
        QCOMPARE(list.size(), 104);
        QCOMPARE(list.first(), 1);
        QCOMPARE(list.at(92), 93);
        QCOMPARE(list.at(93), 114);
        QCOMPARE(list.last(), 124);
    }

    void productShowsExactlyTheChosenComponents()
    {
        TestDatabase t;
        // 100 (component 94) is flagged too, but the viewer never shows 94..113.
        flagOnly(t, {2, 5, 94, 120, 13});
        addProduct(t, QStringLiteral("RYNKW"), QStringLiteral("Twaróg"),
                   QStringLiteral("SK2 = 412.5, SK5 = 17.25, SK13 = 0, SK100 = 9, SK126 = NULL"));

        const ComponentDetails details =
            ComponentViewer::read(t.db(), ComponentDetailSubject::product(QStringLiteral("RYNKW"), QStringLiteral("Twaróg")));
        QCOMPARE(details.title, QStringLiteral("Twaróg"));
        QCOMPARE(details.rows.size(), 4);
        QCOMPARE(details.rows.at(0).name, QStringLiteral("Energia"));
        QCOMPARE(details.rows.at(0).unit, QStringLiteral("[kJ]"));
        // Values are shown with a decimal comma, and a stored 0 shows as "0" with no decimals.
        QCOMPARE(details.rows.at(0).value, QStringLiteral("412,5"));
        QCOMPARE(details.rows.at(1).name, QStringLiteral("Białko ogółem"));
        QCOMPARE(details.rows.at(1).value, QStringLiteral("17,25"));
        QCOMPARE(details.rows.at(2).name, QStringLiteral("Wapń"));
        QCOMPARE(details.rows.at(2).value, QStringLiteral("0"));
        QCOMPARE(details.rows.at(3).name, QStringLiteral("n-3"));
        QCOMPARE(details.rows.at(3).value, QString()); // no value stored
    }

    // An older database holds the values in single precision (FLOAT holds 250,3 as
    // 250,300003…): opened as the program opens one, the viewer shows each as it was stored.
    void singlePrecisionValuesShowAsStored()
    {
        TestDatabase t;
        makeProductColumnsSinglePrecision(t, {QStringLiteral("SK3"), QStringLiteral("SK5"), QStringLiteral("SK8")});
        flagOnly(t, {3, 5, 8});
        addProduct(t, QStringLiteral("RYNKW"), QStringLiteral("Ser"), QStringLiteral("SK3 = 250.3, SK5 = 1.9, SK8 = 0.3"));
        // The values are read only after this reopening, so they pass through the program's way of
        // opening a database.
        openAsTheProgramDoes(t);
        const ComponentDetails details =
            ComponentViewer::read(t.db(), ComponentDetailSubject::product(QStringLiteral("RYNKW"), QStringLiteral("Ser")));
        QStringList shown;
        for (const ComponentDetailRow &row : details.rows)
            shown << row.value;
        // The order follows component numbers 3, 5 and 8.
        QCOMPARE(shown, (QStringList{"250,3", "1,9", "0,3"}));
    }

    void productLookup_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedValue");
        QTest::newRow("institute market") << "WOPRYN01" << "Mleko" << "64";
        // An institute edible-part table shows the value from WOPRYN01 (64), not its own stored 1.
        QTest::newRow("institute edible shows the market row") << "WOPJAD01" << "Mleko" << "64";
        // Likewise, JADW shows RYNKW's 70 rather than its own 2.
        QTest::newRow("own edible shows the own market row") << "JADW" << "Mleko" << "70";
        // The row is still found with the blanks present, so they are trimmed before the lookup.
        QTest::newRow("blanks around the name are not looked up") << "RYNKW" << "  Mleko " << "70";
        QTest::newRow("unknown product gives empty values") << "RYNKW" << "Brak" << "";
        // The whole text is compared as one name, so it matches no row and the value stays empty.
        QTest::newRow("name with an apostrophe is only a value") << "RYNKW" << "Mleko' OR '1'='1" << "";
    }
    void productLookup()
    {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QString, expectedValue);
        TestDatabase t;
        flagOnly(t, {3});
        addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Mleko"), QStringLiteral("SK3 = 64"));
        addProduct(t, QStringLiteral("WOPJAD01"), QStringLiteral("Mleko"), QStringLiteral("SK3 = 1"));
        addProduct(t, QStringLiteral("RYNKW"), QStringLiteral("Mleko"), QStringLiteral("SK3 = 70"));
        addProduct(t, QStringLiteral("JADW"), QStringLiteral("Mleko"), QStringLiteral("SK3 = 2"));

        const ComponentDetails details = ComponentViewer::read(t.db(), ComponentDetailSubject::product(table, name));
        QCOMPARE(details.title, name); // shown as the list gives it
        // One row exists even for an unknown product, because rows follow the flags alone.
        QCOMPARE(details.rows.size(), 1);
        QCOMPARE(details.rows.at(0).value, expectedValue);
    }

    void normShowsItsRowVerbatimWithItsDescription()
    {
        TestDatabase t;
        flagOnly(t, {3, 5, 31});
        t.exec(QStringLiteral("INSERT INTO NORMSZB (RODZAJ, WIEK, WAGA, WZROST, AKT, IDENT, SK3, SK5, SK31) "
                              "VALUES (' Dzieci ', '1-3 lata', '12', '', ' umiarkowana', 7, '1000', '10-20', NULL)"));
        // A row with another IDENT must not be picked.
        t.exec(QStringLiteral("INSERT INTO NORMSZB (RODZAJ, IDENT, SK3) VALUES ('Inna', 8, '2000')"));
        // The same IDENT in NORMSZBW must not leak into a NORMSZB read. The table passed in
        // decides which row is read.
        t.exec(QStringLiteral("INSERT INTO NORMSZBW (RODZAJ, IDENT, SK3) VALUES ('Własna', 7, '3000')"));

        const ComponentDetails details =
            ComponentViewer::read(t.db(), ComponentDetailSubject::norm(QStringLiteral("NormsZB"), 7));
        QCOMPARE(details.title, QStringLiteral("Dzieci, wiek 1-3 lata, masa ciała 12 kg, aktywność umiarkowana"));
        QCOMPARE(details.rows.size(), 3);
        QCOMPARE(details.rows.at(0).name, QStringLiteral("Energia"));
        QCOMPARE(details.rows.at(0).unit, QStringLiteral("[kcal]"));
        QCOMPARE(details.rows.at(0).value, QStringLiteral("1000"));
        QCOMPARE(details.rows.at(1).value, QStringLiteral("10-20")); // a range stays a range
        QCOMPARE(details.rows.at(2).name, QStringLiteral("Witamina C"));
        QCOMPARE(details.rows.at(2).value, QString());

        const ComponentDetails own = ComponentViewer::read(t.db(), ComponentDetailSubject::norm(QStringLiteral("NORMSZBW"), 7));
        QCOMPARE(own.rows.at(0).value, QStringLiteral("3000"));

        // A missing IDENT gives an empty title but still one empty row per flagged component.
        const ComponentDetails missing = ComponentViewer::read(t.db(), ComponentDetailSubject::norm(QStringLiteral("NORMSZB"), 99));
        QCOMPARE(missing.title, QString());
        QCOMPARE(missing.rows.size(), 3);
        QCOMPARE(missing.rows.at(0).value, QString());
    }

    // The heading names what each stored part of the group is.
    void normGroupInWords_data()
    {
        QTest::addColumn<QStringList>("stored"); // group, age, body mass, height, activity
        QTest::addColumn<QString>("words");
        // Each non-empty part gets its label, and the parts are joined with ", ". The group name
        // is the only unlabelled part.
        QTest::newRow("without a height") << QStringList{"Dieta lekka", "18-60", "70", "", "mała"}
                                          << "Dieta lekka, wiek 18-60, masa ciała 70 kg, aktywność mała";
        QTest::newRow("every part") << QStringList{"Sportowcy", "19-30 lat", "60-70", "170", "duża"}
                                    << "Sportowcy, wiek 19-30 lat, masa ciała 60-70 kg, wzrost 170, aktywność duża";
        // The body mass already ends in "kg", so no second "kg" is added.
        QTest::newRow("body mass with its unit") << QStringList{"Dzieci", "", "12 kg", "", ""}
                                                 << "Dzieci, masa ciała 12 kg";
        // Without a group name, the first label starts with a capital letter.
        QTest::newRow("no group name") << QStringList{"", "4-6 lat", "", "", "umiarkowana"}
                                       << "Wiek 4-6 lat, aktywność umiarkowana";
        // Parts holding only blanks count as empty.
        QTest::newRow("blanks only") << QStringList{" ", "", "  ", "", ""} << "";
    }
    void normGroupInWords()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, words);
        QCOMPARE(ComponentViewer::normGroupInWords(stored[0], stored[1], stored[2], stored[3], stored[4]), words);
    }

    void tableNameOutsideTheFixedListsReadsNothing()
    {
        TestDatabase t;
        flagOnly(t, {3});
        const ComponentDetails norm =
            ComponentViewer::read(t.db(), ComponentDetailSubject::norm(QStringLiteral("POTRAWY; DELETE FROM SKLADN"), 1));
        QCOMPARE(norm.rows.size(), 1);
        QCOMPARE(norm.rows.at(0).value, QString());
        const ComponentDetails product =
            ComponentViewer::read(t.db(), ComponentDetailSubject::product(QStringLiteral("NORMSZB"), QStringLiteral("x")));
        QCOMPARE(product.rows.at(0).value, QString());
    }

    void flagsDecideTheRows_data()
    {
        QTest::addColumn<bool>("allFlagged");
        QTest::addColumn<QString>("thenRun");
        QTest::addColumn<int>("rows");
        QTest::newRow("nothing flagged") << false << "" << 0;
        // Even with all 124 flagged, only the 104 listed viewer components become rows.
        QTest::newRow("everything flagged") << true << "" << 104;
        // Flags count only in a SKLADN row marked Liczyc in WARTOSC. Setting every WARTOSC to
        // another text leaves no rows.
        QTest::newRow("no row marked Liczyc") << true << "UPDATE SKLADN SET WARTOSC = 'Inne'" << 0;
        // Only the value 1 counts as flagged, so SK1 = 2 shows nothing.
        QTest::newRow("a flag other than 1 hides") << false << "UPDATE SKLADN SET SK1 = 2" << 0;
    }
    void flagsDecideTheRows()
    {
        QFETCH(bool, allFlagged);
        QFETCH(QString, thenRun);
        QFETCH(int, rows);
        TestDatabase t;
        QList<int> flagged;
        if (allFlagged)
            for (int n = 1; n <= ComponentModel::kCount; ++n)
                flagged << n;
        flagOnly(t, flagged);
        if (!thenRun.isEmpty())
            t.exec(thenRun);
        const ComponentDetails details =
            ComponentViewer::read(t.db(), ComponentDetailSubject::product(QStringLiteral("WOPRYN01"), QStringLiteral("x")));
        QCOMPARE(details.rows.size(), rows);
    }

    void windowShowsTheSubjectAndLeavesNothingOfTheLastShowing()
    {
        TestDatabase t;
        addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Jabłko"), QStringLiteral("SK2 = 200, SK3 = 48"));
        t.exec(QStringLiteral("INSERT INTO NORMSCHB (RODZAJ, WIEK, WAGA, WZROST, AKT, IDENT, SK2) "
                              "VALUES ('Dieta', 'a', 'b', 'c', 'd', 3, '8000-9000')"));
        ComponentViewerDialog form(t.db());

        // The flags are set after the dialog is built, yet they take effect, so loadContents reads
        // them at each showing.
        flagOnly(t, {2, 3, 4});
        form.loadContents(ComponentDetailSubject::product(QStringLiteral("WOPRYN01"), QStringLiteral("Jabłko")));
        QCOMPARE(form.windowTitle(), ComponentViewerDialog::kProductCaption);
        QCOMPARE(child<QGroupBox>(&form, "GroupBox1")->title(), QStringLiteral("Jabłko"));
        QCOMPARE(columnTexts(child<QTableWidget>(&form, "NormDetGrid"), 0), (QStringList{"Energia", "Energia", "Woda"}));
        QCOMPARE(columnTexts(child<QTableWidget>(&form, "NormDetGrid"), 1), (QStringList{"[kJ]", "[kcal]", "[g]"}));
        // Woda (component 4) has no stored value for this product, so its cell is empty.
        QCOMPARE(columnTexts(child<QTableWidget>(&form, "NormDetGrid"), 2), (QStringList{"200", "48", ""}));

        flagOnly(t, {2});
        form.loadContents(ComponentDetailSubject::norm(QStringLiteral("NORMSCHB"), 3));
        QCOMPARE(form.windowTitle(), ComponentViewerDialog::kNormCaption);
        QCOMPARE(child<QGroupBox>(&form, "GroupBox1")->title(), QStringLiteral("Dieta, wiek a, masa ciała b, wzrost c, aktywność d"));
        // Only one row remains, so the rows of the previous showing are removed rather than kept.
        QCOMPARE(child<QTableWidget>(&form, "NormDetGrid")->rowCount(), 1);
        QCOMPARE(columnTexts(child<QTableWidget>(&form, "NormDetGrid"), 2), QStringList{"8000-9000"});
        QCOMPARE(child<QTableWidget>(&form, "NormDetGrid")->horizontalHeaderItem(0)->text(), QStringLiteral("Składniki"));
        QCOMPARE(child<QTableWidget>(&form, "NormDetGrid")->horizontalHeaderItem(1)->text(), QStringLiteral("Jednostki"));
        QCOMPARE(child<QTableWidget>(&form, "NormDetGrid")->horizontalHeaderItem(2)->text(), QStringLiteral("Masa"));
    }

    // Every name is shown whole, with the grid wide enough for all columns, and each
    // showing starts at the top of the list.
    void namesShownWholeFromTheTop()
    {
        TestDatabase t;
        addProduct(t, QStringLiteral("WOPRYN01"), QStringLiteral("Jabłko"), QStringLiteral("SK2 = 200"));
        ComponentViewerDialog form(t.db());
        form.loadContents(ComponentDetailSubject::product(QStringLiteral("WOPRYN01"), QStringLiteral("Jabłko")));
        // The window must be shown and exposed before the column widths are laid out and can be
        // measured.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableWidget *grid = child<QTableWidget>(&form, "NormDetGrid");
        const QFontMetrics metrics(grid->font());
        int widest = 0;
        for (const QString &name : columnTexts(grid, 0))
            widest = qMax(widest, metrics.horizontalAdvance(name));
        // The first column must be strictly wider than the widest name text.
        QVERIFY2(grid->columnWidth(0) > widest, qPrintable(QString::number(grid->columnWidth(0))));
        // The viewport is at least as wide as all the columns together, so nothing needs
        // horizontal scrolling.
        QVERIFY(grid->viewport()->width() >= grid->horizontalHeader()->length());

        grid->scrollToBottom();
        // A scroll value above zero shows that the list is longer than the visible area.
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        // Reloading the same subject must still reset the scroll position to the top.
        form.loadContents(ComponentDetailSubject::product(QStringLiteral("WOPRYN01"), QStringLiteral("Jabłko")));
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
    }
};

// Unlike the model test, this one creates an application object, which the dialog's widgets need.
QTEST_MAIN(TestComponentViewer)
#include "tst_componentviewer.moc"
