// The report layer rendered to PDF and read back as text.

#include "PdfText.h"
#include "TestSupport.h"
#include "reports/ReportFileWriter.h"
#include "reports/ReportLayer.h"
#include "reports/ReportPageView.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "reports/ReportOutputProgress.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#ifdef Q_OS_LINUX
#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace Reports;

namespace {

// Runs a command-line tool and returns its standard output decoded as UTF-8. A tool that cannot
// start, runs longer than 30 seconds or exits with a nonzero code gives an empty string, so the
// checks that follow fail on missing text rather than here.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Forwards to pdfPages from PdfText.h, giving the tests below one text per page of a PDF.
QStringList pagesOf(const QString &pdfPath)
{
    return pdfPages(pdfPath);
}

// Returns the index of the first page whose text contains the given substring, or -1. Because
// matching is by substring, callers append a space, as in "Pozycja 1 ", so that row 1 is not found
// inside "Pozycja 10".
int pageWith(const QStringList &pages, const QString &text)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].contains(text))
            return i;
    return -1;
}

// Returns the index of the first line containing the text, or -1. The tests compare such indices
// to check which text stands above which.
int lineWith(const QStringList &lines, const QString &text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

// Drops blank lines and collapses runs of whitespace, so a row of grid cells reads as one spaced
// line, for example "Posiłek Pozycja Ilość".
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
    // Only the body rows suppress repeats. The page header builds its own columns with the same
    // widths, so its titles always print.
    QList<Column> columns = columnsAt(2, {27, 135, 26});
    columns[0].suppressRepeats = true;
    return columns;
}

// Builds the shared menu report: the title band, a three-column page header, one grid row per
// given row and a page-number footer. The tests below expect the title on the first page only, and
// the header and "Strona p z n" on every page.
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

// Gives rows numbered from "from" to from+count-1, each with its own amount. For example,
// numberedRows("kolacja", 3, 71) gives Pozycja 71, 72 and 73 with 71 g, 72 g and 73 g, so each row
// can be found by its text alone.
QList<QStringList> numberedRows(const QString &meal, int count, int from = 1)
{
    QList<QStringList> rows;
    for (int i = from; i < from + count; ++i)
        rows << QStringList{meal, QStringLiteral("Pozycja %1").arg(i), QStringLiteral("%1 g").arg(i)};
    return rows;
}

// Long printouts whose page count and text were recorded from what the program printed
// (at the printer's resolution) before its pages were laid out apart from the device.
QList<MenuEntry> longMenuEntries()
{
    const QStringList ingredients{QStringLiteral("Mąka pszenna typ 500"), QStringLiteral("Masło ekstra"),
                                  QStringLiteral("Mleko 2%"), QStringLiteral("Jaja kurze całe"),
                                  QStringLiteral("Cukier"), QStringLiteral("Sól"), QStringLiteral("Marchew"),
                                  QStringLiteral("Pietruszka korzeń"), QStringLiteral("Seler"),
                                  QStringLiteral("Ziemniaki"), QStringLiteral("Cebula"),
                                  QStringLiteral("Olej rzepakowy"), QStringLiteral("Śmietana 18%"),
                                  QStringLiteral("Koperek"), QStringLiteral("Pomidory"),
                                  QStringLiteral("Ser twarogowy półtłusty")};
    QList<MenuEntry> entries;
    // n counts entries across all days and meals, 10 × 5 × 20 = 1000 in all, and drives every
    // derived value below. The list is therefore the same on each run, and changing any formula
    // here changes the printed text and so the expected hash.
    int n = 0;
    for (int day = 1; day <= 10; ++day)
        for (const char *meal : {"S1", "S2", "O", "P", "K"})
            for (int r = 0; r < 20; ++r, ++n) {
                MenuEntry entry;
                entry.day = day;
                entry.mealCode = QString::fromLatin1(meal);
                // Every third row of a meal (r = 0, 3, 6, …) is a dish, and only dishes get an
                // ingredient list.
                entry.dish = r % 3 == 0;
                entry.product = entry.dish ? QStringLiteral("Potrawa %1").arg(n % 97 + 1)
                                           : QStringLiteral("Produkt %1").arg(n % 211 + 1);
                // For example, n = 5 gives 5·37 mod 400 = 185, plus 1 × 0.25, a quantity of
                // 185.25.
                entry.quantity = (n * 37 % 400) + (n % 4) * 0.25;
                // kcal is left unset when r is 5 or 16, so the printout also carries rows without
                // an energy value.
                if (r % 11 != 5)
                    entry.kcal = (n * 53 % 900) / 3.0;
                if (entry.dish) {
                    QStringList names;
                    // A dish lists 3 to 12 names, where n % 10 adds up to nine, taken with a
                    // stride of 5 through the 16 ingredients; a ", " follows the last name as
                    // well.
                    for (int k = 0; k < 3 + n % 10; ++k)
                        names << ingredients[(n + k * 5) % ingredients.size()];
                    entry.ingredients = names.join(QStringLiteral(", ")) + QStringLiteral(", ");
                }
                entries << entry;
            }
    return entries;
}

Report longMenuWithIngredients()
{
    QList<NutrientLine> nutrients;
    for (int i = 1; i <= 9; ++i)
        nutrients << NutrientLine{QStringLiteral("Składnik %1").arg(i), QStringLiteral("%1,5").arg(i * 11)};
    // Qualified so that the report layer's menu builder, which takes MenuEntry items, is called
    // rather than this file's local menuReport helper.
    return Reports::menuReport(longMenuEntries(), QStringLiteral("Mleko, Jaja, Seler, "), nutrients, QString());
}

// Rows whose meal repeats, under headings, with the page numbers in the footer.
Report longNumberedRows()
{
    QList<QStringList> rows;
    // The meal text changes every seventh row (i/7); for example, rows 7 to 13 all read "posiłek
    // 1", so repeats are suppressed in runs. Amounts wrap through i % 250.
    for (int i = 1; i <= 3000; ++i)
        rows << QStringList{QStringLiteral("posiłek %1").arg(i / 7), QStringLiteral("Pozycja %1").arg(i),
                            QStringLiteral("%1 g").arg(i % 250)};
    // Starting from an empty body keeps the title, page header and page-number footer of the
    // shared report.
    Report report = menuReport({});
    for (int i = 0; i < rows.size(); ++i) {
        // A heading goes before every 150th row. The first, "Część 1", precedes index 149 (Pozycja
        // 150) and restarts the run of repeated meals in the middle of a page.
        if (i % 150 == 149)
            report.body << heading(QStringLiteral("Część %1").arg(i / 150 + 1));
        // Every fifth row is taller, 9 instead of 6, so page breaks do not fall after a fixed
        // number of rows.
        report.body << row(menuColumns(), rows[i], {}, Frame::Grid, i % 5 == 0 ? 9 : 6);
    }
    return report;
}

// The text of each page of a PDF, its blanks collapsed, hashed.
QByteArray textHash(const QString &pdfPath, int *pages)
{
    // Hashing the extracted text compares what is printed rather than the bytes of the file.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so splitting at it gives one piece per page plus
    // an empty last piece, which is dropped.
    QStringList texts = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
        texts.removeLast();
    // simplified() removes differences in layout spacing, so only the words and their order count
    // towards the hash.
    for (QString &text : texts)
        text = text.simplified();
    *pages = int(texts.size());
    return QCryptographicHash::hash(texts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex();
}

// A report long enough to show its progress while it prints.
Report longReport()
{
    // 2500 rows lay out into at least 50 pages, as the cancellation test requires, so the progress
    // window has time to show.
    return menuReport(numberedRows(QStringLiteral("obiad"), 2500));
}

// Answers the print dialog by printing into a PDF file, the pages from..to (0: every page).
void printIntoFile(const QString &path, int from = 0, int to = 0)
{
    // The handler answers only the print dialog and rejects any other dialog. Each caller clears
    // it with setHandler({}) right after the action that opens the dialog.
    ModalRunner::setHandler([path, from, to](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        // A from of 0 leaves the printer's default range, every page; otherwise from and to are
        // 1-based page numbers.
        if (from > 0) {
            print->printer()->setPrintRange(QPrinter::PageRange);
            print->printer()->setFromTo(from, to);
        }
        return int(QDialog::Accepted);
    });
}

// The report written into a file as the user writes it: as a PDF, or by "Drukuj" in the
// preview into a file. True when it says it was written.
bool writeFile(bool fromPreview, const Report &report, const QString &path)
{
    if (!fromPreview)
        return writePdf(report, path);
    // A null dialog means the report could not be laid out, as with a missing background picture,
    // and it is reported as not written.
    std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report));
    if (!dialog)
        return false;
    printIntoFile(path);
    // The print action is looked up by its object name. It opens the print dialog, which the
    // handler set just above answers.
    dialog->show();
    dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
    ModalRunner::setHandler({});
    // The preview's result stands for success here: the tests expect Accepted after a print that
    // went through.
    return dialog->result() == QDialog::Accepted;
}

