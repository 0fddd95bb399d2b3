#include "app/Startup.h"

#include "analysis/LegacyAnalysisEntryDialog.h"
#include "analysis/NormPickerDialog.h"
#include "analysis/MenuPositionDialog.h"
#include "analysis/SiblingImportDialog.h"
#include "analysis/MealNormRowDialog.h"
#include "analysis/MealNormsDialog.h"
#include "analysis/MealRangeDialog.h"
#include "analysis/ProphylacticRangeDialog.h"
#include "app/PlaceEditDialog.h"
#include "app/AnalysisResults.h"
#include "db/OlderDatabaseReader.h"
#include "app/UserDataDialog.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/OpenDocumentDialog.h"
#include "app/PlacePickerDialog.h"
#include "app/EmptyDialog.h"
#include "app/SplashWindow.h"
#include "app/AbortDialog.h"
#include "app/BreakWaitDialog.h"
#include "app/AboutDialog.h"
#include "db/SchemaUpgrade.h"
#include "db/ServerProbe.h"
#include "db/Database.h"
#include "app/NewAnalysisKindDialog.h"
#include "app/SavedDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalRunner.h"
#include "reports/ReportOutputProgress.h"
#include "results/AnalysisShareResultsWindow.h"
#include "results/SimpleAnalysisResultsWindow.h"
#include "results/WithoutNormsShareResultsWindow.h"
#include "results/WithoutNormsResultsWindow.h"
#include "results/CollectiveDemandDialog.h"
#include "catalogues/PrefixGroupEditDialog.h"
#include "catalogues/OwnProductDataDialog.h"
#include "catalogues/AllProductComponentsWindow.h"
#include "catalogues/InstituteProductDataDialog.h"
#include "catalogues/InstituteProductsDialog.h"
#include "catalogues/PrefixGroupsDialog.h"
#include "catalogues/OwnProductsDialog.h"
#include "catalogues/CatalogueRenames.h"
#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/ProductPickerDialog.h"
#include "components/ComponentViewerDialog.h"
#include "components/UserComponentNamesDialog.h"
#include "components/LossesDialog.h"
#include "components/ComponentChoiceDialog.h"
#include "norms/NormEditorDialog.h"
#include "norms/NormCatalogueDialog.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/ArchiveDialog.h"
#include "transfer/ImportDialog.h"
#include "transfer/InstituteCopyDialog.h"
#include "app/StartupWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace Startup {

