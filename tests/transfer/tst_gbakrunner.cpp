#include "StandInGbak.h"

#include "transfer/GbakRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestGbakRunner : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { GbakRunner::setProgram(QString()); }

    void outcome_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("failureText");

        QTest::newRow("ends well") << "echo gotowe; exit 0" << false << true << QString();
        QTest::newRow("error text on stderr")
            << "echo 'cannot open backup file x.GBK' >&2; exit 1" << false << false << "cannot open backup file x.GBK";
        QTest::newRow("fails without a word") << "exit 3" << false << false << "Program gbak zakończył pracę z kodem 3.";
        QTest::newRow("killed") << "kill -9 $$" << false << false << "Program gbak zakończył się nieprawidłowo.";
        QTest::newRow("missing tool") << QString() << true << false << "Nie można uruchomić programu gbak";
    }

    void outcome()
    {
        QFETCH(QString, body);
        QFETCH(bool, missing);
        QFETCH(bool, succeeded);
        QFETCH(QString, failureText);

        QTemporaryDir dir;
        GbakRunner::setProgram(missing ? dir.filePath(QStringLiteral("brak/gbak")) : writeStandInGbak(dir.path(), body));
        const GbakResult result = GbakRunner::run({QStringLiteral("-z")}, QStringLiteral("Próba"));

        QCOMPARE(result.succeeded(), succeeded);
        QCOMPARE(result.started, !missing);
        if (succeeded)
            QCOMPARE(result.output.trimmed(), QStringLiteral("gotowe"));
        else
            QVERIFY2(result.failureText().startsWith(failureText), qPrintable(result.failureText()));
    }

    // Arguments reach the tool one by one as given, with no shell between; credentials
    // only through its environment.
    void argumentsAndEnvironment()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("calls.txt"));
        GbakRunner::setProgram(writeStandInGbak(dir.path(), QStringLiteral("for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> '%1'; done\n"
                                                             "printf 'user:%s\\npassword:%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\" >> '%1'")
                                                  .arg(log)));
        const QStringList arguments{QStringLiteral("-b"), QStringLiteral("serwer:/dane/ZODA.GDB"),
                                    QStringLiteral("/kopie/z odstępem \"i\" $HOME; ls.GBK")};
        const GbakResult result =
            GbakRunner::run(arguments, QStringLiteral("Próba"), nullptr, {QStringLiteral("ZODA"), QStringLiteral("tajne")});
        QVERIFY2(result.succeeded(), qPrintable(result.failureText()));

        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, QStringList({QStringLiteral("arg:-b"), QStringLiteral("arg:serwer:/dane/ZODA.GDB"),
                                     QStringLiteral("arg:/kopie/z odstępem \"i\" $HOME; ls.GBK"),
                                     QStringLiteral("user:ZODA"), QStringLiteral("password:tajne")}));
    }

    void findsTheInstalledTool()
    {
        const QString program = GbakRunner::program();
        QVERIFY2(!program.isEmpty(), "gbak not found beside the program nor on PATH");
        QVERIFY(QFileInfo(program).isExecutable());
    }
};

QTEST_MAIN(TestGbakRunner)
#include "tst_gbakrunner.moc"
