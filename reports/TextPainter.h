#pragma once
// Draws cell texts as QPainter::drawText() lays them out in their rectangles, on any device,
// the painter working in the layout's unit. A text that repeats (a name, a dish's ingredients,
// the page header) is shaped once and drawn again from its glyphs, an amount from the glyphs
// of its figures: shaping each text anew is most of the time a long printout takes.
// The glyphs drawn one after another in one font are gathered and go to the painter together
// (a PDF engine writes every glyph run it is given as a text object of its own), when a text
// in another font is drawn or at flush(). The painter gets the texts in the order they were
// drawn, which is the order a PDF keeps them in and a viewer's copy, a screen reader and
// pdftotext read them in.

#include "reports/ReportLayer.h"

#include <QSet>
#include <QString>
#include <memory>

class QPainter;
class QRectF;

namespace Reports {

class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter &) = delete;
    TextPainter &operator=(const TextPainter &) = delete;

    // The texts that print more than once: each is shaped the first time it is drawn.
    void setRepeatedTexts(const QSet<QString> &texts);
    // A painter's font may have been changed since the last text: set it again.
    void forgetFont();
    // Sets the painter's font to the style's, as large on the painter's device as the style's
    // font is in layout units.
    void useStyle(QPainter &painter, const TextStyle &style);
    // Draws text in rect in the font of the last useStyle(); what is drawn from glyphs may
    // show only at the next flush().
    void draw(QPainter &painter, const QRectF &rect, const QString &text, Qt::Alignment alignment);
    // Draws the glyphs gathered since the last text in another font, with the painter as it
    // was when they were drawn.
    void flush(QPainter &painter);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Reports
