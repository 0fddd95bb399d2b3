/*
 * Builds the "Wprowadzanie" dialog in code: three pages ("Osoby", "Normy", "Produkty") whose ten
 * people edits, ten norm rows and ten day grids are kept in m_days and m_normRows by index, so day
 * d and norm row k are reached by position everywhere. Editing a count refills the matching
 * read-only total, and showing "Produkty" compares the two totals and enables only the days that
 * have people. One popup menu serves every norm edit and grid, and the widget it was opened on is
 * remembered in m_popupTarget for "Usuń". Norms and products come from the pickers set from
 * outside, through callbacks that write into the row or day captured when the button was pressed.
 */
#include "analysis/LegacyAnalysisEntryDialog.h"

#include "analysis/NormPickerDialog.h"
#include "analysis/StrToIntNoSpaces.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Captions of the day tabs, indexed by day 0..9; the constructor reads kDayTabs[d] for each of its
// ten days, so the list needs exactly ten entries.
const QStringList kDayTabs{QStringLiteral("Pierwszy"), QStringLiteral("Drugi"),  QStringLiteral("Trzeci"),
                           QStringLiteral("Czwarty"),  QStringLiteral("Piąty"),  QStringLiteral("Szósty"),
                           QStringLiteral("Siódmy"),   QStringLiteral("Ósmy"),   QStringLiteral("Dziewiąty"),
                           QStringLiteral("Dziesiąty")};

QLineEdit *maskedEdit(const QString &name, const QString &mask, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask(mask);
    return edit;
}

// Reads a count leniently: text that tryStrToIntNoSpaces cannot read adds 0 to a total instead of
// stopping the sum.
int countOf(const QLineEdit *edit)
{
    return tryStrToIntNoSpaces(edit->text()).value_or(0);
}

} // namespace

