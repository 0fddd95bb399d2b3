// An exception that escapes an event handler is shown and the program goes on.
#include "TestSupport.h"

#include "widgets/Application.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QEvent>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolButton>
#include <QTest>

namespace {
// Counts each User event and then runs toThrow inside its handler, so whatever toThrow throws
// escapes from event delivery itself.
class Thrower : public QObject {
public:
    int handled = 0;
    std::function<void()> toThrow;

protected:
    bool event(QEvent *event) override
    {
        // Any other event goes to QObject, so the object still behaves normally for Qt's own
        // events.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // The count rises before toThrow runs, so it shows the event reached the handler even when
        // the handler then throws.
        ++handled;
        if (toThrow)
            toThrow();
        return true;
    }
};
} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    // Qt's own dialogs speak Polish and numbers and dates show the Polish way, whatever
    // the system's language (the tests run under the C locale).
    void standardDialogsSpeakPolish()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pytanie"), QStringLiteral("Zapisać?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Button texts may carry an ampersand mnemonic marker, so it is removed before comparing.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Tak"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nie"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Anuluj"));

        // The Polish form uses a comma as the decimal separator, so 1234.5 with one decimal shows
        // as "1234,5".
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1234,5"));
        // Month 3 is March, and its standalone name is the nominative "marzec".
        QCOMPARE(QLocale().standaloneMonthName(3), QStringLiteral("marzec"));
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2024, 3, 4));
        // The calendar's month button is found by its internal object name and shows the selected
        // date's month.
        auto *month = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("marzec"));
        QPrintPreviewDialog preview;
        QVERIFY2(preview.windowTitle().contains(QStringLiteral("Podgląd")), qPrintable(preview.windowTitle()));
    }

    // The seam's real box shows the main text and keeps the details under its details button.
    void messageBoxShowsDetailsApart()
    {
        QString shownText;
        QString shownDetails;
        // The check is queued on a zero timer so it runs while the box is open as the active modal
        // widget; clicking Ok closes the box so errorWithDetails can return and the texts can be
        // compared.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownDetails = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        Msg::errorWithDetails(QStringLiteral("Błąd"), QStringLiteral("Ten plik nie jest bazą danych."),
                              QStringLiteral("I/O error during \"read\" operation"));
        QCOMPARE(shownText, QStringLiteral("Ten plik nie jest bazą danych."));
        QCOMPARE(shownDetails, QStringLiteral("I/O error during \"read\" operation"));

        // A recorded message keeps them apart as well.
        MessageRecorder messages;
        Msg::errorWithDetails(QStringLiteral("Błąd"), QStringLiteral("Tekst"), QStringLiteral("szczegóły"));
        // With a recorder in place the message is recorded rather than shown, and exactly one
        // record is expected.
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().icon, Msg::Icon::Critical);
        QCOMPARE(messages.messages().first().text, QStringLiteral("Tekst"));
        QCOMPARE(messages.messages().first().details, QStringLiteral("szczegóły"));
    }

    void exceptionInEventHandlerIsShownAndProgramGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // For a DbError the shown text is its first text, a blank line, then its third text; the
        // query "SELECT 1" does not appear.
        QTest::newRow("database error with details") << 0 << QStringLiteral("Brak tabeli.\n\nno such table");
        QTest::newRow("other exception") << 1 << QStringLiteral("zła wartość");
        // A thrown value that is no exception is expected to give an empty text.
        QTest::newRow("not an exception") << 2 << QString();
    }
    void exceptionInEventHandlerIsShownAndProgramGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        MessageRecorder messages;
        Thrower thrower;
        thrower.toThrow = [kind] {
            if (kind == 0)
                throw DbError(QStringLiteral("Brak tabeli."), QStringLiteral("SELECT 1"), QStringLiteral("no such table"));
            if (kind == 1)
                throw std::runtime_error("zła wartość");
            throw 42;
        };

        // Posting and then sending delivers the event through the application object at once, so
        // the throw happens before the checks below.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&thrower);
        QCOMPARE(thrower.handled, 1);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().title, QStringLiteral("Błąd"));
        QCOMPARE(messages.lastText(), shown);

        // Events keep being delivered afterwards.
        thrower.toThrow = nullptr;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&thrower);
        QCOMPARE(thrower.handled, 2);
        // Still one message, because the second event threw nothing and nothing new was recorded.
        QCOMPARE(messages.messages().size(), 1);
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before any widget is made, and its handling of escaped
    // exceptions is what the tests check.
    ZodaApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
