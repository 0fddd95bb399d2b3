/*
 * Builds and runs the "Posiłki" dialog: one tab per meal, each with a fixed grid of norm rows and
 * a "+" and "-" button beside every row, plus a whole-day column of "+" buttons on the first tab.
 * showDay() takes a copy of the analysis's groups, loads the chosen day into m_rows and opens the
 * dialog. "+" hands a row to MealNormRowDialog, whose callback stores the entered row; "-" clears
 * a row. After every change the affected cells are redrawn, and the totals and the list of
 * uncounted groups are worked out again against m_counted. Confirming writes m_rows back into the
 * copy, and the finished handler passes that copy, or null, to the caller once per showing.
 */
#include "analysis/MealNormsDialog.h"

#include "analysis/MealNormRowDialog.h"
#include "analysis/NormChoice.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"
#include "widgets/UnsavedChanges.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 24;

// Shared by the grey rows' tooltip and the label under each meal's total, so both name the cause
// in the same words.
const QString kUncountedCaption = QStringLiteral("Nie liczone (brak grupy w tabeli norm)");

struct MealControls {
    const char *page;
    const char *caption;
    const char *prefix; // of the "+" and "-" buttons
    const char *total;
};
// One entry per meal in tab order, so an entry's index is the meal index 0..4; the strings become
// object names of the page, its buttons and its total field.
const MealControls kMeals[kAnalysisMeals] = {
    {"TSD1_1Sniadanie", "I śniadanie", "BS1", "ES1AllPeopleEdit"},
    {"TSD1_2Sniadanie", "II śniadanie", "BS2", "ES2AllPeopleEdit"},
    {"TSD1_Obiad", "Obiad", "BO", "EOAllPeopleEdit"},
    {"TSD1_Podwieczorek", "Podwieczorek", "BP", "EPAllPeopleEdit"},
    {"TSD1_Kolacja", "Kolacja", "BK", "EKAllPeopleEdit"},
};

QPushButton *rowButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(kRowHeight, kRowHeight);
    button->setAutoDefault(false); // Enter does not open a row
    return button;
}

// A column of one button per grid row, level with the rows under the grid's title row.
QVBoxLayout *buttonColumn(QTableWidget *grid)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    // The top margin is the grid's header height plus its frame, so the first button starts level
    // with row 0. With zero spacing and buttons as tall as the fixed row height, each button stays
    // beside its own row.
    column->setContentsMargins(0, grid->horizontalHeader()->sizeHint().height() + grid->frameWidth(), 0, 0);
    return column;
}

} // namespace

