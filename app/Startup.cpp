#include "app/Startup.h"

#include "analysis/InputDates.h"
#include "analysis/KindSelect.h"
#include "analysis/NormsSelect.h"
#include "analysis/UAddPozMenu.h"
#include "analysis/UImportBarolka.h"
#include "analysis/UNormaDane.h"
#include "analysis/UPosilki.h"
#include "analysis/UZakresSimple.h"
#include "analysis/UZakresSimpleProf.h"
#include "app/AddPlace.h"
#include "app/AnalysisResults.h"
#include "db/DataModul.h"
#include "app/DataUser.h"
#include "app/MainDocumentHost.h"
#include "app/MainForm.h"
#include "app/Open.h"
#include "app/PlaceSelect.h"
#include "app/Skladniki.h"
#include "app/SplashScreen.h"
#include "app/UAbort.h"
#include "app/UAbout.h"
#include "db/ServerProbe.h"
#include "db/UDB.h"
#include "app/UNowyRodzajAnalizy.h"
#include "app/UZapisane.h"
#include "app/WithoutNormsDocuments.h"
#include "widgets/ModalRunner.h"
#include "results/DetailAn.h"
#include "results/SimpleAn.h"
#include "results/UDetailAnSz.h"
#include "results/USimpleAnSz.h"
#include "results/UZapZbiorcze.h"
#include "catalogues/UAddPref.h"
#include "catalogues/UAddProdN.h"
#include "catalogues/UAllProdN.h"
#include "catalogues/UAllProdIZZR.h"
#include "catalogues/UModProdIZZ.h"
#include "catalogues/UPrefixF.h"
#include "catalogues/UProdukty.h"
#include "catalogues/UAddPotrawy.h"
#include "catalogues/UPotrawy.h"
#include "catalogues/UWybProd.h"
#include "components/NormDetail.h"
#include "components/UModNaglowki.h"
#include "components/URedukcjeF.h"
#include "components/USkladWyb.h"
#include "norms/UAddNormN.h"
#include "norms/UNormy.h"
#include "transfer/DatabaseArchive.h"
#include "transfer/USave.h"
#include "transfer/UImport.h"
#include "transfer/UKopiowanie.h"

#include <QProgressBar>

#include <functional>
#include <memory>
#include <vector>

