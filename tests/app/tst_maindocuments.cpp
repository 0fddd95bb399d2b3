/*
 * Drives the program's main window as RunningProgram starts it through its document commands: new,
 * open, duplicate, save, delete, reports and the program's end. Each test gets a fresh program and
 * database from init, and cleanup destroys them. Menu items are found by object name and
 * triggered; a modal dialog they open is driven by a callback given to whenOpened together with a
 * flag the test checks, and MessageRecorder records each message and returns the answers queued
 * with answerNext, in order. The results are read back as stored rows through
 * TestDatabase::scalar. The private helpers store sample analyses, recipe cards and analyses
 * without norms for a test to open through the program's documents().
 */
#include "AnalysisFixtures.h"
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/DayGrids.h"
#include "analysis/AnalysisStorage.h"
#include "recipes/RecipeStorage.h"
#include "recipes/RecipeCardWindow.h"
#include "analysis/WithoutNormsStorage.h"

#include "WidgetDriving.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "analysis/MealRangeDialog.h"
#include "app/NewAnalysisKindDialog.h"
#include "app/MainDocumentHost.h"
#include "results/WithoutNormsShareResultsWindow.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/PlacePickerDialog.h"
#include "app/Startup.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "results/WithoutNormsResultsWindow.h"
#include "app/NewAnalysisKindDialog.h"
#include "app/StartupWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// The document commands in the program's own main window.
class TestMainDocuments : public QObject {
    Q_OBJECT
private:
    // Holds the settings and the program's files for the whole run; removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Created anew in init and destroyed in cleanup, so every test starts with no open windows and
    // an empty database.
    std::unique_ptr<RunningProgram> m_program;

    // Valid only between init and cleanup, while m_program exists.
    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

private slots:
    void initTestCase()
    {
        // User-scope native settings go to the temporary directory, so windows and choices the
        // program remembers are kept apart from the real user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        // Closing the main window ends a test, not the test program.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
    }

    void cleanup()
    {
        m_program.reset();
    }

    void documentCommandsAreWired()
    {
        // The open dialog must already exist once the program has started; later tests drive it
        // through this pointer.
        QVERIFY(openDocumentDialog);
        // Each command is checked by object name, and QVERIFY2 names the one that is disabled.
        for (QAction *item : {child<QAction>(mainWindow(), "Nowy1"), child<QAction>(mainWindow(), "Otwrz1"), child<QAction>(mainWindow(), "Powiel1"), child<QAction>(mainWindow(), "Zapisz1"), mainWindow()->commandItem(MainWindow::Command::Delete), child<QAction>(mainWindow(), "Dlaos1"),
                              child<QAction>(mainWindow(), "Dlaosbchorych1"), child<QAction>(mainWindow(), "Posi1"), child<QAction>(mainWindow(), "Tylkosk1"), child<QAction>(mainWindow(), "Receptury1"), child<QAction>(mainWindow(), "Proste1"),
                              child<QAction>(mainWindow(), "Szczegowe1"), child<QAction>(mainWindow(), "SpeedButton1"), child<QAction>(mainWindow(), "SpeedButton2"), child<QAction>(mainWindow(), "SpeedButton3"),
                              child<QAction>(mainWindow(), "WgNormButP"), child<QAction>(mainWindow(), "WgProcButP")})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    }

    void analysisThroughTheMainWindow()
    {
        // This is the analysis for sick people; the window it opens gives the main window kind 2.
        child<QAction>(mainWindow(), "Dlaosbchorych1")->trigger();
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        QVERIFY(window);
        QCOMPARE(mainWindow()->analysisKind(), 2);
        // The analysis window sits in the only MDI subwindow.
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().first()->widget(), window);

        // A second "Dla osób chorych" or another kind changes nothing while it is open.
        child<QAction>(mainWindow(), "Posi1")->trigger();
        // The window stays the same and so does kind 2: a command for another kind does nothing
        // while it is open.
        QCOMPARE(mainWindow()->openAnalysisWindow(), window);
        QCOMPARE(mainWindow()->analysisKind(), 2);

