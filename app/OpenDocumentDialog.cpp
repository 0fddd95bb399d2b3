/*
 * Lists stored documents in three read-only table views, each tagged with a list kind (5, 1 or 2)
 * in a dynamic property that grid() maps back to the view. m_listKind records which list the
 * action buttons act on; presses, focus-in through the event filter and double-clicks set it, and
 * chooseList clears the selection everywhere else. exec() and setVisible() read the lists from the
 * database before the dialog shows and keep it hidden when that fails. Deleting runs in a
 * transaction, emits documentDeleted after a commit and rereads the lists.
 */
#include "app/OpenDocumentDialog.h"

#include "analysis/AnalysisStorage.h"
#include "app/DocumentCommands.h"
#include "recipes/RecipeStorage.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "db/RowVersions.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Name of the property set on each grid, so eventFilter can tell which list gained focus; widgets
// without it are ignored.
const char *kListKindProperty = "listKind";
// RODZAJ value that separates the two analysis lists: one query selects rows equal to it, the
// other rows different from it.
const QString kWithoutNormsKind = QStringLiteral("Analiza bez norm");

QLabel *listLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    label->setFont(font);
    return label;
}

// Replaces all rows of the grid's model with the query's rows; the SELECT must give its columns in
// the order of the header titles.
void fill(QTableView *grid, SqlQuery &query)
{
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    model->removeRows(0, model->rowCount());
    while (query.next()) {
        QList<QStandardItem *> row;
        // Reads as many columns as the model has titles; NULL values become empty cells.
        for (int column = 0; column < model->columnCount(); ++column) {
            const QVariant value = query.value(column);
            row << new QStandardItem(value.isNull() ? QString() : value.toString());
        }
        model->appendRow(row);
    }
    // Each list stands on its first row; only the chosen list shows it highlighted.
    if (model->rowCount() > 0)
        grid->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
}

} // namespace

OpenDocumentDialog::OpenDocumentDialog(Database &database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("OpenForm"));
    setWindowTitle(QStringLiteral("Otwórz..."));
    resize(638, 603);

    const QStringList analysisTitles{QStringLiteral("Nr analizy"), QStringLiteral("Nazwa placówki"),
                                     QStringLiteral("Rodzaj analizy")};
    // The list kinds passed here are the numbers grid(), chooseList() and listKind() use; the
    // width list gives each column's starting width in pixels.
    m_withoutNormsGrid = makeGrid(QStringLiteral("OpenGrid1"), 5, analysisTitles, {156, 307, 110});
    m_withNormsGrid = makeGrid(QStringLiteral("OpenGrid"), 1, analysisTitles, {156, 307, 110});
    m_recipesGrid = makeGrid(QStringLiteral("OpenRecGrid"), 2,
                         {QStringLiteral("Nr receptury"), QStringLiteral("Tytuł"), QStringLiteral("Data receptury")},
                         {167, 303, 107});

    m_openButton = new QPushButton(QStringLiteral("Otwórz"), this);
    m_openButton->setObjectName(QStringLiteral("ZatwierdzBut"));
    m_deleteButton = new QPushButton(QStringLiteral("Usuń"), this);
    m_deleteButton->setObjectName(QStringLiteral("UsunBut"));
    m_duplicateButton = new QPushButton(QStringLiteral("Powiel"), this);
    m_duplicateButton->setObjectName(QStringLiteral("PowielBut"));
    auto *closeButton = new QPushButton(QStringLiteral("Zamknij"), this);
    closeButton->setObjectName(QStringLiteral("AnulujBut"));
    // With auto-default off, none of these buttons becomes the default button that Enter would
    // press.
    for (QPushButton *button : {m_openButton, m_deleteButton, m_duplicateButton, closeButton})
        button->setAutoDefault(false);
    connect(m_openButton, &QPushButton::clicked, this, &OpenDocumentDialog::onConfirmClicked);
    connect(m_duplicateButton, &QPushButton::clicked, this, &OpenDocumentDialog::onDuplicateClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &OpenDocumentDialog::onDeleteClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_openButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_duplicateButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listLabel(QStringLiteral("Analizy bez norm"), QStringLiteral("Label3"), this));
    // The stretch factors 145, 177 and 161 share the extra height among the three grids in that
    // proportion.
    layout->addWidget(m_withoutNormsGrid, 145);
    layout->addWidget(listLabel(QStringLiteral("Analizy z normami"), QStringLiteral("Label1"), this));
    layout->addWidget(m_withNormsGrid, 177);
    layout->addWidget(listLabel(QStringLiteral("Receptury"), QStringLiteral("Label2"), this));
    layout->addWidget(m_recipesGrid, 161);
    layout->addLayout(buttons);
    setTabOrder(m_withoutNormsGrid, m_withNormsGrid);
    setTabOrder(m_withNormsGrid, m_recipesGrid);
}

