#include "StandInGbak.h"

#include "db/ProgramEnd.h"
#include "db/Database.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/GbakRunner.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// The child's part: a program that, like the real one, takes its ending signals and ends
// its event loops on them, and backs databaseName up into backupFile with tool.
int backupAsTheProgram(int argc, char *argv[])
{
    // Signals are taken before the QApplication exists and the handler is installed after it. The
    // handler runs ProgramEnd::run and then ends the event loop.
    ProgramEnd::takeSignals();
    QApplication app(argc, argv);
    ProgramEnd::catchSignals([](int signal) {
        ProgramEnd::run();
        // This code only ends the loop; the process still returns through the outcome below, so a
        // stopped backup exits with 1, which the signal test expects.
        QCoreApplication::exit(128 + signal);
    });
    // argv[2] to argv[4] are the database name, backup file and tool, in the order
    // startBackupChild passes them; main checks argc is 5.
    GbakRunner::setProgram(QString::fromLocal8Bit(argv[4]));
    Database db;
    db.setDatabaseName(QString::fromLocal8Bit(argv[2]));
    const DatabaseArchive::Outcome outcome = DatabaseArchive::backup(db, QString::fromLocal8Bit(argv[3]));
    // The detail goes to stdout so the parent can look for "przerwano" in it.
    std::printf("%s\n", outcome.detail.toLocal8Bit().constData());
    return outcome.ok ? 0 : 1;
}

// A stand-in that notes its process number in pidFile before the given commands.
QString standInNotingItsPid(const QString &folder, const QString &pidFile, const QString &commands)
{
    // $$ is the shell's own pid; because the commands end in exec sleep, the sleeping process
    // keeps that pid.
    return writeStandInGbak(folder, QStringLiteral("echo $$ > '%1'\n").arg(pidFile) + commands);
}

qint64 pidFrom(const QString &pidFile)
{
    QFile file(pidFile);
    // Gives 0 while the file is missing or unreadable, so callers can poll until it is above 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// Alive, and not merely waiting to be reaped.
bool isRunning(qint64 pid)
{
    // Signal 0 only checks that the process exists, and a zombie still passes, hence the /proc
    // state check.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows ") " after the command name, which may itself hold parentheses, so
    // the last ')' is used; in "1234 (sleep) S" end is 11 and mid(13, 1) is "S".
    const int end = text.lastIndexOf(')');
    return end < 0 || text.mid(end + 2, 1) != "Z";
}

// Starts the test program itself as a program backing a database up.
void startBackupChild(QProcess &child, const QString &backupFile, const QString &tool)
{
    // The child's stderr goes straight to the test's stderr, while stdout stays readable for the
    // outcome detail.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--backup"), QStringLiteral("serwer:/dane/ZODA.GDB"), backupFile, tool});
}

} // namespace

