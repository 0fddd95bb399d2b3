/*
 * Builds and runs the window of an analysis without norms, with three tabs: the header, the people
 * of each day beside the meal shares, and ten day grids of products. The widgets hold all of the
 * state. toModel() reads them into a WithoutNormsModel and showModel() writes one back. The people
 * total, the header check and the picker request are all built from toModel(), so each reflects
 * the widgets as they stand at that moment. The day tabs are enabled when the products page is
 * shown, and a day's picker appends its chosen rows to that day's grid.
 */
#include "analysis/WithoutNormsAnalysisWindow.h"

#include "analysis/DayGrids.h"
#include "analysis/DayProductsPage.h"
#include "analysis/PeopleShares.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/TypingFilters.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

WithoutNormsAnalysisWindow::WithoutNormsAnalysisWindow(QWidget *parent)
    : AnalysisDocumentWindow(QStringLiteral("InputDatesSz"), QStringLiteral("Analiza tylko wartości składników"), parent)
{
    m_pages->addTab(buildGeneralPage(), QStringLiteral("Ogólne"));
    m_pages->addTab(buildPeoplePage(), QStringLiteral("Osoby"));
    m_pages->addTab(buildProductsPage(), QStringLiteral("Produkty"));
    // Compares widgets rather than indexes, so the check holds wherever the products tab sits. It
    // relies on buildProductsPage having set m_productsPage before this connect.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_productsPage)
            onProductsPageShown();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    resize(1001, 653);
    // Runs after the three build methods, because it touches m_prodPages, m_prodGrids and
    // m_market, which those methods create.
    loadContents();
}

