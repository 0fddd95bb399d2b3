#include "reports/ReportLayer.h"

#include "widgets/MessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace Reports {

namespace {

constexpr double kPaddingXMm = 1.0;
constexpr double kPaddingYMm = 0.5;
constexpr double kRuleWidthMm = 0.2;
constexpr double kMmPerInch = 25.4;

const QString kErrorCaption = QStringLiteral("Błąd");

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

QFont fontOf(const TextStyle &style)
{
    return reportFont(style);
}

QString substitutePageNumbers(QString text, int page, int pages)
{
    text.replace(kPageNumber, QString::number(page));
    text.replace(kPageCount, QString::number(pages));
    return text;
}

QStringList textsOf(const Line &line)
{
    QStringList texts;
    for (const Cell &cell : line.cells)
        texts << cell.text;
    return texts;
}

// A line as it stands on a page: its own texts after suppression, its top and height
// in device pixels (painter coordinates).
struct PlacedLine {
    const Line *line = nullptr;
    QStringList texts;
    double top = 0;
    double height = 0;
    bool pageNumbers = false;
};

// The run of suppressed repeats: the texts of the last row printed on this page since
// the last heading.
struct RepeatState {
    const Line *row = nullptr;
    QStringList texts;

    void reset() { row = nullptr; texts.clear(); }
};

class PageComposer {
public:
    PageComposer(const Report &report, QPainter &painter, QRectF sheet, QRectF content,
                 double pixelsPerMm)
        : m_report(report), m_painter(painter), m_sheet(sheet), m_content(content),
          m_pxPerMm(pixelsPerMm)
    {
    }

    void compose()
    {
        double footerHeight = 0;
        for (const Line &line : m_report.pageFooter)
            footerHeight += heightOf(line, withSampleNumbers(textsOf(line)));
        m_bodyBottom = m_content.bottom() - footerHeight;

        startPage(false);
        flow(m_report.titleBand, false);
        if (m_pages.size() == 1)
            placeHeader();
        flow(m_report.body, true);
        flow(m_report.summary, false);
    }

    void paint(const QImage &background)
    {
        const int pageCount = int(m_pages.size());
        for (int p = 0; p < pageCount; ++p) {
            if (p > 0)
                static_cast<QPagedPaintDevice *>(m_painter.device())->newPage();
            if (!background.isNull())
                m_painter.drawImage(m_sheet, background);
            for (const PlacedLine &placed : m_pages[p])
                paintLine(placed, p + 1, pageCount);
            double y = m_bodyBottom;
            for (const Line &line : m_report.pageFooter) {
                const QStringList texts = withNumbers(textsOf(line), p + 1, pageCount);
                const double height = heightOf(line, texts);
                paintLine(PlacedLine{&line, texts, y, height, false}, p + 1, pageCount);
                y += height;
            }
        }
    }

    int pageCount() const { return int(m_pages.size()); }

private:
    double mm(double value) const { return value * m_pxPerMm; }

    QRectF cellRect(const Column &column, double top, double height) const
    {
        const double left = m_content.left() + mm(column.leftMm);
        const double width = column.widthMm > 0 ? mm(column.widthMm) : m_content.right() - left;
        return QRectF(left, top, width, height);
    }

    static QTextOption textOption(Qt::Alignment alignment)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    const TextStyle &styleOf(const Line &line, int cell) const
    {
        if (cell < line.cells.size() && line.cells[cell].style)
            return *line.cells[cell].style;
        return line.style;
    }

    double heightOf(const Line &line, const QStringList &texts) const
    {
        double height = mm(line.minHeightMm);
        for (int i = 0; i < line.columns.size(); ++i) {
            const QRectF cell = cellRect(line.columns[i], 0, 0);
            const double width = std::max(1.0, cell.width() - 2 * mm(kPaddingXMm));
            m_painter.setFont(fontOf(styleOf(line, i)));
            double textHeight = m_painter.fontMetrics().height();
            const QString text = i < texts.size() ? texts[i] : QString();
            if (!text.isEmpty()) {
                const QRectF bounds = m_painter.boundingRect(QRectF(0, 0, width, 1e9), text,
                                                             textOption(Qt::AlignLeft | Qt::AlignTop));
                textHeight = std::max(textHeight, bounds.height());
            }
            height = std::max(height, textHeight + 2 * mm(kPaddingYMm));
        }
        return height;
    }

