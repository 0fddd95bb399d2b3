#include "widgets/Application.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "db/ProgramEnd.h"

int main(int argc, char *argv[])
{
    // Before Qt starts any thread. Until the windows exist, a terminating signal ends the
    // program at once: nothing is attached or locked yet, and no wait of the start (a file that
    // does not answer, the message why the program cannot start) outlasts it.
    ProgramEnd::takeSignals();
    ZodaApplication app(argc, argv);

    // Every way out, also exit() called from inside Qt when its display is gone, releases
    // the instance lock and closes the database before the client library shuts down.
    ProgramEnd::setLastStep([] {
        if (MainWindow *main = Startup::mainWindow())
            main->releaseInstanceLock();
    });

    MainWindow *main = nullptr;
    try {
        Startup::start();
        main = Startup::mainWindow();
    } catch (...) {
        // A failure while the windows are being created ends the program, once the user has
        // read why (or the display has gone meanwhile).
        ProgramEnd::endFirstAtExit();
        showException(std::current_exception());
        Startup::finish();
        return 1;
    }
    // From now on a terminating signal ends the program as its window would: what is not
    // saved is lost, what is stored stays whole.
    static int endingSignal = 0;
    ProgramEnd::catchSignals([](int signal) {
        endingSignal = signal;
        ProgramEnd::run();
        QCoreApplication::exit(128 + signal);
    });
    // Every window and data module exists: from the first showing on, a window may wait for
    // the user (the first one perhaps only to say that another copy runs) while the display
    // goes away, before the database is ever attached.
    ProgramEnd::endFirstAtExit();

    main->showMaximized(); // the first showing runs the first-show steps
    int result = main->accessRefused() ? 1 : 0;
    // A second instance and a user without the rights end here, as does a signal during start-up.
    if (!main->instanceRefused() && !main->accessRefused() && !endingSignal)
        result = app.exec();
    Startup::finish();
    ProgramEnd::run();
    return endingSignal ? 128 + endingSignal : result;
}
