// The first start on an older database: "Aktualizacja bazy danych…" is on the screen,
// painted, before the upgrade's work holds the program up. And "Oczekiwanie na serwer", which
// offers to break a long wait off, stands above it and ends only with the wait.

#include "OlderDatabase.h"
#include "ProgramStart.h"
#include "TestSupport.h"

#include "app/BreakWaitDialog.h"
#include "app/Startup.h"
#include "db/SchemaUpgrade.h"
#include "db/ServerProbe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// A call to the server as the offer sees it: it ends when the test ends it, or, when so made,
// once it is broken off.
class HeldCall : public ServerProbe::WaitingCall {
public:
    explicit HeldCall(bool endsWhenBroken) : m_endsWhenBroken(endsWhenBroken) {}
    bool ended() const override { return m_ended; }
    void breakOff() override
    {
        ++breaks;
        if (m_endsWhenBroken)
            m_ended = true;
    }
    void end() { m_ended = true; }

    int breaks = 0;

private:
    const bool m_endsWhenBroken;
    bool m_ended = false;
};

QWidget *shownOffer()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("BreakWaitF") && window->isVisible())
            return window;
    return nullptr;
}

// Watches the paints of the upgrade's notice on the screen, and whether the work had begun at each: the
// copy being upgraded, or the database kept, beside the database.
class NoticePaints : public QObject {
public:
    explicit NoticePaints(const QString &databaseFile) : m_databaseFile(databaseFile)
    {
        qApp->installEventFilter(this);
    }
    ~NoticePaints() override { qApp->removeEventFilter(this); }

    QStringList beforeWork;
    QStringList duringWork;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = qobject_cast<QLabel *>(watched);
        if (event->type() != QEvent::Paint || !label || label->objectName() != QLatin1String("Note")
            || label->window()->objectName() != QLatin1String("UpgradeWait"))
            return false;
        const QFileInfo database(m_databaseFile);
        const bool working = QFileInfo::exists(m_databaseFile + QStringLiteral(".aktualizacja"))
                             || !database.dir()
                                     .entryList({database.completeBaseName() + QStringLiteral("-przed-aktualizacja-*")})
                                     .isEmpty();
        // Painted only into the window's buffer unless the window is on the screen.
        const QWindow *window = label->window()->windowHandle();
        if (window && window->isExposed())
            (working ? duringWork : beforeWork) << label->text();
        return false;
    }

private:
    QString m_databaseFile;
};

} // namespace

class TestUpgradeSplash : public QObject {
    Q_OBJECT

private slots:
    void noticeIsPaintedBeforeTheWork()
    {
        TestDatabase t;
        OlderDatabase::dropLineNumbers(t.db());
        t.db().close();
        QTemporaryDir lockFolder;
        NoticePaints paints(t.path());
        startProgram(t.db(), lockFolder.path());
        t.db().connection();
        Startup::finish();
        QCOMPARE(paints.beforeWork.value(0), QStringLiteral("Aktualizacja bazy danych…"));
    }

    // A wait offered to be broken off while the upgrade's notice is on the screen: the offer
    // stands above the notice, which stays on top of the rest (no other window of the
    // program is in a higher layer than the offer), and a click where its button is breaks
    // the wait off.
    void offerStandsAboveTheUpgradeNotice()
    {
        TestDatabase t;
        OlderDatabase::dropLineNumbers(t.db());
        t.db().close();
        QTemporaryDir lockFolder;
        startProgram(t.db(), lockFolder.path());
        const auto ended = qScopeGuard([] {
            SchemaUpgrade::setAfterCopy({});
            Startup::finish();
        });
        HeldCall call(true);
        QStringList noticesShown;
        QStringList aboveTheOffer;
        QString clickedOn;
        QObject context;
        // The upgrade's work holds the program up once the copy is made: a call of it that lasts.
        SchemaUpgrade::setAfterCopy([&](const QString &) {
            QTimer::singleShot(50, &context, [&] {
                QWidget *offer = shownOffer();
                if (!offer) {
                    call.end();
                    return;
                }
                const bool offerOnTop = offer->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window == offer || !window->isVisible())
                        continue;
                    noticesShown << window->objectName();
                    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !offerOnTop)
                        aboveTheOffer << window->objectName();
                }
                auto *button = offer->findChild<QPushButton *>(QStringLiteral("BreakBut"));
                QWidget *there = QApplication::widgetAt(button->mapToGlobal(button->rect().center()));
                clickedOn = there ? there->objectName() : QString();
                if (there)
                    QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFromGlobal(button->mapToGlobal(button->rect().center())));
                // A click that missed would leave the wait for ever.
                QTimer::singleShot(500, &context, [&] { call.end(); });
            });
            BreakWaitDialog::offer(call);
        });
        t.db().connection();
        QVERIFY2(noticesShown.contains(QStringLiteral("UpgradeWait")), qPrintable(noticesShown.join(u' ')));
        QVERIFY2(aboveTheOffer.isEmpty(), qPrintable(aboveTheOffer.join(u' ')));
        QCOMPARE(clickedOn, QStringLiteral("BreakBut"));
        QCOMPARE(call.breaks, 1);
        QVERIFY(!shownOffer());
    }

    // Esc, or the window manager's close box (which some show whatever the window asks), in
    // "Oczekiwanie na serwer" breaks the wait off as "Przerwij" does: the window stays,
    // saying so, until the call has ended. The wait never goes on unseen.
    void closingTheOfferBreaksTheWait_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("close box") << false;
    }
    void closingTheOfferBreaksTheWait()
    {
        QFETCH(bool, escape);
        HeldCall call(false);
        bool shownAfterClosing = false;
        int breaksAfterClosing = -1;
        QString noteAfterClosing;
        QObject context;
        QTimer::singleShot(50, &context, [&] {
            QPointer<QWidget> offer = shownOffer();
            if (!offer) {
                call.end();
                return;
            }
            if (escape) {
                QTest::keyClick(offer, Qt::Key_Escape);
            } else {
                QCloseEvent close;
                QApplication::sendEvent(offer->windowHandle(), &close);
            }
            QTimer::singleShot(200, &context, [&, offer] {
                shownAfterClosing = offer && offer->isVisible();
                breaksAfterClosing = call.breaks;
                if (offer)
                    noteAfterClosing = offer->findChild<QLabel *>(QStringLiteral("Note"))->text();
                call.end();
            });
        });
        BreakWaitDialog::offer(call);
        QVERIFY(shownAfterClosing);
        QCOMPARE(breaksAfterClosing, 1);
        QCOMPARE(noteAfterClosing, QStringLiteral("Przerywanie połączenia z serwerem…"));
        // Gone with the call.
        QVERIFY(!shownOffer());
    }
};

QTEST_MAIN(TestUpgradeSplash)
#include "tst_upgradesplash.moc"
