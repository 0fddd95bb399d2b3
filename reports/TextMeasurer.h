#pragma once
// The heights of cell texts in the layout's unit, measured on a device of the layout's
// resolution, each distinct text once per style and width: the cells of a long printout
// repeat (a dish's ingredients on every row of the dish, the names, the headings).

#include "reports/ReportLayer.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QString>
#include <QTextOption>
#include <optional>
#include <vector>

namespace Reports {

// How every cell wraps its text: at word boundaries, a word too long for its column anywhere.
QTextOption cellTextOption(Qt::Alignment alignment);

class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer &) = delete;
    TextMeasurer &operator=(const TextMeasurer &) = delete;

    // The height of one line of the style: the least a cell in it takes.
    double lineHeight(const TextStyle &style);
    // The height of text wrapped in width.
    double textHeight(const TextStyle &style, double width, const QString &text);
    // The width of the widest word of text: the least a cell takes to break no word.
    double widestWord(const TextStyle &style, const QString &text);
    // The texts measured more than once so far.
    const QSet<QString> &repeatedTexts() const { return m_repeated; }

private:
    struct Key {
        int style;
        double width;
        QString text;
        bool operator==(const Key &other) const
        {
            return style == other.style && width == other.width && text == other.text;
        }
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.style, key.width, key.text); }
    struct Measured {
        double height;
        bool repeated; // its text is in m_repeated
    };

    int indexOf(const TextStyle &style);
    void useStyle(int style);
    double measuredHeight(int style, double width, const QString &text);
    double oneLineHeight(int style);
    std::optional<double> unshapedWidth(int style, const QString &text);

    QBuffer m_sink;
    QPdfWriter m_writer;
    QPainter m_painter;
    std::vector<TextStyle> m_styles; // numbered in the order first met
    int m_currentStyle = -1;
    QHash<int, double> m_lineHeights;
    QHash<int, double> m_oneLineHeights;
    QHash<int, QHash<char16_t, double>> m_advances;
    QHash<Key, Measured> m_heights;
    QSet<QString> m_repeated;
};

} // namespace Reports
