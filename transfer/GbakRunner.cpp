#include "transfer/GbakRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>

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
    if (stopped)
        return QStringLiteral("Przerwano pracę programu gbak.");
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

GbakResult GbakRunner::run(const QStringList &arguments, const QString &label, QWidget *parent,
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

    QProgressDialog progress(label, QStringLiteral("Przerwij"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("Proszę czekać"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &process, [&] {
        if (process.state() == QProcess::NotRunning)
            return;
        result.stopped = true;
        process.kill();
    });

    process.start();
    progress.show();
    // Waits for the tool's end, not for a fixed time; the dialog keeps the windows painted.
    if (!failedToStart && process.state() != QProcess::NotRunning)
        loop.exec();
    QObject::disconnect(&progress, nullptr, &process, nullptr); // closing the dialog counts as a cancel
    progress.close();

    if (failedToStart) {
        result.startError = QStringLiteral("Nie można uruchomić programu gbak (%1): %2")
                                .arg(QDir::toNativeSeparators(tool), process.errorString());
        return result;
    }
    result.started = true;
    result.output = QString::fromLocal8Bit(process.readAll());
    result.crashed = process.exitStatus() == QProcess::CrashExit && !result.stopped;
    result.exitCode = process.exitCode();
    return result;
}
