#include "reports/PdfCompressionGuard.h"

#include <QPaintEngine>
#include <QPainter>

#include <zlib.h>

namespace {

// About two and a half times as fast as the default on a printout's pages, which then take about
// a fifth more room.
constexpr int kFastLevel = 3;
// zlib's own memory level of deflateInit().
constexpr int kMemoryLevel = 8;

thread_local bool t_fast = false;

bool paintsPdf(const QPainter &painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
}

} // namespace

PdfCompressionGuard::PdfCompressionGuard(const QPainter &painter) : m_outer(!t_fast && paintsPdf(painter))
{
    if (m_outer)
        t_fast = true;
}

PdfCompressionGuard::~PdfCompressionGuard()
{
    if (m_outer)
        t_fast = false;
}

// The engine begins each compression with deflateInit() at the default level; zlib's
// deflateInit() is the call below with the level asked for. The program exports it, so it
// comes before the library's own (see CMakeLists.txt).
extern "C" int deflateInit_(z_streamp stream, int level, const char *version, int streamSize)
{
    return deflateInit2_(stream, t_fast && level == Z_DEFAULT_COMPRESSION ? kFastLevel : level, Z_DEFLATED,
                         MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY, version, streamSize);
}
