/*
 * Shows and edits one product's code, name, component values and allergen flag, with a tab per
 * component page. buildPages lays out from kRuns a "Rynkowe" and a "Jadalne" box per block column,
 * naming each edit by editNumber and keeping it in m_marketEdits or m_edibleEdits by component
 * number. setEntry fills the edits and snapshots them in m_unchanged, entry() reads them back and
 * isModified compares the two. saveEntry checks an own product, passes it to the save handler and
 * snapshots again, while reject asks before discarding changes and each show by the program
 * reloads the user-named captions.
 */
#include "catalogues/ProductDataDialog.h"

#include "components/ComponentNames.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"
#include "db/Database.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Runs of components that stand one under another on a page, with the numbers of their
// first market and first edible edit. The page is the component's tab in the model;
// column is the block's place from the left on that page and row its first row there.
struct EditRun {
    int firstComponent;
    int count;
    // Edit numbers continue from these by the component's offset in the run, as editNumber
    // computes.
    int firstMarketEdit;
    int firstEdibleEdit;
    // Several runs may share a column of a page; they then add rows to one pair of boxes.
    int column;
    // Row of the run's first component in its column; later components follow one row each unless
    // alignedRow places them.
    int row;
};

// e.g. component 5 lies in the first run at offset 4, so its edits are Edit7 (market) and Edit17
// (edible); 118 starts at row 9, under the minerals 11..19 of the same column.
constexpr EditRun kRuns[] = {
    // "Podstawowe": the basic values; beside them the values by regulation 1169/2011.
    {1, 10, 3, 13, 0, 0},
    {114, 4, 229, 233, 1, 0},
    // "Mineralne"
    {11, 9, 23, 32, 0, 0},
    {118, 2, 237, 239, 0, 9},
    // "Witaminy"
    {20, 12, 41, 53, 0, 0},
    // "Kwasy tłuszczowe": saturated, monounsaturated, polyunsaturated side by side.
    {32, 12, 65, 77, 0, 0},
    {44, 8, 89, 97, 1, 0},
    {52, 8, 105, 115, 2, 0},
    {120, 2, 241, 243, 2, 8},
    {60, 1, 113, 123, 2, 10},
    {61, 1, 114, 124, 2, 12},
    // "Aminokwasy"
    {62, 10, 125, 135, 0, 0},
    {72, 8, 145, 153, 1, 0},
    // "Węglowodany"
    {122, 2, 245, 247, 0, 0},
    {80, 4, 161, 165, 0, 2},
    // "Procentowy udział"
    {84, 3, 169, 172, 0, 0},
    {124, 1, 249, 250, 0, 3},
    // "Inne" and the two "Dodatkowe": the components the user names.
    {87, 7, 175, 182, 0, 0},
    {94, 10, 189, 199, 0, 0},
    {104, 10, 209, 219, 0, 0},
};

// The 1169/2011 values stand level with the basic rows they restate.
int alignedRow(int component)
{
    // Only these four are moved; every other component takes its run's row plus its offset.
    switch (component) {
    case 114: return 1; // kJ beside "Energia (kJ)"
    case 115: return 2; // kcal beside "Energia (kcal)"
    case 116: return 4; // protein beside "Białko ogółem"
    case 117: return 8; // carbohydrates beside row 9
    default: return -1;
    }
}

// The fatty-acid totals carry the name of their kind in the row under them.
QString captionUnder(int component)
{
    // Each is the last or only component of its run, so the row under it is free; rowCaption calls
    // the total itself "ogółem".
    switch (component) {
    case 43: return QStringLiteral("nasycone");
    case 51: return QStringLiteral("jednonienasycone");
    case 60: return QStringLiteral("wielonienasycone");
    default: return QString();
    }
}

const EditRun *runOf(int component)
{
    // Linear scan of the runs; a component in no run gives nullptr and editNumber then returns 0.
    for (const EditRun &run : kRuns)
        if (component >= run.firstComponent && component < run.firstComponent + run.count)
            return &run;
    return nullptr;
}

// Captions of the user-named components until the dialog reads their names.
QString initialUserCaption(int index) // 1..27
{
    static const QStringList first{QStringLiteral("Indeks glikiemiczny"), QStringLiteral("Potencjał antyoksydacyjny"),
                                   QStringLiteral("Inne zw. antyoksydacyjne"), QStringLiteral("Fitoestrogeny"),
                                   QStringLiteral("Inne 1"), QStringLiteral("Inne 2"), QStringLiteral("Inne 3")};
    // Indexes 1..7 get the listed names; higher ones show "L" and their index until loadContents
    // names them.
    return index <= first.size() ? first.at(index - 1) : QStringLiteral("L%1").arg(index);
}

} // namespace

