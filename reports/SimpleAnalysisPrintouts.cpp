/*
 * Builds the Report descriptions of the simple analysis's printouts: the nutrient statement in
 * three layouts, the demand and product lists, the component list, the per-person and full menus
 * and the day sheet. Each function fills a Report's page settings and its title band, page header,
 * body and summary with Lines whose Columns are placed in millimetres from the left margin;
 * nothing is measured or drawn here. Small builders (style, column, cellsLine) and text formatters
 * (grouped2, printedDate, nutrientText) are shared by all of them. nobodyCountedText writes the
 * note about people left out of the per-person figures, worded for the place where it is printed.
 */
#include "reports/SimpleAnalysisPrintouts.h"

#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisRange.h"
#include "analysis/AnalysisStorage.h"
#include "db/ComponentModel.h"
#include "db/CatalogueRows.h"
#include "db/Numbers.h"
#include "db/ShortList.h"
#include "engine/SimpleAnalysisEngine.h"
#include "reports/MenuBackgrounds.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>

namespace Reports {

namespace {

TextStyle style(double pointSize, bool bold = false, bool italic = false)
{
    // A TextStyle of the given size, weight and slant; every other field keeps its default.
    TextStyle s;
    s.pointSize = pointSize;
    s.bold = bold;
    s.italic = italic;
    return s;
}

Column column(double leftMm, double widthMm, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    // Left edge and width in millimetres from the left margin, left- and top-aligned unless told
    // otherwise.
    Column c;
    c.leftMm = leftMm;
    c.widthMm = widthMm;
    c.alignment = alignment;
    return c;
}

// Cells of texts, some of them in a style of their own.
Line cellsLine(const QList<Column> &columns, const QList<Cell> &cells, const TextStyle &lineStyle,
               Frame frame = Frame::None, double minHeightMm = 0)
{
    Line line;
    line.columns = columns;
    line.cells = cells;
    line.style = lineStyle;
    line.frame = frame;
    line.minHeightMm = minHeightMm;
    return line;
}

QString generalNumber(const std::optional<double> &value)
{
    // An absent value prints as an empty cell.
    return value ? AnalysisModel::formatGeneral(*value) : QString();
}

// A stored date as the windows show it ("yyyy/MM/dd"); a text that is no date as it stands.
QString printedDate(const QString &stored)
{
    const QDate date = AnalysisStorage::parseStoredDate(stored);
    // Text the parser rejects is printed unchanged.
    return date.isValid() ? AnalysisStorage::formatStoredDate(date) : stored;
}

// Two decimals, thousands grouped by a no-break space (also in four-digit numbers, which
// the Polish locale leaves ungrouped), decimal comma: 1234.5 -> "1 234,50".
QString grouped2(double unrounded)
{
    if (!std::isfinite(unrounded))
        return Numbers::notComputable();
    const double value = Numbers::roundHalfUp(unrounded, 2);
    // The sign is dropped here and added back at the end, so the grouping below sees only digits.
    QString digits = QString::number(std::abs(value), 'f', 2);
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    digits[point] = QLatin1Char(',');
    // Spaces go in from the decimal point leftwards, every three digits, so later positions are
    // not shifted: "1234567,89" gets one at 4, then at 1, giving "1 234 567,89"; at > 0 keeps
    // "123456,00" from gaining a leading space.
    for (qsizetype at = point - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    // A negative value whose digits are all zero after rounding prints without a minus.
    const bool zero = std::all_of(digits.begin(), digits.end(), [](QChar c) { return !c.isDigit() || c == u'0'; });
    return value < 0 && !zero ? QLatin1Char('-') + digits : digits;
}

QString quantityCell(const std::optional<double> &value)
{
    // Zero and absent quantities both leave the cell empty, so a menu's unset amounts print blank
    // rather than as 0,00.
    if (!value || *value == 0.0)
        return QString();
    return grouped2(*value);
}

// ---- analysis reports --------------------------------------------------------------

struct ReportColumn {
    QString caption;
    double widthMm;
};

// The widths add up to 277 mm in the full and short layouts and to 190 mm in the prophylactic one,
// which on A4 are the widths inside 10 mm margins in landscape and in portrait.
QList<ReportColumn> reportColumns(AnalysisReportLayout layout)
{
    // %1 takes the norm's abbreviation, giving the five norm-realisation captions.
    const QString realisation = QStringLiteral("Realizacja normy\n%1 w %");
    const QList<ReportColumn> full{
        {QStringLiteral("Składnik"), 36},
        {QStringLiteral("Jedn."), 13},
        {QStringLiteral("Zawartość w\nproduktach"), 21},
        {QStringLiteral("Zalecane\nspożycie\n(RDA)"), 19},
        {realisation.arg(QStringLiteral("RDA")), 20},
        {QStringLiteral("Średnie\nzapotrzebowanie\n(EAR)"), 24},
        {realisation.arg(QStringLiteral("EAR")), 20},
        {QStringLiteral("Wystarczające spożycie (AI)"), 21},
        {realisation.arg(QStringLiteral("AI")), 20},
        {QStringLiteral("Referencyjne spożycie     (RI)"), 23},
        {realisation.arg(QStringLiteral("RI")), 20},
        {QStringLiteral("Górny tolerowany poziom (UL)"), 20},
        {realisation.arg(QStringLiteral("UL")), 20},
    };
    switch (layout) {
    case AnalysisReportLayout::Full:
        return full;
    case AnalysisReportLayout::Short:
        return {{QStringLiteral("Składnik"), 77},
                {QStringLiteral("Jednostka"), 25},
                {QStringLiteral("Zawartość w\nproduktach"), 35},
                {QStringLiteral("Zalecane\nspożycie\n(RDA)"), 35},
                {realisation.arg(QStringLiteral("RDA")), 35},
                {QStringLiteral("Średnie\nzapotrzebowanie\n(EAR)"), 35},
                {realisation.arg(QStringLiteral("EAR")), 35}};
    case AnalysisReportLayout::Prophylactic:
        // The prophylactic layout, and any value not listed, take the five columns below.
        break;
    }
    return {{QStringLiteral("Składnik"), 58},
            {QStringLiteral("Jednostka"), 24},
            {QStringLiteral("Zawartość w\nproduktach"), 36},
            {QStringLiteral("Zawartość w normie"), 36},
            {QStringLiteral("Realizacja normy\nw %"), 36}};
}

void addLandscapeTitle(Report &report, const AnalysisHeaderTexts &header, const std::optional<StoredAnalysisTexts> &stored)
{
    const TextStyle plain = style(10);
    const TextStyle bold = style(10, true);
    // The firm's cells stand on the left, the recipient's label and texts from 160 mm to 277 mm.
    const QList<Column> top{column(0, 130), column(160, 10), column(171, 17), column(189, 88)};
    report.titleBand << cellsLine(top, {Cell(header.firmName, bold), QStringLiteral("Dla:"), QStringLiteral("Nazwa:"),
                                        header.placeName},
                                  plain);
    report.titleBand << cellsLine(top, {Cell(header.firmAddress, bold), QString(), QStringLiteral("Adres:"),
                                        header.addressLine()},
                                  plain);
    report.titleBand << spacer(3);
    // Without stored texts the labels still print, with empty values.
    report.titleBand << row({column(0, 30), column(30, 100)},
                            {QStringLiteral("Symbol analizy:"), stored ? stored->number : QString()}, plain);
    report.titleBand << row({column(0, 30), column(30, 25), column(56, 8), column(64, 30)},
                            {QStringLiteral("Jadłospis od:"), stored ? stored->fromDate : QString(), QStringLiteral("do:"),
                             stored ? stored->toDate : QString()},
                            plain);
    report.titleBand << spacer(3);
    report.titleBand << textLine(QStringLiteral("Zestawienie składników odżywczych"), bold, 0, 0, Qt::AlignHCenter);
    report.titleBand << spacer(3);
}

void addPortraitTitle(Report &report, const AnalysisHeaderTexts &header, const std::optional<StoredAnalysisTexts> &stored)
{
    const TextStyle plain = style(10);
    const TextStyle bold = style(10, true);
    const QList<Column> labelled{column(0, 30), column(30, 160)};
    // The firm's name and address are bold lines of their own above the recipient's rows.
    report.titleBand << textLine(header.firmName, bold) << textLine(header.firmAddress, bold) << spacer(2);
    report.titleBand << textLine(QStringLiteral("Dla:"), plain);
    report.titleBand << row(labelled, {QStringLiteral("Nazwa:"), header.placeName}, plain);
    report.titleBand << row(labelled, {QStringLiteral("Adres:"), header.addressLine()}, plain);
    report.titleBand << spacer(2);
    report.titleBand << row(labelled, {QStringLiteral("Symbol analizy:"), stored ? stored->number : QString()}, plain);
    report.titleBand << row({column(0, 30), column(30, 25), column(56, 8), column(64, 30)},
                            {QStringLiteral("Jadłospis od:"), stored ? stored->fromDate : QString(), QStringLiteral("do:"),
                             stored ? stored->toDate : QString()},
                            plain);
    report.titleBand << spacer(3);
    report.titleBand << textLine(QStringLiteral("Zestawienie składników odżywczych"), bold, 0, 0, Qt::AlignHCenter);
    report.titleBand << spacer(3);
}

QList<Line> signatureBlock(double leftMm)
{
    const TextStyle plain = style(10);
    // A line of 52 dots with the "(wykonał)" caption under it, both centred in an 80 mm column at
    // leftMm, after spacer(10).
    return {spacer(10), textLine(QString(52, QLatin1Char('.')), plain, leftMm, 80, Qt::AlignHCenter),
            textLine(QStringLiteral("(wykonał)"), plain, leftMm, 80, Qt::AlignHCenter)};
}

const std::array<QString, 5> &mealNamesOfShares()
{
    // The order matches StoredAnalysisTexts::shares, so name i labels share i.
    static const std::array<QString, 5> names{QStringLiteral("I śniadanie"), QStringLiteral("II śniadanie"),
                                              QStringLiteral("Obiad"), QStringLiteral("Podwieczorek"),
                                              QStringLiteral("Kolacja")};
    return names;
}

void addLandscapeFooter(Report &report, const std::optional<StoredAnalysisTexts> &stored, const QString &allergens)
{
    const TextStyle small = style(8);
    report.summary << spacer(3);
    report.summary << row({column(0, 30), column(30, 40)},
                          {QStringLiteral("Mnożnik normy:"), stored ? stored->multiplier : QString()}, style(10));
    // One row: a 52 mm label, then for each meal a 23 mm name and a 14 mm value, pairs 39 mm
    // apart; the fifth pair runs from 208 to 245 mm.
    QList<Column> sharesColumns{column(0, 52)};
    QStringList sharesTexts{QStringLiteral("Procent całodziennego wyżywienia:")};
    double left = 52;
    for (size_t meal = 0; meal < 5; ++meal) {
        sharesColumns << column(left, 23) << column(left + 23, 14);
        sharesTexts << mealNamesOfShares()[meal] << (stored ? stored->shares[meal] : QString());
        left += 39;
    }
    report.summary << row(sharesColumns, sharesTexts, small);
    report.summary << spacer(2) << textLine(QStringLiteral("Alergeny"), small) << textLine(allergens, small);
    // Allergens always print in this footer; the signature only with stored texts.
    if (stored)
        report.summary << signatureBlock(190);
}

void addPortraitFooter(Report &report, const std::optional<StoredAnalysisTexts> &stored, const QString &allergens)
{
    const TextStyle small = style(8);
    report.summary << spacer(3);
    report.summary << row({column(0, 30), column(30, 40)},
                          {QStringLiteral("Mnożnik normy:"), stored ? stored->multiplier : QString()}, style(10));
    report.summary << textLine(QStringLiteral("Procent całodziennego wyżywienia"), small);
    for (size_t meal = 0; meal < 5; ++meal)
        report.summary << row({column(0, 25), column(25, 20)},
                              {mealNamesOfShares()[meal], stored ? stored->shares[meal] : QString()}, small);
    // Unlike the landscape footer, the portrait one stops here without stored texts, leaving out
    // the allergens and the signature.
    if (!stored)
        return;
    report.summary << spacer(3) << textLine(QStringLiteral("Alergeny"), small) << textLine(allergens, small);
    report.summary << signatureBlock(105);
}

// ---- menu printouts ----------------------------------------------------------------

// A caption stays on the page of the text under it.
Line captionOf(Line line)
{
    line.keepWithNext = true;
    return line;
}

// A dish's ingredients as the menu prints them: the names joined by commas, none after the last.
QString ingredientList(QString names)
{
    // Only the end is trimmed: "ser, szynka, " becomes "ser, szynka"; commas and spaces inside are
    // kept.
    while (!names.isEmpty() && (names.back().isSpace() || names.back() == QLatin1Char(',')))
        names.chop(1);
    return names;
}

// The picture under every page; the printout then keeps inside the picture's frame.
void setBackground(Report &report, const QString &picture)
{
    // An empty picture clears the background and keeps the margins as they were.
    report.page.backgroundPicture = picture;
    if (picture.isEmpty())
        return;
    QMarginsF &margins = report.page.marginsMm;
    // Each side is raised to at least kMenuBackgroundBorderMm and never lowered.
    margins = QMarginsF(std::max(margins.left(), kMenuBackgroundBorderMm), std::max(margins.top(), kMenuBackgroundBorderMm),
                        std::max(margins.right(), kMenuBackgroundBorderMm),
                        std::max(margins.bottom(), kMenuBackgroundBorderMm));
}

struct MealSection {
    QString code;
    // UTF-8 text, converted with QString::fromUtf8 where it is printed.
    const char *heading;
};

// The meal sections in their printed order.
const std::array<MealSection, 6> &mealSections()
{
    // The first five sections follow MealCodes::kMeals in order; the whole-day code comes last.
    static const std::array<MealSection, 6> sections{{{MealCodes::kMeals[0], "I śniadanie"},
                                                      {MealCodes::kMeals[1], "II śniadanie"},
                                                      {MealCodes::kMeals[2], "Obiad"},
                                                      {MealCodes::kMeals[3], "Podwieczorek"},
                                                      {MealCodes::kMeals[4], "Kolacja"},
                                                      {MealCodes::kWholeDay, "Całodzienny"}}};
    return sections;
}

// "Dzień 3 – Obiad", "Dzień 4 – Całodzienny": a meal by the heading of its section; the
// prophylactic meal's day alone ("Dzień 2").
QString mealOfDayText(const MealOfDay &meal)
{
    // An empty meal code gives the day alone.
    if (meal.mealCode.isEmpty())
        return QStringLiteral("Dzień %1").arg(meal.day);
    // A code that matches no section is printed as it is.
    QString name = meal.mealCode;
    for (const MealSection &section : mealSections())
        if (section.code == meal.mealCode)
            name = QString::fromUtf8(section.heading);
    return QStringLiteral("Dzień %1 – %2").arg(meal.day).arg(name);
}

// The items of a list that may be long: the first ones and how many more, so that a note
// fits its page and a label the screen.
QString shortList(const QStringList &items)
{
    return ShortList::joined(items, CatalogueRows::kListedNames, QStringLiteral(", "));
}

// "Dzień 3 – Obiad, Dzień 4 – Całodzienny".
QString mealsOfDaysText(const QList<MealOfDay> &meals)
{
    QStringList texts;
    for (const MealOfDay &meal : meals)
        texts << mealOfDayText(meal);
    // Joined through shortList, so a long run of meals is cut the same way as any other list.
    return shortList(texts);
}

// The note under a menu's rows that names who eats uncounted; none without them.
QList<Line> nobodyCountedNote(const UncountedPeople &uncounted, NobodyCountedPlace place, double leftMm, double widthMm)
{
    // No uncounted people gives no lines at all, not even the spacer.
    if (uncounted.isEmpty())
        return {};
    return {spacer(2), textLine(nobodyCountedText(uncounted, place), style(10), leftMm, widthMm)};
}

// A printed label and the component column name that numberOfColumn turns into a result row.
struct Nutrient {
    const char *label;
    const char *column;
};

// The nine lines of the nutrient table and the component column each value belongs to.
constexpr std::array<Nutrient, 9> kNutrients{{{"Energia (kcal)", "sk3"},
                                              {"Energia (kJ)", "sk2"},
                                              {"Białko ogółem (g)", "sk5"},
                                              {"Tłuszcz (g)", "sk8"},
                                              {"Węglowodany ogółem (g)", "sk9"},
                                              {"Kwasy tłuszczowe nasycone (g)", "sk43"},
                                              {"Sacharoza (g)", "sk80"},
                                              {"Błonnik pokarmowy (g)", "sk83"},
                                              {"Sól (g)", "sk124"}}};

QList<Line> nutrientTable(const QList<NutrientLine> &nutrients, double leftMm)
{
    QList<Line> lines;
    // A 54 mm label and a 28 mm right-aligned value, ruled as a grid, each row at least 5 mm high.
    const QList<Column> columns{column(leftMm, 54), column(leftMm + 54, 28, Qt::AlignRight | Qt::AlignTop)};
    for (const NutrientLine &line : nutrients)
        lines << row(columns, {line.label, line.value}, style(10), Frame::Grid, 5);
    return lines;
}

} // namespace

QString AnalysisHeaderTexts::addressLine() const
{
    // The parts are joined by single spaces, each part printed even when empty.
    return address + QLatin1Char(' ') + zipCode + QLatin1Char(' ') + city;
}


StoredAnalysisTexts storedAnalysisTexts(const SimpleAnalysisPrintoutRows::StoredAnalysis &stored)
{
    StoredAnalysisTexts texts;
    texts.number = stored.number;
    // Dates are rewritten as printedDate does; the number is kept as stored.
    texts.fromDate = printedDate(stored.fromDate);
    texts.toDate = printedDate(stored.toDate);
    texts.multiplier = generalNumber(stored.multiplier);
    // Stored as fractions of the day (0.25), printed in percent as the window shows them (25).
    for (size_t meal = 0; meal < 5; ++meal)
        texts.shares[meal] = generalNumber(stored.shares[meal] ? std::optional<double>(*stored.shares[meal] * 100.0)
                                                               : std::nullopt);
    return texts;
}

AnalysisReportLayout analysisReportLayout(bool shortReport, int kind)
{
    // The prophylactic kind takes its own layout whatever shortReport says.
    if (kind == AnalysisKinds::kProphylactic)
        return AnalysisReportLayout::Prophylactic;
    return shortReport ? AnalysisReportLayout::Short : AnalysisReportLayout::Full;
}

Report analysisReport(AnalysisReportLayout layout, const AnalysisHeaderTexts &header,
                      const std::optional<StoredAnalysisTexts> &stored, const QList<QStringList> &gridRows,
                      const QString &allergens, const UncountedPeople &nobodyCounted)
{
    // Only the prophylactic layout is portrait; its title and footer are arranged for its 190 mm
    // table.
    const bool portrait = layout == AnalysisReportLayout::Prophylactic;
    Report report;
    report.documentName = QStringLiteral("Zestawienie składników odżywczych");
    report.page.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    report.page.marginsMm = QMarginsF(10, 10, 10, 10);
    if (portrait)
        addPortraitTitle(report, header, stored);
    else
        addLandscapeTitle(report, header, stored);

    const QList<ReportColumn> captions = reportColumns(layout);
    QList<Column> captionColumns;
    QList<Column> dataColumns;
    QStringList captionTexts;
    double left = 0;
    // Columns are laid end to end; after the loop, left is the table's full width, used for the
    // note below.
    for (int c = 0; c < captions.size(); ++c) {
        captionColumns << column(left, captions[c].widthMm, Qt::AlignHCenter | Qt::AlignVCenter);
        // The first two columns (component and unit) are left-aligned text, the rest right-aligned
        // figures.
        dataColumns << column(left, captions[c].widthMm, c < 2 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignTop);
        captionTexts << captions[c].caption;
        left += captions[c].widthMm;
    }
    // The captions head the table on every page it goes on to. The thirteen narrow columns
    // of the full report take their captions a size smaller, so that no word of them has to
    // be broken.
    report.body << tableHeader(
        row(captionColumns, captionTexts, style(layout == AnalysisReportLayout::Full ? 8 : 10), Frame::Grid));
    // Cells beyond the column count are dropped; a shorter row keeps only the cells it has.
    for (const QStringList &cells : gridRows)
        report.body << row(dataColumns, cells.mid(0, captions.size()), style(8), Frame::Grid, 4.5);
    report.body << nobodyCountedNote(nobodyCounted, NobodyCountedPlace::Results, 0, left);

    if (portrait)
        addPortraitFooter(report, stored, allergens);
    else
        addLandscapeFooter(report, stored, allergens);
    // The footer (multiplier, shares, allergens, signature) is not split between pages.
    for (qsizetype i = 0; i + 1 < report.summary.size(); ++i)
        report.summary[i].keepWithNext = true;
    return report;
}

QString nobodyCountedText(const UncountedPeople &uncounted, NobodyCountedPlace place)
{
    QStringList sentences;
    // Each of the three kinds of uncounted people adds its own sentence, in this order; with none
    // of them the text is empty.
    if (!uncounted.missingGroups.isEmpty()) {
        QStringList people;
        for (const UncountedPeople::AtMeal &slot : uncounted.missingGroups)
            people << QStringLiteral("%1: „%2”, osób: %3")
                          .arg(mealOfDayText(slot.meal), slot.group, AnalysisModel::formatGeneral(slot.people));
        // Groups missing from the norm tables bring no closing sentence of their own below.
        sentences << QStringLiteral("Nie są liczone osoby z grup norm, których nie ma w tabelach norm (np. po imporcie "
                                    "norm): %1. Ich produkty przypadają na osoby liczone.")
                         .arg(shortList(people));
    }
    if (!uncounted.zeroShareMeals.isEmpty()) {
        QStringList meals;
        // A meal's count of people is shown only when it is above zero.
        for (const UncountedPeople::AtMeal &meal : uncounted.zeroShareMeals)
            meals << (meal.people > 0 ? QStringLiteral("%1 (osób: %2)")
                                            .arg(mealOfDayText(meal.meal), AnalysisModel::formatGeneral(meal.people))
                                      : mealOfDayText(meal.meal));
        sentences << QStringLiteral("Posiłki o udziale 0% w dniu (w zakresie całych dni ich osoby, choć liczone, "
                                    "nie ważą nic): %1.")
                         .arg(shortList(meals));
    }
    const QList<MealOfDay> nobody = uncounted.nobodyAte();
    if (!nobody.isEmpty())
        sentences << QStringLiteral("Posiłki, których nikt liczony nie jadł: %1.").arg(mealsOfDaysText(nobody));
    // The closing sentence, worded for where the note is printed, follows only zero-share meals or
    // meals nobody ate.
    if (!uncounted.zeroShareMeals.isEmpty() || !nobody.isEmpty()) {
        switch (place) {
        case NobodyCountedPlace::Results:
            sentences << QStringLiteral("Produkty tych posiłków są wliczone w wyniki i przypadają na osoby liczone "
                                        "w pozostałych posiłkach zakresu.");
            break;
        case NobodyCountedPlace::MenuRows:
            sentences << QStringLiteral("Wiersze tych posiłków nie mają wartości na osobę.");
            break;
        case NobodyCountedPlace::MenuRowsAndTable:
            sentences << QStringLiteral("Wiersze tych posiłków nie mają wartości na osobę, a tabela wartości "
                                        "odżywczych nie wlicza ich produktów (wyniki analizy je wliczają).");
            break;
        case NobodyCountedPlace::DayTable:
            sentences << QStringLiteral("Tabela wartości odżywczych nie wlicza produktów tych posiłków.");
            break;
        case NobodyCountedPlace::DemandRows:
            sentences << QStringLiteral("Zapotrzebowanie nie wlicza produktów tych posiłków.");
            break;
        }
    }
    // The sentences are joined by single spaces into one paragraph.
    return sentences.join(QLatin1Char(' '));
}

Report demandReport(const QList<DemandRow> &rows, const QString &allergens, const UncountedPeople &uncounted)
{
    Report report;
    report.documentName = QStringLiteral("Zapotrzebowanie");
    report.page.orientation = QPageLayout::Portrait;
    report.page.marginsMm = QMarginsF(10, 10, 10, 10);
    report.titleBand << textLine(QStringLiteral("Zapotrzebowanie"), style(10)) << spacer(3);

    // A ruled table 149 mm wide, 1 mm inside the margin; the quantity is the last 27 mm.
    const QList<Column> columns{column(1, 122), column(123, 27, Qt::AlignRight | Qt::AlignTop)};
    // With no rows no header prints, so an empty list shows only its title, the note and the
    // allergens.
    if (!rows.isEmpty())
        report.body << tableHeader(cellsLine(columns,
                                             {Cell(QStringLiteral("Produkt"), style(8, true)), QStringLiteral("Ilość (g/ml)")},
                                             style(10), Frame::Grid, 5));
    // Quantities print with two decimals and grouped thousands, a zero as "0,00", unlike the
    // menu's empty cells.
    for (const DemandRow &demand : rows)
        report.body << row(columns, {demand.product, grouped2(demand.quantity)}, style(8), Frame::Grid, 5);
    report.body << nobodyCountedNote(uncounted, NobodyCountedPlace::DemandRows, 1, 149);

    // captionOf keeps the allergens caption on the page of the allergen text.
    report.summary << spacer(4) << captionOf(textLine(QStringLiteral("Alergeny"), style(10)))
                   << textLine(allergens, style(10));
    return report;
}

Report componentListReport(const AnalysisHeaderTexts &header, const std::optional<StoredAnalysisTexts> &stored,
                           const QList<QStringList> &gridRows, const UncountedPeople &nobodyCounted)
{
    Report report;
    report.documentName = QStringLiteral("Zestawienie składników odżywczych");
    report.page.orientation = QPageLayout::Portrait;
    report.page.marginsMm = QMarginsF(10, 10, 10, 10);
    addPortraitTitle(report, header, stored);

    // 80 + 20 + 45 + 45 = 190 mm, the portrait table width.
    const QList<double> widths{80, 20, 45, 45};
    QList<Column> captionColumns;
    QList<Column> dataColumns;
    double left = 0;
    for (int c = 0; c < widths.size(); ++c) {
        captionColumns << column(left, widths[c], Qt::AlignHCenter | Qt::AlignVCenter);
        dataColumns << column(left, widths[c], c < 2 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignTop);
        left += widths[c];
    }
    // The captions print only above rows, on every page the table goes on to.
    if (!gridRows.isEmpty())
        report.body << tableHeader(row(captionColumns,
                                       {QStringLiteral("Składnik"), QStringLiteral("j.m."), QStringLiteral("Zawartość"),
                                        QStringLiteral("Zawartość na osobę")},
                                       style(10), Frame::Grid));
    for (const QStringList &cells : gridRows)
        report.body << row(dataColumns, cells.mid(0, widths.size()), style(8), Frame::Grid, 4.5);
    report.body << nobodyCountedNote(nobodyCounted, NobodyCountedPlace::Results, 0, left);
    return report;
}

Report productListReport(const QList<DemandRow> &rows)
{
    // The demand list's layout without its allergens.
    Report report = demandReport(rows, QString());
    // demandReport's summary holds only the allergens, so clearing it leaves the title, the table
    // and the note.
    report.summary.clear();
    return report;
}

namespace {

// The menu by meal: the title, the column titles on every page, each meal's heading over its
// entries. An entry of the analysis with norms prints its name in bold with the ingredients
// under it; one of the analysis without norms is a single line in regular type.
Report menuSections(const QList<MenuEntry> &entries, bool withIngredients)
{
    Report report;
    report.documentName = QStringLiteral("Jadłospis");
    report.page.orientation = QPageLayout::Portrait;
    // On A4 the table is ruled from 3 to 205 mm, the first page's title 13 mm from the top and
    // the further pages' column titles 5 mm from it, the last row at most 7 mm from the bottom.
    report.page.marginsMm = QMarginsF(3, 5, 5, 7);

    // The title's dotted blank starts 54 mm in, between spacers of 8 and 6.
    report.titleBand << spacer(8)
                     << textLine(QStringLiteral("Jadłospis na dzień ...................................................."),
                                 style(12, true, true), 54)
                     << spacer(6);
    // The column lines at 130 and 167 mm.
    const QList<Column> columns{column(0, 130), column(130, 37, Qt::AlignRight | Qt::AlignTop),
                                column(167, 35, Qt::AlignRight | Qt::AlignTop)};
    // The column titles share the rules at 130 and 167 mm but stay left-aligned, in a 6 mm grid
    // row.
    report.pageHeader << row({column(0, 130), column(130, 37), column(167, 35)},
                             {QStringLiteral("Potrawa"), QStringLiteral("Ilość g/ml"), QStringLiteral("kcal")},
                             style(10), Frame::Grid, 6);

    // Sections outside, entries inside: entries come out grouped in section order, keeping their
    // input order within a section; an entry whose code is in no section is not printed.
    for (const MealSection &section : mealSections()) {
        const QString &code = section.code;
        bool headed = false;
        for (const MenuEntry &entry : entries) {
            if (entry.mealCode != code)
                continue;
            // The heading goes before a section's first entry only, so a meal with no entries gets
            // no heading.
            if (!headed) {
                report.body << spacer(1) << heading(QString::fromUtf8(section.heading), style(12, true), 0, 200);
                headed = true;
            }
            // The product name is bold only in the version with ingredients.
            Line line = cellsLine(columns,
                                  {Cell(entry.product, style(10, withIngredients)), quantityCell(entry.quantity),
                                   quantityCell(entry.kcal)},
                                  style(10), Frame::Grid, 5);
            if (!withIngredients) {
                report.body << line;
                continue;
            }
            line.keepWithNext = true; // the ingredients stay under their dish
            // The ingredients line is 200 mm wide and unruled, under its dish's row.
            report.body << line << textLine(ingredientList(entry.ingredients), style(10), 0, 200);
        }
    }
    return report;
}

} // namespace

Report perPersonMenuReport(const QList<MenuEntry> &entries, const UncountedPeople &nobodyCounted)
{
    // The menu printout's layout: names in regular type, no ingredients, allergens or
    // nutrient table, no picture.
    Report report = menuSections(entries, false);
    // The note speaks only of the menu rows, since this printout has no nutrient table.
    report.body << nobodyCountedNote(nobodyCounted, NobodyCountedPlace::MenuRows, 0, 200);
    return report;
}

QString nutrientText(double value)
{
    if (!std::isfinite(value))
        return Numbers::notComputable();
    // Rounded half up to two decimals, then written as formatGeneral writes it; a non-finite value
    // prints as not computable.
    return AnalysisModel::formatGeneral(Numbers::roundHalfUp(value, 2));
}

QList<NutrientLine> nutrientSummary(const SimpleAnalysisResult &result)
{
    QList<NutrientLine> lines;
    for (const Nutrient &nutrient : kNutrients) {
        NutrientLine line{QString::fromUtf8(nutrient.label), QString()};
        // The table follows the menu's rows: a meal nobody is counted to eat has no figure per
        // person in its rows, so its food is in no figure of the table either. Counting it, as
        // the analysis does, would put per person what no row of the page shows.
        // A value the catalogue does not hold is shown as the result grid shows it: empty.
        const int r = result.rowOf(ComponentModel::numberOfColumn(QString::fromLatin1(nutrient.column)));
        // A component with no result row (r < 0) or no shown figure leaves the value empty.
        if (const std::optional<double> value =
                r >= 0 ? result.shownFigure(result.rows[size_t(r)].eatenContent) : std::nullopt)
            line.value = nutrientText(*value);
        lines << line;
    }
    return lines;
}

Report menuReport(const QList<MenuEntry> &entries, const QString &allergens, const QList<NutrientLine> &nutrients,
                  const QString &backgroundPicture, const UncountedPeople &nobodyCounted)
{
    Report report = menuSections(entries, true);
    setBackground(report, backgroundPicture);
    // The note mentions the table only when there is one.
    report.body << nobodyCountedNote(nobodyCounted,
                                     nutrients.isEmpty() ? NobodyCountedPlace::MenuRows
                                                         : NobodyCountedPlace::MenuRowsAndTable,
                                     0, 200);

    report.summary << spacer(4) << captionOf(textLine(QStringLiteral("Alergeny"), style(10, true), 0, 200))
                   << textLine(allergens, style(10), 0, 200);
    // Every table line but the last keeps with the next, so all nine lines move to a new page
    // together.
    if (!nutrients.isEmpty()) {
        // The table stands whole on one page, as the analysis report's footer does.
        QList<Line> table = nutrientTable(nutrients, 0);
        for (qsizetype i = 0; i + 1 < table.size(); ++i)
            table[i].keepWithNext = true;
        report.summary << spacer(4) << table;
    }
    return report;
}

Report daySheetReport(const AnalysisHeaderTexts &header, const QList<DayMenuRow> &rows, const QString &allergens,
                      const QList<NutrientLine> &nutrients, const QString &backgroundPicture,
                      const UncountedPeople &nobodyCounted)
{
    Report report;
    report.documentName = QStringLiteral("Jadłospis");
    report.page.orientation = QPageLayout::Portrait;
    // 5 mm on every side, raised by setBackground to the picture's border when there is a picture.
    report.page.marginsMm = QMarginsF(5, 5, 5, 5);
    setBackground(report, backgroundPicture);

    const TextStyle title = style(11, true);
    // The title is indented 2 mm, to the table's first rule.
    report.titleBand << spacer(3) << textLine(header.placeName, title, 2) << textLine(header.addressLine(), title, 2)
                     << spacer(3) << textLine(QStringLiteral("Symbol analizy: ") + header.analysisNumber, title, 2)
                     << row({column(2, 45), column(47, 40)},
                            {QStringLiteral("Jadłospis na dzień:"),
                             header.menuDate.isValid() ? header.menuDate.toString(QStringLiteral("yyyy/MM/dd")) : QString()},
                            title)
                     << spacer(3);

    // Rules at 2, 29, 164 and 190 mm: meal, position, amount.
    const QList<Column> menuColumns = columnsAt(2, {27, 135, 26});
    report.pageHeader << row(menuColumns, {QStringLiteral("Posiłek"), QStringLiteral("Pozycja"), QStringLiteral("Ilość")},
                             style(10), Frame::Grid, 5);
    QList<Column> rowColumns = menuColumns;
    // Only the body's copy suppresses repeated meal names; the page header's column is unchanged.
    rowColumns[0].suppressRepeats = true;
    for (const DayMenuRow &menuRow : rows)
        report.body << row(rowColumns, {menuRow.meal, menuRow.position, menuRow.amount}, style(10), Frame::Grid, 6);
    report.body << nobodyCountedNote(nobodyCounted, NobodyCountedPlace::DayTable, 2, 188);

    report.summary << spacer(3) << captionOf(textLine(QStringLiteral("Alergeny"), style(10, true), 2));
    Line allergenLine = textLine(allergens, style(10), 2, 186);
    // At least 13 mm, so the allergen area keeps that height however short the text.
    allergenLine.minHeightMm = 13;
    // The nutrient table starts 2 mm in, on the table's first rule.
    report.summary << allergenLine << spacer(2) << nutrientTable(nutrients, 2);
    return report;
}

QString menuBackgroundPicture(int pattern)
{
    // Patterns 1 to kMenuBackgroundCount name a file in the program's folder; any other gives an
    // empty path, which setBackground takes as no picture.
    if (pattern < 1 || pattern > kMenuBackgroundCount)
        return QString();
    return QDir(QCoreApplication::applicationDirPath()).filePath(menuBackgroundFileName(pattern));
}

QString badPeopleCountMessage(const QString &typed)
{
    return QStringLiteral("Liczba osób „%1” nie jest liczbą.").arg(typed);
}

QString oneDayOnlyMessage()
{
    return QStringLiteral("Jadłospis wer. 3 drukuje jadłospis jednego dnia.\n"
                          "Wybierz zakres analizy: jeden dzień lub posiłek jednego dnia.");
}

} // namespace Reports
