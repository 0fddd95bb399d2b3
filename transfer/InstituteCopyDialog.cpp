#include "transfer/InstituteCopyDialog.h"

#include "widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<InstituteCopyDialog> instituteCopyDialog;

InstituteCopyDialog::InstituteCopyDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Kopiowanie"));
    setWindowTitle(QStringLiteral("Kopiowanie bazy IŻŻ"));
    resize(500, 284);

    auto *missing = new QLabel(QStringLiteral("Brak bazy danych z produktami"), this);
    missing->setObjectName(QStringLiteral("Label2"));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    auto *insert = new QLabel(QStringLiteral("Włóż płytę CD i wskaż napęd CD z bazą z IŻŻ"), frame);
    insert->setObjectName(QStringLiteral("Label1"));
    Katalog = new QLineEdit(frame);
    Katalog->setObjectName(QStringLiteral("Katalog"));
    Katalog->setMinimumWidth(329);
    SearchBut = new QPushButton(QStringLiteral(">>"), frame);
    SearchBut->setObjectName(QStringLiteral("SearchBut"));
    SearchBut->setAutoDefault(false);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Katalog, 1);
    pathRow->addWidget(SearchBut);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addStretch();
    frameLayout->addWidget(insert);
    frameLayout->addLayout(pathRow);
    frameLayout->addStretch();

    OkBut = new QPushButton(Icons::icon(Icons::Picture::Confirm), QStringLiteral("Kopiuj"), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setDefault(true);
    OkBut->setMinimumSize(114, 40);
    AnulujBut = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    AnulujBut->setAutoDefault(false);
    AnulujBut->setMinimumSize(114, 40);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OkBut);
    buttons->addStretch();
    buttons->addWidget(AnulujBut);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(missing, 0, Qt::AlignHCenter);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    setTabOrder(Katalog, OkBut);
    setTabOrder(OkBut, AnulujBut);
    setTabOrder(AnulujBut, SearchBut);

    connect(OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(AnulujBut, &QPushButton::clicked, this, &InstituteCopyDialog::onCancelClicked);
}

void InstituteCopyDialog::onCancelClicked()
{
    done(AbortResult);
}
