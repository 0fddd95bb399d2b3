/*
 * Builds a two-column grid of name and unit edits for every user-named component, fills it from
 * ComponentNames each time the program shows the window, and writes it back through
 * CatalogueSaveDialog. loadContents records both the entries as shown (m_unchanged) and the stored
 * version (m_held). saveNames hands m_held to the save, so a change made elsewhere since loading
 * can be asked about, and it refreshes m_unchanged only when the save went through. isModified
 * compares the current edits with m_unchanged, and reject uses it to decide whether to ask before
 * closing.
 */
#include "components/UserComponentNamesDialog.h"

#include "components/ComponentNames.h"
#include "db/Database.h"
#include "widgets/FormParts.h"
#include "widgets/CatalogueSaveDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/UnsavedChanges.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kFirst = ComponentModel::kFirstUserNamed;
// Components from this number on go to the right grid, so with the header's range 87..113 the left
// one holds 87..103 (17 rows) and the right one 104..113 (10 rows).
constexpr int kFirstOfRightColumn = 104;
// These lengths are the most the edits let the user type; longer text cannot be entered.
constexpr int kNameLength = 36;
constexpr int kUnitLength = 4;

// 87..90 have EditN1..EditN8; from 91 on the edits are Edit1, Edit2, ... two a row.
QString editName(int number, bool unit)
{
    // Example: 87 gives EditN1 and EditN2, 90 gives EditN7 and EditN8; 91 gives Edit1 and Edit2,
    // and 113 gives Edit45 and Edit46.
    if (number <= 90)
        return QStringLiteral("EditN%1").arg(2 * (number - kFirst) + (unit ? 2 : 1));
    return QStringLiteral("Edit%1").arg(2 * (number - 90) - (unit ? 0 : 1));
}

} // namespace

UserComponentNamesDialog::UserComponentNamesDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("ModNaglowki"));
    setWindowTitle(QStringLiteral("Modyfikacja nazw składników"));
    resize(893, 618);

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    QGridLayout *grids[2] = {new QGridLayout, new QGridLayout};
    for (QGridLayout *grid : grids) {
        grid->addWidget(new QLabel(QStringLiteral("Nazwa"), this), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Jednostka"), this), 0, 2);
        grid->setColumnStretch(1, 1);
        // Row 18 is one past the left grid's last component row (17 rows from row 1), so it takes
        // the spare height and keeps the rows packed at the top.
        grid->setRowStretch(18, 1);
        columns->addLayout(grid, 1);
    }
    for (int number = kFirst; number <= ComponentModel::kLastUserNamed; ++number) {
        const bool right = number >= kFirstOfRightColumn;
        // Row 0 holds the headings; e.g. 87 goes to left row 1, 104 to right row 1 and 113 to
        // right row 10.
        const int row = 1 + number - (right ? kFirstOfRightColumn : kFirst);
        auto *name = named(new QLineEdit(this), editName(number, false));
        name->setMaxLength(kNameLength);
        auto *unit = named(new QLineEdit(this), editName(number, true));
        unit->setMaxLength(kUnitLength);
        unit->setFixedWidth(70);
        // The name a component has while its edit is empty.
        auto *label = new QLabel(ComponentModel::userNamedCaption(number, QString()), this);
        label->setBuddy(name);
        grids[right ? 1 : 0]->addWidget(label, row, 0);
        grids[right ? 1 : 0]->addWidget(name, row, 1);
        grids[right ? 1 : 0]->addWidget(unit, row, 2);
        // The arrays are indexed by number - kFirst while the header's accessors subtract 87, so
        // the two must agree.
        m_numberLabels[size_t(number - kFirst)] = label;
        m_names[size_t(number - kFirst)] = name;
        m_units[size_t(number - kFirst)] = unit;
    }
    layout->addLayout(columns, 1);

    m_saveButton = named(new QPushButton(QStringLiteral("Zapisz"), this), QStringLiteral("ZapiszBut"));
    m_closeButton = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("AnulujBut"));
    layout->addLayout(saveCloseRow(m_saveButton, m_closeButton));

    connect(m_saveButton, &QPushButton::clicked, this, &UserComponentNamesDialog::onSaveClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &UserComponentNamesDialog::onCloseClicked);
}

void UserComponentNamesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show asked for by the program reloads; a spontaneous show from the window system,
    // such as restoring from minimized, keeps what was typed.
    if (!event->spontaneous())
        loadContents();
}

void UserComponentNamesDialog::loadContents()
{
    QMap<int, ComponentName> names;
    try {
        const ComponentNames stored(m_database);
        names = stored.names(kFirst, ComponentModel::kLastUserNamed);
        m_held = SaveSteps::held(m_database, ComponentNames::catalogue(), stored.userNamesVersion());
    } catch (const DbError &e) {
        // After a failed read the map stays empty, so every edit is cleared below and that empty
        // state becomes the unchanged baseline.
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    // By number: a missing row leaves its own edits empty and moves no other row.
    for (int number = kFirst; number <= ComponentModel::kLastUserNamed; ++number) {
        const ComponentName name = names.value(number);
        nameEdit(number)->setText(name.name);
        unitEdit(number)->setText(name.unit);
    }
    if (!m_names[0]->hasFocus())
        m_names[0]->setFocus();
    // Taken after filling, so loading alone never counts as a change.
    m_unchanged = enteredNames();
}

QMap<int, ComponentName> UserComponentNamesDialog::enteredNames() const
{
    QMap<int, ComponentName> names;
    for (int number = kFirst; number <= ComponentModel::kLastUserNamed; ++number)
        names.insert(number, ComponentName{nameEdit(number)->text(), unitEdit(number)->text()});
    return names;
}

bool UserComponentNamesDialog::isModified() const
{
    return enteredNames() != m_unchanged;
}

void UserComponentNamesDialog::onSaveClicked()
{
    if (saveNames())
        accept();
}

bool UserComponentNamesDialog::saveNames()
{
    // The same map is stored and, on success, becomes the new baseline.
    const QMap<int, ComponentName> names = enteredNames();
    try {
        // Another workstation may have changed the names since the window read them, or
        // imported the settings over them.
        if (!CatalogueSaveDialog::save(
                [&](CatalogueSaveTry &tried) { return ComponentNames(m_database).saveNames(names, m_held, tried); },
                [](const QString &) { return ComponentNames::changedQuestion(); }, {}, m_database, this))
            return false;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        // A false return leaves m_unchanged as it was, so the typed changes still count as
        // unsaved.
        return false;
    }
    m_unchanged = names;
    return true;
}

void UserComponentNamesDialog::onCloseClicked()
{
    // Goes through reject so the button asks about unsaved changes the same way as the close box
    // and Escape.
    reject();
}

void UserComponentNamesDialog::reject()
{
    if (!UnsavedChanges::mayDiscardAfter(QStringLiteral("Nazwy składników zostały zmienione."), isModified(),
                                         [this] { return saveNames(); }, this))
        return;
    QDialog::reject();
}
