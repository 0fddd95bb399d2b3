#pragma once
// Printouts read back as text: a report written to PDF, then laid out by pdftotext.

#include <QString>
#include <QStringList>

namespace Reports {
struct Report;
}

// True when pdftotext (poppler-utils) can be run.
bool pdfTextAvailable();
// The text of each page of a PDF file, as `pdftotext -layout` lays it out; empty on failure.
QStringList pdfPages(const QString &pdfPath);
// The report written to a PDF at pdfPath, then read back page by page.
QStringList reportPages(const Reports::Report &report, const QString &pdfPath);
// The same, written to a temporary file.
QStringList reportPages(const Reports::Report &report);
