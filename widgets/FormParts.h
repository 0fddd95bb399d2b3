#pragma once
// Small pieces the windows build their forms with.

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The widget, given the object name tests and the code find it by.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A caption in bold.
QLabel *boldLabel(const QString &text, QWidget *parent);

// The bottom row of a set-up dialog: the save button at the left, the close button at the
// right; neither takes Enter, so Enter in an edit saves nothing by accident.
QHBoxLayout *saveCloseRow(QPushButton *save, QPushButton *close);
