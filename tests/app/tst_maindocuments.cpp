#include "ProgramStart.h"
#include "TestSupport.h"

#include "analysis/UAnaliza.h"
#include "app/MainDocumentHost.h"
#include "app/MainForm.h"
#include "app/Open.h"
#include "app/Startup.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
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
                              Main->Dlaosbchorych1, Main->Posi1, Main->Receptury1, Main->Proste1, Main->Szczegowe1,
                              Main->SpeedButton1, Main->SpeedButton2, Main->SpeedButton3, Main->WgNormButP, Main->WgProcButP})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        // Their windows come with their own units.
        QVERIFY(!Main->Tylkosk1->isEnabled());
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

        // Saved again as a new analysis: the question, and No keeps it.
        messages().answerNext(QMessageBox::No);
        Main->SpeedButton3->trigger();
        QCOMPARE(messages().lastText(), QStringLiteral("Analiza o tym numerze już istnieje.\nCzy chcesz nadpisać?"));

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
};

QTEST_MAIN(TestMainDocuments)
#include "tst_maindocuments.moc"
