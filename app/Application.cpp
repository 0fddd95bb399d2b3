/*
 * Catches exceptions that escape event handling or a command and shows each one as an error
 * message, so the event loop keeps running.
 */
#include "app/Application.h"

#include "app/MessageBox.h"
#include "app/SqlQuery.h"

ZodaApplication::ZodaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ZodaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
    }
    // An event whose handler threw is reported as not handled.
    return false;
}

void showException(std::exception_ptr error)
{
    QString text;
    // DbError is tried first for its full text; a null pointer or an exception of unknown type
    // still shows the error box, with empty text.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const DbError &e) {
        text = e.fullText();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    Msg::error(QStringLiteral("Błąd"), text);
}

void runShowingExceptions(const std::function<void()> &command)
{
    try {
        command();
    } catch (...) {
        showException(std::current_exception());
    }
}
