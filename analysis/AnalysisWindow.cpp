/*
 * Edits one analysis with norms of one of the kinds across five pages (general header, people and
 * norms, prophylactic people, per-day product grids, menu), reads them into an AnalysisModel with
 * toModel() and shows a stored one with showModel(). The norm-group slots of every day live in
 * m_normGroups, which the day buttons, the norm dialog's callback, the prophylactic people edits
 * and the people total all read or write. The day labels of the norm page show averages worked out
 * from those slots, the meal share texts and the counted slots read from the database. applyKind()
 * shows either the norm page or the prophylactic people page, never both, and loadContents()
 * resets the window to a new analysis.
 */
#include "analysis/AnalysisWindow.h"

#include "analysis/AnalysisMenuPage.h"
#include "analysis/DayGrids.h"
#include "analysis/DayProductsPage.h"
#include "analysis/PeopleShares.h"
#include "analysis/StrToIntNoSpaces.h"
#include "db/Database.h"
#include "db/Numbers.h"
#include "widgets/TypingFilters.h"
#include "analysis/MealNormsDialog.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

AnalysisWindow::AnalysisWindow(Database &database, int kind, QWidget *parent)
    : AnalysisDocumentWindow(QStringLiteral("Analiza"), QStringLiteral("Analiza"), parent),
      m_database(database),
      m_kind(kind)
{
    // The general page is added first: buildMenuPage() later hands m_header's from-date edit to
    // the menu unit.
    m_pages->addTab(buildGeneralPage(), QStringLiteral("Ogólne"));
    m_pages->addTab(buildPeopleNormsPage(), QStringLiteral("Osoby/normy"));
    m_pages->addTab(buildPeopleProfPage(), QStringLiteral("Osoby"));
    m_pages->addTab(buildProductsPage(), QStringLiteral("Produkty"));
    m_pages->addTab(buildMenuPage(), QStringLiteral("Jadłospis"));
    // Only the prophylactic people page reacts to being shown, refilling its people edits from the
    // slots.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_peopleProfPage)
            onProphylacticPeoplePageShown();
    });

    auto *save = named(new QPushButton(QStringLiteral("Zapisz"), this), QStringLiteral("ZapiszBut"));
    auto *close = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("ZamknijBut"));
    connect(save, &QPushButton::clicked, this, &AnalysisWindow::onSaveClicked);
    connect(close, &QPushButton::clicked, this, &AnalysisWindow::onCloseClicked);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(close);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(1001, 653);

    // Made once the pages exist; loadContents() then resets every page to a new analysis.
    m_dayProducts = new DayProductsPage(this, m_database);
    loadContents();
}

void AnalysisWindow::setMealNormsDialog(MealNormsDialog *dialog)
{
    m_mealNormsDialog = dialog;
}

QWidget *AnalysisWindow::buildGeneralPage()
{
    return buildHeaderPage(QStringLiteral("Ogolne"), QStringLiteral("rodzaj analizy"));
}

