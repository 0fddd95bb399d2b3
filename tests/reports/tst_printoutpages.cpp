// Every printout on every page a user may set up: written to PDF and read back word by
// word with its place (pdftotext -bbox), every text inside the printable area and none
// left out; a page too small for a printout is refused with a message naming it.

#include "reports/DayMenuPrintout.h"
#include "reports/MenuBackgrounds.h"
#include "reports/RecipePrintout.h"
#include "reports/ReportLayer.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "reports/ReportOutputProgress.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Reports;

namespace {

// 72 points to an inch of 25.4 mm, about 2.835 points a millimetre; turns millimetre margins and
// borders into the points pdftotext reports boxes in.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Fixture header texts with Polish letters, so the word-by-word check also covers characters
// outside ASCII.
AnalysisHeaderTexts header()
{
    AnalysisHeaderTexts texts;
    texts.firmName = QStringLiteral("Centrum Usług Wspólnych Oświaty");
    texts.firmAddress = QStringLiteral("ul. Kwiatowa 15, 00-950 Warszawa");
    texts.analysisNumber = QStringLiteral("AN/2024/17");
    texts.placeName = QStringLiteral("Żłobek Miejski nr 3");
    texts.address = QStringLiteral("ul. Kwiatowa 7");
    texts.zipCode = QStringLiteral("00-950");
    texts.city = QStringLiteral("Warszawa");
    texts.menuDate = QDate(2024, 3, 4);
    return texts;
}

// Stored analysis values are passed as finished strings, decimal comma included; the analysis
// printouts are fed them as they stand.
StoredAnalysisTexts stored()
{
    StoredAnalysisTexts texts;
    texts.number = QStringLiteral("AN/2024/17");
    texts.fromDate = QStringLiteral("2024/03/04");
    texts.toDate = QStringLiteral("2024/03/08");
    texts.multiplier = QStringLiteral("0,75");
    texts.shares = {QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("10"),
                    QStringLiteral("25")};
    return texts;
}

// Each row has 13 cells; empty strings leave cells blank, and wordsIn yields no word for them, so
// they add nothing to the words expected in the PDF.
QList<QStringList> gridRows()
{
    return {{"Energia", "kcal", "1234,56", "1400,00", "88,18", "1200,00", "102,88", "1300,00", "94,97", "1350,00",
             "91,45", "2000,00", "61,73"},
            {"Białko ogółem", "g", "45,20", "40,00", "113,00", "35,00", "129,14", "38,00", "118,95", "39,00", "115,90",
             "", ""},
            {"Witamina B12 (kobalamina)", "µg", "1,35", "0,90", "150,00", "", "", "", "", "", "", "", ""}};
}

const QString kAllergens = QStringLiteral("Mleko, Jaja, Seler, Orzechy laskowe");

// Three entries of the same day; an entry is marked as a dish only when its ingredient list is not
// empty, so of these only the soup is one.
QList<MenuEntry> menuEntries()
{
    QList<MenuEntry> entries;
    auto entry = [&](const char *meal, const char *name, double quantity, double kcal, const char *ingredients) {
        MenuEntry e;
        e.day = 1;
        e.mealCode = QString::fromLatin1(meal);
        e.product = QString::fromUtf8(name);
        e.quantity = quantity;
        e.kcal = kcal;
        // Tests the C string for emptiness: "" gives false, any other text true.
        e.dish = *ingredients != '\0';
        e.ingredients = QString::fromUtf8(ingredients);
        entries << e;
    };
    entry("S1", "Mleko 2% tłuszczu", 250, 127.5, "");
    // The ingredient list ends in ", ", so the last word wordsIn takes from it is "korzeń," with
    // its comma.
    entry("O", "Zupa pomidorowa z ryżem", 350, 1210.3, "Pomidory, Ryż biały, Marchew, Pietruszka korzeń, ");
    entry("K", "Chleb żytni razowy", 1080, 245.25, "");
    return entries;
}

// Nine nutrient lines, all with the same value string.
QList<NutrientLine> nutrients()
{
    QList<NutrientLine> lines;
    for (const char *label : {"Energia (kcal)", "Energia (kJ)", "Białko ogółem (g)", "Tłuszcz (g)",
                              "Węglowodany ogółem (g)", "Kwasy tłuszczowe nasycone (g)", "Sacharoza (g)",
                              "Błonnik pokarmowy (g)", "Sól (g)"})
        lines << NutrientLine{QString::fromUtf8(label), QStringLiteral("1890,46")};
    return lines;
}

// Two rows of one meal, then a row of another, so the meal name is printed once per run.
QList<DayMenuRow> dayRows()
{
    return {{QStringLiteral("I śniadanie"), QStringLiteral("Kanapka z serem żółtym i pomidorem"), QStringLiteral("2 szt.")},
            {QStringLiteral("I śniadanie"), QStringLiteral("Kakao na mleku"), QStringLiteral("200 ml")},
            {QStringLiteral("Obiad"), QStringLiteral("Zupa pomidorowa z ryżem"), QStringLiteral("350 ml")}};
}

QList<DemandRow> demandRows()
{
    return {{QStringLiteral("Mleko 2% tłuszczu"), 1234.5}, {QStringLiteral("Masło ekstra"), 250}};
}

// Recipe fixture; the 21 nutrition strings run from "37,25" (i = 1) to "777,25" (i = 21), and the
// preparation text holds a line break, which wordsIn treats as a blank between words.
RecipePrintoutValues recipe()
{
    RecipePrintoutValues values;
    values.firmName = QStringLiteral("Centrum Usług Wspólnych Oświaty");
    values.firmAddress = QStringLiteral("ul. Kwiatowa 15, 00-950 Warszawa");
    values.number = QStringLiteral("R/2024/5");
    values.book = QStringLiteral("HACCP-2");
    values.title = QStringLiteral("Zupy");
    values.dishName = QStringLiteral("Zupa pomidorowa z ryżem");
    values.author = QStringLiteral("Anna Nowak");
    values.date = QDate(2024, 3, 5);
    values.manager = QStringLiteral("Jan Kowalski");
    values.responsible = QStringLiteral("Ewa Lis");
    values.diet = QStringLiteral("podstawowa");
    values.consumer = QStringLiteral("Dzieci do lat 3");
    values.dishGroup = QStringLiteral("zupy");
    values.portionWeight = QStringLiteral("250,00");
    values.portions = QStringLiteral("40");
    for (int i = 1; i <= 21; ++i)
        values.nutrition << QStringLiteral("%1,25").arg(i * 37);
    values.time = QStringLiteral("45");
    values.products = {{QStringLiteral("Pomidory"), QStringLiteral("120,00")},
                       {QStringLiteral("Ryż biały"), QStringLiteral("15,50")}};
    values.allergens = QStringLiteral("seler, mleko");
    values.preparation = QStringLiteral("Warzywa obrać i pokroić w kostkę.\nGotować 20 minut, dodać ryż.");
    values.serving = QStringLiteral("Na gorąco, w miseczkach.");
    return values;
}

using Builder = std::function<Report()>;

// Each printout with a short fixture, and the pages it is refused on ("A6 pionowo").
struct Printout {
    // Shown in the data tag of each test row.
    const char *name;
    // Called once per test row, so each row works on a Report of its own.
    Builder build;
    // Page names exactly as pageName builds them; layOut must refuse these pages and lay out all
    // others.
    QStringList refused;
};

// Twelve printouts, each built by a lambda; the order of this list is the index stored in the test
// data, so both the data and the test must call it the same way.
QList<Printout> printouts()
{
    // The full and the short analysis report are refused on these three small pages; the
    // prophylactic one has no refused page.
    const QStringList smallPortrait{QStringLiteral("A5 pionowo"), QStringLiteral("A6 pionowo"),
                                    QStringLiteral("A6 poziomo")};
    // A menu's table is 202 mm wide: on A6 upright, within margins of 3 mm, it would be drawn
    // at less than half its size.
    const QStringList a6Portrait{QStringLiteral("A6 pionowo")};
    return {
        {"Raport pełny", [] { return analysisReport(AnalysisReportLayout::Full, header(), stored(), gridRows(), kAllergens); },
         smallPortrait},
        {"Raport skrócony",
         [] { return analysisReport(AnalysisReportLayout::Short, header(), stored(), gridRows(), kAllergens); },
         smallPortrait},
        {"Raport posiłku profilaktycznego",
         [] { return analysisReport(AnalysisReportLayout::Prophylactic, header(), stored(), gridRows(), kAllergens); },
         {}},
        {"Zapotrzebowanie", [] { return demandReport(demandRows(), kAllergens); }, {}},
        {"Jadłospis wer. 1", [] { return menuReport(menuEntries(), kAllergens, {}, QString()); }, a6Portrait},
        {"Jadłospis wer. 2", [] { return menuReport(menuEntries(), kAllergens, nutrients(), QString()); }, a6Portrait},
        {"Jadłospis wer. 3", [] { return daySheetReport(header(), dayRows(), kAllergens, nutrients(), QString()); }, {}},
        {"Zestawienie składników",
         [] {
             // Component list rows are given inline, four cells each.
             return componentListReport(header(), stored(),
                                        {{"Energia", "kcal", "12345,60", "1234,56"}, {"Białko ogółem", "g", "452,00", "45,20"}});
         },
         {}},
        {"Lista produktów", [] { return productListReport(demandRows()); }, {}},
        {"Jadłospis na osobę", [] { return perPersonMenuReport(menuEntries()); }, a6Portrait},
        {"Jadłospis dnia", [] { return dayMenuPrintout(QDate(2024, 3, 4), dayRows()); }, {}},
        {"Receptura", [] { return recipePrintout(recipe()); }, {}},
    };
}

// Words apart at any blank, the no-break space of grouped amounts too.
QStringList wordsIn(const QString &text)
{
    // Appending a space flushes the last word; QChar::isSpace is true for the no-break space as
    // well, so a grouped amount is split at it; runs of blanks give no empty words, and blank text
    // gives none at all.
    QStringList words;
    QString word;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (!c.isSpace()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

// Every word the report's lines hold, but for those of page numbers.
QSet<QString> wordsOf(const Report &report)
{
    // A set, so a word found in several cells is checked only once; the filter is by the '{'
    // character alone, so any other word holding one is dropped as well.
    QSet<QString> words;
    for (const QList<Line> *band : {&report.titleBand, &report.pageHeader, &report.body, &report.summary,
                                    &report.pageFooter})
        for (const Line &line : *band)
            for (const Cell &cell : line.cells)
                for (const QString &word : wordsIn(cell.text))
                    if (!word.contains(QLatin1Char('{')))
                        words << word;
    return words;
}

struct PrintedWord {
    QString text;
    // pdftotext gives yMin as the top, so y grows downwards, the same way as the printable
    // rectangle the test builds.
    QRectF box; // in points from the page's top-left corner
    // Zero-based: the first page tag seen makes it 0.
    int page = 0;
};

// "&amp;" is replaced last, so "&amp;lt;" becomes the literal "&lt;" and not "<".
QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The words of a PDF with their boxes, and the size of its pages in points.
QList<PrintedWord> printedWords(const QString &pdfPath, QSizeF *pageSize)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // A timeout after 30 s or a non-zero exit gives an empty list; the callers then fail on
    // words.isEmpty().
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    // The word text is taken up to the next '<', which works because pdftotext escapes markup
    // characters; unescaped turns them back.
    static const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    QList<PrintedWord> words;
    // Starts before the first page, so the first page tag brings it to 0.
    int page = -1;
    qsizetype at = 0;
    // Each round searches for the next page tag and the next word from the same position; the loop
    // ends when no word is left, so page tags after the last word are never read.
    while (true) {
        const QRegularExpressionMatch nextPage = pageTag.match(html, at);
        const QRegularExpressionMatch nextWord = wordTag.match(html, at);
        if (!nextWord.hasMatch())
            break;
        // A page tag found before the next word belongs to that word, so the page count and size
        // move on first.
        if (nextPage.hasMatch() && nextPage.capturedStart() < nextWord.capturedStart()) {
            ++page;
            *pageSize = QSizeF(nextPage.captured(1).toDouble(), nextPage.captured(2).toDouble());
            at = nextPage.capturedEnd();
            continue;
        }
        const QPointF topLeft(nextWord.captured(1).toDouble(), nextWord.captured(2).toDouble());
        const QPointF bottomRight(nextWord.captured(3).toDouble(), nextWord.captured(4).toDouble());
        // Word boxes use the coordinates pdftotext writes, xMin and yMin as the top-left corner
        // and xMax and yMax as the bottom-right.
        words << PrintedWord{unescaped(nextWord.captured(5)), QRectF(topLeft, bottomRight), page};
        // The next search starts past this word, so each word is taken once and in order.
        at = nextWord.capturedEnd();
    }
    return words;
}

// Where a page's ink lies, in millimetres from the sheet's top-left corner: every pixel not
// white of the page painted at 8 pixels a millimetre (an empty rectangle: none).
QRectF inkOf(const ReportPages &pages, int page)
{
    constexpr double kPixelsPerMm = 8;
    // sheet() is in layout units of kLayoutDpi; times 25.4 / kLayoutDpi gives millimetres.
    const QSizeF sheetMm = pages.sheet().size() * (25.4 / kLayoutDpi);
    // At 8 pixels a millimetre, a 210 by 297 mm sheet becomes a 1680 by 2376 image.
    QImage image((sheetMm * kPixelsPerMm).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // One scale maps layout units straight to pixels: millimetres per unit times pixels per
        // millimetre.
        painter.scale(kPixelsPerMm * 25.4 / kLayoutDpi, kPixelsPerMm * 25.4 / kLayoutDpi);
        pages.paintPage(painter, page);
    }
    // The bounds start past the opposite edges, so the first pixel that is not white sets all
    // four.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) != 0xffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // right stays -1 only when no pixel was inked.
    if (right < 0)
        return QRectF();
    // The +1 takes in the whole last pixel; dividing by 8 gives millimetres, for example a first
    // inked column of 24 starts at 3 mm.
    return QRectF(QPointF(left, top) / kPixelsPerMm, QPointF(right + 1, bottom + 1) / kPixelsPerMm);
}

// QPageSize::A6 in landscape gives "A6 poziomo", the form the refused lists hold.
QString pageName(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    return QPageSize(size).name() + (orientation == QPageLayout::Portrait ? QStringLiteral(" pionowo")
                                                                          : QStringLiteral(" poziomo"));
}

} // namespace

class TestPrintoutPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the printouts cannot be read back");
    }

    // 12 printouts by 4 sizes by 2 orientations make 96 rows; refused is true only where the
    // printout's list names that page.
    void everyTextOnEveryPage_data()
    {
        QTest::addColumn<int>("printout");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("refused");
        const QList<Printout> all = printouts();
        for (int p = 0; p < all.size(); ++p)
            for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::Letter})
                for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
                    const QString page = pageName(size, orientation);
                    QTest::addRow("%s, %s", all[p].name, qPrintable(page))
                        << p << int(size) << int(orientation) << all[p].refused.contains(page);
                }
    }

    void everyTextOnEveryPage()
    {
        QFETCH(int, printout);
        QFETCH(int, size);
        QFETCH(int, orientation);
        QFETCH(bool, refused);
        // Built afresh from the index the data row carries.
        const Report report = printouts()[printout].build();
        // The user's page, with the report's own margins.
        QPageLayout page = pageLayoutOf(report.page);
        page.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
        page.setOrientation(QPageLayout::Orientation(orientation));
        QString problem;
        // With the given page layOut returns null and fills problem when the printout does not
        // fit; otherwise problem is not needed.
        const std::shared_ptr<const ReportPages> pages = layOut(report, &problem, page);
        if (refused) {
            QVERIFY(!pages);
            // The refusal must name the sheet and the orientation, such as "na stronie A6 w
            // orientacji pionowej".
            QVERIFY2(problem.contains(QStringLiteral("na stronie %1 w orientacji %2")
                                          .arg(QPageSize(QPageSize::PageSizeId(size)).name(),
                                               orientation == QPageLayout::Portrait ? QStringLiteral("pionowej")
                                                                                    : QStringLiteral("poziomej"))),
                     qPrintable(problem));
            return;
        }
        // A page that is not on the refused list must be laid out, and the problem text shows why
        // it was not.
        QVERIFY2(pages, qPrintable(problem));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wydruk.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(600);
            writer.setPageLayout(page);
            // paintPages returns how many pages it painted; anything short of pageCount means
            // pages were lost.
            QCOMPARE(paintPages(*pages, writer), pages->pageCount());
        }
        QSizeF sheet;
        const QList<PrintedWord> words = printedWords(path, &sheet);
        QVERIFY(!words.isEmpty());
        // The margins are taken from the laid-out pages, not from the page passed in, so the check
        // holds whatever margins layOut settled on.
        const QMarginsF margins = pages->pageLayout().margins(QPageLayout::Millimeter) * kPointsPerMm;
        // Half a point of slack on each side absorbs rounding in the boxes pdftotext reports.
        const QRectF printable = QRectF(QPointF(0, 0), sheet).marginsRemoved(margins).adjusted(-0.5, -0.5, 0.5, 0.5);
        QSet<QString> printed;
        for (const PrintedWord &word : words) {
            QVERIFY2(printable.contains(word.box),
                     qPrintable(QStringLiteral("\"%1\" on page %2 at %3, %4 - %5, %6 outside %7 x %8")
                                    .arg(word.text)
                                    .arg(word.page + 1)
                                    .arg(word.box.left())
                                    .arg(word.box.top())
                                    .arg(word.box.right())
                                    .arg(word.box.bottom())
                                    .arg(sheet.width())
                                    .arg(sheet.height())));
            // A box may hold text that wordsIn splits further, so the printed set uses the same
            // splitting as the expected words.
            for (const QString &part : wordsIn(word.text))
                printed << part;
        }
        // Every word whole: none cut off, none broken in two.
        for (const QString &word : wordsOf(report))
            QVERIFY2(printed.contains(word), qPrintable(QStringLiteral("\"%1\" not printed whole").arg(word)));
    }

    // The menus keep their margins of A4 (3 mm left, 5 mm at the top and right, 7 mm at the
    // bottom) in proportion on a smaller sheet but never less than 3 mm, which many printers
    // need (a PDF printer tells none), frames and figures included, on every page; never less
    // than the printer's own margins, and the pages tell the margins they keep, as
    // the page set-up shows them. The user's page comes with the report's margins or none.
    void menusKeepTheirMargins_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QMarginsF>("printerLeast");
        QTest::addColumn<QMarginsF>("kept"); // the least margins, millimetres
        const QMarginsF none;
        // A printer's least margins; the kept values for these rows take the larger of the two on
        // each side, as for A5: top max(3.52, 4.2) = 4.2, right max(3.52, 6.35) = 6.35, bottom
        // max(4.94, 4.2) = 4.94.
        const QMarginsF printer(6.35, 4.2, 6.35, 4.2);
        const struct {
            const char *name;
            QPageSize::PageSizeId size;
            QPageLayout::Orientation orientation;
            QMarginsF least;
            QMarginsF kept;
        } sheets[] = {
            {"A4", QPageSize::A4, QPageLayout::Portrait, none, {3, 5, 5, 7}},
            {"A5", QPageSize::A5, QPageLayout::Portrait, none, {3, 3.52, 3.52, 4.94}},
            {"A6 landscape", QPageSize::A6, QPageLayout::Landscape, none, {3, 3, 3, 3.49}},
            {"Letter", QPageSize::Letter, QPageLayout::Portrait, none, {3, 4.91, 4.91, 6.88}},
            {"A4 on a printer", QPageSize::A4, QPageLayout::Portrait, printer, {6.35, 5, 6.35, 7}},
            {"A5 on a printer", QPageSize::A5, QPageLayout::Portrait, printer, {6.35, 4.2, 6.35, 4.94}},
            {"Letter on a printer", QPageSize::Letter, QPageLayout::Portrait, printer, {6.35, 4.91, 6.35, 6.88}},
        };
        const struct {
            const char *name;
            int version;
        } menus[] = {{"Jadłospis wer. 1", 1}, {"Jadłospis wer. 2", 2}, {"Jadłospis na osobę", 0}};
        // 3 menus by 7 sheets make 21 rows.
        for (const auto &menu : menus)
            for (const auto &sheet : sheets)
                QTest::addRow("%s, %s", menu.name, sheet.name)
                    << menu.version << int(sheet.size) << int(sheet.orientation) << sheet.least << sheet.kept;
    }

    void menusKeepTheirMargins()
    {
        QFETCH(int, version);
        QFETCH(int, size);
        QFETCH(int, orientation);
        QFETCH(QMarginsF, printerLeast);
        QFETCH(QMarginsF, kept);
        QList<MenuEntry> entries;
        // 25 copies of the three entries, 75 in all, enough for more than one page, which is
        // checked below.
        for (int i = 0; i < 25; ++i)
            entries << menuEntries();
        const Report report = version == 0 ? perPersonMenuReport(entries)
                                           : menuReport(entries, kAllergens, version == 2 ? nutrients() : QList<NutrientLine>(),
                                                        QString());
        const QPageSize sheet{QPageSize::PageSizeId(size)};
        // Run twice, once with the report's own margins and once with none, since the user's page
        // may come with either; the least margins must hold in both.
        for (const QMarginsF &set : {report.page.marginsMm, QMarginsF()}) {
            QPageLayout page(sheet, QPageLayout::Orientation(orientation), QMarginsF(), QPageLayout::Millimeter, printerLeast);
            // In FullPageMode setMargins takes values under the printer's minimum too, so the zero
            // margins really reach layOut, which must still keep printerLeast.
            page.setMode(QPageLayout::FullPageMode);
            page.setMargins(set);
            QString problem;
            const std::shared_ptr<const ReportPages> pages = layOut(report, &problem, page);
            QVERIFY2(pages, qPrintable(problem));
            QVERIFY(pages->pageCount() > 1);
            // The margins the pages report, which the page set-up shows.
            const QMarginsF shown = pages->pageLayout().margins(QPageLayout::Millimeter);
            const QRectF sheetMm = page.fullRect(QPageLayout::Millimeter);
            // A rule may reach a tenth of a millimetre and a pixel past its edge.
            const QMarginsF slack(0.25, 0.25, 0.25, 0.25);
            // The ink must lie inside the kept margins, widened by the slack.
            const QRectF inside = sheetMm.marginsRemoved(kept - slack);
            // It must also lie inside the margins the pages report, so those are never smaller
            // than what is really used.
            const QRectF insideShown = sheetMm.marginsRemoved(shown - slack);
            for (int p = 0; p < pages->pageCount(); ++p) {
                const QRectF ink = inkOf(*pages, p);
                const auto where = [&] {
                    return QStringLiteral("page %1: ink from %2, %3 to %4, %5 mm, the margins %6, %7, %8, %9")
                                          .arg(p + 1)
                                          .arg(ink.left())
                                          .arg(ink.top())
                                          .arg(ink.right())
                                          .arg(ink.bottom())
                                          .arg(shown.left())
                                          .arg(shown.top())
                                          .arg(shown.right())
                                          .arg(shown.bottom());
                };
                // An empty page would pass the containment checks, so it is ruled out first.
                QVERIFY2(!ink.isEmpty(), qPrintable(where()));
                QVERIFY2(inside.contains(ink), qPrintable(where()));
                QVERIFY2(insideShown.contains(ink), qPrintable(where()));
            }
            // Each reported margin must reach at least the kept value on that side.
            QVERIFY2(shown.left() >= kept.left() && shown.top() >= kept.top() && shown.right() >= kept.right()
                         && shown.bottom() >= kept.bottom(),
                     qPrintable(QStringLiteral("margins %1, %2, %3, %4")
                                    .arg(shown.left())
                                    .arg(shown.top())
                                    .arg(shown.right())
                                    .arg(shown.bottom())));
        }
    }

    // Over a background picture a menu keeps inside the picture's frame, on every page.
    void menusInsideTheBackgroundFrame_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("Jadłospis wer. 1") << 1;
        QTest::newRow("Jadłospis wer. 2") << 2;
        // Version 3 is the day sheet, which takes day rows instead of menu entries.
        QTest::newRow("Jadłospis wer. 3") << 3;
    }

    void menusInsideTheBackgroundFrame()
    {
        QFETCH(int, version);
        QTemporaryDir dir;
        // A plain green picture is saved to a file, since the printouts take the background as a
        // path.
        QImage picture(210, 297, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString picturePath = dir.filePath(QStringLiteral("tlo.png"));
        QVERIFY(picture.save(picturePath));
        QList<MenuEntry> entries;
        QList<DayMenuRow> rows;
        // Fifteen copies of the fixtures, so the menu runs onto a second page, which the check
        // below requires.
        for (int i = 0; i < 15; ++i) {
            entries << menuEntries();
            rows << dayRows();
        }
        const Report report = version == 3 ? daySheetReport(header(), rows, kAllergens, nutrients(), picturePath)
                                           : menuReport(entries, kAllergens, version == 2 ? nutrients() : QList<NutrientLine>(),
                                                        picturePath);
        const QString path = dir.filePath(QStringLiteral("wydruk.pdf"));
        // writePdf prints on the report's own page, not on a page the test sets up.
        QVERIFY(writePdf(report, path));
        QSizeF sheet;
        const QList<PrintedWord> words = printedWords(path, &sheet);
        QVERIFY(!words.isEmpty());
        // Words are in page order, so a last word past page 0 means at least two pages.
        QVERIFY2(words.last().page > 0, "the menu fits on one page");
        // Every word must keep kMenuBackgroundBorderMm, turned into points, from every edge of the
        // sheet.
        const double border = kMenuBackgroundBorderMm * kPointsPerMm;
        const QRectF inside = QRectF(QPointF(0, 0), sheet).adjusted(border, border, -border, -border);
        for (const PrintedWord &word : words)
            QVERIFY2(inside.contains(word.box), qPrintable(QStringLiteral("\"%1\" on page %2 at %3, %4")
                                                               .arg(word.text)
                                                               .arg(word.page + 1)
                                                               .arg(word.box.left())
                                                               .arg(word.box.top())));
    }
};

QTEST_MAIN(TestPrintoutPages)
#include "tst_printoutpages.moc"
