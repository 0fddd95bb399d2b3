/*
 * Draws a report's pages in one vertical column inside a scroll area, with the scroll bars
 * standing for the whole column: kMargin pixels around the pages and kGap between them, every page
 * the same size. pageSize() derives every measure from the sheet size and pixelsPerUnit().
 * setPages, the zoom setters and resizeEvent each refit the zoom, then reset the scroll bar
 * ranges, then scroll back to the page that was current, in that order, since ranges and positions
 * depend on the zoom. User scrolling reaches followScroll, which picks the current page from what
 * is in sight; scrolling done by setCurrentPage is kept from it by m_scrollingToPage.
 */
#include "reports/ReportPageView.h"

#include "reports/ReportLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace Reports {

namespace {

// Pixels around the pages and between them.
constexpr int kMargin = 12;
constexpr int kGap = 12;
// Bounds of m_zoomFactor, 5% to 800%, for both the fitted zoom and the zoom that is set.
constexpr double kLeastZoom = 0.05;
constexpr double kMostZoom = 8.0;

} // namespace

ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // StrongFocus lets the view take keyboard focus, so the scroll area's keys scroll the pages.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // One arrow step scrolls 24 pixels; the page steps follow the viewport in updateScrollBars.
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

ReportPageView::~ReportPageView() = default;

void ReportPageView::setPages(std::shared_ptr<const ReportPages> pages)
{
    // Kept before the new pages change the sizes; setCurrentPage below clamps it to the new count,
    // so page 7 of a report now 5 pages long becomes page 5.
    const int current = m_currentPage;
    m_pages = std::move(pages);
    fitZoom();
    updateScrollBars();
    setCurrentPage(current);
    viewport()->update();
}

int ReportPageView::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

void ReportPageView::setCurrentPage(int page)
{
    page = std::clamp(page, 1, std::max(1, pageCount()));
    // The flag stops scrollContentsBy, which setValue may call, from letting followScroll replace
    // the page asked for by the page most in sight.
    m_scrollingToPage = true;
    // A page's top then stands kMargin below the viewport's top, since pageRect gives kMargin +
    // (page - 1) * pitch - value; page 3 with 1100-pixel pages scrolls to 2 * 1112 = 2224. The
    // scroll bar clamps the value at its maximum, so the last pages may stand lower.
    verticalScrollBar()->setValue((page - 1) * (pageSize().height() + kGap));
    m_scrollingToPage = false;
    if (page != m_currentPage) {
        m_currentPage = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    const int current = m_currentPage;
    fitZoom();
    updateScrollBars();
    setCurrentPage(current);
    viewport()->update();
    emit zoomChanged();
}

void ReportPageView::setZoomFactor(double factor)
{
    // fitZoom leaves a Custom zoom alone, so it is not called here.
    m_zoomMode = ZoomMode::Custom;
    m_zoomFactor = std::clamp(factor, kLeastZoom, kMostZoom);
    const int current = m_currentPage;
    updateScrollBars();
    setCurrentPage(current);
    viewport()->update();
    emit zoomChanged();
}

double ReportPageView::pixelsPerUnit() const
{
    // Layout units at kLayoutDpi become screen pixels at the widget's logical DPI, times the zoom.
    return m_zoomFactor * logicalDpiX() / kLayoutDpi;
}

QSize ReportPageView::pageSize() const
{
    if (!m_pages)
        return QSize(0, 0);
    const QSizeF sheet = m_pages->sheet().size() * pixelsPerUnit();
    // Rounded, and at least 1 pixel each way, so even the least zoom gives a page to paint and a
    // pitch above zero.
    return QSize(std::max(1, int(std::lround(sheet.width()))), std::max(1, int(std::lround(sheet.height()))));
}

int ReportPageView::contentWidth() const
{
    return pageSize().width() + 2 * kMargin;
}

int ReportPageView::contentHeight() const
{
    const int pages = pageCount();
    return pages == 0 ? 0 : 2 * kMargin + pages * pageSize().height() + (pages - 1) * kGap;
}

QRect ReportPageView::pageRect(int page) const
{
    const QSize size = pageSize();
    const int room = viewport()->width();
    // A page narrower than the viewport is centred and ignores the horizontal scroll bar; a wider
    // one starts kMargin from the content's left edge and moves with the scroll.
    const int left = contentWidth() <= room ? (room - size.width()) / 2 : kMargin - horizontalScrollBar()->value();
    // page is 0-based here, unlike in setCurrentPage.
    const int top = kMargin + page * (size.height() + kGap) - verticalScrollBar()->value();
    return QRect(QPoint(left, top), size);
}

void ReportPageView::fitZoom()
{
    if (!m_pages || m_zoomMode == ZoomMode::Custom)
        return;
    // The sheet's size in pixels at zoom 1, so each ratio below is the zoom that makes it fill the
    // room.
    const QSizeF sheet = m_pages->sheet().size() * (logicalDpiX() / kLayoutDpi);
    // maximumViewportSize is the room with no scroll bars shown, so the fit does not depend on
    // whether they are shown now.
    const QSize room = maximumViewportSize() - QSize(2 * kMargin, 2 * kMargin);
    // FitPage takes the smaller of the width and height ratios, so the whole sheet fits both ways.
    double factor = room.width() / sheet.width();
    // Fitted to the width, the pages scroll: the vertical scroll bar takes its share.
    if (m_zoomMode == ZoomMode::FitWidth)
        factor = (room.width() - verticalScrollBar()->sizeHint().width()) / sheet.width();
    else
        factor = std::min(factor, room.height() / sheet.height());
    m_zoomFactor = std::clamp(factor, kLeastZoom, kMostZoom);
}

void ReportPageView::updateScrollBars()
{
    const QSize room = viewport()->size();
    // Each range covers the content less what the viewport shows, never below 0; a page step is
    // one viewport.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int current = m_currentPage;
    const double before = m_zoomFactor;
    fitZoom();
    updateScrollBars();
    setCurrentPage(current);
    // A zoom change is announced only when the refit changed the zoom, so a resize in Custom mode
    // emits nothing.
    if (m_zoomFactor != before)
        emit zoomChanged();
}

// Ignores the deltas and repaints the whole viewport, since pageRect reads the scroll bars afresh.
void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (!m_scrollingToPage)
        followScroll();
}

