#pragma once
// The output of a report as the user meets it: the program's own preview, a printer (or a
// file the printer writes) and a PDF file. A long output shows its progress ("Strona X z Y",
// "Anuluj") in a dialog of its own; failures are shown as messages that say why.

#include "reports/ReportLayer.h"

class QPrinter;
class QWidget;

namespace Reports {

// Prints the given pages (every page when empty) on a printer whose page layout is the
// pages'. A long job shows its progress over parent and can be cancelled; a file chosen as
// the printer's output is written beside it under another name and takes its name only
// when every page is in it. Returns true when every page was printed; false after the
// message on failure, and without one when the user cancelled.
bool printPages(const ReportPages &pages, QPrinter &printer, const QList<int> &which = {},
                QWidget *parent = nullptr);

class ReportPreviewDialog;

// Opens the modal print preview (paging, zoom, page set-up, printing). Returns false,
// after the message, when the report cannot be shown.
bool showPreview(const Report &report, QWidget *parent = nullptr);

// The preview dialog itself, not yet shown (the caller owns it); nullptr, after the
// message, when the report cannot be shown.
ReportPreviewDialog *createPreviewDialog(const Report &report, QWidget *parent = nullptr);

// Writes the report as a PDF file, with the progress of a long one over parent. The file
// is written beside path and takes its name when it is whole, so a failed or cancelled
// one leaves whatever stood under path. Returns false, after the message, on failure, and
// without one when the user cancelled.
bool writePdf(const Report &report, const QString &path, QWidget *parent = nullptr);

} // namespace Reports
