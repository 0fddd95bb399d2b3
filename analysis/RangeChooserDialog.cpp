/*
 * Holds the range code and the confirm and close buttons that the range choosers share. Confirming
 * hands the chosen code to the caller without closing the chooser.
 */
#include "analysis/RangeChooserDialog.h"

#include "analysis/AnalysisRange.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>

RangeChooserDialog::RangeChooserDialog(QWidget *parent) : QDialog(parent) {}

QHBoxLayout *RangeChooserDialog::createButtonRow()
{
    auto *zatwierdz = new QPushButton(QStringLiteral("Zatwierdź"), this);
    zatwierdz->setObjectName(QStringLiteral("ZatwierdzBut"));
    // Without auto-default, focusing a button does not make Enter press it.
    zatwierdz->setAutoDefault(false);
    auto *anuluj = new QPushButton(QStringLiteral("Zamknij"), this);
    anuluj->setObjectName(QStringLiteral("AnulujBut"));
    anuluj->setAutoDefault(false);
    connect(zatwierdz, &QPushButton::clicked, this, &RangeChooserDialog::onConfirmClicked);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(zatwierdz);
    buttonRow->addWidget(anuluj);
    return buttonRow;
}

void RangeChooserDialog::onConfirmClicked()
{
    // An unchosen range is refused with a message, and no signal is sent.
    if (m_rangeCode == RangeCodes::kNothingChosen) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Musisz zaznaczyć zakres analizy."), this);
        return;
    }
    // The dialog is neither accepted nor hidden here, so only "Zamknij" (reject) closes it.
    emit rangeConfirmed(m_rangeCode);
}
