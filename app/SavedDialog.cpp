#include "app/SavedDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<SavedDialog> savedDialog;

SavedDialog::SavedDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Zapisane"));
    setWindowTitle(QStringLiteral("Zapisane"));
    OkBut = new QPushButton(QStringLiteral("Ok"), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dane zapisane"), this), 0, Qt::AlignHCenter);
    layout->addWidget(OkBut, 0, Qt::AlignHCenter);
    connect(OkBut, &QPushButton::clicked, this, &SavedDialog::onOkClicked);
}
