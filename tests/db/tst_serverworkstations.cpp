// Several workstations on one database through a Firebird server: a server of the test's
// own serves a fresh database, and each workstation is a data module of its own (its own
// connection and transaction), most of them working in a thread of their own so that
// their saves and analyses meet on the server as two computers' would.

#include "AnalysisFixtures.h"
#include "ClockMargins.h"
#include "OlderDatabase.h"
#include "FreezingForwarder.h"
#include "PrivateFirebirdServer.h"
#include "ProgramStart.h"
#include "RecipeFixtures.h"
#include "SimpleAnalysisFixture.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisStorage.h"
#include "analysis/AnalysisWindow.h"
#include "app/DocumentSave.h"
#include "recipes/RecipeStorage.h"
#include "app/AnalysisDocuments.h"
#include "app/BreakWaitDialog.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/Startup.h"
#include "catalogues/DishStorage.h"
#include "catalogues/PrefixStorage.h"
#include "catalogues/ProductStorage.h"
#include "db/AccessCheck.h"
#include "db/MenuWorkTables.h"
#include "db/Numbers.h"
#include "db/TransactionGuard.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/ServerProbe.h"
#include "db/SchemaUpgrade.h"
#include "db/ServiceBackup.h"
#include "engine/SimpleAnalysisEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QTcpServer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <array>
#include <atomic>
#include <type_traits>
#include <utility>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>

using namespace AnalysisFixtures;

// What two workstations add at once under one new name.
enum class NewName { OwnProduct, RenamedOwnProduct, Dish, OwnProductGroup, DishGroup, TypedInstitution };
Q_DECLARE_METATYPE(NewName)

// The results of both storages are compared as numbers: both return the one save result.
static_assert(std::is_same_v<decltype(std::declval<RecipeStorage &>().save(RecipeCard())),
                             decltype(std::declval<AnalysisStorage &>().save(AnalysisModel()))>);

namespace {

// How long a workstation's step may take before the test gives up on it (a save waiting
// for ever on the other's lock).
constexpr int kStepLimitMs = 60000;

// Ends what keeps a workstation's step waiting (the server), so that the step fails.
std::function<void()> g_whenAStepHangs;

// Which workstation the running thread is: 0 the test's own, 1 and 2 the stations.
thread_local int t_station = 0;

bool mentionsAnotherWorkstation(const QString &text)
{
    return text.contains(QStringLiteral("stanowisk"), Qt::CaseInsensitive);
}

// The server's own words, which the user must never get as the message.
bool serverWords(const QString &text)
{
    for (const char *words : {"update conflict", "deadlock", "concurrent update", "lock conflict"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// Records the message boxes of every workstation, each under its own number, and answers
// them: a question that says another workstation changed the document gets the answer
// set for it, any other question "Tak", a message its default button.
class StationMessages {
public:
    StationMessages()
    {
        Msg::setHandler([this](const Msg::Request &request) {
            QMutexLocker lock(&m_mutex);
            m_messages[t_station] << request;
            if (request.buttons & QMessageBox::Yes)
                return mentionsAnotherWorkstation(request.text) ? m_otherStationAnswer : QMessageBox::Yes;
            return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
        });
    }
    ~StationMessages() { Msg::setHandler({}); }

    void answerOtherStationQuestion(QMessageBox::StandardButton answer) { m_otherStationAnswer = answer; }
    QList<Msg::Request> of(int station) const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages[station];
    }
    QString textsOf(int station) const
    {
        QStringList texts;
        for (const Msg::Request &request : of(station))
            texts << request.text;
        return texts.join(QStringLiteral(" | "));
    }

private:
    mutable QMutex m_mutex;
    std::array<QList<Msg::Request>, 3> m_messages;
    QMessageBox::StandardButton m_otherStationAnswer = QMessageBox::No;
};

// A workstation: a thread of its own with a data module made, used and ended in it.
class Station {
public:
    Station(int id, const QString &databaseName)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        post([this, id, databaseName] {
            t_station = id;
            m_db = std::make_unique<Database>();
            m_db->setDatabaseName(databaseName);
        });
        wait();
    }
    ~Station()
    {
        post([this] { m_db.reset(); });
        wait();
        m_thread.quit();
        m_thread.wait();
    }
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    // Starts the job in the workstation's thread; wait() waits for its end.
    void start(std::function<void(Database &)> job)
    {
        post([this, job = std::move(job)] { job(*m_db); });
    }
    bool wait()
    {
        if (m_finished.tryAcquire(1, kStepLimitMs))
            return true;
        if (g_whenAStepHangs)
            g_whenAStepHangs();
        m_finished.acquire();
        return false;
    }
    // Whether the job ended within the time, waiting no longer; a job that ended is waited for.
    bool waitFor(int ms) { return m_finished.tryAcquire(1, ms); }
    // Whether the job started last ends within ms; wait() then returns at once.
    bool finishedWithin(int ms)
    {
        if (!m_finished.tryAcquire(1, ms))
            return false;
        m_finished.release();
        return true;
    }
    bool run(std::function<void(Database &)> job)
    {
        start(std::move(job));
        return wait();
    }
    // What a job threw (the database's refusals), in order.
    QStringList errors() const { return m_errors; }

private:
    void post(std::function<void()> step)
    {
        QMetaObject::invokeMethod(
            &m_context,
            [this, step = std::move(step)] {
                try {
                    step();
                } catch (const DbError &e) {
                    m_errors << e.fullText();
                } catch (const std::exception &e) {
                    m_errors << QString::fromLocal8Bit(e.what());
                }
                m_finished.release();
            },
            Qt::QueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    QSemaphore m_finished;
    std::unique_ptr<Database> m_db;
    QStringList m_errors;
};

// Lets jobs of both workstations start a step together.
class StartLine {
public:
    void reached()
    {
        m_ready.release();
        m_go.acquire();
    }
    void release(int stations)
    {
        m_ready.acquire(stations);
        m_go.release(stations);
    }

private:
    QSemaphore m_ready;
    QSemaphore m_go;
};

// A recipe card of its own for every number.
RecipeCard recipeCard(const QString &number, int variant = 0)
{
    RecipeCard card;
    card.number = number;
    card.book = QStringLiteral("Księga 2/2024");
    card.title = QStringLiteral("Zupa jarzynowa %1 (wersja %2)").arg(number).arg(variant);
    card.dishName = QStringLiteral("Zupa jarzynowa z ziemniakami");
    card.author = QStringLiteral("Anna Żółkiewska");
    card.date = QDate(2024, 3, 5);
    card.consumer = RecipeConsumer::Children;
    card.portionWeight = QStringLiteral("250");
    card.portions = QString::number(40 + variant);
    card.time = QStringLiteral("45");
    card.preparation = QStringLiteral("Warzywa obrać.\nGotować 20 minut.");
    card.products = {{QStringLiteral("Marchew"), QString::number(40 + variant), QStringLiteral("I")},
                     {QStringLiteral("Ziemniaki"), QStringLiteral("12,5"), QStringLiteral("W")}};
    return card;
}

// A stored analysis of its own for every number: the sample of its kind with a menu and
// a first quantity that name it.
AnalysisModel analysisOf(int kind, const QString &number, int placeId, int variant = 0)
{
    AnalysisModel model = sample(kind, number, placeId);
    model.products[0][0].quantity = QString::number(100 + variant);
    model.menu[0][0].position = QStringLiteral("Kakao %1 (wersja %2)").arg(number).arg(variant);
    return model;
}

// Opening an analysis as its window does: read, its menu into the work tables, committed.
AnalysisModel openAnalysis(Database &db, const QString &number)
{
    std::optional<AnalysisModel> model = AnalysisStorage(db).load(number);
    if (!model)
        throw DbError(QStringLiteral("No analysis %1").arg(number));
    TransactionGuard guard(db);
    MenuWorkTables::replace(db, model->menu);
    if (!guard.commit())
        throw DbError(QStringLiteral("The menu of %1 was not committed").arg(number));
    return *model;
}

// Saving it as its window does: the menu as the work tables hold it.
DocumentReplace::Outcome saveAnalysis(Database &db, AnalysisModel model)
{
    model.menu = MenuWorkTables::read(db);
    AnalysisStorage storage(db);
    return DocumentSave::run(storage, nullptr, model);
}

// The figures of a simple analysis with norms over the whole menu, as its window shows
// them.
QStringList analysisFigures(Database &db, const QString &number)
{
    const SimpleAnalysisResult result = SimpleAnalysisEngine().compute(db, {number, 1, RangeCodes::kWholeMenu});
    QStringList figures{QString::number(int(result.stop)), QString::number(result.people),
                        QString::number(result.totalGrams)};
    for (int row = 0; row < int(result.rows.size()); ++row)
        figures << result.cellTexts(row).join(QLatin1Char('|'));
    return figures;
}

// Runs the analysis, keeps its figures and ends the transaction as the next commit of
// anything would; a refusal of the database goes into errors.
void runAnalysisAndCommit(Database &db, const QString &number, QList<QStringList> &runs, QStringList &errors)
{
    try {
        runs << analysisFigures(db, number);
    } catch (const DbError &e) {
        errors << e.fullText();
    }
    QString commitError;
    if (!db.commit(&commitError))
        errors << commitError;
}

// What happens to a workstation's connection while its user works.
enum class Trouble {
    Cut,     // the server's administrator ends the connection
    Restart, // the server is restarted
    Stall,   // the server stops answering, its connections left open
};

// The calls of a data module that wait on the server.
enum class ServerCall { TransactionStart, Statement, Fetch, Commit, Rollback };

// The bound of every wait on the server, short for the tests that wait for it; the
// program's own is 10 s.
constexpr int kTestBoundMs = 2000;
// The bound of the tests whose server works longer than it.
constexpr int kQuickBoundMs = 1000;
// How long the stalled server stays silent: far longer than the bound.
constexpr int kStallMs = 30000;

// Keeps the server stopped for a stall of kStallMs, then lets it go on; end() lets it go
// on at once.
class Stall {
public:
    // The server stops at once, or after afterMs from another thread.
    explicit Stall(PrivateFirebirdServer &server, int afterMs = 0) : m_server(server)
    {
        if (afterMs == 0)
            m_server.pause();
        m_thread = std::thread([this, afterMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (afterMs > 0) {
                if (m_over.wait_for(lock, std::chrono::milliseconds(afterMs), [this] { return m_ended; }))
                    return;
                m_server.pause();
            }
            m_over.wait_for(lock, std::chrono::milliseconds(kStallMs), [this] { return m_ended; });
            m_server.resume();
        });
    }
    ~Stall() { end(); }
    Stall(const Stall &) = delete;
    Stall &operator=(const Stall &) = delete;

    void end()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_over.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    PrivateFirebirdServer &m_server;
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_ended = false;
    std::thread m_thread;
};

// The user who clicks "Przerwij" as soon as "Oczekiwanie na serwer" shows; when it showed,
// on the clock given.
class BreakingUser {
public:
    explicit BreakingUser(const QElapsedTimer &clock, std::function<void()> offered = {})
    {
        QObject::connect(&m_looking, &QTimer::timeout, [this, &clock, offered] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QStringLiteral("BreakWaitF") && window->isVisible() && m_offeredAfter < 0) {
                    m_offeredAfter = clock.elapsed();
                    if (offered)
                        offered();
                    click(window, QStringLiteral("BreakBut"));
                }
        });
        m_looking.start(20);
    }
    // -1 while not offered.
    qint64 offeredAfter() const { return m_offeredAfter; }
    void stop() { m_looking.stop(); }

private:
    QTimer m_looking;
    qint64 m_offeredAfter = -1;
};

bool breakWaitShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("BreakWaitF") && window->isVisible())
            return true;
    return false;
}

