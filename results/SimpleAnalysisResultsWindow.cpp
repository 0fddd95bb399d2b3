/*
 * Shows the results of "Analiza prosta": a grid of components with their content and norm figures,
 * column captions on panels kept over the grid's columns, and below them the allergens, the people
 * count and the printouts. computeRequest() resets every field and runs SimpleAnalysisEngine.
 * loadContents() lays the window out for the request's kind, fills the grid and gives the stop and
 * norm messages. setLayoutOfKind() switches between the full set of columns and the prophylactic
 * meal's narrow arrangement. fitColumns() runs on each viewport resize, sharing the width among
 * the columns and moving the panels. Printouts are built on demand from the kept result and handed
 * out through printoutReady.
 */
#include "results/SimpleAnalysisResultsWindow.h"

#include "analysis/AnalysisWindow.h"
#include "db/MenuWorkTables.h"
#include "db/Numbers.h"
#include "db/Database.h"
#include "engine/SimpleAnalysisComponents.h"
#include "engine/SimpleAnalysisPrintoutRows.h"
#include "results/AnalysisHeader.h"
#include "widgets/Application.h"
#include "widgets/FormParts.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "widgets/TypingFilters.h"
#include "reports/ReportOutputProgress.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <numeric>

namespace {

using ResultGrid::kErrorCaption;

// The grid's column widths, which put the columns under the header panels.
constexpr std::array<int, SimpleAnalysisResultsWindow::kColumnsWithNorms> kColumnWidths{252, 68, 78, 82, 87, 127, 87,
                                                                          79,  87, 71, 87, 95, 87};

// One header panel: the object names of the panel and of its label, and the caption, read as UTF-8
// when the label is made.
struct PanelCaption {
    const char *panel;
    const char *label;
    const char *caption;
};

// Header panels in the order of the grid columns under them.
const std::array<PanelCaption, SimpleAnalysisResultsWindow::kColumnsWithNorms> kPanels{{
    {"Panel1", "Label3", "Składnik"},
    {"Panel2", "Label7", "Jednostka"},
    {"Panel3", "Label1", "Zawartość w produktach"},
    {"Panel4", "Label2", "Zalecane spożycie (RDA)"},
    {"Panel6", "Label4", "Realizacja normy\n      RDA w %"},
    {"Panel5", "Label5", "           Średnie\n zapotrzebowanie (EAR)"},
    {"Panel7", "Label6", "Realizacja normy\n      EAR w %"},
    {"Panel8", "Label9", "Wystarczające   spożycie (AI)"},
    {"Panel9", "Label10", "Realizacja normy\n        AI w %"},
    {"Panel10", "Label12", "Referencyjne spożycie (RI)"},
    {"Panel11", "Label13", "Realizacja normy\n         RI w %"},
    {"Panel12", "Label14", "Górny tolerowany poziom (UL)"},
    {"Panel13", "Label15", "Realizacja normy\n        UL w %"},
}};

// The fixed notes, joined one per line into the Uwagi memo.
const QStringList kNotes{
    QStringLiteral("Kwas linolowy (C 18:2 n-6, LA)  4% energii (AI)"),
    QStringLiteral("Kwas alfa-linolenowy ( C 18:3,n-3, ALA) 0,5% energii (AI)"),
    QStringLiteral("Kwas eikozapentaenowy(C20:5 n-3, EPA) + Kwas dokozaheksaenowy (C22 n-3, DHA) 250 mg/dobę (AI)"),
    QStringLiteral("Kwasy tłuszczowe omega-3 (LC-PUFA n-3) tj. Kwas alfalinolenowy = ALA 0,5% energii (AI)"),
    QStringLiteral("Kwasy tłuszczowe omega-3 (LC-PUFA n-3) DHA + EPA 150 mg/dobę (AI)"),
    QStringLiteral("Kwasy tłuszczowe omega-6 (LC-PUFA n-6) LA-kwas linolowy 4% energii (AI)"),
    QStringLiteral("Zalecane maksymalne ilości nasyconych kw. tłuszczowych (5-6% energii) (RDA)"),
};

// Gives the label a Latin-1 object name, the name by which findChild finds Label2 and Label4
// later.
QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Wraps the shared speedButton and fixes its size at 113 by 42, so the Wydruki and Zamknij buttons
// match.
QToolButton *speedButton(QWidget *parent, const char *name, const QString &text, Icons::Picture picture)
{
    QToolButton *button = ::speedButton(parent, QString::fromLatin1(name), text, Icons::icon(picture));
    button->setFixedSize(113, 42);
    return button;
}

} // namespace

