/*
 * Builds a four-tab recipe card editor whose widgets are the only store of the card's state;
 * toCard() copies them into a RecipeCard and showCard() copies one back. The product grid always
 * ends in one empty row: clearProductGrid leaves just that row, appendProductRow fills it and adds
 * a new one, and productRows and row removal leave it out. Nutrition is computed from the grid
 * rows, the weight kind and the consumer group whenever the nutrition tab becomes current or a
 * report is asked for. The last successful result is kept for printing, and saving and printing
 * are passed to the host as signals.
 */
#include "recipes/RecipeCardWindow.h"

#include "analysis/DayGrids.h"
#include "analysis/QuantityDelegate.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"
#include "widgets/TypingFilters.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Handed to QuantityDelegate as the weight column; productRows reads the weight text from this
// same column.
constexpr int kWeightColumn = 1;
constexpr int kSourceColumn = 2; // "Baza": the row's catalogue code

// The three product column titles, also restored by loadContents after resetForOpen has renamed
// the first two.
const QStringList kProductTitles{QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość [g]"), QStringLiteral("Baza")};
// The order must match RecipeConsumer's values, because the combo index is cast to and from that
// enum in clearFields, toCard, showCard and refreshNutrition.
const QStringList kConsumers{QStringLiteral("Dzieci do lat 6"), QStringLiteral("Pozostałe grupy")};

// A named single-line field capped at maxLength characters, whose whole text is selected when it
// is clicked.
QLineEdit *textEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMaxLength(maxLength);
    TypingFilters::selectAllWhenClicked(edit);
    return edit;
}

// A read-only box after a number field: "g", "minut".
QLineEdit *unitBox(const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(50);
    return box;
}

// The institution's name or address, filled from the user data and never typed here: it
// looks read-only, takes no focus, and when empty says where it is entered.
QLineEdit *firmBox(const QString &name, QWidget *parent)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    // Painting the base in the window colour makes the box look like a label rather than an
    // editable field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
    box->setPlaceholderText(QStringLiteral("Uzupełnij w menu Pomoc → Dane użytkownika"));
    box->setToolTip(QStringLiteral("Dane z menu Pomoc → Dane użytkownika"));
    return box;
}

// Puts a number field and its unit box on one row. Zero margins keep the row aligned with the
// form's other fields, and the stretch takes up the remaining width.
QWidget *withUnit(QLineEdit *edit, const QString &unit, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(unitBox(unit, holder));
    row->addStretch();
    return holder;
}

QTableWidgetItem *cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

// Returns empty text for a cell that has no item, such as a cell of the trailing empty row or one
// never edited.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

RecipeCardWindow::RecipeCardWindow(Database &db, QWidget *parent)
    : QWidget(parent),
      m_database(db)
{
    setObjectName(QStringLiteral("Receptury"));
    setWindowTitle(QStringLiteral("Receptura"));

    m_pages = named(new QTabWidget(this), QStringLiteral("PCReceptury"));
    m_pages->addTab(buildGeneralPage(), QStringLiteral("Ogólne"));
    m_pages->addTab(buildProductsPage(), QStringLiteral("Lista składników dla 1 porcji potrawy"));
    m_pages->addTab(buildPreparationPage(), QStringLiteral("Sposób przygotowania potrawy"));
    m_nutritionPage = buildNutritionPage();
    m_pages->addTab(m_nutritionPage, QStringLiteral("Informacja żywieniowa dla 1 porcji potrawy"));
    // The nutrition tab is recomputed each time it becomes current, so it reflects the grid as it
    // was edited on the other tabs.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_nutritionPage)
            refreshNutrition();
    });

    auto *reportButton = named(new QPushButton(QStringLiteral("Raport"), this), QStringLiteral("ReportBut"));
    auto *closeButton = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("ZamknijBut"));
    connect(reportButton, &QPushButton::clicked, this, &RecipeCardWindow::onReportClicked);
    connect(closeButton, &QPushButton::clicked, this, &RecipeCardWindow::onCloseClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reportButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // Runs last because clearFields touches widgets on every page, so all four pages must already
    // be built.
    loadContents();
}

