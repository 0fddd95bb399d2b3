#include "app/MainDocumentHost.h"

#include "analysis/AnalysisWindow.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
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
            [this](AnalysisWindow *window) { m_main->OpenAnalysisWindow = window; });
    (new RecipeDocuments(main, db, this))->attach(*this);
}

void MainDocumentHost::wireCommands()
{
    m_main->wireCommand(m_main->Nowy1, [this] { m_commands.newDocument(); });
    m_main->wireCommand(m_main->Otwrz1, [this] { m_commands.open(); });
    m_main->wireCommand(m_main->Powiel1, [this] { m_commands.duplicate(); });
    m_main->wireCommand(m_main->Zapisz1, [this] { m_commands.save(); });
    m_main->wireCommand(m_main->Usu1, [this] { m_commands.remove(); });
    m_main->wireCommand(m_main->Dlaos1, [this] { m_commands.newAnalysis(1); });
    m_main->wireCommand(m_main->Dlaosbchorych1, [this] { m_commands.newAnalysis(2); });
    m_main->wireCommand(m_main->Posi1, [this] { m_commands.newAnalysis(3); });
    m_main->wireCommand(m_main->Receptury1, [this] { m_commands.newRecipe(); });
    m_main->wireCommand(m_main->Proste1, [this] { m_commands.report(1); });
    m_main->wireCommand(m_main->Szczegowe1, [this] { m_commands.report(3); });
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

int &MainDocumentHost::analysisKind()
{
    return m_main->AnalysisKind;
}

int &MainDocumentHost::reportKind()
{
    return m_main->ReportKind;
}

bool MainDocumentHost::analysisWindowOpen()
{
    return m_analyses.window();
}

bool MainDocumentHost::recipeWindowOpen()
{
    return m_main->OpenRecipeCardWindow;
}

bool MainDocumentHost::withoutNormsWindowOpen()
{
    return m_main->OpenWithoutNormsWindow;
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

std::optional<int> MainDocumentHost::chooseNewKind()
{
    if (!newAnalysisKindDialog)
        return std::nullopt;
    // The chooser sets the main window's kind; the command decides whether it stays.
    const int previous = m_main->AnalysisKind;
    const bool confirmed = ModalRunner::run(*newAnalysisKindDialog) == QDialog::Accepted;
    const int chosen = m_main->AnalysisKind;
    m_main->AnalysisKind = previous;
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
    m_main->NewAnalysis = false;
    AnalysisWindow *window = m_analyses.load(number, m_main->AnalysisKind);
    if (!window)
        return false;
    m_main->AnalysisKind = window->kind();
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

void MainDocumentHost::showRangeChooser(RangeChooser chooser)
{
    // The chooser hands its range to the analysis windows that are built later.
    if (chooser == RangeChooser::Simple) {
        if (mealRangeDialog)
            ModalRunner::run(*mealRangeDialog);
    } else if (prophylacticRangeDialog) {
        ModalRunner::run(*prophylacticRangeDialog);
    }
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
