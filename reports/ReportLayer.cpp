#include "reports/ReportLayer.h"

#include "reports/PdfCompressionGuard.h"
#include "reports/TextMeasurer.h"
#include "reports/TextPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace Reports {

namespace {

constexpr double kPaddingXMm = 1.0;
constexpr double kPaddingYMm = 0.5;
constexpr double kRuleWidthMm = 0.2;
constexpr double kMmPerInch = 25.4;
constexpr double kUnitsPerMm = kLayoutDpi / kMmPerInch;

// Liberation Sans has the widths of the font the printouts were laid out for.
const QString kFontFolder = QStringLiteral("/usr/share/fonts/truetype/liberation2");
const char *const kFontFiles[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                  "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
const QString kFontPackage = QStringLiteral("fonts-liberation2");

struct LoadedFont {
    QString family;
    QString problem;
};

const LoadedFont &loadedFont()
{
    static const LoadedFont loaded = [] {
        LoadedFont font;
        font.family = loadReportFontFrom(kFontFolder, &font.problem);
        return font;
    }();
    return loaded;
}

double mm(double value)
{
    return value * kUnitsPerMm;
}

QString substitutePageNumbers(QString text, int page, int pages)
{
    text.replace(kPageNumber, QString::number(page));
    text.replace(kPageCount, QString::number(pages));
    return text;
}

bool hasPageNumbers(const Line &line)
{
    return std::any_of(line.cells.begin(), line.cells.end(), [](const Cell &cell) {
        return cell.text.contains(kPageNumber) || cell.text.contains(kPageCount);
    });
}

const TextStyle &styleOf(const Line &line, int cell)
{
    if (cell < line.cells.size() && line.cells[cell].style)
        return *line.cells[cell].style;
    return line.style;
}

QString cellText(const Line &line, int cell)
{
    return cell < line.cells.size() ? line.cells[cell].text : QString();
}

// The cell of a column, in layout units, within the printable area content.
QRectF cellRect(const QRectF &content, const Column &column, double top, double height)
{
    const double left = content.left() + mm(column.leftMm);
    const double width = column.widthMm > 0 ? mm(column.widthMm) : content.right() - left;
    return QRectF(left, top, width, height);
}

// A line as it stands on a page: its top and height in layout units, and which of its
// cells print empty because they repeat the row above.
struct PlacedLine {
    const Line *line = nullptr;
    double top = 0;
    double height = 0;
    quint64 blanked = 0; // bit i: cell i suppressed (the first 64 cells may be)
    bool pageNumbers = false;
};

bool isBlanked(quint64 blanked, int cell)
{
    return cell < 64 && (blanked & (quint64(1) << cell));
}

// The run of suppressed repeats: the last row printed on this page since the last heading.
struct RepeatState {
    const Line *row = nullptr;
};

} // namespace

struct ReportPages::Data {
    Report report;
    QImage background;
    QPageLayout pageLayout;
    QRectF sheet;
    // The printable area the lines are laid out in: the sheet's own, or, where the report is
    // drawn smaller to fit, one as much larger from the same top-left corner.
    QRectF content;
    double scale = 1;
    double bodyBottom = 0;
    QList<QList<PlacedLine>> pages;
    // The heights of the page footer's lines on each page: one list for every page when the
    // footer prints no page numbers.
    QList<QList<double>> footerHeights;

    // Painting a page changes nothing of what was laid out; what it learns of the texts it
    // keeps for the next page.
    mutable TextPainter texts;

    const QList<double> &footerHeightsOf(int page) const
    {
        return footerHeights.size() == 1 ? footerHeights.first() : footerHeights[page];
    }
    void paintTexts(QPainter &painter, const PlacedLine &placed, int page) const;
    // The boxes of a gridded line and the rule under a ruled one.
    void addRules(const PlacedLine &placed, QList<QRectF> &boxes, QList<QLineF> &rules) const;
};

namespace {

// Lays a report out into pages, measuring each line once where it is placed.
class PageComposer {
public:
    PageComposer(ReportPages::Data &data, TextMeasurer &measurer) : m_data(data), m_measurer(measurer) {}