namespace {

std::unique_ptr<Database> ownDatabase;
// The main window, which Startup owns; the windows created below take it as their parent.
QPointer<MainWindow> s_mainWindow;
std::unique_ptr<OlderDatabaseReader> ownOlderDatabaseReader;
// The splash window again, while the program waits for a database server.
std::unique_ptr<SplashWindow> serverNotice;

// The printouts a window hands on are shown in the print preview over it.
template <typename Window>
void previewPrintouts(Window *window, void (Window::*printoutReady)(const Reports::Report &))
{
    QObject::connect(window, printoutReady, window, [window](const Reports::Report &report) {
        Reports::showPreview(report, window);
    });
}

// Shows a notice and puts it on the screen before a wait holds the event loop up.
void putOnScreen(SplashWindow &notice)
{
    notice.show();
    // The window is put on the screen by the event loop, which the wait holds up for as long
    // as it lasts: its events are taken now, for a moment at most, so that the note is
    // painted on the screen before the wait begins.
    QElapsedTimer waited;
    waited.start();
    QWindow *window = notice.windowHandle();
    while (window && !window->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    notice.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void showServerWait(const QString &server)
{
    if (server.isEmpty()) {
        serverNotice.reset();
        return;
    }
    if (!serverNotice) {
        serverNotice = std::make_unique<SplashWindow>();
        serverNotice->setObjectName(QStringLiteral("ServerWait"));
        serverNotice->fillBar();
    }
    serverNotice->setNote(QStringLiteral("Łączenie z serwerem „%1”…").arg(server));
    // Each call of the sign-in may hold the window thread up to the bound before "Przerwij"
    // is offered.
    putOnScreen(*serverNotice);
}

// The splash window again, while an older database is brought up to date.
std::unique_ptr<SplashWindow> upgradeNotice;

void showUpgrade(bool upgrading)
{
    if (!upgrading) {
        upgradeNotice.reset();
        return;
    }
    upgradeNotice = std::make_unique<SplashWindow>();
    upgradeNotice->setObjectName(QStringLiteral("UpgradeWait"));
    upgradeNotice->fillBar();
    upgradeNotice->setNote(QStringLiteral("Aktualizacja bazy danych…"));
    putOnScreen(*upgradeNotice);
}

struct Step {
    const char *instance;
    std::function<void()> create; // empty: the window is not part of the program yet
};

// The global objects in the order the program creates them, after the main window. A subsystem that
// builds one of them fills in its step here; the splash bar advances for every step.
std::vector<Step> creationSteps(const Options &options, Database &database, CatalogueRenames &renames)
{
    return {
        {"newAnalysisKindDialog", [] { newAnalysisKindDialog = new NewAnalysisKindDialog(s_mainWindow); }},

        {"menuPositionDialog", [] { menuPositionDialog = new MenuPositionDialog(s_mainWindow); }},

        {"siblingImportDialog", [&database] { siblingImportDialog = new SiblingImportDialog(database, s_mainWindow); }},

        {"userDataDialog", [] { userDataDialog = new UserDataDialog(s_mainWindow); }},

        {"aboutDialog", [] { aboutDialog = new AboutDialog(s_mainWindow); }},

        {"savedDialog", [] { savedDialog = new SavedDialog(s_mainWindow); }},

        {"openDocumentDialog", [&database] { openDocumentDialog = new OpenDocumentDialog(database, s_mainWindow); }},

        {"allProductComponentsWindow", [&database] { allProductComponentsWindow = new AllProductComponentsWindow(database, s_mainWindow); }},

        {"lossesDialog", [&database] { lossesDialog = new LossesDialog(database, s_mainWindow); }},

        {"normCatalogueDialog", [&database] { normCatalogueDialog = new NormCatalogueDialog(database, s_mainWindow); }},

        // Made after its opener, which is given it here.
        {"normEditorDialog",
         [&database] {
             normEditorDialog = new NormEditorDialog(database, s_mainWindow);
             normCatalogueDialog->setNormEditor(normEditorDialog);
         }},

        {"componentChoiceDialog", [&database] { componentChoiceDialog = new ComponentChoiceDialog(database, s_mainWindow); }},

        {"instituteProductsDialog", [&database] { instituteProductsDialog = new InstituteProductsDialog(database, s_mainWindow); }},

        // Made after its opener, which is given it here.
        {"instituteProductDataDialog",
         [&database] {
             instituteProductDataDialog = new InstituteProductDataDialog(database, s_mainWindow);
             instituteProductsDialog->setProductDialog(instituteProductDataDialog);
         }},

        {"dishesDialog", [&database] { dishesDialog = new DishesDialog(database, s_mainWindow); }},

        // A product it renames is told to the open documents.
        {"ownProductsDialog",
         [&database, &renames] {
             ownProductsDialog = new OwnProductsDialog(database, s_mainWindow);
             ownProductsDialog->setRenames(&renames);
         }},

        {"prefixGroupsDialog", [&database] { prefixGroupsDialog = new PrefixGroupsDialog(database, s_mainWindow); }},

        {"userComponentNamesDialog", [&database] { userComponentNamesDialog = new UserComponentNamesDialog(database, s_mainWindow); }},

        // Made after its opener, which is given it here.
        {"dishEditorDialog",
         [&database, &renames] {
             dishEditorDialog = new DishEditorDialog(database, s_mainWindow);
             dishEditorDialog->setRenames(&renames);
             dishesDialog->setDishEditor(dishEditorDialog);
         }},

        // Made after its opener, which is given it here.
        {"ownProductDataDialog",
         [&database] {
             ownProductDataDialog = new OwnProductDataDialog(database, s_mainWindow);
             ownProductsDialog->setProductDialog(ownProductDataDialog);
         }},

        // Made after its opener, which is given it here.
        {"prefixGroupEditDialog",
         [&database] {
             prefixGroupEditDialog = new PrefixGroupEditDialog(database, s_mainWindow);
             prefixGroupsDialog->setGroupDialog(prefixGroupEditDialog);
         }},

        {"ingredientPickerDialog",
         [&database] {
             ingredientPickerDialog = new ProductPickerDialog(database, ProductPickerDialog::Use::DishIngredients, s_mainWindow);
             dishEditorDialog->setIngredientPicker(ingredientPickerDialog);
         }},

        {"mealNormsDialog", [] { mealNormsDialog = new MealNormsDialog(s_mainWindow); }},

        {"placePickerDialog", [&database] { placePickerDialog = new PlacePickerDialog(database, s_mainWindow); }},

        // A dialog made after the one that opens it is handed to that one at its own step.
        {"mealNormRowDialog",
         [] {
             mealNormRowDialog = new MealNormRowDialog(s_mainWindow);
             mealNormsDialog->setRowDialog(mealNormRowDialog);
         }},

        {"placeEditDialog",
         [&database] {
             placeEditDialog = new PlaceEditDialog(database, s_mainWindow);
             placePickerDialog->setPlaceEditor(placeEditDialog);
         }},

        {"instituteCopyDialog", [] { instituteCopyDialog = new InstituteCopyDialog(s_mainWindow); }},

        {"legacyAnalysisEntryDialog", [] { legacyAnalysisEntryDialog = new LegacyAnalysisEntryDialog(s_mainWindow); }},

        {"normPickerDialog",
         [&database] {
             normPickerDialog = new NormPickerDialog(database, s_mainWindow);
             mealNormRowDialog->setNormPicker(normPickerDialog);
             legacyAnalysisEntryDialog->setNormPicker(normPickerDialog);
         }},

        {"productPickerDialog",
         [&database] {
             productPickerDialog = new ProductPickerDialog(database, ProductPickerDialog::Use::DayProducts, s_mainWindow);
             legacyAnalysisEntryDialog->setProductPicker(productPickerDialog);
         }},

        {"componentViewerDialog",
         [&database] {
             componentViewerDialog = new ComponentViewerDialog(database, s_mainWindow);
             normPickerDialog->setComponentViewer(componentViewerDialog);
             // "Podgląd" of both product pickers.
             productPickerDialog->setComponentViewer(componentViewerDialog);
             ingredientPickerDialog->setComponentViewer(componentViewerDialog);
         }},

        // A confirmed range goes to the result window of the request the "&Raport" command
        // built (app/AnalysisResults.h).
        {"mealRangeDialog", [] { mealRangeDialog = new MealRangeDialog(s_mainWindow); }},

        {"prophylacticRangeDialog", [] { prophylacticRangeDialog = new ProphylacticRangeDialog(s_mainWindow); }},

        // The printouts of the result windows go to the print preview.
        {"withoutNormsResultsWindow",
         [&database] {
             withoutNormsResultsWindow = new WithoutNormsResultsWindow(database, s_mainWindow);
             previewPrintouts(withoutNormsResultsWindow.data(), &WithoutNormsResultsWindow::printoutReady);
         }},

        {"analysisShareResultsWindow", [&database] { analysisShareResultsWindow = new AnalysisShareResultsWindow(database, s_mainWindow); }},

        {"withoutNormsShareResultsWindow",
         [&database] { withoutNormsShareResultsWindow = new WithoutNormsShareResultsWindow(database, s_mainWindow); }},

        {"abortDialog", [] { abortDialog = new AbortDialog(s_mainWindow); }},

        {"emptyDialog", [] { emptyDialog = new EmptyDialog(s_mainWindow); }},

        // The data module names its database and shows the name in the status bar; it
        // connects only with the first statement.
        {"DB",
         [&options, &database] {
             QObject::connect(&database, &Database::databaseNameChanged, s_mainWindow, &MainWindow::showDatabaseName);
             if (options.dataModule)
                 s_mainWindow->showDatabaseName(database.databaseName());
             else
                 database.useProgramDatabase();
             // A restore cut short by the program's end is finished before anything connects.
             DatabaseArchive::finishInterruptedRestore(database.databaseName());
         }},

        {"olderDatabaseReader", [] { ownOlderDatabaseReader = std::make_unique<OlderDatabaseReader>(); }},

        {"simpleAnalysisResultsWindow",
         [&database] {
             simpleAnalysisResultsWindow = new SimpleAnalysisResultsWindow(database, s_mainWindow);
             previewPrintouts(simpleAnalysisResultsWindow.data(), &SimpleAnalysisResultsWindow::printoutReady);
         }},

        {"importDialog", [&database] { importDialog = new ImportDialog(database, *ownOlderDatabaseReader, s_mainWindow); }},

        {"collectiveDemandDialog",
         [&database] {
             collectiveDemandDialog = new CollectiveDemandDialog(database, s_mainWindow);
             previewPrintouts(collectiveDemandDialog.data(), &CollectiveDemandDialog::printoutReady);
         }},

        {"archiveDialog", [&database] { archiveDialog = new ArchiveDialog(database, s_mainWindow); }},
    };
}

// The commands of the main window, once every window exists. A subsystem adds the line
// that wires its command here (see MainWindow::wireCommand).
MainDocumentHost &wireCommands(Database &database, CatalogueRenames &renames)
{
    s_mainWindow->wireCommand(MainWindow::Command::UserData, [] { s_mainWindow->onUserDataTriggered(); });

    auto *documents = new MainDocumentHost(s_mainWindow, database);
    documents->wireCommands();
    documents->followRenames(renames);

    s_mainWindow->wireCommand(MainWindow::Command::Contact, [] { s_mainWindow->onContactTriggered(); });

    // "Potrawy" / "Dodaj/Popraw", and the tool button "Potrawy".
    s_mainWindow->wireCommand(MainWindow::Command::Dishes, [] { dishesDialog->showList(); });

    // The norm commands choose the norm set, then show the catalogue.
    const std::pair<MainWindow::Command, int> normCommands[] = {
        {MainWindow::Command::OwnHealthyNorms, NormTableModes::kOwnHealthy},
        {MainWindow::Command::OwnSickNorms, NormTableModes::kOwnSick},
        {MainWindow::Command::InstituteHealthyNorms, NormTableModes::kInstituteHealthy},
        {MainWindow::Command::InstituteSickNorms, NormTableModes::kInstituteSick}};
    for (const auto &[item, mode] : normCommands)
        s_mainWindow->wireCommand(item, [mode = mode] { s_mainWindow->setNormTableMode(mode); normCatalogueDialog->showForMode(mode); });

    // Own and institute products, and the prefix groups of own products (1) and dishes (2).
    s_mainWindow->wireCommand(MainWindow::Command::OwnProducts, [] { ModalRunner::open(*ownProductsDialog); });
    s_mainWindow->wireCommand(MainWindow::Command::InstituteProducts, [] { ModalRunner::open(*instituteProductsDialog); });
    s_mainWindow->wireCommand(MainWindow::Command::OwnProductPrefixes, [] { prefixGroupsDialog->setMode(PrefixGroupsDialog::kOwnProducts); ModalRunner::open(*prefixGroupsDialog); });
    s_mainWindow->wireCommand(MainWindow::Command::DishPrefixes, [] { prefixGroupsDialog->setMode(PrefixGroupsDialog::kDishes); ModalRunner::open(*prefixGroupsDialog); });

    s_mainWindow->wireCommand(MainWindow::Command::CollectiveDemand, [] { ModalRunner::open(*collectiveDemandDialog); });

    s_mainWindow->wireCommand(MainWindow::Command::Backup, [] { s_mainWindow->onBackupTriggered(); });
    s_mainWindow->wireCommand(MainWindow::Command::Restore, [] { s_mainWindow->onRestoreTriggered(); });
    // "Import danych".
    s_mainWindow->wireCommand(MainWindow::Command::Import, [] { ModalRunner::open(*importDialog); });
    // A norm import may leave a group of the open analysis out of the norm tables: its window
    // shows the people the analysis counts now.
    QObject::connect(importDialog, &QDialog::finished, documents, [documents] {
        try {
            documents->refreshAnalysisPeople();
        } catch (const DbError &e) {
            Msg::warning(QStringLiteral("Błąd"), e.fullText());
        }
    });
    // "&Składniki": every use of the browser (or of the tool button "Produkty") opens one more.
    s_mainWindow->wireCommand(MainWindow::Command::AllProductComponents, [&database] { (new AllProductComponentsWindow(database, s_mainWindow))->show(); });
    s_mainWindow->wireCommand(MainWindow::Command::Losses, [] { ModalRunner::open(*lossesDialog); });
    s_mainWindow->wireCommand(MainWindow::Command::ComponentChoice, [] { ModalRunner::open(*componentChoiceDialog); });
    s_mainWindow->wireCommand(MainWindow::Command::ComponentHeadings, [] { ModalRunner::open(*userComponentNamesDialog); });
    return *documents;
}

} // namespace

MainWindow *mainWindow()
{
    return s_mainWindow;
}

MainDocumentHost &start(const Options &options)
{
    // The first statement connects, after the main window is shown but before it is on
    // screen: a wait for a server, and the upgrade of an older database, show the splash
    // window with a note.
    ServerProbe::setWaitingNotice(showServerWait);
    SchemaUpgrade::setNotice(showUpgrade);
    // Any call to the server that outlasts the bound may be broken off.
    ServerProbe::setBreakOffer(&BreakWaitDialog::offer);
    // The data module exists before any window, so that each window can be given it; it is
    // named, and shown in the status bar, at its own step below.
    if (!options.dataModule)
        ownDatabase = std::make_unique<Database>();
    Database &database = options.dataModule ? *options.dataModule : *ownDatabase;
    s_mainWindow = new MainWindow(database);
    if (!options.instanceLockPath.isEmpty())
        s_mainWindow->setInstanceLockPath(options.instanceLockPath);

    std::unique_ptr<SplashWindow> splash;
    if (options.showSplash) {
        splash = std::make_unique<SplashWindow>();
        splashWindow = splash.get();
        splash->show();
        splash->repaint();
    }
    auto advance = [&splash] {
        if (splash)
            splash->advance();
    };

    // The renames of the catalogue windows reach the open documents.
    auto *renames = new CatalogueRenames(s_mainWindow);
    for (const Step &step : creationSteps(options, database, *renames)) {
        if (step.create)
            step.create();
        advance();
    }
    advance();
    splash.reset();

    return wireCommands(database, *renames);
}

void finish()
{
    ServerProbe::setWaitingNotice({});
    ServerProbe::setBreakOffer({});
    serverNotice.reset();
    SchemaUpgrade::setNotice({});
    upgradeNotice.reset();
    delete s_mainWindow; // and with it every window it owns
    ownOlderDatabaseReader.reset();
    ownDatabase.reset();
}

} // namespace Startup
