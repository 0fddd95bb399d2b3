/*
 * Qt Test checks for the product data forms, the own-product one and its institute twin, and for
 * the ProductText helpers beneath them. The plain helpers come first: code normalisation, value
 * formatting, and parsing that reports the number of the first bad component. The forms are then
 * built over a Database that is never opened where nothing is shown, and over a TestDatabase where
 * the form is shown or reads captions. These tests cover edit numbering and pages, read-only
 * columns, which weights are visible, row captions, and the save path that checks the code, then
 * the name, and then hands the entry to the save handler. MessageRecorder collects the message
 * boxes a step raises.
 */
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "catalogues/ProductEntry.h"
#include "catalogues/OwnProductDataDialog.h"
#include "catalogues/InstituteProductDataDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class TestProductData : public QObject {
    Q_OBJECT

    static QLineEdit *edit(QWidget *form, int number)
    {
        // Edits carry object names Edit1, Edit2 and so on, and a number with no edit gives
        // nullptr. A wrong mapping in valueEdit therefore shows up as a mismatch in the
        // comparisons below.
        return form->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(number));
    }

    // The caption at the left of a value edit, in the grid row of its block.
    static QLabel *rowLabel(QLineEdit *edit)
    {
        // The caption is looked for only in the grid of the edit's own parent, so an edit placed
        // in any other layout yields nullptr and the caller's QVERIFY fails.
        auto *grid = qobject_cast<QGridLayout *>(edit->parentWidget()->layout());
        if (!grid)
            return nullptr;
        const int index = grid->indexOf(edit);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // getItemPosition turns the layout index into the grid row; the column and spans are read
        // but not used.
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // Captions sit in column 0 of the same row, so an empty cell or a widget that is not a
        // label also gives nullptr.
        QLayoutItem *item = grid->itemAtPosition(row, 0);
        return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    }

