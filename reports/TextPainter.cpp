#include "reports/TextPainter.h"

#include "reports/TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Reports {

namespace {

// An amount drawn from its figures' glyphs stays this far inside its cell's width.
constexpr double kSurelyFitsDrawn = 0.98;

// Glyphs of one font as shaping placed them, and the number of their font among those drawn.
struct PlacedGlyphs {
    QRawFont font;
    QList<quint32> indexes;
    QList<QPointF> positions;
    qsizetype drawnFont = 0;
};

// A text as QPainter::drawText() lays it out in a rectangle of its width: its lines with their
// glyphs, to be drawn again without shaping it again.
struct ShapedText {
    struct TextLine {
        double advance = 0;
        QList<PlacedGlyphs> runs;
    };
    QList<TextLine> lines;
    double width = 0; // of its widest line
    double height = 0;
    bool usable = false; // false: only drawText() draws it as it should be drawn
};

struct ShapeKey {
    quint64 font = 0;
    double width = 0;
    int alignment = 0;
    QString text;
    bool operator==(const ShapeKey &other) const
    {
        return font == other.font && width == other.width && alignment == other.alignment && text == other.text;
    }
};

size_t qHash(const ShapeKey &key, size_t seed)
{
    return qHashMulti(seed, key.font, key.width, key.alignment, key.text);
}

// The text shaped on one line.
void layOutLine(QTextLayout &layout)
{
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
}

// The layout drawText() makes of a text without line breaks or tabs: its lines one under
// another on whole units, each aligned in the width when drawn.
ShapedText shape(QPainter &painter, const QString &text, double width, Qt::Alignment alignment)
{
    ShapedText shaped;
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c))
            return shaped;
    QTextOption option = cellTextOption(alignment);
    option.setAlignment(Qt::AlignLeft);
    QTextLayout layout(text, painter.font(), painter.device());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double leading = QFontMetricsF(painter.font()).leading();
    double height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(0.0, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        shaped.width = std::max(shaped.width, line.naturalTextWidth());
    }
    layout.endLayout();
    shaped.height = height;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        ShapedText::TextLine shapedLine{line.horizontalAdvance(), {}};
        for (const QGlyphRun &run : line.glyphRuns())
            shapedLine.runs.append(PlacedGlyphs{run.rawFont(), run.glyphIndexes(), run.positions()});
        shaped.lines.append(shapedLine);
    }
    shaped.usable = true;
    return shaped;
}

// Where drawText() puts a block of the size within rect.
QPointF alignedIn(const QRectF &rect, double width, double height, Qt::Alignment alignment)
{
    const double left = (alignment & Qt::AlignRight)     ? rect.width() - width
                        : (alignment & Qt::AlignHCenter) ? (rect.width() - width) / 2
                                                         : 0;
    const double top = (alignment & Qt::AlignBottom)    ? rect.height() - height
                       : (alignment & Qt::AlignVCenter) ? (rect.height() - height) / 2
                                                        : 0;
    return QPointF(rect.x() + left, rect.y() + top);
}

// The glyphs of amounts ("1 234,50", "-12,5"), each figure's glyph beside the one before it
// as shaping places them (kerning included: "11" stands closer), known from the pairs of
// figures shaped once each; an amount is then drawn without shaping it. Amounts are most of
// the texts that do not repeat. Shaping rounds the positions of a whole text, so a glyph may
// stand up to 1/16 of a layout unit (about a thousandth of a millimetre) from where shaping
// the amount would put it.
class FigureGlyphs {
public:
    // Whether text is made only of figures and what goes with them, a figure at either end.
    static bool isAmount(const QString &text)
    {
        if (text.isEmpty() || text.size() > 32 || text.front() == QChar(0x00A0) || text.back() == QChar(0x00A0))
            return false;
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-' || c == u'+'
                   || c == QChar(0x00A0);
        });
    }

    // The amount's glyphs on its baseline from its left end (see indexes() and positions());
    // returns its advance.
    double compose(QPainter &painter, const QString &text)
    {
        if (!m_font.isValid())
            prepare(painter);
        m_indexes.clear();
        m_positions.clear();
        double x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0)
                x += step(painter, text[i - 1], text[i]);
            m_indexes.push_back(glyphOf(text[i]));
            m_positions.push_back(QPointF(x, m_ascent));
        }
        return x + step(painter, text.back(), QChar());
    }

    const std::vector<quint32> &indexes() const { return m_indexes; }
    const std::vector<QPointF> &positions() const { return m_positions; }
    const QRawFont &font() const { return m_font; }
    // The height of the line an amount stands on.
    double height() const { return m_height; }
    // The number of its font among those drawn; -1 until known.
    qsizetype drawnFont = -1;

