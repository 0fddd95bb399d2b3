/*
 * Lists the institutions read from the database in a read-only, four-column grid and returns the
 * one whose row is current when the dialog is accepted. Each showing reads the list again, filling
 * m_places and the model in the same order, so a grid row number indexes m_places directly. Adding
 * and changing go through the editor given with setPlaceEditor, which opens without blocking; when
 * it is accepted, the list is read again. Confirming and double-clicking accept only while a row
 * is current, and updateButtons disables changing and confirming while the list is empty.
 */
#include "app/PlacePickerDialog.h"

#include "app/PlaceEditDialog.h"
#include "widgets/Application.h"
#include "widgets/Icons.h"
#include "analysis/PlaceStorage.h"
#include "db/Database.h"
#include "db/RowVersions.h"
#include "widgets/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Auto-default is turned off so that Enter goes to the one default button, Zatwierdź, and not to
// whichever side button last had focus.
QPushButton *button(const char *name, const QString &caption, Icons::Picture picture, QWidget *parent)
{
    auto *b = new QPushButton(Icons::icon(picture), caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(113, 42);
    b->setAutoDefault(false);
    return b;
}
} // namespace

PlacePickerDialog::PlacePickerDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("PlacesForm"));
    setWindowTitle(QStringLiteral("Wybór nazwy placówki"));
    resize(719, 474);

    // Starts with no rows and four columns, one for each of the four texts that reload puts in
    // every row.
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Nazwa placówki"), QStringLiteral("Adres"),
                                        QStringLiteral("Kod"), QStringLiteral("Miejscowość")});

    m_placesGrid = new QTableView(this);
    m_placesGrid->setObjectName(QStringLiteral("SelectPlaceGrid"));
    m_placesGrid->setModel(m_model);
    m_placesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_placesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_placesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_placesGrid->verticalHeader()->hide();
    m_placesGrid->setColumnWidth(0, 239);
    m_placesGrid->setColumnWidth(1, 154);
    // Column 2, the code, keeps its default width.
    m_placesGrid->setColumnWidth(3, 87);
    m_placesGrid->setMinimumSize(585, 300);

    m_addButton = button("DodajBut", QStringLiteral("Dopisz"), Icons::Picture::Add, this);
    // With the side buttons unfocusable, Tab moves only between the grid and Zatwierdź, as
    // setTabOrder below sets.
    m_addButton->setFocusPolicy(Qt::NoFocus);
    m_editButton = button("PoprawBut", QStringLiteral("Popraw"), Icons::Picture::Edit, this);
    m_editButton->setFocusPolicy(Qt::NoFocus);
    m_confirmButton = button("ZatwierdzBut", QStringLiteral("Zatwierdź"), Icons::Picture::Confirm, this);
    m_confirmButton->setDefault(true);
    m_closeButton = button("AnulujBut", QStringLiteral("Zamknij"), Icons::Picture::Close, this);
    m_closeButton->setFocusPolicy(Qt::NoFocus);

    auto *buttons = new QVBoxLayout;
    buttons->addSpacing(38);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_confirmButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_placesGrid, 1);
    layout->addLayout(buttons);

    setTabOrder(m_placesGrid, m_confirmButton);

    connect(m_addButton, &QPushButton::clicked, this, &PlacePickerDialog::onAddClicked);
    connect(m_editButton, &QPushButton::clicked, this, &PlacePickerDialog::onEditClicked);
    connect(m_confirmButton, &QPushButton::clicked, this, &PlacePickerDialog::onConfirmClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &PlacePickerDialog::onCancelClicked);
    connect(m_placesGrid, &QTableView::doubleClicked, this, &PlacePickerDialog::onPlaceDoubleClicked);
    // The list is still empty here, so Popraw and Zatwierdź start disabled until reload finds
    // rows.
    updateButtons();
}

void PlacePickerDialog::setPlaceEditor(PlaceEditDialog *editor)
{
    m_placeEditor = editor;
}

std::optional<Place> PlacePickerDialog::choosePlace()
{
    // A closed or cancelled dialog gives nothing; an accepted one gives the row that is current at
    // that moment.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return currentPlace();
}

void PlacePickerDialog::reload()
{
    // List and model are emptied before reading, and m_places is assigned only when all() returns,
    // so a read that throws leaves an empty grid and not the old rows.
    m_places.clear();
    m_model->removeRows(0, m_model->rowCount());
    runShowingExceptions([this] {
        RowVersions::seeNewestUnlessWritten(m_database);
        m_places = PlaceStorage(m_database).all();
    });
    // Rows are appended in m_places order, which currentPlace relies on to map a grid row back to
    // its Place.
    for (const Place &place : std::as_const(m_places)) {
        QList<QStandardItem *> row;
        for (const QString &text : {place.name, place.address, place.zipCode, place.city}) {
            auto *item = new QStandardItem(text);
            item->setEditable(false);
            row << item;
        }
        m_model->appendRow(row);
    }
    // Makes the first row current, so Zatwierdź and Enter can choose it at once.
    if (!m_places.isEmpty())
        m_placesGrid->selectRow(0);
    updateButtons();
}

std::optional<Place> PlacePickerDialog::currentPlace() const
{
    const QModelIndex current = m_placesGrid->currentIndex();
    // The bound keeps a grid row from reaching past m_places: with 3 places, only rows 0 to 2 give
    // a Place.
    if (!current.isValid() || current.row() >= m_places.size())
        return std::nullopt;
    return m_places.at(current.row());
}

void PlacePickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Reading on every showing lets a reopened picker see rows stored since it was last open; the
    // grid gets focus so that arrow keys act on it at once.
    reload();
    m_placesGrid->setFocus();
}

void PlacePickerDialog::updateButtons()
{
    // With no row there is nothing to change or choose.
    const bool hasRows = !m_places.isEmpty();
    m_editButton->setEnabled(hasRows);
    m_confirmButton->setEnabled(hasRows);
}

void PlacePickerDialog::openEditor()
{
    // Modal over the list, without a nested event loop: the list reads its rows again
    // once the editor has stored one.
    connect(m_placeEditor, &QDialog::accepted, this, &PlacePickerDialog::reload, Qt::UniqueConnection);
    ModalRunner::open(*m_placeEditor);
}

void PlacePickerDialog::onAddClicked()
{
    if (!m_placeEditor)
        return;
    m_placeEditor->startAdding();
    openEditor();
}

void PlacePickerDialog::onEditClicked()
{
    const std::optional<Place> place = currentPlace();
    // Needs both a current row and an editor; the editor starts from the fields of that row's
    // Place.
    if (!place || !m_placeEditor)
        return;
    m_placeEditor->startChanging(*place);
    openEditor();
}

void PlacePickerDialog::onPlaceDoubleClicked()
{
    // The check keeps a double-click from accepting while no row is current.
    if (currentPlace())
        accept();
}

void PlacePickerDialog::onConfirmClicked()
{
    if (currentPlace())
        accept();
}
