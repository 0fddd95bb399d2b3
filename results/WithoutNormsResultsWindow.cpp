/*
 * Shows the results of an analysis without norms in a four-column read-only grid, with a hidden
 * label under it and four buttons below. computeRequest() clears the previous result and grid and
 * then runs WithoutNormsEngine. loadContents() then warns of missing products, stops at an empty
 * range, fills the rows and shows the meals nobody is counted for. Each print button goes through
 * print(), which first asks runCanBePrinted() and emits printoutReady only when a report was
 * built. m_result and m_ran are the state that computeRequest() leaves for loadContents() and for
 * every printout.
 */
#include "results/WithoutNormsResultsWindow.h"

#include "analysis/WithoutNormsAnalysisWindow.h"
#include "catalogues/UnnamedRows.h"
#include "db/CatalogueRows.h"
#include "db/Database.h"
#include "results/AnalysisHeader.h"
#include "results/ResultGrid.h"
#include "widgets/Application.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "reports/ReportOutputProgress.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

using ResultGrid::kErrorCaption;

// Least widths in pixels of the four columns, in heading order. The array's size also sets the
// grid's column count, so the heading list must keep the same length.
constexpr std::array<int, 4> kColumnWidths{200, 58, 128, 129};

// The parent makes Qt delete the button with the window. The minimum sizes keep the four buttons
// of one size whatever their texts.
QPushButton *button(QWidget *parent, const char *name, const QString &text, Icons::Picture picture)
{
    auto *b = new QPushButton(Icons::icon(picture), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(40);
    b->setMinimumWidth(105);
    return b;
}

} // namespace

