#pragma once
// "Wybór zakresu analizy" for analyses of healthy and sick people and for the analysis
// without norms: the whole menu, one meal on all days, one day, or one meal of one day.
// "Zatwierdź" hands the range code over through rangeConfirmed and the chooser stays
// open, so the user can look at several ranges in turn; "Zamknij" ends it.

#include <QDialog>
#include <QPointer>
#include <array>

class QButtonGroup;
class QTabWidget;

class TZakresSimple : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGroups = 11; // "Całość", then "Dzień 1" .. "Dzień 10"

    explicit TZakresSimple(QWidget *parent = nullptr);

    // The code of the choice; 0 when nothing is chosen. Kept after the chooser closes.
    int rangeCode() const { return m_rangeCode; }

signals:
    // "Zatwierdź" with a range chosen: the caller computes and shows its result window.
    void rangeConfirmed(int rangeCode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void RadioClick(int group, int item);
    void ZatwierdzButClick();
    void clearGroupsExcept(int keptGroup);

    QTabWidget *PageControl1 = nullptr;
    std::array<QButtonGroup *, kGroups> m_groups{};
    int m_rangeCode = 0;
};

// The one chooser of the program, created at start-up.
extern QPointer<TZakresSimple> ZakresSimple;
