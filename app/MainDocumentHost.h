#pragma once
// The main window's documents as the document commands use them: its shared state, its
// three document windows (an analysis, an analysis without norms, a recipe card), each kept
// by its DocumentWindowHost, the kind chooser, the open dialog and the range choosers.
// Start-up creates it and hands it to whoever needs it.

#include "app/AnalysisDocuments.h"
#include "app/DocumentCommands.h"
#include "app/RecipeDocuments.h"
#include "app/WithoutNormsDocuments.h"

#include <QObject>

class CatalogueRenames;
class MainWindow;
class Database;

class MainDocumentHost : public QObject, public DocumentHost {
    Q_OBJECT
public:
    MainDocumentHost(MainWindow *main, Database &db);

    AnalysisDocuments &analyses() { return m_analyses; }
    WithoutNormsDocuments &withoutNorms() { return m_withoutNorms; }
    RecipeDocuments &recipes() { return m_recipes; }
    DocumentCommands &commands() { return m_commands; }

    // Every open document window follows the renames the catalogues tell of.
    void followRenames(CatalogueRenames &renames);

    // Connects the document commands to the main window's menu items and tool buttons.
    void wireCommands();

    void setAnalysisKind(int kind) override;
    void setReportKind(int kind) override;
    bool analysisWindowOpen() override;
    bool recipeWindowOpen() override;
    bool withoutNormsWindowOpen() override;
    int analysisWindowKind() override;
    QString analysisWindowNumber() override;
    void refreshAnalysisPeople() override;
    QString withoutNormsWindowNumber() override;
    bool withoutNormsMarketWeights() override;
    Reports::AnalysisHeaderTexts reportHeader(bool withoutNorms) override;
    std::optional<int> chooseNewKind() override;
    OpenChoice chooseDocument(OpenDialogMode mode) override;
    void createAnalysisWindow(int kind) override;
    void createRecipeWindow() override;
    void createWithoutNormsWindow() override;
    bool analysisWindowMayClose() override;
    bool recipeWindowMayClose() override;
    bool withoutNormsWindowMayClose() override;
    void closeAnalysisWindow() override;
    void closeRecipeWindow() override;
    void closeWithoutNormsWindow() override;
    bool loadAnalysis(const QString &number) override;
    bool loadRecipe(const QString &number) override;
    bool loadWithoutNorms(const QString &number) override;
    void setNumberEditable(int listKind) override;
    void saveAnalysis() override;
    void saveRecipe() override;
    void saveWithoutNorms() override;
    void showRangeChooser(const AnalysisResultRequest &request) override;

private:
    // A stored document was deleted: the window that shows it goes, without a question,
    // so that no later "Zapisz" brings it back.
    void closeDeletedDocument(int listKind, const QString &number);

    MainWindow *m_main;
    AnalysisDocuments m_analyses;
    WithoutNormsDocuments m_withoutNorms;
    RecipeDocuments m_recipes;
    DocumentCommands m_commands;
};
