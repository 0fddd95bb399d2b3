#pragma once
// Qt's PDF engine compresses every page's content at zlib's default level and has no way to be
// given another; on a long printout that compression is much of the time the output takes.
// While a guard over a painter of that engine lives, a compression begun on this thread at the
// default level uses a faster one: the file stays a valid PDF with the same pages, somewhat
// larger. A level asked for by name, every other thread, and whatever runs while no guard
// lives (the events a progress window processes between pages) compress as they ask.

class QPainter;

class PdfCompressionGuard {
public:
    // Does nothing unless the painter paints with Qt's PDF engine.
    explicit PdfCompressionGuard(const QPainter &painter);
    ~PdfCompressionGuard();
    PdfCompressionGuard(const PdfCompressionGuard &) = delete;
    PdfCompressionGuard &operator=(const PdfCompressionGuard &) = delete;

private:
    bool m_outer;
};
