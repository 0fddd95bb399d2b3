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
#include <QTableView>
#include <QVBoxLayout>

QPointer<AllProductComponentsWindow> allProductComponentsWindow;

namespace {

QGroupBox *pairBox(const QString &name, QRadioButton *first, QRadioButton *second, QWidget *parent)
{
    auto *box = named(new QGroupBox(QStringLiteral("Rodzaj produktów"), parent), name);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

AllProductComponentsWindow::AllProductComponentsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AllProdN"));
    setWindowTitle(QStringLiteral("Wszystkie składniki produktów"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1097, 567);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Szukaj :"), this), QStringLiteral("Label1"));
    EdSzukaj = named(new QLineEdit(this), QStringLiteral("EdSzukaj"));
    EdSzukaj->setFixedWidth(179);
    CheckIZZ = named(new QRadioButton(QStringLiteral("IŻŻ"), this), QStringLiteral("CheckIZZ"));
    CheckWlasna = named(new QRadioButton(QStringLiteral("Własne"), this), QStringLiteral("CheckWlasna"));
    CheckIZZ->setChecked(true);
    GroupBox1 = pairBox(QStringLiteral("GroupBox1"), CheckIZZ, CheckWlasna, this);
    RynkRadio = named(new QRadioButton(QStringLiteral("Rynkowe"), this), QStringLiteral("RynkRadio"));
    JadRadio = named(new QRadioButton(QStringLiteral("Jadalne"), this), QStringLiteral("JadRadio"));
    RynkRadio->setChecked(true);
    GroupBox6 = pairBox(QStringLiteral("GroupBox6"), RynkRadio, JadRadio, this);
    GroupBox6->setVisible(false);
    top->addWidget(Label1);
    top->addWidget(EdSzukaj);
    top->addStretch(1);
    top->addWidget(GroupBox6);
    top->addWidget(GroupBox1);
    top->addStretch(2);
    layout->addLayout(top);

    m_model = new AllProductsModel(this);
    DBGrid1 = named(new QTableView(this), QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    QHeaderView *titles = DBGrid1->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSortIndicatorShown(true);
    // The component columns are narrow: their titles wrap over up to three lines, and the
    // tooltip of each holds the whole title with its unit.
    titles->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    titles->setTextElideMode(Qt::ElideNone);
    titles->setMinimumHeight(DBGrid1->fontMetrics().lineSpacing() * 3 + 8);
    layout->addWidget(DBGrid1, 1);

    auto *bottom = new QHBoxLayout;
    ZamknijBut = named(new QPushButton(QStringLiteral("Zamknij"), this), QStringLiteral("ZamknijBut"));
    ZamknijBut->setFocusPolicy(Qt::NoFocus);
    ZamknijBut->setMinimumSize(113, 40);
    bottom->addStretch(1);
    bottom->addWidget(ZamknijBut);
    layout->addLayout(bottom);

    for (QRadioButton *button : {CheckIZZ, CheckWlasna, RynkRadio, JadRadio})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && m_shown)
                refreshProducts();
        });
    connect(EdSzukaj, &QLineEdit::textChanged, this, [this] {
        if (m_shown)
            refreshProducts();
    });
    EdSzukaj->installEventFilter(this);
    connect(titles, &QHeaderView::sectionClicked, this, &AllProductComponentsWindow::onTitleClicked);
    connect(ZamknijBut, &QPushButton::clicked, this, &QWidget::close);
}

void AllProductComponentsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_shown)
        loadContents();
}

bool AllProductComponentsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click into the search box reads the list anew.
    if (watched == EdSzukaj && event->type() == QEvent::MouseButtonPress && m_shown)
        refreshProducts();
    return QWidget::eventFilter(watched, event);
}

void AllProductComponentsWindow::loadContents()
{
    RynkRadio->setChecked(true);
    TableName = productTable(ProductCatalogue::Institute, WeightKind::Market);
    SortField = QStringLiteral("KOD");
    SortDirection = 1;
    EdSzukaj->clear();
    EdSzukaj->setFocus();

    // Component columns are titled from the stored names, by number.
    QStringList titles = AllProductsModel::fields();
    titles[2] = QStringLiteral("Nazwa produktu");
    titles.last() = QStringLiteral("Alergeny");
    try {
        const QMap<int, ComponentName> names = ComponentNames(*DB).names();
        for (auto it = names.begin(); it != names.end(); ++it)
            titles[AllProductsModel::kFirstComponentColumn + it.key() - 1] = ComponentNames::titleOf(it.key(), it.value());
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    m_model->setTitles(titles);
    DBGrid1->setColumnWidth(0, 40);
    DBGrid1->setColumnWidth(1, 60);
    DBGrid1->setColumnWidth(2, 320);
    for (int column = AllProductsModel::kFirstComponentColumn; column < AllProductsModel::kColumnCount - 1; ++column)
        DBGrid1->setColumnWidth(column, 60);

    m_shown = true;
    refreshProducts();
}

void AllProductComponentsWindow::chooseTable()
{
    if (!CheckIZZ->isChecked() && !CheckWlasna->isChecked())
        return;
    if (!RynkRadio->isChecked() && !JadRadio->isChecked())
        return;
    TableName = productTable(CheckIZZ->isChecked() ? ProductCatalogue::Institute : ProductCatalogue::Own,
                             RynkRadio->isChecked() ? WeightKind::Market : WeightKind::Edible);
}

void AllProductComponentsWindow::refreshProducts()
{
    chooseTable();
    const bool ascending = SortDirection == 1;
    try {
        m_model->load(*DB, TableName, EdSzukaj->text(), SortField, ascending);
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("Błąd"), e.fullText(), this);
    }
    const int column = AllProductsModel::fields().indexOf(SortField);
    DBGrid1->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void AllProductComponentsWindow::onTitleClicked(int column)
{
    if (column < 0 || column >= AllProductsModel::kColumnCount)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    SortBookmark = current.isValid() ? current.row() : -1;
    SortField = AllProductsModel::fields().at(column);
    SortDirection = SortDirection == 1 ? 2 : 1;
    refreshProducts();
    // The same place in the list, now holding whichever product sorts there.
    if (SortBookmark >= 0 && SortBookmark < m_model->rowCount()) {
        const QModelIndex place = m_model->index(SortBookmark, current.column());
        DBGrid1->setCurrentIndex(place);
        DBGrid1->scrollTo(place);
    }
}
