/*
 * Carries out the main window's document commands against DocumentHost, deciding from the open
 * windows whether to refuse, ask or replace. The new and open commands refuse to open an analysis
 * with norms, a recipe or an analysis without norms while a window of a conflicting family stays
 * open. A new document's menu work tables are emptied only after any window being replaced has
 * agreed to close. The host's kind is set only after that, so a refusal or a failed commit leaves
 * the kind and the windows as they were. report checks the stored analysis with analysisRefusal
 * before handing a request to the range chooser.
 */
#include "app/DocumentCommands.h"

#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisStorage.h"
#include "db/MenuWorkTables.h"
#include "widgets/MessageBox.h"
#include "db/Database.h"

namespace {

const QString kError = QStringLiteral("Błąd");
// A document window of another kind is in the way: a new one would hide it, changes and all.
const QString kCloseOpenWindowFirst = QStringLiteral("Musisz najpierw zamknąć otwarte okno");

// Every refusal is a warning titled kError, shown with no parent window.
void refuse(const QString &text)
{
    Msg::warning(kError, text);
}

} // namespace

bool DocumentCommands::emptyMenuWorkTables(MenuUse use)
{
    try {
        // With shared tables and no menu needed, nothing is cleared and nothing committed: true
        // returns before Msg::commit is reached.
        if (use == MenuUse::NoMenu && m_db.menuWorkTablesShared())
            return true;
        MenuWorkTables::clear(m_db);
    } catch (const DbError &e) {
        // Whatever part of the clear was done is rolled back before the message, and false stops
        // the calling command before it sets any kind.
        m_db.rollback();
        refuse(e.fullText());
        return false;
    }
    // The result is the commit's, so a clear that cannot be committed also stops the command.
    return Msg::commit(m_db);
}

void DocumentCommands::newDocument()
{
    const std::optional<int> chosen = m_host.chooseNewKind();
    if (!chosen)
        return;
    const int kind = *chosen;
    // A refused "Nowa" changes nothing: the kind and the open window's menu stay.
    if (kind == AnalysisKinds::kRecipe) {
        if (m_host.analysisWindowOpen()) {
            refuse(QStringLiteral("Musisz najpierw zamknąć okno analiz"));
            return;
        }
        if (m_host.withoutNormsWindowOpen()) {
            refuse(kCloseOpenWindowFirst);
            return;
        }
        if (m_host.recipeWindowOpen() && !m_host.recipeWindowMayClose())
            return;
        if (!emptyMenuWorkTables(MenuUse::NoMenu))
            return;
        m_host.setAnalysisKind(kind);
        if (m_host.recipeWindowOpen())
            m_host.closeRecipeWindow();
        m_host.createRecipeWindow();
        return;
    }
    if (m_host.recipeWindowOpen()) {
        refuse(QStringLiteral("Musisz najpierw zamknąć okno receptur"));
        return;
    }
    // Kinds 1 to 3 are refused while a window without norms is open; kind 5 over such a window
    // asks it instead, further down.
    if (kind >= AnalysisKinds::kHealthy && kind <= AnalysisKinds::kProphylactic && m_host.withoutNormsWindowOpen()) {
        refuse(kCloseOpenWindowFirst);
        return;
    }
    // Asked before the menu work tables are emptied: they hold the open window's menu.
    if (m_host.analysisWindowOpen() && !m_host.analysisWindowMayClose())
        return;
    if (kind == AnalysisKinds::kWithoutNorms && m_host.withoutNormsWindowOpen() && !m_host.withoutNormsWindowMayClose())
        return;
    // Kind 5 needs no menu; every other kind reaching here empties the tables even when they are
    // shared.
    if (!emptyMenuWorkTables(kind == AnalysisKinds::kWithoutNorms ? MenuUse::NoMenu : MenuUse::Menu))
        return;
    m_host.setAnalysisKind(kind);
    // The analysis window, already asked above, is closed whatever new kind was chosen, kind 5
    // included.
    if (m_host.analysisWindowOpen())
        m_host.closeAnalysisWindow();
    // A kind in neither range still empties the tables and sets the kind, but opens no window.
    if (kind >= AnalysisKinds::kHealthy && kind <= AnalysisKinds::kProphylactic) {
        m_host.createAnalysisWindow(kind);
    } else if (kind == AnalysisKinds::kWithoutNorms) {
        if (m_host.withoutNormsWindowOpen())
            m_host.closeWithoutNormsWindow();
        m_host.createWithoutNormsWindow();
    }
}

