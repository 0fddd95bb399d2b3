/*
 * Edits one norm row of a meal: the people count, a norm picked through NormPickerDialog and that
 * norm's base. editRow loads a DayNormRow, opens the dialog and keeps the handler.
 * onConfirmClicked checks the entries and stores the new row in m_entry before accepting. The
 * finished handler then passes the row on, or nullopt when the dialog closed any other way, and
 * empties both, so each handler is called once per editRow.
 */
#include "analysis/MealNormRowDialog.h"

#include "analysis/NormPickerDialog.h"
#include "analysis/PeopleShares.h"
#include "widgets/TypingFilters.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MealNormRowDialog::MealNormRowDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NormaDane"));
    setWindowTitle(QStringLiteral("Wprowadzanie danych odnośnie normy"));

    auto *box = new QGroupBox(QStringLiteral("Wprowadź liczbę osób oraz normę"), this);
    m_peopleEdit = new QLineEdit(box);
    m_peopleEdit->setObjectName(QStringLiteral("PeopleK"));
    TypingFilters::digitKeys(m_peopleEdit);
    TypingFilters::selectAllWhenClicked(m_peopleEdit);
    m_normEdit = new QLineEdit(box);
    m_normEdit->setObjectName(QStringLiteral("Norm"));
    m_normEdit->setReadOnly(true);
    m_normEdit->setMinimumWidth(320);
    m_pickNormButton = new QPushButton(QStringLiteral("+"), box);
    m_pickNormButton->setObjectName(QStringLiteral("WybNorm"));
    m_pickNormButton->setFixedWidth(32);
    m_pickNormButton->setAutoDefault(false);
    m_baseEdit = new QLineEdit(box);
    m_baseEdit->setObjectName(QStringLiteral("BazaEd"));
    m_baseEdit->setReadOnly(true);
    m_baseEdit->setMaximumWidth(50);

    auto *grid = new QGridLayout(box);
    grid->addWidget(boldLabel(QStringLiteral("Liczba osób"), box), 0, 0);
    grid->addWidget(boldLabel(QStringLiteral("Norma"), box), 0, 1);
    grid->addWidget(boldLabel(QStringLiteral("Baza"), box), 0, 3);
    grid->addWidget(m_peopleEdit, 1, 0);
    grid->addWidget(m_normEdit, 1, 1);
    grid->addWidget(m_pickNormButton, 1, 2);
    grid->addWidget(m_baseEdit, 1, 3);
    grid->setColumnStretch(1, 1);

    m_confirmButton = new QPushButton(QStringLiteral("Zatwierdź"), this);
    m_confirmButton->setObjectName(QStringLiteral("ZatwierdzBut"));
    m_confirmButton->setDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirmButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    connect(m_pickNormButton, &QPushButton::clicked, this, &MealNormRowDialog::onPickNormClicked);
    connect(m_confirmButton, &QPushButton::clicked, this, &MealNormRowDialog::onConfirmClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        // std::exchange empties m_confirmed before the call, so a handler that reopens the dialog
        // with a new handler keeps that new one, and each handler runs only once.
        ConfirmedHandler confirmed = std::exchange(m_confirmed, {});
        // Only an accepted close passes the row on; "Zamknij" or closing the window gives the
        // handler nullopt.
        const std::optional<DayNormRow> entry =
            result == QDialog::Accepted ? std::exchange(m_entry, std::nullopt) : std::nullopt;
        if (confirmed)
            confirmed(entry);
    });
}

void MealNormRowDialog::setNormPicker(NormPickerDialog *picker)
{
    m_normPicker = picker;
}

void MealNormRowDialog::setMealRow(int meal, int row)
{
    m_meal = meal;
    m_mealRow = row;
}

void MealNormRowDialog::editRow(const DayNormRow &row, int kind, ConfirmedHandler confirmed)
{
    m_kind = kind;
    m_confirmed = std::move(confirmed);
    loadContents(row);
    ModalRunner::open(*this);
    // Focus is set again after opening, because loadContents set it before the dialog was shown.
    m_peopleEdit->setFocus();
}

void MealNormRowDialog::loadContents(const DayNormRow &row)
{
    // Clears what an earlier showing left; without resetting m_pickedNormId, a norm picked then
    // would replace this row's own norm on confirm.
    m_entry.reset();
    m_pickedNormId.reset();
    m_peopleEdit->setText(row.people);
    m_normEdit->setText(row.label);
    m_baseEdit->setText(row.baza);
    m_rowNormId = row.normId;
    m_peopleEdit->setFocus();
}

void MealNormRowDialog::onPickNormClicked()
{
    if (!m_normPicker)
        return;
    // Norms are offered for the kind given to editRow; a cancelled pick leaves the fields
    // untouched, and the base shown is taken from the picked norm.
    m_normPicker->chooseNorm(m_kind, [this](const std::optional<PickedNorm> &picked) {
        if (!picked)
            return;
        m_normEdit->setText(NormChoice::description(*picked));
        if (m_normPicker)
            m_normPicker->setSelectedNormId(picked->ident);
        m_pickedNormId = picked->ident;
        m_baseEdit->setText(picked->baza);
    });
}

void MealNormRowDialog::onConfirmClicked()
{
    // Everything is checked before anything is written; a refused entry keeps the dialog open.
    const PeopleShares::PeopleCount people = PeopleShares::checkGroupPeople(m_peopleEdit->text());
    // A count the shared check refuses shows the check's own message and keeps the dialog open,
    // with the cursor back in the people edit.
    if (!people.count) {
        Msg::warning(QStringLiteral("Błąd"), people.problem, this);
        m_peopleEdit->setFocus();
        return;
    }
    // A row needs its norm and that norm's base.
    const QString base = m_baseEdit->text().trimmed();
    // After trimming, the base must be exactly one of NormChoice's two base texts; a norm with any
    // other base is refused as if none were chosen.
    if (m_normEdit->text().isEmpty() || (base != NormChoice::kInstituteBase && base != NormChoice::kOwnBase)) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wybrać normę."), this);
        return;
    }
    // Only a norm picked in this showing replaces the row's own.
    m_normId = m_pickedNormId.value_or(m_rowNormId);
    // The row keeps the people text as typed, ends with the count the check read, and has 0 as its
    // fifth field.
    m_entry = DayNormRow{m_peopleEdit->text(), m_normEdit->text(), base, m_normId, 0, *people.count};
    accept();
}
