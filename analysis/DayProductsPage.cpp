/*
 * Drives the Produkty page of an analysis window: the popup menu of its day grids, the product
 * picker and the import from Barolka. The constructor connects each day grid, its WybProd button
 * and the page switch of PageControl1 to this object. Showing the page checks the shares and
 * counted slots, then enables the pick buttons of the days on which someone eats. Picking and
 * importing both read the window's current model and end by appending rows to a grid through
 * DayGrids, inside callbacks guarded by QPointer.
 */
#include "analysis/DayProductsPage.h"

#include "analysis/DayGrids.h"
#include "analysis/PeopleShares.h"
#include "analysis/SiblingImport.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/SiblingImportDialog.h"
#include "widgets/MessageBox.h"
#include "db/CatalogueRows.h"
#include "db/Numbers.h"
#include "db/Database.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

DayProductsPage::DayProductsPage(AnalysisWindow *window, Database &database)
    : QObject(window),
      m_window(window),
      m_database(database)
{
    // The menu is parented to the window, so one menu serves all ten grids, and popupRequested
    // records which grid opened it.
    m_popupMenu = new QMenu(window);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_removeAction = m_popupMenu->addAction(QStringLiteral("Usuń"));
    m_removeAction->setObjectName(QStringLiteral("Usu1"));
    m_popupMenu->addSeparator();
    m_importFromSiblingAction = m_popupMenu->addAction(QStringLiteral("Import z Barolka"));
    m_importFromSiblingAction->setObjectName(QStringLiteral("ImportzBarolka1"));
    connect(m_removeAction, &QAction::triggered, this, &DayProductsPage::onRemoveRowTriggered);
    connect(m_importFromSiblingAction, &QAction::triggered, this, &DayProductsPage::onImportFromSiblingTriggered);

    for (int day = 1; day <= kAnalysisDays; ++day) {
        QTableWidget *grid = window->dayGrid(day);
        DayGrids::setUp(grid);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &position) { popupRequested(grid, position); });
        // Buttons and the tab widget are found by object name. A missing one leaves that day's
        // button, or the page check, unconnected.
        if (auto *button = window->findChild<QPushButton *>(QStringLiteral("WybProd%1").arg(day)))
            connect(button, &QPushButton::clicked, this, [this, day] { onPickProductsClicked(day); });
    }

    if (auto *pages = window->findChild<QTabWidget *>(QStringLiteral("PageControl1")))
        connect(pages, &QTabWidget::currentChanged, this, [this, pages](int index) {
            const QWidget *page = pages->widget(index);
            if (page && page->objectName() == QLatin1String("Produkty"))
                onProductsPageShown();
        });
}

void DayProductsPage::setSiblingImportDialog(SiblingImportDialog *dialog)
{
    m_siblingImportDialog = dialog;
}

QTableWidget *DayProductsPage::popupGrid() const
{
    return m_popupGrid;
}

ProductChoice::Request DayProductsPage::pickerRequest(const AnalysisModel &model, int day, const CountedSlots &counted)
{
    ProductChoice::Request request;
    request.caller = ProductChoice::Request::Caller::AnalysisWindow;
    // "Na osobę" multiplies by whom the printouts divide the row by: the people of its meal
    // on its day, the day's people for a whole-day row, nobody where nobody is at the meal.
    const std::optional<MenuPeople> people = AnalysisModel::menuPeople(model.kind, model.normGroups, model.shares, counted);
    // personsFactor is 0 when the people cannot be worked out or the day is out of range, and
    // mealPersons is then not set.
    if (people && day >= 1 && day <= kAnalysisDays) {
        request.personsFactor = people->of(day, MealCodes::kWholeDay);
        std::array<double, kAnalysisMeals> meals{};
        for (int meal = 0; meal < kAnalysisMeals; ++meal)
            meals[meal] = people->of(day, MealCodes::kMeals[size_t(meal)]);
        request.mealPersons = meals;
    } else {
        request.personsFactor = 0.0;
    }
    request.wholeDayAllowed = true;
    // A whole-day row is allowed only when each meal of day 1 has a first group with people. A
    // single meal with a zero count turns it off.
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        request.wholeDayAllowed = request.wholeDayAllowed && model.normGroups[0][meal][0].peopleCount != 0;
    // One entry goes in per product list of the model: an empty string for an empty list,
    // otherwise the meal of its top row.
    for (const QList<DayProductRow> &rows : model.products)
        request.firstMealCodes << (rows.isEmpty() ? QString() : rows.first().meal);
    return request;
}

