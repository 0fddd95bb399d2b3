#include "db/ProgramEnd.h"

#include "db/UDB.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ProgramEnd {

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler only writes the signal's number here; the main thread reads it.
int signalPipe[2] = {-1, -1};
std::function<void(int)> signalHandler;
std::function<void()> lastStep;
bool ended = false;

extern "C" void onSignal(int signal)
{
    const int savedErrno = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

void takeSignals()
{
    if (signalPipe[1] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

extern "C" void endAtExit()
{
    run();
}

} // namespace

void catchSignals(std::function<void(int)> handler)
{
    signalHandler = std::move(handler);
    if (signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
            return;
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char number = 0;
            if (::read(signalPipe[0], &number, 1) == 1 && signalHandler)
                signalHandler(number);
        });
    }
    takeSignals();
}

void setLastStep(std::function<void()> step)
{
    lastStep = std::move(step);
}

void afterAttach()
{
    takeSignals();
    // Exit handlers run in the reverse order of their registration: one registered after
    // the client library's runs before them. Only a few attachments happen in a run.
    std::atexit(endAtExit);
}

void run()
{
    if (ended)
        return;
    ended = true;
    if (lastStep)
        lastStep();
    TDB::closeAll();
}

bool hasRun()
{
    return ended;
}

} // namespace ProgramEnd
