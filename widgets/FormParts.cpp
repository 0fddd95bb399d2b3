/*
 * Helpers that build and size form widgets: named buttons and labels, the save/close row, and
 * sizes for grids and edits measured from their content and from the current font and style.
 */
#include "widgets/FormParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &text, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(icon);
    // Pictures are shown at 24 by 24, whatever size the QIcon holds.
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QHBoxLayout *saveCloseRow(QPushButton *save, QPushButton *close)
{
    auto *row = new QHBoxLayout;
    save->setAutoDefault(false);
    close->setAutoDefault(false);
    row->addWidget(save);
    // The stretch takes all the free width, which pushes close to the far right.
    row->addStretch(1);
    row->addWidget(close);
    return row;
}

void fitColumnsToContents(QTableView *grid, int maxWidth)
{
    grid->resizeColumnsToContents();
    // The width the grid needs is its columns, the frame on both sides, the row header when shown,
    // and a vertical scroll bar's width whether one shows or not. For example, 900 + 2 × 1 + 30 +
    // 17 = 949, which is under the default cap of 1200, so the grid asks for at least 949.
    const int needed = grid->horizontalHeader()->length() + 2 * grid->frameWidth()
                       + (grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0)
                       + grid->verticalScrollBar()->sizeHint().width();
    grid->setMinimumWidth(qMin(needed, maxWidth));
}

void fitEditToText(QLineEdit *edit, const QString &sample)
{
    const QMargins margins = edit->textMargins();
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    // A little room on both sides for the cursor and the style's padding.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(sample) + margins.left() + margins.right()
                        + 2 * frame + 12);
}