MealNormsDialog::MealNormsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Posilki"));
    setWindowTitle(QStringLiteral("Posiłki"));

    m_mealPages = new QTabWidget(this);
    m_mealPages->setObjectName(QStringLiteral("Posilki"));
    // Tabs are added in meal order, so a tab's index equals the meal index that buildMealPage()
    // filled it for.
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        m_mealPages->addTab(buildMealPage(meal), QString::fromUtf8(kMeals[meal].caption));

    m_confirmButton = new QPushButton(QStringLiteral("Zatwierdź"), this);
    m_confirmButton->setObjectName(QStringLiteral("ZatwierdzBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    connect(m_confirmButton, &QPushButton::clicked, this, &MealNormsDialog::onConfirmClicked);
    // "Zamknij" goes through the overridden reject(), the same path as Escape, so unsaved rows
    // trigger the question.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirmButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_mealPages, 1);
    layout->addLayout(buttons);

    connect(this, &QDialog::finished, this, [this] {
        // The handler is taken out before it is called. It runs at most once per showing, and a
        // handler that calls showDay() again keeps the new handler in place. m_confirmed is reset
        // in the same step.
        ClosedHandler closed = std::exchange(m_closed, {});
        if (closed)
            closed(std::exchange(m_confirmed, false) ? &m_groups : nullptr);
    });
}

QWidget *MealNormsDialog::buildMealPage(int meal)
{
    const MealControls &names = kMeals[meal];
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(names.page));

    auto *box = new QGroupBox(QStringLiteral("Liczba osób i normy"), page);
    // Every meal has the same fixed number of rows; cells show text only and change solely through
    // the "+" and "-" buttons (see the edit triggers below).
    auto *grid = new QTableWidget(kNormGroupsPerMeal, 3, box);
    grid->setObjectName(QStringLiteral("StringGrid%1").arg(meal + 1));
    grid->setHorizontalHeaderLabels({QStringLiteral("Liczba osób"), QStringLiteral("Norma"), QStringLiteral("Baza")});
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setColumnWidth(0, 77);
    // Room for a norm in words.
    const int normWidth = grid->fontMetrics().horizontalAdvance(
                              QStringLiteral("Dzieci 10-12 lat, wiek 10-12, masa ciała 40 kg, aktywność umiarkowana"))
                          + 2 * grid->fontMetrics().averageCharWidth();
    grid->setColumnWidth(1, normWidth);
    grid->setColumnWidth(2, 64);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the minimum width is the sum of the three column widths plus
    // frames and 2 pixels, which keeps every column in view.
    grid->setMinimumWidth(77 + normWidth + 64 + 2 * grid->frameWidth() + 2);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same idea for height: header, plus every row at kRowHeight, plus frames. With ten rows
    // and a 1-pixel frame that is the header height + 240 + 2 + 2.
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + kNormGroupsPerMeal * kRowHeight
                           + 2 * grid->frameWidth() + 2);
    // The grid is stored by meal so that showRow() can reach it later by index.
    m_mealGrids[meal] = grid;

    const QString prefix = QString::fromLatin1(names.prefix);
    auto *adds = buttonColumn(grid);
    auto *removes = buttonColumn(grid);
    for (int row = 0; row < kNormGroupsPerMeal; ++row) {
        m_addButtons[meal][row] = rowButton(QStringLiteral("+"), prefix + QStringLiteral("Dodaj%1").arg(row + 1), box);
        m_removeButtons[meal][row] = rowButton(QStringLiteral("-"), prefix + QStringLiteral("Usun%1").arg(row + 1), box);
        adds->addWidget(m_addButtons[meal][row]);
        removes->addWidget(m_removeButtons[meal][row]);
        connect(m_addButtons[meal][row], &QPushButton::clicked, this, [this, meal, row] { onAddClicked(meal, row); });
        connect(m_removeButtons[meal][row], &QPushButton::clicked, this, [this, meal, row] { onRemoveClicked(meal, row); });
    }
    adds->addStretch();
    removes->addStretch();
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(grid, 1);
    boxLayout->addLayout(adds);
    boxLayout->addLayout(removes);

    m_totalEdits[meal] = new QLineEdit(QStringLiteral("0"), page);
    m_totalEdits[meal]->setObjectName(QString::fromLatin1(names.total));
    m_totalEdits[meal]->setReadOnly(true);
    m_totalEdits[meal]->setMaximumWidth(80);
    auto *total = new QHBoxLayout;
    total->addWidget(boldLabel(meal == 0 ? QStringLiteral("Liczba osób ogółem") : QStringLiteral("Liczba osób ogółem:"),
                               page));
    total->addWidget(m_totalEdits[meal]);
    total->addStretch();
    m_uncountedLabels[meal] = new QLabel(page);
    m_uncountedLabels[meal]->setObjectName(QStringLiteral("UncountedLabel%1").arg(meal + 1));
    m_uncountedLabels[meal]->setWordWrap(true);
    m_uncountedLabels[meal]->setVisible(false);

    auto *top = new QHBoxLayout;
    top->addWidget(box, 1);
    if (meal == 0) {
        // One row of the whole day, written into that row of all five meals.
        auto *wholeDay = new QGroupBox(QStringLiteral("Cały dzień"), page);
        // The column is measured against meal 0's grid, so the whole-day buttons line up with the
        // same rows as that tab's "+" and "-" buttons.
        auto *column = buttonColumn(grid);
        for (int row = 0; row < kNormGroupsPerMeal; ++row) {
            m_wholeDayButtons[row] = rowButton(QStringLiteral("+"), QStringLiteral("BCDodaj%1").arg(row + 1), wholeDay);
            column->addWidget(m_wholeDayButtons[row]);
            connect(m_wholeDayButtons[row], &QPushButton::clicked, this,
                    [this, row] { onAddClicked(DayNormRows::kWholeDay, row); });
        }
        column->addStretch();
        auto *wholeDayLayout = new QHBoxLayout(wholeDay);
        wholeDayLayout->addLayout(column);
        top->addWidget(wholeDay);
    }

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addLayout(total);
    layout->addWidget(m_uncountedLabels[meal]);
    return page;
}

void MealNormsDialog::setRowDialog(MealNormRowDialog *dialog)
{
    m_rowDialog = dialog;
}

void MealNormsDialog::showDay(const NormGroupArray &groups, int dayIndex, int kind, const CountedSlots &counted,
                              ClosedHandler closed)
{
    // Everything the dialog edits comes from this copy; the caller's groups are not touched until
    // the closed handler hands the result back.
    m_groups = groups;
    m_dayIndex = dayIndex;
    m_kind = kind;
    m_counted = counted;
    m_closed = std::move(closed);
    // Cleared so that a confirmation from an earlier showing is not reported for this one.
    m_confirmed = false;
    loadContents();
    // The outcome is not returned here; it arrives through the finished handler set up in the
    // constructor.
    ModalRunner::open(*this);
}

void MealNormsDialog::loadContents()
{
    // Each showing starts on the first breakfast tab, whichever tab was left open last time.
    m_mealPages->setCurrentIndex(0);
    // The rows are re-read from the copied groups, so any unconfirmed edits from an earlier
    // showing are gone.
    m_rows = DayNormRows::load(m_groups, m_dayIndex);
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        for (int row = 0; row < kNormGroupsPerMeal; ++row)
            showRow(meal, row);
    updateTotals();
}