    static QStringList withSampleNumbers(const QStringList &texts)
    {
        return withNumbers(texts, 999, 999);
    }

    static QStringList withNumbers(QStringList texts, int page, int pages)
    {
        for (QString &text : texts)
            text = substitutePageNumbers(text, page, pages);
        return texts;
    }

    // The texts a row prints after the row recorded in state, and the state after it.
    static QStringList suppressed(const Line &line, RepeatState &state)
    {
        QStringList texts = textsOf(line);
        if (line.kind == LineKind::Heading) {
            state.reset();
            return texts;
        }
        const QStringList original = texts;
        const bool sameShape = state.row && state.row->columns.size() == line.columns.size();
        for (int i = 0; i < line.columns.size() && i < texts.size(); ++i) {
            if (sameShape && line.columns[i].suppressRepeats && i < state.texts.size()
                && state.texts[i] == original[i])
                texts[i].clear();
        }
        state.row = &line;
        state.texts = original;
        return texts;
    }

    void startPage(bool withHeader)
    {
        m_pages.append(QList<PlacedLine>());
        m_y = m_content.top();
        m_contentOnPage = false;
        m_repeats.reset();
        if (withHeader)
            placeHeader();
    }

    void placeHeader()
    {
        for (const Line &line : m_report.pageHeader) {
            const QStringList texts = textsOf(line);
            const double height = heightOf(line, withSampleNumbers(texts));
            m_pages.last().append(PlacedLine{&line, texts, m_y, height, true});
            m_y += height;
        }
    }

    // Heights of lines first..last as they would print from the current position,
    // with the repeats as they would stand there.
    double groupHeight(const QList<Line> &lines, qsizetype first, qsizetype last, bool body,
                       RepeatState state) const
    {
        double total = 0;
        for (qsizetype k = first; k <= last; ++k) {
            const QStringList texts = body ? suppressed(lines[k], state) : textsOf(lines[k]);
            total += heightOf(lines[k], texts);
        }
        return total;
    }

    void flow(const QList<Line> &lines, bool body)
    {
        qsizetype first = 0;
        while (first < lines.size()) {
            qsizetype last = first;
            while (last + 1 < lines.size()
                   && (lines[last].keepWithNext || lines[last].kind == LineKind::Heading))
                ++last;

            if (m_contentOnPage
                && m_y + groupHeight(lines, first, last, body, m_repeats) > m_bodyBottom)
                startPage(true);

            for (qsizetype k = first; k <= last; ++k) {
                RepeatState state = m_repeats;
                QStringList texts = body ? suppressed(lines[k], state) : textsOf(lines[k]);
                double height = heightOf(lines[k], texts);
                // Only a group taller than a whole page breaks inside itself.
                if (m_contentOnPage && m_y + height > m_bodyBottom) {
                    startPage(true);
                    state = m_repeats;
                    texts = body ? suppressed(lines[k], state) : textsOf(lines[k]);
                    height = heightOf(lines[k], texts);
                }
                m_repeats = state;
                m_pages.last().append(PlacedLine{&lines[k], texts, m_y, height, false});
                m_y += height;
                m_contentOnPage = true;
            }
            first = last + 1;
        }
    }

