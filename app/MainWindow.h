#pragma once
// "Zoda Pro 6.0.000", the main window: the MDI frame that carries the program's menu, tool bar
// and status bar, and the state that the document commands share. Startup creates it and
// hands it to whoever needs it.
//
// Commands. Every menu item and tool button exists from the start, visible; an item
// whose window is not part of the program yet stays disabled. A subsystem enables its
// command with one line in Startup::wireCommands (app/Startup.cpp):
//
//     main->wireCommand(MainWindow::Command::OwnProducts, [] { ModalRunner::open(*ownProductsDialog); });
//
// wireCommand connects and enables the item, and the tool button that runs the same
// command ("Nowa" and m_newButton, "Potrawy"/"Dodaj/Popraw" and m_dishesButton, ...);
// an exception the handler throws is shown and the program goes on. Each menu item and tool
// button keeps its object name (the comment beside it), by which tests and the object tree find it.
//
// Start-up windows. The windows created once at start-up are declared together in
// app/StartupWindows.h, as QPointers that are null once a window is gone, and created in the
// fixed order of Startup::creationSteps (app/Startup.cpp). Windows take the main window as
// their parent so that they live until it is destroyed.
//
// Document windows (AnalysisWindow, WithoutNormsAnalysisWindow, RecipeCardWindow) are MDI
// children created by their document host (MainDocumentHost), which tells the main window of
// the open one (setOpenAnalysisWindow / setOpenWithoutNormsWindow / setOpenRecipeCardWindow)
// and clears it when the window closes.

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLockFile;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;

