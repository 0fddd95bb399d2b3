/*
 * Qt Test cases that build an AnalysisWindow over a TestDatabase and drive it through child
 * widgets looked up by object name: they type into edits, click buttons and check boxes, and
 * switch tabs, then compare captions, edit texts, the norm-group slots and the model returned by
 * toModel(). Some cases also write into the slots returned by normGroups() directly, which
 * bypasses the edits, so those cases call updateDayAverages() themselves before reading the day
 * captions. Error dialogs go to a MessageRecorder. Signals such as saveRequested and closing are
 * counted with QSignalSpy. Each case makes its own database and window, so no state carries over
 * between cases.
 */
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/DayGrids.h"
#include "analysis/StrToIntNoSpaces.h"
#include "analysis/AnalysisWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Shorthand for the line-edit lookup by object name used throughout the cases.
QLineEdit *edit(QWidget *window, const QString &name)
{
    return child<QLineEdit>(window, name);
}

void type(QWidget *window, const QString &name, const QString &text)
{
    // Clearing first makes the typed text replace what the edit held; otherwise the new text would
    // be added to the old one.
    QLineEdit *field = edit(window, name);
    field->clear();
    typeOrInsert(field, text);
}

QStringList visibleTabs(QTabWidget *tabs)
{
    // Only tabs with isTabVisible() true are collected, in index order. The result therefore shows
    // which pages a window kind hides, not just how many pages it has.
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            captions << tabs->tabText(i);
    return captions;
}

} // namespace

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void digitsReadWithoutSpaces_data()
    {
        // Rows with converts false expect WholeNumberError and ignore the value column. Blanks
        // around the number are allowed, but "1 200" stops at the first blank after the digits and
        // gives 1. A text of blanks alone fails just as an empty one does. So do a trailing
        // letter, a lone sign, a decimal comma and a value that needs more than 32 bits.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<int>("value");
        QTest::newRow("blanks before") << "  12" << true << 12;
        QTest::newRow("blank after") << "12 " << true << 12;
        QTest::newRow("cut at the first blank after the number") << "1 200" << true << 1;
        QTest::newRow("minus sign") << "-3" << true << -3;
        QTest::newRow("plus sign") << "+7" << true << 7;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only, as an empty masked edit") << "    " << false << 0;
        QTest::newRow("letter after digits") << "12a" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("decimal comma") << "1,5" << false << 0;
        QTest::newRow("too large for 32 bits") << "99999999999" << false << 0;
    }
    void digitsReadWithoutSpaces()
    {
        QFETCH(QString, text);
        QFETCH(bool, converts);
        QFETCH(int, value);
        // For rows that should fail, QFAIL catches a call that returns without throwing. The
        // message must quote the exact original text, blanks included.
        if (converts) {
            QCOMPARE(strToIntNoSpaces(text), value);
        } else {
            try {
                strToIntNoSpaces(text);
                QFAIL("converted a text that is not a whole number");
            } catch (const WholeNumberError &e) {
                QCOMPARE(e.userMessage(), QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(text));
            }
        }
    }

    void newWindowOfEachKind_data()
    {
        // Kinds 1 and 2 differ only in the heading shown in Label8. Kind 3 shows its second tab as
        // "Osoby" instead of "Osoby/normy".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("healthy") << 1 << "Analiza dla osób zdrowych"
                                 << QStringList{"Ogólne", "Osoby/normy", "Produkty", "Jadłospis"};
        QTest::newRow("sick") << 2 << "Analiza dla osób chorych"
                              << QStringList{"Ogólne", "Osoby/normy", "Produkty", "Jadłospis"};
        QTest::newRow("prophylactic") << 3 << "Posiłek profilaktyczny"
                                      << QStringList{"Ogólne", "Osoby", "Produkty", "Jadłospis"};
    }
    void newWindowOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, tabs);
        TestDatabase t;
        AnalysisWindow window(t.db(), kind);
        // The window title is the same for every kind; only the Label8 heading tells the kinds
        // apart.
        QCOMPARE(window.windowTitle(), QStringLiteral("Analiza"));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("Label8"))->text(), title);
        auto *pages = child<QTabWidget>(&window, QStringLiteral("PageControl1"));
        QCOMPARE(visibleTabs(pages), tabs);
        QCOMPARE(pages->currentIndex(), 0);

        // A fresh window has no chosen institution (id 0), empty norm slots, an empty and editable
        // analysis number, and today's date in both date edits.
        QCOMPARE(window.placeId(), 0);
        QVERIFY(window.normGroups() == NormGroupArray{});
        QVERIFY(edit(&window, QStringLiteral("AnNoEdit"))->text().isEmpty());
        QVERIFY(!edit(&window, QStringLiteral("AnNoEdit"))->isReadOnly());
        QCOMPARE(child<QDateEdit>(&window, QStringLiteral("FromEdit"))->date(), QDate::currentDate());
        QCOMPARE(child<QDateEdit>(&window, QStringLiteral("ToEdit"))->date(), QDate::currentDate());
        // The per-day widgets are numbered from 1 to 10. Each grid starts with one row even though
        // it holds no products.
        for (int day = 1; day <= 10; ++day) {
            QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob%1").arg(day))->text(), QStringLiteral("0"));
            QCOMPARE(edit(&window, QStringLiteral("PeopleEdit%1").arg(day))->text(), QStringLiteral("0"));
            QTableWidget *grid = child<QTableWidget>(&window, QStringLiteral("Prod%1").arg(day));
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Posiłek."));
        }
        // The model of an untouched window carries its kind, the default shares and both
        // multipliers as the text "1". Every day's product list is empty.
        const AnalysisModel model = window.toModel();
        QCOMPARE(model.kind, kind);
        QCOMPARE(model.shares, AnalysisModel::kDefaultShares);
        QCOMPARE(model.normMultiplier, QStringLiteral("1"));
        QCOMPARE(model.normMultiplierProf, QStringLiteral("1"));
        for (const auto &rows : model.products)
            QVERIFY(rows.isEmpty());
    }

    void headerChecks_data()
    {
        QTest::addColumn<int>("kind");
        // Every row starts from a header filled in by headerChecks and then types only these
        // fields over it.
        QTest::addColumn<QStringList>("fields"); // name=text pairs typed over a complete header
        QTest::addColumn<QString>("message");    // empty: the header passes
        const QStringList empty{"AnNoEdit=", "PlaceNameEdit=", "AddressEdit=", "ZipCodeEdit=", "CityEdit="};
        // With every field empty, only the analysis-number message appears, so the checks stop at
        // the first field that fails.
        QTest::newRow("everything empty: only the first message") << 1 << empty << "Musisz podać numer analizy.";
        QTest::newRow("no institution name") << 1 << QStringList{"PlaceNameEdit="} << "Musisz podać nazwę placówki.";
        QTest::newRow("empty postal code") << 1 << QStringList{"ZipCodeEdit="} << "Musisz podać kod pocztowy.";
        // A postal-code edit that shows only its input-mask blanks and dash counts as empty.
        QTest::newRow("empty postal-code pattern") << 1 << QStringList{"ZipCodeEdit=  -   "}
                                                   << "Musisz podać kod pocztowy.";
        QTest::newRow("no address") << 2 << QStringList{"AddressEdit="} << "Musisz podać adres placówki.";
        QTest::newRow("no town") << 2 << QStringList{"CityEdit="} << "Musisz podać miejscowość.";
        QTest::newRow("zero multiplier") << 1 << QStringList{"NormMultEdit=0"}
                                         << "Musisz podać większy od zera mnożnik norm.";
        QTest::newRow("empty multiplier") << 2 << QStringList{"NormMultEdit="}
                                          << "Musisz podać większy od zera mnożnik norm.";
        // The multiplier is read with a decimal comma, so "0,00" is rejected as zero, the same as
        // "0" and an empty edit.
        QTest::newRow("zero written with decimals") << 1 << QStringList{"NormMultEdit=0,00"}
                                                    << "Musisz podać większy od zera mnożnik norm.";
        QTest::newRow("prophylactic meal checks its own multiplier")
            << 3 << QStringList{"NormMultEditProf=0"} << "Musisz podać większy od zera mnożnik norm.";
        // Kind 3 checks NormMultEditProf and skips NormMultEdit, so a zero in the other field
        // still lets the save go through.
        QTest::newRow("prophylactic meal ignores the hidden one") << 3 << QStringList{"NormMultEdit=0"} << "";
        QTest::newRow("blanks are not empty") << 1 << QStringList{"PlaceNameEdit=  "} << "";
        QTest::newRow("complete header") << 2 << QStringList{} << "";
    }
    void headerChecks()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        // The recorder is created before the window so that every message box the window opens is
        // captured.
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), kind);
        window.show();
        type(&window, QStringLiteral("AnNoEdit"), QStringLiteral("12/2024"));
        type(&window, QStringLiteral("PlaceNameEdit"), QStringLiteral("Żłobek „Miś”"));
        type(&window, QStringLiteral("AddressEdit"), QStringLiteral("ul. Polna 1"));
        type(&window, QStringLiteral("ZipCodeEdit"), QStringLiteral("00-950"));
        type(&window, QStringLiteral("CityEdit"), QStringLiteral("Warszawa"));
        // Each pair is split at its first '='. The name goes before it, and the text after it may
        // be empty, which clears the field.
        for (const QString &field : fields) {
            const qsizetype equals = field.indexOf(QLatin1Char('='));
            type(&window, field.left(equals), field.mid(equals + 1));
        }
        // The spy is attached after the typing, so it counts only what the save click emits.
        QSignalSpy saveRequested(&window, &AnalysisWindow::saveRequested);
        QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("ZapiszBut")), Qt::LeftButton);
        // A header that passes raises no message and emits saveRequested once. A header that fails
        // shows exactly one dialog titled "Błąd" and emits nothing.
        if (message.isEmpty()) {
            QVERIFY(messages.messages().isEmpty());
            QCOMPARE(saveRequested.count(), 1);
        } else {
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), message);
            QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
            QCOMPARE(saveRequested.count(), 0);
        }
    }

    void quickSettingsAndDayAverages()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        window.show();
        auto *nursery = child<QCheckBox>(&window, QStringLiteral("CheckZlobek"));
        // Checking the nursery box sets the multiplier to 0,75, and unchecking it puts back 1.
        nursery->click();
        QCOMPARE(edit(&window, QStringLiteral("NormMultEdit"))->text(), QStringLiteral("0,75"));
        nursery->click();
        QCOMPARE(edit(&window, QStringLiteral("NormMultEdit"))->text(), QStringLiteral("1"));

        AnalysisFixtures::insertNorms(t.db());
        // Day 1 gets 20 + 10 people at every meal, so its caption reads 30,00. Day 2 gets 10 at
        // every meal and reads 10,00 as long as the shares add up to 100.
        for (int meal = 0; meal < kAnalysisMeals; ++meal) {
            window.normGroups()[0][meal][0] = AnalysisFixtures::countedGroup(20);
            window.normGroups()[0][meal][1] = AnalysisFixtures::countedGroup(10);
            window.normGroups()[1][meal][0] = AnalysisFixtures::countedGroup(10);
        }
        // Day 3 has 40 people at meal 2 only. Its captions match a share-weighted sum in which
        // meal 2 weighs 30 by default (40 × 30 / 100 = 12,00) and 18 for a one-course dinner (40 ×
        // 18 / 100 = 7,20).
        window.normGroups()[2][2][0] = AnalysisFixtures::countedGroup(40);
        // The slots were written directly rather than through edits, so the captions are
        // recomputed by hand here.
        window.updateDayAverages();
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob1"))->text(), QStringLiteral("30,00"));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob3"))->text(), QStringLiteral("12,00"));

        // The one-course dinner shares still add up to 100, so a day of 10 at every meal stays 10.
        child<QCheckBox>(&window, QStringLiteral("CheckOb"))->click();
        // Clicking CheckOb swaps the whole share set and refreshes the captions at once, without
        // another updateDayAverages() call.
        QCOMPARE(window.toModel().shares, AnalysisModel::kOneCourseDinnerShares);
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob2"))->text(), QStringLiteral("10,00"));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob3"))->text(), QStringLiteral("7,20"));
        child<QCheckBox>(&window, QStringLiteral("CheckOb"))->click();
        QCOMPARE(window.toModel().shares, AnalysisModel::kDefaultShares);
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob3"))->text(), QStringLiteral("12,00"));

        // An emptied share leaves every caption as it was.
        window.normGroups()[2][2][0].peopleCount = 80;
        edit(&window, QStringLiteral("MEOProc"))->clear();
        QCOMPARE(child<QLabel>(&window, QStringLiteral("LOsob3"))->text(), QStringLiteral("12,00"));
        QVERIFY(messages.messages().isEmpty());
    }

    void prophylacticPeoplePerDay()
    {
        MessageRecorder messages;
        TestDatabase t;
        AnalysisWindow window(t.db(), 3);
        window.show();
        // In kind 3, PeopleEdit3 writes straight into slot [2][0][0], the third day's first meal
        // and group, and leaves its normId at 0.
        type(&window, QStringLiteral("PeopleEdit3"), QStringLiteral("12"));
        QCOMPARE(window.normGroups()[2][0][0].peopleCount, 12);
        QCOMPARE(window.normGroups()[2][0][0].normId, 0);
        // The leading blank is accepted. AllPeople shows the sum over all days: 12 + 8 = 20.
        type(&window, QStringLiteral("PeopleEdit5"), QStringLiteral(" 8"));
        QCOMPARE(edit(&window, QStringLiteral("AllPeople"))->text(), QStringLiteral("20"));
        // An emptied edit counts as no people that day, and the save stores none for it.
        edit(&window, QStringLiteral("PeopleEdit3"))->clear();
        QCOMPARE(edit(&window, QStringLiteral("AllPeople"))->text(), QStringLiteral("8"));
        QCOMPARE(window.normGroups()[2][0][0].peopleCount, 0);
        // The cleared day becomes 0 in the slot and "0" in dayPeopleProf, and entryProblem() does
        // not count it as an error.
        QCOMPARE(window.toModel().dayPeopleProf[2], QStringLiteral("0"));
        QVERIFY(window.toModel().entryProblem().isEmpty());
        type(&window, QStringLiteral("PeopleEdit3"), QStringLiteral("12"));

        // Showing the page refills the edits from the slots when the shares add up to 100.
        auto *pages = child<QTabWidget>(&window, QStringLiteral("PageControl1"));
        // Switching to this page rewrites the edits from the slots. Clearing an edit and switching
        // again therefore shows whether the refill happened.
        pages->setCurrentIndex(2);
        QCOMPARE(edit(&window, QStringLiteral("PeopleEdit3"))->text(), QStringLiteral("12"));
        QCOMPARE(edit(&window, QStringLiteral("AllPeople"))->text(), QStringLiteral("20"));
        pages->setCurrentIndex(0);
        // Setting ME1SProc to 20 breaks the 100 total. The next page switch then reports the
        // mismatch and leaves the cleared edit empty instead of refilling it.
        type(&window, QStringLiteral("ME1SProc"), QStringLiteral("20"));
        edit(&window, QStringLiteral("PeopleEdit3"))->clear();
        pages->setCurrentIndex(2);
        QCOMPARE(messages.lastText(),
                 QStringLiteral("Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100."));
        QVERIFY(edit(&window, QStringLiteral("PeopleEdit3"))->text().isEmpty());
    }

    void dayGrids()
    {
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        // dayGrid(n) returns the grid named "Prod" followed by n.
        QTableWidget *grid = window.dayGrid(4);
        QCOMPARE(grid->objectName(), QStringLiteral("Prod4"));
        for (int i = 1; i <= 5; ++i)
            DayGrids::append(grid, {QStringLiteral("Produkt %1").arg(i), QString::number(i * 10),
                                          QStringLiteral("O"), QStringLiteral("I")});
        // The five appended products sit above one blank row that is kept at the end, giving 6
        // rows. rows() skips that blank row and returns 5.
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Produkt 1"));
        // Only the quantity column is editable; the product name in column 0 is not.
        QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(DayGrids::rows(grid).size(), 5);
        // After clear() one row is left, and it holds no items.
        DayGrids::clear(grid);
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(!grid->item(0, 0));
        QVERIFY(DayGrids::rows(grid).isEmpty());
    }

    // Dates and short numbers take the room their texts need, not the window's width; the
    // short columns of the day grids show their titles and texts whole.
    void editsAndColumnsSizedToTheirContent()
    {
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        // The window is wide enough that an edit stretched to fill its layout would exceed the
        // limits checked below.
        window.resize(1270, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *pages = child<QTabWidget>(&window, QStringLiteral("PageControl1"));
        for (const char *name : {"FromEdit", "ToEdit"}) {
            auto *date = child<QDateEdit>(&window, QLatin1String(name));
            // A date edit must not grow past its size hint.
            QVERIFY2(date->width() <= date->sizeHint().width(), name);
        }
        pages->setCurrentWidget(child<QWidget>(&window, QStringLiteral("OsobyNormy")));
        for (const char *name : {"ME1SProc", "MEOProc", "NormMultEdit"}) {
            QLineEdit *share = edit(&window, QLatin1String(name));
            // Each share edit must be wider than the text "100" but narrower than four times that
            // width.
            QVERIFY2(share->width() < 4 * share->fontMetrics().horizontalAdvance(QStringLiteral("100")), name);
            QVERIFY2(share->width() > share->fontMetrics().horizontalAdvance(QStringLiteral("100")), name);
        }
        pages->setCurrentWidget(child<QWidget>(&window, QStringLiteral("Produkty")));
        QTableWidget *grid = window.dayGrid(1);
        DayGrids::append(grid, {QStringLiteral("Chleb żytni razowy na zakwasie"), QStringLiteral("1000,25"),
                                      QStringLiteral("S2"), QStringLiteral("W")});
        // Processing pending events lets the grid resize its columns for the new row before
        // cutColumns() measures them.
        QApplication::processEvents();
        QCOMPARE(cutColumns(grid), QStringList());
    }

    void institutionFromTheList_data()
    {
        // A picked value of 0 stands for a list row with no key, which must be treated the same as
        // a cancelled list.
        QTest::addColumn<int>("picked"); // -1: the list was cancelled
        QTest::addColumn<bool>("taken");
        QTest::newRow("institution chosen") << 5 << true;
        QTest::newRow("list cancelled") << -1 << false;
        QTest::newRow("row without a key") << 0 << false;
    }
    void institutionFromTheList()
    {
        QFETCH(int, picked);
        QFETCH(bool, taken);
        TestDatabase t;
        AnalysisWindow window(t.db(), 1);
        window.show();
        type(&window, QStringLiteral("PlaceNameEdit"), QStringLiteral("wpisane"));
        // The picker runs when WybierzBut is clicked. It returns nullopt for a cancelled list and
        // otherwise a Place whose id is the picked value.
        window.setPlacePicker([picked]() -> std::optional<Place> {
            if (picked < 0)
                return std::nullopt;
            return Place{picked, QStringLiteral("Szpital"), QStringLiteral("ul. Długa 2"), QStringLiteral("Gdańsk"),
                         QStringLiteral("80-001")};
        });
        QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("WybierzBut")), Qt::LeftButton);
        // When no place is taken, the id stays 0, the typed name stays, and postal code and city
        // stay empty because this case never typed them.
        QCOMPARE(window.placeId(), taken ? picked : 0);
        QCOMPARE(edit(&window, QStringLiteral("PlaceNameEdit"))->text(),
                 taken ? QStringLiteral("Szpital") : QStringLiteral("wpisane"));
        QCOMPARE(edit(&window, QStringLiteral("ZipCodeEdit"))->text(), taken ? QStringLiteral("80-001") : QString());
        QCOMPARE(edit(&window, QStringLiteral("CityEdit"))->text(), taken ? QStringLiteral("Gdańsk") : QString());
    }

    void closeEmptiesTheSlotsAndTellsTheMainWindow()
    {
        TestDatabase t;
        // The window is made on the heap because WA_DeleteOnClose deletes it when it closes.
        auto *window = new AnalysisWindow(t.db(), 2);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->normGroups()[0][0][0].peopleCount = 3;
        QSignalSpy closing(window, &AnalysisWindow::closing);
        // The QPointer turns null once the window is destroyed, so the final check can wait for
        // the deferred delete.
        QPointer<AnalysisWindow> alive(window);
        QTest::mouseClick(child<QPushButton>(window, QStringLiteral("ZamknijBut")), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
        QVERIFY(!window->isVisible());
        // The window can still be read here because WA_DeleteOnClose deletes it only after the
        // event loop runs. QTRY_VERIFY then spins the event loop until that happens.
        QCOMPARE(window->normGroups()[0][0][0].peopleCount, 0);
        QTRY_VERIFY(!alive);
    }
};

// Creates the QApplication that widget-based cases need and runs every private slot in order. The
// moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
