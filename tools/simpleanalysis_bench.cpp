// Times the analyses on a large synthetic database and counts their statements:
//   zoda-bench-simpleanalysis [--scale 1,10] [--runs 15] [--print-runs 5] [--startup-runs 5]
// The scale multiplies the product rows of every meal (50 at scale 1). For each scale
// a fresh database is built in a temporary folder; then the whole menu, one day and
// one meal of a day are analysed --runs times each by every engine (the simple analysis,
// then with the rows of all its printouts, the demand for a number of people among them;
// the analysis without norms in market and edible weights, then with the rows of its
// printouts; the product shares with and without norms), and the median
// time and the number of SQL statements of one run are printed beside the median of a
// plain read of the range's products summed per product with their compositions, the
// least any engine must do; the plain read and the engines take turns run after run.
// Then the collective demand of ten stored analyses beside the
// plain read of their ten whole menus, and the share window opened as the program opens
// it: its analysis, then the window shown with its tabs.
// Then the printouts of the whole menu: for each item of the simple analysis's "Wydruki"
// (its demand with and without "Liczba osób") and each printout of the analysis without
// norms, the time from the command (its rows read, the report built) until the preview
// shows its first page, once as the first printout after its window's run (when it reads
// the run's rows) and once as a later one, and until "Drukuj" in the preview has written
// it into a PDF file, each beside the plain read, with the printout's page count; then the
// peak memory of the run.
// At scale 1 also: opening the analysis through its storage and saving it through its
// window's "Zapisz" (the names of its rows looked up in their catalogues first), saves of
// as many rows under few and under many names, and the program's start-up on that
// database until its main window is shown.
// A line that measures nothing (no run, an empty result, no tab, row or page) ends the
// run with its name on stderr and a non-zero exit.

#include "analysis/AnalysisRange.h"
#include "analysis/AnalysisStorage.h"
#include "analysis/AnalysisWindow.h"
#include "app/AnalysisDocuments.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "db/DatabaseCreator.h"
#include "db/Schema.h"
#include "db/Database.h"
#include "db/ComponentModel.h"
#include "engine/CollectiveDemand.h"
#include "engine/ProductShareEngine.h"
#include "engine/RangeProducts.h"
#include "engine/SimpleAnalysisEngine.h"
#include "engine/SimpleAnalysisPrintoutRows.h"
#include "engine/WithoutNormsEngine.h"
#include "reports/ReportLayer.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/SimpleAnalysisPrintouts.h"
#include "reports/ReportOutputProgress.h"
#include "results/AnalysisShareResultsWindow.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <random>
#include <sys/resource.h>

namespace {

constexpr int kInstituteProducts = 2000;
constexpr int kOwnProducts = 500;
constexpr int kDishes = 300;
constexpr int kNormGroups = 20; // 15 institute, 5 own
constexpr int kDays = 10;
constexpr int kRowsPerMeal = 50;
constexpr int kCollectiveAnalyses = 10; // stored analyses of the collective demand
constexpr int kManyRows = 1000;         // rows of the saves under few and many names
constexpr int kDemandPeople = 25;       // "Liczba osób" of the demand printed per person

// A line that measured nothing: the line, and why. It ends the run.
struct NothingMeasured {
    QString line;
    QString why;
};

// The line being measured, named when a statement fails on its way.
QString measuring;

void require(bool measured, const QString &line, const QString &why)
{
    if (!measured)
        throw NothingMeasured{line, why};
}

// The messages the program showed (no box opens: the bench answers "Nie" and "OK"), since
// the last take.
QStringList shownMessages;

QString takeShownMessages()
{
    const QString texts = shownMessages.join(QStringLiteral(" | "));
    shownMessages.clear();
    return texts;
}

QString instituteName(int i) { return QStringLiteral("Produkt IŻŻ %1").arg(i, 4, 10, QLatin1Char('0')); }
QString ownName(int i) { return QStringLiteral("Produkt własny %1").arg(i, 4, 10, QLatin1Char('0')); }
QString dishName(int i) { return QStringLiteral("Potrawa %1").arg(i, 3, 10, QLatin1Char('0')); }

void insertProducts(Database &db, const QString &table, int count, QString (*name)(int), std::mt19937 &random)
{
    QStringList placeholders;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        placeholders << QStringLiteral(":C%1").arg(n);
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO %1 (NAZ_PROD, SK131, %2) VALUES (:N, :A, %3)")
                       .arg(table, ComponentModel::columnList(), placeholders.join(QStringLiteral(", "))));
    std::uniform_real_distribution<double> value(0.0, 100.0);
    std::uniform_real_distribution<double> waste(0.0, 30.0);
    for (int i = 0; i < count; ++i) {
        insert.bind(QStringLiteral("N"), name(i));
        insert.bind(QStringLiteral("A"), i % 17 == 0 ? 1 : 0);
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            insert.bind(QStringLiteral("C%1").arg(n), n == 1 ? waste(random) : value(random));
        insert.exec();
    }
}

