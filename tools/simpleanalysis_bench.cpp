// Times the simple analysis (with norms and without norms), and the product-share analysis
// on a large synthetic database and counts their statements:
//   zoda-bench-simpleanalysis [--scale 1,10] [--runs 15]
// The scale multiplies the product rows of every meal (50 at scale 1). For each scale
// a fresh database is built in a temporary folder; then the whole menu, one day and
// one meal of a day are analysed --runs times each, and the median time and the
// number of SQL statements of one run are printed. The analysis without norms runs in
// market and edible weights, its whole menu set beside the one with norms. The share analysis is timed with
// norms and without norms (market and edible weights), and its window's whole show
// (analysis and tabs) over the whole menu.

#include "analysis/AnalysisRange.h"
#include "db/DatabaseCreator.h"
#include "db/Schema.h"
#include "db/UDB.h"
#include "db/ComponentModel.h"
#include "engine/ProductShareEngine.h"
#include "engine/SimpleAnalysisEngine.h"
#include "engine/WithoutNormsEngine.h"
#include "results/DetailAn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <random>

namespace {

constexpr int kInstituteProducts = 2000;
constexpr int kOwnProducts = 500;
constexpr int kDishes = 300;
constexpr int kNormGroups = 20; // 15 institute, 5 own
constexpr int kDays = 10;
constexpr int kRowsPerMeal = 50;

QString instituteName(int i) { return QStringLiteral("Produkt IŻŻ %1").arg(i, 4, 10, QLatin1Char('0')); }
QString ownName(int i) { return QStringLiteral("Produkt własny %1").arg(i, 4, 10, QLatin1Char('0')); }
QString dishName(int i) { return QStringLiteral("Potrawa %1").arg(i, 3, 10, QLatin1Char('0')); }

void insertProducts(const QString &table, int count, QString (*name)(int), std::mt19937 &random)
{
    QStringList placeholders;
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        placeholders << QStringLiteral(":C%1").arg(n);
    SqlQuery insert = DB->query();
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

void insertNorms(std::mt19937 &random)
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
            SqlQuery insert = DB->query();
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

void insertDishes(std::mt19937 &random)
{
    std::uniform_int_distribution<int> ingredients(4, 8);
    std::uniform_int_distribution<int> institute(0, kInstituteProducts - 1);
    std::uniform_int_distribution<int> own(0, kOwnProducts - 1);
    std::uniform_real_distribution<double> grams(5.0, 40.0);
    SqlQuery dish = DB->query();
    dish.prepare(QStringLiteral("INSERT INTO POTRAWY (NAZ_PROD, WAGAO) VALUES (:N, 250)"));
    SqlQuery ingredient = DB->query();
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

void insertAnalysis(const QString &number, int scale, std::mt19937 &random)
{
    DB->query()
        .prepare(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, WS1, WS2, WO, WP, WK, MULTIPLY, RODZAJ) "
                                "VALUES (:N, 0.25, 0.1, 0.3, 0.1, 0.25, 1, 'Dla osób zdrowych')"))
        .bind(QStringLiteral("N"), number)
        .exec();
    SqlQuery people = DB->query();
    people.prepare(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO, DAY_NO, PEOPLECOUNT) VALUES (:N, :D, :P)"));
    SqlQuery slot = DB->query();
    slot.prepare(QStringLiteral("INSERT INTO ANNORM (AN_ID, PEOPLECOUNT, NORMID, SPECIAL, DZIEN, POSILEK, BAZA, INDEKS) "
                                "VALUES (:N, :P, :G, 0, :D, :M, :B, :I)"));
    SqlQuery row = DB->query();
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

void prepareSettings()
{
    QStringList everything;
    QStringList losses;
    for (int n = 1; n <= ComponentModel::kCount; ++n) {
        everything << ComponentModel::columnOf(n).toUpper() + QStringLiteral(" = 1");
        losses << ComponentModel::columnOf(n).toUpper() + QStringLiteral(" = 8");
    }
    DB->query().exec(QStringLiteral("UPDATE SKLADN SET ") + everything.join(QStringLiteral(", ")));
    DB->query().exec(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = 1, ") + losses.join(QStringLiteral(", ")));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One timed run: the median of the runs after the first, which warms the caches. Each run
// starts like the first: its scratch rows are rolled back.
template <typename Run> double medianOfRuns(TDB &db, int runs, Run run)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        db.ensureTransaction();
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        db.Rollback();
        if (i > 0)
            times.push_back(ms);
    }
    return median(times);
}

bool benchmarkShares(TDB &db, const QString &number, const QList<std::pair<QString, int>> &ranges, int runs,
                     QTextStream &out)
{
    struct Engine {
        QString caption;
        int kind;
        bool marketWeights;
    };
    const QList<Engine> engines{{QStringLiteral("udziały z normami"), 1, true},
                                {QStringLiteral("udziały bez norm, rynkowe"), 5, true},
                                {QStringLiteral("udziały bez norm, jadalne"), 5, false}};
    for (const Engine &engine : engines) {
        for (const auto &[caption, code] : ranges) {
            ProductShareResult result;
            const double ms = medianOfRuns(db, runs, [&] {
                ProductShareEngine shares;
                result = shares.run({number, engine.kind, code, engine.marketWeights});
            });
            if (!result.computed()) {
                out << "  " << engine.caption << ", " << caption << ": analiza przerwana\n";
                return false;
            }
            out << QStringLiteral("  %1, %2: mediana %3 ms, %4 poleceń SQL, %5 zakładek, %6 produktów\n")
                       .arg(engine.caption, caption)
                       .arg(ms, 0, 'f', 1)
                       .arg(result.statementCount)
                       .arg(result.tabs.size())
                       .arg(result.products.size());
        }
    }
    // What the user waits for: the window's show, analysis and tabs, over the whole menu.
    TAnSzczForm window;
    window.setRequest({number, 1, RangeCodes::kWholeMenu, true});
    const double ms = medianOfRuns(db, runs, [&] { window.FormShow(); });
    if (window.NoData()) {
        out << "  okno udziałów: analiza przerwana\n";
        return false;
    }
    out << QStringLiteral("  okno „Wg udziału %” z normami, cały jadłospis: mediana %1 ms, %2 zakładek\n")
               .arg(ms, 0, 'f', 1)
               .arg(window.pages()->count());
    return true;
}

// The analysis without norms on the same menu, in both weights; its whole menu is set
// beside the analysis with norms' whole menu of the same run.
bool benchmarkWithoutNorms(TDB &db, const QString &number, const QList<std::pair<QString, int>> &ranges, int runs,
                           double withNormsWholeMenuMs, QTextStream &out)
{
    const QList<std::pair<QString, WeightKind>> weights{{QStringLiteral("bez norm, rynkowe"), WeightKind::Market},
                                                        {QStringLiteral("bez norm, jadalne"), WeightKind::Edible}};
    for (const auto &[weightCaption, weight] : weights) {
        for (const auto &[caption, code] : ranges) {
            WithoutNormsResult result;
            const double ms = medianOfRuns(db, runs, [&] {
                WithoutNormsEngine engine;
                result = engine.run(db, {number, code, weight});
            });
            if (!result.computed()) {
                out << "  " << weightCaption << ", " << caption << ": analiza przerwana\n";
                return false;
            }
            out << QStringLiteral("  %1, %2: mediana %3 ms, %4 poleceń SQL, %5 składników\n")
                       .arg(weightCaption, caption)
                       .arg(ms, 0, 'f', 1)
                       .arg(result.statementCount)
                       .arg(result.rows.size());
            if (code == RangeCodes::kWholeMenu)
                out << QStringLiteral("    cały jadłospis bez norm %1 ms wobec %2 ms z normami\n")
                           .arg(ms, 0, 'f', 1)
                           .arg(withNormsWholeMenuMs, 0, 'f', 1);
        }
    }
    return true;
}

bool benchmark(int scale, int runs, QTextStream &out)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZODA.GDB"));
    const QString error = DatabaseCreator::createDatabase(path);
    if (!error.isEmpty()) {
        out << error << "\n";
        return false;
    }
    TDB db;
    db.setDatabaseName(path);
    DB = &db;

    QElapsedTimer build;
    build.start();
    std::mt19937 random(20240601u);
    const QString number = QStringLiteral("BENCH/1");
    insertProducts(QStringLiteral("WOPRYN01"), kInstituteProducts, instituteName, random);
    insertProducts(QStringLiteral("RYNKW"), kOwnProducts, ownName, random);
    insertProducts(QStringLiteral("WOPJAD01"), kInstituteProducts, instituteName, random);
    insertProducts(QStringLiteral("JADW"), kOwnProducts, ownName, random);
    insertDishes(random);
    insertNorms(random);
    insertAnalysis(number, scale, random);
    prepareSettings();
    if (!db.commit()) {
        out << "Nie udało się zapisać danych próbnych.\n";
        return false;
    }
    out << QStringLiteral("Skala %1: %2 wierszy jadłospisu (%3 ms przygotowania bazy)\n")
               .arg(scale)
               .arg(kDays * 5 * kRowsPerMeal * scale)
               .arg(build.elapsed());

    const QList<std::pair<QString, int>> ranges{{QStringLiteral("cały jadłospis (110)"), 110},
                                                {QStringLiteral("dzień 3 (30)"), 30},
                                                {QStringLiteral("obiad dnia 2 (23)"), 23}};
    double withNormsWholeMenuMs = 0;
    for (const auto &[caption, code] : ranges) {
        std::vector<double> times;
        int statements = 0;
        size_t rows = 0;
        for (int i = 0; i <= runs; ++i) {
            SimpleAnalysisEngine engine;
            // The analysis runs inside the program's open transaction; starting one
            // (a synced header write) is not part of it.
            db.ensureTransaction();
            QElapsedTimer timer;
            timer.start();
            const SimpleAnalysisResult result = engine.run({number, 1, code});
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            statements = result.statementCount;
            rows = result.rows.size();
            if (!result.computed()) {
                out << "  " << caption << ": analiza przerwana\n";
                return false;
            }
            // The scratch rows of a run are not kept; every run starts like the first.
            db.Rollback();
            if (i > 0) // the first run warms the caches
                times.push_back(ms);
        }
        out << QStringLiteral("  %1: mediana %2 ms, %3 poleceń SQL, %4 składników\n")
                   .arg(caption, -22)
                   .arg(median(times), 0, 'f', 1)
                   .arg(statements)
                   .arg(rows);
        if (code == RangeCodes::kWholeMenu)
            withNormsWholeMenuMs = median(times);
    }
    if (!benchmarkWithoutNorms(db, number, ranges, runs, withNormsWholeMenuMs, out))
        return false;
    if (!benchmarkShares(db, number, ranges, runs, out))
        return false;
    db.close();
    DB = nullptr;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The share window's tabs are built without being shown on any screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> scales{1, 10};
    int runs = 15;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--scale")) {
            scales.clear();
            for (const QString &s : args[i + 1].split(QLatin1Char(',')))
                scales << s.toInt();
        } else if (args[i] == QLatin1String("--runs")) {
            runs = std::max(1, args[i + 1].toInt());
        }
    }
    try {
        for (int scale : scales)
            if (scale < 1 || !benchmark(scale, runs, out))
                return 1;
    } catch (const DbError &e) {
        out << e.fullText() << "\n" << e.sql() << "\n";
        return 1;
    }
    return 0;
}
