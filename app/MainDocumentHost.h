#pragma once
// The main window's documents as the document commands use them: its shared state, the
// analysis window it tells the main window of, the kind chooser, the open dialog and the range
// choosers. The windows of the analysis without norms and of the recipe card are built by
// their own units, which plug into `withoutNorms` and `recipe`.

#include "app/AnalysisDocuments.h"
#include "app/DocumentCommands.h"

#include <QObject>
#include <QPointer>
#include <functional>

class MainWindow;
class Database;

class MainDocumentHost : public QObject, public DocumentHost {
    Q_OBJECT
public:
    MainDocumentHost(MainWindow *main, Database &db);

    AnalysisDocuments &analyses() { return m_analyses; }
    DocumentCommands &commands() { return m_commands; }

    // What the commands need of a document window built by another unit. Whether it is
    // open comes from its pointer in the main window.
    struct WindowHooks {
        std::function<void()> create;
        std::function<void()> close;
        std::function<bool(const QString &number)> load;
        std::function<void()> save;
        std::function<QString()> number;
        std::function<void()> makeNumberEditable;
        // Asks about the window's unsaved changes; false when it must stay.
        std::function<bool()> mayClose;
        // Whether the window shows the stored document of that number.
        std::function<bool(const QString &number)> shows;
    };
    WindowHooks recipe;
    WindowHooks withoutNorms;

    // Connects the document commands to the main window's menu items and tool buttons.
    void wireCommands();

    void setAnalysisKind(int kind) override;
    void setReportKind(int kind) override;
    bool analysisWindowOpen() override;
    bool recipeWindowOpen() override;
    bool withoutNormsWindowOpen() override;
    int analysisWindowKind() override;
    QString analysisWindowNumber() override;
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
    DocumentCommands m_commands;
};

// The documents of the program's main window, made when its commands are wired.
extern QPointer<MainDocumentHost> MainDocuments;