QWidget *WithoutNormsAnalysisWindow::buildGeneralPage()
{
    buildHeaderPage(QStringLiteral("TabSheet11"), QStringLiteral("Analiza wartości odżywczej bez norm"));

    auto *save = named(new QPushButton(QStringLiteral("Zapisz"), m_header), QStringLiteral("ZapiszBut"));
    auto *close = named(new QPushButton(QStringLiteral("Zamknij"), m_header), QStringLiteral("ZamknijBut"));
    connect(save, &QPushButton::clicked, this, &WithoutNormsAnalysisWindow::onSaveClicked);
    connect(close, &QPushButton::clicked, this, &WithoutNormsAnalysisWindow::onCloseClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(close);
    buttons->addStretch();
    // The Zapisz and Zamknij row is appended to the header page's layout after buildHeaderPage, so
    // it comes last on that page.
    m_header->pageLayout()->addLayout(buttons);
    return m_header;
}

QWidget *WithoutNormsAnalysisWindow::buildPeoplePage()
{
    auto *page = named(new QWidget, QStringLiteral("PeopleTab"));

    auto *peopleBox = new QGroupBox(QStringLiteral("Liczba osób w poszczególnych dniach"), page);
    auto *peopleGrid = new QGridLayout(peopleBox);
    for (int day = 0; day < kAnalysisDays; ++day) {
        auto *edit = named(new QLineEdit(peopleBox), QStringLiteral("PeopleEdit%1").arg(day + 1));
        // Whole people only: neither typing nor pasting lets anything else in.
        TypingFilters::peopleCountKeys(edit, PeopleShares::kMaxPeopleCount);
        TypingFilters::selectAllWhenClicked(edit);
        // Uses editingFinished rather than textChanged, so the total is recomputed when the user
        // leaves or confirms an edit, not on every keystroke.
        connect(edit, &QLineEdit::editingFinished, this, &WithoutNormsAnalysisWindow::updatePeopleTotal);
        m_peopleEdits[day] = edit;
        // Days 1 to 5 on the left, 6 to 10 on the right.
        const int row = day % 5;
        const int column = day < 5 ? 0 : 2;
        // Each label sits at column and its edit at column + 1. For example, day index 7 gives row
        // 2 and column 2: label "8" at (2,2) and its edit at (2,3).
        peopleGrid->addWidget(new QLabel(QString::number(day + 1), peopleBox), row, column);
        peopleGrid->addWidget(edit, row, column + 1);
    }
    m_allPeople = named(new QLineEdit(peopleBox), QStringLiteral("AllPeople"));
    m_allPeople->setReadOnly(true);
    // Row 5 lies below the five day rows. The label spans columns 0 to 2, and the total sits in
    // column 3, under the right-hand edits.
    peopleGrid->addWidget(new QLabel(QStringLiteral("Liczba osób ogółem"), peopleBox), 5, 0, 1, 3);
    peopleGrid->addWidget(m_allPeople, 5, 3);

    QGroupBox *sharesBox = buildShareEdits(page);
    for (int meal = 0; meal < 2; ++meal)
        TypingFilters::selectAllWhenClicked(m_shareEdits[meal]);

    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    left->addWidget(peopleBox);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(sharesBox);
    right->addStretch();
    layout->addLayout(left);
    layout->addSpacing(24);
    layout->addLayout(right);
    layout->addStretch();
    return page;
}

QWidget *WithoutNormsAnalysisWindow::buildProductsPage()
{
    m_productsPage = named(new QWidget, QStringLiteral("ProductsPage"));
    m_prodPages = named(new QTabWidget(m_productsPage), QStringLiteral("Prod"));
    for (int day = 0; day < kAnalysisDays; ++day) {
        auto *dayPage = named(new QWidget, QStringLiteral("TabSheet%1").arg(day + 1));
        QTableWidget *grid = DayGrids::newDayGrid(day + 1, dayPage);
        DayGrids::setUp(grid);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // customContextMenuRequested gives a QAbstractScrollArea's position in viewport
        // coordinates, hence the viewport's mapToGlobal. Recording the grid lets the one shared
        // menu's "Usuń" act on the grid that opened it.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &position) {
            m_popupGrid = grid;
            m_productsMenu->popup(grid->viewport()->mapToGlobal(position));
        });
        m_prodGrids[day] = grid;
        auto *choose = named(new QPushButton(QStringLiteral("Wybór produktów"), dayPage),
                             QStringLiteral("WybProd%1").arg(day + 1));
        // day is captured by value and passed 1-based, matching the 1..10 range that
        // onPickProductsClicked checks.
        connect(choose, &QPushButton::clicked, this, [this, day] { onPickProductsClicked(day + 1); });
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addWidget(choose);
        buttonRow->addStretch();
        auto *dayLayout = new QVBoxLayout(dayPage);
        dayLayout->addWidget(grid, 1);
        dayLayout->addLayout(buttonRow);
        m_prodPages->addTab(dayPage, DayGrids::kDayPageNames[day]);
    }

    auto *kindBox = named(new QGroupBox(QStringLiteral("Rodzaj produktów"), m_productsPage), QStringLiteral("RodzajProd"));
    m_market = named(new QRadioButton(QStringLiteral("Rynkowe"), kindBox), QStringLiteral("RadioButton1"));
    m_edible = named(new QRadioButton(QStringLiteral("Jadalne"), kindBox), QStringLiteral("RadioButton2"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    kindLayout->addWidget(m_market);
    kindLayout->addWidget(m_edible);
    kindLayout->addStretch();

    // A single menu serves all ten grids; m_popupGrid tells onRemoveRowTriggered which grid it
    // belongs to.
    m_productsMenu = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    m_removeRowAction = m_productsMenu->addAction(QStringLiteral("Usuń"));
    m_removeRowAction->setObjectName(QStringLiteral("Usu1"));
    connect(m_removeRowAction, &QAction::triggered, this, &WithoutNormsAnalysisWindow::onRemoveRowTriggered);

    auto *layout = new QVBoxLayout(m_productsPage);
    layout->addWidget(boldLabel(QStringLiteral("Dni"), m_productsPage));
    layout->addWidget(m_prodPages, 1);
    layout->addWidget(kindBox);
    return m_productsPage;
}

void WithoutNormsAnalysisWindow::loadContents()
{
    m_pages->setCurrentIndex(0);
    m_prodPages->setCurrentIndex(0);
    m_header->startNew();
    for (QTableWidget *grid : m_prodGrids)
        DayGrids::clear(grid);
    // A new analysis weighs market products unless the user says otherwise.
    m_market->setChecked(true);
    // The people edits are not cleared here; only the stored total is reset.
    m_peopleTotal = 0.0;
}

bool WithoutNormsAnalysisWindow::marketWeights() const
{
    return m_market->isChecked();
}

WithoutNormsModel WithoutNormsAnalysisWindow::toModel() const
{
    WithoutNormsModel model;
    headerToModel(model);
    // None arises only when neither button is checked, which showModel leaves for an analysis
    // stored without the choice.
    model.weights = m_market->isChecked()   ? WithoutNormsModel::Weights::Market
                    : m_edible->isChecked() ? WithoutNormsModel::Weights::Edible
                                            : WithoutNormsModel::Weights::None;
    for (int day = 0; day < kAnalysisDays; ++day) {
        // People stay as typed text; their number is read later through
        // WithoutNormsModel::peopleOf.
        model.dayPeople[day] = m_peopleEdits[day]->text();
        model.products[day] = DayGrids::rows(m_prodGrids[day]);
    }
    return model;
}

void WithoutNormsAnalysisWindow::showModel(const WithoutNormsModel &model)
{
    showHeaderOf(model);
    showShares(model.shares);

    // An exclusive group cannot be emptied while it stays exclusive.
    m_market->setAutoExclusive(false);
    m_edible->setAutoExclusive(false);
    // For Weights::None both buttons end up unchecked. Exclusivity is restored afterwards, so
    // clicking behaves like radio buttons again.
    m_market->setChecked(model.weights == WithoutNormsModel::Weights::Market);
    m_edible->setChecked(model.weights == WithoutNormsModel::Weights::Edible);
    m_market->setAutoExclusive(true);
    m_edible->setAutoExclusive(true);

    for (int day = 0; day < kAnalysisDays; ++day) {
        m_peopleEdits[day]->setText(model.dayPeople[day]);
        DayGrids::clear(m_prodGrids[day]);
        for (const DayProductRow &row : model.products[day])
            DayGrids::append(m_prodGrids[day], row);
    }
    // setText does not emit editingFinished, so the total has to be recomputed here by hand.
    updatePeopleTotal();
}

void WithoutNormsAnalysisWindow::startDuplicate()
{
    setNumberEditable(true);
    // An empty loaded number and version 0 make the next save treat the copy as a new analysis
    // rather than a replacement of the one it came from.
    m_loadedNumber.clear();
    m_loadedVersion = 0;
}

QString WithoutNormsAnalysisWindow::headerProblem() const
{
    return toModel().headerProblem();
}

void WithoutNormsAnalysisWindow::onProductsPageShown()
{
    const QString problem = PeopleShares::sharesSumProblem(shareTexts());
    // On bad shares the method warns and returns, leaving every day tab enabled or disabled as it
    // was before.
    if (!problem.isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), problem, this);
        return;
    }
    for (int day = 0; day < kAnalysisDays; ++day)
        m_prodPages->setTabEnabled(day, !m_peopleEdits[day]->text().trimmed().isEmpty());
}

