// The product and prefix commands of the "B&aza" menu, from start-up to catalogues that
// outlive the program.

#include "ProductFixtures.h"
#include "ProgramStart.h"
#include "WidgetDriving.h"

#include "app/MainForm.h"
#include "app/Startup.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/UAddPref.h"
#include "catalogues/UAddProdN.h"
#include "catalogues/UAllProdIZZR.h"
#include "catalogues/UModProdIZZ.h"
#include "catalogues/UPrefixF.h"
#include "catalogues/UProdukty.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TestProductCommands : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_lockDir;

    void startWith(TDB &db) { startProgram(db, m_lockDir.path()); }

    void restart(TestDatabase &t)
    {
        Startup::finish();
        t.db().close();
        startWith(t.db());
    }

private slots:
    void cleanup()
    {
        Startup::finish();
    }

    void eachCommandShowsItsWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("own products") << "DodajPopraw2" << "Produkty";
        QTest::newRow("institute products") << "PruduktyI1" << "ModProdIZZ";
        QTest::newRow("own-product prefixes") << "Prefix2" << "PrefixF";
        QTest::newRow("dish prefixes") << "Prefix1" << "PrefixF";
    }
    void eachCommandShowsItsWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        TestDatabase t;
        MessageRecorder messages;
        startWith(t.db());
        QVERIFY(Produkty && AddProdN && ModProdIZZ && AllProdIZZR && PrefixF && AddPref);
        auto *action = Main->findChild<QAction *>(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        auto *shown = Main->findChild<QDialog *>(window);
        QVERIFY(shown && shown->isVisible() && shown->isModal());
        if (item == QLatin1String("Prefix2"))
            QCOMPARE(PrefixF->KindsTable, QStringLiteral("KindsW"));
        if (item == QLatin1String("Prefix1"))
            QCOMPARE(PrefixF->KindsTable, QStringLiteral("KindsPot"));
        QVERIFY(messages.messages().isEmpty());
    }

    void catalogueWorkOutlivesTheProgram()
    {
        TestDatabase t;
        MessageRecorder messages;
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("13.1"), QStringLiteral("Dorsz"), {{"sk3", 69}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("13.1"), QStringLiteral("Dorsz"), {{"sk3", 77}});
        QVERIFY(t.db().commit());
        startWith(t.db());

        // An own product with its composition.
        Main->DodajPopraw2->trigger();
        click(Produkty->DodajBut);
        typeText(AddProdN->Edit1, QStringLiteral("4.2"));
        typeText(AddProdN->Edit2, QStringLiteral("Ziemniaki młode"));
        retypeText(AddProdN->valueEdit(WeightKind::Market, 3), QStringLiteral("74,5"));
        retypeText(AddProdN->valueEdit(WeightKind::Market, 87), QStringLiteral("1"));
        click(AddProdN->ZapiszBut);
        QCOMPARE(Produkty->SelectPlaceGrid->rowCount(), 1);
        // Found in the list and changed.
        QCOMPARE(Produkty->SelectPlaceGrid->item(0, 1)->text(), QStringLiteral("Ziemniaki młode"));
        click(Produkty->PoprawBut);
        QCOMPARE(AddProdN->valueEdit(WeightKind::Market, 3)->text(), QStringLiteral("74,5"));
        retypeText(AddProdN->valueEdit(WeightKind::Market, 3), QStringLiteral("76"));
        click(AddProdN->ZapiszBut);
        click(Produkty->AnulujBut);

        // An institute product gets a user value and the allergen flag.
        Main->PruduktyI1->trigger();
        click(ModProdIZZ->EdytujBut);
        retypeText(AllProdIZZR->valueEdit(WeightKind::Market, 118), QStringLiteral("0,2"));
        AllProdIZZR->CheckAlergeny->setChecked(true);
        click(AllProdIZZR->ZapiszBut);
        click(ModProdIZZ->ZamknijBut);

        // A group of own products and a group of dishes.
        Main->Prefix2->trigger();
        click(PrefixF->DodajBut);
        typeText(AddPref->EdP, QStringLiteral("4"));
        typeText(AddPref->EdN, QStringLiteral("Ziemniaki"));
        click(AddPref->ZapiszBut);
        click(PrefixF->AnulujBut);
        Main->Prefix1->trigger();
        click(PrefixF->DodajBut);
        typeText(AddPref->EdP, QStringLiteral("Z"));
        typeText(AddPref->EdN, QStringLiteral("Zupy"));
        click(AddPref->ZapiszBut);
        click(PrefixF->AnulujBut);
        QVERIFY(messages.messages().isEmpty());

        restart(t);
        Main->DodajPopraw2->trigger();
        QCOMPARE(Produkty->SelectPlaceGrid->rowCount(), 1);
        click(Produkty->PoprawBut);
        QCOMPARE(AddProdN->Edit1->text(), QStringLiteral(" 4.2"));
        QCOMPARE(AddProdN->valueEdit(WeightKind::Market, 3)->text(), QStringLiteral("76"));
        QCOMPARE(AddProdN->valueEdit(WeightKind::Market, 87)->text(), QStringLiteral("1"));
        click(AddProdN->ZamknijBut);
        click(Produkty->AnulujBut);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 1);

        Main->PruduktyI1->trigger();
        click(ModProdIZZ->EdytujBut);
        QCOMPARE(AllProdIZZR->valueEdit(WeightKind::Market, 118)->text(), QStringLiteral("0,2"));
        QCOMPARE(AllProdIZZR->valueEdit(WeightKind::Edible, 3)->text(), QStringLiteral("77"));
        QVERIFY(AllProdIZZR->CheckAlergeny->isChecked());
        click(AllProdIZZR->ZamknijBut);
        click(ModProdIZZ->ZamknijBut);

        Main->Prefix2->trigger();
        QCOMPARE(PrefixF->DBGrid1->rowCount(), 1);
        QCOMPARE(PrefixF->DBGrid1->item(0, 1)->text(), QStringLiteral("Ziemniaki"));
        click(PrefixF->AnulujBut);
        Main->Prefix1->trigger();
        QCOMPARE(PrefixF->DBGrid1->rowCount(), 1);
        QCOMPARE(PrefixF->DBGrid1->item(0, 1)->text(), QStringLiteral("Zupy"));
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_MAIN(TestProductCommands)
#include "tst_productcommands.moc"
