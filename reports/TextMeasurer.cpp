#include "reports/TextMeasurer.h"

#include <QFontMetricsF>

#include <algorithm>

namespace Reports {

namespace {

// A text whose characters' advances add up to at most this share of a width fits in it.
constexpr double kSurelyFits = 0.9;

} // namespace

QTextOption cellTextOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

TextMeasurer::TextMeasurer() : m_writer(&m_sink)
{
    m_sink.open(QIODevice::WriteOnly);
    m_writer.setResolution(int(kLayoutDpi));
    m_painter.begin(&m_writer);
}

TextMeasurer::~TextMeasurer()
{
    m_painter.end();
}

double TextMeasurer::lineHeight(const TextStyle &style)
{
    const int index = indexOf(style);
    auto found = m_lineHeights.constFind(index);
    if (found == m_lineHeights.constEnd()) {
        useStyle(index);
        found = m_lineHeights.insert(index, m_painter.fontMetrics().height());
    }
    return *found;
}

double TextMeasurer::textHeight(const TextStyle &style, double width, const QString &text)
{
    const int index = indexOf(style);
    const Key key{index, width, text};
    auto found = m_heights.find(key);
    if (found != m_heights.end()) {
        if (!found->repeated) {
            found->repeated = true;
            m_repeated.insert(text);
        }
        return found->height;
    }
    // A text far narrower than the width stands on one line, as high as any one line of its
    // style; most cells are such (amounts, names), and need no shaping to know it.
    const std::optional<double> estimate = unshapedWidth(index, text);
    const double height = estimate && *estimate <= width * kSurelyFits ? oneLineHeight(index)
                                                                        : measuredHeight(index, width, text);
    m_heights.insert(key, Measured{height, false});
    return height;
}

double TextMeasurer::widestWord(const TextStyle &style, const QString &text)
{
    const int index = indexOf(style);
    useStyle(index);
    const QFontMetricsF metrics(m_painter.font());
    double widest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        if (i > start)
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(start, i - start)));
        start = i + 1;
    }
    return widest;
}

int TextMeasurer::indexOf(const TextStyle &style)
{
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i].pointSize == style.pointSize && m_styles[i].bold == style.bold
            && m_styles[i].italic == style.italic)
            return int(i);
    m_styles.push_back(style);
    return int(m_styles.size()) - 1;
}

void TextMeasurer::useStyle(int style)
{
    if (style == m_currentStyle)
        return;
    m_painter.setFont(reportFont(m_styles[size_t(style)]));
    m_currentStyle = style;
}

double TextMeasurer::measuredHeight(int style, double width, const QString &text)
{
    useStyle(style);
    return m_painter.boundingRect(QRectF(0, 0, width, 1e9), text, cellTextOption(Qt::AlignLeft | Qt::AlignTop)).height();
}

double TextMeasurer::oneLineHeight(int style)
{
    auto found = m_oneLineHeights.constFind(style);
    if (found == m_oneLineHeights.constEnd())
        found = m_oneLineHeights.insert(style, measuredHeight(style, 1e9, QStringLiteral("0")));
    return *found;
}

// The text's width as the sum of its characters' own advances, when each is an ordinary
// character of the report font; shaping changes that by far less than kSurelyFits allows.
std::optional<double> TextMeasurer::unshapedWidth(int style, const QString &text)
{
    QHash<char16_t, double> &advances = m_advances[style];
    double width = 0;
    for (const QChar c : text) {
        auto found = advances.constFind(c.unicode());
        if (found == advances.constEnd()) {
            useStyle(style);
            const QFontMetricsF metrics(m_painter.font());
            const bool ordinary = c.isPrint() && !c.isSurrogate() && c.category() != QChar::Separator_Line
                                  && c.category() != QChar::Separator_Paragraph && metrics.inFont(c);
            found = advances.insert(c.unicode(), ordinary ? metrics.horizontalAdvance(c) : -1);
        }
        if (*found < 0)
            return std::nullopt;
        width += *found;
    }
    return width;
}

} // namespace Reports
