/*
 * Drives the backup and restore commands on a running copy of the program. Each test triggers a
 * menu action, types a location into the archive dialog and confirms, then checks the recorded
 * messages, the files in the backup and database folders, and a marker text kept in one row of
 * POSILKI. init starts a fresh RunningProgram and routes every file chooser to m_choices and
 * m_chosen. cleanup drops that handler, clears any program set through GbakRunner and deletes the
 * backup folder. Failure cases point GbakRunner at shell scripts written into the temporary
 * folder; these scripts log arguments, break writes or wrap the real tool.
 */
#include "FileAcl.h"
#include "ProgramStart.h"
#include "StandInGbak.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/GbakRunner.h"
#include "transfer/ArchiveDialog.h"
#include "widgets/FileChooser.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

// "Kopiuj dane" and "Wczytaj dane" with the real gbak, on the program's own main window.
class TestArchive : public QObject {
    Q_OBJECT
private:
    // This folder holds the settings files, backups and gbak scripts for the whole run. It is
    // created once and outlives every test.
    QTemporaryDir m_dir;
    std::unique_ptr<RunningProgram> m_program;
    // Every request the chooser received since init, in order, so tests can check how often it was
    // asked and with what.
    QList<FileChooser::Request> m_choices;
    QString m_chosen; // what the next chooser answers; empty = cancelled

    // Valid only between init and cleanup, while m_program exists.
    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

    // Tests set this text before and after a backup and read it back to tell which data the live
    // database holds.
    QString marker() { return t().scalar(QStringLiteral("SELECT NAZWA FROM POSILKI WHERE ID_POSILKI = 0")).toString(); }

    void setMarker(const QString &text)
    {
        t().db().query()
            .prepare(QStringLiteral("UPDATE POSILKI SET NAZWA = :NAZWA WHERE ID_POSILKI = 0"))
            .bind(QStringLiteral("NAZWA"), text)
            .exec();
        // The commit makes the text part of the file before gbak copies it or a restore replaces
        // it.
        QVERIFY(t().db().commit());
    }

    // Opens the dialog with the command, types the location and presses "Wykonaj".
    void run(QAction *command, const QString &location)
    {
        // Clearing first means messages() afterwards holds only what this command showed. A failed
        // QVERIFY here returns from run alone, and the test then fails on its next check.
        messages().clear();
        command->trigger();
        QVERIFY(archiveDialog->isVisible());
        retypeText(child<QLineEdit>(archiveDialog, "Katalog"), location);
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
    }

    QString todaysBackup(const QString &folder)
    {
        // The name comes from the program itself, so these checks follow its naming.
        return QDir(folder).filePath(DatabaseArchive::backupFileName(QDate::currentDate()));
    }

    QString makeBackup()
    {
        const QString folder = m_dir.filePath(QStringLiteral("kopie"));
        run(child<QAction>(mainWindow(), "Kopiujdane1"), folder);
        // The path is returned even when the backup failed; the warning only logs the message, so
        // callers must check the result themselves.
        if (messages().lastText() != QStringLiteral("Poprawnie zakończono archiwizację"))
            qWarning("backup failed: %s", qPrintable(messages().lastText()));
        return todaysBackup(folder);
    }