// A data column shared by the file-writing tests, so each case runs once through writePdf and once
// by printing into a file from the preview.
void addFileWays()
{
    QTest::addColumn<bool>("fromPreview");
    QTest::newRow("PDF") << false;
    QTest::newRow("print into a file") << true;
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only: the failure is recorded, but the calling test
// goes on.
void writeContents(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // Truncate makes an existing file hold exactly the given contents.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// Clicks "Anuluj" of the progress window as soon as it shows, noting what it said.
struct ProgressCanceller {
    // Set once the progress window was seen visible; label and maximum hold its text and range at
    // that moment.
    bool shown = false;
    QString label;
    int maximum = 0;

    // Posts a zero-delay single shot, which runs the next time an event loop processes events,
    // normally inside the loop that keeps the progress window responsive while pages are written.
    // If the window is not visible then, nothing is recorded, since the timer fires only once. The
    // lambda captures this, so the canceller must outlive the write.
    void armed()
    {
        QTimer::singleShot(0, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(window);
                // The window is picked among all top-level widgets by its object name
                // "PostepWydruku"; an invisible one is skipped.
                if (!progress || progress->objectName() != QStringLiteral("PostepWydruku") || !progress->isVisible())
                    continue;
                shown = true;
                label = progress->labelText();
                maximum = progress->maximum();
                // The button is found by its text "Anuluj", so a renamed button would leave the
                // write uncancelled.
                for (QPushButton *button : progress->findChildren<QPushButton *>())
                    if (button->text() == QStringLiteral("Anuluj"))
                        button->click();
            }
        });
    }
};