        const QList<std::pair<const char *, QString>> header{{"AnNoEdit", QStringLiteral("7/2025")},
                                                             {"PlaceNameEdit", QStringLiteral("Szpital")},
                                                             {"AddressEdit", QStringLiteral("ul. Polna 1")},
                                                             {"ZipCodeEdit", QStringLiteral("00-950")},
                                                             {"CityEdit", QStringLiteral("Warszawa")}};
        // Typed key by key, as a user would, so the window sees each edit as a change.
        for (const auto &[name, text] : header)
            QTest::keyClicks(window->findChild<QLineEdit *>(QLatin1String(name)), text);
        // As "Znajdź" leaves it: only the institution's key is stored with the analysis.
        t().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                "VALUES ('Szpital', 'ul. Polna 1', 'Warszawa', '00-950')"));
        // MAX of the key is the institution just inserted.
        window->setPlaceId(t().scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt());
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZapiszBut")), Qt::LeftButton);
        // A new number: the save shows no question and no message.
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        // RODZAJ keeps the kind as text.
        QCOMPARE(t().scalar(QStringLiteral("SELECT RODZAJ FROM ANALYSIS WHERE AN_NUMBER = '7/2025'")).toString(),
                 QStringLiteral("Dla osób chorych"));

        // Saved again: the window's analysis is the stored one now, replaced without a question.
        messages().clear();
        // The toolbar save: again no message, since the number is the window's own.
        child<QAction>(mainWindow(), "SpeedButton3")->trigger();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));

        // Stored without people and norms: nothing to analyse yet, and the refusal says why.
        child<QAction>(mainWindow(), "WgNormButP")->trigger();
        QCOMPARE(messages().lastText(),
                 QStringLiteral("Brak danych do analizy.\nW tej analizie nie przypisano osób (zakładka „Osoby/normy”)."));
        // The report kind is set even though the report is refused.
        QCOMPARE(mainWindow()->reportKind(), 1);

        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        // Closed without a question, since nothing changed after the save.
        QVERIFY(!mainWindow()->openAnalysisWindow());

        // The open dialog's choice, then the main window's loader.
        openDocumentDialog->loadContents();
        QTableView *list = openDocumentDialog->grid(1);
        list->setCurrentIndex(list->model()->index(0, 0));
        openDocumentDialog->chooseList(1);
        // A wrong kind set on purpose: loading must replace it with the stored kind, 2, as checked
        // below.
        mainWindow()->setAnalysisKind(4);
        m_program->documents().loadAnalysis(openDocumentDialog->chosenKey());
        QVERIFY(mainWindow()->openAnalysisWindow());
        QCOMPARE(mainWindow()->openAnalysisWindow()->number(), QStringLiteral("7/2025"));
        // An opened analysis keeps its number: the number edit is read-only.
        QVERIFY(mainWindow()->openAnalysisWindow()->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"))->isReadOnly());
        QCOMPARE(mainWindow()->analysisKind(), 2);
        QVERIFY(!mainWindow()->isNewAnalysis());

        // The analysis just opened is replaced without a question.
        messages().clear();
        // The menu save also replaces the stored analysis without the "already exists" question.
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
    }

    // Made, saved, analysed, listed, reopened, duplicated and deleted from the menus.
    void analysisWithoutNormsThroughTheMainWindow()
    {
        // The apostrophe checks quoting: the SQL below doubles it as 'B''12'.
        const QString number = QStringLiteral("B'12");
        child<QAction>(mainWindow(), "Tylkosk1")->trigger();
        WithoutNormsAnalysisWindow *window = mainWindow()->openWithoutNormsWindow();
        QVERIFY(window);
        QCOMPARE(mainWindow()->analysisKind(), 5);
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        // The analysis without norms opens in a maximized subwindow.
        QVERIFY(mainWindow()->mdiArea()->subWindowList().first()->isMaximized());
        // The analysis windows wait until it is closed.
        child<QAction>(mainWindow(), "Dlaos1")->trigger();
        // Opening an analysis with norms is refused while this window is open.
        QCOMPARE(messages().lastText(), QStringLiteral("Musisz najpierw zamknąć otwarte okno"));
        QVERIFY(!mainWindow()->openAnalysisWindow());

        // Both "Zapisz" check the header first.
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Musisz podać numer analizy."));
        typeText(window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit")), number);
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QCOMPARE(messages().lastText(), QStringLiteral("Musisz podać nazwę placówki."));
        messages().clear();

        const QList<std::pair<const char *, QString>> header{{"PlaceNameEdit", QStringLiteral("Żłobek")},
                                                             {"AddressEdit", QStringLiteral("ul. Polna 1")},
                                                             {"ZipCodeEdit", QStringLiteral("00-950")},
                                                             {"CityEdit", QStringLiteral("Warszawa")}};
        for (const auto &[name, text] : header)
            typeText(window->findChild<QLineEdit *>(QLatin1String(name)), text);
        t().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                "VALUES ('Żłobek', 'ul. Polna 1', 'Warszawa', '00-950')"));
        window->setPlaceId(t().scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt());
        typeText(window->findChild<QLineEdit *>(QStringLiteral("PeopleEdit1")), QStringLiteral("10"));
        // One Mleko row on day one, as the grid of that day holds it.
        DayGrids::append(window->dayGrid(1), {QStringLiteral("Mleko"), QStringLiteral("250"), QStringLiteral("S1"),
                                                    QStringLiteral("I")});
        // No catalogue holds Mleko: the save names it, and "Tak" stores it as typed.
        messages().answerNext(QMessageBox::Yes);
        click(window, QStringLiteral("ZapiszBut"));
        // One message only: the catalogue question, and no question about the number, which is
        // new.
        QCOMPARE(messages().messages().size(), 1);
        QVERIFY(messages().lastText().startsWith(QStringLiteral("Tych pozycji nie ma w katalogu:\nMleko (produkt IŻŻ)\n")));
        messages().clear();
        // Stored with the kind text of an analysis without norms.
        QCOMPARE(t().scalar(QStringLiteral("SELECT RODZAJ FROM ANALYSIS WHERE AN_NUMBER = 'B''12'")).toString(),
                 QStringLiteral("Analiza bez norm"));

        // "&Raport" accepts the stored analysis, its range chooser opens, and the results
        // of the analysis without norms are computed over the confirmed range.
        bool chooserOpened = false;
        bool resultShown = false;
        WithoutNormsRequest shownRequest;
        // The results window's callback is registered inside the chooser's, because that window
        // opens only after the chooser is confirmed.
        whenOpened(mealRangeDialog, &chooserOpened, [&] {
            whenOpened(withoutNormsResultsWindow, &resultShown, [&] { shownRequest = withoutNormsResultsWindow->request(); });
            auto *radio = child<QRadioButton>(mealRangeDialog, QStringLiteral("RadioCale_0"));
            // Clicked six pixels in from the left edge at half height, over the button's
            // indicator, instead of calling click().
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            child<QPushButton>(mealRangeDialog, QStringLiteral("ZatwierdzBut"))->click();
        });
        child<QAction>(mainWindow(), "WgNormButP")->trigger();
        QVERIFY(chooserOpened);
        QVERIFY(!messages().contains(QStringLiteral("Brak danych do analizy.\nUpewnij się czy analiza została zapisana.")));
        QVERIFY(resultShown);
        QCOMPARE(shownRequest.analysisNumber, number);
        QCOMPARE(shownRequest.rangeCode, 110);
        // Market weights, as the window starts before any other weights are chosen.
        QVERIFY(shownRequest.weights == WeightKind::Market);
        // Milk is in no catalogue: named, then nothing is left to analyse.
        QVERIFY(messages().contains(WithoutNormsResultsWindow::missingProductsMessage({QStringLiteral("Mleko")}, WeightKind::Market)));
        QCOMPARE(messages().lastText(), SimpleAnalysisResultsWindow::noDataInRangeMessage());

        // "Wg udziału %" shows the shares of this analysis by the weights its window has chosen.
        child<QRadioButton>(window, QStringLiteral("RadioButton2"))->click();
        bool sharesShown = false;
        ProductShareRequest shares;
        whenOpened(mealRangeDialog, &chooserOpened, [&] {
            whenOpened(withoutNormsShareResultsWindow, &sharesShown, [&] { shares = withoutNormsShareResultsWindow->request(); });
            auto *radio = child<QRadioButton>(mealRangeDialog, QStringLiteral("RadioCale_0"));
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            child<QPushButton>(mealRangeDialog, QStringLiteral("ZatwierdzBut"))->click();
        });
        child<QAction>(mainWindow(), "WgProcButP")->trigger();
        QVERIFY(chooserOpened);
        QVERIFY(sharesShown);
        QCOMPARE(shares.analysisNumber, number);
        QCOMPARE(shares.kind, 5);
        QCOMPARE(shares.rangeCode, 110);
        // The share results follow the weights picked above, not the market weights.
        QVERIFY(!shares.marketWeights);

        // "Nowa" with "Tylko wartość składników" replaces the window with an empty one.
        bool chooserShown = false;
        // The new document is the same kind, RadioButton5, so it replaces the open window instead
        // of being refused.
        whenOpened(newAnalysisKindDialog, &chooserShown, [] {
            child<QRadioButton>(newAnalysisKindDialog, QStringLiteral("RadioButton5"))->click();
            child<QPushButton>(newAnalysisKindDialog, QStringLiteral("ZatwierdzBut"))->click();
        });
        // The weights chosen after the save are a change: dropped with "Nie".
        messages().clear();
        messages().answerNext(QMessageBox::No);
        child<QAction>(mainWindow(), "Nowy1")->trigger();
        // The last message is the question, so the chooser and the new window added nothing after
        // it.
        QCOMPARE(messages().lastText(), QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        QVERIFY(chooserShown);
        QVERIFY(mainWindow()->openWithoutNormsWindow());
        // A different, empty window, and still only one subwindow: the old one went.
        QVERIFY(mainWindow()->openWithoutNormsWindow() != window);
        QCOMPARE(mainWindow()->openWithoutNormsWindow()->number(), QString());
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        click(mainWindow()->openWithoutNormsWindow(), QStringLiteral("ZamknijBut"));
        QVERIFY(!mainWindow()->openWithoutNormsWindow());

        // Listed among the analyses without norms, opened, duplicated under a new number.
        auto openFromList = [this, &number](QAction *command) {
            bool opened = false;
            QStringList listed;
            whenOpened(openDocumentDialog, &opened, [&] {
                QTableView *list = openDocumentDialog->grid(5);
                listed = columnTexts(list, 0);
                // indexOf gives -1 if the number is not listed; the check after the command says
                // so more plainly.
                clickRow(list, int(listed.indexOf(number)));
                for (const char *name : {"ZatwierdzBut", "PowielBut"})
                    if (auto *button = openDocumentDialog->findChild<QPushButton *>(QLatin1String(name)); button->isVisible())
                        click(button);
            });
            command->trigger();
            QVERIFY(opened);
            QVERIFY(listed.contains(number));
        };
        openFromList(child<QAction>(mainWindow(), "Otwrz1"));
        window = mainWindow()->openWithoutNormsWindow();
        QVERIFY(window);
        QCOMPARE(window->number(), number);
        QVERIFY(window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"))->isReadOnly());
        // The total of people shows the 10 stored for day one.
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("AllPeople"))->text(), QStringLiteral("10"));
        QCOMPARE(mainWindow()->analysisKind(), 5);
        QVERIFY(!mainWindow()->isNewAnalysis());
        messages().clear();
        // Its own number: replaced without a question; only the missing Mleko is asked about.
        messages().answerNext(QMessageBox::Yes);
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QCOMPARE(messages().messages().size(), 1);
        QVERIFY(messages().lastText().startsWith(QStringLiteral("Tych pozycji nie ma w katalogu:\nMleko (produkt IŻŻ)\n")));
        messages().clear();

        openFromList(child<QAction>(mainWindow(), "Powiel1"));
        // Duplicating into the open window of the same kind reuses it, with the number now
        // editable.
        QVERIFY(mainWindow()->openWithoutNormsWindow() == window);
        auto *numberEdit = window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"));
        QVERIFY(!numberEdit->isReadOnly());
        retypeText(numberEdit, QStringLiteral("C1"));
        messages().answerNext(QMessageBox::Yes); // the missing Mleko again
        child<QAction>(mainWindow(), "SpeedButton3")->trigger();
        // Saved under C1 next to B'12: two analyses.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 2);
        click(window, QStringLiteral("ZamknijBut"));

        // Deleted from the list: every row of the number goes.
        bool deleting = false;
        whenOpened(openDocumentDialog, &deleting, [&] {
            QTableView *list = openDocumentDialog->grid(5);
            clickRow(list, int(columnTexts(list, 0).indexOf(number)));
            // The callback runs inside the dialog, so the answer is queued there, right before the
            // click.
            messages().answerNext(QMessageBox::Yes); // "Usuń" asks before deleting
            click(openDocumentDialog, QStringLiteral("UsunBut"));
        });
        mainWindow()->commandItem(MainWindow::Command::Delete)->trigger();
        QVERIFY(deleting);
        // Deleting removes the rows of all three tables that carry the number.
        for (const char *sql : {"SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = 'B''12'",
                                "SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = 'B''12'",
                                "SELECT COUNT(*) FROM ANPROD WHERE AN_NO = 'B''12'"})
            QCOMPARE(t().scalar(QLatin1String(sql)).toInt(), 0);
        // The copy keeps its own product row.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM ANPROD WHERE AN_NO = 'C1'")).toInt(), 1);
    }

    // A copy renumbered to a stored number asks once; later saves replace its own rows.
    void aRenumberedDuplicateAsksOnlyOnce()
    {
        // Two stored analyses, S1 and S2; S1 is renumbered to S2 below.
        storeSamples({QStringLiteral("S1"), QStringLiteral("S2")});
        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("S1")));
        // Lets the opened analysis take another number, as "Powiel" does.
        m_program->documents().setNumberEditable(1);
        auto *number = mainWindow()->openAnalysisWindow()->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"));
        number->clear();
        QTest::keyClicks(number, QStringLiteral("S2"));
        // Answers the overwrite question for S2.
        messages().answerNext(QMessageBox::Yes);
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), QStringLiteral("Analiza o tym numerze już istnieje.\nCzy chcesz nadpisać?"));
        // Two more saves after the overwrite: neither asks, since S2 is now the window's own.
        for (int save = 0; save < 2; ++save) {
            messages().clear();
            child<QAction>(mainWindow(), "Zapisz1")->trigger();
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        }
        // Still two analyses: S1 as it was and S2 replaced.
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 2);
    }

    // Changes of the analysis window are not lost without a question: "Zamknij", "Nowa" and the
    // end of the program ask whether to save them; nothing changed, nothing is asked.
    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("windowGoes");
        QTest::addColumn<double>("storedMultiplier");
        // NoButton means no answer is queued and no message may appear.
        const int none = QMessageBox::NoButton;
        for (const char *way : {"close", "new", "end"}) {
            const QByteArray w(way);
            // Unchanged: the window goes silently and the sample's stored multiplier of 0.75
            // stays.
            QTest::newRow(w + " unchanged") << way << "" << none << true << 0.75;
            // Cancel keeps the window and stores nothing.
            QTest::newRow(w + " cancelled") << way << "multiplier" << int(QMessageBox::Cancel) << false << 0.75;
            QTest::newRow(w + " not saved") << way << "multiplier" << int(QMessageBox::No) << true << 0.75;
            // Yes stores the typed multiplier of 2.
            QTest::newRow(w + " saved") << way << "multiplier" << int(QMessageBox::Yes) << true << 2.0;
        }
        // A menu position committed straight to JADL2 while the window is open also counts as a
        // change: the question comes and Cancel keeps the window.
        QTest::newRow("menu position added") << "close" << "menu" << int(QMessageBox::Cancel) << false << 0.75;
    }
    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, way);
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, windowGoes);
        QFETCH(double, storedMultiplier);
        storeSamples({QStringLiteral("S1")});
        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("S1")));
        AnalysisWindow *window = mainWindow()->openAnalysisWindow();
        if (change == QLatin1String("multiplier")) {
            auto *multiplier = window->findChild<QLineEdit *>(QStringLiteral("NormMultEdit"));
            multiplier->clear();
            QTest::keyClicks(multiplier, QStringLiteral("2"));
        } else if (change == QLatin1String("menu")) {
            t().exec(QStringLiteral("INSERT INTO JADL2 (POSILEK, POZYCJA, ILOSC) VALUES (1, 'Jogurt', '1 kubek')"));
            // Committed, so the new position is in the database while the window is open.
            QVERIFY(t().db().commitTransaction());
        }
        messages().clear();
        if (answer != QMessageBox::NoButton)
            messages().answerNext(QMessageBox::StandardButton(answer));

        bool programGoes = true;
        if (way == QLatin1String("close")) {
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        } else if (way == QLatin1String("new")) {
            bool opened = false;
            whenOpened(newAnalysisKindDialog, &opened, [] {
                click(newAnalysisKindDialog->findChild<QAbstractButton *>(QStringLiteral("RadioButton1")));
                click(newAnalysisKindDialog, QStringLiteral("ZatwierdzBut"));
            });
            child<QAction>(mainWindow(), "Nowy1")->trigger();
            QVERIFY(opened);
        } else {
            // close() returns false when the end is cancelled.
            programGoes = mainWindow()->close();
        }

        if (answer == QMessageBox::NoButton) {
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        } else {
            // Only the first message is checked: the question, asked before anything else.
            QCOMPARE(messages().messages().first().text, QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        }
        // The window is still the open one exactly when it was not supposed to go.
        QCOMPARE(mainWindow()->openAnalysisWindow() == window, !windowGoes);
        if (way == QLatin1String("end"))
            QCOMPARE(programGoes, windowGoes);
        QCOMPARE(t().scalar(QStringLiteral("SELECT MULTIPLY FROM ANALYSIS WHERE AN_NUMBER = 'S1'")).toDouble(),
                 storedMultiplier);
        // Cancelled, the window still shows the typed multiplier.
        if (!windowGoes && change == QLatin1String("multiplier"))
            QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("NormMultEdit"))->text(), QStringLiteral("2"));
    }

    // The recipe card and the analysis without norms ask as the analysis with norms does:
    // every way their window goes asks about typed changes; without changes nothing is asked.
    void everyDocumentWindowAsksAboutItsChanges_data()
    {
        QTest::addColumn<QString>("document"); // "recipe" or "withoutNorms"
        QTest::addColumn<QString>("way");      // how the window is left
        QTest::addColumn<QString>("field");    // the edit changed; empty: nothing changed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");   // the window is still there with the change
        QTest::addColumn<bool>("stored"); // the change reached the database
        const int none = QMessageBox::NoButton;
        // For each document, valid is a change the save accepts in field, and refused with
        // refusedText empties another edit so the save is refused.
        const struct {
            const char *document;
            const char *field;
            const char *valid;
            const char *refused; // a change the save refuses
            const char *refusedText;
        } documents[] = {{"recipe", "MTytul", "Bigos staropolski", "MTytul", ""},
                         {"withoutNorms", "PeopleEdit1", "12", "PlaceNameEdit", ""}};
        for (const auto &d : documents) {
            // button is "Zamknij", frame closes the MDI subwindow, end is "Zakończ", new and open
            // replace the document with another of the same kind.
            for (const char *way : {"button", "frame", "end", "new", "open"}) {
                const QByteArray row = QByteArray(d.document) + ' ' + way;
                // Unchanged: the window goes without a question.
                QTest::newRow(row + " unchanged") << d.document << way << "" << "" << none << false << false;
                QTest::newRow(row + " cancelled")
                    << d.document << way << d.field << d.valid << int(QMessageBox::Cancel) << true << false;
                QTest::newRow(row + " not saved")
                    << d.document << way << d.field << d.valid << int(QMessageBox::No) << false << false;
                QTest::newRow(row + " saved")
                    << d.document << way << d.field << d.valid << int(QMessageBox::Yes) << false << true;
            }
            // A refused save stops the window from going: it is kept and nothing is stored.
            for (const char *way : {"button", "end", "open"})
                QTest::newRow(QByteArray(d.document) + ' ' + way + " save refused")
                    << d.document << way << d.refused << d.refusedText << int(QMessageBox::Yes) << true << false;
        }
    }
    void everyDocumentWindowAsksAboutItsChanges()
    {
        QFETCH(QString, document);
        QFETCH(QString, way);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(bool, stored);
        const bool recipe = document == QLatin1String("recipe");
        // Only a shown main window can tell by its visibility whether the end went through.
        if (way == QLatin1String("end"))
            showMainWindow();
        // Both kinds are stored in every row; "open" opens R2 or B2 from them.
        storeRecipes();
        storeWithoutNorms();
        QVERIFY(recipe ? m_program->documents().loadRecipe(QStringLiteral("R1"))
                       : m_program->documents().loadWithoutNorms(QStringLiteral("B1")));
        // QPointer becomes null once the window is destroyed, which the kept check below relies
        // on.
        QPointer<QWidget> window = recipe ? static_cast<QWidget *>(mainWindow()->openRecipeCardWindow())
                                          : static_cast<QWidget *>(mainWindow()->openWithoutNormsWindow());
        QVERIFY(window);
        if (!field.isEmpty())
            retypeText(child<QLineEdit>(window, field), typed);
        messages().clear();
        if (answer != QMessageBox::NoButton)
            messages().answerNext(QMessageBox::StandardButton(answer));

        if (way == QLatin1String("button")) {
            click(window, QStringLiteral("ZamknijBut"));
        } else if (way == QLatin1String("frame")) {
            // Closes the frame of the only subwindow, as its title bar would.
            mainWindow()->mdiArea()->subWindowList().first()->close();
        } else if (way == QLatin1String("end")) {
            child<QAction>(mainWindow(), "Zakocz1")->trigger();
        } else if (way == QLatin1String("new")) {
            bool opened = false;
            // The same kind as the open document, so the new window would replace it.
            whenOpened(newAnalysisKindDialog, &opened, [recipe] {
                child<QRadioButton>(newAnalysisKindDialog, recipe ? QStringLiteral("RadioButton4") : QStringLiteral("RadioButton5"))
                    ->click();
                click(newAnalysisKindDialog, QStringLiteral("ZatwierdzBut"));
            });
            child<QAction>(mainWindow(), "Nowy1")->trigger();
            QVERIFY(opened);
        } else {
            bool opened = false;
            whenOpened(openDocumentDialog, &opened, [recipe] {
                // List 2 holds recipe cards and list 5 analyses without norms; the other document
                // of the same kind is opened.
                const int listKind = recipe ? 2 : 5;
                QTableView *list = openDocumentDialog->grid(listKind);
                clickRow(list, int(columnTexts(list, 0).indexOf(recipe ? QStringLiteral("R2") : QStringLiteral("B2"))));
                click(openDocumentDialog, QStringLiteral("ZatwierdzBut"));
            });
            child<QAction>(mainWindow(), "Otwrz1")->trigger();
            QVERIFY(opened);
        }

        const QString question = recipe ? QStringLiteral("Receptura została zmieniona.\nCzy zapisać zmiany?")
                                        : QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?");
        if (field.isEmpty()) {
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        } else {
            QVERIFY(!messages().messages().isEmpty());
            QCOMPARE(messages().messages().first().text, question);
            // Asked once, even when the save after "Tak" is refused.
            QCOMPARE(std::count_if(messages().messages().cbegin(), messages().messages().cend(),
                                   [&question](const Msg::Request &shown) { return shown.text == question; }),
                     1);
        }
        const QWidget *open = recipe ? static_cast<QWidget *>(mainWindow()->openRecipeCardWindow())
                                     : static_cast<QWidget *>(mainWindow()->openWithoutNormsWindow());
        // Kept: the same window still shows the same document with the change.
        const bool stillThere =
            window && open == window
            && child<QLineEdit>(window, recipe ? QStringLiteral("MNumer") : QStringLiteral("AnNoEdit"))->text()
                   == (recipe ? QStringLiteral("R1") : QStringLiteral("B1"))
            && (field.isEmpty() || child<QLineEdit>(window, field)->text() == typed);
        QCOMPARE(stillThere, kept);
        if (way == QLatin1String("end"))
            QCOMPARE(mainWindow()->isVisible(), kept);
        // Unsaved, the helpers' values remain: the title "Bigos" or 10 people on day one.
        if (recipe)
            QCOMPARE(t().scalar(QStringLiteral("SELECT TYTUL FROM RECEPTURY WHERE NUMER = 'R1'")).toString(),
                     stored ? typed : QStringLiteral("Bigos"));
        else
            QCOMPARE(t().scalar(QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = 'B1' AND DAY_NO = 1"))
                         .toInt(),
                     stored ? typed.toInt() : 10);
    }

    // A changed document is never left hidden under a new window of another kind: the
    // command is refused while it is open, or (a new document of the analysis's own menu
    // through "Nowa") asks about its changes first, as for a document of the same kind.
    void aChangedDocumentIsNeverHiddenUnderAnother_data()
    {
        QTest::addColumn<QString>("document"); // "analysis", "withoutNorms", "recipe": opened and changed
        QTest::addColumn<QString>("command");  // "open <list> <number>" or "new <radio button>"
        QTest::addColumn<QString>("message");
        // The refusal for commands that would open a window of another kind.
        const QString closeFirst = QStringLiteral("Musisz najpierw zamknąć otwarte okno");
        QTest::newRow("without norms, open an analysis") << "withoutNorms" << "open 1 S1" << closeFirst;
        QTest::newRow("without norms, open a recipe") << "withoutNorms" << "open 2 R1" << closeFirst;
        QTest::newRow("without norms, new healthy") << "withoutNorms" << "new RadioButton1" << closeFirst;
        QTest::newRow("without norms, new recipe") << "withoutNorms" << "new RadioButton4" << closeFirst;
        QTest::newRow("recipe, open without norms") << "recipe" << "open 5 B2" << closeFirst;
        // From a recipe card, a new analysis without norms gets the recipe's own wording.
        QTest::newRow("recipe, new without norms")
            << "recipe" << "new RadioButton5" << "Musisz najpierw zamknąć okno receptur";
        // From an analysis with norms, opening one without norms gets the analysis wording.
        QTest::newRow("analysis, open without norms")
            << "analysis" << "open 5 B2" << "Musisz najpierw zamknąć okno analiz.";
        // The only case that asks: Cancel, queued below, keeps the analysis.
        QTest::newRow("analysis, new without norms: asked, cancelled")
            << "analysis" << "new RadioButton5" << "Analiza została zmieniona.\nCzy zapisać zmiany?";
    }
    void aChangedDocumentIsNeverHiddenUnderAnother()
    {
        QFETCH(QString, document);
        QFETCH(QString, command);
        QFETCH(QString, message);
        storeSamples({QStringLiteral("S1")});
        storeRecipes();
        storeWithoutNorms();
        QString field;
        if (document == QLatin1String("analysis")) {
            QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("S1")));
            field = QStringLiteral("NormMultEdit");
        } else if (document == QLatin1String("recipe")) {
            QVERIFY(m_program->documents().loadRecipe(QStringLiteral("R1")));
            field = QStringLiteral("MTytul");
        } else {
            QVERIFY(m_program->documents().loadWithoutNorms(QStringLiteral("B1")));
            field = QStringLiteral("PeopleEdit1");
        }
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        QPointer<QWidget> window = mainWindow()->mdiArea()->subWindowList().first()->widget();
        // The same change in every case, so the final check compares one text.
        retypeText(child<QLineEdit>(window, field), QStringLiteral("2"));
        messages().clear();
        // Any question is answered with Cancel, so nothing may replace the window.
        messages().answerNext(QMessageBox::Cancel);

        // words[0] is "open" or "new", words[1] the list kind or radio button, words[2] the number
        // to open.
        const QStringList words = command.split(QLatin1Char(' '));
        bool opened = false;
        if (words.first() == QLatin1String("open")) {
            whenOpened(openDocumentDialog, &opened, [&words] {
                QTableView *list = openDocumentDialog->grid(words.at(1).toInt());
                clickRow(list, int(columnTexts(list, 0).indexOf(words.at(2))));
                click(openDocumentDialog, QStringLiteral("ZatwierdzBut"));
            });
            child<QAction>(mainWindow(), "Otwrz1")->trigger();
        } else {
            whenOpened(newAnalysisKindDialog, &opened, [&words] {
                child<QRadioButton>(newAnalysisKindDialog, words.at(1))->click();
                click(newAnalysisKindDialog, QStringLiteral("ZatwierdzBut"));
            });
            child<QAction>(mainWindow(), "Nowy1")->trigger();
        }
        QVERIFY(opened);

        if (message.isEmpty()) {
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        } else {
            // Exactly one message: the refusal or the question.
            QCOMPARE(messages().messages().size(), 1);
            QCOMPARE(messages().lastText(), message);
        }
        // The changed window is the only one, with its change.
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        // The same window, not a replacement of it.
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().first()->widget(), window.data());
        QCOMPARE(child<QLineEdit>(window, field)->text(), QStringLiteral("2"));
    }

    // An institution typed into the header, not chosen with "Znajdź", is kept with the
    // analysis: stored as an institution, named in the list of analyses and shown again when
    // the analysis is opened. Typed as a stored one, that one is taken; chosen and then
    // changed by hand, the change is added as another and the chosen one stays as it was.
    void anInstitutionTypedIntoTheHeaderIsKept_data()
    {
        QTest::addColumn<int>("listKind"); // 1 with norms, 5 without
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("placesAfter");
        for (int listKind : {1, 5}) {
            const QByteArray kind = listKind == 1 ? "with norms, " : "without norms, ";
            // Typed as a new institution: it is added next to the stored one, making 2.
            QTest::newRow(kind + "typed") << listKind << "typed" << 2;
            // Typed exactly as the stored one: that one is reused, still 1.
            QTest::newRow(kind + "typed as a stored one") << listKind << "typed as stored" << 1;
            QTest::newRow(kind + "chosen") << listKind << "chosen" << 1;
            // Chosen, then its address changed by hand: the changed one is added, making 2.
            QTest::newRow(kind + "chosen, then changed") << listKind << "chosen and changed" << 2;
        }
    }
    void anInstitutionTypedIntoTheHeaderIsKept()
    {
        QFETCH(int, listKind);
        QFETCH(QString, way);
        QFETCH(int, placesAfter);
        const Place stored{0, QStringLiteral("Szpital"), QStringLiteral("ul. Polna 1"), QStringLiteral("Warszawa"),
                           QStringLiteral("00-950")};
        // The stored institution; every row checks against its id.
        const int storedId = AnalysisFixtures::insertPlace(t().db(), stored);
        Place expected = stored;
        if (way == QLatin1String("typed"))
            expected = Place{0, QStringLiteral("Żłobek „Pszczółka”"), QStringLiteral("ul. Łąkowa 7"),
                             QStringLiteral("Kraków"), QStringLiteral("30-001")};
        else if (way == QLatin1String("chosen and changed"))
            expected.address = QStringLiteral("ul. Polna 3");

        (listKind == 1 ? child<QAction>(mainWindow(), "Dlaos1") : child<QAction>(mainWindow(), "Tylkosk1"))->trigger();
        // Both windows share this base, which gives placeId and the header edits.
        AnalysisDocumentWindow *window = listKind == 1 ? static_cast<AnalysisDocumentWindow *>(mainWindow()->openAnalysisWindow())
                                                       : mainWindow()->openWithoutNormsWindow();
        QVERIFY(window);
        typeText(child<QLineEdit>(window, QStringLiteral("AnNoEdit")), QStringLiteral("A1"));
        // Matches both "typed" and "typed as stored".
        if (way.startsWith(QLatin1String("typed"))) {
            const QList<std::pair<const char *, QString>> header{{"PlaceNameEdit", expected.name},
                                                                 {"AddressEdit", expected.address},
                                                                 {"ZipCodeEdit", expected.zipCode},
                                                                 {"CityEdit", expected.city}};
            for (const auto &[name, text] : header)
                typeText(child<QLineEdit>(window, QLatin1String(name)), text);
        } else {
            bool shown = false;
            whenOpened(placePickerDialog, &shown, [] {
                // The only institution is in row 0.
                child<QTableView>(placePickerDialog, "SelectPlaceGrid")->selectRow(0);
                click(child<QPushButton>(placePickerDialog, "ZatwierdzBut"));
            });
            click(window, QStringLiteral("WybierzBut"));
            QVERIFY(shown);
            // Choosing sets the window's key to the stored institution.
            QCOMPARE(window->placeId(), storedId);
            if (way == QLatin1String("chosen and changed"))
                retypeText(child<QLineEdit>(window, QStringLiteral("AddressEdit")), expected.address);
        }
        click(window, QStringLiteral("ZapiszBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));

        t().db().rollback(); // stored means committed
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), placesAfter);
        // The key the analysis was stored with.
        const int placeId = t().scalar(QStringLiteral("SELECT PLACE_ID FROM ANALYSIS WHERE AN_NUMBER = 'A1'")).toInt();
        if (way == QLatin1String("chosen") || way == QLatin1String("typed as stored"))
            QCOMPARE(placeId, storedId);
        else
            QVERIFY(placeId != storedId);
        // After the save the window holds that key, so a later save of the window uses it.
        QCOMPARE(window->placeId(), placeId);
        // Reads one column of the analysis's institution as text.
        const auto placeText = [this, placeId](const char *column) {
            return t().scalar(QStringLiteral("SELECT %1 FROM PLACES WHERE ID_PLACES = %2")
                                  .arg(QLatin1String(column)).arg(placeId)).toString();
        };
        QCOMPARE(placeText("PLACE_NAME"), expected.name);
        QCOMPARE(placeText("ADDRESS"), expected.address);
        QCOMPARE(placeText("ZIP_CODE"), expected.zipCode);
        QCOMPARE(placeText("CITY"), expected.city);
        // The chosen institution keeps its address even when a changed copy was stored.
        QCOMPARE(t().scalar(QStringLiteral("SELECT ADDRESS FROM PLACES WHERE ID_PLACES = %1").arg(storedId)).toString(),
                 stored.address);

        // Saved, the window has no changes to ask about; the list names the institution and
        // the analysis opens with it.
        click(window, QStringLiteral("ZamknijBut"));
        // Closed without a question: the save left nothing unsaved.
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QVERIFY(mainWindow()->mdiArea()->subWindowList().isEmpty());
        bool listed = false;
        QString nameInList;
        whenOpened(openDocumentDialog, &listed, [listKind, &nameInList] {
            QTableView *list = openDocumentDialog->grid(listKind);
            const int row = int(columnTexts(list, 0).indexOf(QStringLiteral("A1")));
            // Column 1 of the list shows the institution's name; value gives an empty string if
            // the row is missing.
            nameInList = columnTexts(list, 1).value(row);
            clickRow(list, row);
            click(openDocumentDialog, QStringLiteral("ZatwierdzBut"));
        });
        child<QAction>(mainWindow(), "Otwrz1")->trigger();
        QVERIFY(listed);
        QCOMPARE(nameInList, expected.name);
        window = listKind == 1 ? static_cast<AnalysisDocumentWindow *>(mainWindow()->openAnalysisWindow())
                               : mainWindow()->openWithoutNormsWindow();
        QVERIFY(window);
        QCOMPARE(window->placeId(), placeId);
        QCOMPARE(child<QLineEdit>(window, QStringLiteral("PlaceNameEdit"))->text(), expected.name);
        QCOMPARE(child<QLineEdit>(window, QStringLiteral("AddressEdit"))->text(), expected.address);
        QCOMPARE(child<QLineEdit>(window, QStringLiteral("ZipCodeEdit"))->text(), expected.zipCode);
        QCOMPARE(child<QLineEdit>(window, QStringLiteral("CityEdit"))->text(), expected.city);
    }

    void reopenedAfterSavingShowsWhatWasStored_data()
    {
        QTest::addColumn<int>("listKind"); // the list of "Otwórz"
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("storedValue"); // the statement reading what the field stores
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The first value is stored through the question, and the second through a plain "Zapisz"
        // afterwards.
        QTest::newRow("analysis with norms")
            << 1 << "NormMultEdit" << "SELECT MULTIPLY FROM ANALYSIS WHERE AN_NUMBER = 'S1'" << "3" << "4";
        QTest::newRow("analysis without norms")
            << 5 << "PeopleEdit1" << "SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = 'B1' AND DAY_NO = 1" << "12"
            << "14";
        QTest::newRow("recipe card") << 2 << "MTytul" << "SELECT TYTUL FROM RECEPTURY WHERE NUMER = 'R1'"
                                     << "Bigos myśliwski" << "Bigos staropolski";
    }
    // A changed document opened again from "Otwórz", its changes saved with "Tak": the window
    // shows what was stored, and holds it as its own save, so the next "Zapisz" replaces it
    // without a question.
    void reopenedAfterSavingShowsWhatWasStored()
    {
        QFETCH(int, listKind);
        QFETCH(QString, field);
        QFETCH(QString, storedValue);
        QFETCH(QString, first);
        QFETCH(QString, second);
        storeSamples({QStringLiteral("S1")});
        storeRecipes();
        storeWithoutNorms();
        // The number opened, picked by the list kind: 1 analysis, 2 recipe card, 5 analysis
        // without norms.
        const QString number = listKind == 1 ? QStringLiteral("S1") : listKind == 2 ? QStringLiteral("R1") : QStringLiteral("B1");
        QVERIFY(listKind == 1   ? m_program->documents().loadAnalysis(number)
                : listKind == 2 ? m_program->documents().loadRecipe(number)
                                : m_program->documents().loadWithoutNorms(number));
        QWidget *window = mainWindow()->mdiArea()->subWindowList().first()->widget();
        auto *edit = child<QLineEdit>(window, field);
        retypeText(edit, first);

        messages().clear();
        // Opening the same document from the list asks about the change; "Tak" saves it before the
        // document is reloaded.
        messages().answerNext(QMessageBox::Yes);
        bool opened = false;
        whenOpened(openDocumentDialog, &opened, [&] {
            QTableView *list = openDocumentDialog->grid(listKind);
            clickRow(list, int(columnTexts(list, 0).indexOf(number)));
            click(openDocumentDialog, QStringLiteral("ZatwierdzBut"));
        });
        child<QAction>(mainWindow(), "Otwrz1")->trigger();
        QVERIFY(opened);
        const QString changed = listKind == 2 ? QStringLiteral("Receptura została zmieniona.\nCzy zapisać zmiany?")
                                              : QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?");
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), changed);
        // The first value reached the database.
        QCOMPARE(t().scalar(storedValue).toString(), first);
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        // The same window stays, showing the stored value.
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().first()->widget(), window);
        QCOMPARE(edit->text(), first);

        retypeText(edit, second);
        messages().clear();
        // No overwrite question: the reloaded window holds the document as its own.
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QCOMPARE(t().scalar(storedValue).toString(), second);
        QCOMPARE(edit->text(), second);
    }

    // A new analysis without norms, once saved, is the stored one: changed and closed with
    // "Tak", it replaces its rows without asking whether to overwrite them.
    void aSavedNewAnalysisWithoutNormsIsSavedAgainOnClose()
    {
        child<QAction>(mainWindow(), "Tylkosk1")->trigger();
        WithoutNormsAnalysisWindow *window = mainWindow()->openWithoutNormsWindow();
        QVERIFY(window);
        const QList<std::pair<const char *, QString>> header{{"AnNoEdit", QStringLiteral("B7")},
                                                             {"PlaceNameEdit", QStringLiteral("Żłobek")},
                                                             {"AddressEdit", QStringLiteral("ul. Polna 1")},
                                                             {"ZipCodeEdit", QStringLiteral("00-950")},
                                                             {"CityEdit", QStringLiteral("Warszawa")},
                                                             {"PeopleEdit1", QStringLiteral("10")}};
        for (const auto &[name, text] : header)
            typeText(child<QLineEdit>(window, QLatin1String(name)), text);
        t().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                "VALUES ('Żłobek', 'ul. Polna 1', 'Warszawa', '00-950')"));
        window->setPlaceId(t().scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt());
        // A new number: saved without a question.
        click(window, QStringLiteral("ZapiszBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));

        retypeText(child<QLineEdit>(window, QStringLiteral("PeopleEdit1")), QStringLiteral("15"));
        // Answers the change question on closing.
        messages().answerNext(QMessageBox::Yes);
        click(window, QStringLiteral("ZamknijBut"));
        // Only the change question: the new analysis is already the window's own, so it is not
        // asked to overwrite.
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        QVERIFY(!mainWindow()->openWithoutNormsWindow());
        QCOMPARE(t().scalar(QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = 'B7' AND DAY_NO = 1")).toInt(),
                 15);
    }

    // The program's end asks each open document with changes in turn and stops at "Anuluj".
    void theEndAsksEveryChangedDocument()
    {
        showMainWindow();
        storeSamples({QStringLiteral("S1")});
        storeWithoutNorms();
        // Two document windows are open; the program's end asks about each of them.
        QVERIFY(m_program->documents().loadWithoutNorms(QStringLiteral("B1")));
        QVERIFY(m_program->documents().loadAnalysis(QStringLiteral("S1")));
        QPointer<WithoutNormsAnalysisWindow> withoutNorms = mainWindow()->openWithoutNormsWindow();
        QPointer<AnalysisWindow> analysis = mainWindow()->openAnalysisWindow();
        retypeText(child<QLineEdit>(withoutNorms, QStringLiteral("PeopleEdit1")), QStringLiteral("12"));
        retypeText(child<QLineEdit>(analysis, QStringLiteral("NormMultEdit")), QStringLiteral("2"));
        messages().clear();
        // Answers in the order asked: No to the first document, Cancel to the second.
        messages().answerNext(QMessageBox::No);
        messages().answerNext(QMessageBox::Cancel);
        child<QAction>(mainWindow(), "Zakocz1")->trigger();
        QCOMPARE(messages().messages().size(), 2);
        QCOMPARE(messages().messages().at(0).text, QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        QCOMPARE(messages().messages().at(1).text, QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        QVERIFY(mainWindow()->isVisible());
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        // The window without norms was asked first and went on "Nie"; the analysis was asked
        // second, and "Anuluj" kept it.
        QVERIFY(!mainWindow()->openWithoutNormsWindow());
        QCOMPARE(mainWindow()->openAnalysisWindow(), analysis.data());

        // Asked again, the kept one goes with its changes saved.
        messages().clear();
        // Only the analysis is left to ask about.
        messages().answerNext(QMessageBox::Yes);
        child<QAction>(mainWindow(), "Zakocz1")->trigger();
        QCOMPARE(messages().messages().size(), 1);
        // Hidden: the end went through.
        QVERIFY(!mainWindow()->isVisible());
        QCOMPARE(t().scalar(QStringLiteral("SELECT MULTIPLY FROM ANALYSIS WHERE AN_NUMBER = 'S1'")).toDouble(), 2.0);
        // Still 10: "Nie" dropped the change to 12.
        QCOMPARE(t().scalar(QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = 'B1' AND DAY_NO = 1")).toInt(),
                 10);
    }

    // "Usuń" of the document an open window shows closes that window, so that no later
    // "Zapisz" brings the document back; a window with another document stays.
    void deletingTheOpenDocumentClosesItsWindow_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("windowGoes");
        // Each list kind has two rows: the open document is deleted, or another document of that
        // kind.
        QTest::newRow("analysis with norms") << 1 << "S1" << true;
        QTest::newRow("analysis with norms, another one") << 1 << "S2" << false;
        QTest::newRow("recipe card") << 2 << "R1" << true;
        QTest::newRow("recipe card, another one") << 2 << "R2" << false;
        QTest::newRow("analysis without norms") << 5 << "B1" << true;
        QTest::newRow("analysis without norms, another one") << 5 << "B2" << false;
    }
    void deletingTheOpenDocumentClosesItsWindow()
    {
        QFETCH(int, listKind);
        QFETCH(QString, deleted);
        QFETCH(bool, windowGoes);
        storeSamples({QStringLiteral("S1"), QStringLiteral("S2")});
        storeRecipes();
        storeWithoutNorms();
        // The number opened in the window, by the list kind.
        const QString opened = listKind == 1 ? QStringLiteral("S1") : listKind == 2 ? QStringLiteral("R1") : QStringLiteral("B1");
        QVERIFY(listKind == 1   ? m_program->documents().loadAnalysis(opened)
                : listKind == 2 ? m_program->documents().loadRecipe(opened)
                                : m_program->documents().loadWithoutNorms(opened));
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);
        QPointer<QWidget> window = mainWindow()->mdiArea()->subWindowList().first()->widget();
        // A change the deletion makes no question of.
        if (listKind == 2)
            retypeText(child<QLineEdit>(window, QStringLiteral("MTytul")), QStringLiteral("Zmieniony"));
        else
            retypeText(child<QLineEdit>(window, QStringLiteral("PlaceNameEdit")), QStringLiteral("Zmieniona"));

        bool shown = false;
        // Set inside the dialog: which list is shown after the deletion.
        int chosenAfter = -1;
        whenOpened(openDocumentDialog, &shown, [&] {
            QTableView *list = openDocumentDialog->grid(listKind);
            clickRow(list, int(columnTexts(list, 0).indexOf(deleted)));
            messages().clear();
            messages().answerNext(QMessageBox::Yes);
            click(openDocumentDialog, QStringLiteral("UsunBut"));
            chosenAfter = openDocumentDialog->listKind();
            // The window is already gone while the dialog is still open.
            QCOMPARE(mainWindow()->mdiArea()->subWindowList().isEmpty(), windowGoes);
        });
        mainWindow()->commandItem(MainWindow::Command::Delete)->trigger();
        QVERIFY(shown);
        QCOMPARE(messages().messages().size(), 1); // only "Czy usunąć …?"
        // The dialog stays on the same list after deleting.
        QCOMPARE(chosenAfter, listKind);
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().isEmpty(), windowGoes);
        // Deferred deletions run only when their DeferredDelete events are delivered; delivering
        // them here lets the QPointer go null if the window was scheduled for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!window, windowGoes);

        messages().clear();
        // With the window gone there is nothing to save; a kept window saves its own document, not
        // the deleted one.
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        const QString count = listKind == 2 ? QStringLiteral("SELECT COUNT(*) FROM RECEPTURY WHERE NUMER = '%1'")
                                            : QStringLiteral("SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = '%1'");
        QCOMPARE(t().scalar(count.arg(deleted)).toInt(), 0);
        // The opened document is gone only when it was the one deleted.
        QCOMPARE(t().scalar(count.arg(opened)).toInt(), windowGoes ? 0 : 1);
    }

private:
    // Shown, the main window tells by its visibility whether the program's end went through.
    void showMainWindow()
    {
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QVERIFY(!mainWindow()->instanceRefused());
    }

    // Recipe cards R1 "Bigos" and R2 "Bigos 2".
    void storeRecipes()
    {
        // Two cards, R1 and R2, with one Kapusta product.
        for (const QString &number : {QStringLiteral("R1"), QStringLiteral("R2")}) {
            RecipeCard card;
            card.number = number;
            card.title = number == QLatin1String("R1") ? QStringLiteral("Bigos") : QStringLiteral("Bigos 2");
            card.date = QDate(2025, 1, 2);
            card.products = {{QStringLiteral("Kapusta"), QStringLiteral("100"), QStringLiteral("I")}};
            // qFatal ends the whole test program: no test can run without the sample cards.
            if (RecipeStorage(t().db()).save(card) != DocumentReplace::Outcome::Saved)
                qFatal("the sample card was not stored");
        }
        // Kapusta is put into a catalogue so saves of these cards find it there.
        t().exec(QStringLiteral("INSERT INTO WOPRYN01 (NAZ_PROD) VALUES ('Kapusta')"));
        // Committed, so the later rollbacks in a test leave the sample rows in place.
        t().db().commitTransaction();
    }

    // Analyses without norms B1 and B2, 10 people on their first day.
    void storeWithoutNorms()
    {
        // The sample's institution is stored once and shared by both analyses.
        Place place = AnalysisFixtures::sample(1, {}, 0).place;
        place.id = AnalysisFixtures::insertPlace(t().db(), place);
        for (const QString &number : {QStringLiteral("B1"), QStringLiteral("B2")}) {
            WithoutNormsModel model;
            model.number = number;
            model.place = place;
            // Two days, 3 and 4 March 2025.
            model.fromDate = QDate(2025, 3, 3);
            model.toDate = QDate(2025, 3, 4);
            model.dayPeople[0] = QStringLiteral("10");
            model.products[0] = {{QStringLiteral("Mleko"), QStringLiteral("250"), QStringLiteral("S1"), QStringLiteral("I")}};
            // As for the cards, a failed save stops the whole test program.
            if (WithoutNormsStorage(t().db()).save(model) != DocumentReplace::Outcome::Saved)
                qFatal("the sample analysis without norms was not stored");
        }
        // Mleko is put into a catalogue, so later saves of B1 and B2 find it there.
        t().exec(QStringLiteral("INSERT INTO WOPRYN01 (NAZ_PROD) VALUES ('Mleko')"));
        t().db().commitTransaction();
    }

    void storeSamples(const QStringList &numbers)
    {
        // Norms come first: an analysis with norms needs them to save.
        AnalysisFixtures::insertNorms(t().db());
        const int placeId = AnalysisFixtures::insertPlace(t().db(), AnalysisFixtures::sample(1, {}, 0).place);
        for (const QString &number : numbers)
            if (AnalysisStorage(t().db()).save(AnalysisFixtures::sample(1, number, placeId))
                != DocumentReplace::Outcome::Saved)
                qFatal("the sample analysis was not stored");
        // The sample's product names go into the catalogue, so later saves of these analyses find
        // them there.
        AnalysisFixtures::insertCatalogueNames(t().db(), AnalysisFixtures::sample(1, {}, placeId).products);
    }
};

QTEST_MAIN(TestMainDocuments)
#include "tst_maindocuments.moc"
