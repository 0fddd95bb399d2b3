// One number names one document: the database itself refuses a second header row of a
// number written by a transaction that began before the first was stored, an older
// database gets that guard at its first connection, and the numbers it already holds
// twice keep their rows, open with a warning and are stored once by their next save.

#include "AnalysisFixtures.h"
#include "ProgramStart.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisStorage.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/Startup.h"
#include "recipes/RecipeStorage.h"
#include "widgets/ModalRunner.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kClaimTriggers{QStringLiteral("TRG_ANALYSIS_NUMBER_CLAIM"), QStringLiteral("TRG_RECEPTURY_NUMBER_CLAIM")};

// Takes the claims away, as a database made before them has none: the triggers, and with
// them the table unless keepTable (an upgrade cut short). Ends with the connection closed.
void makeOlder(Database &db, bool keepTable)
{
    db.rollback();
    {
        QSqlQuery ddl(db.connection());
        for (const QString &trigger : kClaimTriggers)
            QVERIFY2(ddl.exec(QStringLiteral("DROP TRIGGER ") + trigger), qPrintable(ddl.lastError().text()));
        if (!keepTable)
            QVERIFY2(ddl.exec(QStringLiteral("DROP TABLE NUMBER_CLAIMS")), qPrintable(ddl.lastError().text()));
    }
    db.close();
}

// Whether the database has the claims: their table and both triggers.
bool hasClaims(TestDatabase &t)
{
    const int table = t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NUMBER_CLAIMS'")).toInt();
    const int triggers = t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                                                 "('TRG_ANALYSIS_NUMBER_CLAIM', 'TRG_RECEPTURY_NUMBER_CLAIM') "
                                                 "AND RDB$TRIGGER_INACTIVE = 0"))
                             .toInt();
    t.db().rollback();
    return table == 1 && triggers == 2;
}

int count(Database &db, const QString &sql, const QString &number)
{
    db.rollback();
    SqlQuery query = db.query();
    query.prepare(sql).bind(QStringLiteral("N"), number).exec();
    return query.scalar().toInt();
}

} // namespace