// A PDF 1.5 whose cross-reference is a stream, as most PDF programs write them and as a
// viewer that saves notes appends one.
QByteArray pdfWithCrossReferenceStream()
{
    // Writes three objects: the catalogue, the page tree and one page, each numbered by its place.
    // Each offset is recorded before its object is appended, so offsets[i] is where object i + 1
    // starts.
    QByteArray pdf("%PDF-1.5\n");
    QList<qsizetype> offsets;
    for (const char *object : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"}) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    // The fourth offset is where the cross-reference stream, object 4, starts; it is also written
    // after startxref.
    offsets << pdf.size();
    // Entries of a type byte, a 4-byte offset and a 2-byte generation; the free object 0 first.
    QByteArray entries("\x00\x00\x00\x00\x00\xff\xff", 7);
    // Each in-use entry is type 1, followed by its offset in four bytes, highest first, and
    // generation 0. That is seven bytes per entry, as /W [1 4 2] states. With the free entry this
    // makes the five entries that /Size 5 declares, the stream's own entry included.
    for (const qsizetype offset : offsets)
        entries += QByteArray(1, '\x01') + char(offset >> 24) + char(offset >> 16 & 0xff) + char(offset >> 8 & 0xff)
                   + char(offset & 0xff) + QByteArray(2, '\x00');
    pdf += "4 0 obj\n<< /Type /XRef /Size 5 /W [1 4 2] /Root 1 0 R /Length " + QByteArray::number(entries.size())
           + " >>\nstream\n" + entries + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(offsets.last())
           + "\n%%EOF\n";
    return pdf;
}

// The names in a folder, its hidden ones too.
QStringList namesIn(const QString &folder)
{
    // Sorted by name. Hidden entries are needed because partials begin with a dot, and "." sorts
    // before letters, so a partial comes before "jadlospis.pdf".
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

#ifdef Q_OS_LINUX
// While it lives, the permissions of files and folders bind this thread even when it runs as
// root: the administrator's right to override them (CAP_DAC_OVERRIDE) is laid down and taken up again.
class PermissionsBinding {
public:
    // A process not running as root is already bound by permissions, so binding() is true without
    // any change. As root, the current capability sets are saved and CAP_DAC_OVERRIDE is cleared
    // from the effective set only. binding() is then true only if capset succeeds; the permitted
    // set still holds the right, so the destructor can raise it again.
    PermissionsBinding()
    {
        if (::geteuid() != 0) {
            m_binding = true;
            return;
        }
        // If the sets cannot be read, both flags stay false, and the tests that need the binding
        // skip.
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 keeps capabilities in two 32-bit words. CAP_DAC_OVERRIDE has a number below
        // 32, so only the first word's effective mask changes.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_binding = m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    // Restores only what the constructor lowered. Copying is deleted so that no second object
    // restores the same saved sets.
    ~PermissionsBinding()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsBinding(const PermissionsBinding &) = delete;
    PermissionsBinding &operator=(const PermissionsBinding &) = delete;

    bool binding() const { return m_binding; }

private:
    // Pid 0 in the header addresses the calling thread, since Linux holds capabilities per thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_binding = false;
    bool m_lowered = false;
};
#endif

// Set in a child process that is ended while it writes a file into this folder.
constexpr char kKilledWriterFolder[] = "ZODA_KILLED_WRITER_FOLDER";

} // namespace

// Lets Report serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Reports::Report)

class TestReportLayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printouts cannot be read back");
    }

    // 120 rows fill at least three pages. Each page must carry the header titles and "Strona p z
    // n", with p counted from 1 and n the page count, and only the first page carries the title.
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
        // The trailing space makes "Pozycja 120 " match row 120 alone. A count of one shows the
        // row was neither printed twice across a page break nor dropped.
        QCOMPARE(all.count(QStringLiteral("Pozycja 120 ")), 1);
        QCOMPARE(all.count(QStringLiteral("Pozycja 57 ")), 1);
    }

    // 70 rows of one meal and 3 of another lay out into exactly two pages. With repeats
    // suppressed, "obiad" may print only on the first row of each page.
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
        // The first body row follows the page header line directly.
        const int firstRow = lineWith(second, QStringLiteral("Posiłek")) + 1;
        QVERIFY2(second[firstRow].startsWith(QStringLiteral("obiad Pozycja")), qPrintable(second.join(QLatin1Char('\n'))));
    }

    // A heading between rows of the same meal restarts the run, so the third "obiad" row prints
    // its meal again: two in all on the page.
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
        // Row numbers are tried from 1 upwards, keeping the last one found on the first page. More
        // than five keeps the loop below starting from a positive row count.
        int lastOnFirstPage = 0;
        for (int i = 1; i <= 100; ++i)
            if (lineWith(firstPage, QStringLiteral("Pozycja %1 ").arg(i)) >= 0)
                lastOnFirstPage = i;
        QVERIFY(lastOnFirstPage > 5);

        // A heading placed at each position around the end of the first page.
        bool headingMoved = false;
        // The heading is placed after lastOnFirstPage−2, −1, 0 and +1 rows; with 40 rows on the
        // first page, that is after 38 to 41 rows. So at least one position would leave the
        // heading as the last line of a page if it were not carried over.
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
            // The heading and the first row under it always share a page.
            QCOMPARE(pageWith(pages, QStringLiteral("Pozycja 500 ")), headingPage);
            // This is the case where the heading moved to the second page while the row before it
            // stayed on the first.
            if (headingPage == 1 && pageWith(pages, QStringLiteral("Pozycja %1 ").arg(before)) == 0) {
                headingMoved = true;
                // On its new page the heading comes right after the page header.
                const QStringList lines = nonEmptyLines(pages[1]);
                QCOMPARE(lineWith(lines, QStringLiteral("Kolacja sekcja")), lineWith(lines, QStringLiteral("Posiłek")) + 1);
            }
        }
        QVERIFY2(headingMoved, "no heading position fell at the bottom of the first page");
    }

    // Forty words in the Pozycja column are far wider than the cell, so the row must wrap and grow
    // in height, pushing the next row and the summary down.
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
        // The space in "słowo1 " keeps it from matching inside "słowo10" to "słowo19".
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
        // The pattern requires whitespace or a line end on both sides, so each word matches only
        // as a whole, never as part of a longer word.
        for (const QString &word : words)
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(word))), qPrintable(word));
        // The summary follows the last row.
        QVERIFY(lineWith(lines, QStringLiteral("Alergeny: brak")) > nextRow);
    }

    // With 80 rows the report spans pages. The summary must appear once, on the last page and
    // after row 80, with its text line directly below its heading.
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

    // With no rows and the footer cleared, the single page holds just the title and the header,
    // and the expected list fixes both the lines and their order.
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
        // A 40 × 60 yellow picture is saved as a JPEG and set as the background of a landscape
        // report of 60 rows.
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
        // The 60 rows must reach the second page, so the picture is checked on more than one page.
        QVERIFY(pages[1].contains(QStringLiteral("Pozycja 60 ")));
        // The picture lies under every page.
        const QStringList images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(images.size() - 2, pages.size()); // two heading lines
        // pdfinfo reports the page size in points. A4 laid landscape rounds to 842 by 595.
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QCOMPARE(qRound(size.captured(1).toDouble()), 842); // A4 lying: 297 x 210 mm
        QCOMPARE(qRound(size.captured(2).toDouble()), 595);
    }

    // A background path in a folder that does not exist: writePdf fails with one error message
    // naming the picture and writes no file. The preview cannot be created either, which adds a
    // second message.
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
        // Four text lines, one for each bold/italic combination, must all come out in the report
        // font. pdffonts lists one line per font used, and each line must name LiberationSans.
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
        // An empty folder holds no font files. The returned family is empty, and the problem text
        // names the expected regular font file, in native separators, and the package that
        // provides it.
        QVERIFY(loadReportFontFrom(empty.path(), &problem).isEmpty());
        QVERIFY2(problem.startsWith(QStringLiteral("Brak czcionki wydruków")), qPrintable(problem));
        QVERIFY(problem.contains(QDir::toNativeSeparators(empty.filePath(QStringLiteral("LiberationSans-Regular.ttf")))));
        QVERIFY(problem.contains(QStringLiteral("fonts-liberation2")));
    }

    void unwritablePdfGivesMessage()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        // Two folders on the way to the file do not exist, so the PDF cannot be opened for
        // writing.
        const QString path = dir.filePath(QStringLiteral("brak/folderu/menu.pdf"));
        QVERIFY(!writePdf(menuReport({}), path));
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Nie można zapisać pliku PDF:")));
    }

    void previewShowsThePages()
    {
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(menuReport(numberedRows(QStringLiteral("obiad"), 120))));
        QVERIFY(dialog);
        ReportPageView *view = dialog->pageView();
        // The dialog and its page view must agree on the page count; its printer starts in
        // portrait, and the window title is the report's document name.
        QVERIFY(dialog->pageCount() >= 3);
        QCOMPARE(view->pageCount(), dialog->pageCount());
        QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Jadłospis"));

        // It opens fitted to the window's width, its tool bar saying so.
        QCOMPARE(view->zoomMode(), ReportPageView::ZoomMode::FitWidth);
        // Exactly one action may carry this text, and it must be checked.
        int fitWidthActions = 0;
        for (QAction *action : dialog->findChildren<QAction *>())
            if (action->text() == QStringLiteral("Dopasuj szerokość")) {
                ++fitWidthActions;
                QVERIFY(action->isChecked());
            }
        QCOMPARE(fitWidthActions, 1);
        // Fit-width stays after the dialog is shown. The first page's rectangle must lie within
        // the viewport and fill more than 90 percent of its width.
        dialog->resize(900, 700);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(view->zoomMode(), ReportPageView::ZoomMode::FitWidth);
        QVERIFY2(view->zoomFactor() > 0.5, qPrintable(QString::number(view->zoomFactor())));
        const QRect page = view->pageRect(0);
        QVERIFY2(page.left() >= 0 && page.right() < view->viewport()->width() && page.width() > view->viewport()->width() * 0.9,
                 qPrintable(QStringLiteral("%1 %2").arg(page.width()).arg(view->viewport()->width())));
    }

    // Paging and zoom work as a user goes through the pages; every page shows when it comes
    // into sight, the last as well as the first.
    void previewPagesAndZooms()
    {
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(menuReport(numberedRows(QStringLiteral("obiad"), 200))));
        QVERIFY(dialog);
        dialog->resize(900, 700);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        ReportPageView *view = dialog->pageView();
        // currentPage counts from 1, while pageRect takes an index from 0; hence pageRect(pages -
        // 1) for the last page.
        const int pages = dialog->pageCount();
        QVERIFY(pages >= 4);
        auto *number = dialog->findChild<QSpinBox *>(QStringLiteral("pageNumber"));
        auto action = [&](const char *name) { return dialog->findChild<QAction *>(QLatin1String(name)); };
        QCOMPARE(number->text(), QStringLiteral("Strona 1 z %1").arg(pages));
        QVERIFY(!action("previousPageAction")->isEnabled());

        action("nextPageAction")->trigger();
        QCOMPARE(view->currentPage(), 2);
        QCOMPARE(number->text(), QStringLiteral("Strona 2 z %1").arg(pages));
        action("lastPageAction")->trigger();
        QCOMPARE(view->currentPage(), pages);
        QVERIFY(!action("nextPageAction")->isEnabled());
        // The last page is painted where it stands: its rows are there, dark on white.
        const QRect last = view->pageRect(pages - 1) & view->viewport()->rect();
        QVERIFY(!last.isEmpty());
        const QImage shown = view->viewport()->grab(last).toImage();
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));

        // Typing a number and Return in the page box jumps to that page.
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("2"));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(view->currentPage(), 2);
        // Scrolling to the end makes the last page the current one.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QCOMPARE(view->currentPage(), pages);
        QCOMPARE(number->text(), QStringLiteral("Strona %1 z %1").arg(pages));

        // A whole page in sight, then a zoom of one's own.
        action("fitPageAction")->trigger();
        QCOMPARE(view->zoomMode(), ReportPageView::ZoomMode::FitPage);
        QVERIFY(action("fitPageAction")->isChecked());
        QVERIFY(!action("fitWidthAction")->isChecked());
        QVERIFY(view->pageRect(0).height() <= view->viewport()->height());
        auto *zoom = dialog->findChild<QComboBox *>(QStringLiteral("zoomBox"));
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom->lineEdit(), QStringLiteral("150"));
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
        // Typing 150 gives a factor of 1.5 in custom mode. One zoom-in step gives 2.0, two
        // zoom-out steps then give 1.25, and zooming keeps the current page.
        QCOMPARE(view->zoomMode(), ReportPageView::ZoomMode::Custom);
        QCOMPARE(view->zoomFactor(), 1.5);
        action("zoomInAction")->trigger();
        QCOMPARE(view->zoomFactor(), 2.0);
        action("zoomOutAction")->trigger();
        action("zoomOutAction")->trigger();
        QCOMPARE(view->zoomFactor(), 1.25);
        QVERIFY(!action("fitPageAction")->isChecked());
        QCOMPARE(view->currentPage(), pages);
    }

    // "Drukuj" prints the pages the preview shows, all or those chosen, and closes it.
    void previewPrintsItsPages_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("every page") << 0 << 0;
        QTest::newRow("pages 2 to 3") << 2 << 3;
    }

    void previewPrintsItsPages()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QTemporaryDir dir;
        // The same report is saved through reportPages and printed from the preview, and both must
        // give the same page texts. With from = 2 and to = 3, the 1-based printer range maps to
        // saved.mid(1, 2), the second and third pages.
        const Report report = menuReport(numberedRows(QStringLiteral("obiad"), 200));
        const QStringList saved = reportPages(report, dir.filePath(QStringLiteral("zapis.pdf")));
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report));
        QCOMPARE(dialog->pageCount(), saved.size());
        const QString printed = dir.filePath(QStringLiteral("wydruk.pdf"));
        printIntoFile(printed, from, to);
        dialog->show();
        dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        ModalRunner::setHandler({});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(pagesOf(printed), from == 0 ? saved : saved.mid(from - 1, to - from + 1));
    }

    // A page set up lying down lays the report out again, and it prints so.
    void pageSetupLaysTheReportOutAgain()
    {
        // Landscape pages are shorter, so 200 rows need more of them. The preview, its page view
        // and the " z n" suffix of the page box must all follow the new count.
        QTemporaryDir dir;
        Report report = menuReport(numberedRows(QStringLiteral("obiad"), 200));
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report));
        const int upright = dialog->pageCount();
        ModalRunner::setHandler([](QDialog &shown) {
            auto *setup = qobject_cast<QPageSetupDialog *>(&shown);
            if (!setup)
                return int(QDialog::Rejected);
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
            return int(QDialog::Accepted);
        });
        dialog->findChild<QAction *>(QStringLiteral("pageSetupAction"))->trigger();
        ModalRunner::setHandler({});
        // The expected pages come from the report itself set to landscape and written to a
        // separate file, so the print must match a report laid out landscape from the start.
        report.page.orientation = QPageLayout::Landscape;
        const QStringList lying = reportPages(report, dir.filePath(QStringLiteral("poziomo.pdf")));
        QVERIFY(lying.size() > upright);
        QCOMPARE(dialog->pageCount(), lying.size());
        QCOMPARE(dialog->pageView()->pageCount(), lying.size());
        QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("pageNumber"))->suffix(), QStringLiteral(" z %1").arg(lying.size()));
        const QString printed = dir.filePath(QStringLiteral("wydruk.pdf"));
        printIntoFile(printed);
        dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        ModalRunner::setHandler({});
        QCOMPARE(pagesOf(printed), lying);
    }

    // A page set up narrower than the report: the whole report drawn smaller on it, as the
    // preview shows it and as it prints; a page too small for it is refused, the report staying
    // on the page it was shown on.
    void pageSetupKeepsEveryText_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("refused");
        QTest::newRow("A4 upright") << int(QPageSize::A4) << int(QPageLayout::Portrait) << false;
        QTest::newRow("Letter upright") << int(QPageSize::Letter) << int(QPageLayout::Portrait) << false;
        QTest::newRow("A6 upright") << int(QPageSize::A6) << int(QPageLayout::Portrait) << true;
    }

    // 40 rows of the full analysis layout, thirteen cells each with six empty in the middle. After
    // page setup, the preview either keeps its pages and layout and shows one refusal message, or
    // draws the report scaled below 1 and prints every text.
    void pageSetupKeepsEveryText()
    {
        QFETCH(int, size);
        QFETCH(int, orientation);
        QFETCH(bool, refused);
        MessageRecorder messages;
        QTemporaryDir dir;
        AnalysisHeaderTexts header;
        header.firmName = QStringLiteral("Centrum Usług Wspólnych");
        header.placeName = QStringLiteral("Żłobek Miejski nr 3");
        header.address = QStringLiteral("ul. Kwiatowa 7");
        StoredAnalysisTexts stored;
        stored.number = QStringLiteral("AN/1");
        QList<QStringList> rows;
        for (int i = 1; i <= 40; ++i)
            rows << QStringList{QStringLiteral("Składnik %1").arg(i), QStringLiteral("mg"), QStringLiteral("1,00"),
                                QString(), QString(), QString(), QString(), QString(), QString(),
                                QStringLiteral("2,00"), QStringLiteral("50,00"), QStringLiteral("4,00"),
                                QStringLiteral("25,00")};
        const Report report = analysisReport(AnalysisReportLayout::Full, header, stored, rows, QStringLiteral("Orzechy"));
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report));
        // The page count and layout before setup, kept to show that a refused page leaves both
        // unchanged.
        const int ownPages = dialog->pageCount();
        const QPageLayout ownPage = dialog->printer()->pageLayout();
        ModalRunner::setHandler([size, orientation](QDialog &shown) {
            auto *setup = qobject_cast<QPageSetupDialog *>(&shown);
            if (!setup)
                return int(QDialog::Rejected);
            setup->printer()->setPageSize(QPageSize(QPageSize::PageSizeId(size)));
            setup->printer()->setPageOrientation(QPageLayout::Orientation(orientation));
            return int(QDialog::Accepted);
        });
        dialog->findChild<QAction *>(QStringLiteral("pageSetupAction"))->trigger();
        ModalRunner::setHandler({});
        if (refused) {
            QCOMPARE(messages.messages().size(), 1);
            QVERIFY2(messages.lastText().contains(QStringLiteral("nie mieści się na stronie A6 w orientacji pionowej")),
                     qPrintable(messages.lastText()));
            QCOMPARE(dialog->pageCount(), ownPages);
            QVERIFY(dialog->printer()->pageLayout().isEquivalentTo(ownPage));
            return;
        }
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(dialog->pageView()->pages()->scale() < 1);
        const QString printed = dir.filePath(QStringLiteral("wydruk.pdf"));
        printIntoFile(printed);
        dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        ModalRunner::setHandler({});
        const QStringList pages = pagesOf(printed);
        QCOMPARE(pages.size(), dialog->pageCount());
        const QString text = pages.join(QLatin1Char('\n'));
        // The header texts, column titles and the last row must all appear whole in the printed
        // text.
        for (const char *whole : {"Żłobek Miejski nr 3", "ul. Kwiatowa 7", "(RI)", "(UL)", "UL w %", "Składnik 40"})
            QVERIFY2(text.contains(QString::fromUtf8(whole)), whole);
        // Each row ends with "25,00", so 40 occurrences show that no row lost a cell in the
        // smaller drawing.
        QCOMPARE(text.count(QStringLiteral("25,00")), 40);
    }

    // The page set-up shows the margins the menu keeps: its own on A4, in proportion on A5 but
    // never less than 3 mm; a printer that cannot print so near the edges has it laid out again
    // within its margins.
    void pageSetupShowsTheMarginsKept()
    {
        MessageRecorder messages;
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(Reports::perPersonMenuReport({})));
        const auto marginsShown = [&] {
            const QMarginsF shown = dialog->printer()->pageLayout().margins(QPageLayout::Millimeter);
            return QStringLiteral("%1 %2 %3 %4")
                .arg(shown.left(), 0, 'f', 2)
                .arg(shown.top(), 0, 'f', 2)
                .arg(shown.right(), 0, 'f', 2)
                .arg(shown.bottom(), 0, 'f', 2);
        };
        // The per-person menu keeps 3, 5, 5 and 7 mm on A4, in the order left, top, right and
        // bottom.
        QCOMPARE(marginsShown(), QStringLiteral("3.00 5.00 5.00 7.00"));

        const auto setUp = [&](const std::function<void(QPrinter &)> &change) {
            ModalRunner::setHandler([change](QDialog &shown) {
                auto *setup = qobject_cast<QPageSetupDialog *>(&shown);
                if (!setup)
                    return int(QDialog::Rejected);
                change(*setup->printer());
                return int(QDialog::Accepted);
            });
            dialog->findChild<QAction *>(QStringLiteral("pageSetupAction"))->trigger();
            ModalRunner::setHandler({});
        };
        // On A5 the top, right and bottom margins shrink in proportion, while the left one would
        // fall below 3 mm and is held at 3.00.
        setUp([](QPrinter &printer) { printer.setPageSize(QPageSize(QPageSize::A5)); });
        QCOMPARE(marginsShown(), QStringLiteral("3.00 3.53 3.53 4.94"));

        // A printer whose least margins are 6.35 mm at the sides and 4.2 mm at top and bottom. The
        // layout is built in full-page mode so that it can take the current A5 margins, which lie
        // under those minimums.
        const QMarginsF least(6.35, 4.2, 6.35, 4.2);
        setUp([least](QPrinter &printer) {
            QPageLayout page(printer.pageLayout().pageSize(), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter,
                             least);
            page.setMode(QPageLayout::FullPageMode);
            page.setMargins(printer.pageLayout().margins(QPageLayout::Millimeter));
            printer.setPageLayout(page);
        });
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // Each side becomes the larger of the kept margin and the printer's least. Left 3.00 and
        // right 3.53 rise to 6.35, top 3.53 rises to 4.20, and bottom 4.94 stays; the pages
        // themselves take the new left margin.
        QCOMPARE(marginsShown(), QStringLiteral("6.35 4.20 6.35 4.94"));
        QCOMPARE(dialog->pageView()->pages()->pageLayout().margins(QPageLayout::Millimeter).left(), 6.35);
    }

    // A paper picked in the page set-up shows at once the margins the menu keeps on it, as its
    // pages keep them once the set-up is closed with them.
    void pageSetupShowsTheMarginsKeptForThePaperPicked_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("A5") << int(QPageSize::A5) << false;
        QTest::newRow("A6 landscape") << int(QPageSize::A6) << true;
        QTest::newRow("Letter") << int(QPageSize::Letter) << false;
    }

    // The handler drives Qt's page setup widgets, found by object name. It reads the margins the
    // dialog shows right after the paper is picked and closes as OK with them, so the kept margins
    // must already be on show at that moment.
    void pageSetupShowsTheMarginsKeptForThePaperPicked()
    {
        QFETCH(int, size);
        QFETCH(bool, landscape);
        const QPageSize paper{QPageSize::PageSizeId(size)};
        const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        MessageRecorder messages;
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(Reports::perPersonMenuReport({})));
        std::optional<QMarginsF> shown;
        QPageLayout::Unit unit = QPageLayout::Point;
        ModalRunner::setHandler([&](QDialog &opened) {
            auto *setup = qobject_cast<QPageSetupDialog *>(&opened);
            if (!setup)
                return int(QDialog::Rejected);
            auto *papers = setup->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
            auto *units = setup->findChild<QComboBox *>(QStringLiteral("unitCombo"));
            auto *landscapeButton = setup->findChild<QRadioButton *>(QStringLiteral("landscape"));
            QList<QDoubleSpinBox *> sides;
            for (const char *name : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"})
                sides << setup->findChild<QDoubleSpinBox *>(QLatin1String(name));
            // If any widget is missing, the dialog is rejected and shown stays empty, so the check
            // below reports it.
            if (!papers || !units || !landscapeButton || sides.contains(nullptr))
                return int(QDialog::Rejected);
            if (landscape)
                landscapeButton->click();
            papers->setCurrentIndex(papers->findText(paper.name()));
            unit = qvariant_cast<QPageLayout::Unit>(units->currentData());
            shown = QMarginsF(sides[0]->value(), sides[1]->value(), sides[2]->value(), sides[3]->value());
            // Closed with OK: the printer takes the paper and the margins shown.
            QPageLayout page = setup->printer()->pageLayout();
            page.setPageSize(paper);
            page.setOrientation(orientation);
            page.setUnits(QPageLayout::Millimeter);
            page.setMargins(*shown);
            setup->printer()->setPageLayout(page);
            return int(QDialog::Accepted);
        });
        dialog->findChild<QAction *>(QStringLiteral("pageSetupAction"))->trigger();
        ModalRunner::setHandler({});
        QVERIFY2(shown, "the page set-up's paper and margins were not found");
        // The margins are read in millimetres, so the shown values compare directly with the kept
        // ones.
        QCOMPARE(unit, QPageLayout::Millimeter);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        const QPageLayout kept = dialog->pageView()->pages()->pageLayout();
        QVERIFY(kept.pageSize().isEquivalentTo(paper));
        QCOMPARE(kept.orientation(), orientation);
        const QMarginsF keptMargins = kept.margins(QPageLayout::Millimeter);
        const auto text = [](const QMarginsF &margins) {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(margins.left(), 0, 'f', 3)
                .arg(margins.top(), 0, 'f', 3)
                .arg(margins.right(), 0, 'f', 3)
                .arg(margins.bottom(), 0, 'f', 3);
        };
        // The page set-up shows two decimals.
        const QMarginsF apart = *shown - keptMargins;
        // The spin boxes show two decimals, so shown and kept margins may differ by up to half a
        // hundredth; 0.006 leaves room for that rounding.
        QVERIFY2(std::max({std::abs(apart.left()), std::abs(apart.top()), std::abs(apart.right()), std::abs(apart.bottom())})
                     < 0.006,
                 qPrintable(QStringLiteral("shown %1, kept %2").arg(text(*shown), text(keptMargins))));
        // The kept left margin never falls below kLeastMarginMm, less the same rounding.
        QVERIFY2(keptMargins.left() >= kLeastMarginMm - 0.005, qPrintable(text(keptMargins)));
    }

    // After a fitted zoom the zoom box shows the zoom in use, also when it had the focus.
    void zoomBoxShowsTheZoomInUse()
    {
        // The zoom box's editor keeps the focus after 150 is typed. Each fitted zoom must still
        // set the box to the factor rounded to whole percent; a factor of 0.87, for example, shows
        // "87%".
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(menuReport(numberedRows(QStringLiteral("obiad"), 100))));
        dialog->resize(900, 700);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto *zoom = dialog->findChild<QComboBox *>(QStringLiteral("zoomBox"));
        zoom->lineEdit()->setFocus();
        zoom->lineEdit()->selectAll();
        QTest::keyClicks(zoom->lineEdit(), QStringLiteral("150"));
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
        QCOMPARE(dialog->pageView()->zoomFactor(), 1.5);
        QVERIFY(zoom->lineEdit()->hasFocus());
        for (const char *fit : {"fitPageAction", "fitWidthAction"}) {
            dialog->findChild<QAction *>(QLatin1String(fit))->trigger();
            const double factor = dialog->pageView()->zoomFactor();
            QVERIFY(factor != 1.5);
            QCOMPARE(zoom->currentText(), QStringLiteral("%1%").arg(std::lround(factor * 100)));
        }
    }

    // A long PDF or print shows its pages done of all; cancelled, it leaves nothing of itself
    // under the chosen name, nor beside it, and whatever stood there before stays.
    void longOutputCanBeCancelled_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("PDF") << false << false;
        QTest::newRow("PDF over an older file") << false << true;
        QTest::newRow("print into a file") << true << false;
        QTest::newRow("print over an older file") << true << true;
    }

    void longOutputCanBeCancelled()
    {
        QFETCH(bool, fromPreview);
        QFETCH(bool, olderFile);
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jadlospis.pdf"));
        if (olderFile) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("starszy plik");
        }
        const Report report = longReport();
        ProgressCanceller canceller;
        std::unique_ptr<ReportPreviewDialog> dialog(createPreviewDialog(report));
        const int pages = dialog->pageCount();
        QVERIFY(pages >= 50);
        if (fromPreview) {
            dialog->show();
            printIntoFile(path);
            // The canceller is armed just before printing starts, so its timer fires inside the
            // loop that runs while pages are written.
            canceller.armed();
            dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
            ModalRunner::setHandler({});
            QVERIFY(dialog->isVisible()); // the preview stays for another try
        } else {
            canceller.armed();
            QVERIFY(!writePdf(report, path));
        }
        QVERIFY(canceller.shown);
        // The label reads "Strona k z n", with n the preview's page count, and the bar's maximum
        // is that same count.
        QVERIFY2(canceller.label.contains(QRegularExpression(QStringLiteral("^Strona \\d+ z %1$").arg(pages))),
                 qPrintable(canceller.label));
        QCOMPARE(canceller.maximum, pages);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // Hidden files are listed too, so a leftover partial would show. With an older file, only
        // that file stays, and its content is checked next.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), olderFile ? QStringList{QStringLiteral("jadlospis.pdf")} : QStringList());
        if (olderFile) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::ReadOnly));
            QCOMPARE(older.readAll(), QByteArray("starszy plik"));
        }
    }

    // A written file leaves no partial of itself in its folder, nor the partials a program
    // ended while writing it left there, whole or not. Every file of the user stays, whatever
    // its name and content: a PDF whose cross-reference is a stream, a part of a PDF, an
    // empty file. The partials of another file and the partial another writer is writing stay.
    void writtenFileLeavesNoPartials_data() { addFileWays(); }

    void writtenFileLeavesNoPartials()
    {
        QFETCH(bool, fromPreview);
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jadlospis.pdf"));
        QVERIFY(writePdf(menuReport(numberedRows(QStringLiteral("obiad"), 300)), path));
        const QByteArray whole = contentsOf(path);
        // 300 rows make a file over 4096 bytes, so whole.left(4096) is a true part of it.
        QVERIFY(whole.size() > 4096);
        // The user's files share the "jadlospis.pdf." prefix but lack the hidden partial form, and
        // each must keep its contents.
        const QMap<QString, QByteArray> users{
            {QStringLiteral("jadlospis.pdf.backup"), pdfWithCrossReferenceStream()},
            {QStringLiteral("jadlospis.pdf.AbCdEf"), whole.left(whole.size() / 2)},
            {QStringLiteral("jadlospis.pdf.QwertY"), QByteArray()},
            {QStringLiteral("jadlospis.pdf.wersja"), whole},
        };
        for (auto file = users.begin(); file != users.end(); ++file)
            writeContents(dir.filePath(file.key()), file.value());
        // Partials of this file left by an ended writer, whole, half or empty; the next write
        // removes them.
        const QMap<QString, QByteArray> leftBehind{
            {QStringLiteral(".jadlospis.pdf.zoda-partial-AbCdEf"), whole.left(whole.size() / 2)},
            {QStringLiteral(".jadlospis.pdf.zoda-partial-Qw3rtY"), QByteArray()},
            {QStringLiteral(".jadlospis.pdf.zoda-partial-wersja"), whole},
        };
        for (auto file = leftBehind.begin(); file != leftBehind.end(); ++file)
            writeContents(dir.filePath(file.key()), file.value());
        // A partial of another file name, which the write must leave alone.
        writeContents(dir.filePath(QStringLiteral(".inny.pdf.zoda-partial-AbCdEf")), whole.left(4096));
        const QStringList withoutBusy = namesIn(dir.path());
        // A live writer holds its own partial of the same file open, and that partial must survive
        // the write.
        ReportFileWriter busy(path);
        QVERIFY(busy.open());
        QStringList expected = namesIn(dir.path());
        // The busy writer's partial is the one name that appeared once it opened, found as the set
        // difference of the two listings.
        const QStringList busyPartial = QSet<QString>(expected.begin(), expected.end())
                                            .subtract(QSet<QString>(withoutBusy.begin(), withoutBusy.end()))
                                            .values();
        QCOMPARE(busyPartial.size(), 1);
        QVERIFY2(busyPartial.first().startsWith(QStringLiteral(".jadlospis.pdf.zoda-partial-")), qPrintable(busyPartial.first()));
        // The expected listing is everything present minus the leftovers; the busy partial and the
        // other file's partial stay.
        for (const QString &name : leftBehind.keys())
            expected.removeAll(name);

        QVERIFY(writeFile(fromPreview, menuReport(numberedRows(QStringLiteral("obiad"), 20)), path));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(namesIn(dir.path()), expected);
        for (auto file = users.begin(); file != users.end(); ++file)
            QCOMPARE(contentsOf(dir.filePath(file.key())), file.value());
        // 20 rows fit on one page, which shows that the new content replaced the 300-row file.
        QCOMPARE(pagesOf(path).size(), 1);
    }

    // A program ended while it writes a file leaves its partial beside it, and the older file
    // whole; the next write of that file leaves nothing of it.
    void killedWriterLeavesNothingAfterNextWrite_data() { addFileWays(); }

    void killedWriterLeavesNothingAfterNextWrite()
    {
        QFETCH(bool, fromPreview);
        const QString childFolder = qEnvironmentVariable(kKilledWriterFolder);
        // In the child, 1 MiB is written into an open partial and the process then kills itself
        // with SIGKILL, so none of the writer's cleanup runs.
        if (!childFolder.isEmpty()) {
            ReportFileWriter writer(QDir(childFolder).filePath(QStringLiteral("jadlospis.pdf")));
            QVERIFY(writer.open());
            const QByteArray part(1024 * 1024, 'x');
            QCOMPARE(writer.device()->write(part), qint64(part.size()));
            ::kill(::getpid(), SIGKILL);
        }
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jadlospis.pdf"));
        writeContents(path, "starszy plik");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kKilledWriterFolder), dir.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The test reruns its own binary with "function:tag" as the argument, so only this row
        // runs in the child.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("killedWriterLeavesNothingAfterNextWrite:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
        QVERIFY(child.waitForFinished(60000));
        // A crash exit shows the child was killed rather than ended by a failed check; otherwise
        // its merged output is shown.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAll().constData());
        QCOMPARE(contentsOf(path), QByteArray("starszy plik"));
        const QStringList left = namesIn(dir.path());
        // Two names remain: the partial, which comes first since "." sorts before letters, and the
        // untouched older file.
        QCOMPARE(left.size(), 2);
        QVERIFY2(left.first().startsWith(QStringLiteral(".jadlospis.pdf.zoda-partial-")), qPrintable(left.first()));

        QVERIFY(writeFile(fromPreview, menuReport(numberedRows(QStringLiteral("obiad"), 20)), path));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // The next write removes the dead writer's partial, leaving only the file.
        QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("jadlospis.pdf")});
        QCOMPARE(pagesOf(path).size(), 1);
    }

    // A file that cannot be written is refused with the reason in Polish, as a full disk and a
    // read-only file are, and leaves nothing behind; the folder rights bind root here as well.
    void unwritableTargetToldWhy_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QList<std::pair<QString, QString>> kinds{
            {QStringLiteral("folder"), QStringLiteral("Pod tą nazwą jest folder.")},
            {QStringLiteral("link to a folder"), QStringLiteral("Pod tą nazwą jest folder.")},
            {QStringLiteral("name too long"), QStringLiteral("Nazwa pliku jest za długa.")},
            {QStringLiteral("folder without write permission"), QStringLiteral("Brak prawa zapisu w folderze „%1”.")},
            {QStringLiteral("link loop"), QStringLiteral("Dowiązania symboliczne tej nazwy tworzą pętlę.")},
            {QStringLiteral("missing folder"), QStringLiteral("Folder „%1” nie istnieje.")},
        };
        // Each kind of target is tried both ways. A %1 in a reason stands for the folder, filled
        // in by the test.
        for (const auto &[kind, reason] : kinds) {
            QTest::addRow("PDF, %s", qPrintable(kind)) << false << kind << reason;
            QTest::addRow("print into a file, %s", qPrintable(kind)) << true << kind << reason;
        }
    }

    void unwritableTargetToldWhy()
    {
        QFETCH(bool, fromPreview);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        MessageRecorder messages;
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("jadlospis.pdf"));
        QString folder = dir.path();
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("jadlospis.pdf")));
        } else if (kind == QLatin1String("link to a folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("wydruki")));
            QVERIFY(QFile::link(QStringLiteral("wydruki"), path));
        } else if (kind == QLatin1String("name too long")) {
            // 300 letters plus ".pdf" exceed the 255-byte name limit of common Linux file systems.
            path = dir.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".pdf"));
        } else if (kind == QLatin1String("folder without write permission")) {
            folder = dir.filePath(QStringLiteral("zamkniety"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zamkniety")));
            // Read and search rights only, for everyone, so no file can be created in the folder.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
            path = QDir(folder).filePath(QStringLiteral("jadlospis.pdf"));
        } else if (kind == QLatin1String("link loop")) {
            // Two links naming each other form a loop.
            QVERIFY(QFile::link(QStringLiteral("petla.pdf"), path));
            QVERIFY(QFile::link(QStringLiteral("jadlospis.pdf"), dir.filePath(QStringLiteral("petla.pdf"))));
        } else if (kind == QLatin1String("missing folder")) {
            folder = dir.filePath(QStringLiteral("brak"));
            path = dir.filePath(QStringLiteral("brak/jadlospis.pdf"));
        }
        // The folder is the temporary folder for most kinds, but the new subfolder for the
        // permission and missing-folder kinds.
        reason.replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder));
        const QStringList before = namesIn(dir.path());

        {
#ifdef Q_OS_LINUX
            // The binding lasts only while the file is written, so root is refused like any other
            // user.
            const PermissionsBinding permissions;
            // Only the permission case depends on the binding; the other kinds fail the same way
            // for root.
            if (kind == QLatin1String("folder without write permission") && !permissions.binding())
                QSKIP("The administrator's right to write in any folder could not be laid down");
#endif
            QVERIFY(!writeFile(fromPreview, menuReport(numberedRows(QStringLiteral("obiad"), 20)), path));
        }
        QCOMPARE(messages.messages().size(), 1);
        const QString message = messages.lastText();
        QVERIFY2(message.startsWith(QStringLiteral("Nie można zapisać pliku")), qPrintable(message));
        // The message names the path on its own line and ends with the reason.
        QVERIFY2(message.contains(QDir::toNativeSeparators(path) + QLatin1Char('\n')), qPrintable(message));
        QVERIFY2(message.endsWith(QLatin1Char('\n') + reason), qPrintable(message));
        // Nothing new appears in the folder, and a subfolder the test created stays empty.
        QCOMPARE(namesIn(dir.path()), before);
        if (folder != dir.path() && QFileInfo::exists(folder))
            QCOMPARE(namesIn(folder), QStringList());
    }

    // The print dialog itself refuses a file it cannot write: the program's reason comes first,
    // in Polish, where the dialog would call every one of them a read-only file. The dialog
    // stays open for another name, and nothing is written.
    void printDialogTellsWhyAFileCannotBeWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %1 the folder
        QTest::newRow("missing folder") << "missing folder" << "Folder „%1” nie istnieje.";
        QTest::newRow("folder without write permission")
            << "folder without write permission" << "Brak prawa zapisu w folderze „%1”.";
        QTest::newRow("read-only file") << "read-only file" << "Plik jest tylko do odczytu.";
        QTest::newRow("a folder open to the user: printed") << "open folder" << "";
    }
    void printDialogTellsWhyAFileCannotBeWritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("wydruki"));
        const QString path = QDir(folder).filePath(QStringLiteral("jadlospis.pdf"));
        if (kind != QLatin1String("missing folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("wydruki")));
        if (kind == QLatin1String("folder without write permission")) {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
#ifdef Q_OS_LINUX
            // A temporary object only probes whether the right can be laid down. It gives the
            // right back at once, and the real binding is taken around the OK click.
            if (!PermissionsBinding().binding())
                QSKIP("The administrator's right to write in any folder could not be laid down");
#endif
        }
        if (kind == QLatin1String("read-only file")) {
            writeContents(path, "starszy plik");
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        }
        const QStringList before = namesIn(dir.path());
        std::unique_ptr<ReportPreviewDialog> preview(createPreviewDialog(menuReport(numberedRows(QStringLiteral("obiad"), 20))));
        QVERIFY(preview);
        preview->show();

        QString dialogsOwnBox;
        bool fieldFound = false;
        bool stayedOpen = false;
        ModalRunner::setHandler([&](QDialog &shown) {
            auto *print = qobject_cast<QPrintDialog *>(&shown);
            if (!print)
                return int(QDialog::Rejected);
            print->show();
            // The user picks printing into a file (the last printer of the list) and types its name.
            if (auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers")))
                printers->setCurrentIndex(printers->count() - 1);
            auto *file = print->findChild<QLineEdit *>(QStringLiteral("filename"));
            fieldFound = file && file->isEnabled();
            if (!fieldFound)
                return int(QDialog::Rejected);
            file->setText(path);
            // The dialog's own box goes past the program's messages and would wait for ever:
            // taken down, so that the test fails instead.
            QTimer boxCloser;
            // Polled every 50 ms: a message box seen as the active modal widget has its text
            // recorded and is then rejected.
            boxCloser.callOnTimeout([&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    dialogsOwnBox = box->text();
                    box->reject();
                }
            });
            boxCloser.start(50);
            {
#ifdef Q_OS_LINUX
                const PermissionsBinding permissions;
#endif
                // Qt's OK button is clicked while the override right is lowered.
                print->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            }
            // Still visible and not accepted means the dialog refused the name and waits for
            // another; it is then rejected so that the preview's print ends.
            stayedOpen = print->isVisible() && print->result() != QDialog::Accepted;
            if (stayedOpen)
                print->reject();
            return print->result();
        });
        preview->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        ModalRunner::setHandler({});

        QVERIFY2(fieldFound, "the print dialog shows no field for the file's name");
        QVERIFY2(dialogsOwnBox.isEmpty(), qPrintable(dialogsOwnBox));
        if (reason.isEmpty()) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            QVERIFY(!stayedOpen);
            QCOMPARE(pagesOf(path).size(), 1);
            return;
        }
        QCOMPARE(messages.messages().size(), 1);
        // The program's own message: the path, then the reason with the folder filled in.
        QCOMPARE(messages.lastText(), QStringLiteral("Nie można zapisać pliku:\n%1\n%2")
                                          .arg(QDir::toNativeSeparators(path),
                                               QString(reason).arg(QDir::toNativeSeparators(folder))));
        QVERIFY(stayedOpen);
        QVERIFY(preview->isVisible());
        QCOMPARE(namesIn(dir.path()), before);
        // A read-only file stays the only entry of its folder; in every other case the folder
        // holds nothing.
        if (QFileInfo::exists(folder))
            QCOMPARE(namesIn(folder), kind == QLatin1String("read-only file") ? QStringList{QStringLiteral("jadlospis.pdf")}
                                                                               : QStringList());
    }

    // Printing into a file that exists asks first, in the program's own words and once:
    // "Nie" leaves the file as it was and the dialog open for another name, "Tak" replaces it.
    void printDialogAsksBeforeAFileIsReplaced_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Nie") << false;
        QTest::newRow("Tak") << true;
    }
    void printDialogAsksBeforeAFileIsReplaced()
    {
        QFETCH(bool, replace);
        MessageRecorder messages;
        // The answer to the program's question is set before the question is asked.
        messages.answerNext(replace ? QMessageBox::Yes : QMessageBox::No);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jadlospis.pdf"));
        writeContents(path, "starszy plik");
        std::unique_ptr<ReportPreviewDialog> preview(createPreviewDialog(menuReport(numberedRows(QStringLiteral("obiad"), 20))));
        QVERIFY(preview);
        preview->show();

        QString dialogsOwnBox;
        bool fieldFound = false;
        bool stayedOpen = false;
        ModalRunner::setHandler([&](QDialog &shown) {
            auto *print = qobject_cast<QPrintDialog *>(&shown);
            if (!print)
                return int(QDialog::Rejected);
            print->show();
            if (auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers")))
                printers->setCurrentIndex(printers->count() - 1);
            auto *file = print->findChild<QLineEdit *>(QStringLiteral("filename"));
            fieldFound = file && file->isEnabled();
            if (!fieldFound)
                return int(QDialog::Rejected);
            file->setText(path);
            // A second question, Qt's own, would wait for ever: taken down, so that the test fails.
            QTimer boxCloser;
            boxCloser.callOnTimeout([&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    dialogsOwnBox = box->text();
                    box->reject();
                }
            });
            boxCloser.start(50);
            print->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            stayedOpen = print->isVisible() && print->result() != QDialog::Accepted;
            if (stayedOpen)
                print->reject();
            return print->result();
        });
        preview->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        ModalRunner::setHandler({});

        QVERIFY2(fieldFound, "the print dialog shows no field for the file's name");
        QVERIFY2(dialogsOwnBox.isEmpty(), qPrintable(dialogsOwnBox));
        QCOMPARE(messages.messages().size(), 1);
        // Exactly one question, with a question icon, naming the file in native separators.
        QCOMPARE(messages.messages().first().icon, Msg::Icon::Question);
        QCOMPARE(messages.lastText(),
                 QStringLiteral("Plik „%1” już istnieje. Zastąpić go?").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(stayedOpen, !replace);
        if (replace) {
            // After "Tak", the file holds the new 20-row report.
            QVERIFY(pagesOf(path).value(0).contains(QStringLiteral("Pozycja 20")));
        } else {
            QCOMPARE(contentsOf(path), QByteArray("starszy plik"));
            QVERIFY(preview->isVisible());
        }
        // Either way, no partial stays beside the file.
        QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("jadlospis.pdf")});
    }

    // A name that is a symbolic link stays one: the file it names gets the new content,
    // whether it exists yet or not, and no partial stays beside either.
    void symbolicLinkKeptAndItsFileWritten_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("PDF") << false << true;
        QTest::newRow("print into a file") << true << true;
        QTest::newRow("PDF, the named file missing") << false << false;
        QTest::newRow("print, the named file missing") << true << false;
    }

    void symbolicLinkKeptAndItsFileWritten()
    {
        QFETCH(bool, fromPreview);
        QFETCH(bool, olderFile);
        MessageRecorder messages;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("wydruki")));
        const QString named = dir.filePath(QStringLiteral("wydruki/plik.pdf"));
        if (olderFile)
            writeContents(named, "starszy plik");
        const QString link = dir.filePath(QStringLiteral("jadlospis.pdf"));
        // The link holds a relative target. After the write it must still be a link whose resolved
        // target is the named file in wydruki, and that file now starts as a PDF.
        QVERIFY(QFile::link(QStringLiteral("wydruki/plik.pdf"), link));

        QVERIFY(writeFile(fromPreview, menuReport(numberedRows(QStringLiteral("obiad"), 20)), link));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFile::symLinkTarget(link), named);
        QVERIFY(contentsOf(named).startsWith("%PDF"));
        QVERIFY(pagesOf(named).value(0).contains(QStringLiteral("Pozycja 20")));
        // Among the files of the top folder, hidden ones included, only the link remains; the
        // subfolder holds just the named file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{QStringLiteral("jadlospis.pdf")});
        QCOMPARE(QDir(dir.filePath(QStringLiteral("wydruki"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("plik.pdf")});
    }

    // An older file that may not be written is refused in Polish, as a folder that may not be
    // written is, and stays as it was.
    void readOnlyOlderFileRefused_data() { addFileWays(); }

    void readOnlyOlderFileRefused()
    {
        QFETCH(bool, fromPreview);
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jadlospis.pdf"));
        writeContents(path, "starszy plik");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        QVERIFY(!writeFile(fromPreview, menuReport(numberedRows(QStringLiteral("obiad"), 20)), path));
        QCOMPARE(messages.messages().size(), 1);
        const QString message = messages.lastText();
        QVERIFY2(message.startsWith(QStringLiteral("Nie można zapisać pliku")), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("Plik jest tylko do odczytu.")), qPrintable(message));
        QCOMPARE(contentsOf(path), QByteArray("starszy plik"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("jadlospis.pdf")});
    }

    // The longest names the file system takes are written, a name of two-byte letters too,
    // over an older file as well.
    void longestNamesWritten_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<QString>("name");
        // 251 letters plus ".pdf" make 255 bytes.
        const QString ascii = QString(251, QLatin1Char('a')) + QStringLiteral(".pdf");
        // "a", 124 letters ż of two bytes each in UTF-8 and "b.pdf" make 1 + 248 + 5 = 254 bytes.
        const QString polish = QLatin1Char('a') + QString(124, QChar(0x017C)) + QStringLiteral("b.pdf");
        QTest::newRow("PDF, 255 bytes") << false << ascii;
        QTest::newRow("print, 255 bytes") << true << ascii;
        QTest::newRow("PDF, 254 bytes of Polish letters") << false << polish;
        QTest::newRow("print, 254 bytes of Polish letters") << true << polish;
    }

    void longestNamesWritten()
    {
        QFETCH(bool, fromPreview);
        QFETCH(QString, name);
        // encodeName gives the bytes the file system sees, so this confirms that the name reaches
        // the limit.
        QVERIFY(QFile::encodeName(name).size() >= 254);
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeContents(path, "starszy plik");
        QVERIFY(writeFile(fromPreview, menuReport(numberedRows(QStringLiteral("obiad"), 20)), path));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QVERIFY(pagesOf(path).value(0).contains(QStringLiteral("Pozycja 20")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // What users print: a long printout keeps its recorded pages and text, and its pages are
    // the same on a device of any resolution.
    void longReportPrintsAsBefore_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QByteArray>("hash");
        // Its pages as recorded, the ingredient lists now printed without the comma after the last name.
        QTest::newRow("menu with ingredients") << longMenuWithIngredients() << 39
                                               << QByteArray("b959815d47f39123072fbf26e55e72cb8b804e6a");
        QTest::newRow("repeats, headings, page numbers") << longNumberedRows() << 73
                                                         << QByteArray("7315d3ddc2ac348e37f16b5c3e8f5f80e1f2e90d");
    }

    // The writePdf output is hashed and its pages counted. The report is then rendered straight
    // onto PDF writers at 300 and 600 dpi, whose text must hash the same, so the layout does not
    // depend on the device's resolution.
    void longReportPrintsAsBefore()
    {
        QFETCH(Report, report);
        QFETCH(int, pages);
        QFETCH(QByteArray, hash);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wydruk.pdf"));
        QVERIFY(writePdf(report, path));
        int printed = 0;
        QCOMPARE(textHash(path, &printed), hash);
        QCOMPARE(printed, pages);
        for (const int dpi : {300, 600}) {
            const QString other = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
            {
                QPdfWriter writer(other);
                writer.setResolution(dpi);
                writer.setPageLayout(pageLayoutOf(report.page));
                // render returns the number of pages it drew.
                QCOMPARE(render(report, writer), pages);
            }
            QCOMPARE(textHash(other, &printed), hash);
        }
    }

    // A text printed once is drawn by Qt's own drawText(); a repeated one and an amount from
    // glyphs kept for them: on a PDF of any resolution they stand where drawText() puts a text.
    void glyphsStandWhereDrawTextPutsThem_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("1200 dpi") << 1200;
        QTest::newRow("300 dpi") << 300;
    }

    void glyphsStandWhereDrawTextPutsThem()
    {
        QFETCH(int, dpi);
        Report report;
        // Four one-cell rows, the second and third with the same text and the fourth an amount,
        // rendered at the row's resolution.
        const QList<Column> columns = columnsAt(10, {80});
        for (const QString &text : {QStringLiteral("Ziemniaki"), QStringLiteral("Marchew młoda"),
                                    QStringLiteral("Marchew młoda"), QStringLiteral("234,56")})
            report.body << row(columns, {text}, {}, Frame::Grid, 6);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wydruk.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(dpi);
            writer.setPageLayout(pageLayoutOf(report.page));
            QCOMPARE(render(report, writer), 1);
        }
        // The first word of each row: where it begins and the top of its line, in points.
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>(Ziemniaki|Marchew|234,56)</word>"));
        // pdftotext -bbox gives each word's box in points, and only the first word of each row is
        // matched.
        QList<QPointF> starts;
        for (const QRegularExpressionMatch &match :
             word.globalMatch(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")})))
            starts << QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
        QCOMPARE(starts.size(), 4);
        const double rowHeight = starts[1].y() - starts[0].y();
        QVERIFY(rowHeight > 0);
        // Every start must lie at the same x and at equal steps in y, the step taken from the
        // first two rows, within 0.01 point.
        for (int i = 1; i < starts.size(); ++i) {
            QVERIFY2(std::abs(starts[i].x() - starts[0].x()) < 0.01, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(starts[i].y() - starts[0].y() - i * rowHeight) < 0.01, qPrintable(QString::number(i)));
        }
    }

    // A printed file keeps its text as it is read: each row's name followed by its figures,
    // row after row (what a viewer's copy, a screen reader and pdftotext -raw give), whether
    // its texts are drawn once or again from their glyphs, in one type or a bold name.
    void printedTextReadsRowByRow_data()
    {
        // Each data row holds a report and the lines that pdftotext -raw must read from it.
        QTest::addColumn<Report>("report");
        QTest::addColumn<QStringList>("rows");
        AnalysisHeaderTexts header;
        header.firmName = QStringLiteral("Centrum Usług Wspólnych");
        header.placeName = QStringLiteral("Żłobek Miejski nr 3");
        // A name printed twice before a unit printed once.
        const QList<QStringList> components{{"Energia", "kcal", "12 345,60", "1 234,56"},
                                            {"Energia", "kJ", "51 654,00", "5 165,40"},
                                            {"Białko ogółem", "g", "452,00", "45,20"},
                                            {"Tłuszcz", "g", "38,10", "3,81"},
                                            {"Wapń", "mg", "812,00", "81,20"}};
        QStringList componentRows;
        for (const QStringList &cells : components)
            componentRows << cells.join(QLatin1Char(' '));
        QTest::newRow("Raport bez norm") << componentListReport(header, std::nullopt, components) << componentRows;

        // Names printed three times and one printed once.
        QList<MenuEntry> entries;
        QStringList menuRows;
        for (const char *meal : {"S1", "O", "K"})
            for (const auto &[product, quantity, kcal, printed] :
                 {std::tuple{"Mleko 2% tłuszczu", 250.0, 127.5, "Mleko 2% tłuszczu 250,00 127,50"},
                  std::tuple{"Chleb żytni razowy", 1080.0, 2452.25, "Chleb żytni razowy 1 080,00 2 452,25"},
                  std::tuple{"Kompot z jabłek", 200.0, 91.0, "Kompot z jabłek 200,00 91,00"}}) {
                // Only "Kompot" starts with 'K', and it is served only at the meal O, so there are
                // seven entries: milk and bread three times each and compote once.
                if (*product == 'K' && *meal != 'O')
                    continue;
                MenuEntry entry;
                entry.day = 1;
                entry.mealCode = QString::fromLatin1(meal);
                entry.product = QString::fromUtf8(product);
                entry.quantity = quantity;
                entry.kcal = kcal;
                entries << entry;
                // The expected lines show amounts with a space between thousands and a decimal
                // comma, so 1080 prints as "1 080,00".
                menuRows << QString::fromUtf8(printed);
            }
        QTest::newRow("Jadłospis wer. 1") << menuReport(entries, QStringLiteral("Mleko"), {}, QString()) << menuRows;
        QTest::newRow("Jadłospis na osobę") << perPersonMenuReport(entries) << menuRows;

        // Bold names after figures in regular type were drawn.
        Report bold;
        const QList<Column> columns = columnsAt(10, {60, 30});
        // The first row has an empty name, so its figure reads as a line of its own before the
        // bold rows.
        bold.body << row(columns, {QString(), QStringLiteral("1,00")});
        for (const QString &figure : {QStringLiteral("2,50"), QStringLiteral("3,75")}) {
            Line line = row(columns, {QStringLiteral("Marchew młoda"), figure});
            line.cells[0].style = TextStyle{10, true};
            bold.body << line;
        }
        QTest::newRow("bold names") << bold << QStringList{"1,00", "Marchew młoda 2,50", "Marchew młoda 3,75"};
    }

    void printedTextReadsRowByRow()
    {
        QFETCH(Report, report);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wydruk.pdf"));
        QVERIFY(writePdf(report, path));
        // -raw keeps the text in the order it was drawn in the file, so the check rests on drawing
        // order, not on position on the page.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
        // Each expected line must be read as many times as it occurs in the list; "Mleko 2%
        // tłuszczu 250,00 127,50", for example, must be read three times.
        QStringList lines;
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines << line.simplified();
        // Every row read as a line of its own, as often as it is printed.
        for (const QString &expected : rows)
            QVERIFY2(lines.count(expected.simplified()) == rows.count(expected),
                     qPrintable(QStringLiteral("\"%1\" not read as a line of its own in:\n%2")
                                    .arg(expected, lines.join(QLatin1Char('\n')))));
    }
};

QTEST_MAIN(TestReportLayer)
#include "tst_reportlayer.moc"