int ProductDataDialog::editNumber(WeightKind weight, int component)
{
    const EditRun *run = runOf(component);
    if (!run)
        return 0;
    // e.g. component 114 is offset 0 in its run, giving Edit229 for market and Edit233 for edible.
    const int offset = component - run->firstComponent;
    return (weight == WeightKind::Market ? run->firstMarketEdit : run->firstEdibleEdit) + offset;
}

ProductDataDialog::ProductDataDialog(Database &database, Kind kind, const QString &caption, int nameLength,
                                     QWidget *parent)
    : QDialog(parent),
      m_database(database),
      m_kind(kind)
{
    setWindowTitle(caption);
    resize(920, 600);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Kod"), this), 0, 0);
    m_codeEdit = new QLineEdit(this);
    m_codeEdit->setObjectName(QStringLiteral("Edit1"));
    m_codeEdit->setMaxLength(10);
    top->addWidget(m_codeEdit, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Nazwa"), this), 1, 0);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Edit2"));
    m_nameEdit->setMaxLength(nameLength);
    m_nameEdit->setMinimumWidth(380);
    top->addWidget(m_nameEdit, 1, 1);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);
    const bool institute = kind == Kind::InstituteProduct;
    // An institute product's code and name are shown but cannot be typed over.
    m_codeEdit->setReadOnly(institute);
    m_nameEdit->setReadOnly(institute);

    layout->addWidget(boldLabel(QStringLiteral("Składniki"), this));

    m_componentTabs = new QTabWidget(this);
    m_componentTabs->setObjectName(QStringLiteral("PageControl2"));
    // Every tab in sight: the window is as wide as the row of tabs.
    m_componentTabs->tabBar()->setUsesScrollButtons(false);
    layout->addWidget(m_componentTabs, 1);
    // Created before buildPages, which places the box under the first column of page 0.
    m_allergenBox = new QCheckBox(QStringLiteral("Alergeny"), this);
    m_allergenBox->setObjectName(QStringLiteral("CheckAlergeny"));
    buildPages();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_saveButton = new QPushButton(QStringLiteral("Zapisz"), this);
    m_saveButton->setObjectName(QStringLiteral("ZapiszBut"));
    // With autoDefault off neither button becomes the default, so Enter in an edit does not press
    // Zapisz.
    m_saveButton->setAutoDefault(false);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    m_closeButton->setAutoDefault(false);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    connect(m_saveButton, &QPushButton::clicked, this, &ProductDataDialog::onSaveClicked);
    // Zamknij goes through the overridden reject, the path Escape also takes, so unsaved changes
    // are asked about.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool ProductDataDialog::isEditable(int component) const
{
    if (component == ComponentModel::kCount) // the share of energy from fibre is computed elsewhere
        return false;
    // Own products take every other component; institute products only those
    // InstituteProductStorage allows, the rest made read-only in buildPages.
    return m_kind == Kind::OwnProduct || InstituteProductStorage::isEditable(component);
}

QString ProductDataDialog::rowCaption(int component) const
{
    switch (component) {
    // Component 28 is captioned "Witamina B"; the fatty-acid totals read "ogółem", with their kind
    // in the label under them (captionUnder).
    case 28: return QStringLiteral("Witamina B");
    case 43:
    case 51:
    case 60: return QStringLiteral("ogółem");
    default: break;
    }
    if (ComponentModel::isUserNamed(component))
        return initialUserCaption(component - ComponentModel::kFirstUserNamed + 1);
    return ComponentModel::component(component).caption;
}

