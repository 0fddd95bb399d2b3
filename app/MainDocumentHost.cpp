/*
 * Implements the DocumentHost calls the document commands make by passing each to one of three
 * DocumentWindowHost members (analysis, analysis without norms, recipe card) or to the main window
 * and the shared dialogs. The constructor connects each host's windowChanged to the main window's
 * record of that open window, so a new or closed window reaches the main window as it happens.
 * wireCommands, run after construction, binds the main window's commands to m_commands and a
 * deleted document to closeDeletedDocument. The load methods clear the main window's "new" flag
 * before opening and set its analysis kind as each kind needs.
 */
#include "app/MainDocumentHost.h"

#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/PlacePickerDialog.h"
#include "app/NewAnalysisKindDialog.h"
#include "widgets/ModalRunner.h"
#include "app/StartupWindows.h"
#include "reports/ReportOutputProgress.h"

#include <QAction>
#include <QMenu>

// Members initialise in declaration order, so the three hosts exist before m_commands receives
// *this; all three put their windows into the same MDI area.
MainDocumentHost::MainDocumentHost(MainWindow *main, Database &db)
    : QObject(main),
      m_main(main),
      m_analyses(db, main->mdiArea()),
      m_withoutNorms(db, main->mdiArea()),
      m_recipes(db, main->mdiArea()),
      m_commands(*this, db)
{
    // Both analysis kinds share this picker; it reads the global placePickerDialog at each call
    // rather than now, and without that dialog it yields no place.
    auto choosePlace = [] { return placePickerDialog ? placePickerDialog->choosePlace() : std::optional<Place>(); };
    m_analyses.kind().setPlacePicker(choosePlace);
    // Each host's window is of the host's Window type.
    connect(&m_analyses, &DocumentHostSignals::windowChanged, this, [this](QWidget *window) {
        // The static_cast holds because this host only ever sends its own Window type or null;
        // null clears the main window's record.
        m_main->setOpenAnalysisWindow(static_cast<AnalysisWindow *>(window));
    });
    m_withoutNorms.kind().setPlacePicker(choosePlace);
    connect(&m_withoutNorms, &DocumentHostSignals::windowChanged, this, [this](QWidget *window) {
        m_main->setOpenWithoutNormsWindow(static_cast<WithoutNormsAnalysisWindow *>(window));
    });
    // A recipe card that asks for its firm gets the main window's current firm name and address.
    connect(&m_recipes.kind(), &RecipeKind::firmWanted, this, [this](RecipeCardWindow *window) {
        window->setFirm(m_main->firmName(), m_main->firmAddress());
    });
    // The recipe kind's finished printout is previewed over the recipe window open at that moment.
    connect(&m_recipes.kind(), &RecipeKind::printoutReady, this, [this](const Reports::Report &report) {
        Reports::showPreview(report, m_recipes.window());
    });
    connect(&m_recipes, &DocumentHostSignals::windowChanged, this, [this](QWidget *window) {
        // On close the pointer is null, so the analysis reports become enabled again.
        auto *recipeWindow = static_cast<RecipeCardWindow *>(window);
        m_main->setOpenRecipeCardWindow(recipeWindow);
        // A recipe card has no use for "&Raport" and its two tool buttons.
        m_main->setAnalysisReportsEnabled(!recipeWindow);
    });
}

// Each host connects on its own, so one catalogue rename reaches every one of the three windows
// that is open.
void MainDocumentHost::followRenames(CatalogueRenames &renames)
{
    m_analyses.followRenames(renames);
    m_withoutNorms.followRenames(renames);
    m_recipes.followRenames(renames);
}

