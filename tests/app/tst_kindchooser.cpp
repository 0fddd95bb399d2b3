/*
 * Tests the dialog that picks the kind of a new analysis, shown over a main window whose
 * analysisKind it sets only when a choice is confirmed. init builds a fresh main window and dialog
 * for every test, and cleanup destroys them again, so no choice carries over from one test to the
 * next. The tests click radio buttons by object name, then confirm with "ZatwierdzBut" or cancel
 * with "AnulujBut", and compare the kind the main window holds afterwards with the kind the row
 * expects.
 */
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "app/MainWindow.h"
#include "db/Database.h"
#include "app/NewAnalysisKindDialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestKindChooser : public QObject {
    Q_OBJECT
private:
    Database m_database; // never connected: the window's commands are not used here
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<NewAnalysisKindDialog> m_dialog;

    // Looks the radio button up by object name, so a renamed button makes this return null and the
    // click that follows crash the test rather than fail it.
    QRadioButton *choice(const QString &name) { return m_dialog->findChild<QRadioButton *>(name); }

private slots:
    void init()
    {
        m_main = std::make_unique<MainWindow>(m_database);
        m_dialog = std::make_unique<NewAnalysisKindDialog>(m_main.get());
        m_dialog->show();
    }

    void cleanup()
    {
        // The dialog was made with the main window as its argument, so it is destroyed first, in
        // the reverse order of init.
        m_dialog.reset();
        m_main.reset();
    }

    void confirmsTheLastChosenKind_data()
    {
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<int>("kind");
        QTest::newRow("healthy") << QStringList{"RadioButton1"} << 1;
        QTest::newRow("sick") << QStringList{"RadioButton2"} << 2;
        QTest::newRow("prophylactic") << QStringList{"RadioButton3"} << 3;
        QTest::newRow("recipe") << QStringList{"RadioButton4"} << 4;
        QTest::newRow("components only") << QStringList{"RadioButton5"} << 5;
        // The two buttons sit in different groups, so this row checks that a click in the second
        // group still clears the first choice.
        QTest::newRow("recipe, then healthy across the groups") << QStringList{"RadioButton4", "RadioButton1"} << 1;
        QTest::newRow("sick, then recipe") << QStringList{"RadioButton2", "RadioButton4"} << 4;
    }
    void confirmsTheLastChosenKind()
    {
        QFETCH(QStringList, clicked);
        QFETCH(int, kind);
        for (const QString &name : clicked)
            choice(name)->click();

        // Counts checked buttons over every radio button of the dialog, not one group, so exactly
        // one checked button proves a choice in one group unchecks any other.
        int checked = 0;
        for (QRadioButton *button : m_dialog->findChildren<QRadioButton *>())
            checked += button->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);

        child<QPushButton>(m_dialog.get(), "ZatwierdzBut")->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(m_main->analysisKind(), kind);
    }

    void nothingChosenNeverConfirmsAStaleKind()
    {
        m_main->setAnalysisKind(2); // left by an earlier command
        // With nothing chosen, confirming is refused three ways: the button is disabled, Return
        // does nothing, and even a direct onConfirmClicked leaves the dialog open with chosen kind
        // 0 and the main window's kind 2 untouched.
        QVERIFY(!child<QPushButton>(m_dialog.get(), "ZatwierdzBut")->isEnabled());
        QTest::keyClick(m_dialog.get(), Qt::Key_Return);
        m_dialog->onConfirmClicked();
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->chosenKind(), 0);
        QCOMPARE(m_main->analysisKind(), 2);
    }

    void closeKeepsKindAndTheChoiceStaysForTheNextShowing()
    {
        choice("RadioButton3")->click();
        child<QPushButton>(m_dialog.get(), "ZatwierdzBut")->click();
        QCOMPARE(m_main->analysisKind(), 3);

        // Shown again, the dialog still has the last confirmed choice checked; a different click
        // that is then cancelled must not reach the main window, which keeps kind 3.
        m_dialog->show();
        QVERIFY(choice("RadioButton3")->isChecked());
        choice("RadioButton1")->click();
        child<QPushButton>(m_dialog.get(), "AnulujBut")->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_main->analysisKind(), 3);
    }
};

QTEST_MAIN(TestKindChooser)
#include "tst_kindchooser.moc"
