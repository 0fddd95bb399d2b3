/*
 * Edits one menu line (meal, position text and amount) in a modal dialog. editLine() fills the
 * controls, runs the dialog and, only on acceptance, returns line() read back from them. The meal
 * is found by matching the combo's text against AnalysisModel::kMealNames, so a typed name counts
 * as well as a picked item. "Zapisz" and the save path of "Zamknij" both go through checkLine(),
 * which refuses a line without a meal.
 */
#include "analysis/MenuPositionDialog.h"

#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"
#include "widgets/UnsavedChanges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPositionLength = 100; // JADLn.POZYCJA
constexpr int kAmountLength = 12;    // JADLn.ILOSC

} // namespace

MenuPositionDialog::MenuPositionDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddPozMenu"));
    setWindowTitle(QStringLiteral("Dodawanie pozycji do jadłospisu"));
    resize(703, 119);

    // The item's index is the meal's MealIndex; the text may also be typed.
    m_mealCombo = new QComboBox(this);
    m_mealCombo->setObjectName(QStringLiteral("Posilek"));
    m_mealCombo->setEditable(true);
    // Typed text never becomes a new item, so item indexes stay equal to meal indexes.
    m_mealCombo->setInsertPolicy(QComboBox::NoInsert);
    for (const QString &meal : AnalysisModel::kMealNames)
        m_mealCombo->addItem(meal);
    m_positionEdit = new QLineEdit(this);
    m_positionEdit->setObjectName(QStringLiteral("EdPozycja"));
    m_positionEdit->setMaxLength(kPositionLength);
    m_amountEdit = new QLineEdit(this);
    m_amountEdit->setObjectName(QStringLiteral("EdIlosc"));
    m_amountEdit->setMaxLength(kAmountLength);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Posiłek"), this), 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Pozycja"), this), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Waga"), this), 0, 2);
    fields->addWidget(m_mealCombo, 1, 0);
    fields->addWidget(m_positionEdit, 1, 1);
    fields->addWidget(m_amountEdit, 1, 2);
    fields->setColumnStretch(1, 1);

    auto *save = new QPushButton(QStringLiteral("Zapisz"), this);
    save->setObjectName(QStringLiteral("ZapiszBut"));
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("ZamknijBut"));
    // Enter then triggers "Zapisz" rather than "Zamknij".
    close->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &MenuPositionDialog::onSaveClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

std::optional<MenuLine> MenuPositionDialog::editLine(const MenuLine &initial)
{
    setLine(initial);
    if (ModalRunner::run(*this) != QDialog::Accepted)
        return std::nullopt;
    return line();
}

void MenuPositionDialog::setLine(const MenuLine &line)
{
    if (line.meal >= 0 && line.meal < kAnalysisMeals) {
        m_mealCombo->setCurrentIndex(line.meal);
    } else {
        // A meal outside 0..4 shows no item and empty text, which line() reads back as -1.
        m_mealCombo->setCurrentIndex(-1);
        m_mealCombo->setEditText(QString());
    }
    m_positionEdit->setText(line.position);
    m_amountEdit->setText(line.amount);
    m_mealCombo->setFocus();
    // The snapshot is read back through line(), so reject() compares like with like; for example,
    // a meal of 7 is shown and stored as -1 and does not count as a change.
    m_shown = this->line(); // as the controls show it
}

MenuLine MenuPositionDialog::line() const
{
    const QString text = m_mealCombo->currentText();
    int meal = -1;
    // An exact, case-sensitive match against the names; text matching none leaves the meal at -1.
    for (int i = 0; i < kAnalysisMeals; ++i)
        if (text == AnalysisModel::kMealNames[i])
            meal = i;
    return MenuLine{meal, m_positionEdit->text(), m_amountEdit->text()};
}

QString MenuPositionDialog::problemOf(const MenuLine &line)
{
    // A position without a meal would sit in the day's table where no list shows it.
    if (line.meal < 0 || line.meal >= kAnalysisMeals)
        return QStringLiteral("Musisz wybrać posiłek.");
    return QString();
}

bool MenuPositionDialog::checkLine()
{
    const QString problem = problemOf(line());
    if (problem.isEmpty())
        return true;
    Msg::warning(QStringLiteral("Błąd"), problem, this);
    // Focus returns to the meal combo, the only field this check can reject.
    m_mealCombo->setFocus();
    return false;
}

void MenuPositionDialog::onSaveClicked()
{
    if (checkLine())
        accept();
}

void MenuPositionDialog::reject()
{
    bool confirmed = false;
    // The line counts as modified when it differs from the snapshot taken in setLine(); the save
    // path runs checkLine() and records whether it passed.
    if (!UnsavedChanges::mayDiscard(QStringLiteral("Pozycja jadłospisu"), !(line() == m_shown),
                                    [this, &confirmed] { return confirmed = checkLine(); }, this))
        return;
    // Accepting after a passed check makes editLine() return the line as the controls now show it.
    if (confirmed)
        accept();
    else
        QDialog::reject();
}