// Builds all three pages up front; m_days gets its entries in the "Osoby" loop and its grids and
// buttons in the "Produkty" loop, so the first loop must run before the second indexes m_days[d].
LegacyAnalysisEntryDialog::LegacyAnalysisEntryDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputDatesForm"));
    setWindowTitle(QStringLiteral("Wprowadzanie"));
    setWindowFlag(Qt::Tool);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_removeAction = m_popupMenu->addAction(QStringLiteral("Usuń"));
    m_removeAction->setObjectName(QStringLiteral("Usu1"));
    connect(m_removeAction, &QAction::triggered, this, &LegacyAnalysisEntryDialog::onRemoveRowTriggered);
    // Routes a widget's right-click to the shared popup and remembers the widget, so
    // onRemoveRowTriggered knows what to act on; the point is mapped to global because popup()
    // takes screen coordinates.
    auto attachMenu = [this](QWidget *widget) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint &at) {
            m_popupTarget = widget;
            m_popupMenu->popup(widget->mapToGlobal(at));
        });
    };

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // "Osoby"
    auto *peoplePage = new QWidget;
    peoplePage->setObjectName(QStringLiteral("PeopleTab"));
    m_menuKindCombo = new QComboBox(peoplePage);
    m_menuKindCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_menuKindCombo->addItems({QStringLiteral("Całodzienny"), QStringLiteral("I Śniadanie"), QStringLiteral("II Śniadanie"),
                         QStringLiteral("Kolacja"), QStringLiteral("Obiad 30%"), QStringLiteral("Obiad 35%"),
                         QStringLiteral("Podwieczorek"), QStringLiteral("Posiłek profilaktyczny")});
    auto *days = new QGroupBox(QStringLiteral("Liczba osób w poszczególnych dniach"), peoplePage);
    auto *daysLayout = new QGridLayout(days);
    for (int d = 0; d < 10; ++d) {
        QLineEdit *edit = maskedEdit(QStringLiteral("PeopleEdit%1").arg(d + 1), QStringLiteral("9999;1; "), days);
        // Each editingFinished recomputes the whole total from all ten edits rather than adjusting
        // it, so the total cannot drift from the edits.
        connect(edit, &QLineEdit::editingFinished, this, &LegacyAnalysisEntryDialog::sumDayPeople);
        m_days.append(Day{edit});
        // Days 1–5 fill the left pair of columns and days 6–10 the right pair: day 7 (d = 6) goes
        // to row 6 % 5 = 1, with its label in column (6 / 5) * 2 = 2 and its edit in column 3.
        daysLayout->addWidget(new QLabel(QStringLiteral("Dzień %1").arg(d + 1), days), d % 5, (d / 5) * 2);
        daysLayout->addWidget(edit, d % 5, (d / 5) * 2 + 1);
    }
    // Read-only: only sumDayPeople writes it, and onProductsPageShown compares its text with the
    // "Normy" total.
    m_dayPeopleTotalEdit = new QLineEdit(days);
    m_dayPeopleTotalEdit->setObjectName(QStringLiteral("AllPeople"));
    m_dayPeopleTotalEdit->setReadOnly(true);
    daysLayout->addWidget(new QLabel(QStringLiteral("Liczba osób ogółem:"), days), 5, 0);
    daysLayout->addWidget(m_dayPeopleTotalEdit, 5, 1);
    auto *kinds = new QGroupBox(QStringLiteral("Rodzaj produktów"), peoplePage);
    m_marketProductsRadio = new QRadioButton(QStringLiteral("Rynkowe"), kinds);
    m_marketProductsRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_edibleProductsRadio = new QRadioButton(QStringLiteral("Jadalne"), kinds);
    m_edibleProductsRadio->setObjectName(QStringLiteral("RadioButton2"));
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->addWidget(m_marketProductsRadio);
    kindsLayout->addWidget(m_edibleProductsRadio);
    // The product-kind choice stays hidden; chooseProducts still disables both buttons once a day
    // receives products.
    kinds->hide();
    auto *peopleLayout = new QVBoxLayout(peoplePage);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("Rodzaj jadłospisu:"), peoplePage));
    kindRow->addWidget(m_menuKindCombo, 1);
    peopleLayout->addLayout(kindRow);
    peopleLayout->addWidget(days);
    peopleLayout->addWidget(kinds);
    peopleLayout->addStretch();
    m_pages->addTab(peoplePage, QStringLiteral("Osoby"));

    // "Normy"
    auto *normsPage = new QWidget;
    normsPage->setObjectName(QStringLiteral("NormsPage"));
    // Starts at "1"; onNurseryClicked switches it between "1" and "0,75".
    m_normMultiplierEdit = new QLineEdit(QStringLiteral("1"), normsPage);
    m_normMultiplierEdit->setObjectName(QStringLiteral("NormMultEdit"));
    m_nurseryCheck = new QCheckBox(QStringLiteral("Dzieci w żłobku i przedszkolu"), normsPage);
    m_nurseryCheck->setObjectName(QStringLiteral("CheckBox1"));
    auto *rows = new QGroupBox(QStringLiteral("Liczba osób i normy"), normsPage);
    auto *rowsLayout = new QGridLayout(rows);
    for (int k = 0; k < 10; ++k) {
        QLineEdit *people = maskedEdit(QStringLiteral("PeopleK%1").arg(k + 1), QStringLiteral("99999;1; "), rows);
        connect(people, &QLineEdit::editingFinished, this, &LegacyAnalysisEntryDialog::sumNormPeople);
        auto *norm = new QLineEdit(rows);
        norm->setObjectName(QStringLiteral("Norm%1").arg(k + 1));
        norm->setReadOnly(true);
        // Each norm edit gets the popup so that "Usuń" can clear a chosen norm.
        attachMenu(norm);
        auto *plus = new QPushButton(QStringLiteral("+"), rows);
        plus->setObjectName(QStringLiteral("Button%1").arg(k + 11));
        plus->setAutoDefault(false);
        // k is captured by value, so each "+" fills its own row.
        connect(plus, &QPushButton::clicked, this, [this, k] { chooseNorm(k); });
        m_normRows.append(NormRow{people, norm, plus});
        rowsLayout->addWidget(people, k, 0);
        rowsLayout->addWidget(norm, k, 1);
        rowsLayout->addWidget(plus, k, 2);
    }
    rowsLayout->setColumnStretch(1, 1);
    m_normPeopleTotalEdit = new QLineEdit(rows);
    m_normPeopleTotalEdit->setObjectName(QStringLiteral("AllPeopleEdit"));
    m_normPeopleTotalEdit->setReadOnly(true);
    rowsLayout->addWidget(new QLabel(QStringLiteral("Liczba osób ogółem:"), rows), 10, 1, Qt::AlignRight);
    // The total sits in column 0 under the people edits, with its label right-aligned in the norm
    // column.
    rowsLayout->addWidget(m_normPeopleTotalEdit, 10, 0);
    auto *normsLayout = new QVBoxLayout(normsPage);
    auto *multiplierRow = new QHBoxLayout;
    multiplierRow->addWidget(new QLabel(QStringLiteral("Mnożnik normy"), normsPage));
    multiplierRow->addWidget(m_normMultiplierEdit);
    multiplierRow->addWidget(m_nurseryCheck);
    multiplierRow->addStretch();
    normsLayout->addLayout(multiplierRow);
    normsLayout->addWidget(rows);
    m_pages->addTab(normsPage, QStringLiteral("Normy"));

    // "Produkty"
    auto *productsPage = new QWidget;
    productsPage->setObjectName(QStringLiteral("ProductsPage"));
    m_dayTabs = new QTabWidget(productsPage);
    m_dayTabs->setObjectName(QStringLiteral("Prod"));
    // Every day's tab in sight: the window widens for them rather than hiding some behind arrows.
    m_dayTabs->tabBar()->setUsesScrollButtons(false);
    for (int d = 0; d < 10; ++d) {
        auto *tab = new QWidget;
        auto *choose = new QPushButton(QStringLiteral("Wybór produktów"), tab);
        choose->setObjectName(QStringLiteral("BitBtn%1").arg(d + 1));
        choose->setAutoDefault(false);
        connect(choose, &QPushButton::clicked, this, [this, d] { chooseProducts(d); });
        // Each grid starts with one empty row; products are always inserted above it and "Usuń"
        // never removes it, so it stays last.
        auto *grid = new QTableWidget(1, 2, tab);
        grid->setObjectName(QStringLiteral("Prod%1").arg(d + 1));
        grid->setHorizontalHeaderLabels({QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość")});
        grid->horizontalHeader()->setStretchLastSection(true);
        attachMenu(grid);
        auto *save = new QPushButton(QStringLiteral("Zapisz"), tab);
        save->setObjectName(d == 0 ? QStringLiteral("SaveBtn") : QStringLiteral("BitBtn%1").arg(d + 10));
        save->setAutoDefault(false);
        // Every day's "Zapisz" accepts the dialog, as "Anuluj" below rejects it.
        connect(save, &QPushButton::clicked, this, &QDialog::accept);
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->addWidget(choose, 0, Qt::AlignLeft);
        tabLayout->addWidget(grid, 1);
        tabLayout->addWidget(save, 0, Qt::AlignRight);
        // The Day entries already exist from the "Osoby" loop; here they get the day's button and
        // grid.
        m_days[d].chooseProductsButton = choose;
        m_days[d].productsGrid = grid;
        m_dayTabs->addTab(tab, kDayTabs[d]);
    }
    auto *productsLayout = new QVBoxLayout(productsPage);
    productsLayout->addWidget(new QLabel(QStringLiteral("Dni"), productsPage));
    productsLayout->addWidget(m_dayTabs, 1);
    m_pages->addTab(productsPage, QStringLiteral("Produkty"));

    m_cancelButton = new QPushButton(QStringLiteral("Anuluj"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);

    connect(m_nurseryCheck, &QCheckBox::clicked, this, &LegacyAnalysisEntryDialog::onNurseryClicked);
    connect(m_menuKindCombo, &QComboBox::activated, this, &LegacyAnalysisEntryDialog::onMealActivated);
    connect(m_menuKindCombo, &QComboBox::currentTextChanged, this, &LegacyAnalysisEntryDialog::onMealChanged);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Index 2 is "Produkty", the third tab added; reordering the tabs would need this number
        // changed.
        if (page == 2)
            onProductsPageShown();
    });
}