class AnalysisWindow;
class Database;
class WithoutNormsAnalysisWindow;
class RecipeCardWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Database &database, QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- Shared state -------------------------------------------------------------
    // The institution's name and address (per-user settings "nazwa" and "adres"), read at
    // first show and set by "Dane użytkownika"; an open recipe card shows them at once.
    QString firmName() const { return m_firmName; }
    QString firmAddress() const { return m_firmAddress; }
    void setFirm(const QString &name, const QString &address);
    // 1 healthy people, 2 sick people, 3 prophylactic meal, 4 recipe card,
    // 5 analysis without norms; 0 before any kind has been chosen.
    int analysisKind() const { return m_analysisKind; }
    void setAnalysisKind(int kind) { m_analysisKind = kind; }
    // On from creation; loading an analysis (or a recipe) sets it off.
    bool isNewAnalysis() const { return m_newAnalysis; }
    void setNewAnalysis(bool isNew) { m_newAnalysis = isNew; }
    bool isNewRecipe() const { return m_newRecipe; }
    void setNewRecipe(bool isNew) { m_newRecipe = isNew; }
    // The open document windows: the analysis window (kinds 1..3), the window of an analysis
    // without norms and the recipe window; null when none is open.
    AnalysisWindow *openAnalysisWindow() const { return m_openAnalysisWindow; }
    void setOpenAnalysisWindow(AnalysisWindow *window) { m_openAnalysisWindow = window; }
    WithoutNormsAnalysisWindow *openWithoutNormsWindow() const { return m_openWithoutNormsWindow; }
    void setOpenWithoutNormsWindow(WithoutNormsAnalysisWindow *window) { m_openWithoutNormsWindow = window; }
    RecipeCardWindow *openRecipeCardWindow() const { return m_openRecipeCardWindow; }
    void setOpenRecipeCardWindow(RecipeCardWindow *window) { m_openRecipeCardWindow = window; }
    // The norm set the norm commands chose last: 1 own norms for healthy people, 2 own for
    // sick, 3 institute for healthy, 4 institute for sick.
    int normTableMode() const { return m_normTableMode; }
    void setNormTableMode(int mode) { m_normTableMode = mode; }
    // The "&Raport" command chosen last: 1 "Analiza prosta", 3 "Wg udziału %". Its request
    // carries its own kind; this only records the choice.
    int reportKind() const { return m_reportKind; }
    void setReportKind(int kind) { m_reportKind = kind; }

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // The commands that start-up and the document host wire to their menu items.
    enum class Command {
        New, Open, Duplicate, Save, Delete,                                 // "Plik"
        HealthyAnalysis, SickAnalysis, ProphylacticAnalysis, WithoutNormsAnalysis, // "Analiza"
        Recipe,                                                             // "HACCP"
        SimpleAnalysis, ShareAnalysis, CollectiveDemand,                    // "Raport"
        AllProductComponents, Losses, ComponentChoice, ComponentHeadings,   // "Składniki"
        OwnHealthyNorms, OwnSickNorms, OwnProducts, OwnProductPrefixes,     // "Baza"
        InstituteHealthyNorms, InstituteSickNorms, InstituteProducts,
        Dishes, DishPrefixes, Import, Backup, Restore,
        UserData, Contact,                                                  // "Pomoc"
    };
    // Connects a command's handler to its menu item (and to the tool button that runs the
    // same command) and enables them. Exceptions of the handler are shown.
    void wireCommand(Command command, std::function<void()> handler);
    // The menu item of a command.
    QAction *commandItem(Command command) const;
    // "Raport" and its tool buttons, which a recipe card has no use for.
    void setAnalysisReportsEnabled(bool enabled);
    // The tool button that runs the same command as a menu item, or null.
    QAction *toolButtonFor(QAction *menuItem) const;

    // ---- Status bar -------------------------------------------------------------------
    // The second panel shows the database name; the data module announces it.
    void showDatabaseName(const QString &name);
    QString statusPanelText(int panel) const;

    // ---- First show -------------------------------------------------------------------
    // Reads the institution's name and address, refuses a second running instance and a
    // user who may not do what the program does with the database, and empties the per-day
    // menu work tables. Runs once, when the window is first shown.
    void loadContents();
    // True when another instance was running at first show; the program then ends.
    bool instanceRefused() const { return m_instanceRefused; }
    // True when the database's user lacked rights at first show; the program then ends.
    bool accessRefused() const { return m_accessRefused; }
    // Where the single-instance lock lives (tests point two windows at one file).
    void setInstanceLockPath(const QString &path) { m_instanceLockPath = path; }
    QString instanceLockPath() const { return m_instanceLockPath; }
    static QString defaultInstanceLockPath();
    // Lets another instance start (the program's ending).
    void releaseInstanceLock();

    // ---- Commands of the main window itself -------------------------------------------
    void onUserDataTriggered();   // "Dane użytkownika"
    void onContactTriggered();    // "Kontakt"
    void onRemoteHelpTriggered();    // "Zdalna pomoc"
    // The remote-help program named in the INI file (section [POMOC], key ZdalnaPomoc):
    // a bare name is looked for on the search path, a relative path starts in the
    // program's folder; empty when none is named. Throws DbError saying so when the INI
    // file is there but cannot be read.
    static QString remoteHelpProgram();
    // "Kopiuj dane" and "Wczytaj dane": the archive dialog, once no document window is open.
    void onBackupTriggered();
    void onRestoreTriggered();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Connects a handler to a menu item (and its tool button) and enables them; the
    // commands and the window's own items ("Zakończ", "Zdalna pomoc") go through it.
    void wireCommand(QAction *menuItem, std::function<void()> handler);
    void buildMenu();
    void buildToolBar();
    void buildStatusBar();
    bool acquireInstanceLock();

    Database &m_database;
    QMdiArea *m_mdiArea = nullptr;
    QString m_firmName;
    QString m_firmAddress;
    int m_analysisKind = 0;
    bool m_newAnalysis = true;
    bool m_newRecipe = true;
    AnalysisWindow *m_openAnalysisWindow = nullptr;
    WithoutNormsAnalysisWindow *m_openWithoutNormsWindow = nullptr;
    RecipeCardWindow *m_openRecipeCardWindow = nullptr;
    int m_normTableMode = 0;
    int m_reportKind = 0;
    QHash<QAction *, QAction *> m_toolButtonOf; // menu item -> tool button of the same command
    QLabel *m_statusPanels[2] = {nullptr, nullptr};
    QString m_instanceLockPath;
    std::unique_ptr<QLockFile> m_instanceLock;
    bool m_firstShowDone = false;
    bool m_instanceRefused = false;
    bool m_accessRefused = false;

    // ---- Menu (object names in the comments) --------------------------------------------
    QMenu *m_fileMenu = nullptr;                 // Plik1 "&Plik"
    QAction *m_newAction = nullptr;              // Nowy1 "Nowa"
    QAction *m_openAction = nullptr;             // Otwrz1 "Otwórz"
    QAction *m_duplicateAction = nullptr;        // Powiel1 "Powiel"
    QAction *m_saveAction = nullptr;             // Zapisz1 "Zapisz"
    QAction *m_deleteAction = nullptr;           // Usu1 "Usuń"
    QAction *m_quitAction = nullptr;             // Zakocz1 "Zakończ"

    QMenu *m_analysisMenu = nullptr;               // Analiza1 "&Analiza"
    QAction *m_healthyAnalysisAction = nullptr;      // Dlaos1 "Dla osób zdrowych"
    QAction *m_sickAnalysisAction = nullptr;         // Dlaosbchorych1 "Dla osób chorych"
    QAction *m_prophylacticAnalysisAction = nullptr; // Posi1 "Posiłek profilaktyczny"
    QAction *m_withoutNormsAnalysisAction = nullptr; // Tylkosk1 "Składniki bez norm"

    QMenu *m_haccpMenu = nullptr;     // HACCP1 "&HACCP"
    QAction *m_recipeAction = nullptr; // Receptury1 "Receptura"

    QMenu *m_reportMenu = nullptr;              // Badanie1 "&Raport"
    QAction *m_simpleAnalysisAction = nullptr;  // Proste1 "Analiza prosta"
    QAction *m_shareAnalysisAction = nullptr;   // Szczegowe1 "Wg udziału %"
    // Zapotrzebowaniezbiorcze1 "Zapotrzebowanie zbiorcze": the summed demand of stored analyses with norms
    QAction *m_collectiveDemandAction = nullptr;
    QAction *m_setRangeAction = nullptr;        // Ustawzakres1 "Ustaw zakres", never visible
    QAction *m_byRationsAction = nullptr;       // Wedugracjipokarmowych1 "Według racji pokarmowych", never visible

    QMenu *m_componentsMenu = nullptr;              // Skadniki1 "&Składniki"
    QAction *m_allProductComponentsAction = nullptr; // Wszystkieskadnikiproduktw1 "Wszystkie składniki produktów"
    QAction *m_lossesAction = nullptr;              // Odchyleniastrat1 "Straty"
    QAction *m_componentChoiceAction = nullptr;     // Ustawienieskadnikw1 "Ustawienie składników"
    QAction *m_componentHeadingsAction = nullptr;   // Nagwki1 "Nagłówki"

    QMenu *m_databaseMenu = nullptr;                 // Normy1 "B&aza"
    QMenu *m_ownNormsMenu = nullptr;                 // Normy2 "Normy własne"
    QAction *m_ownHealthyNormsAction = nullptr;      // Dlaosbzdrowych1 "Dla osób zdrowych"
    QAction *m_ownSickNormsAction = nullptr;         // Dlaosbchorych2 "Dla osób chorych"
    QMenu *m_ownProductsMenu = nullptr;              // Produkty1 "Produkty własne"
    QAction *m_ownProductsAction = nullptr;          // DodajPopraw2 "Dodaj/Popraw"
    QAction *m_ownProductPrefixesAction = nullptr;   // Prefix2 "Prefiks"
    QMenu *m_instituteNormsMenu = nullptr;           // NormyI1 "Normy IŻŻ"
    QAction *m_instituteHealthyNormsAction = nullptr; // Dlaosbzdrowych2 "Dla osób zdrowych"
    QAction *m_instituteSickNormsAction = nullptr;   // Dlaosbchorych3 "Dla osób chorych"
    QAction *m_instituteProductsAction = nullptr;    // PruduktyI1 "Produkty IŻŻ"
    QMenu *m_dishesMenu = nullptr;                   // Potrawy1 "Potrawy"
    QAction *m_dishesAction = nullptr;               // DodajPopraw1 "Dodaj/Popraw"
    QAction *m_dishPrefixesAction = nullptr;         // Prefix1 "Prefiks"
    QAction *m_importAction = nullptr;               // Aktualizacjabazy1 "Import danych"

    QMenu *m_archiveMenu = nullptr;    // Archiwizacja1 "Archiwizacja"
    QAction *m_backupAction = nullptr;  // Kopiujdane1 "Kopiuj dane"
    QAction *m_restoreAction = nullptr; // Wczytajdane1 "Wczytaj dane"

    QMenu *m_helpMenu = nullptr;          // Oprogramie1 "Pomoc"
    QAction *m_userDataAction = nullptr;   // Daneuytkownika1 "Dane użytkownika"
    QAction *m_contactAction = nullptr;    // Pomoc1 "Kontakt"
    QAction *m_remoteHelpAction = nullptr; // Zdalnapomoc1 "Zdalna pomoc"

    // ---- Tool bar (left to right) ----------------------------------------------------
    QToolBar *m_toolBar = nullptr;              // ToolBar1
    QAction *m_openButton = nullptr;            // SpeedButton1 "Otwórz"
    QAction *m_newButton = nullptr;             // SpeedButton2 "Nowa"
    QAction *m_saveButton = nullptr;            // SpeedButton3 "Zapisz"
    QAction *m_simpleAnalysisButton = nullptr;  // WgNormButP "Analiza prosta"
    QAction *m_shareAnalysisButton = nullptr;   // WgProcButP "Wg udziału %"
    QAction *m_productsButton = nullptr;        // SpeedButton4 "Produkty"
    QAction *m_dishesButton = nullptr;          // SpeedButton5 "Potrawy"
    QAction *m_helpButton = nullptr;            // SpeedButton7 "Pomoc", as the menu's "Kontakt"

    QStatusBar *m_statusBar = nullptr; // StatusBar1
};
