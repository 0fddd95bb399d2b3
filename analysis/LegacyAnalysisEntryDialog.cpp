#include "analysis/LegacyAnalysisEntryDialog.h"

#include "analysis/NormPickerDialog.h"
#include "analysis/StrToIntNoSpaces.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<LegacyAnalysisEntryDialog> legacyAnalysisEntryDialog;

namespace {

const QStringList kDayTabs{QStringLiteral("Pierwszy"), QStringLiteral("Drugi"),  QStringLiteral("Trzeci"),
                           QStringLiteral("Czwarty"),  QStringLiteral("Piąty"),  QStringLiteral("Szósty"),
                           QStringLiteral("Siódmy"),   QStringLiteral("Ósmy"),   QStringLiteral("Dziewiąty"),
                           QStringLiteral("Dziesiąty")};

QLineEdit *maskedEdit(const QString &name, const QString &mask, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask(mask);
    return edit;
}

int countOf(const QLineEdit *edit)
{
    return tryStrToIntNoSpaces(edit->text()).value_or(0);
}

} // namespace

LegacyAnalysisEntryDialog::LegacyAnalysisEntryDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputDatesForm"));
    setWindowTitle(QStringLiteral("Wprowadzanie"));
    setWindowFlag(Qt::Tool);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Usu1 = PopupMenu1->addAction(QStringLiteral("Usuń"));
    Usu1->setObjectName(QStringLiteral("Usu1"));
    connect(Usu1, &QAction::triggered, this, &LegacyAnalysisEntryDialog::onRemoveRowTriggered);
    auto attachMenu = [this](QWidget *widget) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint &at) {
            m_popupTarget = widget;
            PopupMenu1->popup(widget->mapToGlobal(at));
        });
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // "Osoby"
    auto *peoplePage = new QWidget;
    peoplePage->setObjectName(QStringLiteral("PeopleTab"));
    ComboBox1 = new QComboBox(peoplePage);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Całodzienny"), QStringLiteral("I Śniadanie"), QStringLiteral("II Śniadanie"),
                         QStringLiteral("Kolacja"), QStringLiteral("Obiad 30%"), QStringLiteral("Obiad 35%"),
                         QStringLiteral("Podwieczorek"), QStringLiteral("Posiłek profilaktyczny")});
    auto *days = new QGroupBox(QStringLiteral("Liczba osób w poszczególnych dniach"), peoplePage);
    auto *daysLayout = new QGridLayout(days);
    for (int d = 0; d < 10; ++d) {
        QLineEdit *edit = maskedEdit(QStringLiteral("PeopleEdit%1").arg(d + 1), QStringLiteral("9999;1; "), days);
        connect(edit, &QLineEdit::editingFinished, this, [this] { sumPeople(PeopleEdits, AllPeople); });
        PeopleEdits << edit;
        daysLayout->addWidget(new QLabel(QStringLiteral("Dzień %1").arg(d + 1), days), d % 5, (d / 5) * 2);
        daysLayout->addWidget(edit, d % 5, (d / 5) * 2 + 1);
    }
    AllPeople = new QLineEdit(days);
    AllPeople->setObjectName(QStringLiteral("AllPeople"));
    AllPeople->setReadOnly(true);
    daysLayout->addWidget(new QLabel(QStringLiteral("Liczba osób ogółem:"), days), 5, 0);
    daysLayout->addWidget(AllPeople, 5, 1);
    auto *kinds = new QGroupBox(QStringLiteral("Rodzaj produktów"), peoplePage);
    RadioButton1 = new QRadioButton(QStringLiteral("Rynkowe"), kinds);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Jadalne"), kinds);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto *kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->addWidget(RadioButton1);
    kindsLayout->addWidget(RadioButton2);
    kinds->hide();
    auto *peopleLayout = new QVBoxLayout(peoplePage);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("Rodzaj jadłospisu:"), peoplePage));
    kindRow->addWidget(ComboBox1, 1);
    peopleLayout->addLayout(kindRow);
    peopleLayout->addWidget(days);
    peopleLayout->addWidget(kinds);
    peopleLayout->addStretch();
    PageControl1->addTab(peoplePage, QStringLiteral("Osoby"));

    // "Normy"
    auto *normsPage = new QWidget;
    normsPage->setObjectName(QStringLiteral("NormsPage"));
    NormMultEdit = new QLineEdit(QStringLiteral("1"), normsPage);
    NormMultEdit->setObjectName(QStringLiteral("NormMultEdit"));
    CheckBox1 = new QCheckBox(QStringLiteral("Dzieci w żłobku i przedszkolu"), normsPage);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *rows = new QGroupBox(QStringLiteral("Liczba osób i normy"), normsPage);
    auto *rowsLayout = new QGridLayout(rows);
    for (int k = 0; k < 10; ++k) {
        QLineEdit *people = maskedEdit(QStringLiteral("PeopleK%1").arg(k + 1), QStringLiteral("99999;1; "), rows);
        connect(people, &QLineEdit::editingFinished, this, [this] { sumPeople(PeopleK, AllPeopleEdit); });
        auto *norm = new QLineEdit(rows);
        norm->setObjectName(QStringLiteral("Norm%1").arg(k + 1));
        norm->setReadOnly(true);
        attachMenu(norm);
        auto *plus = new QPushButton(QStringLiteral("+"), rows);
        plus->setObjectName(QStringLiteral("Button%1").arg(k + 11));
        plus->setAutoDefault(false);
        connect(plus, &QPushButton::clicked, this, [this, k] { chooseNorm(k); });
        PeopleK << people;
        Norms << norm;
        NormButtons << plus;
        rowsLayout->addWidget(people, k, 0);
        rowsLayout->addWidget(norm, k, 1);
        rowsLayout->addWidget(plus, k, 2);
    }
    rowsLayout->setColumnStretch(1, 1);
    AllPeopleEdit = new QLineEdit(rows);
    AllPeopleEdit->setObjectName(QStringLiteral("AllPeopleEdit"));
    AllPeopleEdit->setReadOnly(true);
    rowsLayout->addWidget(new QLabel(QStringLiteral("Liczba osób ogółem:"), rows), 10, 1, Qt::AlignRight);
    rowsLayout->addWidget(AllPeopleEdit, 10, 0);
    auto *normsLayout = new QVBoxLayout(normsPage);
    auto *multiplierRow = new QHBoxLayout;
    multiplierRow->addWidget(new QLabel(QStringLiteral("Mnożnik normy"), normsPage));
    multiplierRow->addWidget(NormMultEdit);
    multiplierRow->addWidget(CheckBox1);
    multiplierRow->addStretch();
    normsLayout->addLayout(multiplierRow);
    normsLayout->addWidget(rows);
    PageControl1->addTab(normsPage, QStringLiteral("Normy"));

    // "Produkty"
    auto *productsPage = new QWidget;
    productsPage->setObjectName(QStringLiteral("ProductsPage"));
    Prod = new QTabWidget(productsPage);
    Prod->setObjectName(QStringLiteral("Prod"));
    // Every day's tab in sight: the window widens for them rather than hiding some behind arrows.
    Prod->tabBar()->setUsesScrollButtons(false);
    for (int d = 0; d < 10; ++d) {
        auto *tab = new QWidget;
        auto *choose = new QPushButton(QStringLiteral("Wybór produktów"), tab);
        choose->setObjectName(QStringLiteral("BitBtn%1").arg(d + 1));
        choose->setAutoDefault(false);
        connect(choose, &QPushButton::clicked, this, [this, d] { chooseProducts(d); });
        auto *grid = new QTableWidget(1, 2, tab);
        grid->setObjectName(QStringLiteral("Prod%1").arg(d + 1));
        grid->setHorizontalHeaderLabels({QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość")});
        grid->horizontalHeader()->setStretchLastSection(true);
        attachMenu(grid);
        auto *save = new QPushButton(QStringLiteral("Zapisz"), tab);
        save->setObjectName(d == 0 ? QStringLiteral("SaveBtn") : QStringLiteral("BitBtn%1").arg(d + 10));
        save->setAutoDefault(false);
        connect(save, &QPushButton::clicked, this, &QDialog::accept);
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->addWidget(choose, 0, Qt::AlignLeft);
        tabLayout->addWidget(grid, 1);
        tabLayout->addWidget(save, 0, Qt::AlignRight);
        ChooseButtons << choose;
        DayGrids << grid;
        Prod->addTab(tab, kDayTabs[d]);
    }
    auto *productsLayout = new QVBoxLayout(productsPage);
    productsLayout->addWidget(new QLabel(QStringLiteral("Dni"), productsPage));
    productsLayout->addWidget(Prod, 1);
    PageControl1->addTab(productsPage, QStringLiteral("Produkty"));

    CancelBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(CancelBtn, 0, Qt::AlignRight);

    connect(CheckBox1, &QCheckBox::clicked, this, &LegacyAnalysisEntryDialog::onNurseryClicked);
    connect(ComboBox1, &QComboBox::activated, this, &LegacyAnalysisEntryDialog::onMealActivated);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &LegacyAnalysisEntryDialog::onMealChanged);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 2)
            onProductsPageShown();
    });
}