QWidget *RecipeCardWindow::buildGeneralPage()
{
    auto *page = named(new QWidget, QStringLiteral("TSOgolne"));
    m_firmName = firmBox(QStringLiteral("ENazwaZ"), page);
    m_firmAddress = firmBox(QStringLiteral("EAdresZ"), page);
    m_number = textEdit(QStringLiteral("MNumer"), 28, page);
    m_book = textEdit(QStringLiteral("MKsiega"), 28, page);
    m_title = textEdit(QStringLiteral("MTytul"), 60, page);
    m_dishName = textEdit(QStringLiteral("MNazwa"), 60, page);
    m_author = textEdit(QStringLiteral("MAutor"), 60, page);
    // Dates are picked from a calendar and shown as year/month/day.
    m_date = named(new QDateEdit(page), QStringLiteral("Data"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_manager = textEdit(QStringLiteral("MKierownik"), 60, page);
    m_responsible = textEdit(QStringLiteral("MOdpowiedzialna"), 60, page);
    m_diet = textEdit(QStringLiteral("MRodzDiety"), 28, page);
    // A fixed choice: the losses know only these two groups.
    m_consumer = named(new QComboBox(page), QStringLiteral("CBIdKonsumenta"));
    m_consumer->addItems(kConsumers);
    m_dishGroup = textEdit(QStringLiteral("MGrupaPotraw"), 15, page);
    m_portionWeight = textEdit(QStringLiteral("MWaga"), 28, page);
    m_portions = textEdit(QStringLiteral("MLPorcji"), 28, page);
    // Only decimal keys can be typed into the two numeric fields; checkNumberField then normalizes
    // the text when the field is left.
    for (QLineEdit *edit : {m_portionWeight, m_portions})
        TypingFilters::decimalKeys(edit);
    // The portion weight keeps 2 decimals, while the number of portions keeps none.
    connect(m_portionWeight, &QLineEdit::editingFinished, this, [this] { checkNumberField(m_portionWeight, 2); });
    connect(m_portions, &QLineEdit::editingFinished, this, [this] { checkNumberField(m_portions, 0); });

    auto *authorRow = new QWidget(page);
    auto *authorLayout = new QHBoxLayout(authorRow);
    authorLayout->setContentsMargins(0, 0, 0, 0);
    authorLayout->addWidget(m_author, 1);
    authorLayout->addWidget(m_date);

    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Nazwa zakładu :"), m_firmName);
    form->addRow(QStringLiteral("Adres zakładu :"), m_firmAddress);
    form->addRow(QStringLiteral("Nr receptury:"), m_number);
    form->addRow(QStringLiteral("Księga HACCP :"), m_book);
    form->addRow(QStringLiteral("Tytuł :"), m_title);
    form->addRow(QStringLiteral("Nazwa potrawy :"), m_dishName);
    form->addRow(QStringLiteral("Autor receptury/data utworzenia receptury :"), authorRow);
    form->addRow(QStringLiteral("Kierownik działu jakości :"), m_manager);
    form->addRow(QStringLiteral("Osoba odpowiedzialna za przygotowanie potrawy :"), m_responsible);
    form->addRow(QStringLiteral("Rodzaj diety :"), m_diet);
    form->addRow(QStringLiteral("Identyfikacja konsumenta :"), m_consumer);
    form->addRow(QStringLiteral("Przynależność do grupy potraw :"), m_dishGroup);
    form->addRow(QStringLiteral("Wielkość porcji jednostkowej potrawy :"), withUnit(m_portionWeight, QStringLiteral("g"), page));
    form->addRow(QStringLiteral("Liczba porcji :"), m_portions);
    return page;
}

QWidget *RecipeCardWindow::buildProductsPage()
{
    auto *page = named(new QWidget, QStringLiteral("TSProdukty"));
    m_productsGrid = named(new QTableWidget(1, 3, page), QStringLiteral("Produkty"));
    m_productsGrid->setHorizontalHeaderLabels(kProductTitles);
    m_productsGrid->setColumnWidth(0, 420);
    m_productsGrid->setColumnWidth(1, 100);
    m_productsGrid->setColumnWidth(2, 60);
    m_productsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_productsGrid->setItemDelegate(new QuantityDelegate(kWeightColumn, m_productsGrid));
    // Typing any key starts editing the current cell, so values can be entered without
    // double-clicking first.
    m_productsGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);

    m_productsMenu = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    m_removeRowAction = named(m_productsMenu->addAction(QStringLiteral("Usuń")), QStringLiteral("Usu1"));
    connect(m_removeRowAction, &QAction::triggered, this, &RecipeCardWindow::onRemoveRowTriggered);
    m_productsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position arrives in viewport coordinates, so it is mapped through the viewport
    // rather than the grid to open the menu under the cursor.
    connect(m_productsGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { m_productsMenu->popup(m_productsGrid->viewport()->mapToGlobal(position)); });

    m_allergens = textEdit(QStringLiteral("EAlergie"), 100, page);
    auto *choose = named(new QPushButton(QStringLiteral("Wybór produktów"), page), QStringLiteral("WyborProd"));
    connect(choose, &QPushButton::clicked, this, &RecipeCardWindow::onPickProductsClicked);

    // The weight kind is not the user's to change: market weights unless a stored card says otherwise.
    auto *kind = named(new QGroupBox(QStringLiteral("Rodzaj produktów"), page), QStringLiteral("RodzajProduktow"));
    m_market = named(new QRadioButton(QStringLiteral("Rynkowe"), kind), QStringLiteral("RadioButton1"));
    m_edible = named(new QRadioButton(QStringLiteral("Jadalne"), kind), QStringLiteral("RadioButton2"));
    auto *kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(m_market);
    kindLayout->addWidget(m_edible);
    // The group is hidden, but its checked button is still what toCard and refreshNutrition read
    // as the weight kind.
    m_market->setChecked(true);
    kind->hide();

    auto *allergens = new QHBoxLayout;
    allergens->addWidget(new QLabel(QStringLiteral("Składniki, które mogą powodować reakcje alergiczne :"), page));
    allergens->addWidget(m_allergens, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(boldLabel(QStringLiteral("Lista produktów dla 1 porcji potrawy"), page));
    layout->addWidget(m_productsGrid, 1);
    layout->addLayout(allergens);
    layout->addLayout(buttons);
    layout->addWidget(kind);
    return page;
}

QWidget *RecipeCardWindow::buildPreparationPage()
{
    auto *page = named(new QWidget, QStringLiteral("TSPrzygotowanie"));
    m_preparation = named(new QPlainTextEdit(page), QStringLiteral("MSpPrzygotowania"));
    m_preparation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_serving = textEdit(QStringLiteral("ESpWydawania"), 255, page);
    m_time = textEdit(QStringLiteral("ECzas"), 5, page);
    TypingFilters::decimalKeys(m_time);
    connect(m_time, &QLineEdit::editingFinished, this, [this] { checkNumberField(m_time, 0); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Opis sposobu wydawania posiłków :"), m_serving);
    form->addRow(QStringLiteral("Czas przygotowania potrawy :"), withUnit(m_time, QStringLiteral("minut"), page));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Sposób przygotowania potrawy"), page));
    layout->addWidget(m_preparation, 1);
    layout->addLayout(form);
    return page;
}

QWidget *RecipeCardWindow::buildNutritionPage()
{
    auto *page = named(new QWidget, QStringLiteral("TSInformacjaZywieniowa"));
    // One row per nutrition component, in the order of RecipeNutrition::components(), so grid row
    // j shows result value j in refreshNutrition.
    m_nutritionGrid = named(new QTableWidget(RecipeNutrition::kComponents, 3, page), QStringLiteral("GSkladniki"));
    m_nutritionGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Składnik"), QStringLiteral("Jednostka"), QStringLiteral("Zawartość")});
    m_nutritionGrid->verticalHeader()->hide();
    m_nutritionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_nutritionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_nutritionGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_nutritionGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_nutritionGrid->setColumnWidth(0, 320);
    m_nutritionGrid->setColumnWidth(1, 90);
    m_nutritionGrid->setColumnWidth(2, 110);
    m_nutritionGrid->verticalHeader()->setDefaultSectionSize(22);
    for (int row = 0; row < RecipeNutrition::kComponents; ++row) {
        const RecipeNutrition::Component &component = RecipeNutrition::components()[row];
        m_nutritionGrid->setItem(row, 0, cell(QString::fromUtf8(component.label)));
        m_nutritionGrid->setItem(row, 1, cell(QString::fromUtf8(component.unit)));
        // The content column starts empty and is filled only by a successful refreshNutrition; the
        // grid accepts no edits.
        m_nutritionGrid->setItem(row, 2, cell(QString()));
        m_nutritionGrid->item(row, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    auto *save = named(new QPushButton(QStringLiteral("Zapisz"), page), QStringLiteral("ZapiszBut"));
    connect(save, &QPushButton::clicked, this, &RecipeCardWindow::onSaveClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(boldLabel(QStringLiteral("Informacja żywieniowa dla 1 porcji potrawy"), page));
    layout->addWidget(m_nutritionGrid, 1);
    layout->addLayout(buttons);
    return page;
}

QString RecipeCardWindow::firmName() const
{
    return m_firmName->text();
}

QString RecipeCardWindow::firmAddress() const
{
    return m_firmAddress->text();
}

QString RecipeCardWindow::consumerText() const
{
    return m_consumer->currentText();
}

void RecipeCardWindow::setFirm(const QString &name, const QString &address)
{
    m_firmName->setText(name);
    m_firmAddress->setText(address);
}

// Resets every editable field to a new card's state and shows the first tab; the firm boxes keep
// whatever setFirm last put there.
void RecipeCardWindow::clearFields()
{
    m_pages->setCurrentIndex(0);
    for (QLineEdit *edit : {m_number, m_book, m_title, m_dishName, m_author, m_manager, m_responsible, m_diet,
                            m_dishGroup, m_allergens, m_serving})
        edit->clear();
    m_date->setDate(QDate::currentDate());
    // This selects "Pozostałe grupy" only while kConsumers lists the groups in RecipeConsumer's
    // order.
    m_consumer->setCurrentIndex(int(RecipeConsumer::Others));
    // Each number field is reset to zero, the portion weight written with two decimals, as its
    // checkNumberField keeps it.
    m_portionWeight->setText(QStringLiteral("0,00"));
    m_portions->setText(QStringLiteral("0"));
    m_time->setText(QStringLiteral("0"));
    m_preparation->clear();
    m_market->setChecked(true);
    // Leaves just the single empty row that receives the first product.
    clearProductGrid(m_productsGrid);
}

void RecipeCardWindow::loadContents()
{
    clearFields();
    // Restores the product column titles that resetForOpen may have replaced.
    m_productsGrid->setHorizontalHeaderLabels(kProductTitles);
}

void RecipeCardWindow::resetForOpen()
{
    clearFields();
    // Only the first two headers are replaced; the source column keeps its "Baza" title.
    m_productsGrid->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Lista składników")));
    m_productsGrid->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("Waga")));
}

RecipeCard RecipeCardWindow::toCard() const
{
    RecipeCard card;
    card.number = m_number->text();
    card.book = m_book->text();
    card.title = m_title->text();
    card.dishName = m_dishName->text();
    card.author = m_author->text();
    card.date = m_date->date();
    card.manager = m_manager->text();
    card.responsible = m_responsible->text();
    card.diet = m_diet->text();
    // The combo index becomes the enum directly, so the combo's order and the enum's values must
    // agree.
    card.consumer = RecipeConsumer(m_consumer->currentIndex());
    card.dishGroup = m_dishGroup->text();
    card.portionWeight = m_portionWeight->text();
    card.portions = m_portions->text();
    card.allergens = m_allergens->text();
    card.preparation = m_preparation->toPlainText();
    card.time = m_time->text();
    card.serving = m_serving->text();
    card.marketWeights = m_market->isChecked();
    // The trailing empty row is not part of the card.
    card.products = productRows(m_productsGrid);
    return card;
}

void RecipeCardWindow::showCard(const RecipeCard &card)
{
    m_pages->setCurrentIndex(0);
    m_number->setText(card.number);
    m_book->setText(card.book);
    m_title->setText(card.title);
    m_dishName->setText(card.dishName);
    m_author->setText(card.author);
    if (card.date.isValid())
        m_date->setDate(card.date);
    m_manager->setText(card.manager);
    m_responsible->setText(card.responsible);
    m_diet->setText(card.diet);
    m_consumer->setCurrentIndex(int(card.consumer));
    m_dishGroup->setText(card.dishGroup);
    m_portionWeight->setText(card.portionWeight);
    m_portions->setText(card.portions);
    m_allergens->setText(card.allergens);
    m_preparation->setPlainText(card.preparation);
    m_time->setText(card.time);
    m_serving->setText(card.serving);
    (card.marketWeights ? m_market : m_edible)->setChecked(true);
    // The grid is emptied before appending, so products of a card shown earlier do not remain.
    clearProductGrid(m_productsGrid);
    for (const RecipeProductRow &row : card.products)
        appendProductRow(m_productsGrid, row);
}

void RecipeCardWindow::clearProductGrid(QTableWidget *grid)
{
    // Shrinking to one row drops every row below it; that row's items are then deleted so it is
    // empty again. For example, 3 products plus the empty row (4 rows) become 1 row with no items.
    grid->setRowCount(1);
    for (int column = 0; column < grid->columnCount(); ++column)
        delete grid->takeItem(0, column);
}

void RecipeCardWindow::appendProductRow(QTableWidget *grid, const RecipeProductRow &row)
{
    // The last row is always the empty one, so it is filled in place. With a 1-row grid, target is
    // 0 and the grid grows to 2 rows, leaving the new last row empty.
    const int target = grid->rowCount() - 1;
    grid->setItem(target, 0, cell(row.name));
    grid->setItem(target, 1, cell(row.weight));
    grid->setItem(target, kSourceColumn, cell(row.source));
    grid->setRowCount(target + 2);
}

QList<RecipeProductRow> RecipeCardWindow::productRows(const QTableWidget *grid)
{
    QList<RecipeProductRow> rows;
    // Stops one short of rowCount to skip the trailing empty row; weights are trimmed, while names
    // and sources are kept as they are.
    for (int row = 0; row < grid->rowCount() - 1; ++row)
        rows << RecipeProductRow{cellText(grid, row, 0), cellText(grid, row, 1).trimmed(),
                                 cellText(grid, row, kSourceColumn)};
    return rows;
}

void RecipeCardWindow::checkNumberField(QLineEdit *edit, int decimals)
{
    std::optional<double> value = Numbers::parseDecimal(edit->text());
    // Text that does not parse is reported and replaced by zero, and the field takes focus back so
    // it can be corrected.
    if (!value) {
        Msg::warning(QStringLiteral("Błąd!"), QStringLiteral("Niepoprawna postać liczby w polu ..."), this);
        value = 0.0;
        edit->setFocus();
    }
    // The text is rewritten even when it parsed, rounded to the field's decimals, so the field
    // always holds a normalized number.
    edit->setText(Numbers::formatRounded(*value, decimals));
    // Selecting all only when the field has focus lets the user type straight over the replaced
    // value.
    if (edit->hasFocus())
        edit->selectAll();
}

bool RecipeCardWindow::validateForSave()
{
    QString problem;
    // Only the first product row's name and weight are checked; later rows may be blank.
    const QList<RecipeProductRow> rows = productRows(m_productsGrid);
    // The checks run in a fixed order and only the first failure is reported. For example, an
    // empty number and an empty title show only the number message.
    if (m_number->text().trimmed().isEmpty())
        problem = QStringLiteral("Proszę wpisać nr receptury.");
    else if (m_title->text().trimmed().isEmpty())
        problem = QStringLiteral("Musisz wpisać tytuł.");
    else if (rows.isEmpty() || rows.first().name.trimmed().isEmpty())
        problem = QStringLiteral("Brak produktów.");
    else if (rows.first().weight.isEmpty())
        problem = QStringLiteral("Brak ilości produktów .");
    if (problem.isEmpty())
        return true;
    Msg::warning(QStringLiteral("Błąd"), problem, this);
    return false;
}

void RecipeCardWindow::onSaveClicked()
{
    if (validateForSave())
        emit saveRequested();
}

void RecipeCardWindow::onCloseClicked()
{
    // Inside an MDI area the surrounding frame is closed; otherwise the widget closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void RecipeCardWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before accepting, so listeners drop their pointer while the window still exists; the
    // close is never refused.
    emit closing();
    event->accept();
}

void RecipeCardWindow::onPickProductsClicked()
{
    // Without a picker set, the button does nothing.
    if (!m_productPicker)
        return;
    ProductChoice::Request request;
    request.caller = ProductChoice::Request::Caller::RecipeCard;
    // The picker's callback may run after this window is gone, so it captures only a guarded
    // pointer to the grid, not this, and returns if the grid was destroyed. Otherwise each chosen
    // row is appended before the trailing empty row, with its quantity as the weight text.
    QPointer<QTableWidget> grid = m_productsGrid;
    m_productPicker->choose(request, [grid](const QList<DayProductRow> &rows) {
        if (!grid)
            return;
        for (const DayProductRow &row : rows)
            appendProductRow(grid, RecipeProductRow{row.name, row.quantity, row.source});
    });
}

void RecipeCardWindow::onRemoveRowTriggered()
{
    const int row = m_productsGrid->currentRow();
    // The closing empty row stays: it receives the next product.
    if (row < 0 || row >= m_productsGrid->rowCount() - 1)
        return;
    m_productsGrid->removeRow(row);
}

bool RecipeCardWindow::renameRows(const QString &source, const QString &oldName, const QString &newName)
{
    // Delegates to DayGrids with the source column, where each row's catalogue code is kept.
    return DayGrids::renameRows(m_productsGrid, kSourceColumn, source, oldName, newName);
}

bool RecipeCardWindow::refreshNutrition()
{
    RecipeNutrition::Result result;
    // A database error, or a problem found in the weights, aborts with a message and leaves both
    // the grid and m_portionValues unchanged.
    try {
        result = RecipeNutrition::compute(m_database, productRows(m_productsGrid), m_market->isChecked(),
                                          RecipeConsumer(m_consumer->currentIndex()));
    } catch (const DbError &e) {
        Msg::warning(QStringLiteral("Błąd"), e.fullText(), this);
        return false;
    }
    if (!result.problem.isEmpty()) {
        Msg::warning(QStringLiteral("Błąd"), result.problem, this);
        return false;
    }
    // Products or dishes that could not be found only produce a warning; the values are still
    // shown, computed without them.
    if (!result.unnamed.isEmpty())
        Msg::warning(QStringLiteral("Ostrzeżenie"),
                     result.unnamed.message(m_market->isChecked() ? WeightKind::Market : WeightKind::Edible,
                                            QStringLiteral("receptura")),
                     this);
    // Kept for onReportClicked and portionValues(); grid row j shows value j, rounded by
    // RecipeNutrition::format.
    m_portionValues = result.values;
    for (int row = 0; row < RecipeNutrition::kComponents; ++row)
        m_nutritionGrid->item(row, 2)->setText(RecipeNutrition::format(m_portionValues[row]));
    return true;
}

void RecipeCardWindow::onReportClicked()
{
    // Recomputes first so the report never prints stale values; if the computation fails, nothing
    // is printed.
    if (!refreshNutrition())
        return;
    emit printRequested(toCard(), m_portionValues);
}