private slots:
    // A code one character long, or with its point as the second character, gains one leading
    // blank; any other code is kept as typed. For example "1.05" has its point at index 1 and
    // becomes " 1.05". "12.5" and ".5" stay as they are, " 1.05" already has its point third, and
    // only the first point of "12.3.4" is looked at.
    void codeNormalisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one digit") << "1" << " 1";
        QTest::newRow("one letter") << "A" << " A";
        QTest::newRow("one blank") << " " << "  ";
        QTest::newRow("point second") << "1.05" << " 1.05";
        QTest::newRow("point second, nothing after") << "1." << " 1.";
        QTest::newRow("ten characters, point second") << "1.23456789" << " 1.23456789";
        QTest::newRow("point third") << "12.5" << "12.5";
        QTest::newRow("point first") << ".5" << ".5";
        QTest::newRow("two characters, no point") << "12" << "12";
        QTest::newRow("already normalised stays") << " 1.05" << " 1.05";
        QTest::newRow("later points only count the first") << "12.3.4" << "12.3.4";
    }
    void codeNormalisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(ProductText::normaliseCode(typed), stored);
    }

    // Each value must format with a decimal comma, no exponent and no thousands grouping, and that
    // text must parse back to the same double. The 0.125 row shows there is no rounding to two
    // decimals.
    void valuesReadBackUnchanged_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 364.0 << "364";
        QTest::newRow("decimal comma") << 12.5 << "12,5";
        QTest::newRow("three decimals kept") << 0.125 << "0,125";
        QTest::newRow("small, no exponent") << 0.00001 << "0,00001";
        QTest::newRow("large, no grouping") << 1234567.5 << "1234567,5";
        QTest::newRow("negative") << -2.25 << "-2,25";
    }
    void valuesReadBackUnchanged()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ProductText::formatValue(value), text);
        // Every other component holds "0", so parsing can succeed and only component 6, at index
        // 5, carries the text under test.
        ComponentTexts texts;
        texts.fill(QStringLiteral("0"));
        texts[5] = text;
        const auto parsed = ProductText::parseValues(texts);
        QVERIFY(parsed);
        // parseValues gives an optional list of optional numbers, hence the double dereference.
        QCOMPARE(*(*parsed)[5], value);
        // A missing value formats as the empty string.
        QCOMPARE(ProductText::formatValue(std::nullopt), QString());
    }

    // A point and a comma are both accepted as the separator. Inside the checked range an empty
    // text counts as bad, not as missing.
    void parseNamesFirstBadValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("comma") << "12,5" << true;
        QTest::newRow("point") << "12.5" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("two separators") << "1,2,3" << false;
    }
    void parseNamesFirstBadValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        ComponentTexts texts;
        // All other components hold "1", so any failure comes from components 41 and 101, which
        // both get the text under test.
        texts.fill(QStringLiteral("1"));
        texts[40] = text;  // component 41
        texts[100] = text; // component 101
        int failed = 0;
        // Checked from component 1 to kCount, the first bad one is reported through failed: with
        // both 41 and 101 bad, failed is 41.
        const auto parsed = ProductText::parseValues(texts, 1, ComponentModel::kCount, &failed);
        QCOMPARE(bool(parsed), accepted);
        if (!accepted)
            QCOMPARE(failed, 41);
        // Outside the range a text is not looked at.
        QVERIFY(ProductText::parseValues(texts, 87, ComponentModel::kCount, &failed).has_value() == accepted);
        // From component 102 on, both bad texts lie before the range, so this parse succeeds for
        // every row, the empty text included.
        QVERIFY(ProductText::parseValues(texts, 102, ComponentModel::kCount).has_value());
    }

    // These are the expected edit numbers per component for both weights. The gap between a
    // component's market and edible edit changes from block to block: 10 for component 1, 12 for
    // 31 and 4 for 83, so each block's bounds are listed.
    void everyComponentHasItsEdits_data()
    {
        QTest::addColumn<int>("component");
        QTest::addColumn<int>("market");
        QTest::addColumn<int>("edible");
        QTest::newRow("sk1") << 1 << 3 << 13;
        QTest::newRow("sk10") << 10 << 12 << 22;
        QTest::newRow("sk11") << 11 << 23 << 32;
        QTest::newRow("sk31") << 31 << 52 << 64;
        QTest::newRow("sk59") << 59 << 112 << 122;
        QTest::newRow("sk60") << 60 << 113 << 123;
        QTest::newRow("sk61") << 61 << 114 << 124;
        QTest::newRow("sk83") << 83 << 164 << 168;
        QTest::newRow("PEB") << 84 << 169 << 172;
        QTest::newRow("PEW") << 86 << 171 << 174;
        QTest::newRow("sk87") << 87 << 175 << 182;
        QTest::newRow("sk100") << 94 << 189 << 199;
        QTest::newRow("sk119") << 113 << 218 << 228;
        QTest::newRow("sk120") << 114 << 229 << 233;
        QTest::newRow("sk125") << 119 << 238 << 240;
        QTest::newRow("sk127") << 121 << 242 << 244;
        QTest::newRow("sk129") << 123 << 246 << 248;
        QTest::newRow("sk130") << 124 << 249 << 250;
    }
    void everyComponentHasItsEdits()
    {
        QFETCH(int, component);
        QFETCH(int, market);
        QFETCH(int, edible);
        Database database; // never opened: the form is not shown
        OwnProductDataDialog form(database);
        // editNumber is static and computed, so these lines also check that the built form really
        // names its edits the way the function says.
        QCOMPARE(ProductDataDialog::editNumber(WeightKind::Market, component), market);
        QCOMPARE(ProductDataDialog::editNumber(WeightKind::Edible, component), edible);
        QCOMPARE(form.valueEdit(WeightKind::Market, component), edit(&form, market));
        QCOMPARE(form.valueEdit(WeightKind::Edible, component), edit(&form, edible));
        // Each edit stands on the page of its component.
        const int page = ComponentModel::component(component).tab;
        // The tab index comes from ComponentModel. Both edits must sit inside that page's widget,
        // not merely somewhere on the form.
        QVERIFY(child<QTabWidget>(&form, "PageControl2")->widget(page)->isAncestorOf(edit(&form, market)));
        QVERIFY(child<QTabWidget>(&form, "PageControl2")->widget(page)->isAncestorOf(edit(&form, edible)));
    }

    // The set keeps 248 distinct numbers, and every number from 3 to 250 is present, so they make
    // up exactly that range. A repeat would shrink the set and a gap would fail the loop, while 1
    // and 2 stay with the code and name edits.
    void editsAreNumberedWithoutGapsOrRepeats()
    {
        QSet<int> numbers;
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            for (WeightKind weight : {WeightKind::Market, WeightKind::Edible})
                numbers.insert(ProductDataDialog::editNumber(weight, n));
        QCOMPARE(numbers.size(), 248);
        // QVERIFY2 names the missing number in the failure output.
        for (int number = 3; number <= 250; ++number)
            QVERIFY2(numbers.contains(number), qPrintable(QString::number(number)));
        Database database; // never opened: the form is not shown
        InstituteProductDataDialog form(database);
        // The institute twin has the same ten pages, with their captions at the same positions.
        QCOMPARE(child<QTabWidget>(&form, "PageControl2")->count(), 10);
        QCOMPARE(child<QTabWidget>(&form, "PageControl2")->tabText(3), QStringLiteral("Kwasy tłuszczowe"));
        QCOMPARE(child<QTabWidget>(&form, "PageControl2")->tabText(9), QStringLiteral("Dodatkowe"));
    }

    void editableColumnsFollowTheCatalogue_data()
    {
        QTest::addColumn<bool>("institute");
        QTest::addColumn<int>("component");
        QTest::addColumn<bool>("editable");
        // The own form lets every checked component be typed except 124. The institute form keeps
        // its values up to 86 read-only and opens the checked ones from 87 on, again except 124.
        QTest::newRow("own, base") << false << 3 << true;
        QTest::newRow("own, PEW") << false << 86 << true;
        QTest::newRow("own, user-named") << false << 87 << true;
        QTest::newRow("own, sk129") << false << 123 << true;
        QTest::newRow("own, sk130") << false << 124 << false;
        QTest::newRow("institute, base") << true << 3 << false;
        QTest::newRow("institute, PEW") << true << 86 << false;
        QTest::newRow("institute, user-named") << true << 87 << true;
        QTest::newRow("institute, sk119") << true << 113 << true;
        QTest::newRow("institute, sk120") << true << 114 << true;
        QTest::newRow("institute, sk129") << true << 123 << true;
        QTest::newRow("institute, sk130") << true << 124 << false;
    }
    void editableColumnsFollowTheCatalogue()
    {
        QFETCH(bool, institute);
        QFETCH(int, component);
        QFETCH(bool, editable);
        Database database; // never opened: the form is not shown
        std::unique_ptr<ProductDataDialog> form;
        if (institute)
            form = std::make_unique<InstituteProductDataDialog>(database);
        else
            form = std::make_unique<OwnProductDataDialog>(database);
        // Both weight edits of a component follow one rule.
        QCOMPARE(!form->valueEdit(WeightKind::Market, component)->isReadOnly(), editable);
        QCOMPARE(!form->valueEdit(WeightKind::Edible, component)->isReadOnly(), editable);
        // The code and name edits are locked only in the institute twin, whose name edit also
        // allows 67 characters against 64 for own products.
        QCOMPARE(child<QLineEdit>(form.get(), "Edit1")->isReadOnly(), institute);
        QCOMPARE(child<QLineEdit>(form.get(), "Edit2")->isReadOnly(), institute);
        QCOMPARE(child<QLineEdit>(form.get(), "Edit2")->maxLength(), institute ? 67 : 64);
    }

    // Own products are typed in both weights; the institute's twin shows the market values
    // only and carries the edible ones.
    void edibleValuesShownForOwnProducts_data()
    {
        QTest::addColumn<bool>("institute");
        QTest::newRow("own product") << false;
        QTest::newRow("institute product") << true;
    }
    void edibleValuesShownForOwnProducts()
    {
        QFETCH(bool, institute);
        // A real TestDatabase is needed here because the form is shown.
        TestDatabase t;
        std::unique_ptr<ProductDataDialog> form;
        if (institute)
            form = std::make_unique<InstituteProductDataDialog>(t.db());
        else
            form = std::make_unique<OwnProductDataDialog>(t.db());
        form->show();
        for (int component : {3, 9, 60, 87, 123}) {
            // The component's page is made current first, so isVisibleTo reflects the twin's rule
            // rather than a hidden page.
            child<QTabWidget>(form.get(), "PageControl2")->setCurrentIndex(ComponentModel::component(component).tab);
            QVERIFY(form->valueEdit(WeightKind::Market, component)->isVisibleTo(form.get()));
            QCOMPARE(form->valueEdit(WeightKind::Edible, component)->isVisibleTo(form.get()), !institute);
        }
        const QList<QGroupBox *> boxes = form->findChildren<QGroupBox *>();
        QCOMPARE(boxes.size(), 2 * 14); // a pair per block column of the ten pages
        for (QGroupBox *box : boxes)
            QCOMPARE(!box->isHidden(), box->title() == QStringLiteral("Rynkowe") || !institute);
        // Each edible edit stands level with the market edit of its component.
        for (int component : {1, 9, 10, 117, 60, 124}) {
            QLineEdit *market = form->valueEdit(WeightKind::Market, component);
            QLineEdit *edible = form->valueEdit(WeightKind::Edible, component);
            // The page is made current before positions are compared. The level check runs only
            // for the own form, since the institute twin hides its edible edits.
            child<QTabWidget>(form.get(), "PageControl2")->setCurrentIndex(ComponentModel::component(component).tab);
            if (!institute)
                QCOMPARE(edible->mapTo(form.get(), QPoint()).y(), market->mapTo(form.get(), QPoint()).y());
        }
        // A typed edible value that is not a number brings its edit forward.
        if (!institute) {
            // Page 0 is made current first, so the check after the failed parse proves that the
            // form moved to component 83's page.
            child<QTabWidget>(form.get(), "PageControl2")->setCurrentIndex(0);
            ProductEntry entry;
            entry.market.fill(QStringLiteral("0"));
            entry.edible.fill(QStringLiteral("0"));
            entry.edible[82] = QStringLiteral("x"); // component 83, "Węglowodany"
            MessageRecorder messages;
            // The third argument is the message shown on failure. parseValues returns false,
            // raises that message once and brings forward the page of the bad edit.
            QVERIFY(!form->parseValues(entry, 1, QStringLiteral("Niepoprawny format numeryczny")));
            QCOMPARE(messages.lastText(), QStringLiteral("Niepoprawny format numeryczny"));
            QCOMPARE(child<QTabWidget>(form.get(), "PageControl2")->currentIndex(), ComponentModel::component(83).tab);
        }
        // Market values n and edible values 1000 + n differ for every component and weight, so any
        // swapped or misplaced edit breaks the round trip through setEntry and entry.
        ProductEntry entry;
        entry.code = QStringLiteral("12.1");
        entry.name = QStringLiteral("Ser");
        for (int n = 1; n <= ComponentModel::kCount; ++n) {
            entry.market[n - 1] = QString::number(n);
            entry.edible[n - 1] = QString::number(1000 + n);
        }
        entry.allergen = true;
        form->setEntry(entry);
        const ProductEntry back = form->entry();
        QCOMPARE(back.code, entry.code);
        QCOMPARE(back.name, entry.name);
        QCOMPARE(back.market, entry.market);
        QCOMPARE(back.edible, entry.edible);
        QVERIFY(back.allergen);
    }

    // Component 9 is the total carbohydrates in both twins, as every analysis and printout
    // names it; the available carbohydrates are component 117 of the second block.
    void rowCaptionsNameTheirComponents_data()
    {
        QTest::addColumn<bool>("institute");
        QTest::addColumn<int>("component");
        QTest::addColumn<QString>("caption");
        // The same three captions are expected in both twins.
        for (bool institute : {false, true}) {
            const char *twin = institute ? "institute" : "own";
            QTest::addRow("%s, sk9", twin) << institute << 9 << QStringLiteral("Węglowodany ogółem");
            QTest::addRow("%s, sk123", twin) << institute << 117 << QStringLiteral("Węglowodany przyswajalne");
            QTest::addRow("%s, sk5", twin) << institute << 5 << QStringLiteral("Białko ogółem");
        }
    }
    void rowCaptionsNameTheirComponents()
    {
        QFETCH(bool, institute);
        QFETCH(int, component);
        QFETCH(QString, caption);
        Database database; // never opened: the form is not shown
        std::unique_ptr<ProductDataDialog> form;
        if (institute)
            form = std::make_unique<InstituteProductDataDialog>(database);
        else
            form = std::make_unique<OwnProductDataDialog>(database);
        // The caption is read from the grid row of the market edit, so this also proves that the
        // edit sits in the row that names it.
        QLabel *label = rowLabel(form->valueEdit(WeightKind::Market, component));
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
    }

    void userNamedCaptionsComeFromTheirNumbers()
    {
        // Captions come from SKLADN01 rows keyed by component number; here three are renamed and
        // row 101 is removed.
        TestDatabase t;
        MessageRecorder messages;
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Indeks glikemiczny' WHERE NR = 87"));
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Selen' WHERE NR = 113"));
        t.exec(QStringLiteral("UPDATE SKLADN01 SET NAZWA_SKL = 'Luteina' WHERE NR = 100"));
        t.exec(QStringLiteral("DELETE FROM SKLADN01 WHERE NR = 101"));
        OwnProductDataDialog form(t.db());
        // Before the form is shown, L1 still holds its built-in text, which differs from the
        // stored name by one letter.
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L1"))->text(), QStringLiteral("Indeks glikiemiczny"));
        // A page other than the first is chosen here; showing the form brings back page 0 and the
        // stored captions.
        child<QTabWidget>(&form, "PageControl2")->setCurrentIndex(5);
        form.show();
        QCOMPARE(child<QTabWidget>(&form, "PageControl2")->currentIndex(), 0);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L1"))->text(), QStringLiteral("Indeks glikemiczny"));
        // Label Ln shows the component numbered 86 + n, so L1 is 87, L14 is 100, L15 is 101, L16
        // is 102 and L27 is 113.
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L14"))->text(), QStringLiteral("Luteina"));
        // Without a name (no row 101, or an empty one) the edits show the component's number.
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L15"))->text(), QStringLiteral("Składnik 101"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L16"))->text(), QStringLiteral("Składnik 102"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("L27"))->text(), QStringLiteral("Selen"));
        // Neither a missing row nor an empty name raises a message.
        QVERIFY(messages.messages().isEmpty());
    }

    // All tabs are in sight, the last "Dodatkowe" too.
    void everyTabInSight()
    {
        TestDatabase t;
        OwnProductDataDialog form(t.db());
        form.show();
        // Geometry is final only once the window is exposed, so the tab bar is measured after
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTabBar *tabs = child<QTabWidget>(&form, "PageControl2")->tabBar();
        QCOMPARE(child<QTabWidget>(&form, "PageControl2")->tabText(tabs->count() - 1), QStringLiteral("Dodatkowe"));
        // The last tab's rectangle must end inside the bar, so no tab is scrolled out of sight.
        QVERIFY(tabs->tabRect(tabs->count() - 1).right() < tabs->width());
        QVERIFY(form.width() <= 1270);
    }

    void saveChecksCodeThenNameThenStores()
    {
        TestDatabase t;
        MessageRecorder messages;
        OwnProductDataDialog form(t.db());
        QList<ProductEntry> handed;
        bool store = false;
        form.setSaveHandler([&](const ProductEntry &entry) {
            handed << entry;
            return store;
        });
        form.show();
        // With nothing typed, the code is checked first: one error box titled "Błąd" appears, the
        // handler is not called and the form stays open.
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wpisać kod produktu."));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(handed.isEmpty());
        QVERIFY(form.isVisible());

        // Once a code is typed, the check moves on to the name.
        QTest::keyClicks(child<QLineEdit>(&form, "Edit1"), QStringLiteral("1.05"));
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wpisać nazwę produktu."));
        QVERIFY(handed.isEmpty());

        // A name of blanks is no name: the recipe card would leave its rows out.
        QTest::keyClicks(child<QLineEdit>(&form, "Edit2"), QStringLiteral("   "));
        // The name edit now holds three blanks, which are refused like an empty name. Each refusal
        // adds one message, three so far.
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wpisać nazwę produktu."));
        QCOMPARE(messages.messages().size(), 3);
        QVERIFY(handed.isEmpty());

        // A name with blanks around it is handed on as typed; the handler refuses, so
        // nothing changes on screen.
        QTest::keyClicks(child<QLineEdit>(&form, "Edit2"), QStringLiteral("Ser"));
        // The handler gets the code normalised to " 1.05" and the name untrimmed. Because it
        // returned false, the form stays open and the code edit keeps the text as typed.
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.last().code, QStringLiteral(" 1.05"));
        QCOMPARE(handed.last().name, QStringLiteral("   Ser"));
        QVERIFY(form.isVisible());
        QCOMPARE(child<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("1.05"));

        // With the handler storing, the dialog is accepted and closed, the code edit shows the
        // normalised code and no further message appears.
        store = true;
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child<QLineEdit>(&form, "Edit1")->text(), QStringLiteral(" 1.05"));
        QCOMPARE(messages.messages().size(), 3);
    }

    void longestCodeKeepsItsBlank()
    {
        TestDatabase t;
        OwnProductDataDialog form(t.db());
        // The handler accepts only the normalised code, so an accepted dialog proves that the
        // ten-character code gained its blank and became eleven characters.
        form.setSaveHandler([](const ProductEntry &entry) { return entry.code == QStringLiteral(" 1.23456789"); });
        form.show();
        QTest::keyClicks(child<QLineEdit>(&form, "Edit1"), QStringLiteral("1.23456789"));
        QTest::keyClicks(child<QLineEdit>(&form, "Edit2"), QStringLiteral("Ser"));
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child<QLineEdit>(&form, "Edit1")->text(), QStringLiteral(" 1.23456789"));
    }

    void instituteTwinSavesWithoutChecksAndCloseCancels()
    {
        TestDatabase t;
        MessageRecorder messages;
        InstituteProductDataDialog form(t.db());
        int calls = 0;
        form.setSaveHandler([&](const ProductEntry &) {
            ++calls;
            return true;
        });
        form.show();
        // Even with every field empty, the institute twin calls the handler at once, raises no
        // message and accepts.
        QTest::mouseClick(child<QPushButton>(&form, "ZapiszBut"), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(messages.messages().isEmpty());

        form.show();
        // The close button rejects the reshown dialog without calling the handler again.
        QTest::mouseClick(child<QPushButton>(&form, "ZamknijBut"), Qt::LeftButton);
        QCOMPARE(calls, 1);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestProductData)
#include "tst_productdata.moc"
