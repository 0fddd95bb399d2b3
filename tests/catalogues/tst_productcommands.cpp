// The product and prefix commands of the "B&aza" menu, from start-up to catalogues that
// outlive the program.

#include "ProductFixtures.h"
#include "ProgramStart.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "catalogues/ProductListGrid.h"
#include "catalogues/PrefixGroupEditDialog.h"
#include "catalogues/OwnProductDataDialog.h"
#include "catalogues/InstituteProductDataDialog.h"
#include "catalogues/InstituteProductsDialog.h"
#include "catalogues/PrefixGroupsDialog.h"
#include "catalogues/OwnProductsDialog.h"
#include "app/StartupWindows.h"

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

    void startWith(Database &db) { startProgram(db, m_lockDir.path()); }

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
        QVERIFY(ownProductsDialog && ownProductDataDialog && instituteProductsDialog && instituteProductDataDialog && prefixGroupsDialog && prefixGroupEditDialog);
        auto *action = mainWindow()->findChild<QAction *>(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        auto *shown = mainWindow()->findChild<QDialog *>(window);
        QVERIFY(shown && shown->isVisible() && shown->isModal());
        if (item == QLatin1String("Prefix2"))
            QCOMPARE(prefixGroupsDialog->kindsTable(), QStringLiteral("KindsW"));
        if (item == QLatin1String("Prefix1"))
            QCOMPARE(prefixGroupsDialog->kindsTable(), QStringLiteral("KindsPot"));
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
        mainWindow()->m_ownProductsAction->trigger();
        click(ownProductsDialog->m_addButton);
        typeText(ownProductDataDialog->m_codeEdit, QStringLiteral("4.2"));
        typeText(ownProductDataDialog->m_nameEdit, QStringLiteral("Ziemniaki młode"));
        retypeText(ownProductDataDialog->valueEdit(WeightKind::Market, 3), QStringLiteral("74,5"));
        retypeText(ownProductDataDialog->valueEdit(WeightKind::Market, 87), QStringLiteral("1"));
        click(ownProductDataDialog->m_saveButton);
        QCOMPARE(ownProductsDialog->m_productsGrid->rowCount(), 1);
        // Found in the list and changed.
        QCOMPARE(ownProductsDialog->m_productsGrid->item(0, 1)->text(), QStringLiteral("Ziemniaki młode"));
        click(ownProductsDialog->m_changeButton);
        QCOMPARE(ownProductDataDialog->valueEdit(WeightKind::Market, 3)->text(), QStringLiteral("74,5"));
        retypeText(ownProductDataDialog->valueEdit(WeightKind::Market, 3), QStringLiteral("76"));
        click(ownProductDataDialog->m_saveButton);
        click(ownProductsDialog->m_closeButton);

        // An institute product gets a user value and the allergen flag.
        mainWindow()->m_instituteProductsAction->trigger();
        click(instituteProductsDialog->m_changeButton);
        retypeText(instituteProductDataDialog->valueEdit(WeightKind::Market, 118), QStringLiteral("0,2"));
        instituteProductDataDialog->m_allergenBox->setChecked(true);
        click(instituteProductDataDialog->m_saveButton);
        click(instituteProductsDialog->m_closeButton);

        // A group of own products and a group of dishes.
        mainWindow()->m_ownProductPrefixesAction->trigger();
        click(prefixGroupsDialog->m_addButton);
        typeText(prefixGroupEditDialog->m_prefixEdit, QStringLiteral("4"));
        typeText(prefixGroupEditDialog->m_groupNameEdit, QStringLiteral("Ziemniaki"));
        click(prefixGroupEditDialog->m_saveButton);
        click(prefixGroupsDialog->m_closeButton);
        mainWindow()->m_dishPrefixesAction->trigger();
        click(prefixGroupsDialog->m_addButton);
        typeText(prefixGroupEditDialog->m_prefixEdit, QStringLiteral("Z"));
        typeText(prefixGroupEditDialog->m_groupNameEdit, QStringLiteral("Zupy"));
        click(prefixGroupEditDialog->m_saveButton);
        click(prefixGroupsDialog->m_closeButton);
        QVERIFY(messages.messages().isEmpty());

        restart(t);
        mainWindow()->m_ownProductsAction->trigger();
        QCOMPARE(ownProductsDialog->m_productsGrid->rowCount(), 1);
        click(ownProductsDialog->m_changeButton);
        QCOMPARE(ownProductDataDialog->m_codeEdit->text(), QStringLiteral(" 4.2"));
        QCOMPARE(ownProductDataDialog->valueEdit(WeightKind::Market, 3)->text(), QStringLiteral("76"));
        QCOMPARE(ownProductDataDialog->valueEdit(WeightKind::Market, 87)->text(), QStringLiteral("1"));
        click(ownProductDataDialog->m_closeButton);
        click(ownProductsDialog->m_closeButton);
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 1);

        mainWindow()->m_instituteProductsAction->trigger();
        click(instituteProductsDialog->m_changeButton);
        QCOMPARE(instituteProductDataDialog->valueEdit(WeightKind::Market, 118)->text(), QStringLiteral("0,2"));
        QCOMPARE(instituteProductDataDialog->valueEdit(WeightKind::Edible, 3)->text(), QStringLiteral("77"));
        QVERIFY(instituteProductDataDialog->m_allergenBox->isChecked());
        click(instituteProductDataDialog->m_closeButton);
        click(instituteProductsDialog->m_closeButton);

        mainWindow()->m_ownProductPrefixesAction->trigger();
        QCOMPARE(prefixGroupsDialog->m_groupsGrid->rowCount(), 1);
        QCOMPARE(prefixGroupsDialog->m_groupsGrid->item(0, 1)->text(), QStringLiteral("Ziemniaki"));
        click(prefixGroupsDialog->m_closeButton);
        mainWindow()->m_dishPrefixesAction->trigger();
        QCOMPARE(prefixGroupsDialog->m_groupsGrid->rowCount(), 1);
        QCOMPARE(prefixGroupsDialog->m_groupsGrid->item(0, 1)->text(), QStringLiteral("Zupy"));
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_MAIN(TestProductCommands)
#include "tst_productcommands.moc"
