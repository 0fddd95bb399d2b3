// The box every message goes through fits the screen whatever its text: a text taller than
// the screen leaves room for scrolls inside the box, so the buttons stay on the screen.
#include "WidgetDriving.h"

#include "widgets/MessageBox.h"

#include <QPlainTextEdit>
#include <QTest>

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void fitsTheScreen_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("three lines") << 3 << false;
        QTest::newRow("300 lines") << 300 << true;
    }
    void fitsTheScreen()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList text;
        for (int n = 1; n <= lines; ++n)
            text << QStringLiteral("Wiersz %1: Kasza jęczmienna (produkt własny)").arg(n);
        const Msg::Request request{Msg::Icon::Question, QStringLiteral("Uwaga"), text.join(QLatin1Char('\n')),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
        QCOMPARE(messageBoxMisfit(request), QString());
        const std::unique_ptr<QMessageBox> box = Msg::buildBox(request);
        const auto *area = box->findChild<QPlainTextEdit *>(QStringLiteral("MsgText"));
        QCOMPARE(area != nullptr, scrolls);
        if (area)
            QVERIFY(area->isReadOnly());
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
