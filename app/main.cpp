#include "widgets/Application.h"
#include "app/MainForm.h"
#include "app/Startup.h"

int main(int argc, char *argv[])
{
    ZodaApplication app(argc, argv);

    try {
        Startup::start();
    } catch (...) {
        // A failure while the windows are being created ends the program.
        showException(std::current_exception());
        Startup::finish();
        return 1;
    }

    Main->showMaximized(); // the first showing runs the first-show steps
    int result = 0;
    if (!Main->instanceRefused())
        result = app.exec();
    Startup::finish();
    return result;
}