void ReportPageView::followScroll()
{
    // The page that fills most of the view.
    const int pages = pageCount();
    if (pages == 0)
        return;
    const int pitch = pageSize().height() + kGap;
    const QRect view = viewport()->rect();
    // Skips the pages wholly above the view: with a pitch of 1112 and the scroll bar at 3000, the
    // search starts at page index (3000 - 12) / 1112 = 2.
    const int first = std::clamp((verticalScrollBar()->value() - kMargin) / std::max(1, pitch), 0, pages - 1);
    int best = first;
    int bestHeight = -1;
    for (int page = first; page < pages; ++page) {
        const QRect shown = pageRect(page) & view;
        // A page whose top is below the view's bottom is out of sight, so the scan stops at the
        // first such page.
        if (pageRect(page).top() > view.bottom())
            break;
        // Strictly greater, so of two pages equally in sight the upper one wins.
        if (shown.height() > bestHeight) {
            best = page;
            bestHeight = shown.height();
        }
    }
    // best is 0-based and the current page 1-based; the signal goes out only on a change.
    if (best + 1 != m_currentPage) {
        m_currentPage = best + 1;
        emit currentPageChanged(m_currentPage);
    }
}

void ReportPageView::paintEvent(QPaintEvent *event)
{
    if (!m_pages)
        return;
    QPainter painter(viewport());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect exposed = event->rect();
    const int pages = pageCount();
    const int pitch = pageSize().height() + kGap;
    // Only pages meeting the exposed rectangle are painted: the first one found from the scroll
    // position plus the exposed top, the loop ending past the exposed bottom.
    const int first = std::clamp((verticalScrollBar()->value() + exposed.top() - kMargin) / std::max(1, pitch), 0,
                                 pages - 1);
    const double scale = pixelsPerUnit();
    for (int page = first; page < pages; ++page) {
        const QRect sheet = pageRect(page);
        if (sheet.top() > exposed.bottom())
            break;
        const QRect shown = sheet & exposed;
        if (shown.isEmpty())
            continue;
        painter.fillRect(shown, Qt::white);
        painter.save();
        painter.setClipRect(shown);
        // The painter's origin becomes the sheet's corner and its unit the layout unit, so
        // paintPage draws in page coordinates; clip is the exposed part in those same units.
        painter.translate(sheet.topLeft());
        painter.scale(scale, scale);
        const QRectF clip((shown.left() - sheet.left()) / scale, (shown.top() - sheet.top()) / scale,
                          shown.width() / scale, shown.height() / scale);
        m_pages->paintPage(painter, page, clip);
        painter.restore();
        // Drawn after restore, so the frame is in plain pixels, unscaled and unclipped, one pixel
        // above and left of the sheet.
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(sheet.adjusted(-1, -1, 0, 0));
    }
}

} // namespace Reports
