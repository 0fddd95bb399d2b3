#include "analysis/MenuPositionDialog.h"

#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<MenuPositionDialog> menuPositionDialog;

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
    Posilek = new QComboBox(this);
    Posilek->setObjectName(QStringLiteral("Posilek"));
    Posilek->setEditable(true);
    Posilek->setInsertPolicy(QComboBox::NoInsert);
    for (const QString &meal : AnalysisModel::kMealNames)
        Posilek->addItem(meal);
    EdPozycja = new QLineEdit(this);
    EdPozycja->setObjectName(QStringLiteral("EdPozycja"));
    EdPozycja->setMaxLength(kPositionLength);
    EdIlosc = new QLineEdit(this);
    EdIlosc->setObjectName(QStringLiteral("EdIlosc"));
    EdIlosc->setMaxLength(kAmountLength);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Posiłek"), this), 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Pozycja"), this), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Waga"), this), 0, 2);
    fields->addWidget(Posilek, 1, 0);
    fields->addWidget(EdPozycja, 1, 1);
    fields->addWidget(EdIlosc, 1, 2);
    fields->setColumnStretch(1, 1);

    auto *save = new QPushButton(QStringLiteral("Zapisz"), this);
    save->setObjectName(QStringLiteral("ZapiszBut"));
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("ZamknijBut"));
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
        Posilek->setCurrentIndex(line.meal);
    } else {
        Posilek->setCurrentIndex(-1);
        Posilek->setEditText(QString());
    }
    EdPozycja->setText(line.position);
    EdIlosc->setText(line.amount);
    Posilek->setFocus();
}

MenuLine MenuPositionDialog::line() const
{
    const QString text = Posilek->currentText();
    int meal = -1;
    for (int i = 0; i < kAnalysisMeals; ++i)
        if (text == AnalysisModel::kMealNames[i])
            meal = i;
    return MenuLine{meal, EdPozycja->text(), EdIlosc->text()};
}

QString MenuPositionDialog::problemOf(const MenuLine &line)
{
    // A position without a meal would sit in the day's table where no list shows it.
    if (line.meal < 0 || line.meal >= kAnalysisMeals)
        return QStringLiteral("Musisz wybrać posiłek.");
    return QString();
}

void MenuPositionDialog::onSaveClicked()
{
    const QString problem = problemOf(line());
    if (!problem.isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), problem, this);
        Posilek->setFocus();
        return;
    }
    accept();
}
