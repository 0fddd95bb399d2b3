/*
 * Runs the product-share analysis when the window is shown and turns its result into one tab per
 * component. computeRequest() clears the tabs, the label and the no-data flag, then runs
 * ProductShareEngine inside runShowingExceptions. loadContents() then either gives a stop message
 * and sets noData, or builds the tabs and the uncounted-people line. Each tab's grid reads the
 * window's m_result through a ShareTabModel that holds a reference, so the tabs must be gone
 * before m_result is replaced. removeTabs() runs at the start of every computation and whenever
 * the dialog finishes.
 */
#include "results/ShareResultsWindow.h"

#include "db/Database.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "results/ResultGrid.h"
#include "widgets/Application.h"
#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using ResultGrid::kErrorCaption;

// One tab's grid: the products of the result and their shares of the tab's component,
// then one empty row that closes the list. Texts are made as the grid asks for them, so
// a hundred tabs of thousands of products cost nothing until they are looked at.
class ShareTabModel : public QAbstractTableModel {
public:
    // Keeps a reference to the result and the index of its tab, not copies of the texts; it holds
    // no data of its own.
    ShareTabModel(const ProductShareResult &result, size_t tab, QObject *parent)
        : QAbstractTableModel(parent), m_result(result), m_tab(tab)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // One row more than the products, for the closing empty row: a list of 3 products gives 4
        // rows.
        return parent.isValid() ? 0 : int(m_result.products.size()) + 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // A row equal to the product count is the closing row, and it shows an empty text in both
        // columns.
        if (index.row() >= m_result.products.size())
            return QString(); // the empty row under the products
        if (index.column() == 0)
            return m_result.products.at(index.row());
        // The share column asks this tab for the share text at the product's row index, so the
        // products and each tab's shares line up by position.
        return m_result.tabs.at(m_tab).shareText(size_t(index.row()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return section == 0 ? QStringLiteral("Produkt") : QStringLiteral("Udział procentowy");
    }

private:
    // The window's result, which outlives the tabs: they go before a show replaces it.
    const ProductShareResult &m_result;
    size_t m_tab;
};

} // namespace

ShareResultsWindow::ShareResultsWindow(Database &database, const QString &objectName, QSize initialSize,
                                       QWidget *parent)
    : RunOnShowDialog(parent),
      m_database(database)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Analiza szczegółowa"));

    auto *layout = new QVBoxLayout(this);
    m_componentTabs = new QTabWidget(this);
    m_componentTabs->setObjectName(QStringLiteral("PageControl1"));
    // Up to 120 tabs: they scroll rather than stretch the window.
    m_componentTabs->setUsesScrollButtons(true);
    layout->addWidget(m_componentTabs, 1);
    m_nobodyCountedLabel = new QLabel(this);
    m_nobodyCountedLabel->setObjectName(QStringLiteral("NobodyCountedLabel"));
    m_nobodyCountedLabel->setWordWrap(true);
    m_nobodyCountedLabel->setVisible(false);
    layout->addWidget(m_nobodyCountedLabel);

    m_closeButton =
        speedButton(this, QStringLiteral("ZamknijBut"), QStringLiteral("Zamknij"), Icons::icon(Icons::Picture::Close));
    m_closeButton->setMinimumWidth(113);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    resize(initialSize);
    connect(m_closeButton, &QToolButton::clicked, this, &ShareResultsWindow::onCloseClicked);
    // Every end of the dialog (Zamknij, Esc or the window's own close) emits finished, so the tabs
    // of a show never outlive it.
    connect(this, &QDialog::finished, this, &ShareResultsWindow::onFinished);
}

QTableView *ShareResultsWindow::grid(int tab) const
{
    QWidget *sheet = m_componentTabs->widget(tab);
    return sheet ? sheet->findChild<QTableView *>() : nullptr;
}