void DocumentCommands::newAnalysis(int kind)
{
    if (m_host.recipeWindowOpen() || m_host.withoutNormsWindowOpen()) {
        refuse(kCloseOpenWindowFirst);
        return;
    }
    // An open analysis window is kept as it is: the command then does nothing, not even set the
    // kind.
    if (m_host.analysisWindowOpen())
        return;
    // A new analysis starts with an empty menu, not with the last one left in the work tables.
    if (!emptyMenuWorkTables(MenuUse::Menu))
        return;
    m_host.setAnalysisKind(kind);
    m_host.createAnalysisWindow(kind);
}

void DocumentCommands::newWithoutNorms()
{
    if (m_host.recipeWindowOpen() || m_host.analysisWindowOpen()) {
        refuse(kCloseOpenWindowFirst);
        return;
    }
    if (m_host.withoutNormsWindowOpen())
        return;
    if (!emptyMenuWorkTables(MenuUse::NoMenu))
        return;
    m_host.setAnalysisKind(AnalysisKinds::kWithoutNorms);
    m_host.createWithoutNormsWindow();
}

void DocumentCommands::newRecipe()
{
    if (m_host.analysisWindowOpen() || m_host.withoutNormsWindowOpen()) {
        refuse(kCloseOpenWindowFirst);
        return;
    }
    if (m_host.recipeWindowOpen())
        return;
    // Unlike the other new commands, this one neither empties the menu work tables nor sets the
    // main window's kind.
    m_host.createRecipeWindow();
}

void DocumentCommands::open()
{
    openOrDuplicate(OpenDialogMode::Open);
}

void DocumentCommands::duplicate()
{
    openOrDuplicate(OpenDialogMode::Duplicate);
}

void DocumentCommands::openOrDuplicate(OpenDialogMode mode)
{
    // listKind picks the family: 1 for analyses with norms, 2 for recipes, 5 for analyses without
    // norms; 0 means accepted with no list chosen, and any other value returns silently.
    const OpenChoice choice = m_host.chooseDocument(mode);
    if (!choice.accepted)
        return;
    const QString nothingChosen = QStringLiteral("Nie wybrano żadnego pliku");
    bool loaded = false;
    switch (choice.listKind) {
    case 1:
        if (m_host.recipeWindowOpen()) {
            refuse(QStringLiteral("Musisz najpierw zamknąć okno receptur."));
            return;
        }
        if (m_host.withoutNormsWindowOpen()) {
            refuse(kCloseOpenWindowFirst);
            return;
        }
        if (choice.key.isEmpty()) {
            refuse(nothingChosen);
            return;
        }
        loaded = m_host.loadAnalysis(choice.key);
        break;
    case 2:
    case 5:
        if (m_host.analysisWindowOpen()) {
            refuse(QStringLiteral("Musisz najpierw zamknąć okno analiz."));
            return;
        }
        // For recipes the window in the way is the one without norms, for list 5 it is the recipe
        // window; the analysis window was refused above for both.
        if (choice.listKind == DocumentLists::kRecipes ? m_host.withoutNormsWindowOpen() : m_host.recipeWindowOpen()) {
            refuse(kCloseOpenWindowFirst);
            return;
        }
        if (choice.key.isEmpty()) {
            refuse(nothingChosen);
            return;
        }
        loaded = choice.listKind == DocumentLists::kRecipes ? m_host.loadRecipe(choice.key) : m_host.loadWithoutNorms(choice.key);
        break;
    case 0:
        refuse(nothingChosen);
        return;
    default:
        return;
    }
    // Only an analysis of list 1 or 5 that actually loaded gets an editable number after "Powiel";
    // a duplicated recipe keeps its number as loaded.
    if (mode == OpenDialogMode::Duplicate && loaded && choice.listKind != DocumentLists::kRecipes)
        m_host.setNumberEditable(choice.listKind);
}

void DocumentCommands::remove()
{
    // The deleting happens inside the dialog.
    m_host.chooseDocument(OpenDialogMode::Delete);
}