void MealNormsDialog::showRow(int meal, int row)
{
    const DayNormRow &entry = m_rows[meal][row];
    const QString norm = NormChoice::descriptionInWords(entry.label);
    const QString texts[3] = {entry.people, norm, entry.baza};
    // A group the norm tables lack counts nobody: its row is greyed and says why.
    const bool uncounted = entry.isFilled() && !DayNormRows::counts(entry, m_counted);
    for (int column = 0; column < 3; ++column) {
        // Fresh items are built on every redraw, and the table takes ownership of each one.
        auto *item = new QTableWidgetItem(texts[column]);
        if (uncounted) {
            // Uses the palette's disabled text colour to grey the row without disabling the grid.
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(kUncountedCaption);
        }
        m_mealGrids[meal]->setItem(row, column, item);
    }
    // For a counted row, the norm column's tooltip shows the full norm text, which can be wider
    // than the column; uncounted rows keep the cause as their tooltip.
    if (!uncounted)
        m_mealGrids[meal]->item(row, 1)->setToolTip(norm);
}

void MealNormsDialog::updateTotals()
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        // The total counts only the people DayNormRows counts against m_counted, so a greyed row
        // adds nothing to it.
        m_totalEdits[meal]->setText(QString::number(DayNormRows::mealTotal(m_rows, meal, m_counted)));
        const QStringList uncounted = DayNormRows::uncountedGroups(m_rows, meal, m_counted);
        m_uncountedLabels[meal]->setText(
            uncounted.isEmpty() ? QString()
                                : QStringLiteral("%1: „%2”").arg(kUncountedCaption, uncounted.join(QStringLiteral("”, „"))));
        m_uncountedLabels[meal]->setVisible(!uncounted.isEmpty());
    }
}

bool MealNormsDialog::previousRowFilled(int meal, int row)
{
    if (DayNormRows::previousRowFilled(m_rows, meal, row))
        return true;
    // The warning is shown here, so callers only need to return on false.
    Msg::warning(QStringLiteral("Błąd"), DayNormRows::kPreviousRowMessage, this);
    return false;
}

void MealNormsDialog::onAddClicked(int meal, int row)
{
    // The order-of-rows check runs first, so its warning appears even when no row dialog is set.
    if (!previousRowFilled(meal, row) || !m_rowDialog)
        return;
    m_rowDialog->setMealRow(meal, row);
    // kWholeDay is not an index into m_rows, so the whole-day editor opens on the first
    // breakfast's row.
    const int shownMeal = meal == DayNormRows::kWholeDay ? 0 : meal;
    // The callback receives nullopt after "Zamknij"; in that case nothing is stored and only the
    // totals are refreshed.
    m_rowDialog->editRow(m_rows[shownMeal][row], m_kind, [this, meal, row](const std::optional<DayNormRow> &entry) {
        if (entry) {
            DayNormRows::setRow(m_rows, meal, row, *entry);
            // That row is redrawn on every meal, because a whole-day entry is written into that
            // row of all five meals.
            for (int each = 0; each < kAnalysisMeals; ++each)
                showRow(each, row);
        }
        updateTotals();
    });
}

void MealNormsDialog::onRemoveClicked(int meal, int row)
{
    // Clears this meal's row alone, with no order check; only its own grid row is redrawn.
    DayNormRows::clearRow(m_rows, meal, row);
    showRow(meal, row);
    updateTotals();
}

void MealNormsDialog::onConfirmClicked()
{
    if (confirmDay())
        accept();
}

bool MealNormsDialog::confirmDay()
{
    // When DayNormRows asks for it, the empty-day question comes first; answering "no" keeps the
    // dialog open and writes nothing.
    if (DayNormRows::confirmation(m_rows, m_groups, m_dayIndex) == DayNormRows::Confirmation::AskFirst
        && !Msg::askYesNo(QStringLiteral("Uwaga"), DayNormRows::kEmptyDayQuestion, this))
        return false;
    writeBack();
    // Recorded before the dialog closes, so the finished handler passes the groups instead of
    // null.
    m_confirmed = true;
    return true;
}

bool MealNormsDialog::isModified() const
{
    // Compares against a fresh load of the copied groups, so it reflects every "+" and "-" since
    // the showing began.
    return m_rows != DayNormRows::load(m_groups, m_dayIndex);
}

void MealNormsDialog::reject()
{
    // "Zamknij", Escape: rows entered but not confirmed are not dropped without a question.
    bool confirmed = false;
    // Returning false means the user chose to stay; the dialog remains open untouched.
    if (!UnsavedChanges::mayDiscardAfter(QStringLiteral("Liczba osób i normy zostały zmienione."), isModified(),
                                         [this, &confirmed] { return confirmed = confirmDay(); }, this))
        return;
    // The lambda stores whether confirmDay() ran and succeeded; if so, the dialog closes as
    // accepted, so the handler receives the written day.
    if (confirmed)
        accept();
    else
        QDialog::reject();
}

void MealNormsDialog::writeBack()
{
    // Writes into m_groups, the dialog's copy; the caller sees it only through the closed handler.
    DayNormRows::writeBack(m_rows, m_groups, m_dayIndex);
}
