/*
 * Turns a laid-out report into what the user gets: the preview dialog, a print job or a PDF file.
 * For a job of kProgressPages pages or more, OutputProgress shows a modal progress dialog, and its
 * callback is passed to paintPages(), which stops when it returns false. A file goes through a
 * ReportFileWriter: open it, paint with a QPdfWriter on its device, then commit it only when the
 * job was not cancelled and every page was painted. A failure shows an error message, with the
 * writer's reason appended when it gives one.
 */
#include "reports/ReportOutputProgress.h"

#include "reports/ReportFileWriter.h"
#include "reports/ReportPreviewDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

namespace Reports {

namespace {

// From this many pages on, an output shows its progress and can be cancelled.
constexpr int kProgressPages = 50;
// Least time between two refreshes of the dialog's label and bar; the events that carry a click on
// the cancel button are also processed only at these refreshes.
constexpr qint64 kProgressIntervalMs = 100;
const QString kErrorCaption = QStringLiteral("Błąd");

// The progress of a long output, with its cancel button; a short one shows nothing.
class OutputProgress {
public:
    // Below kProgressPages no dialog is made, m_dialog stays null and the callback always lets the
    // output go on. processEvents() lets the dialog appear before the first page is painted.
    OutputProgress(const QString &caption, int total, QWidget *parent)
    {
        if (total < kProgressPages)
            return;
        m_dialog = new QProgressDialog(parent);
        m_dialog->setObjectName(QStringLiteral("PostepWydruku"));
        m_dialog->setWindowTitle(caption);
        m_dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        m_dialog->setCancelButtonText(QStringLiteral("Anuluj"));
        // Reaching total neither hides nor resets the dialog, so it stays until this object is
        // destroyed.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, total);
        m_dialog->setLabelText(pagesText(0, total));
        m_dialog->show();
        QCoreApplication::processEvents();
        m_sinceShown.start();
    }

    // The QPointer is null if the dialog was already destroyed, and deleting null does nothing.
    ~OutputProgress() { delete m_dialog; }

    OutputProgress(const OutputProgress &) = delete;
    OutputProgress &operator=(const OutputProgress &) = delete;

    PageProgress callback()
    {
        return [this](int done, int total) {
            if (!m_dialog)
                return true;
            // The window follows a few times a second; a page takes far less.
            if (m_sinceShown.hasExpired(m_shownAt + kProgressIntervalMs)) {
                m_shownAt = m_sinceShown.elapsed();
                m_dialog->setLabelText(pagesText(done, total));
                m_dialog->setValue(done);
                QCoreApplication::processEvents();
            }
            // A dialog destroyed during processEvents() leaves the QPointer null, and that counts
            // as a cancel.
            m_cancelled = !m_dialog || m_dialog->wasCanceled();
            return !m_cancelled;
        };
    }

    bool cancelled() const { return m_cancelled; }

private:
    static QString pagesText(int done, int total)
    {
        return QStringLiteral("Strona %1 z %2").arg(done).arg(total);
    }

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceShown;
    qint64 m_shownAt = 0;
    bool m_cancelled = false;
};

// A file's failure message, ending with why when the writer knows.
QString failureMessage(const QString &message, ReportFileWriter &file)
{
    const QString reason = file.reason();
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}

} // namespace

bool printPages(const ReportPages &pages, QPrinter &printer, const QList<int> &which, QWidget *parent)
{
    // The number of pages expected. paintPages() paints fewer when progress stops it or the device
    // fails, so a cancel is checked first and needs no message.
    const int total = which.isEmpty() ? pages.pageCount() : int(which.size());
    const QString target = printer.outputFileName();
    // No output file name means the job goes to the printer itself.
    if (target.isEmpty()) {
        OutputProgress progress(QStringLiteral("Drukowanie"), total, parent);
        const int painted = paintPages(pages, printer, which, progress.callback());
        if (progress.cancelled())
            return false;
        if (painted < total) {
            Msg::error(kErrorCaption, QStringLiteral("Nie można wydrukować raportu."), parent);
            return false;
        }
        return true;
    }
    // A file is written under a name of its own beside the chosen one, which it takes when
    // whole. The PDF the printer would write is written with the printer's page, resolution
    // and title through a checked device: a printer whose file failed keeps the failure in
    // its engine and would fail every later print.
    ReportFileWriter file(target);
    if (!file.open()) {
        Msg::error(kErrorCaption, failureMessage(ReportFileWriter::unwritableMessage(target), file), parent);
        return false;
    }
    OutputProgress progress(QStringLiteral("Drukowanie"), total, parent);
    int painted = 0;
    {
        QPdfWriter writer(file.device());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setPageLayout(printer.pageLayout());
        painted = paintPages(pages, writer, which, progress.callback());
    }
    if (progress.cancelled())
        return false;
    if (painted < total) {
        Msg::error(kErrorCaption, failureMessage(ReportFileWriter::unwritableMessage(target), file), parent);
        return false;
    }
    // commit() gives the written file the chosen name; until then whatever stood under that name
    // is left in place.
    if (!file.commit()) {
        Msg::error(kErrorCaption, failureMessage(ReportFileWriter::unwritableMessage(target), file), parent);
        return false;
    }
    return true;
}

// The report is laid out on its own page. The caller owns the returned dialog.
ReportPreviewDialog *createPreviewDialog(const Report &report, QWidget *parent)
{
    QString problem;
    std::shared_ptr<const ReportPages> pages = layOut(report, &problem);
    if (!pages) {
        Msg::error(kErrorCaption, problem, parent);
        return nullptr;
    }
    return new ReportPreviewDialog(std::move(pages), parent);
}

bool showPreview(const Report &report, QWidget *parent)
{
    // The unique_ptr deletes the dialog once its modal run ends.
    std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report, parent));
    if (!dialog)
        return false;
    ModalRunner::run(*dialog);
    return true;
}

bool writePdf(const Report &report, const QString &path, QWidget *parent)
{
    QString problem;
    const std::shared_ptr<const ReportPages> pages = layOut(report, &problem);
    if (!pages) {
        Msg::error(kErrorCaption, problem, parent);
        return false;
    }
    const QString failed = QStringLiteral("Nie można zapisać pliku PDF:\n%1").arg(QDir::toNativeSeparators(path));
    ReportFileWriter file(path);
    if (!file.open()) {
        Msg::error(kErrorCaption, failureMessage(failed, file), parent);
        return false;
    }
    OutputProgress progress(QStringLiteral("Zapisywanie pliku PDF"), pages->pageCount(), parent);
    int painted = 0;
    {
        QPdfWriter writer(file.device());
        // The PDF takes the layout's own resolution, kLayoutDpi.
        writer.setResolution(int(kLayoutDpi));
        writer.setTitle(report.documentName);
        writer.setPageLayout(pages->pageLayout());
        painted = paintPages(*pages, writer, {}, progress.callback());
    }
    if (progress.cancelled())
        return false;
    // paintPages() was given no page list, so every page is expected.
    if (painted < pages->pageCount()) {
        Msg::error(kErrorCaption, failureMessage(failed, file), parent);
        return false;
    }
    if (!file.commit()) {
        Msg::error(kErrorCaption, failureMessage(failed, file), parent);
        return false;
    }
    return true;
}

} // namespace Reports