QTableView *OpenDocumentDialog::makeGrid(const QString &name, int listKind, const QStringList &titles, const QList<int> &widths)
{
    auto *grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setProperty(kListKindProperty, listKind);
    // The model is owned by the grid and has one column per title.
    auto *model = new QStandardItemModel(0, titles.size(), grid);
    model->setHorizontalHeaderLabels(titles);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(column, widths.at(column));
    // The filter lets focus reaching a grid by keyboard choose its list, as a press does.
    grid->installEventFilter(this);
    // A click selects the list even where the window is not active and no focus moves.
    connect(grid, &QTableView::pressed, this, [this, listKind] { chooseList(listKind); });
    // A double-click opens the row only when that list has a current row with a key.
    connect(grid, &QTableView::doubleClicked, this, [this, listKind] { gridDoubleClicked(listKind); });
    return grid;
}

bool OpenDocumentDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Only the three grids carry the property; other watched objects give an invalid variant
        // and change nothing.
        const QVariant listKind = watched->property(kListKindProperty);
        if (listKind.isValid())
            chooseList(listKind.toInt());
    }
    return QDialog::eventFilter(watched, event);
}

// Kinds other than 1, 2 and 5, including 0, give nullptr; the loops over {5, 1, 2} rely on each of
// those being non-null.
QTableView *OpenDocumentDialog::grid(int listKind) const
{
    switch (listKind) {
    case 1: return m_withNormsGrid;
    case 2: return m_recipesGrid;
    case 5: return m_withoutNormsGrid;
    default: return nullptr;
    }
}

void OpenDocumentDialog::setMode(Mode mode)
{
    m_openButton->setVisible(mode == Mode::Open);
    m_duplicateButton->setVisible(mode == Mode::Duplicate);
    m_deleteButton->setVisible(mode == Mode::Delete);
}

QString OpenDocumentDialog::chosenKey() const
{
    const QTableView *view = grid(m_listKind);
    if (!view || !view->currentIndex().isValid())
        return QString();
    // The key is column 0 of the current row: AN_NUMBER for analyses, NUMER for recipe cards.
    return view->model()->index(view->currentIndex().row(), 0).data().toString();
}

int OpenDocumentDialog::exec()
{
    // A failed read returns Rejected without showing the dialog at all.
    if (!loadContents())
        return QDialog::Rejected;
    // QDialog::exec() shows the dialog through setVisible; the flag tells that call the lists were
    // read just now, so they are not read twice.
    m_listsJustLoaded = true;
    return QDialog::exec();
}

void OpenDocumentDialog::setVisible(bool visible)
{
    // Lists that could not be read are never shown: an empty list would say there is
    // nothing stored, an old one would offer what may be gone.
    const bool justLoaded = std::exchange(m_listsJustLoaded, false);
    // Reads only on a change from hidden to shown; returning without calling the base keeps the
    // dialog hidden.
    if (visible && !isVisible() && !justLoaded && !loadContents())
        return;
    QDialog::setVisible(visible);
}

bool OpenDocumentDialog::loadContents()
{
    // No list is chosen while reading, so a failure cannot leave the old choice pointing at
    // emptied grids.
    m_listKind = 0;
    bool loaded = true;
    // loaded becomes true only when reloadLists returns; when it throws, loaded stays false.
    runShowingExceptions([&] {
        loaded = false;
        reloadLists();
        loaded = true;
    });
    if (loaded) {
        // The order is the lists' top-to-bottom order on screen; with no analyses without norms
        // but three with norms, list 1 is chosen on its first row.
        for (int listKind : {5, 1, 2}) {
            QTableView *view = grid(listKind);
            if (view->model()->rowCount() > 0) {
                chooseList(listKind);
                view->setFocus();
                return true;
            }
        }
    }
    // Reached when every list is empty or reading failed; no row is highlighted then.
    chooseList(DocumentLists::kNone);
    return loaded;
}

void OpenDocumentDialog::chooseList(int listKind)
{
    // Stores the kind before highlighting; the row selected is the current index fill() set
    // without selecting it.
    m_listKind = listKind;
    // The highlighted row is the one the buttons act on: no other list keeps a highlight.
    for (int kind : {5, 1, 2}) {
        QTableView *view = grid(kind);
        if (kind != listKind)
            view->clearSelection();
        else if (view->currentIndex().isValid())
            view->selectRow(view->currentIndex().row());
    }
}

