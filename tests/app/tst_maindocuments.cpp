#include "AnalysisFixtures.h"
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisStorage.h"

#include "WidgetDriving.h"

#include "analysis/UAnaliza.h"
#include "analysis/UInputDatesSz.h"
#include "analysis/UZakresSimple.h"
#include "app/UNowyRodzajAnalizy.h"
#include "app/MainDocumentHost.h"
#include "results/UDetailAnSz.h"
#include "app/MainForm.h"
#include "app/Open.h"
#include "app/Startup.h"
#include "results/SimpleAn.h"
#include "results/USimpleAnSz.h"
#include "app/UNowyRodzajAnalizy.h"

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

// The document commands in the program's own main window.
class TestMainDocuments : public QObject {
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
        QVERIFY(OpenForm && MainDocuments);
        for (QAction *item : {Main->Nowy1, Main->Otwrz1, Main->Powiel1, Main->Zapisz1, Main->Usu1, Main->Dlaos1,
                              Main->Dlaosbchorych1, Main->Posi1, Main->Tylkosk1, Main->Receptury1, Main->Proste1,
                              Main->Szczegowe1, Main->SpeedButton1, Main->SpeedButton2, Main->SpeedButton3,
                              Main->WgNormButP, Main->WgProcButP})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    }

    void analysisThroughTheMainWindow()
    {
        Main->Dlaosbchorych1->trigger();
        TAnaliza *window = Main->OpenAnaliza;
        QVERIFY(window);
        QCOMPARE(Main->AnalysisKind, 2);
        QCOMPARE(Main->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(Main->mdiArea()->subWindowList().first()->widget(), window);

        // A second "Dla osób chorych" or another kind changes nothing while it is open.
        Main->Posi1->trigger();
        QCOMPARE(Main->OpenAnaliza, window);
        QCOMPARE(Main->AnalysisKind, 2);

        const QList<std::pair<const char *, QString>> header{{"AnNoEdit", QStringLiteral("7/2025")},
                                                             {"PlaceNameEdit", QStringLiteral("Szpital")},
                                                             {"AddressEdit", QStringLiteral("ul. Polna 1")},
                                                             {"ZipCodeEdit", QStringLiteral("00-950")},
                                                             {"CityEdit", QStringLiteral("Warszawa")}};
        for (const auto &[name, text] : header)
            QTest::keyClicks(window->findChild<QLineEdit *>(QLatin1String(name)), text);
        // As "Znajdź" leaves it: only the institution's key is stored with the analysis.
        t().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                "VALUES ('Szpital', 'ul. Polna 1', 'Warszawa', '00-950')"));
        window->PlaceId = t().scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZapiszBut")), Qt::LeftButton);
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QCOMPARE(t().scalar(QStringLiteral("SELECT RODZAJ FROM ANALYSIS WHERE AN_NUMBER = '7/2025'")).toString(),
                 QStringLiteral("Dla osób chorych"));

        // Saved again: the window's analysis is the stored one now, replaced without a question.
        messages().clear();
        Main->SpeedButton3->trigger();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));

        // Stored without people and norms: nothing to analyse yet.
        Main->WgNormButP->trigger();
        QCOMPARE(messages().lastText(), QStringLiteral("Brak danych do analizy.\nUpewnij się czy analiza została zapisana."));
        QCOMPARE(Main->ReportKind, 1);

        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        QVERIFY(!Main->OpenAnaliza);

        // The open dialog's choice, then the main window's loader.
        OpenForm->FormShow();
        QTableView *list = OpenForm->grid(1);
        list->setCurrentIndex(list->model()->index(0, 0));
        OpenForm->ListKind = 1;
        Main->AnalysisKind = 4;
        Main->LoadAnalysis();
        QVERIFY(Main->OpenAnaliza);
        QCOMPARE(Main->OpenAnaliza->number(), QStringLiteral("7/2025"));
        QVERIFY(Main->OpenAnaliza->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"))->isReadOnly());
        QCOMPARE(Main->AnalysisKind, 2);
        QVERIFY(!Main->NewAnalysis);

        // The analysis just opened is replaced without a question.
        messages().clear();
        Main->Zapisz1->trigger();
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
    }

    // Made, saved, analysed, listed, reopened, duplicated and deleted from the menus.
    void analysisWithoutNormsThroughTheMainWindow()
    {
        const QString number = QStringLiteral("B'12");
        Main->Tylkosk1->trigger();
        TInputDatesSz *window = Main->OpenInputDatesSz;
        QVERIFY(window);
        QCOMPARE(Main->AnalysisKind, 5);
        QCOMPARE(Main->mdiArea()->subWindowList().size(), 1);
        QVERIFY(Main->mdiArea()->subWindowList().first()->isMaximized());
        // The analysis windows wait until it is closed.
        Main->Dlaos1->trigger();
        QCOMPARE(messages().lastText(), QStringLiteral("Musisz najpierw zamknąć otwarte okno"));
        QVERIFY(!Main->OpenAnaliza);

        // Both "Zapisz" check the header first.
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Musisz podać numer analizy."));
        typeText(window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit")), number);
        Main->Zapisz1->trigger();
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
        window->PlaceId = t().scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt();
        typeText(window->findChild<QLineEdit *>(QStringLiteral("PeopleEdit1")), QStringLiteral("10"));
        TAnaliza::AppendDayRow(window->dayGrid(1), {QStringLiteral("Mleko"), QStringLiteral("250"), QStringLiteral("S1"),
                                                    QStringLiteral("I")});
        click(window, QStringLiteral("ZapiszBut"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QCOMPARE(t().scalar(QStringLiteral("SELECT RODZAJ FROM ANALYSIS WHERE AN_NUMBER = 'B''12'")).toString(),
                 QStringLiteral("Analiza bez norm"));

        // "&Raport" accepts the stored analysis, its range chooser opens, and the results
        // of the analysis without norms are computed over the confirmed range.
        bool chooserOpened = false;
        bool resultShown = false;
        WithoutNormsRequest shownRequest;
        whenOpened(ZakresSimple, &chooserOpened, [&] {
            whenOpened(SimpleAnSz, &resultShown, [&] { shownRequest = SimpleAnSz->request(); });
            auto *radio = child<QRadioButton>(ZakresSimple, QStringLiteral("RadioCale_0"));
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            child<QPushButton>(ZakresSimple, QStringLiteral("ZatwierdzBut"))->click();
        });
        Main->WgNormButP->trigger();
        QVERIFY(chooserOpened);
        QVERIFY(!messages().contains(QStringLiteral("Brak danych do analizy.\nUpewnij się czy analiza została zapisana.")));
        QVERIFY(resultShown);
        QCOMPARE(shownRequest.analysisNumber, number);
        QCOMPARE(shownRequest.rangeCode, 110);
        QVERIFY(shownRequest.weights == WeightKind::Market);
        // Milk is in no catalogue: named, then nothing is left to analyse.
        QVERIFY(messages().contains(TSimpleAnSz::missingProductsMessage({QStringLiteral("Mleko")}, WeightKind::Market)));
        QCOMPARE(messages().lastText(), TSimpleAnForm::noDataInRangeMessage());

        // "Wg udziału %" shows the shares of this analysis by the weights its window has chosen.
        child<QRadioButton>(window, QStringLiteral("RadioButton2"))->click();
        bool sharesShown = false;
        ProductShareRequest shares;
        whenOpened(ZakresSimple, &chooserOpened, [&] {
            whenOpened(DetailAnSz, &sharesShown, [&] { shares = DetailAnSz->request(); });
            auto *radio = child<QRadioButton>(ZakresSimple, QStringLiteral("RadioCale_0"));
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            child<QPushButton>(ZakresSimple, QStringLiteral("ZatwierdzBut"))->click();
        });
        Main->WgProcButP->trigger();
        QVERIFY(chooserOpened);
        QVERIFY(sharesShown);
        QCOMPARE(shares.analysisNumber, number);
        QCOMPARE(shares.kind, 5);
        QCOMPARE(shares.rangeCode, 110);
        QVERIFY(!shares.marketWeights);

        // "Nowa" with "Tylko wartość składników" replaces the window with an empty one.
        bool chooserShown = false;
        whenOpened(NowyRodzajAnalizy, &chooserShown, [] {
            child<QRadioButton>(NowyRodzajAnalizy, QStringLiteral("RadioButton5"))->click();
            child<QPushButton>(NowyRodzajAnalizy, QStringLiteral("ZatwierdzBut"))->click();
        });
        Main->Nowy1->trigger();
        QVERIFY(chooserShown);
        QVERIFY(Main->OpenInputDatesSz);
        QVERIFY(Main->OpenInputDatesSz != window);
        QCOMPARE(Main->OpenInputDatesSz->number(), QString());
        QCOMPARE(Main->mdiArea()->subWindowList().size(), 1);
        click(Main->OpenInputDatesSz, QStringLiteral("ZamknijBut"));
        QVERIFY(!Main->OpenInputDatesSz);

        // Listed among the analyses without norms, opened, duplicated under a new number.
        auto openFromList = [this, &number](QAction *command) {
            bool opened = false;
            QStringList listed;
            whenOpened(OpenForm, &opened, [&] {
                QTableView *list = OpenForm->grid(5);
                listed = columnTexts(list, 0);
                clickRow(list, int(listed.indexOf(number)));
                for (const char *name : {"ZatwierdzBut", "PowielBut"})
                    if (auto *button = OpenForm->findChild<QPushButton *>(QLatin1String(name)); button->isVisible())
                        click(button);
            });
            command->trigger();
            QVERIFY(opened);
            QVERIFY(listed.contains(number));
        };
        openFromList(Main->Otwrz1);
        window = Main->OpenInputDatesSz;
        QVERIFY(window);
        QCOMPARE(window->number(), number);
        QVERIFY(window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"))->isReadOnly());
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("AllPeople"))->text(), QStringLiteral("10"));
        QCOMPARE(Main->AnalysisKind, 5);
        QVERIFY(!Main->NewAnalysis);
        messages().clear();
        Main->Zapisz1->trigger(); // its own number: replaced without a question
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));

        openFromList(Main->Powiel1);
        QVERIFY(Main->OpenInputDatesSz == window);
        auto *numberEdit = window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"));
        QVERIFY(!numberEdit->isReadOnly());
        retypeText(numberEdit, QStringLiteral("C1"));
        Main->SpeedButton3->trigger();
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 2);
        click(window, QStringLiteral("ZamknijBut"));

        // Deleted from the list: every row of the number goes.
        bool deleting = false;
        whenOpened(OpenForm, &deleting, [&] {
            QTableView *list = OpenForm->grid(5);
            clickRow(list, int(columnTexts(list, 0).indexOf(number)));
            messages().answerNext(QMessageBox::Yes); // "Usuń" asks before deleting
            click(OpenForm, QStringLiteral("UsunBut"));
        });
        Main->Usu1->trigger();
        QVERIFY(deleting);
        for (const char *sql : {"SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = 'B''12'",
                                "SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = 'B''12'",
                                "SELECT COUNT(*) FROM ANPROD WHERE AN_NO = 'B''12'"})
            QCOMPARE(t().scalar(QLatin1String(sql)).toInt(), 0);
        QCOMPARE(t().scalar(QStringLiteral("SELECT COUNT(*) FROM ANPROD WHERE AN_NO = 'C1'")).toInt(), 1);
    }

    // A copy renumbered to a stored number asks once; later saves replace its own rows.
    void aRenumberedDuplicateAsksOnlyOnce()
    {
        storeSamples({QStringLiteral("S1"), QStringLiteral("S2")});
        QVERIFY(MainDocuments->loadAnalysis(QStringLiteral("S1")));
        MainDocuments->setNumberEditable(1);
        auto *number = Main->OpenAnaliza->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"));
        number->clear();
        QTest::keyClicks(number, QStringLiteral("S2"));
        messages().answerNext(QMessageBox::Yes);
        Main->Zapisz1->trigger();
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), QStringLiteral("Analiza o tym numerze już istnieje.\nCzy chcesz nadpisać?"));
        for (int save = 0; save < 2; ++save) {
            messages().clear();
            Main->Zapisz1->trigger();
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        }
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
        const int none = QMessageBox::NoButton;
        for (const char *way : {"close", "new", "end"}) {
            const QByteArray w(way);
            QTest::newRow(w + " unchanged") << way << "" << none << true << 0.75;
            QTest::newRow(w + " cancelled") << way << "multiplier" << int(QMessageBox::Cancel) << false << 0.75;
            QTest::newRow(w + " not saved") << way << "multiplier" << int(QMessageBox::No) << true << 0.75;
            QTest::newRow(w + " saved") << way << "multiplier" << int(QMessageBox::Yes) << true << 2.0;
        }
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
        QVERIFY(MainDocuments->loadAnalysis(QStringLiteral("S1")));
        TAnaliza *window = Main->OpenAnaliza;
        if (change == QLatin1String("multiplier")) {
            auto *multiplier = window->findChild<QLineEdit *>(QStringLiteral("NormMultEdit"));
            multiplier->clear();
            QTest::keyClicks(multiplier, QStringLiteral("2"));
        } else if (change == QLatin1String("menu")) {
            t().exec(QStringLiteral("INSERT INTO JADL2 (POSILEK, POZYCJA, ILOSC) VALUES (1, 'Jogurt', '1 kubek')"));
            QVERIFY(t().db().CommitTransaction());
        }
        messages().clear();
        if (answer != QMessageBox::NoButton)
            messages().answerNext(QMessageBox::StandardButton(answer));

        bool programGoes = true;
        if (way == QLatin1String("close")) {
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        } else if (way == QLatin1String("new")) {
            bool opened = false;
            whenOpened(NowyRodzajAnalizy, &opened, [] {
                click(NowyRodzajAnalizy->findChild<QAbstractButton *>(QStringLiteral("RadioButton1")));
                click(NowyRodzajAnalizy, QStringLiteral("ZatwierdzBut"));
            });
            Main->Nowy1->trigger();
            QVERIFY(opened);
        } else {
            programGoes = Main->close();
        }

        if (answer == QMessageBox::NoButton) {
            QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        } else {
            QCOMPARE(messages().messages().first().text, QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        }
        QCOMPARE(Main->OpenAnaliza == window, !windowGoes);
        if (way == QLatin1String("end"))
            QCOMPARE(programGoes, windowGoes);
        QCOMPARE(t().scalar(QStringLiteral("SELECT MULTIPLY FROM ANALYSIS WHERE AN_NUMBER = 'S1'")).toDouble(),
                 storedMultiplier);
        if (!windowGoes && change == QLatin1String("multiplier"))
            QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("NormMultEdit"))->text(), QStringLiteral("2"));
    }

private:
    void storeSamples(const QStringList &numbers)
    {
        AnalysisFixtures::insertNorms(t().db());
        const int placeId = AnalysisFixtures::insertPlace(t().db(), AnalysisFixtures::sample(1, {}, 0).place);
        for (const QString &number : numbers)
            if (AnalysisStorage(t().db()).save(AnalysisFixtures::sample(1, number, placeId))
                != AnalysisStorage::SaveResult::Saved)
                qFatal("the sample analysis was not stored");
    }
};

QTEST_MAIN(TestMainDocuments)
#include "tst_maindocuments.moc"
