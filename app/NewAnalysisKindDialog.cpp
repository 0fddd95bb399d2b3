#include "app/NewAnalysisKindDialog.h"

#include "app/MainWindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QPointer<NewAnalysisKindDialog> newAnalysisKindDialog;

NewAnalysisKindDialog::NewAnalysisKindDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("NowyRodzajAnalizy"));
    setWindowTitle(QStringLiteral("Nowa analiza"));
    resize(320, 374);

    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    auto addChoice = [this](QGroupBox *group, QVBoxLayout *layout, const char *name, const QString &caption,
                            int kind) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button);
        m_kinds->addButton(button, kind);
        return button;
    };

    GroupBox1 = new QGroupBox(QStringLiteral("Rodzaj analizy"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *analyses = new QVBoxLayout(GroupBox1);
    RadioButton1 = addChoice(GroupBox1, analyses, "RadioButton1", QStringLiteral("Dla osób zdrowych"), 1);
    RadioButton2 = addChoice(GroupBox1, analyses, "RadioButton2", QStringLiteral("Dla osób chorych"), 2);
    RadioButton5 = addChoice(GroupBox1, analyses, "RadioButton5", QStringLiteral("Tylko wartość składników"), 5);
    RadioButton3 = addChoice(GroupBox1, analyses, "RadioButton3", QStringLiteral("Posiłek profilaktyczny"), 3);

    GroupBox2 = new QGroupBox(QStringLiteral("Receptura"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *recipes = new QVBoxLayout(GroupBox2);
    RadioButton4 = addChoice(GroupBox2, recipes, "RadioButton4", QStringLiteral("Receptura"), 4);

    ZatwierdzBut = new QPushButton(QStringLiteral("Zatwierdź"), this);
    ZatwierdzBut->setObjectName(QStringLiteral("ZatwierdzBut"));
    ZatwierdzBut->setDefault(true);
    ZatwierdzBut->setEnabled(false);
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZatwierdzBut);
    buttons->addWidget(AnulujBut);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_kinds, &QButtonGroup::idToggled, this, [this] { ZatwierdzBut->setEnabled(chosenKind() != 0); });
    connect(ZatwierdzBut, &QPushButton::clicked, this, &NewAnalysisKindDialog::onConfirmClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
}

int NewAnalysisKindDialog::chosenKind() const
{
    const int kind = m_kinds->checkedId();
    return kind > 0 ? kind : 0;
}

void NewAnalysisKindDialog::onConfirmClicked()
{
    const int kind = chosenKind();
    if (kind == 0)
        return;
    if (Main)
        Main->AnalysisKind = kind;
    accept();
}
