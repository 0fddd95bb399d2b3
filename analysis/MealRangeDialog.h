#pragma once
// "Wybór zakresu analizy" for analyses of healthy and sick people and for the analysis
// without norms: the whole menu, one meal on all days, one day, or one meal of one day.

#include "analysis/RangeChooserDialog.h"

#include <QPointer>
#include <array>

class QButtonGroup;
class QTabWidget;

class MealRangeDialog : public RangeChooserDialog {
    Q_OBJECT
public:
    static constexpr int kGroups = 11; // "Całość", then "Dzień 1" .. "Dzień 10"

    explicit MealRangeDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadContents();
    void onRangeClicked(int group, int item);
    void clearGroupsExcept(int keptGroup);

    QTabWidget *m_dayTabs = nullptr; // PageControl1: "Całość", then a tab per day
    std::array<QButtonGroup *, kGroups> m_groups{};
};