void DocumentCommands::save()
{
    // Every open window is saved in turn, and with none open the command does nothing.
    if (m_host.analysisWindowOpen())
        m_host.saveAnalysis();
    if (m_host.recipeWindowOpen())
        m_host.saveRecipe();
    if (m_host.withoutNormsWindowOpen())
        m_host.saveWithoutNorms();
}

void DocumentCommands::report(int reportKind)
{
    // The report kind is stored before any check, so it changes even when the command is then
    // refused.
    m_host.setReportKind(reportKind);
    const bool analysisWindow = m_host.analysisWindowOpen();
    if (!analysisWindow && !m_host.withoutNormsWindowOpen()) {
        refuse(QStringLiteral("Brak danych do analizy"));
        return;
    }
    const QString number = analysisWindow ? m_host.analysisWindowNumber() : m_host.withoutNormsWindowNumber();
    const int kind = analysisWindow ? m_host.analysisWindowKind() : AnalysisKinds::kWithoutNorms;
    QString refusal;
    try {
        // The analysis counts the people as the norm tables stand now: so does its window.
        if (analysisWindow)
            m_host.refreshAnalysisPeople();
        refusal = analysisRefusal(m_db, number, kind, reportKind);
    } catch (const DbError &e) {
        refuse(e.fullText());
        return;
    }
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The window's own kind decides, not whatever kind was chosen last in the main window.
    AnalysisResultRequest request;
    request.reportKind = reportKind;
    request.withoutNorms = !analysisWindow;
    request.analysisNumber = number;
    request.analysisKind = kind;
    request.prophylactic = request.analysisKind == AnalysisKinds::kProphylactic;
    // Market weights are asked only of a window without norms; an analysis with norms always sends
    // false.
    request.marketWeights = !analysisWindow && m_host.withoutNormsMarketWeights();
    request.header = m_host.reportHeader(request.withoutNorms);
    m_host.showRangeChooser(request);
}

QString DocumentCommands::analysisRefusal(Database &db, const QString &number, int kind, int reportKind)
{
    // count binds the number as NR and reads the query's scalar as an int, for example 0 when no
    // row of the table carries that number.
    auto count = [&](const QString &sql) {
        SqlQuery query = db.query();
        query.prepare(sql).bind(QStringLiteral("NR"), number).exec();
        return query.scalar().toInt();
    };
    const QString noData = QStringLiteral("Brak danych do analizy.\n");
    const QString notSaved = noData + (reportKind == ReportKinds::kSimpleAnalysis
                                           ? QStringLiteral("Upewnij się czy analiza została zapisana.")
                                           : QStringLiteral("Upewnij się czy projekt został zapisany."));
    if (kind != AnalysisKinds::kWithoutNorms) {
        // Without a people header row the analysis counts as unsaved; the message then asks about
        // an analysis for report kind 1 and about a project otherwise.
        const std::optional<AnalysisStorage::PeopleHeader> header = AnalysisStorage::readPeopleHeader(db, number);
        if (!header)
            return notSaved;
        // A header kind that names no kind leaves the window's kind in use; otherwise the stored
        // kind wins, so a window of kind 1 whose header says kind 2 is checked as kind 2.
        const int storedKind = AnalysisModel::kindFromText(header->kindText);
        if (storedKind != AnalysisKinds::kNone)
            kind = storedKind;
        // The people the analyses count, whatever ANPEOPLE kept of them at the last save.
        const QString nobody = AnalysisModel::nobodyCountedProblem(
            kind, AnalysisStorage::readNormGroups(db, number, kind), header->shares, CountedSlots::read(db, kind));
        if (!nobody.isEmpty())
            return noData + nobody;
    } else {
        // Without norms, the header row in ANALYSIS must exist, and ANPEOPLE must hold at least
        // one row for the number.
        if (count(QStringLiteral("SELECT COUNT(*) FROM ANALYSIS WHERE AN_NUMBER = :NR")) == 0)
            return notSaved;
        if (count(QStringLiteral("SELECT COUNT(*) FROM ANPEOPLE WHERE AN_NO = :NR")) == 0)
            return noData + QStringLiteral("Analiza nie ma liczby osób w żadnym dniu.");
    }
    // Both families then need at least one ANPROD row; the empty string returned after this means
    // the report may run.
    if (count(QStringLiteral("SELECT COUNT(*) FROM ANPROD WHERE AN_NO = :NR")) == 0)
        return noData + QStringLiteral("Analiza nie ma produktów.");
    return QString();
}