int LegacyAnalysisEntryDialog::strToIntNoSpaces(const QString &text) const
{
    return ::strToIntNoSpaces(text);
}

void LegacyAnalysisEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadContents();
}

void LegacyAnalysisEntryDialog::loadContents()
{
    for (QTableWidget *grid : std::as_const(DayGrids))
        grid->setHorizontalHeaderLabels({QStringLiteral("Nazwa produktu"), QStringLiteral("Ilość")});
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
}

void LegacyAnalysisEntryDialog::sumPeople(const QList<QLineEdit *> &edits, QLineEdit *total)
{
    int sum = 0;
    for (const QLineEdit *edit : edits)
        sum += countOf(edit);
    total->setText(QString::number(sum));
}

void LegacyAnalysisEntryDialog::onNurseryClicked()
{
    NormMultEdit->setText(CheckBox1->isChecked() ? QStringLiteral("0,75") : QStringLiteral("1"));
}

void LegacyAnalysisEntryDialog::onMealActivated()
{
    Norms[0]->clear();
    NormIds[0] = 0;
    NormSpecials[0] = 0;
}

void LegacyAnalysisEntryDialog::onMealChanged()
{
    const bool prophylactic = ComboBox1->currentText() == QLatin1String("Posiłek profilaktyczny");
    if (prophylactic) {
        Norms[0]->setText(QStringLiteral("Posiłek profilaktyczny"));
        NormIds[0] = 140;
    }
    for (int k = 1; k < 10; ++k)
        PeopleK[k]->setEnabled(!prophylactic);
    for (QPushButton *button : std::as_const(NormButtons))
        button->setEnabled(!prophylactic);
}