void insertNorms(Database &db, std::mt19937 &random)
{
    QStringList placeholders;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        placeholders << QStringLiteral(":C%1").arg(n);
    std::uniform_int_distribution<int> value(5, 3000);
    using Schema::normTable;
    using L = Schema::NormTableLevel;
    const auto healthy = Schema::NormPeople::Healthy;
    const QStringList institute{normTable(healthy, L::Z, false), normTable(healthy, L::B, false),
                                normTable(healthy, L::A, false), normTable(healthy, L::RI, false),
                                normTable(healthy, L::UL, false)};
    const QStringList own{normTable(healthy, L::Z, true), normTable(healthy, L::B, true), normTable(healthy, L::A, true)};
    for (int group = 1; group <= kNormGroups; ++group) {
        const bool isOwn = group > 15;
        for (const QString &table : isOwn ? own : institute) {
            SqlQuery insert = db.query();
            insert.prepare(QStringLiteral("INSERT INTO %1 (IDENT, WIEK, DZIECI, %2) VALUES (:I, :W, :D, %3)")
                               .arg(table, ComponentModel::columnList(), placeholders.join(QStringLiteral(", "))));
            insert.bind(QStringLiteral("I"), group)
                .bind(QStringLiteral("W"), QStringLiteral("grupa %1").arg(group))
                .bind(QStringLiteral("D"), group % 4 == 0 ? 1 : 0);
            for (int n = 1; n <= ComponentModel::kCount; ++n) {
                const int v = value(random);
                insert.bind(QStringLiteral("C%1").arg(n),
                            n % 3 == 0 ? QStringLiteral("%1-%2").arg(v).arg(v + 10) : QStringLiteral("%1,5").arg(v));
            }
            insert.exec();
        }
    }
}

void insertDishes(Database &db, std::mt19937 &random)
{
    std::uniform_int_distribution<int> ingredients(4, 8);
    std::uniform_int_distribution<int> institute(0, kInstituteProducts - 1);
    std::uniform_int_distribution<int> own(0, kOwnProducts - 1);
    std::uniform_real_distribution<double> grams(5.0, 40.0);
    SqlQuery dish = db.query();
    dish.prepare(QStringLiteral("INSERT INTO POTRAWY (NAZ_PROD, WAGAO) VALUES (:N, 250)"));
    SqlQuery ingredient = db.query();
    ingredient.prepare(QStringLiteral("INSERT INTO POTRAWYS (POTRAWA, PRODUKT, ILOSC, BAZA) VALUES (:D, :P, :I, :B)"));
    for (int d = 0; d < kDishes; ++d) {
        dish.bind(QStringLiteral("N"), dishName(d)).exec();
        const int count = ingredients(random);
        for (int i = 0; i < count; ++i) {
            const bool isOwn = i % 4 == 3;
            ingredient.bind(QStringLiteral("D"), dishName(d))
                .bind(QStringLiteral("P"), isOwn ? ownName(own(random)) : instituteName(institute(random)))
                .bind(QStringLiteral("I"), grams(random))
                .bind(QStringLiteral("B"), isOwn ? QStringLiteral("W") : QStringLiteral("I"))
                .exec();
        }
    }
}

void insertAnalysis(Database &db, const QString &number, int scale, std::mt19937 &random)
{
    // An institution and dates, so the storage can open and save the analysis.
    db.query().exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME, ADDRESS, CITY, ZIP_CODE) "
                                    "VALUES ('Przedszkole nr 1', 'ul. Długa 1', 'Łódź', '90-001')"));
    db.query()
        .prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, PLACE_ID, FROMD, TOD, WS1, WS2, WO, WP, WK, MULTIPLY, "
                                "RODZAJ) SELECT :N, MAX(ID_PLACES), '2026/01/05', '2026/01/14', 0.25, 0.1, 0.3, 0.1, "
                                "0.25, 1, 'Dla osób zdrowych' FROM PLACES"))
        .bind(QStringLiteral("N"), number)
        .exec();
    SqlQuery people = db.query();
    people.prepare(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO, DAY_NO, PEOPLECOUNT) VALUES (:N, :D, :P)"));
    SqlQuery slot = db.query();
    slot.prepare(QStringLiteral("INSERT INTO ANNORM (AN_ID, PEOPLECOUNT, NORMID, SPECIAL, DZIEN, POSILEK, BAZA, INDEKS) "
                                "VALUES (:N, :P, :G, 0, :D, :M, :B, :I)"));
    SqlQuery row = db.query();
    row.prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                               "VALUES (:N, :PR, :Q, :D, :Z, :POS)"));
    std::uniform_int_distribution<int> group(1, kNormGroups);
    std::uniform_int_distribution<int> headcount(5, 30);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> institute(0, kInstituteProducts - 1);
    std::uniform_int_distribution<int> own(0, kOwnProducts - 1);
    std::uniform_int_distribution<int> dish(0, kDishes - 1);
    std::uniform_real_distribution<double> grams(10.0, 400.0);
    for (int day = 1; day <= kDays; ++day) {
        people.bind(QStringLiteral("N"), number).bind(QStringLiteral("D"), day).bind(QStringLiteral("P"), 60).exec();
        for (int meal = 0; meal < 5; ++meal) {
            for (int s = 0; s < 4; ++s) {
                const int g = group(random);
                slot.bind(QStringLiteral("N"), number)
                    .bind(QStringLiteral("P"), headcount(random))
                    .bind(QStringLiteral("G"), g)
                    .bind(QStringLiteral("D"), day - 1)
                    .bind(QStringLiteral("M"), meal)
                    .bind(QStringLiteral("B"), g > 15 ? QStringLiteral("W") : QStringLiteral("I"))
                    .bind(QStringLiteral("I"), s)
                    .exec();
            }
            for (int r = 0; r < kRowsPerMeal * scale; ++r) {
                const int k = kind(random);
                const QString source = k < 3 ? QStringLiteral("P") : k < 8 ? QStringLiteral("I") : QStringLiteral("W");
                const QString product = k < 3 ? dishName(dish(random))
                                        : k < 8 ? instituteName(institute(random))
                                                : ownName(own(random));
                row.bind(QStringLiteral("N"), number)
                    .bind(QStringLiteral("PR"), product)
                    .bind(QStringLiteral("Q"), grams(random))
                    .bind(QStringLiteral("D"), day)
                    .bind(QStringLiteral("Z"), source)
                    .bind(QStringLiteral("POS"), MealCodes::kMeals[size_t(meal)])
                    .exec();
            }
        }
    }
}

