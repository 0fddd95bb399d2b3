#pragma once
// "Analiza prosta" of a saved analysis without norms for one range of days and meals.
// Showing the window runs the analysis (WithoutNormsEngine) and fills the grid: per chosen
// component its content in the range's products and per person, and under it the meals
// whose food nobody is counted to eat. "Raport",
// "Zapotrzebowanie" and "Jadłospis" print from the grid and from the rows the run left
// behind, handed to the printouts as plain values.

#include "engine/WithoutNormsEngine.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "results/RunOnShowDialog.h"

#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class WithoutNormsAnalysisWindow;
class Database;

// The request (setRequest(), showFor()) holds what the next showing computes: the analysis
// number as its window holds it, the range code of the chooser and the weights the
// analysis was entered in.
class WithoutNormsResultsWindow : public RunOnShowDialog<WithoutNormsRequest> {
    Q_OBJECT
public:
    explicit WithoutNormsResultsWindow(Database &database, QWidget *parent = nullptr);

    // The run of a showing: reset, analysis; false when it computed nothing.
    bool computeRequest() override;
    // Its showing: messages, grid.
    void loadContents() override;

    const WithoutNormsResult &result() const { return m_result; }
    double peopleCount() const { return m_result.people; }
    // The meals of the range with rows and nobody counted to eat them, by day and meal.
    const QList<SimpleAnalysisPrintoutRows::MealOfDay> &nobodyCounted() const { return m_result.nobodyCounted; }
    QTableWidget *grid() const { return m_resultsGrid; }

    // The texts of the component list's header (the user's firm, the analysis), handed in
    // with the request; empty texts without them.
    void setHeaderTexts(const Reports::AnalysisHeaderTexts &texts) { m_headerTexts = texts; }
    const Reports::AnalysisHeaderTexts &headerTexts() const { return m_headerTexts; }
    // The header texts of the firm and of the window of an analysis without norms (none: the firm only).
    static Reports::AnalysisHeaderTexts headerTextsOf(const QString &firmName, const QString &firmAddress,
                                                      const WithoutNormsAnalysisWindow *window);

    // Names the products of the range that the weight tables do not hold, the own
    // products whose edible row holds no value (counted as nothing in edible weights) and
    // the dishes that the dish catalogue does not hold; of each list the first names and how many more.
    static QString missingProductsMessage(const QStringList &names, WeightKind weights,
                                          const QStringList &ownWithoutValues = {},
                                          const QStringList &missingDishes = {});

    void onReportClicked();
    void onDemandPrintClicked();
    void onMenuPrintClicked();

signals:
    // A printout was built; whoever created the window shows it (the print preview).
    void printoutReady(const Reports::Report &report);

private:
    // After a run that stopped, its message instead of a printout of stale scratch rows.
    // The totals and the product list need no people; the menu per person does.
    bool runCanBePrinted(bool perPerson);
    void print(const std::function<Reports::Report()> &build, bool perPerson = false);
    void showRows();
    QList<QStringList> gridTexts() const;

    Database &m_database;
    WithoutNormsResult m_result;
    bool m_ran = false;
    Reports::AnalysisHeaderTexts m_headerTexts;

    QTableWidget *m_resultsGrid = nullptr;  // SimpAnGrid
    QLabel *m_nobodyCountedLabel = nullptr; // the meals nobody is counted to eat, under the grid
    QPushButton *m_reportButton = nullptr;  // ReportBut "Raport"
    QPushButton *m_demandButton = nullptr;  // ZapotrzebowanieBut "Zapotrzebowanie"
    QPushButton *m_menuButton = nullptr;    // JadlospisBut "Jadłospis"
    QPushButton *m_closeButton = nullptr;   // AnulujBut "Zamknij"
};
