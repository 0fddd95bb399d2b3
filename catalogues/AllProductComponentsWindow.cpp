/*
 * Shows every product of one catalogue, with all its component values, in a sortable table.
 * Nothing loads until the first show that the program itself makes. At that point loadContents
 * resets the choices, titles the component columns from the stored names and sizes each column. It
 * then sets m_shown, and from then on radio toggles, typing, clicks into the search box and title
 * clicks all call refreshProducts. refreshProducts picks the table from the radio buttons and
 * reloads the model with the search text and sort order. It then places the sort arrow and the
 * current row.
 */
#include "catalogues/AllProductComponentsWindow.h"

#include "catalogues/AllProductsModel.h"
#include "catalogues/ProductStorage.h"
#include "components/ComponentNames.h"
#include "db/Database.h"
#include "widgets/FormParts.h"
#include "widgets/MessageBox.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A column's width: the narrowest, from its usual one up, at which its title wraps over no
// more lines than the header holds and cuts no word. The title is measured bold, as the
// header draws the titles over the current row's cells, and beside the order arrow that a
// title click puts into it.
int titledColumnWidth(const QHeaderView *header, const QString &title, int usualWidth)
{
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    // The arrow is requested so that subElementRect leaves room for it in the label rectangle.
    option.sortIndicator = QStyleOptionHeader::SortDown;
    // The 1000-pixel width only has to exceed any label; the frame is whatever the label does not
    // cover, e.g. a 980-pixel label gives a frame of 20.
    option.rect = QRect(0, 0, 1000, header->minimumHeight());
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const int frame = option.rect.width() - label.width();
    // Widths are compared as label widths: with a frame of 20, a usual width of 60 starts the
    // search at 40.
    int width = usualWidth - frame;
    // Each word's advance plus one pixel is a lower bound, so no single word has to break.
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        width = qMax(width, metrics.horizontalAdvance(word) + 1);
    // Widens in 4-pixel steps until the wrapped title fits the label's height (about three lines
    // here), but stops at the full label width; e.g. a title needing four lines at 40 pixels is
    // tried at 44, 48 and so on.
    while (width < label.width()
           && metrics.boundingRect(QRect(0, 0, width, 10 * label.height()), Qt::TextWordWrap, title).height()
                  > label.height())
        width += 4;
    // Adds the frame back so the result is a section width.
    return width + frame;
}

// Both pairs carry the title "Rodzaj produktów"; only the object name tells them apart. Each box
// becomes its buttons' parent, so the two pairs exclude separately.
QGroupBox *pairBox(const QString &name, QRadioButton *first, QRadioButton *second, QWidget *parent)
{
    auto *box = named(new QGroupBox(QStringLiteral("Rodzaj produktów"), parent), name);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

AllProductComponentsWindow::AllProductComponentsWindow(Database &database, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_database(database)
{
    setObjectName(QStringLiteral("AllProdN"));
    setWindowTitle(QStringLiteral("Wszystkie składniki produktów"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1097, 567);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_searchLabel = named(new QLabel(QStringLiteral("Szukaj :"), this), QStringLiteral("Label1"));
    m_searchEdit = named(new QLineEdit(this), QStringLiteral("EdSzukaj"));
    m_searchEdit->setFixedWidth(179);
    m_instituteRadio = named(new QRadioButton(QStringLiteral("IŻŻ"), this), QStringLiteral("CheckIZZ"));
    m_ownRadio = named(new QRadioButton(QStringLiteral("Własne"), this), QStringLiteral("CheckWlasna"));
    m_instituteRadio->setChecked(true);
    m_catalogueBox = pairBox(QStringLiteral("GroupBox1"), m_instituteRadio, m_ownRadio, this);
    m_marketRadio = named(new QRadioButton(QStringLiteral("Rynkowe"), this), QStringLiteral("RynkRadio"));
    m_edibleRadio = named(new QRadioButton(QStringLiteral("Jadalne"), this), QStringLiteral("JadRadio"));
    m_marketRadio->setChecked(true);
    m_weightBox = pairBox(QStringLiteral("GroupBox6"), m_marketRadio, m_edibleRadio, this);
    // Hidden, so the user cannot switch it; refreshes use the market table set by loadContents.
    m_weightBox->setVisible(false);
    top->addWidget(m_searchLabel);
    top->addWidget(m_searchEdit);
    top->addStretch(1);
    top->addWidget(m_weightBox);
    top->addWidget(m_catalogueBox);
    top->addStretch(2);
    layout->addLayout(top);

    m_model = new AllProductsModel(this);
    m_productsGrid = named(new QTableView(this), QStringLiteral("DBGrid1"));
    m_productsGrid->setModel(m_model);
    m_productsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_productsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_productsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_productsGrid->verticalHeader()->setVisible(false);
    m_productsGrid->verticalHeader()->setDefaultSectionSize(m_productsGrid->fontMetrics().height() + 6);
    QHeaderView *titles = m_productsGrid->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSortIndicatorShown(true);
    // The component columns are narrow: their titles wrap over up to three lines, and the
    // tooltip of each holds the whole title with its unit.
    titles->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    titles->setTextElideMode(Qt::ElideNone);
    // Three text lines plus 8 pixels, the height that titledColumnWidth fits the titles into.
    titles->setMinimumHeight(m_productsGrid->fontMetrics().lineSpacing() * 3 + 8);
    layout->addWidget(m_productsGrid, 1);

    auto *bottom = new QHBoxLayout;
    m_closeButton = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("ZamknijBut"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setMinimumSize(113, 40);
    bottom->addStretch(1);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    // Only a button becoming checked reloads; the partner's unchecking also fires toggled and is
    // ignored. Before the first load, m_shown keeps the resets in loadContents from reloading.
    for (QRadioButton *button : {m_instituteRadio, m_ownRadio, m_marketRadio, m_edibleRadio})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && m_shown)
                refreshProducts();
        });
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this] {
        if (m_shown)
            refreshProducts();
    });
    m_searchEdit->installEventFilter(this);
    connect(titles, &QHeaderView::sectionClicked, this, &AllProductComponentsWindow::onTitleClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void AllProductComponentsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // load nothing.
    if (!event->spontaneous() && !m_shown)
        loadContents();
}

