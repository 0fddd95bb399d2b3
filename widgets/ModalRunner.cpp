/*
 * Runs dialogs modally through one replaceable handler stored for the whole process. run() falls
 * back to exec() only when no handler is installed, while open() returns at once.
 */
#include "widgets/ModalRunner.h"

#include <QDialog>

namespace ModalRunner {

namespace {
Handler &installedHandler()
{
    static Handler handler;
    return handler;
}
} // namespace

void setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

int run(QDialog &dialog)
{
    if (installedHandler())
        return installedHandler()(dialog);
    return dialog.exec();
}

void open(QDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace ModalRunner