void LegacyAnalysisEntryDialog::setNormPicker(NormPickerDialog *picker)
{
    m_normPicker = picker;
}

int LegacyAnalysisEntryDialog::strToIntNoSpaces(const QString &text) const
{
    return ::strToIntNoSpaces(text);
}

void LegacyAnalysisEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every show reloads the headers and moves the page, after the base class has shown the
    // dialog.
    loadContents();
}

void LegacyAnalysisEntryDialog::loadContents()
{
    for (const Day &day : std::as_const(m_days))
        day.productsGrid->setHorizontalHeaderLabels({QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość")});
    // Moves to the next page on each call, wrapping: from "Normy" (1) it goes to "Produkty" (2),
    // which fires onProductsPageShown, and from "Produkty" (2) back to "Osoby" (0).
    m_pages->setCurrentIndex((m_pages->currentIndex() + 1) % m_pages->count());
}

void LegacyAnalysisEntryDialog::sumDayPeople()
{
    int sum = 0;
    for (const Day &day : std::as_const(m_days))
        sum += countOf(day.peopleEdit);
    m_dayPeopleTotalEdit->setText(QString::number(sum));
}

void LegacyAnalysisEntryDialog::sumNormPeople()
{
    int sum = 0;
    for (const NormRow &row : std::as_const(m_normRows))
        sum += countOf(row.peopleEdit);
    m_normPeopleTotalEdit->setText(QString::number(sum));
}

// Clears only the norm; the row's people count stays.
void LegacyAnalysisEntryDialog::NormRow::clearNorm()
{
    normEdit->clear();
    normId = 0;
    special = 0;
}

void LegacyAnalysisEntryDialog::onNurseryClicked()
{
    // The multiplier uses a decimal comma; anything typed into the edit is overwritten on each
    // click.
    m_normMultiplierEdit->setText(m_nurseryCheck->isChecked() ? QStringLiteral("0,75") : QStringLiteral("1"));
}

void LegacyAnalysisEntryDialog::onMealActivated()
{
    // activated comes with every choice the user makes in the combo, even of the kind already
    // shown, and it clears only the first norm row.
    m_normRows[0].clearNorm();
}

void LegacyAnalysisEntryDialog::onMealChanged()
{
    // Only the exact caption "Posiłek profilaktyczny" counts. Row 0 then gets that norm with id
    // 140 and keeps its people edit, while rows 1–9 lose their people edits and every "+" is
    // disabled. Another kind enables them again, but this method leaves row 0's norm as it is.
    const bool prophylactic = m_menuKindCombo->currentText() == QLatin1String("Posiłek profilaktyczny");
    if (prophylactic) {
        m_normRows[0].normEdit->setText(QStringLiteral("Posiłek profilaktyczny"));
        m_normRows[0].normId = 140;
    }
    for (int k = 0; k < m_normRows.size(); ++k) {
        if (k > 0)
            m_normRows[k].peopleEdit->setEnabled(!prophylactic);
        m_normRows[k].chooseButton->setEnabled(!prophylactic);
    }
}

void LegacyAnalysisEntryDialog::onProductsPageShown()
{
    for (int d = 0; d < m_days.size(); ++d)
        m_dayTabs->setTabEnabled(d, !m_days[d].peopleEdit->text().trimmed().isEmpty());
    // The totals are compared as text and change only on editingFinished; both start empty, so
    // they agree before any count is entered.
    if (m_dayPeopleTotalEdit->text() != m_normPeopleTotalEdit->text())
        Msg::error(QStringLiteral("Błąd"), QStringLiteral("Niezgodność w liczbie osób pomiędzy zakładkami osoby i normy"),
                   this);
}

void LegacyAnalysisEntryDialog::onRemoveRowTriggered()
{
    // A popup opened on a norm edit clears that row's norm and stops; otherwise the target may be
    // a day grid.
    for (NormRow &row : m_normRows) {
        if (row.normEdit == m_popupTarget) {
            row.clearNorm();
            return;
        }
    }
    // qobject_cast gives null for a target that is not a grid, and then nothing is removed.
    auto *grid = qobject_cast<QTableWidget *>(m_popupTarget);
    // The last row is never removed, which keeps the empty row that products are inserted above:
    // with three rows only rows 0 and 1 can go, and a one-row grid loses nothing.
    if (grid && grid->currentRow() >= 0 && grid->currentRow() < grid->rowCount() - 1)
        grid->removeRow(grid->currentRow());
}

void LegacyAnalysisEntryDialog::chooseNorm(int row)
{
    if (!m_normPicker)
        return;
    // Asks for norms of kind 1 and returns at once; the row is filled later in the callback, which
    // checks m_normPicker again because the guarded picker may be gone by then.
    m_normPicker->chooseNorm(1, [this, row](const std::optional<PickedNorm> &chosen) {
        if (!chosen)
            return;
        NormRow &normRow = m_normRows[row];
        // Shows the norm as its four parts joined by commas, in the order rodzaj, wiek, waga,
        // wzrost.
        normRow.normEdit->setText(QStringList{chosen->rodzaj, chosen->wiek, chosen->waga, chosen->wzrost}.join(QLatin1Char(',')));
        if (m_normPicker)
            m_normPicker->setSelectedNormId(chosen->ident);
        normRow.normId = chosen->ident;
        normRow.special = 0;
    });
}

void LegacyAnalysisEntryDialog::chooseProducts(int day)
{
    if (!m_productPicker)
        return;
    ProductChoice::Request request;
    request.caller = ProductChoice::Request::Caller::EntryWindow;
    m_productPicker->choose(request, [this, day](const QList<DayProductRow> &rows) {
        QTableWidget *grid = m_days[day].productsGrid;
        for (const DayProductRow &row : rows) {
            // Inserting at rowCount − 1 each time keeps the picked order: in a one-row grid, two
            // entries go to rows 0 and 1 and the empty row ends at 2.
            const int at = grid->rowCount() - 1; // the empty last row stays last
            grid->insertRow(at);
            grid->setItem(at, 0, new QTableWidgetItem(row.name));
            grid->setItem(at, 1, new QTableWidgetItem(row.quantity));
        }
        // Once any day receives products, both product-kind buttons are disabled, and nothing in
        // this dialog enables them again.
        if (!rows.isEmpty()) {
            m_marketProductsRadio->setEnabled(false);
            m_edibleProductsRadio->setEnabled(false);
        }
    });
}