// Further stored analyses with the menu of the first, for the collective demand.
QStringList copyAnalysis(Database &db, const QString &number, int copies)
{
    QStringList numbers{number};
    for (int k = 2; k <= copies + 1; ++k) {
        const QString copy = QStringLiteral("BENCH/%1").arg(k);
        db.query()
            .prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, PLACE_ID, FROMD, TOD, WS1, WS2, WO, WP, WK, "
                                    "MULTIPLY, RODZAJ) SELECT :C, PLACE_ID, FROMD, TOD, WS1, WS2, WO, WP, WK, "
                                    "MULTIPLY, RODZAJ FROM ANALYSIS WHERE AN_NUMBER = :N"))
            .bind(QStringLiteral("C"), copy)
            .bind(QStringLiteral("N"), number)
            .exec();
        db.query()
            .prepare(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS) "
                                    "SELECT :C, PRODUCT, QUANTITY, DAY_NO, ZRODLO, POS FROM ANPROD WHERE AN_NO = :N"))
            .bind(QStringLiteral("C"), copy)
            .bind(QStringLiteral("N"), number)
            .exec();
        numbers << copy;
    }
    return numbers;
}

void prepareSettings(Database &db)
{
    QStringList everything;
    QStringList losses;
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        everything << ComponentModel::columnOf(n).toUpper() + QStringLiteral(" = 1");
        losses << ComponentModel::columnOf(n).toUpper() + QStringLiteral(" = 8");
    }
    db.query().exec(QStringLiteral("UPDATE SKLADN SET ") + everything.join(QStringLiteral(", ")));
    db.query().exec(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = 1, ") + losses.join(QStringLiteral(", ")));
}

