/*
 * Lets the user pick the kind of a new analysis from five radio buttons in two group boxes, all in
 * one exclusive QButtonGroup whose button ids are the kind numbers, so the checked id is the
 * chosen kind. The confirm button is enabled only while a kind is checked; confirming passes the
 * kind to the main window and accepts, and the close button rejects.
 */
#include "app/NewAnalysisKindDialog.h"

#include "analysis/AnalysisModel.h"
#include "app/MainWindow.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

NewAnalysisKindDialog::NewAnalysisKindDialog(MainWindow *main)
    : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_main(main)
{
    setObjectName(QStringLiteral("NowyRodzajAnalizy"));
    setWindowTitle(QStringLiteral("Nowa analiza"));
    resize(320, 374);

    // The button group, not the group boxes, keeps the choice exclusive across both boxes, so
    // checking "Receptura" unchecks any analysis kind.
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    // Registers each button in m_kinds under its kind number as id; for example RadioButton5 gets
    // id 5, which checkedId() then returns while it is checked.
    auto addChoice = [this](QGroupBox *group, QVBoxLayout *layout, const char *name, const QString &caption,
                            int kind) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button);
        m_kinds->addButton(button, kind);
        return button;
    };

    m_analysisGroup = new QGroupBox(QStringLiteral("Rodzaj analizy"), this);
    m_analysisGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *analyses = new QVBoxLayout(m_analysisGroup);
    m_healthyButton = addChoice(m_analysisGroup, analyses, "RadioButton1", QStringLiteral("Dla osób zdrowych"), 1);
    m_sickButton = addChoice(m_analysisGroup, analyses, "RadioButton2", QStringLiteral("Dla osób chorych"), 2);
    m_componentsOnlyButton = addChoice(m_analysisGroup, analyses, "RadioButton5", QStringLiteral("Tylko wartość składników"), 5);
    m_prophylacticButton = addChoice(m_analysisGroup, analyses, "RadioButton3", QStringLiteral("Posiłek profilaktyczny"), 3);

    m_recipeGroup = new QGroupBox(QStringLiteral("Receptura"), this);
    m_recipeGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto *recipes = new QVBoxLayout(m_recipeGroup);
    m_recipeButton = addChoice(m_recipeGroup, recipes, "RadioButton4", QStringLiteral("Receptura"), 4);

    m_confirmButton = new QPushButton(QStringLiteral("Zatwierdź"), this);
    m_confirmButton->setObjectName(QStringLiteral("ZatwierdzBut"));
    m_confirmButton->setDefault(true);
    m_confirmButton->setEnabled(false);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirmButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_analysisGroup);
    layout->addWidget(m_recipeGroup);
    layout->addStretch();
    layout->addLayout(buttons);

    // idToggled fires for the button being unchecked as well as the one being checked; the lambda
    // ignores its arguments and reads the current state, so either order leaves the right enabled
    // state.
    connect(m_kinds, &QButtonGroup::idToggled, this, [this] { m_confirmButton->setEnabled(chosenKind() != AnalysisKinds::kNone); });
    connect(m_confirmButton, &QPushButton::clicked, this, &NewAnalysisKindDialog::onConfirmClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

int NewAnalysisKindDialog::chosenKind() const
{
    const int kind = m_kinds->checkedId();
    // checkedId() gives -1 when no button is checked; any id not above kNone is reported as kNone.
    return kind > AnalysisKinds::kNone ? kind : AnalysisKinds::kNone;
}

void NewAnalysisKindDialog::onConfirmClicked()
{
    const int kind = chosenKind();
    // With nothing checked the dialog stays open and the main window is not told.
    if (kind == AnalysisKinds::kNone)
        return;
    // With no main window given, confirming only accepts.
    if (m_main)
        m_main->setAnalysisKind(kind);
    accept();
}