bool AllProductComponentsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click into the search box reads the list anew.
    if (watched == m_searchEdit && event->type() == QEvent::MouseButtonPress && m_shown)
        refreshProducts();
    // The event goes on to the line edit, so the click still places the cursor.
    return QWidget::eventFilter(watched, event);
}

void AllProductComponentsWindow::loadContents()
{
    // Runs only while m_shown is false, so this toggle and the clear below reload nothing yet.
    m_marketRadio->setChecked(true);
    m_tableName = productTable(ProductCatalogue::Institute, WeightKind::Market);
    m_sortField = QStringLiteral("KOD");
    m_sortDirection = 1;
    m_searchEdit->clear();
    m_searchEdit->setFocus();

    // Component columns are titled from the stored names, by number.
    QStringList titles = AllProductsModel::fields();
    // fields() gives the titles as field names; the name column and the last column get readable
    // titles instead.
    titles[2] = QStringLiteral("Nazwa produktu");
    titles.last() = QStringLiteral("Alergeny");
    try {
        const QMap<int, ComponentName> names = ComponentNames(m_database).names();
        for (auto it = names.begin(); it != names.end(); ++it)
            titles[AllProductsModel::kFirstComponentColumn + it.key() - 1] = ComponentNames::titleOf(it.key(), it.value());
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    m_model->setTitles(titles);
    QHeaderView *header = m_productsGrid->horizontalHeader();
    for (int column = 0; column < AllProductsModel::kColumnCount; ++column) {
        int usual = 60; // LP 40, KOD and the components 60, the name 320
        if (column == 0)
            usual = 40;
        else if (column == 2)
            usual = 320;
        else if (column == AllProductsModel::kColumnCount - 1)
            usual = header->defaultSectionSize();
        m_productsGrid->setColumnWidth(column, titledColumnWidth(header, titles[column], usual));
    }

    // Set before the refresh; from here on the signal handlers reload as well.
    m_shown = true;
    refreshProducts();
}

void AllProductComponentsWindow::chooseTable()
{
    // With neither button of a pair checked, the previous table stays.
    if (!m_instituteRadio->isChecked() && !m_ownRadio->isChecked())
        return;
    if (!m_marketRadio->isChecked() && !m_edibleRadio->isChecked())
        return;
    m_tableName = productTable(m_instituteRadio->isChecked() ? ProductCatalogue::Institute : ProductCatalogue::Own,
                             m_marketRadio->isChecked() ? WeightKind::Market : WeightKind::Edible);
}

void AllProductComponentsWindow::refreshProducts()
{
    chooseTable();
    const bool ascending = m_sortDirection == 1;
    try {
        m_model->load(m_database, m_tableName, m_searchEdit->text(), m_sortField, ascending);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    const int column = AllProductsModel::fields().indexOf(m_sortField);
    m_productsGrid->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Every reload makes the first row current, if there is one.
    if (m_model->rowCount() > 0)
        m_productsGrid->setCurrentIndex(m_model->index(0, 0));
}

void AllProductComponentsWindow::onTitleClicked(int column)
{
    if (column < 0 || column >= AllProductsModel::kColumnCount)
        return;
    const QModelIndex current = m_productsGrid->currentIndex();
    m_sortBookmark = current.isValid() ? current.row() : -1;
    m_sortField = AllProductsModel::fields().at(column);
    // Every title click flips the direction, even on a new column: after ascending by KOD, a click
    // on the name sorts names descending.
    m_sortDirection = m_sortDirection == 1 ? 2 : 1;
    refreshProducts();
    // The same place in the list, now holding whichever product sorts there.
    if (m_sortBookmark >= 0 && m_sortBookmark < m_model->rowCount()) {
        const QModelIndex place = m_model->index(m_sortBookmark, current.column());
        m_productsGrid->setCurrentIndex(place);
        m_productsGrid->scrollTo(place);
    }
}
