/*
 * Qt Test cases for the analysis without norms: saving and reopening it through
 * WithoutNormsDocuments and WithoutNormsStorage, what lands in the analysis tables, rollback of
 * failed saves, the overwrite question, and the window's people edits, share check, day grids and
 * product picker. Each case builds its own TestDatabase, and most attach a MessageRecorder that
 * captures message boxes and answers the ones queued with answerNext. The helpers below snapshot
 * the tables (storedRows), read single stored values (stored) and build a window as if the user
 * had typed an analysis (typedWindow). Snapshots taken before and after a save show whether
 * anything was written.
 */
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/DayGrids.h"
#include "catalogues/ProductPickerDialog.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/AnalysisDocuments.h"
#include "app/WithoutNormsDocuments.h"
#include "db/MenuWorkTables.h"
#include "engine/WithoutNormsEngine.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using Weights = WithoutNormsModel::Weights;
using SaveResult = DocumentReplace::Outcome;

// Lets the Weights enum travel through QVariant, which QTest::addColumn<Weights> and QFETCH need.
Q_DECLARE_METATYPE(Weights)

namespace {

// The text of the question expected when a save meets a number already stored; overwriteQuestion
// checks whether the recorder saw it.
const QString kOverwriteQuestion = QStringLiteral("Analiza o tym numerze już istnieje.\nCzy chcesz nadpisać?");

// Wraps the fixture with market weights as the default, so most cases save with market weights
// unless a row asks otherwise.
WithoutNormsModel sample(const QString &number, int placeId, Weights weights = Weights::Market)
{
    return AnalysisFixtures::withoutNormsSample(number, placeId, weights);
}

// Stores the place of a throwaway sample (empty number, place id 0) and returns its id, which the
// cases then pass to sample so their analyses refer to a stored place.
int newPlace(TestDatabase &t)
{
    return AnalysisFixtures::insertPlace(t.db(), sample({}, 0).place);
}

// Every row of the five tables of the analyses, in a fixed order.
QStringList storedRows(TestDatabase &t)
{
    QStringList rows;
    // Tables are snapshotted in this fixed order, and the rows within each table are sorted below,
    // so two snapshots compare equal regardless of the order the database returns rows in.
    for (const char *table : {"ANALYSIS", "ANNORM", "ANPEOPLE", "ANPROD", "JADLOSPISY"}) {
        SqlQuery query = t.db().query();
        query.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        QStringList tableRows;
        while (query.next()) {
            QStringList values;
            // Each value goes through QVariant::toString, so a null and an empty string look alike
            // in the snapshot.
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            // One entry per row, in the form TABLE:value|value|..., so a difference names the
            // table it is in.
            tableRows << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
        tableRows.sort();
        rows << tableRows;
    }
    return rows;
}

// Reads one value; the SQL must use :N as its only placeholder, bound to the analysis number.
QVariant stored(TestDatabase &t, const QString &sql, const QString &number)
{
    SqlQuery query = t.db().query();
    query.prepare(sql).bind(QStringLiteral("N"), number).exec();
    return query.scalar();
}

// The new window holding the analysis, as after the user typed it, and its products and
// dishes in the catalogues the user picked them from.
WithoutNormsAnalysisWindow *typedWindow(WithoutNormsDocuments &documents, const WithoutNormsModel &model)
{
    // The products' names are written into the catalogue tables first, as if the user had picked
    // them from there.
    AnalysisFixtures::insertCatalogueNames(*testDb, model.products);
    WithoutNormsAnalysisWindow *window = documents.create();
    window->showModel(model);
    // Called after showModel so the shown entries are saved as a new analysis rather than as the
    // one loaded under that number; the "new" rows of overwriteQuestion expect the overwrite
    // question for such a window.
    window->startDuplicate();
    return window;
}

QLineEdit *edit(QWidget *window, const QString &name)
{
    return child<QLineEdit>(window, name);
}

} // namespace

// Each private slot is a Qt Test case; a slot ending in _data fills the rows that QFETCH reads in
// the slot of the same name.
class TestWithoutNorms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Polish locale by default, so decimal commas such as "33,3" and "6,5" are read and shown
        // as the cases expect.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }

    // Rows cover an apostrophe in the number, shares with decimals, and the three weight choices:
    // KIND_PROD 1 for market, 0 for edible and null for none. Each share is stored as its percent
    // divided by 100, e.g. "33,3" becomes 0.333.
    void saveAndOpenRoundTrip_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<Weights>("weights");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QVariant>("kindProd");
        QTest::addColumn<QList<double>>("fractions"); // WS1, WS2, WO, WP, WK
        const QStringList plain{"20", "15", "30", "10", "25"};
        QTest::newRow("market weights, an apostrophe in the number")
            << "A'1/2024" << Weights::Market << plain << QVariant(1) << QList<double>{0.2, 0.15, 0.3, 0.1, 0.25};
        QTest::newRow("edible weights, shares with decimals")
            << "B-2" << Weights::Edible << QStringList{"33,3", "33,3", "33,4", "0", "0"} << QVariant(0)
            << QList<double>{0.333, 0.333, 0.334, 0.0, 0.0};
        QTest::newRow("neither weight chosen: a null KIND_PROD")
            << "C3" << Weights::None << plain << QVariant() << QList<double>{0.2, 0.15, 0.3, 0.1, 0.25};
    }
    void saveAndOpenRoundTrip()
    {
        QFETCH(QString, number);
        QFETCH(Weights, weights);
        QFETCH(QStringList, shares);
        QFETCH(QVariant, kindProd);
        QFETCH(QList<double>, fractions);

        TestDatabase t;
        MessageRecorder messages;
        WithoutNormsModel saved = sample(number, newPlace(t), weights);
        // Replaces the sample's five share texts with the row's, meal by meal.
        std::copy(shares.begin(), shares.end(), saved.shares.begin());
        // Menu lines left in the work tables belong to no analysis without norms.
        t.exec(QStringLiteral("INSERT INTO JADL1 (POSILEK, POZYCJA, ILOSC) VALUES (1, 'Kakao', '200')"));

        WithoutNormsDocuments documents(t.db(), nullptr);
        typedWindow(documents, saved);
        // The save must succeed without any message box; on failure QVERIFY2 prints the last
        // message shown.
        QCOMPARE(documents.save(), SaveResult::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        // %1 is replaced by the header column to read.
        const QString header = QStringLiteral("SELECT %1 FROM ANALYSIS WHERE AN_NUMBER = :N");
        // Both RODZAJ and KIND_MENU carry the kind text of an analysis without norms.
        QCOMPARE(stored(t, header.arg("RODZAJ"), number).toString(), QStringLiteral("Analiza bez norm"));
        QCOMPARE(stored(t, header.arg("KIND_MENU"), number).toString(), QStringLiteral("Analiza bez norm"));
        // The dates come from the fixture and are stored as text in year/month/day form.
        QCOMPARE(stored(t, header.arg("FROMD"), number).toString(), QStringLiteral("2024/03/04"));
        QCOMPARE(stored(t, header.arg("TOD"), number).toString(), QStringLiteral("2024/03/13"));
        QCOMPARE(stored(t, header.arg("WEIGHT"), number).toDouble(), 1.0);
        // KIND_PROD is null exactly when no weight was chosen; its value is compared only when it
        // is not null.
        QCOMPARE(stored(t, header.arg("KIND_PROD"), number).isNull(), kindProd.isNull());
        if (!kindProd.isNull())
            QCOMPARE(stored(t, header.arg("KIND_PROD"), number).toInt(), kindProd.toInt());
        const QStringList shareColumns{"WS1", "WS2", "WO", "WP", "WK"};
        // Each share column holds the fraction, not the typed percent.
        for (int meal = 0; meal < 5; ++meal)
            QCOMPARE(stored(t, header.arg(shareColumns[meal]), number).toDouble(), fractions[meal]);
        // Days with an empty people edit have no row.
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = :N"), number).toInt(), 2);
        // Days are numbered from 1; the fixture's people are 12 on day 1 and 7 on day 3.
        for (const auto &[day, people] : {std::pair{1, 12.0}, std::pair{3, 7.0}})
            QCOMPARE(stored(t, QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = :N AND DAY_NO = %1").arg(day),
                            number)
                         .toDouble(),
                     people);
        // The fixture's three product rows are all stored, the rye bread one with its decimal
        // quantity kept.
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM ANPROD WHERE AN_NO = :N"), number).toInt(), 3);
        QCOMPARE(stored(t, QStringLiteral("SELECT QUANTITY FROM ANPROD WHERE AN_NO = :N AND PRODUCT = 'Chleb żytni'"),
                        number)
                     .toDouble(),
                 100.5);
        // No norm rows are written for this kind, and the menu line left in JADL1 is not copied
        // into JADLOSPISY.
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM ANNORM WHERE AN_ID = :N"), number).toInt(), 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADLOSPISY")).toInt(), 0);

        // Closed, then opened into a new window.
        documents.close();
        // close leaves the documents without a window, so the load below must open a new one.
        QVERIFY(!documents.window());
        WithoutNormsAnalysisWindow *window = documents.load(number);
        QVERIFY(window);
        WithoutNormsModel expected = saved;
        // loadedNumber and loadedVersion take part in model equality, so the expected model gets
        // the values a load should set.
        expected.loadedNumber = number;
        // The version of the stored header it was opened as.
        expected.loadedVersion =
            stored(t, QStringLiteral("SELECT RDB$RECORD_VERSION FROM ANALYSIS WHERE AN_NUMBER = :N"), number).toLongLong();
        // A non-zero version makes sure the comparison below checks the version the load read
        // rather than a default.
        QVERIFY(expected.loadedVersion != 0);
        const WithoutNormsModel opened = window->toModel();
        // Field-by-field comparisons come before the whole-model one so a failure shows which part
        // differs; weights are cast to int so QCOMPARE can print them.
        QCOMPARE(opened.place, expected.place);
        QCOMPARE(opened.shares, expected.shares);
        QCOMPARE(opened.dayPeople, expected.dayPeople);
        QCOMPARE(opened.products, expected.products);
        QCOMPARE(int(opened.weights), int(expected.weights));
        QVERIFY(opened == expected);
        QVERIFY(edit(window, "AnNoEdit")->isReadOnly());
        // The total is the sum of the stored day counts, 12 + 7 = 19.
        QCOMPARE(edit(window, "AllPeople")->text(), QStringLiteral("19"));
        QCOMPARE(window->marketWeights(), weights == Weights::Market);

        QVERIFY(messages.messages().isEmpty());

        // Opened again into the same window, after other entries dropped with "Nie": every
        // people edit is the stored one.
        edit(window, "PeopleEdit2")->setText(QStringLiteral("99"));
        messages.answerNext(QMessageBox::No);
        QVERIFY(documents.load(number) == window);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Analiza została zmieniona.\nCzy zapisać zmiany?"));
        QVERIFY(window->toModel() == expected);
    }

    // Opened and saved again and again, the product rows of every day keep the order they
    // were saved in.
    void productRowsKeepTheirOrderOverManySaves()
    {
        TestDatabase t;
        MessageRecorder messages;
        WithoutNormsModel model = sample(QStringLiteral("P/1"), newPlace(t));
        // Forty rows per day make order changes likely to show over many saves and loads.
        for (int day = 0; day < kAnalysisDays; ++day) {
            model.products[day].clear();
            // Names follow (row * 17 + day) % 40; since 17 and 40 share no factor, each day's
            // forty names are distinct and out of alphabetical order, e.g. day 0 starts Produkt 0,
            // Produkt 17, Produkt 34.
            for (int row = 0; row < 40; ++row)
                model.products[day] << DayProductRow{QStringLiteral("Produkt %1").arg((row * 17 + day) % 40),
                                                     QString::number(row + 1), QStringLiteral("O"), QStringLiteral("I")};
        }
        // Storage is used directly, with no window, so only the save and load order is exercised.
        WithoutNormsStorage storage(t.db());
        QCOMPARE(storage.save(model), SaveResult::Saved);

        QStringList reordered;
        // Thirty cycles; each closes the connection, loads the analysis and saves what was loaded.
        for (int reload = 1; reload <= 30; ++reload) {
            t.db().close();
            std::optional<WithoutNormsModel> opened = storage.load(model.number);
            QVERIFY(opened);
            // Compared with the first saved model, not the previous load, and every differing
            // cycle is collected so the failure lists all of them.
            if (opened->products != model.products)
                reordered << QString::number(reload);
            QCOMPARE(storage.save(*opened), SaveResult::Saved);
        }
        QVERIFY2(reordered.isEmpty(), qPrintable(QStringLiteral("reloads reordered: ") + reordered.join(QLatin1Char(' '))));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }

    // One row per kind of fault, each with the exact single message the save must show.
    void failedSaveLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("a quantity that is not a number") << "quantity"
                                                         << "Niepoprawna ilość produktu „Mleko 2% tłuszczu” w dniu 1: „25O”.";
        QTest::newRow("letters in a people edit") << "people" << "Niepoprawna liczba osób w dniu 4: „12abc”.";
        QTest::newRow("a share that is not a number")
            << "share" << "Niepoprawny procent całodziennego wyżywienia (obiad): „,”.";
        QTest::newRow("commit refused by the database") << "commit" << "Błąd zapisu danych do bazy.";
    }
    void failedSaveLeavesEveryTableAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        const int placeId = newPlace(t);
        // A stored analysis with norms (Z1) and one without (B1), so the snapshot holds rows of
        // both kinds.
        AnalysisFixtures::insertNorms(t.db());
        QCOMPARE(AnalysisStorage(t.db()).save(AnalysisFixtures::sample(1, QStringLiteral("Z1"), placeId)),
                 DocumentReplace::Outcome::Saved);
        QCOMPARE(WithoutNormsStorage(t.db()).save(sample(QStringLiteral("B1"), placeId)), SaveResult::Saved);
        // For the commit row a database exception and a trigger fired on transaction commit refuse
        // any commit while ANPROD holds a product named 'Odmowa'; the DDL is committed before the
        // snapshot so it is not part of the save.
        if (fault == QLatin1String("commit")) {
            QSqlQuery ddl(t.db().connection());
            QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'")));
            QVERIFY(ddl.exec(QStringLiteral(
                "CREATE TRIGGER REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                "IF (EXISTS(SELECT 1 FROM ANPROD WHERE PRODUCT = 'Odmowa')) THEN EXCEPTION E_REFUSED; END")));
            QVERIFY(t.db().commitTransaction());
        }
        // Snapshot taken after all setup, so only the failing save can make it differ.
        const QStringList before = storedRows(t);

        // Opened, changed everywhere, and saved with one fault.
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.load(QStringLiteral("B1"));
        QVERIFY(window);
        edit(window, "PeopleEdit2")->setText(QStringLiteral("5"));
        // Every row adds 'Odmowa' to day 2; only the commit row has the trigger that refuses it,
        // while the other rows fail on their invalid entry.
        DayGrids::append(window->dayGrid(2), {QStringLiteral("Odmowa"), QStringLiteral("1"), QStringLiteral("C"),
                                                    QStringLiteral("I")});
        // Catalogue names are added for every product shown, 'Odmowa' included.
        AnalysisFixtures::insertCatalogueNames(t.db(), window->toModel().products);
        // "25O" ends in a letter, so the quantity cannot be read as a number; the people and share
        // faults are typed the same way.
        if (fault == QLatin1String("quantity"))
            window->dayGrid(1)->item(0, 1)->setText(QStringLiteral("25O"));
        else if (fault == QLatin1String("people"))
            edit(window, "PeopleEdit4")->setText(QStringLiteral("12abc"));
        else if (fault == QLatin1String("share"))
            edit(window, "MEOProc")->setText(QStringLiteral(","));
        // The model is taken before saving and old messages are cleared, so only the save's
        // message is counted.
        const WithoutNormsModel edited = window->toModel();
        messages.clear();

        QVERIFY(documents.save() != SaveResult::Saved);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), message);
        // Nothing reaches any table, including the header and people rows changed alongside the
        // fault.
        QCOMPARE(storedRows(t), before);
        // The window keeps the user's entries.
        QVERIFY(documents.window() == window);
        QVERIFY(window->toModel() == edited);
    }

    // An older database may hold a fraction of a day's people (6,5): the window shows it,
    // counts it in "Liczba osób ogółem" as the engine counts it, and "Zapisz" stores it back
    // as it stands. Typed people stay whole.
    void storedFractionOfPeopleCountsAsTheEngineCountsIt()
    {
        TestDatabase t;
        MessageRecorder messages;
        const QString number = QStringLiteral("U/1");
        // Kept const because it is only stored and then read back.
        const WithoutNormsModel model = sample(number, newPlace(t)); // 12 people on day 1, 7 on day 3
        AnalysisFixtures::insertCatalogueNames(t.db(), model.products);
        QCOMPARE(WithoutNormsStorage(t.db()).save(model), SaveResult::Saved);
        // The fraction is written straight into the table and committed, since the people edits
        // refuse a comma.
        t.exec(QStringLiteral("UPDATE ANPEOPLE SET PEOPLECOUNT = 6.5 WHERE DAY_NO = 1"));
        QVERIFY(t.db().commitTransaction());

        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.load(number);
        QVERIFY(window);
        QCOMPARE(edit(window, "PeopleEdit1")->text(), QStringLiteral("6,5"));
        // The total counts the fraction: 6,5 + 7 = 13,5.
        QCOMPARE(edit(window, "AllPeople")->text(), QStringLiteral("13,5"));
        // The engine's people count for the whole menu must match the window's total.
        const WithoutNormsResult result = WithoutNormsEngine().compute(t.db(), {number, RangeCodes::kWholeMenu});
        QCOMPARE(window->peopleTotal(), result.people);

        QCOMPARE(documents.save(), SaveResult::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        const QString dayPeople = QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = :N AND DAY_NO = %1");
        // Saving stores 6.5 back unchanged and leaves day 3 at 7.
        QCOMPARE(stored(t, dayPeople.arg(1), number).toDouble(), 6.5);
        QCOMPARE(stored(t, dayPeople.arg(3), number).toDouble(), 7.0);

        // A typed count takes no decimal comma.
        QLineEdit *people = edit(window, "PeopleEdit2");
        typeText(people, QStringLiteral("2,5"));
        // The comma is refused and the digits kept, so "2,5" becomes "25".
        QCOMPARE(people->text(), QStringLiteral("25"));
    }

    // Pasted text containing letters is refused as a whole and leaves the edit empty, while typed
    // letters are dropped one by one, so "1x2" becomes "12".
    void pastingLettersIntoAPeopleEditIsRefused()
    {
        TestDatabase t;
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.create();
        QLineEdit *people = edit(window, "PeopleEdit1");
        QApplication::clipboard()->setText(QStringLiteral("12abc"));
        people->paste();
        QCOMPARE(people->text(), QString());
        typeText(people, QStringLiteral("1x2"));
        QCOMPARE(people->text(), QStringLiteral("12"));
    }

    // Rows pair the kind already stored under the number with how the window got that number;
    // asked is whether the overwrite question appears, answer the queued reply, replaced whether
    // the stored analysis ends up replaced.
    void overwriteQuestion_data()
    {
        QTest::addColumn<QString>("storedKind"); // "without" or "with" norms
        QTest::addColumn<QString>("how");        // "new", "opened" or "duplicated"
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("new number stored without norms, No") << "without" << "new" << true << false << false;
        QTest::newRow("new number stored without norms, Yes") << "without" << "new" << true << true << true;
        QTest::newRow("new number stored with norms, Yes") << "with" << "new" << true << true << true;
        QTest::newRow("new number stored with norms, No") << "with" << "new" << true << false << false;
        QTest::newRow("its own loaded number") << "without" << "opened" << false << false << true;
        QTest::newRow("after Powiel, under the same number") << "without" << "duplicated" << true << false << false;
    }
    void overwriteQuestion()
    {
        QFETCH(QString, storedKind);
        QFETCH(QString, how);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(bool, replaced);
        TestDatabase t;
        MessageRecorder messages;
        const int placeId = newPlace(t);
        // The apostrophe checks that the number survives the queries that look it up.
        const QString number = QStringLiteral("N'7");
        if (storedKind == QLatin1String("with")) {
            AnalysisFixtures::insertNorms(t.db());
            QCOMPARE(AnalysisStorage(t.db()).save(AnalysisFixtures::sample(1, number, placeId)),
                     DocumentReplace::Outcome::Saved);
        } else {
            QCOMPARE(WithoutNormsStorage(t.db()).save(sample(number, placeId)), SaveResult::Saved);
        }
        const QStringList before = storedRows(t);

        WithoutNormsDocuments documents(t.db(), nullptr);
        // One product fewer on day 1 and edible weights; the opened and duplicated paths below
        // make the same change, which the checks after a replacement look for.
        WithoutNormsModel changed = sample(number, placeId, Weights::Edible);
        changed.products[0].removeLast();
        WithoutNormsAnalysisWindow *window = nullptr;
        if (how == QLatin1String("new")) {
            window = typedWindow(documents, changed);
        } else {
            window = documents.load(number);
            QVERIFY(window);
            if (how == QLatin1String("duplicated"))
                window->startDuplicate();
            // Mirrors the removeLast above, and RadioButton2 chooses edible weights as in the
            // picker case.
            window->dayGrid(1)->removeRow(1);
            child<QRadioButton>(window, "RadioButton2")->setChecked(true);
        }
        AnalysisFixtures::insertCatalogueNames(t.db(), window->toModel().products);
        // An answer is queued only when the question is expected; none is queued for the loaded
        // number's own save.
        if (asked)
            messages.answerNext(answer ? QMessageBox::Yes : QMessageBox::No);
        // The outcome is judged from the messages and tables, not from the returned value.
        documents.save();

        QCOMPARE(messages.contains(kOverwriteQuestion), asked);
        if (asked)
            QCOMPARE(messages.messages().first().title, QStringLiteral("Uwaga"));
        // When not replaced, every table must equal the snapshot, including the analysis with
        // norms.
        if (!replaced) {
            QCOMPARE(storedRows(t), before);
            return;
        }
        // One analysis without norms under the number, and nothing left of the replaced one.
        const std::optional<WithoutNormsModel> now = WithoutNormsStorage(t.db()).load(number);
        QVERIFY(now);
        QCOMPARE(now->products[0].size(), 1);
        QCOMPARE(int(now->weights), int(Weights::Edible));
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = :N"), number).toInt(), 1);
        QCOMPARE(stored(t, QStringLiteral("SELECT RODZAJ FROM ANALYSIS WHERE AN_NUMBER = :N"), number).toString(),
                 QStringLiteral("Analiza bez norm"));
        // No norm, menu or extra people rows remain under the number; in the "with" rows the
        // replaced analysis with norms had norm rows.
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM ANNORM WHERE AN_ID = :N"), number).toInt(), 0);
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM JADLOSPISY WHERE AN_NO = :N"), number).toInt(), 0);
        QCOMPARE(stored(t, QStringLiteral("SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = :N"), number).toInt(), 2);
    }

    // A new window starts on the first page with an editable empty number, today's dates, default
    // shares, empty people edits and one closing row per day grid.
    void newWindow()
    {
        TestDatabase t;
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.create();
        QCOMPARE(window->windowTitle(), QStringLiteral("Analiza tylko wartości składników"));
        QCOMPARE(child<QTabWidget>(window, "PageControl1")->currentIndex(), 0);
        QCOMPARE(window->number(), QString());
        QVERIFY(!edit(window, "AnNoEdit")->isReadOnly());
        QCOMPARE(child<QDateEdit>(window, "FromEdit")->date(), QDate::currentDate());
        QCOMPARE(child<QDateEdit>(window, "ToEdit")->date(), QDate::currentDate());
        const WithoutNormsModel model = window->toModel();
        QCOMPARE(model.shares, AnalysisModel::kDefaultShares);
        QCOMPARE(model.dayPeople, (std::array<QString, kAnalysisDays>{}));
        QCOMPARE(edit(window, "AllPeople")->text(), QString());
        for (int day = 1; day <= kAnalysisDays; ++day)
            QCOMPARE(window->dayGrid(day)->rowCount(), 1); // the closing empty row below the titles
        // Market weights are chosen, so a new analysis is never read with edible weights unasked.
        QVERIFY(window->marketWeights());
        QCOMPARE(int(model.weights), int(Weights::Market));
    }

    // The shares must add up to 100: 33,3 + 33,3 + 33,4 = 100,0 passes, 25 + 10 + 30 + 10 + 24 =
    // 99 is refused, and a malformed share is reported with its meal's name.
    void productsPageChecksTheSharesAndEnablesTheDaysWithPeople_data()
    {
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("message");
        QTest::newRow("adding up to 99") << QStringList{"25", "10", "30", "10", "24"}
                                         << "Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100.";
        QTest::newRow("five times 20") << QStringList{"20", "20", "20", "20", "20"} << "";
        QTest::newRow("thirds in tenths, compared in hundredths") << QStringList{"33,3", "33,3", "33,4", "0", "0"} << "";
        QTest::newRow("a share that is not a number")
            << QStringList{"25", "1,2,", "30", "10", "25"}
            << "Niepoprawny procent całodziennego wyżywienia (II śniadanie): „1,2,”.";
    }
    void productsPageChecksTheSharesAndEnablesTheDaysWithPeople()
    {
        QFETCH(QStringList, shares);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.create();
        const QStringList shareNames{"ME1SProc", "ME2SProc", "MEOProc", "MEPProc", "MEKProc"};
        for (int meal = 0; meal < 5; ++meal)
            edit(window, shareNames[meal])->setText(shares[meal]);
        // Only days 1 and 2 get people edits typed into them, day 2 with 0.
        typeText(edit(window, "PeopleEdit1"), QStringLiteral("10"));
        typeText(edit(window, "PeopleEdit2"), QStringLiteral("0"));

        auto *pages = child<QTabWidget>(window, "PageControl1");
        // Switching to the products page runs the share check.
        pages->setCurrentIndex(2);
        auto *days = child<QTabWidget>(window, "Prod");
        QCOMPARE(messages.lastText(), message);
        for (int day = 0; day < kAnalysisDays; ++day)
            QCOMPARE(days->isTabEnabled(day), message.isEmpty() ? day < 2 : true);
        if (!message.isEmpty())
            QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
    }

    void totalOfPeopleFollowsTheEdits()
    {
        TestDatabase t;
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.create();
        QLineEdit *total = edit(window, "AllPeople");
        // Retypes the edit and presses Return, as the user would, so the total is recomputed.
        auto enter = [&](const char *name, const QString &text) {
            retypeText(edit(window, QLatin1String(name)), text);
            QTest::keyClick(edit(window, QLatin1String(name)), Qt::Key_Return);
        };
        enter("PeopleEdit1", QStringLiteral("10"));
        enter("PeopleEdit2", QStringLiteral("5"));
        // 10 + 5 = 15, then 7 + 5 = 12, then 7 with day 2 emptied.
        QCOMPARE(total->text(), QStringLiteral("15"));
        enter("PeopleEdit1", QStringLiteral("7"));
        QCOMPARE(total->text(), QStringLiteral("12"));
        enter("PeopleEdit2", QString());
        QCOMPARE(total->text(), QStringLiteral("7"));
        // Letters are refused, so day 1 ends empty too and the total shows "0" rather than the
        // blank of a new window.
        enter("PeopleEdit1", QStringLiteral("abc"));
        QCOMPARE(total->text(), QStringLiteral("0"));
        QCOMPARE(window->peopleTotal(), 0.0);
    }

    void deleteNeverTakesTheClosingRow()
    {
        TestDatabase t;
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.create();
        QTableWidget *grid = window->dayGrid(3);
        // Opens the grid's context menu on the selected row, closes it again and triggers its
        // delete action directly.
        auto removeRow = [&](int row) {
            grid->setCurrentCell(row, 0);
            grid->selectRow(row);
            emit grid->customContextMenuRequested(QPoint(1, 1));
            child<QMenu>(window, QStringLiteral("PopupMenu1"))->hide();
            child<QMenu>(window, QStringLiteral("PopupMenu1"))->findChild<QAction *>(QStringLiteral("Usu1"))->trigger();
        };
        // The only row is the closing row, so deleting it leaves the grid as it was.
        removeRow(0);
        QCOMPARE(grid->rowCount(), 1);
        for (const char *name : {"Mleko", "Chleb", "Masło"})
            DayGrids::append(grid, {QString::fromUtf8(name), QStringLiteral("10"), QStringLiteral("S1"), QStringLiteral("I")});
        // After three appended rows the closing row is row 3, and it stays.
        removeRow(3); // the closing row
        QCOMPARE(grid->rowCount(), 4);
        // Deleting row 1 takes "Chleb" and leaves the closing row last.
        removeRow(1);
        QCOMPARE(columnTexts(grid, 0), (QStringList{"Mleko", "Masło", ""}));
    }

    // factor is the day's people passed to the picker for per-person quantities; 0 means none,
    // which disables that check box. The edible column chooses which catalogue the search shows.
    void pickerGetsTheDaysPeopleAndTheWeights_data()
    {
        QTest::addColumn<QString>("people");
        QTest::addColumn<bool>("edible");
        QTest::addColumn<double>("factor"); // of "na osobę"; 0: none
        QTest::addColumn<QStringList>("found");
        QTest::newRow("12 people, market weights") << "12" << false << 12.0 << QStringList{"Mleko 2% tłuszczu"};
        // As the engine divides the day's rows by them.
        QTest::newRow("a stored fraction of people") << "6,5" << false << 6.5 << QStringList{"Mleko 2% tłuszczu"};
        QTest::newRow("empty people edit, edible weights") << "" << true << 0.0 << QStringList{"Mleko jadalne"};
        QTest::newRow("no people") << "0" << false << 0.0 << QStringList{"Mleko 2% tłuszczu"};
    }
    void pickerGetsTheDaysPeopleAndTheWeights()
    {
        QFETCH(QString, people);
        QFETCH(bool, edible);
        QFETCH(double, factor);
        QFETCH(QStringList, found);
        // An empty edit or 0 people gives no per-person factor.
        const bool perPerson = factor > 0;
        TestDatabase t;
        // The same code in the market-weight and edible-weight catalogues, under different names,
        // so the search shows which catalogue is used.
        t.exec(QStringLiteral("INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (1, '10001', 'Mleko 2% tłuszczu')"));
        t.exec(QStringLiteral("INSERT INTO WOPJAD01 (LP, KOD, NAZ_PROD) VALUES (1, '10001', 'Mleko jadalne')"));
        // One product of each base for the approvals, at either weight.
        for (const char *table : {"WOPRYN01", "WOPJAD01"})
            t.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD) VALUES (2, '20001', 'A')").arg(QLatin1String(table)));
        // One entry in each own-products table and one dish, so each base can be approved
        // whichever weights are chosen.
        for (const char *table : {"RYNKW", "JADW"})
            t.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD) VALUES (1, 'W01', 'B')").arg(QLatin1String(table)));
        t.exec(QStringLiteral("INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P01', 'C', 250)"));
        ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DayProducts);
        // The window opens this picker through the global pointer, which is reset at the end of
        // the case.
        productPickerDialog = &picker;
        WithoutNormsDocuments documents(t.db(), nullptr);
        WithoutNormsAnalysisWindow *window = documents.create();
        edit(window, "PeopleEdit4")->setText(people);
        child<QRadioButton>(window, edible ? "RadioButton2" : "RadioButton1")->setChecked(true);

        // Opens the picker for day 4, the day whose people edit was set.
        window->onPickProductsClicked(4);
        QVERIFY(picker.isVisible());
        QCOMPARE(child<QCheckBox>(&picker, "CheckBox1")->isEnabled(), perPerson);
        if (perPerson)
            QCOMPARE(*picker.personsFactor(), factor);
        child<QLineEdit>(&picker, "EdSzukaj")->setText(QStringLiteral("mle"));
        QCOMPARE(columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0), found);

        // The approved entries land on the day's grid in the picker's order.
        const struct {
            QCheckBox *base;
            const char *name;
            int meal;
        } approvals[] = {{child<QCheckBox>(&picker, "CheckIZZ"), "A", 2}, {child<QCheckBox>(&picker, "CheckWlasna"), "B", 2}, {child<QCheckBox>(&picker, "CheckPotrawy"), "C", 4}};
        for (const auto &approval : approvals) {
            approval.base->click();
            child<QLineEdit>(&picker, "EdSzukaj")->setText(QString::fromLatin1(approval.name));
            child<QTableWidget>(&picker, "ProdGrid")->selectAll();
            child<QRadioButton>(&picker, QStringLiteral("RadioPos%1").arg(approval.meal))->click();
            child<QLineEdit>(&picker, "Ilosc")->setText(QStringLiteral("1"));
            child<QPushButton>(&picker, "ZatwierdzBut")->click();
        }
        // The three approved entries are collected before the dialog is accepted.
        QCOMPARE(int(picker.chosenRows().size()), 3);
        picker.accept();
        QCOMPARE(columnTexts(window->dayGrid(4), 0), (QStringList{"A", "B", "C", ""}));
        // The fourth column records the base each row came from, and the closing row stays last;
        // day 3 keeps only its closing row.
        QCOMPARE(columnTexts(window->dayGrid(4), 3), (QStringList{"I", "W", "P", ""}));
        QCOMPARE(window->dayGrid(3)->rowCount(), 1);
        productPickerDialog = nullptr;
    }
};

// QTEST_MAIN builds the application and runs every slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWithoutNorms)
#include "tst_withoutnorms.moc"
