#pragma once
// The printouts of the simple analysis ("Wydruki"): the full and the short report of the
// result grid (the prophylactic meal has one report for both), the demand list, and the
// menu per person in three versions. Each printout is a builder over plain rows that the
// result window gathers and hands in.

#include "analysis/UncountedPeople.h"
#include "engine/SimpleAnalysisPrintoutRows.h"
#include "reports/DayMenuPrintout.h"
#include "reports/ReportLayer.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct SimpleAnalysisResult;

namespace Reports {

// ---- Texts of the headers ---------------------------------------------------------------

// What the headers print of the user's firm and of the open analysis window.
struct AnalysisHeaderTexts {
    QString firmName;
    QString firmAddress;
    QString analysisNumber; // as the analysis window holds it
    QString placeName;
    QString address;
    QString zipCode;
    QString city;
    QDate menuDate; // the date of the "Jadłospis" page

    // Street, postal code and city joined by one blank each, also where a part is empty.
    QString addressLine() const;
};

// The stored ANALYSIS row as the reports print it: the texts as stored, the numbers in
// their shortest form with a decimal comma (a share of 25 % is stored and printed 0,25).
struct StoredAnalysisTexts {
    QString number;
    QString fromDate;
    QString toDate;
    QString multiplier;
    std::array<QString, 5> shares; // I śniadanie .. kolacja
};

// The stored row as the reports print it.
StoredAnalysisTexts storedAnalysisTexts(const SimpleAnalysisPrintoutRows::StoredAnalysis &stored);

// ---- People the figures do not count ---------------------------------------------------

using MealOfDay = SimpleAnalysisPrintoutRows::MealOfDay;

// Where the people who eat in a range uncounted are named, and the meals whose food the
// figures lay on the people counted; each place says what its figures do with that food.
enum class NobodyCountedPlace {
    Results,          // a result grid: its figures count the food, per person of the range's people
    MenuRows,         // a menu per person without a nutrient table: their rows are empty
    MenuRowsAndTable, // "Jadłospis wer. 2": their rows are empty and the table leaves the food out
    DayTable,         // "Jadłospis wer. 3": the table leaves the food out
    DemandRows,       // "Zapotrzebowanie" for a number of people: its rows leave the food out
};

// The people of groups the norm tables lack, by meal, group and number ("Nie są liczone
// osoby z grup norm…"), the meals of share 0 with their people ("Posiłki o udziale 0% w
// dniu…"), the meals nobody counted ate ("Posiłki, których nikt liczony nie jadł: Dzień 3 –
// Obiad."), and what the place does with their food; each list its first fifteen and how
// many more. Empty when nobody is left out. The one text of every place that names them.
QString nobodyCountedText(const UncountedPeople &uncounted, NobodyCountedPlace place);

// ---- "Raport pełny", "Raport skrócony" -------------------------------------------------

enum class AnalysisReportLayout {
    Full,         // kinds 1 and 2: all thirteen columns, landscape
    Short,        // kinds 1 and 2: the first seven columns, landscape
    Prophylactic, // kind 3, both commands: five columns, portrait
};

// The layout of a command for an analysis kind.
AnalysisReportLayout analysisReportLayout(bool shortReport, int kind);

// gridRows: the cells of the result grid, row by row in the grid's order, each as the
// grid shows it (13 texts; kind 3 fills the first 5). Without a stored row the multiplier
// and the shares print empty and the signature block is left out. nobodyCounted: who eats
// in the range uncounted, named under the table.
Report analysisReport(AnalysisReportLayout layout, const AnalysisHeaderTexts &header,
                      const std::optional<StoredAnalysisTexts> &stored, const QList<QStringList> &gridRows,
                      const QString &allergens, const UncountedPeople &nobodyCounted = {});

// ---- "Zapotrzebowanie" ----------------------------------------------------------------

using DemandRow = SimpleAnalysisPrintoutRows::DemandRow;

// uncounted: who eats in the range uncounted, with the meals whose rows the rows leave out
// (carriedByOthers), named under the list.
Report demandReport(const QList<DemandRow> &rows, const QString &allergens, const UncountedPeople &uncounted = {});

// ---- "Jadłospis wer. 1", "Jadłospis wer. 2" -------------------------------------------

using MenuEntry = SimpleAnalysisPrintoutRows::MenuEntry;

// One line of the nutrient table of versions 2 and 3.
struct NutrientLine {
    QString label;
    QString value; // empty where the component was not analysed
};

// The nine values per person of the table, each found by its component, of the food of the
// meals someone is counted to eat (eatenContent), as the menu's rows give it; a value is
// rounded half up to two decimals and written in its shortest form ("1890,46", "12,5", "7").
QList<NutrientLine> nutrientSummary(const SimpleAnalysisResult &result);
QString nutrientText(double value);

// The meal sections in their printed order: S1, S2, O, P, K, C; a meal without rows is left
// out. nutrients empty: version 1; the nine lines: version 2. nobodyCounted: who eats
// uncounted, with the meals whose rows have no per-person figure, named under the rows.
Report menuReport(const QList<MenuEntry> &entries, const QString &allergens, const QList<NutrientLine> &nutrients,
                  const QString &backgroundPicture, const UncountedPeople &nobodyCounted = {});

// ---- "Jadłospis wer. 3" ---------------------------------------------------------------

// One day's menu positions (meal name, position, amount), the allergens and the nine values.
Report daySheetReport(const AnalysisHeaderTexts &header, const QList<DayMenuRow> &rows, const QString &allergens,
                      const QList<NutrientLine> &nutrients, const QString &backgroundPicture,
                      const UncountedPeople &nobodyCounted = {});

// The picture of background pattern 1..4 ("wzór nr 1".."wzór nr 4"), beside the program;
// empty for 0 ("brak").
QString menuBackgroundPicture(int pattern);

// ---- The analysis without norms: "Raport", "Zapotrzebowanie", "Jadłospis" --------------

// The component list: the headers of the firm, the institution and the stored analysis,
// then one line per grid row in the grid's order (name, unit, content in the products,
// content per person), the texts as the grid shows them, and the meals nobody is counted
// to eat whose food they count.
Report componentListReport(const AnalysisHeaderTexts &header, const std::optional<StoredAnalysisTexts> &stored,
                           const QList<QStringList> &gridRows, const UncountedPeople &nobodyCounted = {});
// Every composition row of the range with its grams for the whole group, one line each.
Report productListReport(const QList<DemandRow> &rows);
// The menu by meal, each product and dish row per person with its kcal; the meals nobody is
// counted to eat named under the rows.
Report perPersonMenuReport(const QList<MenuEntry> &entries, const UncountedPeople &nobodyCounted = {});

// Messages of the printouts themselves.
QString badPeopleCountMessage(const QString &typed);
QString oneDayOnlyMessage();

} // namespace Reports
