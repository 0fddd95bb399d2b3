#pragma once
// "Zoda Pro 6.0.000", the main window: the MDI frame that carries the program's menu, tool bar
// and status bar, and the state that the other windows share through the global instance Main.
//
// Commands. Every menu item and tool button exists from the start, visible; an item
// whose window is not part of the program yet stays disabled. A subsystem enables its
// command with one line in Startup::wireCommands (app/Startup.cpp):
//
//     Main->wireCommand(Main->DodajPopraw2, [] { ModalRunner::open(*ownProductsDialog); });
//
// wireCommand connects and enables the item, and the tool button that runs the same
// command ("Nowa" and SpeedButton2, "Potrawy"/"Dodaj/Popraw" and SpeedButton5, ...);
// an exception the handler throws is shown and the program goes on.
//
// Global windows. Each global window has its pointer in its own unit, as a QPointer so that it
// is null once the window is gone (extern QPointer<NormCatalogueDialog> normCatalogueDialog;),
// and is created by its step of the fixed creation order in Startup::creationSteps
// (app/Startup.cpp): fill in the step that names the instance, e.g. { "normCatalogueDialog", []
// { normCatalogueDialog = new NormCatalogueDialog(Main); } }. Windows take Main as their parent
// so that they live until the main window is destroyed.
//
// Document windows (AnalysisWindow, WithoutNormsAnalysisWindow, RecipeCardWindow) are MDI
// children: add them with mdiArea()->addSubWindow(window), store them in OpenAnalysisWindow /
// OpenWithoutNormsWindow / OpenRecipeCardWindow, and clear that pointer in the window's close
// handler.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLockFile;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

