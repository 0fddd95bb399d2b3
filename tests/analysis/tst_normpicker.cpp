/*
 * Drives the norm picker dialog, the global normPickerDialog, and follows a picked norm through
 * the meal norm dialogs into storage and back. chooseNorm(kind, callback) opens the picker. The
 * callback gets the picked norm, or an empty optional when the picker closes without a choice. Two
 * checkboxes choose between the own table and the institute table for the kind, and a norm's base
 * ("W" or "I") follows that choice. Each test function gets a new program from init, destroyed in
 * cleanup, so the picker and the database start fresh every time.
 */
#include "AnalysisFixtures.h"
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"
#include "MealNormsControls.h"

#include "analysis/NormChoice.h"
#include "analysis/NormPickerDialog.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/MealNormRowDialog.h"
#include "analysis/MealNormsDialog.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "widgets/ModalRunner.h"
#include "components/ComponentViewerDialog.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The norm picker over the norm tables, and a norm picked for a day's meals all the way to
// storage and back.

namespace {

using namespace AnalysisFixtures;

// The RODZAJ of each listed norm in list order, trimmed so that padding stored in the table does
// not affect comparisons.
QStringList listedGroups()
{
    QStringList groups;
    for (const PickedNorm &norm : normPickerDialog->norms())
        groups << norm.rodzaj.trimmed();
    return groups;
}

// The description expected for the fixture's own sports norm: its six columns joined by commas, in
// the form the description test checks.
QString sportsLabel()
{
    return QStringLiteral("Sportowcy,19-30 lat,70,180,bardzo duża,3200");
}

} // namespace

