#pragma once
// "Analiza prosta": the simple analysis of a saved analysis with norms for one range of
// days and meals. Showing the window runs the analysis (SimpleAnalysisEngine) and fills
// the grid: per component the content per person, the norms of up to five levels and
// their realisation; below it the allergen products of the range. "Wydruki" opens the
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
    explicit SimpleAnalysisResultsWindow(QWidget *parent = nullptr);

    // The run of a showing: reset, layout of the kind, analysis, messages, grid.
    void loadContents() override;

    // What the printouts read after a run.
    const SimpleAnalysisResult &result() const { return m_result; }
    int backgroundPattern() const; // RGrafika: 0 "brak", 1..4 "wzór nr 1".."wzór nr 4"
    QString peopleForDemand() const; // EdLOs
    QString rangeDayText() const;    // EdDzien: "0", or the day of a range within one day
    QString allergenText() const;    // EdAlergeny
    QTableWidget *grid() const { return SimpAnGrid; }
    // The printouts' menu.
    QMenu *printoutMenu() const { return PopupMenu1; }
    // Where a printout goes: the print preview unless replaced.
    std::function<void(const Reports::Report &report)> showPrintout;
    // The texts of the printouts' headers (the user's firm, the open analysis window); set by
    // the program, empty texts without it.
    std::function<Reports::AnalysisHeaderTexts()> headerTexts;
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

    SimpleAnalysisResult m_result;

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
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QTableWidget *SimpAnGrid = nullptr;
    QPlainTextEdit *EdAlergeny = nullptr;
    QPlainTextEdit *LMDMemo1 = nullptr;
    QGroupBox *RGrafika = nullptr;
    QButtonGroup *m_backgrounds = nullptr;
    QLineEdit *EdLOs = nullptr;
    QLineEdit *EdDzien = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label18 = nullptr;
    QToolButton *RaportBut = nullptr;
    QToolButton *ZamknijBut = nullptr;
    QMenu *PopupMenu1 = nullptr;
};

// The one simple-analysis window, created at start-up.
extern QPointer<SimpleAnalysisResultsWindow> simpleAnalysisResultsWindow;
