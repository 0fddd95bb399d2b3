/*
 * Turns reports into per-page text by writing them to PDF and running pdftotext on the file.
 */
#include "PdfText.h"

#include "reports/ReportLayer.h"
#include "reports/ReportOutputProgress.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

bool pdfTextAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList pdfPages(const QString &pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // A run that fails to start, runs past 30 s or exits with a non-zero code gives an empty list.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // A trailing form feed leaves a blank last piece, which is dropped.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList reportPages(const Reports::Report &report, const QString &pdfPath)
{
    if (!Reports::writePdf(report, pdfPath))
        return {};
    return pdfPages(pdfPath);
}

QStringList reportPages(const Reports::Report &report)
{
    // The folder and the PDF in it are deleted when dir goes, after the pages have been read.
    QTemporaryDir dir;
    return reportPages(report, dir.filePath(QStringLiteral("wydruk.pdf")));
}