// Each test function builds its program in init and drops it in cleanup. initTestCase redirects
// settings once, before that.
class TestNormPicker : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunningProgram> m_program;

    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
    }

    void cleanup()
    {
        m_program.reset();
    }

    void description_data()
    {
        // The six columns fill PickedNorm in this order. The id 1 and base "W" used below are
        // fixed and play no part in the text.
        QTest::addColumn<QStringList>("columns"); // RODZAJ, WIEK, WAGA, WZROST, AKT, SK3
        QTest::addColumn<QString>("description");
        QTest::newRow("every column") << QStringList{"Dzieci", "4-6 lat", "20", "110", "umiarkowana", "1400"}
                                      << "Dzieci,4-6 lat,20,110,umiarkowana,1400";
        // Each column is trimmed, and empty columns still keep their place: six columns always
        // give five commas, as in "Dzieci,4-6 lat,,,,1400".
        QTest::newRow("blanks trimmed") << QStringList{" Dzieci ", "4-6 lat ", "", "", "", " 1400"}
                                        << "Dzieci,4-6 lat,,,,1400";
        QTest::newRow("group alone keeps every place") << QStringList{"Seniorzy", "", "", "", "", ""}
                                                       << "Seniorzy,,,,,";
    }
    void description()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, description);
        const PickedNorm norm{1, columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], "W"};
        QCOMPARE(NormChoice::description(norm), description);
    }

    void tablesOfTheKindAndBase_data()
    {
        // For each kind, the table and groups listed under the own base and under the institute
        // base. Healthy uses NormsZBW and NormsZB, sick uses NormsCHBW and NormsCHB.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("ownTable");
        QTest::addColumn<QStringList>("ownGroups");
        QTest::addColumn<QString>("instituteTable");
        QTest::addColumn<QStringList>("instituteGroups");
        QTest::newRow("healthy") << 1 << "NormsZBW" << QStringList{"Własna grupa", "Sportowcy"} << "NormsZB"
                                 << QStringList{"Dzieci"};
        QTest::newRow("sick") << 2 << "NormsCHBW" << QStringList{"Dieta własna"} << "NormsCHB"
                              << QStringList{"Dieta lekka"};
    }
    void tablesOfTheKindAndBase()
    {
        QFETCH(int, kind);
        QFETCH(QString, ownTable);
        QFETCH(QStringList, ownGroups);
        QFETCH(QString, instituteTable);
        QFETCH(QStringList, instituteGroups);
        insertNorms(t().db());
        std::optional<PickedNorm> chosen;
        int closings = 0;
        // Counts the callback's calls, so each closing can be shown to report exactly once.
        auto remember = [&](const std::optional<PickedNorm> &norm) {
            chosen = norm;
            ++closings;
        };

        // Every opening starts on the own norms.
        normPickerDialog->chooseNorm(kind, remember);
        QVERIFY(normPickerDialog->isVisible());
        QCOMPARE(normPickerDialog->windowTitle(), QStringLiteral("Wybór normy"));
        QVERIFY(child<QCheckBox>(normPickerDialog, "CheckWlasna")->isChecked() && !child<QCheckBox>(normPickerDialog, "CheckIZZ")->isChecked());
        QCOMPARE(normPickerDialog->normTable(), ownTable);
        QCOMPARE(listedGroups(), ownGroups);

        // Ticking the institute box unticks the own box, and the list switches to the institute
        // table.
        child<QCheckBox>(normPickerDialog, "CheckIZZ")->click();
        QVERIFY(!child<QCheckBox>(normPickerDialog, "CheckWlasna")->isChecked());
        QCOMPARE(normPickerDialog->normTable(), instituteTable);
        QCOMPARE(listedGroups(), instituteGroups);
        // A click on the ticked box keeps it ticked: a norm always comes with its base.
        child<QCheckBox>(normPickerDialog, "CheckIZZ")->click();
        QVERIFY(child<QCheckBox>(normPickerDialog, "CheckIZZ")->isChecked());
        QCOMPARE(listedGroups(), instituteGroups);

        // No row is picked, so the confirmed norm is the first listed one, the first institute
        // group, and it carries base "I".
        child<QPushButton>(normPickerDialog, "ZatwierdzBut")->click();
        QVERIFY(!normPickerDialog->isVisible());
        QCOMPARE(closings, 1);
        QVERIFY(chosen);
        QCOMPARE(chosen->rodzaj.trimmed(), instituteGroups.first());
        QCOMPARE(chosen->baza, QStringLiteral("I"));

        // Closed on the institute's norms, opened again on the own ones; "Zamknij" chooses nothing.
        normPickerDialog->chooseNorm(kind, remember);
        QVERIFY(child<QCheckBox>(normPickerDialog, "CheckWlasna")->isChecked());
        QCOMPARE(normPickerDialog->normTable(), ownTable);
        // "AnulujBut" calls the callback a second time, with an empty optional.
        child<QPushButton>(normPickerDialog, "AnulujBut")->click();
        QCOMPARE(closings, 2);
        QVERIFY(!chosen);
    }

    void doubleClickAndPreview()
    {
        insertNorms(t().db());
        std::optional<PickedNorm> chosen;
        normPickerDialog->chooseNorm(1, [&](const std::optional<PickedNorm> &norm) { chosen = norm; });
        // Titles and texts are shown whole.
        QCOMPARE(cutColumns(child<QTableView>(normPickerDialog, "normsGrid")), QStringList());
        // Row 1 of the healthy own list is "Sportowcy"; row 0 is "Własna grupa".
        child<QTableView>(normPickerDialog, "normsGrid")->selectRow(1);

        // "Podgląd" shows the norm under the cursor, read from the listed table; the picker stays open.
        QString viewerTitle;
        QString viewerGroup;
        // The handler reads the viewer's title and group box title and then answers Rejected. The
        // viewer closes with no user present, and the picker has to stay open.
        ModalRunner::setHandler([&](QDialog &dialog) {
            viewerTitle = dialog.windowTitle();
            viewerGroup = dialog.findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->title();
            return int(QDialog::Rejected);
        });
        child<QPushButton>(normPickerDialog, "PodgladBut")->click();
        QCOMPARE(viewerTitle, QStringLiteral("Szczegóły normy"));
        QVERIFY2(viewerGroup.contains(QStringLiteral("Sportowcy")), qPrintable(viewerGroup));
        QVERIFY(normPickerDialog->isVisible());

        // Mouse events go to the viewport, at the centre of row 1's cell. A single click first
        // sets the current row, then a double-click takes it and closes the picker.
        const QModelIndex row = child<QTableView>(normPickerDialog, "normsGrid")->model()->index(1, 0);
        const QPoint centre = child<QTableView>(normPickerDialog, "normsGrid")->visualRect(row).center();
        QTest::mouseClick(child<QTableView>(normPickerDialog, "normsGrid")->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(child<QTableView>(normPickerDialog, "normsGrid")->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(!normPickerDialog->isVisible());
        QVERIFY(chosen);
        QCOMPARE(*chosen, (PickedNorm{kHealthyOwnOnlyNorm, "Sportowcy", "19-30 lat", "70", "180", "bardzo duża", "3200",
                                      "W"}));
    }

    // Only an institute norm is inserted, so the healthy own list is empty. Calling the
    // double-click and confirm slots directly must then do nothing, and no callback may run.
    void emptyListOffersNothingToTake()
    {
        t().exec(QStringLiteral("INSERT INTO NORMSZB (IDENT, RODZAJ) VALUES (1, 'Tylko IŻŻ')"));
        bool closed = false;
        std::optional<PickedNorm> chosen;
        normPickerDialog->chooseNorm(1, [&](const std::optional<PickedNorm> &norm) {
            closed = true;
            chosen = norm;
        });
        QVERIFY(normPickerDialog->norms().isEmpty());
        QVERIFY(!child<QPushButton>(normPickerDialog, "ZatwierdzBut")->isEnabled());
        QVERIFY(!child<QPushButton>(normPickerDialog, "PodgladBut")->isEnabled());
        normPickerDialog->onNormDoubleClicked();
        normPickerDialog->onConfirmClicked();
        QVERIFY(normPickerDialog->isVisible());
        QVERIFY(!closed);

        // Confirm is enabled while the institute list has a row and disabled again when the empty
        // own list returns.
        child<QCheckBox>(normPickerDialog, "CheckIZZ")->click();
        QVERIFY(child<QPushButton>(normPickerDialog, "ZatwierdzBut")->isEnabled());
        child<QCheckBox>(normPickerDialog, "CheckWlasna")->click();
        QVERIFY(!child<QPushButton>(normPickerDialog, "ZatwierdzBut")->isEnabled());
        child<QPushButton>(normPickerDialog, "AnulujBut")->click();
        QVERIFY(closed && !chosen);
        QVERIFY(messages().messages().isEmpty());
    }

    void pickedNormKeepsItsLabelThroughStorage()
    {
        insertNorms(t().db());
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        QVERIFY(window);
        // Five meal shares of 33,3 + 0 + 33,3 + 0 + 33,4 add up to 100, which sharesSumIsHundred
        // checks.
        const QList<std::pair<const char *, QString>> typed{
            {"AnNoEdit", QStringLiteral("3/2025")}, {"PlaceNameEdit", QStringLiteral("Szkoła")},
            {"AddressEdit", QStringLiteral("ul. Polna 1")}, {"ZipCodeEdit", QStringLiteral("00-950")},
            {"CityEdit", QStringLiteral("Warszawa")}, {"ME1SProc", QStringLiteral("33,3")},
            {"ME2SProc", QStringLiteral("0")}, {"MEOProc", QStringLiteral("33,3")}, {"MEPProc", QStringLiteral("0")},
            {"MEKProc", QStringLiteral("33,4")}};
        for (const auto &[name, text] : typed) {
            auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
            edit->selectAll();
            edit->del();
            // The key simulation knows ASCII only; other letters go in as typed text.
            if (text.toLatin1() == text.toUtf8())
                QTest::keyClicks(edit, text);
            else
                edit->insert(text);
        }
        QVERIFY(window->sharesSumIsHundred());

        // Each of two days: 20 people with an own norm at every meal, through "Cały dzień".
        for (int day = 1; day <= 2; ++day) {
            // For each of days 1 and 2: "BDzien" opens the meal norms dialog, whole-day button 0
            // opens the row dialog, 20 people are typed, and row 1 (the own sports norm) is
            // picked. The picker's label and base land in "Norm" and "BazaEd".
            window->findChild<QPushButton *>(QStringLiteral("BDzien%1").arg(day))->click();
            QVERIFY(mealNormsDialog->isVisible());
            MealNormsControls::wholeDayButton(mealNormsDialog, 0)->click();
            QVERIFY(mealNormRowDialog->isVisible());
            QTest::keyClicks(child<QLineEdit>(mealNormRowDialog, "PeopleK"), QStringLiteral("20"));
            child<QPushButton>(mealNormRowDialog, "WybNorm")->click();
            QVERIFY(normPickerDialog->isVisible());
            QVERIFY(child<QCheckBox>(normPickerDialog, "CheckWlasna")->isChecked());
            child<QTableView>(normPickerDialog, "normsGrid")->selectRow(1);
            child<QPushButton>(normPickerDialog, "ZatwierdzBut")->click();
            QCOMPARE(child<QLineEdit>(mealNormRowDialog, "Norm")->text(), sportsLabel());
            QCOMPARE(child<QLineEdit>(mealNormRowDialog, "BazaEd")->text(), QStringLiteral("W"));
            QCOMPARE(normPickerDialog->selectedNormId(), kHealthyOwnOnlyNorm);
            child<QPushButton>(mealNormRowDialog, "ZatwierdzBut")->click();
            QVERIFY(!mealNormRowDialog->isVisible());
            // Every meal's total shows 20, so the whole-day row reached every meal.
            for (int meal = 0; meal < kAnalysisMeals; ++meal)
                QCOMPARE(MealNormsControls::totalEdit(mealNormsDialog, meal)->text(), QStringLiteral("20"));
            child<QPushButton>(mealNormsDialog, "ZatwierdzBut")->click();
            QVERIFY(!mealNormsDialog->isVisible());
            // The day's people label is shown with a decimal comma, as "20,00".
            QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LOsob%1").arg(day))->text(), QStringLiteral("20,00"));
        }
        const AnalysisModel::NormGroup picked{kHealthyOwnOnlyNorm, 0, 20, sportsLabel(), QStringLiteral("W")};
        // Index [1][4][0] is day 2, meal 4, first group, which holds the same picked group as
        // every other meal.
        QCOMPARE(window->normGroups()[1][4][0], picked);

        window->findChild<QPushButton *>(QStringLiteral("ZapiszBut"))->click();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        // The 10 ANNORM rows must all carry norm 8, base "W" and 20 people. ANPEOPLE adds up to
        // 40, 20 for each of the two days.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORM WHERE AN_ID = '3/2025' AND NORMID = 8 "
                                           "AND BAZA = 'W' AND PEOPLECOUNT = 20 AND INDEKS = 0"))
                     .toInt(),
                 10);
        QCOMPARE(t().scalar(QStringLiteral("SELECT SUM(PEOPLECOUNT) FROM ANPEOPLE WHERE AN_NO = '3/2025'")).toDouble(),
                 40.0);

        // Reopened: the same people per day, shares and labels.
        window->findChild<QPushButton *>(QStringLiteral("ZamknijBut"))->click();
        QVERIFY(!mainWindow()->openAnalysisWindow());
        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("3/2025")));
        window = mainWindow()->openAnalysisWindow();
        QVERIFY(window);
        // Days 1 and 2 show "20,00" after reloading. Days 3 to 10 show a plain "0".
        for (int day = 1; day <= 10; ++day)
            QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LOsob%1").arg(day))->text(),
                     day <= 2 ? QStringLiteral("20,00") : QStringLiteral("0"));
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("ME1SProc"))->text(), QStringLiteral("33,3"));
        for (int day = 0; day < 2; ++day)
            for (int meal = 0; meal < kAnalysisMeals; ++meal)
                QCOMPARE(window->normGroups()[day][meal][0], picked);
        // Day 2's meal grid 3 shows the stored comma label in words, with the last column (3200)
        // not shown, and the base "W" beside it.
        window->findChild<QPushButton *>(QStringLiteral("BDzien2"))->click();
        // The stored label, shown in words.
        QCOMPARE(MealNormsControls::mealGrid(mealNormsDialog, 3)->item(0, 1)->text(),
                 QStringLiteral("Sportowcy, wiek 19-30 lat, masa ciała 70 kg, wzrost 180, aktywność bardzo duża"));
        QCOMPARE(MealNormsControls::mealGrid(mealNormsDialog, 3)->item(0, 2)->text(), QStringLiteral("W"));
        child<QPushButton>(mealNormsDialog, "AnulujBut")->click();
        QVERIFY(messages().messages().isEmpty());
    }
};

QTEST_MAIN(TestNormPicker)
#include "tst_normpicker.moc"
