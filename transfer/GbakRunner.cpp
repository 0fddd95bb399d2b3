#include "transfer/GbakRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &programOverride()
{
    static QString path;
    return path;
}
} // namespace

QString GbakResult::failureText() const
{
    if (succeeded())
        return QString();
    if (!started)
        return startError;
    if (interrupted)
        return QStringLiteral("Program kończy pracę: przerwano pracę programu gbak, zanim ją skończył.");
    if (stopped)
        return QStringLiteral("Przerwano pracę programu gbak.");
    if (volumeEnded)
        return QStringLiteral("Program gbak nie mógł dokończyć pracy: plik kopii zapasowej skończył się przed końcem "
                              "danych albo nie dało się go dalej zapisywać (brak miejsca na dysku).");
    const QString text = output.trimmed();
    if (crashed)
        return QStringLiteral("Program gbak zakończył się nieprawidłowo.") + (text.isEmpty() ? QString() : u'\n' + text);
    if (!text.isEmpty())
        return text;
    return QStringLiteral("Program gbak zakończył pracę z kodem %1.").arg(exitCode);
}

QString GbakRunner::program()
{
    if (!programOverride().isEmpty())
        return programOverride();
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gbak")));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

void GbakRunner::setProgram(const QString &path)
{
    programOverride() = path;
}

GbakResult GbakRunner::run(const QStringList &arguments, const QString &label, Watcher *watcher,
                           const ServerCredentials &credentials)
{
    GbakResult result;
    const QString tool = program();
    if (tool.isEmpty()) {
        result.startError = QStringLiteral("Nie znaleziono programu gbak (pakiet firebird3.0-utils).");
        return result;
    }

    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing to read: where gbak would ask for another volume it reads the end at once.
    process.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // gbak would take the user from ISC_USER even for a file of the embedded engine; only
    // the credentials given (a server's) reach it.
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    if (!credentials.user.isEmpty())
        environment.insert(QStringLiteral("ISC_USER"), credentials.user);
    if (!credentials.password.isEmpty())
        environment.insert(QStringLiteral("ISC_PASSWORD"), credentials.password);
    process.setProcessEnvironment(environment);
    const pid_t parentPid = ::getpid();
    process.setChildProcessModifier([parentPid] {
        // The program blocks its ending signals in every thread (it takes them itself);
        // the tool gets them back, so that it can be stopped.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // A session of its own has no terminal: gbak asks for a volume on the terminal
        // when it has one, whatever its input is.
        ::setsid();
        // What it writes (a backup, a restored database) is its maker's alone until the
        // program gives it the rights of the database it copies or replaces.
        ::umask(077);
        // The tool ends with the program, also when the program is killed outright.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parentPid)
            ::_exit(127); // the program ended before the line above took effect
    });

    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&](int exitCode, QProcess::ExitStatus status) {
        result.finished = true;
        result.exitCode = exitCode;
        result.crashed = status == QProcess::CrashExit && !result.stopped;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    process.start();
    if (watcher)
        watcher->started(label, [&] {
            if (process.state() == QProcess::NotRunning)
                return;
            result.stopped = true;
            process.kill();
        });
    // Waits for the tool's end, not for a fixed time; the event loop keeps the windows painted.
    if (!failedToStart && process.state() != QProcess::NotRunning)
        loop.exec();
    if (watcher)
        watcher->ended();
    if (!failedToStart && !result.finished) {
        // The wait ended without the tool: the program is ending (a signal, or its display
        // gone ends every event loop). What the tool did so far counts for nothing.
        result.interrupted = true;
        QObject::disconnect(&process, nullptr, &loop, nullptr);
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(-1);
        }
    }

    if (failedToStart) {
        result.startError = QStringLiteral("Nie można uruchomić programu gbak (%1): %2")
                                .arg(QDir::toNativeSeparators(tool), process.errorString());
        return result;
    }
    result.started = true;
    result.output = QString::fromLocal8Bit(process.readAll());
    // gbak at the end of a volume asks for the next one and, reading no answer, gives up.
    result.volumeEnded = !result.succeeded()
                         && (result.output.contains(QLatin1String("reopen that file"))
                             || result.output.contains(QLatin1String("Backup incomplete")));
    return result;
}