void WithoutNormsAnalysisWindow::onPickProductsClicked(int day)
{
    // Does nothing without a picker or for a day outside 1..kAnalysisDays, so the index day - 1
    // below stays in range.
    if (!m_productPicker || day < 1 || day > kAnalysisDays)
        return;
    const WithoutNormsModel model = toModel();
    ProductChoice::Request request;
    request.caller = ProductChoice::Request::Caller::WithoutNormsWindow;
    // "na osobę" multiplies by this day's people; without them it stays off.
    const std::optional<double> people = WithoutNormsModel::peopleOf(model.dayPeople[day - 1]);
    // For example, "12" sets the factor to 12. An empty text gives 0 and "abc" gives nothing; both
    // leave the factor unset.
    if (people && *people > 0)
        request.personsFactor = *people;
    // The analyses read edible weights unless "Rynkowe" is chosen; the picker lists the same.
    request.edibleWeights = model.weights != WithoutNormsModel::Weights::Market;
    // One entry per day, in day order: the meal code of that day's first row, or an empty string
    // when the day has no rows.
    for (const QList<DayProductRow> &rows : model.products)
        request.firstMealCodes << (rows.isEmpty() ? QString() : rows.first().meal);

    // The picker may answer after this method returns. The QPointer becomes null if the grid is
    // destroyed first, and the callback then appends nothing.
    QPointer<QTableWidget> grid = m_prodGrids[day - 1];
    m_productPicker->choose(request, [grid](const QList<DayProductRow> &rows) {
        if (!grid)
            return;
        for (const DayProductRow &row : rows)
            DayGrids::append(grid, row);
    });
}

void WithoutNormsAnalysisWindow::onRemoveRowTriggered()
{
    DayGrids::removeSelectedRow(m_popupGrid);
}

void WithoutNormsAnalysisWindow::updatePeopleTotal()
{
    // Goes through toModel(), so a day whose text is no number adds 0 to the total.
    m_peopleTotal = toModel().totalPeople();
    // Fifteen digits: a sum of stored fractions shows without its binary tail (0,1 + 0,2 is 0,3).
    m_allPeople->setText(AnalysisModel::formatGeneral(m_peopleTotal));
}

bool WithoutNormsAnalysisWindow::renameRows(const QString &source, const QString &oldName, const QString &newName)
{
    bool renamed = false;
    for (QTableWidget *grid : m_prodGrids)
        renamed = DayGrids::renameRows(grid, DayGrids::kSourceColumn, source, oldName, newName) || renamed;
    return renamed;
}
