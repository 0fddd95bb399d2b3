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

// Drives whole-program runs from start-up through the main window's menu actions, checking the
// catalogue windows and what they store after the program is finished.
class TestProductCommands : public QObject {
    Q_OBJECT
private:
    // A temporary directory handed to startProgram as its lock path; it lives as long as the test
    // object.
    QTemporaryDir m_lockDir;

    void startWith(Database &db) { startProgram(db, m_lockDir.path()); }

    // Finishes the running program and closes the connection before starting again, so the second
    // run reads only what the first committed.
    void restart(TestDatabase &t)
    {
        Startup::finish();
        t.db().close();
        startWith(t.db());
    }

private slots:
    // Ends the program after every test, including failed ones, so no run leaks into the next.
    void cleanup()
    {
        Startup::finish();
    }

    // Each menu action name is paired with the object name of the dialog it must show; both prefix
    // actions share one dialog.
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
        // Start-up must have created all six catalogue dialogs before any command is triggered.
        QVERIFY(ownProductsDialog && ownProductDataDialog && instituteProductsDialog && instituteProductDataDialog && prefixGroupsDialog && prefixGroupEditDialog);
        auto *action = mainWindow()->findChild<QAction *>(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        // The dialog is looked up under the main window, so it must be parented there, shown and
        // modal.
        auto *shown = mainWindow()->findChild<QDialog *>(window);
        QVERIFY(shown && shown->isVisible() && shown->isModal());
        // The two prefix commands differ only in the table the shared dialog lists.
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
        // Seeds one institute product in both tables: 69 on the market side and 77 on the edible
        // side.
        insertProductRow(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("13.1"), QStringLiteral("Dorsz"), {{"sk3", 69}});
        insertProductRow(t, QStringLiteral("WOPJAD01"), 1, QStringLiteral("13.1"), QStringLiteral("Dorsz"), {{"sk3", 77}});
        QVERIFY(t.db().commit());
        startWith(t.db());

        // An own product with its composition.
        child<QAction>(mainWindow(), "DodajPopraw2")->trigger();
        click(child<QPushButton>(ownProductsDialog, "DodajBut"));
        typeText(child<QLineEdit>(ownProductDataDialog, "Edit1"), QStringLiteral("4.2"));
        typeText(child<QLineEdit>(ownProductDataDialog, "Edit2"), QStringLiteral("Ziemniaki młode"));
        // Values are typed with a comma decimal separator and read back in the same form below.
        retypeText(ownProductDataDialog->valueEdit(WeightKind::Market, 3), QStringLiteral("74,5"));
        retypeText(ownProductDataDialog->valueEdit(WeightKind::Market, 87), QStringLiteral("1"));
        click(child<QPushButton>(ownProductDataDialog, "ZapiszBut"));
        // The new own product is the only row in the list, in the slot PoprawBut then edits.
        QCOMPARE(child<ProductListGrid>(ownProductsDialog, "SelectPlaceGrid")->rowCount(), 1);
        // Found in the list and changed.
        QCOMPARE(child<ProductListGrid>(ownProductsDialog, "SelectPlaceGrid")->item(0, 1)->text(), QStringLiteral("Ziemniaki młode"));
        click(child<QPushButton>(ownProductsDialog, "PoprawBut"));
        QCOMPARE(ownProductDataDialog->valueEdit(WeightKind::Market, 3)->text(), QStringLiteral("74,5"));
        retypeText(ownProductDataDialog->valueEdit(WeightKind::Market, 3), QStringLiteral("76"));
        click(child<QPushButton>(ownProductDataDialog, "ZapiszBut"));
        click(child<QPushButton>(ownProductsDialog, "AnulujBut"));

        // An institute product gets a user value and the allergen flag.
        child<QAction>(mainWindow(), "PruduktyI1")->trigger();
        click(child<QPushButton>(instituteProductsDialog, "EdytujBut"));
        retypeText(instituteProductDataDialog->valueEdit(WeightKind::Market, 118), QStringLiteral("0,2"));
        child<QCheckBox>(instituteProductDataDialog, "CheckAlergeny")->setChecked(true);
        click(child<QPushButton>(instituteProductDataDialog, "ZapiszBut"));
        click(child<QPushButton>(instituteProductsDialog, "ZamknijBut"));

        // A group of own products and a group of dishes.
        child<QAction>(mainWindow(), "Prefix2")->trigger();
        click(child<QPushButton>(prefixGroupsDialog, "DodajBut"));
        typeText(child<QLineEdit>(prefixGroupEditDialog, "EdP"), QStringLiteral("4"));
        typeText(child<QLineEdit>(prefixGroupEditDialog, "EdN"), QStringLiteral("Ziemniaki"));
        click(child<QPushButton>(prefixGroupEditDialog, "ZapiszBut"));
        click(child<QPushButton>(prefixGroupsDialog, "AnulujBut"));
        child<QAction>(mainWindow(), "Prefix1")->trigger();
        click(child<QPushButton>(prefixGroupsDialog, "DodajBut"));
        typeText(child<QLineEdit>(prefixGroupEditDialog, "EdP"), QStringLiteral("Z"));
        typeText(child<QLineEdit>(prefixGroupEditDialog, "EdN"), QStringLiteral("Zupy"));
        click(child<QPushButton>(prefixGroupEditDialog, "ZapiszBut"));
        click(child<QPushButton>(prefixGroupsDialog, "AnulujBut"));
        QVERIFY(messages.messages().isEmpty());

        // Everything below is read by a fresh program run from committed data.
        restart(t);
        child<QAction>(mainWindow(), "DodajPopraw2")->trigger();
        QCOMPARE(child<ProductListGrid>(ownProductsDialog, "SelectPlaceGrid")->rowCount(), 1);
        click(child<QPushButton>(ownProductsDialog, "PoprawBut"));
        // The product number reads back with a leading space, as stored.
        QCOMPARE(child<QLineEdit>(ownProductDataDialog, "Edit1")->text(), QStringLiteral(" 4.2"));
        QCOMPARE(ownProductDataDialog->valueEdit(WeightKind::Market, 3)->text(), QStringLiteral("76"));
        QCOMPARE(ownProductDataDialog->valueEdit(WeightKind::Market, 87)->text(), QStringLiteral("1"));
        click(child<QPushButton>(ownProductDataDialog, "ZamknijBut"));
        click(child<QPushButton>(ownProductsDialog, "AnulujBut"));
        // No JADW row was seeded, so the single row counted came from saving the own product.
        QCOMPARE(rowCount(t, QStringLiteral("JADW")), 1);

        child<QAction>(mainWindow(), "PruduktyI1")->trigger();
        click(child<QPushButton>(instituteProductsDialog, "EdytujBut"));
        QCOMPARE(instituteProductDataDialog->valueEdit(WeightKind::Market, 118)->text(), QStringLiteral("0,2"));
        // The edible value still shows the seeded 77, untouched by the market edit.
        QCOMPARE(instituteProductDataDialog->valueEdit(WeightKind::Edible, 3)->text(), QStringLiteral("77"));
        QVERIFY(child<QCheckBox>(instituteProductDataDialog, "CheckAlergeny")->isChecked());
        click(child<QPushButton>(instituteProductDataDialog, "ZamknijBut"));
        click(child<QPushButton>(instituteProductsDialog, "ZamknijBut"));

        child<QAction>(mainWindow(), "Prefix2")->trigger();
        QCOMPARE(child<QTableWidget>(prefixGroupsDialog, "DBGrid1")->rowCount(), 1);
        QCOMPARE(child<QTableWidget>(prefixGroupsDialog, "DBGrid1")->item(0, 1)->text(), QStringLiteral("Ziemniaki"));
        click(child<QPushButton>(prefixGroupsDialog, "AnulujBut"));
        child<QAction>(mainWindow(), "Prefix1")->trigger();
        QCOMPARE(child<QTableWidget>(prefixGroupsDialog, "DBGrid1")->rowCount(), 1);
        QCOMPARE(child<QTableWidget>(prefixGroupsDialog, "DBGrid1")->item(0, 1)->text(), QStringLiteral("Zupy"));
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
        // Each window gets four rows: untyped with no queued answer, then typed and answered Tak,
        // Nie or Anuluj.
        const QStringList windows{"own product added", "own product changed", "institute product changed", "headings"};
        for (const QString &window : windows) {
            const QByteArray name = window.toUtf8();
            // NoButton marks the untyped rows: no answer is queued, so any question would fail the
            // test.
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
            child<QAction>(mainWindow(), "Nagwki1")->trigger();
            dialog = userComponentNamesDialog;
            edit = userComponentNamesDialog->nameEdit(87);
            closeButton = child<QPushButton>(userComponentNamesDialog, "AnulujBut");
            question = QStringLiteral("Nazwy składników zostały zmienione.\nCzy zapisać zmiany?");
            stored = [&t] { return t.scalar(QStringLiteral("SELECT NAZWA_SKL FROM SKLADN01 WHERE NR = 87")).toString(); };
        } else if (window == QLatin1String("institute product changed")) {
            child<QAction>(mainWindow(), "PruduktyI1")->trigger();
            click(child<QPushButton>(instituteProductsDialog, "EdytujBut"));
            dialog = instituteProductDataDialog;
            edit = instituteProductDataDialog->valueEdit(WeightKind::Market, 118);
            closeButton = child<QPushButton>(instituteProductDataDialog, "ZamknijBut");
            question = QStringLiteral("Produkt został zmieniony.\nCzy zapisać zmiany?");
            stored = [&t] { return productValue(t, QStringLiteral("WOPRYN01"), 1, QStringLiteral("Dorsz"), QStringLiteral("SK124")).toString(); };
        } else {
            const bool adding = window == QLatin1String("own product added");
            child<QAction>(mainWindow(), "DodajPopraw2")->trigger();
            click(adding ? child<QPushButton>(ownProductsDialog, "DodajBut") : child<QPushButton>(ownProductsDialog, "PoprawBut"));
            QCOMPARE(ownProductDataDialog->windowTitle(),
                     adding ? QStringLiteral("Dodaj produkt") : QStringLiteral("Modyfikuj dane produktu"));
            dialog = ownProductDataDialog;
            // The number and name are typed only in typed rows, so the untyped add leaves the
            // dialog empty and nothing is asked.
            if (adding && typed) {
                typeText(child<QLineEdit>(ownProductDataDialog, "Edit1"), QStringLiteral("4.2"));
                typeText(child<QLineEdit>(ownProductDataDialog, "Edit2"), QStringLiteral("Ziemniaki"));
            }
            edit = ownProductDataDialog->valueEdit(WeightKind::Market, 3);
            closeButton = child<QPushButton>(ownProductDataDialog, "ZamknijBut");
            question = QStringLiteral("Produkt został zmieniony.\nCzy zapisać zmiany?");
            // When adding, the name read back is the product being typed; no such row exists until
            // a Tak save stores one.
            const QString name = adding ? QStringLiteral("Ziemniaki") : QStringLiteral("Kasza jaglana");
            stored = [&t, name] {
                return t.scalar(QStringLiteral("SELECT SK3 FROM RYNKW WHERE NAZ_PROD = '%1'").arg(name)).toString();
            };
        }
        QVERIFY(dialog->isVisible());
        // Taken before typing, so a Nie or Anuluj outcome can be checked as unchanged.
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
        // The question must offer all three choices, Yes, No and Cancel.
        QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Only Anuluj keeps the window; Tak and Nie both close it.
        QCOMPARE(dialog->isVisible(), answer == QMessageBox::Cancel);
        // Closing does not reset the edit: the typed 12 stays, whichever answer was given.
        QCOMPARE(edit->text(), QStringLiteral("12"));
        // After Anuluj, the window is closed with Nie so that the stored value must still equal
        // before.
        if (dialog->isVisible()) {
            messages.answerNext(QMessageBox::No);
            click(closeButton);
            QVERIFY(!dialog->isVisible());
        }
        // Stored, and committed: a new connection reads it.
        Startup::finish();
        t.db().close();
        // Only Tak stores 12; Nie, and Anuluj followed by Nie, leave the earlier value.
        QCOMPARE(stored(), answer == QMessageBox::Yes ? QStringLiteral("12") : before);
    }
};

QTEST_MAIN(TestProductCommands)
#include "tst_productcommands.moc"
