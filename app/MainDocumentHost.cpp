#include "app/MainDocumentHost.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/PlacePickerDialog.h"
#include "app/RecipeDocuments.h"
#include "app/NewAnalysisKindDialog.h"
#include "widgets/ModalRunner.h"

QPointer<MainDocumentHost> MainDocuments;

MainDocumentHost::MainDocumentHost(MainWindow *main, Database &db)
    : QObject(main),
      m_main(main),
      m_analyses(db, main->mdiArea()),
      m_commands(*this, db)
{
    m_analyses.placePicker = [] { return placePickerDialog ? placePickerDialog->choosePlace() : std::optional<Place>(); };
    m_analyses.saveCommand = [this] { m_main->onSaveTriggered(); };
    connect(&m_analyses, &AnalysisDocuments::windowChanged, this,
            [this](AnalysisWindow *window) { m_main->setOpenAnalysisWindow(window); });
    (new RecipeDocuments(main, db, this))->attach(*this);
}

void MainDocumentHost::wireCommands()
{
    m_main->wireCommand(m_main->m_newAction, [this] { m_commands.newDocument(); });
    m_main->wireCommand(m_main->m_openAction, [this] { m_commands.open(); });
    m_main->wireCommand(m_main->m_duplicateAction, [this] { m_commands.duplicate(); });
    m_main->wireCommand(m_main->m_saveAction, [this] { m_commands.save(); });
    m_main->wireCommand(m_main->m_deleteAction, [this] { m_commands.remove(); });
    m_main->wireCommand(m_main->m_healthyAnalysisAction, [this] { m_commands.newAnalysis(1); });
    m_main->wireCommand(m_main->m_sickAnalysisAction, [this] { m_commands.newAnalysis(2); });
    m_main->wireCommand(m_main->m_prophylacticAnalysisAction, [this] { m_commands.newAnalysis(3); });
    m_main->wireCommand(m_main->m_recipeAction, [this] { m_commands.newRecipe(); });
    m_main->wireCommand(m_main->m_simpleAnalysisAction, [this] { m_commands.report(1); });
    m_main->wireCommand(m_main->m_shareAnalysisAction, [this] { m_commands.report(3); });
    if (openDocumentDialog)
        connect(openDocumentDialog, &OpenDocumentDialog::documentDeleted, this, &MainDocumentHost::closeDeletedDocument);
}

void MainDocumentHost::closeDeletedDocument(int listKind, const QString &number)
{
    if (listKind == 2) {
        if (recipe.shows && recipe.shows(number))
            closeRecipeWindow();
        return;
    }
    // Both kinds of analysis share their numbers.
    if (m_analyses.showsStored(number))
        closeAnalysisWindow();
    if (withoutNorms.shows && withoutNorms.shows(number))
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
    return m_main->openRecipeCardWindow();
}

bool MainDocumentHost::withoutNormsWindowOpen()
{
    return m_main->openWithoutNormsWindow();
}

int MainDocumentHost::analysisWindowKind()
{
    return m_analyses.window() ? m_analyses.window()->kind() : 0;
}

QString MainDocumentHost::analysisWindowNumber()
{
    return m_analyses.window() ? m_analyses.window()->number() : QString();
}

QString MainDocumentHost::withoutNormsWindowNumber()
{
    return withoutNorms.number ? withoutNorms.number() : QString();
}

bool MainDocumentHost::withoutNormsMarketWeights()
{
    return m_main->openWithoutNormsWindow() && m_main->openWithoutNormsWindow()->marketWeights();
}

Reports::AnalysisHeaderTexts MainDocumentHost::reportHeader(bool withoutNorms)
{
    return analysisHeaderTexts(*m_main, withoutNorms);
}

std::optional<int> MainDocumentHost::chooseNewKind()
{
    if (!newAnalysisKindDialog)
        return std::nullopt;
    // The chooser sets the main window's kind; the command decides whether it stays.
    const int previous = m_main->analysisKind();
    const bool confirmed = ModalRunner::run(*newAnalysisKindDialog) == QDialog::Accepted;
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
    openDocumentDialog->setMode(mode == OpenDialogMode::Open        ? OpenDocumentDialog::Mode::Open
                      : mode == OpenDialogMode::Duplicate ? OpenDocumentDialog::Mode::Duplicate
                                                          : OpenDocumentDialog::Mode::Delete);
    const bool accepted = ModalRunner::run(*openDocumentDialog) == QDialog::Accepted;
    return OpenChoice{accepted, openDocumentDialog->listKind(), openDocumentDialog->chosenKey()};
}

void MainDocumentHost::createAnalysisWindow(int kind)
{
    m_analyses.create(kind);
}

void MainDocumentHost::createRecipeWindow()
{
    if (recipe.create)
        recipe.create();
}

void MainDocumentHost::createWithoutNormsWindow()
{
    if (withoutNorms.create)
        withoutNorms.create();
}

bool MainDocumentHost::analysisWindowMayClose()
{
    return m_analyses.confirmClose();
}

bool MainDocumentHost::recipeWindowMayClose()
{
    return !recipe.mayClose || recipe.mayClose();
}

bool MainDocumentHost::withoutNormsWindowMayClose()
{
    return !withoutNorms.mayClose || withoutNorms.mayClose();
}

void MainDocumentHost::closeAnalysisWindow()
{
    m_analyses.close();
}

void MainDocumentHost::closeRecipeWindow()
{
    if (recipe.close)
        recipe.close();
}

void MainDocumentHost::closeWithoutNormsWindow()
{
    if (withoutNorms.close)
        withoutNorms.close();
}

bool MainDocumentHost::loadAnalysis(const QString &number)
{
    m_main->setNewAnalysis(false);
    AnalysisWindow *window = m_analyses.load(number, m_main->analysisKind());
    if (!window)
        return false;
    m_main->setAnalysisKind(window->kind());
    return true;
}

bool MainDocumentHost::loadRecipe(const QString &number)
{
    return recipe.load && recipe.load(number);
}

bool MainDocumentHost::loadWithoutNorms(const QString &number)
{
    return withoutNorms.load && withoutNorms.load(number);
}

void MainDocumentHost::setNumberEditable(int listKind)
{
    if (listKind == 1 && m_analyses.window())
        m_analyses.window()->setNumberEditable(true);
    else if (listKind == 5 && withoutNorms.makeNumberEditable)
        withoutNorms.makeNumberEditable();
}

void MainDocumentHost::saveAnalysis()
{
    m_analyses.save();
}

void MainDocumentHost::saveRecipe()
{
    if (recipe.save)
        recipe.save();
}

void MainDocumentHost::saveWithoutNorms()
{
    if (withoutNorms.save)
        withoutNorms.save();
}

void MainDocumentHost::showRangeChooser(const AnalysisResultRequest &request)
{
    RangeChooserDialog *chooser = request.prophylactic ? static_cast<RangeChooserDialog *>(prophylacticRangeDialog)
                                                       : static_cast<RangeChooserDialog *>(mealRangeDialog);
    if (chooser)
        chooseRangeAndShowResult(*chooser, request);
}

void MainWindow::onSaveTriggered()
{
    if (MainDocuments)
        MainDocuments->commands().save();
}

void MainWindow::saveAnalysis()
{
    if (MainDocuments)
        MainDocuments->analyses().save();
}

void MainWindow::loadAnalysis()
{
    if (MainDocuments && openDocumentDialog)
        MainDocuments->loadAnalysis(openDocumentDialog->chosenKey());
}
