#include "ProgramStart.h"
#include "StandInGbak.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/MainForm.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/GbakRunner.h"
#include "transfer/USave.h"
#include "widgets/FileChooser.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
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

#include <unistd.h>

// "Kopiuj dane" and "Wczytaj dane" with the real gbak, on the program's own main window.
class TestArchive : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunningProgram> m_program;
    QList<FileChooser::Request> m_choices;
    QString m_chosen; // what the next chooser answers; empty = cancelled

    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }

    QString marker() { return t().scalar(QStringLiteral("SELECT NAZWA FROM POSILKI WHERE ID_POSILKI = 0")).toString(); }

    void setMarker(const QString &text)
    {
        t().db().query()
            .prepare(QStringLiteral("UPDATE POSILKI SET NAZWA = :NAZWA WHERE ID_POSILKI = 0"))
            .bind(QStringLiteral("NAZWA"), text)
            .exec();
        QVERIFY(t().db().commit());
    }

    // Opens the dialog with the command, types the location and presses "Wykonaj".
    void run(QAction *command, const QString &location)
    {
        messages().clear();
        command->trigger();
        QVERIFY(Save->isVisible());
        retypeText(Save->Katalog, location);
        click(Save->ZatwierdzBut);
    }

    QString todaysBackup(const QString &folder)
    {
        return QDir(folder).filePath(DatabaseArchive::backupFileName(QDate::currentDate()));
    }

    QString makeBackup()
    {
        const QString folder = m_dir.filePath(QStringLiteral("kopie"));
        run(Main->Kopiujdane1, folder);
        if (messages().lastText() != QStringLiteral("Poprawnie zakończono archiwizację"))
            qWarning("backup failed: %s", qPrintable(messages().lastText()));
        return todaysBackup(folder);
    }

    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        m_choices.clear();
        m_chosen.clear();
        FileChooser::setHandler([this](const FileChooser::Request &request) {
            m_choices << request;
            return m_chosen;
        });
    }

    void cleanup()
    {
        FileChooser::setHandler({});
        GbakRunner::setProgram(QString());
        m_program.reset();
        QDir(m_dir.filePath(QStringLiteral("kopie"))).removeRecursively();
    }

    void dialogTextsOfBothModes()
    {
        QSettings(QStringLiteral("VERMADI"), QStringLiteral("Zoda6.0")).remove(QStringLiteral("ArchZoda"));
        Main->Kopiujdane1->trigger();
        QCOMPARE(Save->windowTitle(), QStringLiteral("Kopiuj dane - szybka kopia"));
        QCOMPARE(Save->Label1->text(), QStringLiteral("Utwórz kopię zapasową plików baz w katalogu :"));
        QCOMPARE(Save->Katalog->text(), QDir::home().filePath(QStringLiteral("ArchZoda")));
        retypeText(Save->Katalog, QStringLiteral("/inny"));
        click(Save->AnulujBut);
        QVERIFY(!Save->isVisible());

        Main->Wczytajdane1->trigger();
        QCOMPARE(Save->windowTitle(), QStringLiteral("Wczytaj dane"));
        QCOMPARE(Save->Label1->text(), QStringLiteral("Wczytaj kopię zapasową z katalogu :"));
        QCOMPARE(Save->Label2->text(), QStringLiteral("Zostanie przywrócona baza z dnia podanego w nazwie katalogu"));
        QCOMPARE(Save->Katalog->text(), QDir::home().filePath(QStringLiteral("ArchZoda"))); // reset at every showing
        click(Save->AnulujBut);
        QVERIFY(messages().messages().isEmpty());
    }

    void backupWhileConnectedAndAskBeforeReplacing()
    {
        setMarker(QStringLiteral("przed kopią"));
        const QString folder = m_dir.filePath(QStringLiteral("kopie/nowy katalog"));
        run(Main->Kopiujdane1, folder);
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QVERIFY(!Save->isVisible());
        QCOMPARE(filesIn(folder), QStringList(DatabaseArchive::backupFileName(QDate::currentDate())));
        QCOMPARE(Save->ArchivePath, todaysBackup(folder));
        // The connection comes back with the next statement.
        QCOMPARE(marker(), QStringLiteral("przed kopią"));

        // The same day again: nothing runs until the user agrees to replace the file.
        const qint64 size = QFileInfo(todaysBackup(folder)).size();
        QFile(todaysBackup(folder)).resize(10);
        messages().answerNext(QMessageBox::No);
        run(Main->Kopiujdane1, folder);
        QCOMPARE(messages().messages().size(), 1);
        QVERIFY(messages().lastText().contains(QStringLiteral("już istnieje")));
        QVERIFY(Save->isVisible());
        QCOMPARE(QFileInfo(todaysBackup(folder)).size(), qint64(10));

        messages().answerNext(QMessageBox::Yes);
        click(Save->ZatwierdzBut);
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QCOMPARE(QFileInfo(todaysBackup(folder)).size(), size);
        QCOMPARE(filesIn(folder).size(), 1);
    }

    void backupFailures_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("missingTool");
        QTest::addColumn<QString>("detail");
        QTest::newRow("folder under a file") << QStringLiteral("plik/kopie") << false
                                             << QStringLiteral("Nie można utworzyć katalogu");
        QTest::newRow("missing tool") << QStringLiteral("kopie") << true << QStringLiteral("Nie można uruchomić programu gbak");
    }

    void backupFailures()
    {
        QFETCH(QString, folder);
        QFETCH(bool, missingTool);
        QFETCH(QString, detail);
        QFile file(m_dir.filePath(QStringLiteral("plik")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (missingTool)
            GbakRunner::setProgram(m_dir.filePath(QStringLiteral("brak/gbak")));

        run(Main->Kopiujdane1, m_dir.filePath(folder));
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Nie skopiowano\n\n") + detail),
                 qPrintable(messages().lastText()));
        QCOMPARE(messages().messages().last().title, QStringLiteral("Ostrzeżenie"));
        QVERIFY(!QFileInfo::exists(todaysBackup(m_dir.filePath(folder))));
        QVERIFY(filesIn(m_dir.filePath(QStringLiteral("kopie"))).isEmpty());
        QCOMPARE(marker(), QStringLiteral("I śniadanie"));
    }

    void roundTripKeepsTheOldFile()
    {
        setMarker(QStringLiteral("w kopii"));
        const QString backup = makeBackup();
        setMarker(QStringLiteral("po kopii"));

        // The shown folder is no file: the chooser asks, and a cancel stops the restore.
        run(Main->Wczytajdane1, m_dir.filePath(QStringLiteral("kopie")));
        QCOMPARE(m_choices.size(), 1);
        QCOMPARE(m_choices.last().kind, FileChooser::Kind::OpenFile);
        QVERIFY(m_choices.last().filter.contains(QStringLiteral("*.GBK")));
        QVERIFY(m_choices.last().filter.contains(QStringLiteral("*.fbk")));
        QVERIFY(messages().messages().isEmpty());
        QVERIFY(Save->isVisible());
        QCOMPARE(marker(), QStringLiteral("po kopii"));

        m_chosen = backup;
        click(Save->ZatwierdzBut);
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono przywracanie danych"));
        QVERIFY(!Save->isVisible());
        QCOMPARE(marker(), QStringLiteral("w kopii"));

        // The replaced file is kept beside the database, unchanged.
        QStringList kept = QDir(t().folder()).entryList({QStringLiteral("ZODA-*.GDB")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(filesIn(t().folder()), QStringList({kept.first(), QStringLiteral("ZODA.GDB")}));
        TDB old;
        old.setDatabaseName(QDir(t().folder()).filePath(kept.first()));
        SqlQuery query = old.query();
        query.exec(QStringLiteral("SELECT NAZWA FROM POSILKI WHERE ID_POSILKI = 0"));
        QCOMPARE(query.scalar().toString(), QStringLiteral("po kopii"));
    }

    // ISC_USER and ISC_PASSWORD name a user of a database server: the database beside the
    // program is still written, copied and restored as its owner, with gbak too.
    void environmentUserDoesNotCountForTheLocalDatabase()
    {
        const QByteArray oldUser = qgetenv("ISC_USER"), oldPassword = qgetenv("ISC_PASSWORD");
        const auto restoreEnvironment = qScopeGuard([&] {
            qputenv("ISC_USER", oldUser);
            qputenv("ISC_PASSWORD", oldPassword);
        });
        qputenv("ISC_USER", "KUCHARZ");
        qputenv("ISC_PASSWORD", "Tajne-Haslo-9");
        DB->close(); // the next statement connects anew

        setMarker(QStringLiteral("w kopii"));
        const QString backup = makeBackup();
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        setMarker(QStringLiteral("po kopii"));

        m_chosen = backup;
        run(Main->Wczytajdane1, m_dir.filePath(QStringLiteral("kopie")));
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono przywracanie danych"));
        QCOMPARE(marker(), QStringLiteral("w kopii"));
        setMarker(QStringLiteral("po przywróceniu"));
        QCOMPARE(marker(), QStringLiteral("po przywróceniu"));
    }

    void badRestores_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("junk file") << "junk" << "gbak: ERROR:";
        QTest::newRow("backup of another database") << "other" << "W kopii brakuje tabel programu:";
        QTest::newRow("missing tool") << "tool" << "Nie można uruchomić programu gbak";
        QTest::newRow("folder cannot be written") << "folder" << "gbak: ERROR:";
    }

    void badRestores()
    {
        QFETCH(QString, kind);
        QFETCH(QString, detail);
        if (kind == QLatin1String("folder") && geteuid() == 0)
            QSKIP("running as root, folder permissions do not stop writing");

        setMarker(QStringLiteral("znacznik"));
        const QString file = m_dir.filePath(QStringLiteral("kopia.GBK"));
        QFile::remove(file);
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
        } else {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("to nie jest kopia zapasowa\n");
        }
        if (kind == QLatin1String("tool"))
            GbakRunner::setProgram(m_dir.filePath(QStringLiteral("brak/gbak")));
        if (kind == QLatin1String("folder")) {
            makeBackup();
            QFile::remove(file);
            QVERIFY(QFile::rename(todaysBackup(m_dir.filePath(QStringLiteral("kopie"))), file));
            QFile::setPermissions(t().folder(), QFile::ReadOwner | QFile::ExeOwner);
        }
        const QStringList before = filesIn(t().folder());

        run(Main->Wczytajdane1, file);
        QFile::setPermissions(t().folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(m_choices.isEmpty());
        QVERIFY2(messages().lastText().startsWith(QStringLiteral("Nie skopiowano\n\n") + detail),
                 qPrintable(messages().lastText()));
        QCOMPARE(filesIn(t().folder()), before);
        QCOMPARE(marker(), QStringLiteral("znacznik"));
    }

    // Through a server: the credentials go to gbak in its environment, never among its
    // arguments; the restore is refused, saying why.
    void serverPrefix()
    {
        const QString log = m_dir.filePath(QStringLiteral("wywołania.txt"));
        GbakRunner::setProgram(writeStandInGbak(
            m_dir.path(), QStringLiteral("for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> '%1'; done\n"
                                         "printf 'user:%s\\npassword:%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\" >> '%1'\n"
                                         "for last in \"$@\"; do :; done; echo kopia > \"$last\"")
                              .arg(log)));
        const QByteArray oldUser = qgetenv("ISC_USER"), oldPassword = qgetenv("ISC_PASSWORD");
        qputenv("ISC_USER", "ZODA");
        qputenv("ISC_PASSWORD", "Tajne-Haslo-9");
        const QString serverName = QStringLiteral("serwer:") + t().path();
        DB->setDatabaseName(serverName);

        const QString folder = m_dir.filePath(QStringLiteral("kopie"));
        run(Main->Kopiujdane1, folder);
        qputenv("ISC_USER", oldUser);
        qputenv("ISC_PASSWORD", oldPassword);
        QCOMPARE(messages().lastText(), QStringLiteral("Poprawnie zakończono archiwizację"));
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, QStringList({QStringLiteral("arg:-b"), QStringLiteral("arg:") + serverName,
                                     QStringLiteral("arg:") + todaysBackup(folder) + QStringLiteral(".part"),
                                     QStringLiteral("user:ZODA"), QStringLiteral("password:Tajne-Haslo-9")}));
        QVERIFY(QFileInfo::exists(todaysBackup(folder)));

        recorded.close();
        QFile::remove(log);
        messages().clear();
        Main->Wczytajdane1->trigger();
        QVERIFY(!Save->isVisible());
        QVERIFY(messages().lastText().contains(QStringLiteral("przez serwer")));
        QVERIFY(!QFileInfo::exists(log));
    }

    void refusedWhileADocumentIsOpen()
    {
        Main->mdiArea()->addSubWindow(new QWidget)->show();
        for (QAction *command : {Main->Kopiujdane1, Main->Wczytajdane1}) {
            messages().clear();
            command->trigger();
            QVERIFY(!Save->isVisible());
            QCOMPARE(messages().messages().size(), 1);
            QVERIFY(messages().lastText().contains(command->text()));
        }
    }
};

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
