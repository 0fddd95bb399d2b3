#pragma once
// The document commands of the main window: "Nowa", the new-window commands of "&Analiza"
// and "&HACCP", "Otwórz", "Powiel", "Zapisz", "Usuń" and the two commands of "&Raport".
// They decide when a document window may be opened, replaced or refused; the windows
// themselves are reached through DocumentHost, which the main window implements.

#include "app/AnalysisResults.h"

#include <QString>
#include <optional>

class Database;

// The lists of the open dialog (OpenChoice::listKind, OpenDocumentDialog::listKind()).
namespace DocumentLists {
constexpr int kNone = 0;
constexpr int kAnalyses = 1; // analyses with norms
constexpr int kRecipes = 2;  // recipe cards
constexpr int kWithoutNorms = 5;
} // namespace DocumentLists

// What the open dialog handed back.
struct OpenChoice {
    bool accepted = false; // closed with "Otwórz" / "Powiel" or a double click
    int listKind = DocumentLists::kNone;
    QString key;           // the document's number in the chosen list's current row
};

enum class OpenDialogMode { Open, Duplicate, Delete };

// The main window as the commands see it: its shared state and its document windows.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The main window's kind (MainWindow::analysisKind) and the "&Raport" command chosen last.
    virtual void setAnalysisKind(int kind) = 0;
    virtual void setReportKind(int kind) = 0;

    virtual bool analysisWindowOpen() = 0;
    virtual bool recipeWindowOpen() = 0;
    virtual bool withoutNormsWindowOpen() = 0;
    // The kind and number of the open analysis window, and the number of the open window
    // of an analysis without norms.
    virtual int analysisWindowKind() = 0;
    virtual QString analysisWindowNumber() = 0;
    virtual QString withoutNormsWindowNumber() = 0;
    // Whether the open window of an analysis without norms has chosen the market weights.
    virtual bool withoutNormsMarketWeights() = 0;
    // The open analysis window shows the people the analysis counts as the norm tables stand
    // now (a norm import meanwhile may have changed them).
    virtual void refreshAnalysisPeople() {}
    // The printouts' header of the firm and of the open analysis window (with norms, or the
    // one without norms).
    virtual Reports::AnalysisHeaderTexts reportHeader(bool withoutNorms) = 0;

    // The kind chooser "Nowa analiza": the chosen kind, or nothing when it was not confirmed.
    // It must leave the main window's kind as it found it; the command sets it.
    virtual std::optional<int> chooseNewKind() = 0;
    // The open dialog in one of its three uses.
    virtual OpenChoice chooseDocument(OpenDialogMode mode) = 0;

    virtual void createAnalysisWindow(int kind) = 0;
    virtual void createRecipeWindow() = 0;
    virtual void createWithoutNormsWindow() = 0;
    // Ask about the open window's unsaved changes before it is replaced; false when it
    // must stay.
    virtual bool analysisWindowMayClose() { return true; }
    virtual bool recipeWindowMayClose() { return true; }
    virtual bool withoutNormsWindowMayClose() { return true; }
    // Closes without a question.
    virtual void closeAnalysisWindow() = 0;
    virtual void closeRecipeWindow() = 0;
    virtual void closeWithoutNormsWindow() = 0;

    // Loaders: true when the document is shown.
    virtual bool loadAnalysis(const QString &number) = 0;
    virtual bool loadRecipe(const QString &number) = 0;
    virtual bool loadWithoutNorms(const QString &number) = 0;
    // After "Powiel": the number of the loaded window (list 1 or 5) can be typed again.
    virtual void setNumberEditable(int listKind) = 0;

    virtual void saveAnalysis() = 0;
    virtual void saveRecipe() = 0;
    virtual void saveWithoutNorms() = 0;

    // The range chooser of the request (the prophylactic one for a prophylactic meal); each
    // range it confirms shows the request's result over that range.
    virtual void showRangeChooser(const AnalysisResultRequest &request) = 0;
};

class DocumentCommands {
public:
    DocumentCommands(DocumentHost &host, Database &db)
        : m_host(host),
          m_db(db)
    {
    }

    void newDocument();               // "Nowa"
    void newAnalysis(int kind);       // "Dla osób zdrowych" (1), "Dla osób chorych" (2), "Posiłek profilaktyczny" (3)
    void newWithoutNorms();           // "Składniki bez norm"
    void newRecipe();                 // "Receptura"
    void open();                      // "Otwórz"
    void duplicate();                 // "Powiel"
    void remove();                    // "Usuń"
    void save();                      // "Zapisz"
    void report(int reportKind);      // "Analiza prosta" (1), "Wg udziału %" (3)

    // Why the report (ReportKinds) cannot analyse the stored analysis of that number, as its
    // refusal says it; empty when it can. The analysis is stored when its header row is; then
    // an analysis with norms needs people counted as its analyses count them now (never the
    // count stored with it), one without norms its day people, and either products. kind:
    // the window's (1..3, or 5 without norms), for a header that names no kind. Throws DbError.
    static QString analysisRefusal(Database &db, const QString &number, int kind, int reportKind);

private:
    void openOrDuplicate(OpenDialogMode mode);
    // Empties the menu work tables for a new document; false when it was refused or the
    // commit failed. Only an analysis with norms has a menu: for another document, tables
    // still shared by every connection are left as they are (they hold other workstations'
    // menus), and for an analysis the menu work is refused then.
    enum class MenuUse { Menu, NoMenu };
    bool emptyMenuWorkTables(MenuUse use);

    DocumentHost &m_host;
    Database &m_db;
};
