#include "analysis/UZakresSimpleProf.h"

#include "analysis/AnalysisRange.h"
#include "app/MessageBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

QPointer<TZakresSimpleProf> ZakresSimpleProf;

TZakresSimpleProf::TZakresSimpleProf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZakresSimpleProf"));
    setWindowTitle(QStringLiteral("Wybór zakresu analizy"));
    resize(290, 426);

    auto *box = new QGroupBox(QStringLiteral("Wybór dni"), this);
    box->setObjectName(QStringLiteral("RadioCale"));
    auto *boxLayout = new QVBoxLayout(box);
    m_items = new QButtonGroup(box);
    for (int item = 0; item <= 10; ++item) {
        auto *radio = new QRadioButton(item == 0 ? QStringLiteral("Wszystko") : QStringLiteral("Dzień %1").arg(item), box);
        radio->setObjectName(QStringLiteral("RadioCale_%1").arg(item));
        m_items->addButton(radio, item);
        boxLayout->addWidget(radio);
    }
    connect(m_items, &QButtonGroup::idClicked, this, &TZakresSimpleProf::RadioCaleClick);

    auto *zatwierdz = new QPushButton(QStringLiteral("Zatwierdź"), this);
    zatwierdz->setObjectName(QStringLiteral("ZatwierdzBut"));
    zatwierdz->setAutoDefault(false);
    auto *anuluj = new QPushButton(QStringLiteral("Zamknij"), this);
    anuluj->setObjectName(QStringLiteral("AnulujBut"));
    anuluj->setAutoDefault(false);
    connect(zatwierdz, &QPushButton::clicked, this, &TZakresSimpleProf::ZatwierdzButClick);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(zatwierdz);
    buttonRow->addWidget(anuluj);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttonRow);
}

void TZakresSimpleProf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TZakresSimpleProf::FormShow()
{
    m_items->button(0)->setChecked(true);
    RadioCaleClick(0);
}

void TZakresSimpleProf::RadioCaleClick(int item)
{
    if (item < 0)
        return;
    m_rangeCode = RangeCodes::profRangeCode(item);
}

// The code is never 0 once the chooser has been shown; the check guards a confirmation
// before the first show all the same.
void TZakresSimpleProf::ZatwierdzButClick()
{
    if (m_rangeCode == RangeCodes::kNothingChosen) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Musisz zaznaczyć zakres analizy."), this);
        return;
    }
    emit rangeConfirmed(m_rangeCode);
}
