// A product or a dish renamed while a document that uses it is open. Renamed on this
// workstation, in the catalogue's own window, the open analysis (with or without norms) or
// recipe card follows at once and its "Zapisz" stores the new name; renamed by another
// workstation, the save names the rows the catalogue lacks and writes nothing unless the
// user agrees.

#include "AnalysisFixtures.h"
#include "ProgramStart.h"
#include "WidgetDriving.h"

#include "analysis/AnalysisRange.h"
#include "analysis/AnalysisStorage.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/WithoutNormsAnalysisWindow.h"
#include "analysis/WithoutNormsStorage.h"
#include "app/MainDocumentHost.h"
#include "app/MainWindow.h"
#include "app/StartupWindows.h"
#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishStorage.h"
#include "catalogues/OwnProductDataDialog.h"
#include "catalogues/OwnProductsDialog.h"
#include "catalogues/ProductStorage.h"
#include "catalogues/UnnamedRows.h"
#include "engine/RangeProducts.h"
#include "recipes/RecipeCardWindow.h"
#include "recipes/RecipeNutrition.h"
#include "recipes/RecipeStorage.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

enum class Kind { WithNorms, WithoutNorms, Recipe };
Q_DECLARE_METATYPE(Kind)

namespace {

const QString kNumber = QStringLiteral("D/1");

// An own "Mleko" of 60 kcal per 100 g, an institute "Chleb" of 250 kcal, and the dish "Zupa
// mleczna" of 250 g a portion with 200 g of Mleko in it (80 g in 100 g of the dish).
void fillCatalogues(TestDatabase &t)
{
    for (const char *table : {"RYNKW", "JADW"})
        t.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3) VALUES (1, '1.1', 'Mleko', 60)")
                   .arg(QLatin1String(table)));
    for (const char *table : {"WOPRYN01", "WOPJAD01"})
        t.exec(QStringLiteral("INSERT INTO %1 (LP, KOD, NAZ_PROD, SK3) VALUES (1, '2.1', 'Chleb', 250)")
                   .arg(QLatin1String(table)));
    DishStorage(t.db()).writeDish(DishEditMode::Add, Dish{0, QStringLiteral("Z1"), QStringLiteral("Zupa mleczna"), 250},
                                  {{QStringLiteral("Mleko"), 200, 0, QStringLiteral("W")}});
    t.exec(QStringLiteral("UPDATE REDUKCJE SET ODLICZANIE = 0"));
    QVERIFY(t.db().commitTransaction());
}

// The document kNumber of the kind, on day 1: Mleko 200 g (own), Chleb 100 g (institute),
// Zupa mleczna 250 g (dish).
void storeDocument(TestDatabase &t, Kind kind)
{
    const QList<DayProductRow> rows{{QStringLiteral("Mleko"), QStringLiteral("200"), QStringLiteral("S1"), QStringLiteral("W")},
                                    {QStringLiteral("Chleb"), QStringLiteral("100"), QStringLiteral("S1"), QStringLiteral("I")},
                                    {QStringLiteral("Zupa mleczna"), QStringLiteral("250"), QStringLiteral("O"), QStringLiteral("P")}};
    if (kind == Kind::Recipe) {
        RecipeCard card;
        card.number = kNumber;
        card.title = QStringLiteral("Śniadanie");
        card.date = QDate(2026, 12, 1);
        for (const DayProductRow &row : rows)
            card.products << RecipeProductRow{row.name, row.quantity, row.source};
        QCOMPARE(RecipeStorage(t.db()).save(card), DocumentReplace::Outcome::Saved);
        return;
    }
    AnalysisFixtures::insertNorms(t.db());
    const int placeId = AnalysisFixtures::insertPlace(t.db(), Place{0, QStringLiteral("Przedszkole nr 5"),
                                                                    QStringLiteral("ul. Łąkowa 3"), QStringLiteral("Kraków"),
                                                                    QStringLiteral("30-001")});
    if (kind == Kind::WithNorms) {
        AnalysisModel model = AnalysisFixtures::sample(1, kNumber, placeId);
        model.products = {};
        model.products[0] = rows;
        QCOMPARE(AnalysisStorage(t.db()).save(model), DocumentReplace::Outcome::Saved);
    } else {
        WithoutNormsModel model = AnalysisFixtures::withoutNormsSample(kNumber, placeId);
        model.dayPeople[2].clear();
        model.products = {};
        model.products[0] = rows;
        QCOMPARE(WithoutNormsStorage(t.db()).save(model), DocumentReplace::Outcome::Saved);
    }
}

