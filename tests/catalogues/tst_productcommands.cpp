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
#include "components/UserComponentNamesDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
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

    // The product data dialog ("Dodaj produkt", "Modyfikuj dane produktu" of both catalogues)
    // and "Nagłówki" ask before typed data would go, as the other editors do: "Tak" stores it
    // and closes, "Nie" closes without it, "Anuluj" keeps the window and the entry. Nothing
    // typed, nothing is asked.
    void closingAsksAboutTypedData_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        const QStringList windows{"own product added", "own product changed", "institute product changed", "headings"};
        for (const QString &window : windows) {
            const QByteArray name = window.toUtf8();
            QTest::newRow(name + ", nothing typed") << window << false << int(QMessageBox::NoButton);
            QTest::newRow(name + ", saved") << window << true << int(QMessageBox::Yes);
            QTest::newRow(name + ", not saved") << window << true << int(QMessageBox::No);
            QTest::newRow(name + ", cancelled") << window << true << int(QMessageBox::Cancel);
        }
    }
    void closingAsksAboutTypedData()
    {
        QFETCH(QString, window);
        QFETCH(bool, typed);
        QFETCH(int, answer);
        TestDatabase t;
        MessageRecorder messages;
        insertProductRow(t, QStringLiteral("RYNKW"), 1, QStringLiteral("3.1"), QStringLiteral("Kasza jaglana"), {{"sk3", 348}});
        insertProductRow(t, QStringLiteral("JADW"), 1, QStringLiteral("3.1"), QStringLiteral("Kasza jaglana"), {{"sk3", 348}});
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("13.1"), QStringLiteral("Dorsz"), {{"sk3", 69}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("13.1"), QStringLiteral("Dorsz"), {{"sk3", 77}});
        QVERIFY(t.db().commit());
        startWith(t.db());

        QDialog *dialog = nullptr;
        QLineEdit *edit = nullptr;
        QPushButton *closeButton = nullptr;
        QString question;
        std::function<QString()> stored; // what the database holds where the typing went
        if (window == QLatin1String("headings")) {
            mainWindow()->m_componentHeadingsAction->trigger();
            dialog = userComponentNamesDialog;
            edit = userComponentNamesDialog->nameEdit(87);
            closeButton = userComponentNamesDialog->m_closeButton;
            question = QStringLiteral("Nazwy składników zostały zmienione.\nCzy zapisać zmiany?");
            stored = [&t] { return t.scalar(QStringLiteral("SELECT NAZWA_SKL FROM SKLADN01 WHERE NR = 87")).toString(); };
        } else if (window == QLatin1String("institute product changed")) {
            mainWindow()->m_instituteProductsAction->trigger();
            click(instituteProductsDialog->m_changeButton);
            dialog = instituteProductDataDialog;
            edit = instituteProductDataDialog->valueEdit(WeightKind::Market, 118);
            closeButton = instituteProductDataDialog->m_closeButton;
            question = QStringLiteral("Produkt został zmieniony.\nCzy zapisać zmiany?");
            stored = [&t] { return productValue(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("Dorsz"), QStringLiteral("SK124")).toString(); };
        } else {
            const bool adding = window == QLatin1String("own product added");
            mainWindow()->m_ownProductsAction->trigger();
            click(adding ? ownProductsDialog->m_addButton : ownProductsDialog->m_changeButton);
            QCOMPARE(ownProductDataDialog->windowTitle(),
                     adding ? QStringLiteral("Dodaj produkt") : QStringLiteral("Modyfikuj dane produktu"));
            dialog = ownProductDataDialog;
            if (adding && typed) {
                typeText(ownProductDataDialog->m_codeEdit, QStringLiteral("4.2"));
                typeText(ownProductDataDialog->m_nameEdit, QStringLiteral("Ziemniaki"));
            }
            edit = ownProductDataDialog->valueEdit(WeightKind::Market, 3);
            closeButton = ownProductDataDialog->m_closeButton;
            question = QStringLiteral("Produkt został zmieniony.\nCzy zapisać zmiany?");
            const QString name = adding ? QStringLiteral("Ziemniaki") : QStringLiteral("Kasza jaglana");
            stored = [&t, name] {
                return t.scalar(QStringLiteral("SELECT SK3 FROM RYNKW WHERE NAZ_PROD = '%1'").arg(name)).toString();
            };
        }
        QVERIFY(dialog->isVisible());
        const QString before = stored();
        if (typed)
            retypeText(edit, QStringLiteral("12"));
        if (answer != QMessageBox::NoButton)
            messages.answerNext(QMessageBox::StandardButton(answer));
        click(closeButton);

        if (!typed) {
            QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.lastText()));
            QVERIFY(!dialog->isVisible());
            QCOMPARE(stored(), before);
            return;
        }
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.lastText(), question);
        QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(dialog->isVisible(), answer == QMessageBox::Cancel);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        if (dialog->isVisible()) {
            messages.answerNext(QMessageBox::No);
            click(closeButton);
            QVERIFY(!dialog->isVisible());
        }
        // Stored, and committed: a new connection reads it.
        Startup::finish();
        t.db().close();
        QCOMPARE(stored(), answer == QMessageBox::Yes ? QStringLiteral("12") : before);
    }
};

QTEST_MAIN(TestProductCommands)
#include "tst_productcommands.moc"
