#include "results/CollectiveDemandDialog.h"

#include "db/Database.h"
#include "engine/RangeProducts.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "widgets/Application.h"
#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

QPointer<CollectiveDemandDialog> collectiveDemandDialog;

CollectiveDemandDialog::CollectiveDemandDialog(QWidget *parent) : QDialog(parent)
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

    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Numer analizy"), QStringLiteral("Nazwa placówki"), QStringLiteral("Rodzaj analizy")});
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setColumnWidth(0, 140);
    DBGrid1->setColumnWidth(1, 260);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumSize(600, 300);
    layout->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    RaportBut = speedButton(this, QStringLiteral("RaportBut"), QStringLiteral("Wydruk"), Icons::icon(Icons::Picture::Bars));
    ZamknijBut =
        speedButton(this, QStringLiteral("ZamknijBut"), QStringLiteral("Zamknij"), Icons::icon(Icons::Picture::Close));
    for (QToolButton *button : {RaportBut, ZamknijBut})
        button->setMinimumSize(105, 40);
    buttons->addWidget(RaportBut);
    buttons->addStretch(1);
    buttons->addWidget(ZamknijBut);
    layout->addLayout(buttons);

    connect(RaportBut, &QToolButton::clicked, this, &CollectiveDemandDialog::onReportClicked);
    connect(ZamknijBut, &QToolButton::clicked, this, &CollectiveDemandDialog::onCloseClicked);
    showPrintout = [this](const Reports::Report &report) { Reports::showPreview(report, this); };
}

void CollectiveDemandDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadContents();
}

void CollectiveDemandDialog::loadContents()
{
    DBGrid1->setRowCount(0);
    runShowingExceptions([this] {
        const QList<CollectiveDemand::ListedAnalysis> analyses = CollectiveDemand::analysesWithNorms(*DB);
        DBGrid1->setRowCount(int(analyses.size()));
        for (int row = 0; row < analyses.size(); ++row) {
            const CollectiveDemand::ListedAnalysis &analysis = analyses[row];
            const QStringList cells{analysis.number, analysis.placeName, analysis.kindText};
            for (int column = 0; column < cells.size(); ++column)
                DBGrid1->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
        // The first row is current, and marked as chosen, as it looks.
        if (DBGrid1->rowCount() > 0)
            DBGrid1->setCurrentCell(0, 0);
    });
}

QStringList CollectiveDemandDialog::chosenNumbers() const
{
    QList<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // Nothing marked: the row the list shows as current is the choice.
    if (rows.isEmpty() && DBGrid1->currentIndex().isValid())
        rows << DBGrid1->currentIndex().row();
    std::sort(rows.begin(), rows.end());
    QStringList numbers;
    for (int row : rows)
        if (const QTableWidgetItem *item = DBGrid1->item(row, 0))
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
    std::optional<Reports::Report> report;
    runShowingExceptions([&numbers, &report] {
        const CollectiveDemand::Result demand = CollectiveDemand::compute(*DB, numbers);
        report = Reports::demandReport(demand.rows, allergenListText(demand.allergens));
    });
    if (report && showPrintout)
        showPrintout(*report);
}

void CollectiveDemandDialog::onCloseClicked()
{
    close();
}