SimpleAnalysisResultsWindow::SimpleAnalysisResultsWindow(Database &database, QWidget *parent)
    : RunOnShowDialog(parent),
      m_database(database)
{
    setObjectName(QStringLiteral("SimpleAnForm"));
    setWindowTitle(QStringLiteral("Analiza prosta"));
    // Set on the dialog itself, so every child widget inherits the font unless it sets its own.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    setFont(arial);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 8, 8);
    layout->setSpacing(6);

    // Column captions stand on panels above the grid, one per grid column; the panels
    // follow the columns' places and widths (fitColumns()).
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Header"));
    // Ignored horizontally so the header never forces the window wider. The header has no layout:
    // fitColumns() places its panels by hand.
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    for (const PanelCaption &panelCaption : kPanels) {
        auto *panel = new QFrame(m_header);
        panel->setObjectName(QString::fromLatin1(panelCaption.panel));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(1, 0, 1, 0);
        QLabel *caption = label(panel, panelCaption.label, QString::fromUtf8(panelCaption.caption));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        panelLayout->addWidget(caption);
        // m_panels keeps the order of kPanels, so panel i sits over grid column i. fitColumns()
        // and leastColumnWidths() index it by column.
        m_panels << panel;
    }
    // The two captions that change between the prophylactic kind and the others; setLayoutOfKind()
    // rewrites their texts.
    m_normCaption = m_header->findChild<QLabel *>(QStringLiteral("Label2"));
    m_realisationCaption = m_header->findChild<QLabel *>(QStringLiteral("Label4"));
    layout->addWidget(m_header);

    // Starts with one row and all the norm columns. setLayoutOfKind() narrows the column count for
    // the prophylactic kind.
    m_resultsGrid = new QTableWidget(1, kColumnsWithNorms, this);
    m_resultsGrid->setObjectName(QStringLiteral("SimpAnGrid"));
    m_resultsGrid->horizontalHeader()->hide();
    m_resultsGrid->verticalHeader()->hide();
    m_resultsGrid->verticalHeader()->setDefaultSectionSize(20);
    // The columns always share the grid's width, so it never scrolls sideways.
    m_resultsGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_resultsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for six rows of the 20-pixel default row height.
    m_resultsGrid->setMinimumHeight(6 * 20);
    // Resizes of the viewport reach eventFilter(), which refits the columns and moves the header
    // panels.
    m_resultsGrid->viewport()->installEventFilter(this);
    layout->addWidget(m_resultsGrid, 1);
    m_nobodyCountedLabel = new QLabel(this);
    m_nobodyCountedLabel->setObjectName(QStringLiteral("NobodyCountedLabel"));
    m_nobodyCountedLabel->setWordWrap(true);
    m_nobodyCountedLabel->setVisible(false);
    layout->addWidget(m_nobodyCountedLabel);

    // Below the grid: the background of the menu printouts and "Wydruki"; the allergens
    // with the number of people and the hidden day; the fixed notes; "Zamknij".
    m_backgroundBox = new QGroupBox(QStringLiteral("Tło graficzne"), this);
    m_backgroundBox->setObjectName(QStringLiteral("RGrafika"));
    m_backgroundBox->setMinimumWidth(122);
    m_backgroundBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *radios = new QVBoxLayout(m_backgroundBox);
    m_backgrounds = new QButtonGroup(this);
    const QStringList patterns{QStringLiteral("brak"), QStringLiteral("wzór nr 1"), QStringLiteral("wzór nr 2"),
                               QStringLiteral("wzór nr 3"), QStringLiteral("wzór nr 4")};
    for (int i = 0; i < patterns.size(); ++i) {
        auto *radio = new QRadioButton(patterns[i], m_backgroundBox);
        radio->setObjectName(QStringLiteral("RGrafika%1").arg(i));
        m_backgrounds->addButton(radio, i);
        radios->addWidget(radio);
    }
    // Pattern 0, "brak", is the default. backgroundPattern() later reads the checked id, 0 to 4,
    // for the menu printouts.
    m_backgrounds->button(0)->setChecked(true);
    m_printoutsButton = speedButton(this, "RaportBut", QStringLiteral("Wydruki"), Icons::Picture::Bars);

    m_allergenCaption = label(this, "Label11", QStringLiteral("Alergeny"));
    m_allergensEdit = new QPlainTextEdit(this);
    m_allergensEdit->setObjectName(QStringLiteral("EdAlergeny"));
    m_people = new QWidget(this);
    auto *people = new QHBoxLayout(m_people);
    people->setContentsMargins(0, 0, 0, 0);
    auto *peopleColumn = new QVBoxLayout;
    peopleColumn->addWidget(label(m_people, "Label17", QStringLiteral("Liczba osób")));
    m_peopleEdit = new QLineEdit(m_people);
    m_peopleEdit->setObjectName(QStringLiteral("EdLOs"));
    m_peopleEdit->setFixedWidth(57);
    peopleColumn->addWidget(m_peopleEdit);
    people->addLayout(peopleColumn);
    auto *dayColumn = new QVBoxLayout;
    m_dayCaption = label(m_people, "Label8", QStringLiteral("Dzień"));
    m_rangeDayCaption = label(m_people, "Label18", QStringLiteral("Dzień"));
    m_dayEdit = new QLineEdit(QStringLiteral("0"), m_people);
    m_dayEdit->setObjectName(QStringLiteral("EdDzien"));
    m_dayEdit->setFixedWidth(57);
    // The two day captions and the day field are placed but kept hidden. m_dayEdit still receives
    // the run's day in loadContents().
    for (QWidget *hidden : {static_cast<QWidget *>(m_dayCaption), static_cast<QWidget *>(m_rangeDayCaption),
                            static_cast<QWidget *>(m_dayEdit)}) {
        hidden->setVisible(false);
        dayColumn->addWidget(hidden);
    }
    people->addLayout(dayColumn);
    people->addStretch(1);

    m_notesCaption = label(this, "Label16", QStringLiteral("Uwagi"));
    m_notesMemo = new QPlainTextEdit(kNotes.join(QLatin1Char('\n')), this);
    m_notesMemo->setObjectName(QStringLiteral("LMDMemo1"));
    // Both memos share kMemoHeight and a 200-pixel least width, so they line up in either bottom
    // arrangement.
    for (QPlainTextEdit *memo : {m_allergensEdit, m_notesMemo}) {
        memo->setFixedHeight(kMemoHeight);
        memo->setMinimumWidth(200);
    }
    m_closeButton = speedButton(this, "ZamknijBut", QStringLiteral("Zamknij"), Icons::Picture::Close);

    // Starts empty; arrangeBottom(), called from setLayoutOfKind(), places the bottom widgets in
    // it.
    m_bottom = new QGridLayout;
    m_bottom->setHorizontalSpacing(8);
    m_bottom->setVerticalSpacing(6);
    layout->addLayout(m_bottom);

    m_printoutMenu = new QMenu(this);
    m_printoutMenu->setObjectName(QStringLiteral("PopupMenu1"));
    using Printout = SimpleAnalysisPrintout;
    struct PrintoutItem {
        const char *name;
        const char *caption;
        Printout printout;
    };
    const std::array<PrintoutItem, 6> printouts{{
        {"Raportpeny1", "Raport pełny", Printout::FullReport},
        {"Raportskrcony1", "Raport skrócony", Printout::ShortReport},
        {"Zapotrzebowanie1", "Zapotrzebowanie", Printout::Demand},
        {"Jadospiswer11", "Jadłospis wer. 1", Printout::MenuVersion1},
        {"Jadospiswer21", "Jadłospis wer. 2", Printout::MenuVersion2},
        {"Jadospiswer31", "Jadłospis wer. 3", Printout::MenuVersion3},
    }};
    for (const PrintoutItem &item : printouts) {
        QAction *action = m_printoutMenu->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        const Printout printout = item.printout;
        // Each action captures its own printout value, so onPrintoutChosen serves all six menu
        // items.
        connect(action, &QAction::triggered, this, [this, printout] { onPrintoutChosen(printout); });
    }

    connect(m_closeButton, &QToolButton::clicked, this, &SimpleAnalysisResultsWindow::onCloseClicked);
    connect(m_printoutsButton, &QToolButton::clicked, this, &SimpleAnalysisResultsWindow::onReportClicked);
    connect(this, &QDialog::finished, this, &SimpleAnalysisResultsWindow::onFinished);
    // Only digits and the decimal point can be typed into the two fields. The people text is still
    // parsed before use, in buildPrintout.
    TypingFilters::digitAndPointKeys(m_dayEdit);
    TypingFilters::digitAndPointKeys(m_peopleEdit);

    // Lays out for kind 1 at construction. loadContents() lays out again for each request's kind.
    setLayoutOfKind(1);
}

