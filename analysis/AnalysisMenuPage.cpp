/*
 * Wires the "Jadłospis" tab of an analysis window to the ten day work tables. The constructor puts
 * a grid and four buttons on each existing day page, then watches the page and the day pages for
 * Show events. Each day's grid mirrors m_positions, which is reread through MenuWorkTables
 * whenever the day page is shown or a button's write ends. "Dodaj" and "Popraw" take their line
 * from the MenuPositionDialog, and each write runs under its own TransactionGuard. The menu date
 * follows the start date and the chosen day tab.
 */
#include "analysis/AnalysisMenuPage.h"

#include "analysis/MenuPositionDialog.h"
#include "widgets/MessageBox.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

AnalysisMenuPage::AnalysisMenuPage(QWidget *page, QTabWidget *dayPages, QDateEdit *menuDate, QDateEdit *fromEdit,
                                   const std::array<QLineEdit *, kAnalysisDays> &peopleEdits, Database &database,
                                   QWidget *window)
    : QObject(window),
      m_page(page),
      m_dayPages(dayPages),
      m_menuDate(menuDate),
      m_fromEdit(fromEdit),
      m_peopleEdits(peopleEdits),
      m_database(database),
      m_window(window)
{
    // Days are 1-based: day d uses page, grid and list index d - 1, so dayPages must already hold
    // kAnalysisDays pages.
    for (int day = 1; day <= kAnalysisDays; ++day) {
        QWidget *dayPage = m_dayPages->widget(day - 1);
        buildDayPage(dayPage, day);
        // The filter catches each day page's Show event so that day's list is reread.
        dayPage->installEventFilter(this);
    }
    m_page->installEventFilter(this);
    // From now on, changing the day tab or the start date moves the menu date.
    connect(m_dayPages, &QTabWidget::currentChanged, this, &AnalysisMenuPage::onDayPageChanged);
    connect(m_fromEdit, &QDateEdit::dateChanged, this, &AnalysisMenuPage::onFromDateChanged);
}

void AnalysisMenuPage::setPositionDialog(MenuPositionDialog *dialog)
{
    m_positionDialog = dialog;
}

QWidget *AnalysisMenuPage::buildDayPage(QWidget *dayPage, int day)
{
    auto *grid = new QTableWidget(0, 3, dayPage);
    // For example, day 3 gets DBGrid3 and the buttons Jadl3But, PJadl3, UJadl3 and Druk3.
    grid->setObjectName(QStringLiteral("DBGrid%1").arg(day));
    grid->setHorizontalHeaderLabels({QStringLiteral("Posiłek"), QStringLiteral("Pozycja"), QStringLiteral("Ilość")});
    // The meal and the amount as wide as their texts; the position takes the rest.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    grid->setWordWrap(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid only displays; every change goes through the buttons and the dialog.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    m_grids[day - 1] = grid;

    auto button = [dayPage](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, dayPage);
        b->setObjectName(name);
        return b;
    };
    QPushButton *add = button(QStringLiteral("Dodaj"), QStringLiteral("Jadl%1But").arg(day));
    QPushButton *change = button(QStringLiteral("Popraw"), QStringLiteral("PJadl%1").arg(day));
    QPushButton *remove = button(QStringLiteral("Usuń"), QStringLiteral("UJadl%1").arg(day));
    QPushButton *print = button(QStringLiteral("Drukuj"), QStringLiteral("Druk%1").arg(day));
    // Each lambda captures its own day number, so one set of slots serves all ten pages.
    connect(add, &QPushButton::clicked, this, [this, day] { onAddClicked(day); });
    connect(change, &QPushButton::clicked, this, [this, day] { onEditClicked(day); });
    connect(remove, &QPushButton::clicked, this, [this, day] { onRemoveClicked(day); });
    connect(print, &QPushButton::clicked, this, [this, day] { onPrintClicked(day); });

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {add, change, remove, print})
        buttons->addWidget(b);
    buttons->addStretch();

    // A box layout the page already has is reused. Otherwise the page gets a horizontal one, with
    // the grid to the left of the buttons.
    auto *layout = qobject_cast<QBoxLayout *>(dayPage->layout());
    if (!layout)
        layout = new QHBoxLayout(dayPage);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    return dayPage;
}

bool AnalysisMenuPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (watched == m_page) {
            onMenuPageShown();
        } else {
            // Each list is read again whenever its day is shown.
            for (int day = 1; day <= kAnalysisDays; ++day)
                if (watched == m_dayPages->widget(day - 1))
                    reloadDay(day);
        }
    }
    // The event is never consumed; the watched widget still handles it.
    return QObject::eventFilter(watched, event);
}

QDate AnalysisMenuPage::dateOfDayPage(int index) const
{
    // currentIndex is -1 when no tab is current, and that is treated as the first day. For
    // example, index 3 falls three days after the start date.
    return m_fromEdit->date().addDays(std::max(index, 0));
}

