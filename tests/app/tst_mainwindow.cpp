/*
 * Qt Test cases that start the program on a test database, then check its main window, menus, tool
 * bar, startup dialogs, single-instance lock, splash notes and user-data handling. Each case
 * starts the program through Startup::start with a lock file inside a temporary settings folder,
 * then reads the window, its actions and the messages that MessageRecorder caught. initTestCase
 * points user-scope settings at that folder. cleanup ends the program and clears the
 * "VERMADI"/"Zoda6.0" settings, so every case begins with no main window and no stored firm. Cases
 * that replace modal runs through ModalRunner reset the handler to empty before they return.
 */
#include "OlderDatabase.h"
#include "ProgramStart.h"
#include "StallingServer.h"
#include "TestSupport.h"

#include "db/NowaitTransaction.h"
#include "WidgetDriving.h"

#include "app/PlaceEditDialog.h"
#include "db/OlderDatabaseReader.h"
#include "app/UserDataDialog.h"
#include "app/MainWindow.h"
#include "app/PlacePickerDialog.h"
#include "app/EmptyDialog.h"
#include "app/Startup.h"
#include "app/AbortDialog.h"
#include "app/AboutDialog.h"
#include "app/NewAnalysisKindDialog.h"
#include "app/SavedDialog.h"
#include "analysis/LegacyAnalysisEntryDialog.h"
#include "transfer/ImportDialog.h"
#include "transfer/InstituteCopyDialog.h"
#include "widgets/ModalRunner.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <unistd.h>


namespace {

// The notes of the splash windows shown while it lives, as they read when shown.
class ShownNotes : public QObject {
public:
    // Installed on qApp, the filter sees the events of every object in the program while this
    // object lives. The destructor removes it, so windows shown in later cases are not collected.
    ShownNotes() { qApp->installEventFilter(this); }
    ~ShownNotes() override { qApp->removeEventFilter(this); }
    // Texts in the order the windows were shown. A window shown twice adds its note twice.
    QStringList notes;

protected:
    // qobject_cast gives null for objects that are not widgets. Only top-level windows holding a
    // QLabel named "Note" count, and the label's text is taken at the Show event, before any later
    // change.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            if (auto *note = widget->findChild<QLabel *>(QStringLiteral("Note")))
                notes << note->text();
        // Returning false lets every event reach its receiver unchanged, so watching does not
        // alter what the program does.
        return false;
    }
};

} // namespace

// QTEST_MAIN runs the private slots one by one, calling cleanup after each case. Rows of a _data
// slot each run their case once.
class TestMainWindow : public QObject {
    Q_OBJECT
private:
    // Created once for the test object and kept for all cases. It holds both the redirected
    // settings files and the lock file.
    QTemporaryDir m_settingsDir;

    // Every start and every hand-built MainWindow uses this one path, so they all contend for the
    // same lock.
    QString lockPath() const { return m_settingsDir.filePath(QStringLiteral("Zoda.lock")); }

    // Startup receives the address of db, not a copy, together with the shared lock path.
    void startWith(Database &db)
    {
        Startup::Options options;
        options.dataModule = &db;
        options.instanceLockPath = lockPath();
        Startup::start(options);
    }

    // Counts the rows of one day's work table; day 3 reads JADL3. The cases use days 1 to 10.
    static int rowsOf(TestDatabase &t, int day)
    {
        // scalar returns a QVariant. toInt turns the single COUNT(*) value into the number
        // compared.
        return t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADL%1").arg(day)).toInt();
    }