class TestGbakRunner : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { GbakRunner::setProgram(QString()); }

    void outcome_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("failureText");

        QTest::newRow("ends well") << "echo gotowe; exit 0" << false << true << QString();
        QTest::newRow("error text on stderr")
            << "echo 'cannot open backup file x.GBK' >&2; exit 1" << false << false << "cannot open backup file x.GBK";
        QTest::newRow("fails without a word") << "exit 3" << false << false << "Program gbak zakończył pracę z kodem 3.";
        // The script kills itself, so there is no exit code to report, only an abnormal end.
        QTest::newRow("killed") << "kill -9 $$" << false << false << "Program gbak zakończył się nieprawidłowo.";
        // gbak at the end of a volume (a full disk, a truncated backup) asks for the next
        // one on its input; nobody is there to answer, so it must read the end at once.
        QTest::newRow("asks for another volume")
            << "printf 'Done with volume #0, \"kopia.GBK\"\\tPress return to reopen that file, or type a new\\n'\n"
               "if ! timeout 60 head -n 1 > /dev/null; then echo 'nobody answered'; exit 0; fi\n"
               "echo 'ERROR: Backup incomplete'; exit 1"
            << false << false << "Program gbak nie mógł dokończyć pracy: plik kopii zapasowej skończył się";
        // The path lies under a folder "brak" that is never created, so the start fails and no
        // body is needed.
        QTest::newRow("missing tool") << QString() << true << false << "Nie można uruchomić programu gbak";
    }

    void outcome()
    {
        QFETCH(QString, body);
        QFETCH(bool, missing);
        QFETCH(bool, succeeded);
        QFETCH(QString, failureText);

        QTemporaryDir dir;
        GbakRunner::setProgram(missing ? dir.filePath(QStringLiteral("brak/gbak")) : writeStandInGbak(dir.path(), body));
        const GbakResult result = GbakRunner::run({QStringLiteral("-z")}, QStringLiteral("Próba"));

        QCOMPARE(result.succeeded(), succeeded);
        // started is false only in the missing-tool row.
        QCOMPARE(result.started, !missing);
        if (succeeded)
            QCOMPARE(result.output.trimmed(), QStringLiteral("gotowe"));
        else
            QVERIFY2(result.failureText().startsWith(failureText), qPrintable(result.failureText()));
    }

    // Arguments reach the tool one by one as given, with no shell between; credentials
    // only through its environment.
    void argumentsAndEnvironment()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.txt"));
        // Each argument is logged on its own line; a shell in between would split the third
        // argument at its spaces, expand $HOME and run ls after the semicolon.
        GbakRunner::setProgram(writeStandInGbak(dir.path(), QStringLiteral("for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> '%1'; done\n"
                                                             "printf 'user:%s\\npassword:%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\" >> '%1'")
                                                  .arg(log)));
        const QStringList arguments{QStringLiteral("-b"), QStringLiteral("serwer:/dane/ZODA.GDB"),
                                    QStringLiteral("/kopie/z odstępem \"i\" $HOME; ls.GBK")};
        // The user and password pair is expected back only as ISC_USER and ISC_PASSWORD, never
        // among the arguments.
        const GbakResult result =
            GbakRunner::run(arguments, QStringLiteral("Próba"), nullptr, {QStringLiteral("ZODA"), QStringLiteral("tajne")});
        QVERIFY2(result.succeeded(), qPrintable(result.failureText()));

        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, QStringList({QStringLiteral("arg:-b"), QStringLiteral("arg:serwer:/dane/ZODA.GDB"),
                                     QStringLiteral("arg:/kopie/z odstępem \"i\" $HOME; ls.GBK"),
                                     QStringLiteral("user:ZODA"), QStringLiteral("password:tajne")}));
    }

    // A terminating signal ends the program's event loops while gbak still runs: the tool
    // is stopped, the part it wrote removed, and an earlier backup of the name stays.
    void signalDuringABackupKeepsTheEarlierOne_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalDuringABackupKeepsTheEarlierOne()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        // This file plays the earlier full backup that an interrupted run must leave untouched.
        const QString backup = dir.filePath(QStringLiteral("BackUp2024-05-17.GBK"));
        QFile earlier(backup);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("pełna kopia\n");
        earlier.close();
        const QString pidFile = dir.filePath(QStringLiteral("gbak.pid"));
        // The script writes partial text into its last argument, signals its parent (the child
        // program), then execs sleep so the noted pid lives on until something stops it.
        const QString tool = standInNotingItsPid(
            dir.path(), pidFile,
            QStringLiteral("for last in \"$@\"; do :; done; echo 'początek kopii' > \"$last\"\n"
                           "kill -%1 $PPID\nexec sleep 600")
                .arg(signal));

        QProcess child;
        startBackupChild(child, backup, tool);
        QVERIFY(child.waitForFinished(60000));
        const qint64 pid = pidFrom(pidFile);
        QVERIFY(pid > 0);
        const bool toolRan = isRunning(pid);
        // The leftover sleep is killed before the check fails, so it cannot outlive the test.
        if (toolRan)
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY(!toolRan);
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(QString::fromLocal8Bit(child.readAllStandardOutput()).contains(QStringLiteral("przerwano")),
                 "the backup reports it was stopped");
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("pełna kopia\n"));
        QVERIFY(!QFileInfo::exists(backup + QStringLiteral(".part")));
    }

    // The program killed outright while gbak works: the tool ends with it.
    void toolEndsWithAKilledProgram()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("gbak.pid"));
        const QString tool = standInNotingItsPid(dir.path(), pidFile, QStringLiteral("exec sleep 600"));
        QProcess child;
        startBackupChild(child, dir.filePath(QStringLiteral("kopia.GBK")), tool);
        // The wait also ends if the child quits early, so a failed start shows up at the pid check
        // instead of after a 60 s wait.
        QVERIFY(QTest::qWaitFor([&] { return pidFrom(pidFile) > 0 || child.state() == QProcess::NotRunning; }, 60000));
        const qint64 pid = pidFrom(pidFile);
        QVERIFY(pid > 0);
        QVERIFY(isRunning(pid));

        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(60000));
        // The child was killed with SIGKILL, so none of its handlers ran; the tool must end
        // without them, within 30 s.
        const bool ended = QTest::qWaitFor([&] { return !isRunning(pid); }, 30000);
        if (!ended)
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY(ended);
    }

    void findsTheInstalledTool()
    {
        const QString program = GbakRunner::program();
        QVERIFY2(!program.isEmpty(), "gbak not found beside the program nor on PATH");
        QVERIFY(QFileInfo(program).isExecutable());
    }
};

int main(int argc, char *argv[])
{
    // The test binary doubles as the backing-up child that startBackupChild launches.
    if (argc == 5 && qstrcmp(argv[1], "--backup") == 0)
        return backupAsTheProgram(argc, argv);
    QApplication app(argc, argv);
    TestGbakRunner test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gbakrunner.moc"