QWidget *AnalysisWindow::buildPeopleNormsPage()
{
    m_peopleNormsPage = named(new QWidget, QStringLiteral("OsobyNormy"));

    // Starts at "1"; ticking or unticking the nursery box overwrites it (see onNurseryToggled).
    m_normMultEdit = named(new QLineEdit(QStringLiteral("1"), m_peopleNormsPage), QStringLiteral("NormMultEdit"));
    TypingFilters::decimalKeys(m_normMultEdit);
    m_checkZlobek = named(new QCheckBox(QStringLiteral("Dzieci w żłobku i przedszkolu"), m_peopleNormsPage),
                          QStringLiteral("CheckZlobek"));
    connect(m_checkZlobek, &QCheckBox::toggled, this, &AnalysisWindow::onNurseryToggled);
    // Sized for four digits, a comma and two decimals.
    fitEditToText(m_normMultEdit, QStringLiteral("0000,00"));
    auto *multiplier = new QFormLayout;
    multiplier->addRow(QStringLiteral("Mnożnik normy"), m_normMultEdit);

    QGroupBox *sharesBox = buildShareEdits(m_peopleNormsPage);
    for (int meal = 0; meal < kAnalysisMeals; ++meal) {
        fitEditToText(m_shareEdits[meal], QStringLiteral("100"));
        connect(m_shareEdits[meal], &QLineEdit::textChanged, this, [this, meal] { shareChanged(meal); });
        TypingFilters::selectAllWhenClicked(m_shareEdits[meal]);
        if (meal < 2) // the two breakfasts may be left out of the day
            TypingFilters::zeroWhenLeftEmpty(m_shareEdits[meal]);
    }
    // Column 3 of the share grid takes the spare width.
    static_cast<QGridLayout *>(sharesBox->layout())->setColumnStretch(3, 1);
    m_checkOb = named(new QCheckBox(QStringLiteral("Obiad jednodaniowy"), m_peopleNormsPage), QStringLiteral("CheckOb"));
    connect(m_checkOb, &QCheckBox::toggled, this, &AnalysisWindow::onOneCourseDinnerToggled);

    auto *left = new QVBoxLayout;
    left->addLayout(multiplier);
    left->addWidget(m_checkZlobek);
    left->addWidget(sharesBox);
    left->addWidget(m_checkOb);
    left->addStretch();

    // The per-meal people and norms dialog of each day opens from these buttons.
    auto *days = new QGridLayout;
    days->addWidget(new QLabel(QStringLiteral("Liczba osób w poszczególnych dniach"), m_peopleNormsPage), 0, 0, 1, 2);
    days->addWidget(new QLabel(QStringLiteral("śr. osób"), m_peopleNormsPage), 1, 1);
    for (int day = 0; day < kAnalysisDays; ++day) {
        m_dayButtons[day] = named(new QPushButton(QStringLiteral("Dzień %1").arg(day + 1), m_peopleNormsPage),
                                  QStringLiteral("BDzien%1").arg(day + 1));
        m_dayPeopleLabels[day] = named(new QLabel(QStringLiteral("0"), m_peopleNormsPage),
                                       QStringLiteral("LOsob%1").arg(day + 1));
        days->addWidget(m_dayButtons[day], day + 2, 0);
        // onDayClicked() takes the day's 1-based number, hence day + 1.
        connect(m_dayButtons[day], &QPushButton::clicked, this, [this, day] { onDayClicked(day + 1); });
        days->addWidget(m_dayPeopleLabels[day], day + 2, 1);
    }
    // Rows 0 and 1 hold the two labels, so the stretch row goes below the last day's row.
    days->setRowStretch(kAnalysisDays + 2, 1);

    auto *layout = new QHBoxLayout(m_peopleNormsPage);
    layout->addLayout(left);
    layout->addSpacing(24);
    layout->addLayout(days);
    layout->addStretch();
    return m_peopleNormsPage;
}