bool SimpleAnalysisResultsWindow::computeRequest()
{
    // Reset: nothing of an earlier run is shown or reused.
    m_backgrounds->button(0)->setChecked(true);
    m_peopleEdit->clear();
    m_dayEdit->setText(QStringLiteral("0"));
    m_allergensEdit->clear();
    m_nobodyCountedLabel->clear();
    m_nobodyCountedLabel->setVisible(false);
    // A blank result that carries the current request, so a run that throws leaves one naming the
    // request with no figures in it.
    m_result = SimpleAnalysisResult{};
    m_result.request = request();
    // Removes the cell items but keeps the row and column counts; showRows() sets the row count
    // later.
    clearCells();

    // A failing statement ("Przerwij", a lost connection) is shown like any other error, and
    // figures not computed are not printed.
    bool ran = false;
    runShowingExceptions([this, &ran] {
        SimpleAnalysisEngine engine;
        m_result = engine.compute(m_database, request());
        ran = true;
    });
    // Wydruki is enabled only after a run that completed. After a failed run it stays disabled
    // until the next run succeeds.
    m_printoutsButton->setEnabled(ran);
    return ran;
}

void SimpleAnalysisResultsWindow::loadContents()
{
    // The layout comes first, so the grid has the kind's column count before fill() is limited by
    // it.
    setLayoutOfKind(request().kind);
    // The run's day is written into the field even when a stop message follows.
    if (m_result.rangeDay)
        m_dayEdit->setText(QString::number(*m_result.rangeDay));
    // Without norm groups no rows are shown at all, while the stops checked below still show the
    // computed rows first.
    if (m_result.stop == SimpleAnalysisStop::NoNormGroupsInRange) {
        Msg::plain(kErrorCaption, noGroupsMessage(), this);
        return;
    }
    showRows();
    // Each norm-value problem gets its own message box, one after another, before any later
    // warning.
    for (const NormValueProblem &problem : std::as_const(m_result.normProblems))
        Msg::plain(kErrorCaption, problem.message(), this);
    if (!m_result.unnamed.isEmpty())
        Msg::warning(QStringLiteral("Ostrzeżenie"),
                     m_result.unnamed.message(WeightKind::Market, QStringLiteral("analiza")), this);
    // These stops come after the rows, so the grid shows what was computed while the allergens and
    // the uncounted line stay empty.
    if (m_result.stop == SimpleAnalysisStop::NoProducts) {
        Msg::plain(kErrorCaption, noDataInRangeMessage(), this);
        return;
    }
    // Both people stops share peopleMessage(), which tells the zero-share case apart and names any
    // missing norm groups.
    if (m_result.stop == SimpleAnalysisStop::NoPeople || m_result.stop == SimpleAnalysisStop::ZeroShareMeals) {
        Msg::plain(kErrorCaption, peopleMessage(), this);
        return;
    }
    // Only a full run gets here: the allergens and the uncounted-people line are filled, and the
    // line is hidden when its text is empty.
    m_allergensEdit->setPlainText(m_result.allergenText());
    const QString nobody = Reports::nobodyCountedText(m_result.uncounted, Reports::NobodyCountedPlace::Results);
    m_nobodyCountedLabel->setText(nobody);
    m_nobodyCountedLabel->setVisible(!nobody.isEmpty());
}

