/*
 * Builds the main window's MDI frame, menu bar, tool bar and two-panel status bar, and connects
 * commands to them. addItem creates every menu item disabled. buildToolBar pairs tool-bar actions
 * with menu items in m_toolButtonOf, and wireCommand later connects one wrapped handler to both
 * and enables them. On first show, loadContents reads the firm settings, takes a per-user
 * single-instance lock, checks database access and clears the menu work tables. closeEvent lets
 * each MDI child refuse to close, and the archive commands wait until no document window is open.
 */
#include "app/MainWindow.h"

#include "widgets/Application.h"
#include "app/UserDataDialog.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "app/AboutDialog.h"
#include "db/AccessCheck.h"
#include "db/IniFile.h"
#include "db/Database.h"
#include "db/MenuWorkTables.h"
#include "db/SchemaUpgrade.h"
#include "recipes/RecipeCardWindow.h"
#include "widgets/ModalRunner.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/ArchiveDialog.h"
#include "app/StartupWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QCloseEvent>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QThread>
#include <QToolButton>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Gives the item an object name and leaves it disabled. Only wireCommand enables it, so an item
// that never gets a handler stays greyed out but visible.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(false); // until its command is wired
    return action;
}

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu *addSubMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}
} // namespace

// The lock path is only a default here. The lock is taken in loadContents at first show, so
// setInstanceLockPath can still point the window elsewhere before it is shown.
MainWindow::MainWindow(Database &database, QWidget *parent)
    : QMainWindow(parent),
      m_database(database),
      m_instanceLockPath(defaultInstanceLockPath())
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Zoda Pro 6.0.000"));
    resize(894, 468);
    setWindowState(windowState() | Qt::WindowMaximized);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);

    // The order matters: buildToolBar reads the menu actions built here as the partners of its
    // buttons. Built the other way round, every partner would be null and each button would stay
    // unpaired and enabled.
    buildMenu();
    buildToolBar();
    buildStatusBar();

    // Quitting goes through close(), so closeEvent still asks each document window about unsaved
    // changes.
    wireCommand(m_quitAction, [this] { close(); });
    wireCommand(m_remoteHelpAction, [this] { onRemoteHelpTriggered(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    m_fileMenu = addMenu(bar, "Plik1", QStringLiteral("&Plik"));
    m_newAction = addItem(m_fileMenu, "Nowy1", QStringLiteral("Nowa"));
    m_openAction = addItem(m_fileMenu, "Otwrz1", QStringLiteral("Otwórz"));
    m_duplicateAction = addItem(m_fileMenu, "Powiel1", QStringLiteral("Powiel"));
    m_saveAction = addItem(m_fileMenu, "Zapisz1", QStringLiteral("Zapisz"));
    m_deleteAction = addItem(m_fileMenu, "Usu1", QStringLiteral("Usuń"));
    m_quitAction = addItem(m_fileMenu, "Zakocz1", QStringLiteral("Zakończ"));

    m_analysisMenu = addMenu(bar, "Analiza1", QStringLiteral("&Analiza"));
    m_healthyAnalysisAction = addItem(m_analysisMenu, "Dlaos1", QStringLiteral("Dla osób zdrowych"));
    m_sickAnalysisAction = addItem(m_analysisMenu, "Dlaosbchorych1", QStringLiteral("Dla osób chorych"));
    m_prophylacticAnalysisAction = addItem(m_analysisMenu, "Posi1", QStringLiteral("Posiłek profilaktyczny"));
    m_withoutNormsAnalysisAction = addItem(m_analysisMenu, "Tylkosk1", QStringLiteral("Składniki bez norm"));

    m_haccpMenu = addMenu(bar, "HACCP1", QStringLiteral("&HACCP"));
    m_recipeAction = addItem(m_haccpMenu, "Receptury1", QStringLiteral("Receptura"));

    m_reportMenu = addMenu(bar, "Badanie1", QStringLiteral("&Raport"));
    m_simpleAnalysisAction = addItem(m_reportMenu, "Proste1", QStringLiteral("Analiza prosta"));
    m_shareAnalysisAction = addItem(m_reportMenu, "Szczegowe1", QStringLiteral("Wg udziału %"));
    m_collectiveDemandAction =
        addItem(m_reportMenu, "Zapotrzebowaniezbiorcze1", QStringLiteral("Zapotrzebowanie zbiorcze"));
    m_setRangeAction = addItem(m_reportMenu, "Ustawzakres1", QStringLiteral("Ustaw zakres"));
    // These two items, here and below, are built but hidden. commandItem has no Command for
    // either, so the public wireCommand cannot reach them.
    m_setRangeAction->setVisible(false);
    m_byRationsAction = addItem(m_reportMenu, "Wedugracjipokarmowych1", QStringLiteral("Według racji pokarmowych"));
    m_byRationsAction->setVisible(false);

    m_componentsMenu = addMenu(bar, "Skadniki1", QStringLiteral("&Składniki"));
    m_allProductComponentsAction =
        addItem(m_componentsMenu, "Wszystkieskadnikiproduktw1", QStringLiteral("Wszystkie składniki produktów"));
    m_lossesAction = addItem(m_componentsMenu, "Odchyleniastrat1", QStringLiteral("Straty"));
    m_componentChoiceAction = addItem(m_componentsMenu, "Ustawienieskadnikw1", QStringLiteral("Ustawienie składników"));
    m_componentHeadingsAction = addItem(m_componentsMenu, "Nagwki1", QStringLiteral("Nagłówki"));

    m_databaseMenu = addMenu(bar, "Normy1", QStringLiteral("B&aza"));
    m_ownNormsMenu = addSubMenu(m_databaseMenu, "Normy2", QStringLiteral("Normy własne"));
    m_ownHealthyNormsAction = addItem(m_ownNormsMenu, "Dlaosbzdrowych1", QStringLiteral("Dla osób zdrowych"));
    m_ownSickNormsAction = addItem(m_ownNormsMenu, "Dlaosbchorych2", QStringLiteral("Dla osób chorych"));
    m_ownProductsMenu = addSubMenu(m_databaseMenu, "Produkty1", QStringLiteral("Produkty własne"));
    m_ownProductsAction = addItem(m_ownProductsMenu, "DodajPopraw2", QStringLiteral("Dodaj/Popraw"));
    m_ownProductPrefixesAction = addItem(m_ownProductsMenu, "Prefix2", QStringLiteral("Prefiks"));
    m_instituteNormsMenu = addSubMenu(m_databaseMenu, "NormyI1", QStringLiteral("Normy IŻŻ"));
    m_instituteHealthyNormsAction = addItem(m_instituteNormsMenu, "Dlaosbzdrowych2", QStringLiteral("Dla osób zdrowych"));
    m_instituteSickNormsAction = addItem(m_instituteNormsMenu, "Dlaosbchorych3", QStringLiteral("Dla osób chorych"));
    // This item sits directly in the database menu, between the submenus, not in a submenu of its
    // own.
    m_instituteProductsAction = addItem(m_databaseMenu, "PruduktyI1", QStringLiteral("Produkty IŻŻ"));
    m_dishesMenu = addSubMenu(m_databaseMenu, "Potrawy1", QStringLiteral("Potrawy"));
    m_dishesAction = addItem(m_dishesMenu, "DodajPopraw1", QStringLiteral("Dodaj/Popraw"));
    m_dishPrefixesAction = addItem(m_dishesMenu, "Prefix1", QStringLiteral("Prefiks"));
    m_importAction = addItem(m_databaseMenu, "Aktualizacjabazy1", QStringLiteral("Import danych"));

    m_archiveMenu = addMenu(bar, "Archiwizacja1", QStringLiteral("Archiwizacja"));
    m_backupAction = addItem(m_archiveMenu, "Kopiujdane1", QStringLiteral("Kopiuj dane"));
    m_restoreAction = addItem(m_archiveMenu, "Wczytajdane1", QStringLiteral("Wczytaj dane"));

    m_helpMenu = addMenu(bar, "Oprogramie1", QStringLiteral("Pomoc"));
    m_userDataAction = addItem(m_helpMenu, "Daneuytkownika1", QStringLiteral("Dane użytkownika"));
    m_contactAction = addItem(m_helpMenu, "Pomoc1", QStringLiteral("Kontakt"));
    m_remoteHelpAction = addItem(m_helpMenu, "Zdalnapomoc1", QStringLiteral("Zdalna pomoc"));
}

void MainWindow::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    // Hiding the toggle action removes the entry that would let the user hide the tool bar from
    // the context menu.
    m_toolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // Each button is a separate QAction owned by the window. When it has a menu partner, it starts
    // disabled, lends its icon to the menu item, and is recorded in m_toolButtonOf so that
    // wireCommand enables it together with the item. Every call below passes a non-null partner.
    auto addButton = [this](const char *name, const QString &caption, Icons::Picture picture, QAction *sameAs) {
        auto *action = new QAction(Icons::icon(picture), caption, this);
        action->setObjectName(QLatin1String(name));
        m_toolBar->addAction(action);
        // widgetForAction can return null, so the button's name and its 76×58 minimum size are set
        // only when a widget exists.
        if (QWidget *button = m_toolBar->widgetForAction(action)) {
            button->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
            button->setMinimumSize(76, 58);
        }
        if (sameAs) {
            action->setEnabled(false); // until the command is wired
            sameAs->setIcon(action->icon());
            m_toolButtonOf.insert(sameAs, action);
        }
        return action;
    };
    m_openButton = addButton("SpeedButton1", QStringLiteral("Otwórz"), Icons::Picture::Open, m_openAction);
    m_newButton = addButton("SpeedButton2", QStringLiteral("Nowa"), Icons::Picture::New, m_newAction);
    m_saveButton = addButton("SpeedButton3", QStringLiteral("Zapisz"), Icons::Picture::Save, m_saveAction);
    m_simpleAnalysisButton = addButton("WgNormButP", QStringLiteral("Analiza prosta"), Icons::Picture::Bars, m_simpleAnalysisAction);
    m_shareAnalysisButton = addButton("WgProcButP", QStringLiteral("Wg udziału %"), Icons::Picture::Pie, m_shareAnalysisAction);
    m_productsButton = addButton("SpeedButton4", QStringLiteral("Produkty"), Icons::Picture::Products,
                             m_allProductComponentsAction);
    m_dishesButton = addButton("SpeedButton5", QStringLiteral("Potrawy"), Icons::Picture::Dishes, m_dishesAction);
    // The help button does what the help menu's "Kontakt" does.
    m_helpButton = addButton("SpeedButton7", QStringLiteral("Pomoc"), Icons::Picture::Help, m_contactAction);
}

void MainWindow::buildStatusBar()
{
    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // Panel 0 keeps its minimum width. Panel 1 gets stretch factor 1 and takes the remaining
    // width; showDatabaseName writes into it.
    for (int panel = 0; panel < 2; ++panel) {
        auto *label = new QLabel(m_statusBar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setMinimumWidth(150);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        m_statusBar->addWidget(label, panel == 1 ? 1 : 0);
        m_statusPanels[panel] = label;
    }
}

// The handler is wrapped once in runShowingExceptions, so the menu item and its paired button run
// the same wrapped handler and any exception it throws is shown. Each call adds a new connection,
// so wiring one item twice makes both handlers run.
void MainWindow::wireCommand(QAction *menuItem, std::function<void()> handler)
{
    Q_ASSERT(menuItem);
    // The handler is moved into the lambda. Each connect below stores its own copy of that lambda.
    auto run = [handler = std::move(handler)] { runShowingExceptions(handler); };
    connect(menuItem, &QAction::triggered, this, run);
    menuItem->setEnabled(true);
    // Items without a tool-bar partner get null here, and only the menu item is connected.
    if (QAction *button = toolButtonFor(menuItem)) {
        connect(button, &QAction::triggered, this, run);
        button->setEnabled(true);
    }
}

void MainWindow::wireCommand(Command command, std::function<void()> handler)
{
    wireCommand(commandItem(command), std::move(handler));
}

// The switch has no default, so a new Command left out of it draws a compiler warning. A value
// outside the enumeration falls through to Q_UNREACHABLE.
QAction *MainWindow::commandItem(Command command) const
{
    switch (command) {
    case Command::New: return m_newAction;
    case Command::Open: return m_openAction;
    case Command::Duplicate: return m_duplicateAction;
    case Command::Save: return m_saveAction;
    case Command::Delete: return m_deleteAction;
    case Command::HealthyAnalysis: return m_healthyAnalysisAction;
    case Command::SickAnalysis: return m_sickAnalysisAction;
    case Command::ProphylacticAnalysis: return m_prophylacticAnalysisAction;
    case Command::WithoutNormsAnalysis: return m_withoutNormsAnalysisAction;
    case Command::Recipe: return m_recipeAction;
    case Command::SimpleAnalysis: return m_simpleAnalysisAction;
    case Command::ShareAnalysis: return m_shareAnalysisAction;
    case Command::CollectiveDemand: return m_collectiveDemandAction;
    case Command::AllProductComponents: return m_allProductComponentsAction;
    case Command::Losses: return m_lossesAction;
    case Command::ComponentChoice: return m_componentChoiceAction;
    case Command::ComponentHeadings: return m_componentHeadingsAction;
    case Command::OwnHealthyNorms: return m_ownHealthyNormsAction;
    case Command::OwnSickNorms: return m_ownSickNormsAction;
    case Command::OwnProducts: return m_ownProductsAction;
    case Command::OwnProductPrefixes: return m_ownProductPrefixesAction;
    case Command::InstituteHealthyNorms: return m_instituteHealthyNormsAction;
    case Command::InstituteSickNorms: return m_instituteSickNormsAction;
    case Command::InstituteProducts: return m_instituteProductsAction;
    case Command::Dishes: return m_dishesAction;
    case Command::DishPrefixes: return m_dishPrefixesAction;
    case Command::Import: return m_importAction;
    case Command::Backup: return m_backupAction;
    case Command::Restore: return m_restoreAction;
    case Command::UserData: return m_userDataAction;
    case Command::Contact: return m_contactAction;
    }
    Q_UNREACHABLE();
}

// Only the Raport menu and its two analysis buttons change. The other tool buttons, including the
// products and dishes buttons, keep their state.
void MainWindow::setAnalysisReportsEnabled(bool enabled)
{
    m_reportMenu->setEnabled(enabled);
    m_simpleAnalysisButton->setEnabled(enabled);
    m_shareAnalysisButton->setEnabled(enabled);
}

QAction *MainWindow::toolButtonFor(QAction *menuItem) const
{
    // Returns null for any menu item that buildToolBar did not pair, for example "Powiel" or
    // "Zakończ".
    return m_toolButtonOf.value(menuItem, nullptr);
}

void MainWindow::showDatabaseName(const QString &name)
{
    m_statusPanels[1]->setText(name);
}

QString MainWindow::statusPanelText(int panel) const
{
    // Indexes outside 0..1 give an empty string instead of reading past the array, so
    // statusPanelText(2) returns "".
    return (panel >= 0 && panel < 2) ? m_statusPanels[panel]->text() : QString();
}

QString MainWindow::defaultInstanceLockPath()
{
    // One lock per user: another user's running program does not count.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime directory, the file goes in the shared temporary directory. The user name
    // from USER in the file name keeps each user's lock separate there.
    if (dir.isEmpty())
        return QDir(QDir::tempPath()).filePath(QStringLiteral("Zoda-%1.lock").arg(qEnvironmentVariable("USER")));
    return QDir(dir).filePath(QStringLiteral("Zoda.lock"));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent runs again whenever the window is shown anew, for example after being hidden. The
    // flag limits loadContents to the first show.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    loadContents();
}

namespace {
// What a lock file nobody holds says.
enum class LockFileState { Missing, Held, LeftBehind, Empty };

LockFileState lockFileState(const QString &path)
{
    // O_CLOEXEC keeps this descriptor out of processes started while it is open, such as the
    // remote-help program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) // one that cannot be read cannot be held for a running instance either
        return errno == ENOENT ? LockFileState::Missing : LockFileState::LeftBehind;
    char first = 0;
    // One byte is enough to tell a file that has been written from an empty one.
    const bool written = ::read(fd, &first, 1) == 1;
    // The non-blocking exclusive flock succeeds only when no other holder has the file locked.
    // Closing the descriptor on the next line drops this probe's own lock at once.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    // A held file counts as Held whether or not anything has been written to it yet.
    if (!free)
        return LockFileState::Held;
    return written ? LockFileState::LeftBehind : LockFileState::Empty;
}

// A running instance holds its lock file open with an exclusive file lock; a lock file
// nobody holds so was left by an instance that ended without removing it, whatever
// process now has its number, or is empty or unreadable (a crash while it was written, a
// full disk). An instance that is starting creates its file a moment before it locks it
// and writes its number: an empty file is left behind only when it is still so a little later.
bool lockFileLeftBehind(const QString &path)
{
    switch (lockFileState(path)) {
    case LockFileState::LeftBehind:
        return true;
    case LockFileState::Empty:
        // After 200 ms the file is checked again. It counts as left behind only if it is still
        // Empty; if it has since been written, locked or removed, it is left for QLockFile to
        // decide.
        QThread::msleep(200);
        return lockFileState(path) == LockFileState::Empty;
    default:
        return false;
    }
}
} // namespace

void MainWindow::releaseInstanceLock()
{
    // Destroying the QLockFile unlocks it and removes its file, so another instance can start.
    m_instanceLock.reset();
}

bool MainWindow::acquireInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(m_instanceLockPath);
    // The file is removed only when the probe above judges it left behind. Otherwise QLockFile's
    // own checks decide whether it can be taken.
    if (lockFileLeftBehind(m_instanceLockPath))
        lock->removeStaleLockFile();
    // Held for the whole run: a running instance must never look stale by age. A lock
    // left by an instance that has ended is still recognised and taken over.
    lock->setStaleLockTime(0);
    // A timeout of 0 tries once and returns at once instead of waiting for the other instance to
    // end.
    if (lock->tryLock(0)) {
        m_instanceLock = std::move(lock);
        return true;
    }
    // Only a lock held by a running instance refuses; if the lock cannot be made at all
    // the program runs on.
    return lock->error() != QLockFile::LockFailedError;
}

void MainWindow::loadContents()
{
    // The firm is read before the instance check, so its name and address are set even when this
    // instance is then refused.
    const UserFirm firm = UserSettings::read();
    m_firmName = firm.name;
    m_firmAddress = firm.address;

    // On refusal the database is not touched and m_instanceRefused tells the caller to end. On
    // success the lock stays in m_instanceLock until releaseInstanceLock or destruction.
    if (!acquireInstanceLock()) {
        m_instanceRefused = true;
        Msg::warning(QStringLiteral("Ostrzeżenie"), QStringLiteral("Jest już uruchomiony program."), this);
        return;
    }

    // All database steps share one runShowingExceptions. An exception is shown, the remaining
    // steps are skipped, and neither refusal flag is set.
    runShowingExceptions([this] {
        // The first statement: a user without the rights would otherwise meet the server's
        // refusals in English at every command.
        const AccessCheck::Result access = AccessCheck::check(m_database);
        if (!access.allowed()) {
            m_accessRefused = true;
            // The rollback ends whatever the access check left open before the message waits for
            // the user.
            m_database.rollback();
            Msg::errorWithDetails(QStringLiteral("Brak uprawnień"),
                                  access.message() + QStringLiteral("\n\nProgram kończy pracę."), access.details(),
                                  this);
            return;
        }
        Msg::notice(m_database.takeLockWaitWarning(), this);
        // Work tables still shared by every connection hold other workstations' menus: they
        // are left as they are, and the user learns now why the menu work is refused.
        if (m_database.menuWorkTablesShared()) {
            Msg::warning(QStringLiteral("Ostrzeżenie"), SchemaUpgrade::sharedMenuWorkTablesMessage(), this);
            return;
        }
        // The clear is committed through Msg::commit, which receives the window as the parent for
        // any message it shows.
        MenuWorkTables::clear(m_database);
        Msg::commit(m_database, this);
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Each document window asks about its unsaved changes; one kept open keeps the program running.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        // close() returns false when a child refuses. The loop stops there, and the windows
        // already closed before it stay closed.
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::onUserDataTriggered()
{
    // The dialog is filled with the current name and address and made editable. The stored values
    // change only when the dialog is accepted.
    userDataDialog->showFirm({m_firmName, m_firmAddress}, /*editable=*/true);
    if (ModalRunner::run(*userDataDialog) == QDialog::Accepted) {
        const UserFirm firm = userDataDialog->enteredFirm();
        // Going through setFirm also updates an open recipe card. Nothing here writes the values
        // back to the user settings.
        setFirm(firm.name, firm.address);
    }
}

void MainWindow::setFirm(const QString &name, const QString &address)
{
    m_firmName = name;
    m_firmAddress = address;
    // An open recipe card shows them at once.
    if (m_openRecipeCardWindow)
        m_openRecipeCardWindow->setFirm(m_firmName, m_firmAddress);
}

void MainWindow::onContactTriggered()
{
    ModalRunner::run(*aboutDialog);
}

QString MainWindow::remoteHelpProgram()
{
    // The INI path is derived from the executable's own path, the same way onRemoteHelpTriggered
    // derives it for its messages.
    const IniFile ini(Database::iniFilePath(QCoreApplication::applicationFilePath()));
    if (!ini.error().isEmpty())
        throw DbError(ini.error(), QString(), ini.errorDetails());
    const QString named = ini.value(QStringLiteral("POMOC"), QStringLiteral("ZdalnaPomoc"));
    // A bare name is looked for on the search path; a relative path starts in the program's folder.
    if (named.isEmpty() || !named.contains(QLatin1Char('/')) || QDir::isAbsolutePath(named))
        return named;
    // Only a relative path with a slash reaches this line. For example, "tools/help" becomes the
    // program's folder plus "/tools/help", while "help" and "/opt/help" are returned unchanged on
    // the line above.
    return QDir(QCoreApplication::applicationDirPath()).filePath(named);
}

void MainWindow::onRemoteHelpTriggered()
{
    // The native-separator form is used only in the messages shown to the user.
    const QString ini = QDir::toNativeSeparators(Database::iniFilePath(QCoreApplication::applicationFilePath()));
    const QString program = remoteHelpProgram();
    // An empty name means the key is absent or blank. The message names the INI file and shows an
    // example entry instead of trying to start anything.
    if (program.isEmpty()) {
        Msg::information(QStringLiteral("Zdalna pomoc"),
                         QStringLiteral("Nie wskazano programu zdalnej pomocy.\n"
                                        "Wpisz go w pliku ustawień „%1”, w sekcji [POMOC], kluczem ZdalnaPomoc, "
                                        "na przykład:\n\n[POMOC]\nZdalnaPomoc=/usr/bin/program-zdalnej-pomocy")
                             .arg(ini),
                         this);
        return;
    }
    // The program itself with no arguments, never through a shell.
    if (!QProcess::startDetached(program, {}))
        Msg::warning(QStringLiteral("Błąd"),
                     QStringLiteral("Nie można uruchomić programu zdalnej pomocy „%1”.\n"
                                    "Sprawdź, czy ten program istnieje i czy można go uruchomić, albo wskaż inny "
                                    "w pliku ustawień „%2”, w sekcji [POMOC], kluczem ZdalnaPomoc.")
                         .arg(QDir::toNativeSeparators(program), ini),
                     this);
}

namespace {
// The archive dialog works on the whole database, so it waits until no document is open.
bool refuseWhileDocumentsOpen(MainWindow &main, const QString &command)
{
    // Any MDI child counts as an open document, whatever its kind.
    if (main.mdiArea()->subWindowList().isEmpty())
        return false;
    Msg::warning(QStringLiteral("Ostrzeżenie"),
                 QStringLiteral("Zamknij otwarte dokumenty przed poleceniem „%1”.").arg(command), &main);
    return true;
}
} // namespace

void MainWindow::onBackupTriggered()
{
    if (refuseWhileDocumentsOpen(*this, QStringLiteral("Kopiuj dane")))
        return;
    // One shared archive dialog serves both commands, so its mode must be set before each opening.
    archiveDialog->setBackup(true);
    ModalRunner::open(*archiveDialog);
}

void MainWindow::onRestoreTriggered()
{
    if (refuseWhileDocumentsOpen(*this, QStringLiteral("Wczytaj dane")))
        return;
    // An empty local file name means the database is reached through a server. Restoring is then
    // refused with a message naming the database, and only backup stays possible.
    if (DatabaseArchive::localDatabaseFile(m_database.databaseName()).isEmpty()) {
        Msg::warning(QStringLiteral("Ostrzeżenie"),
                     QStringLiteral("Program łączy się z bazą danych przez serwer („%1”). Kopię zapasową można "
                                    "wczytać tylko do bazy danych na tym komputerze.")
                         .arg(m_database.databaseName()),
                     this);
        return;
    }
    archiveDialog->setBackup(false);
    ModalRunner::open(*archiveDialog);
}