private:
    void prepare(QPainter &painter)
    {
        QTextLayout layout(QStringLiteral("0"), painter.font(), painter.device());
        layOutLine(layout);
        const QTextLine line = layout.lineAt(0);
        m_ascent = line.ascent();
        m_height = line.ascent() + line.descent();
        m_font = layout.glyphRuns().first().rawFont();
    }

    quint32 glyphOf(QChar c)
    {
        auto found = m_glyphs.constFind(c.unicode());
        if (found == m_glyphs.constEnd())
            found = m_glyphs.insert(c.unicode(), m_font.glyphIndexesForString(QString(c)).value(0));
        return *found;
    }

    // From the origin of a's glyph to that of b's (to the end of a's advance when b is null).
    double step(QPainter &painter, QChar a, QChar b)
    {
        const quint32 key = (quint32(a.unicode()) << 16) | b.unicode();
        auto found = m_steps.constFind(key);
        if (found == m_steps.constEnd()) {
            QTextLayout layout(b.isNull() ? QString(a) : QString(a) + b, painter.font(), painter.device());
            layOutLine(layout);
            double distance = 0;
            if (b.isNull()) {
                distance = layout.lineAt(0).horizontalAdvance();
            } else {
                QList<QPointF> positions;
                for (const QGlyphRun &run : layout.glyphRuns())
                    positions << run.positions();
                distance = positions.size() == 2 ? positions[1].x() - positions[0].x() : 0;
            }
            found = m_steps.insert(key, distance);
        }
        return *found;
    }

    QRawFont m_font;
    double m_ascent = 0;
    double m_height = 0;
    QHash<char16_t, quint32> m_glyphs;
    QHash<quint32, double> m_steps;
    std::vector<quint32> m_indexes;
    std::vector<QPointF> m_positions;
};

// A font glyphs are drawn in.
struct DrawnFont {
    QRawFont font;
    QRawFont magnified; // the font kFinerUnits times as large, made when first needed
};

// A PDF engine writes a glyph's place as a number with nine digits when it has a fraction and
// with its digits alone when whole, and a painter puts glyphs on a grid of 1/64 of its unit:
// in a unit 64 times finer every place is whole, the same place in fewer bytes to write.
constexpr int kFinerUnits = 64;

} // namespace

struct TextPainter::Data {
    // By font: its style and the device's resolution.
    QHash<quint64, QFont> fonts;
    QHash<quint64, FigureGlyphs> figures;
    // The texts known to repeat, those drawn once so far, and those drawn again with their glyphs.
    QSet<QString> repeated;
    QSet<ShapeKey> drawnOnce;
    QHash<ShapeKey, ShapedText> shaped;
    quint64 currentFont = 0;
    TextStyle currentStyle; // the style of currentFont
    bool fontSet = false;
    QList<DrawnFont> drawnFonts;
    // The glyphs drawn since the last flush, all in one font (-1: none), where the painter puts them.
    qsizetype gatheredFont = -1;
    std::vector<quint32> gatheredIndexes;
    std::vector<QPointF> gatheredPositions;

    qsizetype drawnFontOf(const QRawFont &font);
    // Glyphs of another font than those gathered, or a text drawText() draws, wait for those
    // gathered to be drawn: the painter gets the texts in the order they were drawn.
    void gather(QPainter &painter, qsizetype font, const QPointF &origin, const quint32 *indexes,
                const QPointF *positions, qsizetype count);
    void flush(QPainter &painter);
};

qsizetype TextPainter::Data::drawnFontOf(const QRawFont &font)
{
    for (qsizetype i = 0; i < drawnFonts.size(); ++i)
        if (drawnFonts[i].font == font)
            return i;
    drawnFonts.append(DrawnFont{font, {}});
    return drawnFonts.size() - 1;
}

void TextPainter::Data::gather(QPainter &painter, qsizetype font, const QPointF &origin, const quint32 *indexes,
                               const QPointF *positions, qsizetype count)
{
    if (font != gatheredFont)
        flush(painter);
    gatheredFont = font;
    gatheredIndexes.insert(gatheredIndexes.end(), indexes, indexes + count);
    // As QPainter::drawGlyphRun() places a run's glyphs.
    for (qsizetype i = 0; i < count; ++i)
        gatheredPositions.push_back(origin + positions[i]);
}

