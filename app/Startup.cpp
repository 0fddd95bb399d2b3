#include "app/Startup.h"

#include "analysis/LegacyAnalysisEntryDialog.h"
#include "analysis/ProductPickerDialog.h"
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
#include "catalogues/IngredientPickerDialog.h"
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

#include <QProgressBar>

#include <functional>
#include <memory>
#include <vector>

namespace Startup {

namespace {

std::unique_ptr<Database> ownDatabase;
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
        serverNotice->ProgressBar1->setValue(serverNotice->ProgressBar1->maximum());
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
    upgradeNotice->ProgressBar1->setValue(upgradeNotice->ProgressBar1->maximum());
    upgradeNotice->setNote(QStringLiteral("Aktualizacja bazy danych…"));
    upgradeNotice->show();
    upgradeNotice->repaint();
}

struct Step {
    const char *instance;
    std::function<void()> create; // empty: the window is not part of the program yet
};

// The global objects in the order the program creates them, after Main. A subsystem that
// builds one of them fills in its step here; the splash bar advances for every step.
std::vector<Step> creationSteps(const Options &options, Database &database)
{
    return {
        {"newAnalysisKindDialog", [] { newAnalysisKindDialog = new NewAnalysisKindDialog(Main); }},

        {"menuPositionDialog", [] { menuPositionDialog = new MenuPositionDialog(Main); }},

        {"siblingImportDialog", [] { siblingImportDialog = new SiblingImportDialog(Main); }},

        {"userDataDialog", [] { userDataDialog = new UserDataDialog(Main); }},

        {"aboutDialog", [] { aboutDialog = new AboutDialog(Main); }},

        {"savedDialog", [] { savedDialog = new SavedDialog(Main); }},

        {"openDocumentDialog", [] { openDocumentDialog = new OpenDocumentDialog(Main); }},

        {"allProductComponentsWindow", [] { allProductComponentsWindow = new AllProductComponentsWindow(Main); }},

        {"lossesDialog", [] { lossesDialog = new LossesDialog(Main); }},

        {"normCatalogueDialog", [] { normCatalogueDialog = new NormCatalogueDialog(Main); }},

        {"normEditorDialog", [] { normEditorDialog = new NormEditorDialog(Main); }},

        {"componentChoiceDialog", [] { componentChoiceDialog = new ComponentChoiceDialog(Main); }},

        {"instituteProductsDialog", [] { instituteProductsDialog = new InstituteProductsDialog(Main); }},

        {"instituteProductDataDialog", [] { instituteProductDataDialog = new InstituteProductDataDialog(Main); }},

        {"dishesDialog", [] { dishesDialog = new DishesDialog(Main); }},

        {"ownProductsDialog", [] { ownProductsDialog = new OwnProductsDialog(Main); }},

        {"prefixGroupsDialog", [] { prefixGroupsDialog = new PrefixGroupsDialog(Main); }},

        {"userComponentNamesDialog", [] { userComponentNamesDialog = new UserComponentNamesDialog(Main); }},

        {"dishEditorDialog", [] { dishEditorDialog = new DishEditorDialog(Main); }},

        {"ownProductDataDialog", [] { ownProductDataDialog = new OwnProductDataDialog(Main); }},

        {"prefixGroupEditDialog", [] { prefixGroupEditDialog = new PrefixGroupEditDialog(Main); }},

        {"ingredientPickerDialog", [] { ingredientPickerDialog = new IngredientPickerDialog(Main); }},

        {"mealNormsDialog", [] { mealNormsDialog = new MealNormsDialog(Main); }},

        {"placePickerDialog", [] { placePickerDialog = new PlacePickerDialog(Main); }},

        {"mealNormRowDialog", [] { mealNormRowDialog = new MealNormRowDialog(Main); }},

        {"placeEditDialog", [] { placeEditDialog = new PlaceEditDialog(Main); }},

        {"instituteCopyDialog", [] { instituteCopyDialog = new InstituteCopyDialog(Main); }},

        {"legacyAnalysisEntryDialog", [] { legacyAnalysisEntryDialog = new LegacyAnalysisEntryDialog(Main); }},

        {"normPickerDialog", [] { normPickerDialog = new NormPickerDialog(Main); }},

        {"productPickerDialog", [] { productPickerDialog = new ProductPickerDialog(Main); }},

        {"componentViewerDialog", [] { componentViewerDialog = new ComponentViewerDialog(Main); }},

        // A confirmed range goes to the result window of the "&Raport" command chosen.
        {"mealRangeDialog",
         [] {
             mealRangeDialog = new MealRangeDialog(Main);
             QObject::connect(mealRangeDialog, &MealRangeDialog::rangeConfirmed, Main, [](int rangeCode) {
                 showAnalysisResult({Main->ReportKind, rangeCode, false, Main->OpenWithoutNormsWindow != nullptr});
             });
         }},

        {"prophylacticRangeDialog",
         [] {
             prophylacticRangeDialog = new ProphylacticRangeDialog(Main);
             QObject::connect(prophylacticRangeDialog, &ProphylacticRangeDialog::rangeConfirmed, Main, [](int rangeCode) {
                 showAnalysisResult({Main->ReportKind, rangeCode, true, false});
             });
         }},

        {"withoutNormsResultsWindow",
         [] {
             withoutNormsResultsWindow = new WithoutNormsResultsWindow(Main);
             withoutNormsResultsWindow->headerTexts = [] {
                 if (!Main)
                     return Reports::AnalysisHeaderTexts{};
                 return WithoutNormsResultsWindow::headerTextsOf(Main->UserFirmName, Main->UserFirmAddress, Main->OpenWithoutNormsWindow);
             };
         }},

        {"analysisShareResultsWindow", [] { analysisShareResultsWindow = new AnalysisShareResultsWindow(Main); }},

        {"withoutNormsShareResultsWindow", [] { withoutNormsShareResultsWindow = new WithoutNormsShareResultsWindow(Main); }},

        {"abortDialog", [] { abortDialog = new AbortDialog(Main); }},

        {"emptyDialog", [] { emptyDialog = new EmptyDialog(Main); }},

        // The data module names its database and shows the name in the status bar; it
        // connects only with the first statement.
        {"DB",
         [&options, &database] {
             DB = &database;
             QObject::connect(&database, &Database::databaseNameChanged, Main, &MainWindow::showDatabaseName);
             if (options.dataModule)
                 Main->showDatabaseName(database.databaseName());
             else
                 database.useProgramDatabase();
             // A restore cut short by the program's end is finished before anything connects.
             DatabaseArchive::finishInterruptedRestore(database.databaseName());
         }},

        {"olderDatabaseReader",
         [] {
             ownOlderDatabaseReader = std::make_unique<OlderDatabaseReader>();
             olderDatabaseReader = ownOlderDatabaseReader.get();
         }},

        {"simpleAnalysisResultsWindow",
         [] {
             simpleAnalysisResultsWindow = new SimpleAnalysisResultsWindow(Main);
             simpleAnalysisResultsWindow->headerTexts = [] {
                 if (!Main)
                     return Reports::AnalysisHeaderTexts{};
                 return SimpleAnalysisResultsWindow::headerTextsOf(Main->UserFirmName, Main->UserFirmAddress, Main->OpenAnalysisWindow);
             };
         }},

        {"importDialog", [] { importDialog = new ImportDialog(Main); }},

        {"collectiveDemandDialog", [] { collectiveDemandDialog = new CollectiveDemandDialog(Main); }},

        {"archiveDialog", [] { archiveDialog = new ArchiveDialog(Main); }},
    };
}

// The commands of the main window, once every window exists. A subsystem adds the line
// that wires its command here (see MainWindow::wireCommand).
MainDocumentHost &wireCommands(Database &database)
{
    Main->wireCommand(Main->Daneuytkownika1, [] { Main->onUserDataTriggered(); });

    auto *documents = new MainDocumentHost(Main, database);
    documents->wireCommands();

    Main->wireCommand(Main->Pomoc1, [] { Main->onHelpTriggered(); });

    // "Potrawy" / "Dodaj/Popraw", and the tool button "Potrawy".
    Main->wireCommand(Main->DodajPopraw1, [] { dishesDialog->showList(); });

    // The norm commands choose the norm set, then show the catalogue.
    const std::pair<QAction *, int> normCommands[] = {
        {Main->Dlaosbzdrowych1, 1}, {Main->Dlaosbchorych2, 2}, {Main->Dlaosbzdrowych2, 3}, {Main->Dlaosbchorych3, 4}};
    for (const auto &[item, mode] : normCommands)
        Main->wireCommand(item, [mode = mode] { Main->NormTableMode = mode; normCatalogueDialog->showForMode(Main->NormTableMode); });

    // Own and institute products, and the prefix groups of own products (1) and dishes (2).
    Main->wireCommand(Main->DodajPopraw2, [] { ModalRunner::open(*ownProductsDialog); });
    Main->wireCommand(Main->PruduktyI1, [] { ModalRunner::open(*instituteProductsDialog); });
    Main->wireCommand(Main->Prefix2, [] { prefixGroupsDialog->Mode = 1; ModalRunner::open(*prefixGroupsDialog); });
    Main->wireCommand(Main->Prefix1, [] { prefixGroupsDialog->Mode = 2; ModalRunner::open(*prefixGroupsDialog); });

    Main->wireCommand(Main->Zapotrzebowaniezbiorcze1, [] { ModalRunner::open(*collectiveDemandDialog); });

    Main->wireCommand(Main->Kopiujdane1, [] { Main->onBackupTriggered(); });
    Main->wireCommand(Main->Wczytajdane1, [] { Main->onRestoreTriggered(); });
    // "Import danych".
    Main->wireCommand(Main->Aktualizacjabazy1, [] { ModalRunner::open(*importDialog); });
    // "&Składniki": every use of the browser (or of the tool button "Produkty") opens one more.
    Main->wireCommand(Main->Wszystkieskadnikiproduktw1, [] { (new AllProductComponentsWindow(Main))->show(); });
    Main->wireCommand(Main->Odchyleniastrat1, [] { ModalRunner::open(*lossesDialog); });
    Main->wireCommand(Main->Ustawienieskadnikw1, [] { ModalRunner::open(*componentChoiceDialog); });
    Main->wireCommand(Main->Nagwki1, [] { ModalRunner::open(*userComponentNamesDialog); });
    return *documents;
}

} // namespace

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
    Main = new MainWindow;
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
    olderDatabaseReader = nullptr;
    ownOlderDatabaseReader.reset();
    if (ownDatabase) {
        if (DB == ownDatabase.get())
            DB = nullptr;
        ownDatabase.reset();
    }
}

} // namespace Startup