class TestNumberClaims : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void aSecondHeaderOfANumberIsRefused_data()
    {
        QTest::addColumn<QString>("table"); // a header table and its number column
        QTest::addColumn<QString>("numberColumn");
        QTest::addColumn<QString>("database");
        for (const char *database : {"new", "older", "upgrade cut short"}) {
            QTest::newRow(QByteArray("analysis, ") + database) << "ANALYSIS" << "AN_NUMBER" << database;
            QTest::newRow(QByteArray("recipe card, ") + database) << "RECEPTURY" << "NUMER" << database;
        }
    }
    // The second workstation's transaction began before the first stored the number, so it
    // does not see that row: its own header row of the number is refused in Polish, and the
    // number keeps the first one's.
    void aSecondHeaderOfANumberIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, numberColumn);
        QFETCH(QString, database);
        TestDatabase t;
        if (database != QLatin1String("new")) {
            makeOlder(t.db(), database == QLatin1String("upgrade cut short"));
            if (QTest::currentTestFailed())
                return;
            QVERIFY(hasClaims(t)); // the first connection of this version gives them
        }
        const QString number = QStringLiteral("7/2025");
        // Names from the rows above.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (:N)").arg(table, numberColumn);
        const QString countRows = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(table, numberColumn);
        Database other;
        other.setDatabaseName(t.path());
        QCOMPARE(count(t.db(), countRows, number), 0); // the first workstation's transaction begins

        other.query().prepare(insert).bind(QStringLiteral("N"), number).exec();
        QVERIFY(other.commit());
        try {
            t.db().query().prepare(insert).bind(QStringLiteral("N"), number).exec();
            QFAIL("a second header row of the number was written");
        } catch (const DbError &e) {
            QCOMPARE(e.fullText(), DbError::changedMeanwhileMessage());
        }
        QCOMPARE(count(t.db(), countRows, number), 1);
        other.close();
    }

    void olderDatabaseWithANumberHeldTwice_data()
    {
        QTest::addColumn<int>("listKind"); // the list of "Otwórz"
        QTest::newRow("analysis with norms") << 1;
        QTest::newRow("analysis without norms") << 5;
        QTest::newRow("recipe card") << 2;
    }
    // A number stored twice by an older version (two workstations saving a new document at
    // once): the new version upgrades the database without losing a row of it, "Otwórz"
    // opens it with a warning, and "Zapisz" leaves one document under the number with every
    // row the window showed.
    void olderDatabaseWithANumberHeldTwice()
    {
        QFETCH(int, listKind);
        TestDatabase t;
        const QString number = QStringLiteral("D/1");
        const QString other = QStringLiteral("D/2");
        // Two documents saved under their own numbers, then the second's rows moved under the first's.
        QStringList tables;
        if (listKind == 2) {
            for (const QString &saved : {number, other}) {
                RecipeCard card;
                card.number = saved;
                card.title = QStringLiteral("Bigos %1").arg(saved);
                card.date = QDate(2025, 1, 2);
                card.products = {{QStringLiteral("Kapusta"), QStringLiteral("100"), QStringLiteral("I")},
                                 {QStringLiteral("Cebula"), QStringLiteral("20"), QStringLiteral("I")}};
                QCOMPARE(RecipeStorage(t.db()).save(card), DocumentReplace::Outcome::Saved);
            }
            t.exec(QStringLiteral("INSERT INTO WOPRYN01 (NAZ_PROD) VALUES ('Kapusta')"));
            t.exec(QStringLiteral("INSERT INTO WOPRYN01 (NAZ_PROD) VALUES ('Cebula')"));
            QVERIFY(t.db().commitTransaction());
            tables = QStringList{QStringLiteral("RECEPTURY.NUMER"), QStringLiteral("RECPROD.NUMER")};
        } else {
            AnalysisFixtures::insertNorms(t.db());
            const int placeId = AnalysisFixtures::insertPlace(t.db(), AnalysisFixtures::sample(1, {}, 0).place);
            for (const QString &saved : {number, other}) {
                if (listKind == 1)
                    QCOMPARE(AnalysisStorage(t.db()).save(AnalysisFixtures::sample(1, saved, placeId)),
                             DocumentReplace::Outcome::Saved);
                else
                    QCOMPARE(WithoutNormsStorage(t.db()).save(AnalysisFixtures::withoutNormsSample(saved, placeId)),
                             DocumentReplace::Outcome::Saved);
            }
            AnalysisFixtures::insertCatalogueNames(t.db(), listKind == 1
                                                               ? AnalysisFixtures::sample(1, number, placeId).products
                                                               : AnalysisFixtures::withoutNormsSample(number, placeId).products);
            tables = QStringList{QStringLiteral("ANALYSIS.AN_NUMBER"), QStringLiteral("ANNORM.AN_ID"),
                                 QStringLiteral("ANPEOPLE.AN_NO"), QStringLiteral("ANPROD.AN_NO"),
                                 QStringLiteral("JADLOSPISY.AN_NO")};
        }
        const QString header = tables.first();
        const QString products = tables.at(listKind == 2 ? 1 : 3);
        auto rowsOf = [&](const QString &column) {
            return count(t.db(),
                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(column.section(QLatin1Char('.'), 0, 0),
                                                                                   column.section(QLatin1Char('.'), 1, 1)),
                         number);
        };
        makeOlder(t.db(), false);
        if (QTest::currentTestFailed())
            return;
        for (const QString &column : tables)
            t.db().query()
                .prepare(QStringLiteral("UPDATE %1 SET %2 = :N WHERE %2 = :OTHER")
                             .arg(column.section(QLatin1Char('.'), 0, 0), column.section(QLatin1Char('.'), 1, 1)))
                .bind(QStringLiteral("N"), number)
                .bind(QStringLiteral("OTHER"), other)
                .exec();
        QVERIFY(t.db().commit());
        QCOMPARE(rowsOf(header), 2);
        const int productRows = rowsOf(products);
        QVERIFY(productRows >= 4);
        t.db().close();

        MessageRecorder messages;
        startProgram(t.db(), m_dir.path());
        const auto finish = qScopeGuard([] {
            ModalRunner::setHandler({});
            Startup::finish();
        });
        QVERIFY(hasClaims(t));
        QCOMPARE(rowsOf(header), 2);
        QCOMPARE(rowsOf(products), productRows);

        bool opened = false;
        whenOpened(openDocumentDialog, &opened, [&] {
            QTableView *list = openDocumentDialog->grid(listKind);
            clickRow(list, int(columnTexts(list, 0).indexOf(number)));
            click(openDocumentDialog, QStringLiteral("ZatwierdzBut"));
        });
        messages.clear();
        child<QAction>(mainWindow(), "Otwrz1")->trigger();
        QVERIFY(opened);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), listKind == 2 ? RecipeStorage::heldTwiceMessage(number)
                                                    : AnalysisStorage::heldTwiceMessage(number));
        QCOMPARE(messages.messages().first().title, QStringLiteral("Uwaga"));
        QCOMPARE(mainWindow()->mdiArea()->subWindowList().size(), 1);

        messages.clear();
        child<QAction>(mainWindow(), "Zapisz1")->trigger();
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        QCOMPARE(rowsOf(header), 1);
        QCOMPARE(rowsOf(products), productRows);
    }
};

QTEST_MAIN(TestNumberClaims)
#include "tst_numberclaims.moc"
