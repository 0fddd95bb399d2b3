/*
 * Builds the confirmation box: a centred "Dane zapisane" label above a centred Ok button that
 * closes the box through OkButClick.
 */
#include "app/UZapisane.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// QPointer turns null by itself once the box is destroyed.
QPointer<TZapisane> Zapisane;

TZapisane::TZapisane(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Zapisane"));
    setWindowTitle(QStringLiteral("Zapisane"));
    OkBut = new QPushButton(QStringLiteral("Ok"), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dane zapisane"), this), 0, Qt::AlignHCenter);
    layout->addWidget(OkBut, 0, Qt::AlignHCenter);
    connect(OkBut, &QPushButton::clicked, this, &TZapisane::OkButClick);
}
