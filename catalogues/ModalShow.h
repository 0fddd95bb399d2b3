#pragma once
// Catalogue dialogs are shown modally without a nested event loop: the dialog blocks
// the rest of the program while it is open, and its opener finishes the command when
// the dialog reports finished().

#include <QDialog>

inline void showModal(QDialog *dialog)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
