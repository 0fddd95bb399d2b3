/*
 * "Definicja strat" edits the losses of both consumer groups. It has one outer tab per group, each
 * with its own deduct box and inner tabs of line edits laid out by arrangement(). A
 * non-spontaneous show reloads the rows, the held version and the user component names, and
 * shownEntries snapshots the texts so isModified can compare later. Saving parses both pages with
 * enteredRow, stopping at the first bad entry with its edit in view. It then passes both rows to
 * LossStorage::save through CatalogueSaveDialog, which handles a save or import made elsewhere
 * meanwhile. Closing asks about unsaved changes and may save first.
 */
#include "components/LossesDialog.h"

#include "components/ComponentNames.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "widgets/CatalogueSaveDialog.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/TypingFilters.h"
#include "widgets/UnsavedChanges.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Page 0 is children and page 1 everyone else, matching groupOf. The captions also name the page
// in error messages.
const QString kPageCaptions[LossesDialog::kPages] = {QStringLiteral("Dzieci 1-6"), QStringLiteral("Pozostali")};

// Inclusive of both ends; first greater than last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

// The edits of each tab, column by column; 0 leaves a row empty so that a component
// stands beside the one it belongs with.
const QList<QList<QList<int>>> &arrangement()
{
    // Components 1 to 124 each appear exactly once, so every component number has an edit for
    // loadContents, shownEntries and enteredRow to look up. Tab t takes its caption from
    // ComponentModel::tabs() at t, so that list needs an entry for each of these ten tabs.
    static const QList<QList<QList<int>>> tabs{
        {range(1, 10), {0, 114, 115, 0, 116, 0, 0, 0, 117}},
        {range(11, 19) << 118 << 119},
        {range(20, 31)},
        {range(32, 43), range(44, 51), range(52, 59) << 120 << 121 << 60 << 61},
        {range(62, 71), range(72, 79)},
        {QList<int>{122, 123} << range(80, 83)},
        {{84, 85, 86, 124}},
        {range(87, 93)},
        {range(94, 103)},
        {range(104, 113)},
    };
    return tabs;
}

QString tabCaption(int tab)
{
    return ComponentModel::tabs().at(tab);
}

QString labelCaption(int number)
{
    switch (number) {
    // The fatty-acid totals 43, 51 and 60 are labelled "ogółem", and groupCaption puts the acid
    // group under each. 28 is shown as "Witamina B".
    case 28: return QStringLiteral("Witamina B");
    case 43:
    case 51:
    case 60: return QStringLiteral("ogółem");
    default: return ComponentModel::component(number).caption;
    }
}

// The caption under a fatty-acid total.
QString groupCaption(int number)
{
    switch (number) {
    case 43: return QStringLiteral("nasycone");
    case 51: return QStringLiteral("jednonienasycone");
    case 60: return QStringLiteral("wielonienasycone");
    default: return QString();
    }
}

bool isReadOnly(int page, int number)
{
    // Component 124 is read-only on both pages; components 84 to 86 only on the children page.
    if (number == 124)
        return true;
    return page == 0 && number >= 84 && number <= 86;
}

} // namespace

int LossesDialog::editNumber(int page, int number)
{
    // Example: component 5 gives Edit5 on page 0 and Edit98 on page 1. Component 100 gives
    // 187+6=193 or 197+6=203, and 110 gives 216+6=222 or 226+6=232. On page 1, 116 gives
    // 238+2=240; on page 0, 116 gives 209 and 122 gives 236.
    if (number <= 93)
        return page == 0 ? number : 93 + number;
    if (number <= 103)
        return (page == 0 ? 187 : 197) + number - 94;
    if (number <= 113)
        return (page == 0 ? 216 : 226) + number - 104;
    if (page == 1)
        return 238 + number - 114;
    switch (number) {
    case 122: return 236;
    case 123: return 215;
    case 124: return 237;
    default: return 207 + number - 114; // 114..121
    }
}

