#include "analysis/NormPickerDialog.h"

#include "widgets/Application.h"
#include "widgets/FormParts.h"
#include "widgets/ModalRunner.h"
#include "components/ComponentViewerDialog.h"
#include "db/Database.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

QPointer<NormPickerDialog> normPickerDialog;

NormPickerDialog::NormPickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NormsSelectForm"));
    setWindowTitle(QStringLiteral("Wybór normy"));

    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Grupa"), QStringLiteral("Wiek"),
                                        QStringLiteral("Masa ciała (kg)"), QStringLiteral("Wzrost"),
                                        QStringLiteral("Aktywność"), QStringLiteral("Energia (kcal)")});
    normsGrid = new QTableView(this);
    normsGrid->setObjectName(QStringLiteral("normsGrid"));
    normsGrid->setModel(m_model);
    normsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    normsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    normsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    normsGrid->verticalHeader()->hide();
    normsGrid->horizontalHeader()->setStretchLastSection(true);
    fitColumnsToContents(normsGrid);

    auto *bases = new QGroupBox(QStringLiteral("Baza norm"), this);
    bases->setObjectName(QStringLiteral("GroupBox2"));
    CheckIZZ = new QCheckBox(QStringLiteral("IŻŻ"), bases);
    CheckIZZ->setObjectName(QStringLiteral("CheckIZZ"));
    CheckWlasna = new QCheckBox(QStringLiteral("Własna"), bases);
    CheckWlasna->setObjectName(QStringLiteral("CheckWlasna"));
    // Exactly one base is always ticked: a click on the ticked box leaves it ticked, so a
    // picked norm always has its base.
    m_bases = new QButtonGroup(this);
    m_bases->setExclusive(true);
    m_bases->addButton(CheckIZZ);
    m_bases->addButton(CheckWlasna);
    CheckIZZ->setChecked(true);
    auto *basesLayout = new QHBoxLayout(bases);
    basesLayout->addWidget(CheckIZZ);
    basesLayout->addWidget(CheckWlasna);

    Label1 = named(boldLabel(QStringLiteral("Normy pełne i skrócone"), this), QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: red"));

    PodgladBut = new QPushButton(QStringLiteral("Podgląd"), this);
    PodgladBut->setObjectName(QStringLiteral("PodgladBut"));
    ZatwierdzBut = new QPushButton(QStringLiteral("Zatwierdź"), this);
    ZatwierdzBut->setObjectName(QStringLiteral("ZatwierdzBut"));
    ZatwierdzBut->setDefault(true);
    AnulujBut = new QPushButton(QStringLiteral("Zamknij"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));

    auto *below = new QHBoxLayout;
    below->addWidget(bases);
    below->addWidget(Label1);
    below->addStretch();
    below->addWidget(PodgladBut);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZatwierdzBut);
    buttons->addStretch();
    buttons->addWidget(AnulujBut);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(normsGrid, 1);
    layout->addLayout(below);
    layout->addLayout(buttons);
    resize(668, 555);

    connect(CheckIZZ, &QCheckBox::toggled, this, &NormPickerDialog::onInstituteNormsToggled);
    connect(CheckWlasna, &QCheckBox::toggled, this, &NormPickerDialog::onOwnNormsToggled);
    connect(normsGrid, &QTableView::doubleClicked, this, &NormPickerDialog::onNormDoubleClicked);
    connect(PodgladBut, &QPushButton::clicked, this, &NormPickerDialog::onPreviewClicked);
    connect(ZatwierdzBut, &QPushButton::clicked, this, &NormPickerDialog::onConfirmClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        ChosenHandler chosen = std::exchange(m_chosen, {});
        if (chosen)
            chosen(result == QDialog::Accepted ? currentNorm() : std::nullopt);
    });
    updateButtons();
}

void NormPickerDialog::chooseNorm(int kind, ChosenHandler chosen)
{
    m_kind = kind;
    m_chosen = std::move(chosen);
    loadContents();
    ModalRunner::open(*this);
}

void NormPickerDialog::loadContents()
{
    NormTable.clear();
    if (CheckWlasna->isChecked()) {
        NormTable = NormChoice::table(m_kind, NormChoice::kOwnBase);
        loadNorms();
    } else {
        CheckWlasna->setChecked(true); // as the user's click: the own table is listed
    }
    normsGrid->setFocus();
}

void NormPickerDialog::onInstituteNormsToggled()
{
    baseChanged(CheckIZZ);
}

void NormPickerDialog::onOwnNormsToggled()
{
    baseChanged(CheckWlasna);
}

void NormPickerDialog::baseChanged(QCheckBox *box)
{
    // The group unticks the other box itself; only the newly ticked one chooses a table.
    if (!box->isChecked())
        return;
    // A kind without norm tables lists nothing.
    NormTable = NormChoice::table(m_kind, box == CheckIZZ ? NormChoice::kInstituteBase : NormChoice::kOwnBase);
    loadNorms();
}

void NormPickerDialog::loadNorms()
{
    m_norms.clear();
    m_model->removeRows(0, m_model->rowCount());
    runShowingExceptions([this] { m_norms = NormChoice::list(*DB, NormTable); });
    for (const PickedNorm &norm : std::as_const(m_norms)) {
        QList<QStandardItem *> row;
        for (const QString &text : {norm.rodzaj, norm.wiek, norm.waga, norm.wzrost, norm.akt, norm.sk3}) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        m_model->appendRow(row);
    }
    // Titles and texts shown whole.
    fitColumnsToContents(normsGrid);
    if (!m_norms.isEmpty())
        normsGrid->selectRow(0);
    updateButtons();
}

std::optional<PickedNorm> NormPickerDialog::currentNorm() const
{
    const QModelIndex current = normsGrid->currentIndex();
    if (!current.isValid() || current.row() >= m_norms.size())
        return std::nullopt;
    PickedNorm norm = m_norms.at(current.row());
    norm.baza = CheckIZZ->isChecked() ? NormChoice::kInstituteBase : NormChoice::kOwnBase;
    return norm;
}

void NormPickerDialog::updateButtons()
{
    // Without a row there is nothing to take or to show.
    const bool hasRows = !m_norms.isEmpty();
    ZatwierdzBut->setEnabled(hasRows);
    PodgladBut->setEnabled(hasRows);
}

void NormPickerDialog::onNormDoubleClicked()
{
    onConfirmClicked();
}

void NormPickerDialog::onConfirmClicked()
{
    if (currentNorm())
        accept();
}

void NormPickerDialog::onPreviewClicked()
{
    const std::optional<PickedNorm> norm = currentNorm();
    if (!norm)
        return;
    // The picker stays open under the viewer.
    if (componentViewerDialog)
        componentViewerDialog->showFor(ComponentDetailSubject::norm(NormTable, norm->ident));
}
