#pragma once
// Small pieces the windows build their forms with.

#include <QString>

class QHBoxLayout;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

// The widget, given the object name tests and the code find it by.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A flat command button of a result window: its picture with the caption beside it.
QToolButton *speedButton(QWidget *parent, const QString &name, const QString &text, const QIcon &icon);

// A caption in bold.
QLabel *boldLabel(const QString &text, QWidget *parent);

// The bottom row of a set-up dialog: the save button at the left, the close button at the
// right; neither takes Enter, so Enter in an edit saves nothing by accident.
QHBoxLayout *saveCloseRow(QPushButton *save, QPushButton *close);

// Every column as wide as its title and its widest text; the grid asks for room for all of
// them (up to maxWidth), so the window around it grows instead of cutting them.
void fitColumnsToContents(QTableView *grid, int maxWidth = 1200);

// An edit as wide as the longest text it takes (sample), not as wide as the window.
void fitEditToText(QLineEdit *edit, const QString &sample);
