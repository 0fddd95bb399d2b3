#include "WidgetDriving.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void retypeText(QLineEdit *edit, const QString &text)
{
    edit->clear();
    typeText(edit, text);
}

void typeOrInsert(QLineEdit *edit, const QString &text)
{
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
    click(child<QPushButton>(parent, name));
}

void clickRow(QTableView *grid, int row, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cell = grid->model()->index(row, 0);
    QVERIFY2(cell.isValid(), qPrintable(QStringLiteral("no row %1").arg(row)));
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(cell).center());
}

QStringList columnTexts(const QTableView *grid, int column)
{
    QStringList texts;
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
