/*
 * Builds the "Kopiowanie bazy IŻŻ" window: a centred notice, a framed drive field with a ">>"
 * button, then "Kopiuj" and "Zamknij". "Kopiuj" ends the window with QDialog::Accepted. "Zamknij",
 * and Esc through the overridden reject, end it with kAbortResult. ">>" is created but connected
 * to nothing. None of the handlers copies anything.
 */
#include "transfer/InstituteCopyDialog.h"

#include "widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    m_driveEdit = new QLineEdit(frame);
    m_driveEdit->setObjectName(QStringLiteral("Katalog"));
    m_driveEdit->setMinimumWidth(329);
    m_browseButton = new QPushButton(QStringLiteral(">>"), frame);
    m_browseButton->setObjectName(QStringLiteral("SearchBut"));
    // With auto-default off, this button does not take over Enter while it has focus, so Enter
    // still reaches the default "Kopiuj".
    m_browseButton->setAutoDefault(false);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_driveEdit, 1);
    pathRow->addWidget(m_browseButton);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addStretch();
    frameLayout->addWidget(insert);
    frameLayout->addLayout(pathRow);
    frameLayout->addStretch();

    m_copyButton = new QPushButton(Icons::icon(Icons::Picture::Confirm), QStringLiteral("Kopiuj"), this);
    m_copyButton->setObjectName(QStringLiteral("OkBut"));
    // As the dialog's default button, "Kopiuj" is pressed by Enter anywhere in the window,
    // including from the drive field.
    m_copyButton->setDefault(true);
    m_copyButton->setMinimumSize(114, 40);
    m_closeButton = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    m_closeButton->setAutoDefault(false);
    m_closeButton->setMinimumSize(114, 40);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copyButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(missing, 0, Qt::AlignHCenter);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // The drive field comes first in the tab order, and ">>" comes last, after "Zamknij", rather
    // than in its place beside the field.
    setTabOrder(m_driveEdit, m_copyButton);
    setTabOrder(m_copyButton, m_closeButton);
    setTabOrder(m_closeButton, m_browseButton);

    connect(m_copyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_closeButton, &QPushButton::clicked, this, &InstituteCopyDialog::onCancelClicked);
}

void InstituteCopyDialog::onCancelClicked()
{
    // Ends the window with 3 instead of QDialog::Rejected (0), so both "Zamknij" and Esc give
    // kAbortResult.
    done(kAbortResult);
}
