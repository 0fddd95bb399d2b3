#include "app/MainWindow.h"

#include "widgets/Application.h"
#include "app/UserDataDialog.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"
#include "app/AboutDialog.h"
#include "db/AccessCheck.h"
#include "db/Database.h"
#include "db/MenuWorkTables.h"
#include "db/SchemaUpgrade.h"
#include "recipes/RecipeCardWindow.h"
#include "widgets/ModalRunner.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/ArchiveDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QCloseEvent>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QThread>
#include <QToolButton>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QPointer<MainWindow> Main;

namespace {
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

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      m_instanceLockPath(defaultInstanceLockPath())
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Zoda Pro 6.0.000"));
    resize(894, 468);
    setWindowState(windowState() | Qt::WindowMaximized);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);

    buildMenu();
    buildToolBar();
    buildStatusBar();

    wireCommand(Zakocz1, [this] { close(); });
    wireCommand(Zdalnapomoc1, [this] { onRemoteHelpTriggered(); });

    // What the form's creation sets on.
    NewAnalysis = true;
    NewRecipe = true;
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    Plik1 = addMenu(bar, "Plik1", QStringLiteral("&Plik"));
    Nowy1 = addItem(Plik1, "Nowy1", QStringLiteral("Nowa"));
    Otwrz1 = addItem(Plik1, "Otwrz1", QStringLiteral("Otwórz"));
    Powiel1 = addItem(Plik1, "Powiel1", QStringLiteral("Powiel"));
    Zapisz1 = addItem(Plik1, "Zapisz1", QStringLiteral("Zapisz"));
    Usu1 = addItem(Plik1, "Usu1", QStringLiteral("Usuń"));
    Zakocz1 = addItem(Plik1, "Zakocz1", QStringLiteral("Zakończ"));

    Analiza1 = addMenu(bar, "Analiza1", QStringLiteral("&Analiza"));
    Dlaos1 = addItem(Analiza1, "Dlaos1", QStringLiteral("Dla osób zdrowych"));
    Dlaosbchorych1 = addItem(Analiza1, "Dlaosbchorych1", QStringLiteral("Dla osób chorych"));
    Posi1 = addItem(Analiza1, "Posi1", QStringLiteral("Posiłek profilaktyczny"));
    Tylkosk1 = addItem(Analiza1, "Tylkosk1", QStringLiteral("Składniki bez norm"));

    HACCP1 = addMenu(bar, "HACCP1", QStringLiteral("&HACCP"));
    Receptury1 = addItem(HACCP1, "Receptury1", QStringLiteral("Receptura"));

    Badanie1 = addMenu(bar, "Badanie1", QStringLiteral("&Raport"));
    Proste1 = addItem(Badanie1, "Proste1", QStringLiteral("Analiza prosta"));
    Szczegowe1 = addItem(Badanie1, "Szczegowe1", QStringLiteral("Wg udziału %"));
    Zapotrzebowaniezbiorcze1 =
        addItem(Badanie1, "Zapotrzebowaniezbiorcze1", QStringLiteral("Zapotrzebowanie zbiorcze"));
    Ustawzakres1 = addItem(Badanie1, "Ustawzakres1", QStringLiteral("Ustaw zakres"));
    Ustawzakres1->setVisible(false);
    Wedugracjipokarmowych1 = addItem(Badanie1, "Wedugracjipokarmowych1", QStringLiteral("Według racji pokarmowych"));
    Wedugracjipokarmowych1->setVisible(false);

    Skadniki1 = addMenu(bar, "Skadniki1", QStringLiteral("&Składniki"));
    Wszystkieskadnikiproduktw1 =
        addItem(Skadniki1, "Wszystkieskadnikiproduktw1", QStringLiteral("Wszystkie składniki produktów"));
    Odchyleniastrat1 = addItem(Skadniki1, "Odchyleniastrat1", QStringLiteral("Straty"));
    Ustawienieskadnikw1 = addItem(Skadniki1, "Ustawienieskadnikw1", QStringLiteral("Ustawienie składników"));
    Nagwki1 = addItem(Skadniki1, "Nagwki1", QStringLiteral("Nagłówki"));

    Normy1 = addMenu(bar, "Normy1", QStringLiteral("B&aza"));
    Normy2 = addSubMenu(Normy1, "Normy2", QStringLiteral("Normy własne"));
    Dlaosbzdrowych1 = addItem(Normy2, "Dlaosbzdrowych1", QStringLiteral("Dla osób zdrowych"));
    Dlaosbchorych2 = addItem(Normy2, "Dlaosbchorych2", QStringLiteral("Dla osób chorych"));
    Produkty1 = addSubMenu(Normy1, "Produkty1", QStringLiteral("Produkty własne"));
    DodajPopraw2 = addItem(Produkty1, "DodajPopraw2", QStringLiteral("Dodaj/Popraw"));
    Prefix2 = addItem(Produkty1, "Prefix2", QStringLiteral("Prefiks"));
    NormyI1 = addSubMenu(Normy1, "NormyI1", QStringLiteral("Normy IŻŻ"));
    Dlaosbzdrowych2 = addItem(NormyI1, "Dlaosbzdrowych2", QStringLiteral("Dla osób zdrowych"));
    Dlaosbchorych3 = addItem(NormyI1, "Dlaosbchorych3", QStringLiteral("Dla osób chorych"));
    PruduktyI1 = addItem(Normy1, "PruduktyI1", QStringLiteral("Produkty IŻŻ"));
    Potrawy1 = addSubMenu(Normy1, "Potrawy1", QStringLiteral("Potrawy"));
    DodajPopraw1 = addItem(Potrawy1, "DodajPopraw1", QStringLiteral("Dodaj/Popraw"));
    Prefix1 = addItem(Potrawy1, "Prefix1", QStringLiteral("Prefiks"));
    Aktualizacjabazy1 = addItem(Normy1, "Aktualizacjabazy1", QStringLiteral("Import danych"));

    Archiwizacja1 = addMenu(bar, "Archiwizacja1", QStringLiteral("Archiwizacja"));
    Kopiujdane1 = addItem(Archiwizacja1, "Kopiujdane1", QStringLiteral("Kopiuj dane"));
    Wczytajdane1 = addItem(Archiwizacja1, "Wczytajdane1", QStringLiteral("Wczytaj dane"));

    Oprogramie1 = addMenu(bar, "Oprogramie1", QStringLiteral("Pomoc"));
    Daneuytkownika1 = addItem(Oprogramie1, "Daneuytkownika1", QStringLiteral("Dane użytkownika"));
    Pomoc1 = addItem(Oprogramie1, "Pomoc1", QStringLiteral("Kontakt"));
    Zdalnapomoc1 = addItem(Oprogramie1, "Zdalnapomoc1", QStringLiteral("Zdalna pomoc"));
}

