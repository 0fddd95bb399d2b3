/*
 * Puts the window into the MDI area maximised with only a title bar, or shows it top-level without
 * an area; either way Qt deletes it on close.
 */
#include "app/DocumentWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void showDocumentWindow(QMdiArea *area, QWidget *window)
{
    if (area) {
        QMdiSubWindow *frame =
            area->addSubWindow(window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->showMaximized();
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
}