void SimpleAnalysisResultsWindow::setLayoutOfKind(int kind)
{
    const bool prophylactic = kind == AnalysisKinds::kProphylactic;
    // For kProphylactic the count drops to kProphylacticColumns, and the panels beyond it are
    // hidden. Any other kind shows every norm column.
    const int columns = prophylactic ? kProphylacticColumns : kColumnsWithNorms;
    m_resultsGrid->setColumnCount(columns);
    // The narrow window of the prophylactic meal has room for its five columns only.
    for (int column = 0; column < m_panels.size(); ++column)
        m_panels[column]->setVisible(column < columns);
    m_normCaption->setText(prophylactic ? QStringLiteral("Zawartość w normie") : QStringLiteral("Zalecane spożycie (RDA)"));
    m_realisationCaption->setText(prophylactic ? QStringLiteral("Realizacja normy w %") : QStringLiteral("Realizacja normy\n      RDA w %"));
    arrangeBottom(prophylactic);

    // Narrower than its columns' least widths the window does not go.
    const std::vector<int> least = leastColumnWidths();
    // The least total width is the columns' least widths plus the vertical scroll bar and both
    // frame edges. Least widths summing to 900, with a 17-pixel bar and a 1-pixel frame, give 900
    // + 17 + 2 = 919.
    m_resultsGrid->setMinimumWidth(std::accumulate(least.begin(), least.end(), 0) +
                                m_resultsGrid->verticalScrollBar()->sizeHint().width() + 2 * m_resultsGrid->frameWidth());

    // The window starts at the size of its kind, as far as the screen has room for it.
    QSize size(prophylactic ? kProphylacticWidth : kWidth, kHeight);
    // Prefers the parent's screen, so the window is fitted to the screen of the window that opened
    // it.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The size of the kind is cut to the screen's available area less kFrameAllowance in each
        // direction. It is never enlarged here.
        size = size.boundedTo(QSize(room.width() - kFrameAllowance.width(), room.height() - kFrameAllowance.height()));
    }
    // Activating the layout first makes minimumSize() reflect the arrangement just set, not the
    // previous kind's.
    layout()->activate(); // the minimum size of the new arrangement, not of the last one
    // expandedTo keeps at least the new minimum, even on a screen smaller than that.
    resize(size.expandedTo(minimumSize()));
    // Shown already where the last kind's window stood: a wider one moves back onto the screen.
    if (isVisible() && screen) {
        const QRect room = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // Clamps the frame's top-left into the available area. A 1000-wide frame at left 500 in a
        // room spanning 0 to 1279 gets max(0, min(500, 1280 - 1000)) = 280, and the top is clamped
        // the same way.
        const QPoint inside(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())),
                            std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
        // Moves by the frame's shift, so the frame lands at the clamped point whatever the frame
        // offsets are.
        move(pos() + (inside - frame.topLeft()));
    }
    // Refits at once for the new column count; a later viewport resize refits again through
    // eventFilter().
    fitColumns();
}