void TextPainter::Data::flush(QPainter &painter)
{
    if (gatheredFont < 0)
        return;
    DrawnFont &drawn = drawnFonts[gatheredFont];
    gatheredFont = -1;
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    if (pdf && !drawn.magnified.isValid()) {
        drawn.magnified = drawn.font;
        drawn.magnified.setPixelSize(drawn.font.pixelSize() * kFinerUnits);
    }
    QGlyphRun run;
    run.setGlyphIndexes(QList<quint32>(gatheredIndexes.begin(), gatheredIndexes.end()));
    // A font that cannot be had larger is drawn as it is.
    if (!pdf || !drawn.magnified.isValid()) {
        run.setRawFont(drawn.font);
        run.setPositions(QList<QPointF>(gatheredPositions.begin(), gatheredPositions.end()));
        painter.drawGlyphRun(QPointF(), run);
    } else {
        // The places the painter would cut them to, in the finer unit.
        QList<QPointF> places;
        places.reserve(gatheredPositions.size());
        for (const QPointF &position : std::as_const(gatheredPositions))
            places.append(QPointF(int(position.x() * kFinerUnits), int(position.y() * kFinerUnits)));
        run.setRawFont(drawn.magnified);
        run.setPositions(places);
        const QTransform transform = painter.transform();
        painter.scale(1.0 / kFinerUnits, 1.0 / kFinerUnits);
        painter.drawGlyphRun(QPointF(), run);
        painter.setTransform(transform);
    }
    gatheredIndexes.clear();
    gatheredPositions.clear();
}

TextPainter::TextPainter() : d(std::make_unique<Data>()) {}

TextPainter::~TextPainter() = default;

void TextPainter::setRepeatedTexts(const QSet<QString> &texts)
{
    d->repeated = texts;
}

void TextPainter::forgetFont()
{
    d->fontSet = false;
}

void TextPainter::useStyle(QPainter &painter, const TextStyle &style)
{
    if (d->fontSet && style.pointSize == d->currentStyle.pointSize && style.bold == d->currentStyle.bold
        && style.italic == d->currentStyle.italic)
        return;
    d->currentStyle = style;
    const int dpi = painter.device()->logicalDpiY();
    const quint64 key = (quint64(std::lround(style.pointSize * 100)) << 24) | (quint64(dpi) << 2)
                        | (style.bold ? 2 : 0) | (style.italic ? 1 : 0);
    if (d->fontSet && key == d->currentFont)
        return;
    auto found = d->fonts.constFind(key);
    if (found == d->fonts.constEnd()) {
        TextStyle scaled = style;
        scaled.pointSize = style.pointSize * kLayoutDpi / dpi;
        found = d->fonts.insert(key, reportFont(scaled));
    }
    painter.setFont(*found);
    d->currentFont = key;
    d->fontSet = true;
}

void TextPainter::draw(QPainter &painter, const QRectF &rect, const QString &text, Qt::Alignment alignment)
{
    if (FigureGlyphs::isAmount(text)) {
        FigureGlyphs &figures = d->figures[d->currentFont];
        const double advance = figures.compose(painter, text);
        // Only where it surely stands on one line within the cell, as drawText() would put it.
        if (advance <= rect.width() * kSurelyFitsDrawn && figures.height() <= rect.height()) {
            if (figures.drawnFont < 0)
                figures.drawnFont = d->drawnFontOf(figures.font());
            d->gather(painter, figures.drawnFont, alignedIn(rect, advance, figures.height(), alignment),
                      figures.indexes().data(), figures.positions().data(), qsizetype(figures.indexes().size()));
            return;
        }
    }
    const ShapeKey key{d->currentFont, rect.width(), int(alignment), text};
    auto found = d->shaped.constFind(key);
    if (found == d->shaped.constEnd()) {
        if (!d->repeated.contains(text) && !d->drawnOnce.contains(key)) {
            d->drawnOnce.insert(key);
            d->flush(painter);
            painter.drawText(rect, text, cellTextOption(alignment));
            return;
        }
        d->drawnOnce.remove(key);
        ShapedText shaped = shape(painter, text, rect.width(), alignment);
        for (ShapedText::TextLine &line : shaped.lines)
            for (PlacedGlyphs &run : line.runs)
                run.drawnFont = d->drawnFontOf(run.font);
        found = d->shaped.insert(key, shaped);
    }
    const ShapedText &shaped = *found;
    const QPointF block = alignedIn(rect, shaped.width, shaped.height, alignment);
    // What would not fit is drawn, and cut, as drawText() does it.
    if (!shaped.usable || !rect.contains(QRectF(block, QSizeF(shaped.width, shaped.height)))) {
        d->flush(painter);
        painter.drawText(rect, text, cellTextOption(alignment));
        return;
    }
    for (const ShapedText::TextLine &line : shaped.lines) {
        const QPointF origin(alignedIn(rect, line.advance, shaped.height, alignment).x(), block.y());
        for (const PlacedGlyphs &run : line.runs)
            d->gather(painter, run.drawnFont, origin, run.indexes.constData(), run.positions.constData(),
                      run.indexes.size());
    }
}

void TextPainter::flush(QPainter &painter)
{
    d->flush(painter);
}

} // namespace Reports
