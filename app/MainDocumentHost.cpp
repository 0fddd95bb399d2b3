#include "app/MainDocumentHost.h"

#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/PlacePickerDialog.h"
#include "app/NewAnalysisKindDialog.h"
#include "widgets/ModalRunner.h"

#include <QAction>
#include <QMenu>

MainDocumentHost::MainDocumentHost(MainWindow *main, Database &db)
    : QObject(main),
      m_main(main),
      m_analyses(db, main->mdiArea()),
      m_withoutNorms(db, main->mdiArea()),
      m_recipes(db, main->mdiArea()),
      m_commands(*this, db)
{
    auto choosePlace = [] { return placePickerDialog ? placePickerDialog->choosePlace() : std::optional<Place>(); };
    m_analyses.kind().placePicker = choosePlace;
    m_analyses.windowChanged = [this](AnalysisWindow *window) { m_main->OpenAnalysisWindow = window; };
    m_withoutNorms.kind().placePicker = choosePlace;
    m_withoutNorms.windowChanged = [this](WithoutNormsAnalysisWindow *window) { m_main->OpenWithoutNormsWindow = window; };
    m_recipes.kind().showFirm = [this](RecipeCardWindow &window) {
        window.setFirm(m_main->UserFirmName, m_main->UserFirmAddress);
    };
    m_recipes.windowChanged = [this](RecipeCardWindow *window) {
        m_main->OpenRecipeCardWindow = window;
        setAnalysisReportsEnabled(!window);
    };
}

void MainDocumentHost::setAnalysisReportsEnabled(bool enabled)
{
    m_main->Badanie1->setEnabled(enabled);
    m_main->WgNormButP->setEnabled(enabled);
    m_main->WgProcButP->setEnabled(enabled);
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
    m_main->wireCommand(m_main->Tylkosk1, [this] { m_commands.newWithoutNorms(); });
    m_main->wireCommand(m_main->Receptury1, [this] { m_commands.newRecipe(); });
    m_main->wireCommand(m_main->Proste1, [this] { m_commands.report(1); });
    m_main->wireCommand(m_main->Szczegowe1, [this] { m_commands.report(3); });
    if (openDocumentDialog)
        connect(openDocumentDialog, &OpenDocumentDialog::documentDeleted, this, &MainDocumentHost::closeDeletedDocument);
}

void MainDocumentHost::closeDeletedDocument(int listKind, const QString &number)
{
    if (listKind == 2) {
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
    return m_recipes.window();
}

bool MainDocumentHost::withoutNormsWindowOpen()
{
    return m_withoutNorms.window();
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
    return m_withoutNorms.window() ? m_withoutNorms.window()->number() : QString();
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
    return OpenChoice{accepted, openDocumentDialog->ListKind, openDocumentDialog->chosenKey()};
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
    m_main->NewAnalysis = false;
    AnalysisWindow *window = m_analyses.load(number, m_main->AnalysisKind);
    if (!window)
        return false;
    m_main->AnalysisKind = window->kind();
    return true;
}

bool MainDocumentHost::loadRecipe(const QString &number)
{
    m_main->NewRecipe = false;
    m_main->AnalysisKind = 4;
    return m_recipes.load(number);
}

bool MainDocumentHost::loadWithoutNorms(const QString &number)
{
    m_main->NewAnalysis = false;
    if (!m_withoutNorms.load(number))
        return false;
    m_main->AnalysisKind = 5;
    return true;
}

void MainDocumentHost::setNumberEditable(int listKind)
{
    if (listKind == 1 && m_analyses.window())
        m_analyses.window()->setNumberEditable(true);
    else if (listKind == 5 && m_withoutNorms.window())
        m_withoutNorms.window()->startDuplicate();
}

void MainDocumentHost::saveAnalysis()
{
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