void OpenDocumentDialog::reloadLists()
{
    // Any DbError empties all three grids and is passed on, so the lists are never shown half
    // read.
    try {
        // What other workstations have stored or renamed since this one's transaction began.
        RowVersions::seeNewestUnlessWritten(m_database);
        // An analysis whose institution is gone is still listed, with an empty name.
        const QString analyses = QStringLiteral(
            "SELECT a.AN_NUMBER, p.PLACE_NAME, a.RODZAJ FROM ANALYSIS a "
            "LEFT JOIN PLACES p ON p.ID_PLACES = a.PLACE_ID WHERE a.RODZAJ %1 :RODZAJ ORDER BY a.AN_NUMBER");
        {
            SqlQuery query = m_database.query();
            // The placeholder in the analyses query gets "=" here and "<>" below, both bound to
            // the same RODZAJ value.
            query.prepare(analyses.arg(QLatin1Char('='))).bind(QStringLiteral("RODZAJ"), kWithoutNormsKind).exec();
            fill(m_withoutNormsGrid, query);
        }
        {
            SqlQuery query = m_database.query();
            query.prepare(analyses.arg(QStringLiteral("<>"))).bind(QStringLiteral("RODZAJ"), kWithoutNormsKind).exec();
            fill(m_withNormsGrid, query);
        }
        {
            SqlQuery query = m_database.query();
            // Recipe cards are ordered by title, then by number.
            query.exec(QStringLiteral("SELECT NUMER, TYTUL, DATA FROM RECEPTURY ORDER BY TYTUL, NUMER"));
            fill(m_recipesGrid, query);
        }
    } catch (const DbError &) {
        for (QTableView *view : {m_withoutNormsGrid, m_withNormsGrid, m_recipesGrid}) {
            auto *model = static_cast<QStandardItemModel *>(view->model());
            model->removeRows(0, model->rowCount());
        }
        throw;
    }
}

void OpenDocumentDialog::gridDoubleClicked(int listKind)
{
    // Sets the list directly, as the double-clicked grid may not be the chosen one yet.
    m_listKind = listKind;
    if (!chosenKey().isEmpty())
        accept();
}

void OpenDocumentDialog::onConfirmClicked()
{
    // Accepts even with nothing chosen; the caller then sees listKind() 0 or an empty chosenKey().
    accept();
}

void OpenDocumentDialog::onDuplicateClicked()
{
    accept();
}

void OpenDocumentDialog::onDeleteClicked()
{
    const QString key = chosenKey();
    // Warns and stays open when no list is chosen or the chosen list has no current row.
    if (m_listKind == DocumentLists::kNone || key.isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), QStringLiteral("Nie wybrano żadnego pliku"), this);
        return;
    }
    const QString question = m_listKind == DocumentLists::kRecipes ? QStringLiteral("Czy usunąć recepturę nr %1?")
                                           : QStringLiteral("Czy usunąć analizę nr %1?");
    if (!Msg::askYesNo(QStringLiteral("Uwaga"), question.arg(key), this))
        return;
    // Copies taken now, because deleteDocument resets m_listKind to 0.
    const int listKind = m_listKind;
    // The current row before deletion, used after rereading to keep the highlight in place.
    const int row = grid(listKind)->currentIndex().row();
    const bool deleted = deleteDocument(key, listKind);
    if (deleted)
        emit documentDeleted(listKind, key);
    // The highlight stays in the list the user works in, on the row that took the deleted
    // one's place: the next "Usuń" acts there, never in another list. Lists that cannot be
    // read again close the dialog, the failure told.
    bool reloaded = false;
    runShowingExceptions([&] {
        reloadLists();
        reloaded = true;
    });
    // After a failed reread no list is chosen and the dialog closes rejected.
    if (!reloaded) {
        chooseList(0);
        reject();
        return;
    }
    QTableView *view = grid(listKind);
    const int rows = view->model()->rowCount();
    // Clamps to the last row: deleting row index 4 of 5 leaves 4 rows, so min(4, 3) puts the
    // highlight on index 3.
    if (rows > 0)
        view->selectionModel()->setCurrentIndex(view->model()->index(std::min(row, rows - 1), 0),
                                                QItemSelectionModel::NoUpdate);
    chooseList(listKind);
}

void OpenDocumentDialog::deleteDocumentRows(Database &db, const QString &key, int kind)
{
    // Kinds 1 and 5 are both analyses and share one storage; other kinds write nothing.
    if (kind == DocumentLists::kAnalyses || kind == DocumentLists::kWithoutNorms) {
        AnalysisStorage::deleteRows(db, key);
    } else if (kind == DocumentLists::kRecipes) {
        RecipeStorage::deleteRows(db, key);
    }
}

bool OpenDocumentDialog::deleteDocument(const QString &key, int kind)
{
    // Kinds other than 1, 2 and 5 delete nothing and report false.
    if (kind != DocumentLists::kAnalyses && kind != DocumentLists::kRecipes && kind != DocumentLists::kWithoutNorms)
        return false;
    try {
        TransactionGuard guard(m_database);
        deleteDocumentRows(m_database, key, kind);
        // The result is whatever Msg::commit reports, so a failed commit gives false.
        const bool committed = Msg::commit(guard, this);
        // Resets the chosen list even when the commit failed; onDeleteClicked works from its own
        // copy.
        m_listKind = 0;
        return committed;
    } catch (const DbError &e) {
        // A database error is shown to the user and reported as false; the exception goes no
        // further.
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
}