// removeWidget only takes the items out of the grid layout. The widgets stay alive and are added
// again in the places of the chosen arrangement.
void SimpleAnalysisResultsWindow::arrangeBottom(bool narrow)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_backgroundBox), static_cast<QWidget *>(m_printoutsButton),
                            static_cast<QWidget *>(m_allergenCaption), static_cast<QWidget *>(m_allergensEdit),
                            static_cast<QWidget *>(m_people), static_cast<QWidget *>(m_notesCaption),
                            static_cast<QWidget *>(m_notesMemo), static_cast<QWidget *>(m_closeButton)})
        m_bottom->removeWidget(widget);
    // Stretches from the last arrangement would otherwise linger: the wide one's stretch on column
    // 4 would carry over into the narrow one.
    for (int column = 0; column < m_bottom->columnCount(); ++column)
        m_bottom->setColumnStretch(column, 0);

    m_bottom->addWidget(m_backgroundBox, 0, 0, Qt::AlignTop);
    m_bottom->addWidget(m_allergenCaption, 0, 1, Qt::AlignTop);
    // Narrow: three rows, with the memos stacked across columns 2 and 3. Wide: two rows, with the
    // memos side by side in columns 2 and 4.
    if (narrow) {
        // Too narrow for the memos side by side: the notes go under the allergens.
        m_bottom->addWidget(m_allergensEdit, 0, 2, 1, 2);
        m_bottom->addWidget(m_notesCaption, 1, 1, Qt::AlignTop);
        m_bottom->addWidget(m_notesMemo, 1, 2, 1, 2);
        m_bottom->addWidget(m_printoutsButton, 2, 0, Qt::AlignBottom);
        m_bottom->addWidget(m_people, 2, 2);
        m_bottom->addWidget(m_closeButton, 2, 3, Qt::AlignRight | Qt::AlignBottom);
        m_bottom->setColumnStretch(2, 1);
    } else {
        m_bottom->addWidget(m_allergensEdit, 0, 2);
        m_bottom->addWidget(m_notesCaption, 0, 3, Qt::AlignTop);
        m_bottom->addWidget(m_notesMemo, 0, 4);
        m_bottom->addWidget(m_printoutsButton, 1, 0, Qt::AlignBottom);
        m_bottom->addWidget(m_people, 1, 2);
        m_bottom->addWidget(m_closeButton, 1, 4, Qt::AlignRight | Qt::AlignBottom);
        m_bottom->setColumnStretch(2, 1);
        m_bottom->setColumnStretch(4, 1);
    }
}

