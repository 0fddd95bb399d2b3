/*
 * Edits one norm group: a head (group, age, body mass, activity, the children box) and, for each
 * component field of NormFieldTable, one value edit at each of the levels Z, B and A. The edits
 * sit in bands of level boxes on the component tabs. The constructor builds every control once and
 * files the value edits in m_edits by edit number and the boxes in m_boxes, and levelEdit finds a
 * component's edit at a level through them. Each showing by the program runs loadContents, which
 * clears the edits, reads the requested group in change mode, and records m_unchanged, against
 * which isModified compares enteredGroup. saveGroup checks the head, writes through
 * CatalogueSaveDialog and NormStorage, takes on the stored ident and emits normSaved; reject asks
 * about unsaved changes first.
 */
#include "norms/NormEditorDialog.h"

#include "components/ComponentNames.h"
#include "widgets/CatalogueSaveDialog.h"
#include "widgets/MessageBox.h"
#include "db/SqlQuery.h"
#include "db/Database.h"
#include "db/ComponentModel.h"
#include "db/Schema.h"
#include "widgets/ModalRunner.h"
#include "widgets/UnsavedChanges.h"
#include "norms/NormFieldTable.h"
#include "norms/NormStorage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Used both as each level box's inner margin and to find where the box's first edit starts, so the
// two must stay one value for the labels to line up.
constexpr int kBoxInnerMargin = 8;
constexpr int kValueEditWidth = 60;
} // namespace

NormEditorDialog::NormEditorDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("AddNormN"));
    setWindowTitle(QStringLiteral("Dodawanie normy"));
    resize(1098, 670);

    m_mainTabs = new QTabWidget(this);
    m_mainTabs->setObjectName(QStringLiteral("PageControl1"));
    m_mainTabs->addTab(buildHeadPage(), QStringLiteral("Normy"));

    m_saveButton = new QPushButton(QStringLiteral("Zapisz"), this);
    m_saveButton->setObjectName(QStringLiteral("ZapiszBut"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamkknijBut"));
    for (QPushButton *button : {m_saveButton, m_closeButton}) {
        button->setMinimumSize(113, 39);
        // Enter in a value edit must not save the norm.
        button->setAutoDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(39);
    buttons->addWidget(m_saveButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addSpacing(33);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_mainTabs, 1);
    layout->addLayout(buttons);

    buildTabOrder();

    connect(m_saveButton, &QPushButton::clicked, this, &NormEditorDialog::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &NormEditorDialog::onCloseClicked);
}

QWidget *NormEditorDialog::buildHeadPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));

    auto *head = new QGridLayout;
    // Pointers to the members, so the loop can store each new edit into its own member.
    QLineEdit **headEdits[4] = {&m_groupEdit, &m_ageEdit, &m_bodyMassEdit, &m_activityEdit};
    // Norm table columns that bound each head edit's length, in the same order as headEdits and
    // headFields.
    const char *headColumns[4] = {"RODZAJ", "WIEK", "WAGA", "AKT"};
    const auto &fields = NormFieldTable::headFields();
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(fields[i].label, page);
        label->setObjectName(fields[i].labelName);
        auto *edit = new QLineEdit(page);
        edit->setObjectName(fields[i].editName);
        // Typing stops at the length the norm tables keep.
        edit->setMaxLength(Schema::textLength(Schema::normTableNames().first(), QLatin1String(headColumns[i])));
        edit->setFixedWidth(121);
        label->setBuddy(edit);
        head->addWidget(label, i, 0);
        head->addWidget(edit, i, 1);
        *headEdits[i] = edit;
    }
    // Only group and age join m_edits, as numbers 1 and 2. Body mass and activity are reached only
    // through their members.
    m_edits.insert(1, m_groupEdit);
    m_edits.insert(2, m_ageEdit);

    m_childrenBox = new QCheckBox(QStringLiteral("Dzieci 1-6"), page);
    m_childrenBox->setObjectName(QStringLiteral("ChDzieci"));
    head->addWidget(m_childrenBox, 0, 2);
    head->setColumnMinimumWidth(2, 120);
    head->setColumnStretch(3, 1);

    m_componentTabs = new QTabWidget(page);
    m_componentTabs->setObjectName(QStringLiteral("PageControl2"));
    const auto &tabs = NormFieldTable::tabs();
    const auto &bands = NormFieldTable::bands();
    // Band tab numbers start at 1, so tab index t holds the bands whose tab is t + 1.
    for (int t = 0; t < tabs.size(); ++t) {
        auto *tabPage = new QWidget;
        tabPage->setObjectName(tabs[t].pageName);
        auto *row = new QHBoxLayout(tabPage);
        row->setSpacing(48);
        row->addSpacing(16);
        for (int b = 0; b < bands.size(); ++b)
            if (bands[b].tab == t + 1)
                row->addWidget(buildBand(b, tabPage), 0, Qt::AlignTop);
        row->addStretch(1);
        m_componentTabs->addTab(tabPage, tabs[t].caption);
    }

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(head);
    layout->addWidget(m_componentTabs, 1);
    return page;
}

