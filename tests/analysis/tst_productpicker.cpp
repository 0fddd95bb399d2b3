/*
 * Drives ProductPickerDialog through its widgets against a TestDatabase seeded by fillCatalogues,
 * and checks what the picker lists, which meal controls it enables, what it refuses on approval
 * and which DayProductRow list it hands to the callback given to choose. Each test builds its own
 * database and picker. It calls choose, or loadContents and show for the dish-ingredient use,
 * before touching any widget, then finds child widgets by object name and clicks or types into
 * them. MessageRecorder captures the messages the picker shows, so a test can assert that none or
 * exactly one appeared. ModalRunner's handler stands in for the modal run of the component viewer
 * and is cleared after use.
 */
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "catalogues/ProductPickerDialog.h"
#include "widgets/ModalRunner.h"
#include "components/ComponentViewerDialog.h"
#include "app/StartupWindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using ProductChoice::MealControls;
using Caller = ProductChoice::Request::Caller;

// Registered so QTest::addColumn and QFETCH can carry these types in data-driven rows.
Q_DECLARE_METATYPE(MealControls)
Q_DECLARE_METATYPE(Caller)

namespace {

// Seeds every catalogue the picker reads. WOPRYN01 gets seven products, whose codes fall under the
// KINDS prefixes '10' and '2' except '30001' and '30002'. WOPJAD01 gets one row, RYNKW one own
// product and POTRAWY two dishes, and KINDSW and KINDSPOT get one group each. The names mix case,
// a quote, '%' and Polish letters so the search tests can probe case folding and literal matching.
void fillCatalogues(TestDatabase &t)
{
    // Each entry is the VALUES list of one insert; the doubled '' inside SQL quotes stores one
    // quote, so product 5 is named Pierogi 'ruskie'.
    const QStringList institute{"1,'10001','Mleko 2% tłuszczu'", "2,'10002','Mleko 2,5% tłuszczu'",
                                "3,'20001','Abc chleb'",         "4,'20002','aBrykos'",
                                "5,'21001','Pierogi ''ruskie'''", "6,'30001','Żurek w proszku'",
                                "7,'30002','Babka'"};
    for (const QString &values : institute)
        t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (%1)").arg(values));
    // The only WOPJAD01 row, for code '10001'; edibleWeightsListGroupsFromTheEdibleTable expects
    // it to replace both milk products when edibleWeights is set.
    t.exec(QStringLiteral("INSERT INTO WOPJAD01 (LP, KOD, NAZ_PROD) VALUES (1, '10001', 'Mleko jadalne')"));
    t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, 'W01', 'Kisiel domowy')"));
    t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P01', 'Zupa pomidorowa', 250)"));
    t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P02', 'Żurek', 250)"));
    // Prefix '2' matches '20001', '20002' and '21001', so products 6 and 7 belong to no group and
    // appear only through the search or an emptied search.
    t.exec(QStringLiteral("INSERT INTO KINDS (PREFIX, KIND) VALUES ('10', 'Mleko')"));
    t.exec(QStringLiteral("INSERT INTO KINDS (PREFIX, KIND) VALUES ('2', 'Pieczywo i owoce')"));
    t.exec(QStringLiteral("INSERT INTO KINDSW (PREFIX, KIND) VALUES ('W', 'Własne')"));
    t.exec(QStringLiteral("INSERT INTO KINDSPOT (PREFIX, KIND) VALUES ('P', 'Zupy')"));
}

