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
#include "app/AboutDialog.h"
#include "db/SchemaUpgrade.h"
#include "db/ServerProbe.h"
#include "db/Database.h"
#include "app/NewAnalysisKindDialog.h"
#include "app/SavedDialog.h"
#include "widgets/ModalRunner.h"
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

#include <QProgressBar>

#include <functional>
#include <memory>
#include <vector>

namespace Startup {

namespace {

std::unique_ptr<Database> ownDatabase;
// The main window, which Startup owns; the windows created below take it as their parent.
QPointer<MainWindow> Main;
std::unique_ptr<OlderDatabaseReader> ownOlderDatabaseReader;
// The splash window again, while the program waits for a database server.
std::unique_ptr<SplashWindow> serverNotice;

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
    serverNotice->show();
    serverNotice->repaint();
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
    upgradeNotice->show();
    upgradeNotice->repaint();
}

struct Step {
    const char *instance;
    std::function<void()> create; // empty: the window is not part of the program yet
};

// The global objects in the order the program creates them, after the main window. A subsystem that
// builds one of them fills in its step here; the splash bar advances for every step.
std::vector<Step> creationSteps(const Options &options, Database &database)
{
    return {
        {"newAnalysisKindDialog", [] { newAnalysisKindDialog = new NewAnalysisKindDialog(Main); }},

        {"menuPositionDialog", [] { menuPositionDialog = new MenuPositionDialog(Main); }},

        {"siblingImportDialog", [&database] { siblingImportDialog = new SiblingImportDialog(database, Main); }},

        {"userDataDialog", [] { userDataDialog = new UserDataDialog(Main); }},

        {"aboutDialog", [] { aboutDialog = new AboutDialog(Main); }},

        {"savedDialog", [] { savedDialog = new SavedDialog(Main); }},

        {"openDocumentDialog", [&database] { openDocumentDialog = new OpenDocumentDialog(database, Main); }},

        {"allProductComponentsWindow", [&database] { allProductComponentsWindow = new AllProductComponentsWindow(database, Main); }},

        {"lossesDialog", [&database] { lossesDialog = new LossesDialog(database, Main); }},

        {"normCatalogueDialog", [&database] { normCatalogueDialog = new NormCatalogueDialog(database, Main); }},

        // Made after its opener, which is given it here.
        {"normEditorDialog",
         [&database] {
             normEditorDialog = new NormEditorDialog(database, Main);
             normCatalogueDialog->setNormEditor(normEditorDialog);
         }},

        {"componentChoiceDialog", [&database] { componentChoiceDialog = new ComponentChoiceDialog(database, Main); }},

        {"instituteProductsDialog", [&database] { instituteProductsDialog = new InstituteProductsDialog(database, Main); }},

        // Made after its opener, which is given it here.
        {"instituteProductDataDialog",
         [&database] {
             instituteProductDataDialog = new InstituteProductDataDialog(database, Main);
             instituteProductsDialog->setProductDialog(instituteProductDataDialog);
         }},

        {"dishesDialog", [&database] { dishesDialog = new DishesDialog(database, Main); }},

        {"ownProductsDialog", [&database] { ownProductsDialog = new OwnProductsDialog(database, Main); }},

        {"prefixGroupsDialog", [&database] { prefixGroupsDialog = new PrefixGroupsDialog(database, Main); }},

        {"userComponentNamesDialog", [&database] { userComponentNamesDialog = new UserComponentNamesDialog(database, Main); }},

        // Made after its opener, which is given it here.
        {"dishEditorDialog",
         [&database] {
             dishEditorDialog = new DishEditorDialog(database, Main);
             dishesDialog->setDishEditor(dishEditorDialog);
         }},

        // Made after its opener, which is given it here.
        {"ownProductDataDialog",
         [&database] {
             ownProductDataDialog = new OwnProductDataDialog(database, Main);
             ownProductsDialog->setProductDialog(ownProductDataDialog);
         }},

        // Made after its opener, which is given it here.
        {"prefixGroupEditDialog",
         [&database] {
             prefixGroupEditDialog = new PrefixGroupEditDialog(database, Main);
             prefixGroupsDialog->setGroupDialog(prefixGroupEditDialog);
         }},

        {"ingredientPickerDialog",
         [&database] {
             ingredientPickerDialog = new ProductPickerDialog(database, ProductPickerDialog::Use::DishIngredients, Main);
             dishEditorDialog->setIngredientPicker(ingredientPickerDialog);
         }},

        {"mealNormsDialog", [] { mealNormsDialog = new MealNormsDialog(Main); }},

        {"placePickerDialog", [&database] { placePickerDialog = new PlacePickerDialog(database, Main); }},

        // A dialog made after the one that opens it is handed to that one at its own step.
        {"mealNormRowDialog",
         [] {
             mealNormRowDialog = new MealNormRowDialog(Main);
             mealNormsDialog->setRowDialog(mealNormRowDialog);
         }},

        {"placeEditDialog",
         [&database] {
             placeEditDialog = new PlaceEditDialog(database, Main);
             placePickerDialog->setPlaceEditor(placeEditDialog);
         }},

        {"instituteCopyDialog", [] { instituteCopyDialog = new InstituteCopyDialog(Main); }},

        {"legacyAnalysisEntryDialog", [] { legacyAnalysisEntryDialog = new LegacyAnalysisEntryDialog(Main); }},

        {"normPickerDialog",
         [&database] {
             normPickerDialog = new NormPickerDialog(database, Main);
             mealNormRowDialog->setNormPicker(normPickerDialog);
             legacyAnalysisEntryDialog->setNormPicker(normPickerDialog);
         }},

        {"productPickerDialog",
         [&database] {
             productPickerDialog = new ProductPickerDialog(database, ProductPickerDialog::Use::DayProducts, Main);
             legacyAnalysisEntryDialog->setProductPicker(productPickerDialog);
         }},

        {"componentViewerDialog",
         [&database] {
             componentViewerDialog = new ComponentViewerDialog(database, Main);
             normPickerDialog->setComponentViewer(componentViewerDialog);
             // "Podgląd" of both product pickers.
             productPickerDialog->setComponentViewer(componentViewerDialog);
             ingredientPickerDialog->setComponentViewer(componentViewerDialog);
         }},

        // A confirmed range goes to the result window of the request the "&Raport" command
        // built (app/AnalysisResults.h).
        {"mealRangeDialog", [] { mealRangeDialog = new MealRangeDialog(Main); }},

        {"prophylacticRangeDialog", [] { prophylacticRangeDialog = new ProphylacticRangeDialog(Main); }},

        {"withoutNormsResultsWindow", [&database] { withoutNormsResultsWindow = new WithoutNormsResultsWindow(database, Main); }},

        {"analysisShareResultsWindow", [&database] { analysisShareResultsWindow = new AnalysisShareResultsWindow(database, Main); }},

        {"withoutNormsShareResultsWindow",
         [&database] { withoutNormsShareResultsWindow = new WithoutNormsShareResultsWindow(database, Main); }},

        {"abortDialog", [] { abortDialog = new AbortDialog(Main); }},

        {"emptyDialog", [] { emptyDialog = new EmptyDialog(Main); }},

        // The data module names its database and shows the name in the status bar; it
        // connects only with the first statement.
        {"DB",
         [&options, &database] {
             QObject::connect(&database, &Database::databaseNameChanged, Main, &MainWindow::showDatabaseName);
             if (options.dataModule)
                 Main->showDatabaseName(database.databaseName());
             else
                 database.useProgramDatabase();
             // A restore cut short by the program's end is finished before anything connects.
             DatabaseArchive::finishInterruptedRestore(database.databaseName());
         }},

        {"olderDatabaseReader", [] { ownOlderDatabaseReader = std::make_unique<OlderDatabaseReader>(); }},

        {"simpleAnalysisResultsWindow",
         [&database] { simpleAnalysisResultsWindow = new SimpleAnalysisResultsWindow(database, Main); }},

        {"importDialog", [&database] { importDialog = new ImportDialog(database, *ownOlderDatabaseReader, Main); }},

        {"collectiveDemandDialog", [&database] { collectiveDemandDialog = new CollectiveDemandDialog(database, Main); }},

        {"archiveDialog", [&database] { archiveDialog = new ArchiveDialog(database, Main); }},
    };
}

// The commands of the main window, once every window exists. A subsystem adds the line
// that wires its command here (see MainWindow::wireCommand).
MainDocumentHost &wireCommands(Database &database)
{
    Main->wireCommand(Main->m_userDataAction, [] { Main->onUserDataTriggered(); });

    auto *documents = new MainDocumentHost(Main, database);
    documents->wireCommands();

    Main->wireCommand(Main->m_contactAction, [] { Main->onContactTriggered(); });

    // "Potrawy" / "Dodaj/Popraw", and the tool button "Potrawy".
    Main->wireCommand(Main->m_dishesAction, [] { dishesDialog->showList(); });

    // The norm commands choose the norm set, then show the catalogue.
    const std::pair<QAction *, int> normCommands[] = {
        {Main->m_ownHealthyNormsAction, 1}, {Main->m_ownSickNormsAction, 2}, {Main->m_instituteHealthyNormsAction, 3}, {Main->m_instituteSickNormsAction, 4}};
    for (const auto &[item, mode] : normCommands)
        Main->wireCommand(item, [mode = mode] { Main->setNormTableMode(mode); normCatalogueDialog->showForMode(mode); });

    // Own and institute products, and the prefix groups of own products (1) and dishes (2).
    Main->wireCommand(Main->m_ownProductsAction, [] { ModalRunner::open(*ownProductsDialog); });
    Main->wireCommand(Main->m_instituteProductsAction, [] { ModalRunner::open(*instituteProductsDialog); });
    Main->wireCommand(Main->m_ownProductPrefixesAction, [] { prefixGroupsDialog->setMode(1); ModalRunner::open(*prefixGroupsDialog); });
    Main->wireCommand(Main->m_dishPrefixesAction, [] { prefixGroupsDialog->setMode(2); ModalRunner::open(*prefixGroupsDialog); });

    Main->wireCommand(Main->m_collectiveDemandAction, [] { ModalRunner::open(*collectiveDemandDialog); });

    Main->wireCommand(Main->m_backupAction, [] { Main->onBackupTriggered(); });
    Main->wireCommand(Main->m_restoreAction, [] { Main->onRestoreTriggered(); });
    // "Import danych".
    Main->wireCommand(Main->m_importAction, [] { ModalRunner::open(*importDialog); });
    // "&Składniki": every use of the browser (or of the tool button "Produkty") opens one more.
    Main->wireCommand(Main->m_allProductComponentsAction, [&database] { (new AllProductComponentsWindow(database, Main))->show(); });
    Main->wireCommand(Main->m_lossesAction, [] { ModalRunner::open(*lossesDialog); });
    Main->wireCommand(Main->m_componentChoiceAction, [] { ModalRunner::open(*componentChoiceDialog); });
    Main->wireCommand(Main->m_componentHeadingsAction, [] { ModalRunner::open(*userComponentNamesDialog); });
    return *documents;
}

} // namespace