QWidget *AnalysisWindow::buildPeopleProfPage()
{
    m_peopleProfPage = named(new QWidget, QStringLiteral("OsobyProf"));
    // Read into normMultiplierProf, apart from the norm page's multiplier; unlike that edit it
    // gets no decimal key filter here.
    m_normMultEditProf =
        named(new QLineEdit(QStringLiteral("1"), m_peopleProfPage), QStringLiteral("NormMultEditProf"));
    TypingFilters::selectAllWhenClicked(m_normMultEditProf);
    fitEditToText(m_normMultEditProf, QStringLiteral("0000,00"));
    auto *multiplier = new QFormLayout;
    multiplier->addRow(QStringLiteral("Mnożnik normy"), m_normMultEditProf);

    auto *box = new QGroupBox(QStringLiteral("Liczba osób w poszczególnych dniach"), m_peopleProfPage);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Dzień"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Liczba osób"), box), 0, 1);
    for (int day = 0; day < kAnalysisDays; ++day) {
        m_peopleEdits[day] = named(new QLineEdit(QStringLiteral("0"), box), QStringLiteral("PeopleEdit%1").arg(day + 1));
        grid->addWidget(new QLabel(QString::number(day + 1), box), day + 1, 0);
        grid->addWidget(m_peopleEdits[day], day + 1, 1);
        connect(m_peopleEdits[day], &QLineEdit::textChanged, this, [this, day] { peopleEditChanged(day); });
        // Whole people only, up to the highest count a day may have.
        TypingFilters::peopleCountKeys(m_peopleEdits[day], PeopleShares::kMaxPeopleCount);
        TypingFilters::selectAllWhenClicked(m_peopleEdits[day]);
        // One digit wider than the highest count: a maximum of three digits sizes the edit for
        // "0000".
        fitEditToText(m_peopleEdits[day], QString(QString::number(PeopleShares::kMaxPeopleCount).size() + 1, QLatin1Char('0')));
    }
    grid->setColumnStretch(2, 1);
    m_allPeople = named(new QLineEdit(QStringLiteral("0"), m_peopleProfPage), QStringLiteral("AllPeople"));
    // Only showTotalPeople() and peopleEditChanged() write it.
    m_allPeople->setReadOnly(true);
    fitEditToText(m_allPeople, QStringLiteral("0000000"));
    auto *total = new QFormLayout;
    total->addRow(QStringLiteral("Liczba osób ogółem"), m_allPeople);

    auto *layout = new QVBoxLayout(m_peopleProfPage);
    layout->addLayout(multiplier);
    layout->addWidget(box);
    layout->addLayout(total);
    layout->addStretch();
    return m_peopleProfPage;
}

QWidget *AnalysisWindow::buildProductsPage()
{
    auto *page = named(new QWidget, QStringLiteral("Produkty"));
    m_prodPages = named(new QTabWidget(page), QStringLiteral("Prod"));
    for (int day = 0; day < kAnalysisDays; ++day) {
        auto *dayPage = named(new QWidget, QStringLiteral("TabSheet%1").arg(day + 1));
        // The grid takes the 1-based day number.
        QTableWidget *grid = DayGrids::newDayGrid(day + 1, dayPage);
        m_prodGrids[day] = grid;
        // The product picker fills the grid from this button.
        m_chooseProductButtons[day] = named(new QPushButton(QStringLiteral("Wybór produktów"), dayPage),
                                            QStringLiteral("WybProd%1").arg(day + 1));
        auto *dayLayout = new QVBoxLayout(dayPage);
        dayLayout->addWidget(grid, 1);
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addWidget(m_chooseProductButtons[day]);
        buttonRow->addStretch();
        dayLayout->addLayout(buttonRow);
        m_prodPages->addTab(dayPage, DayGrids::kDayPageNames[day]);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(boldLabel(QStringLiteral("Dni"), page));
    layout->addWidget(m_prodPages, 1);
    return page;
}

QWidget *AnalysisWindow::buildMenuPage()
{
    auto *page = named(new QWidget, QStringLiteral("TabSheet11"));
    m_menuDate = analysisDateEdit(QStringLiteral("DataJadl"), page);
    m_menuPages = named(new QTabWidget(page), QStringLiteral("Jadl"));
    // Each day page gets its menu list and buttons from the menu unit.
    for (int day = 0; day < kAnalysisDays; ++day) {
        // The menu's day pages are named from TabSheet12 on, after the menu page's own TabSheet11.
        auto *dayPage = named(new QWidget, QStringLiteral("TabSheet%1").arg(day + 12));
        new QHBoxLayout(dayPage);
        m_menuPages->addTab(dayPage, DayGrids::kDayPageNames[day]);
    }
    // The menu unit also gets the header's from-date edit and the prophylactic people edits, so it
    // reads the people typed per day.
    m_menu = new AnalysisMenuPage(page, m_menuPages, m_menuDate, m_header->fromEdit(), m_peopleEdits, m_database, this);
    auto *top = new QHBoxLayout;
    top->addWidget(named(boldLabel(QStringLiteral("Dni"), page), QStringLiteral("Label27")));
    top->addWidget(m_menuDate);
    top->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_menuPages, 1);
    return page;
}