WithoutNormsResultsWindow::WithoutNormsResultsWindow(Database &database, QWidget *parent)
    : RunOnShowDialog(parent),
      m_database(database)
{
    setObjectName(QStringLiteral("SimpleAnSz"));
    setWindowTitle(QStringLiteral("Analiza prosta"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);

    m_resultsGrid = new QTableWidget(0, int(kColumnWidths.size()), this);
    m_resultsGrid->setObjectName(QStringLiteral("SimpAnGrid"));
    m_resultsGrid->setHorizontalHeaderLabels({QStringLiteral("Składniki"), QStringLiteral("Jednostki"),
                                           QStringLiteral("Zawartość w produktach"),
                                           QStringLiteral("Zawartość na osobę")});
    m_resultsGrid->verticalHeader()->hide();
    m_resultsGrid->verticalHeader()->setDefaultSectionSize(20);
    m_resultsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The width starts with both frame sides plus 18 pixels for the scroll bar. If no heading
    // needs more than its listed width and the frame is 1 pixel, this gives 2 + 18 + 200 + 58 +
    // 128 + 129 = 535, and the window opens 541 wide.
    int gridWidth = 2 * m_resultsGrid->frameWidth() + 18; // room for the vertical scroll bar
    // Each column at least as wide as its heading, so no heading is cut.
    for (size_t column = 0; column < kColumnWidths.size(); ++column) {
        const int width = std::max(kColumnWidths[column], m_resultsGrid->horizontalHeader()->sectionSizeHint(int(column)));
        m_resultsGrid->setColumnWidth(int(column), width);
        gridWidth += width;
    }
    // When the window is wider than the columns need, the last column takes the extra room.
    m_resultsGrid->horizontalHeader()->setStretchLastSection(true);
    // Keeps the layout from squeezing the grid below the sum of its columns. showRows() raises
    // this again when cells widen columns.
    m_resultsGrid->setMinimumWidth(gridWidth);
    layout->addWidget(m_resultsGrid, 1);
    m_nobodyCountedLabel = new QLabel(this);
    m_nobodyCountedLabel->setObjectName(QStringLiteral("NobodyCountedLabel"));
    m_nobodyCountedLabel->setWordWrap(true);
    // Stays hidden until loadContents() finds meals that nobody is counted to eat.
    m_nobodyCountedLabel->setVisible(false);
    layout->addWidget(m_nobodyCountedLabel);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 0, 0);
    m_reportButton = button(this, "ReportBut", QStringLiteral("Raport"), Icons::Picture::Bars);
    m_demandButton = button(this, "ZapotrzebowanieBut", QStringLiteral("Zapotrzebowanie"), Icons::Picture::Products);
    m_menuButton = button(this, "JadlospisBut", QStringLiteral("Jadłospis"), Icons::Picture::Dishes);
    m_closeButton = button(this, "AnulujBut", QStringLiteral("Zamknij"), Icons::Picture::Close);
    buttons->addWidget(m_reportButton);
    buttons->addWidget(m_demandButton);
    buttons->addWidget(m_menuButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    // The extra 6 is the layout's right margin.
    resize(gridWidth + 6, 544);

    connect(m_reportButton, &QPushButton::clicked, this, &WithoutNormsResultsWindow::onReportClicked);
    connect(m_demandButton, &QPushButton::clicked, this, &WithoutNormsResultsWindow::onDemandPrintClicked);
    connect(m_menuButton, &QPushButton::clicked, this, &WithoutNormsResultsWindow::onMenuPrintClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Everything is reset before the run, so a run that fails leaves nothing of the previous showing.
// The request is kept in the empty result because the report reads the analysis number from
// m_result.request.
bool WithoutNormsResultsWindow::computeRequest()
{
    // Nothing of an earlier showing is shown or printed.
    m_ran = false;
    m_result = WithoutNormsResult{};
    m_result.request = request();
    m_resultsGrid->setRowCount(0);
    m_nobodyCountedLabel->clear();
    m_nobodyCountedLabel->setVisible(false);

    // m_ran becomes true only after compute() has returned and its result is stored. If compute()
    // throws, false is returned and runCanBePrinted() refuses every printout.
    runShowingExceptions([this] {
        WithoutNormsEngine engine;
        m_result = engine.compute(m_database, request());
        m_ran = true;
    });
    return m_ran;
}

void WithoutNormsResultsWindow::loadContents()
{
    // The warning comes before the stop check, so missing names are reported even when the range
    // yields no products.
    if (!m_result.missingProducts.isEmpty() || !m_result.ownWithoutValues.isEmpty()
        || !m_result.missingDishes.isEmpty())
        Msg::warning(QStringLiteral("Ostrzeżenie"),
                     missingProductsMessage(m_result.missingProducts, request().weights, m_result.ownWithoutValues,
                                            m_result.missingDishes),
                     this);
    // At NoProducts the grid stays empty, since computeRequest() already set its row count to 0.
    if (m_result.stop == WithoutNormsStop::NoProducts) {
        Msg::plain(kErrorCaption, ResultGrid::noDataInRangeMessage(), this);
        return;
    }
    showRows();
    // The totals are shown all the same: a notice, not an error.
    if (m_result.stop == WithoutNormsStop::NoPeople) {
        Msg::warning(QStringLiteral("Ostrzeżenie"), ResultGrid::noPeopleMessage(), this);
        return;
    }
    // An empty text means every meal with food has someone counted, and then the label stays
    // hidden.
    const QString nobody = Reports::nobodyCountedText(m_result.nobodyCounted, Reports::NobodyCountedPlace::Results);
    m_nobodyCountedLabel->setText(nobody);
    m_nobodyCountedLabel->setVisible(!nobody.isEmpty());
}

// Column widths only grow. Nothing resets them between showings, so a wide cell from an earlier
// run keeps its column wide.
void WithoutNormsResultsWindow::showRows()
{
    const int rows = int(m_result.rows.size());
    m_resultsGrid->setRowCount(rows);
    ResultGrid::fill(m_resultsGrid, rows, [this](int row) { return m_result.cellTexts(row); });
    // Long captions and large numbers widen their columns rather than being cut.
    int gridWidth = 2 * m_resultsGrid->frameWidth() + 18;
    for (int column = 0; column < m_resultsGrid->columnCount(); ++column) {
        int width = m_resultsGrid->columnWidth(column);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, m_resultsGrid->sizeHintForIndex(m_resultsGrid->model()->index(row, column)).width() + 1);
        m_resultsGrid->setColumnWidth(column, width);
        gridWidth += width;
    }
    m_resultsGrid->setMinimumWidth(gridWidth);
}

// Builds up to three paragraphs, separated by a blank line, in a fixed order: products missing
// from the weight tables, own products without values, then dishes missing from the catalogue.
// With all three lists empty it returns an empty string.
QString WithoutNormsResultsWindow::missingProductsMessage(const QStringList &names, WeightKind weights,
                                            const QStringList &ownWithoutValues, const QStringList &missingDishes)
{
    // Any weight kind other than Market is named as edible weights.
    const QString table = weights == WeightKind::Market ? QStringLiteral("rynkowych") : QStringLiteral("jadalnych");
    QStringList parts;
    if (!names.isEmpty())
        parts << UnnamedRows{names, {}}.message(weights, QStringLiteral("analiza"));
    if (!ownWithoutValues.isEmpty())
        parts << QStringLiteral("Te produkty własne nie mają wpisanych wartości o wagach %1, więc analiza liczy je "
                                "jako zero:\n%2")
                     .arg(table, CatalogueRows::listed(ownWithoutValues));
    if (!missingDishes.isEmpty())
        parts << UnnamedRows{{}, missingDishes}.message(weights, QStringLiteral("analiza"));
    return parts.join(QStringLiteral("\n\n"));
}

Reports::AnalysisHeaderTexts WithoutNormsResultsWindow::headerTextsOf(const QString &firmName, const QString &firmAddress,
                                                        const WithoutNormsAnalysisWindow *window)
{
    // Without a window the header carries only the firm, with an empty number and a default place.
    if (!window)
        return AnalysisHeader::texts(firmName, firmAddress, QString(), Place{});
    // Number and place come from the window's current state as toModel() gives it, not from the
    // saved analysis.
    const WithoutNormsModel model = window->toModel();
    return AnalysisHeader::texts(firmName, firmAddress, model.number, model.place);
}

QList<QStringList> WithoutNormsResultsWindow::gridTexts() const
{
    // Every column of every row, top to bottom, as shown after showRows().
    return ResultGrid::texts(m_resultsGrid, m_resultsGrid->columnCount());
}

bool WithoutNormsResultsWindow::runCanBePrinted(bool perPerson)
{
    // !m_ran covers a run that threw as well as a window whose run never finished. Both get the
    // same message as an empty range.
    if (!m_ran || m_result.stop == WithoutNormsStop::NoProducts) {
        Msg::plain(kErrorCaption, ResultGrid::noDataInRangeMessage(), this);
        return false;
    }
    // Only the per-person menu needs people. The report and the product list print at NoPeople
    // too.
    if (perPerson && m_result.stop == WithoutNormsStop::NoPeople) {
        Msg::plain(kErrorCaption, ResultGrid::noPeopleMessage(), this);
        return false;
    }
    return true;
}

void WithoutNormsResultsWindow::print(const std::function<Reports::Report()> &build, bool perPerson)
{
    // The check comes before build, so a refused printout reads nothing from the database.
    if (!runCanBePrinted(perPerson))
        return;
    std::optional<Reports::Report> report;
    // report stays empty when build throws, and then nothing is emitted.
    runShowingExceptions([&report, &build] { report = build(); });
    if (report)
        emit printoutReady(*report);
}

void WithoutNormsResultsWindow::onReportClicked()
{
    print([this] {
        namespace Rows = SimpleAnalysisPrintoutRows;
        std::optional<Reports::StoredAnalysisTexts> stored;
        // When no stored analysis row exists under the request's number, stored stays empty and
        // the report is built without those texts.
        if (const std::optional<Rows::StoredAnalysis> row = Rows::readStoredAnalysis(m_database, m_result.request.analysisNumber))
            stored = Reports::storedAnalysisTexts(*row);
        // Without people no figure is per person: the totals count every meal's food.
        return Reports::componentListReport(m_headerTexts, stored, gridTexts(),
                                            m_result.computed() ? m_result.nobodyCounted
                                                                : QList<SimpleAnalysisPrintoutRows::MealOfDay>());
    });
}

// Printed even at NoPeople. An empty printoutRange() gives a report with no product rows.
void WithoutNormsResultsWindow::onDemandPrintClicked()
{
    print([this] {
        const std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> range = m_result.printoutRange();
        return Reports::productListReport(range ? SimpleAnalysisPrintoutRows::productRows(m_database, *range).rows
                                                : QList<SimpleAnalysisPrintoutRows::DemandRow>());
    });
}

// perPerson is true, so runCanBePrinted() refuses this printout at NoPeople. The entries are
// divided by m_result.menuPeople.
void WithoutNormsResultsWindow::onMenuPrintClicked()
{
    print([this] {
        // No losses here: the energy is the catalogues' as the products were entered.
        const std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> range = m_result.printoutRange();
        return Reports::perPersonMenuReport(
            range ? SimpleAnalysisPrintoutRows::menuEntries(m_database, *range, m_result.menuPeople, 0.0).entries
                  : QList<SimpleAnalysisPrintoutRows::MenuEntry>(),
            m_result.nobodyCounted);
    }, true);
}
