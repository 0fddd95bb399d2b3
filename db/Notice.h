#pragma once
// What the data layer has to tell the user, as plain values: the window above it shows it
// (Msg::notice), so that nothing below the windows shows a message box.

#include <QString>

struct Notice {
    enum class Kind {
        Plain,   // a box without an icon
        Warning, // a box with the warning icon
    };
    Kind kind = Kind::Warning;
    QString caption;
    QString text;
    // The engine's own text, shown under "Pokaż szczegóły…"; empty when there is none.
    QString details;
};
