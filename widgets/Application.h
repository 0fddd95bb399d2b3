#pragma once
// The application object. An exception that escapes an event handler is shown to the
// user and the program goes on, instead of ending the program.

#include <QApplication>
#include <exception>
#include <functional>

// Qt's own dialogs (message-box buttons, calendars, print and preview dialogs) in Polish,
// and the Polish locale for the display of numbers and dates, whatever the system's
// language. False when Qt's Polish translations are not installed.
bool usePolish();

class ZodaApplication : public QApplication {
public:
    ZodaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows a caught exception: a database error with its details, any other exception
// with its text, anything else with an empty text.
void showException(std::exception_ptr error);

// Runs a command; an exception it throws is shown and swallowed.
void runShowingExceptions(const std::function<void()> &command);
