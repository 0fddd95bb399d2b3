#pragma once
// Pictures of the main window's commands and of the dialogs' buttons, drawn by the
// program itself so that it needs no image files.

#include <QIcon>
#include <QPixmap>

namespace Icons {

enum class Picture {
    Open,      // an opened folder
    New,       // a blank sheet
    Save,      // a diskette
    Bars,      // a bar chart: analysis against norms
    Pie,       // a pie chart: shares in percent
    Products,  // an apple
    Dishes,    // a pot
    Help,      // a question mark
    Add,       // a plus
    Edit,      // a pencil
    Confirm,   // a tick
    Close,     // a cross
};

QIcon icon(Picture picture);

// The splash window's and the contact box's picture: a plate with fruit and vegetables.
QPixmap plate(const QSize &size);

} // namespace Icons
