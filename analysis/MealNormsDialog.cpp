#include "analysis/MealNormsDialog.h"

#include "analysis/MealNormRowDialog.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<MealNormsDialog> mealNormsDialog;

namespace {

constexpr int kRowHeight = 24;

struct MealControls {
    const char *page;
    const char *caption;
    const char *prefix; // of the "+" and "-" buttons
    const char *total;
};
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
    column->setContentsMargins(0, grid->horizontalHeader()->sizeHint().height() + grid->frameWidth(), 0, 0);
    return column;
}

} // namespace

MealNormsDialog::MealNormsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Posilki"));
    setWindowTitle(QStringLiteral("Posiłki"));

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Posilki"));
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        Pages->addTab(buildMealPage(meal), QString::fromUtf8(kMeals[meal].caption));

    ZatwierdzBut = new QPushButton(QStringLiteral("Zatwierdź"), this);
    ZatwierdzBut->setObjectName(QStringLiteral("ZatwierdzBut"));
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    connect(ZatwierdzBut, &QPushButton::clicked, this, &MealNormsDialog::onConfirmClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZatwierdzBut);
    buttons->addStretch();
    buttons->addWidget(AnulujBut);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);

    connect(this, &QDialog::finished, this, [this] {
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
    auto *grid = new QTableWidget(kNormGroupsPerMeal, 3, box);
    grid->setObjectName(QStringLiteral("StringGrid%1").arg(meal + 1));
    grid->setHorizontalHeaderLabels({QStringLiteral("Liczba osób"), QStringLiteral("Norma"), QStringLiteral("Baza")});
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setColumnWidth(0, 77);
    grid->setColumnWidth(1, 290);
    grid->setColumnWidth(2, 64);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setMinimumWidth(77 + 290 + 64 + 2 * grid->frameWidth() + 2);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + kNormGroupsPerMeal * kRowHeight
                           + 2 * grid->frameWidth() + 2);
    Grids[meal] = grid;

    const QString prefix = QString::fromLatin1(names.prefix);
    auto *adds = buttonColumn(grid);
    auto *removes = buttonColumn(grid);
    for (int row = 0; row < kNormGroupsPerMeal; ++row) {
        AddButtons[meal][row] = rowButton(QStringLiteral("+"), prefix + QStringLiteral("Dodaj%1").arg(row + 1), box);
        RemoveButtons[meal][row] = rowButton(QStringLiteral("-"), prefix + QStringLiteral("Usun%1").arg(row + 1), box);
        adds->addWidget(AddButtons[meal][row]);
        removes->addWidget(RemoveButtons[meal][row]);
        connect(AddButtons[meal][row], &QPushButton::clicked, this, [this, meal, row] { onAddClicked(meal, row); });
        connect(RemoveButtons[meal][row], &QPushButton::clicked, this, [this, meal, row] { onRemoveClicked(meal, row); });
    }
    adds->addStretch();
    removes->addStretch();
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(grid, 1);
    boxLayout->addLayout(adds);
    boxLayout->addLayout(removes);

    TotalEdits[meal] = new QLineEdit(QStringLiteral("0"), page);
    TotalEdits[meal]->setObjectName(QString::fromLatin1(names.total));
    TotalEdits[meal]->setReadOnly(true);
    TotalEdits[meal]->setMaximumWidth(80);
    auto *total = new QHBoxLayout;
    total->addWidget(boldLabel(meal == 0 ? QStringLiteral("Liczba osób ogółem") : QStringLiteral("Liczba osób ogółem:"),
                               page));
    total->addWidget(TotalEdits[meal]);
    total->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(box, 1);
    if (meal == 0) {
        // One row of the whole day, written into that row of all five meals.
        auto *wholeDay = new QGroupBox(QStringLiteral("Cały dzień"), page);
        auto *column = buttonColumn(grid);
        for (int row = 0; row < kNormGroupsPerMeal; ++row) {
            WholeDayButtons[row] = rowButton(QStringLiteral("+"), QStringLiteral("BCDodaj%1").arg(row + 1), wholeDay);
            column->addWidget(WholeDayButtons[row]);
            connect(WholeDayButtons[row], &QPushButton::clicked, this,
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
    return page;
}

void MealNormsDialog::showDay(const NormGroupArray &groups, int dayIndex, int kind, ClosedHandler closed)
{
    m_groups = groups;
    DayIndex = dayIndex;
    Kind = kind;
    m_closed = std::move(closed);
    m_confirmed = false;
    loadContents();
    ModalRunner::open(*this);
}

void MealNormsDialog::loadContents()
{
    Pages->setCurrentIndex(0);
    Slots = DayNormRows::load(m_groups, DayIndex);
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        for (int row = 0; row < kNormGroupsPerMeal; ++row)
            showRow(meal, row);
    updateTotals();
}

void MealNormsDialog::showRow(int meal, int row)
{
    const DayNormRow &entry = Slots[meal][row];
    const QString texts[3] = {entry.people, entry.label, entry.baza};
    for (int column = 0; column < 3; ++column)
        Grids[meal]->setItem(row, column, new QTableWidgetItem(texts[column]));
}

void MealNormsDialog::updateTotals()
{
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        TotalEdits[meal]->setText(QString::number(DayNormRows::mealTotal(Slots, meal)));
}

bool MealNormsDialog::previousRowFilled(int meal, int row)
{
    if (DayNormRows::previousRowFilled(Slots, meal, row))
        return true;
    Msg::warning(QStringLiteral("Błąd"), DayNormRows::kPreviousRowMessage, this);
    return false;
}

void MealNormsDialog::onAddClicked(int meal, int row)
{
    if (!previousRowFilled(meal, row) || !mealNormRowDialog)
        return;
    mealNormRowDialog->Meal = meal;
    mealNormRowDialog->Slot = row;
    const int shownMeal = meal == DayNormRows::kWholeDay ? 0 : meal;
    mealNormRowDialog->editRow(Slots[shownMeal][row], Kind, [this, meal, row](const std::optional<DayNormRow> &entry) {
        if (entry) {
            DayNormRows::setRow(Slots, meal, row, *entry);
            for (int each = 0; each < kAnalysisMeals; ++each)
                showRow(each, row);
        }
        updateTotals();
    });
}

void MealNormsDialog::onRemoveClicked(int meal, int row)
{
    DayNormRows::clearRow(Slots, meal, row);
    showRow(meal, row);
    updateTotals();
}

void MealNormsDialog::onConfirmClicked()
{
    if (DayNormRows::confirmation(Slots, m_groups, DayIndex) == DayNormRows::Confirmation::AskFirst
        && !Msg::askYesNo(QStringLiteral("Uwaga"), DayNormRows::kEmptyDayQuestion, this))
        return;
    writeBack();
    m_confirmed = true;
    accept();
}

void MealNormsDialog::writeBack()
{
    DayNormRows::writeBack(Slots, m_groups, DayIndex);
}