// Passes every event on to the base class, so the viewport still handles its resize normally.
bool SimpleAnalysisResultsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_resultsGrid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

std::vector<int> SimpleAnalysisResultsWindow::leastColumnWidths() const
{
    // A column is never narrower than the longest word of its caption; the names keep room
    // for the usual component name.
    std::vector<int> least;
    for (int column = 0; column < m_resultsGrid->columnCount(); ++column)
        least.push_back(column == 0 ? kLeastNameWidth : m_panels[column]->minimumSizeHint().width());
    return least;
}

void SimpleAnalysisResultsWindow::fitColumns()
{
    // The columns fill the grid. A wider grid widens them in proportion; a narrower one
    // takes from the names first, then from the column that has the most to spare.
    const int columns = m_resultsGrid->columnCount();
    const std::vector<int> least = leastColumnWidths();
    std::vector<int> widths(kColumnWidths.begin(), kColumnWidths.begin() + columns);
    const int designed = std::accumulate(widths.begin(), widths.end(), 0);
    const int room = m_resultsGrid->viewport()->width();
    // Wider: each column gets its designed share of the room, and the last takes the remainder so
    // rounding leaves no gap. With designed widths 252 and 68 (320) and room 400, the first gets
    // 252 * 400 / 320 = 315 and the last 400 - 315 = 85.
    if (room >= designed) {
        int given = 0;
        for (int column = 0; column < columns; ++column) {
            widths[size_t(column)] =
                column + 1 < columns ? kColumnWidths[size_t(column)] * room / designed : room - given;
            given += widths[size_t(column)];
        }
    } else {
        // Narrower: one pixel is taken per step until the total fits. The name column gives while
        // it is above its least width. After that the column with the largest surplus over its
        // least gives, and the first one found wins ties. When even that has nothing to spare the
        // loop stops, and the columns stay wider than the room.
        for (int total = designed; total > room; --total) {
            size_t giver = 0;
            if (widths[0] <= least[0])
                for (size_t column = 1; column < widths.size(); ++column)
                    if (widths[column] - least[column] > widths[giver] - least[giver])
                        giver = column;
            if (widths[giver] <= least[giver])
                break;
            --widths[giver];
        }
    }
    for (int column = 0; column < columns; ++column)
        m_resultsGrid->setColumnWidth(column, widths[size_t(column)]);

    // The viewport's left edge measured from the header, so the panels line up with the cells
    // rather than with the grid's frame.
    const int left = m_resultsGrid->viewport()->mapTo(this, QPoint(0, 0)).x() - m_header->mapTo(this, QPoint(0, 0)).x();
    // The header grows to the tallest caption wrapped at its column's width, and is never lower
    // than kHeaderHeight. Each caption is wrapped 4 pixels narrower than its column, and 4 pixels
    // are added to its height.
    int height = kHeaderHeight;
    for (int column = 0; column < columns; ++column) {
        const QLabel *caption = m_panels[column]->findChild<QLabel *>();
        height = std::max(height, caption->heightForWidth(m_resultsGrid->columnWidth(column) - 4) + 4);
    }
    m_header->setFixedHeight(height);
    // columnViewportPosition is the sum of the earlier columns' widths while the grid does not
    // scroll sideways, so each panel spans exactly its column.
    for (int column = 0; column < columns; ++column)
        m_panels[column]->setGeometry(left + m_resultsGrid->columnViewportPosition(column), 0,
                                      m_resultsGrid->columnWidth(column), height);
}

void SimpleAnalysisResultsWindow::clearCells()
{
    m_resultsGrid->clearContents();
}

void SimpleAnalysisResultsWindow::showRows()
{
    const int rows = int(m_result.rows.size());
    // With no component chosen the grid keeps one empty row.
    m_resultsGrid->setRowCount(std::max(rows, 1));
    m_resultsGrid->clearContents();
    // fill() is limited to the grid's column count, so the prophylactic layout shows only the
    // first texts of each row.
    ResultGrid::fill(m_resultsGrid, rows, [this](int row) { return m_result.cellTexts(row); }, m_resultsGrid->columnCount());
    // The whole name, where the column cuts it.
    for (int row = 0; row < rows; ++row)
        if (QTableWidgetItem *name = m_resultsGrid->item(row, 0))
            name->setToolTip(name->text());
}