    void paintLine(const PlacedLine &placed, int page, int pages)
    {
        const Line &line = *placed.line;
        QPen pen(Qt::black);
        pen.setWidthF(mm(kRuleWidthMm));
        for (int i = 0; i < line.columns.size(); ++i) {
            const Column &column = line.columns[i];
            const QRectF cell = cellRect(column, placed.top, placed.height);
            QString text = i < placed.texts.size() ? placed.texts[i] : QString();
            if (placed.pageNumbers)
                text = substitutePageNumbers(text, page, pages);
            if (!text.isEmpty()) {
                m_painter.setFont(fontOf(styleOf(line, i)));
                m_painter.setPen(Qt::black);
                const QRectF inner = cell.adjusted(mm(kPaddingXMm), mm(kPaddingYMm),
                                                   -mm(kPaddingXMm), -mm(kPaddingYMm));
                m_painter.drawText(inner, text, textOption(column.alignment));
            }
            if (line.frame == Frame::Grid) {
                m_painter.setPen(pen);
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(cell);
            }
        }
        if (line.frame == Frame::RuleBelow && !line.columns.isEmpty()) {
            const QRectF firstCell = cellRect(line.columns.first(), placed.top, placed.height);
            const QRectF lastCell = cellRect(line.columns.last(), placed.top, placed.height);
            m_painter.setPen(pen);
            m_painter.drawLine(QPointF(firstCell.left(), firstCell.bottom()),
                               QPointF(lastCell.right(), lastCell.bottom()));
        }
    }

    const Report &m_report;
    QPainter &m_painter;
    QRectF m_sheet;
    QRectF m_content;
    double m_pxPerMm;
    double m_bodyBottom = 0;
    double m_y = 0;
    bool m_contentOnPage = false;
    RepeatState m_repeats;
    QList<QList<PlacedLine>> m_pages;
};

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

int renderWith(const Report &report, const QImage &background, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);

    // Work in device pixels: the sheet and the printable area in painter coordinates,
    // whatever margins the device itself applies.
    const QPageLayout layout = device.pageLayout();
    const double pxPerMm = device.logicalDpiX() / kMmPerInch;
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    const QPointF origin = paint.topLeft();
    auto toPixels = [&](const QRectF &rectMm) {
        return QRectF((rectMm.left() - origin.x()) * pxPerMm, (rectMm.top() - origin.y()) * pxPerMm,
                      rectMm.width() * pxPerMm, rectMm.height() * pxPerMm);
    };
    const QRectF sheet = toPixels(QRectF(0, 0, full.width(), full.height()));
    const QRectF content = toPixels(QRectF(0, 0, full.width(), full.height()).marginsRemoved(margins));

    PageComposer composer(report, painter, sheet, content, pxPerMm);
    composer.compose();
    composer.paint(background);
    painter.end();
    return composer.pageCount();
}

} // namespace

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

int render(const Report &report, QPagedPaintDevice &device)
{
    QString problem;
    const QImage background = prepareReport(report.page, &problem);
    if (!problem.isEmpty())
        return 0;
    return renderWith(report, background, device);
}

QPrintPreviewDialog *createPreviewDialog(const Report &report, QWidget *parent)
{
    QString problem;
    const QImage background = prepareReport(report.page, &problem);
    if (!problem.isEmpty()) {
        Msg::error(kErrorCaption, problem, parent);
        return nullptr;
    }
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(pageLayoutOf(report.page));
    printer->setFullPage(true);
    printer->setDocName(report.documentName);
    auto *dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(report.documentName.isEmpty() ? QStringLiteral("Podgląd wydruku")
                                                         : report.documentName);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested,
                     [report, background](QPrinter *target) { renderWith(report, background, *target); });
    // The preview opens fitted to the window's width, so the text can be read at once; its
    // own "fit width" command is used so that the tool bar shows the same choice.
    const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
    for (QAction *action : dialog->findChildren<QAction *>())
        if (action->isCheckable() && action->text() == fitWidth) {
            action->trigger();
            break;
        }
    return dialog;
}

bool showPreview(const Report &report, QWidget *parent)
{
    std::unique_ptr<QPrintPreviewDialog> dialog(createPreviewDialog(report, parent));
    if (!dialog)
        return false;
    dialog->exec();
    return true;
}

bool writePdf(const Report &report, const QString &path)
{
    QString problem;
    const QImage background = prepareReport(report.page, &problem);
    if (!problem.isEmpty()) {
        Msg::error(kErrorCaption, problem);
        return false;
    }
    bool written = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(report.documentName);
        writer.setPageLayout(pageLayoutOf(report.page));
        written = renderWith(report, background, writer) > 0;
    }
    if (!written) {
        Msg::error(kErrorCaption,
                   QStringLiteral("Nie można zapisać pliku PDF:\n%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

} // namespace Reports
