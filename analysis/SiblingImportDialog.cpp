/*
 * Lists the distinct analysis numbers of ANPRODIMP for the user to pick one. chooseNumber stores
 * the callback, fills the list and opens the dialog. When the dialog finishes, the callback runs
 * only on acceptance, with the current row's number.
 */
#include "analysis/SiblingImportDialog.h"

#include "analysis/SiblingImport.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

SiblingImportDialog::SiblingImportDialog(Database &database, QWidget *parent)
    : QDialog(parent),
      m_database(database)
{
    setObjectName(QStringLiteral("ImportBarolka"));
    setWindowTitle(QStringLiteral("Import produktów z Barolka"));
    resize(348, 478);

    m_numbersGrid = new QTableWidget(0, 1, this);
    m_numbersGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_numbersGrid->setHorizontalHeaderLabels({QStringLiteral("Nr analizy")});
    m_numbersGrid->setColumnWidth(0, 287);
    m_numbersGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_numbersGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_numbersGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_numbersGrid->verticalHeader()->hide();

    m_openButton = new QPushButton(Icons::icon(Icons::Picture::Open), QStringLiteral("Otwórz"), this);
    m_openButton->setObjectName(QStringLiteral("ZatwierdzBut"));
    // As the default button, "Otwórz" is pressed by Enter in the list.
    m_openButton->setDefault(true);
    m_closeButton = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("ZamknijBut"));
    m_closeButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_openButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_numbersGrid, 1);
    layout->addLayout(buttons);

    connect(m_openButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_numbersGrid, &QTableWidget::cellDoubleClicked, this, &SiblingImportDialog::onNumberDoubleClicked);
    // The callback is moved out and cleared before it runs, so each chooseNumber call fires it at
    // most once. A rejection drops it, and a new chooseNumber from inside the callback is not
    // overwritten.
    connect(this, &QDialog::finished, this, [this](int result) {
        auto onChosen = std::move(m_onChosen);
        m_onChosen = nullptr;
        if (result == QDialog::Accepted && onChosen)
            onChosen(currentNumber());
    });
}

void SiblingImportDialog::chooseNumber(std::function<void(const QString &)> onChosen)
{
    m_onChosen = std::move(onChosen);
    loadContents();
    ModalRunner::open(*this);
}

void SiblingImportDialog::loadContents()
{
    QStringList numbers;
    try {
        RowVersions::seeNewestUnlessWritten(m_database);
        numbers = SiblingImport::analysisNumbers(m_database);
    } catch (const DbError &error) {
        Msg::warning(QStringLiteral("Błąd"), error.fullText(), this);
    }
    // Clearing first removes the items of an earlier opening before the new rows are set.
    m_numbersGrid->setRowCount(0);
    m_numbersGrid->setRowCount(int(numbers.size()));
    for (int row = 0; row < numbers.size(); ++row)
        m_numbersGrid->setItem(row, 0, new QTableWidgetItem(numbers[row]));
    if (!numbers.isEmpty())
        m_numbersGrid->selectRow(0);
    m_numbersGrid->setFocus();
}

QString SiblingImportDialog::currentNumber() const
{
    const QTableWidgetItem *item = m_numbersGrid->currentItem();
    return item ? item->text().trimmed() : QString();
}