MainWindow *mainWindow()
{
    return Main;
}

MainDocumentHost &start(const Options &options)
{
    // The first statement connects, after the main window is shown but before it is on
    // screen: a wait for a server, and the upgrade of an older database, show the splash
    // window with a note.
    ServerProbe::setWaitingNotice(showServerWait);
    SchemaUpgrade::setNotice(showUpgrade);
    // The data module exists before any window, so that each window can be given it; it is
    // named, and shown in the status bar, at its own step below.
    if (!options.dataModule)
        ownDatabase = std::make_unique<Database>();
    Database &database = options.dataModule ? *options.dataModule : *ownDatabase;
    Main = new MainWindow(database);
    if (!options.instanceLockPath.isEmpty())
        Main->setInstanceLockPath(options.instanceLockPath);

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

    for (const Step &step : creationSteps(options, database)) {
        if (step.create)
            step.create();
        advance();
    }
    advance();
    splash.reset();

    return wireCommands(database);
}

void finish()
{
    ServerProbe::setWaitingNotice({});
    serverNotice.reset();
    SchemaUpgrade::setNotice({});
    upgradeNotice.reset();
    delete Main; // and with it every window it owns
    ownOlderDatabaseReader.reset();
    ownDatabase.reset();
}

} // namespace Startup
