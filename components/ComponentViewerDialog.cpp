/*
 * Builds the read-only viewer: a group box holding a three-column grid (component, unit, value)
 * and a centred close button. showFor fills the window for one subject through loadContents, then
 * runs it modally. loadContents clears the previous subject first, so one dialog object can show
 * successive norms or products. The values come from ComponentViewer::read. On a DbError the
 * window stays empty and the error is shown in a message box.
 */
#include "components/ComponentViewerDialog.h"

#include "db/Database.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>


ComponentViewerDialog::ComponentViewerDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("DetailForm"));
    setWindowTitle(kNormCaption);
    resize(342, 495);

    m_subjectBox = new QGroupBox(this);
    m_subjectBox->setObjectName(QStringLiteral("GroupBox1"));
    // The grid starts with no rows; loadContents sets the row count for each subject.
    m_valuesGrid = new QTableWidget(0, 3, m_subjectBox);
    m_valuesGrid->setObjectName(QStringLiteral("NormDetGrid"));
    m_valuesGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Składniki"), QStringLiteral("Jednostki"), QStringLiteral("Masa")});
    m_valuesGrid->verticalHeader()->hide();
    // Display only: nothing typed here could reach the database, since no path writes the grid
    // back.
    m_valuesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_valuesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_valuesGrid->verticalHeader()->setDefaultSectionSize(20);
    m_valuesGrid->setColumnWidth(0, 117);
    m_valuesGrid->setColumnWidth(1, 79);
    m_valuesGrid->setColumnWidth(2, 98);
    auto *groupLayout = new QVBoxLayout(m_subjectBox);
    groupLayout->addWidget(m_valuesGrid);

    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    m_closeButton->setMinimumSize(121, 40);
    // Closing accepts, because the viewer has nothing to save or discard.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_subjectBox, 1);
    layout->addLayout(buttons);
}

void ComponentViewerDialog::loadContents(const ComponentDetailSubject &subject)
{
    setWindowTitle(subject.kind == ComponentDetailSubject::Kind::Norm ? kNormCaption : kProductCaption);
    // Clearing before the read means a failed read shows an empty grid and caption, not the values
    // of the previous subject.
    m_valuesGrid->clearContents();
    m_valuesGrid->setRowCount(0);
    m_subjectBox->setTitle(QString());
    ComponentDetails details;
    try {
        details = ComponentViewer::read(m_database, subject);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
        return;
    }
    m_subjectBox->setTitle(details.title);
    // The grid takes an int row count, so the list's size is converted.
    m_valuesGrid->setRowCount(int(details.rows.size()));
    for (int row = 0; row < details.rows.size(); ++row) {
        const ComponentDetailRow &detail = details.rows.at(row);
        m_valuesGrid->setItem(row, 0, new QTableWidgetItem(detail.name));
        m_valuesGrid->setItem(row, 1, new QTableWidgetItem(detail.unit));
        m_valuesGrid->setItem(row, 2, new QTableWidgetItem(detail.value));
    }
    // Whole names, and every showing starts at the top of the list.
    fitColumnsToContents(m_valuesGrid);
    m_valuesGrid->scrollToTop();
}

void ComponentViewerDialog::showFor(const ComponentDetailSubject &subject)
{
    loadContents(subject);
    // The contents are loaded before the modal run, so the window appears already filled.
    ModalRunner::run(*this);
}