void SimpleAnalysisResultsWindow::onCloseClicked()
{
    close();
}

void SimpleAnalysisResultsWindow::onFinished()
{
    // Closing only hides the window; its results stay for the printouts.
}

// The menu opens just below the button's bottom-left corner, in global coordinates.
void SimpleAnalysisResultsWindow::onReportClicked()
{
    m_printoutMenu->popup(m_printoutsButton->mapToGlobal(QPoint(0, m_printoutsButton->height())));
}

// An exception while building is shown by runShowingExceptions. A refusal inside buildPrintout has
// given its own message and returns nullopt. In either case nothing is emitted.
void SimpleAnalysisResultsWindow::onPrintoutChosen(SimpleAnalysisPrintout printout)
{
    std::optional<Reports::Report> report;
    runShowingExceptions([this, printout, &report] { report = buildPrintout(printout); });
    if (report)
        emit printoutReady(*report);
}

// Without an analysis window the header has the firm texts, an empty number, a default place and
// no menu date.
Reports::AnalysisHeaderTexts SimpleAnalysisResultsWindow::headerTextsOf(const QString &firmName, const QString &firmAddress,
                                                          const AnalysisWindow *window)
{
    if (!window)
        return AnalysisHeader::texts(firmName, firmAddress, QString(), Place{});
    const AnalysisModel model = window->toModel();
    Reports::AnalysisHeaderTexts texts = AnalysisHeader::texts(firmName, firmAddress, model.number, model.place);
    texts.menuDate = window->menuDate();
    return texts;
}

// Always kColumnsWithNorms texts per row, empty beyond the columns the kind shows.
QList<QStringList> SimpleAnalysisResultsWindow::gridTexts() const
{
    return ResultGrid::texts(m_resultsGrid, kColumnsWithNorms);
}

// Only the missing-norm-groups stop blocks product printouts, and it repeats the same message
// loadContents() gave.
bool SimpleAnalysisResultsWindow::productsCanBePrinted()
{
    if (m_result.stop == SimpleAnalysisStop::NoNormGroupsInRange) {
        Msg::plain(kErrorCaption, noGroupsMessage(), this);
        return false;
    }
    return true;
}

// Menu printouts also need a nonzero people figure from the run; a zero gives the people message
// and refuses.
bool SimpleAnalysisResultsWindow::menuCanBePrinted()
{
    if (!productsCanBePrinted())
        return false;
    if (m_result.people != 0.0)
        return true;
    Msg::plain(kErrorCaption, peopleMessage(), this);
    return false;
}

QString SimpleAnalysisResultsWindow::peopleMessage() const
{
    return ResultGrid::nobodyInRangeMessage(m_result.request.kind, m_result.uncounted.missingGroupNames(),
                                            m_result.stop == SimpleAnalysisStop::ZeroShareMeals, noPeopleMessage());
}

// Passes false for zero-share meals, so this text names only the missing groups or falls back to
// the no-data message.
QString SimpleAnalysisResultsWindow::noGroupsMessage() const
{
    return ResultGrid::nobodyInRangeMessage(m_result.request.kind, m_result.uncounted.missingGroupNames(), false,
                                            noDataInRangeMessage());
}

