// The browser of all product components: titles by component number, sorting by a
// title click, the name search with its wildcards, and windows that keep their own rows.

#include "ProductFixtures.h"
#include "ProgramStart.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "catalogues/AllProductsModel.h"
#include "catalogues/AllProductComponentsWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTest>

namespace {

// Writes eight rows to WOPRYN01 and three to RYNKW, then commits before any window opens. The LP
// order differs from the KOD order, so a list sorted by code is distinguishable from one in
// insertion order. The names cover the search cases: mixed case ("Agrest" and "agrest mrożony"), a
// Polish capital, an apostrophe, and a "%" and digits for the wildcards. Only the first five rows
// carry an energy value in sk3, and only LP 5 has its allergen flag set.
void insertCatalogues(TestDatabase &t)
{
    insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("11.1"), QStringLiteral("Jabłko"), {{"sk3", 52}});
    insertProductRow(t, QStringLiteral("WOPRYN01"), 2, QStringLiteral("03.2"), QStringLiteral("Agrest"), {{"sk3", 40}});
    insertProductRow(t, QStringLiteral("WOPRYN01"), 3, QStringLiteral("20.1"), QStringLiteral("Cebula"), {{"sk3", 30}});
    insertProductRow(t, QStringLiteral("WOPRYN01"), 4, QStringLiteral("07.1"), QStringLiteral("Śliwka"), {{"sk3", 46}});
    insertProductRow(t, QStringLiteral("WOPRYN01"), 5, QStringLiteral("03.3"), QStringLiteral("agrest mrożony"),
                     {{"sk3", 41}}, 1);
    insertProductRow(t, QStringLiteral("WOPRYN01"), 6, QStringLiteral("30.1"), QStringLiteral("O'Brien sos"));
    insertProductRow(t, QStringLiteral("WOPRYN01"), 7, QStringLiteral("30.2"), QStringLiteral("100% sok"));
    insertProductRow(t, QStringLiteral("WOPRYN01"), 8, QStringLiteral("30.3"), QStringLiteral("1000 wysp sos"));
    insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("9.1"), QStringLiteral("Ananas własny"));
    insertProductRow(t, QStringLiteral("RYNKW"), 2, QStringLiteral("9.2"), QStringLiteral("Awokado własne"));
    insertProductRow(t, QStringLiteral("RYNKW"), 3, QStringLiteral("9.3"), QStringLiteral("Burak własny"));
    QVERIFY(t.db().commit());
}

// Column 2 of the grid holds the product name, whose title is "Nazwa produktu".
QStringList names(const AllProductComponentsWindow &window)
{
    return columnTexts(child<QTableView>(&window, "DBGrid1"), 2);
}