    void compose()
    {
        const Report &report = m_data.report;
        double footerHeight = 0;
        for (const Line &line : report.pageFooter)
            footerHeight += heightOf(line, 0, 999, 999);
        m_data.bodyBottom = m_data.content.bottom() - footerHeight;

        startPage(false);
        flow(report.titleBand, false);
        if (m_data.pages.size() == 1)
            placeHeader();
        flow(report.body, true);
        // The page header holds the body's column captions: a page the summary goes on to
        // has no rows under them.
        m_headerOnNewPages = false;
        flow(report.summary, false);
        measureFooters();
    }

private:
    // The height of a line with the cells of blanked empty; page and pages stand for the
    // page numbers in its texts.
    double heightOf(const Line &line, quint64 blanked, int page = 999, int pages = 999)
    {
        double height = mm(line.minHeightMm);
        for (int i = 0; i < line.columns.size(); ++i) {
            const QRectF cell = cellRect(m_data.content, line.columns[i], 0, 0);
            const double width = std::max(1.0, cell.width() - 2 * mm(kPaddingXMm));
            const TextStyle &style = styleOf(line, i);
            double textHeight = m_measurer.lineHeight(style);
            if (!isBlanked(blanked, i) && i < line.cells.size() && !line.cells[i].text.isEmpty()) {
                const QString &text = line.cells[i].text;
                const bool numbered = text.contains(QLatin1Char('{'));
                textHeight = std::max(textHeight,
                                      m_measurer.textHeight(style, width,
                                                            numbered ? substitutePageNumbers(text, page, pages) : text));
            }
            height = std::max(height, textHeight + 2 * mm(kPaddingYMm));
        }
        return height;
    }

    // Which cells of a body row print empty after the row recorded in state; the state
    // moves past the row.
    static quint64 suppressed(const Line &line, RepeatState &state)
    {
        if (line.kind != LineKind::Row) {
            state.row = nullptr;
            return 0;
        }
        quint64 blanked = 0;
        const Line *above = state.row;
        if (above && above->columns.size() == line.columns.size()) {
            for (int i = 0; i < line.columns.size() && i < line.cells.size() && i < 64; ++i)
                if (line.columns[i].suppressRepeats && i < above->cells.size()
                    && above->cells[i].text == line.cells[i].text)
                    blanked |= quint64(1) << i;
        }
        state.row = &line;
        return blanked;
    }

    // A new page with the page header, and below it the captions of the table that goes on
    // to it (none: nullptr).
    void startPage(bool withHeader, const Line *table = nullptr)
    {
        m_data.pages.append(QList<PlacedLine>());
        m_y = m_data.content.top();
        m_contentOnPage = false;
        m_repeats = RepeatState{};
        if (withHeader)
            placeHeader();
        if (table) {
            auto height = m_tableHeaderHeights.constFind(table);
            if (height == m_tableHeaderHeights.constEnd())
                height = m_tableHeaderHeights.insert(table, heightOf(*table, 0));
            m_data.pages.last().append(PlacedLine{table, m_y, *height, 0, false});
            m_y += *height;
        }
    }

    // A framed row goes on with the table above it; any other line ends it.
    static bool continuesTable(const Line &line)
    {
        return line.kind == LineKind::Row && line.frame != Frame::None;
    }

    // The captions of the table that line goes on with, or nullptr.
    const Line *tableOf(const Line &line) const
    {
        return m_table && continuesTable(line) ? m_table : nullptr;
    }

    void notePlaced(const Line &line)
    {
        if (line.kind == LineKind::TableHeader)
            m_table = &line;
        else if (!continuesTable(line))
            m_table = nullptr;
    }

    void placeHeader()
    {
        if (m_headerHeights.isEmpty())
            for (const Line &line : m_data.report.pageHeader)
                m_headerHeights << heightOf(line, 0);
        for (qsizetype k = 0; k < m_data.report.pageHeader.size(); ++k) {
            m_data.pages.last().append(PlacedLine{&m_data.report.pageHeader[k], m_y, m_headerHeights[k], 0, true});
            m_y += m_headerHeights[k];
        }
    }

    struct Measured {
        quint64 blanked = 0;
        double height = 0;
    };

