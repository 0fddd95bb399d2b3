/*
 * Builds one check box per component, laid out in ten tabs as arrangement() lists them, and keeps
 * each box in m_boxes by component number. Each time the program shows the dialog, loadContents
 * reads the stored flags, the held version and the user-named captions, then records the ticks as
 * m_unchanged. Saving goes through CatalogueSaveDialog::save with AnalysedComponents::saveFlags,
 * which may ask first when the flags changed elsewhere. Only a successful save moves m_unchanged.
 * reject asks UnsavedChanges before dropping modified ticks and offers saveChoice as the way to
 * keep them.
 */
#include "components/ComponentChoiceDialog.h"

#include "components/AnalysedComponents.h"
#include "components/ComponentNames.h"
#include "db/Database.h"
#include "widgets/CatalogueSaveDialog.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using Columns = QList<QList<int>>;

// The range is inclusive at both ends; first greater than last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

// The boxes of each tab, column by column, top to bottom.
const QList<Columns> &arrangement()
{
    // Every number from 1 to kCount must appear here, since ticked and loadContents call box(n) on
    // each. The ten tabs are titled from ComponentModel::tabs() by position, so that list needs at
    // least ten entries.
    static const QList<Columns> tabs{
        {{1, 2, 3, 114, 115, 5, 6, 7, 116}, {9, 117, 4, 8, 10}},
        {{11, 12, 13, 14}, {15, 16, 17, 18}, {19, 118, 119}},
        {range(20, 25), range(26, 31)},
        {range(32, 38), range(39, 43), range(44, 51), range(52, 58), {59, 120, 121, 60, 61}},
        {range(62, 66), range(67, 71), range(72, 76), {77, 78, 79}},
        {{122, 123, 80, 81, 82, 83}},
        {{84, 85, 86, 124}},
        {range(87, 93)},
        {range(94, 103)},
        {range(104, 113)},
    };
    return tabs;
}

QString boxName(int number)
{
    const QString column = ComponentModel::columnOf(number);
    switch (number) {
    // Components 84 to 86 take fixed names instead of the one derived from their column.
    case 84: return QStringLiteral("skl84");
    case 85: return QStringLiteral("skl85");
    case 86: return QStringLiteral("skl86");
    // All other boxes are named "skl" followed by the column name from its third character on.
    default: return QStringLiteral("skl") + column.mid(2);
    }
}

} // namespace

ComponentChoiceDialog::ComponentChoiceDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("SkladWyb"));
    setWindowTitle(QStringLiteral("Wybór składników"));
    resize(769, 487);

    auto *layout = new QVBoxLayout(this);
    m_headingLabel = named(new QLabel(QStringLiteral("Wybór składników do analizy"), this), QStringLiteral("Label1"));
    QFont heading = m_headingLabel->font();
    // The heading is drawn at one and a half times the dialog font's point size.
    heading.setPointSizeF(heading.pointSizeF() * 1.5);
    heading.setBold(true);
    m_headingLabel->setFont(heading);
    layout->addWidget(m_headingLabel);

    m_componentTabs = named(new QTabWidget(this), QStringLiteral("PageControl2"));
    // Every component tab in sight: the window widens for them rather than hiding some behind arrows.
    m_componentTabs->tabBar()->setUsesScrollButtons(false);
    const QList<Columns> &tabs = arrangement();
    for (int t = 0; t < tabs.size(); ++t) {
        auto *page = new QWidget(m_componentTabs);
        auto *columns = new QHBoxLayout(page);
        for (const QList<int> &column : tabs[t]) {
            auto *boxes = new QVBoxLayout;
            for (int number : column) {
                auto *box = named(new QCheckBox(ComponentModel::component(number).caption, page), boxName(number));
                // The slot is number-1, matching box(number).
                m_boxes[size_t(number - 1)] = box;
                boxes->addWidget(box, 0, Qt::AlignLeft);
            }
            boxes->addStretch(1);
            columns->addLayout(boxes);
        }
        columns->addStretch(1);
        m_componentTabs->addTab(page, ComponentModel::tabs().at(t));
    }
    layout->addWidget(m_componentTabs, 1);

    m_saveButton = named(new QPushButton(QStringLiteral("Zapisz"), this), QStringLiteral("ZapiszBut"));
    m_closeButton = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("ZamknijBut"));
    layout->addLayout(saveCloseRow(m_saveButton, m_closeButton));

    connect(m_saveButton, &QPushButton::clicked, this, &ComponentChoiceDialog::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ComponentChoiceDialog::onCloseClicked);
}

QList<bool> ComponentChoiceDialog::ticked() const
{
    QList<bool> flags(ComponentModel::kCount + 1, false);
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        flags[n] = box(n)->isChecked();
    return flags;
}

void ComponentChoiceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimized window, keep the current ticks. A show by
    // the program reloads from the database and drops any earlier unsaved ticks.
    if (!event->spontaneous())
        loadContents();
}

void ComponentChoiceDialog::loadContents()
{
    m_componentTabs->setCurrentIndex(0);
    // Cleared before reading, so a failed read never leaves the version from an earlier opening.
    m_held = {};
    try {
        // Exactly the stored flags: a tick left unsaved last time must not be saved now.
        const QList<bool> flags = AnalysedComponents::readFlags(m_database);
        // Read with the flags shown: the save compares it with what is stored then.
        m_held = AnalysedComponents::held(m_database);
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            box(n)->setChecked(flags.value(n));
        const QMap<int, ComponentName> names =
            ComponentNames(m_database).names(ComponentModel::kFirstUserNamed, ComponentModel::kLastUserNamed);
        for (int n = ComponentModel::kFirstUserNamed; n <= ComponentModel::kLastUserNamed; ++n)
            box(n)->setText(ComponentModel::userNamedCaption(n, names.value(n).name));
    } catch (const DbError &e) {
        // After a failed read the boxes keep whatever they held.
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    // Taken after the try block, even on failure, so isModified starts false and closing right
    // away does not ask.
    m_unchanged = ticked();
}

bool ComponentChoiceDialog::isModified() const
{
    return ticked() != m_unchanged;
}

void ComponentChoiceDialog::onSaveClicked()
{
    if (saveChoice())
        accept();
}

bool ComponentChoiceDialog::saveChoice()
{
    // The ticks are taken once, so the state that is stored is the same state that m_unchanged
    // records on success.
    const QList<bool> flags = ticked();
    try {
        CatalogueSaveDialog::Texts texts;
        texts.replaced = AnalysedComponents::replacedMessage();
        // Another workstation may have saved the flags since they were shown.
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) { return AnalysedComponents::saveFlags(m_database, flags, m_held, tried); },
                [](const QString &) { return AnalysedComponents::changedQuestion(); }, texts, m_database, this))
            return false; // told; the ticks stay for another try
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
    // This is reached only after the flags were stored, so a failed or declined save leaves the
    // dialog counting as modified.
    m_unchanged = flags;
    return true;
}

void ComponentChoiceDialog::onCloseClicked()
{
    reject();
}

void ComponentChoiceDialog::reject()
{
    // When the user chooses to save and saveChoice fails, mayDiscardAfter's false keeps the dialog
    // open with its ticks.
    if (!UnsavedChanges::mayDiscardAfter(QStringLiteral("Wybór składników został zmieniony."), isModified(),
                                         [this] { return saveChoice(); }, this))
        return;
    QDialog::reject();
}
