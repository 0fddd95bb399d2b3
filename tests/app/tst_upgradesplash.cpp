// The first start on an older database: "Aktualizacja bazy danych…" is on the screen,
// painted, before the upgrade's work holds the program up.

#include "OlderDatabase.h"
#include "ProgramStart.h"
#include "TestSupport.h"

#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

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
};

QTEST_MAIN(TestUpgradeSplash)
#include "tst_upgradesplash.moc"