void MainWindow::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto addButton = [this](const char *name, const QString &caption, Icons::Picture picture, QAction *sameAs) {
        auto *action = new QAction(Icons::icon(picture), caption, this);
        action->setObjectName(QLatin1String(name));
        ToolBar1->addAction(action);
        if (QWidget *button = ToolBar1->widgetForAction(action)) {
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
    SpeedButton1 = addButton("SpeedButton1", QStringLiteral("Otwórz"), Icons::Picture::Open, Otwrz1);
    SpeedButton2 = addButton("SpeedButton2", QStringLiteral("Nowa"), Icons::Picture::New, Nowy1);
    SpeedButton3 = addButton("SpeedButton3", QStringLiteral("Zapisz"), Icons::Picture::Save, Zapisz1);
    WgNormButP = addButton("WgNormButP", QStringLiteral("Analiza prosta"), Icons::Picture::Bars, Proste1);
    WgProcButP = addButton("WgProcButP", QStringLiteral("Wg udziału %"), Icons::Picture::Pie, Szczegowe1);
    SpeedButton4 = addButton("SpeedButton4", QStringLiteral("Produkty"), Icons::Picture::Products,
                             Wszystkieskadnikiproduktw1);
    SpeedButton5 = addButton("SpeedButton5", QStringLiteral("Potrawy"), Icons::Picture::Dishes, DodajPopraw1);
    // The help button does what the help menu's "Kontakt" does.
    SpeedButton7 = addButton("SpeedButton7", QStringLiteral("Pomoc"), Icons::Picture::Help, Pomoc1);
}

void MainWindow::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int panel = 0; panel < 2; ++panel) {
        auto *label = new QLabel(StatusBar1);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setMinimumWidth(150);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(label, panel == 1 ? 1 : 0);
        m_statusPanels[panel] = label;
    }
}

void MainWindow::wireCommand(QAction *menuItem, std::function<void()> handler)
{
    Q_ASSERT(menuItem);
    auto run = [handler = std::move(handler)] { runShowingExceptions(handler); };
    connect(menuItem, &QAction::triggered, this, run);
    menuItem->setEnabled(true);
    if (QAction *button = toolButtonFor(menuItem)) {
        connect(button, &QAction::triggered, this, run);
        button->setEnabled(true);
    }
}

QAction *MainWindow::toolButtonFor(QAction *menuItem) const
{
    return m_toolButtonOf.value(menuItem, nullptr);
}

void MainWindow::showDatabaseName(const QString &name)
{
    m_statusPanels[1]->setText(name);
}

QString MainWindow::statusPanelText(int panel) const
{
    return (panel >= 0 && panel < 2) ? m_statusPanels[panel]->text() : QString();
}