// Selects the named products, as a click and control-clicks.
void selectProducts(ProductPickerDialog &picker, const QStringList &names)
{
    // The first name is a plain click, so it replaces any earlier selection; later names add to it
    // with Ctrl.
    bool first = true;
    for (const QString &name : names) {
        // The row is looked up in the grid's first column, so the names must already be listed by
        // a group click or a search. A miss fails the test with the name as message and returns
        // from this helper only.
        const int row = int(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        clickRow(child<QTableWidget>(&picker, "ProdGrid"), row, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
}

void typeQuantity(ProductPickerDialog &picker, const QString &text)
{
    // Cleared first so the typed text replaces the old quantity; keyClicks sends real key events,
    // so the field's key filtering applies, which setText would bypass.
    child<QLineEdit>(&picker, "Ilosc")->clear();
    QTest::keyClicks(child<QLineEdit>(&picker, "Ilosc"), text);
}

QRadioButton *meal(ProductPickerDialog &picker, int index)
{
    // Meal buttons are named RadioPos0, RadioPos1, and so on; an index with no button gives null.
    return picker.findChild<QRadioButton *>(QStringLiteral("RadioPos%1").arg(index));
}

// persons goes to personsFactor, the day's people that "na osobę" multiplies by, and firstMeals to
// firstMealCodes, one entry per day as the lock tests use it.
ProductChoice::Request analysisRequest(const QStringList &firstMeals = {}, double persons = 10.0)
{
    ProductChoice::Request request;
    request.personsFactor = persons;
    request.firstMealCodes = firstMeals;
    return request;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows its namesake runs once
// per row.
class TestProductPicker : public QObject {
    Q_OBJECT
private slots:
    // The start state of the meal controls for every kind of caller, each after a show
    // that left the picker locked on "Całodzienny".
    void mealLockStartStates_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<bool>("wholeDayAllowed");
        QTest::addColumn<QStringList>("firstMeals");
        QTest::addColumn<MealControls>("expected"); // whole day enabled, chosen, meals enabled, meal

        // QStringList(10) holds ten empty strings, one per day, so none means no day has a code.
        const QStringList none(10);
        QStringList dinnerOnDay1 = none;
        // 'O' at index 0 puts a per-meal product on day 1; 'C' at index 2 adds a whole-day product
        // on day 3.
        dinnerOnDay1[0] = QStringLiteral("O");
        QStringList wholeDayOnDay3 = dinnerOnDay1;
        wholeDayOnDay3[2] = QStringLiteral("C");

        // Reading the rows: for the analysis window a false wholeDayAllowed or any per-meal code
        // disables whole day, while the without-norms window ignores the flag when no day has a
        // code. A 'C' on any day forces whole day chosen with meals disabled, even when the flag
        // is false. RecipeCard disables both groups, and EntryWindow returns the previous state
        // passed in.
        QTest::newRow("analysis without products") << Caller::AnalysisWindow << true << none
                                                   << MealControls{true, false, true, -1};
        QTest::newRow("analysis, day 1 has a meal without people")
            << Caller::AnalysisWindow << false << none << MealControls{false, false, true, -1};
        QTest::newRow("analysis with per-meal products")
            << Caller::AnalysisWindow << true << dinnerOnDay1 << MealControls{false, false, true, -1};
        QTest::newRow("analysis with a whole-day product on day 3")
            << Caller::AnalysisWindow << false << wholeDayOnDay3 << MealControls{true, true, false, -1};
        QTest::newRow("without norms, no products")
            << Caller::WithoutNormsWindow << false << none << MealControls{true, false, true, -1};
        QTest::newRow("without norms with per-meal products")
            << Caller::WithoutNormsWindow << true << dinnerOnDay1 << MealControls{false, false, true, -1};
        QTest::newRow("without norms with a whole-day product")
            << Caller::WithoutNormsWindow << true << wholeDayOnDay3 << MealControls{true, true, false, -1};
        QTest::newRow("recipe card asks for no meal")
            << Caller::RecipeCard << true << dinnerOnDay1 << MealControls{false, false, false, -1};
        QTest::newRow("entry window keeps the previous state")
            << Caller::EntryWindow << true << none << MealControls{true, true, false, -1};
    }
    void mealLockStartStates()
    {
        // Each row gets a fresh database and picker, so only the locking show below affects the
        // second show.
        QFETCH(Caller, caller);
        QFETCH(bool, wholeDayAllowed);
        QFETCH(QStringList, firstMeals);
        QFETCH(MealControls, expected);
        TestDatabase t;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);

        // Index 5 is day 6; its 'C' makes the first show lock on whole day.
        QStringList locking(10);
        locking[5] = QStringLiteral("C");
        picker.choose(analysisRequest(locking), {});
        // The lock: whole day enabled and chosen, meals disabled, no meal picked; rejecting then
        // must not let this state leak into the next show, except for the entry window.
        QCOMPARE(picker.mealControls(), (MealControls{true, true, false, -1}));
        picker.reject();

        ProductChoice::Request request;
        request.caller = caller;
        request.wholeDayAllowed = wholeDayAllowed;
        request.firstMealCodes = firstMeals;
        // startMealControls is checked as a pure function with the same previous state before the
        // dialog is, so a mismatch shows which side differs.
        QCOMPARE(ProductChoice::startMealControls(request, MealControls{true, true, false, -1}), expected);
        picker.choose(request, {});
        QCOMPARE(picker.mealControls(), expected);
        QCOMPARE(child<QGroupBox>(&picker, "RadioCal")->isEnabled(), expected.wholeDayEnabled);
        QCOMPARE(child<QGroupBox>(&picker, "RadioPos")->isEnabled(), expected.mealsEnabled);
        // recipeMode is 1 only for the recipe card caller.
        QCOMPARE(picker.recipeMode(), caller == Caller::RecipeCard ? 1 : 0);
    }

    // Covers the institute base: its groups, the product grid filled only by a group click or
    // search, the search rules, then switching to the dish and own bases.
    void groupsAndSearchAreBound()
    {
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        picker.choose(analysisRequest(), {});
        // Two groups from KINDS and no products listed until a group is clicked.
        QCOMPARE(child<QTableWidget>(&picker, "KindsGrid")->rowCount(), 2);
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0);

        // A group lists every product whose code starts with its prefix, by name.
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 1);
        // Group row 1 lists the three products under prefix '2' in name order.
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Abc chleb", "aBrykos", "Pierogi 'ruskie'"}));
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Mleko 2% tłuszczu", "Mleko 2,5% tłuszczu"}));

        // The search matches the start of a name in any case; "%", "_" and quotes are plain text.
        const std::pair<QString, QStringList> searches[] = {
            {QStringLiteral("ab"), {"Abc chleb", "aBrykos"}},
            {QStringLiteral("mleko 2%"), {"Mleko 2% tłuszczu"}},
            {QStringLiteral("pierogi 'r"), {"Pierogi 'ruskie'"}},
            {QStringLiteral("%"), {}},
            {QStringLiteral("_"), {}},
            {QStringLiteral("żu"), {"Żurek w proszku"}},
        };
        // Each setText re-queries at once without a group click, so the search spans the whole
        // base: 'żu' finds product 6, which has no group. 'mleko 2%' skips 'Mleko 2,5%', and '%'
        // or '_' alone match nothing, so neither acts as a wildcard.
        for (const auto &[text, names] : searches) {
            child<QLineEdit>(&picker, "EdSzukaj")->setText(text);
            QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), names);
        }
        child<QLineEdit>(&picker, "EdSzukaj")->clear();
        // The emptied search lists all seven institute products, with or without a group.
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 7);
        QVERIFY(messages.messages().isEmpty());

        // Dishes: their own groups and search, and no component preview.
        child<QCheckBox>(&picker, "CheckPotrawy")->click();
        // Switching to dishes empties the product grid until a dish group is clicked, disables the
        // preview and unticks CheckIZZ.
        QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0);
        QVERIFY(!child<QPushButton>(&picker, "PodgladBut")->isEnabled());
        QVERIFY(!child<QCheckBox>(&picker, "CheckIZZ")->isChecked());
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Zupa pomidorowa", "Żurek"}));
        // 'żU' shows the case folding covers Polish letters too: 'Żurek' matches, 'Zupa
        // pomidorowa' does not.
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("żU"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Żurek"});
        // The ticked base cannot be unticked: there is always a table to list.
        child<QCheckBox>(&picker, "CheckPotrawy")->click();
        QVERIFY(child<QCheckBox>(&picker, "CheckPotrawy")->isChecked());
        // Ticking own products switches base and enables the preview again.
        child<QCheckBox>(&picker, "CheckWlasna")->click();
        QVERIFY(child<QPushButton>(&picker, "PodgladBut")->isEnabled());
        child<QLineEdit>(&picker, "EdSzukaj")->clear();
        // With the search emptied the own base lists every product it has, here only 'Kisiel
        // domowy'.
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Kisiel domowy"});
    }

    // A base without any group (a new user's own products) lists all its products at once,
    // as an emptied search does; one with groups waits for a group to be clicked. So in
    // both uses: the menus' and the dish editor's ingredients.
    void baseWithoutGroupsListsItsProducts_data()
    {
        QTest::addColumn<bool>("dishIngredients");
        QTest::addColumn<QString>("groupTable"); // emptied
        QTest::addColumn<QString>("baseBox");    // ticked after the show; empty: the institute base of the show
        QTest::addColumn<QStringList>("listed");
        const QStringList institute{"Abc chleb", "aBrykos", "Babka", "Mleko 2% tłuszczu", "Mleko 2,5% tłuszczu",
                                    "Pierogi 'ruskie'", "Żurek w proszku"};
        // The deleted table is the group table of the base that must then list at once; the other
        // bases keep their groups.
        QTest::newRow("own products") << false << "KINDSW" << "CheckWlasna" << QStringList{"Kisiel domowy"};
        QTest::newRow("dishes") << false << "KINDSPOT" << "CheckPotrawy" << QStringList{"Zupa pomidorowa", "Żurek"};
        // With KINDS emptied the institute base lists all seven products at the show itself,
        // without any click.
        QTest::newRow("institute products at the show") << false << "KINDS" << "" << institute;
        QTest::newRow("ingredients, own products") << true << "KINDSW" << "CheckWlasna" << QStringList{"Kisiel domowy"};
        QTest::newRow("ingredients, institute products at the show") << true << "KINDS" << "" << institute;
    }
    // For the own and dish bases, the institute base shown first must still wait for a group;
    // ticking the emptied base then fills the product grid straight away.
    void baseWithoutGroupsListsItsProducts()
    {
        QFETCH(bool, dishIngredients);
        QFETCH(QString, groupTable);
        QFETCH(QString, baseBox);
        QFETCH(QStringList, listed);
        TestDatabase t;
        fillCatalogues(t);
        t.exec(QStringLiteral("DELETE FROM %1").arg(groupTable));
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), dishIngredients ? ProductPickerDialog::Use::DishIngredients
                                                           : ProductPickerDialog::Use::DayProducts);
        // The dish-ingredient use is loaded with loadContents and shown with show, the menus' use
        // through choose; both must behave alike.
        if (dishIngredients) {
            picker.loadContents();
            picker.show();
        } else {
            picker.choose(analysisRequest(), {});
        }
        if (!baseBox.isEmpty()) {
            QCOMPARE(child<QTableWidget>(&picker, "ProdGrid")->rowCount(), 0); // the institute base still has its groups
            child<QCheckBox>(&picker, baseBox)->click();
        }
        QCOMPARE(child<QTableWidget>(&picker, "KindsGrid")->rowCount(), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), listed);
        // The search narrows the list as usual.
        child<QLineEdit>(&picker, "EdSzukaj")->setText(listed.last().left(2));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{listed.last()});
        QVERIFY(messages.messages().isEmpty());
    }

    // A group lists the products whose code reads as its own, in the menus' picker and in the
    // dish editor's alike: the product dialog stores "1.05" as " 1.05", an earlier import left
    // "1.07" without its blank, and "12.3" is of group 12 only.
    void groupListsTheCodesThatReadAsItsOwn_data()
    {
        QTest::addColumn<bool>("dishIngredients");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("listed");
        // The same three prefixes run once per use, the use leading the row name.
        for (const bool dish : {false, true}) {
            const QByteArray use = dish ? "ingredients, " : "menus, ";
            // '1.' and '1' both list ' 1.05' and '1.07' but not '12.3'; '12' lists only '12.3'.
            // Kefir comes before Twaróg by name.
            QTest::newRow(use + "group 1.") << dish << "1." << QStringList{"Kefir", "Twaróg"};
            QTest::newRow(use + "group 1") << dish << "1" << QStringList{"Kefir", "Twaróg"};
            QTest::newRow(use + "group 12") << dish << "12" << QStringList{"Ser"};
        }
    }
    void groupListsTheCodesThatReadAsItsOwn()
    {
        QFETCH(bool, dishIngredients);
        QFETCH(QString, prefix);
        QFETCH(QStringList, listed);
        TestDatabase t;
        // The leading blank is kept inside the SQL quotes, so the code is stored with it.
        t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, ' 1.05', 'Twaróg')"));
        t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (2, '1.07', 'Kefir')"));
        t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (3, '12.3', 'Ser')"));
        // The prefix is bound as a parameter, so each row's prefix reaches KINDSW exactly as
        // given.
        SqlQuery group = t.db().query();
        group.prepare(QStringLiteral("INSERT INTO KINDSW (PREFIX, KIND) VALUES (:PREFIX, 'Nabiał')"))
            .bind(QStringLiteral("PREFIX"), prefix)
            .exec();
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), dishIngredients ? ProductPickerDialog::Use::DishIngredients
                                                           : ProductPickerDialog::Use::DayProducts);
        if (dishIngredients) {
            picker.loadContents();
            picker.show();
        } else {
            picker.choose(analysisRequest(), {});
        }
        // The group is in KINDSW, so the own base must be ticked before the group grid shows it.
        child<QCheckBox>(&picker, "CheckWlasna")->click();
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "KindsGrid"), 0), QStringList{prefix});
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), listed);
        QVERIFY(messages.messages().isEmpty());
    }

    // "Podgląd" shows the current product: the first listed one until another row is clicked.
    void previewShowsTheCurrentProduct_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("shown");
        // -1 in group or clicked means no click, an empty search means no typing. The first row
        // relies on a search listing products without any group.
        QTest::newRow("search, no click") << true << "kis" << -1 << -1 << "Kisiel domowy";
        QTest::newRow("group, no click") << false << "" << 1 << -1 << "Abc chleb";
        QTest::newRow("group, row clicked") << false << "" << 1 << 2 << "Pierogi 'ruskie'";
    }
    void previewShowsTheCurrentProduct()
    {
        QFETCH(bool, own);
        QFETCH(QString, search);
        QFETCH(int, group);
        QFETCH(int, clicked);
        QFETCH(QString, shown);
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        // The picker reaches the viewer set below; componentViewerDialog is pointed at it so the
        // handler can read its group box.
        ComponentViewerDialog viewer(t.db());
        componentViewerDialog = &viewer;
        QStringList titles;
        // Replaces the modal run: it records the dialog title and the viewer's GroupBox1 title,
        // which the rows expect to be the product name. It then rejects at once, so the test never
        // blocks.
        ModalRunner::setHandler([&titles](QDialog &dialog) {
            titles << dialog.windowTitle() << child<QGroupBox>(componentViewerDialog, "GroupBox1")->title();
            return int(QDialog::Rejected);
        });
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        picker.setComponentViewer(&viewer);
        picker.choose(analysisRequest(), {});
        if (own)
            child<QCheckBox>(&picker, "CheckWlasna")->click();
        if (!search.isEmpty())
            child<QLineEdit>(&picker, "EdSzukaj")->setText(search);
        if (group >= 0)
            clickRow(child<QTableWidget>(&picker, "KindsGrid"), group);
        if (clicked >= 0)
            clickRow(child<QTableWidget>(&picker, "ProdGrid"), clicked);
        child<QPushButton>(&picker, "PodgladBut")->click();
        // Cleared because the handler captures the local titles list, which dies with this test.
        ModalRunner::setHandler({});
        QCOMPARE(titles, (QStringList{"Szczegóły produktu", shown}));
        QVERIFY(messages.messages().isEmpty());
    }

    // With edibleWeights set, both the group listing and the search read WOPJAD01, so only 'Mleko
    // jadalne' appears. After reject and a new choose without the flag, the search reads the
    // institute table again.
    void edibleWeightsListGroupsFromTheEdibleTable()
    {
        TestDatabase t;
        fillCatalogues(t);
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        ProductChoice::Request request;
        request.caller = Caller::WithoutNormsWindow;
        request.edibleWeights = true;
        picker.choose(request, {});
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Mleko jadalne"});
        // The search too: a product without an edible row would drop out of the analysis.
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("mleko"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), QStringList{"Mleko jadalne"});
        picker.reject();

        request.edibleWeights = false;
        picker.choose(request, {});
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("mleko"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), (QStringList{"Mleko 2% tłuszczu", "Mleko 2,5% tłuszczu"}));
    }

    void approvalRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        // -1 leaves every meal button unclicked.
        QTest::addColumn<int>("meal"); // -1: none chosen
        QTest::addColumn<QString>("message");
        QTest::newRow("empty quantity") << "" << 2 << "Musisz wpisać ilość produktu.";
        QTest::newRow("zero") << "0" << 2 << "Musisz wpisać ilość większą od 0.";
        // '0,00' shows zero is judged by value, not by text.
        QTest::newRow("zero with decimals") << "0,00" << 2 << "Musisz wpisać ilość większą od 0.";
        // ',' and '2.5.' pass the key filter but are not numbers; the message quotes the typed
        // text.
        QTest::newRow("separator alone") << "," << 2 << "„,” nie jest poprawną liczbą.";
        QTest::newRow("two points") << "2.5." << 2 << "„2.5.” nie jest poprawną liczbą.";
        QTest::newRow("no meal") << "100" << -1 << "Musisz wybrać posiłek dla produktu.";
    }
    // Every refusal shows one message titled 'Błąd' with no icon and adds no row. It leaves the
    // quantity as typed and the whole-day box enabled, since only a successful approval locks the
    // picker on meals.
    void approvalRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(int, meal);
        QFETCH(QString, message);
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        picker.choose(analysisRequest(), {});
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("ab"));
        selectProducts(picker, {"Abc chleb"});
        if (meal >= 0)
            ::meal(picker, meal)->click();
        typeQuantity(picker, typed);
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.messages().first().icon, Msg::Icon::None);
        QCOMPARE(int(picker.chosenRows().size()), 0);
        // The approved table keeps one empty trailing row, so a count of 1 means nothing was
        // approved.
        QCOMPARE(child<QTableWidget>(&picker, "ZatwProd")->rowCount(), 1);
        QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), typed);
        QVERIFY(child<QGroupBox>(&picker, "RadioCal")->isEnabled());
        QVERIFY(picker.isVisible());
    }

    void quantityKeysAreFiltered()
    {
        TestDatabase t;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        picker.choose(analysisRequest(), {});
        // Letters, '-' and the second ',' are dropped: '1,5,2x-' becomes '1,52'.
        typeQuantity(picker, QStringLiteral("1,5,2x-"));
        QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), QStringLiteral("1,52"));
        // A point always passes; what is not a number is refused when it is approved.
        typeQuantity(picker, QStringLiteral("2.5."));
        QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), QStringLiteral("2.5."));
    }

    void approvalsAndTheResult()
    {
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        QList<QList<DayProductRow>> results;
        // 25 is the day's people for "na osobę"; the callback runs only on 'Zapisz' and appends
        // the list it is handed.
        picker.choose(analysisRequest({}, 25.0f), [&results](const QList<DayProductRow> &rows) { results << rows; });

        // Three rows, 100 g each, at dinner; the first approval locks the picker on meals.
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 1);
        // Three rows approved at once are stored in grid order, by name, not in click order.
        selectProducts(picker, {"Pierogi 'ruskie'", "Abc chleb", "aBrykos"});
        // Meal index 2 appears as 'O' in the expected rows, index 4 as 'K'.
        meal(picker, 2)->click();
        typeQuantity(picker, QStringLiteral("100"));
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        QCOMPARE(int(picker.chosenRows().size()), 3);
        // After the first approval whole day is disabled, and the quantity field is emptied for
        // the next entry.
        QVERIFY(!child<QGroupBox>(&picker, "RadioCal")->isEnabled());
        QVERIFY(child<QLineEdit>(&picker, "Ilosc")->text().isEmpty());

        // "na osobę": the typed grams times the day's 25 people, for every selected row.
        child<QCheckBox>(&picker, "CheckBox1")->click();
        // With "na osobę" ticked, 12 g × 25 people is stored as '300,000' for each selected row.
        selectProducts(picker, {"aBrykos", "Abc chleb"});
        meal(picker, 4)->click();
        typeQuantity(picker, QStringLiteral("12"));
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        // Unticked so the later approvals store the grams as typed.
        child<QCheckBox>(&picker, "CheckBox1")->click();

        // Own products and dishes carry their own base code.
        child<QCheckBox>(&picker, "CheckWlasna")->click();
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        selectProducts(picker, {"Kisiel domowy"});
        // No meal is clicked: index 4 from before stays chosen, so this row also gets 'K'.
        typeQuantity(picker, QStringLiteral("12,5"));
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        child<QCheckBox>(&picker, "CheckPotrawy")->click();
        // With no product selected nothing is added and nothing said; the quantity stays.
        typeQuantity(picker, QStringLiteral("250"));
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), QStringLiteral("250"));
        // The dish base's grid is empty after the switch, so the search lists the dish; the 250
        // typed earlier is reused.
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("zupa"));
        selectProducts(picker, {"Zupa pomidorowa"});
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        QVERIFY(messages.messages().isEmpty());

        // As the rows show: name, quantity as stored, meal code, and base code 'I' for institute
        // products, 'W' for own products, 'P' for dishes.
        const QList<DayProductRow> expected{
            {"Abc chleb", "100", "O", "I"},         {"aBrykos", "100", "O", "I"},
            {"Pierogi 'ruskie'", "100", "O", "I"},  {"Abc chleb", "300,000", "K", "I"},
            {"aBrykos", "300,000", "K", "I"},       {"Kisiel domowy", "12,5", "K", "W"},
            {"Zupa pomidorowa", "250", "K", "P"},
        };
        QCOMPARE(picker.chosenRows(), expected);
        // Seven approved rows plus the empty trailing one, which has no item at column 0.
        QCOMPARE(child<QTableWidget>(&picker, "ZatwProd")->rowCount(), 8);
        QCOMPARE(child<QTableWidget>(&picker, "ZatwProd")->item(3, 1)->text(), QStringLiteral("300,000"));
        QVERIFY(!child<QTableWidget>(&picker, "ZatwProd")->item(7, 0));
        // Quantities, meals and bases are shown whole; the name takes the rest.
        for (const QString &title : cutColumns(child<QTableWidget>(&picker, "ZatwProd")))
            QCOMPARE(title, QStringLiteral("Nazwa produktu"));
        // Nothing is handed over before 'Zapisz'; the click hands the list once and hides the
        // picker.
        QVERIFY(results.isEmpty());
        child<QPushButton>(&picker, "ZapiszBut")->click();
        QCOMPARE(results, QList<QList<DayProductRow>>{expected});
        QVERIFY(!picker.isVisible());

        // The next show starts again: empty list, "IŻŻ", whole day free, and "Anuluj" hands nothing over.
        picker.choose(analysisRequest(), [&results](const QList<DayProductRow> &rows) { results << rows; });
        QCOMPARE(int(picker.chosenRows().size()), 0);
        QVERIFY(picker.chosenRows().isEmpty());
        QCOMPARE(child<QTableWidget>(&picker, "ZatwProd")->rowCount(), 1);
        QVERIFY(child<QCheckBox>(&picker, "CheckIZZ")->isChecked());
        // Whole day is free again despite the previous show's meal lock.
        QCOMPARE(picker.mealControls(), (MealControls{true, false, true, -1}));
        // Choosing whole day marks it chosen and, with nothing approved, keeps meals enabled; then
        // choosing meal 1 unchooses whole day and records the index.
        child<QGroupBox>(&picker, "RadioCal")->findChild<QRadioButton *>()->click();
        QCOMPARE(picker.mealControls(), (MealControls{true, true, true, -1}));
        meal(picker, 1)->click();
        QCOMPARE(picker.mealControls(), (MealControls{true, false, true, 1}));
        // 'Anuluj' never calls the callback, so results still holds one list.
        child<QPushButton>(&picker, "AnulujBut")->click();
        QCOMPARE(results.size(), 1);

        // "Zapisz" without any approval hands over an empty list.
        picker.choose(analysisRequest(), [&results](const QList<DayProductRow> &rows) { results << rows; });
        child<QPushButton>(&picker, "ZapiszBut")->click();
        QCOMPARE(results.size(), 2);
        QVERIFY(results.last().isEmpty());
    }

    // "na osobę" at a meal multiplies by the people the caller gives for that meal; where
    // nobody is counted at it, it refuses rather than store 0 g or multiply by the day's
    // people, who did not eat it.
    void perPersonAtAMealWithNobody()
    {
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        // mealPersons gives people per meal index: index 3 has nobody and index 2 has 25. The
        // day's 21,5 must be used for neither.
        ProductChoice::Request request = analysisRequest({}, 21.5f);
        request.mealPersons = std::array<double, 5>{20, 20, 25, 0, 20};
        picker.choose(request, {});
        child<QCheckBox>(&picker, "CheckBox1")->click();
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("ab"));
        selectProducts(picker, {"Abc chleb"});
        meal(picker, 3)->click();
        typeQuantity(picker, QStringLiteral("10"));
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Nikt nie jest liczony w tym posiłku: ilości "
                                                     "„na osobę” nie ma przez kogo pomnożyć."));
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(picker.chosenRows().isEmpty());
        // The refused approval keeps the quantity, so the retry below needs no typing.
        QCOMPARE(child<QLineEdit>(&picker, "Ilosc")->text(), QStringLiteral("10"));
        // Dinner's 25 people: 10 g each is 250 g.
        meal(picker, 2)->click();
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        QCOMPARE(picker.chosenRows(), (QList<DayProductRow>{{"Abc chleb", "250,000", "O", "I"}}));
    }

    // "na osobę" can be ticked with 4 people. A later show with 0 people disables and unticks it,
    // and so does a recipe-card show with no personsFactor at all.
    void perPersonNeedsPeople()
    {
        TestDatabase t;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        picker.choose(analysisRequest({}, 4.0f), {});
        child<QCheckBox>(&picker, "CheckBox1")->click();
        QVERIFY(child<QCheckBox>(&picker, "CheckBox1")->isChecked());
        ProductChoice::Request noPeople = analysisRequest({}, 0.0f);
        picker.choose(noPeople, {});
        QVERIFY(!child<QCheckBox>(&picker, "CheckBox1")->isEnabled());
        QVERIFY(!child<QCheckBox>(&picker, "CheckBox1")->isChecked());
        noPeople.caller = Caller::RecipeCard;
        noPeople.personsFactor.reset();
        picker.choose(noPeople, {});
        QVERIFY(!child<QCheckBox>(&picker, "CheckBox1")->isEnabled());
        // 12 × 25 = 300 and 0,1 × 3 = 0,3, both written with a comma and three decimals, exact
        // despite the float argument.
        QCOMPARE(ProductChoice::perPersonQuantity(QStringLiteral("12"), 25.0f), QStringLiteral("300,000"));
        QCOMPARE(ProductChoice::perPersonQuantity(QStringLiteral("0,1"), 3.0f), QStringLiteral("0,300"));
    }

    // "na osobę" stores every digit of the typed grams times the people.
    void perPersonKeepsEveryDigit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("persons");
        QTest::addColumn<QString>("stored");
        // 123,45 × 1 001 = 123 573 + 0,45 × 1 001 = 123 573,45.
        QTest::newRow("123,45 g for 1 001 people") << "123,45" << 1001.0 << "123573,450";
        // 1 234,5 × 1 001 = 1 235 734,5.
        QTest::newRow("1 234,5 g for 1 001 people") << "1234,5" << 1001.0 << "1235734,500";
        // 10 × 21,5 = 215.
        QTest::newRow("10 g for 21,5 people") << "10" << 21.5 << "215,000";
        // 12 345,67 × 21,7 = 246 913,4 + 20 987,639 = 267 901,039.
        QTest::newRow("12 345,67 g for 21,7 people") << "12345,67" << 21.7 << "267901,039";
    }
    // One approval runs through the dialog and 'Zapisz', so the digits are checked as they reach
    // the caller, not only inside perPersonQuantity.
    void perPersonKeepsEveryDigit()
    {
        QFETCH(QString, typed);
        QFETCH(double, persons);
        QFETCH(QString, stored);
        TestDatabase t;
        fillCatalogues(t);
        MessageRecorder messages;
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        QList<DayProductRow> result;
        picker.choose(analysisRequest({}, persons), [&result](const QList<DayProductRow> &rows) { result = rows; });
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 1);
        selectProducts(picker, {"Abc chleb"});
        meal(picker, 2)->click();
        child<QCheckBox>(&picker, "CheckBox1")->click();
        typeQuantity(picker, typed);
        child<QPushButton>(&picker, "ZatwierdzBut")->click();
        child<QPushButton>(&picker, "ZapiszBut")->click();
        // If a refusal appeared, its text is printed with the failure.
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(result, (QList<DayProductRow>{{"Abc chleb", stored, "O", "I"}}));
    }
};

// QTEST_MAIN supplies main and the application object the widgets need; the .moc include builds
// the meta-object code for the Q_OBJECT class in this source file.
QTEST_MAIN(TestProductPicker)
#include "tst_productpicker.moc"