// A forwarder to the server listening at the port of a service the system's list names, and
// that service's name; none when no such port is free here.
std::unique_ptr<FreezingForwarder> forwarderAtAServicePort(quint16 serverPort, QString *service)
{
    std::unique_ptr<FreezingForwarder> forwarder;
    ::setservent(0);
    while (const servent *entry = ::getservent()) {
        const quint16 port = ntohs(quint16(entry->s_port));
        if (qstrcmp(entry->s_proto, "tcp") != 0 || port < 1024)
            continue;
        forwarder = std::make_unique<FreezingForwarder>(serverPort, port);
        if (forwarder->port() == port) {
            *service = QString::fromLatin1(entry->s_name);
            break;
        }
        forwarder.reset();
    }
    ::endservent();
    return forwarder;
}

// Counts the index the upgrade makes first (0 before the upgrade, 1 after it).
QString upgradeIndexCount()
{
    return QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'")
        .arg(Schema::lineNumberedTables().first().index);
}

// Reads databaseName as the older program does, after an upgrade cut before it changed
// anything: no index of the upgrade yet, and its backup noted for the next start (as begun,
// when the next start is to replace it).
void verifyUnchangedWithBackupNoted(const QString &databaseName, const QString &backup, bool begun)
{
    OlderWorkstation older(databaseName);
    QVERIFY2(older.isOpen(), qPrintable(older.error()));
    QSqlQuery query(older.database());
    QVERIFY(query.exec(upgradeIndexCount()) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QVERIFY(query.exec(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")) && query.next());
    const QString note = query.value(0).toString();
    QVERIFY2(note.endsWith(backup), qPrintable(note));
    QCOMPARE(note.contains(QStringLiteral("(w toku)")), begun);
}

// The analysis numbers "Otwórz" lists with norms.
QStringList listedAnalyses(Database &db)
{
    OpenDocumentDialog dialog(db);
    dialog.loadContents();
    QStringList numbers;
    const QAbstractItemModel *model = dialog.grid(1)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->index(row, 0).data().toString();
    return numbers;
}

// Whether a text for the user has the client library's or the driver's English in it.
bool englishWords(const QString &text)
{
    for (const char *words : {"error", "connection", "shutdown", "network", "statement", "transaction"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// The table a save of the kind adds its row to.
QString tableOf(NewName what)
{
    switch (what) {
    case NewName::OwnProduct:
    case NewName::RenamedOwnProduct: return QStringLiteral("RYNKW");
    case NewName::Dish: return QStringLiteral("POTRAWY");
    case NewName::OwnProductGroup: return QStringLiteral("KINDSW");
    case NewName::DishGroup: return QStringLiteral("KINDSPOT");
    case NewName::TypedInstitution: return QStringLiteral("PLACES");
    }
    return QString();
}

// Keeps one workstation in the middle of its save, its transaction open: a trigger of the
// test's own makes that workstation's row wait, once written, for a row the test holds
// locked, until release(). Other workstations' rows go by.
class HeldSave {
public:
    HeldSave(Database &db, const QString &table, qint64 attachment)
        : m_db(db)
    {
        QSqlQuery ddl(db.connection());
        // Names from the test's own list.
        for (const QString &statement :
             {QStringLiteral("CREATE TABLE HELD_SAVES (ATTACHMENT BIGINT)"),
              QStringLiteral("CREATE TRIGGER TRG_HELD_SAVE FOR %1 ACTIVE AFTER INSERT OR UPDATE POSITION 99 AS\n"
                             "BEGIN\n"
                             "  UPDATE HELD_SAVES SET ATTACHMENT = ATTACHMENT WHERE ATTACHMENT = CURRENT_CONNECTION;\n"
                             "END")
                  .arg(table)}) {
            QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
        }
        db.query().prepare(QStringLiteral("INSERT INTO HELD_SAVES VALUES (:A)")).bind(QStringLiteral("A"), attachment).exec();
        QVERIFY(db.commit());
        db.query().exec(QStringLiteral("UPDATE HELD_SAVES SET ATTACHMENT = ATTACHMENT"));
        m_held = true;
    }
    ~HeldSave() { release(); }

    // Lets the held save go on.
    void release()
    {
        if (std::exchange(m_held, false))
            m_db.rollback();
    }

private:
    Database &m_db;
    bool m_held = false;
};

// The server's number of a workstation's connection.
qint64 attachmentOf(Database &db)
{
    const qint64 attachment = db.query().exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).scalar().toLongLong();
    db.rollback();
    return attachment;
}

// Whether the connection is running a statement that writes a row of the table (its save
// held there), as the monitor's new transaction sees it.
bool writing(Database &monitor, qint64 attachment, const QString &table)
{
    monitor.rollback();
    SqlQuery query = monitor.query();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :A AND MON$STATE = 1 "
                                 "AND (MON$SQL_TEXT CONTAINING :INSERT OR MON$SQL_TEXT CONTAINING :UPDATE)"))
        .bind(QStringLiteral("A"), attachment)
        .bind(QStringLiteral("INSERT"), QStringLiteral("INSERT INTO %1 ").arg(table))
        .bind(QStringLiteral("UPDATE"), QStringLiteral("UPDATE %1 ").arg(table))
        .exec();
    const bool found = query.scalar().toInt() > 0;
    monitor.rollback();
    return found;
}

} // namespace

class TestServerWorkstations : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateFirebirdServer> m_server;
    QByteArray m_user;
    QByteArray m_password;

    // The short bound for a test that waits for it, as long as the returned guard lives.
    static auto shortBound(int ms = kTestBoundMs)
    {
        const QByteArray bound = qgetenv("ZODA_SERVER_TIMEOUT_MS");
        qputenv("ZODA_SERVER_TIMEOUT_MS", QByteArray::number(ms));
        return qScopeGuard([bound] {
            bound.isEmpty() ? qunsetenv("ZODA_SERVER_TIMEOUT_MS") : qputenv("ZODA_SERVER_TIMEOUT_MS", bound);
        });
    }

    // The fresh test database, from now on reached through the server; its server name.
    QString serve(TestDatabase &t)
    {
        const QString name = m_server->databaseName(t.path());
        t.db().setDatabaseName(name);
        return name;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrivateFirebirdServer>();
        if (!m_server->running())
            QSKIP(qPrintable(m_server->failure()));
        g_whenAStepHangs = [this] { m_server->stop(); };
        // The program takes the server's user and password from here when its INI file
        // names none.
        m_user = qgetenv("ISC_USER");
        m_password = qgetenv("ISC_PASSWORD");
        qputenv("ISC_USER", m_server->user().toUtf8());
        qputenv("ISC_PASSWORD", m_server->password().toUtf8());
    }

    void cleanupTestCase()
    {
        g_whenAStepHangs = {};
        m_server.reset();
        for (const auto &[name, value] : {std::pair{"ISC_USER", m_user}, std::pair{"ISC_PASSWORD", m_password}})
            value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }

    void databaseNamedWholeInTheIniOpensThroughTheServer()
    {
        TestDatabase t;
        QTemporaryDir elsewhere; // the workstation's program folder, not the database's
        const QString ini = Database::iniFilePath(elsewhere.filePath(QStringLiteral("zoda")));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[SERWER]\nS=%1\n").arg(m_server->databaseName(t.path())).toUtf8());
        file.close();

        Database workstation;
        workstation.setDatabaseName(Database::composeDatabaseName(Database::readServerPrefix(ini), elsewhere.path()));
        QCOMPARE(workstation.databaseName(), m_server->databaseName(t.path()));
        SqlQuery query = workstation.query();
        query.exec(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
        QCOMPARE(query.scalar().toString(), QStringLiteral("WIN1250"));
    }

    void differentDocumentsSavedAtOnceAreAllKept()
    {
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);

        constexpr int kDocuments = 6;
        std::array<QList<RecipeCard>, 3> cards;
        std::array<QList<AnalysisModel>, 3> analyses;
        std::array<QList<int>, 3> results;
        for (int station : {1, 2})
            for (int i = 0; i < kDocuments; ++i) {
                cards[station] << recipeCard(QStringLiteral("R%1/%2").arg(station).arg(i), i);
                analyses[station] << analysisOf(1 + i % 3, QStringLiteral("AN%1/%2").arg(station).arg(i), place, i);
            }

        Station first(1, name);
        Station second(2, name);
        StartLine startLine;
        for (Station *station : {&first, &second}) {
            const int id = station == &first ? 1 : 2;
            station->start([&, id](Database &db) {
                startLine.reached();
                for (int i = 0; i < kDocuments; ++i) {
                    results[id] << int(DocumentSave::run(RecipeStorage(db), nullptr, cards[id][i]));
                    results[id] << int(DocumentSave::run(AnalysisStorage(db), nullptr, analyses[id][i]));
                }
            });
        }
        startLine.release(2);
        QVERIFY2(first.wait() && second.wait(), "a workstation's saves did not end");

        for (int station : {1, 2}) {
            Station &s = station == 1 ? first : second;
            QVERIFY2(s.errors().isEmpty(), qPrintable(s.errors().join(QLatin1Char('\n'))));
            QVERIFY2(messages.of(station).isEmpty(), qPrintable(messages.textsOf(station)));
            QCOMPARE(results[station], QList<int>(2 * kDocuments, int(DocumentReplace::Outcome::Saved)));
        }
        // Each document reads back as its workstation saved it.
        t.db().rollback();
        for (int station : {1, 2})
            for (int i = 0; i < kDocuments; ++i) {
                const std::optional<RecipeCard> card = RecipeStorage(t.db()).load(cards[station][i].number);
                QVERIFY(card);
                QCOMPARE(*card, reopenedRecipeCard(cards[station][i]));
                const std::optional<AnalysisModel> analysis = AnalysisStorage(t.db()).load(analyses[station][i].number);
                QVERIFY(analysis);
                QVERIFY(sameAnalysis(*analysis, reopened(analyses[station][i])));
            }
    }

    void sameDocumentSavedByBoth_data()
    {
        QTest::addColumn<bool>("recipe");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<int>("answer"); // to the question whether to replace the other's version
        QTest::newRow("analysis, one after the other, not replaced") << false << false << int(QMessageBox::No);
        QTest::newRow("analysis, one after the other, replaced") << false << false << int(QMessageBox::Yes);
        QTest::newRow("analysis, at once") << false << true << int(QMessageBox::No);
        QTest::newRow("recipe card, one after the other, not replaced") << true << false << int(QMessageBox::No);
        QTest::newRow("recipe card, one after the other, replaced") << true << false << int(QMessageBox::Yes);
        QTest::newRow("recipe card, at once") << true << true << int(QMessageBox::No);
    }
    // Both workstations opened the document and changed it; the later save never replaces
    // the other's version without a question, a collision is told in Polish, and the stored
    // document is one of the two versions whole.
    void sameDocumentSavedByBoth()
    {
        QFETCH(bool, recipe);
        QFETCH(bool, atOnce);
        QFETCH(int, answer);
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        messages.answerOtherStationQuestion(QMessageBox::StandardButton(answer));
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const QString number = QStringLiteral("7/2024");
        if (recipe)
            QCOMPARE(DocumentSave::run(RecipeStorage(t.db()), nullptr, recipeCard(number)), DocumentReplace::Outcome::Saved);
        else
            QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, analysisOf(1, number, place)), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.of(0).isEmpty(), qPrintable(messages.textsOf(0)));

        Station first(1, name);
        Station second(2, name);
        std::array<RecipeCard, 3> cards;
        std::array<qint64, 3> cardVersions{}; // what each recipe window holds, as the window keeps it
        std::array<AnalysisModel, 3> analyses;
        for (int id : {1, 2}) {
            Station &station = id == 1 ? first : second;
            QVERIFY(station.run([&, id](Database &db) {
                if (recipe) {
                    RecipeStorage storage(db);
                    cards[id] = storage.load(number).value();
                    cardVersions[id] = storage.version();
                    cards[id].title = QStringLiteral("Zupa ze stanowiska %1").arg(id);
                    cards[id].products[0].weight = reopenedRecipeCard(recipeCard(number, id)).products[0].weight;
                } else {
                    analyses[id] = openAnalysis(db, number);
                    analyses[id].products[0][0].quantity = QString::number(300 + id);
                    analyses[id].menu[0][0].position = QStringLiteral("Kakao ze stanowiska %1").arg(id);
                    MenuWorkTables::replace(db, analyses[id].menu);
                    if (!db.commit())
                        throw DbError(QStringLiteral("The menu was not committed"));
                }
            }));
        }

        std::array<int, 3> results{};
        StartLine startLine;
        auto save = [&](int id) {
            return [&, id](Database &db) {
                if (atOnce)
                    startLine.reached();
                RecipeStorage storage(db);
                results[id] = recipe ? int(DocumentSave::run(storage, nullptr, cards[id], cardVersions[id]))
                                    : int(saveAnalysis(db, analyses[id]));
            };
        };
        if (atOnce) {
            first.start(save(1));
            second.start(save(2));
            startLine.release(2);
            QVERIFY2(first.wait() && second.wait(), "a save waited for the other for ever");
        } else {
            QVERIFY(first.run(save(1)));
            QVERIFY(second.run(save(2)));
        }

        constexpr int saved = int(DocumentReplace::Outcome::Saved);
        constexpr int declined = int(DocumentReplace::Outcome::Declined);
        constexpr int failed = int(DocumentReplace::Outcome::Failed);
        std::array<bool, 3> asked{};
        for (int id : {1, 2}) {
            Station &station = id == 1 ? first : second;
            QVERIFY2(station.errors().isEmpty(), qPrintable(station.errors().join(QLatin1Char('\n'))));
            bool toldOfCollision = false;
            for (const Msg::Request &request : messages.of(id)) {
                QVERIFY2(!serverWords(request.text), qPrintable(request.text));
                if (!mentionsAnotherWorkstation(request.text))
                    continue;
                if (request.buttons & QMessageBox::Yes)
                    asked[id] = true;
                else
                    toldOfCollision = true;
            }
            const QString what = QStringLiteral("workstation %1: result %2, messages: %3")
                                     .arg(id)
                                     .arg(results[id])
                                     .arg(messages.textsOf(id));
            if (results[id] == declined)
                QVERIFY2(asked[id] && answer == QMessageBox::No, qPrintable(what));
            else if (results[id] == failed)
                QVERIFY2(toldOfCollision, qPrintable(what));
            else
                QVERIFY2(results[id] == saved, qPrintable(what));
        }
        if (!atOnce) {
            // The first save met nobody's.
            QCOMPARE(results[1], saved);
            QVERIFY(!asked[1]);
        }
        // Never both saved unless the later one was asked and told to replace.
        int winner = 0;
        if (results[1] == saved && results[2] == saved) {
            QVERIFY2(answer == QMessageBox::Yes && (asked[1] || asked[2]),
                     qPrintable(QStringLiteral("both saved without a question: %1 | %2")
                                    .arg(messages.textsOf(1), messages.textsOf(2))));
            winner = asked[1] ? 1 : 2;
        } else {
            QVERIFY(results[1] == saved || results[2] == saved);
            winner = results[1] == saved ? 1 : 2;
        }

        t.db().rollback();
        if (recipe) {
            const std::optional<RecipeCard> stored = RecipeStorage(t.db()).load(number);
            QVERIFY(stored);
            QCOMPARE(*stored, cards[winner]);
        } else {
            const std::optional<AnalysisModel> stored = AnalysisStorage(t.db()).load(number);
            QVERIFY(stored);
            QVERIFY(sameAnalysis(*stored, analyses[winner]));
        }
    }

    void newDocumentUnderOneNumberSavedByBothAtOnce_data()
    {
        QTest::addColumn<bool>("recipe");
        QTest::newRow("analysis") << false;
        QTest::newRow("recipe card") << true;
    }
    // Both workstations save a new document under the same free number at the same moment,
    // round after round: the number holds one document, one workstation's whole. The other
    // save is refused in Polish, or, when it comes after the first was stored, asks before
    // replacing it (answered "Tak" here).
    void newDocumentUnderOneNumberSavedByBothAtOnce()
    {
        QFETCH(bool, recipe);
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        QVERIFY(t.db().commit());

        Station first(1, name);
        Station second(2, name);
        constexpr int kRounds = 10;
        constexpr int saved = int(DocumentReplace::Outcome::Saved);
        constexpr int failed = int(DocumentReplace::Outcome::Failed);
        for (int round = 0; round < kRounds; ++round) {
            const QString number = QStringLiteral("N/%1").arg(round);
            std::array<RecipeCard, 3> cards;
            std::array<AnalysisModel, 3> analyses;
            std::array<int, 3> results{};
            std::array<qsizetype, 3> shownBefore{};
            StartLine startLine;
            for (int id : {1, 2}) {
                cards[id] = recipeCard(number, id);
                analyses[id] = analysisOf(1, number, place, id);
                shownBefore[id] = messages.of(id).size();
                (id == 1 ? first : second).start([&, id](Database &db) {
                    startLine.reached();
                    results[id] = recipe ? int(DocumentSave::run(RecipeStorage(db), nullptr, cards[id])) : int(DocumentSave::run(AnalysisStorage(db), nullptr, analyses[id]));
                });
            }
            startLine.release(2);
            QVERIFY2(first.wait() && second.wait(), "a save waited for the other for ever");

            std::array<bool, 3> asked{};
            for (int id : {1, 2}) {
                Station &station = id == 1 ? first : second;
                QVERIFY2(station.errors().isEmpty(), qPrintable(station.errors().join(QLatin1Char('\n'))));
                const QList<Msg::Request> shown = messages.of(id).mid(shownBefore[id]);
                const QString what = QStringLiteral("round %1, workstation %2: result %3, messages: %4")
                                         .arg(round)
                                         .arg(id)
                                         .arg(results[id])
                                         .arg(messages.textsOf(id));
                for (const Msg::Request &request : shown) {
                    QVERIFY2(!serverWords(request.text), qPrintable(what));
                    asked[id] = asked[id] || (request.buttons & QMessageBox::Yes);
                }
                if (results[id] == failed)
                    QVERIFY2(shown.size() == 1 && mentionsAnotherWorkstation(shown.first().text), qPrintable(what));
                else
                    QVERIFY2(results[id] == saved, qPrintable(what));
            }
            // Both stored only when the later one asked first; the document is the last stored.
            int winner = 0;
            if (results[1] == saved && results[2] == saved) {
                QVERIFY2(asked[1] != asked[2], qPrintable(QStringLiteral("round %1: both saved, messages: %2 | %3")
                                                              .arg(round)
                                                              .arg(messages.textsOf(1), messages.textsOf(2))));
                winner = asked[1] ? 1 : 2;
            } else {
                QVERIFY(results[1] == saved || results[2] == saved);
                winner = results[1] == saved ? 1 : 2;
            }

            t.db().rollback();
            if (recipe) {
                QCOMPARE(RecipeStorage(t.db()).count(number), 1);
                const std::optional<RecipeCard> stored = RecipeStorage(t.db()).load(number);
                QVERIFY(stored);
                QCOMPARE(*stored, reopenedRecipeCard(cards[winner]));
            } else {
                QCOMPARE(AnalysisStorage(t.db()).headerCount(number), 1);
                const std::optional<AnalysisModel> stored = AnalysisStorage(t.db()).load(number);
                QVERIFY(stored);
                QVERIFY2(sameAnalysis(*stored, reopened(analyses[winner])), qPrintable(number));
            }
        }
    }

    void sameNewNameAddedByBothAtOnce_data()
    {
        QTest::addColumn<NewName>("what");
        QTest::newRow("own product") << NewName::OwnProduct;
        QTest::newRow("own product renamed") << NewName::RenamedOwnProduct;
        QTest::newRow("dish") << NewName::Dish;
        QTest::newRow("group of own products") << NewName::OwnProductGroup;
        QTest::newRow("group of dishes") << NewName::DishGroup;
        QTest::newRow("institution typed into an analysis") << NewName::TypedInstitution;
    }
    // The first workstation is held in the middle of its save, its row written and not yet
    // committed, while the second saves the same new name: the name is stored once. The
    // second is told the name exists, as it would be had it come later; an institution is
    // stored once and both analyses name it.
    void sameNewNameAddedByBothAtOnce()
    {
        QFETCH(NewName, what);
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        const QString newName = QStringLiteral("Kasza jaglana z jabłkiem");
        const Place typed{0, QStringLiteral("Przedszkole nr 7 „Słoneczko”"), QStringLiteral("ul. Łąkowa 3"),
                          QStringLiteral("Łódź"), QStringLiteral("90-001")};
        if (what == NewName::TypedInstitution)
            insertNorms(t.db());
        if (what == NewName::RenamedOwnProduct)
            for (const QString &stored : {QStringLiteral("Kasza gryczana"), QStringLiteral("Kasza manna")}) {
                Product product;
                product.code = QStringLiteral("K1");
                product.name = stored;
                QCOMPARE(OwnProductStorage(t.db()).add(product), OwnProductStorage::SaveResult::Saved);
            }
        QVERIFY(t.db().commit());

        constexpr int kSaved = 0;
        constexpr int kTaken = 1;
        std::array<int, 3> results{-1, -1, -1};
        std::array<int, 3> places{};
        // Each workstation's save of the new name; kSaved or kTaken.
        auto save = [&](int station) {
            return [&, station](Database &db) {
                switch (what) {
                case NewName::OwnProduct:
                case NewName::RenamedOwnProduct: {
                    Product product;
                    if (what == NewName::OwnProduct) {
                        product.code = QStringLiteral("K%1").arg(station);
                    } else {
                        const QString before = station == 1 ? QStringLiteral("Kasza gryczana") : QStringLiteral("Kasza manna");
                        const QList<ProductListRow> rows = OwnProductStorage(db).productsNamedLike(before);
                        product = *OwnProductStorage(db).load(rows.first().key);
                    }
                    product.name = newName;
                    product.market[0] = 10.0 + station;
                    CatalogueSaveTry tried;
                    const auto result = what == NewName::OwnProduct ? OwnProductStorage(db).add(product)
                                                                    : OwnProductStorage(db).change(product, tried);
                    results[station] = result == OwnProductStorage::SaveResult::Saved ? kSaved
                                       : result == OwnProductStorage::SaveResult::NameTaken ? kTaken : -1;
                    break;
                }
                case NewName::Dish: {
                    Dish dish{0, QStringLiteral("P%1").arg(station), newName, 250.0};
                    CatalogueSaveTry tried;
                    const auto result = DishStorage(db).save(DishEditMode::Add, dish, {}, tried);
                    results[station] = result == DishStorage::SaveResult::Saved ? kSaved
                                       : result == DishStorage::SaveResult::NameTaken ? kTaken : -1;
                    break;
                }
                case NewName::OwnProductGroup:
                case NewName::DishGroup: {
                    const PrefixTable table = what == NewName::DishGroup ? PrefixTable::Dishes : PrefixTable::OwnProducts;
                    const auto result = PrefixStorage(db, table).add(PrefixGroup{0, QStringLiteral("KJ"), newName + QString::number(station)});
                    results[station] = result == PrefixStorage::SaveResult::Saved ? kSaved
                                       : result == PrefixStorage::SaveResult::CodeTaken ? kTaken : -1;
                    break;
                }
                case NewName::TypedInstitution: {
                    AnalysisModel model = analysisOf(1, QStringLiteral("A/%1").arg(station), 0, station);
                    model.place = typed;
                    AnalysisStorage storage(db);
                    results[station] = DocumentSave::run(storage, nullptr, model) == DocumentReplace::Outcome::Saved ? kSaved : -1;
                    places[station] = storage.savedPlaceId();
                    break;
                }
                }
            };
        };

        Station first(1, name);
        Station second(2, name);
        qint64 firstAttachment = 0;
        QVERIFY(first.run([&](Database &db) { firstAttachment = attachmentOf(db); }));
        HeldSave held(t.db(), tableOf(what), firstAttachment);
        if (QTest::currentTestFailed())
            return;
        first.start(save(1));
        Database monitor;
        monitor.setDatabaseName(name);
        QElapsedTimer waited;
        waited.start();
        while (!writing(monitor, firstAttachment, tableOf(what))) {
            QVERIFY2(!first.finishedWithin(50), "the first save was not held");
            QVERIFY2(waited.elapsed() < kStepLimitMs, "the first save never wrote its row");
        }
        second.start(save(2));
        // Ended by now unless it waits for the first, which it may do only while that is held.
        second.finishedWithin(3000);
        held.release();
        QVERIFY2(first.wait() && second.wait(), "a save waited for the other for ever");
        for (Station *station : {&first, &second})
            QVERIFY2(station->errors().isEmpty(), qPrintable(station->errors().join(QLatin1Char('\n'))));
        QVERIFY2(messages.of(1).isEmpty() && messages.of(2).isEmpty(),
                 qPrintable(messages.textsOf(1) + QStringLiteral(" | ") + messages.textsOf(2)));

        t.db().rollback();
        if (what == NewName::TypedInstitution) {
            QCOMPARE(results[1], kSaved);
            QCOMPARE(results[2], kSaved);
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1);
            QCOMPARE(places[2], places[1]);
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(DISTINCT PLACE_ID) FROM ANALYSIS")).toInt(), 1);
            return;
        }
        QCOMPARE(results[1], kSaved);
        QCOMPARE(results[2], kTaken);
        const QString column = what == NewName::OwnProductGroup || what == NewName::DishGroup ? QStringLiteral("PREFIX")
                                                                                            : QStringLiteral("NAZ_PROD");
        const QString value = column == QLatin1String("PREFIX") ? QStringLiteral("KJ") : newName;
        SqlQuery count = t.db().query();
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :V").arg(tableOf(what), column))
            .bind(QStringLiteral("V"), value)
            .exec();
        QCOMPARE(count.scalar().toInt(), 1);
        if (what == NewName::OwnProduct || what == NewName::RenamedOwnProduct) {
            // The product is the first workstation's, whole, in both rows.
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM JADW WHERE NAZ_PROD = 'Kasza jaglana z jabłkiem'")).toInt(), 1);
            const std::optional<Product> stored =
                OwnProductStorage(t.db()).load(OwnProductStorage(t.db()).productsNamedLike(newName).first().key);
            QVERIFY(stored);
            QCOMPARE(stored->market[0], std::optional<double>(11.0));
        }
    }

    // Each workstation's open analysis keeps its own menu: another workstation opening an
    // analysis changes neither what the first one's menu tab shows nor what its save stores.
    void eachWorkstationKeepsTheMenuOfItsOpenAnalysis()
    {
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel an4 = analysisOf(1, QStringLiteral("AN4"), place, 4);
        const AnalysisModel an2 = analysisOf(2, QStringLiteral("AN2"), place, 2);
        insertCatalogueNames(t.db(), an4.products);
        insertCatalogueNames(t.db(), an2.products);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, an4), DocumentReplace::Outcome::Saved);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, an2), DocumentReplace::Outcome::Saved);

        Database other;
        other.setDatabaseName(name);
        AnalysisDocuments first(t.db(), nullptr);
        AnalysisDocuments second(other, nullptr);
        QVERIFY(first.load(an4.number, 0));
        QVERIFY(second.load(an2.number, 0));
        // The first workstation's user then adds a position to the menu (committed as made).
        const MenuLine added{1, QStringLiteral("Kisiel"), QStringLiteral("150 ml")};
        MenuWorkTables::insertPosition(t.db(), 2, added);
        QVERIFY(t.db().commit());
        AnalysisModel an4Edited = reopened(an4);
        an4Edited.menu[1] << added;

        QCOMPARE(MenuWorkTables::read(t.db()), an4Edited.menu);
        QCOMPARE(first.save(), DocumentReplace::Outcome::Saved);
        QCOMPARE(MenuWorkTables::read(other), an2.menu);
        QCOMPARE(second.save(), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.of(0).isEmpty(), qPrintable(messages.textsOf(0)));

        t.db().rollback();
        QVERIFY(sameAnalysis(AnalysisStorage(t.db()).load(an4.number).value(), an4Edited));
        QVERIFY(sameAnalysis(AnalysisStorage(t.db()).load(an2.number).value(), reopened(an2)));
        first.close();
        second.close();
    }

    // An older database whose menu work table JADL1 a workstation still on the older version
    // holds when the program starts: the table stays the one every connection shares, so the
    // program says at start why it refuses the menu work and what to do, refuses opening and
    // creating an analysis, and never empties the other workstation's rows.
    void deferredWorkTableConversionRefusesTheMenuWork()
    {
        TestDatabase t;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, analysisOf(1, QStringLiteral("AN1"), place)),
                 DocumentReplace::Outcome::Saved);
        OlderDatabase::shareWorkTables(t.db());
        t.db().close();
        const QString name = serve(t);
        OlderWorkstation older(name);
        QVERIFY2(older.isOpen(), qPrintable(older.error()));
        QSqlDatabase olderDb = older.database();
        QVERIFY(olderDb.transaction());
        QSqlQuery olderMenu(olderDb);
        QVERIFY(olderMenu.exec(QStringLiteral("SELECT POZYCJA FROM JADL1")) && olderMenu.next());

        Database program;
        program.setDatabaseName(name);
        MessageRecorder messages;
        QTemporaryDir lockFolder;
        MainDocumentHost &documents = startProgram(program, lockFolder.path());
        const auto finish = qScopeGuard([] { Startup::finish(); });
        mainWindow()->show();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), SchemaUpgrade::sharedMenuWorkTablesMessage());

        documents.commands().newAnalysis(1);
        QVERIFY(!documents.analyses().load(QStringLiteral("AN1"), 1));
        QVERIFY(!documents.analysisWindowOpen());
        QCOMPARE(messages.messages().size(), 3);
        for (const Msg::Request &request : messages.messages())
            QCOMPARE(request.text, SchemaUpgrade::sharedMenuWorkTablesMessage());
        QVERIFY(olderMenu.exec(QStringLiteral("SELECT LIST(POZYCJA) FROM JADL1")) && olderMenu.next());
        QCOMPARE(olderMenu.value(0).toString(), QStringLiteral("Stara pozycja"));
    }

    // One workstation analyses its menu again and again while the other opens and saves
    // analyses: every run's figures are those of the same run alone.
    void analysisWhileAnotherOpensAndSavesMenus()
    {
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        Fixture::insertHandWorkedCatalogues();
        Fixture::insertHandWorkedMenu();
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const std::array<AnalysisModel, 2> others{analysisOf(1, QStringLiteral("B/1"), place, 1),
                                                  analysisOf(1, QStringLiteral("B/2"), place, 2)};
        for (const AnalysisModel &model : others)
            QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, model), DocumentReplace::Outcome::Saved);

        Station analysing(1, name);
        Station editing(2, name);
        QList<QStringList> alone;
        QStringList errors;
        QVERIFY(analysing.run([&](Database &db) { runAnalysisAndCommit(db, Fixture::kFixtureNumber, alone, errors); }));
        QVERIFY2(errors.isEmpty() && alone.size() == 1, qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(alone.first().size() > 3);

        constexpr int kRounds = 6;
        QList<QStringList> runs;
        QList<int> saves;
        StartLine startLine;
        analysing.start([&](Database &db) {
            startLine.reached();
            for (int i = 0; i < kRounds; ++i)
                runAnalysisAndCommit(db, Fixture::kFixtureNumber, runs, errors);
        });
        editing.start([&](Database &db) {
            startLine.reached();
            for (int i = 0; i < kRounds; ++i) {
                const AnalysisModel opened = openAnalysis(db, others[i % 2].number);
                saves << int(saveAnalysis(db, opened));
            }
        });
        startLine.release(2);
        QVERIFY2(analysing.wait() && editing.wait(), "a workstation waited for the other for ever");

        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY2(analysing.errors().isEmpty(), qPrintable(analysing.errors().join(QLatin1Char('\n'))));
        QVERIFY2(editing.errors().isEmpty(), qPrintable(editing.errors().join(QLatin1Char('\n'))));
        QVERIFY2(messages.of(1).isEmpty() && messages.of(2).isEmpty(),
                 qPrintable(messages.textsOf(1) + QLatin1Char('\n') + messages.textsOf(2)));
        QCOMPARE(runs, QList<QStringList>(kRounds, alone.first()));
        QCOMPARE(saves, QList<int>(kRounds, int(DocumentReplace::Outcome::Saved)));
        t.db().rollback();
        for (const AnalysisModel &model : others)
            QCOMPARE(AnalysisStorage(t.db()).load(model.number).value().menu, model.menu);
    }

    // Both workstations analyse their own menus at once, each ending its transaction after
    // a run as the next save would: every run's figures are those of the same run alone.
    void analysesOnBothWorkstationsEqualTheirRunsAlone()
    {
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        Fixture::insertHandWorkedCatalogues();
        Fixture::insertHandWorkedMenu();
        const QString otherNumber = QStringLiteral("AN/2");
        Fixture::insertHandWorkedMenu(otherNumber);
        t.db().query()
            .prepare(QStringLiteral("UPDATE ANALYSIS SET MULTIPLY = 0.75 WHERE AN_NUMBER = :N"))
            .bind(QStringLiteral("N"), otherNumber)
            .exec();
        QVERIFY(t.db().commit());

        Station first(1, name);
        Station second(2, name);
        const std::array<QString, 3> numbers{QString(), Fixture::kFixtureNumber, otherNumber};
        std::array<QList<QStringList>, 3> alone;
        std::array<QStringList, 3> errors;
        for (int id : {1, 2})
            QVERIFY((id == 1 ? first : second).run([&, id](Database &db) {
                runAnalysisAndCommit(db, numbers[id], alone[id], errors[id]);
            }));
        QVERIFY2(errors[1].isEmpty() && errors[2].isEmpty(),
                 qPrintable(errors[1].join(QLatin1Char('\n')) + errors[2].join(QLatin1Char('\n'))));
        QVERIFY(alone[1].first() != alone[2].first());

        constexpr int kRounds = 6;
        std::array<QList<QStringList>, 3> runs;
        StartLine startLine;
        for (int id : {1, 2})
            (id == 1 ? first : second).start([&, id](Database &db) {
                startLine.reached();
                for (int i = 0; i < kRounds; ++i)
                    runAnalysisAndCommit(db, numbers[id], runs[id], errors[id]);
            });
        startLine.release(2);
        QVERIFY2(first.wait() && second.wait(), "a workstation waited for the other for ever");

        for (int id : {1, 2}) {
            QVERIFY2(errors[id].isEmpty(), qPrintable(errors[id].join(QLatin1Char('\n'))));
            QVERIFY2(messages.of(id).isEmpty(), qPrintable(messages.textsOf(id)));
            QCOMPARE(runs[id], QList<QStringList>(kRounds, alone[id].first()));
        }
    }
    void lostConnectionIsReplaced_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<bool>("inSave"); // the trouble meets "Zapisz", else "Otwórz"
        for (bool inSave : {false, true}) {
            const char *action = inSave ? "Zapisz" : "Otwórz";
            QTest::addRow("cut by the administrator, %s", action) << Trouble::Cut << inSave;
            QTest::addRow("server restarted, %s", action) << Trouble::Restart << inSave;
            QTest::addRow("server stalled, %s", action) << Trouble::Stall << inSave;
        }
    }
    // An analysis is open in its window, its menu changed, when the connection is cut, the
    // server restarts or stalls. The user's next action is told in Polish that the
    // connection was lost (and whether it is back), a stall within the bound; the action
    // after it works, and the analysis is then saved whole, menu and all.
    void lostConnectionIsReplaced()
    {
        QFETCH(Trouble, trouble);
        QFETCH(bool, inSave);
        const auto bound = shortBound();
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel stored = analysisOf(1, QStringLiteral("5/2024"), place);
        insertCatalogueNames(t.db(), stored.products);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, stored), DocumentReplace::Outcome::Saved);

        AnalysisDocuments documents(t.db(), nullptr);
        QVERIFY(documents.load(stored.number, 0));
        AnalysisModel edited = documents.window()->toModel();
        edited.products[0][0].quantity = QStringLiteral("321");
        documents.window()->showModel(edited);
        const MenuLine added{2, QStringLiteral("Kompot"), QStringLiteral("200 ml")};
        MenuWorkTables::insertPosition(t.db(), 3, added);
        QVERIFY(t.db().commit());
        edited.menu = MenuWorkTables::read(t.db());
        QVERIFY(edited.menu[2].contains(added));
        // The user looks around meanwhile: the shared transaction reads.
        QCOMPARE(listedAnalyses(t.db()), QStringList{stored.number});
        QVERIFY2(messages.of(0).isEmpty(), qPrintable(messages.textsOf(0)));

        std::unique_ptr<Stall> stall;
        switch (trouble) {
        case Trouble::Cut: {
            const QVariant attachment = t.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            Database administrator;
            administrator.setDatabaseName(name);
            administrator.query()
                .prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"))
                .bind(QStringLiteral("ID"), attachment)
                .exec();
            QVERIFY(administrator.commit());
            break;
        }
        case Trouble::Restart:
            QCOMPARE(m_server->restart(t.path()), QString());
            break;
        case Trouble::Stall:
            stall = std::make_unique<Stall>(*m_server);
            break;
        }

        QElapsedTimer waited;
        waited.start();
        if (inSave)
            QCOMPARE(documents.save(), DocumentReplace::Outcome::Failed);
        else
            QCOMPARE(listedAnalyses(t.db()), QStringList());
        // A stalled server leaves the program waiting for the bound, not the whole stall. The
        // stall began before the clock: a wait for all of it could show a little less than it.
        QVERIFY2(waited.elapsed() < kStallMs / 2, qPrintable(QString::number(waited.elapsed())));
        if (stall)
            stall->end();
        const QList<Msg::Request> told = messages.of(0);
        QCOMPARE(told.size(), 1);
        const QString text = told.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych")), qPrintable(text));
        QVERIFY2(!englishWords(text) && !text.contains(QStringLiteral("Błąd polecenia")), qPrintable(text));
        // "Otwórz" first ends the transaction it read in, which wrote nothing: no save is in doubt.
        if (!inSave)
            QVERIFY2(!text.contains(QStringLiteral("podczas zapisu")), qPrintable(text));
        if (trouble == Trouble::Stall)
            QVERIFY2(text.contains(QStringLiteral("nie odpowiadał przez 2 s")), qPrintable(text));
        else
            QVERIFY2(text.contains(QStringLiteral("Połączenie zostało przywrócone")), qPrintable(text));

        // The next actions work, and the open analysis is saved as the window and its menu hold it.
        QCOMPARE(listedAnalyses(t.db()), QStringList{stored.number});
        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.of(0).size() == 1, qPrintable(messages.textsOf(0)));
        Database reader;
        reader.setDatabaseName(name);
        QVERIFY(sameAnalysis(AnalysisStorage(reader).load(stored.number).value(), edited));
        documents.close();
    }

    void lostConnectionAfterAnAnalysis_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::newRow("server restarted") << Trouble::Restart;
        QTest::newRow("cut by the administrator") << Trouble::Cut;
    }
    // "Analiza prosta" leaves the rows it prepared for itself in the open transaction when
    // the connection is lost. The first "Zapisz" is told that the connection was lost and is
    // back; the next one stores the document: those rows were none of the user's changes.
    void lostConnectionAfterAnAnalysis()
    {
        QFETCH(Trouble, trouble);
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const AnalysisModel stored = analysisOf(1, QStringLiteral("6/2024"), place);
        insertCatalogueNames(t.db(), stored.products);
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, stored), DocumentReplace::Outcome::Saved);

        AnalysisDocuments documents(t.db(), nullptr);
        QVERIFY(documents.load(stored.number, 0));
        AnalysisModel edited = documents.window()->toModel();
        edited.products[0][0].quantity = QStringLiteral("321");
        documents.window()->showModel(edited);
        edited.menu = MenuWorkTables::read(t.db());
        QVERIFY(analysisFigures(t.db(), stored.number).size() > 3);
        QVERIFY(t.db().inTransaction());

        if (trouble == Trouble::Restart) {
            QCOMPARE(m_server->restart(t.path()), QString());
        } else {
            const QVariant attachment = t.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            QCOMPARE(m_server->runAsAdministrator(t.path(), {QStringLiteral("DELETE FROM MON$ATTACHMENTS "
                                                                            "WHERE MON$ATTACHMENT_ID = %1")
                                                                 .arg(attachment.toLongLong())}),
                     QString());
        }

        QCOMPARE(documents.save(), DocumentReplace::Outcome::Failed);
        QCOMPARE(messages.of(0).size(), 1);
        const QString text = messages.of(0).first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych"))
                     && text.contains(QStringLiteral("Połączenie zostało przywrócone")),
                 qPrintable(text));
        QCOMPARE(documents.save(), DocumentReplace::Outcome::Saved);
        QVERIFY2(messages.of(0).size() == 1, qPrintable(messages.textsOf(0)));
        Database reader;
        reader.setDatabaseName(name);
        QVERIFY(sameAnalysis(AnalysisStorage(reader).load(stored.number).value(), edited));
        documents.close();
    }

    void signInFailuresAreToldInPolish_data()
    {
        QTest::addColumn<bool>("serverListens");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("details");
        QTest::newRow("user name and password refused")
            << true << "serwer nie przyjął nazwy użytkownika lub hasła" << "Your user name and password are not defined";
        QTest::newRow("nothing listens at the address")
            << false << "nie można połączyć się z serwerem bazy danych" << "Unable to complete network request";
    }
    // A sign-in that fails is told in Polish, naming the database, the client library's
    // words under the details.
    void signInFailuresAreToldInPolish()
    {
        QFETCH(bool, serverListens);
        QFETCH(QString, told);
        QFETCH(QString, details);
        TestDatabase t;
        QString name = serve(t);
        if (!serverListens) {
            QTcpServer vacated;
            QVERIFY(vacated.listen(QHostAddress::LocalHost));
            name = QStringLiteral("127.0.0.1/%1:%2").arg(vacated.serverPort()).arg(t.path());
        }
        const QByteArray password = qgetenv("ISC_PASSWORD");
        const auto restore = qScopeGuard([password] { qputenv("ISC_PASSWORD", password); });
        qputenv("ISC_PASSWORD", QByteArrayLiteral("nie-to-haslo"));
        Database workstation;
        workstation.setDatabaseName(name);
        try {
            workstation.connection();
            QFAIL("the sign-in did not fail");
        } catch (const DbError &e) {
            QVERIFY2(e.fullText().startsWith(QStringLiteral("Nie można otworzyć bazy danych „%1”: ").arg(name))
                         && e.fullText().contains(told) && !englishWords(e.fullText()),
                     qPrintable(e.fullText()));
            QVERIFY2(e.details().contains(details), qPrintable(e.details()));
        }
    }

    // The INI file's user name and password are read whole, a comma, a semicolon and all,
    // and the program signs in with them.
    void signInWithThePasswordOfTheIniFile()
    {
        TestDatabase t;
        const QString name = serve(t);
        const QString user = QStringLiteral("KUCHNIA");
        const QString password = QStringLiteral("Ab,cd;e");
        QCOMPARE(m_server->runAsAdministrator(t.path(), {QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(user, password)}),
                 QString());
        const auto dropUser = qScopeGuard([&] {
            m_server->runAsAdministrator(t.path(), {QStringLiteral("DROP USER %1").arg(user)});
        });
        const QString ini = Database::iniFilePath(QCoreApplication::applicationFilePath());
        QFile file(ini);
        QVERIFY(!file.exists());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const auto removeIni = qScopeGuard([ini] { QFile::remove(ini); });
        file.write(QStringLiteral("[SERWER]\nS=%1\nUser=%2\nPassword=%3\n")
                       .arg(name, user, password)
                       .toUtf8());
        file.close();

        Database workstation;
        workstation.useProgramDatabase();
        QCOMPARE(workstation.databaseName(), name);
        QCOMPARE(workstation.query().exec(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).scalar().toString(),
                 user);
    }

    void everyWaitOnAStalledServerIsBounded_data()
    {
        QTest::addColumn<ServerCall>("call");
        QTest::newRow("transaction start") << ServerCall::TransactionStart;
        QTest::newRow("statement") << ServerCall::Statement;
        QTest::newRow("fetch") << ServerCall::Fetch;
        QTest::newRow("commit") << ServerCall::Commit;
        QTest::newRow("rollback") << ServerCall::Rollback;
    }
    // Each call of the data module that waits on a server that stalls returns within the
    // bound, a failure saying in Polish that the connection was lost; the transaction's
    // writes are then stored whole or not at all, and the next statement works.
    void everyWaitOnAStalledServerIsBounded()
    {
        QFETCH(ServerCall, call);
        const auto bound = shortBound();
        TestDatabase t;
        serve(t);
        StationMessages messages;
        const QString insert = QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('%1')");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM PLACES");
        SqlQuery rows = t.db().query();
        switch (call) {
        case ServerCall::TransactionStart:
            QCOMPARE(t.scalar(count).toInt(), 0);
            QVERIFY(t.db().commit());
            break;
        case ServerCall::Statement:
            QCOMPARE(t.scalar(count).toInt(), 0);
            break;
        case ServerCall::Fetch:
            // More rows than the client library takes in one go.
            rows.exec(QStringLiteral("SELECT a.RDB$FIELD_NAME FROM RDB$FIELDS a CROSS JOIN RDB$FIELDS b"));
            QVERIFY(rows.next());
            break;
        case ServerCall::Commit:
        case ServerCall::Rollback:
            t.exec(insert.arg(QStringLiteral("Przedszkole 1")));
            t.exec(insert.arg(QStringLiteral("Przedszkole 2")));
            break;
        }

        Stall stall(*m_server);
        QElapsedTimer waited;
        waited.start();
        QString failure;
        try {
            switch (call) {
            case ServerCall::TransactionStart:
            case ServerCall::Statement:
                t.scalar(count);
                break;
            case ServerCall::Fetch:
                while (rows.next()) {
                }
                break;
            case ServerCall::Commit:
                QVERIFY(!t.db().commit());
                QVERIFY(t.db().lastCommitLoss());
                failure = t.db().lastCommitLoss()->fullText();
                break;
            case ServerCall::Rollback:
                t.db().rollback();
                break;
            }
            if (call != ServerCall::Commit && call != ServerCall::Rollback)
                QFAIL("the call on the stalled server did not fail");
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            failure = e.fullText();
        }
        // Within the bound, not the whole stall, which began before the clock.
        QVERIFY2(waited.elapsed() < kStallMs / 2, qPrintable(QString::number(waited.elapsed())));
        stall.end();
        if (call != ServerCall::Rollback) {
            QVERIFY2(failure.startsWith(QStringLiteral("Utracono połączenie z serwerem bazy danych")), qPrintable(failure));
            QVERIFY2(failure.contains(QStringLiteral("nie odpowiadał przez 2 s")), qPrintable(failure));
            QVERIFY2(!englishWords(failure), qPrintable(failure));
        }

        const int stored = t.scalar(count).toInt();
        QVERIFY2(stored == 0 || (call == ServerCall::Commit && stored == 2), qPrintable(QString::number(stored)));
        QVERIFY2(messages.of(0).isEmpty(), qPrintable(messages.textsOf(0)));
    }

    void longStatementIsCutOnlyOnASilentServer_data()
    {
        QTest::addColumn<bool>("serverStops");
        QTest::addColumn<bool>("byService"); // the server named by a service, not a port
        QTest::newRow("server at work") << false << false;
        QTest::newRow("server stops meanwhile") << true << false;
        QTest::newRow("server named by a service at work") << false << true;
        QTest::newRow("server named by a service stops meanwhile") << true << true;
    }
    // A statement that works on the server longer than the bound is waited for while the
    // server answers, the wait cursor up until the window thread is back in its event loop;
    // a server that stops meanwhile is cut within the bound. A server named by a service
    // ("host/service:") is asked at the service's port alike.
    void longStatementIsCutOnlyOnASilentServer()
    {
        QFETCH(bool, serverStops);
        QFETCH(bool, byService);
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        serve(t);
        std::unique_ptr<FreezingForwarder> servicePort;
        if (byService) {
            QString service;
            servicePort = forwarderAtAServicePort(m_server->port(), &service);
            if (!servicePort)
                QSKIP("no port of a service the system names is free here (/etc/services, package netbase)");
            t.db().setDatabaseName(QStringLiteral("127.0.0.1/%1:%2").arg(service, t.path()));
        }
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
        // Busy on the server for four bounds, whatever the computer's speed.
        const QString work = QStringLiteral(
            "EXECUTE BLOCK RETURNS (ROUNDS INTEGER) AS\n"
            "DECLARE STARTED TIMESTAMP;\n"
            "BEGIN\n"
            "  STARTED = CAST('NOW' AS TIMESTAMP);\n"
            "  ROUNDS = 0;\n"
            "  WHILE (DATEDIFF(MILLISECOND FROM STARTED TO CAST('NOW' AS TIMESTAMP)) < %1) DO\n"
            "    ROUNDS = ROUNDS + 1;\n"
            "  SUSPEND;\n"
            "END").arg(4 * kQuickBoundMs);

        std::unique_ptr<Stall> stall;
        if (serverStops)
            stall = std::make_unique<Stall>(*m_server, kQuickBoundMs / 2);
        QElapsedTimer waited;
        waited.start();
        QString failure;
        int rounds = 0;
        try {
            rounds = t.scalar(work).toInt();
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            failure = e.fullText();
        }
        const qint64 elapsed = waited.elapsed();
        if (stall)
            stall->end();
        if (serverStops) {
            QVERIFY2(elapsed < 3 * kQuickBoundMs, qPrintable(QString::number(elapsed)));
            QVERIFY2(failure.contains(QStringLiteral("nie odpowiadał przez 1 s")), qPrintable(failure));
        } else {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(rounds > 0);
            // The server counted the four bounds on its own clock.
            QVERIFY2(elapsed >= ClockMargins::leastAroundServerSpan(4 * kQuickBoundMs),
                     qPrintable(QString::number(elapsed)));
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QCoreApplication::processEvents();
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 0);
    }

    // A row another workstation holds is waited for within the bound, then the user is told
    // that another workstation has the data, not that the server is silent.
    void lockWaitIsBoundedAndToldAsSuch()
    {
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        const QString name = serve(t);
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Przedszkole 1')"));
        QVERIFY(t.db().commit());
        t.exec(QStringLiteral("UPDATE PLACES SET PLACE_NAME = 'Przedszkole 2'"));

        Station other(1, name);
        QElapsedTimer waited;
        waited.start();
        other.start([](Database &db) { db.query().exec(QStringLiteral("UPDATE PLACES SET PLACE_NAME = 'Przedszkole 3'")); });
        const bool ended = other.waitFor(10 * kQuickBoundMs);
        const qint64 elapsed = waited.elapsed();
        t.db().rollback();
        if (!ended) {
            other.wait();
            QFAIL("the lock was waited for without end");
        }
        QVERIFY2(elapsed < 4 * kQuickBoundMs, qPrintable(QString::number(elapsed)));
        const QStringList errors = other.errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(mentionsAnotherWorkstation(errors.first()), qPrintable(errors.first()));
        QVERIFY2(!errors.first().contains(QStringLiteral("Utracono połączenie")), qPrintable(errors.first()));
    }

    void rowsHeldElsewhereAreToldByTheirCauseWhateverTheUser_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("the other save still running") << false;
        QTest::newRow("the other save committed meanwhile") << true;
    }
    // Workstations A and B signed in as two server users, as the README has it: neither is the
    // database's owner or the server's administrator, so the monitoring tables show neither
    // the other's transactions. A row B's save holds past the wait's bound is told to A as B's
    // save in progress; a change B committed after A's transaction began, as a change made
    // meanwhile.
    void rowsHeldElsewhereAreToldByTheirCauseWhateverTheUser()
    {
        QFETCH(bool, committed);
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        const QString name = serve(t);
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Przedszkole 1')"));
        QStringList statements;
        for (const QString user : {QStringLiteral("KUCHARKA"), QStringLiteral("DIETETYK")})
            statements << QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'haslo-%1' USING PLUGIN Srp").arg(user)
                       << AccessCheck::grantStatements(AccessCheck::neededObjects(t.db()), user);
        QVERIFY(t.db().commit());
        t.db().close();
        const QString notDone = m_server->runAsAdministrator(t.path(), statements);
        QVERIFY2(notDone.isEmpty(), qPrintable(notDone));
        // Each workstation signs in with the user named when it first connects.
        const auto administrator = qScopeGuard([this] {
            qputenv("ISC_USER", m_server->user().toUtf8());
            qputenv("ISC_PASSWORD", m_server->password().toUtf8());
        });
        const auto signInAs = [](const char *user) {
            qputenv("ISC_USER", user);
            qputenv("ISC_PASSWORD", QByteArray("haslo-") + user);
        };
        signInAs("DIETETYK");
        Database b;
        b.setDatabaseName(name);
        QCOMPARE(b.query().exec(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).scalar().toString().trimmed(),
                 QStringLiteral("DIETETYK"));
        signInAs("KUCHARKA");
        Station a(1, name);
        QString signedIn;
        QVERIFY(a.run([&](Database &db) {
            signedIn = db.query().exec(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).scalar().toString();
        }));
        QCOMPARE(signedIn.trimmed(), QStringLiteral("KUCHARKA"));

        int othersSeen = -1;
        b.query().exec(QStringLiteral("UPDATE PLACES SET CITY = 'Warszawa'"));
        if (committed)
            QVERIFY(b.commit());
        QVERIFY(a.run([&](Database &db) {
            othersSeen = db.query()
                             .exec(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS "
                                                  "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
                             .scalar()
                             .toInt();
            db.query().exec(QStringLiteral("UPDATE PLACES SET CITY = 'Łódź'"));
        }));
        b.rollback();
        QCOMPARE(othersSeen, 0);
        QCOMPARE(a.errors(), QStringList{committed ? DbError::changedMeanwhileMessage() : DbError::savingNowMessage()});
    }

    // A server that stalls while a new connection brings the database up to date is cut
    // within the bound, told as a silent server; the next connection finishes the work. A
    // stall during the server's backup cuts the backup's own connection too, and the message
    // comes within the bound of the stall (the connection to the same silent server is let go
    // without another wait): nothing is changed, and the message names the backup.
    void stallWhileUpgradingIsCut_data()
    {
        QTest::addColumn<bool>("duringBackup");
        QTest::newRow("before the backup") << false;
        QTest::newRow("during the backup") << true;
    }
    void stallWhileUpgradingIsCut()
    {
        QFETCH(bool, duringBackup);
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        const QString name = serve(t);
        if (duringBackup) // enough rows for the backup to take a while
            t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) SELECT FIRST 200000 'Przedszkole ' || A.RDB$TYPE "
                                  "FROM RDB$TYPES A CROSS JOIN RDB$TYPES B CROSS JOIN RDB$TYPES C"));
        QVERIFY(t.db().commit());
        OlderDatabase::dropLineNumbers(t.db());
        t.db().close();
        std::unique_ptr<Stall> stall;
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> stoppedAt{-1};
        std::atomic<bool> connected{false};
        std::thread backupWatch;
        if (duringBackup) {
            // The server stops once its backup has begun to be written, and goes on after a
            // while should nothing end the wait.
            backupWatch = std::thread([&, folder = t.folder()] {
                while (!connected) {
                    if (!QDir(folder).entryList({QStringLiteral("*.GBK")}, QDir::Files).isEmpty()) {
                        m_server->pause();
                        stoppedAt = clock.elapsed();
                        for (int waited = 0; !connected && waited < 10 * kQuickBoundMs; waited += 10)
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        m_server->resume();
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        } else {
            SchemaUpgrade::setNotice([this, &stall](bool upgrading) {
                if (upgrading && !stall)
                    stall = std::make_unique<Stall>(*m_server);
            });
        }
        const auto noNotice = qScopeGuard([&] {
            SchemaUpgrade::setNotice({});
            connected = true;
            if (backupWatch.joinable())
                backupWatch.join();
            m_server->resume();
        });
        QElapsedTimer waited;
        waited.start();
        QString failure;
        try {
            t.db().connection();
        } catch (const DbError &e) {
            failure = e.fullText();
        }
        const qint64 elapsed = waited.elapsed();
        const qint64 told = clock.elapsed();
        connected = true;
        if (backupWatch.joinable())
            backupWatch.join();
        if (duringBackup) {
            QVERIFY(stoppedAt >= 0);
            QVERIFY2(told - stoppedAt < 2 * kQuickBoundMs, qPrintable(QString::number(told - stoppedAt)));
        } else {
            QVERIFY(stall);
            stall->end();
        }
        QVERIFY2(elapsed < 4 * kQuickBoundMs, qPrintable(QString::number(elapsed)));
        QVERIFY2(failure.contains(QStringLiteral("nie odpowiadał przez 1 s")), qPrintable(failure));
        const QString indexCount = upgradeIndexCount();
        QString cutBackup;
        if (duringBackup) {
            const QString backup = QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files).value(0);
            cutBackup = backup;
            QVERIFY2(failure.contains(backup), qPrintable(failure));
            m_server->resume();
            // The backup stays noted as begun, so that the next start replaces what it left.
            verifyUnchangedWithBackupNoted(name, backup, true);
            if (QTest::currentTestFailed())
                return;
        }

        QCOMPARE(t.scalar(indexCount).toInt(), 1);
        QVERIFY(t.scalar(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")).isNull());
        if (duringBackup) {
            // The backup the cut left is replaced by the whole one of the upgrade that ended.
            const QStringList kept = QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files);
            QVERIFY2(kept.size() == 1 && kept.first() != cutBackup, qPrintable(kept.join(u' ')));
        }
    }

    // A connection that a firewall freezes while new ones pass: the server answers the
    // watch's requests, so nothing cuts the call. Once it has lasted the bound the user is
    // offered "Przerwij", which cuts it: what the transaction wrote is not committed by
    // halves, and the next action connects anew.
    void frozenConnectionIsBrokenOff()
    {
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        const auto noOffer = qScopeGuard([] { ServerProbe::setBreakOffer({}); });
        const QString insert = QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('%1')");
        t.exec(insert.arg(QStringLiteral("Przedszkole 1")));
        QVERIFY(t.db().commit());
        t.exec(insert.arg(QStringLiteral("Przedszkole 2")));
        forwarder.freeze();

        // Should nothing end the wait, the frozen connection is closed after a while.
        const LastResort lastResort(forwarder, 10 * kQuickBoundMs);
        QElapsedTimer waited;
        waited.start();
        BreakingUser user(waited);
        QString failure;
        try {
            t.exec(insert.arg(QStringLiteral("Przedszkole 3")));
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            failure = e.fullText();
        }
        const qint64 elapsed = waited.elapsed();
        user.stop();
        QVERIFY2(user.offeredAfter() >= ClockMargins::leastAroundProgramWait(kQuickBoundMs),
                 qPrintable(QString::number(user.offeredAfter())));
        QVERIFY2(elapsed < 3 * kQuickBoundMs, qPrintable(QString::number(elapsed)));
        QVERIFY2(failure.contains(QStringLiteral("„Przerwij”")), qPrintable(failure));
        QVERIFY(!breakWaitShown());

        QString error;
        QVERIFY(!t.db().commit(&error));
        QVERIFY(t.db().lastCommitLoss());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1);
        t.exec(insert.arg(QStringLiteral("Przedszkole 4")));
        QVERIFY(t.db().commit());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 2);
    }

    // A save cut short ("Przerwij" on a connection frozen under it) leaves its attachment on the
    // server, with the locks its transaction took, until the server notices the connection
    // gone. The next connection ends it there: the workstation saves the same document again
    // at once, not told that another workstation holds it, and the document is stored whole.
    void cutSaveFreesWhatItHeld()
    {
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        const QString direct = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const QString number = QStringLiteral("8/2024");
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, analysisOf(1, number, place)),
                 DocumentReplace::Outcome::Saved);
        t.db().close();
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        AnalysisModel model = AnalysisStorage(t.db()).load(number).value();
        QVERIFY(t.db().commit());
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        const auto noOffer = qScopeGuard([] { ServerProbe::setBreakOffer({}); });

        // Should nothing end the wait, the frozen connection is closed after a while.
        const LastResort lastResort(forwarder, 30 * kQuickBoundMs);
        QElapsedTimer waited;
        waited.start();
        BreakingUser user(waited);
        {
            // The save has deleted the stored rows when the connection freezes under its next write.
            TransactionGuard save(t.db());
            AnalysisStorage::deleteRows(t.db(), number);
            forwarder.freeze();
            try {
                t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Przedszkole 2')"));
                QFAIL("the statement on the frozen connection ran");
            } catch (const DbError &e) {
                QVERIFY(e.isConnectionLost());
                QVERIFY2(e.fullText().contains(QStringLiteral("„Przerwij”")), qPrintable(e.fullText()));
            }
        }
        user.stop();
        QVERIFY2(waited.elapsed() < 3 * kQuickBoundMs, qPrintable(QString::number(waited.elapsed())));

        model.products[0][0].quantity = QStringLiteral("123");
        QVERIFY2(DocumentSave::run(AnalysisStorage(t.db()), nullptr, model) == DocumentReplace::Outcome::Saved,
                 qPrintable(messages.textsOf(0)));
        QVERIFY2(messages.of(0).isEmpty(), qPrintable(messages.textsOf(0)));
        Database reader;
        reader.setDatabaseName(direct);
        SqlQuery stored = reader.query();
        stored.prepare(QStringLiteral("SELECT QUANTITY FROM ANPROD WHERE AN_NO = :N ORDER BY DAY_NO, LP"))
            .bind(QStringLiteral("N"), number)
            .exec();
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), 123);
        qsizetype rows = 1;
        while (stored.next())
            ++rows;
        qsizetype saved = 0;
        for (const QList<DayProductRow> &day : model.products)
            saved += day.size();
        QCOMPARE(rows, saved);
    }

    // A save whose connection breaks on the way (the network, not the watch: a firewall that
    // forgot the connection) leaves its attachment on the server, with the locks its
    // transaction took, until the server notices it gone. The new connection ends it there.
    // Rows still found held after that (the server letting its locks go) are told as this
    // workstation's own cut save, neither as another workstation's nor as hours away; once
    // they are free the document is saved whole.
    void lostSaveFreesWhatItHeld()
    {
        TestDatabase t;
        const QString direct = serve(t);
        StationMessages messages;
        insertNorms(t.db());
        const int place = insertPlace(t.db(), sample(1, {}, 0).place);
        const QString number = QStringLiteral("9/2024");
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, analysisOf(1, number, place)),
                 DocumentReplace::Outcome::Saved);
        t.db().close();
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        AnalysisModel model = AnalysisStorage(t.db()).load(number).value();
        QVERIFY(t.db().commit());
        {
            // The save has deleted the stored rows when its connection breaks; the server keeps
            // its side.
            TransactionGuard save(t.db());
            AnalysisStorage::deleteRows(t.db(), number);
            forwarder.freeze();
            forwarder.dropFrozenClients();
            try {
                t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Przedszkole 2')"));
                QFAIL("the statement on the broken connection ran");
            } catch (const DbError &e) {
                QVERIFY2(e.isConnectionLost(), qPrintable(e.fullText()));
            }
        }

        // The rows the cut save held, held again as if the server had not let them go yet.
        Database holder;
        holder.setDatabaseName(direct);
        try {
            holder.query()
                .prepare(QStringLiteral("UPDATE ANALYSIS SET AN_NUMBER = AN_NUMBER WHERE AN_NUMBER = :N"))
                .bind(QStringLiteral("N"), number)
                .exec();
        } catch (const DbError &e) {
            QFAIL(qPrintable(QStringLiteral("the cut save's attachment still holds the rows: ") + e.fullText()));
        }
        model.products[0][0].quantity = QStringLiteral("123");
        QCOMPARE(DocumentSave::run(AnalysisStorage(t.db()), nullptr, model), DocumentReplace::Outcome::Failed);
        const QString told = messages.textsOf(0);
        QVERIFY2(told.contains(QStringLiteral("zapis przerwany na tym stanowisku")), qPrintable(told));
        QVERIFY2(!told.contains(DbError::savingNowMessage()), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("godzin")), qPrintable(told));

        holder.rollback();
        const qsizetype toldBefore = messages.of(0).size();
        QVERIFY2(DocumentSave::run(AnalysisStorage(t.db()), nullptr, model) == DocumentReplace::Outcome::Saved,
                 qPrintable(messages.textsOf(0)));
        QVERIFY2(messages.of(0).size() == toldBefore, qPrintable(messages.textsOf(0)));
        SqlQuery stored = holder.query();
        stored.prepare(QStringLiteral("SELECT QUANTITY FROM ANPROD WHERE AN_NO = :N ORDER BY DAY_NO, LP"))
            .bind(QStringLiteral("N"), number)
            .exec();
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), 123);
    }

    // A connection that freezes while the upgrade's statements run, after its backup, is
    // offered to be broken off as any other call. "Przerwij" leaves the database as the
    // backup left it, with the upgrade's note standing meanwhile; the message names the
    // backup, and the next connection finishes the upgrade.
    void frozenUpgradeIsBrokenOff()
    {
        const auto bound = shortBound();
        TestDatabase t;
        const QString direct = serve(t);
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('Przedszkole 1')"));
        QVERIFY(t.db().commit());
        OlderDatabase::dropLineNumbers(t.db());
        t.db().close();
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        QElapsedTimer frozen;
        SchemaUpgrade::setAfterBackup([&](const QString &) {
            forwarder.freeze();
            frozen.start();
        });
        bool upgrading = false;
        SchemaUpgrade::setNotice([&](bool told) { upgrading = told; });
        const auto noHooks = qScopeGuard([] {
            ServerProbe::setBreakOffer({});
            SchemaUpgrade::setAfterBackup({});
            SchemaUpgrade::setNotice({});
        });

        const LastResort lastResort(forwarder, 10 * kTestBoundMs);
        bool upgradingWhenOffered = false;
        BreakingUser user(frozen, [&] { upgradingWhenOffered = upgrading; });
        QString failure;
        try {
            t.db().connection();
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            failure = e.fullText();
        }
        user.stop();
        QVERIFY(frozen.isValid());
        const qint64 elapsed = frozen.elapsed();
        QVERIFY2(user.offeredAfter() >= ClockMargins::leastAroundProgramWait(kTestBoundMs),
                 qPrintable(QString::number(user.offeredAfter())));
        QVERIFY2(elapsed < 3 * kTestBoundMs, qPrintable(QString::number(elapsed)));
        QVERIFY(upgradingWhenOffered);
        QVERIFY(!upgrading);
        QVERIFY(!breakWaitShown());
        const QString backup = QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files).value(0);
        QVERIFY(!backup.isEmpty());
        QVERIFY2(failure.contains(QStringLiteral("„Przerwij”")), qPrintable(failure));
        QVERIFY2(failure.contains(backup), qPrintable(failure));
        // The database is whole: no word of going back to the backup.
        QVERIFY2(!failure.contains(QStringLiteral("gbak")), qPrintable(failure));

        const QString indexCount = upgradeIndexCount();
        // As the backup left it: nothing changed, the backup noted for the next start.
        verifyUnchangedWithBackupNoted(direct, backup, false);
        if (QTest::currentTestFailed())
            return;
        {
            OlderWorkstation older(direct);
            QSqlQuery query(older.database());
            QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM PLACES")) && query.next());
            QCOMPARE(query.value(0).toInt(), 1);
        }

        // New connections pass the forwarder: the next one finishes the upgrade on that backup.
        t.db().connection();
        QCOMPARE(t.scalar(indexCount).toInt(), 1);
        QVERIFY(t.scalar(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")).isNull());
        QCOMPARE(QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files), QStringList{backup});
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1);
    }

    // A connection that a firewall freezes while the program signs in, on a database that
    // needs no upgrade: "Łączenie z serwerem …" stays on the screen until "Przerwij" is offered,
    // and the message says that the wait while connecting was broken off, not an upgrade.
    void frozenSignInIsToldAsSuch_data()
    {
        QTest::addColumn<QByteArray>("frozenUnder");
        QTest::newRow("the lock wait's check") << QByteArray("MON$LOCK_TIMEOUT");
        QTest::newRow("the upgrade's look at the tables") << QByteArray("TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS");
    }
    void frozenSignInIsToldAsSuch()
    {
        QFETCH(QByteArray, frozenUnder);
        const auto bound = shortBound();
        TestDatabase t;
        serve(t);
        t.db().close();
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        forwarder.freezeOn(frozenUnder);
        // What the splash window says meanwhile.
        QString notice;
        ServerProbe::setWaitingNotice([&](const QString &server) { notice = server; });
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        const auto noHooks = qScopeGuard([] {
            ServerProbe::setWaitingNotice({});
            ServerProbe::setBreakOffer({});
        });

        const LastResort lastResort(forwarder, 10 * kTestBoundMs);
        QElapsedTimer clock;
        clock.start();
        QString noticeWhenOffered = QStringLiteral("(not offered)");
        BreakingUser user(clock, [&] { noticeWhenOffered = notice; });
        QString failure;
        try {
            t.db().connection();
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            failure = e.fullText();
        }
        user.stop();
        QCOMPARE(noticeWhenOffered, QStringLiteral("127.0.0.1"));
        QVERIFY(notice.isEmpty());
        QVERIFY2(failure.contains(QStringLiteral("„Przerwij”")), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("podczas łączenia się z bazą danych")), qPrintable(failure));
        QVERIFY2(!failure.contains(QStringLiteral("aktualiz")), qPrintable(failure));

        // New connections pass the forwarder.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
    }

    // A connection lost under the upgrade's statements, after its backup, by no cut of the
    // program's (a forwarder or a network that closes it): told as lost, with the backup named,
    // not as a right the user lacks nor as a damaged database; the next connection finishes
    // the upgrade.
    void connectionLostDuringTheUpgradeIsToldAsLost()
    {
        TestDatabase t;
        const QString direct = serve(t);
        OlderDatabase::dropLineNumbers(t.db());
        t.db().close();
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        // The first column the upgrade adds; the connection is closed under it.
        forwarder.freezeOn(QByteArrayLiteral("ALTER TABLE"));
        std::atomic<bool> connected{false};
        std::thread closing([&] {
            while (!connected) {
                forwarder.closeFrozen();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        const auto stopClosing = qScopeGuard([&] {
            connected = true;
            closing.join();
        });
        QString failure;
        try {
            t.db().connection();
        } catch (const DbError &e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.fullText()));
            failure = e.fullText();
        }
        connected = true;
        const QString backup = QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files).value(0);
        QVERIFY(!backup.isEmpty());
        QVERIFY2(failure.contains(QStringLiteral("Utracono połączenie z serwerem")), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("nie jest uszkodzona")), qPrintable(failure));
        QVERIFY2(failure.contains(backup), qPrintable(failure));
        for (const QString &wrongCause : {QStringLiteral("SYSDBA"), QStringLiteral("uszkodzonej"), QStringLiteral("gbak")})
            QVERIFY2(!failure.contains(wrongCause), qPrintable(failure));

        t.db().connection();
        QCOMPARE(t.scalar(upgradeIndexCount()).toInt(), 1);
        QVERIFY(t.scalar(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")).isNull());
        QCOMPARE(QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files), QStringList{backup});
    }

    // Connections that freeze while the server writes its backup before an upgrade keep the
    // backup's own service connection waiting as well. Once a call of it has lasted the bound
    // the user is offered "Przerwij", which cuts the backup and lets the frozen connection go:
    // nothing is changed, the message names the backup, and the next connection upgrades.
    void frozenBackupIsBrokenOff()
    {
        const auto bound = shortBound(kQuickBoundMs);
        TestDatabase t;
        const QString direct = serve(t);
        // Enough rows for the backup to take a while.
        t.exec(QStringLiteral("INSERT INTO PLACES (PLACE_NAME) SELECT FIRST 200000 'Przedszkole ' || A.RDB$TYPE "
                              "FROM RDB$TYPES A CROSS JOIN RDB$TYPES B CROSS JOIN RDB$TYPES C"));
        QVERIFY(t.db().commit());
        OlderDatabase::dropLineNumbers(t.db());
        t.db().close();
        FreezingForwarder forwarder(m_server->port());
        t.db().setDatabaseName(forwarder.databaseName(t.path()));
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        QElapsedTimer clock;
        clock.start();
        // The connections freeze once the backup has begun to be written.
        std::atomic<qint64> frozenAt{-1};
        std::atomic<bool> connected{false};
        std::thread backupWatch([&, folder = t.folder()] {
            while (!connected) {
                if (!QDir(folder).entryList({QStringLiteral("*.GBK")}, QDir::Files).isEmpty()) {
                    forwarder.freeze();
                    frozenAt = clock.elapsed();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const auto noHooks = qScopeGuard([&] {
            ServerProbe::setBreakOffer({});
            connected = true;
            if (backupWatch.joinable())
                backupWatch.join();
        });

        std::optional<LastResort> lastResort(std::in_place, forwarder, 10 * kQuickBoundMs);
        BreakingUser user(clock);
        QString failure;
        try {
            t.db().connection();
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            failure = e.fullText();
        }
        const qint64 ended = clock.elapsed();
        lastResort.reset();
        user.stop();
        connected = true;
        backupWatch.join();
        QVERIFY(frozenAt >= 0);
        QVERIFY(user.offeredAfter() >= 0);
        QVERIFY2(ended - frozenAt < 3 * kQuickBoundMs, qPrintable(QString::number(ended - frozenAt)));
        QVERIFY(!breakWaitShown());
        const QString backup = QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files).value(0);
        QVERIFY2(failure.contains(QStringLiteral("„Przerwij”")), qPrintable(failure));
        QVERIFY2(failure.contains(backup), qPrintable(failure));
        QVERIFY2(!failure.contains(QStringLiteral("gbak")), qPrintable(failure));

        const QString indexCount = upgradeIndexCount();
        // Nothing changed, the backup noted as begun.
        verifyUnchangedWithBackupNoted(direct, backup, true);
        if (QTest::currentTestFailed())
            return;

        // New connections pass the forwarder: the next one makes a whole backup and upgrades.
        t.db().connection();
        QCOMPARE(t.scalar(indexCount).toInt(), 1);
        QVERIFY(t.scalar(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE")).isNull());
        const QStringList kept = QDir(t.folder()).entryList({QStringLiteral("*.GBK")}, QDir::Files);
        QVERIFY2(kept.size() == 1 && kept.first() != backup, qPrintable(kept.join(u' ')));
    }

    // While the backup's calls may be broken off (each made for the window thread in a thread
    // of the watch's own), what keeps the windows painted between its reports still runs on
    // the window thread.
    void backupReportsOnTheWindowThread()
    {
        TestDatabase t;
        const QString name = serve(t);
        t.db().close();
        ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
        const auto noOffer = qScopeGuard([] { ServerProbe::setBreakOffer({}); });
        int reports = 0;
        int elsewhere = 0;
        const QString backup = QDir(t.folder()).filePath(QStringLiteral("ZODA.GBK"));
        const QString failure = ServiceBackup::run(ServiceBackup::serviceManagerFor(name), m_server->user(),
                                                   m_server->password(), t.path(), backup, [&] {
                                                       ++reports;
                                                       if (QThread::currentThread() != qApp->thread())
                                                           ++elsewhere;
                                                   });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(QFile::exists(backup));
        QVERIFY(reports > 0);
        QCOMPARE(elsewhere, 0);
    }

    // What a transaction wrote before its connection was lost is gone with it, and what it
    // writes on the new connection is never committed alone.
    void writesOfALostTransactionAreNotCommittedHalf()
    {
        TestDatabase t;
        const QString name = serve(t);
        StationMessages messages;
        const QString insert = QStringLiteral("INSERT INTO PLACES (PLACE_NAME) VALUES ('%1')");
        t.exec(insert.arg(QStringLiteral("Przedszkole 1")));
        const QVariant attachment = t.scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        Database administrator;
        administrator.setDatabaseName(name);
        administrator.query()
            .prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"))
            .bind(QStringLiteral("ID"), attachment)
            .exec();
        QVERIFY(administrator.commit());

        try {
            t.exec(insert.arg(QStringLiteral("Przedszkole 2")));
            QFAIL("a statement on the lost connection ran");
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            QVERIFY2(e.fullText().contains(QStringLiteral("Połączenie zostało przywrócone")), qPrintable(e.fullText()));
            QVERIFY2(e.details().contains(QStringLiteral("connection shutdown")), qPrintable(e.details()));
        }
        t.exec(insert.arg(QStringLiteral("Przedszkole 3")));
        QString error;
        QVERIFY(!t.db().commit(&error));
        QVERIFY(t.db().lastCommitLoss());
        QVERIFY2(!englishWords(error), qPrintable(error));
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 0);

        // Once told, the user's repeated work is stored.
        t.exec(insert.arg(QStringLiteral("Przedszkole 3")));
        QVERIFY(t.db().commit());
        QVERIFY(!t.db().lastCommitLoss());
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM PLACES")).toInt(), 1);
        QVERIFY2(messages.of(0).isEmpty(), qPrintable(messages.textsOf(0)));
    }
};

QTEST_MAIN(TestServerWorkstations)
#include "tst_serverworkstations.moc"