// The lambdas capture this; as a QObject child of the main window this object lives until the main
// window destroys it.
void MainDocumentHost::wireCommands()
{
    m_main->wireCommand(MainWindow::Command::New, [this] { m_commands.newDocument(); });
    m_main->wireCommand(MainWindow::Command::Open, [this] { m_commands.open(); });
    m_main->wireCommand(MainWindow::Command::Duplicate, [this] { m_commands.duplicate(); });
    m_main->wireCommand(MainWindow::Command::Save, [this] { m_commands.save(); });
    m_main->wireCommand(MainWindow::Command::Delete, [this] { m_commands.remove(); });
    // The three analysis commands differ only in the kind handed to newAnalysis.
    m_main->wireCommand(MainWindow::Command::HealthyAnalysis, [this] { m_commands.newAnalysis(AnalysisKinds::kHealthy); });
    m_main->wireCommand(MainWindow::Command::SickAnalysis, [this] { m_commands.newAnalysis(AnalysisKinds::kSick); });
    m_main->wireCommand(MainWindow::Command::ProphylacticAnalysis, [this] { m_commands.newAnalysis(AnalysisKinds::kProphylactic); });
    m_main->wireCommand(MainWindow::Command::WithoutNormsAnalysis, [this] { m_commands.newWithoutNorms(); });
    m_main->wireCommand(MainWindow::Command::Recipe, [this] { m_commands.newRecipe(); });
    m_main->wireCommand(MainWindow::Command::SimpleAnalysis, [this] { m_commands.report(ReportKinds::kSimpleAnalysis); });
    m_main->wireCommand(MainWindow::Command::ShareAnalysis, [this] { m_commands.report(ReportKinds::kShareAnalysis); });
    // Without the open dialog at wiring time, no deletion ever closes a window.
    if (openDocumentDialog)
        connect(openDocumentDialog, &OpenDocumentDialog::documentDeleted, this, &MainDocumentHost::closeDeletedDocument);
}

// Example: deleting recipe "12" closes the recipe window only if it shows stored "12"; deleting
// analysis "12" checks both analysis windows, so both may close.
void MainDocumentHost::closeDeletedDocument(int listKind, const QString &number)
{
    if (listKind == DocumentLists::kRecipes) {
        if (m_recipes.showsStored(number))
            closeRecipeWindow();
        return;
    }
    // Both kinds of analysis share their numbers.
    if (m_analyses.showsStored(number))
        closeAnalysisWindow();
    if (m_withoutNorms.showsStored(number))
        closeWithoutNormsWindow();
}

void MainDocumentHost::setAnalysisKind(int kind)
{
    m_main->setAnalysisKind(kind);
}

void MainDocumentHost::setReportKind(int kind)
{
    m_main->setReportKind(kind);
}

bool MainDocumentHost::analysisWindowOpen()
{
    return m_analyses.window();
}

bool MainDocumentHost::recipeWindowOpen()
{
    return m_recipes.window();
}

bool MainDocumentHost::withoutNormsWindowOpen()
{
    return m_withoutNorms.window();
}

// Without an open analysis window this reports kNone, not the main window's chosen kind.
int MainDocumentHost::analysisWindowKind()
{
    return m_analyses.window() ? m_analyses.window()->kind() : AnalysisKinds::kNone;
}

QString MainDocumentHost::analysisWindowNumber()
{
    return m_analyses.window() ? m_analyses.window()->number() : QString();
}

void MainDocumentHost::refreshAnalysisPeople()
{
    if (m_analyses.window())
        m_analyses.window()->refreshDayPeople();
}

QString MainDocumentHost::withoutNormsWindowNumber()
{
    return m_withoutNorms.window() ? m_withoutNorms.window()->number() : QString();
}

bool MainDocumentHost::withoutNormsMarketWeights()
{
    // Goes through the window the main window has on record, set by the constructor's
    // windowChanged connection; false when none is open.
    return m_main->openWithoutNormsWindow() && m_main->openWithoutNormsWindow()->marketWeights();
}

Reports::AnalysisHeaderTexts MainDocumentHost::reportHeader(bool withoutNorms)
{
    return analysisHeaderTexts(*m_main, withoutNorms);
}

std::optional<int> MainDocumentHost::chooseNewKind()
{
    // No chooser dialog counts as cancelled.
    if (!newAnalysisKindDialog)
        return std::nullopt;
    // The chooser sets the main window's kind; the command decides whether it stays.
    const int previous = m_main->analysisKind();
    const bool confirmed = ModalRunner::run(*newAnalysisKindDialog) == QDialog::Accepted;
    // Example: previous kind 1, the user picks 3 and confirms: 3 is returned and the main window
    // is back at 1 until the command sets it.
    const int chosen = m_main->analysisKind();
    m_main->setAnalysisKind(previous);
    if (!confirmed)
        return std::nullopt;
    return chosen;
}

