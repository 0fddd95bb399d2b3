#pragma once
// Driving windows as a user does, for the window tests: controls found by object name,
// text typed key by key, buttons and grid rows clicked with the mouse.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QAbstractButton;
class QDialog;
class QLineEdit;
class QTableView;
class QWidget;

namespace Msg {
struct Request;
}

// The named control below parent; a missing one ends the run, as no check can go on without it.
template <typename W> W *child(const QObject *parent, const QString &name)
{
    W *widget = parent->findChild<W *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Key by key, each key carrying its letter: QTest::keyClicks knows only Latin-1, names here are Polish.
void typeText(QWidget *widget, const QString &text);
// Empties the edit, then types text as typeText() does.
void retypeText(QLineEdit *edit, const QString &text);
// ASCII text as real key clicks; other text, which the key simulation does not know, inserted as typed.
void typeOrInsert(QLineEdit *edit, const QString &text);

void click(QAbstractButton *button);
// The push button named name below parent.
void click(QObject *parent, const QString &name);

// A click on the row's first cell, scrolled into view first.
void clickRow(QTableView *grid, int row, Qt::KeyboardModifiers modifiers = {});
// The texts of one column, top to bottom.
QStringList columnTexts(const QTableView *grid, int column);
// The titles of the columns that are narrower than their title or one of their texts.
QStringList cutColumns(QTableView *grid);

// Runs answer inside the modal loop of the dialog that the next command opens; the dialog is
// closed afterwards whatever answer left open, so a failed check cannot hang the test.
// *opened tells whether the dialog was shown at all.
void whenOpened(QDialog *dialog, bool *opened, std::function<void()> answer);

// What keeps the box Msg::show would run for request (Msg::buildBox) from fitting a 1280 x 800
// screen: taller or wider than it, a button of the request not shown inside the box, the text
// not whole in the label or in its scrolling area, or another default button. Empty when it fits.
QString messageBoxMisfit(const Msg::Request &request);
