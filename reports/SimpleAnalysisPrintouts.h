#pragma once
// The printouts of the simple analysis ("Wydruki"): the full and the short report of the
// result grid (the prophylactic meal has one report for both), the demand list, and the
// menu per person in three versions. Each printout is a builder over plain rows; beside it
// stands the little SQL that fetches its rows.

#include "reports/DayMenuPrintout.h"
#include "reports/ReportLayer.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class TSimpleAnForm;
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

// The row of the analysis number; nothing when there is none.
std::optional<StoredAnalysisTexts> readStoredAnalysis(const QString &analysisNumber);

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
// and the shares print empty and the signature block is left out.
Report analysisReport(AnalysisReportLayout layout, const AnalysisHeaderTexts &header,
                      const std::optional<StoredAnalysisTexts> &stored, const QList<QStringList> &gridRows,
                      const QString &allergens);

// ---- "Zapotrzebowanie" ----------------------------------------------------------------

struct DemandRow {
    QString product;
    double quantity = 0; // grams or millilitres over the range, times the multiplier
};

// The multiplier typed in "Liczba osób": 1 when empty; nothing when it is not a number
// (a decimal comma or point is accepted).
std::optional<double> demandMultiplier(const QString &typed);
// Each product of the analysed range once, its quantities summed and multiplied, by name.
QList<DemandRow> readDemand(double multiplier);
Report demandReport(const QList<DemandRow> &rows, const QString &allergens);

// ---- "Jadłospis wer. 1", "Jadłospis wer. 2" -------------------------------------------

// A product or dish row of the analysed range, per person.
struct MenuEntry {
    QString product;
    QString mealCode; // S1, S2, O, P, K or C
    int day = 0;
    bool dish = false;
    std::optional<double> quantity; // grams or millilitres per person
    std::optional<double> kcal;     // per person after the energy's losses; none when unknown
    QString ingredients;            // of a dish: "name, name, "
};

// Rebuilds the per-person rows (ANPRODTEMP2) from the rows of the last run (ANPRODTEMP1,
// PRODUCTSTEMP), each row converted once, and returns them by day and name. people must
// not be 0; kcalLossFraction is the energy row's loss (0..1).
QList<MenuEntry> prepareMenuEntries(double people, double kcalLossFraction);

// One line of the nutrient table of versions 2 and 3.
struct NutrientLine {
    QString label;
    QString value; // empty where the component was not analysed
};

// The nine values per person of the table, each found by its component; a value is
// rounded half up to two decimals and written in its shortest form ("1890,46", "12,5", "7").
QList<NutrientLine> nutrientSummary(const SimpleAnalysisResult &result);
QString nutrientText(double value);

// The meal sections in their printed order: S1, S2, O, P, K, C; a meal without rows is left
// out. nutrients empty: version 1; the nine lines: version 2.
Report menuReport(const QList<MenuEntry> &entries, const QString &allergens, const QList<NutrientLine> &nutrients,
                  const QString &backgroundPicture);

// ---- "Jadłospis wer. 3" ---------------------------------------------------------------

// One day's menu positions (meal name, position, amount), the allergens and the nine values.
Report daySheetReport(const AnalysisHeaderTexts &header, const QList<DayMenuRow> &rows, const QString &allergens,
                      const QList<NutrientLine> &nutrients, const QString &backgroundPicture);

// The picture of background pattern 1..4 ("wzór nr 1".."wzór nr 4"), beside the program;
// empty for 0 ("brak").
QString menuBackgroundPicture(int pattern);

// ---- The commands of "Wydruki" ----------------------------------------------------------

enum class SimpleAnalysisPrintout : int {
    FullReport,
    ShortReport,
    Demand,
    MenuVersion1,
    MenuVersion2,
    MenuVersion3,
};

// Messages of the printouts themselves.
QString badPeopleCountMessage(const QString &typed);
QString oneDayOnlyMessage();

// The printout of a command from what the window holds after its run and from the open
// analysis window; nothing, after its message, when it cannot be printed. Database errors
// are thrown (DbError).
std::optional<Report> buildSimpleAnalysisPrintout(SimpleAnalysisPrintout printout, TSimpleAnForm &form);

} // namespace Reports
