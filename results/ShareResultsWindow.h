#pragma once
// "Analiza szczegółowa": the window of "Wg udziału %". Showing it runs the share analysis
// (ProductShareEngine) for the analysis and range it was given and builds one tab per
// component, each with a grid of the range's products and their percentage share of the
// range's total, and under them who eats in the range uncounted. Every show starts from an
// empty set of tabs. The windows with and without norms are this window with their own name
// and size.

#include "engine/ProductShareEngine.h"
#include "results/RunOnShowDialog.h"

class Database;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;

class ShareResultsWindow : public RunOnShowDialog<ProductShareRequest> {
    Q_OBJECT
public:
    // The run of a showing: no tabs, the analysis; false when it computed nothing.
    bool computeRequest() override;
    // Its showing: its message or its tabs.
    void loadContents() override;

    const ProductShareResult &result() const { return m_result; }
    // True when the last show ended with a message and built no tab.
    bool noData() const { return m_noData; }
    QTabWidget *pages() const { return m_componentTabs; }
    // The grid of a tab, by the tab's index.
    QTableView *grid(int tab) const;

protected:
    ShareResultsWindow(Database &database, const QString &objectName, QSize initialSize, QWidget *parent);

private:
    void onCloseClicked();
    void onFinished();
    void removeTabs();
    void buildTabs();

    Database &m_database;
    ProductShareResult m_result;
    bool m_noData = false;
    QTabWidget *m_componentTabs = nullptr; // PageControl1, a tab per component
    QLabel *m_nobodyCountedLabel = nullptr; // who eats in the range uncounted, under the tabs
    QToolButton *m_closeButton = nullptr;  // ZamknijBut "Zamknij"
};