void DayProductsPage::onProductsPageShown()
{
    const AnalysisModel model = m_window->toModel();
    // The share check comes first, so with bad shares the buttons keep whatever enabled state they
    // had.
    if (!PeopleShares::sharesAddUpTo100(model.shares)) {
        Msg::warning(QStringLiteral("Błąd"), PeopleShares::sharesSumMessage(), m_window);
        return;
    }
    const std::optional<CountedSlots> counted = m_window->countedSlots();
    // countedSlots has already told the user why it failed.
    if (!counted)
        return;
    const QString uncounted =
        AnalysisModel::uncountedSlotsMessage(AnalysisModel::uncountedSlots(model.kind, model.normGroups, *counted));
    if (!uncounted.isEmpty())
        Msg::warning(QStringLiteral("Ostrzeżenie"), uncounted, m_window);
    // A day's products can be picked once somebody eats that day, as the printouts count
    // them: at any of its meals, one whose share of the day is 0 too.
    const std::optional<MenuPeople> people =
        AnalysisModel::menuPeople(model.kind, model.normGroups, model.shares, *counted);
    for (int day = 1; day <= kAnalysisDays; ++day)
        if (auto *button = m_window->findChild<QPushButton *>(QStringLiteral("WybProd%1").arg(day)))
            button->setEnabled(people && people->anyoneOn(day));
}

void DayProductsPage::onPickProductsClicked(int day)
{
    // If no picker has been set, the button does nothing.
    if (!m_productPicker)
        return;
    const AnalysisModel model = m_window->toModel();
    const std::optional<CountedSlots> counted = m_window->countedSlots();
    if (!counted)
        return;
    // The grid is held through a QPointer because the picker answers through a callback. If the
    // grid has been deleted by then, the chosen rows are dropped.
    QPointer<QTableWidget> grid = m_window->dayGrid(day);
    m_productPicker->choose(pickerRequest(model, day, *counted), [grid](const QList<DayProductRow> &rows) {
        if (!grid)
            return;
        for (const DayProductRow &row : rows)
            DayGrids::append(grid, row);
    });
}

void DayProductsPage::popupRequested(QTableWidget *grid, const QPoint &position)
{
    // Remembered so that Usuń and the Barolka import act on the grid that was right-clicked.
    m_popupGrid = grid;
    m_popupMenu->popup(grid->viewport()->mapToGlobal(position));
}

void DayProductsPage::onRemoveRowTriggered()
{
    DayGrids::removeSelectedRow(m_popupGrid);
}

void DayProductsPage::onImportFromSiblingTriggered()
{
    QPointer<QTableWidget> grid = m_popupGrid;
    if (!grid)
        return;
    // The chosen number is cleared before anything can fail, so a failed import leaves no number
    // behind.
    m_window->setImportedAnalysisNumber(QString());
    try {
        if (!SiblingImport::tableExists(m_database)) {
            Msg::warning(QStringLiteral("Błąd"), SiblingImport::missingTableMessage(), m_window);
            return;
        }
    } catch (const DbError &error) {
        Msg::warning(QStringLiteral("Błąd"), error.fullText(), m_window);
        return;
    }
    if (!m_siblingImportDialog)
        return;
    QPointer<AnalysisWindow> window = m_window;
    Database &database = m_database;
    m_siblingImportDialog->chooseNumber([window, grid, &database](const QString &number) {
        // Both the window and the grid are checked again inside the callback, since either may be
        // gone when the dialog answers.
        if (!window || !grid)
            return;
        window->setImportedAnalysisNumber(number);
        // An empty number imports nothing and leaves the window's number empty.
        if (number.isEmpty())
            return;
        SiblingImport::Result result;
        try {
            result = SiblingImport::rowsOf(database, number);
        } catch (const DbError &error) {
            Msg::warning(QStringLiteral("Błąd"), error.fullText(), window);
            return;
        }
        // The rows that were read are appended even when some were skipped. The warning gives the
        // total, so 2 skipped and 8 read shows as 2 of 10.
        for (const DayProductRow &row : result.rows)
            DayGrids::append(grid, row);
        if (!result.skipped.isEmpty())
            Msg::warning(QStringLiteral("Ostrzeżenie"),
                         QStringLiteral("Z analizy „%1” programu Barolka pominięto %2 z %3 wierszy:\n%4")
                             .arg(number)
                             .arg(result.skipped.size())
                             .arg(result.skipped.size() + result.rows.size())
                             .arg(CatalogueRows::listed(result.skipped)),
                         window);
    });
}
