#include "app/PlacePickerDialog.h"

#include "app/PlaceEditDialog.h"
#include "widgets/Application.h"
#include "widgets/Icons.h"
#include "analysis/PlaceStorage.h"
#include "db/Database.h"
#include "widgets/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

QPointer<PlacePickerDialog> placePickerDialog;

namespace {
QPushButton *button(const char *name, const QString &caption, Icons::Picture picture, QWidget *parent)
{
    auto *b = new QPushButton(Icons::icon(picture), caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(113, 42);
    b->setAutoDefault(false);
    return b;
}
} // namespace

PlacePickerDialog::PlacePickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PlacesForm"));
    setWindowTitle(QStringLiteral("Wybór nazwy placówki"));
    resize(719, 474);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Nazwa placówki"), QStringLiteral("Adres"),
                                        QStringLiteral("Kod"), QStringLiteral("Miejscowość")});

    SelectPlaceGrid = new QTableView(this);
    SelectPlaceGrid->setObjectName(QStringLiteral("SelectPlaceGrid"));
    SelectPlaceGrid->setModel(m_model);
    SelectPlaceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SelectPlaceGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SelectPlaceGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SelectPlaceGrid->verticalHeader()->hide();
    SelectPlaceGrid->setColumnWidth(0, 239);
    SelectPlaceGrid->setColumnWidth(1, 154);
    SelectPlaceGrid->setColumnWidth(3, 87);
    SelectPlaceGrid->setMinimumSize(585, 300);

    DodajBut = button("DodajBut", QStringLiteral("Dopisz"), Icons::Picture::Add, this);
    DodajBut->setFocusPolicy(Qt::NoFocus);
    PoprawBut = button("PoprawBut", QStringLiteral("Popraw"), Icons::Picture::Edit, this);
    PoprawBut->setFocusPolicy(Qt::NoFocus);
    ZatwierdzBut = button("ZatwierdzBut", QStringLiteral("Zatwierdź"), Icons::Picture::Confirm, this);
    ZatwierdzBut->setDefault(true);
    AnulujBut = button("AnulujBut", QStringLiteral("Zamknij"), Icons::Picture::Close, this);
    AnulujBut->setFocusPolicy(Qt::NoFocus);

    auto *buttons = new QVBoxLayout;
    buttons->addSpacing(38);
    buttons->addWidget(DodajBut);
    buttons->addWidget(PoprawBut);
    buttons->addSpacing(20);
    buttons->addWidget(ZatwierdzBut);
    buttons->addStretch();
    buttons->addWidget(AnulujBut);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(SelectPlaceGrid, 1);
    layout->addLayout(buttons);

    setTabOrder(SelectPlaceGrid, ZatwierdzBut);

    connect(DodajBut, &QPushButton::clicked, this, &PlacePickerDialog::onAddClicked);
    connect(PoprawBut, &QPushButton::clicked, this, &PlacePickerDialog::onEditClicked);
    connect(ZatwierdzBut, &QPushButton::clicked, this, &PlacePickerDialog::onConfirmClicked);
    connect(AnulujBut, &QPushButton::clicked, this, &PlacePickerDialog::onCancelClicked);
    connect(SelectPlaceGrid, &QTableView::doubleClicked, this, &PlacePickerDialog::onPlaceDoubleClicked);
    updateButtons();
}

std::optional<Place> PlacePickerDialog::choosePlace()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentPlace();
}

void PlacePickerDialog::reload()
{
    m_places.clear();
    m_model->removeRows(0, m_model->rowCount());
    runShowingExceptions([this] { m_places = PlaceStorage(*DB).all(); });
    for (const Place &place : std::as_const(m_places)) {
        QList<QStandardItem *> row;
        for (const QString &text : {place.name, place.address, place.zipCode, place.city}) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        m_model->appendRow(row);
    }
    if (!m_places.isEmpty())
        SelectPlaceGrid->selectRow(0);
    updateButtons();
}

std::optional<Place> PlacePickerDialog::currentPlace() const
{
    const QModelIndex current = SelectPlaceGrid->currentIndex();
    if (!current.isValid() || current.row() >= m_places.size())
        return std::nullopt;
    return m_places.at(current.row());
}

void PlacePickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reload();
    SelectPlaceGrid->setFocus();
}

void PlacePickerDialog::updateButtons()
{
    // With no row there is nothing to change or choose.
    const bool hasRows = !m_places.isEmpty();
    PoprawBut->setEnabled(hasRows);
    ZatwierdzBut->setEnabled(hasRows);
}

void PlacePickerDialog::openEditor()
{
    // Modal over the list, without a nested event loop: the list reads its rows again
    // once the editor has stored one.
    connect(placeEditDialog, &QDialog::accepted, this, &PlacePickerDialog::reload, Qt::UniqueConnection);
    ModalRunner::open(*placeEditDialog);
}

void PlacePickerDialog::onAddClicked()
{
    if (!placeEditDialog)
        return;
    placeEditDialog->startAdding();
    openEditor();
}

void PlacePickerDialog::onEditClicked()
{
    const std::optional<Place> place = currentPlace();
    if (!place || !placeEditDialog)
        return;
    placeEditDialog->startChanging(*place);
    openEditor();
}

void PlacePickerDialog::onPlaceDoubleClicked()
{
    if (currentPlace())
        accept();
}

void PlacePickerDialog::onConfirmClicked()
{
    if (currentPlace())
        accept();
}
