/*
 * Lets the user pick a norm from a read-only grid that holds the rows of one level-B norm table.
 * Two exclusive boxes choose between the institute's table and the user's own. chooseNorm stores
 * the kind and a handler, loadContents lists the own table, and ModalRunner opens the dialog.
 * loadNorms fills m_norms and the model in the same row order. Confirm and preview both work from
 * currentNorm, which adds the code of the ticked base. When the dialog finishes, whichever way it
 * is closed, the handler gets that norm only if the dialog was accepted.
 */
#include "analysis/NormPickerDialog.h"

#include "widgets/Application.h"
#include "widgets/FormParts.h"
#include "widgets/ModalRunner.h"
#include "components/ComponentViewerDialog.h"
#include "db/Database.h"
#include "db/RowVersions.h"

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

NormPickerDialog::NormPickerDialog(Database &database, QWidget *parent)
    : QDialog(parent),
      m_database(database)
{
    setObjectName(QStringLiteral("NormsSelectForm"));
    setWindowTitle(QStringLiteral("Wybór normy"));

    // Six columns, one for each description column of PickedNorm, in the order loadNorms fills
    // them.
    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Grupa"), QStringLiteral("Wiek"),
                                        QStringLiteral("Masa ciała (kg)"), QStringLiteral("Wzrost"),
                                        QStringLiteral("Aktywność"), QStringLiteral("Energia (kcal)")});
    m_normsGrid = new QTableView(this);
    m_normsGrid->setObjectName(QStringLiteral("normsGrid"));
    m_normsGrid->setModel(m_model);
    m_normsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_normsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_normsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_normsGrid->verticalHeader()->hide();
    m_normsGrid->horizontalHeader()->setStretchLastSection(true);
    fitColumnsToContents(m_normsGrid);

    auto *bases = new QGroupBox(QStringLiteral("Baza norm"), this);
    bases->setObjectName(QStringLiteral("GroupBox2"));
    m_instituteBaseCheck = new QCheckBox(QStringLiteral("IŻŻ"), bases);
    m_instituteBaseCheck->setObjectName(QStringLiteral("CheckIZZ"));
    m_ownBaseCheck = new QCheckBox(QStringLiteral("Własna"), bases);
    m_ownBaseCheck->setObjectName(QStringLiteral("CheckWlasna"));
    // Exactly one base is always ticked: a click on the ticked box leaves it ticked, so a
    // picked norm always has its base.
    m_bases = new QButtonGroup(this);
    m_bases->setExclusive(true);
    m_bases->addButton(m_instituteBaseCheck);
    m_bases->addButton(m_ownBaseCheck);
    // The box is ticked before the connections below exist, so no table loads during construction;
    // the first loadContents then ticks the own box.
    m_instituteBaseCheck->setChecked(true);
    auto *basesLayout = new QHBoxLayout(bases);
    basesLayout->addWidget(m_instituteBaseCheck);
    basesLayout->addWidget(m_ownBaseCheck);

    m_fullAndShortLabel = named(boldLabel(QStringLiteral("Normy pełne i skrócone"), this), QStringLiteral("Label1"));
    m_fullAndShortLabel->setStyleSheet(QStringLiteral("color: red"));

    m_previewButton = new QPushButton(QStringLiteral("Podgląd"), this);
    m_previewButton->setObjectName(QStringLiteral("PodgladBut"));
    m_confirmButton = new QPushButton(QStringLiteral("Zatwierdź"), this);
    m_confirmButton->setObjectName(QStringLiteral("ZatwierdzBut"));
    m_confirmButton->setDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));

    auto *below = new QHBoxLayout;
    below->addWidget(bases);
    below->addWidget(m_fullAndShortLabel);
    below->addStretch();
    below->addWidget(m_previewButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirmButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_normsGrid, 1);
    layout->addLayout(below);
    layout->addLayout(buttons);
    resize(668, 555);

    connect(m_instituteBaseCheck, &QCheckBox::toggled, this, &NormPickerDialog::onInstituteNormsToggled);
    connect(m_ownBaseCheck, &QCheckBox::toggled, this, &NormPickerDialog::onOwnNormsToggled);
    connect(m_normsGrid, &QTableView::doubleClicked, this, &NormPickerDialog::onNormDoubleClicked);
    connect(m_previewButton, &QPushButton::clicked, this, &NormPickerDialog::onPreviewClicked);
    connect(m_confirmButton, &QPushButton::clicked, this, &NormPickerDialog::onConfirmClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The handler is taken out of m_chosen before it runs, so it is called at most once per
    // chooseNorm, and a chooseNorm made inside it keeps its new handler.
    connect(this, &QDialog::finished, this, [this](int result) {
        ChosenHandler chosen = std::exchange(m_chosen, {});
        if (chosen)
            chosen(result == QDialog::Accepted ? currentNorm() : std::nullopt);
    });
    // With no rows listed yet, "Zatwierdź" and "Podgląd" start disabled.
    updateButtons();
}