bool open(MainDocumentHost &documents, Kind kind)
{
    switch (kind) {
    case Kind::WithNorms:
        return documents.loadAnalysis(kNumber);
    case Kind::WithoutNorms:
        return documents.loadWithoutNorms(kNumber);
    case Kind::Recipe:
        return documents.loadRecipe(kNumber);
    }
    return false;
}

QWidget *window(MainDocumentHost &documents, Kind kind)
{
    switch (kind) {
    case Kind::WithNorms:
        return documents.analyses().window();
    case Kind::WithoutNorms:
        return documents.withoutNorms().window();
    case Kind::Recipe:
        return documents.recipes().window();
    }
    return nullptr;
}

// The grid of the document's products: day 1 of an analysis, the card's products.
QTableWidget *grid(MainDocumentHost &documents, Kind kind)
{
    switch (kind) {
    case Kind::WithNorms:
        return documents.analyses().window()->dayGrid(1);
    case Kind::WithoutNorms:
        return documents.withoutNorms().window()->dayGrid(1);
    case Kind::Recipe:
        return documents.recipes().window()->productGrid();
    }
    return nullptr;
}

bool isModified(MainDocumentHost &documents, Kind kind)
{
    switch (kind) {
    case Kind::WithNorms:
        return documents.analyses().isModified();
    case Kind::WithoutNorms:
        return documents.withoutNorms().isModified();
    case Kind::Recipe:
        return documents.recipes().isModified();
    }
    return false;
}

// The names in the grid, without its closing empty row.
QStringList shownNames(QTableWidget *grid)
{
    QStringList names = columnTexts(grid, 0);
    names.removeLast();
    return names;
}

// The grams of the Chleb row typed anew, and the window's own "Zapisz".
void changeAndSave(MainDocumentHost &documents, Kind kind, const QString &grams)
{
    grid(documents, kind)->item(1, 1)->setText(grams);
    child<QPushButton>(window(documents, kind), "ZapiszBut")->click();
}

// "name|grams|code" of the stored rows of the document, by the newest committed data.
QStringList storedRows(TestDatabase &t, Kind kind)
{
    t.db().rollback();
    SqlQuery query = t.db().query();
    query.prepare(kind == Kind::Recipe
                      ? QStringLiteral("SELECT PRODUKT, WAGA, ZRODLO FROM RECPROD WHERE NUMER = :N")
                      : QStringLiteral("SELECT PRODUCT, QUANTITY, ZRODLO FROM ANPROD WHERE AN_NO = :N"))
        .bind(QStringLiteral("N"), kNumber)
        .exec();
    QStringList rows;
    while (query.next())
        rows << QStringLiteral("%1|%2|%3").arg(query.value(0).toString()).arg(query.value(1).toDouble()).arg(query.value(2).toString());
    rows.sort();
    t.db().rollback();
    return rows;
}

// The energy of the stored document as its results count it, kcal with two decimals.
QString storedEnergy(TestDatabase &t, Kind kind)
{
    t.db().rollback();
    double energy = 0;
    if (kind == Kind::Recipe) {
        const std::optional<RecipeCard> card = RecipeStorage(t.db()).load(kNumber);
        energy = card ? RecipeNutrition::compute(t.db(), card->products, true, RecipeConsumer::Others).values[0] : -1;
    } else {
        RangeProductsRequest request;
        request.analysisNumber = kNumber;
        request.range = *AnalysisRange::fromRangeCode(RangeCodes::kWholeMenu);
        request.components = {3};
        energy = sumRangeProducts(t.db(), request).totals.at(0);
    }
    t.db().rollback();
    return QString::number(energy, 'f', 2);
}

QStringList rowsNamed(const QString &milk, const QString &bread, const QString &breadGrams, const QString &soup)
{
    QStringList rows{milk + QStringLiteral("|200|W"), bread + QStringLiteral("|") + breadGrams + QStringLiteral("|I"),
                     soup + QStringLiteral("|250|P")};
    rows.sort();
    return rows;
}