void LegacyAnalysisEntryDialog::onProductsPageShown()
{
    for (int d = 0; d < 10; ++d)
        Prod->setTabEnabled(d, !PeopleEdits[d]->text().trimmed().isEmpty());
    if (AllPeople->text() != AllPeopleEdit->text())
        Msg::error(QStringLiteral("Błąd"), QStringLiteral("Niezgodność w liczbie osób pomiędzy zakładkami osoby i normy"),
                   this);
}

void LegacyAnalysisEntryDialog::onRemoveRowTriggered()
{
    const int row = Norms.indexOf(qobject_cast<QLineEdit *>(m_popupTarget));
    if (row >= 0) {
        Norms[row]->clear();
        NormIds[row] = 0;
        NormSpecials[row] = 0;
        return;
    }
    auto *grid = qobject_cast<QTableWidget *>(m_popupTarget);
    if (grid && grid->currentRow() >= 0 && grid->currentRow() < grid->rowCount() - 1)
        grid->removeRow(grid->currentRow());
}

void LegacyAnalysisEntryDialog::chooseNorm(int row)
{
    if (!normPickerDialog)
        return;
    normPickerDialog->chooseNorm(1, [this, row](const std::optional<PickedNorm> &chosen) {
        if (!chosen)
            return;
        Norms[row]->setText(QStringList{chosen->rodzaj, chosen->wiek, chosen->waga, chosen->wzrost}.join(QLatin1Char(',')));
        normPickerDialog->SelectedNormId = chosen->ident;
        NormIds[row] = chosen->ident;
        NormSpecials[row] = 0;
    });
}

void LegacyAnalysisEntryDialog::chooseProducts(int day)
{
    if (!m_productPicker)
        return;
    ProductChoice::Request request;
    request.caller = ProductChoice::Request::Caller::EntryWindow;
    m_productPicker->choose(request, [this, day](const QList<DayProductRow> &rows) {
        QTableWidget *grid = DayGrids[day];
        for (const DayProductRow &row : rows) {
            const int at = grid->rowCount() - 1; // the empty last row stays last
            grid->insertRow(at);
            grid->setItem(at, 0, new QTableWidgetItem(row.name));
            grid->setItem(at, 1, new QTableWidgetItem(row.quantity));
        }
        if (!rows.isEmpty()) {
            RadioButton1->setEnabled(false);
            RadioButton2->setEnabled(false);
        }
    });
}