void ProductDataDialog::buildPages()
{
    // One "Rynkowe" box and, beside it, one "Jadalne" box per block column of a page.
    struct Column {
        QGridLayout *market = nullptr;
        QGridLayout *edible = nullptr;
        QVBoxLayout *stack = nullptr;
        int rows = 0;
    };
    const QStringList &pageNames = ComponentModel::tabs();
    QList<QHBoxLayout *> pages;
    for (const QString &name : pageNames) {
        auto *page = new QWidget(m_componentTabs);
        auto *row = new QHBoxLayout(page);
        m_componentTabs->addTab(page, name);
        pages << row;
    }
    QMap<QPair<int, int>, Column> columns;
    // Height of a default line edit, used as every row's minimum height.
    const int editHeight = QLineEdit().sizeHint().height();

    for (const EditRun &run : kRuns) {
        // The page is the tab of the run's first component; the whole run goes onto that page.
        const int page = ComponentModel::component(run.firstComponent).tab;
        // operator[] creates the column on the first run of a (page, column) pair; later runs of
        // the pair add rows to the same boxes.
        Column &column = columns[{page, run.column}];
        if (!column.market) {
            QWidget *pageWidget = m_componentTabs->widget(page);
            auto *market = new QGroupBox(QStringLiteral("Rynkowe"), pageWidget);
            auto *edible = new QGroupBox(QStringLiteral("Jadalne"), pageWidget);
            // The institute's twin carries the edible values without showing them; own
            // products are typed in both weights.
            edible->setVisible(m_kind == Kind::OwnProduct);
            column.market = new QGridLayout(market);
            column.edible = new QGridLayout(edible);
            auto *boxes = new QHBoxLayout;
            boxes->addWidget(market);
            boxes->addWidget(edible);
            column.stack = new QVBoxLayout;
            column.stack->addLayout(boxes);
            pages[page]->addLayout(column.stack);
        }
        for (int i = 0; i < run.count; ++i) {
            const int n = run.firstComponent + i;
            const int aligned = alignedRow(n);
            // e.g. component 117 would take row 3 of its run and is moved to row 8.
            const int row = aligned >= 0 ? aligned : run.row + i;
            auto *label = new QLabel(rowCaption(n));
            // The caption sits only in the market grid; the edible grid holds the edit alone in
            // its column 0, kept level by shared row numbers and minimum heights.
            column.market->addWidget(label, row, 0);
            if (ComponentModel::isUserNamed(n)) {
                const int index = n - ComponentModel::kFirstUserNamed + 1;
                label->setObjectName(QStringLiteral("L%1").arg(index));
                // Kept so that loadContents can set the names read from the database.
                m_userLabels[index - 1] = label;
            }
            for (WeightKind weight : {WeightKind::Market, WeightKind::Edible}) {
                auto *edit = new QLineEdit;
                edit->setObjectName(QStringLiteral("Edit%1").arg(editNumber(weight, n)));
                edit->setFixedWidth(90);
                edit->setReadOnly(!isEditable(n));
                if (weight == WeightKind::Market) {
                    column.market->addWidget(edit, row, 1);
                    // Both arrays are indexed by component number minus one, as valueEdit reads
                    // them.
                    m_marketEdits[n - 1] = edit;
                } else {
                    column.edible->addWidget(edit, row, 0);
                    m_edibleEdits[n - 1] = edit;
                }
            }
            // rows is one past the highest row used, including a caption row under a total.
            column.rows = qMax(column.rows, row + 1);
            const QString under = captionUnder(n);
            if (!under.isEmpty()) {
                column.market->addWidget(new QLabel(under), row + 1, 0, 1, 2, Qt::AlignRight);
                column.rows = qMax(column.rows, row + 2);
            }
        }
    }
    // Empty rows keep their height so that rows of neighbouring blocks stay level.
    for (Column &column : columns) {
        for (int row = 0; row < column.rows; ++row) {
            column.market->setRowMinimumHeight(row, editHeight);
            column.edible->setRowMinimumHeight(row, editHeight);
        }
    }
    // The allergen box goes under the first column of page 0, made by the first run.
    columns[{0, 0}].stack->addWidget(m_allergenBox);
    for (Column &column : columns)
        column.stack->addStretch(1);
    for (QHBoxLayout *page : pages)
        page->addStretch(1);
}

QLineEdit *ProductDataDialog::valueEdit(WeightKind weight, int component) const
{
    if (component < 1 || component > ComponentModel::kCount)
        return nullptr;
    return weight == WeightKind::Market ? m_marketEdits[component - 1] : m_edibleEdits[component - 1];
}

void ProductDataDialog::showValue(WeightKind weight, int component)
{
    QLineEdit *edit = valueEdit(weight, component);
    // A component number of 0 or beyond kCount gives no edit, and nothing changes.
    if (!edit)
        return;
    m_componentTabs->setCurrentIndex(ComponentModel::component(component).tab);
    // Edible edits of an institute product are hidden; for them only the tab changes.
    if (edit->isVisibleTo(this)) {
        edit->setFocus();
        edit->selectAll();
    }
}

void ProductDataDialog::focusName()
{
    m_nameEdit->setFocus();
}

