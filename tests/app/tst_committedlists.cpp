// Two workstations on one database: a list this one opens shows what the other has committed
// meanwhile, whenever this one's transaction began, and what this one has written and not
// saved stays as it was.

#include "TestSupport.h"
#include "WidgetDriving.h"

#include "analysis/NormPickerDialog.h"
#include "analysis/SiblingImportDialog.h"
#include "app/OpenDocumentDialog.h"
#include "app/PlacePickerDialog.h"
#include "catalogues/DishEditorDialog.h"
#include "catalogues/DishStorage.h"
#include "catalogues/DishesDialog.h"
#include "catalogues/InstituteProductsDialog.h"
#include "catalogues/OwnProductsDialog.h"
#include "catalogues/PrefixGroupsDialog.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/ProductPickerDialog.h"
#include "norms/NormCatalogueDialog.h"

#include <QCheckBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

enum class List {
    Documents,         // "Otwórz...", the recipe cards' titles
    OwnProducts,       // "Produkty"
    InstituteProducts, // "Modyfikacja produktów IŻŻ"
    Dishes,            // "Potrawy"
    OwnProductGroups,  // "Prefiks"
    ProductPicker,     // "Wybór produktów" of a menu, the own products of a group
    IngredientPicker,  // "Wybór produktów" of the dish editor, the own products of a group
    NormPicker,        // "Wybór normy", the own norms for healthy people
    NormCatalogue,     // "Normy własne dla osób zdrowych"
    Places,            // "Wybór nazwy placówki"
    SiblingAnalyses,   // "Import produktów z Barolka", the analyses the sibling program stored
};

QStringList texts(const QList<QString> &names)
{
    QStringList result;
    for (const QString &name : names)
        result << name.trimmed();
    return result;
}

// Opens the list as the user opens it and gives the names it shows.
QStringList opened(List list, Database &db)
{
    switch (list) {
    case List::Documents: {
        OpenDocumentDialog dialog(db);
        dialog.show();
        return columnTexts(dialog.grid(2), 1);
    }
    case List::OwnProducts: {
        OwnProductsDialog dialog(db);
        dialog.show();
        return columnTexts(child<ProductListGrid>(&dialog, "SelectPlaceGrid"), 1);
    }
    case List::InstituteProducts: {
        InstituteProductsDialog dialog(db);
        dialog.show();
        return columnTexts(child<ProductListGrid>(&dialog, "SelectPlaceGrid"), 1);
    }
    case List::Dishes: {
        DishesDialog dialog(db);
        dialog.loadContents();
        return columnTexts(child<QTableWidget>(&dialog, "DBGrid1"), 1);
    }
    case List::OwnProductGroups: {
        PrefixGroupsDialog dialog(db);
        dialog.setMode(PrefixGroupsDialog::kOwnProducts);
        dialog.show();
        return columnTexts(child<QTableWidget>(&dialog, "DBGrid1"), 1);
    }
    case List::ProductPicker: {
        ProductPickerDialog picker(db, ProductPickerDialog::Use::DayProducts);
        picker.choose(ProductChoice::Request{}, {});
        child<QCheckBox>(&picker, "CheckWlasna")->click();
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        return columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0);
    }
    case List::IngredientPicker: {
        ProductPickerDialog picker(db, ProductPickerDialog::Use::DishIngredients);
        DishEditorDialog editor(db);
        editor.setIngredientPicker(&picker);
        if (!editor.loadContents(DishEditMode::Add, Dish{}))
            return {QStringLiteral("the dish editor did not open")};
        picker.loadContents();
        picker.show();
        child<QCheckBox>(&picker, "CheckWlasna")->click();
        clickRow(child<QTableWidget>(&picker, "KindsGrid"), 0);
        const QStringList names = columnTexts(child<QTableWidget>(&picker, "ProdGrid"), 0);
        editor.reject(); // nothing typed: nothing asked
        return names;
    }
    case List::NormPicker: {
        NormPickerDialog picker(db);
        picker.chooseNorm(1, {});
        QStringList names;
        for (const PickedNorm &norm : picker.norms())
            names << norm.rodzaj;
        return texts(names);
    }
    case List::NormCatalogue: {
        NormCatalogueDialog dialog(db);
        dialog.setNormTableMode(1);
        dialog.show();
        return texts(columnTexts(child<QTableView>(&dialog, "SelectPlaceGrid"), 0));
    }
    case List::Places: {
        PlacePickerDialog dialog(db);
        dialog.show();
        QStringList names;
        for (const Place &place : dialog.places())
            names << place.name;
        return names;
    }
    case List::SiblingAnalyses: {
        SiblingImportDialog dialog(db);
        dialog.chooseNumber([](const QString &) {});
        return texts(columnTexts(dialog.findChild<QTableWidget *>(), 0));
    }
    }
    return {};
}

