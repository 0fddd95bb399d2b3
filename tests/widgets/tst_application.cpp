// An exception that escapes an event handler is shown and the program goes on.
#include "TestSupport.h"

#include "widgets/Application.h"

#include <QEvent>
#include <QTest>

namespace {
class Thrower : public QObject {
public:
    int handled = 0;
    std::function<void()> toThrow;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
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
    void exceptionInEventHandlerIsShownAndProgramGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("database error with details") << 0 << QStringLiteral("Brak tabeli.\n\nno such table");
        QTest::newRow("other exception") << 1 << QStringLiteral("zła wartość");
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
        QCOMPARE(messages.messages().size(), 1);
    }
};

int main(int argc, char *argv[])
{
    ZodaApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
