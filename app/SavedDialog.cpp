/*
 * Builds a small dialog with the label "Dane zapisane" and an Ok button centred beneath it;
 * pressing Ok closes the dialog through onOkClicked.
 */
#include "app/SavedDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SavedDialog::SavedDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Zapisane"));
    setWindowTitle(QStringLiteral("Zapisane"));
    m_okButton = new QPushButton(QStringLiteral("Ok"), this);
    m_okButton->setObjectName(QStringLiteral("OkBut"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dane zapisane"), this), 0, Qt::AlignHCenter);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
    connect(m_okButton, &QPushButton::clicked, this, &SavedDialog::onOkClicked);
}