    // Lines first..last as they print from state on; the state moves past them.
    void measure(const QList<Line> &lines, qsizetype first, qsizetype last, bool body, RepeatState &state,
                 QList<Measured> &measured)
    {
        for (qsizetype k = first; k <= last; ++k) {
            const quint64 blanked = body ? suppressed(lines[k], state) : 0;
            measured.append(Measured{blanked, heightOf(lines[k], blanked)});
        }
    }

    void flow(const QList<Line> &lines, bool body)
    {
        QList<Measured> measured;
        qsizetype first = 0;
        while (first < lines.size()) {
            // A heading, a table header or a line kept with the next one goes with what follows it.
            qsizetype last = first;
            while (last + 1 < lines.size() && (lines[last].keepWithNext || lines[last].kind != LineKind::Row))
                ++last;

            RepeatState state = m_repeats;
            measured.clear();
            measure(lines, first, last, body, state, measured);
            if (m_contentOnPage) {
                double total = 0;
                for (const Measured &line : measured)
                    total += line.height;
                if (m_y + total > m_data.bodyBottom) {
                    startPage(m_headerOnNewPages, tableOf(lines[first]));
                    state = m_repeats;
                    measured.clear();
                    measure(lines, first, last, body, state, measured);
                }
            }

            for (qsizetype k = first; k <= last; ++k) {
                // Only a group taller than a whole page breaks inside itself; its remaining
                // lines then print as they stand on the new page.
                if (m_contentOnPage && m_y + measured[k - first].height > m_data.bodyBottom) {
                    startPage(m_headerOnNewPages, tableOf(lines[k]));
                    state = m_repeats;
                    measured.resize(k - first);
                    measure(lines, k, last, body, state, measured);
                }
                const Measured &line = measured[k - first];
                m_data.pages.last().append(PlacedLine{&lines[k], m_y, line.height, line.blanked, false});
                m_y += line.height;
                m_contentOnPage = true;
                notePlaced(lines[k]);
            }
            m_repeats = state;
            first = last + 1;
        }
    }

    void measureFooters()
    {
        const QList<Line> &footer = m_data.report.pageFooter;
        const bool numbered = std::any_of(footer.begin(), footer.end(), hasPageNumbers);
        const int pages = int(m_data.pages.size());
        for (int page = 0; page < (numbered ? pages : 1); ++page) {
            QList<double> heights;
            for (const Line &line : footer)
                heights << heightOf(line, 0, page + 1, pages);
            m_data.footerHeights << heights;
        }
    }