void AnalysisWindow::loadContents()
{
    // The slots are cleared first, so the kind's pages never show a previous analysis's people.
    m_normGroups = NormGroupArray{};
    applyKind(m_kind);
    m_pages->setCurrentIndex(0);
    m_prodPages->setCurrentIndex(0);
    m_menuPages->setCurrentIndex(0);
    m_header->startNew();
    m_menuDate->setDate(QDate::currentDate());
    for (QTableWidget *grid : m_prodGrids)
        DayGrids::clear(grid);
}

void AnalysisWindow::applyKind(int kind)
{
    // A kind outside kHealthy..kProphylactic changes nothing: m_kind, the title and which tabs are
    // visible stay as they were.
    if (kind < AnalysisKinds::kHealthy || kind > AnalysisKinds::kProphylactic)
        return;
    m_kind = kind;
    m_header->titleLabel()->setText(AnalysisModel::kindTitle(kind));
    // Exactly one of the two people pages is visible for a valid kind.
    m_pages->setTabVisible(m_pages->indexOf(m_peopleNormsPage), kind != AnalysisKinds::kProphylactic);
    m_pages->setTabVisible(m_pages->indexOf(m_peopleProfPage), kind == AnalysisKinds::kProphylactic);
}

AnalysisModel AnalysisWindow::toModel() const
{
    AnalysisModel model;
    model.kind = m_kind;
    headerToModel(model);
    model.normMultiplier = m_normMultEdit->text();
    model.normMultiplierProf = m_normMultEditProf->text();
    model.nurseryChildren = m_checkZlobek->isChecked();
    model.oneCourseDinner = m_checkOb->isChecked();
    model.normGroups = m_normGroups;
    for (int day = 0; day < kAnalysisDays; ++day) {
        // The norm page's people are taken as the labels show them, not worked out again.
        model.dayPeople[day] = m_dayPeopleLabels[day]->text();
        // An emptied people edit counts as no people.
        const QString people = m_peopleEdits[day]->text();
        // For example an edit holding "  " is saved as "0".
        model.dayPeopleProf[day] = people.trimmed().isEmpty() ? QStringLiteral("0") : people;
        model.products[day] = DayGrids::rows(m_prodGrids[day]);
    }
    return model;
}

void AnalysisWindow::showModel(const AnalysisModel &model)
{
    // Applied first so m_kind and the visible tabs match the model before its values are shown; an
    // out-of-range model kind leaves the window's kind.
    applyKind(model.kind);
    showHeaderOf(model);
    m_menu->showFirstDay();

    // The stored values are shown as they are: the quick settings must not rewrite them.
    const QSignalBlocker blockZlobek(m_checkZlobek);
    const QSignalBlocker blockOb(m_checkOb);
    m_checkZlobek->setChecked(model.nurseryChildren);
    m_checkOb->setChecked(model.oneCourseDinner);
    m_normMultEdit->setText(model.normMultiplier);
    m_normMultEditProf->setText(model.normMultiplierProf);
    showShares(model.shares);

    // The slots are replaced before the people edits are set.
    m_normGroups = model.normGroups;
    for (int day = 0; day < kAnalysisDays; ++day) {
        m_dayPeopleLabels[day]->setText(model.dayPeople[day]);
        // Blocked so peopleEditChanged() does not rewrite the day's first slot count or the total
        // while the stored values go in.
        const QSignalBlocker block(m_peopleEdits[day]);
        m_peopleEdits[day]->setText(model.dayPeopleProf[day]);
        DayGrids::clear(m_prodGrids[day]);
        for (const DayProductRow &row : model.products[day])
            DayGrids::append(m_prodGrids[day], row);
    }
    // The stored people of a day may count a norm group the norm tables no longer hold: a
    // day whose people differ from those the analysis counts now shows these. Nothing reads
    // the stored count (the analyses and their "&Raport" check count the slots), so the
    // window is not marked changed for it.
    if (model.kind != AnalysisKinds::kProphylactic && AnalysisModel::sharesSum(model.shares)) {
        // On a database error countedSlots() has already warned and the labels keep the stored
        // values.
        if (const std::optional<CountedSlots> counted = countedSlots())
            showDayAverages(*counted, true);
    }
    // The total comes from the slots the model brought, not from the edits' texts.
    showTotalPeople();
}

