// Entering an edit selects its whole text, so what the user types replaces it. (Tab
// selects it anyway; a click or the program's setFocus does not without the hooks.)
#include "widgets/TypingFilters.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

class TestTypingFilters : public QObject {
    Q_OBJECT
private slots:
    void selectsWholeTextOnEntry_data()
    {
        QTest::addColumn<bool>("onFocus"); // the hook installed: entering, else clicking
        QTest::addColumn<bool>("byClick"); // how it is entered: a click, else the program's setFocus
        QTest::addColumn<bool>("selected");
        QTest::newRow("focus hook, set by the program") << true << false << true;
        QTest::newRow("focus hook, click") << true << true << true;
        QTest::newRow("click hook, click") << false << true << true;
        QTest::newRow("click hook, set by the program") << false << false << false;
    }
    void selectsWholeTextOnEntry()
    {
        QFETCH(bool, onFocus);
        QFETCH(bool, byClick);
        QFETCH(bool, selected);
        QWidget window;
        auto *first = new QLineEdit(QStringLiteral("1"), &window);
        auto *quantity = new QLineEdit(QStringLiteral("125,5"), &window);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(quantity);
        if (onFocus)
            TypingFilters::selectAllOnFocus(quantity);
        else
            TypingFilters::selectAllWhenClicked(quantity);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());

        if (byClick)
            QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(4, quantity->height() / 2));
        else
            quantity->setFocus();
        QTRY_VERIFY(quantity->hasFocus());
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(quantity->selectedText(), selected ? QStringLiteral("125,5") : QString());
    }
};

QTEST_MAIN(TestTypingFilters)
#include "tst_typingfilters.moc"
