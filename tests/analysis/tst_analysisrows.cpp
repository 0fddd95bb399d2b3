/*
 * Checks that saving an opened analysis rewrites its stored rows unchanged, and that a save
 * refused part-way leaves them as they were, for the three kinds with norms and the one without.
 * storedRows snapshots every column of the five tables as text, so two snapshots compare row for
 * row. withoutNorms builds the model that is saved for kind 0. Each case saves a fixture first and
 * takes a snapshot, then loads, optionally edits and saves through the matching storage. A second
 * test saves 40 products and menu lines a day, then reloads and saves 30 times, checking that
 * their order holds.
 */
#include "AnalysisFixtures.h"
#include "TestSupport.h"
#include "app/DocumentSave.h"

#include "analysis/AnalysisStorage.h"
#include "analysis/WithoutNormsStorage.h"

#include <QSqlQuery>
#include <QTest>

using namespace AnalysisFixtures;

namespace {

// Every column of every stored row of the analysis, table by table in the order the rows
// were written (the open reads products and menu lines in that order).
QStringList storedRows(TestDatabase &t, const QString &number)
{
    QStringList rows;
    // ANALYSIS is keyed by AN_NUMBER and ANNORM by AN_ID, while the other three use AN_NO; all of
    // them hold the analysis number.
    for (const auto &[table, key] : {std::pair{"ANALYSIS", "AN_NUMBER"}, std::pair{"ANNORM", "AN_ID"},
                                     std::pair{"ANPEOPLE", "AN_NO"}, std::pair{"ANPROD", "AN_NO"},
                                     std::pair{"JADLOSPISY", "AN_NO"}}) {
        SqlQuery query = t.db().query();
        // Ordering by the row key lists the rows as they sit in the table, so a rewrite that
        // stores the same rows in another order gives a different snapshot.
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = :N ORDER BY RDB$DB_KEY")
                          .arg(QLatin1String(table), QLatin1String(key)))
            .bind(QStringLiteral("N"), number)
            .exec();
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column) {
                const QVariant value = query.value(column);
                // A null becomes the text "NULL", so a null column and an empty string never
                // compare equal.
                values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            // Each entry starts with its table name and joins the columns with '|', so equal
            // column values from different tables do not match.
            rows << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Days 1 and 3 have people and products; the five shares add up to 100 (20 + 15 + 30 + 10 + 25),
// and edible weights are chosen.
WithoutNormsModel withoutNorms(const QString &number, const Place &place)
{
    WithoutNormsModel model;
    model.number = number;
    model.place = place;
    model.fromDate = QDate(2024, 3, 4);
    model.toDate = QDate(2024, 3, 13);
    model.shares = {QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("10"),
                    QStringLiteral("25")};
    model.weights = WithoutNormsModel::Weights::Edible;
    model.dayPeople[0] = QStringLiteral("12");
    model.dayPeople[2] = QStringLiteral("7");
    // The quantity "100,5" uses a decimal comma, and the third row has no quantity at all.
    model.products[0] = {{QStringLiteral("Mleko 2% tłuszczu"), QStringLiteral("250"), QStringLiteral("S1"),
                          QStringLiteral("I")},
                         {QStringLiteral("Chleb żytni"), QStringLiteral("100,5"), QStringLiteral("S1"), QStringLiteral("W")},
                         {QStringLiteral("Bez ilości"), QString(), QStringLiteral("O"), QStringLiteral("I")}};
    model.products[2] = {{QStringLiteral("Zupa pomidorowa"), QStringLiteral("300"), QStringLiteral("O"), QStringLiteral("P")}};
    return model;
}

} // namespace

// A save of an opened analysis stores again exactly the rows it was opened from, and a
// save that fails part-way leaves every stored row as it was.
class TestAnalysisRows : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the expected count of stored rows over the five tables; kinds 1 to 3 come
    // from the sample fixture.
    void savingAnOpenedAnalysisWritesTheSameRows_data()
    {
        QTest::addColumn<int>("kind"); // 0: the analysis without norms
        QTest::addColumn<int>("rows"); // in the five tables together
        QTest::newRow("healthy") << 1 << 13;
        QTest::newRow("sick") << 2 << 12;
        QTest::newRow("prophylactic meal") << 3 << 12;
        QTest::newRow("without norms") << 0 << 6;
    }
    void savingAnOpenedAnalysisWritesTheSameRows()
    {
        QFETCH(int, kind);
        QFETCH(int, rows);
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        // The sample's place is inserted first, and its new id replaces the fixture's 0 so that
        // the saved analyses point at a stored place.
        Place place = sample(1, {}, 0).place;
        place.id = insertPlace(t.db(), place);
        // Each kind saves under its own number, e.g. "R/1" for the healthy analysis.
        const QString number = QStringLiteral("R/%1").arg(kind);

        // Opened and saved again, changed or not.
        auto saveOpened = [&](const std::function<void(QList<DayProductRow> &lastDay)> &change = {}) {
            // Takes the storage by value, so each call works on a freshly built storage of the
            // right type; a failed load is reported as Failed, so the caller's comparison fails.
            auto again = [&](auto storage) {
                auto model = storage.load(number);
                if (!model)
                    return DocumentReplace::Outcome::Failed;
                if (change)
                    change(model->products[kAnalysisDays - 1]);
                return DocumentSave::run(storage, nullptr, *model);
            };
            return kind == 0 ? again(WithoutNormsStorage(t.db())) : again(AnalysisStorage(t.db()));
        };
        // The first save uses the fixture model directly; the later saves start from what load
        // returns.
        const DocumentReplace::Outcome first = kind == 0
                                                      ? DocumentSave::run(WithoutNormsStorage(t.db()), nullptr, withoutNorms(number, place))
                                                      : DocumentSave::run(AnalysisStorage(t.db()), nullptr, sample(kind, number, place.id));
        QCOMPARE(first, DocumentReplace::Outcome::Saved);
        const QStringList stored = storedRows(t, number);
        // Checks the count first, so an unexpected layout fails here before the snapshots are
        // compared.
        QCOMPARE(stored.size(), rows);

        QCOMPARE(saveOpened(), DocumentReplace::Outcome::Saved);
        // An unchanged reopen-and-save must reproduce the snapshot exactly: same rows, same
        // columns and the same order.
        QCOMPARE(storedRows(t, number), stored);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));

        // Refused at its last product, after the old rows were deleted and most new ones written.
        QSqlQuery ddl(t.db().connection());
        // DDL goes through the raw connection; the constraint refuses only the product named
        // "Odmowa", so every earlier row of the save is accepted.
        QVERIFY(ddl.exec(QStringLiteral("ALTER TABLE ANPROD ADD CONSTRAINT CHK_NOT_REFUSED CHECK (PRODUCT <> 'Odmowa')")));
        // Committed before the save, so the constraint is in force inside the save's own
        // transaction.
        QVERIFY(t.db().commitTransaction());
        QCOMPARE(saveOpened([](QList<DayProductRow> &lastDay) {
                     lastDay << DayProductRow{QStringLiteral("Odmowa"), QStringLiteral("1"), QStringLiteral("K"),
                                              QStringLiteral("I")};
                 }),
                 DocumentReplace::Outcome::Failed);
        // A refused save shows exactly one message, titled "Błąd".
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        // Equal to the snapshot, so the deletion of the old rows was undone together with the new
        // rows already written.
        QCOMPARE(storedRows(t, number), stored);
    }

    // Opened and saved again and again, the product rows and the menu lines of an analysis
    // with norms keep the order they were saved in.
    void productsAndMenuLinesKeepTheirOrderOverManySaves()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertNorms(t.db());
        Place place = sample(1, {}, 0).place;
        place.id = insertPlace(t.db(), place);
        AnalysisModel model = sample(1, QStringLiteral("M/1"), place.id);
        // Every day gets 40 products and 40 menu lines, replacing whatever the sample held.
        for (int day = 0; day < kAnalysisDays; ++day) {
            model.products[day].clear();
            model.menu[day].clear();
            for (int row = 0; row < 40; ++row) {
                // Because 17 and 40 share no factor, k takes each value 0 to 39 once a day in a
                // scrambled order; day 0 gives 0, 17, 34, 11 and so on, so the names are neither
                // sorted nor in insertion order.
                const int k = (row * 17 + day) % 40;
                // The quantity row + 1 records each row's position, so a reorder changes what the
                // comparison sees even though the names stay the same.
                model.products[day] << DayProductRow{QStringLiteral("Produkt %1").arg(k), QString::number(row + 1),
                                                     QStringLiteral("O"), QStringLiteral("I")};
                model.menu[day] << MenuLine{2, QStringLiteral("Pozycja %1").arg(k), QStringLiteral("%1 g").arg(row + 1)};
            }
        }
        AnalysisStorage storage(t.db());
        QCOMPARE(DocumentSave::run(storage, nullptr, model), DocumentReplace::Outcome::Saved);

        QStringList reordered;
        // Each of the 30 rounds starts from a closed database, loads, compares with the first
        // model and saves again, so every round reads rows written by the previous save.
        for (int reload = 1; reload <= 30; ++reload) {
            t.db().close();
            std::optional<AnalysisModel> opened = storage.load(model.number);
            QVERIFY(opened);
            if (opened->products != model.products || opened->menu != model.menu)
                reordered << QString::number(reload);
            QCOMPARE(DocumentSave::run(storage, nullptr, *opened), DocumentReplace::Outcome::Saved);
        }
        QVERIFY2(reordered.isEmpty(), qPrintable(QStringLiteral("reloads reordered: ") + reordered.join(QLatin1Char(' '))));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(TestAnalysisRows)
#include "tst_analysisrows.moc"
