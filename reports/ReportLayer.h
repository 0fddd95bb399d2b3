#pragma once
// The report layer: a printout is a plain description (page, bands of lines) that a
// builder function fills from plain rows; this unit lays it out into pages once and paints
// them with QPainter into the print preview, on a printer or into a PDF file.
//
// Pages are laid out in a unit of their own, 1/1200 inch, whatever the device, and painted
// with the painter scaled to the device: the preview, the printer and a PDF of one report
// break it into the same pages. Each distinct text is measured once per style and width.
//
// Layout rules:
// - the title band prints once, at the top of the first page;
// - the page header prints at the top of every page (on the first page below the title)
//   but the pages the summary alone goes on to: it holds the body's column captions;
// - body lines follow, page after page; a line marked keepWithNext (every heading and
//   table header is) moves to the next page together with the line after it, so a section
//   heading never stands alone at the bottom of a page;
// - a table header (the column captions of a table) prints again at the top of every
//   further page its table goes on to, below the page header; its table is the framed rows
//   that follow it;
// - a body column with suppressRepeats prints its text only where it differs from the
//   row above (the previous row line with as many columns); the first row of every page
//   and the first row after a heading show it again;
// - the summary follows the last body line, once; lines kept with the next one keep it
//   whole, on the next page when the rest of the page is too short;
// - the page footer sits at the bottom of every page; in the page header and the page
//   footer "{page}" and "{pages}" become the page number and the number of pages.
// Every cell wraps its text at word boundaries (a word too long for the column is broken),
// so a line grows to its tallest cell; "\n" starts a new line inside a cell. A single line
// taller than a whole page is not split.
//
// Whatever sheet the report is laid out on, every text stays inside its printable area: a
// report wider than that area (its columns at their millimetres, a column that reaches the
// right edge as wide as its widest word) is laid out on a proportionally larger page and
// drawn smaller, uniformly, to fit. On its own page a report is drawn as laid out. A sheet
// that would make it smaller than kLeastScale is refused (see layOut()).
// The printable area keeps the report's own margins, in proportion on a sheet smaller than
// its own but never narrower than kLeastMarginMm, or the page's where it sets them wider,
// and never less than the page's minimum margins (what the printer cannot print on); see
// marginsKept().

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace Reports {

inline const QString kPageNumber = QStringLiteral("{page}");
inline const QString kPageCount = QStringLiteral("{pages}");

// Every printout is set in the report font (see reportFontFamily()).
struct TextStyle {
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

// A column of a line. leftMm is measured from the left edge of the printable area
// (inside the margins); a width of 0 or less reaches the right edge of that area.
struct Column {
    double leftMm = 0;
    double widthMm = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool suppressRepeats = false;
};

// Columns side by side, the first starting at leftMm.
QList<Column> columnsAt(double leftMm, const QList<double> &widthsMm);

struct Cell {
    QString text;
    std::optional<TextStyle> style; // overrides the style of its line

    Cell() = default;
    Cell(const QString &cellText) : text(cellText) {}
    Cell(const char *cellText) : text(QString::fromUtf8(cellText)) {}
    Cell(const QString &cellText, const TextStyle &cellStyle) : text(cellText), style(cellStyle) {}
};

enum class Frame {
    None,
    Grid,      // every cell boxed: rules above, below, and at both sides of each column
    RuleBelow, // one rule under the line, from its first column to its last
};

enum class LineKind {
    Row,         // a data row: takes part in suppressed repeats
    Heading,     // a section heading: kept with the next line, starts a new run of repeats
    TableHeader, // a table's column captions: kept with the next line, printed again on
                 // every further page of its table, starts a new run of repeats
};

// One horizontal strip of a band: cell i is printed in column i. A line without
// columns is an empty gap of minHeightMm.
struct Line {
    QList<Column> columns;
    QList<Cell> cells;
    TextStyle style;
    Frame frame = Frame::None;
    double minHeightMm = 0;
    LineKind kind = LineKind::Row;
    bool keepWithNext = false;
};

// Line builders for the usual shapes.
Line textLine(const QString &text, const TextStyle &style = {}, double leftMm = 0,
              double widthMm = 0, Qt::Alignment alignment = Qt::AlignLeft);
Line row(const QList<Column> &columns, const QStringList &texts, const TextStyle &style = {},
         Frame frame = Frame::None, double minHeightMm = 0);
Line heading(const QString &text, const TextStyle &style = {}, double leftMm = 0,
             double widthMm = 0);
// The line as the column captions of the table of framed rows that follows it.
Line tableHeader(Line line);
Line spacer(double heightMm);
// "Strona {page} z {pages}" right-aligned across the printable width.
Line pageNumberLine(const TextStyle &style = {});

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    // Optional picture file drawn under every page, stretched over the whole sheet
    // (margins included). A relative path is read from the current working directory.
    QString backgroundPicture;
};

struct Report {
    QString documentName; // the preview's and the PDF's title
    PageSetup page;
    QList<Line> titleBand;
    QList<Line> pageHeader;
    QList<Line> body;
    QList<Line> summary;
    QList<Line> pageFooter;
};

// On a sheet smaller than its own a report's margin shrinks in proportion down to this, in
// millimetres, or to its own where that is narrower: the menus' own at the left on A4. Many
// printers cut what stands nearer the edge, and a PDF printer tells no margin it cannot print on.
inline constexpr double kLeastMarginMm = 3;

// The margins a report keeps on page, in millimetres: its own, in proportion on a sheet
// smaller than its own (a side in proportion to the root of the sheet's area, so A5 takes 0.71
// of A4's, whichever way it lies) down to kLeastMarginMm, never more than its own; wider ones
// where the page sets them; never less than the page's minimum margins. A page's margins no
// wider than the report's own are taken for them: the page set-up keeps the margins of the
// sheet before.
QMarginsF marginsKept(const QPageLayout &page, const PageSetup &own);

// The page layout of a report in the form the paint devices take (sheet, orientation,
// margins; the layer applies the margins itself so a background may cover the sheet).
QPageLayout pageLayoutOf(const PageSetup &page);

// The report font, loaded from the files of its package on first use, so a printout
// looks the same on every machine whatever fonts the system knows; no other font is
// ever put in its place. Empty when its files cannot be loaded.
QString reportFontFamily();
// Loads the report font's files from folder: its family, or an empty text and the Polish
// message in problem.
QString loadReportFontFrom(const QString &folder, QString *problem);
// The font a style prints in.
QFont reportFont(const TextStyle &style);

// The Polish message that stops a report before it is shown (a missing report font, an
// unreadable background picture), or an empty text.
QString problemOf(const Report &report);

// The unit pages are laid out in: dots per inch.
inline constexpr double kLayoutDpi = 1200;

// The least a report is drawn smaller to fit a sheet; below it its text is too small to read.
inline constexpr double kLeastScale = 0.5;

// A report laid out into pages for one sheet: every line in its place, ready to paint any
// page on any device.
class ReportPages {
public:
    // background: the picture under every page (null: none).
    ReportPages(const Report &report, const QImage &background, const QPageLayout &page);
    ~ReportPages();
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    int pageCount() const;
    const Report &report() const;
    const QImage &background() const;
    // The sheet the pages were laid out on, with the margins they keep.
    const QPageLayout &pageLayout() const;
    // The whole sheet in layout units, its top-left corner at the origin.
    QRectF sheet() const;
    // How much smaller than laid out the report is drawn to fit the sheet's printable width:
    // 1 where it fits as it is. Below kLeastScale nothing is laid out (no pages).
    double scale() const;

    // Paints page (0-based) with a painter that works in layout units, the sheet's top-left
    // corner at the origin; when clip is valid, only the lines that cross it.
    void paintPage(QPainter &painter, int page, const QRectF &clip = QRectF()) const;

    // What the layout made; known only inside the layer.
    struct Data;

private:
    std::unique_ptr<Data> d;
};

// The report laid out on page (its own page when none is given), or nullptr with the
// Polish message in problem when it cannot be shown (see problemOf()) or the page is too
// small for it (see kLeastScale).
std::shared_ptr<const ReportPages> layOut(const Report &report, QString *problem = nullptr,
                                          const std::optional<QPageLayout> &page = std::nullopt);

// What a long output reports after each page: the pages done and all of them; false stops it.
using PageProgress = std::function<bool(int done, int total)>;

// Paints the given pages (0-based, in the order given; every page when empty) on a device
// whose page layout is set and which is ready for its first page. Returns the number of
// pages painted: fewer than asked when progress stopped it, 0 when the device cannot be
// painted on.
int paintPages(const ReportPages &pages, QPagedPaintDevice &device, const QList<int> &which = {},
               const PageProgress &progress = {});

// Lays the report out on the device's page layout and paints every page (see paintPages());
// 0 when the report has a problem.
int render(const Report &report, QPagedPaintDevice &device);

} // namespace Reports

// A long printout has tens of thousands of lines: its lists grow by moving them, not copying.
Q_DECLARE_TYPEINFO(Reports::Column, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Reports::Cell, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Reports::Line, Q_RELOCATABLE_TYPE);