    static QStringList filesIn(const QString &folder)
    {
        // Folders count too, and the names are sorted, so comparing with a QStringList catches
        // stray folders in a stable order.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Old databases set aside by a restore, found in the database folder by their name pattern.
    QStringList keptFiles() { return QDir(t().folder()).entryList({QStringLiteral("ZODA-*.GDB")}, QDir::Files); }

    static QString markerOf(const QString &databaseFile)
    {
        // A separate Database opens the given file by itself, so a kept copy can be read while the
        // program's connection serves the restored file.
        Database other;
        other.setDatabaseName(databaseFile);
        SqlQuery query = other.query();
        query.exec(QStringLiteral("SELECT NAZWA FROM POSILKI WHERE ID_POSILKI = 0"));
        return query.scalar().toString();
    }

    static QString restoreQuestion(const QString &backupFile)
    {
        // The date and time come from the file's modification time, so this must be called after
        // the backup was last written.
        const QDateTime written = QFileInfo(backupFile).lastModified();
        return QStringLiteral("Wczytać dane z kopii zapasowej „%1” z dnia %2, godz. %3?\n\n"
                              "Wszystkie obecne dane programu zostaną zastąpione danymi z tej kopii. "
                              "Obecna baza danych zostanie zachowana w osobnym pliku obok niej.")
            .arg(backupFile, written.toString(QStringLiteral("dd.MM.yyyy")), written.toString(QStringLiteral("HH:mm")));
    }

    // The real gbak behind a script that first runs the given commands.
    QString wrappedGbak(const QString &commands)
    {
        // The script execs whatever GbakRunner::program() gives at this moment, so it must be
        // built before any override in the same test. exec with "$@" hands the tool's arguments,
        // output and exit status through unchanged.
        const QString real = GbakRunner::program();
        // The time limit only keeps a tool that waits for an answer from hanging the test.
        return writeStandInGbak(m_dir.path(), commands + QStringLiteral("\nexec timeout -k 5 120 '%1' \"$@\"").arg(real));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // User-scope settings files go into the temporary folder, so the tests never read or
        // change the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        m_choices.clear();
        m_chosen.clear();
        // With m_chosen empty, every chooser in a new test is cancelled until the test sets an
        // answer.
        FileChooser::setHandler([this](const FileChooser::Request &request) {
            m_choices << request;
            return m_chosen;
        });
    }

    void cleanup()
    {
        // The handler goes first because its lambda captures this. Deleting kopie lets the next
        // test's filesIn see only its own files.
        FileChooser::setHandler({});
        GbakRunner::setProgram(QString());
        m_program.reset();
        QDir(m_dir.filePath(QStringLiteral("kopie"))).removeRecursively();
    }

    void dialogTextsOfBothModes()
    {
        // Both stored settings are removed so that the dialog falls back to its default folder in
        // the home directory.
        QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0")).remove(QStringLiteral("ArchZoda"));
        QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0")).remove(QStringLiteral("LastBackup"));
        child<QAction>(mainWindow(), "Kopiujdane1")->trigger();
        QCOMPARE(archiveDialog->windowTitle(), QStringLiteral("Kopiuj dane - szybka kopia"));
        QCOMPARE(child<QLabel>(archiveDialog, "Label1")->text(), QStringLiteral("Utwórz kopię zapasową plików baz w katalogu :"));
        // The backup is one file in the chosen folder, no folder of its own.
        QCOMPARE(child<QLabel>(archiveDialog, "Label2")->text(),
                 QStringLiteral("Kopia zostanie zapisana w podanym katalogu w pliku %1, z dzisiejszą datą w nazwie.")
                     .arg(DatabaseArchive::backupFileName(QDate::currentDate())));
        QCOMPARE(child<QLineEdit>(archiveDialog, "Katalog")->text(), QDir::home().filePath(QStringLiteral("ArchZoda")));
        // This folder is typed and then cancelled; the restore mode below must still show the
        // default, not this text.
        retypeText(child<QLineEdit>(archiveDialog, "Katalog"), QStringLiteral("/inny"));
        click(child<QPushButton>(archiveDialog, "AnulujBut"));
        QVERIFY(!archiveDialog->isVisible());

        child<QAction>(mainWindow(), "Wczytajdane1")->trigger();
        QCOMPARE(archiveDialog->windowTitle(), QStringLiteral("Wczytaj dane"));
        // The restore reads one backup file, no folder.
        QCOMPARE(child<QLabel>(archiveDialog, "Label1")->text(), QStringLiteral("Wczytaj kopię zapasową z pliku :"));
        QCOMPARE(child<QLabel>(archiveDialog, "Label2")->text(),
                 QStringLiteral("Zostanie przywrócona baza zapisana w podanym pliku kopii zapasowej."));
        QCOMPARE(child<QLineEdit>(archiveDialog, "Katalog")->text(), QDir::home().filePath(QStringLiteral("ArchZoda"))); // reset at every showing
        click(child<QPushButton>(archiveDialog, "AnulujBut"));
        // Cancelling either mode shows no message at all.
        QVERIFY(messages().messages().isEmpty());
    }

    // The restore's chooser is Qt's own file dialog: it gives the backups' dates in Polish, as
    // the rest of the program does, whatever the system's language (the tests run in C).
    void restoreChooserGivesDatesInPolish()
    {
        const QString backup = makeBackup();
        // Without a handler, the chooser opened next is Qt's real QFileDialog, not the recorded
        // answer.
        FileChooser::setHandler({});
        child<QAction>(mainWindow(), "Wczytajdane1")->trigger();
        retypeText(child<QLineEdit>(archiveDialog, "Katalog"), QFileInfo(backup).absolutePath());

        QString shownDate;
        bool opened = false;
        int looks = 0;
        // click() blocks inside the modal file dialog, so look polls by timers that fire within
        // that loop: up to 500 tries 10 ms apart, about five seconds, until the active modal
        // widget is a QFileDialog.
        std::function<void()> look = [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                if (++looks < 500)
                    QTimer::singleShot(10, look);
                return;
            }
            opened = true;
            auto *view = dialog->findChild<QTreeView *>();
            // The backup's row is found by file name under the view's root. The rows may appear
            // only after the view is shown, hence the wait of up to ten seconds below.
            auto rowOf = [&] {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    if (view->model()->index(row, 0, root).data().toString() == QFileInfo(backup).fileName())
                        return row;
                return -1;
            };
            if (view && QTest::qWaitFor([&] { return rowOf() >= 0; }, 10000))
                shownDate = view->model()->index(rowOf(), 3, view->rootIndex()).data().toString();
            // Rejecting ends the modal loop so that click() returns. If no dialog turns up in
            // time, opened stays false and the check below fails without hanging.
            dialog->reject();
        };
        QTimer::singleShot(0, look);
        click(child<QToolButton>(archiveDialog, "SzukajBut"));
        QVERIFY(opened);
        QCOMPARE(shownDate, QLocale(QLocale::Polish, QLocale::Poland)
                                .toString(QFileInfo(backup).lastModified(), QLocale::ShortFormat));
        QCOMPARE(child<QLineEdit>(archiveDialog, "Katalog")->text(), QFileInfo(backup).absolutePath()); // cancelled: nothing changed
        click(child<QPushButton>(archiveDialog, "AnulujBut"));
    }