QString AnalysisWindow::headerProblem() const
{
    // The header is checked on a full model built from the current pages.
    return toModel().headerProblem();
}

void AnalysisWindow::afterClose()
{
    // Drops the slots of the closed analysis.
    m_normGroups = NormGroupArray{};
}

void AnalysisWindow::onNurseryToggled()
{
    // Overwrites whatever multiplier was typed: "0,75" when ticked, "1" when not.
    m_normMultEdit->setText(m_checkZlobek->isChecked() ? QStringLiteral("0,75") : QStringLiteral("1"));
}

void AnalysisWindow::onOneCourseDinnerToggled()
{
    // Replaces all five share texts; each setText fires shareChanged() for its meal.
    const MealShares &shares =
        m_checkOb->isChecked() ? AnalysisModel::kOneCourseDinnerShares : AnalysisModel::kDefaultShares;
    for (int meal = 0; meal < kAnalysisMeals; ++meal)
        m_shareEdits[meal]->setText(shares[meal]);
}

void AnalysisWindow::shareChanged(int meal)
{
    // An emptied share, such as one being retyped, leaves the day averages as they are.
    if (!m_shareEdits[meal]->text().isEmpty())
        updateDayAverages();
}

std::optional<CountedSlots> AnalysisWindow::countedSlots()
{
    // A DbError is shown under the caption "Błąd" and yields nothing, so callers leave the labels
    // alone.
    try {
        return CountedSlots::read(m_database, m_kind);
    } catch (const DbError &error) {
        Msg::warning(QStringLiteral("Błąd"), error.fullText(), this);
        return std::nullopt;
    }
}

void AnalysisWindow::updateDayAverages()
{
    // With shares that sum to nothing, for example every share 0, no averages are worked out.
    if (!AnalysisModel::sharesSum(shareTexts()))
        return;
    if (const std::optional<CountedSlots> counted = countedSlots())
        showDayAverages(*counted, false);
}

void AnalysisWindow::showDayAverages(const CountedSlots &counted, bool changedOnly)
{
    const MealShares shares = shareTexts();
    // Every day's average is worked out before any label changes: if one day's cannot be, the
    // function returns and no label is touched.
    std::array<double, kAnalysisDays> averages{};
    for (int day = 0; day < kAnalysisDays; ++day) {
        const std::optional<double> average = AnalysisModel::dayAveragePeople(m_normGroups, day, shares, counted);
        if (!average)
            return;
        averages[day] = *average;
    }
    for (int day = 0; day < kAnalysisDays; ++day) {
        const QString people = AnalysisModel::formatPeople(averages[day]);
        const std::optional<double> shown = Numbers::parseDecimal(m_dayPeopleLabels[day]->text());
        // With changedOnly, a label whose parsed value formats to the same text as the new average
        // keeps its text; a label that does not parse is always rewritten.
        if (!changedOnly || !shown || AnalysisModel::formatPeople(*shown) != people)
            m_dayPeopleLabels[day]->setText(people);
    }
}

bool AnalysisWindow::sharesSumIsHundred()
{
    // An empty problem text means the shares sum to a hundred.
    const QString problem = PeopleShares::sharesSumProblem(shareTexts());
    if (problem.isEmpty())
        return true;
    Msg::warning(QStringLiteral("Błąd"), problem, this);
    return false;
}