    // Adds one row without committing it, so callers commit when another connection must see it.
    static void addMenuEntry(TestDatabase &t, int day)
    {
        t.exec(QStringLiteral("INSERT INTO JADL%1 (POSILEK, POZYCJA, ILOSC) VALUES (0, 'Zupa', '250')").arg(day));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Redirects user-scope native settings to the temporary folder, so stored firm data stays
        // out of the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void cleanup()
    {
        // Cases that already called finish themselves also reach this point, so finish runs a
        // second time for them.
        Startup::finish();
        // Clearing after each case keeps a firm stored by one case from being read by the next
        // case's first show.
        QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0")).clear();
    }

    void startupCreatesMainWindowWithMenusAndDatabaseName()
    {
        TestDatabase t;
        MessageRecorder messages;
        // One start is enough for every check below. The first show is never triggered here.
        startWith(t.db());

        QVERIFY(mainWindow());
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Zoda Pro 6.0.000"));
        QVERIFY(mainWindow()->windowState() & Qt::WindowMaximized);
        // Panel 0 starts empty, and panel 1 carries the path of the database the program was
        // given.
        QCOMPARE(mainWindow()->statusPanelText(0), QString());
        QCOMPARE(mainWindow()->statusPanelText(1), t.path());
        QVERIFY(mainWindow()->isNewAnalysis());
        QVERIFY(mainWindow()->isNewRecipe());
        QCOMPARE(mainWindow()->analysisKind(), 0);

        QStringList menus;
        // Reads the top-level menus in the order they appear on the bar.
        for (QAction *menu : mainWindow()->menuBar()->actions())
            menus << menu->text();
        QCOMPARE(menus, QStringList({"&Plik", "&Analiza", "&HACCP", "&Raport", "&Składniki", "B&aza", "Archiwizacja",
                                     "Pomoc"}));

        QStringList buttons;
        // Pairing objectName with text checks both which action each button is and what it reads.
        for (QAction *button : child<QToolBar>(mainWindow(), "ToolBar1")->actions())
            buttons << button->objectName() + QLatin1Char('=') + button->text();
        QCOMPARE(buttons, QStringList({"SpeedButton1=Otwórz", "SpeedButton2=Nowa", "SpeedButton3=Zapisz",
                                       "WgNormButP=Analiza prosta", "WgProcButP=Wg udziału %", "SpeedButton4=Produkty",
                                       "SpeedButton5=Potrawy", "SpeedButton7=Pomoc"}));
        QCOMPARE(child<QToolBar>(mainWindow(), "ToolBar1")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

        // Items are found by name; those whose windows exist are enabled, the others wait.
        const QList<std::tuple<const char *, QString, bool>> items = {
            {"Zakocz1", "Zakończ", true},
            {"Daneuytkownika1", "Dane użytkownika", true},
            {"Pomoc1", "Kontakt", true},
            {"Zdalnapomoc1", "Zdalna pomoc", true},
            {"Nowy1", "Nowa", true},
            {"Dlaosbzdrowych1", "Dla osób zdrowych", true},
            {"DodajPopraw2", "Dodaj/Popraw", true},
            {"PruduktyI1", "Produkty IŻŻ", true},
            {"Prefix2", "Prefiks", true},
            {"Prefix1", "Prefiks", true},
            {"Kopiujdane1", "Kopiuj dane", true},
            {"Wczytajdane1", "Wczytaj dane", true},
            {"Aktualizacjabazy1", "Import danych", true},
        };
        // QVERIFY2 returns before action is dereferenced when a name is not found, and names the
        // missing item.
        for (const auto &[name, caption, enabled] : items) {
            auto *action = mainWindow()->findChild<QAction *>(QLatin1String(name));
            QVERIFY2(action, name);
            QCOMPARE(action->text(), caption);
            QCOMPARE(action->isEnabled(), enabled);
        }
        // The item hangs under the "Normy własne" submenu, not directly under a top menu.
        QCOMPARE(child<QAction>(mainWindow(), "Dlaosbzdrowych1")->parent(), child<QMenu>(mainWindow(), "Normy2"));
        QCOMPARE(child<QMenu>(mainWindow(), "Normy2")->title(), QStringLiteral("Normy własne"));
        // The action exists, but it is hidden.
        QVERIFY(!child<QAction>(mainWindow(), "Ustawzakres1")->isVisible());
        QVERIFY(child<QAction>(mainWindow(), "SpeedButton7")->isEnabled());

        // These dialog pointers are filled by the start, before any window is shown.
        QVERIFY(newAnalysisKindDialog && userDataDialog && aboutDialog && savedDialog && placePickerDialog && placeEditDialog && abortDialog && emptyDialog);
        QVERIFY(importDialog && instituteCopyDialog && legacyAnalysisEntryDialog);
        QCOMPARE(importDialog->reader().alias(), QStringLiteral("Zoda5"));
        QCOMPARE(mainWindow()->statusPanelText(1), t.db().databaseName()); // the program works on the test's database
        QVERIFY(messages.messages().isEmpty());

        // Ending here, inside the case, shows that finish clears both the main window and the
        // dialog pointers.
        Startup::finish();
        QVERIFY(!mainWindow());
        QVERIFY(!placePickerDialog);
    }

    void wiredCommandRunsFromMenuAndToolButtonAndShowsItsErrors()
    {
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());

        // The dish list wired to this command as well closes at once.
        ModalRunner::setHandler([](QDialog &) { return int(QDialog::Rejected); });
        // The counter tells the two triggers apart. Only the second run throws, so the first shows
        // no message.
        int runs = 0;
        mainWindow()->wireCommand(MainWindow::Command::Dishes, [&runs] {
            if (++runs == 2)
                throw DbError(QStringLiteral("Nie można odczytać potraw."), QString(), QStringLiteral("driver text"));
        });
        // Wiring the command enables the menu item and the tool button that toolButtonFor ties to
        // it.
        QVERIFY(child<QAction>(mainWindow(), "DodajPopraw1")->isEnabled());
        QCOMPARE(mainWindow()->toolButtonFor(child<QAction>(mainWindow(), "DodajPopraw1")), child<QAction>(mainWindow(), "SpeedButton5"));
        QVERIFY(child<QAction>(mainWindow(), "SpeedButton5")->isEnabled());

        // The first run comes through the menu and the second through the tool button. Both reach
        // the same wired function.
        child<QAction>(mainWindow(), "DodajPopraw1")->trigger();
        child<QAction>(mainWindow(), "SpeedButton5")->trigger();
        QCOMPARE(runs, 2);
        // Exactly one message appears, from the thrown DbError. Its text carries both the user
        // text and the driver text.
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY(messages.lastText().contains(QStringLiteral("Nie można odczytać potraw.")));
        QVERIFY(messages.lastText().contains(QStringLiteral("driver text")));
        // Resetting the handler lets later cases run dialogs normally.
        ModalRunner::setHandler({});
    }

    void firstShowReadsUserDataAndEmptiesWorkTables()
    {
        TestDatabase t;
        MessageRecorder messages;
        {
            // The inner block ends the QSettings object before the program starts, so its writes
            // are done before the first show reads them.
            QSettings settings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0"));
            settings.setValue(QStringLiteral("nazwa"), QStringLiteral("Żłobek „Pszczółka”"));
            settings.setValue(QStringLiteral("adres"), QStringLiteral("ul. Łąkowa 7, Kraków"));
        }
        // Each of the ten day tables gets one row to be emptied.
        for (int day = 1; day <= 10; ++day)
            addMenuEntry(t, day);
        // Committing makes the rows visible to the program's connection.
        QVERIFY(t.db().commit());

        startWith(t.db());
        QCOMPARE(rowsOf(t, 1), 1); // nothing happens before the window is shown
        // Showing the window is the first show, which reads the firm and empties the tables.
        mainWindow()->showMaximized();

        QVERIFY(!mainWindow()->instanceRefused());
        QCOMPARE(mainWindow()->firmName(), QStringLiteral("Żłobek „Pszczółka”"));
        QCOMPARE(mainWindow()->firmAddress(), QStringLiteral("ul. Łąkowa 7, Kraków"));
        t.db().rollback(); // the emptying must have been committed
        for (int day = 1; day <= 10; ++day)
            QCOMPARE(rowsOf(t, day), 0);
        QVERIFY(messages.messages().isEmpty());
    }

    // Transactions of the driver that would wait for a held row without end are told at the
    // first show, once.
    void unboundedLockWaitIsToldAtTheFirstShow()
    {
        TestDatabase t;
        // Closing the test database's connection leaves the file free for the second Database
        // opened below.
        t.db().close();
        // Switches off the bounding of the driver's transaction starts. The scope guard switches
        // it back on at any return, including a failed check.
        NowaitTransaction::boundDriverStarts(false);
        const auto bounded = qScopeGuard([] { NowaitTransaction::boundDriverStarts(true); });
        Database unbounded;
        unbounded.setDatabaseName(t.path());
        MessageRecorder messages;
        startWith(unbounded);
        mainWindow()->showMaximized();
        // The unbounded wait is reported as a warning only, and access is not refused.
        QVERIFY(!mainWindow()->accessRefused());
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Program nie ogranicza czasu oczekiwania na dane")),
                 qPrintable(messages.lastText()));
        // Reconnecting while bounding is still off leaves no new warning pending, because the
        // warning was already taken at the first show.
        unbounded.close();
        unbounded.connection();
        QVERIFY(!unbounded.takeLockWaitWarning());
        // Ending here, before unbounded goes out of scope, keeps the program from outliving the
        // database it works on.
        Startup::finish();
    }