    void backupWhileConnectedAndAskBeforeReplacing()
    {
        setMarker(QStringLiteral("przed kopią"));
        // The folder does not exist yet and has a space in its name, so the backup must create it
        // and pass the whole path on.
        const QString folder = m_dir.filePath(QStringLiteral("kopie/nowy katalog"));
        run(child<QAction>(mainWindow(), "Kopiujdane1"), folder);
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QVERIFY(!archiveDialog->isVisible());
        // Exactly one file is left: the dated backup, with no leftover file beside it.
        QCOMPARE(filesIn(folder), QStringList(DatabaseArchive::backupFileName(QDate::currentDate())));
        QCOMPARE(archiveDialog->archivePath(), todaysBackup(folder));
        // The connection comes back with the next statement.
        QCOMPARE(marker(), QStringLiteral("przed kopią"));

        // "Wczytaj dane" starts where the last backup went, and its chooser there too.
        child<QAction>(mainWindow(), "Wczytajdane1")->trigger();
        QCOMPARE(child<QLineEdit>(archiveDialog, "Katalog")->text(), folder);
        // Confirming with a folder rather than a file makes the dialog ask the chooser, which
        // starts in that folder and whose empty answer cancels.
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QCOMPARE(m_choices.size(), 1);
        QCOMPARE(m_choices.last().startPath, folder);
        click(child<QPushButton>(archiveDialog, "AnulujBut"));
        m_choices.clear();

        // The same day again: nothing runs until the user agrees to replace the file.
        const qint64 size = QFileInfo(todaysBackup(folder)).size();
        // The backup is cut to 10 bytes so its size shows whether it was written again: still 10
        // after No, the original size after Yes.
        QFile(todaysBackup(folder)).resize(10);
        messages().answerNext(QMessageBox::No);
        run(child<QAction>(mainWindow(), "Kopiujdane1"), folder);
        // After No, only the question was shown, and the dialog stays open for another try.
        QCOMPARE(messages().messages().size(), 1);
        QVERIFY(messages().lastText().contains(QStringLiteral("już istnieje")));
        QVERIFY(archiveDialog->isVisible());
        QCOMPARE(QFileInfo(todaysBackup(folder)).size(), qint64(10));

        messages().answerNext(QMessageBox::Yes);
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QCOMPARE(QFileInfo(todaysBackup(folder)).size(), size);
        // Replacing leaves one file, not a second copy beside the first.
        QCOMPARE(filesIn(folder).size(), 1);
    }

