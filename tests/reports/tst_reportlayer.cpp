// The report layer rendered to PDF and read back as text.

#include "PdfText.h"
#include "TestSupport.h"
#include "reports/ReportLayer.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Reports;

namespace {

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pagesOf(const QString &pdfPath)
{
    return pdfPages(pdfPath);
}

int pageWith(const QStringList &pages, const QString &text)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(text))
            return i;
    return -1;
}

int lineWith(const QStringList &lines, const QString &text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

QStringList nonEmptyLines(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

// A menu-like printout: meal, position, amount, the meal suppressed when repeated.
QList<Column> menuColumns()
{
    QList<Column> columns = columnsAt(2, {27, 135, 26});
    columns[0].suppressRepeats = true;
    return columns;
}

Report menuReport(const QList<QStringList> &rows)
{
    Report report;
    report.documentName = QStringLiteral("Jadłospis");
    report.page.marginsMm = QMarginsF(5, 5, 5, 5);
    TextStyle titleStyle;
    titleStyle.pointSize = 12;
    titleStyle.bold = true;
    report.titleBand << textLine(QStringLiteral("Jadłospis na dzień: 2024/03/04"), titleStyle, 37);
    report.pageHeader << row(columnsAt(2, {27, 135, 26}),
                             {QStringLiteral("Posiłek"), QStringLiteral("Pozycja"), QStringLiteral("Ilość")},
                             {}, Frame::Grid);
    for (const QStringList &texts : rows)
        report.body << row(menuColumns(), texts, {}, Frame::Grid, 6);
    report.pageFooter << pageNumberLine();
    return report;
}

QList<QStringList> numberedRows(const QString &meal, int count, int from = 1)
{
    QList<QStringList> rows;
    for (int i = from; i < from + count; ++i)
        rows << QStringList{meal, QStringLiteral("Pozycja %1").arg(i), QStringLiteral("%1 g").arg(i)};
    return rows;
}

} // namespace

class TestReportLayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printouts cannot be read back");
    }

    void pageHeaderAndNumbersOnEveryPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("menu.pdf"));
        QVERIFY(writePdf(menuReport(numberedRows(QStringLiteral("obiad"), 120)), path));
        const QStringList pages = pagesOf(path);
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(QStringLiteral("Posiłek")), qPrintable(pages[p]));
            QVERIFY(pages[p].contains(QStringLiteral("Pozycja")));
            QVERIFY(pages[p].contains(QStringLiteral("Strona %1 z %2").arg(p + 1).arg(pages.size())));
            QCOMPARE(pages[p].contains(QStringLiteral("Jadłospis na dzień: 2024/03/04")), p == 0);
        }
        // The header stands above the rows of the page, below the title on the first.
        const QStringList first = nonEmptyLines(pages[0]);
        QVERIFY(lineWith(first, QStringLiteral("Jadłospis na dzień")) < lineWith(first, QStringLiteral("Posiłek")));
        QVERIFY(lineWith(first, QStringLiteral("Posiłek")) < lineWith(first, QStringLiteral("Pozycja 1 ")));
        // Every row printed exactly once.
        const QString all = pages.join(QString());
        QCOMPARE(all.count(QStringLiteral("Pozycja 120 ")), 1);
        QCOMPARE(all.count(QStringLiteral("Pozycja 57 ")), 1);
    }

    void suppressedRepeatsShownAgainOnNewPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("menu.pdf"));
        QList<QStringList> rows = numberedRows(QStringLiteral("obiad"), 70);
        rows << numberedRows(QStringLiteral("kolacja"), 3, 71);
        QVERIFY(writePdf(menuReport(rows), path));
        const QStringList pages = pagesOf(path);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].count(QStringLiteral("obiad")), 1);
        QCOMPARE(pages[1].count(QStringLiteral("obiad")), 1);
        QCOMPARE(pages[1].count(QStringLiteral("kolacja")), 1);
        // On the new page the meal stands on the first row again.
        const QStringList second = nonEmptyLines(pages[1]);
        const int firstRow = lineWith(second, QStringLiteral("Posiłek")) + 1;
        QVERIFY2(second[firstRow].startsWith(QStringLiteral("obiad Pozycja")), qPrintable(second.join(QLatin1Char('\n'))));
    }

    void headingStartsNewRunOfRepeats()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sections.pdf"));
        Report report = menuReport(numberedRows(QStringLiteral("obiad"), 2));
        report.body << heading(QStringLiteral("Dzień drugi"));
        report.body << row(menuColumns(), numberedRows(QStringLiteral("obiad"), 1, 3).first(), {}, Frame::Grid);
        QVERIFY(writePdf(report, path));
        QCOMPARE(pagesOf(path).first().count(QStringLiteral("obiad")), 2);
    }

    void headingNeverAloneAtPageBottom()
    {
        QTemporaryDir dir;
        // Where the first page ends when nothing is kept together.
        const QString plainPath = dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(writePdf(menuReport(numberedRows(QStringLiteral("obiad"), 100)), plainPath));
        const QStringList firstPage = nonEmptyLines(pagesOf(plainPath).first());
        int lastOnFirstPage = 0;
        for (int i = 1; i <= 100; ++i)
            if (lineWith(firstPage, QStringLiteral("Pozycja %1 ").arg(i)) >= 0)
                lastOnFirstPage = i;
        QVERIFY(lastOnFirstPage > 5);

        // A heading placed at each position around the end of the first page.
        bool headingMoved = false;
        for (int before = lastOnFirstPage - 2; before <= lastOnFirstPage + 1; ++before) {
            Report report = menuReport(numberedRows(QStringLiteral("obiad"), before));
            TextStyle bold;
            bold.bold = true;
            bold.pointSize = 12;
            report.body << heading(QStringLiteral("Kolacja sekcja"), bold);
            for (const QStringList &texts : numberedRows(QStringLiteral("kolacja"), 5, 500))
                report.body << row(menuColumns(), texts, {}, Frame::Grid, 6);
            const QString path = dir.filePath(QStringLiteral("heading%1.pdf").arg(before));
            QVERIFY(writePdf(report, path));
            const QStringList pages = pagesOf(path);
            const int headingPage = pageWith(pages, QStringLiteral("Kolacja sekcja"));
            QVERIFY(headingPage >= 0);
            QCOMPARE(pageWith(pages, QStringLiteral("Pozycja 500 ")), headingPage);
            if (headingPage == 1 && pageWith(pages, QStringLiteral("Pozycja %1 ").arg(before)) == 0) {
                headingMoved = true;
                // On its new page the heading comes right after the page header.
                const QStringList lines = nonEmptyLines(pages[1]);
                QCOMPARE(lineWith(lines, QStringLiteral("Kolacja sekcja")), lineWith(lines, QStringLiteral("Posiłek")) + 1);
            }
        }
        QVERIFY2(headingMoved, "no heading position fell at the bottom of the first page");
    }

    void growingTextWrapsAndRowGrows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wrap.pdf"));
        QStringList words;
        for (int i = 1; i <= 40; ++i)
            words << QStringLiteral("słowo%1").arg(i);
        QList<QStringList> rows;
        rows << QStringList{QStringLiteral("obiad"), words.join(QLatin1Char(' ')), QStringLiteral("250 g")};
        rows << QStringList{QStringLiteral("kolacja"), QStringLiteral("Następny wiersz"), QStringLiteral("100 g")};
        Report report = menuReport(rows);
        report.summary << textLine(QStringLiteral("Alergeny: brak"));
        QVERIFY(writePdf(report, path));
        const QStringList lines = nonEmptyLines(pagesOf(path).first());
        const int firstWord = lineWith(lines, QStringLiteral("słowo1 "));
        const int lastWord = lineWith(lines, QStringLiteral("słowo40"));
        const int nextRow = lineWith(lines, QStringLiteral("Następny wiersz"));
        QVERIFY2(firstWord >= 0 && lastWord > firstWord, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(nextRow > lastWord);
        // The other cells of the grown row stand at its top.
        QVERIFY(lines[firstWord].contains(QStringLiteral("obiad")));
        QVERIFY(lines[firstWord].contains(QStringLiteral("250 g")));
        // Every word is printed, none cut off.
        const QString text = lines.join(QLatin1Char(' '));
        for (const QString &word : words)
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(word))), qPrintable(word));
        // The summary follows the last row.
        QVERIFY(lineWith(lines, QStringLiteral("Alergeny: brak")) > nextRow);
    }

    void summaryOnceAfterLastRow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("summary.pdf"));
        Report report = menuReport(numberedRows(QStringLiteral("obiad"), 80));
        report.summary << heading(QStringLiteral("Alergeny")) << textLine(QStringLiteral("orzechy, mleko"));
        QVERIFY(writePdf(report, path));
        const QStringList pages = pagesOf(path);
        QCOMPARE(pages.join(QString()).count(QStringLiteral("Alergeny")), 1);
        const QStringList last = nonEmptyLines(pages.last());
        QCOMPARE(pageWith(pages, QStringLiteral("Alergeny")), pages.size() - 1);
        QVERIFY(lineWith(last, QStringLiteral("Alergeny")) > lineWith(last, QStringLiteral("Pozycja 80 ")));
        QCOMPARE(lineWith(last, QStringLiteral("orzechy, mleko")), lineWith(last, QStringLiteral("Alergeny")) + 1);
    }

    void emptyReportPrintsItsHeaderOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.pdf"));
        Report report = menuReport({});
        report.pageFooter.clear();
        QVERIFY(writePdf(report, path));
        const QStringList pages = pagesOf(path);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(nonEmptyLines(pages.first()),
                 (QStringList{QStringLiteral("Jadłospis na dzień: 2024/03/04"), QStringLiteral("Posiłek Pozycja Ilość")}));
    }

    void backgroundPictureAndLandscapePage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfimages and pdfinfo (poppler-utils) are needed to see the picture and the page size");
        QTemporaryDir dir;
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        const QString picturePath = dir.filePath(QStringLiteral("1.jpg"));
        QVERIFY(picture.save(picturePath));

        Report report = menuReport(numberedRows(QStringLiteral("obiad"), 60));
        report.page.orientation = QPageLayout::Landscape;
        report.page.backgroundPicture = picturePath;
        const QString path = dir.filePath(QStringLiteral("background.pdf"));
        QVERIFY(writePdf(report, path));
        const QStringList pages = pagesOf(path);
        QVERIFY(pages.size() >= 2);
        QVERIFY(pages[1].contains(QStringLiteral("Pozycja 60 ")));
        // The picture lies under every page.
        const QStringList images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, pages.size()); // two heading lines
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QCOMPARE(qRound(size.captured(1).toDouble()), 842); // A4 lying: 297 x 210 mm
        QCOMPARE(qRound(size.captured(2).toDouble()), 595);
    }

    void missingBackgroundGivesMessage()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        Report report = menuReport(numberedRows(QStringLiteral("obiad"), 3));
        report.page.backgroundPicture = dir.filePath(QStringLiteral("jadlospisygrafika/2.jpg"));
        const QString path = dir.filePath(QStringLiteral("nothing.pdf"));
        QVERIFY(!writePdf(report, path));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Nie można wczytać obrazu tła wydruku:")));
        QVERIFY(messages.lastText().contains(QStringLiteral("2.jpg")));
        QVERIFY(!QFile::exists(path));
        QVERIFY(createPreviewDialog(report) == nullptr);
        QCOMPARE(messages.messages().size(), 2);
    }

    // Every text is set in the report font loaded from its files, in every style, even when
    // the system's font configuration knows no fonts at all (ctest runs this test so).
    void printoutUsesOnlyTheReportFont()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
            QSKIP("pdffonts (poppler-utils) is needed to list the fonts of a PDF");
        QVERIFY(!reportFontFamily().isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fonts.pdf"));
        Report report = menuReport(numberedRows(QStringLiteral("obiad"), 2));
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                TextStyle style;
                style.bold = bold;
                style.italic = italic;
                report.summary << textLine(QStringLiteral("Zażółć gęślą jaźń"), style);
            }
        }
        QVERIFY(writePdf(report, path));
        const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList fonts = lines.mid(2); // below the column titles and their rule
        QVERIFY2(fonts.size() >= 4, qPrintable(lines.join(QLatin1Char('\n'))));
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QStringLiteral("LiberationSans")), qPrintable(font));
    }

    void missingReportFontNamesItsFile()
    {
        QTemporaryDir empty;
        QString problem;
        QVERIFY(loadReportFontFrom(empty.path(), &problem).isEmpty());
        QVERIFY2(problem.startsWith(QStringLiteral("Brak czcionki wydruków")), qPrintable(problem));
        QVERIFY(problem.contains(QDir::toNativeSeparators(empty.filePath(QStringLiteral("LiberationSans-Regular.ttf")))));
        QVERIFY(problem.contains(QStringLiteral("fonts-liberation2")));
    }

    void unwritablePdfGivesMessage()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("brak/folderu/menu.pdf"));
        QVERIFY(!writePdf(menuReport({}), path));
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Nie można zapisać pliku PDF:")));
    }

    void previewShowsThePages()
    {
        std::unique_ptr<QPrintPreviewDialog> dialog(createPreviewDialog(menuReport(numberedRows(QStringLiteral("obiad"), 120))));
        QVERIFY(dialog);
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(preview);
        preview->updatePreview();
        QVERIFY(preview->pageCount() >= 3);
        QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Portrait);

        // It opens fitted to the window's width, its tool bar saying so.
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
        int fitWidthActions = 0;
        for (QAction *action : dialog->findChildren<QAction *>())
            if (action->text() == fitWidth) {
                ++fitWidthActions;
                QVERIFY(action->isChecked());
            }
        QCOMPARE(fitWidthActions, 1);
        dialog->resize(900, 700);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QVERIFY2(preview->zoomFactor() > 0.5, qPrintable(QString::number(preview->zoomFactor())));
    }
};

QTEST_MAIN(TestReportLayer)
#include "tst_reportlayer.moc"
