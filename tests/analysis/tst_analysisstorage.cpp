/*
 * Tests how analyses are stored and opened: the header columns of each kind, a round trip through
 * the document window, saves that fail or are refused without touching the stored version, the
 * overwrite question, deletion, norm groups removed after a save, opening into the open window, a
 * missing institution and the parsing of stored dates. Most cases save a fixture through
 * DocumentSave::run or AnalysisDocuments::save, then read the tables back with the small query
 * helpers below. Refusals are set up with DDL committed before the save, so they act inside the
 * save's own transaction. MessageRecorder collects every message shown and answers questions, so
 * tests count and compare messages.
 */
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "app/DocumentSave.h"
#include "WidgetDriving.h"

#include "db/MenuWorkTables.h"
#include "analysis/DayGrids.h"
#include "analysis/AnalysisWindow.h"
#include "app/AnalysisDocuments.h"
#include "analysis/AnalysisStorage.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/OpenDocumentDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace AnalysisFixtures;

namespace {

// Matched against the recorded messages in overwriteQuestion to tell whether the save asked before
// replacing.
const QString kOverwriteQuestion = QStringLiteral("Analiza o tym numerze już istnieje.\nCzy chcesz nadpisać?");

// Counts of every table of the document under a number.
QList<int> documentRowCounts(TestDatabase &t, const QString &number)
{
    // The counts come in a fixed order: ANALYSIS, ANNORM, ANPEOPLE, ANPROD, JADLOSPISY. Comparing
    // two lists shows any row added or removed in any table, and five zeros mean the document is
    // gone.
    QList<int> counts;
    for (const char *sql : {"SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = :N",
                            "SELECT COUNT(*) FROM ANNORM WHERE AN_ID = :N", "SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = :N",
                            "SELECT COUNT(*) FROM ANPROD WHERE AN_NO = :N", "SELECT COUNT(*) FROM JADLOSPISY WHERE AN_NO = :N"}) {
        SqlQuery query = t.db().query();
        // Every query binds the same :N placeholder to the analysis number; only the key column
        // differs between tables.
        query.prepare(QString::fromLatin1(sql)).bind(QStringLiteral("N"), number).exec();
        counts << query.scalar().toInt();
    }
    return counts;
}

// Runs a query that must use :N for the number and returns the first column of its first row, as
// the scalar helper gives it.
QVariant storedValue(TestDatabase &t, const QString &sql, const QString &number)
{
    SqlQuery query = t.db().query();
    query.prepare(sql).bind(QStringLiteral("N"), number).exec();
    return query.scalar();
}

// An open window holding the analysis, with its menu in the work tables, as after the user
// typed it, and its products and dishes in the catalogues the user picked them from.
AnalysisWindow *showInNewWindow(AnalysisDocuments &documents, TestDatabase &t, const AnalysisModel &model)
{
    // The catalogue names are inserted before the model is shown, so the products exist in the
    // catalogue when the window checks or saves them.
    insertCatalogueNames(t.db(), model.products);
    AnalysisWindow *window = documents.create(model.kind);
    window->showModel(model);
    // Makes the number editable, as in a new window, unlike the read-only number of an opened
    // analysis.
    window->setNumberEditable(true);
    // The menu is put into the work tables rather than the window, because save and load keep it
    // there.
    MenuWorkTables::replace(t.db(), model.menu);
    return window;
}

// The ANPEOPLE rows of the analysis as "day:count", in day order.
QStringList dayPeopleRows(TestDatabase &t, const QString &number)
{
    QStringList rows;
    SqlQuery query = t.db().query();
    query.prepare(QStringLiteral("SELECT DAY_NO, PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = :N ORDER BY DAY_NO"))
        .bind(QStringLiteral("N"), number)
        .exec();
    while (query.next())
        rows << QStringLiteral("%1:%2").arg(query.value(0).toInt()).arg(query.value(1).toDouble());
    return rows;
}

// "NULL" or the stored value as text.
QString nullOrText(const QVariant &value)
{
    // QString::number drops trailing zeros, so the stored 0.75 prints as "0.75" and 1 as "1".
    return value.isNull() ? QStringLiteral("NULL") : QString::number(value.toDouble());
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry the weights enum as a data column.
Q_DECLARE_METATYPE(WithoutNormsModel::Weights)

class TestAnalysisStorage : public QObject {
    Q_OBJECT
private slots:
    // Either kind of analysis stores its header in the same row: MULTIPLY belongs to the
    // analysis with norms and KIND_PROD to the one without, the other stays NULL; a day
    // with people gets one ANPEOPLE row.
    void headerAndDayPeopleOfEachKind_data()
    {
        QTest::addColumn<int>("kind"); // 0: without norms
        // Used only by the without-norms rows; the rows with norms pass Weights::None.
        QTest::addColumn<WithoutNormsModel::Weights>("weights");
        QTest::addColumn<QString>("kindMenu");
        QTest::addColumn<QString>("multiply");
        QTest::addColumn<QString>("kindProd");
        QTest::addColumn<QStringList>("people");
        const QString withoutNorms = QStringLiteral("Analiza bez norm");
        using Weights = WithoutNormsModel::Weights;
        QTest::newRow("healthy") << 1 << Weights::None << "Całodzienny" << "0.75" << "NULL"
                                 << QStringList{"1:8", "2:1.75"};
        QTest::newRow("sick") << 2 << Weights::None << "Całodzienny" << "1.2" << "NULL" << QStringList{"1:1.2", "2:0.9"};
        QTest::newRow("prophylactic meal") << 3 << Weights::None << "Całodzienny" << "1.5" << "NULL"
                                           << QStringList{"1:30", "2:25"};
        // Market weights store KIND_PROD 1, edible weights 0, and no choice leaves it NULL;
        // MULTIPLY stays NULL in all three.
        QTest::newRow("without norms, market weights")
            << 0 << Weights::Market << withoutNorms << "NULL" << "1" << QStringList{"1:12", "3:7"};
        QTest::newRow("without norms, edible weights")
            << 0 << Weights::Edible << withoutNorms << "NULL" << "0" << QStringList{"1:12", "3:7"};
        QTest::newRow("without norms, no weights chosen")
            << 0 << Weights::None << withoutNorms << "NULL" << "NULL" << QStringList{"1:12", "3:7"};
    }
    void headerAndDayPeopleOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(WithoutNormsModel::Weights, weights);
        QFETCH(QString, kindMenu);
        QFETCH(QString, multiply);
        QFETCH(QString, kindProd);
        QFETCH(QStringList, people);

        TestDatabase t;
        MessageRecorder messages;
        const QString number = QStringLiteral("K-1");
        // Kind 0 goes through WithoutNormsStorage and checks only that the day people come back
        // the same; the other kinds compare the whole reopened analysis.
        if (kind == 0) {
            WithoutNormsModel model = withoutNormsSample(number, 0, weights);
            // The sample is built with place id 0, then given the id of its stored place.
            model.place.id = insertPlace(t.db(), model.place);
            WithoutNormsStorage storage(t.db());
            QCOMPARE(DocumentSave::run(storage, nullptr, model), DocumentReplace::Outcome::Saved);
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            const std::optional<WithoutNormsModel> opened = storage.load(number);
            QVERIFY(opened);
            QCOMPARE(opened->dayPeople, model.dayPeople);
        } else {
            insertNorms(t.db());
            // A throwaway sample supplies the place to insert, and the real sample is then built
            // with the inserted id.
            const AnalysisModel model = sample(kind, number, insertPlace(t.db(), sample(kind, number, 0).place));
            AnalysisStorage storage(t.db());
            QCOMPARE(DocumentSave::run(storage, nullptr, model), DocumentReplace::Outcome::Saved);
            const std::optional<AnalysisModel> opened = storage.load(number);
            QVERIFY(opened);
            // The fixture's reopened(model) is the form a saved model takes once opened, so it is
            // compared with that rather than with the model itself.
            QVERIFY(sameAnalysis(*opened, reopened(model)));
        }
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        // Each header column is read by putting its name into this template.
        const QString header = QStringLiteral("SELECT %1 FROM ANALYSIS WHERE AN_NUMBER = :N");
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("KIND_MENU")), number).toString(), kindMenu);
        QCOMPARE(nullOrText(storedValue(t, header.arg(QStringLiteral("MULTIPLY")), number)), multiply);
        QCOMPARE(nullOrText(storedValue(t, header.arg(QStringLiteral("KIND_PROD")), number)), kindProd);
        // Checks the stored ANPEOPLE rows directly, in day order, beyond what the round trip
        // compares.
        QCOMPARE(dayPeopleRows(t, number), people);
    }
    void saveAndOpenRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<double>("multiply");
        // Shares are stored as fractions of one, e.g. a typed 25 becomes 0.25, in the meal order
        // of the columns WS1, WS2, WO, WP and WK.
        QTest::addColumn<QList<double>>("fractions"); // WS1, WS2, WO, WP, WK
        QTest::addColumn<QList<double>>("people");    // ANPEOPLE by day
        // The expected count of ANNORM rows for the analysis, which differs by kind in the sample
        // data.
        QTest::addColumn<int>("normRows");
        QTest::newRow("healthy, nursery multiplier, both norm bases")
            << 1 << "A/1 'próba'" << "Dla osób zdrowych" << 0.75 << QList<double>{0.25, 0.1, 0.3, 0.1, 0.25}
            << QList<double>{8.0, 1.75} << 3;
        QTest::newRow("sick, one-course dinner, no height in descriptions")
            << 2 << "B-2" << "Dla osób chorych" << 1.2 << QList<double>{0.31, 0.1, 0.18, 0.1, 0.31}
            << QList<double>{1.2, 0.9} << 2;
        QTest::newRow("prophylactic meal, people per day")
            << 3 << "C3" << "Posiłek profilaktyczny" << 1.5 << QList<double>{0.25, 0.1, 0.3, 0.1, 0.25}
            << QList<double>{30.0, 25.0} << 2;
    }
    void saveAndOpenRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, rodzaj);
        QFETCH(double, multiply);
        QFETCH(QList<double>, fractions);
        QFETCH(QList<double>, people);
        QFETCH(int, normRows);

        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        // The place comes from a throwaway sample of the same kind, and the saved model then
        // refers to the inserted id.
        const AnalysisModel saved = sample(kind, number, insertPlace(t.db(), sample(kind, number, 0).place));

        AnalysisDocuments documents(t.db(), nullptr);
        // The returned window is not kept, because the document manager tracks it and
        // documents.save() saves it.
        showInNewWindow(documents, t, saved);
        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        // Stored as numbers and fractions, whatever the user typed.
        const QString header = QStringLiteral("SELECT %1 FROM ANALYSIS WHERE AN_NUMBER = :N");
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("RODZAJ")), number).toString(), rodzaj);
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("KIND_MENU")), number).toString(), QStringLiteral("Całodzienny"));
        // Dates are stored as text in year/month/day order with slashes.
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("FROMD")), number).toString(), QStringLiteral("2024/03/04"));
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("TOD")), number).toString(), QStringLiteral("2024/03/13"));
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("MULTIPLY")), number).toDouble(), multiply);
        QCOMPARE(storedValue(t, header.arg(QStringLiteral("WEIGHT")), number).toDouble(), 1.0);
        const QStringList shareColumns{QStringLiteral("WS1"), QStringLiteral("WS2"), QStringLiteral("WO"),
                                       QStringLiteral("WP"), QStringLiteral("WK")};
        // Each share column is compared with its fraction, meal by meal.
        for (int meal = 0; meal < 5; ++meal)
            QCOMPARE(storedValue(t, header.arg(shareColumns[meal]), number).toDouble(), fractions[meal]);
        for (int day = 1; day <= 2; ++day)
            QCOMPARE(storedValue(t, QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = :N AND DAY_NO = %1")
                                        .arg(day),
                                 number)
                         .toDouble(),
                     people[day - 1]);
        // Exactly two ANPEOPLE rows: one for each of the two days with people.
        QCOMPARE(storedValue(t, QStringLiteral("SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = :N"), number).toInt(), 2);
        QCOMPARE(storedValue(t, QStringLiteral("SELECT COUNT(*) FROM ANNORM WHERE AN_ID = :N"), number).toInt(), normRows);
        QCOMPARE(storedValue(t, QStringLiteral("SELECT QUANTITY FROM ANPROD WHERE AN_NO = :N AND PRODUCT = 'Zupa pomidorowa'"),
                             number)
                     .toDouble(),
                 12.5);
        // The row without a quantity belongs to no product.
        QCOMPARE(storedValue(t, QStringLiteral("SELECT COUNT(*) FROM ANPROD WHERE AN_NO = :N"), number).toInt(), 4);
        // The prophylactic meal also stores two ANNORM rows with base 'I' whose NORMID, POSILEK
        // and INDEKS are all 0.
        if (kind == 3)
            QCOMPARE(storedValue(t, QStringLiteral("SELECT COUNT(*) FROM ANNORM WHERE AN_ID = :N AND BAZA = 'I' "
                                                   "AND NORMID = 0 AND POSILEK = 0 AND INDEKS = 0"),
                                 number)
                         .toInt(),
                     2);

        // Closed, the work tables used by something else, then opened again.
        documents.close();
        // After closing, the document manager holds no window.
        QVERIFY(!documents.window());
        // The work tables are cleared and committed, so the menu read back below can only be one
        // that load wrote from the stored rows.
        MenuWorkTables::clear(t.db());
        QVERIFY(t.db().commitTransaction());
        // Opens the analysis again through the document manager, which fills a window and the work
        // tables.
        AnalysisWindow *window = documents.load(number, 0);
        QVERIFY(window);
        AnalysisModel opened = window->toModel();
        // The window's model is completed with the menu from the work tables, where load put it,
        // before the comparison.
        opened.menu = MenuWorkTables::read(t.db());
        QVERIFY(sameAnalysis(opened, reopened(saved)));
        // An opened analysis shows its number read-only.
        QVERIFY(window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"))->isReadOnly());
        QVERIFY(messages.messages().isEmpty());
    }

    void failureDuringSaveKeepsTheStoredVersion_data()
    {
        QTest::addColumn<QString>("refusal");
        // One save fails only at its commit, the other at the insert of a single row.
        QTest::newRow("commit refused by a trigger") << "commit";
        QTest::newRow("row refused by a check") << "check";
    }
    void failureDuringSaveKeepsTheStoredVersion()
    {
        QFETCH(QString, refusal);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const AnalysisModel first = sample(1, QStringLiteral("7/2024"), insertPlace(t.db(), sample(1, {}, 0).place));
        // The first version is saved before any refusal exists.
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, first), DocumentReplace::Outcome::Saved);

        QSqlQuery ddl(t.db().connection());
        if (refusal == QLatin1String("commit")) {
            QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'")));
            // A database trigger on commit raises the exception whenever any "Odmowa" product is
            // present, so every statement of the save succeeds and only the final commit fails.
            QVERIFY(ddl.exec(QStringLiteral(
                "CREATE TRIGGER REFUSE_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                "IF (EXISTS(SELECT 1 FROM ANPROD WHERE PRODUCT = 'Odmowa')) THEN EXCEPTION E_REFUSED; END")));
        } else {
            // A check constraint instead refuses the insert of the "Odmowa" row itself, in the
            // middle of the save.
            QVERIFY(ddl.exec(QStringLiteral("ALTER TABLE ANPROD ADD CONSTRAINT CHK_NOT_REFUSED CHECK (PRODUCT <> 'Odmowa')")));
        }
        // The DDL is committed so that it is in force before the window is opened and saved.
        QVERIFY(t.db().commitTransaction());

        // The analysis is opened, changed everywhere, and its save fails at the last product.
        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.load(first.number, 0);
        QVERIFY(window);
        // Changes a quantity cell in the first day grid.
        window->dayGrid(1)->item(0, 1)->setText(QStringLiteral("999"));
        // Shares still of the whole day: 20 + 15 + 30 + 10 + 25.
        window->findChild<QLineEdit *>(QStringLiteral("ME1SProc"))->setText(QStringLiteral("20"));
        window->findChild<QLineEdit *>(QStringLiteral("ME2SProc"))->setText(QStringLiteral("15"));
        // Replaces one norm group slot, so the norm rows would change as well if the save got
        // through.
        window->normGroups()[5][0][0] = AnalysisWindow::NormGroup{kHealthyNorm, 0, 44, QStringLiteral("x"), QStringLiteral("I")};
        // Appended to the tenth grid, so the refused product is the last one written.
        DayGrids::append(window->dayGrid(10), {QStringLiteral("Odmowa"), QStringLiteral("1"), QStringLiteral("C"),
                                                     QStringLiteral("I")});
        // Registers catalogue names for every product now in the window, the refused one included.
        insertCatalogueNames(t.db(), window->toModel().products);
        // A menu edit is committed as it is made.
        MenuWorkTables::insertPosition(t.db(), 2, MenuLine{1, QStringLiteral("Nowa pozycja"), QStringLiteral("1")});
        // The menu edit is committed here, independently of the save that follows.
        QVERIFY(t.db().commitTransaction());
        // Snapshots the edited window before the save, so it can be checked afterwards that
        // nothing in the window was reset.
        const AnalysisModel edited = window->toModel();
        // Clears the messages, so the counts below cover only the save.
        messages.clear();

        QCOMPARE(documents.save(), DocumentReplace::Outcome::Failed);
        QCOMPARE(messages.messages().size(), 1);
        if (refusal == QLatin1String("commit"))
            QCOMPARE(messages.lastText(), QStringLiteral("Błąd zapisu danych do bazy."));
        // A refused commit is shown with the title "Ostrzeżenie" and the write-error text; a
        // refused row is shown with the title "Błąd".
        QCOMPARE(messages.messages().first().title, refusal == QLatin1String("commit") ? QStringLiteral("Ostrzeżenie")
                                                                                        : QStringLiteral("Błąd"));

        // The stored analysis is the first version, row for row.
        const std::optional<AnalysisModel> stored = AnalysisStorage(t.db()).load(first.number);
        QVERIFY(stored);
        QVERIFY(sameAnalysis(*stored, reopened(first)));
        // The window keeps the user's entries, its menu included.
        QCOMPARE(documents.window(), window);
        // The window keeps every edit after the failed save.
        QVERIFY(sameAnalysis(window->toModel(), edited));
        MenuWorkTables::DayMenus menu = first.menu;
        // insertPosition takes day 2 where DayMenus is indexed from 0, so the new line appears
        // under menu[1]; the committed menu edit survives the failed save.
        menu[1] << MenuLine{1, QStringLiteral("Nowa pozycja"), QStringLiteral("1")};
        QCOMPARE(MenuWorkTables::read(t.db()), menu);
    }

    void entryThatIsNotANumberChangesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // "1o" has a letter o in place of a zero, so it does not parse as a number.
        QTest::newRow("share") << "ME2SProc" << "1o" << "Niepoprawny procent całodziennego wyżywienia (II śniadanie): „1o”.";
        QTest::newRow("multiplier") << "NormMultEdit" << "0,7,5" << "Niepoprawny mnożnik normy: „0,7,5”.";
        // A multiplier that parses to zero gets its own message, unlike the unparsable "0,7,5".
        QTest::newRow("zero multiplier with decimals") << "NormMultEdit" << "0,00"
                                                       << "Musisz podać większy od zera mnożnik norm.";
        QTest::newRow("quantity") << "Prod3" << "10 dag" << "Niepoprawna ilość produktu „Jabłko” w dniu 3: „10 dag”.";
        QTest::newRow("people of a day") << "LOsob2" << "?" << "Niepoprawna liczba osób w dniu 2: „?”.";
    }
    void entryThatIsNotANumberChangesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const AnalysisModel first = sample(1, QStringLiteral("N1"), insertPlace(t.db(), sample(1, {}, 0).place));
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, first), DocumentReplace::Outcome::Saved);
        const QList<int> before = documentRowCounts(t, first.number);

        AnalysisModel edited = first;
        // A valid new product is added as well, so a save that got through would change the ANPROD
        // count.
        edited.products[4] << DayProductRow{QStringLiteral("Ser"), QStringLiteral("30"), QStringLiteral("S2"),
                                            QStringLiteral("I")};
        // The field names match the window's widgets, but the value is written straight into the
        // model's matching entry.
        if (field == QLatin1String("ME2SProc"))
            edited.shares[1] = value;
        else if (field == QLatin1String("NormMultEdit"))
            edited.normMultiplier = value;
        else if (field == QLatin1String("Prod3"))
            edited.products[2][0].quantity = value;
        else
            edited.dayPeople[1] = value;

        // Invalid entries give Refused, which differs from Failed: nothing was sent to the
        // database.
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, edited), DocumentReplace::Outcome::Refused);
        QCOMPARE(messages.messages().size(), 1); // no overwrite question before the entries pass
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        // The row counts and the reopened analysis both match the first version.
        QCOMPARE(documentRowCounts(t, first.number), before);
        QVERIFY(sameAnalysis(*AnalysisStorage(t.db()).load(first.number), reopened(first)));
    }

    // What the edits and the day buttons stop, the save of every kind refuses too, before it
    // asks anything: the stored analysis stays as it was.
    void entryBeyondItsRangeChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString sharesSum =
            QStringLiteral("Niezgodność w polach Procent całodziennego wyżywienia, suma musi być równa 100.");
        const QString dates = QStringLiteral("Niepoprawna data analizy: podaj datę początku i końca.");
        // A single share above 100 is reported on its own, before the sum check.
        QTest::newRow("healthy, a share of 205 %") << 1 << "share 205"
            << "Procent całodziennego wyżywienia (I śniadanie): „205” jest poza zakresem: wpisz liczbę od 0 do 100.";
        QTest::newRow("sick, shares adding up to 94 %") << 2 << "shares 94" << sharesSum;
        // The prophylactic sample has the shares 25, 10, 30, 10 and 25; setting the third to 31
        // gives 25 + 10 + 31 + 10 + 25 = 101.
        QTest::newRow("prophylactic, shares adding up to 101 %") << 3 << "shares 101" << sharesSum;
        QTest::newRow("prophylactic, -5 people on a day") << 3 << "day people -5"
                                                          << "Niepoprawna liczba osób w dniu 2: „-5”.";
        QTest::newRow("prophylactic, 100000 people on a day") << 3 << "day people 100000"
                                                              << "Niepoprawna liczba osób w dniu 2: „100000”.";
        // The same -5 in a norm group gets different messages: for the prophylactic meal it is
        // reported as the people of day 1, for the healthy kind as a digits-only rule.
        QTest::newRow("prophylactic, -5 people in the day's group") << 3 << "group -5"
                                                                    << "Niepoprawna liczba osób w dniu 1: „-5”.";
        QTest::newRow("healthy, a norm group of -5 people") << 1 << "group -5"
                                                            << "Liczba osób może zawierać tylko cyfry.";
        QTest::newRow("sick, a norm group of 100000 people") << 2 << "group 100000"
                                                             << "Liczba osób nie może być większa niż 99999.";
        QTest::newRow("the menu ends the day before it begins") << 1 << "end before start"
            << "Niepoprawna data analizy: data końca jest wcześniejsza niż data początku.";
        // A five-digit year and a year before the era share the general date message.
        QTest::newRow("a year of five digits") << 2 << "year 10000" << dates;
        QTest::newRow("a year before the era") << 3 << "year -44" << dates;
    }
    void entryBeyondItsRangeChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const AnalysisModel first = sample(kind, QStringLiteral("N1"), insertPlace(t.db(), sample(kind, {}, 0).place));
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, first), DocumentReplace::Outcome::Saved);
        const QList<int> before = documentRowCounts(t, first.number);

        AnalysisModel edited = first;
        edited.products[4] << DayProductRow{QStringLiteral("Ser"), QStringLiteral("30"), QStringLiteral("S2"),
                                            QStringLiteral("I")};
        // A group that holds people in each sample: the first filled slot of the first day.
        AnalysisModel::NormGroup *group = nullptr;
        // Walks the meals of the first day and their slots, keeping only the first filled slot.
        for (auto &meal : edited.normGroups[0])
            for (AnalysisModel::NormGroup &slot : meal)
                if (!group && slot.isFilled())
                    group = &slot;
        QVERIFY(group);
        if (fault == QLatin1String("share 205"))
            edited.shares[0] = QStringLiteral("205");
        else if (fault == QLatin1String("shares 94"))
            edited.shares[4] = QStringLiteral("25"); // 31 + 10 + 18 + 10 + 25
        else if (fault == QLatin1String("shares 101"))
            edited.shares[2] = QStringLiteral("31");
        else if (fault == QLatin1String("day people -5"))
            edited.dayPeopleProf[1] = QStringLiteral("-5");
        else if (fault == QLatin1String("day people 100000"))
            edited.dayPeopleProf[1] = QStringLiteral("100000");
        else if (fault == QLatin1String("group -5"))
            group->peopleCount = -5;
        else if (fault == QLatin1String("group 100000"))
            group->peopleCount = 100000;
        else if (fault == QLatin1String("end before start"))
            edited.toDate = edited.fromDate.addDays(-1);
        else if (fault == QLatin1String("year 10000"))
            edited.toDate = QDate(10000, 1, 1);
        else
            edited.fromDate = QDate(-44, 3, 15);

        // Each fault is refused before any question, so exactly one message follows.
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, edited), DocumentReplace::Outcome::Refused);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(documentRowCounts(t, first.number), before);
        QVERIFY(sameAnalysis(*AnalysisStorage(t.db()).load(first.number), reopened(first)));
    }

    // "205" typed into a share of an opened analysis of any kind: "Zapisz" refuses it, stores
    // nothing, and the window keeps what the user typed.
    void shareBeyondTheDayTypedIntoTheWindowIsKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("healthy") << 1;
        QTest::newRow("sick") << 2;
        QTest::newRow("prophylactic") << 3;
    }
    void shareBeyondTheDayTypedIntoTheWindowIsKept()
    {
        QFETCH(int, kind);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const AnalysisModel first = sample(kind, QStringLiteral("U1"), insertPlace(t.db(), sample(kind, {}, 0).place));
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, first), DocumentReplace::Outcome::Saved);
        // Snapshots WS1 as stored, to confirm afterwards that the refused save wrote nothing.
        const QVariant storedShare = storedValue(t, QStringLiteral("SELECT WS1 FROM ANALYSIS WHERE AN_NUMBER = :N"),
                                                 first.number);

        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.load(first.number, 0);
        QVERIFY(window);
        // Retypes the text as a user would, going through the edit widget rather than the model.
        retypeText(child<QLineEdit>(window, QStringLiteral("ME1SProc")), QStringLiteral("205"));
        // The window's model with the typed value, compared again after the refusal.
        const AnalysisModel typed = window->toModel();
        messages.clear();

        // Saves through the window's own button, not through the document manager.
        click(window, QStringLiteral("ZapiszBut"));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Procent całodziennego wyżywienia (I śniadanie): „205” jest poza "
                                                     "zakresem: wpisz liczbę od 0 do 100."));
        QCOMPARE(storedValue(t, QStringLiteral("SELECT WS1 FROM ANALYSIS WHERE AN_NUMBER = :N"), first.number),
                 storedShare);
        QVERIFY(sameAnalysis(*AnalysisStorage(t.db()).load(first.number), reopened(first)));
        QCOMPARE(documents.window(), window);
        // The edit still shows the refused "205".
        QCOMPARE(child<QLineEdit>(window, QStringLiteral("ME1SProc"))->text(), QStringLiteral("205"));
        QVERIFY(sameAnalysis(window->toModel(), typed));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("numberToSave");
        // The answer is used only in the cases where the question is asked.
        QTest::addColumn<int>("answer"); // QMessageBox::Yes / No, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("new analysis under a stored number, No") << "new" << "S1" << int(QMessageBox::No) << true << false;
        QTest::newRow("new analysis under a stored number, Yes") << "new" << "S1" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("new analysis under a free number") << "new" << "FREE" << int(QMessageBox::No) << false << true;
        // Saving the analysis under the number it was opened from replaces it without asking.
        QTest::newRow("the analysis just opened") << "opened" << "S1" << int(QMessageBox::No) << false << true;
        // After closing an opened analysis, a new window does not carry its number, so a stored
        // number asks again.
        QTest::newRow("new analysis after another was opened") << "new after open" << "S2" << int(QMessageBox::No)
                                                               << true << false;
        // An opened analysis whose number is made editable and changed to another stored number
        // asks, and No keeps that other analysis.
        QTest::newRow("duplicate renumbered to a stored number") << "duplicate" << "S2" << int(QMessageBox::No)
                                                                 << true << false;
        QTest::newRow("duplicate under its own number") << "duplicate" << "S1" << int(QMessageBox::No) << false
                                                        << true;
    }
    void overwriteQuestion()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, numberToSave);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const int placeId = insertPlace(t.db(), sample(1, {}, 0).place);
        // Two healthy analyses are stored, so a sick analysis under either number shows whether it
        // replaced them.
        for (const QString &number : {QStringLiteral("S1"), QStringLiteral("S2")})
            QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, sample(1, number, placeId)), DocumentReplace::Outcome::Saved);

        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = nullptr;
        if (scenario == QLatin1String("new")) {
            // A new window of the sick kind, with no loaded number.
            window = documents.create(2);
        } else {
            window = documents.load(QStringLiteral("S1"), 0);
            if (scenario == QLatin1String("new after open")) {
                documents.close();
                window = documents.create(2);
            } else if (scenario == QLatin1String("duplicate")) {
                // Keeps the opened S1 but lets its number be changed, as a duplicate would.
                window->setNumberEditable(true);
            }
        }
        QVERIFY(window);
        // What is saved: a sick people's analysis typed into the window under the number.
        AnalysisModel typed = sample(2, numberToSave, placeId);
        // Copies the window's loaded number into the model, so showModel keeps the state that the
        // overwrite question depends on.
        typed.loadedNumber = window->loadedNumber();
        window->showModel(typed);
        insertCatalogueNames(t.db(), typed.products);
        // Queues the answer for the next question shown.
        messages.answerNext(QMessageBox::StandardButton(answer));
        // The outcome is not checked here; the stored rows show what happened.
        documents.save();

        QCOMPARE(messages.contains(kOverwriteQuestion), asked);
        if (asked)
            QCOMPARE(messages.messages().first().title, QStringLiteral("Uwaga"));
        const QString storedKind =
            storedValue(t, QStringLiteral("SELECT RODZAJ FROM ANALYSIS WHERE AN_NUMBER = :N"), numberToSave).toString();
        // The stored RODZAJ is the sick kind only when the typed analysis replaced the healthy
        // one.
        QCOMPARE(storedKind == QStringLiteral("Dla osób chorych"), replaced);
        // Exactly one header row exists under the number, whether it was replaced or not.
        QCOMPARE(storedValue(t, QStringLiteral("SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = :N"), numberToSave).toInt(),
                 1);
    }

    void deleteRemovesEveryRowOfTheDocumentInOneTransaction()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const int placeId = insertPlace(t.db(), sample(1, {}, 0).place);
        for (const QString &number : {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")})
            QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, sample(1, number, placeId)), DocumentReplace::Outcome::Saved);
        const QList<int> full = documentRowCounts(t, QStringLiteral("D2"));
        // Every table holds rows for D2, so a deletion shows in each count.
        QVERIFY(!full.contains(0));

        OpenDocumentDialog dialog(t.db());
        QVERIFY(dialog.deleteDocument(QStringLiteral("D1"), 1));
        // All five tables lose D1's rows, and D2's counts are untouched.
        QCOMPARE(documentRowCounts(t, QStringLiteral("D1")), QList<int>({0, 0, 0, 0, 0}));
        QCOMPARE(documentRowCounts(t, QStringLiteral("D2")), full);
        // After a successful deletion the dialog shows list kind 0.
        QCOMPARE(dialog.listKind(), 0);

        // A statement refused in the middle of a deletion leaves the document whole.
        QSqlQuery ddl(t.db().connection());
        QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_KEEP 'keep'")));
        // Refuses every delete from the menu table, so the deletion fails at that table.
        QVERIFY(ddl.exec(QStringLiteral("CREATE TRIGGER KEEP_MENU FOR JADLOSPISY BEFORE DELETE AS BEGIN "
                                        "EXCEPTION E_KEEP; END")));
        QVERIFY(t.db().commitTransaction());
        dialog.chooseList(1);
        // The refused deletion returns false and shows one message titled "Błąd".
        QVERIFY(!dialog.deleteDocument(QStringLiteral("D2"), 1));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        // D2's counts are unchanged, so the deletes already done for D2 were undone.
        QCOMPARE(documentRowCounts(t, QStringLiteral("D2")), full);
        // After the failure the dialog stays on list 1, the one chosen before.
        QCOMPARE(dialog.listKind(), 1);
    }

    // An analysis saved before a norm import left one of its norm groups out of the level-Z
    // table: opened, the window shows the people the analysis counts (day 1: 20 × 0,25 of
    // the institute norm, no longer + 10 × 0,30 of the own one: 5,00 instead of the stored
    // 8,00), names the group left out, and a save stores those people.
    void openedAfterANormImportShowsThePeopleTheAnalysisCounts()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const int placeId = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel healthy = sample(1, QStringLiteral("ZD"), placeId);
        // The sample stores 8,00 people for day 1, which the norm row removed below reduces on
        // opening.
        QCOMPARE(healthy.dayPeople[0], QStringLiteral("8,00"));
        insertCatalogueNames(t.db(), healthy.products);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, healthy), DocumentReplace::Outcome::Saved);
        // Removes the level-Z norm row after the save, as a norm import would, and commits.
        t.exec(QStringLiteral("DELETE FROM NORMSZZW WHERE IDENT = %1").arg(kHealthyNorm));
        QVERIFY(t.db().commitTransaction());

        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.load(healthy.number, 0);
        QVERIFY(window);
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LOsob1"))->text(), QStringLiteral("5,00"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LOsob2"))->text(), QStringLiteral("1,75"));
        // Opening alone shows no message.
        QVERIFY(messages.messages().isEmpty());
        auto *pages = window->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        // The message appears only once the products page is shown.
        pages->setCurrentWidget(window->findChild<QWidget *>(QStringLiteral("Produkty")));
        QCOMPARE(messages.lastText(), QStringLiteral("Analiza nie liczy tych osób, bo ich grupy norm nie ma w tabeli "
                                                     "norm (np. po imporcie norm):\n"
                                                     "Dzień 1, obiad: „Własna grupa,7-9 lat,28,,duża,”, osób: 10"));
        messages.clear();
        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        // The save stores the counted 5 people for day 1, not the earlier 8.
        QCOMPARE(t.scalar(QStringLiteral("SELECT PEOPLECOUNT FROM ANPEOPLE WHERE AN_NO = 'ZD' AND DAY_NO = 1")).toDouble(),
                 5.0);
        documents.close();
    }

    // A norm import while the analysis is open takes its group out of the level-Z table: the
    // window shows the people the analysis counts now once it reads them anew, as before an
    // analysis runs (day 1: 20 × 0,25 of the institute norm, no longer + 10 × 0,30 of the own
    // one: 5,00 instead of 8,00).
    void theOpenWindowFollowsANormImportWhenItReadsItsPeopleAnew()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const int placeId = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel healthy = sample(1, QStringLiteral("ZD"), placeId);
        insertCatalogueNames(t.db(), healthy.products);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, healthy), DocumentReplace::Outcome::Saved);

        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.load(healthy.number, 0);
        QVERIFY(window);
        window->show();
        auto *dayOne = window->findChild<QLabel *>(QStringLiteral("LOsob1"));
        QCOMPARE(dayOne->text(), QStringLiteral("8,00"));
        // Reading the people anew with nothing changed still gives 8,00.
        window->refreshDayPeople();
        QCOMPARE(dayOne->text(), QStringLiteral("8,00"));

        t.exec(QStringLiteral("DELETE FROM NORMSZZW WHERE IDENT = %1").arg(kHealthyNorm));
        QVERIFY(t.db().commitTransaction());
        // After the norm row is removed, reading anew gives 5,00 for day 1 while day 2 keeps 1,75.
        window->refreshDayPeople();
        QCOMPARE(dayOne->text(), QStringLiteral("5,00"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("LOsob2"))->text(), QStringLiteral("1,75"));
        // Unlike the open after an import, no message appears, because the products page is never
        // shown.
        QVERIFY(messages.messages().isEmpty());
        documents.close();
    }

    void openingIntoTheOpenWindowReplacesItsContents()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        const int placeId = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel sick = sample(2, QStringLiteral("CH"), placeId);
        AnalysisModel healthy = sample(1, QStringLiteral("ZD"), placeId);
        healthy.products[0].clear();
        // The healthy analysis has no products or menu lines on its first day, so anything left
        // from the sick analysis would show there.
        healthy.menu[0].clear();
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, sick), DocumentReplace::Outcome::Saved);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, healthy), DocumentReplace::Outcome::Saved);

        AnalysisDocuments documents(t.db(), nullptr);
        AnalysisWindow *window = documents.load(sick.number, 0);
        // The sick sample has a one-course dinner, a flag that the healthy one must replace.
        QVERIFY(window && window->toModel().oneCourseDinner);
        // Opening a second analysis with 2 returns the window already open, filled with the new
        // analysis.
        QCOMPARE(documents.load(healthy.number, 2), window);
        AnalysisModel opened = window->toModel();
        opened.menu = MenuWorkTables::read(t.db());
        QVERIFY(sameAnalysis(opened, reopened(healthy)));
        // The first day grid keeps only its entry row, with none of the sick analysis' products.
        QCOMPARE(window->dayGrid(1)->rowCount(), 1); // only the empty row
        QVERIFY(messages.messages().isEmpty());
    }

    void analysisWithoutItsInstitutionStillOpens()
    {
        TestDatabase t;
        MessageRecorder messages;
        // The place id 424242 is never inserted, so no institution row exists for this analysis.
        AnalysisModel orphan = sample(3, QStringLiteral("Sierota"), 424242);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, orphan), DocumentReplace::Outcome::Saved);
        const std::optional<AnalysisModel> opened = AnalysisStorage(t.db()).load(orphan.number);
        QVERIFY(opened);
        QCOMPARE(opened->place.id, 424242);
        // The place keeps its id but has an empty name and city.
        QVERIFY(opened->place.name.isEmpty() && opened->place.city.isEmpty());
        // A number never saved loads as no analysis.
        QVERIFY(!AnalysisStorage(t.db()).load(QStringLiteral("brak")));
    }

    void storedDatesAreReadWithAnySeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Stored dates are read year first, with a slash, hyphen or dot between the parts.
        QTest::newRow("slash") << "2014/05/12" << QDate(2014, 5, 12);
        QTest::newRow("hyphen") << "2014-05-12" << QDate(2014, 5, 12);
        QTest::newRow("dot") << "2014.05.12" << QDate(2014, 5, 12);
        // A day-first text and an empty text both give an invalid QDate.
        QTest::newRow("day first is not a stored date") << "12.05.2014" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void storedDatesAreReadWithAnySeparator()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(AnalysisStorage::parseStoredDate(text), date);
        // Formatting always writes slashes, so it is checked only for the valid dates.
        if (date.isValid())
            QCOMPARE(AnalysisStorage::formatStoredDate(date), QStringLiteral("2014/05/12"));
    }
};

QTEST_MAIN(TestAnalysisStorage)
#include "tst_analysisstorage.moc"
