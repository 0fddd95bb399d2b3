/*
 * Builds the range chooser as eleven tabs, "Całość" and one per day, each holding a radio group;
 * together the groups act as one exclusive choice, kept as a range code. Each show started by the
 * program resets the tab and the choice. A click clears every other group and turns the group and
 * item into a code through RangeCodes::simpleRangeCode. The button row comes from
 * RangeChooserDialog's createButtonRow().
 */
#include "analysis/MealRangeDialog.h"

#include "analysis/AnalysisRange.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QStringList kWholeMenuItems{
    QStringLiteral("Wszystko"),
    QStringLiteral("Wszystkie I śniadania"),
    QStringLiteral("Wszystkie II śniadania"),
    QStringLiteral("Wszystkie obiady"),
    QStringLiteral("Wszystkie podwieczorki"),
    QStringLiteral("Wszystkie kolacje"),
};

const QStringList kDayItems{
    QStringLiteral("Cały dzień"),
    QStringLiteral("I śniadanie"),
    QStringLiteral("II śniadanie"),
    QStringLiteral("Obiad"),
    QStringLiteral("Podwieczorek"),
    QStringLiteral("Kolacja"),
};

} // namespace

MealRangeDialog::MealRangeDialog(QWidget *parent) : RangeChooserDialog(parent)
{
    setObjectName(QStringLiteral("ZakresSimple"));
    setWindowTitle(QStringLiteral("Wybór zakresu analizy"));
    resize(734, 515);

    m_dayTabs = new QTabWidget(this);
    m_dayTabs->setObjectName(QStringLiteral("PageControl1"));
    // Every day's tab in sight: the window widens for them rather than hiding some behind arrows.
    m_dayTabs->tabBar()->setUsesScrollButtons(false);
    // Group 0 is the whole menu; group g from 1 to 10 is day g, matching the tab caption "Dzień
    // g".
    for (int group = 0; group < kGroups; ++group) {
        auto *page = new QWidget(m_dayTabs);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(group + 1));
        // The radio groups keep their names: RadioCale on "Całość", Radio1..Radio10 on the days.
        const QString groupName = group == 0 ? QStringLiteral("RadioCale") : QStringLiteral("Radio%1").arg(group);
        auto *box = new QGroupBox(page);
        box->setObjectName(groupName);
        auto *boxLayout = new QVBoxLayout(box);
        auto *buttons = new QButtonGroup(box);
        // In both lists item 0 covers everything (the whole menu, or the whole day) and items 1..5
        // are the meals in order.
        const QStringList &items = group == 0 ? kWholeMenuItems : kDayItems;
        for (int item = 0; item < items.size(); ++item) {
            auto *radio = new QRadioButton(items[item], box);
            radio->setObjectName(QStringLiteral("%1_%2").arg(groupName).arg(item));
            // The button's id is its index in the list, so idClicked reports that index as the
            // item.
            buttons->addButton(radio, item);
            boxLayout->addWidget(radio);
        }
        boxLayout->addStretch();
        m_groups[std::size_t(group)] = buttons;
        connect(buttons, &QButtonGroup::idClicked, this, [this, group](int item) { onRangeClicked(group, item); });

        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(box);
        m_dayTabs->addTab(page, group == 0 ? QStringLiteral("Całość") : QStringLiteral("Dzień %1").arg(group));
    }

    QHBoxLayout *buttonRow = createButtonRow();
    // The stretch goes first, pushing the buttons to the right edge.
    buttonRow->insertStretch(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_dayTabs);
    layout->addLayout(buttonRow);
}

void MealRangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window;
    // only a show started by the program clears the previous choice.
    if (!event->spontaneous())
        loadContents();
}

// Every opening starts with no range.
void MealRangeDialog::loadContents()
{
    m_dayTabs->setCurrentIndex(0);
    // -1 matches no group, so every group is cleared.
    clearGroupsExcept(-1);
    // The code stays at "nothing chosen" until a radio button is clicked.
    m_rangeCode = RangeCodes::kNothingChosen;
}

// The eleven groups act as one: a choice in one takes the choice away from the others.
void MealRangeDialog::onRangeClicked(int group, int item)
{
    if (item < 0)
        return;
    clearGroupsExcept(group);
    m_rangeCode = RangeCodes::simpleRangeCode(group, item);
}

void MealRangeDialog::clearGroupsExcept(int keptGroup)
{
    for (int group = 0; group < kGroups; ++group) {
        if (group == keptGroup)
            continue;
        QButtonGroup *buttons = m_groups[std::size_t(group)];
        if (QAbstractButton *checked = buttons->checkedButton()) {
            // An exclusive QButtonGroup will not let its checked button be unchecked, so
            // exclusivity is switched off just long enough to clear it.
            buttons->setExclusive(false);
            checked->setChecked(false);
            buttons->setExclusive(true);
        }
    }
}