LossesDialog::LossesDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("RedukcjeF"));
    setWindowTitle(QStringLiteral("Definicja strat"));
    resize(855, 602);

    auto *layout = new QVBoxLayout(this);
    m_groupTabs = named(new QTabWidget(this), QStringLiteral("PageControl1"));
    m_childrenDeductBox = named(new QCheckBox(QStringLiteral("Odliczać"), this), QStringLiteral("OdlDzieci"));
    m_othersDeductBox = named(new QCheckBox(QStringLiteral("Odliczać"), this), QStringLiteral("OdlPozostali"));
    m_childrenTabs = named(new QTabWidget(this), QStringLiteral("PageControl2"));
    m_othersTabs = named(new QTabWidget(this), QStringLiteral("PageControl3"));
    // Every component tab in sight: the window widens for them rather than hiding some behind arrows.
    for (QTabWidget *tabs : {m_childrenTabs, m_othersTabs})
        tabs->tabBar()->setUsesScrollButtons(false);
    for (int page = 0; page < kPages; ++page)
        m_groupTabs->addTab(buildPage(page), kPageCaptions[page]);
    layout->addWidget(m_groupTabs, 1);

    m_saveButton = named(new QPushButton(QStringLiteral("Zapisz"), this), QStringLiteral("ZapiszBut"));
    m_closeButton = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("AnulujBut"));
    layout->addLayout(saveCloseRow(m_saveButton, m_closeButton));

    connect(m_saveButton, &QPushButton::clicked, this, &LossesDialog::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &LossesDialog::onCancelClicked);
    // The constructor's snapshot is of empty edits. loadContents replaces it once the stored
    // losses are shown.
    m_unchanged = shownEntries();
}

QWidget *LossesDialog::buildPage(int page)
{
    auto *widget = new QWidget(m_groupTabs);
    auto *layout = new QVBoxLayout(widget);
    auto *top = new QHBoxLayout;
    top->addWidget(named(boldLabel(QStringLiteral("Straty technologiczne i talerzowe w %"), widget),
                         page == 0 ? QStringLiteral("Label201") : QStringLiteral("Label202")));
    top->addSpacing(24);
    top->addWidget(deductBox(page));
    top->addStretch(1);
    layout->addLayout(top);

    QTabWidget *tabs = tabsOf(page);
    const auto &columnsOfTabs = arrangement();
    for (int t = 0; t < columnsOfTabs.size(); ++t) {
        auto *tab = new QWidget(tabs);
        auto *grid = new QGridLayout(tab);
        grid->setHorizontalSpacing(8);
        int lastRow = 0;
        for (int c = 0; c < columnsOfTabs[t].size(); ++c) {
            int row = 0;
            for (int number : columnsOfTabs[t][c]) {
                if (number == 0) {
                    ++row;
                    continue;
                }
                auto *label = new QLabel(labelCaption(number), tab);
                // i counts from 1 at kFirstUserNamed. The label gets a placeholder caption and is
                // kept so loadContents can set the user's name, which enteredRow also uses in
                // messages.
                if (ComponentModel::isUserNamed(number)) {
                    const int i = number - ComponentModel::kFirstUserNamed + 1;
                    label->setObjectName(page == 0 ? QStringLiteral("L%1").arg(i) : QStringLiteral("L%1a").arg(i));
                    label->setText(ComponentModel::userNamedCaption(number, QString()));
                    m_userLabels[size_t(page)][size_t(i - 1)] = label;
                }
                auto *edit = named(new QLineEdit(tab), QStringLiteral("Edit%1").arg(editNumber(page, number)));
                edit->setFixedWidth(60);
                edit->setReadOnly(isReadOnly(page, number));
                // Digits, full stops and one decimal comma, as the norm multiplier takes them.
                TypingFilters::decimalKeys(edit);
                // Escape, Enter and the clipboard keys beep and keep what was typed.
                TypingFilters::refuseWindowKeys(edit);
                // m_tabOf records the inner tab of each edit, so enteredRow can bring a faulty
                // entry into view.
                m_edits[size_t(page)][size_t(number - 1)] = edit;
                m_tabOf[size_t(page)][size_t(number - 1)] = t;
                grid->addWidget(label, row, 2 * c, Qt::AlignRight);
                grid->addWidget(edit, row, 2 * c + 1);
                ++row;
                // A fatty-acid total's group caption takes the next row of the column, pushing the
                // following component down one.
                if (const QString group = groupCaption(number); !group.isEmpty())
                    grid->addWidget(new QLabel(group, tab), row++, 2 * c, Qt::AlignRight | Qt::AlignTop);
            }
            lastRow = std::max(lastRow, row);
        }
        // The stretch row below the tallest column keeps the rows at the top. The stretch column
        // after the last label–edit pair keeps the columns to the left.
        grid->setRowStretch(lastRow, 1);
        grid->setColumnStretch(2 * int(columnsOfTabs[t].size()), 1);
        tabs->addTab(tab, tabCaption(t));
    }
    layout->addWidget(tabs, 1);
    return widget;
}

void LossesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program reloads. A spontaneous show, such as restoring the window,
    // keeps what the user has typed.
    if (!event->spontaneous())
        loadContents();
}

