/*
 * Lists the analyses with norms in a grid and, on Wydruk, computes the collective demand of the
 * chosen ones and emits it as a printable report. The list is reloaded from the database each time
 * the dialog goes from hidden to shown, and a list that fails to load keeps the dialog hidden. The
 * choice is the selected rows, or the current row when none is selected, turned into the analysis
 * numbers of the first column in list order. When some rows have no names, a warning comes before
 * the report is emitted.
 */
#include "results/CollectiveDemandDialog.h"

#include "db/Database.h"
#include "engine/RangeProducts.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "reports/ReportOutputProgress.h"
#include "widgets/Application.h"
#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

CollectiveDemandDialog::CollectiveDemandDialog(Database &database, QWidget *parent)
    : QDialog(parent),
      m_database(database)
{
    setObjectName(QStringLiteral("ZapZbiorcze"));
    setWindowTitle(QStringLiteral("Zapotrzebowanie zbiorcze"));

    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Analizy z normami"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSize(10);
    caption->setFont(captionFont);
    layout->addWidget(caption);

    // Column 0 holds the analysis number, which chosenNumbers() reads back; the other two columns
    // are only shown.
    m_analysesGrid = new QTableWidget(0, 3, this);
    m_analysesGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_analysesGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Numer analizy"), QStringLiteral("Nazwa placówki"), QStringLiteral("Rodzaj analizy")});
    m_analysesGrid->verticalHeader()->hide();
    m_analysesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_analysesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_analysesGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_analysesGrid->setColumnWidth(0, 140);
    m_analysesGrid->setColumnWidth(1, 260);
    m_analysesGrid->horizontalHeader()->setStretchLastSection(true);
    m_analysesGrid->setMinimumSize(600, 300);
    layout->addWidget(m_analysesGrid, 1);

    auto *buttons = new QHBoxLayout;
    m_printButton = speedButton(this, QStringLiteral("RaportBut"), QStringLiteral("Wydruk"), Icons::icon(Icons::Picture::Bars));
    m_closeButton =
        speedButton(this, QStringLiteral("ZamknijBut"), QStringLiteral("Zamknij"), Icons::icon(Icons::Picture::Close));
    for (QToolButton *button : {m_printButton, m_closeButton})
        button->setMinimumSize(105, 40);
    buttons->addWidget(m_printButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    connect(m_printButton, &QToolButton::clicked, this, &CollectiveDemandDialog::onReportClicked);
    connect(m_closeButton, &QToolButton::clicked, this, &CollectiveDemandDialog::onCloseClicked);
}

// Loading happens only on the change from hidden to shown, so a call while already visible does
// not reload the list.
void CollectiveDemandDialog::setVisible(bool visible)
{
    // A list that could not be read is never shown: empty, it would say there is nothing
    // to choose.
    if (visible && !isVisible() && !loadContents())
        return;
    QDialog::setVisible(visible);
}

bool CollectiveDemandDialog::loadContents()
{
    // Old rows go first, so a failed load leaves no rows from an earlier opening.
    m_analysesGrid->setRowCount(0);
    bool loaded = false;
    runShowingExceptions([this, &loaded] {
        const QList<CollectiveDemand::ListedAnalysis> analyses = CollectiveDemand::analysesWithNorms(m_database);
        m_analysesGrid->setRowCount(int(analyses.size()));
        for (int row = 0; row < analyses.size(); ++row) {
            const CollectiveDemand::ListedAnalysis &analysis = analyses[row];
            const QStringList cells{analysis.number, analysis.placeName, analysis.kindText};
            for (int column = 0; column < cells.size(); ++column)
                m_analysesGrid->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
        // The first row is current, and marked as chosen, as it looks.
        if (m_analysesGrid->rowCount() > 0)
            m_analysesGrid->setCurrentCell(0, 0);
        // Reached only when the lambda runs to its end; otherwise false is returned and
        // setVisible() keeps the dialog hidden.
        loaded = true;
    });
    return loaded;
}

QStringList CollectiveDemandDialog::chosenNumbers() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_analysesGrid->selectionModel()->selectedRows())
        rows << index.row();
    // Nothing marked: the row the list shows as current is the choice.
    if (rows.isEmpty() && m_analysesGrid->currentIndex().isValid())
        rows << m_analysesGrid->currentIndex().row();
    // Rows come in the order they were selected, so sorting puts the numbers in list order:
    // selecting rows 3 then 1 gives the numbers of rows 1 and 3, in that order.
    std::sort(rows.begin(), rows.end());
    QStringList numbers;
    for (int row : rows)
        if (const QTableWidgetItem *item = m_analysesGrid->item(row, 0))
            numbers << item->text();
    return numbers;
}

QString CollectiveDemandDialog::nothingChosenMessage()
{
    return QStringLiteral("Wybierz z listy analizy, których zapotrzebowanie ma być wydrukowane.");
}

void CollectiveDemandDialog::onReportClicked()
{
    const QStringList numbers = chosenNumbers();
    if (numbers.isEmpty()) {
        Msg::plain(QStringLiteral("Błąd"), nothingChosenMessage(), this);
        return;
    }
    // The report stays empty unless the computation and the report building both finish, and
    // nothing is then warned about or emitted.
    std::optional<Reports::Report> report;
    UnnamedRows unnamed;
    runShowingExceptions([this, &numbers, &report, &unnamed] {
        const CollectiveDemand::Result demand = CollectiveDemand::compute(m_database, numbers);
        unnamed = demand.unnamed;
        report = Reports::demandReport(demand.rows, allergenListText(demand.allergens));
    });
    if (!report)
        return;
    // The warning is shown before the report is emitted.
    if (!unnamed.isEmpty())
        Msg::warning(QStringLiteral("Ostrzeżenie"), unnamed.message(WeightKind::Market, QStringLiteral("zapotrzebowanie")),
                     this);
    emit printoutReady(*report);
}

void CollectiveDemandDialog::onCloseClicked()
{
    // The dialog is only closed; its list is read again the next time it is shown.
    close();
}