void AnalysisWindow::refreshDayPeople()
{
    // The prophylactic meal's people are typed per day, not counted by norm group.
    if (m_kind == AnalysisKinds::kProphylactic || !AnalysisModel::sharesSum(shareTexts()))
        return;
    // Unlike countedSlots(), this reads directly, so a DbError goes on to the caller.
    showDayAverages(CountedSlots::read(m_database, m_kind), true);
}

void AnalysisWindow::onDayClicked(int dayNumber)
{
    const int day = dayNumber - 1;
    // Day 1 always opens; a later day needs the day before it filled, e.g. the "Dzień 3" button
    // checks the slots of day index 1.
    if (day > 0 && !AnalysisModel::isDayFilled(m_normGroups, day - 1)) {
        Msg::warning(QStringLiteral("Błąd"), PeopleShares::previousDayMessage(dayNumber), this);
        return;
    }
    // Until setMealNormsDialog() has given a dialog, the day buttons do nothing.
    if (!m_mealNormsDialog)
        return;
    // The dialog's totals count the people the day's average counts.
    const std::optional<CountedSlots> counted = countedSlots();
    if (!counted)
        return;
    // The dialog calls back later; the QPointer lets the callback do nothing once the window is
    // gone.
    QPointer<AnalysisWindow> self(this);
    // A confirmed array is copied back for this day only; with nullptr the slots stay, but the
    // average is still recomputed with the counted slots captured at opening.
    m_mealNormsDialog->showDay(m_normGroups, day, m_kind, *counted, [self, day, counted](const NormGroupArray *confirmed) {
        if (!self)
            return;
        if (confirmed)
            self->m_normGroups[day] = (*confirmed)[day];
        // The day's average follows whatever the dialog ended with.
        const std::optional<double> average =
            AnalysisModel::dayAveragePeople(self->m_normGroups, day, self->shareTexts(), *counted);
        if (average)
            self->m_dayPeopleLabels[day]->setText(AnalysisModel::formatPeople(*average));
        else
            Msg::warning(QStringLiteral("Błąd"), PeopleShares::shareNotANumber(self->shareTexts()), self);
    });
}

void AnalysisWindow::onProphylacticPeoplePageShown()
{
    // When the shares do not sum to a hundred, the warning is shown and the edits keep their
    // texts.
    if (!sharesSumIsHundred())
        return;
    for (int day = 0; day < kAnalysisDays; ++day)
        m_peopleEdits[day]->setText(QString::number(m_normGroups[day][0][0].peopleCount));
}

void AnalysisWindow::peopleEditChanged(int day)
{
    const std::optional<int> people = PeopleShares::dayPeople(m_peopleEdits[day]->text());
    // A text that does not read as a day's people, such as an empty edit, shows a total of 0 and
    // leaves the slot's previous count in place.
    if (!people) {
        m_allPeople->setText(QStringLiteral("0"));
        return;
    }
    // The prophylactic meal keeps a day's people in the day's first slot of its first group.
    m_normGroups[day][0][0].peopleCount = *people;
    showTotalPeople();
}

void AnalysisWindow::showTotalPeople()
{
    // Sums the first slot's people of every day, whatever the edits now show.
    int total = 0;
    for (int day = 0; day < kAnalysisDays; ++day)
        total += m_normGroups[day][0][0].peopleCount;
    m_allPeople->setText(QString::number(total));
}

QDate AnalysisWindow::menuDate() const
{
    return m_menuDate->date();
}

bool AnalysisWindow::renameRows(const QString &source, const QString &oldName, const QString &newName)
{
    bool renamed = false;
    for (QTableWidget *grid : m_prodGrids)
        renamed = DayGrids::renameRows(grid, DayGrids::kSourceColumn, source, oldName, newName) || renamed;
    return renamed;
}