double median(std::vector<double> values)
{
    require(!values.empty(), measuring, QStringLiteral("żaden przebieg"));
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Timing {
    double median = 0;
    int statements = 0;
};

// Median over runs of one step, after a first run that warms the caches. Every run
// starts like the first: what it wrote is rolled back.
Timing timeRuns(Database &db, int runs, const std::function<int()> &step)
{
    std::vector<double> times;
    int statements = 0;
    for (int i = 0; i <= runs; ++i) {
        // The steps run inside the program's open transaction; starting one (a synced
        // header write) is not part of them.
        db.ensureTransaction();
        QElapsedTimer timer;
        timer.start();
        statements = step();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        db.rollback();
        if (i > 0)
            times.push_back(ms);
    }
    return {median(times), statements};
}

// A timed step (returning its statements), what is undone after it and what is made ready
// before it, both untimed.
struct Step {
    template <typename Run>
    Step(Run stepRun, std::function<void()> stepCleanUp = {}, std::function<void()> stepPrepare = {})
        : run(std::move(stepRun)), cleanUp(std::move(stepCleanUp)), prepare(std::move(stepPrepare))
    {
    }

    std::function<int()> run;
    std::function<void()> cleanUp;
    std::function<void()> prepare;
};

// Medians of several steps that take turns, run after run, so that a machine whose load
// changes while the benchmark runs weighs on all of them alike: the ratios of their
// medians stay those of the steps. Each step first runs once to warm the caches.
std::vector<Timing> timeInTurns(Database &db, int runs, const std::vector<Step> &steps)
{
    std::vector<std::vector<double>> times(steps.size());
    std::vector<int> statements(steps.size(), 0);
    for (int i = 0; i <= runs; ++i)
        for (size_t s = 0; s < steps.size(); ++s) {
            db.ensureTransaction();
            if (steps[s].prepare)
                steps[s].prepare();
            QElapsedTimer timer;
            timer.start();
            statements[s] = steps[s].run();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (steps[s].cleanUp)
                steps[s].cleanUp();
            db.rollback();
            if (i > 0)
                times[s].push_back(ms);
        }
    std::vector<Timing> timings;
    for (size_t s = 0; s < steps.size(); ++s)
        timings.push_back({median(times[s]), statements[s]});
    return timings;
}

// The least any engine does: the range's products summed per product, with every
// component of their compositions, read.
int plainRead(Database &db, const QString &number, const AnalysisRange &range)
{
    RangeProductsRequest request;
    request.analysisNumber = number;
    request.range = range;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        request.components << n;
    const RangeSums sums = sumRangeProducts(db, request);
    if (sums.empty())
        throw DbError(QStringLiteral("Zakres bez produktów."));
    return sums.statementCount;
}

// The program's start-up in a child process (this program with --startup-child): from
// its start until its main window is shown with the database open; a start that shows no
// window measured nothing.
double startupTime(const QString &databasePath)
{
    QTemporaryDir lockFolder;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--startup-child"), databasePath, lockFolder.path()});
    std::optional<double> shown;
    while (!shown && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        while (child.canReadLine())
            if (child.readLine().trimmed() == "shown")
                shown = double(timer.nsecsElapsed()) / 1e6;
    }
    if (!child.waitForFinished(30000))
        child.kill();
    require(shown.has_value(), QStringLiteral("start programu do okna głównego"),
            QStringLiteral("start nie powiódł się: %1").arg(QString::fromLocal8Bit(child.readAllStandardError())));
    return *shown;
}

// A printout as its command makes it: its rows read (with their statements) and its report.
struct Printout {
    QString caption;
    std::function<std::pair<Reports::Report, int>()> build;
    // Runs the analysis of its window again, so that the next build is the first printout
    // after the window opened; none for a printout that reads no rows of the run.
    std::function<void()> freshRun;
};

// The preview of a report opened and shown until its first page is painted; its page count.
int previewFirstPage(const Reports::Report &report, std::unique_ptr<QDialog> &shown)
{
    Reports::ReportPreviewDialog *dialog = Reports::createPreviewDialog(report);
    if (!dialog)
        throw DbError(QStringLiteral("Podgląd nie został otwarty."));
    shown.reset(dialog);
    dialog->show();
    QCoreApplication::processEvents();
    dialog->repaint();
    return dialog->pageCount();
}

// "Drukuj" in the preview of a report, its print dialog answered with a PDF file, as a user
// prints into a file.
void printFromPreview(const Reports::Report &report, const QString &path)
{
    std::unique_ptr<Reports::ReportPreviewDialog> dialog(Reports::createPreviewDialog(report));
    if (!dialog)
        throw DbError(QStringLiteral("Podgląd nie został otwarty."));
    ModalRunner::setHandler([&path](QDialog &shown) {
        auto *print = qobject_cast<QPrintDialog *>(&shown);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    dialog->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
    ModalRunner::setHandler({});
    if (dialog->result() != QDialog::Accepted)
        throw DbError(QStringLiteral("Wydruk do pliku nie powiódł się."));
}

// The pages of a PDF file as its page objects count them.
int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

qint64 peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The printouts of the whole menu, from the command to the preview's first page and to the
// written PDF, each beside the plain read of the range's sums.
void printoutTimes(Database &db, const QString &number, int runs, QTextStream &out)
{
    namespace Rows = SimpleAnalysisPrintoutRows;
    const int code = RangeCodes::kWholeMenu;
    const AnalysisRange range = *AnalysisRange::fromRangeCode(code);
    db.ensureTransaction();
    const SimpleAnalysisResult simple = SimpleAnalysisEngine().compute(db, {number, 1, code});
    const WithoutNormsResult withoutNorms = WithoutNormsEngine().compute(db, {number, code, WeightKind::Edible});
    db.rollback();
    require(simple.computed() && withoutNorms.computed(), QStringLiteral("wydruki całego jadłospisu"),
            QStringLiteral("analiza przerwana"));
    Reports::AnalysisHeaderTexts header;
    header.firmName = QStringLiteral("Firma Żywienie");
    header.firmAddress = QStringLiteral("ul. Krótka 2, Łódź");
    header.analysisNumber = number;
    header.placeName = QStringLiteral("Przedszkole nr 1");
    header.address = QStringLiteral("ul. Długa 1");
    header.zipCode = QStringLiteral("90-001");
    header.city = QStringLiteral("Łódź");
    QList<QStringList> simpleGrid;
    for (int row = 0; row < int(simple.rows.size()); ++row)
        simpleGrid << simple.cellTexts(row);
    QList<QStringList> withoutNormsGrid;
    for (int row = 0; row < int(withoutNorms.rows.size()); ++row)
        withoutNormsGrid << withoutNorms.cellTexts(row);
    const QString allergens = simple.allergenText();
    Rows::PrintoutRange simpleRange = *simple.printoutRange();
    Rows::PrintoutRange withoutNormsRange = *withoutNorms.printoutRange();
    // The ranges as a window's run leaves them, before its first printout.
    auto freshSimpleRun = [&] { simpleRange = *SimpleAnalysisEngine().compute(db, {number, 1, code}).printoutRange(); };
    auto freshWithoutNormsRun = [&] {
        withoutNormsRange = *WithoutNormsEngine().compute(db, {number, code, WeightKind::Edible}).printoutRange();
    };
    auto stored = [&db, &number] {
        const std::optional<Rows::StoredAnalysis> row = Rows::readStoredAnalysis(db, number);
        return row ? std::optional<Reports::StoredAnalysisTexts>(Reports::storedAnalysisTexts(*row)) : std::nullopt;
    };
    auto analysisReport = [&](bool shortReport) {
        return std::pair{Reports::analysisReport(Reports::analysisReportLayout(shortReport, 1), header, stored(),
                                                 simpleGrid, allergens),
                         1};
    };
    auto menu = [&](bool nutrients) {
        const Rows::MenuRows rows = Rows::menuEntries(db, simpleRange, simple.menuPeople, simple.kcalLossFraction);
        return std::pair{Reports::menuReport(rows.entries, allergens,
                                             nutrients ? Reports::nutrientSummary(simple) : QList<Reports::NutrientLine>(),
                                             QString()),
                         rows.statementCount};
    };
    const QList<Printout> printouts{
        {QStringLiteral("Raport pełny"), [&] { return analysisReport(false); }, {}},
        {QStringLiteral("Raport skrócony"), [&] { return analysisReport(true); }, {}},
        // An empty "Liczba osób": the run's own demand, for all the menu's people.
        {QStringLiteral("Zapotrzebowanie"), [&] { return std::pair{Reports::demandReport(simple.demand, allergens), 0}; },
         {}},
        // "Liczba osób" filled in: what one person eats of each product, read from the run's
        // rows, times the people.
        {QStringLiteral("Zapotrzebowanie, %1 osób").arg(kDemandPeople),
         [&] {
             const qint64 before = db.statementsRun();
             const QList<Rows::DemandRow> perPerson = Rows::demandPerPerson(db, simpleRange, simple.menuPeople);
             return std::pair{Reports::demandReport(Rows::multipliedDemand(perPerson, kDemandPeople), allergens,
                                                    simple.uncounted),
                              int(db.statementsRun() - before)};
         },
         freshSimpleRun},
        {QStringLiteral("Jadłospis wer. 1"), [&] { return menu(false); }, freshSimpleRun},
        {QStringLiteral("Jadłospis wer. 2"), [&] { return menu(true); }, freshSimpleRun},
        {QStringLiteral("Raport bez norm"),
         [&] { return std::pair{Reports::componentListReport(header, stored(), withoutNormsGrid), 1}; },
         {}},
        {QStringLiteral("Zapotrzebowanie bez norm"),
         [&] {
             const Rows::ProductRows rows = Rows::productRows(db, withoutNormsRange);
             return std::pair{Reports::productListReport(rows.rows), rows.statementCount};
         },
         freshWithoutNormsRun},
        {QStringLiteral("Jadłospis bez norm"),
         [&] {
             const Rows::MenuRows rows = Rows::menuEntries(db, withoutNormsRange, withoutNorms.menuPeople, 0.0);
             return std::pair{Reports::perPersonMenuReport(rows.entries), rows.statementCount};
         },
         freshWithoutNormsRun},
    };

    out << QStringLiteral("  wydruki całego jadłospisu (110), od polecenia; „Jadłospis wer. 3” drukuje jeden dzień\n");
    QTemporaryDir pdfFolder;
    const QString pdfPath = pdfFolder.filePath(QStringLiteral("wydruk.pdf"));
    for (const Printout &printout : printouts) {
        measuring = printout.caption;
        std::unique_ptr<QDialog> preview;
        int firstPages = 0;
        int previewPages = 0;
        int pdfPages = 0;
        std::vector<Step> steps{Step{[&] { return plainRead(db, number, range); }}};
        // The first printout after the window's run: its rows read, the preview's first page.
        if (printout.freshRun)
            steps.push_back(Step{[&] {
                                     const auto [report, statements] = printout.build();
                                     firstPages = previewFirstPage(report, preview);
                                     return statements;
                                 },
                                 [&] { preview.reset(); }, printout.freshRun});
        steps.push_back(Step{[&] {
                                 const auto [report, statements] = printout.build();
                                 previewPages = previewFirstPage(report, preview);
                                 return statements;
                             },
                             [&] { preview.reset(); }});
        steps.push_back(Step{[&] {
                                 const auto [report, statements] = printout.build();
                                 printFromPreview(report, pdfPath);
                                 return statements;
                             },
                             [&] {
                                 pdfPages = pdfPageCount(pdfPath);
                                 QFile::remove(pdfPath);
                             }});
        const std::vector<Timing> timings = timeInTurns(db, runs, steps);
        const Timing &floor = timings[0];
        std::vector<std::pair<QString, int>> lines;
        if (printout.freshRun)
            lines.emplace_back(QStringLiteral("pierwszy wydruk"), firstPages);
        lines.emplace_back(QStringLiteral("podgląd, 1. strona"), previewPages);
        lines.emplace_back(QStringLiteral("„Drukuj” do pliku"), pdfPages);
        for (size_t s = 0; s < lines.size(); ++s) {
            require(lines[s].second > 0, printout.caption + QStringLiteral(", ") + lines[s].first,
                    QStringLiteral("wydruk bez stron"));
        }
        for (size_t s = 0; s < lines.size(); ++s) {
            const Timing &timing = timings[s + 1];
            out << QStringLiteral("  %1 %2 %3 ms %4 %5 ms %6x\n")
                       .arg(QStringLiteral("%1, %2 s.").arg(printout.caption).arg(lines[s].second), -34)
                       .arg(lines[s].first, -22)
                       .arg(timing.median, 8, 'f', 1)
                       .arg(timing.statements, 8)
                       .arg(floor.median, 8, 'f', 1)
                       .arg(timing.median / floor.median, 8, 'f', 2);
        }
    }
    out << QStringLiteral("  szczyt pamięci procesu: %1 MB\n").arg(peakMemoryMb());
}

int productRowCount(const AnalysisModel &model)
{
    int rows = 0;
    for (const QList<DayProductRow> &day : model.products)
        rows += int(day.size());
    return rows;
}

// "Zapisz" of the analysis window, the stored analysis of number opened in it first
// (untimed), as the user saves it: the window's header check, then its document host's
// save, which looks the rows' names up in their catalogues before it replaces the stored
// analysis. Each save stores a new version that the window then holds, so the next one
// saves over its own save. The median and the statements of one save.
Timing timeWindowSaves(Database &db, AnalysisDocuments &documents, const QString &number, int runs,
                       const QString &line)
{
    measuring = line;
    AnalysisWindow *window = documents.load(number);
    require(window && productRowCount(window->toModel()) > 0, line,
            QStringLiteral("analiza się nie otworzyła %1").arg(takeShownMessages()));
    auto *saveButton = window->findChild<QPushButton *>(QStringLiteral("ZapiszBut"));
    require(saveButton, line, QStringLiteral("okno bez „Zapisz”"));
    qint64 heldVersion = window->toModel().loadedVersion;
    const std::vector<Timing> timings = timeInTurns(db, runs,
                                                    {Step{[&] {
                                                              const qint64 before = db.statementsRun();
                                                              saveButton->click();
                                                              return int(db.statementsRun() - before);
                                                          },
                                                          [&] {
                                                              const qint64 saved = window->toModel().loadedVersion;
                                                              const QString messages = takeShownMessages();
                                                              require(saved != 0 && saved != heldVersion &&
                                                                          messages.isEmpty(),
                                                                      line,
                                                                      QStringLiteral("nie zapisano %1").arg(messages));
                                                              heldVersion = saved;
                                                          }}});
    return timings.front();
}

void benchmark(int scale, int runs, int printRuns, int startupRuns, QTextStream &out)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZODA.GDB"));
    const QString error = DatabaseCreator::createDatabase(path);
    require(error.isEmpty(), QStringLiteral("przygotowanie bazy"), error);
    Database db;
    db.setDatabaseName(path);

    QElapsedTimer build;
    build.start();
    std::mt19937 random(20240601u);
    const QString number = QStringLiteral("BENCH/1");
    insertProducts(db, QStringLiteral("WOPRYN01"), kInstituteProducts, instituteName, random);
    insertProducts(db, QStringLiteral("RYNKW"), kOwnProducts, ownName, random);
    insertProducts(db, QStringLiteral("WOPJAD01"), kInstituteProducts, instituteName, random);
    insertProducts(db, QStringLiteral("JADW"), kOwnProducts, ownName, random);
    insertDishes(db, random);
    insertNorms(db, random);
    insertAnalysis(db, number, scale, random);
    const QStringList collective = copyAnalysis(db, number, kCollectiveAnalyses - 1);
    prepareSettings(db);
    require(db.commit(), QStringLiteral("przygotowanie bazy"), QStringLiteral("nie udało się zapisać danych próbnych"));
    out << QStringLiteral("Skala %1: %2 wierszy jadłospisu (%3 ms przygotowania bazy)\n")
               .arg(scale)
               .arg(kDays * 5 * kRowsPerMeal * scale)
               .arg(build.elapsed());
    out << QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("zakres"), -22)
               .arg(QStringLiteral("obliczenie"), -26)
               .arg(QStringLiteral("mediana"), 11)
               .arg(QStringLiteral("poleceń"), 8)
               .arg(QStringLiteral("odczyt sum"), 11)
               .arg(QStringLiteral("krotność"), 9);

    struct Engine {
        QString caption;
        std::function<int(int rangeCode)> run; // the statements of one run
    };
    QList<Engine> engines{
        {QStringLiteral("analiza z normami"),
         [&number, &db](int code) {
             const SimpleAnalysisResult result = SimpleAnalysisEngine().compute(db, {number, 1, code});
             if (!result.computed() || result.rows.empty())
                 throw DbError(QStringLiteral("Analiza przerwana."));
             return result.statementCount;
         }},
        // With the rows of every printout of the window: the demand for the people of
        // "Liczba osób" (without them it prints the run's own demand, which reads nothing)
        // and the menu rows.
        {QStringLiteral("  i wiersze wydruków"),
         [&number, &db](int code) {
             const qint64 before = db.statementsRun();
             const SimpleAnalysisResult result = SimpleAnalysisEngine().compute(db, {number, 1, code});
             if (!result.computed() || result.rows.empty())
                 throw DbError(QStringLiteral("Analiza przerwana."));
             const SimpleAnalysisPrintoutRows::PrintoutRange range = *result.printoutRange();
             const QList<SimpleAnalysisPrintoutRows::DemandRow> perPerson =
                 SimpleAnalysisPrintoutRows::demandPerPerson(db, range, result.menuPeople);
             if (SimpleAnalysisPrintoutRows::multipliedDemand(perPerson, kDemandPeople).isEmpty())
                 throw DbError(QStringLiteral("Zapotrzebowanie bez produktów."));
             const SimpleAnalysisPrintoutRows::MenuRows menu =
                 SimpleAnalysisPrintoutRows::menuEntries(db, range, result.menuPeople, result.kcalLossFraction);
             if (menu.entries.isEmpty())
                 throw DbError(QStringLiteral("Jadłospis bez wierszy."));
             return int(db.statementsRun() - before);
         }},
    };
    for (const auto &[caption, weights] : {std::pair{QStringLiteral("bez norm, rynkowe"), WeightKind::Market},
                                           std::pair{QStringLiteral("bez norm, jadalne"), WeightKind::Edible}})
        engines.append({caption, [&number, &db, weights](int code) {
                            const WithoutNormsResult result = WithoutNormsEngine().compute(db, {number, code, weights});
                            if (!result.computed() || result.rows.empty())
                                throw DbError(QStringLiteral("Analiza bez norm przerwana."));
                            return result.statementCount;
                        }});
    // With the rows of the window's "Zapotrzebowanie" and "Jadłospis".
    engines.append({QStringLiteral("  i wiersze wydruków"), [&number, &db](int code) {
                        const WithoutNormsResult result = WithoutNormsEngine().compute(db, {number, code, WeightKind::Edible});
                        if (!result.computed() || result.rows.empty())
                            throw DbError(QStringLiteral("Analiza bez norm przerwana."));
                        const SimpleAnalysisPrintoutRows::PrintoutRange range = *result.printoutRange();
                        const SimpleAnalysisPrintoutRows::ProductRows products =
                            SimpleAnalysisPrintoutRows::productRows(db, range);
                        const SimpleAnalysisPrintoutRows::MenuRows menu =
                            SimpleAnalysisPrintoutRows::menuEntries(db, range, result.menuPeople, 0.0);
                        if (products.rows.isEmpty() || menu.entries.isEmpty())
                            throw DbError(QStringLiteral("Wydruki bez wierszy."));
                        return result.statementCount + products.statementCount + menu.statementCount;
                    }});
    for (const auto &[caption, kind, market] : {std::tuple{QStringLiteral("udziały z normami"), 1, true},
                                                std::tuple{QStringLiteral("udziały bez norm, rynkowe"), 5, true},
                                                std::tuple{QStringLiteral("udziały bez norm, jadalne"), 5, false}})
        engines.append({caption, [&number, &db, kind, market](int code) {
                            const ProductShareResult result = ProductShareEngine().compute(db, {number, kind, code, market});
                            if (!result.computed() || result.products.isEmpty() || result.tabs.empty())
                                throw DbError(QStringLiteral("Analiza udziałów przerwana."));
                            return result.statementCount;
                        }});

    const QList<std::pair<QString, int>> ranges{{QStringLiteral("cały jadłospis (110)"), 110},
                                                {QStringLiteral("dzień 3 (30)"), 30},
                                                {QStringLiteral("obiad dnia 2 (23)"), 23}};
    // The lines as a failure names them: an indented line goes with the line above it.
    QStringList engineNames;
    QString lineAbove;
    for (const Engine &engine : engines) {
        const bool indented = engine.caption.startsWith(QLatin1Char(' '));
        if (!indented)
            lineAbove = engine.caption;
        engineNames << (indented ? lineAbove + QStringLiteral(", ") + engine.caption.trimmed() : engine.caption);
    }
    for (const auto &[caption, code] : ranges) {
        const AnalysisRange range = *AnalysisRange::fromRangeCode(code);
        std::vector<Step> steps{[&, caption = caption] {
            measuring = caption + QStringLiteral(", odczyt sum");
            return plainRead(db, number, range);
        }};
        for (qsizetype e = 0; e < engines.size(); ++e)
            steps.push_back([&engine = engines[e], name = caption + QStringLiteral(", ") + engineNames[e], code = code] {
                measuring = name;
                return engine.run(code);
            });
        const std::vector<Timing> timings = timeInTurns(db, runs, steps);
        const Timing &floor = timings.front();
        for (qsizetype e = 0; e < engines.size(); ++e) {
            const Engine &engine = engines[e];
            const Timing &timing = timings[size_t(e) + 1];
            out << QStringLiteral("  %1 %2 %3 ms %4 %5 ms %6x\n")
                       .arg(caption, -22)
                       .arg(engine.caption, -26)
                       .arg(timing.median, 8, 'f', 1)
                       .arg(timing.statements, 8)
                       .arg(floor.median, 8, 'f', 1)
                       .arg(timing.median / floor.median, 8, 'f', 2);
        }
    }

    {
        // "Zapotrzebowanie zbiorcze" of ten stored analyses, beside the plain read of their
        // ten whole menus.
        const AnalysisRange range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        measuring = QStringLiteral("%1 analiz (110), zapotrzebowanie zbiorcze").arg(collective.size());
        const std::vector<Timing> timings = timeInTurns(db, runs,
                                                        {Step{[&] {
                                                             int statements = 0;
                                                             for (const QString &analysis : collective)
                                                                 statements += plainRead(db, analysis, range);
                                                             return statements;
                                                         }},
                                                         Step{[&] {
                                                             const CollectiveDemand::Result demand =
                                                                 CollectiveDemand::compute(db, collective);
                                                             if (demand.rows.isEmpty())
                                                                 throw DbError(QStringLiteral(
                                                                     "Zapotrzebowanie zbiorcze bez produktów."));
                                                             return demand.statementCount;
                                                         }}});
        const Timing &floor = timings[0];
        const Timing &timing = timings[1];
        out << QStringLiteral("  %1 %2 %3 ms %4 %5 ms %6x\n")
                   .arg(QStringLiteral("%1 analiz (110)").arg(collective.size()), -22)
                   .arg(QStringLiteral("zapotrzebowanie zbiorcze"), -26)
                   .arg(timing.median, 8, 'f', 1)
                   .arg(timing.statements, 8)
                   .arg(floor.median, 8, 'f', 1)
                   .arg(timing.median / floor.median, 8, 'f', 2);
    }

    {
        // What the user waits for: "Wg udziału %" over the whole menu as the program opens
        // its window (showFor): the share analysis, then the window shown with a tab per
        // component, its current tab painted; the window is closed after the clock stops.
        const QString line = QStringLiteral("okno „Wg udziału %” z normami, cały jadłospis");
        measuring = line;
        AnalysisShareResultsWindow window(db);
        std::vector<double> times;
        int tabs = 0;
        for (int i = 0; i <= runs; ++i) {
            db.ensureTransaction();
            QElapsedTimer timer;
            std::optional<double> shownMs;
            // Waits in the window's own modal loop until the window is up.
            QTimer shown;
            shown.setInterval(0);
            QObject::connect(&shown, &QTimer::timeout, &window, [&] {
                if (!window.isVisible())
                    return;
                shown.stop();
                window.repaint();
                shownMs = double(timer.nsecsElapsed()) / 1e6;
                tabs = window.noData() ? 0 : window.pages()->count();
                window.done(QDialog::Accepted);
            });
            shown.start();
            timer.start();
            const int opened = window.showFor({number, 1, RangeCodes::kWholeMenu, true});
            shown.stop();
            db.rollback();
            const QString messages = takeShownMessages();
            require(opened == QDialog::Accepted && shownMs, line,
                    QStringLiteral("okno się nie otworzyło %1").arg(messages));
            require(tabs > 0 && messages.isEmpty(), line, QStringLiteral("okno bez zakładek %1").arg(messages));
            if (i > 0)
                times.push_back(*shownMs);
        }
        out << QStringLiteral("  okno „Wg udziału %” z normami, cały jadłospis: mediana %1 ms, %2 zakładek\n")
                   .arg(median(times), 0, 'f', 1)
                   .arg(tabs);
    }

    printoutTimes(db, number, printRuns, out);

    if (scale == 1) {
        const QString openLine = QStringLiteral("otwarcie analizy");
        measuring = openLine;
        AnalysisStorage storage(db);
        std::optional<AnalysisModel> model;
        const Timing open = timeRuns(db, runs, [&] {
            model = storage.load(number);
            return 0;
        });
        require(model && productRowCount(*model) > 0, openLine, QStringLiteral("analiza bez wierszy"));
        AnalysisDocuments documents(db, nullptr);
        const Timing save = timeWindowSaves(db, documents, number, runs, QStringLiteral("zapis analizy"));
        out << QStringLiteral("  otwarcie analizy: mediana %1 ms, zapis analizy: mediana %2 ms\n")
                   .arg(open.median, 0, 'f', 1)
                   .arg(save.median, 0, 'f', 1);

        // As many rows under few and under many names, every one in the institute's
        // catalogue: what the save's look-up of the names costs as they grow.
        for (const int names : {10, kManyRows}) {
            const QString line = QStringLiteral("zapis analizy, %1 wierszy o %2 nazwach").arg(kManyRows).arg(names);
            measuring = line;
            AnalysisModel many = *model;
            many.number = QStringLiteral("BENCH/N%1").arg(names);
            many.loadedNumber.clear();
            many.loadedVersion = 0;
            for (QList<DayProductRow> &day : many.products)
                day.clear();
            for (int r = 0; r < kManyRows; ++r)
                many.products[size_t(r % kDays)] << DayProductRow{instituteName(r % names), QStringLiteral("100"),
                                                                  MealCodes::kMeals[size_t(r / kDays % 5)],
                                                                  QStringLiteral("I")};
            AnalysisStorage manyStorage(db);
            require(manyStorage.save(many) == DocumentReplace::Outcome::Saved, line,
                    manyStorage.lastTry().message.text);
            const Timing manySave = timeWindowSaves(db, documents, many.number, runs, line);
            out << QStringLiteral("  %1: mediana %2 ms, %3 poleceń\n")
                       .arg(line)
                       .arg(manySave.median, 0, 'f', 1)
                       .arg(manySave.statements);
        }
        documents.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    db.close();

    if (scale == 1 && startupRuns > 0) {
        // The embedded engine lets one program at a time open the file: this one has closed it.
        measuring = QStringLiteral("start programu do okna głównego");
        std::vector<double> times;
        for (int i = 0; i <= startupRuns; ++i) {
            const double ms = startupTime(path);
            if (i > 0)
                times.push_back(ms);
        }
        out << QStringLiteral("  start programu do okna głównego: mediana %1 ms\n").arg(median(times), 0, 'f', 1);
    }
}

// The start-up as the program's own main() does it, on the given database.
int startupChild(int argc, char *argv[])
{
    ZodaApplication app(argc, argv);
    const QStringList args = app.arguments();
    Database db;
    db.setDatabaseName(args.value(2));
    Startup::Options options;
    options.dataModule = &db;
    options.instanceLockPath = QDir(args.value(3)).filePath(QStringLiteral("Zoda.lock"));
    int result = 1;
    try {
        Startup::start(options);
        MainWindow *main = Startup::mainWindow();
        main->showMaximized();
        QCoreApplication::processEvents();
        if (main->isVisible() && !main->instanceRefused()) {
            QTextStream(stdout) << "shown\n" << Qt::flush;
            result = 0;
        }
    } catch (...) {
        showException(std::current_exception());
    }
    Startup::finish();
    return result;
}

const char *const kUsage =
    "Użycie: zoda-bench-simpleanalysis [--scale 1,10] [--runs 15] [--print-runs 5] [--startup-runs 5]\n"
    "  --scale N,M,...    skale: wiersze jadłospisu na posiłek w pięćdziesiątkach, każda na nowej bazie (1,10)\n"
    "  --runs N           mierzone przebiegi każdej analizy (15)\n"
    "  --print-runs N     mierzone przebiegi każdego wydruku (5)\n"
    "  --startup-runs N   mierzone starty programu przy skali 1, 0: bez nich (5)\n"
    "  --help, -h         ten opis\n";

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--startup-child")
        return startupChild(argc, argv);
    // The share window's tabs are built without being shown on any screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, with the settings it makes at start.
    ZodaApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> scales{1, 10};
    int runs = 15;
    int startupRuns = 5;
    int printRuns = 5;
    const QStringList args = app.arguments();
    const QStringList options{QStringLiteral("--scale"), QStringLiteral("--runs"), QStringLiteral("--print-runs"),
                              QStringLiteral("--startup-runs")};
    for (int i = 1; i < args.size(); i += 2) {
        if (!options.contains(args[i]) || i + 1 == args.size()) {
            // Asked for the usage, or given what it does not know: the usage, and no run.
            const bool asked = args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h");
            QTextStream(asked ? stdout : stderr) << kUsage;
            return asked ? 0 : 2;
        }
        if (args[i] == QLatin1String("--scale")) {
            scales.clear();
            for (const QString &s : args[i + 1].split(QLatin1Char(',')))
                scales << s.toInt();
        } else if (args[i] == QLatin1String("--runs")) {
            runs = std::max(1, args[i + 1].toInt());
        } else if (args[i] == QLatin1String("--print-runs")) {
            printRuns = std::max(1, args[i + 1].toInt());
        } else if (args[i] == QLatin1String("--startup-runs")) {
            startupRuns = std::max(0, args[i + 1].toInt());
        }
    }
    // No message box opens: each is noted (a line that meets one has measured nothing), a
    // question answered "Nie".
    Msg::setHandler([](const Msg::Request &request) {
        shownMessages << request.title + QStringLiteral(": ") + request.text;
        return request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    QTextStream err(stderr);
    try {
        for (int scale : scales) {
            require(scale >= 1, QStringLiteral("skala %1").arg(scale), QStringLiteral("skala od 1"));
            benchmark(scale, runs, printRuns, startupRuns, out);
        }
    } catch (const NothingMeasured &e) {
        out.flush();
        err << QStringLiteral("Nic nie zmierzono: „%1”: %2\n").arg(e.line, e.why.trimmed());
        return 1;
    } catch (const DbError &e) {
        out.flush();
        err << QStringLiteral("Nic nie zmierzono: „%1”: %2\n%3\n").arg(measuring, e.fullText(), e.sql());
        return 1;
    }
    return 0;
}