// One band: the row labels, then the Z, B and A boxes side by side, one edit per row in
// each box. The labels are laid out with the boxes' own spacing so each stays level
// with its edits.
QWidget *NormEditorDialog::buildBand(int bandIndex, QWidget *page)
{
    // A norm value is kept as text of the component columns' length.
    const int valueLength = Schema::textLength(Schema::normTableNames().first(), ComponentModel::columns().first());
    const NormFieldTable::Band &band = NormFieldTable::bands().at(bandIndex);
    auto *bandWidget = new QWidget(page);
    auto *row = new QHBoxLayout(bandWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Every value edit and every label row uses this height, so rows align across boxes. For
    // example, with a line spacing of 16 and an edit height of 22, rowSpacing is max(11,
    // 2*16+2-22) = 12; with an edit height of 24 it would be max(11, 10) = 11.
    const int editHeight = QLineEdit().sizeHint().height();
    // Room for the two-line labels between the rows.
    const int rowSpacing = std::max(11, 2 * fontMetrics().lineSpacing() + 2 - editHeight);

    auto *labels = new QVBoxLayout;
    labels->setSpacing(0);
    row->addLayout(labels);
    row->addSpacing(8);

    int firstEditTop = 0;
    for (NormLevel level : kNormLevels) {
        const int boxNumber = band.boxes[levelIndex(level)];
        auto *box = new QGroupBox(NormSets::levelCaption(level), bandWidget);
        box->setObjectName(NormFieldTable::boxName(boxNumber));
        // setAdequateBoxesVisible finds boxes here by their number.
        m_boxes.insert(boxNumber, box);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(kBoxInnerMargin, kBoxInnerMargin, kBoxInnerMargin, kBoxInnerMargin);
        column->setSpacing(rowSpacing);
        for (int number : band.rows) {
            // Each row's edit number for this level, so one component has three edits, one per
            // box.
            const int editNumber = NormFieldTable::field(number).edits[levelIndex(level)];
            auto *edit = new QLineEdit(box);
            edit->setObjectName(NormFieldTable::editName(editNumber));
            edit->setMaxLength(valueLength);
            edit->setFixedSize(kValueEditWidth, editHeight);
            column->addWidget(edit);
            m_edits.insert(editNumber, edit);
        }
        column->addStretch(1);
        row->addWidget(box, 0, Qt::AlignTop);
        // This is set for every box and the last one wins; all the boxes share one layout and
        // margins, so any of them gives the same top.
        firstEditTop = box->contentsMargins().top() + kBoxInnerMargin;
    }

    // Labels start half a row spacing above the first edit, and each is editHeight + rowSpacing
    // tall, so a label's centre meets its edit's centre. For example, with a first edit top of 26,
    // spacing 12 and height 22, label 0 runs from 20 to 54 and edit 0 from 26 to 48; both centres
    // are at 37.
    labels->setContentsMargins(0, firstEditTop - rowSpacing / 2, 0, 0);
    for (int number : band.rows) {
        const NormFieldTable::ComponentField &field = NormFieldTable::field(number);
        auto *label = new QLabel(bandWidget);
        // User-named components show their design caption until showUserLabels puts in the name
        // from the database.
        if (ComponentModel::isUserNamed(number)) {
            label->setObjectName(NormFieldTable::userLabelName(number));
            label->setText(NormFieldTable::userLabelDesignCaption(number));
            // showUserLabels gives the k-th label collected here the caption of component
            // kFirstUserNamed + k, so the order in which the bands add these labels decides which
            // name each one shows.
            m_userLabels << label;
        } else {
            label->setText(field.label);
        }
        label->setFixedHeight(editHeight + rowSpacing);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        labels->addWidget(label);
    }
    labels->addStretch(1);
    return bandWidget;
}

void NormEditorDialog::buildTabOrder()
{
    // The Tab chain begins with the page tabs, the four head edits and the component tab bar.
    QList<QWidget *> chain{m_mainTabs, m_groupEdit, m_ageEdit, m_bodyMassEdit, m_activityEdit, m_componentTabs};
    // Boxes of a tab in Tab-key order: band by band, except on the tabs whose two bands
    // share their "Wystarczające" boxes' turn at the end.
    const auto &bands = NormFieldTable::bands();
    for (int tab = 1; tab <= NormFieldTable::tabs().size(); ++tab) {
        QList<const NormFieldTable::Band *> tabBands;
        for (const NormFieldTable::Band &band : bands)
            if (band.tab == tab)
                tabBands << &band;
        QList<QPair<const NormFieldTable::Band *, NormLevel>> boxes;
        // On tabs 4 and 6, the Z and B boxes of each band come first, then the A boxes of all the
        // tab's bands.
        if (tab == 4 || tab == 6) {
            for (const auto *band : tabBands)
                boxes << qMakePair(band, NormLevel::Z) << qMakePair(band, NormLevel::B);
            for (const auto *band : tabBands)
                boxes << qMakePair(band, NormLevel::A);
        } else {
            for (const auto *band : tabBands)
                for (NormLevel level : kNormLevels)
                    boxes << qMakePair(band, level);
        }
        // Inside a box the key follows the column order, not the rows from the top.
        for (const auto &[band, level] : boxes) {
            // A sorted copy of the rows, so the Tab key visits component numbers in ascending
            // order. For example, rows {5, 3, 4} are visited as 3, 4, 5.
            QList<int> numbers = band->rows;
            std::sort(numbers.begin(), numbers.end());
            for (int number : numbers)
                chain << levelEdit(number, level);
        }
    }
    chain << m_childrenBox << m_saveButton << m_closeButton;
    // Each control is linked to the next, which gives one unbroken cycle through the dialog.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QLineEdit *NormEditorDialog::levelEdit(int componentNumber, NormLevel level) const
{
    // The field's edit number at this level's index is looked up in m_edits.
    return edit(NormFieldTable::field(componentNumber).edits[levelIndex(level)]);
}

void NormEditorDialog::setAdequateBoxesVisible(bool visible)
{
    // A box number with no box is skipped.
    for (int number : NormFieldTable::adequateBoxes())
        if (QGroupBox *adequate = box(number))
            adequate->setVisible(visible);
}

void NormEditorDialog::showModal()
{
    // Shown again while open, it reads its group afresh; a first show does so in showEvent().
    if (isVisible())
        loadContents();
    ModalRunner::open(*this);
}

void NormEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void NormEditorDialog::loadContents()
{
    // Each showing opens on the first page and the first component tab.
    m_mainTabs->setCurrentIndex(0);
    m_componentTabs->setCurrentIndex(0);
    // With no ident and no held version, a save adds a new group. This holds in add mode, and when
    // a read fails before any group was shown.
    m_shownIdent.reset();
    m_held = {};
    const NormSet *set = NormSets::forMode(m_request.normTableMode);
    try {
        showUserLabels();
        clearValues();
        // The title changes only for a known set and mode; otherwise the earlier title stays.
        if (set && m_request.editMode == NormEditorRequest::kAdd)
            setWindowTitle(set->addCaption);
        else if (set && m_request.editMode == NormEditorRequest::kChange)
            setWindowTitle(set->editCaption);
        // Only change mode with an ident reads a group; add mode keeps the cleared edits.
        if (set && m_request.editMode == NormEditorRequest::kChange && m_request.ident) {
            const NormGroup group = NormStorage(m_database).load(*set, *m_request.ident);
            showGroup(group);
            m_shownIdent = m_request.ident;
            // The held version read with the group goes into the save, so a change made elsewhere
            // in the meantime is noticed.
            m_held = group.held;
        }
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        // A group whose values could not be read must not be saved over.
        m_unchanged = enteredGroup();
        // The close is queued so it runs after the current showing finishes.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_unchanged = enteredGroup();
}

void NormEditorDialog::showUserLabels()
{
    const QMap<int, ComponentName> names =
        ComponentNames(m_database).names(ComponentModel::kFirstUserNamed, ComponentModel::kLastUserNamed);
    for (int k = 0; k < m_userLabels.size(); ++k) {
        const int number = ComponentModel::kFirstUserNamed + k;
        // A number that has no stored name gets the empty name of a default ComponentName.
        m_userLabels[k]->setText(ComponentModel::userNamedCaption(number, names.value(number).name));
    }
}

void NormEditorDialog::clearValues()
{
    // Group and age are in m_edits too, so they also show "0" after clearing.
    for (QLineEdit *valueEdit : std::as_const(m_edits))
        valueEdit->setText(QStringLiteral("0"));
    m_bodyMassEdit->setText(QStringLiteral("0"));
    // Activity is left empty, so a save will ask for it.
    m_activityEdit->clear();
    m_childrenBox->setChecked(false);
}

void NormEditorDialog::showGroup(const NormGroup &group)
{
    m_groupEdit->setText(group.rodzaj);
    m_ageEdit->setText(group.wiek);
    m_bodyMassEdit->setText(group.waga);
    m_activityEdit->setText(group.akt);
    m_childrenBox->setChecked(group.children);
    for (const NormFieldTable::ComponentField &field : NormFieldTable::componentFields())
        for (NormLevel level : kNormLevels)
            levelEdit(field.number, level)->setText(group.value(level, field.number));
}

NormGroup NormEditorDialog::enteredGroup() const
{
    NormGroup group;
    // The ident and held version go with the edits, so saving targets the shown group and its
    // version check.
    group.ident = m_shownIdent;
    group.held = m_held;
    group.rodzaj = m_groupEdit->text();
    group.wiek = m_ageEdit->text();
    group.waga = m_bodyMassEdit->text();
    group.akt = m_activityEdit->text();
    group.children = m_childrenBox->isChecked();
    for (const NormFieldTable::ComponentField &field : NormFieldTable::componentFields())
        for (NormLevel level : kNormLevels)
            group.setValue(level, field.number, levelEdit(field.number, level)->text());
    return group;
}

bool NormEditorDialog::isModified() const
{
    // The comparison takes in the ident and held version as well as every edit and the children
    // box.
    return !(enteredGroup() == m_unchanged);
}

void NormEditorDialog::reject()
{
    // mayDiscard receives the modified flag and a way to save. When it returns false (cancelled,
    // or the save failed), the window stays open.
    if (!UnsavedChanges::mayDiscard(QStringLiteral("Norma"), isModified(), [this] { return saveGroup(); }, this))
        return;
    QDialog::reject();
}

void NormEditorDialog::onSaveClicked()
{
    saveGroup();
}

bool NormEditorDialog::saveGroup()
{
    // Head edits are checked in order, and the first empty one gets the warning and the focus.
    // Only emptiness is checked, so "0" passes.
    const struct {
        QLineEdit *field;
        QString message;
    } headChecks[] = {
        {m_groupEdit, QStringLiteral("Musisz wpisać grupę wiekową.")},
        {m_ageEdit, QStringLiteral("Musisz wpisać wiek.")},
        {m_bodyMassEdit, QStringLiteral("Musisz wpisać wagę ciała.")},
        {m_activityEdit, QStringLiteral("Musisz wpisać aktywność.")},
    };
    for (const auto &check : headChecks) {
        if (check.field->text().isEmpty()) {
            Msg::warning(QStringLiteral("Błąd"), check.message, this);
            check.field->setFocus();
            return false;
        }
    }

    // With an unknown set, nothing is written and the result is false.
    const NormSet *set = NormSets::forMode(m_request.normTableMode);
    if (!set)
        return false;
    NormGroup group = enteredGroup();
    try {
        // Another workstation may have changed the group since the window read it, or
        // imported the set over it.
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) { return NormStorage(m_database).save(*set, group, tried); },
                &NormStorage::changedQuestion,
                {NormStorage::deletedMessage(), {}, {}, NormStorage::deletedMessage()}, m_database, this))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
    // From now on the window shows the stored group: a further "Zapisz" rewrites it
    // instead of adding a copy.
    m_shownIdent = group.ident;
    m_held = group.held;
    // After a first save in the own-healthy set, the title changes and the A boxes are shown.
    if (m_request.editMode == NormEditorRequest::kAdd && m_request.normTableMode == NormTableModes::kOwnHealthy) {
        setWindowTitle(QStringLiteral("Dodaj normę dla osób zdrowych"));
        setAdequateBoxesVisible(true);
    }
    // The baseline becomes the saved state, so closing right after a save does not ask.
    m_unchanged = enteredGroup();
    // The catalogue relists on this signal.
    emit normSaved(*group.ident);
    return true;
}

void NormEditorDialog::onCloseClicked()
{
    // Closing takes the same path as Escape and the close box.
    reject();
}
