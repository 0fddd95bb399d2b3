// Times the browser of all product components over a large institute table:
//   zoda-bench-allproductcomponents [--products 2500] [--runs 15]
// A fresh database in a temporary folder gets the products (LP, KOD, name, 124 values,
// the allergen flag); then a browser is opened, sorted by title clicks and searched key
// by key --runs times, and the median and slowest time of each are printed. Each time
// includes the repainting that follows.

#include "catalogues/AllProductsModel.h"
#include "catalogues/AllProductComponentsWindow.h"
#include "db/ComponentModel.h"
#include "db/DatabaseCreator.h"
#include "db/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <random>
#include <vector>

namespace {

const QStringList kSyllables{QStringLiteral("ka"), QStringLiteral("ro"), QStringLiteral("mi"), QStringLiteral("sz"),
                             QStringLiteral("ła"), QStringLiteral("pe"), QStringLiteral("bu"), QStringLiteral("ży"),
                             QStringLiteral("to"), QStringLiteral("le"), QStringLiteral("an"), QStringLiteral("we")};

// Builds the institute table through one prepared INSERT that is bound and executed once per
// product. Nothing is committed here: main commits after it returns, so a failed commit leaves no
// products.
void insertProducts(Database &db, int count)
{
    // A fixed seed makes every invocation store the same names and values, so timings from
    // separate runs compare like for like.
    std::mt19937 random(20240601u);
    std::uniform_real_distribution<double> value(0.0, 500.0);
    std::uniform_int_distribution<int> syllable(0, int(kSyllables.size()) - 1);
    QStringList placeholders;
    // The placeholders :C1 to :Cn are built in the same order as the names C1 to Cn bound below.
    // The INSERT only matches if columnList() names as many columns as kCount.
    for (int n = 1; n <= ComponentModel::kCount; ++n)
        placeholders << QStringLiteral(":C%1").arg(n);
    SqlQuery insert = db.query();
    insert.prepare(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD, SK131, %1) VALUES (:LP, :KOD, :N, :A, %2)")
                       .arg(ComponentModel::columnList(), placeholders.join(QStringLiteral(", "))));
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int s = 0; s < 4; ++s)
            name += kSyllables[syllable(random)];
        // The name is never empty here, because four syllables were appended, so index 0 exists.
        name[0] = name[0].toUpper();
        // LP is 1-based. KOD is the hundred-group zero-padded to two digits, then the unpadded
        // remainder: i = 57 gives "01.57" and i = 250 gives "03.50". The " i" suffix keeps names
        // distinct even when syllables repeat. Every 13th product is flagged, so 2500 products
        // give 193 flagged rows.
        insert.bind(QStringLiteral("LP"), i + 1)
            .bind(QStringLiteral("KOD"), QStringLiteral("%1.%2").arg(i / 100 + 1, 2, 10, QLatin1Char('0')).arg(i % 100))
            .bind(QStringLiteral("N"), name + QStringLiteral(" %1").arg(i))
            .bind(QStringLiteral("A"), i % 13 == 0 ? 1 : 0);
        for (int n = 1; n <= ComponentModel::kCount; ++n)
            insert.bind(QStringLiteral("C%1").arg(n), value(random));
        insert.exec();
    }
}

// Nanoseconds are turned into fractional milliseconds, so 1,234,567 ns gives 1.234567 ms.
double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Timings {
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    // Works on a sorted copy, so the recorded order is kept. An odd count returns the middle value
    // and an even count averages the two middle ones. With 15 runs, the sort timings hold 60
    // values, so the median is the mean of the 30th and 31st.
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    // Dereferences the maximum, so it needs at least one sample; main's check that runs is at
    // least 1 guarantees that.
    double slowest() const { return *std::max_element(values.begin(), values.end()); }
};

template <typename F> double timed(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // Pending events posted by the work, such as paints and layout, are handled before the clock
    // is read, so each sample includes the repaint.
    QApplication::processEvents();
    return elapsedMs(timer);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is constructed. A value the caller already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int products = 2500;
    int runs = 15;
    const QStringList args = app.arguments();
    // Arguments are read as flag/value pairs. A trailing flag without a value is ignored, and an
    // unknown flag skips the token after it. A non-numeric value becomes 0 through toInt and is
    // rejected by the check below.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--products"))
            products = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    if (products < 1 || runs < 1) {
        out << "usage: zoda-bench-allproductcomponents [--products N] [--runs N]\n";
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZODA.GDB"));
    const QString error = DatabaseCreator::createDatabase(path);
    if (!error.isEmpty()) {
        out << error << "\n";
        return 1;
    }
    Database db;
    db.setDatabaseName(path);
    insertProducts(db, products);
    // The products are stored before any browser opens.
    if (!db.commit()) {
        out << "cannot store the products\n";
        return 1;
    }

    Timings open, sort, search;
    for (int run = 0; run < runs; ++run) {
        AllProductComponentsWindow *window = nullptr;
        // window is captured by reference so that the pointer assigned inside the lambda is
        // visible after timed() returns.
        open.add(timed([&window, &db] {
            window = new AllProductComponentsWindow(db);
            window->show();
        }));
        for (int column : {2, 5, 1, 127})
            sort.add(timed([window, column] { window->onTitleClicked(column); }));
        // Narrowing key by key, then widening again back to every product.
        auto *searchEdit = window->findChild<QLineEdit *>(QStringLiteral("EdSzukaj"));
        // Three keys narrow the filter and three backspaces widen it again, so each run adds six
        // search samples and leaves the edit empty.
        for (const QString &key : {QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("r")})
            search.add(timed([searchEdit, &key] { searchEdit->insert(key); }));
        for (int i = 0; i < 3; ++i)
            search.add(timed([searchEdit] { searchEdit->backspace(); }));
        // After the last backspace the filter is empty, so the model must again hold every
        // inserted product.
        if (window->model()->rowCount() != products) {
            out << "the browser lost rows\n";
            return 1;
        }
        // Each run builds and deletes its own window, so every open sample includes a full load.
        delete window;
    }

    out << "Browser of all product components, " << products << " products x "
        << AllProductsModel::kColumnCount << " columns, " << runs << " runs (median / slowest, ms)\n";
    // The targets are only printed, not compared, so the exit code does not depend on them.
    out << QStringLiteral("  open:             %1 / %2   (target 500)\n").arg(open.median(), 0, 'f', 1).arg(open.slowest(), 0, 'f', 1);
    out << QStringLiteral("  sort click:       %1 / %2   (target 250)\n").arg(sort.median(), 0, 'f', 1).arg(sort.slowest(), 0, 'f', 1);
    out << QStringLiteral("  search keystroke: %1 / %2   (target 150)\n").arg(search.median(), 0, 'f', 1).arg(search.slowest(), 0, 'f', 1);
    return 0;
}
