#include "db/ProgramEnd.h"

#include "db/Database.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ProgramEnd {

namespace {

// The waiting thread writes the number of each signal here; the main thread reads it.
int signalPipe[2] = {-1, -1};
std::function<void(int)> signalHandler;
std::function<void()> lastStep;
bool ended = false;
// Calls of the main thread under way that a signal cannot interrupt.
std::atomic<int> blockingCalls{0};
// Whether the main thread takes the signals (catchSignals).
std::atomic<bool> caught{false};
// How long the main thread has to end the program after a signal.
constexpr int kGraceSeconds = 5;

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

void endAtExit()
{
    run();
    // exit() called from inside Qt (its display gone) while the application object lives:
    // the exit handlers after this one would tear Qt's globals down under live windows.
    // With the database closed and the lock released, nothing is left to do but end.
    if (QCoreApplication::instance()) {
        std::fflush(nullptr);
        ::_exit(1);
    }
}

} // namespace

void takeSignals()
{
    if (signalPipe[0] >= 0)
        return;
    ::signal(SIGPIPE, SIG_IGN);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    // Threads inherit the mask of the thread that starts them: every later thread, the
    // client library's included, has these signals blocked too.
    const sigset_t set = endingSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int first = 0; // the signal that is ending the program
        timespec deadline {};
        for (;;) {
            int signal = 0;
            if (first == 0) {
                if (::sigwait(&set, &signal) != 0)
                    continue;
            } else {
                timespec now {};
                ::clock_gettime(CLOCK_MONOTONIC, &now);
                timespec left {deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
                if (left.tv_nsec < 0) {
                    left.tv_nsec += 1000000000L;
                    --left.tv_sec;
                }
                // The main thread did not end the program in time: nothing it could still
                // do outweighs ending as asked.
                if (left.tv_sec < 0)
                    ::_exit(128 + first);
                signal = ::sigtimedwait(&set, nullptr, &left);
                if (signal < 0) {
                    if (errno == EINTR)
                        continue;
                    ::_exit(128 + first);
                }
            }
            const char number = char(signal);
            [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
            if (first == 0) {
                first = signal;
                ::clock_gettime(CLOCK_MONOTONIC, &deadline);
                deadline.tv_sec += kGraceSeconds;
            }
            if (!caught.load() || blockingCalls.load() > 0)
                ::_exit(128 + first);
        }
    }).detach();
}

BlockingCall::BlockingCall()
{
    ++blockingCalls;
}

BlockingCall::~BlockingCall()
{
    --blockingCalls;
}

void catchSignals(std::function<void(int)> handler)
{
    takeSignals();
    signalHandler = std::move(handler);
    if (signalPipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char number = 0;
        if (::read(signalPipe[0], &number, 1) == 1 && signalHandler)
            signalHandler(number);
    });
    caught.store(true);
}

void setLastStep(std::function<void()> step)
{
    lastStep = std::move(step);
}

void endFirstAtExit()
{
    // Exit handlers run in the reverse order of their registration: one registered after
    // the others runs before them. Only a few registrations happen in a run.
    std::atexit(endAtExit);
}

void afterAttach()
{
    endFirstAtExit();
}

void run()
{
    if (ended)
        return;
    ended = true;
    if (lastStep)
        lastStep();
    Database::closeAll();
}

bool hasRun()
{
    return ended;
}

} // namespace ProgramEnd