void commit(Database &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.query().exec(sql);
    QVERIFY(db.commit());
}

} // namespace

Q_DECLARE_METATYPE(List)

class TestCommittedLists : public QObject {
    Q_OBJECT
private slots:
    // This workstation opens a list (its transaction begins and stays open), the other one
    // stores or renames a row and commits, and the list opened again shows it.
    void aListShowsWhatAnotherWorkstationCommitted_data()
    {
        QTest::addColumn<List>("list");
        QTest::addColumn<QStringList>("otherSaves");
        QTest::addColumn<QString>("name");
        QTest::newRow("Otwórz, a new recipe card")
            << List::Documents << QStringList{"INSERT INTO RECEPTURY (NUMER, TYTUL) VALUES ('R2', 'Kompot')"} << "Kompot";
        QTest::newRow("Otwórz, a renamed recipe card")
            << List::Documents << QStringList{"UPDATE RECEPTURY SET TYTUL = 'Bigos staropolski' WHERE NUMER = 'R1'"}
            << "Bigos staropolski";
        const QStringList ownProduct{"INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, '25.2', 'Pasztet')",
                                     "INSERT INTO JADW (LP, KOD, NAZ_PROD) VALUES (1, '25.2', 'Pasztet')"};
        QTest::newRow("Produkty") << List::OwnProducts << ownProduct << "Pasztet";
        QTest::newRow("Modyfikacja produktów IŻŻ")
            << List::InstituteProducts << QStringList{"INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (1, '2.1', 'Kasza')"}
            << "Kasza";
        QTest::newRow("Potrawy")
            << List::Dishes << QStringList{"INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P2', 'Żurek', 250)"}
            << "Żurek";
        QTest::newRow("Prefiks")
            << List::OwnProductGroups << QStringList{"INSERT INTO KINDSW (PREFIX, KIND) VALUES ('Z', 'Zupy')"} << "Zupy";
        QTest::newRow("Wybór produktów of a menu") << List::ProductPicker << ownProduct << "Pasztet";
        QTest::newRow("Wybór produktów of the dish editor") << List::IngredientPicker << ownProduct << "Pasztet";
        QTest::newRow("Wybór normy")
            << List::NormPicker << QStringList{"INSERT INTO NORMSZBW (IDENT, RODZAJ) VALUES (902, 'Seniorzy')"}
            << "Seniorzy";
        QTest::newRow("Normy")
            << List::NormCatalogue << QStringList{"INSERT INTO NORMSZZW (IDENT, RODZAJ) VALUES (902, 'Seniorzy')"}
            << "Seniorzy";
        QTest::newRow("Wybór nazwy placówki")
            << List::Places << QStringList{"INSERT INTO PLACES (PLACE_NAME) VALUES ('Szkoła nr 3')"} << "Szkoła nr 3";
        QTest::newRow("Import produktów z Barolka")
            << List::SiblingAnalyses << QStringList{"INSERT INTO ANPRODIMP (AN_NO, PRODUCT) VALUES ('B/2', 'Mleko')"}
            << "B/2";
    }
    void aListShowsWhatAnotherWorkstationCommitted()
    {
        QFETCH(List, list);
        QFETCH(QStringList, otherSaves);
        QFETCH(QString, name);
        TestDatabase t;
        MessageRecorder messages;
        commit(t.db(), {"INSERT INTO RECEPTURY (NUMER, TYTUL) VALUES ('R1', 'Bigos')",
                        "INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, '25.1', 'Kisiel')",
                        "INSERT INTO JADW (LP, KOD, NAZ_PROD) VALUES (1, '25.1', 'Kisiel')",
                        "INSERT INTO WOPRYN01 (LP, KOD, NAZ_PROD) VALUES (1, '1.1', 'Mleko')",
                        "INSERT INTO POTRAWY (KOD, NAZ_PROD, WAGAO) VALUES ('P1', 'Barszcz', 250)",
                        "INSERT INTO KINDSW (PREFIX, KIND) VALUES ('25', 'Własne')",
                        "INSERT INTO NORMSZBW (IDENT, RODZAJ) VALUES (901, 'Dzieci')",
                        "INSERT INTO NORMSZZW (IDENT, RODZAJ) VALUES (901, 'Dzieci')",
                        "INSERT INTO PLACES (PLACE_NAME) VALUES ('Żłobek nr 1')",
                        "INSERT INTO ANPRODIMP (AN_NO, PRODUCT) VALUES ('B/1', 'Mleko')"});
        Database other;
        other.setDatabaseName(t.path());

        const QStringList before = opened(list, t.db());
        QVERIFY2(!before.isEmpty() && !before.contains(name),
                 qPrintable(QStringLiteral("listed: ") + before.join(QLatin1Char('|'))));
        // This workstation reads on: its transaction stands open while the other one commits.
        t.scalar(QStringLiteral("SELECT COUNT(*) FROM RECEPTURY"));
        QVERIFY(t.db().inTransaction());
        commit(other, otherSaves);

        const QStringList after = opened(list, t.db());
        QVERIFY2(after.contains(name), qPrintable(QStringLiteral("listed: ") + after.join(QLatin1Char('|'))));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        other.close();
    }

