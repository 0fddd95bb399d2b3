/*
 * Drives DocumentCommands, the commands for new, open, duplicate, delete, save and report, against
 * a test database filled by storeAnalyses and a TestHost that plays the main window. TestHost
 * opens and closes real analysis windows through its AnalysisDocuments, keeps the recipe window
 * and the window without norms as plain flags, and writes every call the commands make into log,
 * which the tests compare with an expected sequence. Each test builds its TestDatabase,
 * MessageRecorder, host and commands, sets the host's answers (chosen kind, open choice or dialog
 * callback) before calling a command, then checks log, kind, recorded messages and stored rows.
 * Some tests bypass the host: analysisRefusal calls the static refusal check directly, and others
 * add triggers or drop a table so that one step fails.
 */
#include "AnalysisFixtures.h"
#include "OlderDatabase.h"
#include "TestSupport.h"

#include "db/MenuWorkTables.h"
#include "analysis/AnalysisWindow.h"
#include "app/AnalysisDocuments.h"
#include "analysis/AnalysisStorage.h"
#include "app/DocumentCommands.h"
#include "app/OpenDocumentDialog.h"
#include "db/SchemaUpgrade.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace AnalysisFixtures;

namespace {

// The main window as the commands see it: real analysis windows in an MDI area; the recipe
// window and the window without norms as flags, with every call written to a log.
class TestHost : public DocumentHost {
public:
    // documents gets the MDI area as the parent of its windows; area is declared before documents,
    // so it is already constructed when this initializer runs.
    explicit TestHost(Database &db)
        : documents(db, &area)
    {
    }

    // The commands report the kind of the document they acted on through this; tests compare kind
    // with the expected kindAfter, so a refused command must not call it.
    void setAnalysisKind(int newKind) override { kind = newKind; }
    void setReportKind(int reportKind) override { report = reportKind; }
    // Converts the current window pointer to bool: open exactly when documents holds a window.
    bool analysisWindowOpen() override { return documents.window(); }
    bool recipeWindowOpen() override { return recipeOpen; }
    bool withoutNormsWindowOpen() override { return withoutNormsOpen; }
    // Both dereference the current window, so the commands may call them only while
    // analysisWindowOpen returns true.
    int analysisWindowKind() override { return documents.window()->kind(); }
    QString analysisWindowNumber() override { return documents.window()->number(); }
    QString withoutNormsWindowNumber() override { return withoutNormsNumber; }
    bool withoutNormsMarketWeights() override { return withoutNormsMarket; }
    // Fills only the fields the tests check: a fixed firm name, and the number of the window the
    // report is for, taken from withoutNormsNumber for the window without norms and from the open
    // analysis window otherwise.
    Reports::AnalysisHeaderTexts reportHeader(bool withoutNorms) override
    {
        Reports::AnalysisHeaderTexts header;
        header.firmName = QStringLiteral("Kuchnia");
        header.analysisNumber = withoutNorms ? withoutNormsNumber : documents.window()->number();
        return header;
    }
    // nullopt stands for a cancelled kind chooser; commandsByOpenWindows maps argument -1 to it.
    std::optional<int> chooseNewKind() override { return chosenKind; }
    OpenChoice chooseDocument(OpenDialogMode mode) override
    {
        // Indexed by int(mode), so the log texts follow the order of OpenDialogMode's enumerators;
        // the data rows expect "dialog open" for Open, "dialog duplicate" for Duplicate and
        // "dialog delete" for Delete.
        static const char *names[] = {"open", "duplicate", "delete"};
        log << QStringLiteral("dialog %1").arg(QLatin1String(names[int(mode)]));
        // A test driving the real OpenDocumentDialog sets dialog; every other test answers with
        // the fixed openChoice.
        return dialog ? dialog(mode) : openChoice;
    }
    void createAnalysisWindow(int newKind) override
    {
        // Logs before creating, so the log records the call even if the window then fails; the
        // created window is a real one of the given kind.
        log << QStringLiteral("create analysis %1").arg(newKind);
        documents.create(newKind);
    }
    void createRecipeWindow() override
    {
        log << QStringLiteral("create recipe");
        recipeOpen = true;
    }
    void createWithoutNormsWindow() override
    {
        log << QStringLiteral("create without norms");
        withoutNormsOpen = true;
    }
    void closeAnalysisWindow() override
    {
        // Closing tears down the real window through documents; the recipe and without-norms
        // counterparts below only clear their flags.
        log << QStringLiteral("close analysis");
        documents.close();
    }
    void closeRecipeWindow() override
    {
        log << QStringLiteral("close recipe");
        recipeOpen = false;
    }
    void closeWithoutNormsWindow() override
    {
        log << QStringLiteral("close without norms");
        withoutNormsOpen = false;
    }
    // Loads with the host's current kind; on success kind takes the window's own kind, so opening
    // P3 from an empty workspace (kind 0) ends with kind 3. On failure kind stays as it was.
    bool loadAnalysis(const QString &number) override
    {
        log << QStringLiteral("load analysis ") + number;
        AnalysisWindow *window = documents.load(number, kind);
        if (window)
            kind = window->kind();
        return window;
    }
    // Recipe and without-norms loads always succeed here and only raise the flag, so tests of
    // those paths check the command's routing, not any loading.
    bool loadRecipe(const QString &number) override
    {
        log << QStringLiteral("load recipe ") + number;
        recipeOpen = true;
        return true;
    }
    bool loadWithoutNorms(const QString &number) override
    {
        log << QStringLiteral("load without norms ") + number;
        withoutNormsOpen = true;
        return true;
    }
    // Only list kind 1, the analyses, reaches a real window; for kind 5 the call is only logged,
    // as the row "duplicate analysis without norms" expects.
    void setNumberEditable(int listKind) override
    {
        log << QStringLiteral("number editable %1").arg(listKind);
        if (listKind == 1)
            documents.window()->setNumberEditable(true);
    }
    // The outcome is dropped; tests read the effect of a save from the recorded messages and the
    // stored rows.
    void saveAnalysis() override
    {
        log << QStringLiteral("save analysis");
        documents.save();
    }
    void saveRecipe() override { log << QStringLiteral("save recipe"); }
    void saveWithoutNorms() override { log << QStringLiteral("save without norms"); }
    // Keeps the request so tests can check its report kind, number, analysis kind, without-norms
    // flag and header; the log entry tells a prophylactic request from a simple one.
    void showRangeChooser(const AnalysisResultRequest &request) override
    {
        log << (request.prophylactic ? QStringLiteral("range prophylactic") : QStringLiteral("range simple"));
        requested = request;
    }

