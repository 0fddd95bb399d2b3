#pragma once
// "Podgląd wydruku" (or the report's own name): the pages of a laid-out report, paged,
// zoomed (it opens fitted to the window's width), with the page set-up and printing. The
// pages are painted as they come into sight, and printing paints the same pages.

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace Reports {

class ReportPages;
class ReportPageView;

class ReportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReportPreviewDialog(std::shared_ptr<const ReportPages> pages, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    int pageCount() const;
    ReportPageView *pageView() const { return m_view; }
    // The printer the report is printed on, its page the pages'; made when first needed.
    QPrinter *printer();

private:
    QAction *addAction(const char *name, const QString &caption, const QString &picture, bool checkable = false);
    // Lays the report out again when the printer's page differs from the one it was laid out
    // on; false, after the message, when the report cannot be shown on that page (the printer
    // then keeps the page shown).
    bool followPrinterPage();
    void updateControls();
    void onPrintClicked();
    void onPageSetupClicked();
    void onZoomEntered();

    std::shared_ptr<const ReportPages> m_pages;
    std::unique_ptr<QPrinter> m_printer;
    ReportPageView *m_view = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_fitWidthAction = nullptr;
    QAction *m_fitPageAction = nullptr;
    QAction *m_zoomInAction = nullptr;
    QAction *m_zoomOutAction = nullptr;
    QAction *m_firstPageAction = nullptr;
    QAction *m_previousPageAction = nullptr;
    QAction *m_nextPageAction = nullptr;
    QAction *m_lastPageAction = nullptr;
    QAction *m_pageSetupAction = nullptr;
    QAction *m_printAction = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QComboBox *m_zoom = nullptr;
};

} // namespace Reports