std::optional<ProductDataDialog::Values> ProductDataDialog::parseValues(const ProductEntry &entry, int first,
                                                                      const QString &edibleMessage)
{
    int failed = 0;
    // failed receives the number of the component that did not parse, so showValue can open its
    // tab and select it.
    const auto market = ProductText::parseValues(entry.market, first, ComponentModel::kCount, &failed);
    if (!market) {
        Msg::plain(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny format numeryczny w wartościach rynkowych"), this);
        showValue(WeightKind::Market, failed);
        return std::nullopt;
    }
    // Market values are checked first, so when both fail only the market error is shown; the
    // edible message comes from the caller.
    const auto edible = ProductText::parseValues(entry.edible, first, ComponentModel::kCount, &failed);
    if (!edible) {
        Msg::plain(QStringLiteral("Błąd"), edibleMessage, this);
        showValue(WeightKind::Edible, failed);
        return std::nullopt;
    }
    // Both lists come back only when every value from first to kCount parsed.
    return Values{*market, *edible};
}

void ProductDataDialog::setEntry(const ProductEntry &entry)
{
    // A stored code may be one longer than typed codes (the blank put in front).
    m_codeEdit->setMaxLength(qMax(10, int(entry.code.size())));
    // The limit is widened before setText, which would otherwise cut a longer stored code to the
    // limit.
    m_codeEdit->setText(entry.code);
    m_nameEdit->setText(entry.name);
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        m_marketEdits[n - 1]->setText(entry.market[n - 1]);
        m_edibleEdits[n - 1]->setText(entry.edible[n - 1]);
    }
    m_allergenBox->setChecked(entry.allergen);
    // The snapshot is read back from the widgets, not copied from entry, so anything the edits'
    // limits cut does not count as a change.
    m_unchanged = this->entry();
}

ProductEntry ProductDataDialog::entry() const
{
    ProductEntry entry;
    entry.code = m_codeEdit->text();
    entry.name = m_nameEdit->text();
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        entry.market[n - 1] = m_marketEdits[n - 1]->text();
        entry.edible[n - 1] = m_edibleEdits[n - 1]->text();
    }
    entry.allergen = m_allergenBox->isChecked();
    return entry;
}

void ProductDataDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show by the program reloads; a spontaneous show from the window system keeps the tab
    // and captions.
    if (!event->spontaneous())
        loadContents();
}

void ProductDataDialog::loadContents()
{
    // Each show starts on the first tab.
    m_componentTabs->setCurrentIndex(0);
    // The user-named components, read by their numbers: one without a name shows its number.
    QMap<int, ComponentName> names;
    try {
        names = ComponentNames(m_database).names(ComponentModel::kFirstUserNamed, ComponentModel::kLastUserNamed);
    } catch (const DbError &e) {
        // On a read error the message is shown and the labels keep their previous captions.
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    for (int i = 0; i < int(m_userLabels.size()); ++i) {
        const int number = ComponentModel::kFirstUserNamed + i;
        m_userLabels[i]->setText(ComponentModel::userNamedCaption(number, names.value(number).name));
    }
}

bool ProductDataDialog::isModified() const
{
    return !(entry() == m_unchanged);
}

void ProductDataDialog::onSaveClicked()
{
    // The dialog closes only when the save went through.
    if (saveEntry())
        accept();
}

void ProductDataDialog::reject()
{
    // The dialog stays open when mayDiscardAfter returns false; it is given isModified() and
    // saveEntry as the way to save first.
    if (!UnsavedChanges::mayDiscardAfter(QStringLiteral("Produkt został zmieniony."), isModified(),
                                         [this] { return saveEntry(); }, this))
        return;
    QDialog::reject();
}

bool ProductDataDialog::saveEntry()
{
    ProductEntry typed = entry();
    // Institute products skip these checks and keep their code as typed.
    if (m_kind == Kind::OwnProduct) {
        // An empty code is missing; blanks count as a code's content. A name of blanks is no
        // name: the recipe card takes a row naming it for an empty row.
        if (typed.code.isEmpty()) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać kod produktu."), this);
            m_codeEdit->setFocus();
            return false;
        }
        if (typed.name.trimmed().isEmpty()) {
            Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wpisać nazwę produktu."), this);
            m_nameEdit->setFocus();
            return false;
        }
        // The save handler receives the code as normaliseCode returns it.
        typed.code = ProductText::normaliseCode(typed.code);
    }
    // Without a handler the entry counts as saved; a handler returning false leaves m_unchanged as
    // it was, so the dialog stays modified.
    if (m_saveHandler && !m_saveHandler(typed))
        return false;
    // A code changed before saving is shown, with the limit widened first so setText keeps it
    // whole.
    if (typed.code != m_codeEdit->text()) {
        m_codeEdit->setMaxLength(qMax(10, int(typed.code.size())));
        m_codeEdit->setText(typed.code);
    }
    // The snapshot is retaken after the code is written back, so the saved state reads as
    // unmodified.
    m_unchanged = entry();
    return true;
}
