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

QPointer<MealNormRowDialog> mealNormRowDialog;

MealNormRowDialog::MealNormRowDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NormaDane"));
    setWindowTitle(QStringLiteral("Wprowadzanie danych odnośnie normy"));

    auto *box = new QGroupBox(QStringLiteral("Wprowadź liczbę osób oraz normę"), this);
    PeopleK = new QLineEdit(box);
    PeopleK->setObjectName(QStringLiteral("PeopleK"));
    TypingFilters::digitKeys(PeopleK);
    TypingFilters::selectAllWhenClicked(PeopleK);
    Norm = new QLineEdit(box);
    Norm->setObjectName(QStringLiteral("Norm"));
    Norm->setReadOnly(true);
    Norm->setMinimumWidth(320);
    WybNorm = new QPushButton(QStringLiteral("+"), box);
    WybNorm->setObjectName(QStringLiteral("WybNorm"));
    WybNorm->setFixedWidth(32);
    WybNorm->setAutoDefault(false);
    BazaEd = new QLineEdit(box);
    BazaEd->setObjectName(QStringLiteral("BazaEd"));
    BazaEd->setReadOnly(true);
    BazaEd->setMaximumWidth(50);

    auto *grid = new QGridLayout(box);
    grid->addWidget(boldLabel(QStringLiteral("Liczba osób"), box), 0, 0);
    grid->addWidget(boldLabel(QStringLiteral("Norma"), box), 0, 1);
    grid->addWidget(boldLabel(QStringLiteral("Baza"), box), 0, 3);
    grid->addWidget(PeopleK, 1, 0);
    grid->addWidget(Norm, 1, 1);
    grid->addWidget(WybNorm, 1, 2);
    grid->addWidget(BazaEd, 1, 3);
    grid->setColumnStretch(1, 1);

    ZatwierdzBut = new QPushButton(QStringLiteral("Zatwierdź"), this);
    ZatwierdzBut->setObjectName(QStringLiteral("ZatwierdzBut"));
    ZatwierdzBut->setDefault(true);
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZatwierdzBut);
    buttons->addStretch();
    buttons->addWidget(AnulujBut);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    connect(WybNorm, &QPushButton::clicked, this, &MealNormRowDialog::onPickNormClicked);
    connect(ZatwierdzBut, &QPushButton::clicked, this, &MealNormRowDialog::onConfirmClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        ConfirmedHandler confirmed = std::exchange(m_confirmed, {});
        const std::optional<DayNormRow> entry =
            result == QDialog::Accepted ? std::exchange(m_entry, std::nullopt) : std::nullopt;
        if (confirmed)
            confirmed(entry);
    });
}

void MealNormRowDialog::editRow(const DayNormRow &row, int kind, ConfirmedHandler confirmed)
{
    Kind = kind;
    m_confirmed = std::move(confirmed);
    loadContents(row);
    ModalRunner::open(*this);
    PeopleK->setFocus();
}

void MealNormRowDialog::loadContents(const DayNormRow &row)
{
    m_entry.reset();
    m_pickedNormId.reset();
    PeopleK->setText(row.people);
    Norm->setText(row.label);
    BazaEd->setText(row.baza);
    RowNormId = row.NormId;
    PeopleK->setFocus();
}

void MealNormRowDialog::onPickNormClicked()
{
    if (!normPickerDialog)
        return;
    normPickerDialog->chooseNorm(Kind, [this](const std::optional<PickedNorm> &picked) {
        if (!picked)
            return;
        Norm->setText(NormChoice::description(*picked));
        if (normPickerDialog)
            normPickerDialog->SelectedNormId = picked->ident;
        m_pickedNormId = picked->ident;
        BazaEd->setText(picked->baza);
    });
}

void MealNormRowDialog::onConfirmClicked()
{
    // Everything is checked before anything is written; a refused entry keeps the dialog open.
    const PeopleShares::PeopleCount people = PeopleShares::checkGroupPeople(PeopleK->text());
    if (!people.count) {
        Msg::warning(QStringLiteral("Błąd"), people.problem, this);
        PeopleK->setFocus();
        return;
    }
    // A row needs its norm and that norm's base.
    const QString base = BazaEd->text().trimmed();
    if (Norm->text().isEmpty() || (base != NormChoice::kInstituteBase && base != NormChoice::kOwnBase)) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Musisz wybrać normę."), this);
        return;
    }
    // Only a norm picked in this showing replaces the row's own.
    NormId = m_pickedNormId.value_or(RowNormId);
    m_entry = DayNormRow{PeopleK->text(), Norm->text(), base, NormId, 0, *people.count};
    accept();
}
