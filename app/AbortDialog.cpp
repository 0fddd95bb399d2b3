#include "app/AbortDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<AbortDialog> abortDialog;

AbortDialog::AbortDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AbortF"));
    setWindowTitle(QStringLiteral("Błąd"));
    OkBut = new QPushButton(QStringLiteral("Zamknij"), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Brak danych do analizy, zmień zakres dni lub posiłków do obliczeń"), this));
    layout->addWidget(OkBut, 0, Qt::AlignHCenter);
    connect(OkBut, &QPushButton::clicked, this, &QDialog::accept);
}