class AnalysisWindow;
class WithoutNormsAnalysisWindow;
class RecipeCardWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- Shared state -------------------------------------------------------------
    QString UserFirmName;    // per-user setting "nazwa", read at first show
    QString UserFirmAddress; // per-user setting "adres"
    // 1 healthy people, 2 sick people, 3 prophylactic meal, 4 recipe card,
    // 5 analysis without norms; 0 before any kind has been chosen.
    int AnalysisKind = 0;
    bool NewAnalysis = false; // on from creation; loading an analysis sets it off
    bool NewRecipe = false;   // on from creation; loading a recipe sets it off
    AnalysisWindow *OpenAnalysisWindow = nullptr;           // open analysis window (kinds 1..3)
    WithoutNormsAnalysisWindow *OpenWithoutNormsWindow = nullptr; // open window of an analysis without norms
    RecipeCardWindow *OpenRecipeCardWindow = nullptr;       // open recipe window
    QMdiSubWindow *ActiveChild = nullptr;      // active MDI child, stored by a guarded command
    // 1 own norms for healthy people, 2 own for sick, 3 institute for healthy, 4 institute for sick.
    int NormTableMode = 0;
    int ReportKind = 0; // 1 "Analiza prosta", 3 "Wg udziału %"
    QString NormTableName;

    // ---- Menu -------------------------------------------------------------------------
    QMenu *Plik1 = nullptr;
    QAction *Nowy1 = nullptr;
    QAction *Otwrz1 = nullptr;
    QAction *Powiel1 = nullptr;
    QAction *Zapisz1 = nullptr;
    QAction *Usu1 = nullptr;
    QAction *Zakocz1 = nullptr;

    QMenu *Analiza1 = nullptr;
    QAction *Dlaos1 = nullptr;
    QAction *Dlaosbchorych1 = nullptr;
    QAction *Posi1 = nullptr;
    QAction *Tylkosk1 = nullptr;

    QMenu *HACCP1 = nullptr;
    QAction *Receptury1 = nullptr;

    QMenu *Badanie1 = nullptr;
    QAction *Proste1 = nullptr;
    QAction *Szczegowe1 = nullptr;
    QAction *Zapotrzebowaniezbiorcze1 = nullptr; // the summed demand of stored analyses with norms
    QAction *Ustawzakres1 = nullptr;           // never visible
    QAction *Wedugracjipokarmowych1 = nullptr; // never visible

    QMenu *Skadniki1 = nullptr;
    QAction *Wszystkieskadnikiproduktw1 = nullptr;
    QAction *Odchyleniastrat1 = nullptr;
    QAction *Ustawienieskadnikw1 = nullptr;
    QAction *Nagwki1 = nullptr;

    QMenu *Normy1 = nullptr;
    QMenu *Normy2 = nullptr; // "Normy własne"
    QAction *Dlaosbzdrowych1 = nullptr;
    QAction *Dlaosbchorych2 = nullptr;
    QMenu *Produkty1 = nullptr; // "Produkty własne"
    QAction *DodajPopraw2 = nullptr;
    QAction *Prefix2 = nullptr;
    QMenu *NormyI1 = nullptr; // "Normy IŻŻ"
    QAction *Dlaosbzdrowych2 = nullptr;
    QAction *Dlaosbchorych3 = nullptr;
    QAction *PruduktyI1 = nullptr;
    QMenu *Potrawy1 = nullptr; // "Potrawy"
    QAction *DodajPopraw1 = nullptr;
    QAction *Prefix1 = nullptr;
    QAction *Aktualizacjabazy1 = nullptr;

    QMenu *Archiwizacja1 = nullptr;
    QAction *Kopiujdane1 = nullptr;
    QAction *Wczytajdane1 = nullptr;

    QMenu *Oprogramie1 = nullptr;
    QAction *Daneuytkownika1 = nullptr;
    QAction *Pomoc1 = nullptr;
    QAction *Zdalnapomoc1 = nullptr;

    // ---- Tool bar (left to right) ----------------------------------------------------
    QToolBar *ToolBar1 = nullptr;
    QAction *SpeedButton1 = nullptr; // "Otwórz"
    QAction *SpeedButton2 = nullptr; // "Nowa"
    QAction *SpeedButton3 = nullptr; // "Zapisz"
    QAction *WgNormButP = nullptr;   // "Analiza prosta"
    QAction *WgProcButP = nullptr;   // "Wg udziału %"
    QAction *SpeedButton4 = nullptr; // "Produkty"
    QAction *SpeedButton5 = nullptr; // "Potrawy"
    QAction *SpeedButton7 = nullptr; // "Pomoc", as the menu's "Kontakt"

    QStatusBar *StatusBar1 = nullptr;

    QMdiArea *mdiArea() const { return m_mdiArea; }

    // Connects a command to a menu item (and to the tool button that runs the same
    // command) and enables them. Exceptions of the handler are shown.
    void wireCommand(QAction *menuItem, std::function<void()> handler);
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
    void onUserDataTriggered(); // "Dane użytkownika"
    void onHelpTriggered();          // "Kontakt"
    void onRemoteHelpTriggered();    // "Zdalna pomoc"
    // The remote-help program named in the INI file (section [POMOC], key ZdalnaPomoc):
    // a bare name is looked for on the search path, a relative path starts in the
    // program's folder; empty when none is named.
    static QString remoteHelpProgram();
    static inline const QString kRemoteHelpKey = QStringLiteral("POMOC/ZdalnaPomoc");
    // "Kopiuj dane" and "Wczytaj dane": the archive dialog, once no document window is open.
    void onBackupTriggered();
    void onRestoreTriggered();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildStatusBar();
    bool acquireInstanceLock();

    QMdiArea *m_mdiArea = nullptr;
    QHash<QAction *, QAction *> m_toolButtonOf; // menu item -> tool button of the same command
    QLabel *m_statusPanels[2] = {nullptr, nullptr};
    QString m_instanceLockPath;
    std::unique_ptr<QLockFile> m_instanceLock;
    bool m_firstShowDone = false;
    bool m_instanceRefused = false;
    bool m_accessRefused = false;
};

// The program's main window, created first at start-up.
extern QPointer<MainWindow> Main;
