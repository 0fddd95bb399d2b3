#pragma once
// Qt's PDF engine compresses every page's content at zlib's default level and has no way to be
// given another; on a long printout that compression is much of the time the output takes.
// While a guard lives, a compression the engine begins on this thread uses a faster level: the
// file stays a valid PDF with the same pages, somewhat larger. Everything else, and every other
// thread, compresses as it asks.

class PdfCompressionGuard {
public:
    PdfCompressionGuard();
    ~PdfCompressionGuard();
    PdfCompressionGuard(const PdfCompressionGuard &) = delete;
    PdfCompressionGuard &operator=(const PdfCompressionGuard &) = delete;

private:
    bool m_outer;
};