// "Produkty" / "Popraw" on the only own product, the name retyped, "Zapisz".
void renameOwnProduct(const QString &newName)
{
    child<QAction>(mainWindow(), "DodajPopraw2")->trigger();
    click(child<QPushButton>(ownProductsDialog, "PoprawBut"));
    retypeText(child<QLineEdit>(ownProductDataDialog, "Edit2"), newName);
    click(child<QPushButton>(ownProductDataDialog, "ZapiszBut"));
    click(child<QPushButton>(ownProductsDialog, "AnulujBut"));
}

// The dish editor's "Popraw" of the only dish, the name retyped, "Zapisz".
void renameDish(Database &db, const QString &newName)
{
    const Dish dish = DishStorage(db).dishesByCode().first();
    QVERIFY(dishEditorDialog->loadContents(DishEditMode::Change, dish));
    dishEditorDialog->show();
    retypeText(child<QLineEdit>(dishEditorDialog, "Edit2"), newName);
    click(child<QPushButton>(dishEditorDialog, "ZapiszBut"));
    QVERIFY(!dishEditorDialog->isVisible());
}

// Another workstation renames what the document uses, in its own window's storage: the own
// product (the only one) or the dish. The rename reaches the stored documents' rows.
void renameElsewhere(const QString &path, bool dish, const QString &newName)
{
    Database other;
    other.setDatabaseName(path);
    if (dish) {
        Dish renamed = DishStorage(other).dishesByCode().first();
        const QString oldName = renamed.name;
        renamed.name = newName;
        CatalogueSaveTry tried;
        QCOMPARE(DishStorage(other).save(DishEditMode::Change, renamed, DishStorage(other).ingredientsOf(oldName), tried),
                 DishStorage::SaveResult::Saved);
    } else {
        OwnProductStorage storage(other);
        Product product = *storage.load(storage.list().first().key);
        product.name = newName;
        CatalogueSaveTry tried;
        QCOMPARE(storage.change(product, tried), OwnProductStorage::SaveResult::Saved);
    }
    other.close();
}

// What a save asks when the catalogues lack the names (one a line, as the question names them).
QString unnamedQuestion(const QString &missing)
{
    return QStringLiteral("Tych pozycji nie ma w katalogu:\n%1\n\nZmieniono je lub usunięto, być może na innym "
                          "stanowisku, i żaden wynik ich nie policzy. Zapisać mimo to?")
        .arg(missing);
}

// The rows of a card as its save looks their names up.
QList<CatalogueRow> catalogueRowsOf(const RecipeCard &card)
{
    QList<CatalogueRow> rows;
    for (const RecipeProductRow &row : card.products)
        rows << CatalogueRow{row.name, row.source};
    return rows;
}

} // namespace