    void secondInstanceIsRefusedAndLeavesWorkTables()
    {
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        // The first show takes the lock at lockPath.
        mainWindow()->show();
        QVERIFY(!mainWindow()->instanceRefused());
        // A row added after the first instance emptied the tables. It shows whether the refused
        // instance empties them again.
        addMenuEntry(t, 1);
        QVERIFY(t.db().commit());

        // Built straight on the same database and lock path, this window stands for a second copy
        // of the program.
        MainWindow second(t.db());
        second.setInstanceLockPath(lockPath());
        second.show();

        QVERIFY(second.instanceRefused());
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(messages.messages().first().text, QStringLiteral("Jest już uruchomiony program."));
        QCOMPARE(messages.messages().first().icon, Msg::Icon::Warning);
        // Rolling back first means the count reads only committed data. One row left shows the
        // refused show emptied nothing.
        t.db().rollback();
        QCOMPARE(rowsOf(t, 1), 1);

        // Once the first instance has ended, the next start goes on.
        Startup::finish();
        // finish released the lock, so a new window with the same path is not refused.
        MainWindow third(t.db());
        third.setInstanceLockPath(lockPath());
        third.show();
        QVERIFY(!third.instanceRefused());
    }

    // A lock file left by an instance that ended without removing it refuses nothing, even
    // when its process number now belongs to a running copy of the program.
    void lockLeftBehindWithReusedNumberIsTakenOver()
    {
        // The file has three lines: this process's number, the application name and the host name.
        // That number is live right now, yet no instance holds the lock.
        QFile left(lockPath());
        QVERIFY(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
        left.close();

        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        mainWindow()->show();
        QVERIFY(!mainWindow()->instanceRefused());
        QVERIFY(messages.messages().isEmpty());
    }

    // A lock file that no running instance holds and that says nothing (a crash or a full
    // disk while it was written) or cannot be read refuses nothing either.
    void brokenLockFileIsTakenOver_data()
    {
        // Each row gives the bytes written to the lock file and whether the file is left readable.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("blank line") << QByteArray("\n") << true;
        QTest::newRow("no number") << QByteArray("Zoda\n") << true;
        // The content is well formed; only the removed read permission makes it broken.
        QTest::newRow("unreadable") << QByteArray("123\nzoda\nkomputer\n") << false;
    }
    void brokenLockFileIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        // A root user could still read the file, so the unreadable row would not test anything.
        if (!readable && ::geteuid() == 0)
            QSKIP("the system administrator reads every file");
        QFile left(lockPath());
        QVERIFY(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        left.write(content);
        left.close();
        // Leaving only WriteOwner removes read permission. Later cases still reopen the file
        // write-only and truncate it.
        if (!readable)
            QVERIFY(left.setPermissions(QFileDevice::WriteOwner));

        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        mainWindow()->show();
        QVERIFY(!mainWindow()->instanceRefused());
        QVERIFY(messages.messages().isEmpty());
        // The lock is this instance's now: a second one is refused.
        MainWindow second(t.db());
        second.setInstanceLockPath(lockPath());
        second.show();
        QVERIFY(second.instanceRefused());
    }

    // The first statement connects while the main window is being shown, before it is on
    // screen: while the program waits for its database server the splash window says so,
    // and it goes when the wait ends.
    void waitForTheServerIsShown()
    {
        // The timeout applies only during this case's show. The 300 ms probe falls inside the
        // wait, and the wait ends on its own.
        qputenv("ZODA_SERVER_TIMEOUT_MS", "1500");
        StallingServer server;
        Database silent;
        silent.setDatabaseName(server.databaseName());
        MessageRecorder messages;
        startWith(silent);
        QStringList notes; // the notes on screen a moment into the wait
        // The probe can fill notes while show() waits only if events keep being handled during
        // that wait.
        QTimer::singleShot(300, [&notes] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    if (auto *note = window->findChild<QLabel *>(QStringLiteral("Note")))
                        notes << note->text();
        });
        mainWindow()->show();
        // Unsetting right after show keeps the short timeout from reaching later cases.
        qunsetenv("ZODA_SERVER_TIMEOUT_MS");

        // Exactly one note was on screen at the probe, and it names the server being connected to.
        QCOMPARE(notes, QStringList(QStringLiteral("Łączenie z serwerem „127.0.0.1”…")));
        // Once show returns, no visible window still carries a Note label, so the splash has gone.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || !window->findChild<QLabel *>(QStringLiteral("Note")),
                     qPrintable(window->objectName()));
        // The failed wait ends in one message naming both the database and the server.
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.lastText().startsWith(
                     QStringLiteral("Nie można otworzyć bazy danych „%1”: serwer bazy danych „127.0.0.1” nie odpowiada")
                         .arg(server.databaseName())),
                 qPrintable(messages.lastText()));
    }

    // An older database is brought up to date when the program first connects: meanwhile
    // the splash window says so, and it goes when the upgrade ends.
    void upgradeOfAnOlderDatabaseIsShown()
    {
        TestDatabase t;
        // Removing the line numbers puts the database in its older form. The row inserted next has
        // no LP value.
        OlderDatabase::dropLineNumbers(t.db());
        t.exec(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO) VALUES ('S/1', 'Mleko', 100, 1)"));
        QVERIFY(t.db().commit());
        // Closing the connection makes the program's first statement open a new one, which is
        // where the upgrade runs.
        t.db().close();
        MessageRecorder messages;
        startWith(t.db());
        // Created after the start, so only windows shown from the first show onward are collected.
        ShownNotes shown;
        mainWindow()->show();

        QCOMPARE(shown.notes, QStringList(QStringLiteral("Aktualizacja bazy danych…")));
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || !window->findChild<QLabel *>(QStringLiteral("Note")),
                     qPrintable(window->objectName()));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // After the upgrade, the old row is numbered 1.
        QCOMPARE(t.scalar(QStringLiteral("SELECT LP FROM ANPROD WHERE AN_NO = 'S/1'")).toInt(), 1);
    }

    void unreachableDatabaseAtFirstShowIsReportedAndWindowStillOpens()
    {
        QTemporaryDir dir;
        Database missing;
        // The temporary folder is empty, so this file does not exist.
        missing.setDatabaseName(dir.filePath(QStringLiteral("BRAK.GDB")));
        MessageRecorder messages;
        startWith(missing);
        mainWindow()->show();

        // The error does not stop the window from being shown.
        QVERIFY(mainWindow()->isVisible());
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(messages.lastText().contains(QStringLiteral("BRAK.GDB")));
    }

    void userDataIsEnteredCheckedAndStored()
    {
        MessageRecorder messages;
        UserDataDialog dialog;
        // An empty firm in the editable form; the name field must not be read-only.
        dialog.showFirm({}, /*editable=*/true);
        dialog.show();
        QVERIFY(!child<QLineEdit>(&dialog, "Edit1")->isReadOnly());

        // The checks run name first, then address. Each failed check shows its message and keeps
        // the dialog open.
        child<QPushButton>(&dialog, "ZamknijBut")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wpisać nazwę."));
        typeText(child<QLineEdit>(&dialog, "Edit1"), QStringLiteral("Szkoła nr 3 im. K. O'Hary"));
        child<QPushButton>(&dialog, "ZamknijBut")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz wpisać adres."));
        QVERIFY(dialog.isVisible());

        typeText(child<QLineEdit>(&dialog, "Edit2"), QStringLiteral("ul. Śląska 1, Gdańsk"));
        child<QPushButton>(&dialog, "ZamknijBut")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting writes the firm to settings, and UserSettings::read returns it.
        const UserFirm stored = UserSettings::read();
        QCOMPARE(stored.name, QStringLiteral("Szkoła nr 3 im. K. O'Hary"));
        QCOMPARE(stored.address, QStringLiteral("ul. Śląska 1, Gdańsk"));

        // The read-only form shows the texts and confirms without checks.
        dialog.showFirm({}, /*editable=*/false);
        QVERIFY(child<QLineEdit>(&dialog, "Edit1")->isReadOnly());
        // Clearing first means any message seen afterwards comes from the read-only confirm.
        messages.clear();
        dialog.show();
        child<QPushButton>(&dialog, "ZamknijBut")->click();
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Esc on typed texts asks as the other editing windows do: "Anuluj" keeps the window and the
    // texts, "Nie" drops them, "Tak" stores them (or, refused, keeps the window). Nothing
    // typed: nothing is asked.
    void leavingUserDataAsksAboutTypedTexts_data()
    {
        QTest::addColumn<QString>("address"); // typed after the name "Żłobek nr 2"; null: nothing typed
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("stored");
        // NoButton marks the one row where no question is expected, so none is queued.
        const int none = QMessageBox::NoButton;
        QTest::newRow("nothing typed") << QString() << none << false << false;
        QTest::newRow("cancelled") << "ul. Łąkowa 5" << int(QMessageBox::Cancel) << true << false;
        QTest::newRow("not saved") << "ul. Łąkowa 5" << int(QMessageBox::No) << false << false;
        QTest::newRow("saved") << "ul. Łąkowa 5" << int(QMessageBox::Yes) << false << true;
        // An empty address answered "Tak" fails the address check, so nothing is stored and the
        // window stays.
        QTest::newRow("save refused") << "" << int(QMessageBox::Yes) << true << false;
    }
    void leavingUserDataAsksAboutTypedTexts()
    {
        QFETCH(QString, address);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(bool, stored);
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        // The window gets its own firm. Settings are then cleared, so anything stored afterwards
        // can only come from "Tak".
        mainWindow()->setFirm(QStringLiteral("Szkoła"), QStringLiteral("ul. Polna 1"));
        QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0")).clear();

        bool opened = false;
        // The checks run while the dialog is open; the trigger below opens it. opened proves they
        // ran.
        whenOpened(userDataDialog, &opened, [&] {
            if (!address.isNull()) {
                retypeText(child<QLineEdit>(userDataDialog, "Edit1"), QStringLiteral("Żłobek nr 2"));
                retypeText(child<QLineEdit>(userDataDialog, "Edit2"), address);
            }
            // The answer is queued before Esc, so the question Esc raises is answered at once.
            if (answer != QMessageBox::NoButton)
                messages.answerNext(QMessageBox::StandardButton(answer));
            QTest::keyClick(child<QLineEdit>(userDataDialog, "Edit2"), Qt::Key_Escape);

            if (answer == QMessageBox::NoButton) {
                QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            } else {
                QCOMPARE(messages.messages().first().text,
                         QStringLiteral("Dane użytkownika zostały zmienione.\nCzy zapisać zmiany?"));
                QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            }
            QCOMPARE(userDataDialog->isVisible(), kept);
            // A kept window still shows the typed texts. Answering "Nie" to a second Esc closes
            // it, so the trigger can return.
            if (kept) {
                QCOMPARE(child<QLineEdit>(userDataDialog, "Edit1")->text(), QStringLiteral("Żłobek nr 2"));
                QCOMPARE(child<QLineEdit>(userDataDialog, "Edit2")->text(), address);
                messages.answerNext(QMessageBox::No);
                QTest::keyClick(child<QLineEdit>(userDataDialog, "Edit2"), Qt::Key_Escape);
                QVERIFY(!userDataDialog->isVisible());
            }
        });
        child<QAction>(mainWindow(), "Daneuytkownika1")->trigger();
        QVERIFY(opened);
        // What "Tak" stored is what the program goes by from now on, as after "Zatwierdź".
        QCOMPARE(UserSettings::read().name, stored ? QStringLiteral("Żłobek nr 2") : QString());
        QCOMPARE(UserSettings::read().address, stored ? address : QString());
        // The main window's firm changes only when the texts were stored.
        QCOMPARE(mainWindow()->firmName(), stored ? QStringLiteral("Żłobek nr 2") : QStringLiteral("Szkoła"));
        QCOMPARE(mainWindow()->firmAddress(), stored ? address : QStringLiteral("ul. Polna 1"));
    }

    // "Zdalna pomoc" starts the program the INI file names; without one it says how to name it.
    void remoteHelpProgramComesFromTheIniFile()
    {
        // The INI file's path is derived from the test program's own file path.
        const QString ini = Database::iniFilePath(QCoreApplication::applicationFilePath());
        // With no INI file, no program is named, so the command must explain how to name one.
        QFile::remove(ini);
        MessageRecorder messages;
        Database unconnected; // the command needs no database
        MainWindow window(unconnected);
        QCOMPARE(MainWindow::remoteHelpProgram(), QString());
        child<QAction>(&window, "Zdalnapomoc1")->trigger();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().last().title, QStringLiteral("Zdalna pomoc"));
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Nie wskazano programu zdalnej pomocy.")));
        // The message names the file in native separators, the section and the key to add.
        for (const QString &part : {QDir::toNativeSeparators(ini), QStringLiteral("[POMOC]"), QStringLiteral("ZdalnaPomoc=")})
            QVERIFY2(messages.lastText().contains(part), qPrintable(part));

        // A program that leaves a mark when it runs, its path with a blank and a "$".
        QTemporaryDir folder;
        const QString mark = folder.filePath(QStringLiteral("uruchomiono"));
        const QString program = folder.filePath(QStringLiteral("pomoc zdalna $HOME.sh"));
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes its argument count to the mark file. The mark path is
            // single-quoted for the shell.
            script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(mark).toUtf8());
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The INI file is written with CRLF line ends, and the path is read back unchanged.
            file.write(QStringLiteral("[POMOC]\r\nZdalnaPomoc=%1\r\n").arg(program).toUtf8());
        }
        QCOMPARE(MainWindow::remoteHelpProgram(), program);
        messages.clear();
        child<QAction>(&window, "Zdalnapomoc1")->trigger();
        QVERIFY(messages.messages().isEmpty());
        // The helper runs apart from the test, so the mark is polled for. Its mere existence shows
        // the path with a blank and "$HOME" was started as one name.
        QTRY_VERIFY(QFileInfo(mark).size() > 0);
        QFile started(mark);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll().trimmed(), QByteArray("0")); // no arguments

        // A named program that is not there.
        const QString missing = folder.filePath(QStringLiteral("brak/pomoc"));
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QStringLiteral("[POMOC]\r\nZdalnaPomoc=%1\r\n").arg(missing).toUtf8());
        }
        // messages was empty since the last clear, so the single message counted is this error.
        child<QAction>(&window, "Zdalnapomoc1")->trigger();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().last().title, QStringLiteral("Błąd"));
        QVERIFY(messages.lastText().startsWith(
            QStringLiteral("Nie można uruchomić programu zdalnej pomocy „%1”.").arg(missing)));
        // Removing the file keeps later cases from finding a named helper.
        QFile::remove(ini);
    }

    // The tool bar's "Pomoc" does what the menu's "Kontakt" does.
    void helpButtonShowsTheContact()
    {
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        QCOMPARE(mainWindow()->toolButtonFor(child<QAction>(mainWindow(), "Pomoc1")), child<QAction>(mainWindow(), "SpeedButton7"));
        QList<QDialog *> shown;
        // Records each dialog run modally and accepts it at once, so nothing waits on screen.
        ModalRunner::setHandler([&shown](QDialog &dialog) {
            shown << &dialog;
            return int(QDialog::Accepted);
        });
        child<QAction>(mainWindow(), "SpeedButton7")->trigger();
        child<QAction>(mainWindow(), "Pomoc1")->trigger();
        ModalRunner::setHandler({});
        // Both triggers ran the same about dialog, one time each.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], static_cast<QDialog *>(aboutDialog));
        QCOMPARE(shown[1], static_cast<QDialog *>(aboutDialog));
        QVERIFY(messages.messages().isEmpty());
    }
};

// QTEST_MAIN makes the QApplication and runs the case slots. The .moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
