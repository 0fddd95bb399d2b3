/*
 * Helpers that let window tests act on widgets as a user would and read back what the widgets
 * show. Text goes in through synthesized key events, and buttons and grid rows get mouse clicks at
 * their on-screen positions. whenOpened queues its answer so that it runs only once an event loop
 * turns, inside the modal loop of the dialog opened next. messageBoxMisfit shows a real box and
 * lets events run before it measures the box.
 */
#include "WidgetDriving.h"

#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    // An empty text sends nothing. Each character goes out as one click of Key_unknown that
    // carries the character as its text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void retypeText(QLineEdit *edit, const QString &text)
{
    // Clearing first makes the typed text replace what the edit held, not add to it.
    edit->clear();
    typeText(edit, text);
}

void typeOrInsert(QLineEdit *edit, const QString &text)
{
    // Any code unit of 128 or above, such as 'ó' (243), sends the whole text through insert(). A
    // mixed text is never split between the two ways.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void click(QObject *parent, const QString &name)
{
    // child() ends the run with qFatal when no QPushButton of that name exists, so a renamed
    // button stops the tests instead of leaving a click that does nothing.
    click(child<QPushButton>(parent, name));
}

void clickRow(QTableView *grid, int row, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cell = grid->model()->index(row, 0);
    // An out-of-range row gives an invalid index. QVERIFY2 then records the failure and returns
    // from this helper only, before any click, and the calling test goes on.
    QVERIFY2(cell.isValid(), qPrintable(QStringLiteral("no row %1").arg(row)));
    // The row must be scrolled into view first, since visualRect of a row outside the viewport
    // points where no click can reach it.
    grid->scrollTo(cell);
    // The click goes to the viewport, which takes the view's mouse events, at the cell's centre.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(cell).center());
}

QStringList columnTexts(const QTableView *grid, int column)
{
    QStringList texts;
    // The texts are read from the model, so rows scrolled out of view or hidden are included.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

void whenOpened(QDialog *dialog, bool *opened, std::function<void()> answer)
{
    *opened = false;
    QMetaObject::invokeMethod(
        dialog,
        [dialog, opened, answer] {
            *opened = dialog->isVisible();
            if (*opened)
                answer();
            // The dialog is rejected only if it is still visible, because answer may already have
            // closed it.
            if (dialog->isVisible())
                dialog->reject();
        },
        Qt::QueuedConnection);
}

QStringList cutColumns(QTableView *grid)
{
    QStringList cut;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        // The header's hint covers the title. Each non-empty cell can only raise the need; for
        // example, with the grid shown, a cell whose hint is 80 wide needs 81.
        int needed = grid->horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex index = grid->model()->index(row, column);
            if (!index.data().toString().isEmpty())
                needed = qMax(needed, grid->sizeHintForIndex(index).width() + (grid->showGrid() ? 1 : 0));
        }
        if (grid->columnWidth(column) < needed)
            cut << grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    return cut;
}

QString messageBoxMisfit(const Msg::Request &request)
{
    const std::unique_ptr<QMessageBox> box = Msg::buildBox(request);
    // Showing the box and processing events lets its layout settle before the geometry is read.
    box->show();
    QCoreApplication::processEvents();
    QStringList misfits;
    const QRect frame = box->frameGeometry();
    if (frame.width() > 1280 || frame.height() > 800)
        misfits << QStringLiteral("box %1 x %2").arg(frame.width()).arg(frame.height());
    // Each of the 32 bits of the buttons flag is checked on its own, and bits the request does not
    // set are skipped.
    for (int bit = 0; bit < 32; ++bit) {
        const auto standard = QMessageBox::StandardButton(1u << bit);
        if (!(request.buttons & standard))
            continue;
        QAbstractButton *button = box->button(standard);
        // A button counts as outside when the box has none for the flag, when it is hidden, or
        // when its rectangle mapped into the box is not wholly inside box->rect().
        if (!button || !button->isVisible()
            || !box->rect().contains(QRect(button->mapTo(box.get(), QPoint(0, 0)), button->size())))
            misfits << QStringLiteral("button %1 outside").arg(button ? button->text() : QString::number(standard));
    }
    const auto *area = box->findChild<QPlainTextEdit *>(QStringLiteral("MsgText"));
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const bool whole = (area && area->isVisible() && area->toPlainText() == request.text)
                       || (label && label->isVisible() && label->text() == request.text);
    if (!whole)
        misfits << QStringLiteral("text not whole");
    // NoButton means the request names no default, so any default the box picks is accepted.
    if (request.defaultButton != QMessageBox::NoButton && box->defaultButton() != box->button(request.defaultButton))
        misfits << QStringLiteral("another default button");
    box->hide();
    return misfits.join(QStringLiteral("; "));
}