class TestRenameWhileOpen : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<RunningProgram> m_program;

    TestDatabase &t() { return m_program->database(); }
    MessageRecorder &messages() { return m_program->messages(); }
    MainDocumentHost &documents() { return m_program->documents(); }

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init()
    {
        m_program = std::make_unique<RunningProgram>(m_dir.path());
        fillCatalogues(t());
    }

    void cleanup()
    {
        m_program.reset();
    }

    // Each document kind open while the catalogue renames what it uses: the window shows the
    // new names at once and counts as unchanged (the stored document already names them),
    // and its next "Zapisz" stores them, so the stored figure counts every row.
    // Energy after Chleb is changed to 120 g, by hand:
    //   Mleko 200 g x 0,60 + Chleb 120 g x 2,50 + Zupa mleczna 250 g x 0,80 x 0,60 kcal
    //   = 120 + 300 + 120 = 540 kcal (490 with the stored 100 g of Chleb);
    // a row stored under a name the catalogue lost would drop to 420.
    void renameHereReachesTheOpenDocument_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("dish");
        QTest::addColumn<QStringList>("names"); // the renames, one after another
        QTest::addColumn<QString>("milk");
        QTest::addColumn<QString>("soup");
        const struct {
            const char *name;
            Kind kind;
        } kinds[] = {{"with norms", Kind::WithNorms}, {"without norms", Kind::WithoutNorms}, {"recipe card", Kind::Recipe}};
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s, own product", name)
                << kind << false << QStringList{"Mleko UHT"} << "Mleko UHT" << "Zupa mleczna";
            QTest::addRow("%s, dish", name) << kind << true << QStringList{"Zupa mleczna z twarogiem"} << "Mleko"
                                            << "Zupa mleczna z twarogiem";
            QTest::addRow("%s, its case only", name)
                << kind << false << QStringList{"MLEKO"} << "MLEKO" << "Zupa mleczna";
            QTest::addRow("%s, renamed and back", name)
                << kind << false << QStringList{"Mleko UHT", "Mleko"} << "Mleko" << "Zupa mleczna";
        }
    }
    void renameHereReachesTheOpenDocument()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, dish);
        QFETCH(QStringList, names);
        QFETCH(QString, milk);
        QFETCH(QString, soup);
        storeDocument(t(), kind);
        QCOMPARE(storedEnergy(t(), kind), QStringLiteral("490.00"));
        QVERIFY(open(documents(), kind));

        for (const QString &name : names) {
            if (dish)
                renameDish(t().db(), name);
            else
                renameOwnProduct(name);
            const QStringList shown{dish ? QStringLiteral("Mleko") : name, QStringLiteral("Chleb"),
                                    dish ? name : QStringLiteral("Zupa mleczna")};
            QCOMPARE(shownNames(grid(documents(), kind)), shown);
            QVERIFY(!isModified(documents(), kind));
        }
        // What the rename carried into the stored rows counts as before.
        QCOMPARE(storedRows(t(), kind), rowsNamed(milk, QStringLiteral("Chleb"), QStringLiteral("100"), soup));
        QCOMPARE(storedEnergy(t(), kind), QStringLiteral("490.00"));

        changeAndSave(documents(), kind, QStringLiteral("120"));
        QVERIFY2(messages().messages().isEmpty(), qPrintable(messages().lastText()));
        QVERIFY(!isModified(documents(), kind));
        QCOMPARE(storedRows(t(), kind), rowsNamed(milk, QStringLiteral("Chleb"), QStringLiteral("120"), soup));
        QCOMPARE(storedEnergy(t(), kind), QStringLiteral("540.00"));
    }

    // A window already changed stays changed when a rename reaches it.
    void renameKeepsTheWindowsOwnChanges_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("with norms") << Kind::WithNorms;
        QTest::newRow("without norms") << Kind::WithoutNorms;
        QTest::newRow("recipe card") << Kind::Recipe;
    }
    void renameKeepsTheWindowsOwnChanges()
    {
        QFETCH(Kind, kind);
        storeDocument(t(), kind);
        QVERIFY(open(documents(), kind));
        grid(documents(), kind)->item(1, 1)->setText(QStringLiteral("120"));
        QVERIFY(isModified(documents(), kind));
        renameOwnProduct(QStringLiteral("Mleko UHT"));
        QCOMPARE(grid(documents(), kind)->item(0, 0)->text(), QStringLiteral("Mleko UHT"));
        QCOMPARE(grid(documents(), kind)->item(1, 1)->text(), QStringLiteral("120"));
        QVERIFY(isModified(documents(), kind));
    }

    // Another workstation renames, between this one's opening of the document and its save,
    // a product or a dish the document uses: the save names the rows the catalogue lacks and
    // asks; "Nie" writes nothing and keeps the window as it is, "Tak" stores what the window
    // holds. Figures as above: with Mleko or the soup stored under a name the catalogue
    // lost, the 540 kcal drop by 120 to 420.
    void renameElsewhereIsAskedAboutBeforeTheSave_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("dish");
        QTest::addColumn<QString>("missing"); // as the question names it
        const struct {
            const char *name;
            Kind kind;
        } kinds[] = {{"with norms", Kind::WithNorms}, {"without norms", Kind::WithoutNorms}, {"recipe card", Kind::Recipe}};
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s, own product", name) << kind << false << "Mleko (produkt własny)";
            QTest::addRow("%s, dish", name) << kind << true << "Zupa mleczna (potrawa)";
        }
    }
    void renameElsewhereIsAskedAboutBeforeTheSave()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, dish);
        QFETCH(QString, missing);
        storeDocument(t(), kind);
        QVERIFY(open(documents(), kind));

        renameElsewhere(t().path(), dish, dish ? QStringLiteral("Zupa mleczna z twarogiem") : QStringLiteral("Mleko UHT"));
        const QString milk = dish ? QStringLiteral("Mleko") : QStringLiteral("Mleko UHT");
        const QString soup = dish ? QStringLiteral("Zupa mleczna z twarogiem") : QStringLiteral("Zupa mleczna");
        const QStringList carried = rowsNamed(milk, QStringLiteral("Chleb"), QStringLiteral("100"), soup);
        QCOMPARE(storedRows(t(), kind), carried);

        const QString question = unnamedQuestion(missing);
        messages().answerNext(QMessageBox::No);
        changeAndSave(documents(), kind, QStringLiteral("120"));
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), question);
        QCOMPARE(messages().messages().last().defaultButton, QMessageBox::No);
        QCOMPARE(storedRows(t(), kind), carried);
        QCOMPARE(storedEnergy(t(), kind), QStringLiteral("490.00"));
        QVERIFY(isModified(documents(), kind));
        QCOMPARE(grid(documents(), kind)->item(1, 1)->text(), QStringLiteral("120"));

        messages().clear();
        messages().answerNext(QMessageBox::Yes);
        child<QPushButton>(window(documents(), kind), "ZapiszBut")->click();
        QCOMPARE(messages().messages().size(), 1);
        QCOMPARE(messages().lastText(), question);
        QVERIFY(!isModified(documents(), kind));
        // The window's rows as they were opened, under the names the catalogue lost.
        QCOMPARE(storedRows(t(), kind), rowsNamed(QStringLiteral("Mleko"), QStringLiteral("Chleb"), QStringLiteral("120"),
                                                  QStringLiteral("Zupa mleczna")));
        QCOMPARE(storedEnergy(t(), kind), QStringLiteral("420.00"));
    }

    // Another workstation renames a product or a dish of the card after the save has looked
    // the names up and before it writes: the rows are not stored over the rename (the save
    // fails, the user is told to try again), and the next try names them and asks.
    void renameDuringTheSaveIsNotSavedOver_data()
    {
        QTest::addColumn<bool>("dish");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("missing"); // as the question names it
        QTest::newRow("own product") << false << "Mleko UHT" << "Mleko (produkt własny)";
        QTest::newRow("dish") << true << "Zupa mleczna z twarogiem" << "Zupa mleczna (potrawa)";
    }
    void renameDuringTheSaveIsNotSavedOver()
    {
        QFETCH(bool, dish);
        QFETCH(QString, newName);
        QFETCH(QString, missing);
        storeDocument(t(), Kind::Recipe);
        RecipeStorage storage(t().db());
        std::optional<RecipeCard> card = storage.load(kNumber);
        QVERIFY(card);
        card->products[1].weight = QStringLiteral("120");
        bool renamed = false;
        storage.setUnnamedRows([&] {
            const QList<CatalogueRow> missing = UnnamedRows::findRows(t().db(), catalogueRowsOf(*card));
            if (!std::exchange(renamed, true))
                renameElsewhere(t().path(), dish, newName);
            return missing;
        });
        const QStringList carried = rowsNamed(dish ? QStringLiteral("Mleko") : newName, QStringLiteral("Chleb"),
                                              QStringLiteral("100"), dish ? newName : QStringLiteral("Zupa mleczna"));

        QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::Failed);
        QCOMPARE(storage.lastTry().message.text, DbError::changedMeanwhileMessage());
        QCOMPARE(storedRows(t(), Kind::Recipe), carried);

        QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::NeedsConfirmation);
        QVERIFY(storage.lastTry().aboutUnnamedRows);
        QCOMPARE(storage.lastTry().question.text, unnamedQuestion(missing));
        QCOMPARE(storedRows(t(), Kind::Recipe), carried);

        storage.confirm();
        QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::Saved);
        QCOMPARE(storedRows(t(), Kind::Recipe), rowsNamed(QStringLiteral("Mleko"), QStringLiteral("Chleb"),
                                                          QStringLiteral("120"), QStringLiteral("Zupa mleczna")));
    }

    // "Tak" to the question about the rows the catalogues lack holds for the names it named:
    // the next try looks the names up again, and a name renamed on another workstation after
    // the answer is asked about; the same name renamed once more is not. Nothing is written,
    // and no transaction stays open, while a question waits.
    void yesHoldsForTheNamesAskedAbout_data()
    {
        QTest::addColumn<bool>("dish");           // what the second rename renames
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<QString>("askedAgain"); // the second question's names; empty: none
        QTest::newRow("another name") << true << "Zupa mleczna z twarogiem" << "Zupa mleczna (potrawa)";
        QTest::newRow("the same name again") << false << "Mleko 3,2%" << "";
    }
    void yesHoldsForTheNamesAskedAbout()
    {
        QFETCH(bool, dish);
        QFETCH(QString, secondName);
        QFETCH(QString, askedAgain);
        storeDocument(t(), Kind::Recipe);
        RecipeStorage storage(t().db());
        std::optional<RecipeCard> card = storage.load(kNumber);
        QVERIFY(card);
        card->products[1].weight = QStringLiteral("120");
        storage.setUnnamedRows([&] { return UnnamedRows::findRows(t().db(), catalogueRowsOf(*card)); });

        renameElsewhere(t().path(), false, QStringLiteral("Mleko UHT"));
        QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::NeedsConfirmation);
        QCOMPARE(storage.lastTry().question.text, unnamedQuestion(QStringLiteral("Mleko (produkt własny)")));
        QVERIFY(!t().db().inTransaction());
        storage.confirm();

        renameElsewhere(t().path(), dish, secondName);
        const QStringList carried = rowsNamed(dish ? QStringLiteral("Mleko UHT") : secondName, QStringLiteral("Chleb"),
                                              QStringLiteral("100"), dish ? secondName : QStringLiteral("Zupa mleczna"));
        if (!askedAgain.isEmpty()) {
            QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::NeedsConfirmation);
            QCOMPARE(storage.lastTry().question.text, unnamedQuestion(askedAgain));
            QVERIFY(!t().db().inTransaction());
            QCOMPARE(storedRows(t(), Kind::Recipe), carried);
            storage.confirm();
        }
        QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::Saved);
        QCOMPARE(storedRows(t(), Kind::Recipe), rowsNamed(QStringLiteral("Mleko"), QStringLiteral("Chleb"),
                                                          QStringLiteral("120"), QStringLiteral("Zupa mleczna")));
    }

    // A card holding "Mleko" from the institute catalogue, which lacks it, besides the own
    // "Mleko": the save asks about the institute row alone, and "Tak" holds for that row only,
    // so the own "Mleko" renamed on another workstation before the next try is asked about in
    // turn. Both missing: both rows are named, each with its catalogue.
    void namesakeInTheOtherCatalogue_data()
    {
        QTest::addColumn<bool>("ownMissingFirst"); // the own Mleko renamed before the first try
        QTest::addColumn<bool>("ownRenamedWhileAsked");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("own stored") << false << false << QStringList{"Mleko (produkt IŻŻ)"};
        QTest::newRow("own renamed while asked")
            << false << true << QStringList{"Mleko (produkt IŻŻ)", "Mleko (produkt własny)"};
        QTest::newRow("both missing") << true << false << QStringList{"Mleko (produkt IŻŻ)\nMleko (produkt własny)"};
    }
    void namesakeInTheOtherCatalogue()
    {
        QFETCH(bool, ownMissingFirst);
        QFETCH(bool, ownRenamedWhileAsked);
        QFETCH(QStringList, asked);
        storeDocument(t(), Kind::Recipe);
        RecipeStorage storage(t().db());
        std::optional<RecipeCard> card = storage.load(kNumber);
        QVERIFY(card);
        card->products.prepend(RecipeProductRow{QStringLiteral("Mleko"), QStringLiteral("50"), QStringLiteral("I")});
        storage.setUnnamedRows([&] { return UnnamedRows::findRows(t().db(), catalogueRowsOf(*card)); });
        if (ownMissingFirst)
            renameElsewhere(t().path(), false, QStringLiteral("Mleko UHT"));

        for (const QString &names : asked) {
            QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::NeedsConfirmation);
            QCOMPARE(storage.lastTry().question.text, unnamedQuestion(names));
            QVERIFY(!t().db().inTransaction());
            storage.confirm();
            if (ownRenamedWhileAsked && names == asked.first())
                renameElsewhere(t().path(), false, QStringLiteral("Mleko UHT"));
        }
        QCOMPARE(storage.save(*card, storage.version()), DocumentReplace::Outcome::Saved);
        QStringList stored = rowsNamed(QStringLiteral("Mleko"), QStringLiteral("Chleb"), QStringLiteral("100"),
                                       QStringLiteral("Zupa mleczna"));
        stored << QStringLiteral("Mleko|50|I");
        stored.sort();
        QCOMPARE(storedRows(t(), Kind::Recipe), stored);
    }
};

QTEST_MAIN(TestRenameWhileOpen)
#include "tst_renamewhileopen.moc"
