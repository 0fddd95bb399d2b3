#include "widgets/FormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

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
    row->addStretch(1);
    row->addWidget(close);
    return row;
}