void AnalysisMenuPage::onMenuPageShown()
{
    // A day whose people field is empty cannot be planned.
    for (int day = 0; day < kAnalysisDays; ++day)
        m_dayPages->setTabEnabled(day, !m_peopleEdits[day]->text().isEmpty());
    // Only the first day goes back to the start date; a date set by hand on another day stays.
    if (m_dayPages->currentIndex() <= 0)
        m_menuDate->setDate(dateOfDayPage(0));
}

void AnalysisMenuPage::onDayPageChanged(int index)
{
    // Switching tabs replaces any date typed by hand with the new day's date.
    m_menuDate->setDate(dateOfDayPage(index));
}

// The day shown keeps its place in the period when the period moves.
void AnalysisMenuPage::onFromDateChanged()
{
    m_menuDate->setDate(dateOfDayPage(m_dayPages->currentIndex()));
}

void AnalysisMenuPage::showFirstDay()
{
    // currentChanged fires only when the index actually changes. The date is therefore set again
    // here for the case where day 1 was already current.
    m_dayPages->setCurrentIndex(0);
    m_menuDate->setDate(dateOfDayPage(0));
    reloadAll();
}

void AnalysisMenuPage::reloadAll()
{
    for (int day = 1; day <= kAnalysisDays; ++day)
        reloadDay(day);
}

void AnalysisMenuPage::reloadDay(int day)
{
    // Starts empty, so a failed read leaves the day with no positions rather than its old list.
    QList<MenuWorkTables::MenuPosition> positions;
    try {
        positions = MenuWorkTables::dayList(m_database, day);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), m_window);
    }
    // The grid rows keep the order of m_positions, so a grid row indexes its position directly.
    m_positions[day - 1] = positions;

    QTableWidget *grid = m_grids[day - 1];
    grid->clearContents();
    grid->setRowCount(int(positions.size()));
    for (int row = 0; row < positions.size(); ++row) {
        const MenuWorkTables::MenuPosition &position = positions[row];
        grid->setItem(row, 0, new QTableWidgetItem(position.mealName));
        grid->setItem(row, 1, new QTableWidgetItem(position.line.position));
        grid->setItem(row, 2, new QTableWidgetItem(position.line.amount));
    }
    if (!positions.isEmpty())
        grid->selectRow(0);
}

std::optional<int> AnalysisMenuPage::currentKey(int day) const
{
    const int row = m_grids[day - 1]->currentRow();
    const QList<MenuWorkTables::MenuPosition> &positions = m_positions[day - 1];
    // Row -1 means the grid has no current row.
    if (row < 0 || row >= positions.size())
        return std::nullopt;
    return positions[row].key;
}

bool AnalysisMenuPage::write(const std::function<void()> &statement)
{
    try {
        // Each edit is stored at once: a later failure elsewhere in the shared transaction
        // cannot take it back.
        TransactionGuard guard(m_database);
        statement();
        // The result is what Msg::commit reports. A DbError from the statement or the guard shows
        // its text and returns false.
        return Msg::commit(guard, m_window);
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), m_window);
        return false;
    }
}

void AnalysisMenuPage::onAddClicked(int day)
{
    if (!m_positionDialog)
        return;
    // A new position starts from an empty line, and nothing is written when the dialog is
    // cancelled.
    const std::optional<MenuLine> line = m_positionDialog->editLine(MenuLine{-1, QString(), QString()});
    if (!line)
        return;
    write([&] { MenuWorkTables::insertPosition(m_database, day, *line); });
    // The day is reread even when the write failed, so the grid shows what the table really holds.
    reloadDay(day);
}

void AnalysisMenuPage::onEditClicked(int day)
{
    const std::optional<int> key = currentKey(day);
    if (!key || !m_positionDialog)
        return;
    // The current row still indexes m_positions, as currentKey has just checked.
    const MenuLine stored = m_positions[day - 1][m_grids[day - 1]->currentRow()].line;
    // Position and amount are trimmed before editing; the meal is passed as stored.
    const std::optional<MenuLine> line =
        m_positionDialog->editLine(MenuLine{stored.meal, stored.position.trimmed(), stored.amount.trimmed()});
    if (!line)
        return;
    write([&] { MenuWorkTables::updatePosition(m_database, day, *key, *line); });
    reloadDay(day);
}

void AnalysisMenuPage::onRemoveClicked(int day)
{
    const std::optional<int> key = currentKey(day);
    if (!key)
        return;
    // The position is deleted at once, without asking.
    write([&] { MenuWorkTables::deletePosition(m_database, day, *key); });
    reloadDay(day);
}

void AnalysisMenuPage::onPrintClicked(int day)
{
    // The date shown when "Drukuj" is pressed, also one set by hand.
    emit printDay(m_menuDate->date(), m_positions[day - 1]);
}
