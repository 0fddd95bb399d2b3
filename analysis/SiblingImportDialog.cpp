#include "analysis/SiblingImportDialog.h"

#include "analysis/SiblingImport.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "db/Database.h"
#include "widgets/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<SiblingImportDialog> siblingImportDialog;

SiblingImportDialog::SiblingImportDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportBarolka"));
    setWindowTitle(QStringLiteral("Import produktów z Barolka"));
    resize(348, 478);

    DBGrid1 = new QTableWidget(0, 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Nr analizy")});
    DBGrid1->setColumnWidth(0, 287);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();

    ZatwierdzBut = new QPushButton(Icons::icon(Icons::Picture::Open), QStringLiteral("Otwórz"), this);
    ZatwierdzBut->setObjectName(QStringLiteral("ZatwierdzBut"));
    ZatwierdzBut->setDefault(true);
    ZamknijBut = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    ZamknijBut->setObjectName(QStringLiteral("ZamknijBut"));
    ZamknijBut->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ZatwierdzBut);
    buttons->addStretch();
    buttons->addWidget(ZamknijBut);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(ZatwierdzBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(ZamknijBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &SiblingImportDialog::onNumberDoubleClicked);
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
        numbers = SiblingImport::analysisNumbers(*DB);
    } catch (const DbError &error) {
        Msg::warning(QStringLiteral("Błąd"), error.fullText(), this);
    }
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(numbers.size()));
    for (int row = 0; row < numbers.size(); ++row)
        DBGrid1->setItem(row, 0, new QTableWidgetItem(numbers[row]));
    if (!numbers.isEmpty())
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

QString SiblingImportDialog::currentNumber() const
{
    const QTableWidgetItem *item = DBGrid1->currentItem();
    return item ? item->text().trimmed() : QString();
}