    // A list opened while this workstation's transaction holds a change not saved yet neither
    // stores it nor drops it: the dish editor's ingredients stay unsaved while its picker opens,
    // so that a connection lost meanwhile still refuses the save instead of storing the dish
    // without them; a row written and not committed is listed, unseen by the other workstation,
    // and gone with a rollback.
    void aListLeavesWhatIsNotSavedAsItIs()
    {
        TestDatabase t;
        MessageRecorder messages;
        commit(t.db(), {"INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, '25.1', 'Kisiel')",
                        "INSERT INTO JADW (LP, KOD, NAZ_PROD) VALUES (1, '25.1', 'Kisiel')"});
        Database other;
        other.setDatabaseName(t.path());

        {
            ProductPickerDialog picker(t.db(), ProductPickerDialog::Use::DishIngredients);
            DishEditorDialog editor(t.db());
            editor.setIngredientPicker(&picker);
            QVERIFY(editor.loadContents(DishEditMode::Add, Dish{}));
            DishStorage(t.db()).addToWorkCopy(QStringLiteral("Kisiel"), 50, QStringLiteral("W"));
            picker.loadContents();
            QVERIFY(t.db().wroteInTransaction());
            QCOMPARE(DishStorage(t.db()).workCopy().size(), 1);
            // Closing the editor without a save drops its ingredients, and the lists see anew.
            editor.reject();
            QVERIFY(!t.db().inTransaction());
        }
        QVERIFY(DishStorage(t.db()).workCopy().isEmpty());

        t.exec(QStringLiteral("INSERT INTO RYNKW (LP, KOD, NAZ_PROD) VALUES (1, '25.2', 'Pasztet')"));
        QVERIFY(opened(List::OwnProducts, t.db()).contains(QStringLiteral("Pasztet")));
        QVERIFY(t.db().wroteInTransaction());
        const QString pasztet = QStringLiteral("SELECT COUNT(*) FROM RYNKW WHERE NAZ_PROD = 'Pasztet'");
        QCOMPARE(other.query().exec(pasztet).scalar().toInt(), 0);
        t.db().rollback();
        QCOMPARE(t.scalar(pasztet).toInt(), 0);
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
        other.close();
    }
};

QTEST_MAIN(TestCommittedLists)
#include "tst_committedlists.moc"