std::optional<Reports::Report> SimpleAnalysisResultsWindow::buildPrintout(SimpleAnalysisPrintout printout)
{
    namespace Rows = SimpleAnalysisPrintoutRows;
    const SimpleAnalysisResult &result = m_result;
    const Reports::AnalysisHeaderTexts &header = m_headerTexts;
    switch (printout) {
    case SimpleAnalysisPrintout::FullReport:
    case SimpleAnalysisPrintout::ShortReport: {
        // The stored analysis is optional: a number that reads no row prints the report without
        // those texts.
        std::optional<Reports::StoredAnalysisTexts> stored;
        if (const std::optional<Rows::StoredAnalysis> row = Rows::readStoredAnalysis(m_database, result.request.analysisNumber))
            stored = Reports::storedAnalysisTexts(*row);
        const auto layout =
            Reports::analysisReportLayout(printout == SimpleAnalysisPrintout::ShortReport, result.request.kind);
        return Reports::analysisReport(layout, header, stored, gridTexts(), allergenText(),
                                       result.computed() ? result.uncounted : UncountedPeople());
    }
    case SimpleAnalysisPrintout::Demand: {
        // An empty "Liczba osób" prints the range's totals, for all the menu's people.
        const bool totals = peopleForDemand().trimmed().isEmpty();
        // Totals use a factor of 1.0 and skip parsing. Any other text must parse with
        // Numbers::parseDecimal, and a text that fails gives badPeopleCountMessage with the text
        // as typed.
        const std::optional<double> people = totals ? 1.0 : Numbers::parseDecimal(peopleForDemand());
        if (!people) {
            Msg::plain(kErrorCaption, Reports::badPeopleCountMessage(peopleForDemand()), this);
            return std::nullopt;
        }
        // What one person eats divides by the people, as the menus do: without them it is
        // refused alike.
        if (!(totals ? productsCanBePrinted() : menuCanBePrinted()))
            return std::nullopt;
        // Totals print the run's demand as it stands. A count passes the per-person rows and the
        // count to multipliedDemand, together with the uncounted-people note.
        if (totals)
            return Reports::demandReport(result.demand, allergenText());
        return Reports::demandReport(Rows::multipliedDemand(demandPerPerson(), *people), allergenText(),
                                     result.uncounted);
    }
    case SimpleAnalysisPrintout::MenuVersion1:
    case SimpleAnalysisPrintout::MenuVersion2: {
        if (!menuCanBePrinted())
            return std::nullopt;
        // With no printout range the entry list is empty, and the report is still built with the
        // allergens and the background.
        const std::optional<Rows::PrintoutRange> range = result.printoutRange();
        const QList<Rows::MenuEntry> entries =
            range ? Rows::menuEntries(m_database, *range, result.menuPeople, result.kcalLossFraction).entries
                  : QList<Rows::MenuEntry>();
        // Only wer. 2 carries the nutrient summary; wer. 1 gets an empty list.
        const QList<Reports::NutrientLine> nutrients = printout == SimpleAnalysisPrintout::MenuVersion2
                                                           ? Reports::nutrientSummary(result)
                                                           : QList<Reports::NutrientLine>();
        return Reports::menuReport(entries, allergenText(), nutrients,
                                   Reports::menuBackgroundPicture(backgroundPattern()), result.uncounted);
    }
    case SimpleAnalysisPrintout::MenuVersion3: {
        // The day of a one-day range, as the run found it.
        const std::optional<int> day = result.rangeDay;
        // An empty rangeDay, or one outside 1 to kAnalysisDays, gives oneDayOnlyMessage. This
        // check comes before the people check, so its message is the one shown.
        if (!day || *day < 1 || *day > kAnalysisDays) {
            Msg::plain(kErrorCaption, Reports::oneDayOnlyMessage(), this);
            return std::nullopt;
        }
        // Its nutrients are the run's figures per person, as wer. 1 and 2 print them.
        if (!menuCanBePrinted())
            return std::nullopt;
        // The day's rows are read from the work tables at print time, not taken from the run.
        return Reports::daySheetReport(header, Reports::dayMenuRows(MenuWorkTables::dayList(m_database, *day)), allergenText(),
                                       Reports::nutrientSummary(result),
                                       Reports::menuBackgroundPicture(backgroundPattern()), result.uncounted);
    }
    }
    // Reached only for a value outside the switch's cases.
    return std::nullopt;
}

// Empty when the result has no printout range; otherwise the rows are read for the range and the
// menu's people.
QList<SimpleAnalysisPrintoutRows::DemandRow> SimpleAnalysisResultsWindow::demandPerPerson()
{
    const std::optional<SimpleAnalysisPrintoutRows::PrintoutRange> range = m_result.printoutRange();
    return range ? SimpleAnalysisPrintoutRows::demandPerPerson(m_database, *range, m_result.menuPeople)
                 : QList<SimpleAnalysisPrintoutRows::DemandRow>();
}

// The id of the checked radio, 0 for "brak". computeRequest() checks 0 again at every run.
int SimpleAnalysisResultsWindow::backgroundPattern() const
{
    return m_backgrounds->checkedId();
}

QString SimpleAnalysisResultsWindow::peopleForDemand() const
{
    return m_peopleEdit->text();
}

QString SimpleAnalysisResultsWindow::rangeDayText() const
{
    // "0" when the run found no single day, the same text the day field is reset to.
    return m_result.rangeDay ? QString::number(*m_result.rangeDay) : QStringLiteral("0");
}

QString SimpleAnalysisResultsWindow::allergenText() const
{
    return m_allergensEdit->toPlainText();
}