void LossesDialog::loadContents()
{
    m_groupTabs->setCurrentIndex(0);
    m_childrenTabs->setCurrentIndex(0);
    m_othersTabs->setCurrentIndex(0);
    // Cleared first, so a failed read does not leave the version of an earlier opening.
    m_held = {};
    try {
        LossStorage storage(m_database);
        // Read with the rows shown: the save compares it with what is stored then.
        m_held = storage.held();
        for (int page = 0; page < kPages; ++page) {
            const std::optional<LossRow> row = storage.read(groupOf(page));
            // A group without a row shows an unchecked box and empty edits.
            deductBox(page)->setChecked(row && row->deduct);
            for (int n = 1; n <= ComponentModel::kCount; ++n) {
                const std::optional<double> value = row ? row->percent[size_t(n - 1)] : std::nullopt;
                edit(page, n)->setText(value ? Numbers::formatShortest(*value) : QString());
            }
        }
        const QMap<int, ComponentName> names =
            ComponentNames(m_database).names(ComponentModel::kFirstUserNamed, ComponentModel::kLastUserNamed);
        // Components without a stored name get an empty name, which userNamedCaption turns into
        // its default caption.
        for (int page = 0; page < kPages; ++page)
            for (int n = ComponentModel::kFirstUserNamed; n <= ComponentModel::kLastUserNamed; ++n)
                userLabel(page, n)->setText(ComponentModel::userNamedCaption(n, names.value(n).name));
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    // Taken even after an error, so only the user's own typing counts as a change.
    m_unchanged = shownEntries();
}

QStringList LossesDialog::shownEntries() const
{
    QStringList entries;
    for (int page = 0; page < kPages; ++page) {
        // Per page, the box as "1" or "0", then every component's text. The list only serves the
        // comparison with m_unchanged.
        entries << (deductBox(page)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            entries << edit(page, n)->text();
    }
    return entries;
}

bool LossesDialog::isModified() const
{
    return shownEntries() != m_unchanged;
}

// An empty edit stays nullopt. "150" parses but fails isValidLoss and gets the out-of-range
// message; "abc" fails to parse and is quoted as typed. Either way the page and tab are switched
// to the edit, it gets focus, and nullopt is returned.
std::optional<LossRow> LossesDialog::enteredRow(int page)
{
    LossRow row;
    row.deduct = deductBox(page)->isChecked();
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        QLineEdit *entry = edit(page, n);
        const QString text = entry->text().trimmed();
        if (text.isEmpty())
            continue; // no loss stored
        const std::optional<double> value = Numbers::parseDecimal(text);
        if (!value || !LossStorage::isValidLoss(*value)) {
            m_groupTabs->setCurrentIndex(page);
            tabsOf(page)->setCurrentIndex(m_tabOf[size_t(page)][size_t(n - 1)]);
            entry->setFocus();
            const QString name = ComponentModel::isUserNamed(n) ? userLabel(page, n)->text()
                                                                : ComponentModel::component(n).caption;
            Msg::error(QStringLiteral("Błąd"),
                       value ? QStringLiteral("Strata składnika „%1” na stronie „%2”: %3")
                                   .arg(name, kPageCaptions[page], Numbers::outOfRange(text, Numbers::kMaxPercent))
                             : QStringLiteral("Niepoprawna strata składnika „%1” na stronie „%2”: „%3”.")
                                   .arg(name, kPageCaptions[page], entry->text()),
                       this);
            return std::nullopt;
        }
        row.percent[size_t(n - 1)] = *value;
    }
    return row;
}

void LossesDialog::onSaveClicked()
{
    if (saveLosses())
        accept();
}

bool LossesDialog::saveLosses()
{
    // Children are parsed first, so at most one faulty entry is reported per attempt.
    const std::optional<LossRow> children = enteredRow(0);
    if (!children)
        return false;
    const std::optional<LossRow> others = enteredRow(1);
    if (!others)
        return false;
    try {
        LossStorage storage(m_database);
        CatalogueSaveDialog::Texts texts;
        texts.replaced = LossStorage::replacedMessage();
        // Another workstation may have saved the losses since they were loaded.
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) { return storage.save(*children, *others, m_held, tried); },
                [](const QString &) { return LossStorage::changedQuestion(); }, texts, m_database, this))
            return false; // told; the entries stay for another try
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
    // A new snapshot after a save, so a later close does not ask about changes already stored.
    m_unchanged = shownEntries();
    return true;
}

void LossesDialog::onCancelClicked()
{
    reject();
}

void LossesDialog::reject()
{
    // mayDiscard gets whether anything changed and a callback that saves. When it returns false
    // the window stays open. Escape also reaches reject, so it asks the same question.
    if (!UnsavedChanges::mayDiscard(QStringLiteral("Definicja strat"), isModified(), [this] { return saveLosses(); },
                                    this))
        return;
    QDialog::reject();
}