// Clicks the middle of a header section inside the header's viewport. sectionViewportPosition
// takes horizontal scrolling into account, so a section at x = 100 and 320 wide is clicked at x =
// 260, half the header's height down.
void clickTitle(AllProductComponentsWindow &window, int section)
{
    QHeaderView *titles = child<QTableView>(&window, "DBGrid1")->horizontalHeader();
    const QPoint centre(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2,
                        titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class TestAllProductComponentsWindow : public QObject {
    Q_OBJECT
private slots:
    void openingShowsInstituteProductsByCode()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogues(t);
        // Deleting the stored name of component 5 makes its title fall back to the field name,
        // checked at 3 + 4.
        t.exec(QStringLiteral("DELETE FROM SKLADN01 WHERE NR = 5"));
        // Names component 87 with a unit, so its title becomes "Kofeina [mg]". Component n sits in
        // column 3 + n − 1, so component 87 is column 89.
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kofeina', JEDNOSTKA = 'mg' WHERE NR = 87"));
        QVERIFY(t.db().commit());

        AllProductComponentsWindow window(t.db());
        window.show();
        QCOMPARE(window.tableName(), QStringLiteral("WOPRYN01"));
        QCOMPARE(window.sortField(), QStringLiteral("KOD"));
        // Direction 1 is ascending here: the codes below come out in rising string order.
        QCOMPARE(window.sortDirection(), 1);
        QVERIFY(child<QLineEdit>(&window, "EdSzukaj")->text().isEmpty());
        QCOMPARE(window.focusWidget(), child<QLineEdit>(&window, "EdSzukaj"));
        QVERIFY(child<QRadioButton>(&window, "CheckIZZ")->isChecked());
        // The RYNKW choice is hidden from view yet still checked.
        QVERIFY(!child<QRadioButton>(&window, "RynkRadio")->isVisible() && child<QRadioButton>(&window, "RynkRadio")->isChecked());
        QCOMPARE(columnTexts(child<QTableView>(&window, "DBGrid1"), 1),
                 (QStringList{"03.2", "03.3", "07.1", "11.1", "20.1", "30.1", "30.2", "30.3"}));
        QCOMPARE(child<QTableView>(&window, "DBGrid1")->currentIndex().row(), 0);

        const AllProductsModel *model = window.model();
        // The 128 columns are LP, KOD, the name, 124 components (columns 3 to 126) and the
        // allergen column at 127.
        QCOMPARE(model->columnCount(), 128);
        auto title = [model](int section) { return model->headerData(section, Qt::Horizontal).toString(); };
        QCOMPARE(title(0), QStringLiteral("LP"));
        QCOMPARE(title(1), QStringLiteral("KOD"));
        QCOMPARE(title(2), QStringLiteral("Nazwa produktu"));
        QCOMPARE(title(3), QStringLiteral("Odpadki [g]"));
        QCOMPARE(title(3 + 4), QStringLiteral("SK5")); // no stored name: the field's
        QCOMPARE(title(3 + 5), QStringLiteral("Białko zwierzęce [g]"));
        QCOMPARE(title(3 + 86), QStringLiteral("Kofeina [mg]"));
        QCOMPARE(title(3 + 87), QStringLiteral("Składnik 88")); // not named yet: its number, no "[]"
        QCOMPARE(title(3 + 123), QStringLiteral("Procent energii z błonnika [%]"));
        QCOMPARE(title(127), QStringLiteral("Alergeny"));
        QCOMPARE(child<QTableView>(&window, "DBGrid1")->columnWidth(2), 320);
        // Narrow columns: the titles wrap over three lines, and each title with its unit is
        // its column's tooltip.
        QHeaderView *header = child<QTableView>(&window, "DBGrid1")->horizontalHeader();
        QVERIFY(header->defaultAlignment() & Qt::TextWordWrap);
        // The header must be tall enough for three wrapped lines of the grid's font.
        QVERIFY(header->height() >= 3 * child<QTableView>(&window, "DBGrid1")->fontMetrics().lineSpacing());
        // For these sections the tooltip is exactly the title, unit included.
        for (int section : {2, 3, 4, 3 + 86, 3 + 87, 3 + 113, 3 + 123})
            QCOMPARE(model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString(), title(section));
        // A name that ends with its unit does not repeat it.
        QCOMPARE(model->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Energia (kJ)"));
        QCOMPARE(title(3 + 114), QStringLiteral("Wartość energetyczna wg rozp. 1169/2011 (kcal)"));

        // Sorted by KOD, "03.2" Agrest is row 0 and "03.3" agrest mrożony is row 1.
        const int agrestMrozony = 1;
        // Column 5 is component 3 (3 + 3 − 1), the sk3 value 41 inserted for that row.
        QCOMPARE(model->index(agrestMrozony, 5).data().toString(), QStringLiteral("41"));
        QCOMPARE(model->index(agrestMrozony, 127).data().toString(), QStringLiteral("1"));
        // Column 6 is component 4, left NULL by the fixture, so it shows as an empty string.
        QCOMPARE(model->index(agrestMrozony, 6).data().toString(), QString());
        QVERIFY(messages.messages().isEmpty());
    }

    // An older database holds the values in single precision (FLOAT holds 250,3 as
    // 250,300003…): opened as the program opens one, the browser shows each as it was stored.
    void singlePrecisionValuesShowAsStored()
    {
        // Reads back values stored in single-precision columns through the program's own way of
        // opening a database.
        TestDatabase t;
        makeProductColumnsSinglePrecision(t, {QStringLiteral("SK3"), QStringLiteral("SK5"), QStringLiteral("SK8")});
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("3.1"), QStringLiteral("Ser żółty"),
                         {{"SK3", 250.3}, {"SK5", 1.9}, {"SK8", 0.3}});
        openAsTheProgramDoes(t);
        AllProductComponentsWindow window(t.db());
        window.show();
        QStringList shown;
        // The column index is built the same way the model places components: the first component
        // column plus the component number minus one.
        for (const char *column : {"SK3", "SK5", "SK8"})
            shown << window.model()
                         ->index(0, AllProductsModel::kFirstComponentColumn
                                        + ComponentModel::numberOfColumn(QLatin1String(column)) - 1)
                         .data()
                         .toString();
        // The values show with a decimal comma and without the float tail, for example 250,3
        // rather than 250,300003.
        QCOMPARE(shown, (QStringList{"250,3", "1,9", "0,3"}));
    }

    // Every title shows whole: no word is wider than its column and the wrapped lines fit the
    // header, drawn bold over the current row's columns and beside the order arrow.
    void titlesAreNotCut()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogues(t);
        // A long single word, "eikozapentaenowy", tests that no word is wider than its narrow
        // column.
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Kwas eikozapentaenowy', JEDNOSTKA = 'mg' WHERE NR = 87"));
        QVERIFY(t.db().commit());
        AllProductComponentsWindow window(t.db());
        window.show();
        QHeaderView *header = child<QTableView>(&window, "DBGrid1")->horizontalHeader();
        // Measures in bold, the widest way a title is drawn.
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        QStringList cut;
        for (int section = 0; section < header->count(); ++section) {
            // Builds the same style option the header paints with, including a sort arrow. This
            // way the label rectangle leaves room for the arrow as it does on screen.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.orientation = Qt::Horizontal;
            option.state |= QStyle::State_Horizontal;
            option.sortIndicator = QStyleOptionHeader::SortDown;
            option.rect = QRect(0, 0, header->sectionSize(section), header->height());
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QString title = window.model()->headerData(section, Qt::Horizontal).toString();
            // The wrapped title must fit the label's height, and each word must fit its width
            // because a single word cannot wrap.
            bool fits = metrics.boundingRect(label, Qt::TextWordWrap, title).height() <= label.height();
            for (const QString &word : title.split(QLatin1Char(' ')))
                fits = fits && metrics.horizontalAdvance(word) <= label.width();
            if (!fits)
                cut << title;
        }
        // On failure, reports every cut title, separated by " | ".
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        QVERIFY(messages.messages().isEmpty());
    }

    void titleClicksFlipTheOrderAndKeepThePosition()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogues(t);
        AllProductComponentsWindow window(t.db());
        window.show();
        // "a" filters the list to the two names that begin with a or A.
        typeText(child<QLineEdit>(&window, "EdSzukaj"), QStringLiteral("a"));
        clickRow(child<QTableView>(&window, "DBGrid1"), 1);
        QCOMPARE(names(window), (QStringList{"Agrest", "agrest mrożony"}));

        // Each title click sets the clicked field and flips the direction, even when the field
        // changes. So the name click after the ascending code order gives 2, and the later clicks
        // give 1, 2, 1.
        clickTitle(window, 2);
        QCOMPARE(window.sortField(), QStringLiteral("NAZ_PROD"));
        QCOMPARE(window.sortDirection(), 2);
        // The bookmark is the row that was current before the sort, row 1.
        QCOMPARE(window.sortBookmark(), 1);
        QCOMPARE(names(window), (QStringList{"agrest mrożony", "Agrest"}));
        // Row 1 stays current after the sort, so it now holds Agrest instead of agrest mrożony.
        QCOMPARE(child<QTableView>(&window, "DBGrid1")->currentIndex().row(), 1); // the place, not the product
        QCOMPARE(child<QTableView>(&window, "DBGrid1")->columnWidth(2), 320);

        child<QLineEdit>(&window, "EdSzukaj")->clear();
        clickTitle(window, 5); // energy in kcal, now ascending
        QCOMPARE(window.sortField(), QStringLiteral("SK3"));
        QCOMPARE(window.sortDirection(), 1);
        // Ascending by SK3, the three rows with no value come first. The rest follow as 30, 40,
        // 41, 46, 52.
        QCOMPARE(names(window).mid(3), (QStringList{"Cebula", "Agrest", "agrest mrożony", "Śliwka", "Jabłko"}));
        clickTitle(window, 1);
        QCOMPARE(window.sortField(), QStringLiteral("KOD"));
        QCOMPARE(window.sortDirection(), 2);
        // KOD descending starts with the highest code, "30.3".
        QCOMPARE(columnTexts(child<QTableView>(&window, "DBGrid1"), 1).first(), QStringLiteral("30.3"));

        // Another table keeps the search text and the order.
        typeText(child<QLineEdit>(&window, "EdSzukaj"), QStringLiteral("A"));
        // Switching to RYNKW keeps the filter "A" and the descending code order. That gives 9.2
        // Awokado before 9.1 Ananas, with Burak filtered out.
        click(child<QRadioButton>(&window, "CheckWlasna"));
        QCOMPARE(window.tableName(), QStringLiteral("RYNKW"));
        QCOMPARE(child<QLineEdit>(&window, "EdSzukaj")->text(), QStringLiteral("A"));
        QCOMPARE(names(window), (QStringList{"Awokado własne", "Ananas własny"}));

        // Nothing found: a title click only changes the order.
        typeText(child<QLineEdit>(&window, "EdSzukaj"), QStringLiteral("x"));
        QCOMPARE(window.model()->rowCount(), 0);
        // With no rows there is no place to keep; the field and the flipped direction still
        // change.
        clickTitle(window, 0);
        QCOMPARE(window.sortField(), QStringLiteral("LP"));
        QCOMPARE(window.sortDirection(), 1);
        QVERIFY(messages.messages().isEmpty());
    }

    // The typed text begins the name; "%" stands for any text and "_" for any one character.
    void searchMatchesTheStartOfTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The match ignores case.
        QTest::newRow("any case") << "a" << QStringList{"Agrest", "agrest mrożony"};
        QTest::newRow("Polish letter") << "ś" << QStringList{"Śliwka"};
        // An apostrophe in the typed text must not break the query.
        QTest::newRow("apostrophe") << "o'b" << QStringList{"O'Brien sos"};
        QTest::newRow("percent: any text inside the name") << "%sok" << QStringList{"100% sok"};
        // "100" followed by anything also catches "1000 wysp sos".
        QTest::newRow("percent: any text after") << "100%" << QStringList{"100% sok", "1000 wysp sos"};
        // "%" alone matches all eight WOPRYN01 names, listed in KOD order.
        QTest::newRow("percent alone: all")
            << "%" << QStringList{"Agrest", "agrest mrożony", "Śliwka", "Jabłko", "Cebula", "O'Brien sos", "100% sok", "1000 wysp sos"};
        // "_" stands for the second character, so "1_0" matches both names that begin 1, any, 0.
        QTest::newRow("underscore: one character") << "1_0" << QStringList{"100% sok", "1000 wysp sos"};
        // "_" consumes "Ś", leaving "sliwka" to compare against "liwka", so nothing matches.
        QTest::newRow("underscore: exactly one") << "_sliwka" << QStringList{};
        QTest::newRow("both") << "%_os" << QStringList{"O'Brien sos", "1000 wysp sos"};
        // A leading blank is not trimmed, and no name begins with one.
        QTest::newRow("leading blank counts") << " a" << QStringList{};
    }
    void searchMatchesTheStartOfTheName()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestDatabase t;
        MessageRecorder messages;
        insertCatalogues(t);
        AllProductComponentsWindow window(t.db());
        window.show();
        typeText(child<QLineEdit>(&window, "EdSzukaj"), typed);
        QCOMPARE(names(window), found);
        child<QLineEdit>(&window, "EdSzukaj")->clear();
        // Clearing the search brings back all eight rows.
        QCOMPARE(window.model()->rowCount(), 8);
        QVERIFY(messages.messages().isEmpty());
    }

    // Each use of the menu item or the tool button opens one more browser, with rows of its own.
    void windowsAreIndependent()
    {
        // The temporary folder gives the running program a lock location of its own.
        QTemporaryDir lockFolder;
        RunningProgram program(lockFolder.path());
        insertCatalogues(program.database());
        QVERIFY(child<QAction>(mainWindow(), "Wszystkieskadnikiproduktw1")->isEnabled() && child<QAction>(mainWindow(), "SpeedButton4")->isEnabled());
        child<QAction>(mainWindow(), "Wszystkieskadnikiproduktw1")->trigger();
        child<QAction>(mainWindow(), "SpeedButton4")->trigger();
        QList<AllProductComponentsWindow *> windows;
        // Only visible browsers are counted, in the order findChildren returns them.
        for (AllProductComponentsWindow *window : mainWindow()->findChildren<AllProductComponentsWindow *>())
            if (window->isVisible())
                windows << window;
        QCOMPARE(windows.size(), 2);
        AllProductComponentsWindow &first = *windows[0];
        AllProductComponentsWindow &second = *windows[1];

        typeText(child<QLineEdit>(&first, "EdSzukaj"), QStringLiteral("a"));
        clickTitle(second, 2);
        QCOMPARE(names(first), (QStringList{"Agrest", "agrest mrożony"}));
        // The first title click on the name gives direction 2, so Śliwka leads the unfiltered list
        // of eight.
        QCOMPARE(names(second).first(), QStringLiteral("Śliwka"));
        QCOMPARE(second.model()->rowCount(), 8);

        // A commit made elsewhere leaves both lists as they are.
        insertProductRow(program.database(), QStringLiteral("WOPRYN01"), 9, QStringLiteral("01.1"), QStringLiteral("Arbuz"));
        // The new row is committed through the program's database while both windows are open.
        QVERIFY(testDb->commitTransaction());
        // Neither list rereads on its own: both keep their rows until their search changes.
        QCOMPARE(names(first), (QStringList{"Agrest", "agrest mrożony"}));
        QCOMPARE(second.model()->rowCount(), 8);
        typeText(child<QLineEdit>(&first, "EdSzukaj"), QStringLiteral("r"));
        // Typing "r" makes the filter "ar", which now matches only the new Arbuz.
        QCOMPARE(names(first), (QStringList{"Arbuz"}));

        // Closing one browser leaves the other open.
        second.close();
        QVERIFY(first.isVisible());
        QVERIFY(program.messages().messages().isEmpty());
    }
};

QTEST_MAIN(TestAllProductComponentsWindow)
#include "tst_allproductcomponentswindow.moc"
