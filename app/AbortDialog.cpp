/*
 * Builds a fixed message window: one label and a Zamknij button that closes it.
 */
#include "app/AbortDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AbortDialog::AbortDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AbortF"));
    setWindowTitle(QStringLiteral("Błąd"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("OkBut"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Brak danych do analizy, zmień zakres dni lub posiłków do obliczeń"), this));
    layout->addWidget(m_closeButton, 0, Qt::AlignHCenter);
    // accept() closes the dialog with an Accepted result.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}