    void backupFailures_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("missingTool");
        QTest::addColumn<QString>("detail"); // %1 the folder
        QTest::addColumn<QString>("before"); // commands run before the real gbak; empty: gbak alone
        // A regular file named plik, made by the test, lies where a folder must be created, so
        // creating the folder below it fails.
        QTest::newRow("folder under a file") << QStringLiteral("plik/kopie") << false
                                             << QStringLiteral("Nie można utworzyć katalogu") << QString();
        QTest::newRow("missing tool") << QStringLiteral("kopie") << true << QStringLiteral("Nie można uruchomić programu gbak")
                                      << QString();
        // gbak cannot create its file (as in a folder without write rights, which binds no root).
        QTest::newRow("folder cannot be written")
            << QStringLiteral("kopie") << false
            << QStringLiteral("Nie można zapisać kopii zapasowej w katalogu „%1”: brak uprawnień do zapisu w tym katalogu "
                              "albo katalog jest niedostępny. Wybierz inny katalog.")
            << QStringLiteral("set -- \"$1\" \"$2\" /proc/zoda-brak/kopia.GBK.part");
    }

    void backupFailures()
    {
        QFETCH(QString, folder);
        QFETCH(bool, missingTool);
        QFETCH(QString, detail);
        QFETCH(QString, before);
        QFile file(m_dir.filePath(QStringLiteral("plik")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A program inside a folder that does not exist, so gbak cannot be started.
        if (missingTool)
            GbakRunner::setProgram(m_dir.filePath(QStringLiteral("brak/gbak")));
        // In the last row, set -- keeps gbak's first two arguments and swaps the target for a path
        // under /proc, where no file can be made, so the real tool fails to open its output.
        if (!before.isEmpty())
            GbakRunner::setProgram(wrappedGbak(before));

        run(child<QAction>(mainWindow(), "Kopiujdane1"), m_dir.filePath(folder));
        // The expected text is the heading, a blank line and the row's detail with %1 set to the
        // typed folder; the message may go on after that.
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Nie skopiowano\n\n")
                                                  + detail.replace(QStringLiteral("%1"), m_dir.filePath(folder))),
                 qPrintable(messages().lastText()));
        QCOMPARE(messages().messages().last().title, QStringLiteral("Ostrzeżenie"));
        if (!before.isEmpty()) // the tool's own words stay under the details
            QVERIFY2(messages().messages().last().details.contains(QLatin1String("cannot open backup file")),
                     qPrintable(messages().messages().last().details));
        // Nothing is left behind: no dated file in the target and nothing in kopie. The marker
        // keeps the text the test database starts with.
        QVERIFY(!QFileInfo::exists(todaysBackup(m_dir.filePath(folder))));
        QVERIFY(filesIn(m_dir.filePath(QStringLiteral("kopie"))).isEmpty());
        QCOMPARE(marker(), QStringLiteral("I śniadanie"));

        // The message's OK leaves the dialog with what was typed, for another try.
        QVERIFY(archiveDialog->isVisible());
        QCOMPARE(child<QLineEdit>(archiveDialog, "Katalog")->text(), m_dir.filePath(folder));
        // With the real tool back and a writable folder typed, the same open dialog succeeds,
        // which shows the failure left it usable.
        GbakRunner::setProgram(QString());
        const QString other = m_dir.filePath(QStringLiteral("kopie/inny"));
        retypeText(child<QLineEdit>(archiveDialog, "Katalog"), other);
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QVERIFY(!archiveDialog->isVisible());
        QVERIFY(QFileInfo::exists(todaysBackup(other)));
    }

    void roundTripKeepsTheOldFile()
    {
        setMarker(QStringLiteral("w kopii"));
        const QString backup = makeBackup();
        setMarker(QStringLiteral("po kopii"));

        // The shown folder is no file: the chooser asks, and a cancel stops the restore.
        run(child<QAction>(mainWindow(), "Wczytajdane1"), m_dir.filePath(QStringLiteral("kopie")));
        // The chooser is asked for one existing file, filtered to both backup extensions, and its
        // empty answer ends the restore without any message.
        QCOMPARE(m_choices.size(), 1);
        QCOMPARE(m_choices.last().kind, FileChooser::Kind::OpenFile);
        QVERIFY(m_choices.last().filter.contains(QStringLiteral("*.GBK")));
        QVERIFY(m_choices.last().filter.contains(QStringLiteral("*.fbk")));
        QVERIFY(messages().messages().isEmpty());
        QVERIFY(archiveDialog->isVisible());
        QCOMPARE(marker(), QStringLiteral("po kopii"));

        // Nothing is replaced before the user has agreed, told which copy replaces what.
        m_chosen = backup;
        messages().answerNext(QMessageBox::No);
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), restoreQuestion(backup));
        // No is the default button, so pressing Enter on this question keeps the current data.
        QCOMPARE(messages().messages().last().defaultButton, QMessageBox::No);
        QVERIFY(archiveDialog->isVisible());
        QCOMPARE(marker(), QStringLiteral("po kopii"));
        // Until the user agrees, the database folder holds only ZODA.GDB; nothing has been moved
        // aside.
        QCOMPARE(filesIn(t().folder()), QStringList(QStringLiteral("ZODA.GDB")));

        messages().clear();
        messages().answerNext(QMessageBox::Yes);
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QVERIFY(!archiveDialog->isVisible());
        QCOMPARE(marker(), QStringLiteral("w kopii"));

        // The replaced file is kept beside the database, unchanged, and the user is told where.
        const QStringList kept = keptFiles();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(filesIn(t().folder()), QStringList({kept.first(), QStringLiteral("ZODA.GDB")}));
        const QString keptPath = QDir(t().folder()).filePath(kept.first());
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono przywracanie danych\n\n"
                                                       "Poprzednia baza danych została zachowana w pliku „%1”.")
                                            .arg(keptPath));
        // The kept file still holds the data as they were before the restore.
        QCOMPARE(markerOf(keptPath), QStringLiteral("po kopii"));
    }

    void backupAndRestoreKeepTheDatabasesRights_data()
    {
        // "mode": its owner's alone to write, its group's to read (chmod 0640);
        // "group": another user's, shared with the group users (chown nobody:users, chmod 0660);
        // "acl": its owner's, shared with one more user by an ACL (setfacl -m u:<user>:rw)
        QTest::addColumn<QString>("sharing");
        QTest::newRow("read by its group") << "mode";
        QTest::newRow("another user's, shared through a group") << "group";
        QTest::newRow("shared with a user by an ACL") << "acl";
    }
    // A backup is read by nobody who may not read the database (gbak alone would make it
    // readable by every user of the computer), and the restored database keeps the owner,
    // group, mode and ACL of the file it replaces.
    void backupAndRestoreKeepTheDatabasesRights()
    {
        QFETCH(QString, sharing);
        const struct group *users = ::getgrnam("users");
        // The group case needs root to hand the file to another owner, and needs a group named
        // users. usersId is read only in that case.
        if (sharing == QLatin1String("group") && (::geteuid() != 0 || !users))
            QSKIP("Giving a file another user and group needs root and the group users.");
        const gid_t usersId = users ? users->gr_gid : 0;
        const QString file = t().path();
        const QByteArray encoded = QFile::encodeName(file);
        // The connection is closed before the rights change; the backup below connects again.
        t().db().close();
        if (sharing == QLatin1String("mode")) {
            QCOMPARE(::chmod(encoded.constData(), 0640), 0);
        } else if (sharing == QLatin1String("group")) {
            QCOMPARE(::chown(encoded.constData(), 65534, usersId), 0);
            QCOMPARE(::chmod(encoded.constData(), 0660), 0);
        } else {
            QCOMPARE(::chmod(encoded.constData(), 0600), 0);
            // When the ACL cannot be set, errno separates a file system that takes no ACLs, which
            // skips the row, from any other error, which fails it.
            if (!FileAcl::give(file, FileAcl::grantingUser(0600, 54321))) {
                if (errno == EOPNOTSUPP)
                    QSKIP("The file system of the temporary folder takes no ACLs.");
                QFAIL(std::strerror(errno));
            }
        }
        struct stat database {};
        // The database's stat and ACL, taken after the change, are the reference that both the
        // backup and the restored file must match. Only the acl row has a stored ACL.
        QCOMPARE(::stat(encoded.constData(), &database), 0);
        const QByteArray acl = FileAcl::stored(file);
        QCOMPARE(acl.isEmpty(), sharing != QLatin1String("acl"));

        const QString backup = makeBackup();
        struct stat copy {};
        QCOMPARE(::stat(QFile::encodeName(backup).constData(), &copy), 0);
        // For the backup, only the group and the permission bits (07777 masks off the file type)
        // are compared; its owner is not.
        QCOMPARE(copy.st_gid, database.st_gid);
        QCOMPARE(copy.st_mode & 07777, database.st_mode & 07777);
        QCOMPARE(FileAcl::stored(backup), acl);

        messages().answerNext(QMessageBox::Yes);
        run(child<QAction>(mainWindow(), "Wczytajdane1"), backup);
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Poprawnie zakończono przywracanie danych")),
                 qPrintable(messages().lastText()));
        struct stat restored {};
        QCOMPARE(::stat(encoded.constData(), &restored), 0);
        // The restored file is new, yet its owner, group, mode and ACL must equal those of the
        // file it replaced.
        QVERIFY(restored.st_ino != database.st_ino); // a new file
        QCOMPARE(restored.st_uid, database.st_uid);
        QCOMPARE(restored.st_gid, database.st_gid);
        QCOMPARE(restored.st_mode & 07777, database.st_mode & 07777);
        QCOMPARE(FileAcl::stored(file), acl);
    }

    // ISC_USER and ISC_PASSWORD name a user of a database server: the database beside the
    // program is still written, copied and restored as its owner, with gbak too.
    void environmentUserDoesNotCountForTheLocalDatabase()
    {
        const QByteArray oldUser = qgetenv("ISC_USER"), oldPassword = qgetenv("ISC_PASSWORD");
        // The guard puts both variables back however the test ends, including an early return from
        // a failed check.
        const auto restoreEnvironment = qScopeGuard([&] {
            qputenv("ISC_USER", oldUser);
            qputenv("ISC_PASSWORD", oldPassword);
        });
        qputenv("ISC_USER", "KUCHARZ");
        qputenv("ISC_PASSWORD", "Tajne-Haslo-9");
        testDb->close(); // the next statement connects anew

        setMarker(QStringLiteral("w kopii"));
        const QString backup = makeBackup();
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        setMarker(QStringLiteral("po kopii"));

        m_chosen = backup;
        messages().clear();
        child<QAction>(mainWindow(), "Wczytajdane1")->trigger();
        QVERIFY(archiveDialog->isVisible());
        // Typing the backup folder instead of the file sends the restore through the chooser,
        // which answers with m_chosen.
        retypeText(child<QLineEdit>(archiveDialog, "Katalog"), m_dir.filePath(QStringLiteral("kopie")));
        messages().answerNext(QMessageBox::Yes); // replace the current data
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Poprawnie zakończono przywracanie danych")),
                 qPrintable(messages().lastText()));
        QCOMPARE(marker(), QStringLiteral("w kopii"));
        // A write after the restore shows the restored file can be written by the program's own
        // connection.
        setMarker(QStringLiteral("po przywróceniu"));
        QCOMPARE(marker(), QStringLiteral("po przywróceniu"));
    }

    // Each failure says in Polish what went wrong; gbak's own English words are only under the details.
    // The dialog stays open with the file typed.
    void badRestores_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("detail");    // %1 the backup file, %2 the database's folder
        QTest::addColumn<QString>("toolWords"); // under the details; empty: none
        QTest::newRow("junk file") << "junk"
                                   << "Plik „%1” nie jest kopią zapasową bazy danych albo kopia jest uszkodzona."
                                   << "expected backup description record";
        QTest::newRow("empty file") << "empty" << "Plik „%1” jest pusty: nie jest kopią zapasową."
                                    << "expected backup description record";
        QTest::newRow("unreadable file") << "unreadable" << "Nie można odczytać pliku „%1”: brak uprawnień do jego odczytu"
                                         << "cannot open backup file";
        QTest::newRow("backup of another database") << "other" << "W kopii brakuje tabel programu:" << "";
        QTest::newRow("missing tool") << "tool" << "Nie można uruchomić programu gbak" << "";
        QTest::newRow("folder cannot be written")
            << "folder" << "Brak uprawnień do zapisu w katalogu bazy danych „%2”" << "Permission denied";
        QTest::newRow("full disk") << "full"
                                   << "Na dysku z bazą danych (katalog „%2”) zabrakło miejsca na przywracaną bazę."
                                   << "No space left on device";
    }

    void badRestores()
    {
        QFETCH(QString, kind);
        QFETCH(QString, detail);
        QFETCH(QString, toolWords);
        if ((kind == QLatin1String("folder") || kind == QLatin1String("unreadable")) && geteuid() == 0)
            QSKIP("running as root, file permissions do not stop reading or writing");

        setMarker(QStringLiteral("znacznik"));
        // All rows share this name in the temporary folder, so each row starts by removing it.
        const QString file = m_dir.filePath(QStringLiteral("kopia.GBK"));
        QFile::remove(file);
        // The other row builds, with isql-fb, a database holding only a POSILKI table and backs it
        // up with the real gbak. This gives a valid backup that lacks the program's other tables.
        // The folder other is deleted when the block ends; only the backup outside it is used.
        if (kind == QLatin1String("other")) {
            QTemporaryDir other;
            const QString database = other.filePath(QStringLiteral("INNA.FDB"));
            QFile script(other.filePath(QStringLiteral("inna.sql")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("CREATE DATABASE '%1'; CREATE TABLE POSILKI (ID_POSILKI INTEGER, NAZWA VARCHAR(40));"
                                        " COMMIT;\n").arg(database).toUtf8());
            script.close();
            QCOMPARE(QProcess::execute(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), script.fileName()}), 0);
            QCOMPARE(QProcess::execute(GbakRunner::program(), {QStringLiteral("-b"), database, file}), 0);
        } else if (kind == QLatin1String("folder") || kind == QLatin1String("full")
                   || kind == QLatin1String("unreadable")) {
            // These kinds need a complete backup of the program's own database. It is moved to
            // kopia.GBK so that the later retry can restore it.
            makeBackup();
            QFile::remove(file);
            QVERIFY(QFile::rename(todaysBackup(m_dir.filePath(QStringLiteral("kopie"))), file));
        } else {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // The empty kind leaves the file at zero bytes, while junk gets one line of plain
            // text.
            if (kind != QLatin1String("empty"))
                junk.write("to nie jest kopia zapasowa\n");
        }
        if (kind == QLatin1String("tool"))
            GbakRunner::setProgram(m_dir.filePath(QStringLiteral("brak/gbak")));
        if (kind == QLatin1String("folder"))
            QFile::setPermissions(t().folder(), QFile::ReadOwner | QFile::ExeOwner);
        if (kind == QLatin1String("unreadable"))
            QFile::setPermissions(file, QFile::WriteOwner);
        if (kind == QLatin1String("full")) // every write of the restored database fails as on a full disk
            GbakRunner::setProgram(wrappedGbak(QStringLiteral("for last in \"$@\"; do :; done\n"
                                                              "rm -f \"$last\"; ln -s /dev/full \"$last\"")));
        // A failed restore must leave exactly these files in the database folder.
        const QStringList before = filesIn(t().folder());

        messages().answerNext(QMessageBox::Yes);
        run(child<QAction>(mainWindow(), "Wczytajdane1"), file);
        // Write rights come back right after the attempt, so later checks and cleanup can use the
        // folder even when a check fails.
        QFile::setPermissions(t().folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A file was typed, so the chooser is never asked.
        QVERIFY(m_choices.isEmpty());
        const Msg::Request &shown = messages().messages().last();
        QCOMPARE(shown.title, QStringLiteral("Ostrzeżenie"));
        detail = QStringLiteral("Nie przywrócono danych.\n\n")
                 + QString(detail).replace(QStringLiteral("%1"), file).replace(QStringLiteral("%2"), t().folder());
        QVERIFY2(shown.text.startsWith(detail), qPrintable(shown.text));
        // gbak's own prefixed lines never reach the main text.
        QVERIFY2(!shown.text.contains(QStringLiteral("gbak:")), qPrintable(shown.text));
        if (toolWords.isEmpty())
            QCOMPARE(shown.details, QString());
        else
            QVERIFY2(shown.details.contains(toolWords), qPrintable(shown.details));
        QCOMPARE(filesIn(t().folder()), before);
        QCOMPARE(marker(), QStringLiteral("znacznik"));

        // The message's OK leaves the dialog with the file typed, for another try.
        QVERIFY(archiveDialog->isVisible());
        QCOMPARE(child<QLineEdit>(archiveDialog, "Katalog")->text(), file);
        const bool wholeBackup = kind == QLatin1String("folder") || kind == QLatin1String("full")
                                 || kind == QLatin1String("unreadable");
        // Only the kinds built from a real backup can succeed once their cause is removed. The
        // other kinds cancel the dialog and end here.
        if (!wholeBackup) {
            click(child<QPushButton>(archiveDialog, "AnulujBut"));
            QVERIFY(!archiveDialog->isVisible());
            return;
        }
        // Once the cause is gone, "Wykonaj" again restores from the file as typed.
        GbakRunner::setProgram(QString());
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        messages().clear();
        messages().answerNext(QMessageBox::Yes);
        click(child<QPushButton>(archiveDialog, "ZatwierdzBut"));
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Poprawnie zakończono przywracanie danych")),
                 qPrintable(messages().lastText()));
        QVERIFY(!archiveDialog->isVisible());
    }

    // gbak asks on its input for another volume when the target folder is full or the
    // backup ends early; it gets no input, so it fails at once, and the user is told why.
    void toolThatWouldAskForAVolume_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("detail");
        QTest::newRow("backup into a full folder")
            << true << QStringLiteral("Kopia zapasowa nie zmieściła się w katalogu „%1”: brak miejsca na dysku.");
        QTest::newRow("restore of a truncated backup")
            << false << QStringLiteral("Plik „%1” nie jest pełną kopią zapasową: kończy się przed końcem danych");
    }

    void toolThatWouldAskForAVolume()
    {
        QFETCH(bool, backup);
        QFETCH(QString, detail);
        setMarker(QStringLiteral("w kopii"));
        const QString earlier = makeBackup();
        // The earlier backup's bytes are kept so that the test can show the failed run left them
        // untouched.
        QFile earlierFile(earlier);
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = earlierFile.readAll();
        earlierFile.close();
        setMarker(QStringLiteral("po kopii"));
        const QStringList databaseFiles = filesIn(t().folder());

        if (backup) {
            // Every write into the target fails as on a full disk.
            GbakRunner::setProgram(wrappedGbak(QStringLiteral("for last in \"$@\"; do :; done\n"
                                                              "rm -f \"$last\"; ln -s /dev/full \"$last\"")));
            messages().answerNext(QMessageBox::Yes); // replace today's backup
            // The target is the earlier backup's folder, so the program first asks to replace
            // today's file, and the script then breaks every write into it.
            run(child<QAction>(mainWindow(), "Kopiujdane1"), QFileInfo(earlier).absolutePath());
            detail = detail.arg(QFileInfo(earlier).absolutePath());
        } else {
            const QString truncated = m_dir.filePath(QStringLiteral("ucięta.GBK"));
            QFile file(truncated);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The first half of the backup's bytes, for example 4000 of 8000, makes a file that
            // ends before its data do.
            file.write(earlierBytes.left(earlierBytes.size() / 2));
            file.close();
            // With no commands, the script runs the real tool under the time limit alone, so a
            // tool waiting for input ends instead of hanging.
            GbakRunner::setProgram(wrappedGbak(QString()));
            messages().answerNext(QMessageBox::Yes);
            run(child<QAction>(mainWindow(), "Wczytajdane1"), truncated);
            detail = detail.arg(truncated);
        }
        const QString heading = backup ? QStringLiteral("Nie skopiowano") : QStringLiteral("Nie przywrócono danych.");
        QVERIFY2(messages().lastText().startsWith(heading + QStringLiteral("\n\n") + detail),
                 qPrintable(messages().lastText()));
        // The tool's prompt for another volume must not reach the user's message.
        QVERIFY(!messages().lastText().contains(QStringLiteral("Press return")));

        // The earlier backup and the database are as they were.
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        QCOMPARE(earlierFile.readAll(), earlierBytes);
        // Only the earlier backup remains in its folder, with no partial file beside it.
        QCOMPARE(filesIn(QFileInfo(earlier).absolutePath()), QStringList(QFileInfo(earlier).fileName()));
        QCOMPARE(filesIn(t().folder()), databaseFiles);
        QCOMPARE(marker(), QStringLiteral("po kopii"));
    }

    // Another program (or a second connection) has the database open: the restore is
    // refused before anything changes, so nothing it writes goes into a replaced file.
    void restoreRefusedWhileTheDatabaseIsInUse_data()
    {
        QTest::addColumn<bool>("otherProgram");
        QTest::newRow("another program") << true;
        QTest::newRow("another connection") << false;
    }

    void restoreRefusedWhileTheDatabaseIsInUse()
    {
        QFETCH(bool, otherProgram);
        setMarker(QStringLiteral("w kopii"));
        const QString backup = makeBackup();
        setMarker(QStringLiteral("po kopii"));
        const QStringList before = filesIn(t().folder());

        // Declared outside the branches so that they stay alive, holding the database, through the
        // restore attempt.
        QProcess isql;
        Database connection;
        if (otherProgram) {
            testDb->close(); // the embedded engine lets one program at a time have the file
            // isql attaches first, then runs what it reads: the file appears once it has the database.
            const QString attached = m_dir.filePath(QStringLiteral("isql-attached"));
            QFile::remove(attached);
            isql.setProcessChannelMode(QProcess::ForwardedChannels);
            isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), t().path()});
            QVERIFY(isql.waitForStarted(30000));
            isql.write(QStringLiteral("SHELL touch '%1';\n").arg(attached).toUtf8());
            // The wait ends when the file appears or when isql quits early, for example after
            // failing to attach. The state check then tells these two apart.
            QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(attached) || isql.state() != QProcess::Running; }, 60000));
            QCOMPARE(isql.state(), QProcess::Running);
        } else {
            connection.setDatabaseName(t().path());
            connection.connection();
        }

        messages().answerNext(QMessageBox::Yes);
        run(child<QAction>(mainWindow(), "Wczytajdane1"), backup);
        // The refusal names the database's path, and it comes before any file in the database
        // folder changes.
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Nie przywrócono danych.\n\nZ bazy danych „%1” korzysta "
                                                                 "teraz inny program.")
                                                      .arg(t().path())),
                 qPrintable(messages().lastText()));
        QCOMPARE(filesIn(t().folder()), before);

        if (otherProgram) {
            // Closing isql's input lets it reach the end of its input and quit, which releases the
            // database before the marker is read again.
            isql.closeWriteChannel();
            QVERIFY(isql.waitForFinished(60000));
        } else {
            connection.close();
        }
        QCOMPARE(marker(), QStringLiteral("po kopii"));
    }

    // The swap leaves a database under the program's name at every step; a program killed
    // between the steps has the restore finished at its next start.
    void swapCutShort_data()
    {
        QTest::addColumn<int>("cutAfter");
        QTest::newRow("whole") << 0;
        QTest::newRow("cut after keeping the old file") << 1;
        QTest::newRow("cut after moving the new file in") << 2;
    }

    void swapCutShort()
    {
        QFETCH(int, cutAfter);
        setMarker(QStringLiteral("w kopii"));
        const QString backup = makeBackup();
        setMarker(QStringLiteral("po kopii"));

        QList<int> stepsWithoutDatabase;
        int steps = 0;
        // The observer runs after each swap step with that step's number. It notes any step after
        // which no non-empty file carries the database's name, and it throws at step cutAfter to
        // stop the restore as a killed program would stop.
        DatabaseArchive::setSwapObserver([&](int step) {
            ++steps;
            if (!QFileInfo(t().path()).isFile() || QFileInfo(t().path()).size() == 0)
                stepsWithoutDatabase << step;
            if (step == cutAfter)
                throw std::runtime_error("program killed");
        });
        bool cut = false;
        try {
            // restore is called directly rather than through the dialog, so the observer's
            // exception reaches the catch below.
            QVERIFY(DatabaseArchive::restore(*testDb, backup).ok);
        } catch (const std::runtime_error &) {
            cut = true;
        }
        // The observer is removed before any check, so a failed check leaves none behind for later
        // tests.
        DatabaseArchive::setSwapObserver({});
        QCOMPARE(cut, cutAfter != 0);
        // A whole swap counts two steps; a cut one stops at the cut, so cutAfter 1 counts one
        // step.
        QCOMPARE(steps, cutAfter == 0 ? 2 : cutAfter);
        QCOMPARE(stepsWithoutDatabase, QList<int>());

        // The next start finishes what the swap began.
        testDb->close();
        // Only a swap cut after keeping the old file leaves work for the next start. A second call
        // finds nothing, so the finishing happens once.
        QCOMPARE(DatabaseArchive::finishInterruptedRestore(t().path()), cutAfter == 1);
        QVERIFY(!DatabaseArchive::finishInterruptedRestore(t().path()));
        const QStringList kept = keptFiles();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(filesIn(t().folder()), QStringList({kept.first(), QStringLiteral("ZODA.GDB")}));
        QCOMPARE(marker(), QStringLiteral("w kopii"));
        testDb->close();
        const QString keptPath = QDir(t().folder()).filePath(kept.first());
        struct stat database {};
        struct stat keptFile {};
        QCOMPARE(::stat(QFile::encodeName(t().path()).constData(), &database), 0);
        QCOMPARE(::stat(QFile::encodeName(keptPath).constData(), &keptFile), 0);
        QVERIFY(database.st_ino != keptFile.st_ino); // a file of its own, not a second name
        QCOMPARE(markerOf(keptPath), QStringLiteral("po kopii"));
    }

    // Through a server: the credentials go to gbak in its environment, never among its
    // arguments; the restore is refused, saying why.
    void serverPrefix()
    {
        const QString log = m_dir.filePath(QStringLiteral("wywołania.txt"));
        // The script logs each argument and the two environment variables, then writes a small
        // file at its last argument so that the program finds some output.
        GbakRunner::setProgram(writeStandInGbak(
            m_dir.path(), QStringLiteral("for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> '%1'; done\n"
                                         "printf 'user:%s\\npassword:%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\" >> '%1'\n"
                                         "for last in \"$@\"; do :; done; echo kopia > \"$last\"")
                              .arg(log)));
        const QByteArray oldUser = qgetenv("ISC_USER"), oldPassword = qgetenv("ISC_PASSWORD");
        // No guard is used here; the variables are put back right after run, before any check can
        // return.
        qputenv("ISC_USER", "ZODA");
        qputenv("ISC_PASSWORD", "Tajne-Haslo-9");
        const QString serverName = QStringLiteral("serwer:") + t().path();
        // The database name gets a host part in front, so the program treats it as reached through
        // a server.
        testDb->setDatabaseName(serverName);

        const QString folder = m_dir.filePath(QStringLiteral("kopie"));
        run(child<QAction>(mainWindow(), "Kopiujdane1"), folder);
        qputenv("ISC_USER", oldUser);
        qputenv("ISC_PASSWORD", oldPassword);
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The log must hold exactly these lines: the output goes to a .part name, and the
        // credentials appear only as environment values, never as arguments.
        QCOMPARE(lines, QStringList({QStringLiteral("arg:-b"), QStringLiteral("arg:") + serverName,
                                     QStringLiteral("arg:") + todaysBackup(folder) + QStringLiteral(".part"),
                                     QStringLiteral("user:ZODA"), QStringLiteral("password:Tajne-Haslo-9")}));
        // After success, the output ends under today's name.
        QVERIFY(QFileInfo::exists(todaysBackup(folder)));

        recorded.close();
        QFile::remove(log);
        messages().clear();
        child<QAction>(mainWindow(), "Wczytajdane1")->trigger();
        // The restore is refused before its dialog opens, and the tool never runs, since no new
        // log is written.
        QVERIFY(!archiveDialog->isVisible());
        QVERIFY(messages().lastText().contains(QStringLiteral("przez serwer")));
        QVERIFY(!QFileInfo::exists(log));
    }

    void refusedWhileADocumentIsOpen()
    {
        // A plain QWidget subwindow in the MDI area is enough for both commands to refuse.
        mainWindow()->mdiArea()->addSubWindow(new QWidget)->show();
        for (QAction *command : {child<QAction>(mainWindow(), "Kopiujdane1"), child<QAction>(mainWindow(), "Wczytajdane1")}) {
            messages().clear();
            command->trigger();
            QVERIFY(!archiveDialog->isVisible());
            QCOMPARE(messages().messages().size(), 1);
            // Each message names the refused command by that command's own action text.
            QVERIFY(messages().lastText().contains(command->text()));
        }
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test, with
// init and cleanup around each one.
QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