    ReportPages::Data &m_data;
    TextMeasurer &m_measurer;
    double m_y = 0;
    bool m_contentOnPage = false;
    bool m_headerOnNewPages = true;
    RepeatState m_repeats;
    QList<double> m_headerHeights;
    const Line *m_table = nullptr; // the captions of the table the last line placed belongs to
    QHash<const Line *, double> m_tableHeaderHeights;
};

// How far right of the printable area's left edge the report's lines reach, in layout
// units: a column of its own width to its right end, one that reaches the right edge far
// enough to hold its widest word.
double neededWidth(const Report &report, TextMeasurer &measurer)
{
    double needed = 0;
    for (const QList<Line> *band : {&report.titleBand, &report.pageHeader, &report.body, &report.summary,
                                    &report.pageFooter})
        for (const Line &line : *band)
            for (int i = 0; i < line.columns.size(); ++i) {
                const Column &column = line.columns[i];
                if (column.widthMm > 0) {
                    needed = std::max(needed, mm(column.leftMm + column.widthMm));
                    continue;
                }
                const QString text = substitutePageNumbers(cellText(line, i), 999, 999);
                needed = std::max(needed, mm(column.leftMm + 2 * kPaddingXMm) + measurer.widestWord(styleOf(line, i), text));
            }
    return needed;
}

} // namespace

QMarginsF marginsKept(const QPageLayout &page, const PageSetup &own)
{
    QPageLayout sheet = page;
    sheet.setUnits(QPageLayout::Millimeter);
    const QSizeF ownSize = QPageSize(own.size).size(QPageSize::Millimeter);
    const QSizeF size = sheet.fullRect().size();
    const double ratio = std::min(1.0, std::sqrt(size.width() * size.height() / (ownSize.width() * ownSize.height())));
    // Margins a unit conversion changed by less than this are the same.
    constexpr double kSameMm = 0.05;
    auto side = [ratio](double ownMm, double setMm, double leastMm) {
        double margin = std::max(ownMm * ratio, std::min(ownMm, kLeastMarginMm));
        if (setMm > ownMm + kSameMm)
            margin = std::max(margin, setMm);
        return std::max(margin, leastMm);
    };
    const QMarginsF set = sheet.margins();
    const QMarginsF least = sheet.minimumMargins();
    const QMarginsF &ownMargins = own.marginsMm;
    return QMarginsF(side(ownMargins.left(), set.left(), least.left()), side(ownMargins.top(), set.top(), least.top()),
                     side(ownMargins.right(), set.right(), least.right()),
                     side(ownMargins.bottom(), set.bottom(), least.bottom()));
}

namespace {

QString pageTooSmallMessage(const Report &report, const QPageLayout &page)
{
    const QString name = report.documentName.isEmpty() ? QString() : QStringLiteral(" „%1”").arg(report.documentName);
    const QString orientation = page.orientation() == QPageLayout::Landscape ? QStringLiteral("poziomej")
                                                                             : QStringLiteral("pionowej");
    return QStringLiteral("Wydruk%1 nie mieści się na stronie %2 w orientacji %3: jego tekst byłby za mały, "
                          "by go przeczytać.\nWybierz większy papier lub inną orientację strony.")
        .arg(name, page.pageSize().name(), orientation);
}

QString backgroundProblem(const QString &path)
{
    return QStringLiteral("Nie można wczytać obrazu tła wydruku:\n%1").arg(QDir::toNativeSeparators(path));
}

// What a report needs before it is painted: the report font and its background picture.
// A problem leaves a null picture and the message in problem.
QImage prepareReport(const PageSetup &page, QString *problem)
{
    if (!loadedFont().problem.isEmpty()) {
        if (problem)
            *problem = loadedFont().problem;
        return {};
    }
    if (page.backgroundPicture.isEmpty())
        return {};
    QImageReader reader(page.backgroundPicture);
    QImage image = reader.read();
    if (image.isNull() && problem)
        *problem = backgroundProblem(page.backgroundPicture);
    return image;
}


} // namespace

void ReportPages::Data::paintTexts(QPainter &painter, const PlacedLine &placed, int page) const
{
    const Line &line = *placed.line;
    for (int i = 0; i < line.columns.size(); ++i) {
        QString text = isBlanked(placed.blanked, i) ? QString() : cellText(line, i);
        if (placed.pageNumbers)
            text = substitutePageNumbers(text, page, int(pages.size()));
        if (text.isEmpty())
            continue;
        texts.useStyle(painter, styleOf(line, i));
        const QRectF cell = cellRect(content, line.columns[i], placed.top, placed.height);
        texts.draw(painter, cell.adjusted(mm(kPaddingXMm), mm(kPaddingYMm), -mm(kPaddingXMm), -mm(kPaddingYMm)), text,
                   line.columns[i].alignment);
    }
}

void ReportPages::Data::addRules(const PlacedLine &placed, QList<QRectF> &boxes, QList<QLineF> &rules) const
{
    const Line &line = *placed.line;
    if (line.frame == Frame::Grid)
        for (const Column &column : line.columns)
            boxes << cellRect(content, column, placed.top, placed.height);
    if (line.frame == Frame::RuleBelow && !line.columns.isEmpty()) {
        const QRectF firstCell = cellRect(content, line.columns.first(), placed.top, placed.height);
        const QRectF lastCell = cellRect(content, line.columns.last(), placed.top, placed.height);
        rules << QLineF(firstCell.left(), firstCell.bottom(), lastCell.right(), lastCell.bottom());
    }
}

ReportPages::ReportPages(const Report &report, const QImage &background, const QPageLayout &page)
    : d(std::make_unique<Data>())
{
    d->report = report;
    d->background = background;
    // The sheet and the printable area in layout units; the layer applies the margins itself,
    // so that a background may cover the whole sheet.
    const QRectF full = page.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = marginsKept(page, report.page);
    d->pageLayout = page;
    d->pageLayout.setUnits(QPageLayout::Millimeter);
    d->pageLayout.setMargins(margins);
    const QRectF sheetMm(0, 0, full.width(), full.height());
    auto toUnits = [](const QRectF &rectMm) {
        return QRectF(mm(rectMm.left()), mm(rectMm.top()), mm(rectMm.width()), mm(rectMm.height()));
    };
    d->sheet = toUnits(sheetMm);
    d->content = toUnits(sheetMm.marginsRemoved(margins));

    TextMeasurer measurer;
    // A report wider than the printable area is laid out on a larger one and drawn smaller.
    const double needed = neededWidth(report, measurer);
    if (needed > d->content.width() * (1 + 1e-9)) {
        d->scale = d->content.width() / needed;
        d->content.setSize(d->content.size() / d->scale);
    }
    if (d->scale < kLeastScale)
        return;
    PageComposer(*d, measurer).compose();
    d->texts.setRepeatedTexts(measurer.repeatedTexts());
}

ReportPages::~ReportPages() = default;

int ReportPages::pageCount() const
{
    return int(d->pages.size());
}

const Report &ReportPages::report() const
{
    return d->report;
}

const QImage &ReportPages::background() const
{
    return d->background;
}

const QPageLayout &ReportPages::pageLayout() const
{
    return d->pageLayout;
}

QRectF ReportPages::sheet() const
{
    return d->sheet;
}

double ReportPages::scale() const
{
    return d->scale;
}

void ReportPages::paintPage(QPainter &painter, int page, const QRectF &clip) const
{
    if (page < 0 || page >= pageCount())
        return;
    if (!d->background.isNull())
        painter.drawImage(d->sheet, d->background);
    const QTransform onSheet = painter.transform();
    QRectF area = clip;
    if (d->scale != 1) {
        // The lines were laid out on a larger page: drawn smaller, from the printable area's corner.
        const QPointF corner = d->content.topLeft();
        painter.translate(corner);
        painter.scale(d->scale, d->scale);
        painter.translate(-corner);
        if (clip.isValid())
            area = QRectF(corner + (clip.topLeft() - corner) / d->scale, clip.size() / d->scale);
    }
    // The lines in sight: a rule may stand a little outside its line.
    const double slack = mm(kRuleWidthMm);
    auto visible = [&](double top, double height) {
        return !area.isValid() || (top - slack <= area.bottom() && top + height + slack >= area.top());
    };
    QList<PlacedLine> shown;
    for (const PlacedLine &placed : d->pages[page])
        if (visible(placed.top, placed.height))
            shown << placed;
    const QList<double> &footerHeights = d->footerHeightsOf(page);
    double y = d->bodyBottom;
    for (qsizetype k = 0; k < d->report.pageFooter.size(); ++k) {
        if (visible(y, footerHeights[k]))
            shown << PlacedLine{&d->report.pageFooter[k], y, footerHeights[k], 0, true};
        y += footerHeights[k];
    }

    // The texts, then every rule at once: the pen changes twice a page, not twice a cell.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    d->texts.forgetFont();
    for (const PlacedLine &placed : shown)
        d->paintTexts(painter, placed, page + 1);
    d->texts.flush(painter);
    QList<QRectF> boxes;
    QList<QLineF> rules;
    for (const PlacedLine &placed : shown)
        d->addRules(placed, boxes, rules);
    QPen rule(Qt::black);
    rule.setWidthF(mm(kRuleWidthMm));
    painter.setPen(rule);
    if (!boxes.isEmpty())
        painter.drawRects(boxes.constData(), int(boxes.size()));
    if (!rules.isEmpty())
        painter.drawLines(rules.constData(), int(rules.size()));
    painter.setTransform(onSheet);
}

QList<Column> columnsAt(double leftMm, const QList<double> &widthsMm)
{
    QList<Column> columns;
    double left = leftMm;
    for (double width : widthsMm) {
        Column column;
        column.leftMm = left;
        column.widthMm = width;
        columns << column;
        left += width;
    }
    return columns;
}

Line textLine(const QString &text, const TextStyle &style, double leftMm, double widthMm,
              Qt::Alignment alignment)
{
    Line line;
    Column column;
    column.leftMm = leftMm;
    column.widthMm = widthMm;
    column.alignment = (alignment & Qt::AlignVertical_Mask) ? alignment : alignment | Qt::AlignTop;
    line.columns << column;
    line.cells << Cell(text);
    line.style = style;
    return line;
}

Line row(const QList<Column> &columns, const QStringList &texts, const TextStyle &style,
         Frame frame, double minHeightMm)
{
    Line line;
    line.columns = columns;
    for (const QString &text : texts)
        line.cells << Cell(text);
    line.style = style;
    line.frame = frame;
    line.minHeightMm = minHeightMm;
    return line;
}

Line heading(const QString &text, const TextStyle &style, double leftMm, double widthMm)
{
    Line line = textLine(text, style, leftMm, widthMm);
    line.kind = LineKind::Heading;
    line.keepWithNext = true;
    return line;
}

Line tableHeader(Line line)
{
    line.kind = LineKind::TableHeader;
    line.keepWithNext = true;
    return line;
}

Line spacer(double heightMm)
{
    Line line;
    line.minHeightMm = heightMm;
    return line;
}

Line pageNumberLine(const TextStyle &style)
{
    return textLine(QStringLiteral("Strona %1 z %2").arg(kPageNumber, kPageCount), style, 0, 0,
                    Qt::AlignRight);
}

QPageLayout pageLayoutOf(const PageSetup &page)
{
    QPageLayout layout(QPageSize(page.size), page.orientation, page.marginsMm,
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QString loadReportFontFrom(const QString &folder, QString *problem)
{
    QString family;
    for (const char *file : kFontFiles) {
        const QString path = QDir(folder).filePath(QLatin1String(file));
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            if (problem)
                *problem = QStringLiteral("Brak czcionki wydruków: nie można wczytać pliku\n%1\n"
                                          "Zainstaluj pakiet %2.")
                               .arg(QDir::toNativeSeparators(path), kFontPackage);
            return QString();
        }
        if (family.isEmpty())
            family = families.first();
    }
    return family;
}

QString reportFontFamily()
{
    return loadedFont().family;
}

QFont reportFont(const TextStyle &style)
{
    QFont font(reportFontFamily());
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QString problemOf(const Report &report)
{
    QString problem;
    prepareReport(report.page, &problem);
    return problem;
}

std::shared_ptr<const ReportPages> layOut(const Report &report, QString *problem, const std::optional<QPageLayout> &page)
{
    QString found;
    const QImage background = prepareReport(report.page, &found);
    if (!found.isEmpty()) {
        if (problem)
            *problem = found;
        return nullptr;
    }
    const QPageLayout sheet = page ? *page : pageLayoutOf(report.page);
    auto pages = std::make_shared<const ReportPages>(report, background, sheet);
    if (pages->scale() < kLeastScale) {
        if (problem)
            *problem = pageTooSmallMessage(report, sheet);
        return nullptr;
    }
    return pages;
}

int paintPages(const ReportPages &pages, QPagedPaintDevice &device, const QList<int> &which,
               const PageProgress &progress)
{
    QList<int> order = which;
    if (order.isEmpty())
        for (int page = 0; page < pages.pageCount(); ++page)
            order << page;
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);

    // The layout's unit scaled to the device; its origin where the device paints, which is
    // the sheet's corner unless the device keeps margins of its own.
    const QPointF originMm = device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    const QTransform toDevice = QTransform::fromTranslate(-mm(originMm.x()), -mm(originMm.y()))
                                * QTransform::fromScale(device.logicalDpiX() / kLayoutDpi,
                                                        device.logicalDpiY() / kLayoutDpi);
    int painted = 0;
    for (int page : order) {
        {
            // A PDF compresses each page as the next begins, and the last ones at the end: at
            // a faster level, but not in what the progress runs between pages.
            const PdfCompressionGuard fastCompression(painter);
            if (painted > 0 && !device.newPage())
                break;
            painter.setTransform(toDevice);
            pages.paintPage(painter, page);
        }
        ++painted;
        if (painted < order.size() && progress && !progress(painted, int(order.size())))
            break;
    }
    // The end writes what the device still holds (a PDF's closing part): a device that
    // cannot finish has painted nothing usable.
    const PdfCompressionGuard fastCompression(painter);
    if (!painter.end())
        return 0;
    return painted;
}

int render(const Report &report, QPagedPaintDevice &device)
{
    const std::shared_ptr<const ReportPages> pages = layOut(report, nullptr, device.pageLayout());
    return pages ? paintPages(*pages, device) : 0;
}

} // namespace Reports