// Resets first, so a run that fails leaves no tabs, a hidden label and a blank result that still
// carries the current request.
bool ShareResultsWindow::computeRequest()
{
    // Nothing of an earlier show stays, whatever ended it.
    removeTabs();
    m_nobodyCountedLabel->clear();
    m_nobodyCountedLabel->setVisible(false);
    m_noData = false;
    m_result = ProductShareResult{};
    m_result.request = request();

    bool ran = false;
    // When the engine throws, runShowingExceptions shows the error, ran stays false, and m_result
    // stays the blank result set just above.
    runShowingExceptions([this, &ran] {
        ProductShareEngine engine;
        m_result = engine.compute(m_database, request());
        ran = true;
    });
    return ran;
}

void ShareResultsWindow::loadContents()
{
    // The warning about unnamed products comes before any stop message, so it appears even when no
    // tab is built.
    if (!m_result.unnamed.isEmpty())
        Msg::warning(QStringLiteral("Ostrzeżenie"),
                     m_result.unnamed.message(m_result.weights, QStringLiteral("analiza")), this);
    if (m_result.stop == ProductShareStop::NoProducts) {
        m_noData = true;
        Msg::plain(kErrorCaption, ResultGrid::noDataInRangeMessage(), this);
        return;
    }
    // Both people stops lead to one message. nobodyInRangeMessage names the missing norm groups
    // and/or the zero-share meals, and falls back to noPeopleMessage when neither applies.
    if (m_result.stop == ProductShareStop::NoPeople || m_result.stop == ProductShareStop::ZeroShareMeals) {
        m_noData = true;
        Msg::plain(kErrorCaption,
                   ResultGrid::nobodyInRangeMessage(m_result.request.kind, m_result.uncounted.missingGroupNames(),
                                                    m_result.stop == ProductShareStop::ZeroShareMeals,
                                                    ResultGrid::noPeopleMessage()),
                   this);
        return;
    }
    // Tabs are built only when no stop was hit. The label is filled afterwards and hidden when the
    // text is empty.
    buildTabs();
    const QString nobody = Reports::nobodyCountedText(m_result.uncounted, Reports::NobodyCountedPlace::Results);
    m_nobodyCountedLabel->setText(nobody);
    m_nobodyCountedLabel->setVisible(!nobody.isEmpty());
}

void ShareResultsWindow::buildTabs()
{
    // Tab order follows m_result.tabs, and each model gets its index t into that list.
    for (size_t t = 0; t < m_result.tabs.size(); ++t) {
        const ProductShareTab &tab = m_result.tabs[t];
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("ComponentSheet%1").arg(tab.component));
        auto *sheetLayout = new QVBoxLayout(sheet);
        auto *grid = new QTableView(sheet);
        grid->setObjectName(QStringLiteral("ComponentGrid%1").arg(tab.component));
        // The model is parented to the grid, and the grid to the sheet, so deleting the sheet
        // takes the grid and its model with it.
        grid->setModel(new ShareTabModel(m_result, t, grid));
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->setColumnWidth(0, 514);
        grid->setColumnWidth(1, 158);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        sheetLayout->addWidget(grid);
        m_componentTabs->addTab(sheet, tab.caption);
    }
    // A negative activeTab leaves the first added tab current.
    if (m_result.activeTab >= 0)
        m_componentTabs->setCurrentIndex(m_result.activeTab);
}

void ShareResultsWindow::removeTabs()
{
    // removeTab only takes the page out of the widget, so the page is deleted here along with its
    // grid and model. The loop always works on index 0 until none remain.
    while (m_componentTabs->count() > 0) {
        QWidget *sheet = m_componentTabs->widget(0);
        m_componentTabs->removeTab(0);
        delete sheet;
    }
}

void ShareResultsWindow::onCloseClicked()
{
    // close() ends the dialog as a rejection, and that emits finished, which clears the tabs.
    close();
}

void ShareResultsWindow::onFinished()
{
    // The window is hidden and kept; its tabs go with the show that built them.
    removeTabs();
}
