/*
 * Offers "Wszystko" or one of ten days and keeps the matching range code. Each opening resets the
 * choice to "Wszystko". The shared button row confirms or closes.
 */
#include "analysis/UZakresSimpleProf.h"

#include "analysis/AnalysisRange.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

QPointer<TZakresSimpleProf> ZakresSimpleProf;

TZakresSimpleProf::TZakresSimpleProf(QWidget *parent) : RangeChooserDialog(parent)
{
    setObjectName(QStringLiteral("ZakresSimpleProf"));
    setWindowTitle(QStringLiteral("Wybór zakresu analizy"));
    resize(290, 426);

    auto *box = new QGroupBox(QStringLiteral("Wybór dni"), this);
    box->setObjectName(QStringLiteral("RadioCale"));
    auto *boxLayout = new QVBoxLayout(box);
    m_items = new QButtonGroup(box);
    // Button id 0 is "Wszystko" and ids 1 to 10 are the days, so the id is the item passed to
    // profRangeCode.
    for (int item = 0; item <= 10; ++item) {
        auto *radio = new QRadioButton(item == 0 ? QStringLiteral("Wszystko") : QStringLiteral("Dzień %1").arg(item), box);
        radio->setObjectName(QStringLiteral("RadioCale_%1").arg(item));
        m_items->addButton(radio, item);
        boxLayout->addWidget(radio);
    }
    connect(m_items, &QButtonGroup::idClicked, this, &TZakresSimpleProf::RadioCaleClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(createButtonRow());
}

void TZakresSimpleProf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only application-initiated shows reset the choice. A show from the window system, such as
    // restoring from minimised, keeps the user's selection.
    if (!event->spontaneous())
        FormShow();
}

void TZakresSimpleProf::FormShow()
{
    // Checking the button programmatically does not emit idClicked, so the code is set by the
    // explicit call that follows.
    m_items->button(0)->setChecked(true);
    RadioCaleClick(0);
}

void TZakresSimpleProf::RadioCaleClick(int item)
{
    // A negative id leaves the range code as it was.
    if (item < 0)
        return;
    m_rangeCode = RangeCodes::profRangeCode(item);
}