void NormPickerDialog::setComponentViewer(ComponentViewerDialog *viewer)
{
    m_componentViewer = viewer;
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
    m_normTable.clear();
    // When the own box is already ticked, setChecked would emit nothing, so the table is chosen
    // and loaded here. Otherwise ticking the box emits toggled and baseChanged does both, while
    // the institute box's untick returns early.
    if (m_ownBaseCheck->isChecked()) {
        m_normTable = NormChoice::table(m_kind, NormChoice::kOwnBase);
        loadNorms();
    } else {
        m_ownBaseCheck->setChecked(true); // as the user's click: the own table is listed
    }
    // Focus goes to the grid, so the keyboard moves over rows at once.
    m_normsGrid->setFocus();
}

void NormPickerDialog::onInstituteNormsToggled()
{
    baseChanged(m_instituteBaseCheck);
}

void NormPickerDialog::onOwnNormsToggled()
{
    baseChanged(m_ownBaseCheck);
}

void NormPickerDialog::baseChanged(QCheckBox *box)
{
    // The group unticks the other box itself; only the newly ticked one chooses a table.
    if (!box->isChecked())
        return;
    // A kind without norm tables lists nothing.
    m_normTable = NormChoice::table(m_kind, box == m_instituteBaseCheck ? NormChoice::kInstituteBase : NormChoice::kOwnBase);
    loadNorms();
}

void NormPickerDialog::loadNorms()
{
    m_norms.clear();
    // Both lists are emptied before the read, so a read that throws leaves an empty grid instead
    // of the previous table's rows.
    m_model->removeRows(0, m_model->rowCount());
    runShowingExceptions([this] {
        RowVersions::seeNewestUnlessWritten(m_database);
        m_norms = NormChoice::list(m_database, m_normTable);
    });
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
    fitColumnsToContents(m_normsGrid);
    // The first row becomes current, so "Zatwierdź" can take it without a click.
    if (!m_norms.isEmpty())
        m_normsGrid->selectRow(0);
    updateButtons();
}

std::optional<PickedNorm> NormPickerDialog::currentNorm() const
{
    const QModelIndex current = m_normsGrid->currentIndex();
    // Grid rows match m_norms by position because loadNorms appends to both in one order; an
    // invalid index gives nothing.
    if (!current.isValid() || current.row() >= m_norms.size())
        return std::nullopt;
    PickedNorm norm = m_norms.at(current.row());
    // This replaces the base that list() stored with the code of the ticked box; each tick reloads
    // the list, so the two agree.
    norm.baza = m_instituteBaseCheck->isChecked() ? NormChoice::kInstituteBase : NormChoice::kOwnBase;
    return norm;
}

void NormPickerDialog::updateButtons()
{
    // Without a row there is nothing to take or to show.
    const bool hasRows = !m_norms.isEmpty();
    // "Zatwierdź" and "Podgląd" are enabled only while the list has at least one row.
    m_confirmButton->setEnabled(hasRows);
    m_previewButton->setEnabled(hasRows);
}

void NormPickerDialog::onNormDoubleClicked()
{
    onConfirmClicked();
}

void NormPickerDialog::onConfirmClicked()
{
    // "Zatwierdź", Enter through the default button and a double click all end here; without a
    // current row the dialog stays open.
    if (currentNorm())
        accept();
}

void NormPickerDialog::onPreviewClicked()
{
    const std::optional<PickedNorm> norm = currentNorm();
    if (!norm)
        return;
    // The picker stays open under the viewer.
    if (m_componentViewer)
        m_componentViewer->showFor(ComponentDetailSubject::norm(m_normTable, norm->ident));
}