    // 0 means no command or window has set a kind yet; rows such as "recipe, nothing open" expect
    // it to stay 0.
    int kind = 0;
    int report = 0;
    bool recipeOpen = false;
    bool withoutNormsOpen = false;
    bool withoutNormsMarket = false;
    QString withoutNormsNumber;
    // Empty until showRangeChooser runs; tests read its absence as "no range chooser opened".
    std::optional<AnalysisResultRequest> requested;
    std::optional<int> chosenKind;
    OpenChoice openChoice;
    // When set, takes precedence over openChoice in chooseDocument.
    std::function<OpenChoice(OpenDialogMode)> dialog;
    QStringList log;
    QMdiArea area;
    AnalysisDocuments documents;
    // Set by each test after it constructs DocumentCommands; nothing in this class reads it.
    DocumentCommands *commands = nullptr;
};

// Analyses stored for the commands: complete ones of kinds 1 and 3, one without norm rows,
// one with a header only, and a complete analysis without norms.
void storeAnalyses(TestDatabase &t)
{
    // Z1, P3 and N0 are saved through AnalysisStorage on one place; H1 and B1 are raw rows, so
    // they hold exactly what is inserted: H1 a header alone, B1 one day's people and one product.
    insertNorms(t.db());
    const int placeId = insertPlace(t.db(), sample(1, {}, 0).place);
    QCOMPARE(AnalysisStorage(t.db()).save(sample(1, QStringLiteral("Z1"), placeId)), DocumentReplace::Outcome::Saved);
    QCOMPARE(AnalysisStorage(t.db()).save(sample(3, QStringLiteral("P3"), placeId)), DocumentReplace::Outcome::Saved);
    // N0 has its norm groups cleared but a people count of 5,00 on the first day, so a stored
    // count exists while nobody is assigned to a group; the refusal rows expect the "nobody
    // assigned" text for it.
    AnalysisModel withoutNormRows = sample(1, QStringLiteral("N0"), placeId);
    withoutNormRows.normGroups = NormGroupArray{};
    withoutNormRows.dayPeople[0] = QStringLiteral("5,00");
    QCOMPARE(AnalysisStorage(t.db()).save(withoutNormRows), DocumentReplace::Outcome::Saved);
    t.exec(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, RODZAJ) VALUES ('H1', 'Dla osób zdrowych')"));
    // B1 is the analysis without norms: 10 people on day 1 and 100 of Mleko on day 1, enough to
    // pass the refusal check as kind 5.
    t.exec(QStringLiteral("INSERT INTO ANALYSIS (AN_NUMBER, RODZAJ) VALUES ('B1', 'Analiza bez norm')"));
    t.exec(QStringLiteral("INSERT INTO ANPEOPLE (AN_NO, DAY_NO, PEOPLECOUNT) VALUES ('B1', 1, 10)"));
    t.exec(QStringLiteral("INSERT INTO ANPROD (AN_NO, PRODUCT, QUANTITY, DAY_NO) VALUES ('B1', 'Mleko', 100, 1)"));
    // Commits the raw inserts, so a rollback later in a test cannot remove them.
    QVERIFY(t.db().commitTransaction());
}

// Data rows store these as ints, so the order here is part of the test data; the switch in each
// test maps them back to DocumentCommands calls.
enum Command { Healthy, Sick, Prophylactic, WithoutNorms, Recipe, New, Open, Duplicate, Delete, Save, Simple, Shares };

} // namespace

class TestDocumentCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsByOpenWindows_data()
    {
        QTest::addColumn<QString>("open");    // analysis, recipe, without norms (joined by +)
        QTest::addColumn<QString>("number");  // the open analysis; the document chosen in the dialog
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("argument");    // the kind chosen for "Nowa" (-1 cancelled); the list chosen
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QStringList>("log");
        // The host's kind after the command: a refused command leaves the kind setup gave (4 for a
        // recipe, 5 for the window without norms, the loaded window's own kind for an analysis).
        QTest::addColumn<int>("kindAfter");

        const QString closeFirst = QStringLiteral("Musisz najpierw zamknąć otwarte okno");
        // Healthy, Sick and Prophylactic create an analysis of kind 1, 2 or 3 only when no
        // document window is open; with an analysis already open, the prophylactic row expects
        // neither a call nor a message.
        QTest::newRow("healthy, nothing open") << "" << "" << int(Healthy) << 0 << "" << QStringList{"create analysis 1"} << 1;
        QTest::newRow("healthy, recipe open") << "recipe" << "" << int(Healthy) << 0 << closeFirst << QStringList{} << 4;
        QTest::newRow("sick, window without norms open") << "without norms" << "" << int(Sick) << 0 << closeFirst
                                                         << QStringList{} << 5;
        QTest::newRow("prophylactic, analysis open: nothing at all") << "analysis" << "" << int(Prophylactic) << 0 << ""
                                                                     << QStringList{} << 1;
        QTest::newRow("prophylactic, nothing open") << "" << "" << int(Prophylactic) << 0 << ""
                                                    << QStringList{"create analysis 3"} << 3;
        QTest::newRow("without norms, analysis open") << "analysis" << "" << int(WithoutNorms) << 0 << closeFirst
                                                      << QStringList{} << 1;
        QTest::newRow("without norms, nothing open") << "" << "" << int(WithoutNorms) << 0 << ""
                                                     << QStringList{"create without norms"} << 5;
        QTest::newRow("recipe, window without norms open") << "without norms" << "" << int(Recipe) << 0 << closeFirst
                                                           << QStringList{} << 5;
        QTest::newRow("recipe, nothing open") << "" << "" << int(Recipe) << 0 << "" << QStringList{"create recipe"} << 0;

        // For New, argument is the kind picked in the chooser: 1 to 3 analyses, 4 recipe, 5
        // without norms. A window of the same family is closed and replaced; a window of another
        // family refuses with its name.
        QTest::newRow("new healthy, nothing open") << "" << "" << int(New) << 1 << "" << QStringList{"create analysis 1"} << 1;
        QTest::newRow("new sick replaces the open analysis")
            << "analysis" << "" << int(New) << 2 << "" << QStringList{"close analysis", "create analysis 2"} << 2;
        QTest::newRow("new recipe, analysis open") << "analysis" << "" << int(New) << 4
                                                   << "Musisz najpierw zamknąć okno analiz" << QStringList{} << 1;
        QTest::newRow("new analysis, recipe open") << "recipe" << "" << int(New) << 3
                                                   << "Musisz najpierw zamknąć okno receptur" << QStringList{} << 4;
        QTest::newRow("new recipe replaces the open recipe")
            << "recipe" << "" << int(New) << 4 << "" << QStringList{"close recipe", "create recipe"} << 4;
        QTest::newRow("new without norms replaces the open one")
            << "without norms" << "" << int(New) << 5 << ""
            << QStringList{"close without norms", "create without norms"} << 5;
        // A new window never hides a document window of another kind, changes and all.
        QTest::newRow("new healthy, window without norms open") << "without norms" << "" << int(New) << 1 << closeFirst
                                                                << QStringList{} << 5;
        QTest::newRow("new prophylactic, window without norms open")
            << "without norms" << "" << int(New) << 3 << closeFirst << QStringList{} << 5;
        QTest::newRow("new recipe, window without norms open") << "without norms" << "" << int(New) << 4 << closeFirst
                                                               << QStringList{} << 5;
        // -1 cancels the chooser: nothing logged, no message, the open analysis kept. 0 is a
        // confirmed chooser with no kind, which also does nothing.
        QTest::newRow("new, chooser cancelled") << "analysis" << "" << int(New) << -1 << "" << QStringList{} << 1;
        QTest::newRow("new, confirmed before any kind was chosen") << "" << "" << int(New) << 0 << "" << QStringList{} << 0;

        const QString nothingChosen = QStringLiteral("Nie wybrano żadnego pliku");
        // For Open and Duplicate, argument is the list chosen in the dialog (1 analyses, 2
        // recipes, 5 without norms). The dialog is logged even in refused rows, since the check of
        // open windows comes after the choice.
        QTest::newRow("open, no list chosen") << "" << "" << int(Open) << 0 << nothingChosen
                                              << QStringList{"dialog open"} << 0;
        QTest::newRow("open, dialog closed") << "" << "Z1" << int(Open) << -1 << "" << QStringList{"dialog open"} << 0;
        QTest::newRow("open, chosen list empty") << "" << "" << int(Open) << 1 << nothingChosen
                                                 << QStringList{"dialog open"} << 0;
        QTest::newRow("open analysis, recipe open") << "recipe" << "Z1" << int(Open) << 1
                                                    << "Musisz najpierw zamknąć okno receptur."
                                                    << QStringList{"dialog open"} << 4;
        QTest::newRow("open recipe, analysis open") << "analysis" << "R1" << int(Open) << 2
                                                    << "Musisz najpierw zamknąć okno analiz."
                                                    << QStringList{"dialog open"} << 1;
        QTest::newRow("open analysis without norms, analysis open") << "analysis" << "B1" << int(Open) << 5
                                                                    << "Musisz najpierw zamknąć okno analiz."
                                                                    << QStringList{"dialog open"} << 1;
        QTest::newRow("open analysis, window without norms open") << "without norms" << "Z1" << int(Open) << 1
                                                                  << closeFirst << QStringList{"dialog open"} << 5;
        QTest::newRow("duplicate analysis, window without norms open")
            << "without norms" << "Z1" << int(Duplicate) << 1 << closeFirst << QStringList{"dialog duplicate"} << 5;
        QTest::newRow("open recipe, window without norms open") << "without norms" << "R1" << int(Open) << 2
                                                                << closeFirst << QStringList{"dialog open"} << 5;
        QTest::newRow("open analysis without norms, recipe open") << "recipe" << "B1" << int(Open) << 5
                                                                  << closeFirst << QStringList{"dialog open"} << 4;
        // The loaded window's kind becomes the host's kind, so P3 ends at 3 and Z1 at 1.
        QTest::newRow("open analysis, nothing open") << "" << "P3" << int(Open) << 1 << ""
                                                     << QStringList{"dialog open", "load analysis P3"} << 3;
        QTest::newRow("open analysis into the open window") << "analysis" << "Z1" << int(Open) << 1 << ""
                                                            << QStringList{"dialog open", "load analysis Z1"} << 1;
        QTest::newRow("open recipe") << "" << "R1" << int(Open) << 2 << ""
                                     << QStringList{"dialog open", "load recipe R1"} << 0;
        // Duplicate loads like Open and then makes the number editable for the chosen list;
        // recipes get no number-editable call.
        QTest::newRow("duplicate analysis without norms")
            << "" << "B1" << int(Duplicate) << 5 << ""
            << QStringList{"dialog duplicate", "load without norms B1", "number editable 5"} << 0;
        QTest::newRow("duplicate recipe: loaded as by open")
            << "" << "R1" << int(Duplicate) << 2 << "" << QStringList{"dialog duplicate", "load recipe R1"} << 0;
        // With list 0 and an empty key, the command stops after the dialog without a message.
        QTest::newRow("delete") << "analysis" << "" << int(Delete) << 0 << "" << QStringList{"dialog delete"} << 1;

        QTest::newRow("save, nothing open") << "" << "" << int(Save) << 0 << "" << QStringList{} << 0;
        // Save calls each open window's save in turn; the analysis window was created empty, so
        // its own save reports the missing number, the one message expected.
        QTest::newRow("save, analysis and window without norms open")
            << "analysis+without norms" << "" << int(Save) << 0 << "Musisz podać numer analizy."
            << QStringList{"save analysis", "save without norms"} << 5;
        QTest::newRow("save, recipe open") << "recipe" << "" << int(Save) << 0 << "" << QStringList{"save recipe"} << 4;

        // Simple is report(1), Shares report(3). The number field is set to number first, so H1
        // and NOWA are checked as if typed into a new window; NOWA is not stored.
        QTest::newRow("simple analysis, nothing open") << "" << "" << int(Simple) << 0 << "Brak danych do analizy"
                                                       << QStringList{} << 0;
        // Stored, with nobody to count: the cause, not a doubt whether it was saved.
        QTest::newRow("simple analysis of a header only")
            << "analysis" << "H1" << int(Simple) << 0 << "Brak danych do analizy.\nW tej analizie nie przypisano osób (zakładka „Osoby/normy”)."
            << QStringList{} << 1;
        QTest::newRow("shares of an unsaved analysis")
            << "analysis" << "NOWA" << int(Shares) << 0 << "Brak danych do analizy.\nUpewnij się czy projekt został zapisany."
            << QStringList{} << 1;
        QTest::newRow("simple analysis without norm rows")
            << "analysis" << "N0" << int(Simple) << 0 << "Brak danych do analizy.\nW tej analizie nie przypisano osób (zakładka „Osoby/normy”)."
            << QStringList{} << 1;
        // Only these last three pass the check and open the range chooser; P3 asks for the
        // prophylactic one.
        QTest::newRow("simple analysis of a stored prophylactic meal")
            << "analysis" << "P3" << int(Simple) << 0 << "" << QStringList{"range prophylactic"} << 3;
        QTest::newRow("shares of a stored healthy analysis") << "analysis" << "Z1" << int(Shares) << 0 << ""
                                                             << QStringList{"range simple"} << 1;
        QTest::newRow("simple analysis without norms") << "without norms" << "B1" << int(Simple) << 0 << ""
                                                       << QStringList{"range simple"} << 5;
    }
    void commandsByOpenWindows()
    {
        QFETCH(QString, open);
        QFETCH(QString, number);
        QFETCH(int, command);
        QFETCH(int, argument);
        QFETCH(QString, message);
        QFETCH(QStringList, log);
        QFETCH(int, kindAfter);

        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;

        // SkipEmptyParts turns an empty open into no windows at all.
        const QStringList windows = open.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        if (windows.contains(QStringLiteral("analysis"))) {
            // Only numbers of stored analyses are loaded, with kind 0 so the window takes the
            // stored kind; any other number gets a new empty kind 1 window.
            AnalysisWindow *window = number == QLatin1String("P3") || number == QLatin1String("Z1") || number == QLatin1String("N0")
                                   ? host.documents.load(number, 0)
                                   : host.documents.create(1);
            // The report commands take the number from this field, so it is set even on a window
            // loaded under the same number.
            if (command == Simple || command == Shares)
                window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"))->setText(number);
            host.kind = window->kind();
        }
        // Later flags overwrite kind, so "analysis+without norms" starts at 5.
        if (windows.contains(QStringLiteral("recipe"))) {
            host.recipeOpen = true;
            host.kind = 4;
        }
        if (windows.contains(QStringLiteral("without norms"))) {
            host.withoutNormsOpen = true;
            // The window without norms carries the row's number, which the request and its header
            // must then show.
            host.withoutNormsNumber = number;
            host.kind = 5;
        }
        // Kept to check that a refused command leaves this very window in place.
        AnalysisWindow *windowBefore = host.documents.window();
        // -1 gives no kind and a rejected dialog; 0 accepts with list 0 and an empty key; only a
        // positive argument passes number as the chosen key. For example "open analysis, nothing
        // open" gives OpenChoice{true, 1, "P3"}.
        host.chosenKind = argument < 0 ? std::nullopt : std::optional<int>(argument);
        host.openChoice = OpenChoice{argument >= 0, argument, argument > 0 ? number : QString()};
        // Drops anything setup reported, so only the command's own messages are counted.
        messages.clear();

        switch (Command(command)) {
        case Healthy: commands.newAnalysis(1); break;
        case Sick: commands.newAnalysis(2); break;
        case Prophylactic: commands.newAnalysis(3); break;
        case WithoutNorms: commands.newWithoutNorms(); break;
        case Recipe: commands.newRecipe(); break;
        case New: commands.newDocument(); break;
        case Open: commands.open(); break;
        case Duplicate: commands.duplicate(); break;
        case Delete: commands.remove(); break;
        case Save: commands.save(); break;
        case Simple: commands.report(1); break;
        case Shares: commands.report(3); break;
        }

        QCOMPARE(host.log, log);
        QCOMPARE(host.kind, kindAfter);
        if (message.isEmpty()) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        } else {
            // Every expected message is a single error box titled "Błąd".
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), message);
            QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        }
        if (command == Simple || command == Shares)
            QCOMPARE(host.report, command == Simple ? 1 : 3);
        // The request the command built for the chooser: the open window's analysis and header.
        QCOMPARE(host.requested.has_value(), log.size() == 1 && log.first().startsWith(QStringLiteral("range")));
        // withoutNorms is true only in rows whose sole window is the one without norms; the header
        // number must match the request's.
        if (host.requested) {
            QCOMPARE(host.requested->reportKind, command == Simple ? 1 : 3);
            QCOMPARE(host.requested->analysisNumber, number);
            QCOMPARE(host.requested->analysisKind, kindAfter);
            QCOMPARE(host.requested->withoutNorms, open == QLatin1String("without norms"));
            QCOMPARE(host.requested->header.analysisNumber, number);
        }
        // A refusal leaves the open analysis window as it was.
        if (windowBefore && log.isEmpty())
            QCOMPARE(host.documents.window(), windowBefore);
        // A logged load of the chosen number must leave a window showing that number.
        if (log.contains(QStringLiteral("load analysis ") + number)) {
            QVERIFY(host.documents.window());
            QCOMPARE(host.documents.window()->number(), number);
        }
    }

    // A check that cannot read the stored analysis says why, as every window shows a database error.
    void reportOfAnUnreadableAnalysisSaysWhy()
    {
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;
        host.kind = 1;
        host.loadAnalysis(QStringLiteral("Z1"));
        // The table is dropped through the raw connection after Z1 is loaded, so the window exists
        // and only the command's read of the stored analysis fails.
        QSqlQuery ddl(t.db().connection());
        QVERIFY2(ddl.exec(QStringLiteral("DROP TABLE ANPROD")), qPrintable(ddl.lastError().text()));
        QVERIFY(t.db().commitTransaction());
        messages.clear();

        // The error text must carry the database's message naming ANPROD, and no range chooser may
        // open.
        commands.report(1);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QVERIFY2(messages.lastText().contains(QStringLiteral("ANPROD")), qPrintable(messages.lastText()));
        QVERIFY(!host.requested);
    }

    void refusedNewKeepsTheMenuAndAcceptedNewEmptiesIt()
    {
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;
        host.kind = 1;
        host.loadAnalysis(QStringLiteral("Z1"));
        // The sample's menu has lines on days 0 and 3, three in all, two of them on day 0.
        const int menuLines = MenuWorkTables::read(t.db())[0].size() + MenuWorkTables::read(t.db())[3].size();
        QCOMPARE(menuLines, 3);

        // Kind 4 is a recipe, refused while an analysis is open; the work tables must still hold
        // day 0's two lines.
        host.chosenKind = 4;
        commands.newDocument();
        QCOMPARE(messages.lastText(), QStringLiteral("Musisz najpierw zamknąć okno analiz"));
        QCOMPARE(host.kind, 1);
        QCOMPARE(MenuWorkTables::read(t.db())[0].size(), 2);

        // Kind 2 replaces the open analysis, which empties the work tables for the new, empty
        // menu.
        host.chosenKind = 2;
        commands.newDocument();
        QCOMPARE(host.documents.window()->kind(), 2);
        // The emptying is committed: a rollback does not bring the old menu back.
        t.db().rollback();
        for (const auto &day : MenuWorkTables::read(t.db()))
            QVERIFY(day.isEmpty());
    }

    void sharedMenuWorkTablesRefuseTheMenuWork_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("argument"); // the kind chosen for "Nowa"; the list chosen
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("log");

        // Refused rows are the commands that would create or load an analysis and so fill the menu
        // work tables; recipe and without-norms commands go ahead.
        QTest::newRow("healthy") << int(Healthy) << 0 << true << QStringList{};
        QTest::newRow("new sick") << int(New) << 2 << true << QStringList{};
        // Open and duplicate are refused at the load, so the load is logged but no window opens.
        QTest::newRow("open an analysis") << int(Open) << 1 << true << QStringList{"dialog open", "load analysis Z1"};
        QTest::newRow("duplicate an analysis")
            << int(Duplicate) << 1 << true << QStringList{"dialog duplicate", "load analysis Z1"};
        QTest::newRow("recipe") << int(Recipe) << 0 << false << QStringList{"create recipe"};
        QTest::newRow("new recipe") << int(New) << 4 << false << QStringList{"create recipe"};
        QTest::newRow("without norms") << int(WithoutNorms) << 0 << false << QStringList{"create without norms"};
        QTest::newRow("new without norms") << int(New) << 5 << false << QStringList{"create without norms"};
    }
    // The menu work tables are still the ones every connection shares (another workstation
    // held them when this one connected): what would put a menu in them is refused with the
    // reason and what to do, their rows (another workstation's menu) stay, and a document
    // without a menu opens as usual.
    void sharedMenuWorkTablesRefuseTheMenuWork()
    {
        QFETCH(int, command);
        QFETCH(int, argument);
        QFETCH(bool, refused);
        QFETCH(QStringList, log);
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        // Puts the database in the layout where the work tables are shared, then closes this
        // connection so that it reconnects only after the older workstation holds them.
        OlderDatabase::shareWorkTables(t.db());
        t.db().close();
        OlderWorkstation older(t.path());
        QVERIFY(older.isOpen());
        QSqlDatabase olderDb = older.database();
        // The open transaction and the unfinished cursor on JADL1 keep the older workstation
        // holding the table while this one reconnects.
        QVERIFY(olderDb.transaction());
        QSqlQuery holding(olderDb);
        QVERIFY(holding.exec(QStringLiteral("SELECT POZYCJA FROM JADL1")) && holding.next());
        // This connection, opened after the older one held JADL1, must see the work tables as
        // shared.
        QVERIFY(t.db().menuWorkTablesShared());

        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;
        // argument serves both as the chosen kind and as the chosen list; the key is always Z1.
        host.chosenKind = argument;
        host.openChoice = OpenChoice{true, argument, QStringLiteral("Z1")};
        switch (Command(command)) {
        case Healthy: commands.newAnalysis(1); break;
        case WithoutNorms: commands.newWithoutNorms(); break;
        case Recipe: commands.newRecipe(); break;
        case New: commands.newDocument(); break;
        case Open: commands.open(); break;
        case Duplicate: commands.duplicate(); break;
        default: QFAIL("not a command of this test");
        }

        QCOMPARE(host.log, log);
        // No row leaves an analysis window: refused commands open none, and recipe and
        // without-norms windows are only host flags.
        QVERIFY(!host.documents.window());
        if (refused) {
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.lastText(), SchemaUpgrade::sharedMenuWorkTablesMessage());
        } else {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        }
        // Ends this connection's transaction first; JADL1 must still list only the position it
        // held before, untouched by any command.
        t.db().rollback();
        QCOMPARE(t.scalar(QStringLiteral("SELECT LIST(POZYCJA) FROM JADL1")).toString(), QStringLiteral("Stara pozycja"));
        // Releases the older workstation's cursor before the connections go.
        holding.finish();
    }

    // Opening replaces the menu work tables whole or not at all.
    void aFailedOpenLeavesTheMenuWorkTablesAsTheyWere()
    {
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        // A committed JADL2 row gives the work tables content that a failed open must keep.
        t.exec(QStringLiteral("INSERT INTO JADL2 (POSILEK, POZYCJA, ILOSC) VALUES (1, 'Jogurt', '1 kubek')"));
        QSqlQuery ddl(t.db().connection());
        QVERIFY(ddl.exec(QStringLiteral("CREATE EXCEPTION E_NO_MENU 'no menu'")));
        // Every insert into JADL4 raises E_NO_MENU, so loading Z1, whose menu goes into the work
        // tables, fails partway through.
        QVERIFY(ddl.exec(QStringLiteral("CREATE TRIGGER NO_MENU FOR JADL4 BEFORE INSERT AS BEGIN EXCEPTION E_NO_MENU; END")));
        QVERIFY(t.db().commitTransaction());
        const MenuWorkTables::DayMenus before = MenuWorkTables::read(t.db());

        TestHost host(t.db());
        // The load must return null, show one error and leave the tables identical to before, the
        // JADL2 row included.
        QVERIFY(!host.documents.load(QStringLiteral("Z1"), 1));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QVERIFY(!host.documents.window());
        QCOMPARE(MenuWorkTables::read(t.db()), before);
    }

    void duplicateLeavesTheNumberEditable()
    {
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;
        // List 1 with key Z1 answers both the open and the duplicate dialog.
        host.openChoice = OpenChoice{true, 1, QStringLiteral("Z1")};

        commands.open();
        auto *number = host.documents.window()->findChild<QLineEdit *>(QStringLiteral("AnNoEdit"));
        QVERIFY(number->isReadOnly());
        // Duplicate reuses the open window, same line edit, keeping Z1 as the starting number
        // while making it editable.
        commands.duplicate();
        QCOMPARE(host.documents.window()->findChild<QLineEdit *>(QStringLiteral("AnNoEdit")), number);
        QVERIFY(!number->isReadOnly());
        QCOMPARE(number->text(), QStringLiteral("Z1"));
        QVERIFY(messages.messages().isEmpty());
    }

    void analysisRefusal_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("kind");       // the window's
        QTest::addColumn<int>("reportKind");
        QTest::addColumn<QString>("change"); // SQL run on the stored analyses first
        QTest::addColumn<QString>("refusal"); // empty: analysed
        // Every refusal starts with this line; the causes follow, one per line.
        const QString noData = QStringLiteral("Brak danych do analizy.\n");
        const QString nobodyAssigned = noData + QStringLiteral("W tej analizie nie przypisano osób (zakładka „Osoby/normy”).");
        // brak is not stored: the text doubts the save, saying analysis for report 1 and project
        // for report 3.
        QTest::newRow("not stored") << "brak" << 1 << 1 << "" << noData + "Upewnij się czy analiza została zapisana.";
        QTest::newRow("not stored, shares") << "brak" << 1 << 3 << "" << noData + "Upewnij się czy projekt został zapisany.";
        QTest::newRow("header only") << "H1" << 1 << 1 << "" << nobodyAssigned;
        // For kind 5 the check looks at people per day instead of norm groups.
        QTest::newRow("header only, without norms") << "H1" << 5 << 1 << "" << noData + "Analiza nie ma liczby osób w żadnym dniu.";
        QTest::newRow("no norm rows") << "N0" << 1 << 1 << "" << nobodyAssigned;
        QTest::newRow("complete") << "Z1" << 1 << 1 << "" << "";
        QTest::newRow("complete prophylactic meal") << "P3" << 3 << 1 << "" << "";
        QTest::newRow("analysis without norms") << "B1" << 5 << 1 << "" << "";
        // O'Brien is saved in the test body; it passes like any complete analysis, so the
        // apostrophe does not break the lookup.
        QTest::newRow("number with an apostrophe") << "O'Brien" << 1 << 1 << "" << "";
        QTest::newRow("no products") << "Z1" << 1 << 3 << "DELETE FROM ANPROD WHERE AN_NO = 'Z1'"
                                     << noData + "Analiza nie ma produktów.";
        // The people the analyses count decide, never the count stored with the analysis.
        QTest::newRow("stored people gone, counted people there")
            << "Z1" << 1 << 1 << "DELETE FROM ANPEOPLE WHERE AN_NO = 'Z1'" << "";
        // Zeroes three meal shares and moves every Z1 norm row to meal 3; the expected text says
        // these people eat only at meals of share 0.
        QTest::newRow("people only at meals of share 0")
            << "Z1" << 1 << 1 << "UPDATE ANALYSIS SET WS1 = 0.35, WO = 0.65, WS2 = 0, WP = 0, WK = 0 WHERE AN_NUMBER = 'Z1'; "
                                 "UPDATE ANNORM SET POSILEK = 3 WHERE AN_ID = 'Z1'"
            << noData + "Osoby tej analizy jedzą tylko posiłki o udziale 0%, więc nie ma kogo liczyć.\n"
                        "Nadaj tym posiłkom udział albo przypisz osoby do innych posiłków w zakładce „Osoby/normy”.";
        // The level-B tables still describe the groups; the level-Z ones, which count, do not.
        QTest::newRow("groups missing from the norm tables, named")
            << "Z1" << 1 << 3 << "DELETE FROM NORMSZZ; DELETE FROM NORMSZZW"
            << noData + "Grup norm tej analizy nie ma w tabelach norm (np. po imporcie norm): "
                        "„Dzieci, wiek 4-6 lat, masa ciała 20 kg, wzrost 110, aktywność umiarkowana”, "
                        "„Własna grupa, wiek 7-9 lat, masa ciała 28 kg, aktywność duża”, "
                        "„Sportowcy, wiek 19-30 lat, masa ciała 70 kg, wzrost 180, aktywność bardzo duża”.\n"
                        "Wybierz tym osobom normy na nowo w zakładce „Osoby/normy”.";
        // Only NORMSZZW is emptied, so two of the three groups are named; with WS1 also 0 the
        // remaining group counts nobody, and both causes appear, groups first.
        QTest::newRow("one group of two missing, the other at a meal of share 0: both causes")
            << "Z1" << 1 << 1 << "DELETE FROM NORMSZZW; UPDATE ANALYSIS SET WS1 = 0 WHERE AN_NUMBER = 'Z1'"
            << noData + "Grup norm tej analizy nie ma w tabelach norm (np. po imporcie norm): "
                        "„Własna grupa, wiek 7-9 lat, masa ciała 28 kg, aktywność duża”, "
                        "„Sportowcy, wiek 19-30 lat, masa ciała 70 kg, wzrost 180, aktywność bardzo duża”.\n"
                        "Wybierz tym osobom normy na nowo w zakładce „Osoby/normy”.\n"
                        "Osoby tej analizy jedzą tylko posiłki o udziale 0%, więc nie ma kogo liczyć.\n"
                        "Nadaj tym posiłkom udział albo przypisz osoby do innych posiłków w zakładce „Osoby/normy”.";
    }
    void analysisRefusal()
    {
        QFETCH(QString, number);
        QFETCH(int, kind);
        QFETCH(int, reportKind);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        // Uses the place storeAnalyses inserted, the highest ID_PLACES, for the O'Brien analysis.
        QCOMPARE(AnalysisStorage(t.db()).save(sample(1, QStringLiteral("O'Brien"),
                                                     t.scalar(QStringLiteral("SELECT MAX(ID_PLACES) FROM PLACES")).toInt())),
                 DocumentReplace::Outcome::Saved);
        // Split on "; " exactly, the separator the data rows use between statements.
        for (const QString &statement : change.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            t.exec(statement);
        // Static check with no window or host; an empty string means the analysis would be
        // computed.
        QCOMPARE(DocumentCommands::analysisRefusal(t.db(), number, kind, reportKind), refusal);
    }

    // Right after a successful save of an analysis whose only people eat at a meal of share
    // 0, and after a norm import took away its groups, "&Raport" names the cause instead of
    // doubting the save, and opens no range chooser (nor an empty result behind it).
    void reportOfAStoredAnalysisWithNobodyCountedNamesTheCause_data()
    {
        QTest::addColumn<bool>("normImport"); // else: people at a meal of share 0 only
        QTest::addColumn<int>("reportKind");
        QTest::newRow("share 0, simple analysis") << false << 1;
        QTest::newRow("share 0, shares") << false << 3;
        QTest::newRow("norm import, simple analysis") << true << 1;
        QTest::newRow("norm import, shares") << true << 3;
    }
    void reportOfAStoredAnalysisWithNobodyCountedNamesTheCause()
    {
        QFETCH(bool, normImport);
        QFETCH(int, reportKind);
        TestDatabase t;
        MessageRecorder messages;
        storeAnalyses(t);
        insertCatalogueNames(t.db(), sample(1, QString(), 0).products);
        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;
        QString cause;
        // All four healthy norm tables, levels Z and B, with and without W, are emptied and
        // committed before the load.
        if (normImport) {
            // The import replaces the healthy norm tables, every level, with none of Z1's groups.
            for (const char *table : {"NORMSZZ", "NORMSZZW", "NORMSZB", "NORMSZBW"})
                t.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            QVERIFY(t.db().commitTransaction());
            QVERIFY(host.loadAnalysis(QStringLiteral("Z1")));
            // LOsob1 shows 0,00: the window itself counts no people once the groups are gone.
            QCOMPARE(host.documents.window()->findChild<QLabel *>(QStringLiteral("LOsob1"))->text(), QStringLiteral("0,00"));
            // With the groups gone from the norm tables, they can only be named by number and
            // base.
            cause = QStringLiteral("Grup norm tej analizy nie ma w tabelach norm (np. po imporcie norm): "
                                   "„grupa nr 7, baza I”, „grupa nr 7, baza W”, „grupa nr 8, baza W”.\n"
                                   "Wybierz tym osobom normy na nowo w zakładce „Osoby/normy”.");
        } else {
            QVERIFY(host.loadAnalysis(QStringLiteral("Z1")));
            AnalysisWindow *window = host.documents.window();
            // Clears every norm group and puts back one counted group of 4; after the save the
            // analysis keeps that one ANNORM row and no ANPEOPLE rows, as the two counts check.
            window->normGroups() = NormGroupArray{};
            window->normGroups()[0][1][0] = countedGroup(4);
            // Meal shares in percent for the five share fields, 25 + 0 + 35 + 0 + 40 = 100; the
            // loop reads both arrays by meal, so kAnalysisMeals must not exceed five.
            static const char *shares[] = {"ME1SProc", "ME2SProc", "MEOProc", "MEPProc", "MEKProc"};
            static const char *percents[] = {"25", "0", "35", "0", "40"};
            for (int meal = 0; meal < kAnalysisMeals; ++meal)
                window->findChild<QLineEdit *>(QLatin1String(shares[meal]))->setText(QLatin1String(percents[meal]));
            // Saved through the host as the save command would; no message means the save went
            // through.
            host.saveAnalysis();
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANNORM WHERE AN_ID = 'Z1'")).toInt(), 1);
            QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = 'Z1'")).toInt(), 0);
            cause = QStringLiteral("Osoby tej analizy jedzą tylko posiłki o udziale 0%, więc nie ma kogo liczyć.\n"
                                   "Nadaj tym posiłkom udział albo przypisz osoby do innych posiłków w zakładce "
                                   "„Osoby/normy”.");
        }
        // Clears the load and save entries so that the empty-log check below concerns the report
        // alone.
        host.log.clear();
        messages.clear();

        commands.report(reportKind);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.lastText(), QStringLiteral("Brak danych do analizy.\n") + cause);
        QVERIFY(!host.requested);
        QVERIFY(host.log.isEmpty());
    }

    // From "&Analiza" a new analysis for healthy people, its header with an institution from
    // the list, saved, closed, found with "Otwórz" with the same header, then removed with "Usuń".
    void healthyAnalysisFromNewToDeleted()
    {
        TestDatabase t;
        MessageRecorder messages;
        const Place place{0, QStringLiteral("Przedszkole „Tęcza”"), QStringLiteral("ul. Kwiatowa 7"),
                          QStringLiteral("Poznań"), QStringLiteral("60-101")};
        const int placeId = insertPlace(t.db(), place);
        TestHost host(t.db());
        DocumentCommands commands(host, t.db());
        host.commands = &commands;
        // The picker returns the inserted place with its database id, so WybierzBut fills the
        // header without a dialog.
        host.documents.kind().setPlacePicker([&] { return std::optional<Place>(Place{placeId, place.name, place.address,
                                                                                  place.city, place.zipCode}); });

        commands.newAnalysis(1);
        AnalysisWindow *window = host.documents.window();
        QVERIFY(window);
        // The number is typed into the field, then the picker, save and close buttons are clicked
        // as a user would.
        QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("AnNoEdit")), QStringLiteral("1/2025"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("WybierzBut")), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZapiszBut")), Qt::LeftButton);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        // Snapshot taken after the save and before the close, to compare dates, shares and norm
        // multiplier after reopening.
        const AnalysisModel typed = window->toModel();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ZamknijBut")), Qt::LeftButton);
        QVERIFY(!host.documents.window());

        // "Otwórz" through the real dialog: the analysis is in the middle list.
        OpenDocumentDialog dialog(t.db());
        // Drives the real dialog: Open and Duplicate both use its Open mode, the first row of the
        // middle list is clicked, then the delete or confirm button; the choice returned carries
        // the dialog's result, list kind and key.
        host.dialog = [&](OpenDialogMode mode) {
            dialog.setMode(mode == OpenDialogMode::Delete ? OpenDocumentDialog::Mode::Delete : OpenDocumentDialog::Mode::Open);
            dialog.show();
            QTableView *list = dialog.grid(1);
            const QRect row = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseClick(dialog.findChild<QPushButton *>(mode == OpenDialogMode::Delete ? QStringLiteral("UsunBut")
                                                                                              : QStringLiteral("ZatwierdzBut")),
                              Qt::LeftButton);
            dialog.hide();
            return OpenChoice{dialog.result() == QDialog::Accepted, dialog.listKind(), dialog.chosenKey()};
        };
        commands.open();
        QVERIFY(host.documents.window());
        const AnalysisModel opened = host.documents.window()->toModel();
        QCOMPARE(opened.number, QStringLiteral("1/2025"));
        QCOMPARE(opened.kind, 1);
        QCOMPARE(opened.place.id, placeId);
        QCOMPARE(opened.place.name, place.name);
        QCOMPARE(opened.place.address, place.address);
        QCOMPARE(opened.place.zipCode, place.zipCode);
        QCOMPARE(opened.place.city, place.city);
        QCOMPARE(opened.fromDate, typed.fromDate);
        QCOMPARE(opened.toDate, typed.toDate);
        QCOMPARE(opened.shares, typed.shares);
        QCOMPARE(opened.normMultiplier, typed.normMultiplier);
        QCOMPARE(host.kind, 1);

        host.documents.close();
        // Answers the delete confirmation with Yes before it is asked; the one message recorded is
        // that question.
        messages.answerNext(QMessageBox::Yes);
        commands.remove();
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS")).toInt(), 0);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("Czy usunąć analizę nr 1/2025?"));
    }
};

// Generates main, which runs each private slot and feeds the data-driven slots one row at a time.
QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
