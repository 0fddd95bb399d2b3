#pragma once
// Small pieces the windows build their forms with.

#include <QString>

class QLabel;
class QWidget;

// The widget, given the object name tests and the code find it by.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A caption in bold.
QLabel *boldLabel(const QString &text, QWidget *parent);