OpenChoice MainDocumentHost::chooseDocument(OpenDialogMode mode)
{
    if (!openDocumentDialog)
        return OpenChoice{};
    // Any mode other than Open and Duplicate becomes Delete.
    openDocumentDialog->setMode(mode == OpenDialogMode::Open        ? OpenDocumentDialog::Mode::Open
                      : mode == OpenDialogMode::Duplicate ? OpenDocumentDialog::Mode::Duplicate
                                                          : OpenDocumentDialog::Mode::Delete);
    const bool accepted = ModalRunner::run(*openDocumentDialog) == QDialog::Accepted;
    // List kind and key are read even after a cancel; callers tell the two apart by the first
    // member.
    return OpenChoice{accepted, openDocumentDialog->listKind(), openDocumentDialog->chosenKey()};
}

void MainDocumentHost::createAnalysisWindow(int kind)
{
    m_analyses.create(kind);
}

void MainDocumentHost::createRecipeWindow()
{
    m_recipes.create();
}

void MainDocumentHost::createWithoutNormsWindow()
{
    m_withoutNorms.create();
}

// True with no window open; otherwise confirmClose may ask and save first.
bool MainDocumentHost::analysisWindowMayClose()
{
    return m_analyses.confirmClose();
}

bool MainDocumentHost::recipeWindowMayClose()
{
    return m_recipes.confirmClose();
}

bool MainDocumentHost::withoutNormsWindowMayClose()
{
    return m_withoutNorms.confirmClose();
}

// No question about unsaved changes; nothing happens without an open window.
void MainDocumentHost::closeAnalysisWindow()
{
    m_analyses.close();
}

void MainDocumentHost::closeRecipeWindow()
{
    m_recipes.close();
}

void MainDocumentHost::closeWithoutNormsWindow()
{
    m_withoutNorms.close();
}

bool MainDocumentHost::loadAnalysis(const QString &number)
{
    // Cleared before loading, so it stays cleared even if the load fails.
    m_main->setNewAnalysis(false);
    // The main window's current kind is the fallback for a stored analysis whose kind names none;
    // afterwards the main window takes the window's actual kind.
    AnalysisWindow *window = m_analyses.load(number, m_main->analysisKind());
    if (!window)
        return false;
    m_main->setAnalysisKind(window->kind());
    return true;
}

bool MainDocumentHost::loadRecipe(const QString &number)
{
    m_main->setNewRecipe(false);
    // Unlike the analysis loads, the kind becomes recipe before loading and stays so even when the
    // load fails.
    m_main->setAnalysisKind(AnalysisKinds::kRecipe);
    return m_recipes.load(number);
}

bool MainDocumentHost::loadWithoutNorms(const QString &number)
{
    m_main->setNewAnalysis(false);
    // The kind switches to without-norms only after a successful load.
    if (!m_withoutNorms.load(number))
        return false;
    m_main->setAnalysisKind(AnalysisKinds::kWithoutNorms);
    return true;
}

void MainDocumentHost::setNumberEditable(int listKind)
{
    // For analyses duplication means an editable number, for without-norms the window's own
    // startDuplicate; recipes and closed windows are left alone.
    if (listKind == DocumentLists::kAnalyses && m_analyses.window())
        m_analyses.window()->setNumberEditable(true);
    else if (listKind == DocumentLists::kWithoutNorms && m_withoutNorms.window())
        m_withoutNorms.window()->startDuplicate();
}

void MainDocumentHost::saveAnalysis()
{
    // The outcome is dropped; the host's save has already asked any question and shown any
    // message.
    m_analyses.save();
}

void MainDocumentHost::saveRecipe()
{
    m_recipes.save();
}

void MainDocumentHost::saveWithoutNorms()
{
    m_withoutNorms.save();
}

void MainDocumentHost::showRangeChooser(const AnalysisResultRequest &request)
{
    // A prophylactic request takes the prophylactic range dialog, any other the meal range dialog;
    // when that global dialog does not exist nothing is shown.
    RangeChooserDialog *chooser = request.prophylactic ? static_cast<RangeChooserDialog *>(prophylacticRangeDialog)
                                                       : static_cast<RangeChooserDialog *>(mealRangeDialog);
    if (chooser)
        chooseRangeAndShowResult(*chooser, request);
}