namespace Startup {

namespace {

std::unique_ptr<TDB> ownDataModule;
std::unique_ptr<TDatabaseModul> ownOldVersionModule;
// The splash window again, while the program waits for a database server.
std::unique_ptr<TSplash> serverNotice;

void showServerWait(const QString &server)
{
    if (server.isEmpty()) {
        serverNotice.reset();
        return;
    }
    if (!serverNotice) {
        serverNotice = std::make_unique<TSplash>();
        serverNotice->setObjectName(QStringLiteral("ServerWait"));
        serverNotice->ProgressBar1->setValue(serverNotice->ProgressBar1->maximum());
    }
    serverNotice->setNote(QStringLiteral("Łączenie z serwerem „%1”…").arg(server));
    serverNotice->show();
    serverNotice->repaint();
}

struct Step {
    const char *instance;
    std::function<void()> create; // empty: the window is not part of the program yet
};

// The global objects in the order the program creates them, after Main. A subsystem that
// builds one of them fills in its step here; the splash bar advances for every step.
std::vector<Step> creationSteps(const Options &options)
{
    return {
        {"NowyRodzajAnalizy", [] { NowyRodzajAnalizy = new TNowyRodzajAnalizy(Main); }},

        {"AddPozMenu", [] { AddPozMenu = new TAddPozMenu(Main); }},

        {"ImportBarolka", [] { ImportBarolka = new TImportBarolka(Main); }},

        {"User", [] { User = new TUser(Main); }},

        {"About", [] { About = new TAbout(Main); }},

        {"Zapisane", [] { Zapisane = new TZapisane(Main); }},

        {"OpenForm", [] { OpenForm = new TOpenForm(Main); }},

        {"AllProdN", [] { AllProdN = new TAllProdN(Main); }},

        {"RedukcjeF", [] { RedukcjeF = new TRedukcjeF(Main); }},

        {"Normy", [] { Normy = new TNormy(Main); }},

        {"AddNormN", [] { AddNormN = new TAddNormN(Main); }},

        {"SkladWyb", [] { SkladWyb = new TSkladWyb(Main); }},

        {"ModProdIZZ", [] { ModProdIZZ = new TModProdIZZ(Main); }},

        {"AllProdIZZR", [] { AllProdIZZR = new TAllProdIZZR(Main); }},

        {"Potrawy", [] { Potrawy = new TPotrawy(Main); }},

        {"Produkty", [] { Produkty = new TProdukty(Main); }},

        {"PrefixF", [] { PrefixF = new TPrefixF(Main); }},

        {"ModNaglowki", [] { ModNaglowki = new TModNaglowki(Main); }},

        {"AddPotrawy", [] { AddPotrawy = new TAddPotrawy(Main); }},

        {"AddProdN", [] { AddProdN = new TAddProdN(Main); }},

        {"AddPref", [] { AddPref = new TAddPref(Main); }},

        {"WybProd", [] { WybProd = new TWybProd(Main); }},

        {"Posilki", [] { Posilki = new TPosilki(Main); }},

        {"PlacesForm", [] { PlacesForm = new TPlacesForm(Main); }},

        {"NormaDane", [] { NormaDane = new TNormaDane(Main); }},

        {"AddPlaceForm", [] { AddPlaceForm = new TAddPlaceForm(Main); }},

        {"Kopiowanie", [] { Kopiowanie = new TKopiowanie(Main); }},

        {"InputDatesForm", [] { InputDatesForm = new TInputDatesForm(Main); }},

        {"NormsSelectForm", [] { NormsSelectForm = new TNormsSelectForm(Main); }},

        {"ProdKindSelectForm", [] { ProdKindSelectForm = new TProdKindSelectForm(Main); }},

        {"DetailForm", [] { DetailForm = new TDetailForm(Main); }},

        // A confirmed range goes to the result window of the "&Raport" command chosen.
        {"ZakresSimple",
         [] {
             ZakresSimple = new TZakresSimple(Main);
             QObject::connect(ZakresSimple, &TZakresSimple::rangeConfirmed, Main, [](int rangeCode) {
                 ShowAnalysisResult({Main->ReportKind, rangeCode, false, Main->OpenInputDatesSz != nullptr});
             });
         }},

        {"ZakresSimpleProf",
         [] {
             ZakresSimpleProf = new TZakresSimpleProf(Main);
             QObject::connect(ZakresSimpleProf, &TZakresSimpleProf::rangeConfirmed, Main, [](int rangeCode) {
                 ShowAnalysisResult({Main->ReportKind, rangeCode, true, false});
             });
         }},

        {"SimpleAnSz",
         [] {
             SimpleAnSz = new TSimpleAnSz(Main);
             SimpleAnSz->headerTexts = [] {
                 if (!Main)
                     return Reports::AnalysisHeaderTexts{};
                 return TSimpleAnSz::headerTextsOf(Main->UserFirmName, Main->UserFirmAddress, Main->OpenInputDatesSz);
             };
         }},

        {"AnSzczForm", [] { AnSzczForm = new TAnSzczForm(Main); }},

        {"DetailAnSz", [] { DetailAnSz = new TDetailAnSz(Main); }},

        {"AbortF", [] { AbortF = new TAbortF(Main); }},

        {"Form3", [] { Form3 = new TForm3(Main); }},

        // The data module names its database and shows the name in the status bar; it
        // connects only with the first statement.
        {"DB",
         [&options] {
             if (options.dataModule) {
                 DB = options.dataModule;
             } else {
                 ownDataModule = std::make_unique<TDB>();
                 DB = ownDataModule.get();
             }
             QObject::connect(DB, &TDB::databaseNameChanged, Main, &TMain::showDatabaseName);
             if (options.dataModule)
                 Main->showDatabaseName(DB->databaseName());
             else
                 DB->DataModuleCreate();
             // A restore cut short by the program's end is finished before anything connects.
             DatabaseArchive::finishInterruptedRestore(DB->databaseName());
         }},

        {"DatabaseModul",
         [] {
             ownOldVersionModule = std::make_unique<TDatabaseModul>();
             DatabaseModul = ownOldVersionModule.get();
         }},

        {"SimpleAnForm",
         [] {
             SimpleAnForm = new TSimpleAnForm(Main);
             SimpleAnForm->headerTexts = [] {
                 if (!Main)
                     return Reports::AnalysisHeaderTexts{};
                 return TSimpleAnForm::headerTextsOf(Main->UserFirmName, Main->UserFirmAddress, Main->OpenAnaliza);
             };
         }},

        {"Import", [] { Import = new TImport(Main); }},

        {"ZapZbiorcze", [] { ZapZbiorcze = new TZapZbiorcze(Main); }},

        {"Save", [] { Save = new TSave(Main); }},
    };
}

// The commands of the main window, once every window exists. A subsystem adds the line
// that wires its command here (see TMain::wireCommand).
void wireCommands()
{
    Main->wireCommand(Main->Daneuytkownika1, [] { Main->Daneuytkownika1Click(); });

    MainDocuments = new MainDocumentHost(Main, *DB);
    MainDocuments->wireCommands();
    WithoutNormsDocuments::plugInto(*MainDocuments, *Main, *DB);

    Main->wireCommand(Main->Pomoc1, [] { Main->Pomoc1Click(); });

    // "Potrawy" / "Dodaj/Popraw", and the tool button "Potrawy".
    Main->wireCommand(Main->DodajPopraw1, [] { Potrawy->showList(); });

    // The norm commands choose the norm set, then show the catalogue.
    const std::pair<QAction *, int> normCommands[] = {
        {Main->Dlaosbzdrowych1, 1}, {Main->Dlaosbchorych2, 2}, {Main->Dlaosbzdrowych2, 3}, {Main->Dlaosbchorych3, 4}};
    for (const auto &[item, mode] : normCommands)
        Main->wireCommand(item, [mode = mode] { Main->NormTableMode = mode; Normy->ShowForMode(Main->NormTableMode); });

    // Own and institute products, and the prefix groups of own products (1) and dishes (2).
    Main->wireCommand(Main->DodajPopraw2, [] { ModalRunner::open(*Produkty); });
    Main->wireCommand(Main->PruduktyI1, [] { ModalRunner::open(*ModProdIZZ); });
    Main->wireCommand(Main->Prefix2, [] { PrefixF->Mode = 1; ModalRunner::open(*PrefixF); });
    Main->wireCommand(Main->Prefix1, [] { PrefixF->Mode = 2; ModalRunner::open(*PrefixF); });

    Main->wireCommand(Main->Zapotrzebowaniezbiorcze1, [] { ModalRunner::open(*ZapZbiorcze); });

    Main->wireCommand(Main->Kopiujdane1, [] { Main->Kopiujdane1Click(); });
    Main->wireCommand(Main->Wczytajdane1, [] { Main->Wczytajdane1Click(); });
    // "Import danych".
    Main->wireCommand(Main->Aktualizacjabazy1, [] { ModalRunner::open(*Import); });
    // "&Składniki": every use of the browser (or of the tool button "Produkty") opens one more.
    Main->wireCommand(Main->Wszystkieskadnikiproduktw1, [] { (new TAllProdN(Main))->show(); });
    Main->wireCommand(Main->Odchyleniastrat1, [] { ModalRunner::open(*RedukcjeF); });
    Main->wireCommand(Main->Ustawienieskadnikw1, [] { ModalRunner::open(*SkladWyb); });
    Main->wireCommand(Main->Nagwki1, [] { ModalRunner::open(*ModNaglowki); });
}

} // namespace

void start(const Options &options)
{
    // The first statement connects, after the main window is shown but before it is on
    // screen: a wait for a server shows the splash window with a note.
    ServerProbe::setWaitingNotice(showServerWait);
    Main = new TMain;
    if (!options.instanceLockPath.isEmpty())
        Main->setInstanceLockPath(options.instanceLockPath);

    std::unique_ptr<TSplash> splash;
    if (options.showSplash) {
        splash = std::make_unique<TSplash>();
        Splash = splash.get();
        splash->show();
        splash->repaint();
    }
    auto advance = [&splash] {
        if (splash)
            splash->advance();
    };

    for (const Step &step : creationSteps(options)) {
        if (step.create)
            step.create();
        advance();
    }
    advance();
    splash.reset();

    wireCommands();
}

void finish()
{
    ServerProbe::setWaitingNotice({});
    serverNotice.reset();
    delete Main; // and with it every window it owns
    DatabaseModul = nullptr;
    ownOldVersionModule.reset();
    if (ownDataModule) {
        if (DB == ownDataModule.get())
            DB = nullptr;
        ownDataModule.reset();
    }
}

} // namespace Startup
