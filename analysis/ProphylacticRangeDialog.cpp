/*
 * Builds the day-range chooser for the prophylactic meal: one radio button for the whole menu and
 * one for each day 1 to 10, with ids 0 to 10. Each click turns the id into m_rangeCode through
 * RangeCodes::profRangeCode().
 */
#include "analysis/ProphylacticRangeDialog.h"

#include "analysis/AnalysisRange.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

ProphylacticRangeDialog::ProphylacticRangeDialog(QWidget *parent) : RangeChooserDialog(parent)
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
    connect(m_items, &QButtonGroup::idClicked, this, &ProphylacticRangeDialog::onRangeClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(createButtonRow());
}

void ProphylacticRangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, keep the
    // current choice; only a show made by the program resets it to "Wszystko".
    if (!event->spontaneous())
        loadContents();
}

void ProphylacticRangeDialog::loadContents()
{
    m_items->button(0)->setChecked(true);
    // setChecked() does not emit idClicked, so the range code is set directly.
    onRangeClicked(0);
}

void ProphylacticRangeDialog::onRangeClicked(int item)
{
    if (item < 0)
        return;
    m_rangeCode = RangeCodes::profRangeCode(item);
}
