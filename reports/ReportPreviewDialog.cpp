/*
 * Shows laid-out report pages in a ReportPageView under a tool bar of zoom, paging, page set-up
 * and print controls. The view's currentPageChanged and zoomChanged signals drive updateControls,
 * which writes the page number, the enabled buttons and the zoom text back into the tool bar. The
 * QPrinter is made on first use with the pages' layout. After the page set-up or the print dialog
 * is accepted, followPrinterPage lays the report out again when the printer's page differs,
 * swapping m_pages and the view's pages before anything is printed. Printing then hands the chosen
 * page indexes to printPages.
 */
#include "reports/ReportPreviewDialog.h"

#include "reports/ReportLayer.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPrintDialog.h"
#include "reports/ReportOutputProgress.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Reports {

namespace {

// The zooms offered, in percent; zooming in and out steps through them.
const QList<int> kZooms{12, 25, 50, 75, 100, 125, 150, 200, 400};

// The tool bar pictures that come with Qt's print support.
QIcon previewPicture(const QString &name)
{
    QIcon icon;
    // Adds each picture at 24 and 32 pixels from Qt's resources, the name filling the path's first
    // placeholder and the size its second.
    for (const char *size : {"24", "32"})
        icon.addFile(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-%2.png")
                         .arg(name, QLatin1String(size)));
    return icon;
}

// Whether the printer of page cannot print as near the edges as the pages shown on shown.
bool printsLess(QPageLayout page, QPageLayout shown)
{
    // Both layouts are compared in millimetres, so layouts kept in other units compare alike.
    page.setUnits(QPageLayout::Millimeter);
    shown.setUnits(QPageLayout::Millimeter);
    // Less than this apart is a unit conversion's rounding.
    const QMarginsF least = page.minimumMargins() - QMarginsF(0.01, 0.01, 0.01, 0.01);
    const QMarginsF kept = shown.margins();
    // True when any one side shown is narrower than the printer's least margin on that side by
    // more than the tolerance: with a least left margin of 4.23 mm, 4.225 mm shown passes and 4.0
    // mm does not.
    return least.left() > kept.left() || least.top() > kept.top() || least.right() > kept.right()
           || least.bottom() > kept.bottom();
}

// Qt's page set-up keeps the margins it shows when another paper is picked in it: it shows
// those the report keeps on the paper picked instead, found as for the page it opened with
// from the margins shown and the printer's least ones (those of the paper it has; the pages
// laid out once the set-up is closed keep those of the paper picked). Its controls are found
// by their names in Qt's form; without them it works as Qt made it.
void showMarginsKeptOnPaperPicked(QPageSetupDialog &dialog, const PageSetup &own)
{
    // The object names are those of Qt's page set-up form; if any control is not found, no
    // connection is made.
    auto *paper = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
    auto *units = dialog.findChild<QComboBox *>(QStringLiteral("unitCombo"));
    QList<QDoubleSpinBox *> sides;
    for (const char *name : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"})
        sides << dialog.findChild<QDoubleSpinBox *>(QLatin1String(name));
    if (!paper || !units || sides.contains(nullptr))
        return;
    // The connection's context is the dialog, so the lambda, which holds the dialog by reference
    // and own by copy, runs only while the dialog exists.
    QObject::connect(paper, &QComboBox::currentIndexChanged, &dialog, [&dialog, paper, units, sides, own] {
        // A paper of the user's own size has no entry of its own.
        const QPageSize size = qvariant_cast<QPageSize>(paper->currentData());
        if (!size.isValid())
            return;
        // The spin boxes show margins in the unit picked in the unit box, so the layout is put in
        // that unit before their values are set into it.
        const auto unit = qvariant_cast<QPageLayout::Unit>(units->currentData());
        QPageLayout page = dialog.printer()->pageLayout();
        page.setMode(QPageLayout::FullPageMode);
        page.setUnits(unit);
        // The paper picked replaces the printer's, starting from the printer's least margins
        // before the shown margins are set.
        page.setPageSize(size, page.minimumMargins());
        page.setMargins(QMarginsF(sides[0]->value(), sides[1]->value(), sides[2]->value(), sides[3]->value()));
        QPageLayout kept = page;
        // marginsKept's result is set while the layout is in millimetres, and the layout is then
        // put back in the dialog's unit so the spin boxes get values in that unit.
        kept.setUnits(QPageLayout::Millimeter);
        kept.setMargins(marginsKept(page, own));
        kept.setUnits(unit);
        const QMarginsF margins = kept.margins();
        sides[0]->setValue(margins.left());
        sides[1]->setValue(margins.top());
        sides[2]->setValue(margins.right());
        sides[3]->setValue(margins.bottom());
    });
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(std::shared_ptr<const ReportPages> pages, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("PodgladWydruku"));
    const QString name = m_pages->report().documentName;
    // A report without a document name gets the generic title.
    setWindowTitle(name.isEmpty() ? QStringLiteral("Podgląd wydruku") : name);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PodgladPasek"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(m_toolBar);
    m_view = new ReportPageView(this);
    m_view->setObjectName(QStringLiteral("PodgladStrony"));
    // Stretch 1 gives the view all the height the tool bar leaves; with zero margins and spacing
    // both fill the dialog edge to edge.
    layout->addWidget(m_view, 1);

    // The two fit actions are checkable; updateControls checks the one matching the view's zoom
    // mode.
    m_fitWidthAction = addAction("fitWidthAction", QStringLiteral("Dopasuj szerokość"), QStringLiteral("zoom-fit-width"), true);
    m_fitPageAction = addAction("fitPageAction", QStringLiteral("Dopasuj stronę"), QStringLiteral("zoom-fit-page"), true);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("zoomBox"));
    m_zoom->setEditable(true);
    // Typed text is never added as an item; onZoomEntered reads it instead.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (int zoom : kZooms)
        m_zoom->addItem(QStringLiteral("%1%").arg(zoom));
    m_zoom->setMinimumContentsLength(5);
    m_toolBar->addWidget(m_zoom);
    m_zoomInAction = addAction("zoomInAction", QStringLiteral("Powiększ"), QStringLiteral("zoom-in"));
    m_zoomOutAction = addAction("zoomOutAction", QStringLiteral("Pomniejsz"), QStringLiteral("zoom-out"));
    m_toolBar->addSeparator();
    m_firstPageAction = addAction("firstPageAction", QStringLiteral("Pierwsza strona"), QStringLiteral("go-first"));
    m_previousPageAction = addAction("previousPageAction", QStringLiteral("Poprzednia strona"), QStringLiteral("go-previous"));
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setPrefix(QStringLiteral("Strona "));
    // With keyboard tracking off, valueChanged comes when typing is finished, not on each digit,
    // so typing 12 does not go to page 1 first.
    m_pageNumber->setKeyboardTracking(false);
    m_toolBar->addWidget(m_pageNumber);
    m_nextPageAction = addAction("nextPageAction", QStringLiteral("Następna strona"), QStringLiteral("go-next"));
    m_lastPageAction = addAction("lastPageAction", QStringLiteral("Ostatnia strona"), QStringLiteral("go-last"));
    m_toolBar->addSeparator();
    m_pageSetupAction = addAction("pageSetupAction", QStringLiteral("Ustawienia strony"), QStringLiteral("page-setup"));
    m_printAction = addAction("printAction", QStringLiteral("Drukuj"), QStringLiteral("printer"));

    connect(m_fitWidthAction, &QAction::triggered, this, [this] { m_view->setZoomMode(ReportPageView::ZoomMode::FitWidth); });
    connect(m_fitPageAction, &QAction::triggered, this, [this] { m_view->setZoomMode(ReportPageView::ZoomMode::FitPage); });
    connect(m_zoomInAction, &QAction::triggered, this, [this] {
        // Steps to the next offered zoom above the current one rounded to a percent: 100 goes to
        // 125, 110 to 125, and 400 stays at 400.
        const int now = int(std::lround(m_view->zoomFactor() * 100));
        const auto next = std::upper_bound(kZooms.begin(), kZooms.end(), now);
        m_view->setZoomFactor((next == kZooms.end() ? kZooms.last() : *next) / 100.0);
    });
    connect(m_zoomOutAction, &QAction::triggered, this, [this] {
        // Steps to the offered zoom below: 100 goes to 75, 110 to 100 (lower_bound finds 125, one
        // back is 100), and 12 stays at 12.
        const int now = int(std::lround(m_view->zoomFactor() * 100));
        const auto below = std::lower_bound(kZooms.begin(), kZooms.end(), now);
        m_view->setZoomFactor((below == kZooms.begin() ? kZooms.first() : *(below - 1)) / 100.0);
    });
    // Both picking an item and confirming typed text end in onZoomEntered.
    connect(m_zoom, &QComboBox::textActivated, this, [this] { onZoomEntered(); });
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, [this] { onZoomEntered(); });
    connect(m_firstPageAction, &QAction::triggered, this, [this] { m_view->setCurrentPage(1); });
    // setCurrentPage clamps the page, so these actions cannot leave the report's range.
    connect(m_previousPageAction, &QAction::triggered, this, [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    connect(m_nextPageAction, &QAction::triggered, this, [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    connect(m_lastPageAction, &QAction::triggered, this, [this] { m_view->setCurrentPage(m_view->pageCount()); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int page) { m_view->setCurrentPage(page); });
    connect(m_pageSetupAction, &QAction::triggered, this, &ReportPreviewDialog::onPageSetupClicked);
    connect(m_printAction, &QAction::triggered, this, &ReportPreviewDialog::onPrintClicked);
    // Every page or zoom change in the view, whether by scrolling, resizing or a button, refreshes
    // the tool bar.
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreviewDialog::updateControls);
    connect(m_view, &ReportPageView::zoomChanged, this, &ReportPreviewDialog::updateControls);

    // As large as the screen has room for, up to the size a page reads well at.
    QSize size(960, 1000);
    if (const QScreen *screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);

    // Set after the connections so the view's signals reach updateControls; the explicit call
    // covers the case where the view emits nothing, as when page 1 stays current.
    m_view->setPages(m_pages);
    updateControls();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

QAction *ReportPreviewDialog::addAction(const char *name, const QString &caption, const QString &picture, bool checkable)
{
    // The tool bar owns the new action; the caption is both its text and its tooltip.
    QAction *action = m_toolBar->addAction(previewPicture(picture), caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(caption);
    action->setCheckable(checkable);
    return action;
}

int ReportPreviewDialog::pageCount() const
{
    return m_pages->pageCount();
}

QPrinter *ReportPreviewDialog::printer()
{
    if (!m_printer) {
        // HighResolution uses the printer's own resolution; setFullPage puts the painter's origin
        // at the paper's corner rather than at the printable area's.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageLayout(m_pages->pageLayout());
        m_printer->setFullPage(true);
        m_printer->setDocName(m_pages->report().documentName);
    }
    return m_printer.get();
}

bool ReportPreviewDialog::followPrinterPage()
{
    QPageLayout page = printer()->pageLayout();
    // Put in full-page mode so that it compares like with like against the pages' layout.
    page.setMode(QPageLayout::FullPageMode);
    // Nothing to do when the page is the same and the printer can print the margins the pages
    // keep; a printer margin wider than the one shown still forces a new layout.
    if (page.isEquivalentTo(m_pages->pageLayout()) && !printsLess(page, m_pages->pageLayout()))
        return true;
    QString problem;
    // layOut fills problem when it returns no pages.
    std::shared_ptr<const ReportPages> pages = layOut(m_pages->report(), &problem, page);
    if (!pages) {
        // The printer goes back to the page the report is shown on.
        printer()->setPageLayout(m_pages->pageLayout());
        Msg::error(QStringLiteral("Błąd"), problem, this);
        return false;
    }
    m_pages = std::move(pages);
    // The page set-up shows the margins the pages keep.
    printer()->setPageLayout(m_pages->pageLayout());
    // The view keeps its current page, clamped to the new count, and updateControls refreshes the
    // page total.
    m_view->setPages(m_pages);
    updateControls();
    return true;
}

void ReportPreviewDialog::updateControls()
{
    const int pages = pageCount();
    const int current = m_view->currentPage();
    {
        // Blocking the spin box keeps setValue from emitting valueChanged and so from calling
        // setCurrentPage back.
        const QSignalBlocker blocker(m_pageNumber);
        m_pageNumber->setSuffix(QStringLiteral(" z %1").arg(pages));
        // The range starts at 1 even with no pages, so the spin box always holds a valid value.
        m_pageNumber->setRange(1, std::max(1, pages));
        m_pageNumber->setValue(current);
    }
    m_firstPageAction->setEnabled(current > 1);
    m_previousPageAction->setEnabled(current > 1);
    // With no pages, current is 1 and pages 0, so all four paging actions are disabled.
    m_nextPageAction->setEnabled(current < pages);
    m_lastPageAction->setEnabled(current < pages);
    m_fitWidthAction->setChecked(m_view->zoomMode() == ReportPageView::ZoomMode::FitWidth);
    m_fitPageAction->setChecked(m_view->zoomMode() == ReportPageView::ZoomMode::FitPage);
    // The text always shows the zoom actually in use, rounded to a percent, also after an entry
    // that was rejected.
    m_zoom->setEditText(QStringLiteral("%1%").arg(std::lround(m_view->zoomFactor() * 100)));
}

void ReportPreviewDialog::onZoomEntered()
{
    QString text = m_zoom->currentText().trimmed();
    text.remove(QLatin1Char('%'));
    bool number = false;
    // Trimmed again once the % is gone, so "125 %" reads as 125; the number is read with the
    // default locale's decimal separator.
    const double percent = QLocale().toDouble(text.trimmed(), &number);
    // Text that is not a number, or is zero or below, leaves the zoom unchanged, and
    // updateControls puts back the current zoom's text; values outside 5% to 800% are clamped by
    // the view.
    if (number && percent > 0)
        m_view->setZoomFactor(percent / 100.0);
    updateControls();
}

void ReportPreviewDialog::onPageSetupClicked()
{
    QPageSetupDialog dialog(printer(), this);
    // Passes the report's own page set-up so the margins shown follow the paper picked.
    showMarginsKeptOnPaperPicked(dialog, m_pages->report().page);
    // The dialog writes its choices into the printer when accepted; only then are the pages laid
    // out on it.
    if (ModalRunner::run(dialog) == QDialog::Accepted)
        followPrinterPage();
}

void ReportPreviewDialog::onPrintClicked()
{
    QPrinter &target = *printer();
    ReportPrintDialog dialog(&target, this);
    // The print dialog offers pages 1 to the current page count.
    dialog.setMinMax(1, pageCount());
    if (ModalRunner::run(dialog) != QDialog::Accepted)
        return;
    // The report is laid out on the printer's page first, since the print dialog may have changed
    // it; a failed layout prints nothing.
    if (!followPrinterPage())
        return;
    QList<int> which;
    if (target.printRange() == QPrinter::PageRange) {
        const int from = std::max(1, target.fromPage());
        // A to-page of 0 means up to the last page, and both ends are clamped to the count after
        // the new layout: from 3 to 0 on 10 pages gives indexes 2 to 9.
        const int to = std::min(pageCount(), target.toPage() > 0 ? target.toPage() : pageCount());
        for (int page = from; page <= to; ++page)
            which << page - 1;
        // A range wholly past the end prints nothing and leaves the preview open.
        if (which.isEmpty())
            return;
    }
    // For any other print range the list stays empty; a successful print closes the preview.
    if (printPages(*m_pages, target, which, this))
        accept();
}

} // namespace Reports