QString MainWindow::defaultInstanceLockPath()
{
    // One lock per user: another user's running program does not count.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return QDir(QDir::tempPath()).filePath(QStringLiteral("Zoda-%1.lock").arg(qEnvironmentVariable("USER")));
    return QDir(dir).filePath(QStringLiteral("Zoda.lock"));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) // one that cannot be read cannot be held for a running instance either
        return errno == ENOENT ? LockFileState::Missing : LockFileState::LeftBehind;
    char first = 0;
    const bool written = ::read(fd, &first, 1) == 1;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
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
        QThread::msleep(200);
        return lockFileState(path) == LockFileState::Empty;
    default:
        return false;
    }
}
} // namespace

void MainWindow::releaseInstanceLock()
{
    m_instanceLock.reset();
}

bool MainWindow::acquireInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(m_instanceLockPath);
    if (lockFileLeftBehind(m_instanceLockPath))
        lock->removeStaleLockFile();
    // Held for the whole run: a running instance must never look stale by age. A lock
    // left by an instance that has ended is still recognised and taken over.
    lock->setStaleLockTime(0);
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
    const UserFirm firm = UserSettings::read();
    UserFirmName = firm.name;
    UserFirmAddress = firm.address;

    if (!acquireInstanceLock()) {
        m_instanceRefused = true;
        Msg::warning(QStringLiteral("Ostrzeżenie"), QStringLiteral("Jest już uruchomiony program."), this);
        return;
    }

    runShowingExceptions([this] {
        // The first statement: a user without the rights would otherwise meet the server's
        // refusals in English at every command.
        const AccessCheck::Result access = AccessCheck::check(*DB);
        if (!access.allowed()) {
            m_accessRefused = true;
            DB->rollback();
            Msg::errorWithDetails(QStringLiteral("Brak uprawnień"),
                                  access.message() + QStringLiteral("\n\nProgram kończy pracę."), access.details(),
                                  this);
            return;
        }
        // Work tables still shared by every connection hold other workstations' menus: they
        // are left as they are, and the user learns now why the menu work is refused.
        if (DB->menuWorkTablesShared()) {
            Msg::warning(QStringLiteral("Ostrzeżenie"), SchemaUpgrade::sharedMenuWorkTablesMessage(), this);
            return;
        }
        MenuWorkTables::clear(*DB);
        Msg::commit(*DB, this);
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Each document window asks about its unsaved changes; one kept open keeps the program running.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::onUserDataTriggered()
{
    userDataDialog->showFirm({UserFirmName, UserFirmAddress}, /*editable=*/true);
    if (ModalRunner::run(*userDataDialog) == QDialog::Accepted) {
        const UserFirm firm = userDataDialog->enteredFirm();
        UserFirmName = firm.name;
        UserFirmAddress = firm.address;
        // An open recipe card shows them at once; its fields point here.
        if (OpenRecipeCardWindow)
            OpenRecipeCardWindow->setFirm(UserFirmName, UserFirmAddress);
    }
}

void MainWindow::onHelpTriggered()
{
    ModalRunner::run(*aboutDialog);
}

QString MainWindow::remoteHelpProgram()
{
    const QString ini = Database::iniFilePath(QCoreApplication::applicationFilePath());
    if (!QFileInfo(ini).isReadable())
        return QString();
    const QString named = QSettings(ini, QSettings::IniFormat).value(kRemoteHelpKey).toString().trimmed();
    // A bare name is looked for on the search path; a relative path starts in the program's folder.
    if (named.isEmpty() || !named.contains(QLatin1Char('/')) || QDir::isAbsolutePath(named))
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(named);
}

void MainWindow::onRemoteHelpTriggered()
{
    const QString ini = QDir::toNativeSeparators(Database::iniFilePath(QCoreApplication::applicationFilePath()));
    const QString program = remoteHelpProgram();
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
    main.ActiveChild = main.mdiArea()->activeSubWindow();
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
    archiveDialog->Backup = true;
    ModalRunner::open(*archiveDialog);
}

void MainWindow::onRestoreTriggered()
{
    if (refuseWhileDocumentsOpen(*this, QStringLiteral("Wczytaj dane")))
        return;
    if (DatabaseArchive::localDatabaseFile(DB->databaseName()).isEmpty()) {
        Msg::warning(QStringLiteral("Ostrzeżenie"),
                     QStringLiteral("Program łączy się z bazą danych przez serwer („%1”). Kopię zapasową można "
                                    "wczytać tylko do bazy danych na tym komputerze.")
                         .arg(DB->databaseName()),
                     this);
        return;
    }
    archiveDialog->Backup = false;
    ModalRunner::open(*archiveDialog);
}
