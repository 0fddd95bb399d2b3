#pragma once
// "Analiza prosta": the simple analysis of a saved analysis with norms for one range of
// days and meals. Showing the window runs the analysis (SimpleAnalysisEngine) and fills
// the grid: per component the content per person, the norms of up to five levels and
// their realisation; under it who eats in the range uncounted and the meals whose food the
// figures lay on the people counted, and below the allergen products of the range. "Wydruki" opens the
// menu of printouts: the window gathers the result, the grid, its own fields and the rows
// the run left behind, and hands them to the printouts as plain values.

#include "engine/SimpleAnalysisEngine.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "results/ResultGrid.h"
#include "results/RunOnShowDialog.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <functional>
#include <vector>

class QButtonGroup;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class AnalysisWindow;
class Database;

// The commands of "Wydruki".
enum class SimpleAnalysisPrintout : int {
    FullReport,
    ShortReport,
    Demand,
    MenuVersion1,
    MenuVersion2,
    MenuVersion3,
};

// The request (setRequest(), showFor()) holds what the next showing computes: the analysis
// number (as the analysis window holds it), the analysis kind 1..3 and the range code of
// the chooser of that kind.
class SimpleAnalysisResultsWindow : public RunOnShowDialog<SimpleAnalysisRequest> {
    Q_OBJECT
public:
    explicit SimpleAnalysisResultsWindow(Database &database, QWidget *parent = nullptr);

    // The run of a showing: reset, analysis; false when it computed nothing.
    bool computeRequest() override;
    // Its showing: layout of the kind, messages, grid.
    void loadContents() override;

    // What the printouts read after a run.
    const SimpleAnalysisResult &result() const { return m_result; }
    int backgroundPattern() const;   // RGrafika: 0 "brak", 1..4 "wzór nr 1".."wzór nr 4"
    QString peopleForDemand() const; // EdLOs "Liczba osób"
    // The day of the result's range: "0", or the day of a range within one day, as the hidden
    // EdDzien shows it.
    QString rangeDayText() const;
    QString allergenText() const;    // EdAlergeny "Alergeny"
    QTableWidget *grid() const { return m_resultsGrid; }
    // The printouts' menu.
    QMenu *printoutMenu() const { return m_printoutMenu; }
    // The texts of the printouts' headers (the user's firm, the analysis), handed in with the
    // request; empty texts without them.
    void setHeaderTexts(const Reports::AnalysisHeaderTexts &texts) { m_headerTexts = texts; }
    const Reports::AnalysisHeaderTexts &headerTexts() const { return m_headerTexts; }
    // The header texts of the firm and of an analysis window (none: the firm only).
    static Reports::AnalysisHeaderTexts headerTextsOf(const QString &firmName, const QString &firmAddress,
                                                      const AnalysisWindow *window);

    // The window's messages, also given when a printout finds what they report.
    static QString noDataInRangeMessage() { return ResultGrid::noDataInRangeMessage(); }
    static QString noPeopleMessage() { return ResultGrid::noPeopleMessage(); }

    // The layouts of the kinds; the window starts at their size where the screen has room.
    static constexpr int kColumnsWithNorms = 13;
    static constexpr int kProphylacticColumns = 5;
    static constexpr int kWidth = 1337;
    static constexpr int kProphylacticWidth = 692;
    static constexpr int kHeight = 719;

signals:
    // A printout was built; whoever created the window shows it (the print preview).
    void printoutReady(const Reports::Report &report);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onCloseClicked();
    void onReportClicked();
    // Builds the printout of a "Wydruki" item and shows it.
    void onPrintoutChosen(SimpleAnalysisPrintout printout);
    // The printout of a command from what the window holds after its run; nothing, after
    // its message, when it cannot be printed. Database errors are thrown (DbError).
    std::optional<Reports::Report> buildPrintout(SimpleAnalysisPrintout printout);
    // A run that stopped before the products prints nothing of them: its message, and false.
    bool productsCanBePrinted();
    // The menus divide by the run's people: without them none is printed, after the message
    // of its stop (peopleMessage()), and false.
    bool menuCanBePrinted();
    // Why the run has nobody to divide by: its people of groups the norm tables lack, its
    // people only at meals of share 0, or none.
    QString peopleMessage() const;
    // Why its range has no norm group to analyse: the groups the norm tables lack, or no data.
    QString noGroupsMessage() const;
    // What one person of the run's range eats of each product, for "Liczba osób".
    QList<SimpleAnalysisPrintoutRows::DemandRow> demandPerPerson();
    // The cells of every grid row, top to bottom, 13 texts each.
    QList<QStringList> gridTexts() const;
    void onFinished();

    void setLayoutOfKind(int kind);
    // The controls below the grid: side by side, or the notes under the allergens (narrow).
    void arrangeBottom(bool narrow);
    // Shares the grid's width among its columns and puts the header panels over them.
    void fitColumns();
    std::vector<int> leastColumnWidths() const;
    void showRows();
    void clearCells();

    Database &m_database;
    SimpleAnalysisResult m_result;
    Reports::AnalysisHeaderTexts m_headerTexts;

    static constexpr int kHeaderHeight = 48;
    static constexpr int kMemoHeight = 146;
    static constexpr int kLeastNameWidth = 150;
    // Room a window manager's frame and title take around the window.
    static constexpr QSize kFrameAllowance{16, 48};

    QWidget *m_header = nullptr;
    QList<QFrame *> m_panels; // Panel1..Panel13 in grid column order
    QGridLayout *m_bottom = nullptr;
    QLabel *m_allergenCaption = nullptr;
    QLabel *m_notesCaption = nullptr;
    QWidget *m_people = nullptr;
    QLabel *m_normCaption = nullptr;          // Label2 "Zalecane spożycie (RDA)" / "Zawartość w normie"
    QLabel *m_realisationCaption = nullptr;   // Label4 "Realizacja normy RDA w %" / "Realizacja normy w %"
    QTableWidget *m_resultsGrid = nullptr;    // SimpAnGrid
    QLabel *m_nobodyCountedLabel = nullptr;   // who eats in the range uncounted, under the grid
    QPlainTextEdit *m_allergensEdit = nullptr; // EdAlergeny "Alergeny"
    QPlainTextEdit *m_notesMemo = nullptr;    // LMDMemo1 "Uwagi"
    QGroupBox *m_backgroundBox = nullptr;     // RGrafika "Tło graficzne"
    QButtonGroup *m_backgrounds = nullptr;
    QLineEdit *m_peopleEdit = nullptr;        // EdLOs "Liczba osób"
    QLineEdit *m_dayEdit = nullptr;           // EdDzien, hidden: the result's range day
    QLabel *m_dayCaption = nullptr;           // Label8 "Dzień", hidden
    QLabel *m_rangeDayCaption = nullptr;      // Label18 "Dzień", hidden
    QToolButton *m_printoutsButton = nullptr; // RaportBut "Wydruki"
    QToolButton *m_closeButton = nullptr;     // ZamknijBut "Zamknij"
    QMenu *m_printoutMenu = nullptr;          // PopupMenu1
};
