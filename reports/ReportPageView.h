#pragma once
// The pages of a laid-out report one under the other, as a sheet of paper looks on the
// screen. Only the pages in sight are painted, each time they come into sight, so a report
// of thousands of pages shows at once and holds no picture of any page.

#include <QAbstractScrollArea>
#include <memory>

namespace Reports {

class ReportPages;

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomMode {
        FitWidth, // a page as wide as the view
        FitPage,  // a whole page in the view
        Custom,   // the zoom factor set
    };

    explicit ReportPageView(QWidget *parent = nullptr);
    ~ReportPageView() override;

    // The pages shown; the current page stays where it can.
    void setPages(std::shared_ptr<const ReportPages> pages);
    const std::shared_ptr<const ReportPages> &pages() const { return m_pages; }
    int pageCount() const;

    // 1-based; the page most in sight, or the one last gone to.
    int currentPage() const { return m_currentPage; }
    // Scrolls to the top of page (1-based, kept within the pages).
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    // 1: a page as large as on paper.
    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double factor);

    // Where page (0-based) stands in the viewport.
    QRect pageRect(int page) const;

signals:
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerUnit() const;
    QSize pageSize() const;
    int contentWidth() const;
    int contentHeight() const;
    void fitZoom();
    void updateScrollBars();
    void followScroll();

    std::shared_ptr<const ReportPages> m_pages;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    double m_zoomFactor = 1;
    int m_currentPage = 1;
    bool m_scrollingToPage = false;
};

} // namespace Reports
